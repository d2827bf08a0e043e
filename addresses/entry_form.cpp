// The address entry form: the 19 fields of the current record in the address
// window, paging from entry to entry with its save and counting rules, the icons
// and buttons of the top area, the help window, and the group-name and keyword
// lists with their two editors.
//
// The record on disk changes only when the user moves away from an entry that
// holds data (or leaves the form); the record count reaches the file header only
// through save_vorsp, which the form calls on leaving and before the dialogs it
// starts, and the list editors after every edit.
#include "addresses/entry_form.h"

#include <charconv>
#include <cstring>

#include "addresses/adr_file.h"
#include "addresses/adr_konfig.h"
#include "addresses/browse.h"
#include "addresses/index_files.h"
#include "addresses/search.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/mouse_emu.h"
#include "screen/windows.h"

namespace {

// The entry form's fields: row, column and width (cells) per field number.
struct feld_pos {
  int16_t zlpos, sppos, anzsp;
};
constexpr feld_pos form_pos[max_feldnr1 + 1] = {
    // row col width   field
    {12, 11, 25},   // FIRMA
    {13, 11, 30},   // ZUSATZ
    {15, 12, 20},   // NAME
    {16, 12, 15},   // VORNAME
    {18, 12, 20},   // STRASSE
    {19, 12, 8},    // PLZ
    {20, 12, 20},   // WOHNORT
    {15, 48, 18},   // ANREDE
    {16, 48, 30},   // BRIEFANREDE
    {18, 47, 18},   // TELEFON-NR.
    {19, 47, 18},   // TELEFAX
    {20, 47, 12},   // KUNDEN-NR.
    {22, 46, 20},   // BERUF
    {23, 46, 25},   // GRUPPE
    {24, 46, 25},   // STICHWORT
    {24, 17, 10},   // KONTO-NR.
    {25, 17, 8},    // BANKLEITZAHL
    {26, 17, 40},   // BANK
    {27, 17, 50},   // BEMERKUNG
};
static_assert(sizeof form_pos / sizeof form_pos[0] == adr_anz_felder);
static_assert([] {
  for (int i = 0; i < adr_anz_felder; ++i) {
    const feld_pos& p = form_pos[i];
    if (p.anzsp != adr_felder[i].anzsp) return false;      // as wide as the record field
    if (p.zlpos < 0 || p.zlpos > 29 || p.sppos < 1 || p.sppos + p.anzsp > 80) return false;
  }
  return true;
}(), "the mask fields have the widths of the record fields and fit the screen");

constexpr unsigned char block = 219;       // full block: erases a cell
constexpr unsigned char halb_unten = 220;  // lower half block
constexpr unsigned char halb_oben = 223;   // upper half block

constexpr const char* txt_keine_daten = "Keine Daten eingegeben";
constexpr const char* txt_titel = "Adressen eingeben";
constexpr const char* txt_hilfe = "Hilfe";
constexpr const char* txt_datenbank = "Datenbank:";
constexpr const char* txt_box = " EINTRAG-NR. 1    ";
constexpr const char* txt_icons = "Etikett  suchen  \x9A" "berblick  l\x94schen  Hilfe  Ende";
constexpr const char* txt_auswahl = " Auswahl: <A> ... <O>    Feld l\x94schen: <Entf> ";
constexpr const char* txt_abspeichern = "       Ende/Abspeichern ";
constexpr const char* txt_gr_titel = "Gruppenname";
constexpr const char* txt_st_titel = "Stichworte";
constexpr const char* txt_gr_eingeben = "Gruppennamen eingeben";
constexpr const char* txt_st_eingeben = "Stichworte eingeben";
constexpr char tkey_liste[] = {k_enter, k_up, k_down, k_f8, 0};

constexpr int box_zl = 10, box_sp = 8, box_lgth = 18;  // entry-number box, cells

// The six icons of the top area: left edge (pixels) and icon number; their bottom
// edge is pixel row 80.
struct icon_pos {
  int16_t x, nr;
};
constexpr icon_pos form_icons[] = {
    // x   icon     caption
    {16, 4},     // Etikett
    {88, 17},    // suchen
    {160, 18},   // Überblick
    {240, 1},    // löschen
    {312, 16},   // Hilfe
    {360, 13},   // Ende
};
static_assert(sizeof form_icons / sizeof form_icons[0] == 6);
constexpr int icon_unten = 80;

// A button of the help window: pixel column, bottom edge and caption.
struct knopf {
  int16_t x, unten;
  const char* text;
};

// The buttons of the help window.
constexpr knopf hilfe_knoepfe[] = {
    {56, 63, "Pg_Down"}, {56, 79, "Pg_Up"},  {56, 95, "Pos1"},   {56, 111, "Ende"},
    {320, 79, "Alt-F"},  {320, 95, "Alt-V"}, {320, 111, "Alt-L"}, {320, 127, "Alt-E"},
    {120, 143, "Einfg"}, {192, 143, "Entf"}, {192, 159, "BS"},    {192, 175, "Cursortasten"},
    {320, 159, "Esc"},
};
static_assert(sizeof hilfe_knoepfe / sizeof hilfe_knoepfe[0] == 13);

// Mouse range of the form (pixels) and the pointer's first place.
constexpr int maus_x1 = 8, maus_x2 = 632, maus_y1 = 32, maus_y2 = 128;
constexpr int maus_start_x = 16, maus_start_y = 32;
constexpr int maus_form = 5;  // emulation context of the form

void mldg_zeile_leeren() { wr_char(mldg_zl, 0, block, color15, 80); }

// The bar of one field and, over it, every character that is not a blank.
void feld_zeichnen(int zl, int sp, int anzsp, const uint8_t* p) {
  set_attr(zl, sp, anzsp - 1, color15);
  for (int i = 0; i < anzsp; ++i)
    if (p[i] != ' ') wr_char(zl, sp + i, p[i], color0, 1);
}

// The cursor on the first cell of the current field.
void feld_anfang() {
  const ptr_ch& f = msk_ptr[act_feldnr];
  bszeile = f.zlpos;
  bsspalte = f.sppos;
  ausw_pos = 0;
  buf_nr = 0;
  ausw_max = f.anzsp - 1;
}

// Writes the current entry; a new one (beyond the count) is counted. 0 when the
// write failed (reported by save_eintr).
int speichern() {
  if (save_eintr(eintr_nr) == 0) return 0;
  if (eintr_nr > act_gr_eintrnr) act_gr_eintrnr = eintr_nr;
  return 1;
}

// Loads entry n as the current entry, starting from a blank record so that an
// entry beyond the end of the file is blank. A failed read (reported by
// load_eintr) keeps the current entry and its buffer as they were.
int laden(int n) {
  const adr_ch vorher = adr_str1;
  adr_str1.fill(' ');
  if (load_eintr(n) == 0 && adr_satz_fehlt == 0) {
    adr_str1 = vorher;
    return 0;
  }
  // A record the file does not hold (yet) is a new, blank entry.
  if (adr_satz_fehlt == 1) adr_str1.fill(' ');
  eintr_nr = static_cast<int16_t>(n);
  return 1;
}

// After a move: the new number in the box and the record in the mask.
void neu_zeigen() {
  wr_eintr_nr();
  wr_eintr();
}

// The last entry as the current one, or a blank entry 1 when the file has none.
void zum_letzten() {
  adr_str1.fill(' ');
  if (act_gr_eintrnr > 0) {
    if (laden(act_gr_eintrnr) == 0) eintr_nr = act_gr_eintrnr;
  } else {
    eintr_nr = kl_eintrnr;
  }
}

// Before a dialog of the form: an entry that holds data is saved, the header
// rewritten. 0 when the entry could not be saved.
// Deliberate: after a failed save the dialog is not started and the form goes on
// with the entry in its buffer; the overview and the delete screen blank or replace
// the buffer, which would lose the unsaved entry.
int vor_dialog() {
  if (eintr_leer() == 0 && speichern() == 0) return 0;
  save_vorsp();
  return 1;
}

// The form's mouse: context 5, the range of the icons and buttons, the pointer at (x, y).
void maus_form_ein(int x, int y) {
  MAUS_FLAG = maus_form;
  if (maus_status == 0) return;
  mhlimit(maus_x1, maus_x2);
  mvlimit(maus_y1, maus_y2);
  mput(x, y);
  mshow();
}

// Before a dialog: remember where the pointer is and hide it.
void maus_merken(int* x, int* y) {
  if (maus_status == 0) return;
  int knopf_st = 0;
  mpos(&knopf_st, x, y);
  mhide();
}

// The top area: title row, file name row, icons with their captions, the four
// entry buttons.
void form_kopf() {
  wr_char(0, 0, block, color2, 80);
  wr_str(0, 0, 79, color0, txt_titel);
  wr_str(0, 72, 79, color0, txt_hilfe);
  write_button8(536, 15, "F1", 1);
  wr_char(1, 0, block, color6, 80);
  wr_str(1, 0, 79, color0, txt_datenbank);
  write_adrname();
  for (const icon_pos& i : form_icons) write_icon(icon_unten, i.x, i.nr);
  out_text8(8, 85, color0, txt_icons);
  write_knoepfe(adr_form_knoepfe);
}

// F1: the keys of the form explained, until any key.
void form_hilfe() {
  VWOPEN(adr_fenster().hilfe.nr, adr_fenster().hilfe.wtxt);
  for (const knopf& k : hilfe_knoepfe) write_button8(k.x, k.unten, k.text, 1);
  int code = 0;
  InChar(&code);
  VWCLOSE(adr_fenster().hilfe.nr);
}

// Alt-F: save, then the search; the search shows the entry that is current afterwards.
void form_suchen() {
  if (vor_dialog() == 0) return;
  suche_daten();
}

// Alt-L: save, then mark and delete; afterwards the last entry.
void form_loeschen() {
  if (vor_dialog() == 0) return;
  dat_del();
  zum_letzten();
  neu_zeigen();
}

// Alt-V: save, then the sort order and, unless it was left with Esc, the overview
// in that order; the overview leaves the buffer blank, so the entry is read again.
void form_ueberblick() {
  if (vor_dialog() == 0) return;
  sort_flag = 0;
  if (sort_dbank() != 27) {
    if (ausw_nr1 != sort_unsortiert) sort_flag = 1;
    view_daten();
  }
  adr_str1.fill(' ');
  if (eintr_nr <= act_gr_eintrnr) load_eintr(eintr_nr);
}

// Alt-E: the direct label of the label editor with the current record. 1 when it ran.
int form_direkt() {
  if (adr_kfg().etikett.direkt == nullptr) return 0;
  save_scr();
  adr_kfg().etikett.direkt();
  load_scr();
  return 1;
}

// Esc: an entry with data is saved; a blanked existing entry is saved blank; then
// the header.
void form_ende() {
  if (eintr_leer() == 0)
    speichern();
  else if (eintr_nr <= act_gr_eintrnr)
    save_eintr(eintr_nr);
  save_vorsp();
}

// One entry of the group-name or keyword list.
using listen_eintrag = uint8_t[stichw_anzsp];

// The list of group names (flag 1) or keywords.
listen_eintrag* liste(int flag) { return flag == 1 ? gr_name_v : stichw_v; }

// The 15 entries of a list under its title.
void liste_zeigen(const listen_eintrag* v) {
  for (int k = stichw_minnr; k <= stichw_maxnr; ++k) {
    char zeile[stichw_anzsp + 1];
    std::memcpy(zeile, v[k], stichw_anzsp);
    zeile[stichw_anzsp] = '\0';
    wr_str(stichw_minzl + k, stichw_minsp, stichw_anzsp - 1, color0, zeile);
  }
}

// The editor of a list: entry by entry until F8, which stores every entry
// blank-padded and rewrites the file header.
void liste_eingeben(listen_eintrag* v, const char* titel) {
  // The list is edited under the file's lock, from the header as it is now.
  if (adr_aendern_anfang() != 1) return;
  VWOPEN(adr_fenster().liste.nr, adr_fenster().liste.wtxt);
  wr_str(stichw_minzl - 2, stichw_minsp, 79, color0, titel);
  wr_str(mldg_zl, 0, 79, color0, txt_abspeichern);
  write_button8(8, 479, "F8", 1);
  liste_zeigen(v);
  int d = stichw_minnr;
  for (;;) {
    const int taste = string_inp(stichw_minzl + d, stichw_minsp, reinterpret_cast<char*>(v[d]),
                                 stichw_anzsp, 1, tkey_liste, color6);
    if (taste == k_f8) break;
    if (taste == k_enter || taste == k_down) {
      if (d < stichw_maxnr) ++d;
    } else if (taste == k_up) {
      if (d > stichw_minnr) --d;
    }
  }
  // The line editor leaves an entry padded with NUL bytes; the file holds blanks.
  for (int k = stichw_minnr; k <= stichw_maxnr; ++k)
    for (uint8_t& b : v[k])
      if (b == 0) b = ' ';
  save_vorsp();
  adr_aendern_ende();
  mldg_zeile_leeren();
  VWCLOSE(adr_fenster().liste.nr);
}

// Field i of the entry form's mask: its bytes in adr_str1, its place on the screen.
ptr_ch maske(int i) {
  const feld_pos& p = form_pos[i];
  return {adr_str1.data() + adr_felder[i].offset, p.anzsp, p.zlpos, p.sppos};
}

}  // namespace

