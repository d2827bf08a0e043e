// The label text editor, its key help and the layout dialog.
#include "labels/qub_edit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "labels/etikett_konfig.h"
#include "labels/bogen.h"
#include "labels/etikett_code.h"
#include "labels/qub_disk.h"
#include "labels/qub_zusatz.h"
#include "labels/qub_format.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/mouse_emu.h"
#include "screen/windows.h"

// Cursor position in the label, counted from 0: line and column of the text buffer. The screen
// cell below is derived from it, so both are moved together through zu_zeile and zu_spalte.
int16_t qub_str_zeile = 0, qub_str_spalte = 0;
int16_t qub_bszeile = qub_bszeile_min, qub_bsspalte = qub_bsspalte_min;
int16_t qub_bsspalte_max = qub_bsspalte_min;
// First and last label column in view, both inclusive. They move by the same amount, so the width
// of the view stays as init_qub_var set it.
int16_t qub_l_strsp = 0, qub_r_strsp = 0;
int16_t schriftart_anfsp = 8;
// Start of the cursor line in the text buffer; zu_zeile keeps it in step with qub_str_zeile. It
// depends on the row stride, so it must be set anew when the stride changes.
uint8_t* qub_ptr = nullptr;
// Letter chosen in the F8 list as a placeholder index (A = 0 ... R = 17), -1 when none was chosen.
int16_t ausw_nr = -1;



int platzhalter_wahl() {
  VWOPEN(etikett_fenster().feld.nr, etikett_fenster().feld.wtxt);
  wr_str(18, 22, 79, color0, "Q)   DATUM");
  wr_str(19, 22, 79, color0, "R)   LAUFENDE NUMMER");
  wr_str(mldg_zl, 0, 79, color0, " Auswahl: <A> ... <R>    ");
  int nr = -1;
  for (;;) {
    int code = 0;
    if (InChar(&code) == 1) {
      if (code >= 'a' && code <= 'r') nr = code - 'a';
      if (code >= 'A' && code <= 'R') nr = code - 'A';
      break;
    }
    if (code == k_esc) break;
  }
  wr_char(mldg_zl, 0, 219, color15, 80);
  VWCLOSE(etikett_fenster().feld.nr);
  return nr;
}

