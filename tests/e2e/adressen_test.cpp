// korvant-adressen as a user runs it: CSV files written by Python's csv module in the
// separator styles and code pages spreadsheets use, imported field by field with the
// key files in step; the export read back by Python's csv and imported again; every
// code page 437 character through a round trip; bad input as a table (status 2, one
// line, the address file and its key files as they were); the table of zeigen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e_util.h"
#include "tests/common/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// Byte offset of each of the 19 fields in a 412-byte record. Every offset is the one before it
// plus that field's width: NAME starts at 25 + 30 = 55, and the last field ends at 362 + 50 = 412.
// A change to one table therefore has to be carried through the other.
constexpr int kOff[19] = {0, 25, 55, 75, 90, 110, 118, 138, 156, 186, 204, 222, 234, 254, 279, 304, 314, 322, 362};
constexpr int kWidth[19] = {25, 30, 20, 15, 20, 8, 20, 18, 30, 18, 18, 12, 20, 25, 25, 10, 8, 40, 50};
// The values are indices into kOff and kWidth, so the order here must stay the order of the two
// tables. The enum is unscoped so that a field can be passed as a plain int to feld, pad and satz.
enum : int { FIRMA, ZUSATZ, NAME, VORNAME, STRASSE, PLZ, WOHNORT, ANREDE, BRIEFANREDE, TELEFON, TELEFAX, KUNDNR,
             BERUF, GRUPPE, STICHWORT, KONTO, BLZ, BANK, BEMERKUNG };
// The address file comes first and the key files follow in order, so key file i (0 to 3) has the
// extension kExt[i + 1].
const char* const kExt[5] = {".ADR", ".ID1", ".ID2", ".ID3", ".ID4"};

using Lauf = e2e::AdressenLauf;
using e2e::adressen;