ptr_ch adr_ptr1[max_feldnr1 + 1] = {
    maske(0),  maske(1),  maske(2),  maske(3),  maske(4),  maske(5),  maske(6),
    maske(7),  maske(8),  maske(9),  maske(10), maske(11), maske(12), maske(13),
    maske(14), maske(15), maske(16), maske(17), maske(18),
};
ptr_ch* msk_ptr = adr_ptr1;
int max_feldnr = max_feldnr1;


int eintr_leer() {
  for (uint8_t b : adr_str1)
    if (b != ' ') return 0;
  return 1;
}

void eintr_box() {
  wr_char(box_zl, box_sp, block, color15, box_lgth);
  wr_str(box_zl, box_sp, 79, color0, txt_box);
  wr_char(box_zl, box_sp + box_lgth, halb_unten, color0, 1);
  wr_char(box_zl + 1, box_sp + 1, halb_oben, color0, box_lgth);
}

void wr_eintr_nr() {
  wr_char(eintr_zl, eintr_sp, block, color15, eintr_nr_lgth);
  char zahl[8] = {};
  std::to_chars(zahl, zahl + sizeof zahl - 1, static_cast<int>(eintr_nr));
  wr_str(eintr_zl, eintr_sp, 79, color0, zahl);
}

void setze_felder() {
  for (int i = min_feldnr; i <= max_feldnr; ++i)
    set_attr(msk_ptr[i].zlpos, msk_ptr[i].sppos, msk_ptr[i].anzsp - 1, color15);
}

