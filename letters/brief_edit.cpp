// The letter screen and its editor.
#include "letters/brief_edit.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "addresses/adr_file.h"
#include "addresses/browse.h"
#include "addresses/index_files.h"
#include "addresses/search.h"
#include "letters/brief.h"
#include "letters/brief_druck.h"
#include "letters/brief_konfig.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "printing/adressdruck.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/menus.h"
#include "screen/mouse_emu.h"
#include "screen/windows.h"


namespace {

// Two nested loops share the letter's cursor (brf_str_zeile, brf_str_spalte) and the window of
// shown lines (brf_o_strzl to brf_u_strzl). The inner loop, brf_ausw_inp, edits within one line
// and returns any key that concerns lines, pages, files or printing; brf_bearbeiten acts on it and
// calls the inner loop again. Text and placeholder marks sit in two parallel grids, so whatever
// moves a cell in one must move it in the other. Editing operations change the grids first and
// then redraw, which they skip while the letter screen is closed.
constexpr unsigned char block = 219;
constexpr int maus_brief = 5;     // mouse context of the letter screen
// A difference, not a count: the window shows 18 lines, and brf_u_strzl is normally brf_o_strzl +
// 17.
constexpr int zln_fenster = brf_bszeile_max - brf_bszeile_min;  // 17: last shown - first shown

constexpr const char* txt_keine_adressen = "Keine Adressendatei geladen";
constexpr const char* txt_sortieren = "Daten sortieren ? (J/N)";
constexpr const char* txt_auswahl = " Auswahl: <A> ... <P>    ";
constexpr const char* txt_caption = "laden  speichern  drucken  Feldname  Schriftart Hilfe  Ende";

// The attribute menu in window46: one entry per mark, in the order of brf_marken.
constexpr std::array<u_ch, brf_anz_marken + 1> art_ausw1{{
    // key  text                             lg  row col flag hotkey col, char  acode
    {'1', "Doppeldruck ein/aus",             19,  4, 22, 1, 22, 'D', 'd'},
    {'2', "LQ/NLQ ein/aus",                  14,  5, 22, 1, 22, 'L', 'l'},
    {'3', "Fettschrift ein/aus",             19,  6, 22, 1, 22, 'F', 'f'},
    {'4', "Umriss/Schattendruck ein/aus",    28,  7, 22, 1, 24, 'r', 'r'},
    {'5', "Unterstreichen ein/aus",          22,  8, 22, 1, 22, 'U', 'u'},
    {'6', "Hochgestellt ein/aus",            20, 10, 22, 1, 22, 'H', 'h'},
    {'7', "Tiefgestellt ein/aus",            20, 11, 22, 1, 22, 'T', 't'},
    {'8', "Breitschrift ein/aus",            20, 13, 22, 1, 22, 'B', 'b'},
    {'9', "Doppelt hoch/breit ein/aus",      26, 14, 22, 1, 24, 'p', 'p'},
    {':', "Elite ein/aus",                   13, 15, 22, 1, 22, 'E', 'e'},
    {';', "Mikrodruck ein/aus",              18, 16, 22, 1, 22, 'M', 'm'},
    {'<', "Schmalschrift ein/aus",           21, 17, 22, 1, 22, 'S', 's'},
    {0, nullptr, 0, 0, 0, 0, 0, 0, 0},
}};
static_assert(art_ausw1.size() == 13 && tabelle_stimmt(art_ausw1));
// attribut_menue uses the position of a menu entry as the index into brf_marken, so a reordered
// table would insert the wrong mark. Only the first lg characters of each text are compared.
static_assert([] {
  for (size_t i = 0; i < brf_marken.size(); ++i)
    if (std::char_traits<char>::compare(art_ausw1[i].el, brf_marken[i].text, static_cast<size_t>(art_ausw1[i].lg)) != 0)
      return false;
  return true;
}(), "the menu's entries are the marks in the same order");
constexpr std::array<const char*, brf_anz_marken> h_ausw1{{
    "", "Sch\x94nschrift", "", "", "", "", "", "", "", "12 Zeichen pro Zoll", "", "",
}};

bool bildschirm = false;  // the letter screen is open (the operations draw)
int8_t attr_sel = '1';    // the attribute menu's entry, kept while one line input runs
int maus_x = 16, maus_y = 32;  // pointer position, kept over a dialog

int zeile_bs(int l) { return brf_bszeile_min + (l - brf_o_strzl); }
bool sichtbar(int l) { return bildschirm && l >= brf_o_strzl && l <= brf_u_strzl; }

// brf_ptr is set to the start of the cursor line, not to the cursor's cell.
void cursor_setzen() {
  brf_bsspalte = brf_bsspalte_min + brf_str_spalte;
  brf_ptr = &brf_zelle(brf_str_zeile, 0);
}

// Redraws line l from column von to 75.
void zeile_zeichnen(int l, int von) {
  if (!sichtbar(l)) return;
  brf_wr_daten(l, l, von, brf_spalte_max, zeile_bs(l), brf_bsspalte_min + von);
}

// Redraws the lines from l to the last shown one.
void ab_zeile_zeichnen(int l) {
  if (!bildschirm) return;
  // A change above the window still shifts what is visible, so drawing starts at the first shown
  // line.
  l = std::max(l, brf_o_strzl);
  if (l > brf_u_strzl) return;
  brf_wr_daten(l, brf_u_strzl, 0, brf_spalte_max, zeile_bs(l), brf_bsspalte_min);
}

void fenster_neu() {
  if (!bildschirm) return;
  del_scr(brf_bszeile_min, brf_bszeile_max, brf_bsspalte_min, brf_bsspalte_max, color15);
  brf_wr_daten(brf_o_strzl, brf_u_strzl, 0, brf_spalte_max, brf_bszeile_min, brf_bsspalte_min);
}

// Moves the cells of line l from column von through bis by d (negative: left).
void zellen_schieben(int l, int von, int bis, int d) {
  // An empty range is normal: deleting in the last column asks for the cells behind it. The caller
  // must make sure that von + d and bis + d stay inside the line. Source and target overlap, hence
  // memmove.
  if (bis < von) return;
  const size_t n = static_cast<size_t>(bis - von + 1);
  std::memmove(&brf_zelle(l, von + d), &brf_zelle(l, von), n);
  std::memmove(&brf_marke_zelle(l, von + d), &brf_marke_zelle(l, von), n);
}

void zelle_leeren(int l, int c) {
  brf_zelle(l, c) = ' ';
  brf_marke_zelle(l, c) = 0;
}

// Lines von..bis moved by d lines (text and marks).
void zeilen_schieben(int von, int bis, int d) {
  if (bis < von) return;
  // One move covers several lines because they lie one after another in both grids,
  // brf_txtstr_lgth cells each.
  const size_t n = static_cast<size_t>(bis - von + 1) * brf_txtstr_lgth;
  std::memmove(&brf_zelle(von + d, 0), &brf_zelle(von, 0), n);
  std::memmove(&brf_marke_zelle(von + d, 0), &brf_marke_zelle(von, 0), n);
}

void zeile_leeren(int l) {
  std::memset(&brf_zelle(l, 0), ' ', brf_txtstr_lgth);
  std::memset(&brf_marke_zelle(l, 0), 0, brf_txtstr_lgth);
}

// The mouse of the letter screen: context 5, the pointer along the icon bar.
void maus_an(int x, int y) {
  MAUS_FLAG = maus_brief;
  if (!maus_status) return;
  mhlimit(8, 632);
  mvlimit(48, 70);
  mput(x, y);
  mshow();
}

// The position is read before hiding so that a later maus_an(maus_x, maus_y) puts the pointer back
// where the user left it.
void maus_aus() {
  if (!maus_status) return;
  int b = 0;
  mpos(&b, &maus_x, &maus_y);
  mhide();
}


// F7: the attribute menu, then the mark at the cursor.
void attribut_menue() {
  // A mark byte written into a placeholder would damage its name, so the menu does not even open
  // there.
  if (brf_marke_zelle(brf_str_zeile, brf_str_spalte) != 0) return;
  maus_aus();
  VWOPEN(brief_fenster().attr.nr, brief_fenster().attr.wtxt);
  write_button8(184, 319, "Up", 1);
  write_button8(232, 319, "Down", 1);
  write_button8(288, 319, "CR", 1);
  const int t = ausw_menue3(art_ausw1.data(), &attr_sel, brf_anz_marken - 1, h_ausw1.data());
  VWCLOSE(brief_fenster().attr.nr);
  MAUS_FLAG = maus_brief;
  if (maus_status) mshow();
  if (t == k_esc) return;
  // The menu leaves the chosen key in attr_sel; its position in the table selects the mark. Key
  // '5' is entry 4 and so inserts brf_marken[4].
  for (int i = 0; i < brf_anz_marken; ++i)
    if (art_ausw1[static_cast<size_t>(i)].key == attr_sel) brf_marke_setzen(brf_marken[static_cast<size_t>(i)].byte);
}

// F8: the field list, then the placeholder at the cursor.
void feld_menue() {
  const uint8_t fm = brf_marke_zelle(brf_str_zeile, brf_str_spalte);
  // On the opening '<' a further placeholder is allowed, since it is inserted in front; anywhere
  // further inside it would split the existing one.
  if (fm != 0 && brf_zelle(brf_str_zeile, brf_str_spalte) != '<') {
    trill();
    return;
  }
  maus_aus();
  VWOPEN(brief_fenster().feld.nr, brief_fenster().feld.wtxt);
  wr_str(mldg_zl, 0, 79, color0, txt_auswahl);
  int k = -1;
  // Any typed character ends the choice, but only A to P in either case selects a field: 'c' gives
  // k = 2. Other characters leave k at -1 and insert nothing. Special keys except Esc are ignored.
  for (;;) {
    int c = 0;
    if (InChar(&c) == 1) {
      if (c >= 'A' && c <= 'P') k = c - 'A';
      if (c >= 'a' && c <= 'p') k = c - 'a';
      break;
    }
    if (c == k_esc) break;
  }
  wr_char(mldg_zl, 0, block, color15, 80);
  VWCLOSE(brief_fenster().feld.nr);
  MAUS_FLAG = maus_brief;
  if (maus_status) mshow();
  if (k >= 0) (void)brf_feld_setzen(k);
}

// F1: the key overview until any key.
void tasten_uebersicht() {
  maus_aus();
  VWOPEN(brief_fenster().tasten.nr, brief_fenster().tasten.wtxt);
  constexpr struct {
    int left, bottom;
    const char* text;
  } knoepfe[] = {
      {96, 47, "Alt-E"},  {96, 63, "Alt-L"},  {96, 79, "Pos1"},  {96, 95, "Ende"},
      {96, 127, "Alt-1"}, {96, 143, "Alt-2"}, {96, 159, "F7"},   {96, 175, "F8"},
      {96, 191, "Alt-D"}, {320, 47, "F2"},    {320, 63, "F3"},   {320, 79, "Pg_Down"},
      {320, 95, "Pg_Up"}, {320, 111, "Esc"},
  };
  for (const auto& k : knoepfe) write_button8(k.left, k.bottom, k.text, 1);
  int c = 0;
  (void)InChar(&c);
  VWCLOSE(brief_fenster().tasten.nr);
}

// The mark screen of the address file: 1 when confirmed with marks (their number in
// brf_anz_adr).
int markieren() {
  // Cleared first so that the count taken over below cannot be left from an earlier list.
  adr_liste_anz = 0;
  dat_mark_drck();
  brf_anz_adr = adr_liste_anz;
  return brf_anz_adr > 0 ? 1 : 0;
}

// The search-and-collect screen: 1 when something was collected. It keeps the top row.
int suchen() {
  save_zl0();
  adr_liste_anz = 0;
  const int r = dat_such_drck(2);
  brf_anz_adr = adr_liste_anz;
  load_zl0();
  return r;
}

// A list screen of the address file over the letter screen.
int im_adressfenster(int (*bildschirm_fn)()) {
  // The list screen draws over the letter, so the screen is saved before its window opens and
  // restored after it closes. MAUS_FLAG stays 0 on return; brf_bearbeiten switches the letter's
  // mouse context on again after the print dialog.
  save_scr();
  sort_flag = 0;
  MAUS_FLAG = 0;
  VWOPEN(brief_fenster().adr.nr, brief_fenster().adr.wtxt);
  const int r = bildschirm_fn();
  VWCLOSE(brief_fenster().adr.nr);
  load_scr();
  return r;
}

// Alt-D: the print choice.
void druck_dialog() {
  maus_aus();
  VWOPEN(brief_fenster().druck.nr, brief_fenster().druck.wtxt);
  const char* tasten[] = {"F5", "F6", "F7", "F8", "F9"};
  for (int i = 0; i < 5; ++i) write_button8(168, 96 + 16 * i, tasten[i], 1);
  int c = 0;
  for (;;) {
    // Typed characters are skipped before the key comparison, so that their codes are not taken
    // for function keys. The range test relies on k_f5 to k_f9 being consecutive.
    if (InChar(&c) == 1) continue;
    if (c == k_esc || (c >= k_f5 && c <= k_f9)) break;
  }
  VWCLOSE(brief_fenster().druck.nr);
  if (c == k_esc) return;
  if (c == k_f5) {
    drck_dina4_brf(brf_allein);
    return;
  }
  // Printing the letter alone needs no addresses and has already returned; the remaining choices
  // all read the address file.
  if (dbank_flag != 1) {
    pr_message(txt_keine_adressen);
    return;
  }
  switch (c) {
    case k_f6:
      sort_flag = 0;
      drck_sort_flag = 0;
      drck_dina4_brf(brf_auswahl);
      break;
    case k_f7:
      if (im_adressfenster(markieren)) drck_dina4_brf(brf_markiert);
      break;
    case k_f8:
      if (im_adressfenster(suchen)) drck_dina4_brf(brf_gesucht);
      break;
    case k_f9:
      // Cleared before the filter and the question, so that after N or a failed sort the print
      // does not use an old sorted list.
      drck_sort_flag = 0;
      if (filter_inp() != 1) break;
      wr_char(mldg_zl, 1, block, color15, 79);
      wr_str(mldg_zl, 1, 79, color0, txt_sortieren);
      if (ja_nein_taste()) {
        wr_char(mldg_zl, 1, block, color15, 79);
        // Deliberate: the filtered addresses are sorted by name into the list, as the
        // form printing does, and the list is used only after a sort that worked.
        ausw_nr1 = 1;
        if (sortiere_daten()) drck_sort_flag = 1;
      } else {
        wr_char(mldg_zl, 1, block, color15, 79);
      }
      drck_dina4_brf(brf_filter);
      break;
    default:
      break;
  }
}

// The inner line input on the cursor line: returns the key of brf_tkeys that ended it.
int brf_ausw_inp() {
  attr_sel = '1';
  for (;;) {
    cursor_setzen();
    brf_bszeile = zeile_bs(brf_str_zeile);
    set_cursor(brf_bszeile, brf_bsspalte);
    int c = 0;
    const int r = InChar(&c);
    // The cursor is removed at the position where it was drawn, before the key can move it or
    // scroll the window.
    del_cursor(brf_bszeile, brf_bsspalte);
    if (r == 1) {
      if (!brf_zeichen(static_cast<uint8_t>(c))) trill();
      continue;
    }
    switch (c) {
      case k_bs:
        // Backspace is a step left followed by a delete there; if that cell belongs to a
        // placeholder, the whole placeholder goes. In column 0 nothing happens, and lines are not
        // joined.
        if (brf_str_spalte > 0) {
          --brf_str_spalte;
          del_zchn();
        }
        continue;
      case k_del: del_zchn(); continue;
      case k_left: if (brf_str_spalte > 0) --brf_str_spalte; continue;
      case k_right: if (brf_str_spalte < brf_spalte_max) ++brf_str_spalte; continue;
      case k_home: brf_str_spalte = 0; continue;
      case k_end: brf_str_spalte = brf_spalte_max; continue;
      case k_ins: ins_flag = ins_flag ? 0 : 1; continue;
      case k_f7: attribut_menue(); continue;
      case k_f8: feld_menue(); continue;
      default: break;
    }
    // The list ends with a zero byte. The cast matters because key codes above 127 would be
    // negative in a signed char and never match c.
    for (const char* t = brf_tkeys; *t; ++t)
      if (c == static_cast<unsigned char>(*t)) return c;
  }
}

}  // namespace

