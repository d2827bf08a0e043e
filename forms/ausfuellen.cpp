// The form fill-in screen and form printing.
#include "forms/ausfuellen.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "addresses/adr_file.h"
#include "addresses/browse.h"
#include "addresses/index_files.h"
#include "addresses/search.h"
#include "forms/eigenform.h"
#include "forms/entwurf.h"
#include "forms/form_konfig.h"
#include "forms/frm_schirm.h"
#include "forms/grafik.h"
#include "forms/grafikdruck.h"
#include "letters/brief.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "printing/adressdruck.h"
#include "printing/control.h"
#include "printing/spool.h"
#include "screen/cells.h"
#include "screen/help_viewer.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/mouse_emu.h"
#include "screen/windows.h"

// Lets the user fill in a form on the screen and prints it blank-filled or once per address.
// ausf_eigenform runs the key loop around the cursor zl/sp; editing works on parallel grids of
// characters, placeholder marks and fill-in flags, so text and marks have to move together.
// druck_fenster picks the kind of print and prepares the address selection, drck_eigen_form checks
// the preconditions, and write_spool2 draws one form after another on the screen and hands that
// area to the printer as an image. The screen is thus the print canvas, and the form must be
// redrawn afterwards.
int16_t frm_mit_adressen = 1;
// Number of addresses the search found; druck_fenster sets it and write_spool2 uses it as the
// length of the run.
int16_t frm_anz_adr = 0;
// Print layout of the form; ausw_rnd_zchn refreshes these at the start of every job, so values set
// elsewhere do not survive into a print.
int16_t l_rnd_off = 1, zln_off = 0, leer_zln = 1, qub_pro_blatt = 1;

using namespace ausfuellen;

