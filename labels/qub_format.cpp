// Label formats and their menus, the own-format dialog, the font of each line and
// the frame.
#include "labels/qub_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "labels/bogen.h"
#include "labels/bogen_wahl.h"
#include "labels/etikett_konfig.h"
#include "labels/qub_disk.h"
#include "labels/qub_edit.h"
#include "labels/qub_zusatz.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/windows.h"

// Both are set in qub_eigen_format() alone and keep the rounded-down product less one: 70 x 36 mm
// gives 33 - 1 = 32 and 8 - 1 = 7.
int32_t end_faktor1 = 0, end_faktor2 = 0;
int left_sp = 0, right_sp = 0, top_zl = 0, bottom_zl = 0;
int r_nr = -1;
// Entry 4 changes at run time: F5 in qub_rahmen() fills it with the typed character, which stays
// there until another one is typed.
uint8_t rahmencode[7][6] = {
    // horizontal vertical top-left top-right bottom-left bottom-right
    {196, 179, 218, 191, 192, 217},  // F1 single line
    {205, 186, 201, 187, 200, 188},  // F2 double line
    {205, 179, 213, 184, 212, 190},  // F3 double horizontal, single vertical
    {196, 186, 214, 183, 211, 189},  // F4 single horizontal, double vertical
    {'A', 'A', 'A', 'A', 'A', 'A'},  // F5 the user's own character
    {' ', ' ', ' ', ' ', ' ', ' '},  // F6 no frame
    {0, 0, 0, 0, 0, 0},              // not used
};


// The keys continue past '9' with the ASCII characters ':' to '>', so each entry keeps a key of
// one character. endl_aktionen turns the key into an action, so a key changed here must be changed
// there too.
extern const std::array<u_ch, ausw2_anz + 2> ausw2{{
    // key  text                  lg  row col flag hotkey col, char, key
    {'1', "5\xAC Zoll", 7, 3, 22, 1, 22, '5', '5'},
    {'2', "3\xAB Zoll", 7, 4, 22, 1, 22, '3', '3'},
    {'3', "Adresse-1", 9, 5, 22, 1, 22, 'A', 'a'},
    {'4', "Adresse-2", 9, 6, 22, 1, 23, 'd', 'd'},
    {'5', "Adresse-3", 9, 7, 22, 1, 24, 'r', 'r'},
    {'6', "Etikett-1", 9, 9, 22, 1, 30, '1', '1'},
    {'7', "Etikett-2", 9, 10, 22, 1, 30, '2', '2'},
    {'8', "Etikett-3", 9, 11, 22, 1, 30, '3', '3'},
    {'9', "Etikett-4", 9, 12, 22, 1, 30, '4', '4'},
    {':', "Etikett-5", 9, 13, 22, 1, 30, '5', '5'},
    {';', "Video-1", 7, 15, 22, 1, 22, 'V', 'v'},
    {'<', "Video-2", 7, 16, 22, 1, 23, 'i', 'i'},
    {'=', "Eigenes Format", 14, 18, 22, 1, 22, 'E', 'e'},
    {'>', "Zur\x81" "ck", 6, 20, 22, 1, 22, 'Z', 'z'},
    {0, nullptr, 0, 0, 0, 0, 0, 0, 0},
}};
extern const std::array<const char*, ausw2_anz + 1> htxt_ausw2{
    "Etikett mit dem Format 5\xAC Zoll ausw\x84hlen",
    "Etikett mit dem Format 3\xAB Zoll auswahlen",
    "Etikett Adresse-1 ausw\x84hlen",
    "Etikett Adresse-2 ausw\x84hlen",
    "Etikett Adresse-3 ausw\x84hlen",
    "Etikett-1 ausw\x84hlen",
    "Etikett-2 ausw\x84hlen",
    "Etikett-3 ausw\x84hlen",
    "Etikett-4 ausw\x84hlen",
    "Etikett-5 ausw\x84hlen",
    "Etikett Video-1 ausw\x84hlen",
    "Etikett Video-2 ausw\x84hlen",
    "Eigenes Etiketten -Format erstellen",
    "Zur\x81" "ck zum Hauptmen\x81",
};
// The keys are not in screen order: the sheet library entry stands fourth but has key '6'.
// laser_aktionen looks up the key and not the position, so entries can be moved without touching
// the actions.
extern const std::array<u_ch, ausw6_anz + 2> ausw6{{
    {'1', "Etikett-1", 9, 3, 22, 1, 30, '1', '1'},
    {'2', "Etikett-2", 9, 4, 22, 1, 30, '2', '2'},
    {'3', "Etikett-3", 9, 5, 22, 1, 30, '3', '3'},
    {'6', "Bogen aus Bibliothek", 20, 7, 22, 1, 22, 'B', 'b'},
    {'4', "Eigenes Format", 14, 9, 22, 1, 22, 'E', 'e'},
    {'5', "Zur\x81" "ck", 6, 11, 22, 1, 22, 'Z', 'z'},
    {0, nullptr, 0, 0, 0, 0, 0, 0, 0},
}};
extern const std::array<const char*, ausw6_anz + 1> htxt_ausw6{
    "Etikett-1 ausw\x84hlen",
    "Etikett-2 ausw\x84hlen",
    "Etikett-3 ausw\x84hlen",
    "Etikettenbogen nach Hersteller und Nummer ausw\x84hlen",
    "Eigenes Etiketten -Format erstellen",
    "Zur\x81" "ck zum Hauptmen\x81",
};

