// korvant-etiketten against QUB1: the same address file, label, driver and choices
// give the same printer bytes as the "drucken" entry sends through the spooler; bad
// input ends with status 2, one line and no output; a PDF holds the addresses in the
// order of the sort.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e_util.h"
#include "tests/common/adr_files.h"
#include "tests/common/pdf_words.h"

namespace {

namespace fs = std::filesystem;
using namespace test_files;

// KUNDEN.ADR with its four key files; `anzahl` the count the header claims.
Dateien adressen(const std::vector<std::string>& saetze, int anzahl = -1, int version = 200) {
  return adressdateien(saetze, anzahl, version);
}

// A label file of a predefined format, every line in the Normal font.
std::string etikett(int format, int spalten, int hor, int ver, const std::vector<std::string>& zeilen) {
  return test_files::etikett(format, spalten, hor, ver, "Brief", zeilen);
}

// 70 x 40 mm: 9 lines of 33 columns with every kind of placeholder.
const std::string brief = etikett(1, 33, 70, 40,
                                  {"Firma:< FIRMA                 >.", "Herrn < VORNAME     >!",
                                   "< NAME             >", "< STRASSE          >",
                                   "< PLZ  > < WOHNORT          >", "", "Nr. <LFD-NR. >",
                                   "Datum: <DATUM   >", ""});

// A sheet of 24 labels: 70 x 36 mm of an own format, three across and eight down.
std::string bogen_etikett() {
  EtikettFormat f{0, 33, 70, 36};
  f.waag = 3;
  f.senk = 8;
  f.abstzl = f.abstsp = 0;
  f.abst1 = f.abst2 = 5;
  return test_files::etikett(f, "Bogen", {"< NAME             >", "< PLZ  > < WOHNORT          >", "", "", "", ""});
}
const std::string bogen = bogen_etikett();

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
                      {WOHNORT, orte[i % 5]}}));
  return v;
}

using Lauf = e2e::ToolRun;
using e2e::bin;

Lauf etiketten(const fs::path& dir, const std::string& args) {
  return e2e::run_tool(dir, "korvant-etiketten", args, "etiketten.err");
}

const std::string& treiber = e2e::nadel24_option;

// The same choices through QUB1's "drucken" (a key script printing to file:) and through
// the command: the same bytes.
TEST(EtikettenBefehl, SameBytesAsQub1ForTheSameChoices) {
  struct Fall {
    std::string name, tasten, optionen;
  };
  const std::vector<Fall> faelle = {
      {"a_name", "d\nd\na\nDown\nF8\nF8\nF3\n", "--sortierung name"},
      {"b_m", "d\nd\nb\nm\nF3\n", "--auswahl B:m"},
      {"d_79", "d\nd\nd\n7\n9\nEnter\nF3\n", "--auswahl D:79"},
      {"a_start3", "d\nd\na\nDown\nF8\nF8\nDown\nDown\nF3\n", "--sortierung name --startreihe 3"},
      // 13 entries marked in the mark screen against the same numbers.
      {"mark13", "d\nm\n" + [] {
         std::string k;
         for (int i = 0; i < 13; ++i) k += "Del\nPgDn\n";  // mark, next entry
         return k;
       }() + "F8\nj\nF3\n",
       "--nummern 1-13"},
      // The filter form with a NAME condition.
      {"filter", "d\nf\nEnter\nEnter\n\"M\"\nF8\nF3\n", "--filter NAME=M"},
  };
  auto dateien = adressen(kunden());
  dateien.emplace_back("BRIEF.QUB", brief);
  for (const Fall& fall : faelle) {
    const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / ("etiketten_" + fall.name);
    fs::remove_all(dir);
    e2e::write_files(dir / "cmd", dateien);
    const fs::path cmd_prn = dir / "cmd.prn";
    const Lauf l = etiketten(dir / "cmd", "--datum 2026-12-22 " + treiber + " " + fall.optionen +
                                              " --ausgabe 'file:" + cmd_prn.string() + "' KUNDEN.ADR BRIEF.QUB");
    ASSERT_EQ(l.status, 0) << fall.name << ": " << l.err;
    const std::string soll = e2e::read_file(cmd_prn);
    ASSERT_GT(soll.size(), 100u) << fall.name;
    // The spooler sends about 364 bytes a second of program time.
    const int warten = int((soll.size() + 363) / 364) + 6;
    const fs::path qub1_prn = dir / "qub1.prn";
    const std::string skript = "l\nTab\nEnter\nwait 1.5\na\nl\nTab\nEnter\nz\n" + fall.tasten + "wait " +
                               std::to_string(warten) + "\n";
    const auto r = e2e::run_files("etiketten_" + fall.name + "_qub1", skript, dateien,
                                  "--printer file:" + qub1_prn.string());
    ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
    EXPECT_EQ(e2e::read_file(qub1_prn), soll) << fall.name;
  }
}

