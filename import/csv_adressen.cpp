// CSV rows, header names and address records, in and out.
#include "import/csv_adressen.h"

#include "platform/bytes.h"

#include <algorithm>
#include <cstring>

namespace {

// Header names and the field each stands for, written as csv_feld_nummer compares
// them: lower case, letters and digits only, umlauts as ae/oe/ue, ß as ss; with the
// address of a contact the column belongs to (the contacts exports name a business,
// a home and another address).
struct kopf_name {
  const char* name;
  int feld;
  csv_art art;
};
constexpr csv_art N = csv_art::neutral, G = csv_art::geschaeftlich, P = csv_art::privat, W = csv_art::weitere,
                  S = csv_art::schwach;
constexpr kopf_name kopf_namen[] = {
    // name                       field            address
    {"firma", feld_firma, N},         {"company", feld_firma, N},       {"companyname", feld_firma, N},
    {"unternehmen", feld_firma, N},   {"organisation", feld_firma, N},  {"organization", feld_firma, N},
    {"firmenname", feld_firma, N},    {"organization1name", feld_firma, N}, {"organizationname", feld_firma, N},
    {"zusatz", feld_zusatz, N},       {"firmenzusatz", feld_zusatz, N}, {"adresszusatz", feld_zusatz, N},
    {"abteilung", feld_zusatz, N},    {"department", feld_zusatz, N},   {"namenszusatz", feld_zusatz, N},
    {"organization1department", feld_zusatz, N}, {"organizationdepartment", feld_zusatz, N},
    {"name", feld_name, S},           {"nachname", feld_name, N},       {"lastname", feld_name, N},
    {"familienname", feld_name, N},   {"surname", feld_name, N},        {"familyname", feld_name, N},
    {"vorname", feld_vorname, N},     {"firstname", feld_vorname, N},   {"givenname", feld_vorname, N},
    {"rufname", feld_vorname, N},
    {"strasse", feld_strasse1, N},    {"str", feld_strasse1, N},        {"street", feld_strasse1, N},
    {"adresse", feld_strasse1, N},    {"address", feld_strasse1, N},    {"anschrift", feld_strasse1, N},
    {"streetaddress", feld_strasse1, N}, {"addressline1", feld_strasse1, N},
    {"strassehausnummer", feld_strasse1, N}, {"strasseundhausnummer", feld_strasse1, N},
    {"address1street", feld_strasse1, N}, {"address2street", feld_strasse1, W},
    {"businessstreet", feld_strasse1, G}, {"strassegeschaeftlich", feld_strasse1, G},
    {"workaddress", feld_strasse1, G}, {"dienstlichadresse", feld_strasse1, G},
    {"homestreet", feld_strasse1, P}, {"strasseprivat", feld_strasse1, P},
    {"homeaddress", feld_strasse1, P}, {"privatadresse", feld_strasse1, P},
    {"otherstreet", feld_strasse1, W}, {"weiterestrasse", feld_strasse1, W},
    {"plz", feld_plz1, N},            {"postleitzahl", feld_plz1, N},   {"zip", feld_plz1, N},
    {"zipcode", feld_plz1, N},        {"postalcode", feld_plz1, N},     {"postcode", feld_plz1, N},
    {"address1postalcode", feld_plz1, N}, {"address2postalcode", feld_plz1, W},
    {"businesspostalcode", feld_plz1, G}, {"postleitzahlgeschaeftlich", feld_plz1, G},
    {"workzipcode", feld_plz1, G},    {"dienstlichplz", feld_plz1, G},
    {"homepostalcode", feld_plz1, P}, {"postleitzahlprivat", feld_plz1, P},
    {"homezipcode", feld_plz1, P},    {"privatplz", feld_plz1, P},
    {"otherpostalcode", feld_plz1, W}, {"weiterepostleitzahl", feld_plz1, W},
    {"wohnort", feld_wohnort1, N},    {"ort", feld_wohnort1, N},        {"city", feld_wohnort1, N},
    {"stadt", feld_wohnort1, N},      {"town", feld_wohnort1, N},
    {"address1city", feld_wohnort1, N}, {"address2city", feld_wohnort1, W},
    {"businesscity", feld_wohnort1, G}, {"ortgeschaeftlich", feld_wohnort1, G},
    {"workcity", feld_wohnort1, G},   {"dienstlichort", feld_wohnort1, G},
    {"homecity", feld_wohnort1, P},   {"ortprivat", feld_wohnort1, P},  {"privatort", feld_wohnort1, P},
    {"othercity", feld_wohnort1, W},  {"weitererort", feld_wohnort1, W},
    {"anrede", feld_anrede, N},       {"salutation", feld_anrede, N},   {"title", feld_anrede, N},
    {"nameprefix", feld_anrede, N},
    {"briefanrede", feld_brf_anrede, N}, {"lettersalutation", feld_brf_anrede, N}, {"greeting", feld_brf_anrede, N},
    {"telefonnr", feld_telefon, N},   {"telefon", feld_telefon, N},     {"telefonnummer", feld_telefon, N},
    {"tel", feld_telefon, N},         {"phone", feld_telefon, N},       {"phonenumber", feld_telefon, N},
    {"telephone", feld_telefon, N},   {"phone1value", feld_telefon, N},
    {"businessphone", feld_telefon, G}, {"telefongeschaeftlich", feld_telefon, G},
    {"workphone", feld_telefon, G},   {"teldienstlich", feld_telefon, G},
    {"homephone", feld_telefon, P},   {"telefonprivat", feld_telefon, P}, {"telprivat", feld_telefon, P},
    {"telefax", feld_telefax, N},     {"fax", feld_telefax, N},         {"faxnummer", feld_telefax, N},
    {"faxnr", feld_telefax, N},       {"faxnumber", feld_telefax, N},
    {"businessfax", feld_telefax, G}, {"faxgeschaeftlich", feld_telefax, G},
    {"homefax", feld_telefax, P},     {"faxprivat", feld_telefax, P},
    {"kundennr", feld_kundnr, N},     {"kundennummer", feld_kundnr, N}, {"kdnr", feld_kundnr, N},
    {"customerno", feld_kundnr, N},   {"customernumber", feld_kundnr, N}, {"customerid", feld_kundnr, N},
    {"beruf", feld_beruf, N},         {"occupation", feld_beruf, N},    {"jobtitle", feld_beruf, N},
    {"position", feld_beruf, N},      {"arbeitstitel", feld_beruf, N},  {"organization1title", feld_beruf, N},
    {"organizationtitle", feld_beruf, N},
    {"gruppe", feld_gruppe, N},       {"group", feld_gruppe, N},        {"kategorie", feld_gruppe, N},
    {"category", feld_gruppe, N},     {"kategorien", feld_gruppe, N},   {"categories", feld_gruppe, N},
    {"stichwort", feld_stichw, N},    {"keyword", feld_stichw, N},      {"schlagwort", feld_stichw, N},
    {"stichwoerter", feld_stichw, N}, {"keywords", feld_stichw, N},
    {"kontonr", feld_konto, N},       {"kontonummer", feld_konto, N},   {"konto", feld_konto, N},
    {"accountnumber", feld_konto, N},
    {"bankleitzahl", feld_blz, N},    {"blz", feld_blz, N},             {"bankcode", feld_blz, N},
    {"bank", feld_bank, N},           {"bankname", feld_bank, N},       {"kreditinstitut", feld_bank, N},
    {"bemerkung", feld_bemerk, N},    {"bemerkungen", feld_bemerk, N},  {"notiz", feld_bemerk, N},
    {"notizen", feld_bemerk, N},      {"notes", feld_bemerk, N},        {"note", feld_bemerk, N},
    {"comment", feld_bemerk, N},      {"comments", feld_bemerk, N},     {"kommentar", feld_bemerk, N},
    {"hausnummer", csv_hausnummer, N}, {"hausnr", csv_hausnummer, N},   {"nr", csv_hausnummer, N},
    {"housenumber", csv_hausnummer, N}, {"streetnumber", csv_hausnummer, N},
    {"address1type", csv_adresstyp, N}, {"address1label", csv_adresstyp, N},
    {"address2type", csv_adresstyp, W}, {"address2label", csv_adresstyp, W},
};
static_assert(sizeof kopf_namen / sizeof kopf_namen[0] == 166);

constexpr const char* txt_zeile = "Zeile ";

std::string zahl(long v) { return std::to_string(v); }

// A header name in the form of kopf_namen.
std::string normal(std::string_view kopf) {
  // Expects code page 437, where 0x84 is ä and 0xE1 is ß. Characters not handled below are
  // dropped, so "Kunden-Nr." becomes "kundennr", and a header of signs alone becomes empty.
  std::string n;
  for (char ch : kopf) {
    const auto c = static_cast<uint8_t>(ch);
    if (c >= 'A' && c <= 'Z') n += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) n += static_cast<char>(c);
    else if (c == 0x84 || c == 0x8E) n += "ae";
    else if (c == 0x94 || c == 0x99) n += "oe";
    else if (c == 0x81 || c == 0x9A) n += "ue";
    else if (c == 0xE1) n += "ss";
  }
  return n;
}

