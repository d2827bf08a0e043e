// The printer driver table, the configuration file DRUCK.CNF, the driver files
// <name>.PRN, the driver chooser and the driver editor.
#pragma once
#include <array>
#include <cstdint>

#include "screen/menus.h"

inline constexpr int anz_st_bytes = 234;   // codes of the control sequences
inline constexpr int anz_zln_bytes = 4;    // page values
inline constexpr int trb_info_lgth = 31;   // description with its NUL, bytes
inline constexpr int trb_file_lgth = 9;    // name part with its NUL, bytes (= DRUCK.CNF)
inline constexpr int trb_datei_lgth = 509; // size of a driver file, bytes
inline constexpr int16_t trb_param = 999;  // code: the numeric parameter
inline constexpr int16_t trb_ende = 1000;  // code: end of a sequence shorter than its slot
inline constexpr int max_trb_dateien = 199;  // driver files the chooser lists at most

// Slots of drck_st_zchn: index of the first code of a function.
inline constexpr int slot_reset = 0, slot_10zoll = 6, slot_12zoll = 12, slot_schmal_ein = 18,
                     slot_schmal_aus = 24, slot_breit_ein = 30, slot_breit_aus = 36,
                     slot_fett_ein = 42, slot_fett_aus = 48, slot_doppel_ein = 54,
                     slot_doppel_aus = 60, slot_ustr_ein = 66, slot_ustr_aus = 72,
                     slot_nlq_ein = 78, slot_nlq_aus = 84, slot_umriss_ein = 90,
                     slot_umriss_aus = 96, slot_dhoch_ein = 102, slot_dhoch_aus = 114,
                     slot_mikro_ein = 126, slot_mikro_aus = 132, slot_hoch_ein = 138,
                     slot_hoch_aus = 144, slot_tief_ein = 150, slot_tief_aus = 156,
                     slot_slaenge = 162, slot_li_rand = 168, slot_re_rand = 174,
                     slot_rand = 180, slot_grfk_zsatz = 186, slot_6zln = 192, slot_8zln = 198,
                     slot_grfk_dpi = 204, slot_grfk_zlabst = 216, slot_grfk_links = 222,
                     slot_grfk_daten = 228;

// One function of the table: its slot, its number of codes and the editor's label.
struct trb_funktion {
  int16_t slot;
  int16_t anz;
  const char* label;  // code page 437
};
// 36 functions; the two 12-code functions and the resolution take two editor rows
// each, 39 rows in all.
inline constexpr int anz_trb_funktionen = 36;
extern const std::array<trb_funktion, anz_trb_funktionen> trb_funktionen;  // the editor's rows, in order
// Labels of the four page values (code page 437).
extern const std::array<const char*, anz_zln_bytes> trb_zln_labels;

extern int16_t drck_st_zchn[anz_st_bytes];   // codes: 0..255 a byte, 999 parameter, 1000 end
extern int16_t drck_zln_zchn[anz_zln_bytes]; // page values (lines); 1000 = not set
extern int16_t drucker_typ;                  // printer type 1..5
extern int16_t laenge_endl, maxdrckzl_endl;      // continuous paper: lines per page, text lines
extern int16_t laenge_einzel, maxdrckzl_einzel;  // single sheet: lines per page, text lines
extern char trb_info_txt[trb_info_lgth];     // description of the driver
extern char treiber_file[trb_file_lgth];     // name part of the current driver file
extern char treiber_bs_name[20];             // its display form: NAME.PRN
extern char drck_st_v[anz_st_bytes][4];      // editing form of the codes
extern char drck_zln_v[anz_zln_bytes][4];    // editing form of the page values
extern char trb_pfad[dname_lgth];            // path the driver chooser chose

// The driver dialogs draw in the windows of the program's configuration
// (druck_konfig.h).

// Start-up: loads the driver named by DRUCK.CNF; 1 on success.
int load_anf_treiber();
// Lets the user choose a driver file and loads it; DRUCK.CNF then names it. 1 when loaded.
int load_ausw_treiber();
// The driver editor: 1 edits the current driver, 2 starts a new one with empty cells.
void steuer_zchn(int flag);
// Writes the edited driver (asks for name and description); 1 when written.
int save_treiber(int flag);
// Asks for the printer type (keys A..E) into drucker_typ.
void auswahl_drtyp();
// The driver chooser: 1 after a choice (path in trb_pfad), 27 after Esc, 0 without drivers.
int treiber_d_ausw();
// The chooser's steps: the directory (current drive and directory), the description
// of one file (trb_info_lgth bytes into beschr; 1 when read), the listing of "*.PRN"
// with descriptions (1 when files were found), and the list itself (13 chosen, 27 Esc).
void first_trb_dir();
int lies_trb_beschr(const char* name, char* beschr);
int lies_dat2();
int name_ausw2();

// Reads a driver file into the table, checking its size, description and type; the
// table keeps its contents when the file is refused. 1 on success, 0 after the message.
int lies_treiber_datei(const char* pfad);
// The driver file at pfad as the driver in use, without a screen (the command-line
// programs): the table, its name, the page values and the printer type, as the start-up
// takes the driver DRUCK.CNF names. Result as lies_treiber_datei (-1: not openable).
int treiber_uebernehmen(const char* pfad);
// Writes the table as a driver file; 1 on success, 0 after the message.
int schreib_treiber_datei(const char* pfad);
// Writes DRUCK.CNF naming treiber_file; 1 on success.
int schreib_druck_cnf();
// The editing form from the codes, and the codes from the editing form.
void codes_in_text();
void text_in_codes();