// A run of several spool buffers: QUB1 hands the buffer over again and again, the
// command gives each block to its file; the bytes are the same.
TEST(EtikettenBefehl, SameBytesAsQub1OverManySpoolBuffers) {
  std::vector<std::string> saetze;
  for (int i = 0; i < 12; ++i)
    for (const std::string& s : kunden()) saetze.push_back(s);
  auto dateien = adressen(saetze);
  dateien.emplace_back("BRIEF.QUB", brief);
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "etiketten_gross";
  fs::remove_all(dir);
  e2e::write_files(dir / "cmd", dateien);
  const fs::path cmd_prn = dir / "cmd.prn";
  const Lauf l = etiketten(dir / "cmd", "--datum 2026-12-22 " + treiber + " --sortierung plz --ausgabe 'file:" +
                                            cmd_prn.string() + "' KUNDEN.ADR BRIEF.QUB");
  ASSERT_EQ(l.status, 0) << l.err;
  const std::string soll = e2e::read_file(cmd_prn);
  ASSERT_GT(soll.size(), 3u * 24000u);
  const int warten = int((soll.size() + 363) / 364) + 6;
  const fs::path qub1_prn = dir / "qub1.prn";
  // Sort by PLZ: the third criterion.
  const auto r = e2e::run_files("etiketten_gross_qub1",
                                "l\nTab\nEnter\nwait 1.5\na\nl\nTab\nEnter\nz\nd\nd\na\nDown\nDown\nF8\nF8\nF3\nwait " +
                                    std::to_string(warten) + "\n",
                                dateien, "--printer file:" + qub1_prn.string());
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::read_file(qub1_prn), soll);
}