void wr_eintr() {
  for (int i = min_feldnr; i <= max_feldnr; ++i)
    feld_zeichnen(msk_ptr[i].zlpos, msk_ptr[i].sppos, msk_ptr[i].anzsp, msk_ptr[i].ptr);
  act_feldnr = min_feldnr;
  feld_anfang();
}

void eintr_weiter() {
  if (eintr_leer() == 1) {
    pr_message(txt_keine_daten);
    return;
  }
  if (eintr_nr >= gr_eintrnr) return;
  if (speichern() == 0) return;
  if (eintr_nr < act_gr_eintrnr) {
    if (laden(eintr_nr + 1) == 0) return;
  } else {
    adr_str1.fill(' ');  // a new entry beyond the count
    ++eintr_nr;
  }
  neu_zeigen();
}

void eintr_back() {
  if (eintr_nr <= kl_eintrnr) return;
  if (eintr_leer() == 0 && speichern() == 0) return;
  if (laden(eintr_nr - 1) == 0) return;
  neu_zeigen();
}

void f_eintrnr() {
  if (eintr_nr <= kl_eintrnr) return;
  if (eintr_leer() == 0 && speichern() == 0) return;
  if (laden(kl_eintrnr) == 0) return;
  neu_zeigen();
}

void l_eintr() {
  if (act_gr_eintrnr == 0 || eintr_nr == act_gr_eintrnr) return;
  const bool neu = eintr_nr > act_gr_eintrnr;
  if (eintr_leer() == 1) {
    if (!neu) {
      pr_message(txt_keine_daten);
      return;
    }
    // An empty new entry is dropped.
  } else {
    if (neu) return;  // a new entry with data stays where it is, unsaved
    if (speichern() == 0) return;
  }
  if (laden(act_gr_eintrnr) == 0) return;
  neu_zeigen();
}