// Text of the file for the user, in UTF-8.
std::string als_utf8(kodierung k, std::string_view s) {
  if (k == kodierung::utf8) return std::string(s);
  if (k != kodierung::roh && k != kodierung::cp437) {
    // Each byte as the character its code page gives it, so that a report shows the
    // value as the file holds it (the euro sign, a line break), not as converted.
    std::string u;
    // Four bytes are the longest UTF-8 sequence, so one character fits.
    char b[4];
    for (char c : s) u.append(b, static_cast<size_t>(utf8_encode(kodierung_unicode(k, static_cast<uint8_t>(c)), b)));
    return u;
  }
  // These two codings take the route through code page 437 and from there to UTF-8; the counts of
  // replaced characters do not matter for display.
  std::string t;
  (void)nach_437(k, reinterpret_cast<const uint8_t*>(s.data()), s.size(), &t);
  std::string u;
  (void)aus_437(kodierung::utf8, reinterpret_cast<const uint8_t*>(t.data()), t.size(), &u);
  return u;
}

// A value in a message line: line breaks and tabs written as \n, \r, \t.
std::string zeigbar(const std::string& s) {
  // Keeps each message on one line when a quoted value holds line breaks. Backslashes are not
  // doubled, so the result is for reading, not for converting back.
  std::string r;
  for (char c : s) {
    if (c == '\n') r += "\\n";
    else if (c == '\r') r += "\\r";
    else if (c == '\t') r += "\\t";
    else r += c;
  }
  return r;
}

