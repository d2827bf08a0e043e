// Search by one field or all fields, and the filter. A field matches when the typed
// text occurs in it (bytes compared exactly: no case or umlaut folding, the field
// taken with its full width). The field search goes through the key files first;
// the all-fields search and the filter test every record.
#pragma once
#include <cstdint>

#include "addresses/adr_file.h"
#include "addresses/entry_form.h"
#include "addresses/index_files.h"

// ---- Typed texts ------------------------------------------------------------------

// The typed search or filter texts, one per field, padded with zero bytes; cleared
// when the filter form, the field search or the all-fields search opens.
extern adr_ch f_adr_str1;
// The value form of the filter and the all-fields search: every field of f_adr_str1
// with its width (BRIEFANREDE limited to 18) and its cell on the screen.
extern ptr_ch f_adr_ptr1[adr_anz_felder];

// Significant length of a typed text: the position after its last byte that is
// neither a blank nor a zero byte, 0 when nothing was typed (cells).
extern int16_t anz_bschr_sp[adr_anz_felder];       // the filter's lengths
extern int16_t such_anz_bschr_sp[adr_anz_felder];  // the searches' own lengths

// 1: the filter test ignores case, umlauts included (köln passes Köln); 0 (at
// program start): bytes compared exactly, as the filter form leaves it.
extern int filter_gross_klein_egal;

// Condition mode: 0 one field with a text must match, 1 all of them must.
extern int bed_flag;       // the filter's mode (0 at program start)
extern int such_bed_flag;  // the all-fields search's mode (0 at program start)
inline constexpr int bed_lgth = 38;      // bytes of a mode text, NUL included
extern const char bed_v[2][bed_lgth];    // the two mode texts, shown at row 28, column 8
inline constexpr int bed_zl = 28, bed_sp = 8;  // cell of the mode text
inline constexpr int bed_del_lgth = 30;        // cells cleared before the other text

// ---- The search-criterion menu -------------------------------------------------------

inline constexpr int such_max_feldnr = 4;  // last index of the search menu
inline constexpr int such_alle = 4;        // criterion "ALLE FELDER"
inline constexpr s_ch such1[such_max_feldnr + 1] = {
    // key  label           lg  row col flag mark
    {'1', "FIRMA", 5, 4, 22, 1, 38},
    {'2', "NAME/VORNAME", 12, 5, 22, 1, 38},
    {'3', "POSTLEITZAHL", 12, 6, 22, 1, 38},
    {'4', "WOHNORT", 7, 7, 22, 1, 38},
    {'5', "ALLE FELDER", 11, 8, 22, 1, 38},
};
static_assert(sizeof such1 / sizeof such1[0] == such_max_feldnr + 1);
// The field each key-file criterion searches (NAME/VORNAME: NAME, and VORNAME besides).
inline constexpr int such_feldnr[such_alle] = {feld_firma, feld_name, feld_plz1, feld_wohnort1};

// Cells of the field search inside the search window.
inline constexpr int such_zl = 10, such_sp = 22;     // label of the text (NAME: row 10, VORNAME: row 11)
inline constexpr int such_name_sp = 34;              // column of the NAME and VORNAME texts

// The search and the filter draw in the windows of the program's configuration
// (adr_konfig.h).

// ---- Operations ------------------------------------------------------------------------

// The search dialog: menu, text, scan, "Weitersuchen ? (J/N)". 1 when the user stopped
// at a hit (then the current entry, drawn in the form), 0 otherwise (the previous
// current entry shown again).
int suche_daten();
// The search-criterion menu; returns Esc (27) or F8 (66), the choice in ausw_nr1.
int such_ausw();
// Search in field feldnr (0 FIRMA, 2 NAME with VORNAME, 5 PLZ, 6 WOHNORT) through the
// key file of ausw_nr1; result as suche_daten. The search window is open.
int suche_ausw_felder(int feldnr);
// 1 when the typed text of field feldnr (the first name, VORNAME) matches that field
// of the current record.
int check_vorname(int feldnr);
// Search over all fields; result as suche_daten.
int suche_alle_felder();
// The key file of ausw_nr1 for reading; 0 after "Fehler beim Daten lesen".
int oeffne_such();
// Entry eintrag_nr's 6-byte primary key into strv1; 0 after "Fehler beim Laden der
// Daten" (the file is closed then). A key beyond the end leaves strv1 as it was.
int lies_such(int eintrag_nr, uint8_t* strv1);
void schliesse_such();
// The filter form: 1 when ended with F8 and at least one text was typed, 0 otherwise.
int filter_inp();
// 1 when the current record adr_str1 passes the filter of the last filter_inp.
int check_filter();
