// The form: a 19 x 73 cell grid (text store, fill-in map, field map), its adjustment
// values, the tables of stroked texts, icons and PCX pictures placed on it, and the
// form file ".MSK" with loading, saving, the adjustment dialog and the form chooser.
#pragma once
#include <array>
#include <cstdint>

// ---- Geometry ---------------------------------------------------------------------

inline constexpr int eigen_strzl_max = 18;  // last grid line
inline constexpr int eigen_strsp_max = 72;  // last grid column
inline constexpr int eigen_txtstr_lgth = eigen_strsp_max + 1;  // line stride of the maps, cells
inline constexpr int eigen_map_bytes = (eigen_strzl_max + 1) * eigen_txtstr_lgth;  // 1387 bytes
inline constexpr int eigen_bszeile_min = 8, eigen_bszeile_max = 26;    // screen rows of the grid
inline constexpr int eigen_bsspalte_min = 2, eigen_bsspalte_max = 74;  // screen columns of the grid
// The form area on the screen, pixels (inclusive).
inline constexpr int frm_x_min = 8 * eigen_bsspalte_min, frm_x_max = 8 * (eigen_bsspalte_max + 1) - 1;
inline constexpr int frm_y_min = 16 * eigen_bszeile_min, frm_y_max = 16 * (eigen_bszeile_max + 1) - 1;
static_assert(eigen_map_bytes == 1387 && frm_x_max == 599 && frm_y_max == 431);

// ---- Records ----------------------------------------------------------------------

inline constexpr int frm_inh_length = 41;   // description with its NUL, bytes
inline constexpr int vtext_lgth = 51;       // text of a stroked text with its NUL, bytes
inline constexpr int verz_lgth = 80;        // path of a picture or icon file, bytes
inline constexpr int frm_namelgth = 82;     // path of the form file, bytes
inline constexpr int max_vtext = 20, max_icon_bilder = 20, max_pcx_bilder = 20;
inline constexpr int anz_eigen_enzl = 5;    // adjustment values

struct vtext_ch {
  char vtext[vtext_lgth];  // the text, NUL-terminated
  int16_t anfzl;           // screen row: the text's bottom pixel row is 16*anfzl
  int16_t anfsp;           // screen column of the left edge
  int16_t sgroesse;        // size 1-9
  int16_t s_art;           // stroked font 1-10
  int16_t direction;       // 0 = horizontal
  int16_t farbe;           // colour (0)
};
struct ico_ch {
  char verz_v[verz_lgth];  // path of the icon file, NUL-terminated
  int16_t anfzl, anfsp;    // screen row of the icon's bottom cell row, column of its left edge
};
struct pcx_ch {
  char verz_v[verz_lgth];      // path of the PCX file, NUL-terminated
  int16_t anfpxln, endpxln;    // first and last pixel row on the screen
  int16_t anfsp, endsp;        // first and last screen column
  int16_t hor_verkl, ver_verkl;  // stored reduction values (horizontal i+1, vertical i)
};
inline constexpr int vtext_rec_lgth = 63, ico_rec_lgth = 84, pcx_rec_lgth = 92;  // bytes in the file

// File layout: description, adjustment values, the three maps, then the object tables.
inline constexpr int frm_off_werte = frm_inh_length;                      // 41
inline constexpr int frm_off_text = frm_off_werte + 2 * anz_eigen_enzl;   // 51
inline constexpr int frm_off_erl = frm_off_text + eigen_map_bytes;        // 1438
inline constexpr int frm_off_feld = frm_off_erl + eigen_map_bytes;        // 2825
inline constexpr int frm_off_objekte = frm_off_feld + eigen_map_bytes;    // 4212
inline constexpr int frm_max_bytes = frm_off_objekte + 6 + max_vtext * vtext_rec_lgth +
                                     max_icon_bilder * ico_rec_lgth + max_pcx_bilder * pcx_rec_lgth;
static_assert(frm_off_erl == 1438 && frm_off_feld == 2825 && frm_off_objekte == 4212);

// ---- The form in memory ---------------------------------------------------------------

extern uint8_t* eigen_sppl_ptr;  // text store, eigen_map_bytes cells (code page 437)
extern uint8_t* schr_erl_ptr;    // fill-in map: 1 fill-in cell, 0 fixed cell
extern uint8_t* eigen_feld_ptr;  // field map: 0, or k+1 for the placeholder of field k
extern int16_t eigen_enzl_v[anz_eigen_enzl];   // adjustment values (margin, line feeds, per sheet)
extern char eigen_frm_v1[anz_eigen_enzl][3];   // their text form, up to 2 digits
extern std::array<vtext_ch, max_vtext> vtext_str1;      // stroked texts
extern std::array<ico_ch, max_icon_bilder> ico_str1;    // icons
extern std::array<pcx_ch, max_pcx_bilder> pcx_str1;     // PCX pictures
extern int16_t anz_vtext, anz_icon_bilder, anz_pcx_bilder;  // objects placed
extern char eigen_datname[frm_namelgth];   // path of the form file
extern char form_datname2[frm_namelgth];   // its backup during dialogs
extern char frm_info_txt[frm_inh_length];  // description, at most 40 characters
extern int16_t eigenform_flag;             // nonzero while a usable form is in memory

// The form dialogs draw in the windows of the program's configuration (form_konfig.h).

// Points the form at the buffers the program reserved (each at least eigen_map_bytes);
// the field map is the letter's field-mark buffer. Clears them.
void eigen_puffer_setzen(uint8_t* text, uint8_t* erl, uint8_t* feld);
// A new form: text store blanks, maps 0, no objects, adjustment 18, 0, 0, 1, 1.
void eigen_neu();
// Object tables cleared, counts 0.
void eigen_objekte_loeschen();
// The adjustment values as text, and the text as values (leading digits; empty = 0).
void eigen_werte_text();
void eigen_text_werte();

// ---- The form file ------------------------------------------------------------------

// Why a form file was refused (besides DOS error numbers 1..13).
inline constexpr int frm_err_daten = 100;  // "Fehler beim Laden der Daten"
inline constexpr int frm_err_rand = 101;   // "Fehler beim Laden der Randzeichen"
inline constexpr int frm_err_platz = 102;  // "Nicht mehr genügend Speicherplatz"
inline constexpr int frm_err_schreib = 103;  // "Fehler beim Abspeichern der Daten"

// Reads the form file whole and checks it; only a sound file becomes the form.
// 1, or 0 with the reason in *fehler (a DOS error number or frm_err_*).
int eigen_lies_datei(const char* pfad, int* fehler);
// Writes the form beside the file and replaces it when complete. 1, or 0 with *fehler.
int eigen_schreib_datei(const char* pfad, int* fehler);
// The message for a reason of the two above.
void eigen_fehler_zeigen(int fehler);

// ---- Dialogs ------------------------------------------------------------------------

// Main-menu entry "laden": chooser and load; 1 when a form was loaded.
int load_eigenform();
// The save dialog of the designer and the fill-in; 1 when the file was written.
int save_eigenform();
// Main-menu entry "Anpassung".
void eigen_anpsg();
// Writes the five adjustment values into the form file in place; 1 on success.
int save_frm_rzchn();
// The form chooser: path in eigen_datname; 1 chosen, 27 Esc.
int frm_d_ausw();
// The description of a form file (frm_inh_length bytes into beschr, blank when the
// file cannot be read); 1 when read.
int lies_frm_beschr(const char* pfad, char* beschr);
