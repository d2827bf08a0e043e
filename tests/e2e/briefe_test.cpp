// korvant-briefe against QUB2: the same letter, address file, driver and choices give
// the same printer bytes as QUB2's letter print sends through the spooler; a PDF holds
// every address's letter in the order of the sort; bad input ends with status 2, one
// line and no output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e_util.h"
#include "tests/common/adr_files.h"

namespace {

namespace fs = std::filesystem;

using namespace test_files;

std::vector<std::string> kunden() {
  const char* namen[] = {"Zander", "M\x81ller", "Berger", "Meier", "maier", "Albers", "Mohr", "Kr\x84mer",
                         "Hoffmann", "Schulz", "Martin", "Wagner", "Becker", "Morgenstern", "\x99zdemir"};
  const char* orte[] = {"Kiel", "M\x81nchen", "Berlin", "Freiburg", "Hamburg"};
  const char* plz[] = {"24103", "80331", "10115", "79100", "20095"};
  std::vector<std::string> v;
  for (int i = 0; i < 15; ++i)
    v.push_back(satz({{FIRMA, i % 3 == 0 ? "Firma " + std::to_string(i) : ""},
                      {NAME, namen[i]},
                      {VORNAME, i % 2 ? "Eva" : "Jan"},
                      {STRASSE, "Weg " + std::to_string(i + 1)},
                      {PLZ, plz[i % 5]},
                      {WOHNORT, orte[i % 5]},
                      {BRIEFANREDE, i % 2 ? "Liebe Eva," : "Lieber Jan,"}}));
  return v;
}

// The letter file of page 1's and page 2's lines (CR LF between lines, none at the end).
std::string brief_datei(const std::vector<std::string>& seite1, const std::vector<std::string>& seite2) {
  std::vector<std::string> zeilen(61);
  std::copy(seite1.begin(), seite1.end(), zeilen.begin());
  zeilen.insert(zeilen.end(), seite2.begin(), seite2.end());
  while (!zeilen.empty() && zeilen.back().empty()) zeilen.pop_back();
  std::string s;
  for (size_t i = 0; i < zeilen.size(); ++i) s += (i ? "\r\n" : "") + zeilen[i];
  return s;
}

// A two-page letter: the address block, salutation, a bold and an underlined word, page
// 2 with the name again.
const std::string brief = brief_datei(
    {"< FIRMA                 >", "< VORNAME     > < NAME             >", "< STRASSE          >",
     "< PLZ  > < WOHNORT          >", "", "", "< BRIEFANREDE                >", "",
     "wir laden Sie \x04herzlich\x04 zu unserem \x03Tag der offenen T\x81r\x03 ein.", "",
     "Mit freundlichen Gr\x81\xE1" "en"},
    {"Seite 2 f\x81r < VORNAME     > < NAME             >:", "Anfahrt und Programm"});

using Lauf = e2e::ToolRun;
using e2e::bin;

Lauf briefe(const fs::path& dir, const std::string& args) {
  return e2e::run_tool(dir, "korvant-briefe", args, "briefe.err");
}

const std::string& treiber = e2e::nadel24_option;

// The same choices through QUB2's letter print (a key script printing to file:) and
// through the command: the same bytes.
TEST(BriefeBefehl, SameBytesAsQub2ForTheSameChoices) {
  struct Fall {
    std::string name, tasten, optionen, dateien;
  };
  // 13 entries marked in the mark screen, confirmed with F8 and j.
  std::string markieren;
  for (int i = 0; i < 13; ++i) markieren += "Del\nPgDn\n";
  const std::vector<Fall> faelle = {
      {"allein", "A-D\nF5\n", "", "BRIEF.BRF"},
      // Selection B with "m", single sheets in the paper dialog, page 1 and 2 in turn.
      {"auswahl_b", "A-D\nF6\nb\nm\nEnter\nF3\nF5\n", "--auswahl B:m --papier einzelblatt", "BRIEF.BRF KUNDEN.ADR"},
      {"auswahl_d", "A-D\nF6\nd\n7\n9\nEnter\nF3\nF5\n", "--auswahl D:79", "BRIEF.BRF KUNDEN.ADR"},
      {"markiert", "A-D\nF7\n" + markieren + "F8\nj\nF5\n", "--nummern 1-13", "BRIEF.BRF KUNDEN.ADR"},
      // The filter form with a NAME condition, not sorted.
      {"filter", "A-D\nF9\nEnter\nEnter\n\"M\"\nF8\nn\nF5\n", "--filter NAME=M", "BRIEF.BRF KUNDEN.ADR"},
      // Sorted by name: the first criterion of the sort dialog; all first pages, a key
      // when they are out, J for the second pages.
      {"erst1dann2", "A-D\nF6\na\nDown\nF8\nF8\nF3\nF6\nEnter\nj\n", "--sortierung name --seiten erst1dann2",
       "BRIEF.BRF KUNDEN.ADR"},
  };
  auto dateien = adressdateien(kunden());
  dateien.emplace_back("BRIEF.BRF", brief);
  for (const Fall& fall : faelle) {
    const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / ("briefe_" + fall.name);
    fs::remove_all(dir);
    e2e::write_files(dir / "cmd", dateien);
    const fs::path cmd_prn = dir / "cmd.prn";
    const Lauf l = briefe(dir / "cmd", treiber + " " + fall.optionen + " --ausgabe 'file:" + cmd_prn.string() + "' " +
                                           fall.dateien);
    ASSERT_EQ(l.status, 0) << fall.name << ": " << l.err;
    const std::string soll = e2e::read_file(cmd_prn);
    ASSERT_GT(soll.size(), 100u) << fall.name;
    const fs::path qub2_prn = dir / "qub2.prn";
    // The address file from the main menu, the letter from the letter screen (F2), then
    // the print (Alt-D); the spooler sends about 364 bytes a second of program time.
    const std::string warten = "wait " + std::to_string((soll.size() + 363) / 364 + 6) + "\n";
    const std::string skript = "a\nTab\nEnter\nwait 2\ns\nF2\nTab\nEnter\nwait 3\n" + fall.tasten + warten;
    const auto r = e2e::run_files("briefe_" + fall.name + "_qub2", skript, dateien,
                                  "--printer file:" + qub2_prn.string(), "qub2");
    ASSERT_EQ(r.status, 99) << fall.name << ": " << e2e::read_file(r.dir / "out.log");
    EXPECT_EQ(e2e::read_file(qub2_prn), soll) << fall.name;
  }
}

// What the bytes hold: the selection's letters only, each address's fields merged, the
// page lengths of the two papers, and F6's order (all first pages, then all second).
TEST(BriefeBefehl, MergedFieldsPagesAndPaper) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "briefe_inhalt";
  fs::remove_all(dir);
  auto dateien = adressdateien(kunden());
  dateien.emplace_back("BRIEF.BRF", brief);
  e2e::write_files(dir, dateien);
  auto drucken = [&](const std::string& optionen, std::string* bytes) {
    const Lauf l = briefe(dir, treiber + " " + optionen + " --ausgabe file:aus.prn BRIEF.BRF KUNDEN.ADR");
    *bytes = e2e::read_file(dir / "aus.prn");
    return l;
  };
  std::string b;
  // B:z: only Zander.
  Lauf l = drucken("--auswahl B:z", &b);
  ASSERT_EQ(l.status, 0) << l.err;
  EXPECT_EQ(l.err.rfind("1 Brief, 2 Seiten, ", 0), 0u) << l.err;
  EXPECT_NE(b.find("Jan Zander\n\r"), std::string::npos);
  EXPECT_NE(b.find("Lieber Jan,\n\r"), std::string::npos);
  EXPECT_NE(b.find("Seite 2 f\x81r Jan Zander:"), std::string::npos);
  EXPECT_EQ(b.find("< NAME"), std::string::npos);
  EXPECT_NE(b.find("\x1b" "C\x48"), std::string::npos) << "continuous paper: 72 lines";
  l = drucken("--auswahl B:z --papier einzelblatt", &b);
  ASSERT_EQ(l.status, 0) << l.err;
  EXPECT_NE(b.find("\x1b" "C\x46"), std::string::npos) << "single sheets: the driver's 70 lines";
  // F6: every page 1 before the first page 2.
  l = drucken("--seiten erst1dann2", &b);
  ASSERT_EQ(l.status, 0) << l.err;
  EXPECT_EQ(l.err.rfind("15 Briefe, 30 Seiten, ", 0), 0u) << l.err;
  EXPECT_LT(b.rfind("Mit freundlichen"), b.find("Seite 2 f\x81r"));
  EXPECT_EQ(std::count(b.begin(), b.end(), '\f'), 30);
  // The letter alone prints its placeholders as they stand.
  const Lauf allein = briefe(dir, treiber + " --ausgabe file:allein.prn BRIEF.BRF");
  ASSERT_EQ(allein.status, 0) << allein.err;
  EXPECT_NE(e2e::read_file(dir / "allein.prn").find("< VORNAME     > < NAME             >"), std::string::npos);
}

