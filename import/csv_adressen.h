// Addresses as CSV text (RFC 4180): reading the rows of a CSV file, detecting its
// separator and code page, mapping its header names to the 19 address fields,
// building address records with every cut field reported; and writing address
// records out as CSV again. Pure text work: the files are read and written by the
// caller.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addresses/adr_file.h"
#include "import/imp_zeichen.h"

// One row of a CSV file.
struct csv_zeile {
  long nr;                          // line of the file where the row starts, 1-based
  long bis = 0;                     // line where it ends (a quoted line break inside)
  std::vector<std::string> felder;  // its fields, quotes removed, bytes as in the file
  std::vector<uint8_t> zitiert;     // per field: 1 when it stood in quotes
};

// Splits text into rows by RFC 4180: fields separated by trenn, quoted fields with
// "" for a quote and with separators and line breaks inside, lines ended by CRLF or
// LF. Blank lines give no row. 1, or 0 with *fehler (a quote left open).
int csv_lesen(std::string_view text, char trenn, std::vector<csv_zeile>* zeilen, std::string* fehler);
// The separator of a header line: the most frequent of ";", "," and tab outside
// quotes (";" before "," before tab when equal), "," when none occurs.
char csv_trenn_erkennen(std::string_view kopfzeile);
// The code page of a text: UTF-8 when it starts with the UTF-8 byte-order mark
// (*bom = 3) or is well-formed UTF-8 throughout, else CP1252, as spreadsheets on
// German systems write it.
kodierung csv_kodierung_erkennen(std::string_view text, size_t* bom);

// The address field (0-18) a column header or a field name on the command line
// stands for: the suite's field names and the usual German and English headers
// (Firma/Company, Nachname/Last Name, PLZ/Zip, Ort/City ...) with the header sets of
// the contacts exports of the common mail and address programs ("Straße
// geschäftlich", "Business Postal Code", "Address 1 - City", "Work ZipCode" ...),
// compared without case, blanks and punctuation, umlauts as ae/oe/ue; csv_hausnummer
// for a house-number column (it goes behind the street), -1 for none. kopf is code
// page 437. *art (may be null) says which address of a contact the column belongs to.
inline constexpr int csv_hausnummer = -2;
// A column that says which kind an address is ("Address 1 - Type": Work, Home).
inline constexpr int csv_adresstyp = -3;
enum class csv_art : uint8_t {
  neutral,       // the one address of a plain list
  geschaeftlich, // the business address (Business, Work, geschäftlich, dienstlich)
  privat,        // the home address (Home, privat)
  weitere,       // another address (Other, Weitere, Address 2)
  schwach,       // a general name ("Name") that serves only when nothing closer is there
};
int csv_feld_nummer(std::string_view kopf, csv_art* art = nullptr);

// What the import is told on the command line.
struct csv_vorgaben {
  char trenn = 0;                     // separator; 0: detected
  bool kod_gesetzt = false;           // kod given, else detected
  kodierung kod = kodierung::utf8;    // code page of the file
  std::vector<std::string> spalten;   // "FELD=SPALTE" pairs: column by name or number;
                                      // "FELD=" leaves the field out
  bool privat = false;                // the home address before the business address
};

// What an import found and built.
struct csv_ergebnis {
  char trenn = ';';                      // separator used
  kodierung kod = kodierung::utf8;       // code page used
  int spalte_v[adr_anz_felder];          // column of each field (0-based), -1 none
  int ersatz_v[adr_anz_felder];          // column taken where that one is empty in a row
                                         // (the home address of a contact without a
                                         // business one), -1 none
  int hausnr_spalte = -1;                // column of the house number, -1 none
  int typ_spalte[2] = {-1, -1};          // columns of the kind (Work, Home) of the address
                                         // in front and of its stand-in, -1 none
  std::vector<std::string> nicht_uebernommen;  // headers of the columns left out (UTF-8)
  std::vector<adr_ch> saetze;            // the records, in the order of the rows
  std::vector<std::string> hinweise;     // one line per cut or changed field (UTF-8)
  long gekuerzt = 0;                     // fields cut to their width
  long geaendert = 0;                    // fields with characters code page 437 lacks
  long leer = 0;                         // rows without any value, left out
  long ausgelassen = 0;                  // rows or values left out (reported in hinweise)
};

// Builds the address records of a CSV file's bytes. 1, or 0 with *fehler: German
// (UTF-8) saying what is wrong (no header, no column for the address itself with the
// file's columns and the --spalten line to use, an unknown field or column in the
// pairs, binary data, a quote left open). Values beyond the header's columns and rows
// that a quote ran together are left out with a line in hinweise each (ausgelassen).
int csv_import(std::string_view daten, const csv_vorgaben& v, csv_ergebnis* e, std::string* fehler);

// Puts the value (bytes in code page k) into field f of the record, converted to code
// page 437 and cut to the field's width, each replaced character and each cut
// reported in e->hinweise under the line number zeile. false (nothing done) when the
// value is empty. The vCard reader builds its records the same way.
bool csv_feld_setzen(adr_ch* satz, int f, std::string_view wert, kodierung k, long zeile, csv_ergebnis* e);
// The text of the file for the user, in UTF-8 (each byte as its code page gives it).
std::string csv_als_utf8(kodierung k, std::string_view s);
// The prefix check of an import: UTF-16 refused, the code page detected (or as given)
// and a byte-order mark dropped, binary data and an empty text refused. 1, or 0 with
// *fehler.
int csv_text_pruefen(std::string_view* daten, const csv_vorgaben& v, kodierung* kod, std::string* fehler);

// Appends one CSV line of the fields (quoted where they hold the separator, a quote
// or a line break), ended by CRLF.
void csv_zeile_schreiben(const std::vector<std::string>& felder, char trenn, std::string* aus);
// Appends the CSV text of anz records (adr_lgth bytes each, one after the other): a
// header of the 19 field names, then each record's fields without trailing blanks, in
// code page kod. Returns how many fields held characters kod lacks. tabelle: for a
// spreadsheet, every value that a spreadsheet would take for a formula (one starting
// with =, +, -, @, a tab or a CR) gets a leading apostrophe so that it stays text.
long csv_export(const uint8_t* saetze, size_t anz, char trenn, kodierung kod, std::string* aus, bool tabelle = false);
// The value as a spreadsheet keeps it as text: an apostrophe before =, +, -, @, tab, CR.
std::string csv_als_text(std::string_view wert);

// The text of a code page 437 field for the user: trailing blanks dropped, UTF-8.
std::string csv_anzeige(const uint8_t* feld, int breite);
