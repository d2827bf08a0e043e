// The address record, the address file ".ADR" with its header and fixed records,
// the four key files ".ID1"-".ID4", and the operations that create, load, read,
// write and compact them. Exactly one record is held in memory (adr_str1); every
// access opens the file, reads or writes by entry number and closes it again.
#pragma once
#include <array>
#include <cstdint>

// ---- The address record ---------------------------------------------------------

inline constexpr int adr_lgth = 412;      // bytes of one record
inline constexpr int adr_anz_felder = 19; // fields of a record, numbered 0-18
using adr_ch = std::array<uint8_t, adr_lgth>;  // 19 blank-padded CP437 fields, no terminator

// Field numbers, in record order.
enum adr_feldnr : int {
  feld_firma, feld_zusatz, feld_name, feld_vorname, feld_strasse1, feld_plz1, feld_wohnort1,
  feld_anrede, feld_brf_anrede, feld_telefon, feld_telefax, feld_kundnr, feld_beruf,
  feld_gruppe, feld_stichw, feld_konto, feld_blz, feld_bank, feld_bemerk,
};

// One field of the record: where it lies, how wide it is, what the user calls it.
struct adr_feld {
  int16_t offset;     // bytes from the start of the record
  int16_t anzsp;      // width, bytes
  const char* label;  // the field's name on screen
};

inline constexpr adr_feld adr_felder[adr_anz_felder] = {
    // offset  width  label
    {0, 25, "FIRMA"},
    {25, 30, "ZUSATZ"},
    {55, 20, "NAME"},
    {75, 15, "VORNAME"},
    {90, 20, "STRASSE"},
    {110, 8, "PLZ"},
    {118, 20, "WOHNORT"},
    {138, 18, "ANREDE"},
    {156, 30, "BRIEFANREDE"},
    {186, 18, "TELEFON-NR."},
    {204, 18, "TELEFAX"},
    {222, 12, "KUNDEN-NR."},
    {234, 20, "BERUF"},
    {254, 25, "GRUPPE"},
    {279, 25, "STICHWORT"},
    {304, 10, "KONTO-NR."},
    {314, 8, "BANKLEITZAHL"},
    {322, 40, "BANK"},
    {362, 50, "BEMERKUNG"},
};
static_assert(sizeof adr_felder / sizeof adr_felder[0] == adr_anz_felder);
static_assert([] {
  int at = 0;
  for (const adr_feld& f : adr_felder) {
    if (f.offset != at) return false;
    at += f.anzsp;
  }
  return at == adr_lgth;
}(), "the fields fill the record without gaps");

// A field of a record in memory: its first byte and its width (the pair of such_ch).
struct such_ch {
  uint8_t* ptr;   // first byte of the field inside adr_str1
  int16_t anzsp;  // width, bytes
};

// ---- The address file -------------------------------------------------------------

inline constexpr int adr_kopf_lgth = 803;     // header bytes; record n at 803 + (n-1)*412
inline constexpr int inh_length = 41;         // opaque header block, bytes
inline constexpr int stichw_minnr = 0;        // first group-name / keyword entry
inline constexpr int stichw_maxnr = 14;       // last group-name / keyword entry
inline constexpr int stichw_anzsp = 25;       // bytes per group-name / keyword entry
inline constexpr int16_t kl_eintrnr = 1;      // lowest entry number
inline constexpr int16_t gr_eintrnr = 10000;  // highest allowed entry number
inline constexpr int16_t act_v_nummer = 200;  // format version written
inline constexpr int16_t min_v_nummer = 130;  // oldest version that loads
inline constexpr int adr_namelgth = 80;       // bytes of a path buffer (grfkname, datname)
inline constexpr uint16_t d_mark_pgraph = 626;               // d_mark_v, 16-byte paragraphs
inline constexpr uint32_t d_mark_bytes = d_mark_pgraph * 16u;  // d_mark_v, bytes (10016)
// Slots of the entry list s_eintrnr_v (screen/keysort.h) the program reserves: it is
// used with indices 0 to gr_eintrnr.
inline constexpr uint32_t s_eintrnr_anz = gr_eintrnr + 1u;
inline constexpr uint32_t s_eintrnr_bytes = 2u * s_eintrnr_anz;

// Key files: no header, the entry of record n at (n-1) * groesse.
struct index_feld {
  const char* ext;  // extension of the key file
  int16_t groesse;  // bytes of one entry
  int16_t feld1;    // field of the primary key (its first vergl_vindex1 = 6 bytes)
  int16_t feld2;    // field of the secondary key (its first vergl_vindex2 = 4 bytes), -1 none
};
inline constexpr int anz_index = 4;  // key files of an address file
inline constexpr const char* index_ext1 = ".ID1";
inline constexpr const char* index_ext2 = ".ID2";
inline constexpr const char* index_ext3 = ".ID3";
inline constexpr const char* index_ext4 = ".ID4";
inline constexpr index_feld index_v[anz_index] = {
    // extension   entry  primary        secondary
    {index_ext1, 6, feld_firma, -1},
    {index_ext2, 10, feld_name, feld_vorname},
    {index_ext3, 6, feld_plz1, -1},
    {index_ext4, 6, feld_wohnort1, -1},
};
static_assert(sizeof index_v / sizeof index_v[0] == anz_index);

