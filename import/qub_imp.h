// QUB_IMP: appends the records of a dBASE III file to an address file. The main
// screen with the dBASE field list and the target list, the loaders of the address
// file and of the dBASE file, the structure display, the mapping screen and the
// transfer. The address file's header and record buffer are the database state of
// adr_file.h (grfkname, act_gr_eintrnr, adr_str1, ...).
#pragma once
#include <cstdint>

#include "addresses/adr_file.h"
#include "import/imp_dbf.h"

inline constexpr int16_t imp_min_v_nummer = 120;  // oldest address file version accepted

// The mapping: per target field 0 (none) or the number of a dBASE field (1-based).
extern int16_t zuordnung_v[adr_anz_felder];

// The dBASE file in memory.
extern char dbf_name[adr_namelgth];  // full path, upper case, ".DBF"
extern int16_t dbf_flag;             // 1 while a dBASE file is loaded
extern dbf_kopf dbf_kopf_v;          // its header
extern int dbf_anz_felder;           // its number of fields
extern dbf_feld* dbf_felder_v;       // its field descriptors (dbf_anz_felder)
extern int16_t* feld_lgth_v;         // the field lengths (dbf_anz_felder), bytes
extern uint8_t* dbf_satz_v;          // one record (dbf_kopf_v.satz_lgth bytes)
extern kodierung dbf_kodierung;      // code page of its text: the ".cpg" file, else the
                                     // language-driver byte, else roh (bytes copied)

// The program: main screen and its keys until E ends it.
[[noreturn]] void qub_imp_main();
// Draws the main screen with both boxes (lists empty).
void haupt_bild();

// Chooses and loads the target address file; 1 when loaded, 0 on failure, another
// value when the chooser was cancelled.
int adr_datei_laden();
// Loads the address file named in grfkname (the part after the chooser); the old
// name in datname comes back when the file cannot be opened.
int adr_kopf_laden();
// Chooses and loads a dBASE file's header and field descriptors; results as above.
int dbf_datei_laden();
// Loads the dBASE file named in dbf_name (the part after the chooser).
int dbf_kopf_laden();
// The code page a ".cpg" file beside the dBASE file dbf_pfad names, else the one
// of the language-driver byte ldid, else kodierung::roh.
kodierung dbf_kodierung_finden(const char* dbf_pfad, uint8_t ldid);
// Shows every field descriptor of the loaded dBASE file, 9 to a screen.
int dbf_struktur();
// The mapping screen; F3 starts the transfer.
int daten_zuordnen();
// Appends the valid dBASE records to the address file; 1 when all were processed
// (or did not fit behind entry 10,000, which it reports), 0 after an error or when
// the file holds fewer records than its header counts.
int daten_uebertragen();
// Writes the record count into the address file's header.
int anzahl_speichern();
// Reads the count word of the loaded address file's header into act_gr_eintrnr;
// 1, or 0 after the DOS error text.
int anzahl_lesen();

// Draws the dBASE field list / the target list from entry anf (0-based) on.
void dbf_liste_zeigen(int anf);
void ziel_liste_zeigen(int anf);
