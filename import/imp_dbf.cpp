// The dBASE header checks, the field descriptors and the building of address
// records from dBASE records.
#include "import/imp_dbf.h"

#include "platform/bytes.h"

#include <cstring>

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
  if (k->version % 8 != 3) return 0;
  if (k->jahr > 99 || k->monat < 1 || k->monat > 12 || k->tag < 1 || k->tag > 31) return 0;
  if (k->anz_saetze < 0) return 0;
  if (k->kopf_lgth < dbf_min_kopf || k->kopf_lgth > dbf_max_kopf) return 0;
  if (k->satz_lgth < dbf_min_satz || k->satz_lgth > dbf_max_satz) return 0;
  if (!flag_ok(k->transaktion) || !flag_ok(k->verschluesselt) || !flag_ok(k->mdx)) return 0;
  return 1;
}

int dbf_felder_zahl(int kopf_lgth) { return (kopf_lgth - 33) / 32; }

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
                   int anz, const int16_t* zuordnung, uint8_t* adr) {
  for (int k = 0; k < adr_anz_felder; ++k) {
    const int m = zuordnung[k];
    if (m < 1 || m > anz) continue;
    // The field's data start behind the status byte and the fields before it.
    long von = 1;
    for (int i = 0; i < m - 1; ++i) von += lgth[i];
    const int flgth = lgth[m - 1];
    uint8_t* ziel = adr + adr_felder[k].offset;
    const int breite = adr_felder[k].anzsp;
    // Deliberate: where the descriptors add up to more than the record length, the
    // bytes beyond the record read as blanks instead of whatever lies behind the
    // record buffer.
    switch (felder[m - 1].typ) {
      case 'C':
        for (int i = 0; i < flgth && i < breite; ++i) ziel[i] = feld_byte(satz, satz_lgth, von, i);
        break;
      case 'N': {
        int i = 0;
        while (i < flgth && feld_byte(satz, satz_lgth, von, i) == ' ') ++i;
        for (int j = 0; i < flgth && j < breite; ++i, ++j) ziel[j] = feld_byte(satz, satz_lgth, von, i);
        break;
      }
      default:
        break;
    }
  }
}
