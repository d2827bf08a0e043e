// Label formats (fifteen predefined sizes on continuous paper and laser sheets, or
// the user's own size), the two format menus, the column rules of the fonts, the
// font of each line and the frame of box characters.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "screen/menus.h"

struct bogen;

// One entry of the format table.
struct v_ch {
  int16_t key;             // the entry's number
  const char* el;          // display name (10 characters; "Eigenes Format" 14)
  int16_t lg;              // its length
  int16_t row;             // last line of the format (qub_str_zeile_max)
  int16_t col;             // last normal-font column (qub_str_spalte_max)
  int16_t flag;            // 1 in entries 0-15
  int16_t abstzl, abstsp;  // initial gaps between label rows and columns, mm
  int16_t l_rand;          // initial left margin, mm
  int16_t hor_mm, ver_mm;  // label width and height, mm
};

inline constexpr int qub_max_format = 15;  // last predefined format
inline constexpr std::array<v_ch, 17> qub_ausw1{{
    // no  name              lg  row col flag zl sp rand  hor ver
    {0, "Eigenes Format", 14, 0, 0, 1, 0, 0, 0, 0, 0},
    {1, "70x40 mm  ", 10, 8, 32, 1, 1, 1, 0, 70, 40},
    {2, "72x69 mm  ", 10, 15, 33, 1, 1, 1, 0, 72, 69},
    {3, "89x35 mm  ", 10, 7, 41, 1, 1, 1, 0, 89, 35},
    {4, "48x19 mm  ", 10, 3, 21, 1, 1, 1, 0, 48, 19},
    {5, "102x35 mm ", 10, 7, 47, 1, 1, 1, 0, 102, 35},
    {6, "147x19 mm ", 10, 3, 68, 1, 1, 1, 0, 147, 19},
    {7, "78x46 mm  ", 10, 9, 35, 1, 1, 1, 0, 78, 46},
    {8, "39x23 mm  ", 10, 4, 17, 1, 1, 1, 0, 39, 23},
    {9, "73x35 mm  ", 10, 7, 33, 1, 1, 1, 0, 73, 35},
    {10, "89x23 mm  ", 10, 4, 41, 1, 1, 1, 0, 89, 23},
    {11, "102x48 mm ", 10, 10, 47, 1, 1, 1, 0, 102, 48},
    {12, "114x48 mm ", 10, 10, 52, 1, 1, 1, 0, 114, 48},
    {13, "52x30 mm  ", 10, 5, 19, 1, 4, 0, 0, 52, 30},
    {14, "70x36 mm  ", 10, 6, 28, 1, 7, 0, 0, 70, 36},
    {15, "105x42 mm ", 10, 7, 44, 1, 8, 0, 0, 105, 42},
    {0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0},
}};
static_assert(qub_ausw1.size() == 17);
// Per format: labels side by side, label rows per sheet (0 continuous), initial abst_qub2 (mm).
inline constexpr std::array<int16_t, 16> waag_bahn_v{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 3, 2};
inline constexpr std::array<int16_t, 16> senk_bahn_v{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 8, 7};
inline constexpr std::array<int16_t, 16> abst_qub2_v{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 40, 38};

// Own-format limits (mm) and factors (per 10 000 mm).
inline constexpr int16_t qub_hor_mm_min = 36, qub_hor_mm_max = 150;
inline constexpr int16_t qub_vert_mm_min = 10, qub_vert_mm_max = 70;
inline constexpr int32_t faktor1 = 4724;   // normal columns
inline constexpr int32_t faktor2 = 2362;   // lines
inline constexpr int32_t faktor3 = 10000;  // the divisor
inline constexpr int32_t faktor4 = 3937;   // pica columns
extern int32_t end_faktor1, end_faktor2;   // intermediate results of the own format