namespace {

// The full block of CP437: written in a colour it paints whole character cells, which is how
// fields and bars are erased here.
constexpr unsigned char block = 219;

constexpr int mark_ustr = 3, mark_fett = 4;  // underline and bold on/off marks

// The editor loop's exit keys.
constexpr char tkey_daten[] = {k_up, k_down, k_enter, k_pgup, k_pgdn, k_alt_h, k_alt_e, k_alt_l,
                               k_alt_z, k_alt_d, k_alt_i, k_alt_r, k_alt_b, k_f1, k_f2, k_f3, k_esc, 0};
// The layout dialog's exit keys.
constexpr char tkey_rand[] = {k_up, k_down, k_esc, k_alt_h, k_f1, k_alt_l, 0};

constexpr const char* txt_titel_anfang = " Text eingeben";
// One string holds all eight captions, and its blanks place each one below its icon. A change to
// icon_x needs the spacing here changed as well.
constexpr const char* txt_icons =
    "      speichern l\x94schen drucken Feldname Schrift Rand Hilfe  Ende      ";
constexpr const char* txt_schriftbreite = "Nur m\x94glich, wenn alle Zeilen diesselbe Schriftbreite haben!";
constexpr const char* txt_nummer = "Nummer eingeben!";
constexpr const char* txt_nebeneinander = "Mindestens 1 Etikett nebeneinander!";

// The icon bar: icon numbers and their left pixel columns (bottom row 80).
constexpr int icon_nr[8] = {0, 1, 6, 14, 5, 15, 16, 13};
constexpr int icon_x[8] = {80, 152, 208, 280, 348, 400, 448, 496};

int anz_zln() { return qub_str_zeile_max + 1; }
uint8_t* txt(int z) { return qub_txt_v + z * qub_txtstr_lgth; }
uint8_t* feld(int z) { return qub_feld_v + z * qub_txtstr_lgth; }
uint8_t* rahm(int z) { return qub_rahm_v + z * qub_txtstr_lgth; }

// Every line of the label in the visible columns.
void alles_zeichnen() {
  qub_wr_daten(0, anz_zln() - 1, qub_l_strsp, qub_r_strsp, qub_bszeile_min, qub_bsspalte_min);
}

// Line z from column s to the right end of the view.
void zeile_ab(int z, int s) {
  // Clips the start to the view: with the view at columns 10-60 and s = 5, drawing begins at
  // column 10 in the first screen column. A start right of the view draws nothing.
  const int von = s > qub_l_strsp ? s : qub_l_strsp;
  if (von > qub_r_strsp) return;
  qub_wr_daten(z, z, von, qub_r_strsp, qub_bszeile_min + z, qub_bsspalte_min + von - qub_l_strsp);
}

void bs_spalte_setzen() {
  qub_bsspalte = static_cast<int16_t>(qub_bsspalte_min + qub_str_spalte - qub_l_strsp);
}

// The view moves by n columns (positive: to the right) and is drawn again.
void sicht_schieben(int n) {
  // Only the view moves; the cursor's screen column is stale afterwards until bs_spalte_setzen
  // runs, as zu_spalte does at its end.
  qub_l_strsp = static_cast<int16_t>(qub_l_strsp + n);
  qub_r_strsp = static_cast<int16_t>(qub_r_strsp + n);
  alles_zeichnen();
}

// The cursor to column s of its line; the view scrolls when s is not visible.
void zu_spalte(int s) {
  // Scrolls just far enough to bring s to the edge of the view. With columns 0-60 visible and s =
  // 66 the view moves by 6 to 6-66, and the cursor stands in the last visible column. The caller
  // keeps s within the line; it is not checked here.
  if (s > qub_r_strsp) {
    if (s == qub_r_strsp + 1)
      qub_scroll_bsleft();
    else
      sicht_schieben(s - qub_r_strsp);
  } else if (s < qub_l_strsp) {
    if (s == qub_l_strsp - 1)
      qub_scroll_bsright();
    else
      sicht_schieben(s - qub_l_strsp);
  }
  qub_str_spalte = static_cast<int16_t>(s);
  bs_spalte_setzen();
}

// Sets line, screen row and line pointer together. qub_str_spalte_max still belongs to the old
// line until daten_inp reads it again at the top of its loop.
void zu_zeile(int z) {
  qub_str_zeile = static_cast<int16_t>(z);
  qub_bszeile = static_cast<int16_t>(qub_bszeile_min + z);
  qub_ptr = txt(z);
}

// Line z has a frame cell at column c.
bool rahmen_zelle(int z, int c) { return rahm(z)[c] != 0; }

// The cursor stands inside a placeholder, not on its "<".
bool in_platzhalter(const uint8_t* zeile) {
  const int s = qub_str_spalte;
  return feld(qub_str_zeile)[s] != 0 && zeile[s] != '<';
}

// The first cell of the placeholder that holds cell s of the cursor line.
int platzhalter_anfang(const uint8_t* zeile, int s) {
  // Stops at "<" as well as at a change in the field map, because two equal placeholders side by
  // side carry the same number and only the "<" separates them.
  const uint8_t* f = feld(qub_str_zeile);
  while (s > 0 && zeile[s] != '<' && f[s - 1] == f[s]) --s;
  return s;
}

// The last column a deletion at s moves cells from: the line's last usable column
// or the cell before the next frame cell.
int loesch_ende(int s) {
  // Keeps the right frame edge in place: with the frame in column 34, a deletion in column 5 moves
  // cells up to column 33 only.
  const int m = qub_str_spalte_max;
  for (int c = s + 1; c <= m; ++c)
    if (rahmen_zelle(qub_str_zeile, c)) return c - 1;
  return m;
}

// Del at the cursor: one cell of plain text, or the whole placeholder.
void entfernen(uint8_t* zeile) {
  // Removes w cells and closes the gap from the right, in text and field map alike so that both
  // keep describing the same cells. Frame cells are never removed.
  const int z = qub_str_zeile;
  int s = qub_str_spalte;
  if (rahmen_zelle(z, s)) return;
  uint8_t* f = feld(z);
  const int ende = loesch_ende(s);
  int w = 1;
  // Anywhere inside a placeholder the whole of it goes, since a partial name string could no
  // longer be replaced by its value. The width comes from the table, the start from the walk back
  // to "<".
  if (f[s] != 0) {
    const int k = f[s] - 1;
    w = k >= 0 && k <= qub_max_feldnr ? qub_feld_name[k].anzsp : 1;
    s = platzhalter_anfang(zeile, s);
  }
  // Runs left to right because each source lies to the right of its target. With s = 5, w = 10 and
  // ende = 33, cells 15-33 move to 5-23 and cells 24-33 become blank plain text.
  for (int c = s; c <= ende; ++c) {
    const int von = c + w;
    zeile[c] = von <= ende ? zeile[von] : ' ';
    f[c] = von <= ende ? f[von] : 0;
  }
  // The cursor moves first, as the start of a long placeholder may lie left of the view; the
  // redraw then uses the scrolled view.
  zu_spalte(s);
  zeile_ab(z, s);
}

// A printable key typed at the cursor.
void zeichen(uint8_t* zeile, int code) {
  // "<" and ">" delimit placeholders, and in_platzhalter relies on "<" marking a start, so they
  // cannot be typed. Of the control codes only the underline and bold marks pass.
  if (code == '<' || code == '>' || (code < 32 && code != mark_ustr && code != mark_fett)) {
    trill();
    return;
  }
  const int z = qub_str_zeile;
  const int s = qub_str_spalte;
  const int m = qub_str_spalte_max;
  uint8_t* f = feld(z);
  // Overwrite mode replaces one cell and refuses every cell of a placeholder, its "<" included. In
  // the last column the cursor stays where it is.
  if (ins_flag == 0) {
    if (f[s] != 0 || rahmen_zelle(z, s)) {
      trill();
      return;
    }
    zeile[s] = static_cast<uint8_t>(code);
    qub_wr_daten(z, z, s, s, qub_bszeile, qub_bsspalte);
    if (s < m) zu_spalte(s + 1);
    return;
  }
  // Deliberate: a frame cell refuses the character in insert mode as in overwrite
  // mode, also when the frame is drawn with blanks.
  if (rahmen_zelle(z, s)) {
    trill();
    return;
  }
  // Last column that text may be pushed into: with a frame the right edge column is left out, so m
  // = 34 gives e = 33. Inserting needs this cell blank, so no character is pushed off the line.
  const int e = rahmen_flag == 1 ? m - 1 : m;
  if (zeile[e] == ' ' && s < e) {
    if (rahmen_flag == 1 && s == 0) {
      trill();
    } else if (f[s] == 0 || zeile[s] == '<') {
      // Runs right to left so that each cell is read before it is overwritten. Inserting is
      // allowed on "<", which pushes the whole placeholder along, but not further inside it.
      for (int c = e; c > s; --c) {
        zeile[c] = zeile[c - 1];
        f[c] = f[c - 1];
      }
      zeile[s] = static_cast<uint8_t>(code);
      // When the cursor stood on "<", this cell still carries the placeholder's number, which has
      // moved on to the right; the typed character is plain text.
      f[s] = 0;
      zeile_ab(z, s);
      zu_spalte(s + 1);
    }
    return;
  }
  // At the last column there is nothing to shift: the character fills the blank cell and the
  // cursor stays.
  if (s == e && zeile[e] == ' ' && f[e] == 0) {
    zeile[e] = static_cast<uint8_t>(code);
    zeile_ab(z, s);
    return;
  }
  trill();
}

// F8: the placeholder list; the chosen one is inserted at the cursor.
void platzhalter_liste(const uint8_t* zeile) {
  if (rahmen_flag == 1 && qub_str_spalte == 0) return;
  if (in_platzhalter(zeile)) {
    trill();
    return;
  }
  ausw_nr = static_cast<int16_t>(platzhalter_wahl());
  if (ausw_nr >= 0) qub_feld_einfuegen(ausw_nr);
}

// Inserting or deleting lines: the lines and columns that move.
struct ZeilenTeil {
  // Line and column ranges, both ends inclusive.
  int von_z, bis_z, von_sp, bis_sp;
};
bool zeilen_teil(ZeilenTeil* t) {
  if (schrift_flag != 1) {
    pr_message(txt_schriftbreite);
    return false;
  }
  const int L = anz_zln();
  if (rahmen_flag == 1) {
    if (qub_str_zeile == 0 || qub_str_zeile == L - 1) return false;
    *t = {1, L - 2, 1, qub_str_spalte_max - 1};
  } else {
    *t = {0, L - 1, 0, qub_str_spalte_max};
  }
  return true;
}

// Looks only at the columns that move, so frame characters at the sides do not make a line count
// as filled. Underline and bold marks do count.
bool zeile_leer(const ZeilenTeil& t, int z) {
  for (int c = t.von_sp; c <= t.bis_sp; ++c)
    if (txt(z)[c] != ' ') return false;
  return true;
}

// The last line of the part that holds a non-blank cell, -1 none.
int letzte_zeile(const ZeilenTeil& t) {
  for (int z = t.bis_z; z >= t.von_z; --z)
    if (!zeile_leer(t, z)) return z;
  return -1;
}

// Text and field map travel together so that a moved placeholder keeps its number; the frame map
// belongs to the position and stays.
void zeile_kopieren(const ZeilenTeil& t, int von, int nach) {
  const size_t n = static_cast<size_t>(t.bis_sp - t.von_sp + 1);
  std::memmove(txt(nach) + t.von_sp, txt(von) + t.von_sp, n);
  std::memmove(feld(nach) + t.von_sp, feld(von) + t.von_sp, n);
}

void zeile_leeren(const ZeilenTeil& t, int z) {
  const size_t n = static_cast<size_t>(t.bis_sp - t.von_sp + 1);
  std::memset(txt(z) + t.von_sp, ' ', n);
  std::memset(feld(z) + t.von_sp, 0, n);
}

void ab_cursor_zeichnen() {
  const int L = anz_zln();
  qub_wr_daten(qub_str_zeile, L - 1, qub_l_strsp, qub_r_strsp, qub_bszeile, qub_bsspalte_min);
}

// Confines the mouse to the strip of the icon bar while the editor waits for keys. daten_inp pairs
// it with maus_aus around each dialog it opens.
void maus_modus6() {
  MAUS_FLAG = 6;
  if (maus_status) {
    mvlimit(58, 80);
    mhlimit(8, 632);
    mshow();
  }
}

void maus_aus() {
  if (maus_status) mhide();
  MAUS_FLAG = 0;
}

// F1: the keys of the editor, until any key.
void tasten_hilfe() {
  VWOPEN(etikett_fenster().hilfe.nr, etikett_fenster().hilfe.wtxt);
  constexpr struct {
    int x, y;
    const char* text;
  } knoepfe[] = {
      {56, 63, "Alt-E"},   {56, 79, "Alt-L"},   {56, 96, "Pos1"},   {56, 111, "Ende"},
      {56, 127, "Alt-I"},  {56, 143, "Alt-Z"},  {56, 159, "Alt-R"}, {56, 175, "Alt-D"},
      {56, 207, "F3"},     {56, 223, "Esc"},    {312, 63, "Strg-D"}, {312, 79, "Strg-C"},
      {312, 111, "Alt-P"}, {312, 127, "Alt-N"}, {312, 175, "F8"},  {312, 207, "Alt-B"},
  };
  for (const auto& k : knoepfe) write_button8(k.x, k.y, k.text, 1);
  int code = 0;
  InChar(&code);
  VWCLOSE(etikett_fenster().hilfe.nr);
}

// Whether cell c of line z lies under one of the label's codes.
bool code_zelle(int z, int c) {
  return code_zelle(qub_zusatz.code, z, qub_grsp_v[z] + 1, c) || code_zelle(qub_zusatz.code2, z, qub_grsp_v[z] + 1, c);
}

}  // namespace