// Every refusal: status 2, one line on stderr, no output file.
TEST(EtikettenBefehl, BadInputIsRefusedWithStatusTwoOneLineAndNoFile) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "etiketten_fehler";
  fs::remove_all(dir);
  auto dateien = adressen(kunden());
  dateien.emplace_back("BRIEF.QUB", brief);
  dateien.emplace_back("KURZ.QUB", brief.substr(0, brief.size() - 40));
  dateien.emplace_back("KURZ.PRN", std::string(100, 'x'));
  e2e::write_files(dir, dateien);
  e2e::write_files(dir / "zuviel", adressen(kunden(), 16));
  e2e::write_files(dir / "alt", adressen(kunden(), -1, 100));
  const std::string ok = treiber + " --ausgabe aus.pdf ";
  const std::vector<std::pair<std::string, std::string>> faelle = {
      {"fehlende Datei", ok + "FEHLT.ADR BRIEF.QUB"},
      {"fehlendes Etikett", ok + "KUNDEN.ADR FEHLT.QUB"},
      {"eine Datei", ok + "KUNDEN.ADR"},
      {"unbekannte Option", ok + "--farbe rot KUNDEN.ADR BRIEF.QUB"},
      {"Option ohne Wert", "KUNDEN.ADR BRIEF.QUB --startreihe"},
      {"Startreihe 0", ok + "--startreihe 0 KUNDEN.ADR BRIEF.QUB"},
      {"Startreihe 6", ok + "--startreihe 6 KUNDEN.ADR BRIEF.QUB"},
      {"Auswahl F", ok + "--auswahl F KUNDEN.ADR BRIEF.QUB"},
      {"Auswahl B ohne Buchstabe", ok + "--auswahl B:1 KUNDEN.ADR BRIEF.QUB"},
      {"Auswahl C ohne Ziffer", ok + "--auswahl C:x KUNDEN.ADR BRIEF.QUB"},
      {"Auswahl D zu lang", ok + "--auswahl D:123456789 KUNDEN.ADR BRIEF.QUB"},
      {"Auswahl E fremdes Zeichen", ok + "--auswahl 'E:\xe2\x82\xac' KUNDEN.ADR BRIEF.QUB"},
      {"Sortierung mit B", ok + "--auswahl B:m --sortierung name KUNDEN.ADR BRIEF.QUB"},
      {"Sortierung unbekannt", ok + "--sortierung strasse KUNDEN.ADR BRIEF.QUB"},
      {"Datum", ok + "--datum 2026-13-01 KUNDEN.ADR BRIEF.QUB"},
      {"Datum 30. Februar", ok + "--datum 2026-02-30 KUNDEN.ADR BRIEF.QUB"},
      {"laufende Nummer", ok + "--lfd-nr -4 KUNDEN.ADR BRIEF.QUB"},
      {"Ausgabe unbekannt", treiber + " --ausgabe aus.txt KUNDEN.ADR BRIEF.QUB"},
      {"mehr Adressen als vorhanden", ok + "zuviel/KUNDEN.ADR BRIEF.QUB"},
      {"alte Version", ok + "alt/KUNDEN.ADR BRIEF.QUB"},
      {"abgeschnittenes Etikett", ok + "KUNDEN.ADR KURZ.QUB"},
      {"Treiber falscher Groesse", "--treiber KURZ.PRN --ausgabe aus.pdf KUNDEN.ADR BRIEF.QUB"},
      {"Nummern rueckwaerts", ok + "--nummern 5-3 KUNDEN.ADR BRIEF.QUB"},
      {"Nummer 0", ok + "--nummern 0 KUNDEN.ADR BRIEF.QUB"},
      {"Nummer nach dem Ende", ok + "--nummern 3,16 KUNDEN.ADR BRIEF.QUB"},
      {"Nummern kein Bereich", ok + "--nummern 3,x KUNDEN.ADR BRIEF.QUB"},
      {"Kopien ueber die Liste", ok + "--kopien 700 KUNDEN.ADR BRIEF.QUB"},
      {"Kopien 0", ok + "--kopien 0 KUNDEN.ADR BRIEF.QUB"},
      {"Nummern mit Auswahl", ok + "--nummern 1 --auswahl A KUNDEN.ADR BRIEF.QUB"},
      {"Filter mit Nummern", ok + "--nummern 1 --filter NAME=M KUNDEN.ADR BRIEF.QUB"},
      {"Filter unbekanntes Feld", ok + "--filter LAND=DE KUNDEN.ADR BRIEF.QUB"},
      {"Filter zu lang", ok + "--filter PLZ=123456789 KUNDEN.ADR BRIEF.QUB"},
      {"Filter ohne Gleichheitszeichen", ok + "--filter NAME KUNDEN.ADR BRIEF.QUB"},
      {"Filter-Modus", ok + "--filter NAME=M --filter-modus beide KUNDEN.ADR BRIEF.QUB"},
      {"Treiber fehlt", "--treiber FEHLT.PRN --ausgabe aus.pdf KUNDEN.ADR BRIEF.QUB"},
  };
  for (const auto& [was, args] : faelle) {
    const Lauf l = etiketten(dir, args);
    EXPECT_EQ(l.status, 2) << was;
    EXPECT_EQ(std::count(l.err.begin(), l.err.end(), '\n'), 1) << was << ": " << l.err;
    EXPECT_EQ(l.err.rfind("korvant-etiketten: ", 0), 0u) << was << ": " << l.err;
    EXPECT_FALSE(fs::exists(dir / "aus.pdf")) << was;
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(e.path().filename().string().find("aus.pdf"), std::string::npos) << was << ": " << e.path();
  }
}