void adr_eingabe_anfang() {
  eintr_nr = 1;
  act_gr_eintrnr = 0;
  ins_flag = 0;
  act_feldnr = 0;
  max_feldnr = max_feldnr1;
  msk_ptr = adr_ptr1;
  bszeile = msk_ptr[act_feldnr].zlpos;
  bsspalte = msk_ptr[act_feldnr].sppos;
  ausw_max = msk_ptr[act_feldnr].anzsp - 1;
  adr_str1.fill(' ');
}

int adr_daten_inp(int flag) {
  (void)flag;  // every caller gets the same form
  // The loaded label file, for the way out after a direct label.
  if (adr_kfg().etikett.merken != nullptr) adr_kfg().etikett.merken();
  bool direkt_benutzt = false;
  // The form holds the file's lock from here until it is left: every entry typed,
  // paged, deleted or compacted is written by this program alone, from the header
  // as it stands on disk now (another program may have added entries since the
  // file was loaded).
  if (adr_aendern_anfang() != 1) return k_esc;
  VWOPEN(adr_fenster().form.nr, adr_fenster().form.wtxt);
  form_kopf();
  int mx_alt = maus_start_x, my_alt = maus_start_y;
  maus_form_ein(mx_alt, my_alt);

  eintr_box();
  adr_str1.fill(' ');
  setze_felder();
  zum_letzten();
  neu_zeigen();

  for (;;) {
    const ptr_ch& f = msk_ptr[act_feldnr];
    int taste;
    if (act_feldnr == feld_gruppe)
      taste = gr_stichw_ausw(1, f.zlpos, f.sppos, f.anzsp, adr_tkeys, reinterpret_cast<char*>(f.ptr));
    else if (act_feldnr == feld_stichw)
      taste = gr_stichw_ausw(2, f.zlpos, f.sppos, f.anzsp, adr_tkeys, reinterpret_cast<char*>(f.ptr));
    else
      taste = ausw_inp(reinterpret_cast<char*>(f.ptr), adr_tkeys);

    switch (taste) {
      case k_enter:
      case k_down:
        if (act_feldnr < max_feldnr) {
          ++act_feldnr;
          feld_anfang();
        }
        break;
      case k_up:
        if (act_feldnr > min_feldnr) {
          --act_feldnr;
          feld_anfang();
        }
        break;
      case k_pgdn: eintr_weiter(); break;
      case k_pgup: eintr_back(); break;
      case k_home: f_eintrnr(); break;
      case k_end: l_eintr(); break;
      case k_alt_f:
      case k_alt_l:
      case k_alt_v:
      case k_alt_e:
      case k_f1:
        maus_merken(&mx_alt, &my_alt);
        if (taste == k_alt_f) form_suchen();
        if (taste == k_alt_l) form_loeschen();
        if (taste == k_alt_v) form_ueberblick();
        if (taste == k_alt_e && form_direkt() == 1) direkt_benutzt = true;
        if (taste == k_f1) form_hilfe();
        maus_form_ein(mx_alt, my_alt);
        break;
      case k_esc:
        form_ende();
        if (maus_status) mhide();
        MAUS_FLAG = 0;
        VWCLOSE(adr_fenster().form.nr);
        adr_aendern_ende();
        if (direkt_benutzt && adr_kfg().etikett.zurueck != nullptr) adr_kfg().etikett.zurueck();
        return k_esc;
      default:
        break;
    }
  }
}