// Erases screen rows 10-27 (pixel rows 160-447): the heading row and the 17 rows of the editing
// area.
void del_qub_scr() {
  plat_set_fill_style(FILL_SOLID, color3);
  plat_bar(0, 160, 639, 447);
}

void qub_wr_daten(int ozl, int uzl, int lsp, int rsp, int tvzl, int tvsp) {
  if (ozl > uzl || lsp > rsp) return;
  plat_set_fill_style(FILL_SOLID, color15);
  plat_bar(8 * tvsp, 16 * tvzl, 8 * (tvsp + rsp - lsp + 1) - 1, 16 * (tvzl + uzl - ozl + 1) - 1);
  for (int z = ozl; z <= uzl && z < qub_max_zln; ++z) {
    const uint8_t* zeile = txt(z);
    for (int c = lsp; c <= rsp; ++c) {
      const int zl = tvzl + z - ozl;
      const int sp = tvsp + c - lsp;
      if (c <= qub_grsp_v[z] && c < qub_txtstr_lgth) {
        // The cells under the label's code stand on grey.
        if (code_zelle(z, c)) wr_char(zl, sp, block, color7, 1);
        if (zeile[c] != ' ') wr_char(zl, sp, zeile[c], color0, 1);
      } else {
        wr_char(zl, sp, block, color6, 1);
      }
    }
  }
}