// 20 addresses to a PDF sorted by name: pdftotext finds every letter's merged name, in
// the order of the sort, two pages a letter.
TEST(BriefeBefehl, PdfOfTwentyAddressesInSortOrder) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "briefe_pdf";
  fs::remove_all(dir);
  std::vector<std::string> saetze, namen;
  for (int i = 0; i < 20; ++i) {
    const std::string name = std::string("Name") + char('A' + (i * 7) % 26) + char('a' + i % 26);
    namen.push_back(name);
    saetze.push_back(satz({{NAME, name}, {VORNAME, "Eva"}, {STRASSE, "Weg " + std::to_string(i + 1)},
                           {PLZ, "10115"}, {WOHNORT, "Berlin"}, {BRIEFANREDE, "Liebe Eva,"}}));
  }
  auto dateien = adressdateien(saetze);
  dateien.emplace_back("BRIEF.BRF", brief);
  dateien.emplace_back("EINS.BRF", brief_datei({"Nur eine Seite an < NAME             >"}, {}));
  e2e::write_files(dir, dateien);
  const Lauf l = briefe(dir, treiber + " --sortierung name --ausgabe aus.pdf BRIEF.BRF KUNDEN.ADR");
  ASSERT_EQ(l.status, 0) << l.err;
  // Not a terminal: no progress line, only the last line with letters and pages.
  EXPECT_EQ(l.err, "20 Briefe, 40 Seiten: aus.pdf\n");
  ASSERT_EQ(std::system(("pdftotext '" + (dir / "aus.pdf").string() + "' '" + (dir / "aus.txt").string() + "'").c_str()), 0);
  const std::string text = e2e::read_file(dir / "aus.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 40);
  std::sort(namen.begin(), namen.end());
  size_t at = 0;
  for (const std::string& n : namen) {
    // Page 1's address block, then page 2 with the same name.
    const size_t p = text.find("Eva " + n, at);
    ASSERT_NE(p, std::string::npos) << n << " after " << at;
    const size_t s2 = text.find("Seite 2 f\xc3\xbcr Eva " + n + ":", p);
    ASSERT_NE(s2, std::string::npos) << n;
    at = s2 + n.size();
  }
  EXPECT_FALSE(fs::exists(dir / "aus.pdf.tmp"));
  // A one-page letter on continuous paper: one page a letter; the count in the singular.
  const Lauf eins = briefe(dir, treiber + " --papier endlos --nummern 3 --ausgabe eins.pdf EINS.BRF KUNDEN.ADR");
  ASSERT_EQ(eins.status, 0) << eins.err;
  EXPECT_EQ(eins.err, "1 Brief, 1 Seite: eins.pdf\n");
  // Through the printer port to the preview printer's directory: one job, one PDF.
  const Lauf port = briefe(dir, treiber + " --nummern 1-4 --seiten erst1dann2 --ausgabe pdf:Vorschau BRIEF.BRF KUNDEN.ADR");
  ASSERT_EQ(port.status, 0) << port.err;
  EXPECT_NE(port.err.find("4 Briefe, 8 Seiten, "), std::string::npos) << port.err;
  EXPECT_NE(port.err.find(" an pdf:Vorschau\n"), std::string::npos) << port.err;
  std::vector<fs::path> pdfs;
  for (const auto& e : fs::directory_iterator(dir / "Vorschau")) pdfs.push_back(e.path());
  ASSERT_EQ(pdfs.size(), 1u);
  ASSERT_EQ(std::system(("pdftotext '" + pdfs[0].string() + "' '" + (dir / "port.txt").string() + "'").c_str()), 0);
  const std::string port_text = e2e::read_file(dir / "port.txt");
  EXPECT_EQ(std::count(port_text.begin(), port_text.end(), '\f'), 8);
  // All first pages, then all second pages.
  EXPECT_LT(port_text.rfind("Mit freundlichen"), port_text.find("Seite 2 f\xc3\xbcr"));
}

