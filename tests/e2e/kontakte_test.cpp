// korvant-adressen with the files offices really have: the CSV exports of the common
// mail and address programs (fixtures from their documented header sets, in the code
// pages they write), mapped without --spalten, the business address before the home
// one; the reports of what a file holds beyond its columns; the export for a
// spreadsheet read back by Python's csv module with its Excel dialect.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "e2e_util.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOff[19] = {0, 25, 55, 75, 90, 110, 118, 138, 156, 186, 204, 222, 234, 254, 279, 304, 314, 322, 362};
constexpr int kWidth[19] = {25, 30, 20, 15, 20, 8, 20, 18, 30, 18, 18, 12, 20, 25, 25, 10, 8, 40, 50};
enum : int { FIRMA, ZUSATZ, NAME, VORNAME, STRASSE, PLZ, WOHNORT, ANREDE, BRIEFANREDE, TELEFON, TELEFAX, KUNDNR,
             BERUF, GRUPPE, STICHWORT, KONTO, BLZ, BANK, BEMERKUNG };

const fs::path kKontakte = fs::path(KORVANT_SOURCE_DIR) / "tests" / "e2e" / "kontakte";

using Lauf = e2e::AdressenLauf;
using e2e::adressen;

fs::path frisch(const std::string& name) {
  const fs::path d = fs::path(KORVANT_TEST_TMP) / "e2e_kontakte" / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

void schreiben(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// UTF-8 (German letters and the few others of the fixtures) as code page 437.
std::string cp437(const std::string& u) {
  static const std::map<std::string, char> m = {
      {"\xC3\xA4", '\x84'}, {"\xC3\xB6", '\x94'}, {"\xC3\xBC", '\x81'}, {"\xC3\x84", '\x8E'}, {"\xC3\x96", '\x99'},
      {"\xC3\x9C", '\x9A'}, {"\xC3\x9F", '\xE1'}, {"\xC3\xAB", '\x89'}, {"\xC3\x85", '\x8F'}, {"\xC3\xA5", '\x86'},
      {"\xC3\xB8", 'o'},    {"\xC3\xA9", '\x82'}};
  std::string r;
  for (size_t i = 0; i < u.size();) {
    if (static_cast<unsigned char>(u[i]) < 0x80) {
      r += u[i++];
      continue;
    }
    const auto it = m.find(u.substr(i, 2));
    r += it == m.end() ? '?' : it->second;
    i += 2;
  }
  return r;
}

// Field f of entry n (0-based) of an address file, trailing blanks dropped.
std::string feld(const std::string& adr, int n, int f) {
  std::string s = adr.substr(803 + static_cast<size_t>(n) * 412 + static_cast<size_t>(kOff[f]), static_cast<size_t>(kWidth[f]));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

int anzahl(const std::string& adr) {
  return static_cast<int16_t>(static_cast<uint8_t>(adr[799]) | static_cast<uint8_t>(adr[800]) << 8);
}

size_t zeilen(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// The three contacts every fixture holds: one with a business and a home address, one
// with a home address only, a firm without a person.
struct Erwartet {
  int feld;
  std::string wert[3];  // UTF-8
};

TEST(KontakteImport, ExportsOfTheAddressProgramsMapWithoutSpalten) {
  struct Fall {
    const char* datei;
    bool abteilung;  // the header set has a department
    bool fax;        // ... a business fax
    bool anrede;     // ... a title
  };
  const Fall faelle[] = {
      {"outlook_de.csv", true, true, true},  {"outlook_en.csv", true, true, true},
      {"google.csv", true, false, true},     {"google_neu.csv", true, false, true},
      {"thunderbird.csv", true, true, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.datei);
    const fs::path d = frisch("export");
    fs::copy_file(kKontakte / f.datei, d / f.datei);
    const Lauf r = adressen(d, std::string("import ") + f.datei + " KONTAKTE.ADR --neu");
    ASSERT_EQ(r.status, 0) << r.fehler;
    EXPECT_NE(r.fehler.find("3 Adressen \xC3\xBC" "bernommen"), std::string::npos) << r.fehler;
    const std::string adr = e2e::read_file(d / "KONTAKTE.ADR");
    ASSERT_EQ(anzahl(adr), 3);
    const std::vector<Erwartet> erwartet = {
        {FIRMA, {"M\xC3\xBCller & S\xC3\xB6hne GmbH", "", "\xC3\x85ngstr\xC3\xB6m AB"}},
        {NAME, {"M\xC3\xBCller", "Wei\xC3\x9F", ""}},
        {VORNAME, {"J\xC3\xBCrgen", "Zo\xC3\xAB", ""}},
        // The business address; the home-only contact's home address stands in for it.
        {STRASSE, {"Hauptstra\xC3\x9F" "e 12", "Am Weiher 5", "N\xC3\xB8rregade 1"}},
        {PLZ, {"50667", "20095", "1165"}},
        {WOHNORT, {"K\xC3\xB6ln", "Hamburg", "K\xC3\xB8" "benhavn"}},
        {TELEFON, {"0221 12345", "040 1234", "+45 1234"}},
        {BERUF, {"Einkaufsleiter", "", ""}},
    };
    for (const Erwartet& e : erwartet)
      for (int n = 0; n < 3; ++n) EXPECT_EQ(feld(adr, n, e.feld), cp437(e.wert[n])) << "field " << e.feld << " entry " << n;
    if (f.abteilung) {
      EXPECT_EQ(feld(adr, 0, ZUSATZ), "Einkauf");
    }
    if (f.fax) {
      EXPECT_EQ(feld(adr, 0, TELEFAX), "0221 12346");
    }
    if (f.anrede) {
      EXPECT_TRUE(feld(adr, 0, ANREDE) == "Herr" || feld(adr, 0, ANREDE) == "Mr.") << feld(adr, 0, ANREDE);
    }
    // The e-mail columns are named as left out; the address columns are not.
    const size_t nicht = r.fehler.find("nicht \xC3\xBC" "bernommen: ");
    ASSERT_NE(nicht, std::string::npos) << r.fehler;
    std::string liste = r.fehler.substr(nicht + std::strlen("nicht \xC3\xBC" "bernommen: "));
    liste = liste.substr(0, liste.find('\n'));
    std::vector<std::string> namen;
    for (size_t von = 0;;) {
      const size_t komma = liste.find(", ", von);
      namen.push_back(liste.substr(von, komma == std::string::npos ? std::string::npos : komma - von));
      if (komma == std::string::npos) break;
      von = komma + 2;
    }
    const auto da = [&namen](const std::string& n) { return std::find(namen.begin(), namen.end(), n) != namen.end(); };
    EXPECT_TRUE(da("E-Mail-Adresse") || da("E-mail Address") || da("E-mail 1 - Value") || da("Primary Email")) << liste;
    for (const char* adresse : {"Business Street", "Business City", "Business Postal Code", "Home Street", "Home City",
                                "Stra\xC3\x9F" "e gesch\xC3\xA4" "ftlich", "Ort privat", "Postleitzahl gesch\xC3\xA4" "ftlich",
                                "Work Address", "Work ZipCode", "Home ZipCode", "Address 1 - Street", "Address 1 - City",
                                "Address 1 - Postal Code", "Given Name", "Family Name", "Last Name", "Nachname"})
      EXPECT_FALSE(da(adresse)) << adresse << " in " << liste;
  }
}

TEST(KontakteImport, PrivatPutsTheHomeAddressFirst) {
  const fs::path d = frisch("privat");
  for (const char* datei : {"outlook_de.csv", "thunderbird.csv"}) {
    SCOPED_TRACE(datei);
    fs::remove(d / "P.ADR");
    for (const char* e : {".ID1", ".ID2", ".ID3", ".ID4"}) fs::remove(d / (std::string("P") + e));
    fs::copy_file(kKontakte / datei, d / datei, fs::copy_options::overwrite_existing);
    const Lauf r = adressen(d, std::string("import ") + datei + " P.ADR --neu --privat");
    ASSERT_EQ(r.status, 0) << r.fehler;
    const std::string adr = e2e::read_file(d / "P.ADR");
    ASSERT_EQ(anzahl(adr), 3);
    EXPECT_EQ(feld(adr, 0, STRASSE), "Gartenweg 3");
    EXPECT_EQ(feld(adr, 0, WOHNORT), "Bonn");
    EXPECT_EQ(feld(adr, 0, TELEFON), "0228 999");
    // The firm has no home address: its business address stands in.
    EXPECT_EQ(feld(adr, 2, PLZ), "1165");
  }
}

// Google writes a contact's addresses as Address 1, Address 2, ... with their kind in
// "Address N - Type": the business one goes in front wherever it stands.
TEST(KontakteImport, GoogleAddressesByTheirType) {
  const fs::path d = frisch("google_typ");
  schreiben(d / "g.csv",
            "Name,Given Name,Family Name,Address 1 - Type,Address 1 - Street,Address 1 - City,Address 1 - Postal Code,"
            "Address 2 - Type,Address 2 - Street,Address 2 - City,Address 2 - Postal Code\r\n"
            "Eva Meier,Eva,Meier,Home,Weg 1,Kiel,24103,Work,Hafenstr. 2,Kiel,24105\r\n"
            "Udo Schulz,Udo,Schulz,* Work,Markt 3,Bonn,53111,Home,Auf der Heide 4,Bonn,53115\r\n"
            "Ina Lange,Ina,Lange,Home,Ringweg 5,Ulm,89073,,,,\r\n");
  struct Fall {
    const char* args;
    const char* strassen[3];
  } const faelle[] = {
      {"", {"Hafenstr. 2", "Markt 3", "Ringweg 5"}},
      {" --privat", {"Weg 1", "Auf der Heide 4", "Ringweg 5"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.args);
    for (const char* e : {".ADR", ".ID1", ".ID2", ".ID3", ".ID4"}) fs::remove(d / (std::string("G") + e));
    const Lauf r = adressen(d, std::string("import g.csv G.ADR --neu") + f.args);
    ASSERT_EQ(r.status, 0) << r.fehler;
    const std::string adr = e2e::read_file(d / "G.ADR");
    for (int n = 0; n < 3; ++n) EXPECT_EQ(feld(adr, n, STRASSE), f.strassen[n]) << n;
    EXPECT_EQ(feld(adr, 0, NAME), "Meier");
    EXPECT_EQ(feld(adr, 0, PLZ), f.strassen[0][0] == 'H' ? "24105" : "24103");
  }
}

TEST(KontakteImport, AFileWithoutAddressColumnsIsRefusedWithItsColumnsAndTheSpaltenLine) {
  const fs::path d = frisch("ohne_adresse");
  schreiben(d / "liste.csv", "Nachname,Vorname,Anschrift Büro,Zip,Wohnhaft in\r\nMeier,Eva,Weg 1,24103,Kiel\r\n");
  schreiben(d / "nur_namen.csv", "Vorname;E-Mail\nEva;eva@example.de\n");
  struct Fall {
    const char* datei;
    const char* spalten;  // the --spalten line shown
  } const faelle[] = {
      {"nur_namen.csv", "--spalten \"STRASSE=SPALTE,PLZ=SPALTE,WOHNORT=SPALTE\""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.datei);
    const Lauf r = adressen(d, std::string("import ") + f.datei + " NEU.ADR --neu");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(zeilen(r.fehler), 1u) << r.fehler;
    EXPECT_NE(r.fehler.find("keine Spalte f\xC3\xBCr STRASSE, PLZ oder WOHNORT"), std::string::npos) << r.fehler;
    EXPECT_NE(r.fehler.find("\"Vorname\", \"E-Mail\""), std::string::npos) << r.fehler;
    EXPECT_NE(r.fehler.find(f.spalten), std::string::npos) << r.fehler;
    EXPECT_FALSE(fs::exists(d / "NEU.ADR"));
  }
  // "Zip" maps by itself; a file with a postcode column is taken.
  Lauf r = adressen(d, "import liste.csv NEU.ADR --neu");
  EXPECT_EQ(r.status, 0) << r.fehler;
  // Without any of the three, the hint picks the columns whose names point to them,
  // and the line it shows imports the file.
  schreiben(d / "andere.csv", "Nachname,Anschrift Büro,Postfach-Zahl,Wohnhaft in\r\nMeier,Weg 1,24103,Kiel\r\n");
  r = adressen(d, "import andere.csv ANDERE.ADR --neu");
  EXPECT_EQ(r.status, 2);
  const std::string zeile = "--spalten \"STRASSE=Anschrift B\xC3\xBCro,PLZ=SPALTE,WOHNORT=SPALTE\"";
  EXPECT_NE(r.fehler.find(zeile), std::string::npos) << r.fehler;
  r = adressen(d, "import andere.csv ANDERE.ADR --neu --spalten 'STRASSE=Anschrift B\xC3\xBCro,PLZ=3,WOHNORT=4'");
  EXPECT_EQ(r.status, 0) << r.fehler;
  const std::string adr = e2e::read_file(d / "ANDERE.ADR");
  EXPECT_EQ(feld(adr, 0, WOHNORT), "Kiel");
  EXPECT_EQ(feld(adr, 0, PLZ), "24103");
}

TEST(KontakteImport, NothingIsDroppedWithoutAReport) {
  struct Fall {
    const char* was;
    std::string csv;
    int status;
    int eintraege;
    std::vector<std::string> meldungen;  // lines on stderr, in order
  };
  const Fall faelle[] = {
      {"values beyond the header's columns",
       "Name;Ort\nMeier;Kiel\nSchulz;Bonn;x;y;z\nKrause;Ulm;;\n", 1, 3,
       {"Zeile 3: 3 Werte mehr als Spalten \xE2\x80\x93 nicht \xC3\xBC" "bernommen", "1 Zeile nicht vollst\xC3\xA4ndig"}},
      {"a row with fewer values", "Name;Ort;PLZ\nMeier;Kiel\n", 0, 1,
       {"Zeile 2: 1 Wert weniger als Spalten (leer \xC3\xBC" "bernommen)"}},
      {"a line break inside a quoted value of a well-formed row", "Name;Ort\n\"Meier\nund Sohn\";Kiel\nKrause;Ulm\n", 0, 2,
       {"Zeile 2, NAME: Zeichen ersetzt, \"Meier\\nund Sohn\" wird \"Meier und Sohn\"", "2 Adressen"}},
      {"a quote closed two lines later", "Firma;Name;Ort\n\"Bau GmbH;Meier;Kiel\nHolz AG;Schulz;Bonn\nStein\";Krause;Ulm\nGlas KG;Lange;Kiel\n",
       1, 1,
       {"Zeilen 2-4: ein Anf\xC3\xBChrungszeichen schlie\xC3\x9Ft erst in Zeile 4 und fasst 3 Zeilen zusammen "
        "\xE2\x80\x93 nicht \xC3\xBC" "bernommen"}},
      {"a value of 10 MB: cut, and shown cut in its report",
       "Name;Ort\n\"" + std::string(10 * 1024 * 1024, 'x') + "\";Kiel\n", 0, 1,
       {"Zeile 2, NAME: auf 20 Zeichen gek\xC3\xBCrzt, \"" + std::string(100, 'x') + "...\" wird \"" +
        std::string(20, 'x') + "\""}},
      {"a quote opened in one field and closed in another",
       "Firma;Name;Ort\nBau GmbH;\"Meier;Kiel\nHolz AG;Schulz;Bonn\nStein\";Krause;Ulm\nGlas KG;Lange;Kiel\n", 1, 1,
       {"Zeilen 2-4: ein Anf\xC3\xBChrungszeichen schlie\xC3\x9Ft erst in Zeile 4"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const fs::path d = frisch("berichte");
    schreiben(d / "k.csv", f.csv);
    const Lauf r = adressen(d, "import k.csv K.ADR --neu");
    EXPECT_EQ(r.status, f.status) << r.fehler;
    ASSERT_TRUE(fs::exists(d / "K.ADR")) << r.fehler;
    EXPECT_EQ(anzahl(e2e::read_file(d / "K.ADR")), f.eintraege) << r.fehler;
    size_t bei = 0;
    for (const std::string& m : f.meldungen) {
      const size_t p = r.fehler.find(m, bei);
      EXPECT_NE(p, std::string::npos) << m << "\n" << r.fehler;
      if (p != std::string::npos) bei = p;
    }
    // Something is reported as not taken exactly where the status says so.
    EXPECT_EQ(r.fehler.find("nicht \xC3\xBC" "bernommen") != std::string::npos, f.status == 1) << r.fehler;
  }
}

// The export for a spreadsheet: every value that starts like a formula stays text
// when Python's csv module reads the file with the Excel dialect, as a spreadsheet
// opens it; the plain export keeps the values exact and imports back the same.
TEST(KontakteExport, TabelleKeepsEveryValueText) {
  const fs::path d = frisch("tabelle");
  schreiben(d / "k.csv",
            "Firma;Name;Ort;PLZ;Bemerkung;Telefon\n"
            "\"=HYPERLINK(\"\"http://x.example/\"\";\"\"klick\"\")\";+SUM(1+1);@Kiel;-1;\"\tTab\";=1+2\n"
            "M\xC3\xBCller;\"Semi;kolon\";K\xC3\xB6ln;50667;\"zwei \"\"W\xC3\xB6rter\"\"\";0221\n");
  ASSERT_EQ(adressen(d, "import k.csv K.ADR --neu").status, 0);
  Lauf r = adressen(d, "export K.ADR tabelle.csv --tabelle");
  ASSERT_EQ(r.status, 0) << r.fehler;
  const std::string t = e2e::read_file(d / "tabelle.csv");
  EXPECT_TRUE(t.starts_with("\xEF\xBB\xBF" "FIRMA;ZUSATZ;NAME;")) << t.substr(0, 40);
  // Every line ends with CRLF, none with a bare LF.
  for (size_t p = t.find('\n'); p != std::string::npos; p = t.find('\n', p + 1)) EXPECT_EQ(t[p - 1], '\r');
  schreiben(d / "lesen.py", R"(import csv, json
with open("tabelle.csv", newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f, dialect="excel", delimiter=";"))
bad = [c for r in rows for c in r if c[:1] in ("=", "+", "-", "@", "\t", "\r")]
print(json.dumps({"bad": bad, "r1": rows[1], "r2": rows[2], "n": len(rows)}, ensure_ascii=False))
)");
  ASSERT_EQ(std::system(("cd '" + d.string() + "' && python3 lesen.py >lesen.out 2>lesen.err").c_str()), 0)
      << e2e::read_file(d / "lesen.err");
  const std::string aus = e2e::read_file(d / "lesen.out");
  EXPECT_NE(aus.find("\"bad\": []"), std::string::npos) << aus;
  EXPECT_NE(aus.find("\"n\": 3"), std::string::npos) << aus;
  EXPECT_NE(aus.find("\"'=HYPERLINK(\\\"http://x.exam\""), std::string::npos) << aus;  // FIRMA holds 25
  EXPECT_NE(aus.find("\"'=1+2\""), std::string::npos) << aus;
  EXPECT_NE(aus.find("\"'+SUM(1+1)\""), std::string::npos) << aus;
  EXPECT_NE(aus.find("\"'@Kiel\""), std::string::npos) << aus;
  EXPECT_NE(aus.find("\"'-1\""), std::string::npos) << aus;
  EXPECT_NE(aus.find("\"Semi;kolon\""), std::string::npos) << aus;
  EXPECT_NE(aus.find("\"M\xC3\xBCller\""), std::string::npos) << aus;
  // --tabelle does not go with another code page or separator.
  r = adressen(d, "export K.ADR x.csv --tabelle --kodierung cp1252");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.fehler.find("--tabelle schreibt immer UTF-8"), std::string::npos) << r.fehler;
  EXPECT_FALSE(fs::exists(d / "x.csv"));
  // The plain export is exact: imported again, the same records.
  ASSERT_EQ(adressen(d, "export K.ADR genau.csv").status, 0);
  EXPECT_NE(e2e::read_file(d / "genau.csv").find(";+SUM(1+1);"), std::string::npos);
  ASSERT_EQ(adressen(d, "import genau.csv K2.ADR --neu").status, 0);
  EXPECT_EQ(e2e::read_file(d / "K2.ADR").substr(803), e2e::read_file(d / "K.ADR").substr(803));
  // The help says which export is which.
  r = adressen(d, "--help");
  EXPECT_NE(r.aus.find("--tabelle"), std::string::npos);
  EXPECT_NE(r.aus.find("genau so in der Datei"), std::string::npos);
}

// Runs a script of Debian's Python (which has vobject) in dir; its status.
int debian_python(const fs::path& dir, const std::string& script) {
  schreiben(dir / "karten.py", script);
  return std::system(("cd '" + dir.string() + "' && /usr/bin/python3 karten.py >python.out 2>python.err").c_str());
}

TEST(KontakteVcard, CardsOfTheThreeVersionsMapLikeTheExports) {
  const fs::path d = frisch("karten");
  // vCard 3.0 by an independent writer: Python's vobject, with its folding and escapes.
  ASSERT_EQ(debian_python(d, R"(import vobject
out = ""
c = vobject.vCard()
c.add('n').value = vobject.vcard.Name(family='Müller', given='Jürgen', prefix='Herr')
c.add('fn').value = 'Jürgen Müller'
c.add('org').value = ['Müller & Söhne GmbH', 'Einkauf']
c.add('title').value = 'Einkaufsleiter'
a = c.add('adr'); a.value = vobject.vcard.Address(street='Gartenweg 3', city='Bonn', code='53111'); a.type_param = 'HOME'
a = c.add('adr'); a.value = vobject.vcard.Address(street='Hauptstraße 12', city='Köln', code='50667', country='Deutschland'); a.type_param = 'WORK'
t = c.add('tel'); t.value = '0228 999'; t.type_param = 'HOME'
t = c.add('tel'); t.value = '0221 12345'; t.type_param = 'WORK'
t = c.add('tel'); t.value = '0221 12346'; t.type_paramlist = ['WORK', 'FAX']
c.add('categories').value = ['Kunden']
c.add('note').value = 'Rabatt 3 %; gilt für alle Bestellungen, auch für die über das Internet, ab sofort'
c.add('email').value = 'j.mueller@example.de'
out += c.serialize()
c = vobject.vCard()
c.add('n').value = vobject.vcard.Name(family='Weiß', given='Zoë')
c.add('fn').value = 'Zoë Weiß'
a = c.add('adr'); a.value = vobject.vcard.Address(street='Am Weiher 5', city='Hamburg', code='20095'); a.type_param = 'HOME'
c.add('email').value = 'zoe@example.de'
out += c.serialize()
open('karten30.vcf', 'w', newline='').write(out)
)"),
            0)
      << e2e::read_file(d / "python.err");
  fs::copy_file(kKontakte / "karten21.vcf", d / "karten21.vcf");
  fs::copy_file(kKontakte / "karten40.vcf", d / "karten40.vcf");
  fs::copy_file(kKontakte / "apple.vcf", d / "apple.vcf");
  struct Fall {
    const char* datei;
    std::vector<Erwartet> erwartet;  // for the two cards
    const char* nicht;               // part of the "nicht übernommen" line, or ""
  };
  const std::string mueller = "M\xC3\xBCller", koeln = "K\xC3\xB6ln";
  const Fall faelle[] = {
      {"karten30.vcf",
       {{FIRMA, {"M\xC3\xBCller & S\xC3\xB6hne GmbH", ""}}, {ZUSATZ, {"Einkauf", ""}}, {NAME, {mueller, "Wei\xC3\x9F"}},
        {VORNAME, {"J\xC3\xBCrgen", "Zo\xC3\xAB"}}, {ANREDE, {"Herr", ""}},
        {STRASSE, {"Hauptstra\xC3\x9F" "e 12", "Am Weiher 5"}}, {PLZ, {"50667", "20095"}}, {WOHNORT, {koeln, "Hamburg"}},
        {TELEFON, {"0221 12345", ""}}, {TELEFAX, {"0221 12346", ""}}, {BERUF, {"Einkaufsleiter", ""}},
        {GRUPPE, {"Kunden", ""}},
        {BEMERKUNG, {"Rabatt 3 %; gilt f\xC3\xBCr alle Bestellungen, auch f\xC3\xBCr d", "zoe@example.de"}}},
       ""},
      {"karten21.vcf",
       {{FIRMA, {"M\xC3\xBCller & S\xC3\xB6hne GmbH", ""}}, {ZUSATZ, {"Einkauf", ""}}, {NAME, {mueller, "Wei\xC3\x9F"}},
        {VORNAME, {"J\xC3\xBCrgen", "Zo\xC3\xAB"}}, {ANREDE, {"Herr", ""}},
        {STRASSE, {"Hauptstra\xC3\x9F" "e 12", "Am Weiher 5"}}, {PLZ, {"50667", "20095"}}, {WOHNORT, {koeln, "Hamburg"}},
        {TELEFON, {"0221 12345", "040 1234"}}, {TELEFAX, {"0221 12346", ""}},
        {BEMERKUNG, {"Rabatt 3 % f\xC3\xBCr alle Bestellungen", "zoe@example.de"}}},
       "nicht \xC3\xBC" "bernommen: LABEL"},
      {"karten40.vcf",
       {{FIRMA, {"Viagenie", "\xC3\x85ngstr\xC3\xB6m AB"}}, {NAME, {"Perreault", ""}}, {VORNAME, {"Simon", ""}},
        // The folded ADR of the RFC's example, and the preferred business address.
        {STRASSE, {"2875 Laurier", "Norregade 1"}}, {PLZ, {"G1V 2M2", "1165"}}, {WOHNORT, {"Quebec", "Kobenhavn"}},
        {TELEFON, {"+1-418-656-9254;ex", "+45 1234"}},
        {GRUPPE, {"", "Lieferanten, Ausland,Skan"}},
        {BEMERKUNG, {"simon.perreault@viagenie.ca", "Zwei Zeilen: erste, zweite; und ein \\"}}},
       "nicht \xC3\xBC" "bernommen: BDAY, ANNIVERSARY, GENDER, LANG, GEO, KEY, TZ, URL"},
      // The contacts program of another desktop: grouped properties (item1.ADR), one
      // TYPE parameter a value, lower-case parameter names.
      {"apple.vcf",
       {{FIRMA, {"M\xC3\xBCller & S\xC3\xB6hne GmbH", ""}}, {ZUSATZ, {"Einkauf", ""}}, {NAME, {mueller, "Wei\xC3\x9F"}},
        {VORNAME, {"J\xC3\xBCrgen", "Zo\xC3\xAB"}},
        {STRASSE, {"Hauptstra\xC3\x9F" "e 12", "Am Weiher 5"}}, {PLZ, {"50667", "20095"}}, {WOHNORT, {koeln, "Hamburg"}},
        {TELEFON, {"0221 12345", "040 1234"}}, {TELEFAX, {"0221 12346", ""}}, {BERUF, {"Einkaufsleiter", ""}}},
       "X-ABLABEL"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.datei);
    for (const char* e : {".ADR", ".ID1", ".ID2", ".ID3", ".ID4"}) fs::remove(d / (std::string("K") + e));
    const Lauf r = adressen(d, std::string("import ") + f.datei + " K.ADR --neu");
    ASSERT_EQ(r.status, 0) << r.fehler;
    const std::string adr = e2e::read_file(d / "K.ADR");
    ASSERT_EQ(anzahl(adr), 2) << r.fehler;
    for (const Erwartet& e : f.erwartet)
      for (int n = 0; n < 2; ++n) EXPECT_EQ(feld(adr, n, e.feld), cp437(e.wert[n])) << "field " << e.feld << " card " << n;
    if (*f.nicht != 0) {
      EXPECT_NE(r.fehler.find(f.nicht), std::string::npos) << r.fehler;
    }
  }
  // --privat: the home address and telephone of the first card.
  for (const char* e : {".ADR", ".ID1", ".ID2", ".ID3", ".ID4"}) fs::remove(d / (std::string("K") + e));
  ASSERT_EQ(adressen(d, "import karten30.vcf K.ADR --neu --privat").status, 0);
  const std::string adr = e2e::read_file(d / "K.ADR");
  EXPECT_EQ(feld(adr, 0, STRASSE), "Gartenweg 3");
  EXPECT_EQ(feld(adr, 0, TELEFON), "0228 999");
}

// Every field and every code page 437 character through the vCard export and back;
// the file is vCard 4.0 as the RFC writes it, and vobject reads it.
TEST(KontakteVcard, RoundTripThroughTheExport) {
  const fs::path d = frisch("rundweg");
  // Records with every byte 1-255 spread over the fields, and a plain entry.
  std::string adr;
  const auto put16 = [&adr](int v) {
    adr += static_cast<char>(v & 0xFF);
    adr += static_cast<char>((v >> 8) & 0xFF);
  };
  put16(200);
  put16(2026);
  put16(1);
  put16(4);
  adr.append(791, '\0');
  const int n = 3;  // two records hold the bytes 1-255, the third is a plain one
  put16(n);
  put16(10000);
  int b = 1;
  std::string id[4];
  for (int i = 0; i < n; ++i) {
    std::string s(412, ' ');
    for (int f = 0; f < 19; ++f)
      for (int k = 0; k < kWidth[f] - 1 && b < 256; k += 2) s[static_cast<size_t>(kOff[f] + k)] = static_cast<char>(b++);
    if (i == n - 1) {
      s = std::string(412, ' ');
      s.replace(kOff[NAME], 6, "M\x81ller");
      s.replace(kOff[BEMERKUNG], 50, std::string(50, '\x8E'));  // 100 octets of UTF-8: folded twice
    }
    adr += s;
    id[0] += s.substr(0, 6);
    id[1] += s.substr(55, 6) + s.substr(75, 4);
    id[2] += s.substr(110, 6);
    id[3] += s.substr(118, 6);
  }
  schreiben(d / "A.ADR", adr);
  const char* ext[4] = {".ID1", ".ID2", ".ID3", ".ID4"};
  for (int i = 0; i < 4; ++i) schreiben(d / (std::string("A") + ext[i]), id[i]);
  Lauf r = adressen(d, "export A.ADR a.vcf --vcard");
  ASSERT_EQ(r.status, 0) << r.fehler;
  const std::string v = e2e::read_file(d / "a.vcf");
  // CRLF only, no line longer than 75 octets, folds start with a blank.
  size_t von = 0, laengste = 0;
  for (size_t p = v.find("\r\n"); p != std::string::npos; p = v.find("\r\n", von)) {
    laengste = std::max(laengste, p - von);
    von = p + 2;
  }
  EXPECT_EQ(von, v.size());
  EXPECT_LE(laengste, 75u);
  EXPECT_NE(v.find("\r\n "), std::string::npos);
  EXPECT_EQ(v.find('\n'), v.find("\r\n") + 1);
  EXPECT_TRUE(v.starts_with("BEGIN:VCARD\r\nVERSION:4.0\r\n")) << v.substr(0, 40);
  // Imported back: the same records, byte for byte.
  r = adressen(d, "import a.vcf B.ADR --neu");
  ASSERT_EQ(r.status, 0) << r.fehler;
  EXPECT_EQ(e2e::read_file(d / "B.ADR").substr(803), adr.substr(803));
  // An independent reader takes the file card by card; every physical line is whole
  // UTF-8 (a fold never splits a character).
  ASSERT_EQ(debian_python(d, R"(import vobject
for line in open('a.vcf', 'rb').read().split(b'\r\n'):
    line.decode('utf-8')
cards = list(vobject.readComponents(open('a.vcf', encoding='utf-8', newline='').read()))
print(len(cards), cards[-1].n.value.family, cards[-1].note.value[:3])
)"),
            0)
      << e2e::read_file(d / "python.err");
  EXPECT_EQ(e2e::read_file(d / "python.out"), "3 M\xC3\xBCller \xC3\x84\xC3\x84\xC3\x84\n");
  // --vcard goes with no code page or separator.
  r = adressen(d, "export A.ADR x.vcf --vcard --kodierung cp1252");
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(fs::exists(d / "x.vcf"));
}

TEST(KontakteVcard, BrokenCardsAreReportedOrRefused) {
  const std::string gut = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Meier;Eva\r\nADR:;;Weg 1;Kiel;;24103;\r\nEND:VCARD\r\n";
  std::string lang = "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Lang;Eva\r\nNOTE:";
  for (int i = 0; i < 10 * 1024 * 1024 / 64; ++i) lang += std::string(63, 'x') + "\r\n ";
  lang += "Ende\r\nEND:VCARD\r\n";
  struct Fall {
    const char* was;
    std::string vcf;
    int status;
    int eintraege;  // -1: no file written
    std::string meldung;
    std::string args = "";
  };
  const Fall faelle[] = {
      {"a card without END:VCARD at the end", gut + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Schulz;Udo\r\n", 1, 1,
       "Zeilen 6-8: Karte ohne END:VCARD \xE2\x80\x93 nicht \xC3\xBC" "bernommen"},
      {"a card without END:VCARD before the next", "BEGIN:VCARD\r\nN:Schulz;Udo\r\n" + gut, 1, 1,
       "Zeilen 1-2: Karte ohne END:VCARD"},
      {"lines outside a card", gut + "Hallo\r\nWelt\r\n\r\n" + gut, 1, 2, "Zeilen 6-7: au\xC3\x9F" "erhalb einer Karte"},
      {"a line without a colon", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Meier;Eva\r\nKaputt\r\nEND:VCARD\r\n", 1, 1,
       "Zeile 4: keine vCard-Zeile (ohne Doppelpunkt)"},
      {"a 10 MB folded line", gut + lang, 1, 1, "ist l\xC3\xA4nger als 65536 Zeichen, Karte \xE2\x80\x93 nicht"},
      {"only the 10 MB line", lang, 2, -1, "keine Adressen in den Karten"},
      {"not a vCard file", "Name;Ort\r\nMeier;Kiel\r\n", 2, -1, "keine vCard-Datei", "--format vcard"},
      {"UTF-16", std::string("\xFF\xFE" "B\0E\0", 6), 2, -1, "UTF-16"},
      {"binary data", "BEGIN:VCARD\r\nN:\x01\x02\r\nEND:VCARD\r\n", 2, -1, "keine Textdatei"},
      {"--spalten with a vCard", gut, 2, -1, "--spalten und --trennzeichen gehen nicht", "--spalten NAME=1"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const fs::path d = frisch("kaputt");
    schreiben(d / "k.vcf", f.vcf);
    const Lauf r = adressen(d, "import k.vcf K.ADR --neu " + f.args);
    EXPECT_EQ(r.status, f.status) << r.fehler;
    EXPECT_NE(r.fehler.find(f.meldung), std::string::npos) << r.fehler.substr(0, 2000);
    if (f.eintraege < 0) {
      EXPECT_FALSE(fs::exists(d / "K.ADR"));
    } else {
      ASSERT_TRUE(fs::exists(d / "K.ADR"));
      EXPECT_EQ(anzahl(e2e::read_file(d / "K.ADR")), f.eintraege);
    }
  }
}

}  // namespace