void qub_inhalt_zeigen() { alles_zeichnen(); }

void qub_scroll_bsleft() { sicht_schieben(1); }
void qub_scroll_bsright() { sicht_schieben(-1); }

// Prepares the editor for a document whose line count, fonts and column counts are already set:
// cursor to the top left, view and stride computed, text and font list drawn.
void init_qub_var() {
  const int L = anz_zln();
  qub_str_zeile = 0;
  qub_str_spalte = 0;
  qub_bszeile = qub_bszeile_min;
  qub_bsspalte = qub_bsspalte_min;
  // Must precede the first drawing, since txt, feld and rahm multiply by it. The narrow font has
  // the most columns, so a row of this length holds a line in any font.
  qub_txtstr_lgth = schmal_anzsp;
  const int rechts = qub_bsspalte_min + normal_anzsp - 1;
  qub_bsspalte_max = static_cast<int16_t>(rechts < qub_abs_bssp ? rechts : qub_abs_bssp);
  qub_l_strsp = 0;
  qub_r_strsp = static_cast<int16_t>(qub_bsspalte_max - 2 < qub_str_spalte_max ? qub_bsspalte_max - 2
                                                                                 : qub_str_spalte_max);
  schriftart_anfsp = static_cast<int16_t>(qub_r_strsp + 8);
  qub_ptr = qub_txt_v;
  ausw_nr = 0;

  alles_zeichnen();

  const int breite = qub_r_strsp + 1;
  wr_char(10, qub_bsspalte_min, block, color2, breite);
  // Centres the 14-character heading: a view of 35 columns starts it 17 - 7 = 10 columns in. In a
  // very narrow label the start would fall left of the view, so it is held at the first column.
  int titel = qub_bsspalte_min + breite / 2 - 7;
  if (titel < qub_bsspalte_min) titel = qub_bsspalte_min;
  wr_str(10, titel, 79, color0, "Etikett-Inhalt");

  wr_char(10, qub_r_strsp + 7, block, color3, 25);
  wr_str(10, qub_r_strsp + 7, 79, color0, "        Schriftart       ");
  plat_set_fill_style(FILL_SOLID, color15);
  plat_bar((qub_r_strsp + 7) * 8, 176, (qub_r_strsp + 32) * 8 - 1, (L + 11) * 16 - 1);
  for (int i = 0; i < L; ++i) {
    // A font number outside 0-8 shows the blank entry instead of reading beyond the table.
    const int f = qub_schr_art_v[i] >= 0 && qub_schr_art_v[i] <= 8 ? qub_schr_art_v[i] : 0;
    wr_str(qub_bszeile_min + i, schriftart_anfsp, qub_schrift_lgth - 1, color0, qub_schr_v[f].name);
  }

  // Compares usable widths, not font numbers: last columns 34, 34, 20 give 0, while different
  // fonts of equal width still allow lines to be inserted and deleted. A single line gives 1.
  schrift_flag = 1;
  for (int i = 1; i < L; ++i)
    if (qub_grsp_v[i] != qub_grsp_v[0]) schrift_flag = 0;
  ins_flag = 0;
  etikett_flag = 1;
}