namespace {

// The full block of code page 437. Written in a colour it paints whole cells, which is how the
// dialogs here clear fields and message rows.
constexpr unsigned char block = 219;
constexpr char eigen_tkey[] = {k_up, k_down, k_esc, k_f3, 0};  // Up, Down, Esc, F3
// Zero and the negative values lie outside the format numbers, so format_menue() can treat
// everything above 0 as an index into qub_ausw1.
constexpr int format_eigen = 0, format_zurueck = -1, format_bogen = -2;

constexpr const char* txt_nummer = "Nummer eingeben!";
constexpr const char* txt_grenzen = "Format ausserhalb der erlaubten Grenzen";
constexpr const char* txt_mit_rahmen = "Mit Rahmen nicht m\x94glich!";
constexpr const char* txt_text_loeschen = "Der Text des Etiketts wird gel\x94scht. Weiter ? (J/N)";
constexpr const char* txt_nur_normal = "Nur m\x94glich, wenn alle Zeilen in Normalschrift!";
constexpr const char* txt_platzhalter_rand = "Zuerst Feldname -Platzhalter vom Rand entfernen";

// What an entry of the menus does: a format number, the own format, or back.
struct MenueAktion {
  int8_t key;
  int format;
};
// Menu order differs from format order: the two video formats 6 and 7 come after the label
// entries, so key '6' (Etikett-1) means format 8 and key ';' means format 6.
constexpr MenueAktion endl_aktionen[] = {
    {'1', 1}, {'2', 2}, {'3', 3}, {'4', 4}, {'5', 5}, {'6', 8}, {'7', 9},
    {'8', 10}, {'9', 11}, {':', 12}, {';', 6}, {'<', 7}, {'=', format_eigen}, {'>', format_zurueck},
};
// ausw2_anz is the index of the last real entry, not the number of entries, hence the + 1: 13
// stands for 14 actions. The same holds for ausw6_anz below.
static_assert(sizeof endl_aktionen / sizeof endl_aktionen[0] == ausw2_anz + 1);
constexpr MenueAktion laser_aktionen[] = {
    {'1', 13}, {'2', 14}, {'3', 15}, {'6', format_bogen}, {'4', format_eigen}, {'5', format_zurueck},
};
static_assert(sizeof laser_aktionen / sizeof laser_aktionen[0] == ausw6_anz + 1);

// The font dialog's keys: font, refused with a frame, message when the text is too long.
struct SchriftTaste {
  int taste;
  int16_t schrift;
  // Such a font has its own look or width, and schrift_waehlen() refuses it while rahmen_flag is
  // 1; qub_rahmen() makes the opposite check before it offers a frame.
  bool nicht_mit_rahmen;
  const char* zu_lang;  // nullptr: never too long
};
constexpr const char* txt_zuviel_normal = "Zuviele Zeichen f\x81r Normalschrift";
constexpr SchriftTaste schrift_tasten[] = {
    {k_f1, schrift_normal, false, txt_zuviel_normal},
    {k_f2, schrift_fett, false, txt_zuviel_normal},
    {k_f3, schrift_doppel, false, txt_zuviel_normal},
    {k_f4, schrift_breit, true, "Zuviele Zeichen f\x81r Breitschrift"},
    {k_f5, schrift_schmal, true, nullptr},
    {k_f6, schrift_umriss, true, txt_zuviel_normal},
    {k_f7, schrift_pica, true, "Zuviele Zeichen f\x81r Pica-Schrift"},
};

// Columns of a line in font f.
int16_t spalten_der_schrift(int f) {
  // Bold, double and outline share the column count of the normal font through the default branch.
  // zeichen_mm() groups the fonts the same way for widths in millimetres, so a font with a new
  // width needs a case in both.
  switch (f) {
    case schrift_breit: return breit_anzsp;
    case schrift_schmal: return schmal_anzsp;
    case schrift_pica: return pica_anzsp;
    default: return normal_anzsp;
  }
}

// A new, blank document of the size now set: no text, no placeholders, no frame,
// no name, no description, every line Normal.
void dokument_leeren() {
  // The new size must be set before this runs, because the text area is measured from
  // qub_str_zeile_max and schmal_anzsp. The frame map and the line fonts are left alone here: the
  // callers clear qub_rahm_v beforehand and call zeilen_normal() afterwards.
  const int L = qub_str_zeile_max + 1;
  std::memset(qub_txt_v, ' ', static_cast<size_t>(L * schmal_anzsp));
  std::memset(qub_feld_v, 0, qub_puffer_bytes);
  rahmen_flag = 0;
  qub_nameflag = 0;
  std::memset(qub_datname1, 0, sizeof qub_datname1);
  std::memset(qub_datname2, 0, sizeof qub_datname2);
  std::memset(qub_info_txt, 0, sizeof qub_info_txt);
  wr_char(1, 11, block, color6, 25);
  zusatz_leeren();
}

// Resets all qub_max_zln entries, not just the lines of the present label. qub_grsp_v holds the
// index of a line's last column, not a count: a line of 33 columns has 32.
void zeilen_normal() {
  for (int i = 0; i < qub_max_zln; ++i) {
    qub_grsp_v[i] = qub_str_spalte_max;
    qub_schr_art_v[i] = schrift_normal;
  }
}

// True when the label in memory holds text (a character, a mark or a placeholder).
bool hat_text() {
  // Without a loaded label or a text buffer there is nothing to lose, so the answer is false.
  // Frame characters lie in the same buffer and count as text; a zero byte counts as blank.
  if (etikett_flag != 1 || qub_txt_v == nullptr) return false;
  const int L = qub_str_zeile_max + 1;
  for (int i = 0; i < L * qub_txtstr_lgth; ++i)
    if (qub_txt_v[i] != ' ' && qub_txt_v[i] != 0) return true;
  return false;
}

// Shared by both format menus. It runs the menu until Enter, closes the window, turns the key into
// an action and carries it out. A key without an action leaves format_zurueck, so nothing is
// applied. The return value is k_enter whatever was chosen.
int format_menue(int fenster, int wtxt, const u_ch* menue, int anz, const char* const* hilfe,
                 const MenueAktion* aktionen) {
  VWOPEN(fenster, wtxt);
  int8_t sel = menue[0].key;
  // Other return keys just start the menu again; sel is kept between the calls, so the selection
  // does not jump back to the first entry.
  while (ausw_menue2(menue, &sel, anz, hilfe) != k_enter) {
  }
  VWCLOSE(fenster);
  int format = format_zurueck;
  for (int k = 0; k <= anz; ++k)
    if (aktionen[k].key == sel) format = aktionen[k].format;
  // Deliberate: applying a format clears the label's text, so over a label that holds
  // text the user is asked first; N leaves the label and its format as they are.
  if (format != format_zurueck && !qub_format_erlaubt()) return k_enter;
  if (format == format_eigen) {
    qub_auswnr = 0;
    qub_eigen_format();
  } else if (format == format_bogen) {
    (void)qub_bogen_wahl();
  } else if (format > 0) {
    // write_qub() takes no argument and reads the format from qub_auswnr, so the number has to be
    // stored before the call.
    qub_auswnr = static_cast<int16_t>(format);
    write_qub();
  }
  return k_enter;
}

// Font dialog: the font name of line i, highlighted or not.
void schrift_markieren(int i, bool hell) {
  const int r = qub_bszeile_min + i;
  left_sp = (schriftart_anfsp - 1) * 8;
  right_sp = (schriftart_anfsp + b_lgth + 2) * 8 - 1;
  top_zl = 16 * r;
  bottom_zl = 16 * r + 15;
  plat_set_fill_style(FILL_SOLID, hell ? color0 : color15);
  plat_bar(left_sp, top_zl, right_sp, bottom_zl);
  // A font number outside 0 to 8 shows the name of entry 0 instead of reading past the checked
  // range of the table.
  wr_str(r, schriftart_anfsp, qub_schrift_lgth - 1, hell ? color15 : color0,
         qub_schr_v[qub_schr_art_v[i] >= 0 && qub_schr_art_v[i] <= 8 ? qub_schr_art_v[i] : 0].name);
}

// The right-most cell of line i that is neither a blank nor a zero byte, -1 none.
int letztes_zeichen(int i) {
  // The search starts at the line's own last column, so cells of the buffer row to the right of it
  // are not considered.
  const uint8_t* zeile = qub_txt_v + i * qub_txtstr_lgth;
  for (int c = qub_grsp_v[i]; c >= 0; --c)
    if (zeile[c] != ' ' && zeile[c] != 0) return c;
  return -1;
}

// Both refusals come before the first change, so a refused font leaves the line as it was.
// Example: the 70x40 format has 33 normal and 16 wide columns; a line whose last character is in
// column 15 may become wide, one reaching column 16 may not.
void schrift_waehlen(int i, const SchriftTaste& t) {
  if (t.nicht_mit_rahmen && rahmen_flag == 1) {
    pr_message(txt_mit_rahmen);
    return;
  }
  const int16_t n = spalten_der_schrift(t.schrift);
  if (t.zu_lang != nullptr && letztes_zeichen(i) > n - 1) {
    pr_message(t.zu_lang);
    return;
  }
  const int r = qub_bszeile_min + i;
  // The line being changed is the highlighted one, so its old name is wiped in the bar's colour
  // color0 and the new one written in color15, matching schrift_markieren().
  wr_char(r, schriftart_anfsp, block, color0, b_lgth);
  wr_str(r, schriftart_anfsp, qub_schrift_lgth - 1, color15, qub_schr_v[t.schrift].name);
  qub_schr_art_v[i] = t.schrift;
  // The line's last column follows its font; letztes_zeichen() and the fit test in qub_auf_bogen()
  // both rely on this pair staying in step.
  qub_grsp_v[i] = static_cast<int16_t>(n - 1);
}

}  // namespace