namespace {

// The full block of code page 437: drawn in a colour it paints a cell's background, and the
// character is then written over it.
constexpr unsigned char block = 219;
constexpr int maus_kontext = 8;
constexpr int S = eigen_txtstr_lgth;

int zl = 0, sp = 0;  // cursor: grid line and column

uint8_t& text(int l, int c) { return eigen_sppl_ptr[l * S + c]; }
// Mark of a cell: 0 for none, otherwise the index in brf_felder plus 1, stored on every cell of
// the placeholder including its brackets.
uint8_t& marke(int l, int c) { return eigen_feld_ptr[l * S + c]; }
// Checks the column but not the line, so callers may ask for c - 1 or c + 1 at the edges while l
// must already lie in the grid.
bool erl(int l, int c) { return c >= 0 && c <= eigen_strsp_max && schr_erl_ptr[l * S + c] == 1; }

// The last cell of the run holding (l, c).
int lauf_ende(int l, int c) {
  while (c < eigen_strsp_max && erl(l, c + 1)) ++c;
  return c;
}
int lauf_anfang(int l, int c) {
  while (c > 0 && erl(l, c - 1)) --c;
  return c;
}

void zeige(int l, int c) {
  const int farbe = erl(l, c) ? color3 : color15;
  wr_char(eigen_bszeile_min + l, eigen_bsspalte_min + c, block, farbe, 1);
  wr_char(eigen_bszeile_min + l, eigen_bsspalte_min + c, text(l, c), color0, 1);
}
void zeige_ab(int l, int von, int bis) {
  for (int c = von; c <= bis; ++c) zeige(l, c);
}

void maus_ein() { frm_maus_ein(maus_kontext); }
void maus_aus() { frm_maus_aus(); }

// The fill-in cells on colour 3 with their characters.
void wr_erl_zellen() {
  for (int l = 0; l <= eigen_strzl_max; ++l)
    for (int c = 0; c <= eigen_strsp_max; ++c)
      if (erl(l, c)) zeige(l, c);
}
// The fill-in cells painted white for printing.
void wr_drck_scr() {
  for (int l = 0; l <= eigen_strzl_max; ++l)
    for (int c = 0; c <= eigen_strsp_max; ++c)
      if (erl(l, c)) wr_char(eigen_bszeile_min + l, eigen_bsspalte_min + c, block, color15, 1);
}

// The order is the stacking order: later steps cover earlier ones, so the fill-in cells come last
// and stay readable over pictures and texts.
void bild_zeichnen() {
  frm_flaeche_weiss();
  load_pcx_bilder(eigen_bsspalte_max);
  load_icon_bilder();
  vtexte_zeichnen();
  wr_eigen_text();
  wr_erl_zellen();
}

// Renders one fill-in run from (l, c) for printing; returns the column after it.
int wr_eigenfeld(int l, int c) {
  // Cells the text has moved left so far because values were shorter than their placeholders. A
  // 20-cell placeholder with a 6-character value adds 14: what follows in the run is drawn 14
  // columns further left, and 14 cells are whitened at its end.
  int kurz = 0;
  int x = c;  // screen column drawn next
  while (c <= eigen_strsp_max && erl(l, c)) {
    const int m = marke(l, c);
    // Replacement starts at the opening bracket and then skips the whole placeholder. In a single
    // print without addresses the placeholder is drawn as plain text.
    if (frm_mit_adressen == 1 && m > 0 && text(l, c) == '<') {
      const brf_feld& f = brf_felder[size_t(m - 1)];
      const int w = static_cast<int>(std::strlen(f.name));
      const such_ch& q = adr_ptr0[f.feldnr];
      // Trailing blanks are dropped so that the text behind the placeholder closes up; an
      // all-blank field draws nothing.
      int n = q.anzsp;
      while (n > 0 && q.ptr[n - 1] == ' ') --n;
      for (int i = 0; i < n; ++i) wr_char(eigen_bszeile_min + l, eigen_bsspalte_min + x + i, q.ptr[i], color0, 1);
      x += n;
      kurz += w - n;
      c += w;
      continue;
    }
    wr_char(eigen_bszeile_min + l, eigen_bsspalte_min + x, text(l, c), color0, 1);
    ++x;
    ++c;
  }
  if (kurz > 0) wr_char(eigen_bszeile_min + l, eigen_bsspalte_min + x, block, color15, kurz);
  return c;
}

// The form on the screen as printed: fixed cells' text, each run rendered.
void form_rendern() {
  frm_flaeche_weiss();
  load_pcx_bilder(eigen_bsspalte_max);
  load_icon_bilder();
  vtexte_zeichnen();
  // The fill-in cells print white under their text, as the screen shows them covered
  // by their own cells: no picture, icon or stroked text shows through a run.
  wr_drck_scr();
  for (int l = 0; l <= eigen_strzl_max; ++l) {
    int c = 0;
    while (c <= eigen_strsp_max) {
      if (erl(l, c)) {
        // Continues at the column after the run on the grid, not after the drawn text, so fixed
        // text keeps its place whatever the length of the values.
        c = wr_eigenfeld(l, c);
        continue;
      }
      if (text(l, c) != ' ') wr_char(eigen_bszeile_min + l, eigen_bsspalte_min + c, text(l, c), color0, 1);
      ++c;
    }
  }
}

// Stops at the first byte that cannot be sent; a count of 0 or less sends nothing and succeeds.
bool senden_n(uint8_t b, int n) {
  for (int i = 0; i < n; ++i)
    if (!prn_senden(b)) return false;
  return true;
}

// Cursor down keeps the column if the cell below can be filled in; Enter skips that test.
// Otherwise both go to the first fill-in cell in the lines below, and without one they move a
// single line down, Enter to column 0.
void next_feld(bool enter) {
  if (zl >= eigen_strzl_max) return;
  if (!enter && erl(zl + 1, sp)) {
    ++zl;
    return;
  }
  for (int l = zl + 1; l <= eigen_strzl_max; ++l)
    for (int c = 0; c <= eigen_strsp_max; ++c)
      if (erl(l, c)) {
        zl = l;
        sp = c;
        return;
      }
  ++zl;
  if (enter) sp = 0;
}

// Keeps the column if the cell above can be filled in, otherwise takes the leftmost fill-in cell
// of the nearest line above that has one.
void last_feld() {
  if (zl <= 0) return;
  if (erl(zl - 1, sp)) {
    --zl;
    return;
  }
  for (int l = zl - 1; l >= 0; --l)
    for (int c = 0; c <= eigen_strsp_max; ++c)
      if (erl(l, c)) {
        zl = l;
        sp = c;
        return;
      }
  --zl;
}

void tab_vor() { sp = tab_spalte(zl, sp, true); }
void tab_zurueck() { sp = tab_spalte(zl, sp, false); }

// Overwriting is refused on a placeholder, as it would leave a damaged name under valid marks.
// Inserting shifts the rest of the run and needs a blank in its last cell, so no character is
// pushed out.
void zeichen(int ch) {
  if (!erl(zl, sp)) return;
  const int e = lauf_ende(zl, sp);
  if (ins_flag == 0) {
    if (marke(zl, sp) != 0) {
      trill();
      return;
    }
    text(zl, sp) = static_cast<uint8_t>(ch);
    zeige(zl, sp);
    if (sp < eigen_strsp_max) ++sp;
    return;
  }
  // Inserting is allowed before a placeholder (on its '<') but not inside it. In the run "AB   "
  // with the cursor on B, typing X moves three cells right and gives "AXB  ".
  if (text(zl, e) == ' ' && sp < e && (marke(zl, sp) == 0 || text(zl, sp) == '<')) {
    std::memmove(&text(zl, sp + 1), &text(zl, sp), size_t(e - sp));
    std::memmove(&marke(zl, sp + 1), &marke(zl, sp), size_t(e - sp));
    text(zl, sp) = static_cast<uint8_t>(ch);
    marke(zl, sp) = 0;
    zeige_ab(zl, sp, e);
    ++sp;
  } else if (sp == e && text(zl, e) == ' ' && marke(zl, e) == 0) {
    // In the last cell there is nothing to shift. The cursor stays, and as the cell is no longer
    // blank the next character is refused.
    text(zl, e) = static_cast<uint8_t>(ch);
    zeige(zl, e);
  } else {
    trill();
  }
}

int feld_wahl() {
  maus_aus();
  VWOPEN(frm_fenster_nr(36), 36);
  wr_char(mldg_zl, 0, block, color15, 80);
  wr_str(mldg_zl, 1, 79, color0, " Auswahl: <A> ... <P>    ");
  int k = -1;
  for (;;) {
    int c = 0;
    const int r = frm_taste(&c);
    if (r == 1 && ((c >= 'A' && c <= 'P') || (c >= 'a' && c <= 'p'))) {
      // Setting bit 0x20 turns capitals into small letters, so both 'C' and 'c' give 2.
      k = (c | 0x20) - 'a';
      break;
    }
    if (r == 1) break;
  }
  wr_char(mldg_zl, 0, block, color15, 80);
  VWCLOSE(frm_fenster_nr(36));
  if (maus_status) mshow();
  return k;
}

// The print choice of kind 4: "mit Adressen" or "Einzeldruck"; 0 on Esc.
int drck_ausw_dialog() {
  VWOPEN(frm_fenster_nr(3), 3);
  write_button8(168, 191, "Up", 1);
  write_button8(208, 191, "Down", 1);
  write_button8(264, 191, "CR", 1);
  write_button8(184, 223, "F3", 1);
  static constexpr int zeile[2] = {6, 7};
  static constexpr const char* txt[2] = {"mit Adressen", "Einzeldruck"};
  const auto zeigen = [&](int i, bool hell) {
    wr_char(zeile[i], 12, block, hell ? color15 : color6, 12);
    wr_str(zeile[i], 12, 79, color0, txt[i]);
    // The X shows the choice in force, which is separate from the highlighted row.
    const bool gewaehlt = (i == 0) == (frm_mit_adressen == 1);
    wr_char(zeile[i], 27, block, color6, 1);
    if (gewaehlt) wr_char(zeile[i], 27, 'X', color0, 1);
  };
  int i = 0;
  zeigen(0, true);
  zeigen(1, false);
  int ergebnis = 0;
  for (;;) {
    int c = 0;
    const int r = frm_taste(&c);
    if (r == 1 && c == k_esc) break;
    // F3 confirms the choice marked with X; moving the highlight without pressing Enter does not
    // change it.
    if (r == 0 && c == k_f3) {
      ergebnis = 1;
      break;
    }
    if (r == 0 && (c == k_up || c == k_down)) {
      zeigen(i, false);
      i = 1 - i;
      zeigen(i, true);
    } else if (r == 1 && c == k_enter) {
      frm_mit_adressen = i == 0 ? 1 : 0;
      zeigen(0, i == 0);
      zeigen(1, i == 1);
    } else {
      trill();
    }
  }
  VWCLOSE(frm_fenster_nr(3));
  return ergebnis;
}

void drck_eigen_form(int kind) {
  if (kind == frm_kind_auswahl) {
    if (!drck_ausw_dialog()) return;
  } else {
    // Searched and filtered prints need address data, so an earlier choice of "Einzeldruck" must
    // not carry over.
    frm_mit_adressen = 1;
  }
  if (kind == frm_kind_auswahl && frm_mit_adressen == 1 && dbank_flag != 1) {
    pr_message("Keine Datenbank im Speicher");
    return;
  }
  if (check_drucker() != 1) return;
  if (SPOOL_ST.load() == 1) {
    pr_message("Drucker ist besch\x84" "ftigt");
    return;
  }
  int kopien = 1;
  wr_char(mldg_zl, 1, block, color15, 79);
  if (kind == frm_kind_auswahl && frm_mit_adressen == 1) adressen_auswahl();
  if (kind == frm_kind_auswahl && frm_mit_adressen == 0) {
    wr_str(mldg_zl, 1, 79, color0, "Anzahl Kopien:");
    char t[3] = "1";
    constexpr char tkey[] = {k_enter, static_cast<char>(k_f3), 0};
    string_inp(mldg_zl, 16, t, 2, 2, tkey, color15);
    wr_char(mldg_zl, 1, block, color15, 78);
    // An empty entry becomes 0 here; write_spool2 raises anything below 1 to one copy.
    kopien = std::atoi(t);
  }
  write_spool2(kind, kopien);
  wr_char(mldg_zl, 0, block, color15, 20);
}

void druck_fenster() {
  maus_aus();
  VWOPEN(frm_fenster_nr(31), 31);
  int wahl = 0;
  while (wahl == 0) {
    int c = 0;
    if (frm_taste(&c) != 1) continue;
    if (c == 'A' || c == 'a') wahl = 'A';
    if (c == 'B' || c == 'b') wahl = 'B';
    if (c == 'C' || c == 'c') wahl = 'C';
  }
  VWCLOSE(frm_fenster_nr(31));
  int kind = 0;
  if (wahl == 'A') {
    // No database check at this point, because a single print needs none; drck_eigen_form checks
    // once the choice between addresses and single print is made.
    drck_sort_flag = 0;
    kind = frm_kind_auswahl;
  } else if (dbank_flag != 1) {
    pr_message("Keine Datenbank im Speicher");
  } else if (wahl == 'B') {
    VWOPEN(frm_fenster_nr(1), 1);
    drck_sort_flag = 0;
    adr_liste_anz = 0;
    const int r = dat_such_drck(3);
    frm_anz_adr = adr_liste_anz;
    VWCLOSE(frm_fenster_nr(1));
    if (r == 1) kind = frm_kind_gesucht;
  } else if (filter_inp() == 1) {
    ausw_nr1 = 1;
    // Deliberate: the filtered addresses are printed from the sorted list only when the
    // sort worked; a failed sort (its own message) prints nothing.
    if (sortiere_daten()) {
      drck_sort_flag = 1;
      kind = frm_kind_filter;
    }
  }
  if (kind != 0) {
    wr_drck_scr();
    drck_eigen_form(kind);
  }
  wr_char(mldg_zl, 0, block, color15, 80);
  // Printing has drawn address data and white cells over the form, so the picture is rebuilt for
  // editing, also when nothing was printed.
  bild_zeichnen();
  if (maus_status) mshow();
}

}  // namespace