// Empties text, placeholders and frame without asking, and puts every line back to the normal
// font. Format, margins and description stay. rahmen_flag and the frame map are cleared together
// because the editing functions consult both.
void del_qub_inh() {
  const int L = anz_zln();
  std::memset(qub_feld_v, 0, qub_puffer_bytes);
  rahmen_flag = 0;
  std::memset(qub_txt_v, ' ', static_cast<size_t>(L * qub_txtstr_lgth));
  std::memset(qub_rahm_v, 0, static_cast<size_t>(L * qub_txtstr_lgth));
  for (int i = 0; i < L; ++i) {
    qub_schr_art_v[i] = schrift_normal;
    qub_grsp_v[i] = static_cast<int16_t>(normal_anzsp - 1);
  }
  schrift_flag = 1;
  alles_zeichnen();
  for (int i = 0; i < L; ++i) {
    wr_char(qub_bszeile_min + i, schriftart_anfsp, block, color15, b_lgth);
    wr_str(qub_bszeile_min + i, schriftart_anfsp, 79, color0, "Normal");
  }
}

// Inserts placeholder k at the cursor and shifts the rest of the line right, whatever the insert
// mode. The cursor stays on its "<". If there is no room the line is left unchanged, without a
// sound.
void qub_feld_einfuegen(int k) {
  if (k < 0 || k > qub_max_feldnr) return;
  uint8_t* zeile = qub_ptr;
  if (rahmen_flag == 1 && qub_str_spalte == 0) return;
  if (in_platzhalter(zeile)) {
    trill();
    return;
  }
  const int s = qub_str_spalte;
  const int w = qub_feld_name[k].anzsp;
  const int m = qub_str_spalte_max;
  // The last column is kept free even without a frame: with m = 34 a 20-character placeholder can
  // start at column 14 at the latest.
  if (s + w - 1 > m - 1) return;
  int j = -1;
  for (int c = m - 1; c >= s; --c)
    if (zeile[c] != ' ') {
      j = c;
      break;
    }
  uint8_t* f = feld(qub_str_zeile);
  // Only the stretch up to the last non-blank cell j has to fit after shifting. With m = 34, s =
  // 5, w = 10 and text up to column 20, cells 5-20 move to 15-30; text up to column 24 would be
  // refused.
  if (j >= 0) {
    if (j + w > m - 1) return;
    for (int c = j; c >= s; --c) {
      zeile[c + w] = zeile[c];
      f[c + w] = f[c];
    }
  }
  std::memcpy(zeile + s, qub_feld_name[k].name, static_cast<size_t>(w));
  // The map holds k + 1 because 0 stands for plain text.
  std::memset(f + s, k + 1, static_cast<size_t>(w));
  zeile_ab(qub_str_zeile, s);
}