// Every refusal: status 2, one line on stderr, no output file.
TEST(BriefeBefehl, BadInputIsRefusedWithStatusTwoOneLineAndNoFile) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "briefe_fehler";
  fs::remove_all(dir);
  auto dateien = adressdateien(kunden());
  dateien.emplace_back("BRIEF.BRF", brief);
  dateien.emplace_back("LEER.BRF", "   \r\n\r\n");
  // A line of 77 characters, and 123 lines.
  dateien.emplace_back("BREIT.BRF", std::string(77, 'x'));
  dateien.emplace_back("LANG.BRF", brief_datei(std::vector<std::string>(61, "a"), std::vector<std::string>(62, "b")));
  dateien.emplace_back("BRIEF.TXT", brief);
  e2e::write_files(dir, dateien);
  e2e::write_files(dir / "alt", adressdateien(kunden(), -1, 100));
  e2e::write_files(dir / "kurz", adressdateien(kunden(), 16));
  const std::string ok = treiber + " --ausgabe aus.pdf ";
  const std::vector<std::pair<std::string, std::string>> faelle = {
      {"fehlender Brief", ok + "FEHLT.BRF KUNDEN.ADR"},
      {"fehlende Adressdatei", ok + "BRIEF.BRF FEHLT.ADR"},
      {"keine Datei", ok},
      {"drei Dateien", ok + "BRIEF.BRF KUNDEN.ADR KUNDEN.ADR"},
      {"Brief zu breit", ok + "BREIT.BRF KUNDEN.ADR"},
      {"Brief zu lang", ok + "LANG.BRF"},
      {"leerer Brief", ok + "LEER.BRF KUNDEN.ADR"},
      {"kein .BRF", ok + "BRIEF.TXT KUNDEN.ADR"},
      {"alte Version", ok + "BRIEF.BRF alt/KUNDEN.ADR"},
      {"16 Adressen angegeben, 15 in der Datei", ok + "BRIEF.BRF kurz/KUNDEN.ADR"},
      {"Auswahl ohne Adressdatei", ok + "--auswahl B:m BRIEF.BRF"},
      {"Seiten ohne Adressdatei", ok + "--seiten erst1dann2 BRIEF.BRF"},
      {"Seiten unbekannt", ok + "--seiten 2+1 BRIEF.BRF KUNDEN.ADR"},
      {"Papier unbekannt", ok + "--papier A5 BRIEF.BRF KUNDEN.ADR"},
      {"Versatz", ok + "--versatz 80,0 BRIEF.BRF KUNDEN.ADR"},
      {"Nummern mit Auswahl", ok + "--nummern 1 --auswahl A BRIEF.BRF KUNDEN.ADR"},
      {"Filter mit Nummern", ok + "--nummern 1 --filter NAME=M BRIEF.BRF KUNDEN.ADR"},
      {"Sortierung mit Nummern", ok + "--nummern 1 --sortierung name BRIEF.BRF KUNDEN.ADR"},
      {"Sortierung mit B", ok + "--auswahl B:m --sortierung name BRIEF.BRF KUNDEN.ADR"},
      {"Nummer nach dem Ende", ok + "--nummern 3,16 BRIEF.BRF KUNDEN.ADR"},
      {"Filter unbekanntes Feld", ok + "--filter LAND=DE BRIEF.BRF KUNDEN.ADR"},
      {"unbekannte Option", ok + "--kopien 2 BRIEF.BRF KUNDEN.ADR"},
      {"Ausgabe unbekannt", treiber + " --ausgabe aus.txt BRIEF.BRF KUNDEN.ADR"},
      {"Treiber fehlt", "--treiber FEHLT.PRN --ausgabe aus.pdf BRIEF.BRF KUNDEN.ADR"},
      {"Ziel voll", treiber + " --ausgabe dev:/dev/full BRIEF.BRF KUNDEN.ADR"},
  };
  for (const auto& [was, args] : faelle) {
    const Lauf l = briefe(dir, args);
    EXPECT_EQ(l.status, 2) << was;
    EXPECT_EQ(std::count(l.err.begin(), l.err.end(), '\n'), 1) << was << ": " << l.err;
    EXPECT_EQ(l.err.rfind("korvant-briefe: ", 0), 0u) << was << ": " << l.err;
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(e.path().filename().string().find("aus.pdf"), std::string::npos) << was << ": " << e.path();
  }
}

