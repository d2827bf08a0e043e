// The dBASE header checks, the field descriptors and the building of address
// records from dBASE records.
#include "import/imp_dbf.h"

#include "platform/bytes.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* txt_nicht_moeglich = "Datenfeld zuordnen nicht m\x94glich";
constexpr const char* txt_nur_datum = "Nur Datumfeld zuordnen m\x94glich";
constexpr const char* txt_nur_logisch = "Nur logisches Feld zuordnen m\x94glich";

// Field type letters and their names.
struct typ_name {
  uint8_t typ;
  const char* name;
};
constexpr typ_name typ_namen[] = {
    // letter  name
    {'C', "Zeichen"},
    {'N', "Numerisch"},
    {'D', "Datum"},
    {'L', "Logisch"},
    {'F', "Gleitkomma"},
    {'M', "Memo"},
};
static_assert(sizeof typ_namen / sizeof typ_namen[0] == 6);
constexpr const char* txt_unbekannt = "unbekannt";

bool flag_ok(uint8_t f) { return f == 0 || f == 1; }

// Byte i of a field that starts at offset von of a record of satz_lgth bytes; a
// blank where the field runs beyond the record.
uint8_t feld_byte(const uint8_t* satz, int satz_lgth, long von, int i) {
  const long at = von + i;
  return at < satz_lgth ? satz[at] : static_cast<uint8_t>(' ');
}

}  // namespace

int dbf_kopf_pruefen(const uint8_t* b, dbf_kopf* k) {
  k->version = b[0];
  k->jahr = b[1];
  k->monat = b[2];
  k->tag = b[3];
  k->anz_saetze = get32(b + 4);
  k->kopf_lgth = get16(b + 8);
  k->satz_lgth = get16(b + 10);
  k->transaktion = b[14];
  k->verschluesselt = b[15];
  k->mdx = b[28];
  k->ldid = b[dbf_ldid_offset];
  if (k->version % 8 != 3) return 0;
  // Deliberate: the year byte counts the years since 1900 (126 for 2026), as dBASE
  // and today's writers store it, so every value 0-255 is a year; a check for two
  // digits would refuse every file written after 1999.
  if (k->monat < 1 || k->monat > 12 || k->tag < 1 || k->tag > 31) return 0;
  if (k->anz_saetze < 0) return 0;
  if (k->kopf_lgth < dbf_min_kopf || k->kopf_lgth > dbf_max_kopf) return 0;
  if (k->satz_lgth < dbf_min_satz || k->satz_lgth > dbf_max_satz) return 0;
  if (!flag_ok(k->transaktion) || !flag_ok(k->verschluesselt) || !flag_ok(k->mdx)) return 0;
  return 1;
}

int dbf_felder_zahl(int kopf_lgth) { return (kopf_lgth - 33) / 32; }

int dbf_satz_passt(const dbf_feld* felder, int anz, int satz_lgth) {
  long summe = 1;  // the status byte
  for (int i = 0; i < anz; ++i) summe += felder[i].lgth;
  return summe == satz_lgth ? 1 : 0;
}

void dbf_feld_lesen(const uint8_t* b, dbf_feld* f) {
  std::memcpy(f->name, b, dbf_name_lgth);
  f->name[dbf_name_lgth] = 0;
  f->typ = b[11];
  f->lgth = b[16];
  f->dez = b[17];
}

const char* dbf_typ_name(uint8_t typ) {
  for (const typ_name& t : typ_namen)
    if (t.typ == typ) return t.name;
  return txt_unbekannt;
}

const char* zuordnung_fehler(uint8_t dbf_typ, char ziel_typ) {
  switch (dbf_typ) {
    case 'F':
    case 'M':
      return txt_nicht_moeglich;
    case 'D':
      return ziel_typ == 'D' ? nullptr : txt_nur_datum;
    case 'L':
      return ziel_typ == 'L' ? nullptr : txt_nur_logisch;
    default:
      return nullptr;
  }
}

void satz_umsetzen(const uint8_t* satz, int satz_lgth, const dbf_feld* felder, const int16_t* lgth,
                   int anz, const int16_t* zuordnung, uint8_t* adr, kodierung kod, long* geaendert) {
  uint8_t roh[256];  // one field's bytes (a field holds at most 255)
  std::string text;
  for (int k = 0; k < adr_anz_felder; ++k) {
    const int m = zuordnung[k];
    if (m < 1 || m > anz) continue;
    // The field's data start behind the status byte and the fields before it.
    long von = 1;
    for (int i = 0; i < m - 1; ++i) von += lgth[i];
    const int flgth = lgth[m - 1];
    uint8_t* ziel = adr + adr_felder[k].offset;
    const int breite = adr_felder[k].anzsp;
    const uint8_t typ = felder[m - 1].typ;
    if (typ != 'C' && typ != 'N') continue;
    // Deliberate: where the descriptors add up to more than the record length, the
    // bytes beyond the record read as blanks instead of whatever lies behind the
    // record buffer.
    int i = 0;
    if (typ == 'N') {
      // Leading blanks are dropped, the number goes left-aligned into the target.
      while (i < flgth && feld_byte(satz, satz_lgth, von, i) == ' ') ++i;
    }
    int n = 0;
    for (; i < flgth; ++i) roh[n++] = feld_byte(satz, satz_lgth, von, i);
    if (typ == 'N') {
      // Deliberate: a number of nothing but "*" is how several writers store an empty
      // number; it imports as a blank field rather than as stars.
      bool sterne = n > 0;
      for (int j = 0; j < n && sterne; ++j) sterne = roh[j] == '*' || roh[j] == ' ';
      if (sterne) continue;
    }
    if (kod == kodierung::roh) {
      for (int j = 0; j < n && j < breite; ++j) ziel[j] = roh[j];
      continue;
    }
    // Deliberate: text in another code page than 437 is converted (the language-driver
    // byte or the ".cpg" file name it), so that umlauts arrive as umlauts.
    text.clear();
    if (nach_437(kod, roh, static_cast<size_t>(n), &text) > 0 && geaendert != nullptr) ++*geaendert;
    for (size_t j = 0; j < text.size() && j < static_cast<size_t>(breite); ++j) ziel[j] = static_cast<uint8_t>(text[j]);
  }
}