namespace ausfuellen {

// Rebuilds the marks from the text alone; text in brackets that matches no known name stays
// ordinary text.
void eigen_felder_suchen() {
  std::memset(eigen_feld_ptr, 0, eigen_map_bytes);
  for (int l = 0; l <= eigen_strzl_max; ++l) {
    int c = 0;
    while (c <= eigen_strsp_max) {
      if (!erl(l, c) || text(l, c) != '<') {
        ++c;
        continue;
      }
      // Deliberate: the placeholder is looked for only up to the end of the line and
      // taken only when all its cells are fill-in cells of one run, as F8 puts them.
      const int e = lauf_ende(l, c);
      int zu = c + 1;
      while (zu <= e && text(l, zu) != '>') ++zu;
      int treffer = -1;
      if (zu <= e) {
        const int w = zu - c + 1;
        for (int k = 0; k <= brf_max_feldnr; ++k)
          if (static_cast<int>(std::strlen(brf_felder[size_t(k)].name)) == w &&
              std::memcmp(&text(l, c), brf_felder[size_t(k)].name, size_t(w)) == 0) {
            treffer = k;
            break;
          }
      }
      if (treffer < 0) {
        // An unknown name is skipped up to and including its '>', so a second '<' inside it is not
        // tried. Without a '>' in the run only the '<' itself is passed over.
        c = zu <= e ? zu + 1 : c + 1;
        continue;
      }
      const int w = static_cast<int>(std::strlen(brf_felder[size_t(treffer)].name));
      // The index is stored plus 1 because 0 means no placeholder.
      std::memset(&marke(l, c), treffer + 1, size_t(w));
      c += w;
    }
  }
}

// Goes to the start of the next or previous run in the line, and to a tab stop only if there is
// none. Going back from inside a run leads to the run before it, not to the start of the current
// one.
int tab_spalte(int l, int c, bool vor) {
  const int sp0 = c;
  if (vor) {
    while (c <= eigen_strsp_max && erl(l, c)) ++c;   // the rest of the current run
    while (c <= eigen_strsp_max && !erl(l, c)) ++c;  // the fixed cells after it
    if (c <= eigen_strsp_max) return c;
    // With tab stops every 8 columns, column 10 gives (1 + 1) * 8 = 16; a stop beyond the right
    // edge leaves the cursor where it is.
    const int n = (sp0 / anz_tabsp + 1) * anz_tabsp;
    return n <= eigen_strsp_max ? n : sp0;
  }
  while (c >= 0 && erl(l, c)) --c;   // the rest of the current run
  while (c >= 0 && !erl(l, c)) --c;  // the fixed cells before it
  // The search arrives at the last cell of the previous run, hence the walk to its start.
  if (c >= 0) return lauf_anfang(l, c);
  // With stops every 8 columns, 10 goes back to 8 and 8 to 0; from 0 the result is negative and
  // the cursor stays.
  const int n = sp0 % anz_tabsp == 0 ? sp0 - anz_tabsp : sp0 / anz_tabsp * anz_tabsp;
  return n >= 0 ? n : sp0;
}

// Deletes one character, or the whole placeholder if the cell belongs to one, and closes the gap
// within the run. Returns the column where the cursor belongs, or -1 on a fixed cell.
int del_zchn(int l, int c) {
  if (!erl(l, c)) {
    trill();
    return -1;
  }
  const int e = lauf_ende(l, c);
  int breite = 1;
  if (marke(l, c) != 0) {
    // The mark tells which placeholder it is; the walk left ends at its '<', so two equal
    // placeholders side by side are not taken for one.
    const int m = marke(l, c);
    while (c > 0 && erl(l, c - 1) && marke(l, c - 1) == m && text(l, c) != '<') --c;
    breite = static_cast<int>(std::strlen(brf_felder[size_t(m - 1)].name));
    breite = std::min(breite, e - c + 1);
  }
  // Only cells of this run move, and the freed ones at its end become blank. Deleting a 3-cell
  // placeholder at column 2 of a run ending at column 5 moves one cell and blanks columns 3 to 5.
  std::memmove(&text(l, c), &text(l, c + breite), size_t(e - c + 1 - breite));
  std::memmove(&marke(l, c), &marke(l, c + breite), size_t(e - c + 1 - breite));
  for (int k = e - breite + 1; k <= e; ++k) {
    text(l, k) = ' ';
    marke(l, k) = 0;
  }
  zeige_ab(l, c, e);
  return c;
}

// Inserts placeholder k before the text at (l, c) and returns 1. It returns 0 with the grid
// unchanged if the cell is fixed, lies inside another placeholder, or the run lacks the room.
int platzhalter_setzen(int l, int c, int k) {
  if (!erl(l, c)) return 0;
  if (marke(l, c) != 0 && text(l, c) != '<') {
    trill();
    return 0;
  }
  const int w = static_cast<int>(std::strlen(brf_felder[size_t(k)].name));
  const int e = lauf_ende(l, c);
  if (c + w - 1 > e) return 0;
  int i = -1;
  for (int j = e; j >= c; --j)
    if (text(l, j) != ' ') {
      i = j;
      break;
    }
  // i is the last non-blank cell from c on, and it must still fit after the shift. In a run ending
  // at column 29 a 20-cell name may push text from column 5 to 25, but not from 10 to 30.
  if (i >= 0 && i + w > e) return 0;
  if (i >= c) {
    // The old text has to move before the name is copied over its place; the ranges may overlap,
    // hence memmove.
    std::memmove(&text(l, c + w), &text(l, c), size_t(i - c + 1));
    std::memmove(&marke(l, c + w), &marke(l, c), size_t(i - c + 1));
  }
  std::memcpy(&text(l, c), brf_felder[size_t(k)].name, size_t(w));
  std::memset(&marke(l, c), k + 1, size_t(w));
  zeige_ab(l, c, eigen_strsp_max);
  return 1;
}

void ausw_rnd_zchn() {
  eigen_text_werte();
  l_rnd_off = static_cast<int16_t>(eigen_enzl_v[1] + 1);
  zln_off = eigen_enzl_v[2];
  leer_zln = eigen_enzl_v[3];
  // Deliberate: 0 forms per sheet would never send a form feed; it counts as 1.
  qub_pro_blatt = eigen_enzl_v[4] < 1 ? int16_t(1) : eigen_enzl_v[4];
}

int write_spool2(int kind, int kopien) {
  ausw_rnd_zchn();
  spool_ptr1 = spool_ptr;
  zchn10_zoll();
  setze_rand(l_rnd_off, 130);
  // Deliberate: the 1/6-inch line spacing starts every form job, before the page
  // length, which the printer counts in lines of the spacing in force: after a job
  // broken off inside an image that is the graphics spacing (8-inch pages instead of
  // 12); the line feeds of the run are measured in it too.
  zln6_zoll();
  setze_slaenge(72);
  spool_uebergabe();
  spool_warten();
  // The set-up sequences must be out before the forms follow; bytes still left after the wait end
  // the job.
  if (SP_BYTES != 0) return 0;  // the spooler gave up and has said so
  int n = 0;
  const bool adressen = !(kind == frm_kind_auswahl && frm_mit_adressen == 0);
  // For address prints n counts the records looked at, not the forms printed: records that fail to
  // load or do not match are passed over.
  if (!adressen) n = kopien < 1 ? 1 : kopien;
  else if (kind == frm_kind_gesucht) n = frm_anz_adr;
  else n = act_gr_eintrnr;
  wr_str(mldg_zl, 1, 79, color0, "Bei der Arbeit...");
  int auf_blatt = 0, r = 1, p = 1;
  int ok = 1;
  bool gemeldet = false;
  for (int it = 0; it < n && ok; ++it, ++r) {
    // Sorted, searched and filtered prints take the record number from the list, which is read
    // from index 1; otherwise r simply counts through the file.
    if (kind != frm_kind_auswahl || (adressen && drck_sort_flag == 1)) r = s_eintrnr_v[p++];
    if (adressen && !load_eintr(r)) continue;
    if (kind == frm_kind_auswahl && adressen && check_dsatz() != 1) continue;
    if (kind == frm_kind_filter && check_filter() != 1) continue;
    const int st = plat_printer_status();
    if ((st & (PST_IOERROR)) != 0 || (st & PST_SELECTED) == 0) {
      // A printer that also reports paper out does not end the run here; the sends below decide
      // whether it goes on.
      if ((st & PST_PAPEROUT) == 0) {
        ok = 0;
        break;
      }
    }
    if (!prn_senden(13) || !senden_n(10, zln_off)) {
      ok = 0;
      break;
    }
    wr_drck_scr();
    // The form has to be complete on the screen before printmetafile is given that area.
    form_rendern();
    if (!senden_n(10, leer_zln)) {
      ok = 0;
      break;
    }
    ++auf_blatt;
    if (!printmetafile(frm_x_min, frm_y_min, frm_x_max, frm_y_max, frm_hor_faktor, frm_ver_faktor(), 0)) {
      gemeldet = true;  // the bit image said why
      ok = 0;
      break;
    }
    // With 3 forms per sheet and 7 forms, form feeds follow the 3rd and the 6th, and the one after
    // the loop ejects the 7th. With 6 forms the count is back at 0 and no empty sheet follows.
    if (auf_blatt >= qub_pro_blatt) {
      if (!prn_senden(12)) {
        ok = 0;
        break;
      }
      auf_blatt = 0;
    }
  }
  if (ok && auf_blatt > 0 && !prn_senden(12)) ok = 0;
  // Deliberate: a run the printer broke off is reported once.
  if (!ok && !gemeldet) pr_message("Druck abgebrochen");
  // Reached after a broken-off run as well, so the printer job is closed either way.
  plat_printer_job_end();
  return ok;
}

}  // namespace ausfuellen