struct Ergebnis {
  Lauf lauf;
  std::string bytes;
};
Ergebnis drucken(const fs::path& dir, const std::string& optionen) {
  static int n = 0;
  const fs::path aus = dir / ("aus" + std::to_string(++n) + ".prn");
  Ergebnis e{etiketten(dir, "--datum 2026-12-22 " + treiber + " " + optionen + " --ausgabe 'file:" + aus.string() +
                                "' KUNDEN.ADR BRIEF.QUB"),
             ""};
  e.bytes = e2e::read_file(aus);
  return e;
}

// Copies go through the list job: each entry N times in a row, the running numbers
// counting on; the same bytes as the list with the repeats written out.
// A job the target cannot complete is no success: a full disk (the file-size limit
// stands for it). Status 2, the reason on stderr, no file left (no scratch file
// either), for every kind of output.
TEST(EtikettenBefehl, FailedJobsEndWithStatusTwoAndLeaveNoFile) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "etiketten_abbruch";
  fs::remove_all(dir);
  auto dateien = adressen(kunden());
  dateien.emplace_back("BRIEF.QUB", brief);
  e2e::write_files(dir, dateien);
  const std::string klein = "ulimit -f 2; ";  // 1024-byte blocks: the output outgrows them
  struct Fall {
    const char* was;
    std::string vorher, ausgabe;
  } faelle[] = {
      {"PDF-Datei, Platte voll", klein, "aus.pdf"},
      {"pdf:, Platte voll", klein, "pdf:ausgabe"},
      {"file:, Platte voll", klein, "file:aus.prn"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    fs::remove_all(dir / "ausgabe");
    fs::create_directories(dir / "ausgabe");
    const fs::path err = dir / "etiketten.err";
    const std::string cmd = "cd '" + dir.string() + "' && (" + f.vorher + "TMPDIR='" + dir.string() + "' '" +
                            bin("korvant-etiketten").string() + "' --kopien 40 " + treiber + " --ausgabe " +
                            f.ausgabe + " KUNDEN.ADR BRIEF.QUB) 2>'" + err.string() + "' </dev/null";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc)) << "killed by a signal";
    EXPECT_EQ(WEXITSTATUS(rc), 2) << e2e::read_file(err);
    EXPECT_NE(e2e::read_file(err).find("korvant-etiketten: "), std::string::npos) << e2e::read_file(err);
    std::vector<std::string> uebrig;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      const std::string n = e.path().filename().string();
      if (n != "KUNDEN.ADR" && n.rfind("KUNDEN.ID", 0) != 0 && n != "BRIEF.QUB" && n != "etiketten.err" &&
          n != "ausgabe")
        uebrig.push_back(n);
    }
    EXPECT_TRUE(uebrig.empty()) << uebrig.front();
  }
}

TEST(EtikettenBefehl, CopiesPrintEachEntryInARowWithConsecutiveNumbers) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "etiketten_kopien";
  fs::remove_all(dir);
  auto dateien = adressen(kunden());
  dateien.emplace_back("BRIEF.QUB", brief);
  e2e::write_files(dir, dateien);
  const Ergebnis kopien = drucken(dir, "--kopien 3 --nummern 2,5 --lfd-nr 7");
  ASSERT_EQ(kopien.lauf.status, 0) << kopien.lauf.err;
  EXPECT_NE(kopien.lauf.err.find("6 Etiketten"), std::string::npos) << kopien.lauf.err;
  const Ergebnis liste = drucken(dir, "--nummern 2,2,2,5,5,5 --lfd-nr 7");
  ASSERT_EQ(liste.lauf.status, 0) << liste.lauf.err;
  EXPECT_EQ(kopien.bytes, liste.bytes);
  size_t at = 0;
  for (const char* name : {"M\x81ller", "M\x81ller", "M\x81ller", "maier", "maier", "maier"}) {
    at = kopien.bytes.find(name, at);
    ASSERT_NE(at, std::string::npos) << name;
    ++at;
  }
  at = 0;
  for (int nr = 7; nr <= 12; ++nr) {
    at = kopien.bytes.find("Nr. " + std::to_string(nr), at);
    ASSERT_NE(at, std::string::npos) << nr;
  }
  EXPECT_EQ(kopien.bytes.find("Nr. 13"), std::string::npos);
  // Copies of a selection: Zander, the one name beginning with Z, twice.
  const Ergebnis b = drucken(dir, "--auswahl B:z --kopien 2");
  ASSERT_EQ(b.lauf.status, 0) << b.lauf.err;
  EXPECT_NE(b.lauf.err.find("2 Etiketten"), std::string::npos) << b.lauf.err;
}