int qub_format_erlaubt() {
  if (!hat_text()) return 1;
  return qub_frage_jn(txt_text_loeschen) ? 1 : 0;
}

// A narrow character is schmal_faktor hundredths of a millimetre wide, so the division gives the
// whole characters that fit across w; four are then taken off.
int16_t qub_schmal_spalten(int w) { return static_cast<int16_t>(int32_t(w) * 100 / schmal_faktor - 4); }

// The predefined formats give up four columns, an own format none: 70 mm gives 275590 / 10000 = 27
// columns for an own format and 23 for a predefined one.
int16_t qub_pica_spalten(int w, bool eigen) {
  return static_cast<int16_t>(int32_t(w) * faktor4 / faktor3 - (eigen ? 0 : 4));
}

// n is used as an index unchecked and must be 1 to 15. The table holds last indices, so one is
// added: format 1 with row 8 and col 32 has 9 lines, 33 normal and 16 wide columns.
qub_spalten qub_format_spalten(int n) {
  const v_ch& f = qub_ausw1[static_cast<size_t>(n)];
  const int16_t normal = static_cast<int16_t>(f.col + 1);
  return {static_cast<int16_t>(f.row + 1), normal, static_cast<int16_t>(normal / 2),
          qub_schmal_spalten(f.hor_mm), qub_pica_spalten(f.hor_mm, false)};
}