void write_stzchn(int bszl, int bssp, uint8_t zcode) {
  wr_char(bszl, bssp, block, color2, 1);
  // A code that is no known mark gives a negative number and is shown as itself.
  const int m = brf_marke_nr(zcode);
  wr_char(bszl, bssp, m >= 0 ? static_cast<unsigned char>(brf_marken[static_cast<size_t>(m)].zeichen) : zcode, color0, 1);
}

void brf_wr_daten(int ozl, int uzl, int lsp, int rsp, int tvzl, int tvsp) {
  plat_set_fill_style(FILL_SOLID, color15);
  // The bar clears the target area, which is why spaces need no drawing below. Cells are 8 by 16
  // pixels and the edges inclusive: columns 0 to 75 drawn from screen column 2 cover x = 16 to
  // 623.
  plat_bar(8 * tvsp, 16 * tvzl, 8 * (rsp - lsp + tvsp + 1) - 1, 16 * (uzl - ozl + tvzl + 1) - 1);
  for (int l = ozl; l <= uzl; ++l)
    for (int c = lsp; c <= rsp; ++c) {
      const uint8_t b = brf_zelle(l, c);
      const int zl = tvzl + l - ozl, sp = tvsp + c - lsp;
      if (b < 30) write_stzchn(zl, sp, b);
      else if (b != ' ') wr_char(zl, sp, b, color0, 1);
    }
}