// A value in a report: at most 100 characters, a longer one cut with "...", so that a
// huge value gives a line that can be read.
std::string kurz(std::string s) {
  size_t zeichen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<uint8_t>(s[i]) & 0xC0) == 0x80) continue;
    if (++zeichen > 100) {
      s.resize(i);
      s += "...";
      break;
    }
  }
  return s;
}

// Returns a view into the caller's text, which must outlive it; a text of blanks alone becomes
// empty.
std::string_view ohne_blanks_hinten(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
std::string_view ohne_blanks_vorn(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

bool ist_zahl(std::string_view s, long* v) {
  // Six digits at most keep the sum within a long; longer texts, signs and blanks make it no
  // number. v is written only on success.
  if (s.empty() || s.size() > 6) return false;
  long n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  *v = n;
  return true;
}

bool gleich_ohne_fall(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Folds only A to Z; other bytes, umlauts included, must match exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Whether the text is well-formed UTF-8 throughout.
bool utf8_gueltig(std::string_view t) {
  const auto* s = reinterpret_cast<const uint8_t*>(t.data());
  const size_t n = t.size();
  for (size_t i = 0; i < n;) {
    const uint8_t c = s[i];
    size_t folge = 0;
    // The first byte tells how many must follow. 0x80 to 0xC1 and 0xF5 to 0xFF cannot start a
    // character and end the check.
    if (c < 0x80) folge = 0;
    else if (c >= 0xC2 && c <= 0xDF) folge = 1;
    else if ((c & 0xF0) == 0xE0) folge = 2;
    else if (c >= 0xF0 && c <= 0xF4) folge = 3;
    else return false;
    if (folge > 0 && i + folge >= n) return false;  // cut at the end
    for (size_t j = 1; j <= folge; ++j)
      if ((s[i + j] & 0xC0) != 0x80) return false;
    i += folge + 1;
  }
  return true;
}

}  // namespace

namespace {

// The next row of text from *i (line *nr) into *z, its strings reused: 1 a row, 0 a
// quote left open (*fehler), -1 the end of the text. A blank line or the DOS end
// mark gives a row with no fields.
int zeile_lesen(std::string_view text, char trenn, size_t* pos, long* zeile_nr, csv_zeile* z, std::string* fehler) {
  size_t i = *pos;
  long nr = *zeile_nr;
  const size_t n = text.size();
  if (i >= n) return -1;
  z->nr = nr;
  size_t k = 0;  // fields of the row so far
  bool zitiert_irgendwo = false;
  for (;;) {  // the fields of one row
    if (z->felder.size() <= k) {
      z->felder.emplace_back();
      z->zitiert.push_back(0);
    }
    std::string& feld = z->felder[k];
    feld.clear();
    bool zitiert = false;
    if (i < n && text[i] == '"') {
      zitiert = zitiert_irgendwo = true;
      const long anfang = nr;
      ++i;
      for (;;) {
        if (i >= n) {
          *fehler = txt_zeile + zahl(anfang) + ": Anf\xC3\xBChrungszeichen ohne Ende";
          return 0;
        }
        // The text up to the next quote in one piece.
        size_t q = text.find('"', i);
        if (q == std::string_view::npos) q = n;
        const std::string_view stueck = text.substr(i, q - i);
        nr += static_cast<long>(std::count(stueck.begin(), stueck.end(), '\n'));
        feld.append(stueck);
        i = q;
        if (i >= n) continue;
        ++i;
        if (i < n && text[i] == '"') {
          feld += '"';
          ++i;
          continue;
        }
        break;
      }
    }
    // Unquoted text, or what stands behind a closing quote, up to the separator or
    // the end of the line.
    size_t bis = i;
    while (bis < n && text[bis] != trenn && text[bis] != '\n' && text[bis] != '\r') ++bis;
    feld.append(text.substr(i, bis - i));
    i = bis;
    z->zitiert[k] = zitiert ? 1 : 0;
    ++k;
    if (i < n && text[i] == trenn) {
      ++i;
      continue;
    }
    break;
  }
  z->felder.resize(k);
  z->zitiert.resize(k);
  z->bis = nr;
  if (i < n && text[i] == '\r') ++i;
  if (i < n && text[i] == '\n') ++i;
  ++nr;
  const bool leer = k == 1 && z->felder[0].empty() && !zitiert_irgendwo;
  const bool dos_ende = k == 1 && z->felder[0] == "\x1A" && i >= n;
  if (leer || dos_ende) {
    z->felder.clear();
    z->zitiert.clear();
  }
  *pos = i;
  *zeile_nr = nr;
  return 1;
}

}  // namespace

int csv_lesen(std::string_view text, char trenn, std::vector<csv_zeile>* zeilen, std::string* fehler) {
  size_t i = 0;
  long nr = 1;
  csv_zeile z;
  for (;;) {
    const int r = zeile_lesen(text, trenn, &i, &nr, &z, fehler);
    if (r == 0) return 0;
    if (r < 0) return 1;
    if (!z.felder.empty()) zeilen->push_back(z);
  }
}

char csv_trenn_erkennen(std::string_view kopfzeile) {
  long semi = 0, komma = 0, tab = 0;
  bool in_quotes = false;
  for (char c : kopfzeile) {
    // A doubled quote toggles twice and so changes nothing. Separators and line breaks within
    // quotes are passed over.
    if (c == '"') in_quotes = !in_quotes;
    if (in_quotes) continue;
    // The caller hands over the rest of the file, so the count must stop at the first line break
    // outside quotes.
    if (c == '\n') break;
    semi += c == ';';
    komma += c == ',';
    tab += c == '\t';
  }
  if (semi == 0 && komma == 0 && tab == 0) return ',';
  // Ties go to the semicolon, then the comma, then the tab: a header with one semicolon and one
  // comma is split at the semicolon.
  if (semi >= komma && semi >= tab) return ';';
  return komma >= tab ? ',' : '\t';
}

kodierung csv_kodierung_erkennen(std::string_view text, size_t* bom) {
  *bom = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    *bom = 3;
    return kodierung::utf8;
  }
  // Plain ASCII passes as UTF-8, which gives the same characters. A lone 0xFC, the ü of
  // Windows-1252, is no valid UTF-8 and leads to cp1252.
  return utf8_gueltig(text) ? kodierung::utf8 : kodierung::cp1252;
}

int csv_feld_nummer(std::string_view kopf, csv_art* art) {
  const std::string n = normal(kopf);
  if (art != nullptr) *art = csv_art::neutral;
  if (n.empty()) return -1;
  for (const kopf_name& k : kopf_namen)
    if (n == k.name) {
      if (art != nullptr) *art = k.art;
      return k.feld;
    }
  return -1;
}

int csv_text_pruefen(std::string_view* text, const csv_vorgaben& v, kodierung* kod, std::string* fehler) {
  std::string_view& daten = *text;
  if (daten.size() >= 2 && (daten.substr(0, 2) == "\xFF\xFE" || daten.substr(0, 2) == "\xFE\xFF")) {
    *fehler = "UTF-16 wird nicht gelesen: bitte in UTF-8 speichern";
    return 0;
  }
  size_t bom = 0;
  *kod = v.kod_gesetzt ? v.kod : csv_kodierung_erkennen(daten, &bom);
  if (v.kod_gesetzt && v.kod == kodierung::utf8 && daten.substr(0, 3) == "\xEF\xBB\xBF") bom = 3;
  daten.remove_prefix(bom);
  // Binary data: NUL bytes, or control codes a text file never holds (in code page
  // 437 the codes 1-31 are characters).
  long zeile = 1;
  for (size_t i = 0; i < daten.size(); ++i) {
    const auto c = static_cast<uint8_t>(daten[i]);
    if (c == '\n') ++zeile;
    const bool steuer = c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A;
    if (c == 0 || (steuer && *kod != kodierung::cp437)) {
      *fehler = "keine Textdatei (Bin\xC3\xA4rdaten in Zeile " + zahl(zeile) + ")";
      return 0;
    }
  }
  if (ohne_blanks_hinten(daten).find_first_not_of("\r\n\x1A") == std::string_view::npos) {
    *fehler = "die Datei ist leer";
    return 0;
  }
  return 1;
}

std::string csv_als_utf8(kodierung k, std::string_view s) { return als_utf8(k, s); }

int csv_import(std::string_view daten, const csv_vorgaben& v, csv_ergebnis* e, std::string* fehler) {
  *e = csv_ergebnis{};
  std::fill(std::begin(e->spalte_v), std::end(e->spalte_v), -1);
  if (!csv_text_pruefen(&daten, v, &e->kod, fehler)) return 0;
  const size_t erste = daten.find_first_not_of("\r\n");
  e->trenn = v.trenn != 0 ? v.trenn : csv_trenn_erkennen(daten.substr(erste == std::string_view::npos ? 0 : erste));
  // The header row, then the rows one by one: each is mapped as it is read (a quote
  // left open refuses the whole file all the same, as nothing is kept before the end).
  size_t pos = 0;
  long pos_nr = 1;
  csv_zeile kopf;
  do {
    const int r = zeile_lesen(daten, e->trenn, &pos, &pos_nr, &kopf, fehler);
    if (r == 0) return 0;
    if (r < 0) {
      *fehler = "die Datei ist leer";
      return 0;
    }
  } while (kopf.felder.empty());

  // The header: each column to the field its name stands for; the first column of a
  // field of each address kind wins. A field takes the column of the address in
  // front (business, or home with --privat; a plain list's one address when there
  // is neither), the next one as the stand-in for rows where it is empty.
  std::vector<int> feld_der_spalte(kopf.felder.size(), -1);
  constexpr int arten = 5;
  int spalte_art[adr_anz_felder][arten];  // the first column of each field and kind
  int zweite_art[adr_anz_felder][arten];  // the second one (an "Occupation" before the title)
  for (auto& z : spalte_art) std::fill(std::begin(z), std::end(z), -1);
  for (auto& z : zweite_art) std::fill(std::begin(z), std::end(z), -1);
  int typ_art[arten] = {-1, -1, -1, -1, -1};  // the kind column of each address
  for (size_t c = 0; c < kopf.felder.size(); ++c) {
    std::string k437;
    (void)nach_437(e->kod, reinterpret_cast<const uint8_t*>(kopf.felder[c].data()), kopf.felder[c].size(), &k437);
    csv_art art = csv_art::neutral;
    const int f = csv_feld_nummer(k437, &art);
    const auto a = static_cast<int>(art);
    if (f == csv_adresstyp) {
      int& t = typ_art[a];
      if (t < 0) t = static_cast<int>(c);
      feld_der_spalte[c] = csv_adresstyp;
    } else if (f == csv_hausnummer && e->hausnr_spalte < 0) {
      e->hausnr_spalte = static_cast<int>(c);
      feld_der_spalte[c] = csv_hausnummer;
    } else if (f >= 0 && spalte_art[f][a] < 0) {
      spalte_art[f][a] = static_cast<int>(c);
    } else if (f >= 0 && zweite_art[f][a] < 0) {
      zweite_art[f][a] = static_cast<int>(c);
    }
  }
  const csv_art folge[2][arten] = {
      {csv_art::geschaeftlich, csv_art::neutral, csv_art::privat, csv_art::weitere, csv_art::schwach},
      {csv_art::privat, csv_art::neutral, csv_art::geschaeftlich, csv_art::weitere, csv_art::schwach},
  };
  const csv_art* reihe = folge[v.privat ? 1 : 0];
  // The address (street, postcode, town) goes as a whole: one kind for all three,
  // the business and the home address standing in for each other before a plain
  // column (a contacts export's "Ort" is the office's location, not the town).
  constexpr csv_art block_folge[2][arten] = {
      {csv_art::geschaeftlich, csv_art::privat, csv_art::neutral, csv_art::weitere, csv_art::schwach},
      {csv_art::privat, csv_art::geschaeftlich, csv_art::neutral, csv_art::weitere, csv_art::schwach},
  };
  constexpr int block[] = {feld_strasse1, feld_plz1, feld_wohnort1};
  int block_art[2] = {-1, -1};
  for (int r = 0, n = 0; r < arten && n < 2; ++r) {
    const auto art = static_cast<int>(block_folge[v.privat ? 1 : 0][r]);
    bool da = false;
    for (int f : block) da = da || spalte_art[f][art] >= 0;
    if (da) block_art[n++] = art;
  }
  std::fill(std::begin(e->ersatz_v), std::end(e->ersatz_v), -1);
  for (int i = 0; i < 2; ++i) e->typ_spalte[i] = block_art[i] >= 0 ? typ_art[block_art[i]] : -1;
  for (int f = 0; f < adr_anz_felder; ++f) {
    const bool im_block = f == feld_strasse1 || f == feld_plz1 || f == feld_wohnort1;
    if (im_block) {
      e->spalte_v[f] = block_art[0] >= 0 ? spalte_art[f][block_art[0]] : -1;
      e->ersatz_v[f] = block_art[1] >= 0 ? spalte_art[f][block_art[1]] : -1;
    } else {
      for (int r = 0; r < arten; ++r)
        for (int c : {spalte_art[f][static_cast<int>(reihe[r])], zweite_art[f][static_cast<int>(reihe[r])]}) {
          if (c < 0) continue;
          if (e->spalte_v[f] < 0) e->spalte_v[f] = c;
          else if (e->ersatz_v[f] < 0) e->ersatz_v[f] = c;
        }
    }
    for (int c : {e->spalte_v[f], e->ersatz_v[f]})
      if (c >= 0) feld_der_spalte[static_cast<size_t>(c)] = f;
  }
  // The pairs of the command line replace what the names gave.
  bool adresse_genannt = false;  // a pair names the street, postcode or town
  for (const std::string& paar : v.spalten) {
    const size_t gl = paar.find('=');
    if (gl == std::string::npos) {
      *fehler = "--spalten erwartet FELD=SPALTE, nicht \"" + paar + "\"";
      return 0;
    }
    std::string f437;
    (void)nach_437(kodierung::utf8, reinterpret_cast<const uint8_t*>(paar.data()), gl, &f437);
    const int f = csv_feld_nummer(f437);
    if (f < 0) {
      *fehler = "--spalten: unbekanntes Feld \"" + paar.substr(0, gl) + "\"";
      return 0;
    }
    const std::string_view name = std::string_view(paar).substr(gl + 1);
    int spalte = -1;
    long nummer = 0;
    if (!name.empty()) {
      if (ist_zahl(name, &nummer) && nummer >= 1 && static_cast<size_t>(nummer) <= kopf.felder.size()) {
        spalte = static_cast<int>(nummer - 1);
      } else {
        for (size_t c = 0; c < kopf.felder.size() && spalte < 0; ++c)
          if (gleich_ohne_fall(als_utf8(e->kod, ohne_blanks_hinten(ohne_blanks_vorn(kopf.felder[c]))), name))
            spalte = static_cast<int>(c);
        if (spalte < 0) {
          *fehler = "--spalten: keine Spalte \"" + std::string(name) + "\" in der Kopfzeile";
          return 0;
        }
      }
    }
    int& ziel = f == csv_hausnummer ? e->hausnr_spalte : e->spalte_v[f];
    if (ziel >= 0) feld_der_spalte[static_cast<size_t>(ziel)] = -1;
    if (f >= 0) {
      if (e->ersatz_v[f] >= 0) feld_der_spalte[static_cast<size_t>(e->ersatz_v[f])] = -1;
      e->ersatz_v[f] = -1;
      if (f == feld_strasse1 || f == feld_plz1 || f == feld_wohnort1) adresse_genannt = true;
    }
    if (spalte >= 0) {
      // A column named here serves this field alone.
      const int alt = feld_der_spalte[static_cast<size_t>(spalte)];
      if (alt == csv_hausnummer) e->hausnr_spalte = -1;
      else if (alt >= 0 && e->spalte_v[alt] == spalte) e->spalte_v[alt] = -1;
      else if (alt >= 0) e->ersatz_v[alt] = -1;
      feld_der_spalte[static_cast<size_t>(spalte)] = f;
    }
    ziel = spalte;
  }
  bool eine = false;
  for (int s : e->spalte_v) eine = eine || s >= 0;
  if (!eine) {
    *fehler = "keine Kopfzeile: keine Spalte hei\xC3\x9Ft wie ein Adressfeld (FIRMA, NAME, PLZ, ...); "
              "--spalten ordnet sie zu";
    return 0;
  }
  for (size_t c = 0; c < kopf.felder.size(); ++c) {
    const std::string_view k = ohne_blanks_hinten(ohne_blanks_vorn(kopf.felder[c]));
    if (feld_der_spalte[c] == -1 && !k.empty()) e->nicht_uebernommen.push_back(als_utf8(e->kod, k));
  }
  // Labels need the address itself: a file without a street, postcode or town column
  // would give entries without one, so it is refused with its columns and the pairs
  // that would map them (a column whose name hints at the field, else a place holder).
  if (!adresse_genannt && e->spalte_v[feld_strasse1] < 0 && e->spalte_v[feld_plz1] < 0 &&
      e->spalte_v[feld_wohnort1] < 0) {
    std::string liste, paare;
    for (size_t c = 0; c < kopf.felder.size(); ++c)
      liste += (c == 0 ? "" : ", ") + std::string("\"") + zeigbar(als_utf8(e->kod, ohne_blanks_hinten(ohne_blanks_vorn(kopf.felder[c])))) + "\"";
    struct hinweis_wort {
      int feld;
      const char* teile[5];
    };
    static constexpr hinweis_wort worte[] = {
        {feld_strasse1, {"str", "address", "adress", "anschrift", nullptr}},
        {feld_plz1, {"plz", "zip", "postal", "postleitzahl", nullptr}},
        {feld_wohnort1, {"city", "ort", "stadt", "town", nullptr}},
    };
    for (const hinweis_wort& w : worte) {
      std::string spalte = "SPALTE";
      for (size_t c = 0; c < kopf.felder.size() && spalte == "SPALTE"; ++c) {
        if (feld_der_spalte[c] != -1) continue;
        std::string k437;
        (void)nach_437(e->kod, reinterpret_cast<const uint8_t*>(kopf.felder[c].data()), kopf.felder[c].size(), &k437);
        const std::string n = normal(k437);
        for (const char* const* t = w.teile; *t != nullptr; ++t)
          if (n.find(*t) != std::string::npos) {
            spalte = zeigbar(als_utf8(e->kod, ohne_blanks_hinten(ohne_blanks_vorn(kopf.felder[c]))));
            break;
          }
      }
      paare += (paare.empty() ? "" : ",") + std::string(adr_felder[w.feld].label) + "=" + spalte;
    }
    *fehler = "keine Spalte f\xC3\xBCr STRASSE, PLZ oder WOHNORT (Spalten der Datei: " + liste +
              "); zuordnen mit --spalten \"" + paare + "\" (SPALTE: Name aus der Kopfzeile oder Nummer ab 1); "
              "nichts \xC3\xBC" "bernommen";
    return 0;
  }

  // The rows.
  e->saetze.reserve(static_cast<size_t>(std::count(daten.begin(), daten.end(), '\n')));
  std::string wert;
  const size_t spalten = kopf.felder.size();
  csv_zeile r;
  for (;;) {
    const int gelesen = zeile_lesen(daten, e->trenn, &pos, &pos_nr, &r, fehler);
    if (gelesen == 0) {
      e->saetze.clear();
      return 0;
    }
    if (gelesen < 0) break;
    if (r.felder.empty()) continue;
    const auto ort_zeile = [&r]() { return r.bis > r.nr ? "Zeilen " + zahl(r.nr) + "-" + zahl(r.bis) : txt_zeile + zahl(r.nr); };
    // A quote that runs over line ends is taken only where the row it makes has the
    // header's fields and no line inside a value holds a row's separators: then a
    // value holds a line break. Otherwise a quote left open ran the following rows
    // into this one, and none of them is taken as it stands.
    if (r.bis > r.nr) {
      bool verschmolzen = r.felder.size() != spalten;
      for (size_t c = 0; c < r.felder.size() && !verschmolzen && spalten > 1; ++c) {
        const std::string& w = r.felder[c];
        if (w.find('\n') == std::string::npos) continue;
        size_t trenner = 0;
        for (char ch : w) {
          if (ch == '\n') trenner = 0;
          else if (ch == e->trenn && ++trenner + 1 >= spalten) verschmolzen = true;
        }
      }
      if (verschmolzen) {
        ++e->ausgelassen;
        e->hinweise.push_back(ort_zeile() + ": ein Anf\xC3\xBChrungszeichen schlie\xC3\x9Ft erst in Zeile " + zahl(r.bis) +
                              " und fasst " + zahl(r.bis - r.nr + 1) + " Zeilen zusammen \xE2\x80\x93 nicht \xC3\xBC" "bernommen");
        continue;
      }
    }
    if (r.felder.size() > spalten) {
      long mehr = 0;
      for (size_t c = spalten; c < r.felder.size(); ++c) mehr += ohne_blanks_hinten(ohne_blanks_vorn(r.felder[c])).empty() ? 0 : 1;
      if (mehr > 0) {
        ++e->ausgelassen;
        e->hinweise.push_back(ort_zeile() + ": " + zahl(mehr) + (mehr == 1 ? " Wert" : " Werte") +
                              " mehr als Spalten \xE2\x80\x93 nicht \xC3\xBC" "bernommen");
      }
    } else if (r.felder.size() < spalten && !(r.felder.size() == 1 && r.felder[0].empty())) {
      const long weniger = static_cast<long>(spalten - r.felder.size());
      e->hinweise.push_back(ort_zeile() + ": " + zahl(weniger) + (weniger == 1 ? " Wert" : " Werte") +
                            " weniger als Spalten (leer \xC3\xBC" "bernommen)");
    }
    const auto leer_in = [&r](int c) {
      return c < 0 || static_cast<size_t>(c) >= r.felder.size() || ohne_blanks_hinten(ohne_blanks_vorn(r.felder[static_cast<size_t>(c)])).empty();
    };
    // The stand-in address when the row's own is empty as a whole.
    // Where the row says which kind each address is (Google's "Address 1 - Type"), the
    // stand-in goes in front when it is the kind wanted and the first one is not.
    const auto art_ist = [&r](int c, std::string_view art) {
      if (c < 0 || static_cast<size_t>(c) >= r.felder.size()) return false;
      std::string t = r.felder[static_cast<size_t>(c)];
      for (char& ch : t) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
      return t.find(art) != std::string::npos;
    };
    const std::string_view gewollt = v.privat ? "home" : "work";
    const bool getauscht = art_ist(e->typ_spalte[1], gewollt) && !art_ist(e->typ_spalte[0], gewollt);
    const bool vorn_leer = leer_in(e->spalte_v[feld_strasse1]) && leer_in(e->spalte_v[feld_plz1]) &&
                           leer_in(e->spalte_v[feld_wohnort1]);
    const bool ersatz_leer = leer_in(e->ersatz_v[feld_strasse1]) && leer_in(e->ersatz_v[feld_plz1]) &&
                             leer_in(e->ersatz_v[feld_wohnort1]);
    const bool block_ersatz = getauscht ? !ersatz_leer : vorn_leer && !ersatz_leer;
    adr_ch satz;
    satz.fill(' ');
    bool etwas = false;
    for (int f = 0; f < adr_anz_felder; ++f) {
      int c = e->spalte_v[f];
      if (c < 0) continue;
      const bool im_block = f == feld_strasse1 || f == feld_plz1 || f == feld_wohnort1;
      if (im_block ? block_ersatz : (leer_in(c) && e->ersatz_v[f] >= 0)) c = e->ersatz_v[f];
      if (c < 0) continue;
      const auto cs = static_cast<size_t>(c);
      std::string_view roh = cs < r.felder.size() ? std::string_view(r.felder[cs]) : std::string_view();
      // Blanks around an unquoted value are the file's layout, not the value.
      if (cs < r.felder.size() && r.zitiert[cs] == 0) roh = ohne_blanks_vorn(roh);
      roh = ohne_blanks_hinten(roh);
      wert.assign(roh);
      const auto h = static_cast<size_t>(e->hausnr_spalte);
      if (f == feld_strasse1 && e->hausnr_spalte >= 0 && h < r.felder.size()) {
        const std::string_view nr = ohne_blanks_hinten(ohne_blanks_vorn(r.felder[h]));
        if (!nr.empty()) wert += (wert.empty() ? "" : " ") + std::string(nr);
      }
      if (csv_feld_setzen(&satz, f, wert, e->kod, r.nr, e)) etwas = true;
    }
    if (!etwas) {
      ++e->leer;
      continue;
    }
    e->saetze.push_back(satz);
  }
  return 1;
}

bool csv_feld_setzen(adr_ch* satz, int f, std::string_view wert, kodierung k, long zeile, csv_ergebnis* e) {
  if (wert.empty()) return false;
  std::string text;
  const int ersetzt = nach_437(k, reinterpret_cast<const uint8_t*>(wert.data()), wert.size(), &text);
  const auto breite = static_cast<size_t>(adr_felder[f].anzsp);
  // The reports are made only where there is one: this runs for every value.
  const auto ort = [&]() { return txt_zeile + zahl(zeile) + ", " + adr_felder[f].label + ": "; };
  if (ersetzt > 0) {
    ++e->geaendert;
    e->hinweise.push_back(ort() + "Zeichen ersetzt, \"" + kurz(zeigbar(als_utf8(k, wert))) + "\" wird \"" +
                          kurz(csv_anzeige(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()))) +
                          "\"");
  }
  if (text.size() > breite) {
    ++e->gekuerzt;
    e->hinweise.push_back(ort() + "auf " + zahl(static_cast<long>(breite)) + " Zeichen gek\xC3\xBCrzt, \"" +
                          kurz(zeigbar(als_utf8(k, wert))) + "\" wird \"" +
                          csv_anzeige(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(breite)) + "\"");
    text.resize(breite);
  }
  std::memset(satz->data() + adr_felder[f].offset, ' ', breite);
  std::memcpy(satz->data() + adr_felder[f].offset, text.data(), text.size());
  return true;
}