// ---- Database state -------------------------------------------------------------

extern adr_ch adr_str1;                     // the current record
extern such_ch adr_ptr0[adr_anz_felder];    // every field of adr_str1 with its width
extern int16_t eintr_nr;                    // entry number of the current record, 1-based
extern int16_t act_gr_eintrnr;              // records in the file (highest entry number in use)
extern int16_t d_gr_eintrnr;                // the maximum entry number read from the header
extern char grfkname[adr_namelgth];         // full path of the loaded file, upper case, ".ADR"
extern char datname[adr_namelgth];          // the previous path, kept while a new one is chosen
extern int16_t dbank_flag;                  // 1 while an address file is loaded
extern int16_t nameflag;                    // 1 while grfkname names a loaded or created file
extern int16_t dat_v_nummer;                // format version read
extern int16_t dat_jahr, dat_monat, dat_tag;  // creation date from the header (year 4 digits)
extern uint8_t datei_inh[inh_length];       // opaque header block, copied on every rewrite
extern uint8_t gr_name_v[stichw_maxnr + 1][stichw_anzsp];  // the file's group names
extern uint8_t stichw_v[stichw_maxnr + 1][stichw_anzsp];   // the file's keywords
extern uint8_t* d_mark_v;                   // d_mark_bytes mark bytes by entry number: '#' or ' '
extern int act_feldnr;                      // current field of the entry form, 0-18

// Where the dialogs draw and the file name stands: the program's configuration
// (adr_konfig.h).

// ---- Operations ---------------------------------------------------------------------

// Reads record eintrag_nr into adr_str1: 1, or 0 when the file does not hold the whole
// record (adr_str1 then stays as it was) or after a DOS error (reported).
int load_eintr(int eintrag_nr);
// 1 when the last load_eintr failed because the file ends before the record's end.
extern int16_t adr_satz_fehlt;
// 1 when the loaded file holds all act_gr_eintrnr records its header counts, else 0
// (also when it cannot be opened).
int adr_datei_vollstaendig();
// For a job that reads many entries in a row and writes none (the print commands
// without a window): until adr_lesen_ende, load_eintr reads the loaded file through
// one handle opened here instead of opening it for every entry. 1, or 0 after a DOS
// error (load_eintr then opens the file itself as before).
int adr_lesen_anfang();
// Closes the handle of adr_lesen_anfang (also safe without one).
void adr_lesen_ende();
// Writes adr_str1 as record eintrag_nr and its four keys; count and header unchanged.
int save_eintr(int eintrag_nr);
// Rewrites the header of the loaded file from the database state.
int save_vorsp();
// Reads the header of the loaded file again (count, maximum, date, opaque block,
// group names, keywords), as a program does once it holds the file's lock: another
// program may have changed the file since it was loaded. The current record and
// entry number stay. 1, or 0 after the message (check_error).
int kopf_auffrischen();
// Takes an address file header's fields into the globals above, with its count and
// maximum as the caller checked them.
void adr_kopf_uebernehmen(const uint8_t* kopf, int16_t anzahl, int16_t maximum);
// Takes the exclusive lock of the loaded file for a change and reads its header
// again (kopf_auffrischen); 1, or 0 after the refusal on the message row.
int adr_aendern_anfang();
// Gives up the lock of adr_aendern_anfang.
void adr_aendern_ende();
// Dialog: creates a new, empty address file set and makes it the loaded file.
int neue_dbank();
// Dialog: lets the user choose an address file and loads its header and first record;
// 1 when loaded (dbank_flag).
int load_dbank();
// Removes the d_anz entries listed ascending in s_eintrnr_v[1..d_anz] and compacts
// the file; the key files are rebuilt.
int del_m_eintr(int d_anz);
// Reports the last DOS error, puts back the previous name while a file was loaded,
// restores the saved message row.
void check_error();
// After a complete save of a file set: a warning when the hidden backup of an old file
// could not be removed (a later save removes it).
void adr_sicherung_warnen();
// Free bytes of drive laufw (0 = A:) into *freebytes; 0, or -1 when the drive
// reports nothing.
int diskfree(int32_t* freebytes, int laufw);
// Shows the loaded file's name in the header line of the address screens.
void write_adrname();

// Replaces the extension of the path's last component by ext (".ADR", ".ID1", ...)
// within a buffer of size bytes.
void set_dat_ext(char* name, int size, const char* ext);
// The key bytes of a record (adr_lgth bytes) for key file i: index_v[i].groesse
// bytes into out.
void index_schluessel(const uint8_t* satz, int i, uint8_t* out);