// Needs brf_str_zeile_min and brf_str_zeile_max set beforehand, as the cursor and window are
// derived from them.
void init_brf_var() {
  brf_str_zeile = brf_str_zeile_min;
  brf_str_spalte = 0;
  brf_o_strzl = brf_str_zeile_min;
  brf_u_strzl = std::min(brf_str_zeile_max, brf_o_strzl + zln_fenster);
  brf_bszeile = brf_bszeile_min;
  brf_ausw_nr = 0;
  ins_flag = 0;
  cursor_setzen();
  fenster_neu();
}

// Returns 0 when the character is refused, which the caller answers with a sound. '<' and '>' are
// reserved because del_zchn finds the start of a placeholder by its '<'; codes below 32 would be
// mixed up with the attribute marks.
int brf_zeichen(uint8_t c) {
  if (c == '<' || c == '>' || c < 32) return 0;
  const int l = brf_str_zeile, sp = brf_str_spalte;
  if (!ins_flag) {
    if (brf_marke_zelle(l, sp) != 0) return 0;
    brf_zelle(l, sp) = c;
    zeile_zeichnen(l, sp);
    if (sp < brf_spalte_max) ++brf_str_spalte;
    return 1;
  }
  // Inserting shifts the rest of the line right by one, so a character in the last column would be
  // lost; the input is refused instead.
  if (brf_zelle(l, brf_spalte_max) != ' ') return 0;
  if (sp == brf_spalte_max) {
    brf_zelle(l, sp) = c;
    brf_marke_zelle(l, sp) = 0;
    zeile_zeichnen(l, sp);
    return 1;
  }
  const uint8_t fm = brf_marke_zelle(l, sp);
  if (fm != 0 && brf_zelle(l, sp) != '<') return 1;  // inside a placeholder nothing happens
  zellen_schieben(l, sp, brf_spalte_max - 1, 1);
  brf_zelle(l, sp) = c;
  // The shift leaves a copy of the old mark in this cell. Typing in front of a placeholder would
  // otherwise make the new character part of it.
  brf_marke_zelle(l, sp) = 0;
  zeile_zeichnen(l, sp);
  ++brf_str_spalte;
  return 1;
}