void qub_z_insert() {
  ZeilenTeil t{};
  if (!zeilen_teil(&t)) return;
  const int z = qub_str_zeile;
  // The last line of the part must be blank, otherwise its text would be lost. This also
  // guarantees that the target line b + 1 below exists.
  if (!zeile_leer(t, t.bis_z)) return;
  const int b = letzte_zeile(t);
  if (b < z) return;
  for (int i = b; i >= z; --i) zeile_kopieren(t, i, i + 1);
  zeile_leeren(t, z);
  ab_cursor_zeichnen();
}

void qub_z_delete() {
  ZeilenTeil t{};
  if (!zeilen_teil(&t)) return;
  const int z = qub_str_zeile;
  const int b = letzte_zeile(t);
  if (b < z) return;
  for (int i = z; i < b; ++i) zeile_kopieren(t, i + 1, i);
  zeile_leeren(t, b);
  ab_cursor_zeichnen();
}

// Edits the cursor line until a key from tkey (ended by 0) is pressed, and returns its code. The
// caller sets qub_str_spalte_max for the line beforehand; str_buf must be the cursor line, as the
// helpers take the field and frame maps from qub_str_zeile.
int qub_ausw_inp(uint8_t* str_buf, const char* tkey) {
  for (;;) {
    set_cursor(qub_bszeile, qub_bsspalte);
    int code = 0;
    const int res = InChar(&code);
    // The cursor is removed before the key is handled, while its screen position is still the one
    // it was drawn at.
    del_cursor(qub_bszeile, qub_bsspalte);
    if (res == 1) {
      zeichen(str_buf, code);
      continue;
    }
    // Exit keys are tested before the editor's own keys, so a key listed in tkey overrides its
    // case below. The cast matters for codes above 127, which a signed char would hold as
    // negative.
    for (const char* p = tkey; *p != 0; ++p)
      if (static_cast<unsigned char>(*p) == code) return code;
    const int s = qub_str_spalte;
    switch (code) {
      case k_left:
        if (s > 0) zu_spalte(s - 1);
        break;
      case k_right:
        if (s < qub_str_spalte_max) zu_spalte(s + 1);
        break;
      case k_home:
        zu_spalte(0);
        break;
      case k_end:
        zu_spalte(qub_str_spalte_max);
        break;
      case k_ins:
        ins_flag = ins_flag == 0 ? 1 : 0;
        break;
      case k_del:
        entfernen(str_buf);
        break;
      case k_bs:
        if (s > 0) {
          // Steps left, then deletes as Del does: behind a placeholder this removes all of it, and
          // on a frame cell only the cursor moves.
          zu_spalte(s - 1);
          entfernen(str_buf);
        }
        break;
      case k_f8:
        platzhalter_liste(str_buf);
        break;
      case k_alt_p:
        qub_feld_einfuegen(qub_feld_datum);
        break;
      case k_alt_n:
        qub_feld_einfuegen(qub_feld_lfdnr);
        break;
      default:
        break;
    }
  }
}