// The filter in both modes: one condition met or all of them; sorted, the same
// entries in the order of the names.
TEST(EtikettenBefehl, FilterInBothModesAndSorted) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "etiketten_filter";
  fs::remove_all(dir);
  auto dateien = adressen(kunden());
  dateien.emplace_back("BRIEF.QUB", brief);
  e2e::write_files(dir, dateien);
  // Kiel: Zander, Albers, Martin; Berger lives in Berlin.
  const Ergebnis eine = drucken(dir, "--filter WOHNORT=Kiel --filter name=Berger");
  ASSERT_EQ(eine.lauf.status, 0) << eine.lauf.err;
  EXPECT_NE(eine.lauf.err.find("4 Etiketten"), std::string::npos) << eine.lauf.err;
  const Ergebnis alle = drucken(dir, "--filter WOHNORT=Kiel --filter NAME=Zan --filter-modus alle");
  ASSERT_EQ(alle.lauf.status, 0) << alle.lauf.err;
  EXPECT_NE(alle.lauf.err.find("1 Etikett,"), std::string::npos) << alle.lauf.err;
  EXPECT_NE(alle.bytes.find("Zander"), std::string::npos);
  const Ergebnis umlaut = drucken(dir, "--filter 'WOHNORT=M\xc3\xbc" "nchen'");
  ASSERT_EQ(umlaut.lauf.status, 0) << umlaut.lauf.err;
  EXPECT_NE(umlaut.lauf.err.find("3 Etiketten"), std::string::npos) << umlaut.lauf.err;
  const Ergebnis sortiert = drucken(dir, "--filter WOHNORT=Kiel --sortierung name");
  ASSERT_EQ(sortiert.lauf.status, 0) << sortiert.lauf.err;
  const size_t a = sortiert.bytes.find("Albers"), m = sortiert.bytes.find("Martin"),
               z = sortiert.bytes.find("Zander");
  ASSERT_NE(z, std::string::npos);
  EXPECT_LT(a, m);
  EXPECT_LT(m, z);
}

TEST(EtikettenBefehl, HelpIsGermanAndEndsWithStatusZero) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "etiketten_hilfe";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string cmd = "'" + bin("korvant-etiketten").string() + "' --help >'" + (dir / "hilfe.txt").string() + "'";
  const int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  const std::string hilfe = e2e::read_file(dir / "hilfe.txt");
  EXPECT_EQ(hilfe.rfind("Aufruf: korvant-etiketten [OPTIONEN] ADRESSDATEI ETIKETTDATEI", 0), 0u) << hilfe;
  for (const char* option : {"--ausgabe", "--treiber", "--auswahl", "--sortierung", "--startreihe", "--lfd-nr", "--datum",
                             "--filter", "--filter-modus", "--nummern", "--kopien", "--papier", "--versatz"})
    EXPECT_NE(hilfe.find(option), std::string::npos) << option;
}