// Must agree with the steps in qub_eigen_format(), which reach the same numbers through
// end_faktor1 and end_faktor2. For 70 x 36 mm: 33 - 4 = 29 normal columns, 14 wide, 27 pica and 8
// - 1 = 7 lines. The smallest size, 36 x 10 mm, has 13 normal columns and a single line.
qub_spalten qub_eigen_spalten(int w, int h) {
  const int16_t normal = static_cast<int16_t>(int32_t(w) * faktor1 / faktor3 - 4);
  return {static_cast<int16_t>(int32_t(h) * faktor2 / faktor3 - 1), normal,
          static_cast<int16_t>(normal / 2), qub_schmal_spalten(w), qub_pica_spalten(w, true)};
}

int qub_endl_format() {
  return format_menue(etikett_fenster().endl.nr, etikett_fenster().endl.wtxt, ausw2.data(), ausw2_anz, htxt_ausw2.data(),
                      endl_aktionen);
}

int qub_laser_format() {
  return format_menue(etikett_fenster().laser.nr, etikett_fenster().laser.wtxt, ausw6.data(), ausw6_anz, htxt_ausw6.data(),
                      laser_aktionen);
}

void write_qub() {
  // A number outside the table, including 0 for an own format, leaves the document untouched.
  if (qub_auswnr < 1 || qub_auswnr > qub_max_format) return;
  const size_t n = static_cast<size_t>(qub_auswnr);
  const v_ch& f = qub_ausw1[n];
  del_qub_scr();
  qub_zeige_groesse_text(f.el);
  // The line and column limits are set before dokument_leeren() and zeilen_normal(), which measure
  // the buffer and the lines by them; init_qub_var() comes last because it draws the finished
  // state.
  qub_str_zeile_max = f.row;
  qub_str_spalte_max = f.col;
  normal_anzsp = static_cast<int16_t>(f.col + 1);
  breit_anzsp = static_cast<int16_t>((f.col + 1) / 2);
  schmal_anzsp = qub_schmal_spalten(f.hor_mm);
  pica_anzsp = qub_pica_spalten(f.hor_mm, false);
  std::memset(qub_rahm_v, 0, qub_puffer_bytes);
  dokument_leeren();
  // Formats 1 to 12 have one label across and 0 rows, which stands for continuous paper; the laser
  // formats 13 to 15 have 4 x 10, 3 x 8 and 2 x 7 labels.
  anz_waag_qub_bhn = waag_bahn_v[n];
  anz_senk_qub_bhn = senk_bahn_v[n];
  qub_abstzl = f.abstzl;
  qub_abstsp = f.abstsp;
  qub_lrand = f.l_rand;
  abst_qub1 = 0;
  abst_qub2 = abst_qub2_v[n];
  qub_anz_hor_mm = f.hor_mm;
  qub_anz_ver_mm = f.ver_mm;
  zeilen_normal();
  init_qub_var();
}

