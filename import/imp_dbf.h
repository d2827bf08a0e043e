// The dBASE III file as the import program reads it: the 32-byte header with its
// checks, the field descriptors, the field type names, the target fields of the
// address record, the rule which field may go to which target, and the building of
// an address record from one dBASE record.
#pragma once
#include <cstdint>

#include "addresses/adr_file.h"
#include "import/imp_zeichen.h"

inline constexpr int dbf_kopf_lgth = 32;  // bytes of the file header
inline constexpr int dbf_feld_lgth = 32;  // bytes of one field descriptor
inline constexpr int dbf_name_lgth = 11;  // bytes of a field name (padded with NUL)
inline constexpr uint8_t dbf_feld_ende = 0x0D;   // ends the list of field descriptors
inline constexpr uint8_t dbf_gueltig = ' ';      // status byte of a valid record

// Accepted header values.
inline constexpr int dbf_min_kopf = 65, dbf_max_kopf = 8193;  // header length, bytes
inline constexpr int dbf_min_satz = 2, dbf_max_satz = 4000;   // record length, bytes
inline constexpr int dbf_max_felder = (dbf_max_kopf - 33) / 32;  // 255 fields

// The header fields the program uses.
struct dbf_kopf {
  uint8_t version;        // byte 0; modulo 8 it is 3 for dBASE III
  uint8_t jahr, monat, tag;  // date of the last update, year since 1900
  int32_t anz_saetze;     // number of records
  int16_t kopf_lgth;      // header length, bytes: the first record starts there
  int16_t satz_lgth;      // record length, bytes, status byte included
  uint8_t transaktion;    // incomplete-transaction flag
  uint8_t verschluesselt; // encryption flag
  uint8_t mdx;            // index flag
  uint8_t ldid;           // language-driver byte: the code page of the text (0 none)
};

// One field descriptor.
struct dbf_feld {
  char name[dbf_name_lgth + 1];  // NUL-terminated
  uint8_t typ;                   // type letter: C N D L F M ...
  uint8_t lgth;                  // length, bytes
  uint8_t dez;                   // decimal places
};

// Reads the header from its 32 bytes into *k; 1 when it passes every check of a
// dBASE III header, 0 when the file is no such file.
int dbf_kopf_pruefen(const uint8_t* b, dbf_kopf* k);
// Number of fields a header length stands for.
int dbf_felder_zahl(int kopf_lgth);
// 1 when a record of satz_lgth bytes holds exactly the status byte and the anz
// fields, 0 when the record length and the descriptors disagree.
int dbf_satz_passt(const dbf_feld* felder, int anz, int satz_lgth);
// Reads one field descriptor from its 32 bytes.
void dbf_feld_lesen(const uint8_t* b, dbf_feld* f);
// The name of a field type as the user sees it ("Zeichen", ..., "unbekannt").
const char* dbf_typ_name(uint8_t typ);

// A target field: a field of the address record as the mapping shows it.
struct ziel_feld {
  const char* name;  // as shown in the target list
  int16_t breite;    // width, bytes
  char typ;          // type letter
};
inline constexpr ziel_feld ziel_v[adr_anz_felder] = {
    // name            width  type
    {"FIRMA", 25, 'C'},
    {"ZUSATZ", 30, 'C'},
    {"NAME", 20, 'C'},
    {"VORNAME", 15, 'C'},
    {"STRASSE", 20, 'C'},
    {"PLZ", 8, 'C'},
    {"WOHNORT", 20, 'C'},
    {"ANREDE", 18, 'C'},
    {"BRIEFANREDE", 30, 'C'},
    {"TELEFON-NR.", 18, 'C'},
    {"TELEFAX", 18, 'C'},
    {"KUNDEN-NR.", 12, 'C'},
    {"BERUF", 20, 'C'},
    {"GRUPPE", 25, 'C'},
    {"STICHWORT", 25, 'C'},
    {"KONTO-NR.", 10, 'N'},
    {"BANKLEITZAHL", 8, 'N'},
    {"BANK", 40, 'C'},
    {"BEMERKUNG", 50, 'C'},
};
static_assert(sizeof ziel_v / sizeof ziel_v[0] == adr_anz_felder);
static_assert([] {
  for (int i = 0; i < adr_anz_felder; ++i)
    if (ziel_v[i].breite != adr_felder[i].anzsp) return false;
  return true;
}(), "the targets are the fields of the address record");

// Whether a field of type dbf_typ may go to a target of type ziel_typ: nullptr when
// it may, otherwise the message that refuses it.
const char* zuordnung_fehler(uint8_t dbf_typ, char ziel_typ);

// Builds the address record adr (adr_lgth bytes, blanks beforehand) from the dBASE
// record satz of satz_lgth bytes with anz fields: target k takes dBASE field
// zuordnung[k] (1-based, 0 = none). Bytes of a field that lie beyond the record
// read as blanks. The text of C and N fields is converted from code page kod into
// code page 437 (kodierung::roh copies the bytes); *geaendert (when given) counts
// the target fields in which a character had to be replaced by its nearest.
void satz_umsetzen(const uint8_t* satz, int satz_lgth, const dbf_feld* felder, const int16_t* lgth,
                   int anz, const int16_t* zuordnung, uint8_t* adr, kodierung kod = kodierung::roh,
                   long* geaendert = nullptr);