void ausf_eigenform() {
  static constexpr frm_icon_pos icons[] = {{24, 0}, {120, 2}, {200, 8}, {280, 1}, {352, 4}, {408, 5}};
  frm_bild_oeffnen(icons, int(std::size(icons)), "Speichern   Feldname   l\x94schen   drucken   Hilfe   Ende");
  wr_str(0, 0, 79, color0, " Etikett ausf\x81llen");
  char kopf[81];
  std::snprintf(kopf, sizeof kopf, "%-80s", "PFAD/DATEI:");
  wr_str(1, 0, 79, color0, kopf);
  wr_char(1, 12, block, color6, 51);
  wr_str(1, 12, 62, color0, eigen_datname);
  // The marks must exist before the first key, since editing relies on them to keep placeholders
  // whole.
  eigen_felder_suchen();
  bild_zeichnen();
  frm_maus_start(maus_kontext);
  zl = sp = 0;
  ins_flag = 0;
  for (;;) {
    // Kept for the whole round so that the cursor is removed where it was drawn, before the key
    // changes zl or sp.
    const int bz = eigen_bszeile_min + zl, bs = eigen_bsspalte_min + sp;
    set_cursor(bz, bs);
    int c = 0;
    // A result of 1 means an ordinary character, including Esc, Enter, Tab and Backspace; special
    // keys are handled in the switch below.
    const int r = frm_taste(&c);
    del_cursor(bz, bs);
    if (r == 1) {
      if (c == k_esc) break;
      if (c == k_enter) next_feld(true);
      else if (c == k_tab) tab_vor();
      else if (c == k_bs) {
        if (sp > 0) {
          --sp;
          const int n = del_zchn(zl, sp);
          // If a whole placeholder was removed, the cursor jumps to where its '<' stood.
          if (n >= 0) sp = n;
        }
      } else if (c >= 32 && c != '<' && c != '>') {
        // Brackets cannot be typed: '<' marks the start of a placeholder in the editing tests, so
        // new ones come in through F8.
        zeichen(c);
      }
      continue;
    }
    switch (c) {
      case k_shift_tab: tab_zurueck(); break;
      case k_left: if (sp > 0) --sp; break;
      case k_right: if (sp < eigen_strsp_max) ++sp; break;
      case k_down: next_feld(false); break;
      case k_up: last_feld(); break;
      case k_ins: ins_flag = ins_flag == 0 ? 1 : 0; break;
      case k_del: {
        const int n = del_zchn(zl, sp);
        if (n >= 0) sp = n;
        break;
      }
      case k_f8: {
        const int k = feld_wahl();
        if (k >= 0) platzhalter_setzen(zl, sp, k);
        break;
      }
      case k_alt_l:
        // Clears the fill-in cells and leaves the fixed text; all marks can go, as they sit on
        // fill-in cells only.
        for (int i = 0; i < eigen_map_bytes; ++i)
          if (schr_erl_ptr[i] == 1) eigen_sppl_ptr[i] = ' ';
        std::memset(eigen_feld_ptr, 0, eigen_map_bytes);
        wr_erl_zellen();
        break;
      case k_f3: save_eigenform(); break;
      case k_f1: maus_aus(); h_text(2); maus_ein(); break;
      case k_alt_d: druck_fenster(); break;
      default: break;
    }
  }
  MAUS_FLAG = 0;
  maus_aus();
  VWCLOSE(frm_fenster_nr(33));
  load_scr();
}