// Reads width and height in a small loop over two fields, checks them against the limits and then
// sets up the document as write_qub() does, with the sizes calculated instead of looked up. Esc,
// or a size outside the limits, returns before any line or column count is written.
void qub_eigen_format() {
  VWOPEN(etikett_fenster().format.nr, etikett_fenster().format.wtxt);
  wr_char(4, 9, block, color6, 40);
  wr_str(4, 9, 79, color0, "Minimale Etikettengr\x94sse: 36 mm x 10 mm ");
  wr_char(5, 9, block, color6, 40);
  wr_str(5, 9, 79, color0, "Maximale Etikettengr\x94sse: 150 mm x 70 mm");
  wr_str(mldg_zl, 1, 79, color0, "Geben Sie das Etiketten -Format ein.");
  write_button8(360, 479, "F3", 1);
  wr_str(mldg_zl, 50, 79, color0, "Ende ");
  write_button8(384, 191, "Up", 1);
  write_button8(424, 191, "Down", 1);
  // The two fields stand on white, the colour the line editor erases with.
  wr_char(eigen_tvzl, eigen_tvsp[0], block, color15, eigen_lgth);
  wr_char(eigen_tvzl, eigen_tvsp[1], block, color15, eigen_lgth);
  wr_str(eigen_tvzl, eigen_tvsp[0], 79, color0, "   x   mm");
  // Three digits and the terminating zero for each field; index 0 is the width, 1 the height.
  char eigen_v[2][4] = {};

  int i = 0;
  bool abbruch = false;
  for (;;) {
    const int k = string_inp(eigen_tvzl, eigen_tvsp[i], eigen_v[i], eigen_lgth, 1, eigen_tkey, color15);
    // Esc is tested before the empty-field check, so the dialog can be left without typing a
    // number.
    if (k == k_esc) {
      abbruch = true;
      break;
    }
    // An empty field cannot be left by Up, Down or F3: the message appears and the same field is
    // edited again.
    if (eigen_v[i][0] == 0) {
      s_scrinh();
      wr_char(mldg_zl, 1, block, color15, 78);
      pr_message(txt_nummer);
      p_scrinh();
      continue;
    }
    // F3 has checked just the field the cursor is in. If the other one is still empty, atoi()
    // returns 0 for it and the limit check below turns the size down.
    if (k == k_f3) break;
    // Up goes to the width, Down to the height, without wrapping round; F3 and Esc have already
    // left the loop.
    i = k == k_up ? 0 : 1;
  }
  wr_char(mldg_zl, 1, block, color15, 78);
  if (abbruch) {
    VWCLOSE(etikett_fenster().format.nr);
    return;
  }
  const int w = std::atoi(eigen_v[0]);
  const int h = std::atoi(eigen_v[1]);
  if (w < qub_hor_mm_min || w > qub_hor_mm_max || h < qub_vert_mm_min || h > qub_vert_mm_max) {
    pr_message(txt_grenzen);
    VWCLOSE(etikett_fenster().format.nr);
    return;
  }
  end_faktor1 = int32_t(w) * faktor1 / faktor3 - 1;
  end_faktor2 = int32_t(h) * faktor2 / faktor3 - 1;
  qub_str_zeile_max = static_cast<int16_t>(end_faktor2 - 1);
  qub_str_spalte_max = static_cast<int16_t>(end_faktor1 - 4);
  normal_anzsp = static_cast<int16_t>(qub_str_spalte_max + 1);
  breit_anzsp = static_cast<int16_t>(normal_anzsp / 2);
  schmal_anzsp = qub_schmal_spalten(w);
  pica_anzsp = qub_pica_spalten(w, true);

  char zahl[8];
  std::snprintf(zahl, sizeof zahl, "%d", qub_str_zeile_max + 1);
  wr_str(qub_anzzl_tvzl, qub_anzzl_tvsp, 79, color0, zahl);
  std::snprintf(zahl, sizeof zahl, "%d", normal_anzsp);
  wr_str(qub_anzsp_tvzl, qub_anzsp_tvsp, 79, color0, zahl);
  plat_pause(1000);
  VWCLOSE(etikett_fenster().format.nr);
  del_qub_scr();

  char qubgr_v[11] = "   x   mm";
  // The digits are copied without their terminating zero, so the rest of the template, the x and
  // the mm, stays part of the string.
  std::memcpy(qubgr_v, eigen_v[0], std::strlen(eigen_v[0]));
  std::memcpy(qubgr_v + 4, eigen_v[1], std::strlen(eigen_v[1]));
  qub_zeige_groesse_text(qubgr_v);

  std::memset(qub_rahm_v, 0, static_cast<size_t>((qub_str_zeile_max + 1) * schmal_anzsp));
  dokument_leeren();
  // One label across and 0 rows: an own format is treated as continuous paper.
  anz_waag_qub_bhn = 1;
  anz_senk_qub_bhn = 0;
  qub_abstzl = 1;
  qub_abstsp = 1;
  qub_anz_hor_mm = static_cast<int16_t>(w);
  qub_anz_ver_mm = static_cast<int16_t>(h);
  zeilen_normal();
  init_qub_var();
}

void qub_schriftart() {
  VWOPEN(etikett_fenster().schrift.nr, etikett_fenster().schrift.wtxt);
  write_button8(520, 15, "Esc", 1);
  write_button8(8, 47, "F1", 1);
  write_button8(184, 47, "F2", 1);
  write_button8(328, 47, "F3", 1);
  write_button8(472, 47, "F4", 1);
  write_button8(8, 79, "F5", 1);
  write_button8(112, 79, "F6", 1);
  write_button8(288, 79, "F7", 1);
  const int L = qub_str_zeile_max + 1;
  int i = 0;
  schrift_markieren(i, true);
  for (;;) {
    int code = 0;
    // InChar() returns 1 for a printable character and 0 for control and extended keys; typed
    // characters mean nothing in this dialog and are skipped.
    if (InChar(&code) == 1) continue;
    if (code == k_esc) break;
    // At the first and last line the arrow keys fall through to the font table, where they match
    // no entry, so the bar stays where it is.
    if (code == k_up && i > 0) {
      schrift_markieren(i, false);
      schrift_markieren(--i, true);
    } else if (code == k_down && i < L - 1) {
      schrift_markieren(i, false);
      schrift_markieren(++i, true);
    } else {
      for (const SchriftTaste& t : schrift_tasten)
        if (t.taste == code) schrift_waehlen(i, t);
    }
  }
  // The flag is 1 when all lines end in the same column. It compares widths, not fonts, so a label
  // mixing normal and bold lines still has it set.
  schrift_flag = 1;
  for (int z = 1; z < L; ++z)
    if (qub_grsp_v[z] != qub_grsp_v[0]) schrift_flag = 0;
  schrift_markieren(i, false);
  VWCLOSE(etikett_fenster().schrift.nr);
  qub_wr_daten(0, L - 1, qub_l_strsp, qub_r_strsp, qub_bszeile_min, qub_bsspalte_min);
}