void csv_zeile_schreiben(const std::vector<std::string>& felder, char trenn, std::string* aus) {
  for (size_t i = 0; i < felder.size(); ++i) {
    if (i > 0) *aus += trenn;
    const std::string& f = felder[i];
    // A leading blank or tab also calls for quotes, because reading strips it from unquoted
    // values.
    const bool quote = f.find_first_of(std::string("\"\r\n") + trenn) != std::string::npos ||
                       (!f.empty() && (f.front() == ' ' || f.front() == '\t'));
    if (!quote) {
      *aus += f;
      continue;
    }
    *aus += '"';
    for (char c : f) {
      // A quote inside the value is written twice, as csv_lesen expects: 3" becomes "3""".
      if (c == '"') *aus += '"';
      *aus += c;
    }
    *aus += '"';
  }
  *aus += "\r\n";
}

std::string csv_als_text(std::string_view wert) {
  std::string r;
  r.reserve(wert.size() + 1);
  if (!wert.empty() && std::string_view("=+-@\t\r").find(wert.front()) != std::string_view::npos) r += '\'';
  r.append(wert);
  return r;
}

long csv_export(const uint8_t* saetze, size_t anz, char trenn, kodierung kod, std::string* aus, bool tabelle) {
  std::vector<std::string> felder(adr_anz_felder);
  for (int f = 0; f < adr_anz_felder; ++f) felder[static_cast<size_t>(f)] = adr_felder[f].label;
  csv_zeile_schreiben(felder, trenn, aus);
  long geaendert = 0;
  for (size_t n = 0; n < anz; ++n) {
    const uint8_t* satz = saetze + n * adr_lgth;
    for (int f = 0; f < adr_anz_felder; ++f) {
      const uint8_t* p = satz + adr_felder[f].offset;
      size_t l = static_cast<size_t>(adr_felder[f].anzsp);
      while (l > 0 && p[l - 1] == ' ') --l;
      std::string& t = felder[static_cast<size_t>(f)];
      t.clear();
      if (aus_437(kod, p, l, &t) > 0) ++geaendert;
      // Deliberate: a spreadsheet runs a value like =HYPERLINK(...) or +SUM(1+1) as a
      // formula; the export for one keeps every value text.
      if (tabelle) t = csv_als_text(t);
    }
    csv_zeile_schreiben(felder, trenn, aus);
  }
  return geaendert;
}

std::string csv_anzeige(const uint8_t* feld, int breite) {
  // The length comes from breite, not from a terminating zero, so feld must hold that many bytes.
  // Import relies on this to show a value cut to its field width.
  size_t l = static_cast<size_t>(breite);
  while (l > 0 && feld[l - 1] == ' ') --l;
  std::string u;
  (void)aus_437(kodierung::utf8, feld, l, &u);
  return u;
}