// A placeholder is deleted as a whole. With one in columns 10 to 16 and the cursor on 13, the
// cursor goes back to 10, w is 7, columns 17 to 75 move to 10 to 68, and 69 to 75 are blanked.
void del_zchn() {
  const int l = brf_str_zeile;
  int sp = brf_str_spalte;
  const uint8_t fm = brf_marke_zelle(l, sp);
  int w = 1;
  // Searching left for the nearest '<' with the same mark also separates two adjacent placeholders
  // of the same field.
  if (fm != 0) {
    while (sp > 0 && !(brf_zelle(l, sp) == '<' && brf_marke_zelle(l, sp) == fm)) --sp;
    brf_str_spalte = sp;
    w = brf_feld_breite(fm - 1);
    // Keeps the shift and the blanking inside the line even if the width does not fit the cells
    // found.
    w = std::clamp(w, 1, brf_txtstr_lgth - sp);
  }
  zellen_schieben(l, sp + w, brf_spalte_max, -w);
  for (int c = brf_txtstr_lgth - w; c <= brf_spalte_max; ++c) zelle_leeren(l, c);
  zeile_zeichnen(l, sp);
}

void brf_z_insert() {
  const int L = brf_letzte_zeile(0, brf_anz_zeilen - 1);
  if (L == brf_anz_zeilen - 1 || L < brf_str_zeile) return;
  zeilen_schieben(brf_str_zeile, L, 1);
  zeile_leeren(brf_str_zeile);
  ab_zeile_zeichnen(brf_str_zeile);
}

