// The label document of a QUB1 run (one label: its lines with their fonts, the
// text with field placeholders and an optional frame, its format and layout),
// the label file ".QUB", loading and saving it, and the label-file chooser with
// descriptions and its delete and rename commands.
#pragma once
#include "screen/list_chooser.h"
#include <cstdint>

#include "addresses/adr_file.h"

// ---- Limits and constants ---------------------------------------------------------

inline constexpr int qub_max_zln = 20;          // per-line tables (lines of a label at most)
inline constexpr int qub_bs_zln = 17;           // lines the editing area shows (rows 11-27)
inline constexpr int qub_puffer_bytes = 2000;   // text buffer, field map, frame map, bytes each
inline constexpr int16_t schmal_faktor = 153;   // width of one narrow character, 1/100 mm
inline constexpr int qub_info_lgth = 41;        // description buffer, bytes (40 characters + NUL)
inline constexpr int qub_namelgth = 80;         // path buffers, bytes
inline constexpr int16_t drck_zln_gr = 6;       // stored in the file, read by nothing
inline constexpr int16_t qub_v_nummer = 200;    // label file version written
inline constexpr int qub_kopf_lgth = 71;        // label file header, bytes
inline constexpr int16_t qub_str_zeile_min = 0;   // first text line
inline constexpr int16_t qub_str_spalte_min = 0;  // first column

// ---- Fonts --------------------------------------------------------------------------

inline constexpr int qub_schrift_lgth = 20;  // display name of a font, characters
struct qub_schrift {
  int16_t nr;        // font number
  const char* name;  // display name, blank-padded to 20 characters
};
// Fonts 1-7 are offered; 0 and 8 are blank and stand for none.
inline constexpr qub_schrift qub_schr_v[9] = {
    {0, "                    "},
    {1, "Normal              "},
    {2, "Normal/Fett         "},
    {3, "Doppeldruck         "},
    {4, "Breit               "},
    {5, "Schmal              "},
    {6, "Umriss/Schatten     "},
    {7, "Pica                "},
    {0, "                    "},
};
inline constexpr int schrift_normal = 1, schrift_fett = 2, schrift_doppel = 3, schrift_breit = 4,
                     schrift_schmal = 5, schrift_umriss = 6, schrift_pica = 7;

// ---- Field placeholders ---------------------------------------------------------

// A placeholder stands in the text as its name string, exactly as wide as the value
// that replaces it when the label is printed.
struct qub_feld {
  const char* name;  // the name string, "<" ... ">"
  int16_t anzsp;     // its width = the width of the value, characters
  int16_t quelle;    // field of the address record, or qub_quelle_datum / qub_quelle_lfdnr
};
inline constexpr int16_t qub_quelle_datum = -1;  // the date text of the print engine
inline constexpr int16_t qub_quelle_lfdnr = -2;  // the running number of the print engine
inline constexpr int qub_max_feldnr = 17;        // last placeholder index
inline constexpr int qub_feld_datum = 16, qub_feld_lfdnr = 17;
inline constexpr qub_feld qub_feld_name[qub_max_feldnr + 1] = {
    // name string (letter of the F8 list)             width  value
    {"< FIRMA                 >", 25, feld_firma},                     // A
    {"< ZUSATZ                     >", 30, feld_zusatz},               // B
    {"< NAME             >", 20, feld_name},                           // C
    {"< VORNAME     >", 15, feld_vorname},                             // D
    {"< STRASSE          >", 20, feld_strasse1},                       // E
    {"< PLZ  >", 8, feld_plz1},                                        // F
    {"< WOHNORT          >", 20, feld_wohnort1},                       // G
    {"< ANREDE         >", 18, feld_anrede},                           // H
    {"< BRIEFANREDE                >", 30, feld_brf_anrede},           // I
    {"< TELEFON        >", 18, feld_telefon},                          // J
    {"< TELEFAX        >", 18, feld_telefax},                          // K
    {"< BERUF            >", 20, feld_beruf},                          // L
    {"<KUNDEN-NR.>", 12, feld_kundnr},                                 // M
    {"<KONTO-NR>", 10, feld_konto},                                    // N
    {"< BLZ  >", 8, feld_blz},                                         // O
    {"< BANK                                 >", 40, feld_bank},       // P
    {"<DATUM   >", 10, qub_quelle_datum},                              // Q
    {"<LFD-NR. >", 10, qub_quelle_lfdnr},                              // R
};
static_assert([] {
  for (const qub_feld& f : qub_feld_name) {
    int n = 0;
    while (f.name[n] != 0) ++n;
    if (n != f.anzsp || f.name[0] != '<' || f.name[n - 1] != '>') return false;
    if (f.quelle >= 0 && adr_felder[f.quelle].anzsp != f.anzsp) return false;
  }
  return true;
}(), "every name string is as wide as its value");