int gr_stichw_ausw(int flag, int bszl, int bssp, int anzsp, const char* tkey, char* ptr) {
  const listen_eintrag* v = liste(flag);
  uint8_t* feld = reinterpret_cast<uint8_t*>(ptr);
  // Deliberate: at most one list entry's width is copied, so a field wider than an
  // entry never reads past the table.
  const int kopie = anzsp < stichw_anzsp ? anzsp : stichw_anzsp;
  VWOPEN(adr_fenster().liste.nr, adr_fenster().liste.wtxt);
  wr_char(bszl, bssp - 1, '>', color0, 1);
  wr_str(mldg_zl, 0, 79, color0, txt_auswahl);
  wr_str(stichw_minzl - 2, stichw_minsp, 79, color0, flag == 1 ? txt_gr_titel : txt_st_titel);
  liste_zeigen(v);
  int code = 0;
  for (;;) {
    const int res = InChar(&code);
    if (res == 1) {
      if (code >= 'a' && code <= 'a' + stichw_maxnr) {
        std::memcpy(feld, v[code - 'a'], static_cast<size_t>(kopie));
        feld_zeichnen(bszl, bssp, anzsp, feld);
      }
      continue;
    }
    if (code == k_del) {
      std::memset(feld, ' ', static_cast<size_t>(anzsp));
      set_attr(bszl, bssp, anzsp - 1, color15);
      continue;
    }
    if (code != 0 && std::strchr(tkey, code) != nullptr) break;
  }
  mldg_zeile_leeren();
  wr_char(bszl, bssp - 1, block, color3, 1);
  VWCLOSE(adr_fenster().liste.nr);
  return code;
}

void new_gr_name() { liste_eingeben(gr_name_v, txt_gr_eingeben); }

void new_stichw() { liste_eingeben(stichw_v, txt_st_eingeben); }
