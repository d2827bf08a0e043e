// Labels with addresses printed from QUB1 end to end: an address file and a label
// made from a format, every address printed sorted by name through the shipped
// 24-pin driver, to the simulated printer and to a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "tests/common/adr_files.h"
#include "tests/common/pdf_words.h"

namespace {

namespace fs = std::filesystem;
using namespace test_files;

Dateien dateien(const std::vector<std::string>& saetze) { return adressdateien(saetze); }

const std::vector<std::string> kunden = {
    satz({{NAME, "Zander"}, {VORNAME, "Uwe"}, {PLZ, "24103"}, {WOHNORT, "Kiel"}}),
    satz({{NAME, "Hoffmann"}, {VORNAME, "Jan"}, {PLZ, "20095"}, {WOHNORT, "Hamburg"}}),
    satz({{NAME, "Berger"}, {VORNAME, "Eva"}, {PLZ, "10115"}, {WOHNORT, "Berlin"}}),
};

// Address file loaded, a continuous 70 x 40 mm label with the NAME placeholder, then
// "drucken", option A sorted by NAME/VORNAME, printed from the first row.
std::string skript(int warten) {
  return "a\nl\nTab\nEnter\nz\n"
         "f\ne\n5\n"
         "t\nF8\nc\nEsc\n"
         "d\nd\nshot auswahl\na\nDown\nF8\nF8\nshot start\nF3\n"
         "wait " + std::to_string(warten) + "\nshot fertig\n";
}

// The shipped 24-pin driver (DRUCK.CNF names it): its codes as the file holds them.
struct Treiber {
  std::vector<int> codes;
  explicit Treiber(const std::string& prn) {
    for (int i = 0; i < 234; ++i)
      codes.push_back(int16_t(uint8_t(prn[size_t(31 + 2 * i)]) | uint8_t(prn[size_t(32 + 2 * i)]) << 8));
  }
  // A plain function: its codes up to the end marker.
  std::string f(int slot) const {
    std::string b;
    for (int k = 0; k < 6 && codes[size_t(slot + k)] != 1000; ++k) b += char(codes[size_t(slot + k)] & 0xFF);
    return b;
  }
  // A function with parameters: each marker the digits of the next value; values
  // without a marker follow as bytes.
  std::string p(int slot, std::vector<int> werte) const {
    if (codes[size_t(slot)] == 1000) return "";
    std::string b;
    size_t n = 0;
    for (int k = 0; k < 6 && codes[size_t(slot + k)] != 1000; ++k) {
      if (codes[size_t(slot + k)] == 999)
        b += std::to_string(werte[std::min(n++, werte.size() - 1)]);
      else
        b += char(codes[size_t(slot + k)] & 0xFF);
    }
    for (; n < werte.size(); ++n) b += char(werte[n] & 0xFF);
    return b;
  }
  std::string rand(int li, int re) const { return p(168, {li}) + p(174, {re}) + p(180, {li, re}); }
  // Font 1 (Normal, 12 characters per inch) on a line, and everything off.
  std::string normal1_ein() const { return f(24) + f(6) + f(12) + f(48) + f(72) + f(60) + f(36); }
  std::string normal1_aus() const { return f(24) + f(6) + f(12) + f(48) + f(72) + f(60); }
};

// The label of format 5: 9 lines of 33 columns, NAME at the start of the first line;
// one across, left margin 0, 1 mm between labels (1/25.4 * 180 = 7).
std::string erwartet(const Treiber& t, const std::vector<std::string>& namen) {
  std::string s = t.f(0) + t.normal1_aus() + t.rand(1, 160) + t.f(186) + t.p(162, {72});
  for (const std::string& name : namen) {
    for (int i = 0; i < 9; ++i) {
      const std::string text = i == 0 ? name + std::string(33 - 20, ' ') : std::string(33, ' ');
      s += "\r" + std::string("\x1b$\0\0", 4) + t.normal1_ein() + text + t.normal1_aus() + "\n\r";
    }
    s += "\r\x1bJ\x07";
  }
  return s + t.rand(1, 160) + "\r";
}

TEST(Drucken, AllAddressesSortedByNameReachTheSimulatedPrinterAndAFile) {
  const Treiber t(e2e::read_file(fs::path(KORVANT_DATA_DIR) / "NADEL24.PRN"));
  const std::string soll = erwartet(t, {"Berger", "Hoffmann", "Zander"});
  // About 1800 bytes: ceil(1800 / 364) + 6 seconds for the spooler.
  ASSERT_LT(soll.size(), 364u * 6u);
  const int warten = int((soll.size() + 363) / 364) + 6;
  for (const std::string art : {"sim", "file"}) {
    const fs::path aus = fs::path(KORVANT_TEST_TMP) / "e2e" / ("print_" + art + ".prn");
    fs::remove(aus);
    const auto r = e2e::run_files("print_" + art, skript(warten), dateien(kunden),
                                  "--printer " + art + ":" + aus.string());
    ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
    EXPECT_TRUE(e2e::has_run(r, "start", "Adressen auf Etiketten drucken") ||
                e2e::shot_row(r, "start", 2).find("Adressen auf Etiketten drucken") != std::string::npos);
    EXPECT_NE(e2e::shot_row(r, "auswahl", 3).find("A) Alle Adressen"), std::string::npos);
    EXPECT_EQ(e2e::read_file(aus), soll) << art;
  }
}


// The label contents alone: a continuous 70 x 40 mm label with the running number on
// its first line, printed once with Alt-D from the editor, or from the drucken menu
// with the start-row selector; a contents job prints the lines that hold text, and
// an empty line advances the paper without font switches.
std::string inhalt_erwartet(const Treiber& t, int nr) {
  std::string s = t.f(0) + t.normal1_aus() + t.rand(1, 160) + t.f(186) + t.p(162, {72});
  const std::string z = std::to_string(nr);
  s += "\r" + std::string("\x1b$\0\0", 4) + t.normal1_ein() + z + std::string(33 - 10, ' ') + t.normal1_aus() + "\n";
  for (int i = 0; i < 8; ++i) s += "\r\n";
  return s + "\r\r\x1bJ\x07";
}

TEST(Drucken, LabelContentsFromTheEditorAndFromTheMenu) {
  const Treiber t(e2e::read_file(fs::path(KORVANT_DATA_DIR) / "NADEL24.PRN"));
  struct Fall {
    std::string name, tasten;
  };
  const std::vector<Fall> faelle = {
      {"alt_d", "f\ne\n5\nt\nF8\nr\nA-d\nshot dialog\nF3\nwait 8\nEsc\n"},
      // Tab to the start-row selector, row 2 (nothing to feed on continuous paper), F3.
      {"menue", "f\ne\n5\nt\nF8\nr\nEsc\nd\ne\nshot dialog\nTab\nDown\nF3\nwait 8\n"},
  };
  for (const Fall& fall : faelle) {
    const fs::path aus = fs::path(KORVANT_TEST_TMP) / "e2e" / ("print_inhalt_" + fall.name + ".prn");
    fs::remove(aus);
    const auto r = e2e::run("print_inhalt_" + fall.name, fall.tasten, "--printer sim:" + aus.string());
    ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
    EXPECT_NE(e2e::shot_row(r, "dialog", 2).find("Etikettinhalt drucken"), std::string::npos) << fall.name;
    EXPECT_EQ(e2e::read_file(aus), inhalt_erwartet(t, 1)) << fall.name;
  }
}

TEST(Drucken, EmptyLabelIsRefusedBeforeTheDialogOpens) {
  const auto r = e2e::run("print_leer", "f\ne\n5\nd\ne\nshot leer\nwait 3\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::shot_row(r, "leer", 29).find("Keine Daten zum Drucken"), 1u);
  EXPECT_EQ(e2e::shot_row(r, "leer", 2).find("Etikettinhalt drucken"), std::string::npos);
}

// Three copies of the demo label (9 lines, the last 4 empty) printed from QUB1 to the
// preview printer: every copy starts 9 lines of 1/6 inch and the 1 mm gap between
// labels (7/180 inch) below the one before, 39.1 mm, and none overprints another.
TEST(Drucken, CopiesOfTheDemoLabelStartOneLabelApart) {
  const auto r = e2e::run("print_demo_kopien",
                          "l\nTab\nEnter\nwait 1.5\nd\ne\nBS\n3\nF3\nwait 8\nshot fertig\n", "", "qub1",
                          {fs::path(KORVANT_SAMPLE_DIR) / "ADRESSE.QUB"});
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  std::vector<fs::path> pdfs;
  for (const auto& e : fs::directory_iterator(r.work() / "Druckausgabe")) pdfs.push_back(e.path());
  ASSERT_EQ(pdfs.size(), 1u);
  const pdf_test::Woerter w = pdf_test::woerter(pdfs[0]);
  ASSERT_TRUE(w.gelesen);
  std::vector<double> oben;  // top of each copy's FIRMA line, mm from the paper's top
  for (const auto& wort : w.woerter) {
    double seiten_oben = 0;
    for (int s = 1; s < wort.seite; ++s) seiten_oben += w.seiten[size_t(s - 1)].hoehe;
    if (wort.text == "FIRMA") oben.push_back((seiten_oben + wort.y0) / pdf_test::pt_je_mm);
  }
  ASSERT_EQ(oben.size(), 3u);
  const double abstand = 9 * 25.4 / 6 + 7 * 25.4 / 180;
  EXPECT_NEAR(oben[1] - oben[0], abstand, 0.2);
  EXPECT_NEAR(oben[2] - oben[1], abstand, 0.2);
}

// A job the printer cannot complete (here the preview printer's directory cannot be
// made: a file stands in its way) says so on the message row: "Druck abgebrochen" with
// the reason naming the real target; it stands until the next key, and the row is
// clear again afterwards.
TEST(Drucken, AFailedJobSaysSoAndClearsTheMessageRow) {
  const fs::path dir = e2e::fresh_dir("print_abbruch");
  fs::copy_file(fs::path(KORVANT_SAMPLE_DIR) / "ADRESSE.QUB", dir / "work" / "ADRESSE.QUB");
  std::ofstream(dir / "work" / "blockiert") << "eine Datei";
  const std::string ziel = (dir / "work" / "blockiert" / "ausgabe").string();
  std::string tasten = "l\nTab\nEnter\nwait 1.5\nd\ne\nBS\n1\nF3\n";
  for (int i = 0; i < 12; ++i) tasten += "wait 0.5\nshot t" + std::to_string(i) + "\n";
  tasten += "Esc\nshot weg\n";
  const auto r = e2e::launch(dir, dir / "work", tasten, "--printer 'pdf:" + ziel + "'");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  bool abgebrochen = false, grund = false;
  for (int i = 0; i < 12; ++i) {
    const std::string zeile = e2e::shot_row(r, "t" + std::to_string(i), 29);
    abgebrochen = abgebrochen || zeile.find("Druck abgebrochen") != std::string::npos;
    if (zeile.find("Druck abgebrochen: Verzeichnis ") == 1) {
      grund = true;
      EXPECT_NE(zeile.find("ausgabe kann nicht angelegt werden"), std::string::npos) << zeile;
    }
  }
  EXPECT_TRUE(abgebrochen);
  EXPECT_TRUE(grund);
  EXPECT_EQ(e2e::shot_row(r, "t11", 29).find("Druck abgebrochen: Verzeichnis "), 1u) << e2e::shot_row(r, "t11", 29);
  EXPECT_EQ(e2e::shot_row(r, "weg", 29).find("Druck abgebrochen"), std::string::npos) << e2e::shot_row(r, "weg", 29);
  EXPECT_FALSE(fs::exists(dir / "work" / "Druckausgabe"));
}

// ---- The preview printer's paper -------------------------------------------------

const std::vector<fs::path> demo_adressen = {
    fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ADR", fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID1",
    fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID2", fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID3",
    fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID4"};

// The one PDF the run printed.
fs::path das_pdf(const e2e::Run& r) {
  std::vector<fs::path> pdfs;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(r.work() / "Druckausgabe", ec)) pdfs.push_back(e.path());
  return pdfs.size() == 1 ? pdfs[0] : fs::path();
}

// The 30 demo addresses on the 3 x 8 laser sheet of 70 x 36 mm, each label with its
// running number in the first line, printed from QUB1 on A4: A4 pages, the sheet's
// 24 labels a page, each number at its label's exact place on the sheet; the
// message row names the PDF a second after the print started.
TEST(Drucken, SheetOfThreeByEightOnA4) {
  const auto r = e2e::run("print_a4_bogen",
                          "a\nl\nTab\nEnter\nz\n"            // DEMO.ADR
                          "f\nl\n2\nt\nF8\nr\nEsc\n"          // 70 x 36 mm, 3 x 8, <LFD-NR. >
                          "d\nd\na\nEsc\nF3\nwait 1\nshot gedruckt\n",  // all, in file order
                          "", "qub1", demo_adressen);
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  const fs::path pdf = das_pdf(r);
  ASSERT_FALSE(pdf.empty());
  // The first print without a printer chosen also says how to choose one.
  EXPECT_EQ(e2e::shot_row(r, "gedruckt", 29),
            " PDF-Datei Druckausgabe/" + pdf.filename().string() + ", Drucker w\u00e4hlen: Treiber, F8");
  const pdf_test::Woerter w = pdf_test::woerter(pdf);
  ASSERT_TRUE(w.gelesen);
  ASSERT_EQ(w.seiten.size(), 2u);
  for (const auto& seite : w.seiten) {
    EXPECT_NEAR(seite.breite, 595.28, 0.01);
    EXPECT_NEAR(seite.hoehe, 841.89, 0.01);
  }
  std::vector<int> auf_seite(31, 0);
  std::vector<std::pair<double, double>> ort(31);  // mm from the sheet's top left corner
  for (const auto& wort : w.woerter) {
    const int n = std::atoi(wort.text.c_str());
    ASSERT_TRUE(n >= 1 && n <= 30) << wort.text;
    auf_seite[size_t(n)] = wort.seite;
    ort[size_t(n)] = {wort.x0 / pdf_test::pt_je_mm, wort.y0 / pdf_test::pt_je_mm};
  }
  for (int n = 1; n <= 30; ++n) EXPECT_EQ(auf_seite[size_t(n)], n <= 24 ? 1 : 2) << n;
  // The laser format stands for the 70 x 36 mm sheet with 4.5 mm at the top: label
  // column c at 70 c mm, row r at 4.5 + 36 r mm, the text 1.5 mm in from both.
  const auto x = [](int c) { return 70.0 * c + 1.5; };
  const auto y = [](int reihe) { return 4.5 + 36.0 * reihe + 1.5; };
  EXPECT_NEAR(ort[1].first, x(0), 0.3);
  EXPECT_NEAR(ort[1].second, y(0), 0.3);
  EXPECT_NEAR(ort[2].first, x(1), 0.3);
  EXPECT_NEAR(ort[3].first, x(2), 0.3);
  EXPECT_NEAR(ort[4].second, y(1), 0.3);
  EXPECT_NEAR(ort[22].second, y(7), 0.3);
  EXPECT_NEAR(ort[25].second, y(0), 0.3);  // the second sheet starts at its first row
}

// The demo addresses on the demo label, printed on continuous paper: every page holds
// whole labels (pages of 7 label rows), and every line of every address is found in
// the PDF, the street of "Getränke Schwarz" among them.
TEST(Drucken, DemoLabelsOnContinuousPaperStayWhole) {
  const auto r = e2e::run("print_endlos_demo",
                          "a\nl\nTab\nEnter\nz\nl\nTab\nEnter\nwait 1.5\n"
                          "d\nd\na\nEsc\nF3\nwait 2\n",
                          "--papier endlos", "qub1",
                          {demo_adressen[0], demo_adressen[1], demo_adressen[2], demo_adressen[3], demo_adressen[4],
                           fs::path(KORVANT_SAMPLE_DIR) / "ADRESSE.QUB"});
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  const fs::path pdf = das_pdf(r);
  ASSERT_FALSE(pdf.empty());
  const pdf_test::Woerter w = pdf_test::woerter(pdf);
  ASSERT_TRUE(w.gelesen);
  const double reihe = (9 * 25.4 / 6 + 7 * 25.4 / 180) * pdf_test::pt_je_mm;  // 39.1 mm
  ASSERT_EQ(w.seiten.size(), 5u);  // 30 labels, 7 a page
  for (const auto& seite : w.seiten) EXPECT_NEAR(seite.hoehe, 7 * reihe, 0.05);
  // Each label's words lie within one row of its page.
  for (const auto& wort : w.woerter) {
    const double in_reihe = std::fmod(wort.y0, reihe);
    EXPECT_LT(in_reihe + (wort.y1 - wort.y0), reihe) << wort.text;
    EXPECT_LE(wort.y1, w.seiten[size_t(wort.seite - 1)].hoehe) << wort.text;
  }
  std::string text;
  for (const auto& wort : w.woerter) text += wort.text + " ";
  std::ifstream quelle(fs::path(KORVANT_SOURCE_DIR) / "resources" / "sample" / "adressen.txt");
  int adressen = 0;
  for (std::string zeile; std::getline(quelle, zeile);) {
    if (zeile.empty() || zeile[0] == '#' || zeile.find('|') == std::string::npos) continue;
    std::vector<std::string> feld;
    for (size_t a = 0;;) {
      const size_t b = zeile.find('|', a);
      feld.push_back(zeile.substr(a, b - a));
      if (b == std::string::npos) break;
      a = b + 1;
    }
    if (feld.size() < 7) continue;
    ++adressen;
    for (int f : {0, 2, 3, 4, 5, 6})  // FIRMA, NAME, VORNAME, STRASSE, PLZ, WOHNORT
      if (!feld[size_t(f)].empty()) {
        EXPECT_NE(text.find(feld[size_t(f)] + " "), std::string::npos) << feld[size_t(f)];
      }
  }
  EXPECT_EQ(adressen, 30);
  EXPECT_NE(text.find("Brauhausgasse 4 "), std::string::npos);
}

}  // namespace