// ---- The document ---------------------------------------------------------------

// What a label file holds (its description, format, layout and per-line tables), and
// the line widths the format gives. Read and written field by field through one table
// in qub_disk.cpp, in file order.
struct QubDokument {
  char info[qub_info_lgth]{};      // description, NUL-padded
  int16_t auswnr = 0;              // format: 0 own, 1-15 predefined
  int16_t rahmen = 0;              // 1: the label has a frame
  int16_t waag = 1;                // labels side by side
  int16_t senk = 0;                // label rows per sheet, 0 continuous paper
  int16_t abstzl = 0;              // gap between label rows, mm
  int16_t abstsp = 0;              // gap between label columns, mm
  int16_t lrand = 0;               // left margin, mm
  int16_t abst1 = 0;               // feed before the first row, mm
  int16_t abst2 = 0;               // feed before row 2 when printing starts further down, mm
  int16_t zeile_max = 0;           // last text line; the label has L = zeile_max+1 lines
  int16_t spalte_max = 0;          // last column in the normal font (in the editor: of the cursor line)
  int16_t hor_mm = 0, ver_mm = 0;  // label width and height, mm
  int16_t normal = 0;              // columns of a line in the normal font (12 per inch)
  int16_t breit = 0;               // columns of a line in the wide font
  int16_t schmal = 0;              // columns of a line in the narrow font
  int16_t pica = 0;                // columns of a line in the pica font (10 per inch)
  int16_t grsp[qub_max_zln]{};     // per line: its last usable column
  int16_t schrift[qub_max_zln]{};  // per line: its font 1-7
  int16_t lgth[qub_max_zln]{};     // per line: the length it is stored with
};
// The document of the run. The names below are its fields under the names the label
// modules use.
extern QubDokument qub_dok;

extern int16_t& qub_str_zeile_max;   // qub_dok.zeile_max
extern int16_t& qub_str_spalte_max;  // qub_dok.spalte_max
extern int16_t& normal_anzsp;        // qub_dok.normal
extern int16_t& breit_anzsp;         // qub_dok.breit
extern int16_t& schmal_anzsp;        // qub_dok.schmal
extern int16_t& pica_anzsp;          // qub_dok.pica
extern int16_t (&qub_grsp_v)[qub_max_zln];          // qub_dok.grsp
extern int16_t (&qub_schr_art_v)[qub_max_zln];      // qub_dok.schrift
extern int16_t (&qub_anz_bschr_sp_v)[qub_max_zln];  // qub_dok.lgth
extern int16_t& rahmen_flag;                // qub_dok.rahmen
extern char (&qub_info_txt)[qub_info_lgth];  // qub_dok.info
extern int16_t& qub_auswnr;                 // qub_dok.auswnr
extern int16_t& qub_anz_hor_mm;             // qub_dok.hor_mm
extern int16_t& qub_anz_ver_mm;             // qub_dok.ver_mm
extern int16_t& anz_waag_qub_bhn;           // qub_dok.waag
extern int16_t& anz_senk_qub_bhn;           // qub_dok.senk
extern int16_t& qub_abstzl;                 // qub_dok.abstzl
extern int16_t& qub_abstsp;                 // qub_dok.abstsp
extern int16_t& qub_lrand;                  // qub_dok.lrand
extern int16_t& abst_qub1;                  // qub_dok.abst1
extern int16_t& abst_qub2;                  // qub_dok.abst2