void brf_z_delete() {
  const int L = brf_letzte_zeile(0, brf_anz_zeilen - 1);
  if (L < brf_str_zeile) return;
  // With the cursor on the last text line this range is empty, and only the clearing below takes
  // effect.
  zeilen_schieben(brf_str_zeile + 1, L, -1);
  zeile_leeren(L);
  ab_zeile_zeichnen(brf_str_zeile);
}

// The mark replaces the character at the cursor, even in insert mode, and the cursor stays. It is
// stored as a control byte in the text, not in the placeholder grid.
void brf_marke_setzen(uint8_t b) {
  if (brf_marke_zelle(brf_str_zeile, brf_str_spalte) != 0) return;
  brf_zelle(brf_str_zeile, brf_str_spalte) = b;
  if (sichtbar(brf_str_zeile)) write_stzchn(zeile_bs(brf_str_zeile), brf_bsspalte_min + brf_str_spalte, b);
}

// Inserts regardless of ins_flag and returns 0 without a change if the line has no room. With
// width 6 at column 10 and the last character in column 40, columns 10 to 40 move to 16 to 46; a
// last character in column 70 would need column 76 and is refused. The cursor must not be inside a
// placeholder, which feld_menue checks.
int brf_feld_setzen(int k) {
  const int w = brf_feld_breite(k);
  const int l = brf_str_zeile, sp = brf_str_spalte;
  if (w == 0 || sp + w > brf_txtstr_lgth) return 0;
  int letzte = -1;
  for (int c = brf_spalte_max; c >= sp; --c)
    if (brf_zelle(l, c) != ' ') {
      letzte = c;
      break;
    }
  if (letzte >= 0) {
    if (letzte + w > brf_spalte_max) return 0;
    zellen_schieben(l, sp, letzte, w);
  }
  std::memcpy(&brf_zelle(l, sp), brf_felder[static_cast<size_t>(k)].name, static_cast<size_t>(w));
  // The field number is stored plus one, because 0 means ordinary text; del_zchn subtracts it
  // again.
  std::memset(&brf_marke_zelle(l, sp), k + 1, static_cast<size_t>(w));
  brf_ausw_nr = k;
  zeile_zeichnen(l, sp);
  return 1;
}