// Writes the frame characters over the edge cells of the text and marks these cells in qub_rahm_v.
// Entry 5 takes the same path with blanks and zeros and so removes a frame. The text under the
// edge is overwritten, not kept.
void qub_rahmen_setzen(int nr) {
  if (nr < 0 || nr > 5) return;
  const uint8_t* code = rahmencode[nr];
  const int L = qub_str_zeile_max + 1;
  const int s = qub_txtstr_lgth;
  const int m = qub_str_spalte_max;
  rahmen_flag = nr == 5 ? 0 : 1;
  const auto waagrecht = [&](int z, uint8_t links, uint8_t rechts) {
    uint8_t* zeile = qub_txt_v + z * s;
    zeile[0] = links;
    for (int c = 1; c <= s - 2; ++c) zeile[c] = code[0];
    // The right corner is written after the loop because a buffer row can be wider than the label;
    // the loop then runs past column m and would cover the corner.
    zeile[m] = rechts;
  };
  waagrecht(0, code[2], code[3]);
  for (int z = 1; z < L - 1; ++z) {
    qub_txt_v[z * s] = code[1];
    qub_txt_v[z * s + m] = code[1];
  }
  waagrecht(L - 1, code[4], code[5]);
  qub_wr_daten(0, L - 1, qub_l_strsp, qub_r_strsp, qub_bszeile_min, qub_bsspalte_min);
  // The map marks edge cells with 1 and is cleared cell by cell for entry 5, so it stays in step
  // with rahmen_flag and the characters.
  const uint8_t wert = nr == 5 ? 0 : 1;
  for (int c = 0; c <= m; ++c) {
    qub_rahm_v[c] = wert;
    qub_rahm_v[(L - 1) * s + c] = wert;
  }
  for (int z = 1; z < L - 1; ++z) {
    qub_rahm_v[z * s] = wert;
    qub_rahm_v[z * s + m] = wert;
  }
}

void qub_rahmen() {
  const int L = qub_str_zeile_max + 1;
  // The fonts from schrift_breit to schrift_pica are tested as one range of numbers, so the number
  // given to a new font decides whether it can go with a frame.
  for (int z = 0; z < L; ++z)
    if (qub_schr_art_v[z] >= schrift_breit && qub_schr_art_v[z] <= schrift_pica) {
      pr_message(txt_nur_normal);
      return;
    }
  const int s = qub_txtstr_lgth;
  // A frame would overwrite part of a placeholder lying on the edge, so the first and last line
  // and both side columns are searched first. In qub_feld_v a cell holds 0 for no placeholder,
  // otherwise the placeholder's index plus one.
  bool am_rand = false;
  for (int c = 0; c < s; ++c)
    if (qub_feld_v[c] != 0 || qub_feld_v[(L - 1) * s + c] != 0) am_rand = true;
  for (int z = 1; z < L - 1; ++z)
    if (qub_feld_v[z * s] != 0 || qub_feld_v[z * s + qub_str_spalte_max] != 0) am_rand = true;
  if (am_rand) {
    pr_message(txt_platzhalter_rand);
    return;
  }

  // Starting at -1 keeps the label unchanged until a frame key is pressed, since r_nr keeps its
  // value from the last time the dialog was open.
  r_nr = -1;
  VWOPEN(etikett_fenster().rahmen.nr, etikett_fenster().rahmen.wtxt);
  write_button8(8, 47, "F1", 1);
  write_button8(96, 47, "F2", 1);
  write_button8(176, 47, "F3", 1);
  write_button8(264, 47, "F4", 1);
  write_button8(360, 47, "F5", 1);
  write_button8(488, 47, "F6", 1);
  write_button8(8, 79, "Esc", 1);
  bool ende = false;
  while (!ende) {
    int code = 0;
    if (InChar(&code) == 0) {
      switch (code) {
        case k_f1: r_nr = 0; break;
        case k_f2: r_nr = 1; break;
        case k_f3: r_nr = 2; break;
        case k_f4: r_nr = 3; break;
        case k_f6: r_nr = 5; break;
        case k_f5: {
          s_scrinh();
          wr_str(mldg_zl, 1, 79, color0, "Zeichen eingeben:");
          wr_char(mldg_zl, 19, block, color3, 1);
          int z = 0;
          // Waits for a printable character; function keys and codes below 32 are passed over, so
          // Esc does not end this prompt.
          while (InChar(&z) != 1 || z < 32) {
          }
          // All six positions get the same character, so corners and edges look alike.
          std::memset(rahmencode[4], z, sizeof rahmencode[4]);
          wr_char(mldg_zl, 19, static_cast<unsigned char>(z), color0, 1);
          plat_pause(1000);
          p_scrinh();
          r_nr = 4;
          break;
        }
        case k_esc: ende = true; break;
        default: trill(); break;
      }
    }
    // The choice goes onto the label while the dialog is still open, so several frames can be
    // tried in turn. Esc closes the dialog and keeps the last one; F6 is the way to take it off.
    if (r_nr >= 0) qub_rahmen_setzen(r_nr);
  }
  VWCLOSE(etikett_fenster().rahmen.nr);
}