// On a terminal a progress line counts the pages up to the whole job; the last line
// follows on a line of its own.
TEST(BriefeBefehl, ProgressLineOnATerminal) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "briefe_terminal";
  fs::remove_all(dir);
  auto dateien = adressdateien(kunden());
  dateien.emplace_back("BRIEF.BRF", brief);
  e2e::write_files(dir, dateien);
  // script(1) gives the command a terminal; what it shows goes to aus.txt.
  const std::string befehl = "cd '" + dir.string() + "' && '" + bin("korvant-briefe").string() + "' " + treiber +
                             " --ausgabe aus.pdf BRIEF.BRF KUNDEN.ADR";
  const std::string cmd = "script -qec \"" + befehl + "\" /dev/null >'" + (dir / "aus.txt").string() + "' </dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = e2e::read_file(dir / "aus.txt");
  EXPECT_NE(text.find("\rBriefe: Seite 30 von 30\r\n15 Briefe, 30 Seiten: aus.pdf"), std::string::npos) << text;
}

TEST(BriefeBefehl, HelpIsGermanAndEndsWithStatusZero) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "briefe_hilfe";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string cmd = "'" + bin("korvant-briefe").string() + "' --help >'" + (dir / "hilfe.txt").string() + "'";
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  const std::string hilfe = e2e::read_file(dir / "hilfe.txt");
  EXPECT_EQ(hilfe.rfind("Aufruf: korvant-briefe [OPTIONEN] BRIEFDATEI.BRF [ADRESSDATEI.ADR]", 0), 0u) << hilfe;
  for (const char* option : {"--ausgabe", "--treiber", "--auswahl", "--sortierung", "--filter", "--filter-modus",
                             "--nummern", "--seiten", "--papier", "--versatz"})
    EXPECT_NE(hilfe.find(option), std::string::npos) << option;
}

}  // namespace