void brf_bild_auf() {
  if (brf_o_strzl <= brf_str_zeile_min) return;
  // Paging by 17 of 18 lines keeps the old top line visible as the new bottom line, unless the
  // start of the page stops the move earlier.
  brf_o_strzl = std::max(brf_o_strzl - zln_fenster, brf_str_zeile_min);
  brf_u_strzl = brf_o_strzl + zln_fenster;
  brf_str_zeile = std::max(brf_str_zeile - zln_fenster, brf_str_zeile_min);
  brf_bszeile = zeile_bs(brf_str_zeile);
  fenster_neu();
}

void brf_bild_ab() {
  if (brf_u_strzl >= brf_str_zeile_max) return;
  brf_o_strzl = brf_u_strzl;
  brf_u_strzl = brf_o_strzl + zln_fenster;
  if (brf_u_strzl > brf_str_zeile_max) {
    brf_u_strzl = brf_str_zeile_max;
    brf_o_strzl = brf_u_strzl - zln_fenster;
    brf_str_zeile = brf_str_zeile_max;
  } else {
    brf_str_zeile = std::min(brf_str_zeile + zln_fenster, brf_str_zeile_max);
  }
  brf_bszeile = zeile_bs(brf_str_zeile);
  fenster_neu();
}

void brf_seite(int p) {
  if (bildschirm) {
    // Only the digit differs between the two texts, and it stands in column 70 + 6 = 76, so
    // clearing that one cell is enough.
    wr_char(1, 76, block, color6, 1);
    wr_str(1, 70, 79, color0, p == 0 ? "Seite 1" : "Seite 2");
  }
  // Both pages share one buffer; changing page only changes the limits within which cursor and
  // window may move.
  brf_str_zeile_min = brf_ostrzl_v[static_cast<size_t>(p)];
  brf_str_zeile_max = brf_ustrzl_v[static_cast<size_t>(p)];
  brf_str_zeile = brf_str_zeile_min;
  brf_str_spalte = 0;
  brf_bszeile = brf_bszeile_min;
  brf_o_strzl = brf_str_zeile_min;
  brf_u_strzl = brf_o_strzl + zln_fenster;
  cursor_setzen();
  fenster_neu();
}

