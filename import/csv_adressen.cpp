// CSV rows, header names and address records, in and out.
#include "import/csv_adressen.h"

#include "platform/bytes.h"

#include <algorithm>
#include <cstring>

namespace {

// Header names and the field each stands for, written as csv_feld_nummer compares
// them: lower case, letters and digits only, umlauts as ae/oe/ue, ß as ss.
struct kopf_name {
  const char* name;
  // Either an address field number or csv_hausnummer, which is no field of its own but is appended
  // to the street.
  int feld;
};
// Searched from the top, first match wins. An entry with a capital, blank, hyphen or umlaut could
// never match, because normal() removes or rewrites these in the header before the comparison.
constexpr kopf_name kopf_namen[] = {
    // name                  field
    {"firma", feld_firma},         {"company", feld_firma},         {"companyname", feld_firma},
    {"unternehmen", feld_firma},   {"organisation", feld_firma},    {"organization", feld_firma},
    {"firmenname", feld_firma},
    {"zusatz", feld_zusatz},       {"firmenzusatz", feld_zusatz},   {"adresszusatz", feld_zusatz},
    {"abteilung", feld_zusatz},    {"department", feld_zusatz},     {"namenszusatz", feld_zusatz},
    {"name", feld_name},           {"nachname", feld_name},         {"lastname", feld_name},
    {"familienname", feld_name},   {"surname", feld_name},
    {"vorname", feld_vorname},     {"firstname", feld_vorname},     {"givenname", feld_vorname},
    {"rufname", feld_vorname},
    {"strasse", feld_strasse1},    {"str", feld_strasse1},          {"street", feld_strasse1},
    {"adresse", feld_strasse1},    {"address", feld_strasse1},      {"anschrift", feld_strasse1},
    {"streetaddress", feld_strasse1}, {"addressline1", feld_strasse1},
    {"strassehausnummer", feld_strasse1}, {"strasseundhausnummer", feld_strasse1},
    {"plz", feld_plz1},            {"postleitzahl", feld_plz1},     {"zip", feld_plz1},
    {"zipcode", feld_plz1},        {"postalcode", feld_plz1},       {"postcode", feld_plz1},
    {"wohnort", feld_wohnort1},    {"ort", feld_wohnort1},          {"city", feld_wohnort1},
    {"stadt", feld_wohnort1},      {"town", feld_wohnort1},
    {"anrede", feld_anrede},       {"salutation", feld_anrede},
    {"briefanrede", feld_brf_anrede}, {"lettersalutation", feld_brf_anrede}, {"greeting", feld_brf_anrede},
    {"telefonnr", feld_telefon},   {"telefon", feld_telefon},       {"telefonnummer", feld_telefon},
    {"tel", feld_telefon},         {"phone", feld_telefon},         {"phonenumber", feld_telefon},
    {"telephone", feld_telefon},   {"businessphone", feld_telefon},
    {"telefax", feld_telefax},     {"fax", feld_telefax},           {"faxnummer", feld_telefax},
    {"faxnr", feld_telefax},       {"businessfax", feld_telefax},
    {"kundennr", feld_kundnr},     {"kundennummer", feld_kundnr},   {"kdnr", feld_kundnr},
    {"customerno", feld_kundnr},   {"customernumber", feld_kundnr}, {"customerid", feld_kundnr},
    {"beruf", feld_beruf},         {"occupation", feld_beruf},      {"jobtitle", feld_beruf},
    {"position", feld_beruf},
    {"gruppe", feld_gruppe},       {"group", feld_gruppe},          {"kategorie", feld_gruppe},
    {"category", feld_gruppe},
    {"stichwort", feld_stichw},    {"keyword", feld_stichw},        {"schlagwort", feld_stichw},
    {"kontonr", feld_konto},       {"kontonummer", feld_konto},     {"konto", feld_konto},
    {"accountnumber", feld_konto},
    {"bankleitzahl", feld_blz},    {"blz", feld_blz},               {"bankcode", feld_blz},
    {"bank", feld_bank},           {"bankname", feld_bank},         {"kreditinstitut", feld_bank},
    {"bemerkung", feld_bemerk},    {"bemerkungen", feld_bemerk},    {"notiz", feld_bemerk},
    {"notizen", feld_bemerk},      {"notes", feld_bemerk},          {"note", feld_bemerk},
    {"comment", feld_bemerk},      {"comments", feld_bemerk},       {"kommentar", feld_bemerk},
    {"hausnummer", csv_hausnummer}, {"hausnr", csv_hausnummer},     {"nr", csv_hausnummer},
    {"housenumber", csv_hausnummer}, {"streetnumber", csv_hausnummer},
};
// Adding or removing a name stops the build until this count is adjusted too.
static_assert(sizeof kopf_namen / sizeof kopf_namen[0] == 102);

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

// Each turn of the outer loop consumes one row and each turn of the inner one a field. Rows are
// appended to zeilen, and those read before an error stay there.
int csv_lesen(std::string_view text, char trenn, std::vector<csv_zeile>* zeilen, std::string* fehler) {
  size_t i = 0;
  long nr = 1;
  const size_t n = text.size();
  while (i < n) {
    csv_zeile z;
    // The line on which the row starts. Quoted line breaks advance nr as well, so later messages
    // still name the true line of the file.
    z.nr = nr;
    bool zitiert_irgendwo = false;
    for (;;) {  // the fields of one row
      std::string feld;
      bool zitiert = false;
      if (i < n && text[i] == '"') {
        zitiert = zitiert_irgendwo = true;
        // Remembers where the quote opened; when the closing one never comes, nr has already run
        // on to the end of the text.
        const long anfang = nr;
        ++i;
        for (;;) {
          if (i >= n) {
            *fehler = txt_zeile + zahl(anfang) + ": Anf\xC3\xBChrungszeichen ohne Ende";
            return 0;
          }
          const char c = text[i++];
          if (c == '"') {
            // Two quotes inside a quoted value stand for one: "a""b" yields a"b. A single one
            // closes the value.
            if (i < n && text[i] == '"') {
              feld += '"';
              ++i;
              continue;
            }
            break;
          }
          if (c == '\n') ++nr;
          feld += c;
        }
      }
      // Unquoted text, or what stands behind a closing quote, up to the separator or
      // the end of the line.
      while (i < n && text[i] != trenn && text[i] != '\n' && text[i] != '\r') feld += text[i++];
      z.felder.push_back(std::move(feld));
      z.zitiert.push_back(zitiert ? 1 : 0);
      // A separator promises another field, even an empty one: the row a; has two fields.
      if (i < n && text[i] == trenn) {
        ++i;
        continue;
      }
      break;
    }
    // CR LF, a lone LF and a lone CR each end the row and count as one line.
    if (i < n && text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') ++i;
    ++nr;
    // A blank line is dropped, though its number was counted. A line holding just "" is kept,
    // because the quotes show an intended empty value.
    const bool leer = z.felder.size() == 1 && z.felder[0].empty() && !zitiert_irgendwo;
    // A last row of the single byte 0x1A is the old DOS end-of-file mark, not data.
    const bool dos_ende = z.felder.size() == 1 && z.felder[0] == "\x1A" && i >= n;
    if (!leer && !dos_ende) zeilen->push_back(std::move(z));
  }
  return 1;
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

int csv_feld_nummer(std::string_view kopf) {
  // kopf must already be in code page 437, since normal() recognises umlauts by those byte values.
  const std::string n = normal(kopf);
  if (n.empty()) return -1;
  for (const kopf_name& k : kopf_namen)
    if (n == k.name) return k.feld;
  return -1;
}

// Works in stages: refuse files that are no text, settle coding and separator, split into rows,
// assign columns to fields, then build one fixed-length record per row. On 0 the reason is in
// fehler, and e may be partly filled.
int csv_import(std::string_view daten, const csv_vorgaben& v, csv_ergebnis* e, std::string* fehler) {
  *e = csv_ergebnis{};
  // -1 means no column; 0 would already be the first one.
  std::fill(std::begin(e->spalte_v), std::end(e->spalte_v), -1);
  // Must come before the search for NUL bytes: UTF-16 text is full of them and would be reported
  // as binary data.
  if (daten.size() >= 2 && (daten.substr(0, 2) == "\xFF\xFE" || daten.substr(0, 2) == "\xFE\xFF")) {
    *fehler = "UTF-16 wird nicht gelesen: bitte als CSV in UTF-8 speichern";
    return 0;
  }
  size_t bom = 0;
  e->kod = v.kod_gesetzt ? v.kod : csv_kodierung_erkennen(daten, &bom);
  // With a given coding the detection does not run, so the mark is looked for here; otherwise it
  // would stick to the first header name.
  if (v.kod_gesetzt && v.kod == kodierung::utf8 && daten.substr(0, 3) == "\xEF\xBB\xBF") bom = 3;
  daten.remove_prefix(bom);
  // Binary data: NUL bytes, or control codes a text file never holds (in code page
  // 437 the codes 1-31 are characters).
  long zeile = 1;
  for (size_t i = 0; i < daten.size(); ++i) {
    const auto c = static_cast<uint8_t>(daten[i]);
    if (c == '\n') ++zeile;
    const bool steuer = c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A;
    // A NUL is refused in every coding, other control codes in all but code page 437. Tab, line
    // breaks, form feed and 0x1A are allowed.
    if (c == 0 || (steuer && e->kod != kodierung::cp437)) {
      *fehler = "keine Textdatei (Bin\xC3\xA4rdaten in Zeile " + zahl(zeile) + ")";
      return 0;
    }
  }
  if (ohne_blanks_hinten(daten).find_first_not_of("\r\n\x1A") == std::string_view::npos) {
    *fehler = "die Datei ist leer";
    return 0;
  }
  // Leading line breaks are passed over, because counting separators would otherwise stop at the
  // first one and settle for a comma.
  const size_t erste = daten.find_first_not_of("\r\n");
  e->trenn = v.trenn != 0 ? v.trenn : csv_trenn_erkennen(daten.substr(erste == std::string_view::npos ? 0 : erste));
  std::vector<csv_zeile> zeilen;
  if (!csv_lesen(daten, e->trenn, &zeilen, fehler)) return 0;
  if (zeilen.empty()) {
    *fehler = "die Datei ist leer";
    return 0;
  }
  const csv_zeile& kopf = zeilen.front();

  // The header: each column to the field its name stands for; the first column of a
  // field wins.
  std::vector<int> feld_der_spalte(kopf.felder.size(), -1);
  for (size_t c = 0; c < kopf.felder.size(); ++c) {
    // The names are compared in code page 437, whatever coding the file has.
    std::string k437;
    (void)nach_437(e->kod, reinterpret_cast<const uint8_t*>(kopf.felder[c].data()), kopf.felder[c].size(), &k437);
    const int f = csv_feld_nummer(k437);
    if (f == csv_hausnummer && e->hausnr_spalte < 0) {
      e->hausnr_spalte = static_cast<int>(c);
      feld_der_spalte[c] = csv_hausnummer;
    } else if (f >= 0 && e->spalte_v[f] < 0) {
      // A later column for the same field, such as Phone after Telefon, keeps -1 and is listed
      // further down as not taken over.
      e->spalte_v[f] = static_cast<int>(c);
      feld_der_spalte[c] = f;
    }
  }
  // The pairs of the command line replace what the names gave.
  for (const std::string& paar : v.spalten) {
    // Splits at the first equals sign, so a column name may itself contain one.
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
    // Stays -1 when nothing follows the equals sign: "telefax=" takes the column away from the
    // field.
    int spalte = -1;
    long nummer = 0;
    if (!name.empty()) {
      // A number within the column count is a position starting at 1, so 3 means index 2. A larger
      // one is tried as a name, which lets a column headed 2024 be found.
      if (ist_zahl(name, &nummer) && nummer >= 1 && static_cast<size_t>(nummer) <= kopf.felder.size()) {
        spalte = static_cast<int>(nummer - 1);
      } else {
        // The first match counts. The header is turned into UTF-8 for this, the coding the pair is
        // read in.
        for (size_t c = 0; c < kopf.felder.size() && spalte < 0; ++c)
          if (gleich_ohne_fall(als_utf8(e->kod, ohne_blanks_hinten(ohne_blanks_vorn(kopf.felder[c]))), name))
            spalte = static_cast<int>(c);
        if (spalte < 0) {
          *fehler = "--spalten: keine Spalte \"" + std::string(name) + "\" in der Kopfzeile";
          return 0;
        }
      }
    }
    // A reference, so that the house number and the address fields share the steps below.
    int& ziel = f == csv_hausnummer ? e->hausnr_spalte : e->spalte_v[f];
    // Frees the field's former column before the new one is looked at. If the pair names the same
    // column again, it is then free and the field does not clear itself.
    if (ziel >= 0) feld_der_spalte[static_cast<size_t>(ziel)] = -1;
    if (spalte >= 0) {
      // A column named here serves this field alone.
      const int alt = feld_der_spalte[static_cast<size_t>(spalte)];
      // The field that held this column loses it: if column 2 was zusatz, "bemerkung=2" leaves
      // zusatz without a column.
      if (alt == csv_hausnummer) e->hausnr_spalte = -1;
      else if (alt >= 0) e->spalte_v[alt] = -1;
      feld_der_spalte[static_cast<size_t>(spalte)] = f;
    }
    // Pairs are applied in order, so a later one can undo an earlier one.
    ziel = spalte;
  }
  bool eine = false;
  // Checks the address fields alone; a house number column by itself does not make a header.
  for (int s : e->spalte_v) eine = eine || s >= 0;
  if (!eine) {
    *fehler = "keine Kopfzeile: keine Spalte hei\xC3\x9Ft wie ein Adressfeld (FIRMA, NAME, PLZ, ...); "
              "--spalten ordnet sie zu";
    return 0;
  }
  for (size_t c = 0; c < kopf.felder.size(); ++c) {
    const std::string_view k = ohne_blanks_hinten(ohne_blanks_vorn(kopf.felder[c]));
    // Columns without a heading are passed over silently, as there is no name to report.
    if (feld_der_spalte[c] == -1 && !k.empty()) e->nicht_uebernommen.push_back(als_utf8(e->kod, k));
  }

  // The rows.
  e->saetze.reserve(zeilen.size() - 1);
  std::string wert, text;
  for (size_t z = 1; z < zeilen.size(); ++z) {
    const csv_zeile& r = zeilen[z];
    adr_ch satz;
    // Fields have fixed places and are padded with blanks; the copy below writes only as many
    // bytes as the value has.
    satz.fill(' ');
    bool etwas = false;
    for (int f = 0; f < adr_anz_felder; ++f) {
      const int c = e->spalte_v[f];
      if (c < 0) continue;
      const auto cs = static_cast<size_t>(c);
      // A row with fewer fields than the header is accepted, and the columns it lacks count as
      // empty.
      std::string_view roh = cs < r.felder.size() ? std::string_view(r.felder[cs]) : std::string_view();
      // Blanks around an unquoted value are the file's layout, not the value.
      if (cs < r.felder.size() && r.zitiert[cs] == 0) roh = ohne_blanks_vorn(roh);
      // Trailing blanks go even from quoted values, because the blank-padded record could not tell
      // them from padding.
      roh = ohne_blanks_hinten(roh);
      wert.assign(roh);
      const auto h = static_cast<size_t>(e->hausnr_spalte);
      // Joins the two with one blank: "Hauptstr." and "5" become "Hauptstr. 5". With an empty
      // street the number stands alone.
      if (f == feld_strasse1 && e->hausnr_spalte >= 0 && h < r.felder.size()) {
        const std::string_view nr = ohne_blanks_hinten(ohne_blanks_vorn(r.felder[h]));
        if (!nr.empty()) wert += (wert.empty() ? "" : " ") + std::string(nr);
      }
      if (wert.empty()) continue;
      etwas = true;
      text.clear();
      // Converted before the width is tested, because the field counts code page 437 bytes: Müller
      // has 7 bytes in UTF-8 but needs 6 here.
      const int ersetzt = nach_437(e->kod, reinterpret_cast<const uint8_t*>(wert.data()), wert.size(), &text);
      const std::string ort = txt_zeile + zahl(r.nr) + ", " + adr_felder[f].label + ": ";
      if (ersetzt > 0) {
        // Counts values, not characters. A value that is also too long is counted again below and
        // gets a second note.
        ++e->geaendert;
        e->hinweise.push_back(ort + "Zeichen ersetzt, \"" + zeigbar(als_utf8(e->kod, wert)) + "\" wird \"" +
                              csv_anzeige(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size())) +
                              "\"");
      }
      const auto breite = static_cast<size_t>(adr_felder[f].anzsp);
      if (text.size() > breite) {
        ++e->gekuerzt;
        e->hinweise.push_back(ort + "auf " + zahl(static_cast<long>(breite)) + " Zeichen gek\xC3\xBCrzt, \"" +
                              zeigbar(als_utf8(e->kod, wert)) + "\" wird \"" +
                              csv_anzeige(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(breite)) + "\"");
        // Must come before the copy, or a long value would run into the next field. The note above
        // reads the shortened form through the width alone.
        text.resize(breite);
      }
      std::memcpy(satz.data() + adr_felder[f].offset, text.data(), text.size());
    }
    // A row without any value yields no record and is only counted.
    if (!etwas) {
      ++e->leer;
      continue;
    }
    e->saetze.push_back(satz);
  }
  return 1;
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

long csv_export(const uint8_t* saetze, size_t anz, char trenn, kodierung kod, std::string* aus) {
  std::vector<std::string> felder(adr_anz_felder);
  for (int f = 0; f < adr_anz_felder; ++f) felder[static_cast<size_t>(f)] = adr_felder[f].label;
  // The header has to go out first, since the same vector then takes the values of each record.
  csv_zeile_schreiben(felder, trenn, aus);
  long geaendert = 0;
  for (size_t n = 0; n < anz; ++n) {
    // The records lie back to back, adr_lgth bytes each, so saetze must hold anz times that.
    const uint8_t* satz = saetze + n * adr_lgth;
    for (int f = 0; f < adr_anz_felder; ++f) {
      const uint8_t* p = satz + adr_felder[f].offset;
      // Takes off the padding; a field of blanks alone becomes an empty value.
      size_t l = static_cast<size_t>(adr_felder[f].anzsp);
      while (l > 0 && p[l - 1] == ' ') --l;
      std::string& t = felder[static_cast<size_t>(f)];
      t.clear();
      // Counts fields with at least one replaced character, not the characters.
      if (aus_437(kod, p, l, &t) > 0) ++geaendert;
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