void daten_inp() {
  for (int i = 0; i < 8; ++i) write_icon(80, icon_x[i], icon_nr[i]);
  out_text8(8, 85, color0, txt_icons);
  if (maus_status) mput(16, 64);
  maus_modus6();
  for (;;) {
    qub_str_spalte_max = qub_grsp_v[qub_str_zeile];
    // Deliberate: when a dialog made the cursor line narrower than the cursor column
    // (a font, the cleared text), the cursor goes back to the line's last column.
    if (qub_str_spalte > qub_str_spalte_max) zu_spalte(qub_str_spalte_max);
    const int taste = qub_ausw_inp(qub_ptr, tkey_daten);
    const int L = anz_zln();
    switch (taste) {
      case k_enter:
        if (qub_str_zeile < L - 1) {
          zu_zeile(qub_str_zeile + 1);
          zu_spalte(0);
        }
        break;
      case k_up:
        if (qub_str_zeile > 0 && qub_str_spalte <= qub_grsp_v[qub_str_zeile - 1]) zu_zeile(qub_str_zeile - 1);
        break;
      case k_down:
        if (qub_str_zeile < L - 1 && qub_str_spalte <= qub_grsp_v[qub_str_zeile + 1])
          zu_zeile(qub_str_zeile + 1);
        break;
      case k_alt_e:
        qub_z_insert();
        break;
      case k_alt_l:
        qub_z_delete();
        break;
      case k_alt_i:
        maus_aus();
        del_qub_inh();
        ok_mldg();
        maus_modus6();
        break;
      case k_alt_z:
        maus_aus();
        qub_schriftart();
        maus_modus6();
        break;
      case k_alt_r:
        maus_aus();
        qub_rand_ausw();
        maus_modus6();
        break;
      case k_alt_b:
        maus_aus();
        code_dialog();
        maus_modus6();
        break;
      case k_alt_d:
        // The label contents are printed by the print engine once it is part of the
        // program (drck_qub_inh with one copy).
        maus_aus();
        if (etikett_kfg().inhalt_drucken != nullptr) etikett_kfg().inhalt_drucken();
        maus_modus6();
        break;
      case k_f1:
        maus_aus();
        tasten_hilfe();
        maus_modus6();
        break;
      case k_f3:
        maus_aus();
        save_qub();
        maus_modus6();
        break;
      case k_esc:
        maus_aus();
        // Outside the editor the last column is the normal font's again.
        qub_str_spalte_max = static_cast<int16_t>(normal_anzsp - 1);
        return;
      default:  // PgUp, PgDn, Alt-H, F2
        break;
    }
  }
}

void qub_text_titel() {
  plat_set_fill_style(FILL_SOLID, color2);
  plat_bar(0, 0, 639, 15);
  // 77 characters and the NUL; "Hilfe" ends exactly at the last one, in columns 72-76.
  char titel[78];
  std::memset(titel, ' ', 77);
  titel[77] = 0;
  std::memcpy(titel, txt_titel_anfang, std::strlen(txt_titel_anfang));
  std::memcpy(titel + 72, "Hilfe", 5);
  wr_str(0, 0, 76, color0, titel);
  write_button8(536, 14, "F1", 1);
}