namespace {

// Esc over a letter changed since it was loaded or saved: 1 when the user lets it go.
bool verwerfen() {
  // Deliberate: leaving the letter screen abandons the letter, so a changed letter is
  // not thrown away without a question (an Esc meant for a menu that did not open
  // would otherwise lose it); N goes back to the editor.
  s_scrinh();
  wr_char(mldg_zl, 1, 219, color15, 79);
  wr_str(mldg_zl, 1, 79, color0, "Brief nicht gespeichert - verwerfen? (J/N)");
  const int ja = ja_nein_taste();
  p_scrinh();
  return ja == 1;
}

}  // namespace

int brf_bearbeiten() {
  maus_x = 16;
  maus_y = 32;
  maus_an(maus_x, maus_y);
  for (;;) {
    const int t = brf_ausw_inp();
    switch (t) {
      case k_enter:
        if (brf_str_zeile >= brf_str_zeile_max) break;
        ++brf_str_zeile;
        brf_str_spalte = 0;
        // The cursor moves by one line at a time, so scrolling by one line brings it back into the
        // window.
        if (zeile_bs(brf_str_zeile) > brf_bszeile_max) {
          ++brf_o_strzl;
          ++brf_u_strzl;
          fenster_neu();
        }
        break;
      case k_up:
        if (brf_str_zeile <= brf_str_zeile_min) break;
        --brf_str_zeile;
        if (zeile_bs(brf_str_zeile) < brf_bszeile_min) {
          --brf_o_strzl;
          --brf_u_strzl;
          fenster_neu();
        }
        break;
      case k_down:
        if (brf_str_zeile >= brf_str_zeile_max) break;
        ++brf_str_zeile;
        if (zeile_bs(brf_str_zeile) > brf_bszeile_max) {
          ++brf_o_strzl;
          ++brf_u_strzl;
          fenster_neu();
        }
        break;
      case k_pgup: brf_bild_auf(); break;
      case k_pgdn: brf_bild_ab(); break;
      case k_alt_e: brf_z_insert(); break;
      case k_alt_l: brf_z_delete(); break;
      case k_alt_1: brf_seite(0); break;
      case k_alt_2: brf_seite(1); break;
      case k_f1:
        tasten_uebersicht();
        maus_an(maus_x, maus_y);
        break;
      case k_f2:
        maus_aus();
        load_brf();
        maus_an(maus_x, maus_y);
        break;
      case k_f3:
        maus_aus();
        save_brf();
        maus_an(maus_x, maus_y);
        break;
      case k_alt_d:
        druck_dialog();
        maus_an(maus_x, maus_y);
        break;
      case k_esc:
        // The break leaves only the switch, so after N the loop continues with the letter
        // unchanged.
        if (brf_geaendert() == 1 && !verwerfen()) break;
        if (maus_status) mhide();
        MAUS_FLAG = 0;
        return k_esc;
      default: break;
    }
  }
}