// 30 addresses to a PDF: pdftotext finds every name, in the order of the sort, and the
// last line counts the labels.
TEST(EtikettenBefehl, PdfOfThirtyAddressesHoldsThemInSortOrder) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "etiketten_pdf";
  fs::remove_all(dir);
  std::vector<std::string> saetze;
  std::vector<std::string> namen;
  for (int i = 0; i < 30; ++i) {
    const std::string name = std::string("Name") + char('A' + (i * 7) % 26) + char('a' + i % 26);
    namen.push_back(name);
    saetze.push_back(satz({{NAME, name}, {VORNAME, "Eva"}, {PLZ, "10115"}, {WOHNORT, "Berlin"}}));
  }
  auto dateien = adressen(saetze);
  dateien.emplace_back("BOGEN.QUB", bogen);
  e2e::write_files(dir, dateien);
  const Lauf l = etiketten(dir, treiber + " --sortierung name --ausgabe aus.pdf KUNDEN.ADR BOGEN.QUB");
  ASSERT_EQ(l.status, 0) << l.err;
  // Not a terminal: no progress line, only the last line with labels and pages.
  EXPECT_EQ(l.err.rfind("30 Etiketten, 2 Seiten", 0), 0u) << l.err;
  EXPECT_EQ(std::count(l.err.begin(), l.err.end(), '\n'), 1) << l.err;
  // One label on one page is counted in the singular.
  const Lauf eins = etiketten(dir, treiber + " --nummern 1 --ausgabe eins.pdf KUNDEN.ADR BOGEN.QUB");
  ASSERT_EQ(eins.status, 0) << eins.err;
  EXPECT_EQ(eins.err.rfind("1 Etikett, 1 Seite: ", 0), 0u) << eins.err;
  ASSERT_EQ(std::system(("pdftotext '" + (dir / "aus.pdf").string() + "' '" + (dir / "aus.txt").string() + "'").c_str()), 0);
  const std::string text = e2e::read_file(dir / "aus.txt");
  std::sort(namen.begin(), namen.end());
  size_t at = 0;
  for (const std::string& n : namen) {
    const size_t p = text.find(n, at);
    ASSERT_NE(p, std::string::npos) << n << " after " << at;
    at = p + n.size();
  }
  EXPECT_FALSE(fs::exists(dir / "aus.pdf.tmp"));
}

// The demo addresses on the demo label from the command line: on A4 the pages are A4;
// on continuous paper every page holds whole label rows (7 of 39.1 mm), so no label is
// cut; an offset moves every label.
TEST(EtikettenBefehl, PaperOfThePreviewPrinter) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "etiketten_papier";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* f : {"DEMO.ADR", "DEMO.ID1", "DEMO.ID2", "DEMO.ID3", "DEMO.ID4", "ADRESSE.QUB"})
    fs::copy_file(fs::path(KORVANT_SAMPLE_DIR) / f, dir / f);
  const double mm = pdf_test::pt_je_mm, reihe = (9 * 25.4 / 6 + 7 * 25.4 / 180) * mm;
  struct Fall {
    const char* optionen;
    bool endlos;
    size_t seiten;
    double hoehe;  // of every page but the last, points
    double x, y;   // the first word, points
  } faelle[] = {
      {"", false, 4, 297 * mm, 2.117 * mm, 0},
      {"--papier endlos", true, 5, 7 * reihe, 2.117 * mm, 0},
      {"--papier endlos --versatz 2,3", true, 5, 7 * reihe, 4.117 * mm, 3 * mm},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.optionen);
    const Lauf l = etiketten(dir, treiber + " " + f.optionen + " --ausgabe aus.pdf DEMO.ADR ADRESSE.QUB");
    ASSERT_EQ(l.status, 0) << l.err;
    const pdf_test::Woerter w = pdf_test::woerter(dir / "aus.pdf");
    ASSERT_TRUE(w.gelesen);
    ASSERT_EQ(w.seiten.size(), f.seiten);
    for (size_t i = 0; i + 1 < w.seiten.size(); ++i) EXPECT_NEAR(w.seiten[i].hoehe, f.hoehe, 0.05) << i;
    ASSERT_FALSE(w.woerter.empty());
    EXPECT_NEAR(w.woerter[0].x0, f.x, 0.1);
    EXPECT_NEAR(w.woerter[0].y0, f.y, 0.1);
    for (const auto& wort : w.woerter) {
      if (f.endlos) {
        EXPECT_LE(wort.y1, w.seiten[size_t(wort.seite - 1)].hoehe) << wort.text;
      }
    }
  }
}

}  // namespace