void qub_text_inp() {
  VWOPEN(etikett_fenster().text.nr, etikett_fenster().text.wtxt);
  qub_text_titel();
  daten_inp();
  VWCLOSE(etikett_fenster().text.nr);
}

void qub_rand_ausw() {
  struct RandFeld {
    int zl, sp, lgth;
    int16_t* wert;  // nullptr: the description
  };
  const RandFeld felder[8] = {
      {4, 31, 40, nullptr},         {5, 44, 2, &anz_waag_qub_bhn}, {6, 44, 2, &anz_senk_qub_bhn},
      {18, 36, 2, &qub_abstzl},     {20, 49, 2, &qub_abstsp},      {21, 12, 2, &qub_lrand},
      {9, 65, 2, &abst_qub1},       {17, 65, 2, &abst_qub2},
  };
  VWOPEN(etikett_fenster().format.nr, etikett_fenster().format.wtxt);
  write_button8(384, 191, "Up", 1);
  write_button8(424, 191, "Down", 1);
  write_button8(464, 95, "Esc", 1);
  wr_str(5, 64, 79, color0, "Ende");
  char zahl[8];
  std::snprintf(zahl, sizeof zahl, "%d", anz_zln());
  wr_str(12, 20, 79, color0, zahl);
  std::snprintf(zahl, sizeof zahl, "%d", qub_str_spalte_max + 1);
  wr_str(9, 33, 79, color0, zahl);

  char werte[8][3] = {};
  qub_info_txt[qub_info_lgth - 1] = 0;
  for (int i = 1; i < 8; ++i) {
    // A value of more than two digits shows its first two, as the field holds them.
    std::snprintf(zahl, sizeof zahl, "%d", *felder[i].wert);
    std::memcpy(werte[i], zahl, 2);
  }
  const auto text_von = [&](int i) { return i == 0 ? qub_info_txt : werte[i]; };
  const auto zeigen = [&](int i, int farbe) {
    wr_char(felder[i].zl, felder[i].sp, block, farbe, felder[i].lgth);
    wr_str(felder[i].zl, felder[i].sp, felder[i].lgth - 1, color0, text_von(i));
  };
  for (int i = 0; i < 8; ++i) zeigen(i, color6);
  // Alt-L switches whether lines whose placeholders are all empty are left out.
  // (The own-format dialog shares the window's texts, so the caption is drawn here.)
  const auto leerzeilen_zeigen = [] {
    wr_char(14, 37, block, color6, 4);
    wr_str(14, 37, 40, color0, qub_zusatz.leerzeilen_weg ? "Ja" : "Nein");
  };
  wr_str(14, 12, 79, color0, "Leere Zeilen weglassen:");
  wr_str(15, 12, 79, color0, "(Alt-L wechselt)");
  leerzeilen_zeigen();

  int i = 0;
  for (;;) {
    wr_char(felder[i].zl, felder[i].sp, block, color3, felder[i].lgth);
    const int k = string_inp(felder[i].zl, felder[i].sp, text_von(i), felder[i].lgth, i == 0 ? 1 : 2,
                             tkey_rand, color3);
    if (i > 0 && werte[i][0] == 0) {
      pr_message(txt_nummer);
      continue;
    }
    // Deliberate: a label count across of 0 cannot be printed (a row holds at least
    // one label); 0 is refused and the field is edited again.
    if (i == 1 && std::atoi(werte[1]) == 0) {
      pr_message(txt_nebeneinander);
      continue;
    }
    zeigen(i, color6);
    if (k == k_esc) break;
    if (k == k_alt_l) {
      qub_zusatz.leerzeilen_weg = !qub_zusatz.leerzeilen_weg;
      leerzeilen_zeigen();
    } else if (k == k_up)
      i = i == 0 ? 7 : i - 1;
    else if (k == k_down)
      i = i == 7 ? 0 : i + 1;
    else
      trill();
  }
  for (int n = 1; n < 8; ++n) *felder[n].wert = static_cast<int16_t>(std::atoi(werte[n]));
  VWCLOSE(etikett_fenster().format.nr);
}