// Deletes whatever an earlier run left under this name, then creates the directory again. Two
// tests using the same name would wipe each other's files, so each needs its own.
fs::path frisch(const std::string& name) {
  const fs::path d = fs::path(KORVANT_TEST_TMP) / "e2e_adressen" / name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Binary mode keeps line ends and code page bytes as given. The temporary stream is closed at the
// end of the statement, so the bytes are written out before a command started on the next line
// reads the file.
void schreiben(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Runs a Python script in dir; its status.
int python(const fs::path& dir, const std::string& script) {
  schreiben(dir / "fixture.py", script);
  // Both output streams go to python.log, which the callers print when the script fails. The
  // single quotes allow blanks in the path, but not a single quote.
  const std::string cmd = "cd '" + dir.string() + "' && python3 fixture.py >python.log 2>&1";
  const int rc = std::system(cmd.c_str());
  // A shell that did not exit normally gives -1, which can never pass for the status 0 the callers
  // expect.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Cuts field f out of record n, counted from 0, with its padding blanks. The records start behind
// the 803-byte header, so the PLZ of record 1 is at 803 + 412 + 110 = 1325 and is 8 bytes long.
// Past the end of the file substr throws, which is why the tests assert the record count or the
// file size before they read fields.
std::string feld(const std::string& adr, int n, int f) {
  return adr.substr(803 + static_cast<size_t>(n) * 412 + static_cast<size_t>(kOff[f]), static_cast<size_t>(kWidth[f]));
}
// Brings an expected text to the field's full width, because feld returns the blanks too. Width
// counts bytes, so the text has to be in code page 437, where an umlaut is one byte. A longer text
// would be cut without notice.
std::string pad(const std::string& s, int f) {
  std::string r = s;
  r.resize(static_cast<size_t>(kWidth[f]), ' ');
  return r;
}
using test_io::get16;

// The address file set base.ADR/.ID1-.ID4 with these records (412 bytes each).
void adr_schreiben(const fs::path& dir, const std::string& base, const std::vector<std::string>& saetze) {
  // The header adds up to 803 bytes: four 16-bit numbers (8), 41 bytes, 750 bytes, then the record
  // count at 799 and 10000 at 801. Each record must be exactly 412 bytes, or all offsets behind it
  // shift.
  std::string adr;
  append16(adr, 200);
  append16(adr, 1996);
  append16(adr, 5);
  append16(adr, 17);
  // A rising pattern of non-zero bytes instead of zeros, so that a header rebuilt by an import,
  // rather than kept, would show up. The test on columns looks for the 1 at offset 8.
  for (int i = 0; i < 41; ++i) adr += static_cast<char>(i + 1);
  // Fills the room of two lists of 15 entries of 25 bytes each (2 * 375 = 750) with recognisable
  // letters.
  for (int i = 0; i < 750; ++i) adr += static_cast<char>('A' + i % 26);
  append16(adr, static_cast<int>(saetze.size()));
  append16(adr, 10000);
  std::string id[4];
  for (const std::string& s : saetze) {
    adr += s;
    // The keys are the raw leading bytes of the fields, blanks included and without separators: 6
    // of FIRMA, 6 of NAME plus 4 of VORNAME, 6 of PLZ and 6 of WOHNORT. A record thus adds 6, 10,
    // 6 and 6 bytes to the four files, and its position there follows from its number.
    id[0] += s.substr(0, 6);
    id[1] += s.substr(55, 6) + s.substr(75, 4);
    id[2] += s.substr(110, 6);
    id[3] += s.substr(118, 6);
  }
  schreiben(dir / (base + ".ADR"), adr);
  for (int i = 0; i < 4; ++i) schreiben(dir / (base + kExt[i + 1]), id[i]);
}

// The five files of an address file set, by extension; missing ones are absent.
std::map<std::string, std::string> satz_dateien(const fs::path& dir, const std::string& base) {
  // Since a missing file has no entry in the map, comparing two of these maps also catches a file
  // that was created or removed, not only changed bytes.
  std::map<std::string, std::string> m;
  for (const char* e : kExt)
    if (fs::exists(dir / (base + e))) m[e] = e2e::read_file(dir / (base + e));
  return m;
}

// The key files hold the keys of exactly the records of the address file.
void schluessel_pruefen(const fs::path& dir, const std::string& base) {
  // Rebuilds the four key files from the records and compares them whole, so a missing, surplus or
  // misplaced key fails as well as a wrong one.
  const std::string adr = e2e::read_file(dir / (base + ".ADR"));
  const int n = get16(adr, 799);
  // Guards the substr calls below against a count that does not fit the file. A failed ASSERT
  // leaves only this helper; the calling test carries on.
  ASSERT_EQ(adr.size(), 803u + 412u * static_cast<size_t>(n));
  std::string id[4];
  for (int i = 0; i < n; ++i) {
    const std::string s = adr.substr(803 + 412 * static_cast<size_t>(i), 412);
    id[0] += s.substr(0, 6);
    id[1] += s.substr(55, 6) + s.substr(75, 4);
    id[2] += s.substr(110, 6);
    id[3] += s.substr(118, 6);
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(e2e::read_file(dir / (base + kExt[i + 1])), id[i]) << kExt[i + 1];
}

// Counts line feeds, so a last line without one is not counted. A result of 1 therefore means one
// message, properly ended.
size_t zeilen(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// The rows Python's csv module writes, as a spreadsheet's export would hold them.
const char* const kPythonZeilen = R"(rows = [
    ["Firma", "Nachname", "Vorname", "Straße", "PLZ", "Ort", "Telefon", "E-Mail"],
    ["Müller & Söhne; Bau, GmbH", "Müller", "Jürgen", "Hauptstraße 12", "50667", "Köln", "0221 12345", "j@example.de"],
    ["Büro \"Nord\"", "Weiß", "Zoë", "Am langen Weg 123 Hinterhaus", "20095", "Hamburg", "", ""],
    ["Zwei\nZeilen", "O'Neil", "", "", "", "", "", "x@example.de"],
    ["", "", "", "", "", "", "", ""],
    ["Ångström AB", "Ørsted", "Åsa", "Nørregade 1", "1165", "København", "+45 1", ""],
]
)";

// Python writes the same rows in four styles, and each time the import must give the same four
// records. Between them the rows hold separators, quotes, a line break inside a field, a text that
// is too long, an empty row and letters code page 437 lacks.
TEST(AdressenImport, PythonCsvInTheStylesSpreadsheetsWrite) {
  struct Fall {
    const char* name;
    // The text is pasted between quotes into the script, so "\\t" arrives there as a backslash and
    // a t, which Python itself turns into a tab.
    const char* trenn;     // Python's delimiter
    const char* encoding;  // Python's encoding
    const char* kod;       // the code page the command reports
  };
  const Fall faelle[] = {
      {"semikolon_bom", ";", "utf-8-sig", "UTF-8"},
      {"komma_utf8", ",", "utf-8", "UTF-8"},
      {"semikolon_1252", ";", "cp1252", "CP1252"},
      {"tab_utf8", "\\t", "utf-8", "UTF-8"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const fs::path d = frisch(std::string("stile_") + f.name);
    ASSERT_EQ(python(d, std::string("import csv\n") + kPythonZeilen +
                            "with open('k.csv', 'w', newline='', encoding='" + f.encoding + "') as fh:\n"
                            "    csv.writer(fh, delimiter='" + f.trenn + "').writerows(rows)\n"),
              0)
        << e2e::read_file(d / "python.log");
    // Neither --kodierung nor --trennzeichen is given: the command has to find out both from the
    // file, and the last check of the loop compares the code page it reports.
    const Lauf r = adressen(d, "import k.csv KUNDEN.ADR --neu");
    ASSERT_EQ(r.status, 0) << r.fehler;
    const std::string adr = e2e::read_file(d / "KUNDEN.ADR");
    ASSERT_EQ(get16(adr, 799), 4);  // the empty row is left out
    EXPECT_EQ(get16(adr, 0), 200);
    EXPECT_EQ(get16(adr, 801), 10000);
    EXPECT_EQ(feld(adr, 0, FIRMA), pad("M\x81ller & S\x94hne; Bau, GmbH", FIRMA));
    EXPECT_EQ(feld(adr, 0, NAME), pad("M\x81ller", NAME));
    EXPECT_EQ(feld(adr, 0, VORNAME), pad("J\x81rgen", VORNAME));
    // The literal is split because a hex escape takes in every hex digit that follows. Unsplit,
    // the e of "Hauptstraße" would become part of \xE1. The same holds for the b after \xBC in the
    // messages below.
    EXPECT_EQ(feld(adr, 0, STRASSE), pad("Hauptstra\xE1" "e 12", STRASSE));
    EXPECT_EQ(feld(adr, 0, PLZ), pad("50667", PLZ));
    EXPECT_EQ(feld(adr, 0, WOHNORT), pad("K\x94ln", WOHNORT));
    EXPECT_EQ(feld(adr, 0, TELEFON), pad("0221 12345", TELEFON));
    EXPECT_EQ(feld(adr, 1, FIRMA), pad("B\x81ro \"Nord\"", FIRMA));
    EXPECT_EQ(feld(adr, 1, NAME), pad("Wei\xE1", NAME));
    EXPECT_EQ(feld(adr, 1, VORNAME), pad("Zo\x89", VORNAME));
    EXPECT_EQ(feld(adr, 1, STRASSE), "Am langen Weg 123 Hi");  // cut at 20
    EXPECT_EQ(feld(adr, 2, FIRMA), pad("Zwei Zeilen", FIRMA));  // the line break a blank
    EXPECT_EQ(feld(adr, 2, NAME), pad("O'Neil", NAME));
    EXPECT_EQ(feld(adr, 3, FIRMA), pad("\x8F" "ngstr\x94m AB", FIRMA));  // Å as code page 437 has it
    EXPECT_EQ(feld(adr, 3, NAME), pad("Orsted", NAME));                  // Ø it lacks
    EXPECT_EQ(feld(adr, 3, WOHNORT), pad("Kobenhavn", WOHNORT));         // and ø
    // Fields without a column in the CSV must be filled with blanks to their full width.
    for (int n = 0; n < 4; ++n)
      for (int leer : {ZUSATZ, ANREDE, GRUPPE, BEMERKUNG}) EXPECT_EQ(feld(adr, n, leer), pad("", leer)) << n << " " << leer;
    schluessel_pruefen(d, "KUNDEN");
    // What the user is told: the cut, the column left out, the sums.
    EXPECT_NE(r.fehler.find("Zeile 3, STRASSE: auf 20 Zeichen gek\xC3\xBCrzt, \"Am langen Weg 123 Hinterhaus\" wird "
                            "\"Am langen Weg 123 Hi\""),
              std::string::npos)
        << r.fehler;
    EXPECT_NE(r.fehler.find("nicht \xC3\xBC" "bernommen: E-Mail\n"), std::string::npos) << r.fehler;
    EXPECT_NE(r.fehler.find(std::string("4 Adressen \xC3\xBC" "bernommen in KUNDEN.ADR (Eintr\xC3\xA4ge 1-4), 1 Feld "
                                        "gek\xC3\xBCrzt")),
              std::string::npos)
        << r.fehler;
    EXPECT_NE(r.fehler.find(std::string("; ") + f.kod + ", Trennzeichen "), std::string::npos) << r.fehler;
  }
}

// A record of the given fields (code page 437).
std::string satz(const std::vector<std::pair<int, std::string>>& felder) {
  // Starts from a blank record and overwrites in place. Each text replaces as many bytes as it has
  // itself, so the record stays 412 long and the rest of the field stays blank. The text must fit
  // its field, or it runs into the next one.
  std::string s(412, ' ');
  for (const auto& [f, text] : felder) s.replace(static_cast<size_t>(kOff[f]), text.size(), text);
  return s;
}

// The first record carries what is awkward in CSV: the separator inside a value, quotes and
// leading blanks. The third is entirely blank; the export counts it, while the import back leaves
// it out.
TEST(AdressenExport, ReadBackByPythonAndImportedAgain) {
  const fs::path d = frisch("export_python");
  adr_schreiben(d, "QUELLE", {satz({{FIRMA, "M\x81ller; Sohn"}, {NAME, "M\x81ller"}, {VORNAME, "J\x81rgen"},
                                    {STRASSE, "\"Am Hof\" 3"}, {PLZ, "50667"}, {WOHNORT, "K\x94ln"},
                                    {BEMERKUNG, "  zwei Blanks vorn"}}),
                              satz({{NAME, "Stra\xE1" "er"}, {KONTO, "12345"}, {BLZ, "37050198"}, {BANK, "Sparkasse"}}),
                              std::string(412, ' ')});
  const Lauf r = adressen(d, "export QUELLE.ADR aus.csv");
  ASSERT_EQ(r.status, 0) << r.fehler;
  EXPECT_EQ(r.fehler, "3 Adressen nach aus.csv (UTF-8, Trennzeichen ;)\n");
  ASSERT_EQ(python(d, "import csv, json\n"
                      "with open('aus.csv', newline='', encoding='utf-8') as fh:\n"
                      "    rows = list(csv.reader(fh, delimiter=';'))\n"
                      "with open('rows.json', 'w', encoding='utf-8') as fh:\n"
                      "    json.dump(rows, fh, ensure_ascii=False)\n"),
            0)
      << e2e::read_file(d / "python.log");
  const std::string rows = e2e::read_file(d / "rows.json");
  EXPECT_NE(rows.find("[\"FIRMA\", \"ZUSATZ\", \"NAME\", \"VORNAME\", \"STRASSE\", \"PLZ\", \"WOHNORT\", \"ANREDE\", "
                      "\"BRIEFANREDE\", \"TELEFON-NR.\", \"TELEFAX\", \"KUNDEN-NR.\", \"BERUF\", \"GRUPPE\", "
                      "\"STICHWORT\", \"KONTO-NR.\", \"BANKLEITZAHL\", \"BANK\", \"BEMERKUNG\"]"),
            std::string::npos)
      << rows;
  // The search text runs from bracket to bracket and so fixes all 19 values: padding at the end of
  // a field is gone, but the two blanks at the front of BEMERKUNG are kept.
  EXPECT_NE(rows.find("[\"M\xC3\xBCller; Sohn\", \"\", \"M\xC3\xBCller\", \"J\xC3\xBCrgen\", \"\\\"Am Hof\\\" 3\", "
                      "\"50667\", \"K\xC3\xB6ln\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", "
                      "\"  zwei Blanks vorn\"]"),
            std::string::npos)
      << rows;
  EXPECT_NE(rows.find("\"12345\", \"37050198\", \"Sparkasse\""), std::string::npos) << rows;

  // The export imported into a new file gives the same records.
  const Lauf r2 = adressen(d, "import aus.csv NEU.ADR --neu");
  ASSERT_EQ(r2.status, 0) << r2.fehler;
  const std::string alt = e2e::read_file(d / "QUELLE.ADR"), neu = e2e::read_file(d / "NEU.ADR");
  // The empty entry has no value: it is left out and said so.
  EXPECT_NE(r2.fehler.find("1 leere Zeile ausgelassen"), std::string::npos) << r2.fehler;
  ASSERT_EQ(neu.size(), 803u + 2 * 412u);
  // Only the first two records of the source are compared, as the blank third one is not in the
  // new file. The headers are left out, since the source's holds the test pattern.
  EXPECT_EQ(neu.substr(803), alt.substr(803, 2 * 412));
  schluessel_pruefen(d, "NEU");

  // Other code pages and separators, and the standard output.
  const Lauf r3 = adressen(d, "export QUELLE.ADR - --kodierung cp1252 --trennzeichen ,");
  ASSERT_EQ(r3.status, 0) << r3.fehler;
  // With a comma as separator the semicolon in the first value needs no quotes. The street still
  // does, because it contains quotes, and these are doubled.
  const std::string zeile2 = "M\xFCller; Sohn,,M\xFCller,J\xFCrgen,\"\"\"Am Hof\"\" 3\",50667,K\xF6ln,";
  EXPECT_EQ(r3.aus.substr(r3.aus.find("\r\n") + 2, zeile2.size()), zeile2);
  EXPECT_EQ(r3.fehler, "3 Adressen nach der Standardausgabe (CP1252, Trennzeichen ,)\n");
}

TEST(AdressenExport, EveryCodePage437CharacterRoundTrips) {
  // Codes 1-255 spread over the fields of a few records, each field framed by letters
  // so that its blanks stay inside.
  std::vector<std::string> saetze;
  // A record has room for 412 - 2 * 19 = 374 codes once each field has given two bytes to its
  // frame, so the 255 codes fit into one. STICHWORT takes the last four, 252 to 255, and the
  // fields behind it stay blank.
  int code = 1;
  while (code < 256) {
    std::string s(412, ' ');
    for (int f = 0; f < 19 && code < 256; ++f) {
      // The limit of width - 1 keeps a byte for the closing ">". FIRMA, 25 wide, thus holds "<",
      // the codes 1 to 23 and ">", line feed (10) and carriage return (13) among them. Without the
      // frame, a blank at the edge of a field could not be told from padding.
      std::string t = "<";
      while (static_cast<int>(t.size()) < kWidth[f] - 1 && code < 256) t += static_cast<char>(code++);
      t += ">";
      s.replace(static_cast<size_t>(kOff[f]), t.size(), t);
    }
    saetze.push_back(s);
  }
  for (const char* kod : {"utf-8", "cp437"}) {
    SCOPED_TRACE(kod);
    const fs::path d = frisch(std::string("rund_") + kod);
    adr_schreiben(d, "ALLE", saetze);
    const Lauf r = adressen(d, std::string("export ALLE.ADR alle.csv --kodierung ") + kod);
    ASSERT_EQ(r.status, 0) << r.fehler;
    const Lauf r2 = adressen(d, std::string("import alle.csv ZURUECK.ADR --neu --kodierung ") + kod);
    ASSERT_EQ(r2.status, 0) << r2.fehler;
    const std::string alt = e2e::read_file(d / "ALLE.ADR"), neu = e2e::read_file(d / "ZURUECK.ADR");
    ASSERT_EQ(neu.size(), alt.size());
    EXPECT_EQ(neu.substr(803), alt.substr(803));
    // Equal records alone would not show a warning given for nothing, so the report must not speak
    // of replaced characters either.
    EXPECT_EQ(r2.fehler.find("ersetzt"), std::string::npos) << r2.fehler;
  }
}

TEST(AdressenImport, ColumnsByNameNumberOrLeftOutAndTheHouseNumber) {
  const fs::path d = frisch("spalten");
  // Counted from 1, Phone is column 8 and Notes column 10. The options below refer to the columns
  // by name as well as by number.
  schreiben(d / "k.csv",
            "Company,Last Name,First Name,Street,Hausnummer,Zip,City,Phone,Kundennummer intern,Notes\r\n"
            "ACME Ltd,Smith,John,Baker Street,221b,NW1,London,+44 20,K-17,VIP\r\n");
  // The target already has one entry, so the import has to append: the new record is number 1
  // counted from 0 and entry 2 in the message.
  adr_schreiben(d, "ZIEL", {satz({{NAME, "Alt"}})});
  // The three forms of --spalten in one go: a column by name, found although its case differs, a
  // field left without a column, and a column by number. The double quotes keep the blank in the
  // column name from splitting the argument in the shell.
  const Lauf r = adressen(d, "import k.csv ZIEL.ADR --spalten \"KUNDEN-NR.=kundennummer intern,BEMERKUNG=,TELEFAX=8\"");
  ASSERT_EQ(r.status, 0) << r.fehler;
  const std::string adr = e2e::read_file(d / "ZIEL.ADR");
  ASSERT_EQ(get16(adr, 799), 2);
  EXPECT_EQ(feld(adr, 0, NAME), pad("Alt", NAME));
  EXPECT_EQ(feld(adr, 1, FIRMA), pad("ACME Ltd", FIRMA));
  EXPECT_EQ(feld(adr, 1, NAME), pad("Smith", NAME));
  EXPECT_EQ(feld(adr, 1, VORNAME), pad("John", VORNAME));
  // Street and Hausnummer are joined with a blank into the one field; together they take 17 of its
  // 20 bytes.
  EXPECT_EQ(feld(adr, 1, STRASSE), pad("Baker Street 221b", STRASSE));
  EXPECT_EQ(feld(adr, 1, PLZ), pad("NW1", PLZ));
  EXPECT_EQ(feld(adr, 1, WOHNORT), pad("London", WOHNORT));
  EXPECT_EQ(feld(adr, 1, TELEFON), pad("", TELEFON));   // column 8 went to TELEFAX
  EXPECT_EQ(feld(adr, 1, TELEFAX), pad("+44 20", TELEFAX));
  EXPECT_EQ(feld(adr, 1, KUNDNR), pad("K-17", KUNDNR));
  EXPECT_EQ(feld(adr, 1, BEMERKUNG), pad("", BEMERKUNG));
  EXPECT_NE(r.fehler.find("nicht \xC3\xBC" "bernommen: Notes\n"), std::string::npos) << r.fehler;
  EXPECT_NE(r.fehler.find("1 Adresse \xC3\xBC" "bernommen in ZIEL.ADR (Eintrag 2); UTF-8, Trennzeichen ,"),
            std::string::npos)
      << r.fehler;
  schluessel_pruefen(d, "ZIEL");
  // The header count and the untouched parts of the old header.
  const std::string kopf = adr.substr(0, 803);
  // The year and the first byte of the 41-byte area are the values adr_schreiben put there, so
  // appending has kept the old header apart from the count.
  EXPECT_EQ(get16(kopf, 2), 1996);
  EXPECT_EQ(kopf[8], '\x01');
}

TEST(AdressenImport, BadInputLeavesTheAddressFileAsItWas) {
  std::string binaer = "\x89PNG\r\n\x1A\n";
  // The length is given because the literal begins with zero bytes; without it the string would
  // end before the first of them.
  binaer += std::string("\0\0\0\rIHDR", 8) + std::string(40, '\x07');
  std::string zu_viele = "Name;Ort\n";
  // One row more than the 10000 that stands in the header at offset 801, so the import must refuse
  // them all rather than take the first 10000.
  for (int i = 0; i < 10001; ++i) zu_viele += "Meier" + std::to_string(i) + ";Kiel\n";
  struct Fall {
    const char* was;
    std::string csv;      // k.csv
    // If false, the snapshot of ZIEL is empty and must still be empty after the run, which also
    // shows that no file of that set was created.
    bool ziel_da;         // ZIEL.ADR with two entries exists beforehand
    std::string args;     // after "import k.csv"
    std::string meldung;  // part of the one line
    // Has a default so that just the cases with an injected fault need to name it.
    std::string env = "";
  };
  const Fall faelle[] = {
      {"no header", "M\xC3\xBCller;Hans;K\xC3\xB6ln\nMeier;Eva;Kiel\n", true, "ZIEL.ADR", "keine Kopfzeile"},
      {"unknown --spalten field", "Name;Ort\nMeier;Kiel\n", true, "ZIEL.ADR --spalten EMAIL=Ort",
       "--spalten: unbekanntes Feld \"EMAIL\""},
      {"unknown --spalten column", "Name;Ort\nMeier;Kiel\n", true, "ZIEL.ADR --spalten NAME=Familie",
       "--spalten: keine Spalte \"Familie\" in der Kopfzeile"},
      {"binary file", binaer, true, "ZIEL.ADR", "keine Textdatei"},
      {"UTF-16", std::string("\xFF\xFEN\0a\0m\0e\0", 10), true, "ZIEL.ADR", "UTF-16"},
      {"10,001 rows into an empty file", zu_viele, false, "LEER.ADR", "mehr als 10000; nichts \xC3\xBC" "bernommen"},
      {"quote left open", "Name;Ort\n\"Meier;Kiel\n", true, "ZIEL.ADR", "Zeile 2: Anf\xC3\xBChrungszeichen ohne Ende"},
      {"header only", "Name;Ort\r\n", true, "ZIEL.ADR", "keine Adressen unter der Kopfzeile"},
      {"empty file", "", true, "ZIEL.ADR", "die Datei ist leer"},
      {"--neu over an existing file", "Name;Ort\nMeier;Kiel\n", true, "ZIEL.ADR --neu", "ZIEL.ADR gibt es schon"},
      {"no such address file", "Name;Ort\nMeier;Kiel\n", false, "FEHLT.ADR", "FEHLT.ADR gibt es nicht (--neu legt sie an)"},
      {"another extension", "Name;Ort\nMeier;Kiel\n", true, "ZIEL.TXT", "eine Adressdatei endet auf .ADR"},
      {"long name QUB1 would not list", "Name;Ort\nMeier;Kiel\n", false, "kundenliste-2026.adr --neu", "QUB1 zeigt nur Namen"},
      {"unknown option", "Name;Ort\nMeier;Kiel\n", true, "ZIEL.ADR --fix", "unbekannte Option --fix"},
      {"option of another command", "Name;Ort\nMeier;Kiel\n", true, "ZIEL.ADR --felder NAME", "--felder geht nicht mit import"},
      {"separator", "Name;Ort\nMeier;Kiel\n", true, "ZIEL.ADR --trennzeichen x", "--trennzeichen erwartet"},
      {"code page", "Name;Ort\nMeier;Kiel\n", true, "ZIEL.ADR --kodierung ebcdic", "--kodierung erwartet"},
      {"replacing fails half-way", "Name;Ort\nMeier;Kiel\n", true, "ZIEL.ADR", "ZIEL.ADR kann nicht geschrieben werden",
       "KORVANT_FAULT=rename:3:5"},
      {"disk full", "Name;Ort\nMeier;Kiel\n", true, "ZIEL.ADR", "ZIEL.ADR kann nicht geschrieben werden",
       "KORVANT_FAULT=write:2:0"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const fs::path d = frisch("schlecht");
    schreiben(d / "k.csv", f.csv);
    if (f.ziel_da) adr_schreiben(d, "ZIEL", {satz({{NAME, "Eins"}}), satz({{NAME, "Zwei"}})});
    // Written for every case, though one alone imports into it; in the others it serves as a
    // bystander that must not change.
    adr_schreiben(d, "LEER", {});
    const auto vorher = satz_dateien(d, "ZIEL");
    const auto leer_vorher = satz_dateien(d, "LEER");
    std::vector<std::string> namen_vorher;
    // A directory is listed in no particular order, so both lists of names are sorted before they
    // are compared.
    for (const auto& e : fs::directory_iterator(d)) namen_vorher.push_back(e.path().filename().string());
    std::sort(namen_vorher.begin(), namen_vorher.end());
    const Lauf r = adressen(d, "import k.csv " + f.args, f.env);
    EXPECT_EQ(r.status, 2);
    // Exactly one line, however many rows are bad, so a caller can show the message as it is.
    EXPECT_EQ(zeilen(r.fehler), 1u) << r.fehler;
    EXPECT_TRUE(r.fehler.starts_with("korvant-adressen: ")) << r.fehler;
    EXPECT_NE(r.fehler.find(f.meldung), std::string::npos) << r.fehler;
    EXPECT_EQ(satz_dateien(d, "ZIEL"), vorher);
    EXPECT_EQ(satz_dateien(d, "LEER"), leer_vorher);
    // No scratch file or new file is left behind.
    std::vector<std::string> namen;
    // The two names passed over here cannot be in namen_vorher, which was taken in a fresh
    // directory before the command ran.
    for (const auto& e : fs::directory_iterator(d))
      if (e.path().filename() != "adressen.err" && e.path().filename() != "adressen.out")
        namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, namen_vorher);
  }
}

// An import walked through the DOS layer's faults: the n-th create, write (an error or
// a full disk) or rename fails, n = 1, 2, ... until the import succeeds. Until then
// every run ends with status 2 and leaves the five files exactly as they were, with no
// scratch file beside them; the run that succeeds writes the same files as one without
// any fault.
TEST(AdressenImport, EveryFailingCallLeavesTheFiveFilesAsTheyWere) {
  const fs::path d = frisch("fehlerweg");
  // Every run needs the same starting point. Without this reset, a run after the successful one
  // would append to files that already hold the new entries.
  auto anfangen = [&] {
    fs::remove_all(d);
    fs::create_directories(d);
    schreiben(d / "k.csv", "Name;Vorname;Ort\nMeier;Eva;Kiel\nSchulz;Jan;Bonn\n");
    adr_schreiben(d, "ZIEL", {satz({{NAME, "Eins"}}), satz({{NAME, "Zwei"}})});
  };
  auto namen = [&] {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(d))
      if (e.path().filename() != "adressen.err" && e.path().filename() != "adressen.out")
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  };
  anfangen();
  const auto vorher = satz_dateien(d, "ZIEL");
  const auto namen_vorher = namen();
  // The run without a fault supplies the reference for the files after a complete import.
  ASSERT_EQ(adressen(d, "import k.csv ZIEL.ADR").status, 0);
  const auto nachher = satz_dateien(d, "ZIEL");
  // If the import changed nothing, "as before" and "as after" would be the same and the
  // comparisons in the loop would prove nothing.
  ASSERT_NE(nachher, vorher);
  // These are printf formats: %d takes the number of the call that is to fail, the rest is passed
  // on as it stands. Writes are walked twice, once for each kind of failure.
  for (const char* art : {"create:%d:5", "write:%d:5", "write:%d:0", "rename:%d:5"}) {
    // Declared outside the loop because it is checked afterwards. If runs 1 to 3 fail and run 4
    // succeeds, n is 4.
    int n = 1;
    for (; n < 60; ++n) {
      char env[64];
      std::snprintf(env, sizeof env, art, n);
      SCOPED_TRACE(env);
      anfangen();
      const Lauf r = adressen(d, "import k.csv ZIEL.ADR", std::string("KORVANT_FAULT=") + env);
      if (r.status == 0) {
        EXPECT_EQ(satz_dateien(d, "ZIEL"), nachher);
        break;
      }
      EXPECT_EQ(r.status, 2);
      EXPECT_TRUE(r.fehler.starts_with("korvant-adressen: ")) << r.fehler;
      EXPECT_EQ(satz_dateien(d, "ZIEL"), vorher);
      EXPECT_EQ(namen(), namen_vorher);
    }
    // Had the very first run succeeded, n would still be 1: the fault would never have struck, and
    // the walk would have tested nothing.
    EXPECT_GT(n, 1) << art << ": the first call already passes";
  }
}

TEST(AdressenExport, NeverOverwritesTheAddressFileOrItsKeyFiles) {
  const fs::path d = frisch("export_selbst");
  // The directory has to exist for "unter/../QUELLE.ID2" to lead back to the key file.
  fs::create_directories(d / "unter");
  adr_schreiben(d, "QUELLE", {satz({{NAME, "Eins"}}), satz({{NAME, "Zwei"}})});
  const auto vorher = satz_dateien(d, "QUELLE");
  // The same five files are reached by other spellings: different case, a leading "./" and a
  // detour through a subdirectory. Comparing the plain text of the two arguments would not be
  // enough to recognise them.
  for (const char* ziel : {"QUELLE.ADR", "quelle.adr", "./QUELLE.ID1", "QUELLE.ID4", "unter/../QUELLE.ID2"}) {
    SCOPED_TRACE(ziel);
    const Lauf r = adressen(d, std::string("export QUELLE.ADR ") + ziel);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(zeilen(r.fehler), 1u) << r.fehler;
    EXPECT_TRUE(r.fehler.starts_with("korvant-adressen: ")) << r.fehler;
    EXPECT_EQ(satz_dateien(d, "QUELLE"), vorher);
  }
  // Beside them, under another name, the export is written.
  EXPECT_EQ(adressen(d, "export QUELLE.ADR QUELLE.csv").status, 0);
  EXPECT_EQ(satz_dateien(d, "QUELLE"), vorher);
}

// Each column is as wide as its longest entry or its caption, with two blanks between. NAME is 6
// wide because "Müller" counts as 6 characters, though it has 7 bytes in UTF-8; the empty STRASSE
// keeps the width of its caption. The last column gets no blanks at the end.
TEST(AdressenZeigen, EntriesAsATable) {
  const fs::path d = frisch("zeigen");
  adr_schreiben(d, "DEMO", {satz({{FIRMA, "Becker GmbH"}, {NAME, "Becker"}, {PLZ, "50667"}, {WOHNORT, "K\x94ln"}}),
                            satz({{NAME, "M\x81ller"}, {VORNAME, "Eva"}, {PLZ, "24103"}, {WOHNORT, "Kiel"}}),
                            satz({{NAME, "Zander"}, {PLZ, "10115"}, {WOHNORT, "Berlin"}})});
  Lauf r = adressen(d, "zeigen DEMO.ADR");
  ASSERT_EQ(r.status, 0) << r.fehler;
  EXPECT_EQ(r.aus,
            "NR.  FIRMA        NAME    VORNAME  STRASSE  PLZ    WOHNORT\n"
            "  1  Becker GmbH  Becker                    50667  K\xC3\xB6ln\n"
            "  2               M\xC3\xBCller  Eva               24103  Kiel\n"
            "  3               Zander                    10115  Berlin\n");
  // "2-" is open at the end and runs to the last entry. The columns come in the order of the
  // option, not of the record, and the field names may be in lower case.
  r = adressen(d, "zeigen DEMO.ADR --nummern 2- --felder PLZ,name");
  ASSERT_EQ(r.status, 0) << r.fehler;
  EXPECT_EQ(r.aus, "NR.  PLZ    NAME\n  2  24103  M\xC3\xBCller\n  3  10115  Zander\n");
  r = adressen(d, "zeigen DEMO.ADR --nummern 4");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.fehler, "korvant-adressen: --nummern: DEMO.ADR hat nur 3 Adressen\n");
  // On an error nothing goes to the standard output, not even the caption row, so a pipe behind
  // the command receives no half table.
  EXPECT_EQ(r.aus, "");
  r = adressen(d, "zeigen FEHLT.ADR");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.fehler, "korvant-adressen: FEHLT.ADR gibt es nicht\n");
  // Help that was asked for goes to the standard output with status 0. A call without arguments,
  // below, is an error with one line and status 2.
  r = adressen(d, "--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.aus.starts_with("Aufruf: korvant-adressen import DATEI.csv|DATEI.vcf ZIEL.ADR [OPTIONEN]\n")) << r.aus;
  r = adressen(d, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(zeilen(r.fehler), 1u);
}

}  // namespace
