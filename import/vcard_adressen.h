// Addresses as vCards (versions 2.1, 3.0 and 4.0): reading the cards of a file into
// address records with the reports and code-page handling of the CSV import, and
// writing address records out as vCard 4.0. Pure text work: the files are read and
// written by the caller.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/csv_adressen.h"

// The longest logical line of a card (folded lines joined), bytes; a card with a
// longer one is left out and reported.
inline constexpr size_t vcard_max_zeile = 64 * 1024;
// The octets of a line written before it is folded.
inline constexpr size_t vcard_falt_breite = 75;

// Whether the text is a vCard file: its first line that is not blank (after a UTF-8
// byte-order mark) is BEGIN:VCARD.
bool vcard_erkennen(std::string_view daten);

// Builds the address records of a vCard file's bytes: one card a person, N (name,
// first name, honorific), FN where there is no N, ORG (firm, department to ZUSATZ),
// ADR and TEL by their types (business before home, or home with v.privat; a
// preferred one first), TITLE, NOTE, CATEGORIES to GRUPPE, EMAIL to BEMERKUNG where
// that is empty, the suite's own X-KORVANT- fields. Properties not used are named in
// e->nicht_uebernommen; a card without END:VCARD, lines outside a card and lines that
// cannot be read are left out with a line in e->hinweise each (e->ausgelassen). 1, or
// 0 with *fehler (not a vCard file, binary data, UTF-16, empty).
int vcard_import(std::string_view daten, const csv_vorgaben& v, csv_ergebnis* e, std::string* fehler);

// Appends anz records (adr_lgth bytes each) as vCard 4.0: UTF-8, CRLF, lines folded at
// vcard_falt_breite octets, every field in a property the importer reads back.
void vcard_export(const uint8_t* saetze, size_t anz, std::string* aus);