extern int16_t schrift_flag;        // 1: all lines share one width (lines may be inserted, deleted)
extern int16_t qub_txtstr_lgth;     // row stride of the three buffers = schmal_anzsp, bytes
// The three buffers, qub_puffer_bytes each, line i at i * qub_txtstr_lgth. QUB1 points
// them at the buffers it reserves at start-up (qub_spplatz, qub_eintr_v, qub_verb_v).
extern uint8_t* qub_txt_v;   // the text: CP437 characters, 3 underline and 4 bold marks
extern uint8_t* qub_feld_v;  // field map: 0 plain text, k+1 a cell of placeholder k
extern uint8_t* qub_rahm_v;  // frame map: 1 the cell belongs to the frame
extern char qub_datname1[qub_namelgth];  // the label file the document came from ("" from a format)
extern char qub_datname2[qub_namelgth];  // its copy while a dialog runs; names of delete / rename
extern int16_t qub_nameflag;             // 1: qub_datname1 names the file the document came from
extern int etikett_flag;                 // 1: a label document exists
extern int16_t ext_flag;  // listing of the label chooser: 0 "*.QUB", 1 "*.GRP"

// ---- Operations ------------------------------------------------------------------

// Points the three buffers at memory of qub_puffer_bytes each; the text is blanked,
// the maps cleared.
void qub_puffer_setzen(uint8_t* txt, uint8_t* feld, uint8_t* rahm);

// A question in the label question window, answered with J or N; true for J.
bool qub_frage_jn(const char* text);
// Main-menu command: chooses a label file and loads it; 1 when a file was chosen.
int load_qub();
// Loads the label file name (a full path) into the document; 1 on success.
int lies_qub_daten(const char* name);
// Main-menu command and editor key F3: writes the document to a label file; 1 when
// it was written.
int save_qub();
// The label chooser: writes the chosen path into name (qub_namelgth bytes); 1 after a
// choice, 27 after Esc.
int qub_d_ausw(char* name);
// Main-menu command: deletes a label file; 1 when one was deleted.
int del_ausw_datei();
// Main-menu command: renames a label file; 1 when one was renamed.
int new_datei_name();
// The description of a label or group file into beschr (qub_info_lgth bytes); 1 when
// it was read, otherwise beschr is blank.
int lies_qub_beschr(const char* name, char* beschr);

// The chooser's steps, shared with the group chooser: list the label directory
// ("*.QUB" or "*.GRP" by ext_flag) with descriptions, and run the list.
namespace qub_disk {
// The label list: the file chooser's slots, the description at row 11, column 6 on 40
// cells erased in colour 15 (39 columns of text).
extern const ListChooser liste;
int lies_dat();
// 13 chosen (path in dname, qub_namelgth bytes), 15 back to the path field, 27 Esc.
int name_ausw(char* dname);
}  // namespace qub_disk

// Stored length of every line into qub_anz_bschr_sp_v; returns the size of the label
// file: 71 + 6L + the sum of the lengths.
long qub_zeilen_lgth();
// Writes the document as a label file (no dialog) beside an existing one, which it
// replaces only when complete; 0 with the DOS error number in *fehler when it fails.
int schreib_qub_datei(const char* name, int* fehler);
// Shows the label size and the file name on screen row 1 (columns 61 and 11): the
// size of the document, or the given size text.
void qub_zeige_groesse();
void qub_zeige_groesse_text(const char* text);
void qub_zeige_name(const char* name);
// Marks the frame cells in the frame map, from rahmen_flag.
void qub_rahmen_markieren();
// Rebuilds the field map from the placeholder name strings in the text.
void qub_felder_suchen();
