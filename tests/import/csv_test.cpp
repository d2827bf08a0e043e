// CSV text: rows by RFC 4180, the separator and code page of a file, header names to
// address fields, the building of records with cuts and replacements, and the lines
// written out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "import/csv_adressen.h"

namespace {

// Checks the CSV reader, the header mapping, the importer and the exporter against texts written
// out in the tests. Rows from csv_lesen are flattened by zeilen_text into one string per text,
// while records from csv_import are read back field by field with feld and compared with values
// that pad fills to the field's width. The tests share no state. Three encodings meet here: the
// input is in the file's own bytes, the records hold code page 437, and the messages are UTF-8.
std::string zeilen_text(const std::vector<csv_zeile>& z) {
  std::string s;
  for (const csv_zeile& r : z) {
    s += std::to_string(r.nr) + ":";
    for (size_t i = 0; i < r.felder.size(); ++i) s += "[" + r.felder[i] + (r.zitiert[i] ? "]q" : "]");
    s += "\n";
  }
  return s;
}

TEST(CsvLesen, RowsByRfc4180) {
  struct Fall {
    const char* was;
    std::string text;
    std::string zeilen;
  };
  // A row carries the number of the line it starts on, not its index: with "a", two blank lines
  // and "b", the second row is number 4. CRLF counts as one line end. A separator at the end opens
  // one more field, so ";;x;" has four.
  const Fall faelle[] = {
      {"CRLF and LF", "a;b\r\nc;d\ne;f", "1:[a][b]\n2:[c][d]\n3:[e][f]\n"},
      {"quotes, separators and line breaks inside", "\"x;y\";\"er sagt \"\"ja\"\"\"\r\n\"zwei\r\nZeilen\";z\r\n",
       "1:[x;y]q[er sagt \"ja\"]q\n2:[zwei\r\nZeilen]q[z]\n"},
      {"empty fields and a trailing separator", ";;x;\n", "1:[][][x][]\n"},
      {"blank lines give no row", "a\n\n\r\nb\n", "1:[a]\n4:[b]\n"},
      {"an empty quoted field is a row", "\"\"\n", "1:[]q\n"},
      {"text behind a closing quote", "\"ab\"cd;e\n", "1:[abcd]q[e]\n"},
      {"end-of-file mark", "a;b\r\n\x1A", "1:[a][b]\n"},
      {"lone CR ends a line", "a\rb\r", "1:[a]\n2:[b]\n"},
  };
  for (const Fall& f : faelle) {
    std::vector<csv_zeile> z;
    std::string fehler;
    ASSERT_EQ(csv_lesen(f.text, ';', &z, &fehler), 1) << f.was << fehler;
    EXPECT_EQ(zeilen_text(z), f.zeilen) << f.was;
  }
  std::vector<csv_zeile> z;
  std::string fehler;
  EXPECT_EQ(csv_lesen("a;b\nc;\"offen\nx\n", ';', &z, &fehler), 0);
  EXPECT_EQ(fehler, "Zeile 2: Anf\xC3\xBChrungszeichen ohne Ende");
}

TEST(CsvLesen, SeparatorAndCodePageDetected) {
  // Separators inside quotes do not count, so "a;b",c,d has two commas and no semicolon. One of
  // each goes to the semicolon, none at all gives the comma. In the last case the first line
  // decides with two commas to one semicolon, although the whole text has more semicolons.
  const std::pair<const char*, char> trenn[] = {
      {"Name;Ort;PLZ", ';'}, {"Name,Ort,PLZ", ','}, {"Name\tOrt\tPLZ", '\t'}, {"\"a;b\",c,d", ','},
      {"Name", ','},         {"a;b,c", ';'},        {"a,b,c;d\nx;y;z;w", ','},
  };
  for (const auto& [zeile, t] : trenn) EXPECT_EQ(csv_trenn_erkennen(zeile), t) << zeile;
  // Starts at a value no call gives, so the next check shows that the mark's length was really
  // written.
  size_t bom = 9;
  EXPECT_EQ(csv_kodierung_erkennen("\xEF\xBB\xBFName", &bom), kodierung::utf8);
  EXPECT_EQ(bom, 3u);
  EXPECT_EQ(csv_kodierung_erkennen("M\xC3\xBCller \xC5\x91", &bom), kodierung::utf8);
  EXPECT_EQ(bom, 0u);
  // 0xFC cannot stand in valid UTF-8, which leaves code page 1252. Plain ASCII is valid UTF-8 and
  // is reported as such below.
  EXPECT_EQ(csv_kodierung_erkennen("M\xFCller", &bom), kodierung::cp1252);
  EXPECT_EQ(csv_kodierung_erkennen("ab\xC3", &bom), kodierung::cp1252);  // cut inside a character
  EXPECT_EQ(csv_kodierung_erkennen("plain", &bom), kodierung::utf8);
}

TEST(CsvKopf, HeaderNamesToFields) {
  // Case, blanks and underscores make no difference, as "Last Name" and "last_name" show. -1 means
  // that no field fits. The literal "Stra\xE1" is closed before the "e" because the hex escape
  // would otherwise take that letter as another digit.
  const std::pair<const char*, int> namen[] = {
      {"FIRMA", feld_firma},          {"Company", feld_firma},        {"Nachname", feld_name},
      {"Last Name", feld_name},       {"last_name", feld_name},       {"NAME", feld_name},
      {"Vorname", feld_vorname},      {"First Name", feld_vorname},   {"Stra\xE1" "e", feld_strasse1},
      {"Strasse", feld_strasse1},     {"Street", feld_strasse1},      {"STRASSE", feld_strasse1},
      {"PLZ", feld_plz1},             {"Postleitzahl", feld_plz1},    {"Zip", feld_plz1},
      {"ZIP Code", feld_plz1},        {"Ort", feld_wohnort1},         {"Wohnort", feld_wohnort1},
      {"City", feld_wohnort1},        {"Telefon", feld_telefon},      {"Phone", feld_telefon},
      {"TELEFON-NR.", feld_telefon},  {"Fax", feld_telefax},          {"KUNDEN-NR.", feld_kundnr},
      {"KONTO-NR.", feld_konto},      {"BANKLEITZAHL", feld_blz},     {"BLZ", feld_blz},
      {"BEMERKUNG", feld_bemerk},     {"Notizen", feld_bemerk},       {"BRIEFANREDE", feld_brf_anrede},
      {"T\x84tigkeit", -1},           {"E-Mail", -1},                 {"", -1},
      {"Hausnummer", csv_hausnummer}, {"Nr.", csv_hausnummer},
  };
  for (const auto& [kopf, f] : namen) EXPECT_EQ(csv_feld_nummer(kopf), f) << kopf;
  // Every field name of the address record stands for its own field.
  for (int f = 0; f < adr_anz_felder; ++f) EXPECT_EQ(csv_feld_nummer(adr_felder[f].label), f) << adr_felder[f].label;
}

// Returns the field at its full width, trailing blanks included, so expected values have to go
// through pad.
std::string feld(const adr_ch& s, int f) {
  return std::string(reinterpret_cast<const char*>(s.data()) + adr_felder[f].offset,
                     static_cast<size_t>(adr_felder[f].anzsp));
}
std::string pad(std::string s, int f) {
  s.resize(static_cast<size_t>(adr_felder[f].anzsp), ' ');
  return s;
}

TEST(CsvImport, RecordsWithCutsAndReplacementsReported) {
  const std::string text =
      "Name,Ort,E-Mail,Land\n"
      "  Meier  ,\"  Kiel\",m@x,DE\n"
      "Erd\xC5\x91s,Hajd\xC3\xBA" "b\xC3\xB6sz\xC3\xB6rm\xC3\xA9ny-Nordost,,\n"
      ",,,\n";
  csv_ergebnis e;
  std::string fehler;
  ASSERT_EQ(csv_import(text, csv_vorgaben{}, &e, &fehler), 1) << fehler;
  EXPECT_EQ(e.trenn, ',');
  EXPECT_EQ(e.kod, kodierung::utf8);
  ASSERT_EQ(e.saetze.size(), 2u);
  // Blanks around an unquoted value are dropped on both sides; the quoted value on the next line
  // keeps its two.
  EXPECT_EQ(feld(e.saetze[0], feld_name), pad("Meier", feld_name));
  EXPECT_EQ(feld(e.saetze[0], feld_wohnort1), pad("  Kiel", feld_wohnort1));  // quoted blanks stay
  EXPECT_EQ(feld(e.saetze[1], feld_name), pad("Erd\x94s", feld_name));
  // The town has 23 characters but 27 bytes in UTF-8. The cut to 20 is made on the converted
  // characters, so it ends behind "Nord" and not inside a character.
  EXPECT_EQ(feld(e.saetze[1], feld_wohnort1), "Hajd\xA3" "b\x94sz\x94rm\x82ny-Nord");
  EXPECT_EQ(e.gekuerzt, 1);
  EXPECT_EQ(e.geaendert, 1);
  EXPECT_EQ(e.leer, 1);
  ASSERT_EQ(e.hinweise.size(), 2u);
  EXPECT_EQ(e.hinweise[0], "Zeile 3, NAME: Zeichen ersetzt, \"Erd\xC5\x91s\" wird \"Erd\xC3\xB6s\"");
  EXPECT_EQ(e.hinweise[1],
            "Zeile 3, WOHNORT: auf 20 Zeichen gek\xC3\xBCrzt, \"Hajd\xC3\xBA" "b\xC3\xB6sz\xC3\xB6rm\xC3\xA9ny-Nordost\" "
            "wird \"Hajd\xC3\xBA" "b\xC3\xB6sz\xC3\xB6rm\xC3\xA9ny-Nord\"");
  // Columns whose header fits no field are listed in the order of the file.
  EXPECT_EQ(e.nicht_uebernommen, (std::vector<std::string>{"E-Mail", "Land"}));
}

TEST(CsvImport, ReportsOfACp1252FileShowTheValueAsTheFileHoldsIt) {
  // A euro sign and a line break inside quotes, in code page 1252.
  const std::string text = "Name;Ort\r\n\x80uro;\"Berlin\nMitte\"\r\n";
  csv_ergebnis e;
  std::string fehler;
  ASSERT_EQ(csv_import(text, csv_vorgaben{}, &e, &fehler), 1) << fehler;
  // 0x80 cannot begin a UTF-8 character, so detection falls to code page 1252, where it is the
  // euro sign.
  EXPECT_EQ(e.kod, kodierung::cp1252);
  ASSERT_EQ(e.hinweise.size(), 2u);
  EXPECT_EQ(e.hinweise[0], "Zeile 2, NAME: Zeichen ersetzt, \"\xE2\x82\xACuro\" wird \"EURuro\"");
  // The record gets a blank for the line break, while the message shows it as a backslash and an n
  // and so stays on one line.
  EXPECT_EQ(e.hinweise[1], "Zeile 2, WOHNORT: Zeichen ersetzt, \"Berlin\\nMitte\" wird \"Berlin Mitte\"");
}

TEST(CsvImport, AnyBytesGiveRecordsOrOneRefusal) {
  // Random texts from an alphabet of separators, quotes, line breaks, UTF-8 pieces and
  // header names: every one is taken or refused with a line, nothing else.
  const char* const teile[] = {";", ",", "\t", "\"", "\"\"", "\r\n", "\n", "\r", " ", "Name", "PLZ", "Ort",
                               "\xC3", "\xBC", "\xC5\x91", "\xE2\x82\xAC", "\xEF\xBB\xBF", "\x1A", "\x01",
                               "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "0"};
  // A fixed start value makes each run build the same 3000 texts, so a failure can be repeated.
  unsigned x = 17;
  for (int n = 0; n < 3000; ++n) {
    std::string t;
    // The upper bits are used because the low bits of such a generator repeat after short periods.
    // A text has 0 to 39 pieces.
    const int l = static_cast<int>((x = x * 1103515245u + 12345u) >> 16) % 40;
    for (int i = 0; i < l; ++i) t += teile[((x = x * 1103515245u + 12345u) >> 16) % (sizeof teile / sizeof teile[0])];
    csv_vorgaben v;
    // One text in three skips the detection of the code page. One in five gets columns assigned by
    // number, by header name and with nothing behind the equals sign; n = 7 is the first with
    // both.
    if (n % 3 == 1) {
      v.kod_gesetzt = true;
      v.kod = kodierung::cp437;
    }
    if (n % 5 == 2) v.spalten = {"NAME=2", "PLZ=Ort", "ORT="};
    csv_ergebnis e;
    std::string fehler;
    if (csv_import(t, v, &e, &fehler) == 1) {
      EXPECT_TRUE(fehler.empty());
      for (const adr_ch& s : e.saetze) EXPECT_EQ(s.size(), static_cast<size_t>(adr_lgth));
    } else {
      EXPECT_FALSE(fehler.empty()) << t;
      EXPECT_EQ(fehler.find('\n'), std::string::npos) << fehler;
    }
  }
}

TEST(CsvKopf, HeadersOfTheContactsExportsWithTheirAddress) {
  struct Fall {
    const char* kopf;  // code page 437
    int feld;
    csv_art art;
  };
  const Fall faelle[] = {
      {"Stra\xE1" "e gesch\x84" "ftlich", feld_strasse1, csv_art::geschaeftlich},
      {"Postleitzahl privat", feld_plz1, csv_art::privat},
      {"Business Postal Code", feld_plz1, csv_art::geschaeftlich},
      {"Home City", feld_wohnort1, csv_art::privat},
      {"Other Street", feld_strasse1, csv_art::weitere},
      {"Address 1 - Street", feld_strasse1, csv_art::neutral},
      {"Address 2 - City", feld_wohnort1, csv_art::weitere},
      {"Work ZipCode", feld_plz1, csv_art::geschaeftlich},
      {"Dienstlich: PLZ", feld_plz1, csv_art::geschaeftlich},
      {"Tel. privat", feld_telefon, csv_art::privat},
      {"Fax gesch\x84" "ftlich", feld_telefax, csv_art::geschaeftlich},
      {"Organization 1 - Name", feld_firma, csv_art::neutral},
      {"Organization Department", feld_zusatz, csv_art::neutral},
      {"Family Name", feld_name, csv_art::neutral},
      {"Name", feld_name, csv_art::schwach},  // Google's full name: only without a closer one
      {"Kategorien", feld_gruppe, csv_art::neutral},
      {"Stichw\x94rter", feld_stichw, csv_art::neutral},
      {"E-Mail-Adresse", -1, csv_art::neutral},
      {"Home Street 2", -1, csv_art::neutral},
  };
  for (const Fall& f : faelle) {
    // Set anew for each header, so the kind found for the previous one cannot pass as this one's.
    csv_art art = csv_art::neutral;
    EXPECT_EQ(csv_feld_nummer(f.kopf, &art), f.feld) << f.kopf;
    EXPECT_EQ(art, f.art) << f.kopf;
  }
}

TEST(CsvExport, ValuesForASpreadsheetStayText) {
  // The first character decides: "-1" gets an apostrophe although it is a number, "a=b" does not,
  // and a value that already begins with one gets no second.
  const std::pair<const char*, const char*> werte[] = {
      {"=HYPERLINK(\"x\")", "'=HYPERLINK(\"x\")"}, {"+SUM(1+1)", "'+SUM(1+1)"}, {"-1", "'-1"},
      {"@Kiel", "'@Kiel"}, {"\tTab", "'\tTab"}, {"\rCR", "'\rCR"}, {"M\xC3\xBCller", "M\xC3\xBCller"},
      {"a=b", "a=b"}, {"", ""}, {"'schon", "'schon"},
  };
  for (const auto& [w, t] : werte) EXPECT_EQ(csv_als_text(w), t) << w;
}

TEST(CsvExport, LinesQuotedWhereNeeded) {
  std::string aus;
  csv_zeile_schreiben({"a", "b;c", "er sagt \"ja\"", "zwei\nZeilen", " vorn", "hinten ", ""}, ';', &aus);
  EXPECT_EQ(aus, "a;\"b;c\";\"er sagt \"\"ja\"\"\";\"zwei\nZeilen\";\" vorn\";hinten ;\r\n");
  adr_ch s;
  s.fill(' ');
  std::memcpy(s.data() + adr_felder[feld_name].offset, "M\x81ller", 6);
  std::memcpy(s.data() + adr_felder[feld_bemerk].offset, "\xC9\xCD\xBB", 3);
  aus.clear();
  // Three characters are replaced but they stand in one field, and the result is 1.
  EXPECT_EQ(csv_export(s.data(), 1, ',', kodierung::cp1252, &aus), 1);  // the box characters
  // Skips the header line. The blanks that pad the record's fields are not written, so empty
  // fields leave just their separators.
  EXPECT_EQ(aus.substr(aus.find("\r\n") + 2), ",,M\xFCller,,,,,,,,,,,,,,,,???\r\n");
}

}  // namespace