namespace {

// Six lines and twelve normal characters to the inch, ten for pica. These are the reciprocals of
// the own-format factors: 12 / 25.4 = 0.4724, which is faktor1 / faktor3.
constexpr double zeile_mm = 25.4 / 6;          // one text line
constexpr double normal_mm = 25.4 / 12;        // one normal character
constexpr double pica_mm = 25.4 / 10;          // one pica character
constexpr double schmal_mm = schmal_faktor / 100.0;  // one narrow character
constexpr int standard_zeilen_max = 16;        // lines the formats give at most

struct BogenMasse {
  int16_t zeilen, normal;  // lines and normal columns within the inner margin
};

// Counts whole lines and characters inside the margin. With a margin of 2 mm a 70 x 36 mm label
// has 66 x 32 mm left: 32 / 4.233 gives 7 lines, 66 / 2.117 gives 31 columns. The added 1e-9 keeps
// an exact fit, such as 25.4 mm for 6 lines, from losing one to floating-point error.
BogenMasse bogen_masse(const bogen& b) {
  const double rand = bogen_rand(b);
  const double bi = b.etikett_b - 2 * rand, hi = b.etikett_h - 2 * rand;
  const int zeilen = std::clamp(static_cast<int>(std::floor(hi / zeile_mm + 1e-9)), 1, standard_zeilen_max);
  const int normal = std::max(1, static_cast<int>(std::floor(bi / normal_mm + 1e-9)));
  return {static_cast<int16_t>(zeilen), static_cast<int16_t>(normal)};
}

// Negative lengths become 0, so a gap that works out below zero is stored as none.
int16_t gerundet(double mm) { return static_cast<int16_t>(std::lround(std::max(0.0, mm))); }

// The layout values of the label file, rounded from the sheet's places, and the
// companion; the sheet's lines are L.
void bogen_werte_setzen(const bogen& b, int L) {
  const double rand = bogen_rand(b);
  const double x0 = bogen_spalte_x(b, 0), y0 = bogen_reihe_y(b, 0);
  // The distance from the first column or row to the second, label and gap together.
  const double dx = bogen_spalte_x(b, 1) - x0, dy = bogen_reihe_y(b, 1) - y0;
  qub_auswnr = 0;
  qub_anz_hor_mm = gerundet(b.etikett_b);
  qub_anz_ver_mm = gerundet(b.etikett_h);
  anz_waag_qub_bhn = static_cast<int16_t>(std::min<size_t>(b.spalten_x.size(), 99));
  anz_senk_qub_bhn = static_cast<int16_t>(std::min<size_t>(b.reihen_y.size(), 99));
  qub_abstsp = gerundet(dx - b.etikett_b);
  // The row gap is counted from the end of the last text line, not from the label's edge: rows 36
  // mm apart with 7 lines leave 36 - 29.6 = 6.4, stored as 6.
  qub_abstzl = gerundet(dy - L * zeile_mm);
  qub_lrand = gerundet(x0 + rand);
  abst_qub1 = gerundet(y0 + rand);
  abst_qub2 = gerundet(y0 + dy + rand);
  // The label's codes stay with it on the new sheet.
  const etikett_code code = qub_zusatz.code, code2 = qub_zusatz.code2;
  zusatz_leeren();
  qub_zusatz.code = code;
  qub_zusatz.code2 = code2;
  qub_zusatz.mit_bogen = true;
  qub_zusatz.blatt = b;
  qub_zusatz.basis_lrand = qub_lrand;
  qub_zusatz.basis_abst1 = abst_qub1;
}

// The size on row 1 as an own format shows it: "70 x36 mm".
void bogen_groesse_zeigen() {
  char qubgr_v[11] = "   x   mm";
  char zahl[8];
  std::snprintf(zahl, sizeof zahl, "%d", qub_anz_hor_mm);
  // At most three digits are copied, so the number cannot run over the x of the template.
  std::memcpy(qubgr_v, zahl, std::min<size_t>(std::strlen(zahl), 3));
  std::snprintf(zahl, sizeof zahl, "%d", qub_anz_ver_mm);
  std::memcpy(qubgr_v + 4, zahl, std::min<size_t>(std::strlen(zahl), 3));
  qub_zeige_groesse_text(qubgr_v);
}

double zeichen_mm(int schrift) {
  switch (schrift) {
    case schrift_breit: return 2 * normal_mm;
    case schrift_schmal: return schmal_mm;
    case schrift_pica: return pica_mm;
    default: return normal_mm;
  }
}

}  // namespace