void schreibe_brf() {
  VWOPEN(brief_fenster().brief.nr, brief_fenster().brief.wtxt);
  plat_set_fill_style(FILL_SOLID, color2);
  plat_bar(0, 0, 639, 15);
  plat_set_fill_style(FILL_SOLID, color6);
  plat_bar(0, 16, 639, 31);
  plat_bar(0, 96, 639, 111);
  wr_str(1, 1, 79, color0, "Pfad/Datei");
  plat_set_color(color0);
  plat_line(0, 15, 639, 15);
  write_button8(536, 14, "F1", 1);
  wr_str(0, 73, 79, color0, "Hilfe");
  constexpr int icons[][2] = {{16, 0}, {80, 0}, {160, 1}, {240, 2}, {320, 3}, {400, 4}, {448, 5}};
  for (const auto& i : icons) write_icon(70, i[0], i[1]);
  out_text8(8, 75, color0, txt_caption);

  brf_str_zeile_min = brf_ostrzl_v[0];
  brf_str_zeile_max = brf_ustrzl_v[0];
  brf_str_spalte_max = brf_spalte_max;
  brf_ptr = brf_spplatz;
  wr_str(0, 1, 79, color0, "Brief/Mitteilung");
  brf_leeren();
  // Remembered right after clearing, so that an untouched empty letter counts as unchanged and Esc
  // leaves without the question.
  brf_stand_merken();
  brf_nameflag = 0;
  std::memset(brf_datname1, 0, sizeof brf_datname1);
  std::memset(brf_datname2, 0, sizeof brf_datname2);
  // Must be set before init_brf_var, whose redraw would otherwise be skipped, and cleared again
  // before the window closes so that later operations do not draw into it.
  bildschirm = true;
  init_brf_var();
  wr_str(1, 70, 79, color0, "Seite 1");
  (void)brf_bearbeiten();
  bildschirm = false;
  VWCLOSE(brief_fenster().brief.nr);
}