// Own-format dialog: where its fields stand.
inline constexpr int eigen_lgth = 3;                    // characters per field
inline constexpr int eigen_tvzl = 11;                   // screen row of both fields
inline constexpr int eigen_tvsp[2] = {30, 34};          // screen columns of width, height
inline constexpr int qub_anzzl_tvzl = 12, qub_anzzl_tvsp = 20;  // where the lines are shown
inline constexpr int qub_anzsp_tvzl = 9, qub_anzsp_tvsp = 33;   // where the columns are shown

// The columns a label of width w mm (height h mm) has in each font.
struct qub_spalten {
  int16_t zeilen;  // lines L
  int16_t normal, breit, schmal, pica;
};
// A predefined format n (1-15) and an own format of w x h mm.
qub_spalten qub_format_spalten(int n);
qub_spalten qub_eigen_spalten(int w, int h);
// Narrow and pica columns of a label w mm wide; eigen: an own format.
int16_t qub_schmal_spalten(int w);
int16_t qub_pica_spalten(int w, bool eigen);

// The menus: continuous formats (window31) and laser formats (window32).
inline constexpr int ausw2_anz = 13;
inline constexpr int ausw6_anz = 5;
extern const std::array<u_ch, ausw2_anz + 2> ausw2;              // continuous formats, with the end entry
extern const std::array<const char*, ausw2_anz + 1> htxt_ausw2;  // their help lines
extern const std::array<u_ch, ausw6_anz + 2> ausw6;              // laser formats, with the end entry
extern const std::array<const char*, ausw6_anz + 1> htxt_ausw6;  // their help lines

// Font dialog: cells cleared when a font name is replaced, and the highlight bar (pixels).
inline constexpr int b_lgth = 22;
extern int left_sp, right_sp, top_zl, bottom_zl;  // the highlight bar: pixel columns, pixel rows

// Frames: per entry the horizontal, vertical, top-left, top-right, bottom-left and
// bottom-right character; entry 4 is the user's own character, 5 no frame.
extern uint8_t rahmencode[7][6];  // the frame characters, code page 437
extern int r_nr;  // the entry chosen in the frame dialog, -1 none yet

// The dialogs draw in the windows of the program's configuration (etikett_konfig.h).

// Before a format is applied (it clears the text): 1 when the label holds no text or
// the user lets it go ("J" to the question), 0 for "N".
int qub_format_erlaubt();
// The format menus; both return 13.
int qub_endl_format();
int qub_laser_format();
// Applies the predefined format qub_auswnr (1-15) to the document.
void write_qub();
// The own-format dialog: applies the typed size or changes nothing.
void qub_eigen_format();
// The font of each line; needs a document.
void qub_schriftart();
// The frame dialog; needs a document.
void qub_rahmen();
// Puts frame entry nr (0-5) of rahmencode on the label and into the frame map.
void qub_rahmen_setzen(int nr);

// ---- Sheets of the library ------------------------------------------------------

// Applies a sheet as a format: the label's size (whole millimetres in the label file),
// its lines and normal columns from the label size less the inner margin on every
// side, the layout values rounded from the sheet's places, the sheet itself in the
// label's companion; the text is cleared. false (nothing changed) with the German
// reason when a label document cannot hold the sheet's labels.
bool write_qub_bogen(const bogen& b, std::string* grund);
// Puts the document loaded from a label file on a sheet: its layout values and the
// companion as write_qub_bogen sets them, its text and lines as they are. false
// (nothing changed) with the reason when its lines do not fit the sheet's labels.
bool qub_auf_bogen(const bogen& b, std::string* grund);
// After write_qub_bogen: the document becomes the standard address label (FIRMA,
// ZUSATZ, VORNAME NAME, STRASSE, PLZ WOHNORT, every line in the normal font, lines
// whose placeholders are all empty left out); on a label of fewer lines ZUSATZ and
// then FIRMA are left off. false when the label holds fewer than three lines.
bool qub_standard_etikett(std::string* grund);