bool write_qub_bogen(const bogen& b, std::string* grund) {
  // Tested before anything is cleared, so a sheet that cannot be used leaves the present label
  // intact.
  if (!bogen_brauchbar(b, grund)) return false;
  const BogenMasse m = bogen_masse(b);
  del_qub_scr();
  qub_str_zeile_max = static_cast<int16_t>(m.zeilen - 1);
  qub_str_spalte_max = static_cast<int16_t>(m.normal - 1);
  normal_anzsp = m.normal;
  breit_anzsp = static_cast<int16_t>(m.normal / 2);
  // The narrow and pica columns follow the rules of an own format of the rounded
  // width, as loading the label file computes them again.
  const int16_t breite = gerundet(b.etikett_b);
  schmal_anzsp = qub_schmal_spalten(breite);
  pica_anzsp = qub_pica_spalten(breite, true);
  std::memset(qub_rahm_v, 0, qub_puffer_bytes);
  dokument_leeren();
  // Has to follow dokument_leeren(), whose zusatz_leeren() would otherwise drop the sheet that is
  // stored in the companion here.
  bogen_werte_setzen(b, m.zeilen);
  qub_bogen_spalten();
  bogen_groesse_zeigen();
  zeilen_normal();
  init_qub_var();
  return true;
}

// Tests the height and then each line's width before writing anything, so a refusal changes
// nothing but the reason.
bool qub_auf_bogen(const bogen& b, std::string* grund) {
  if (!bogen_brauchbar(b, grund)) return false;
  const double rand = bogen_rand(b);
  const double bi = b.etikett_b - 2 * rand, hi = b.etikett_h - 2 * rand;
  const int L = qub_str_zeile_max + 1;
  char text[160];
  if (L * zeile_mm > hi + 0.01) {
    std::snprintf(text, sizeof text, "%d Zeilen passen nicht auf das Etikett (Platz für %d)", L,
                  static_cast<int>(std::floor(hi / zeile_mm + 1e-9)));
    *grund = text;
    return false;
  }
  for (int i = 0; i < L; ++i) {
    // The full column count of the line is measured, not the text typed in it, so a short text on
    // a wide line is refused as well. A normal line of 29 columns takes 29 x 2.117 = 61.4 mm.
    const double breite = (qub_grsp_v[i] + 1) * zeichen_mm(qub_schr_art_v[i]);
    if (breite > bi + 0.01) {
      std::snprintf(text, sizeof text, "Zeile %d ist %.1f mm breit, das Etikett hat innen %.1f mm", i + 1, breite, bi);
      *grund = text;
      // Turns the decimal points into German decimal commas; the sentence has no other full stop
      // that this could hit.
      for (char* p = text; *p; ++p)
        if (*p == '.') *p = ',';
      *grund = text;
      return false;
    }
  }
  // Saved because bogen_werte_setzen() overwrites all three with the sheet's values.
  const int16_t auswnr = qub_auswnr, hor = qub_anz_hor_mm, ver = qub_anz_ver_mm;
  bogen_werte_setzen(b, L);
  // The document keeps the size it was made for; only the places come from the sheet.
  qub_auswnr = auswnr;
  qub_anz_hor_mm = hor;
  qub_anz_ver_mm = ver;
  return true;
}

// Builds the address from placeholders: picks the lines that fit, clears text, placeholder map and
// frame map, then writes each placeholder's name into the text and its number into the map. With
// more than five lines the rest stay blank.
bool qub_standard_etikett(std::string* grund) {
  struct Zeile {
    int felder[2];  // placeholders, -1 none
  };
  constexpr Zeile alle[5] = {{{0, -1}}, {{1, -1}}, {{3, 2}}, {{4, -1}}, {{5, 6}}};
  const int L = qub_str_zeile_max + 1;
  if (L < 3) {
    *grund = "Etikett zu niedrig für eine Adresse (3 Zeilen)";
    return false;
  }
  // Fewer lines: ZUSATZ goes first, then FIRMA.
  std::vector<Zeile> zeilen(alle, alle + 5);
  // With four lines the second entry goes, with three the first one as well. This order matters,
  // because erasing the first entry beforehand would shift the others and remove the wrong line.
  if (L < 5) zeilen.erase(zeilen.begin() + 1);
  if (L < 4) zeilen.erase(zeilen.begin());
  // The buffer holds the placeholders whole (up to 36 cells); each line prints only
  // as many characters as its font has columns on the label.
  constexpr int stride = 40;
  // Comes before the memset, which measures the rows by schmal_anzsp.
  schmal_anzsp = std::max<int16_t>(schmal_anzsp, stride);
  std::memset(qub_txt_v, ' ', static_cast<size_t>(L * schmal_anzsp));
  std::memset(qub_feld_v, 0, qub_puffer_bytes);
  std::memset(qub_rahm_v, 0, qub_puffer_bytes);
  init_qub_var();
  for (size_t z = 0; z < zeilen.size(); ++z) {
    int sp = 0;
    for (int f : zeilen[z].felder) {
      if (f < 0) continue;
      const qub_feld& p = qub_feld_name[f];
      uint8_t* zelle = qub_txt_v + static_cast<int>(z) * qub_txtstr_lgth + sp;
      std::memcpy(zelle, p.name, static_cast<size_t>(p.anzsp));
      // Stored as index plus one, since 0 means that no placeholder covers the cell.
      std::memset(qub_feld_v + static_cast<int>(z) * qub_txtstr_lgth + sp, f + 1, static_cast<size_t>(p.anzsp));
      // Leaves one blank between two placeholders: after one of 7 cells the next starts in column
      // 8.
      sp += p.anzsp + 1;
    }
  }
  zeilen_normal();
  qub_zusatz.leerzeilen_weg = true;
  // From here on hat_text() looks into the buffer, so choosing another format asks before this
  // address is cleared.
  etikett_flag = 1;
  return true;
}
