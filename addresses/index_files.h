// Key files and the sorted view: rebuilding the four key files from the records,
// reading single keys, the sort-criterion menu and the record sort, which orders
// s_eintrnr_v[1..count] by one key file, reading every key from disk.
#pragma once
#include <cstdint>

#include "addresses/adr_file.h"
#include "platform/dos.h"

// One entry of a criterion menu.
struct s_ch {
  char key;           // key character of the entry ("1", "2", ...)
  const char* label;  // the criterion's name
  int16_t lg;         // its length
  int16_t row, col;   // cell of the label
  int16_t flag;       // 1 in all entries
  int16_t mark_sp;    // cell column of the "X"
};

inline constexpr int sort_max_feldnr = 4;  // last index of the sort menu
inline constexpr int sort_unsortiert = 4;  // criterion "UNSORTIERT": entry-number order
inline constexpr s_ch sort1[sort_max_feldnr + 1] = {
    // key  label           lg  row col flag mark
    {'1', "FIRMA", 5, 6, 22, 1, 38},
    {'2', "NAME/VORNAME", 12, 7, 22, 1, 38},
    {'3', "POSTLEITZAHL", 12, 8, 22, 1, 38},
    {'4', "WOHNORT", 7, 9, 22, 1, 38},
    {'5', "UNSORTIERT", 10, 10, 22, 1, 38},
};
static_assert(sizeof sort1 / sizeof sort1[0] == sort_max_feldnr + 1);
inline constexpr int fname1_zl = 4, fname1_sp = 33;  // cell of the criterion shown in the window
inline constexpr int fname1_lgth = 15;                // cells cleared for it

extern int ausw_nr1;   // criterion: 0 FIRMA, 1 NAME/VORNAME, 2 PLZ, 3 WOHNORT, 4 UNSORTIERT
extern int sort_flag;  // 1 while s_eintrnr_v[1..count] holds an order the callers follow
extern char s_menue1;  // key character of the last sort choice ('1' after loading a file)

// The sort dialog draws in the windows of the program's configuration (adr_konfig.h).

// Rebuilds the four key files of the address file dname from its act_gr_eintrnr
// records, beside the old ones, which are replaced together only when all four are
// complete; a failure keeps the old set.
int new_index_datei(const char* dname);
// The steps of a rebuild, for the saves that replace an address file together with its
// key files (the set is committed with plat_save_commit_set, the address file first):
// Opens a save for each key file of the address file dname (s[anz_index]); 1, or 0
// with the DOS error in plat_dos_error() and none left open.
int index_neu_oeffnen(const char* dname, PlatSave* s);
// Appends the keys of anzahl records read from handle adr (at the first record) to the
// saves; 1, 0 when a key write came short, -1 on a read error (plat_dos_error()).
int index_neu_schreiben(int adr, int anzahl, PlatSave* s);
// Shows the message of a failed rebuild step r (0 short write, -1 a DOS error).
void index_neu_melden(int r);
// Opens the key file of ausw_nr1 for reading; 0 after "Fehler beim Daten lesen".
// Opens the key file of criterion nr of the loaded address file for reading; the
// handle, or -1 after "Fehler beim Daten lesen".
int oeffne_index(int nr);
int oeffne_sort();
// Reads entry eintrag_nr's primary key (6 bytes) into strv1 and, for NAME/VORNAME,
// its secondary key (4 bytes) into strv2; 0 after "Fehler beim Laden der Daten".
// A key beyond the end of the file leaves the buffers as they were.
int lies_sort(int eintrag_nr, uint8_t* strv1, uint8_t* strv2);
void schliesse_sort();
// Sorts s_eintrnr_v[1..act_gr_eintrnr] by the criterion ausw_nr1; nonzero on success.
int sortiere_daten();
// The criterion menu over entries 0..anz; returns Esc (27) or F8 (66), leaves the
// choice in ausw_nr1 and its key character in *sel1.
int sort_ausw(char* sel1, int anz);
// The sort dialog: 1 when confirmed with F8 and the order is ready, 27 otherwise.
int sort_dbank();
