// Labels on the sheets of the library, printed by korvant-etiketten to PDF and read
// back with pdftotext -bbox: every address lies inside its own label, rows and columns
// stand at the sheet's exact places from the first row to the last; the three laser
// formats on the sheets they stand for; a partly used sheet; the companion's sheet
// and its shift; mistakes of the user's sheets file; no template database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "tests/common/adr_files.h"
#include "tests/common/pdf_words.h"

namespace {

namespace fs = std::filesystem;
using namespace test_files;

constexpr double pt = pdf_test::pt_je_mm;
const std::string& treiber = e2e::nadel24_option;

// A sheet as its template gives it, mm.
struct Blatt {
  const char* name;
  const char* papier;  // "A4" or "US-Letter"
  double b, h;         // label
  int nx, ny;
  double x0, y0, dx, dy;
  double rand;  // inner margin: the markup margin, at least 1.5 mm
};

// Address n: every field a word that ends in n; ZUSATZ only for odd n.
std::vector<std::string> nummerierte_adressen(int anzahl) {
  std::vector<std::string> v;
  for (int n = 1; n <= anzahl; ++n) {
    const std::string s = std::to_string(n);
    v.push_back(satz({{FIRMA, "Firma" + s},
                      {ZUSATZ, n % 2 ? "Zusatz" + s : ""},
                      {VORNAME, "Vor" + s},
                      {NAME, "Name" + s},
                      {STRASSE, "Weg" + s},
                      {PLZ, "P" + s},
                      {WOHNORT, "Ort" + s}}));
  }
  return v;
}

// The number a word ends in, 0 none.
int nummer(const std::string& wort) {
  size_t i = wort.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(wort[i - 1]))) --i;
  return i < wort.size() ? std::stoi(wort.substr(i)) : 0;
}

struct Block {
  int seite = 0;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;  // mm
  std::map<std::string, double> zeile_y;            // the top of each word, by its letters
};

// The words of every address as one block per address number.
std::map<int, Block> bloecke(const pdf_test::Woerter& w) {
  std::map<int, Block> b;
  for (const auto& wort : w.woerter) {
    const int n = nummer(wort.text);
    if (n == 0) continue;
    Block& k = b[n];
    k.seite = wort.seite;
    k.x0 = std::min(k.x0, wort.x0 / pt);
    k.y0 = std::min(k.y0, wort.y0 / pt);
    k.x1 = std::max(k.x1, wort.x1 / pt);
    k.y1 = std::max(k.y1, wort.y1 / pt);
    std::string buchstaben;
    for (char c : wort.text)
      if (!std::isdigit(static_cast<unsigned char>(c))) buchstaben.push_back(c);
    k.zeile_y[buchstaben] = wort.y0 / pt;
  }
  return b;
}

fs::path verzeichnis(const std::string& name) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// korvant-etiketten in dir with the data directories daten (where the template
// database is looked for).
e2e::ToolRun etiketten(const fs::path& dir, const std::string& args, const std::string& daten = "/usr/share") {
  const fs::path err = dir / "etiketten.err";
  const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_DIRS='" + daten + "' '" +
                          e2e::bin("korvant-etiketten").string() + "' " + treiber + " " + args + " 2>'" +
                          err.string() + "' </dev/null";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, e2e::read_file(err)};
}

// Every address of one full sheet inside its own label, at least 1 mm from each edge;
// the first and the last row and the columns at their exact places (0.3 mm). With
// mit_zusatz, an address without ZUSATZ has its name right below FIRMA.
void pruefe_bogen(const Blatt& s, const pdf_test::Woerter& w, bool adressetikett) {
  ASSERT_TRUE(w.gelesen);
  ASSERT_EQ(w.seiten.size(), 1u);
  const bool letter = std::string(s.papier) == "US-Letter";
  EXPECT_NEAR(w.seiten[0].breite / pt, letter ? 215.9 : 210, 0.1);
  EXPECT_NEAR(w.seiten[0].hoehe / pt, letter ? 279.4 : 297, 0.1);
  const std::map<int, Block> b = bloecke(w);
  ASSERT_EQ(b.size(), static_cast<size_t>(s.nx * s.ny));
  for (const auto& [n, k] : b) {
    SCOPED_TRACE("Adresse " + std::to_string(n));
    const int c = (n - 1) % s.nx, r = (n - 1) / s.nx;
    const double lx = s.x0 + c * s.dx, ly = s.y0 + r * s.dy;
    EXPECT_GE(k.x0, lx + 1);
    EXPECT_LE(k.x1, lx + s.b - 1);
    EXPECT_GE(k.y0, ly + 1);
    EXPECT_LE(k.y1, ly + s.h - 1);
    EXPECT_NEAR(k.x0, lx + s.rand, 0.3);
    if (r == 0 || r == s.ny - 1) {
      EXPECT_NEAR(k.y0, ly + s.rand, 0.3);
    }
    if (adressetikett) {
      // No gap where ZUSATZ is empty: the name stands one line (1/6 inch) below FIRMA.
      const double zeilen = n % 2 ? 2 : 1;
      ASSERT_TRUE(k.zeile_y.count("Vor") && k.zeile_y.count("Firma"));
      EXPECT_NEAR(k.zeile_y.at("Vor") - k.zeile_y.at("Firma"), zeilen * 25.4 / 6, 0.2);
    }
  }
}

// A dozen common address sheets of the template database, A4 and Letter, each with
// one full page of numbered addresses on the standard address label.
TEST(BogenDruck, EveryAddressInsideItsLabelOnADozenSheets) {
  const Blatt faelle[] = {
      // name                  paper        label            nx ny  x0     y0      dx       dy      margin
      {"Zweckform 3475", "A4", 70.051, 36.026, 3, 8, 0.000, 4.433, 70.051, 36.026, 1.500},
      {"Zweckform 3651", "A4", 52.000, 29.500, 4, 10, 1.000, 1.000, 52.000, 29.500, 1.764},
      {"Zweckform 3659", "A4", 96.661, 42.510, 2, 6, 8.001, 21.167, 96.661, 42.510, 1.764},
      {"Zweckform 3669", "A4", 70.000, 50.800, 3, 5, 0.000, 21.519, 70.000, 50.800, 1.764},
      {"Avery L7160", "A4", 63.994, 38.100, 3, 7, 7.479, 15.487, 66.040, 38.100, 1.764},
      {"Avery L7161", "A4", 63.571, 46.778, 3, 6, 7.408, 8.114, 65.934, 46.743, 1.764},
      {"Avery L7162", "A4", 99.095, 33.902, 2, 8, 3.986, 12.982, 102.482, 33.902, 1.764},
      {"Avery L7163", "A4", 99.095, 38.100, 2, 7, 3.351, 15.169, 103.011, 38.100, 1.764},
      {"Herma 4457", "A4", 105.000, 48.000, 2, 6, 0.000, 5.500, 105.000, 48.000, 3.175},
      {"Herma 5051", "A4", 48.300, 25.400, 4, 11, 8.500, 8.500, 48.300, 25.400, 1.764},
      {"Endisch 6505229x", "A4", 52.500, 29.700, 4, 10, 0.000, 0.000, 52.500, 29.700, 1.500},
      {"Avery 5160", "US-Letter", 66.675, 25.400, 3, 10, 3.969, 12.700, 70.644, 25.400, 1.587},
      {"Avery 5162", "US-Letter", 101.600, 33.867, 2, 7, 3.969, 21.167, 106.362, 33.867, 1.587},
      {"Avery 5163", "US-Letter", 101.600, 50.800, 2, 5, 4.127, 12.700, 106.362, 50.800, 3.175},
  };
  const fs::path dir = verzeichnis("bogen_tabelle");
  for (const Blatt& s : faelle) {
    SCOPED_TRACE(s.name);
    e2e::write_files(dir, adressdateien(nummerierte_adressen(s.nx * s.ny)));
    const auto l = etiketten(dir, "--bogen '" + std::string(s.name) + "' --ausgabe aus.pdf KUNDEN.ADR");
    ASSERT_EQ(l.status, 0) << l.err;
    pruefe_bogen(s, pdf_test::woerter(dir / "aus.pdf"), true);
  }
}

// The laser formats' label files print on the sheets they stand for, also without the
// template database: 52.5 x 29.7 mm 4 x 10, 70 x 36 mm 3 x 8 from 4.5 mm down,
// 105 x 42.3 mm 2 x 7 from 0.45 mm down.
TEST(BogenDruck, LaserFormatsOnTheirSheets) {
  struct Fall {
    Blatt blatt;
    EtikettFormat format;
  } faelle[] = {
      {{"52x30", "A4", 52.5, 29.7, 4, 10, 0, 0, 52.5, 29.7, 1.5}, {13, 20, 52, 30, 4, 10, 4, 0, 0, 0, 24}},
      {{"70x36", "A4", 70, 36, 3, 8, 0, 4.5, 70, 36, 1.5}, {14, 29, 70, 36, 3, 8, 7, 0, 0, 0, 40}},
      {{"105x42", "A4", 105, 42.3, 2, 7, 0, 0.45, 105, 42.3, 1.5}, {15, 45, 105, 42, 2, 7, 8, 0, 0, 0, 38}},
  };
  const fs::path dir = verzeichnis("bogen_laser");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.blatt.name);
    auto dateien = adressdateien(nummerierte_adressen(f.blatt.nx * f.blatt.ny));
    dateien.emplace_back("LASER.QUB", etikett(f.format, "Laser",
                                              {"< NAME             >", "< STRASSE          >", "< PLZ  >",
                                               "< WOHNORT          >"}));
    e2e::write_files(dir, dateien);
    const auto l = etiketten(dir, "--ausgabe aus.pdf KUNDEN.ADR LASER.QUB", dir.string());
    ASSERT_EQ(l.status, 0) << l.err;
    pruefe_bogen(f.blatt, pdf_test::woerter(dir / "aus.pdf"), false);
  }
}

// A partly used sheet: from label 5 on (row 2, column 2) of 3 x 8; the next sheet
// starts at its first label. --startreihe reaches the sheet's last row.
TEST(BogenDruck, StartPositionAndStartRowOnASheet) {
  const fs::path dir = verzeichnis("bogen_start");
  e2e::write_files(dir, adressdateien(nummerierte_adressen(21)));
  const Blatt s{"Zweckform 3475", "A4", 70.051, 36.026, 3, 8, 0.000, 4.433, 70.051, 36.026, 1.5};
  auto l = etiketten(dir, "--bogen 'zweckform 3475' --startposition 5 --ausgabe aus.pdf KUNDEN.ADR");
  ASSERT_EQ(l.status, 0) << l.err;
  std::map<int, Block> b = bloecke(pdf_test::woerter(dir / "aus.pdf"));
  ASSERT_EQ(b.size(), 21u);
  // Labels 5..24 of the first sheet take addresses 1..20, address 21 the next sheet's first.
  for (int n = 1; n <= 21; ++n) {
    SCOPED_TRACE(n);
    const int platz = n <= 20 ? n + 3 : 0;
    EXPECT_EQ(b[n].seite, n <= 20 ? 1 : 2);
    EXPECT_NEAR(b[n].x0, s.x0 + (platz % 3) * s.dx + s.rand, 0.3);
    EXPECT_NEAR(b[n].y0, s.y0 + (platz / 3) * s.dy + s.rand, 0.3);
  }
  l = etiketten(dir, "--bogen 'Zweckform 3475' --startreihe 8 --ausgabe reihe8.pdf KUNDEN.ADR");
  ASSERT_EQ(l.status, 0) << l.err;
  b = bloecke(pdf_test::woerter(dir / "reihe8.pdf"));
  EXPECT_NEAR(b[1].y0, s.y0 + 7 * s.dy + s.rand, 0.3);
  for (const char* falsch : {"--startreihe 9", "--startposition 25", "--startposition 0"}) {
    l = etiketten(dir, "--bogen 'Zweckform 3475' " + std::string(falsch) + " --ausgabe x.pdf KUNDEN.ADR");
    EXPECT_EQ(l.status, 2) << falsch;
    EXPECT_FALSE(fs::exists(dir / "x.pdf")) << falsch;
  }
}

// A label file with its companion: the sheet of the companion prints also when the
// library no longer has it, and a margin changed in the layout moves the labels by
// as much against the sheet's places.
TEST(BogenDruck, CompanionSheetWithItsStoredPlacesAndTheLayoutShift) {
  const fs::path dir = verzeichnis("bogen_zusatz");
  auto dateien = adressdateien(nummerierte_adressen(6));
  // An own-format label 64 x 38 mm as the chooser writes it for a sheet, and its
  // companion with a sheet of the user's own making (not in any library).
  EtikettFormat f{0, 28, 64, 38, 2, 3, 0, 4, 4, 7, 50};
  dateien.emplace_back("EIGEN.QUB", etikett(f, "Eigen", {"< NAME             >", "< WOHNORT          >"}));
  const std::string zusatz =
      "# KORVANT Etikett-Zusatz\n"
      "bogen = Werkstatt Muster-7\nbogen.hersteller = Werkstatt\nbogen.nummer = Muster-7\n"
      "bogen.papier = A4\nbogen.papiergroesse = 210 297\nbogen.etikett = 64 38.5\nbogen.innenrand = 2\n"
      "bogen.spalten = 10 90.5\nbogen.reihen = 5.25 45.25 85.25\nbogen.lrand = 12\nbogen.abst1 = 7\n"
      "leerzeilen = aus\nstrichcode = spaeter\n";
  dateien.emplace_back("EIGEN.QUZ", zusatz);
  e2e::write_files(dir, dateien);
  struct Fall {
    int lrand, abst1;  // of the label file
    double dx, dy;     // the shift expected, mm
  } faelle[] = {{12, 7, 0, 0}, {14, 6, 2, -1}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.lrand);
    f.lrand = fall.lrand;
    f.abst1 = fall.abst1;
    e2e::write_files(dir, {{"EIGEN.QUB", etikett(f, "Eigen", {"< NAME             >", "< WOHNORT          >"})}});
    const auto l = etiketten(dir, "--ausgabe aus.pdf KUNDEN.ADR EIGEN.QUB", dir.string());
    ASSERT_EQ(l.status, 0) << l.err;
    const std::map<int, Block> b = bloecke(pdf_test::woerter(dir / "aus.pdf"));
    ASSERT_EQ(b.size(), 6u);
    for (const auto& [n, k] : b) {
      const int c = (n - 1) % 2, r = (n - 1) / 2;
      EXPECT_NEAR(k.x0, (c ? 90.5 : 10) + 2 + fall.dx, 0.3) << n;
      EXPECT_NEAR(k.y0, 5.25 + r * 40 + 2 + fall.dy, 0.3) << n;
    }
  }
}

// The user's sheets file: a sheet of it prints, a line with a mistake is reported with
// its line number and the others still work; without the template database the
// built-in sheets print and a sheet of the database is refused with its name.
TEST(BogenDruck, UserSheetsFileAndNoTemplateDatabase) {
  const fs::path dir = verzeichnis("bogen_eigene");
  auto dateien = adressdateien(nummerierte_adressen(4));
  dateien.emplace_back("BOEGEN.TXT",
                       "# Hersteller; Nummer; Papier; Etikett; Spalten x Reihen; Rand; Abstand; Innenrand\n"
                       "B\xC3\xBCro; Eigen-1; A4; 100 x 40; 2 x 7; 5 8,5; 100 40\n"
                       "B\xC3\xBCro; Eigen-2; A4; 100 x 40; 2 x sieben; 5 8,5; 100 40\n"
                       "B\xC3\xBCro; Eigen-3; A4; 100 x 40; 2 x 7; 5 8,5\n"
                       "B\xC3\xBCro; Eigen-5; A5; 70 x 40; 2 x 5; 4 5; 70 40\n");
  e2e::write_files(dir, dateien);
  auto l = etiketten(dir, "--bogen 'Büro Eigen-1' --ausgabe aus.pdf KUNDEN.ADR", dir.string());
  ASSERT_EQ(l.status, 0) << l.err;
  EXPECT_NE(l.err.find("BOEGEN.TXT, Zeile 3: Spalten x Reihen"), std::string::npos) << l.err;
  EXPECT_NE(l.err.find("BOEGEN.TXT, Zeile 4: erwartet 7 oder 8 Angaben"), std::string::npos) << l.err;
  std::map<int, Block> b = bloecke(pdf_test::woerter(dir / "aus.pdf"));
  ASSERT_EQ(b.size(), 4u);
  EXPECT_NEAR(b[4].x0, 5 + 100 + 1.5, 0.3);
  EXPECT_NEAR(b[4].y0, 8.5 + 40 + 1.5, 0.3);

  // A sheet of A5 paper: the preview's pages are A5.
  l = etiketten(dir, "--bogen 'büro eigen-5' --ausgabe a5.pdf KUNDEN.ADR", dir.string());
  ASSERT_EQ(l.status, 0) << l.err;
  const pdf_test::Woerter a5 = pdf_test::woerter(dir / "a5.pdf");
  ASSERT_EQ(a5.seiten.size(), 1u);
  EXPECT_NEAR(a5.seiten[0].breite / pt, 148, 0.1);
  EXPECT_NEAR(a5.seiten[0].hoehe / pt, 210, 0.1);

  l = etiketten(dir, "--bogen 'KORVANT Etikett-2' --ausgabe k.pdf KUNDEN.ADR", dir.string());
  ASSERT_EQ(l.status, 0) << l.err;
  b = bloecke(pdf_test::woerter(dir / "k.pdf"));
  EXPECT_NEAR(b[1].y0, 4.5 + 1.5, 0.3);

  l = etiketten(dir, "--bogen 'Zweckform 3475' --ausgabe z.pdf KUNDEN.ADR", dir.string());
  EXPECT_EQ(l.status, 2);
  EXPECT_NE(l.err.find("Zweckform 3475"), std::string::npos) << l.err;
  EXPECT_FALSE(fs::exists(dir / "z.pdf"));
}

// A label file whose lines do not fit the sheet's labels is refused; --boegen lists
// the sheets that match, with the ones a label cannot hold marked.
TEST(BogenDruck, LabelTooLargeForTheSheetAndTheListing) {
  const fs::path dir = verzeichnis("bogen_liste");
  auto dateien = adressdateien(nummerierte_adressen(2));
  // 10 lines of 45 columns (105 x 42 mm) on 70 x 36 mm labels.
  std::vector<std::string> zeilen(8, "< NAME             >");
  dateien.emplace_back("GROSS.QUB", etikett(EtikettFormat{15, 45, 105, 42}, "Gross", zeilen));
  e2e::write_files(dir, dateien);
  auto l = etiketten(dir, "--bogen 'Zweckform 3475' --ausgabe g.pdf KUNDEN.ADR GROSS.QUB");
  EXPECT_EQ(l.status, 2);
  EXPECT_NE(l.err.find("passt nicht auf Zweckform 3475"), std::string::npos) << l.err;
  EXPECT_FALSE(fs::exists(dir / "g.pdf"));

  const std::string liste = (dir / "liste.txt").string();
  ASSERT_EQ(std::system(("cd '" + dir.string() + "' && XDG_DATA_DIRS=/usr/share '" +
                         e2e::bin("korvant-etiketten").string() + "' --boegen 70x36 >'" + liste + "' 2>/dev/null")
                            .c_str()),
            0);
  const std::string text = e2e::read_file(liste);
  EXPECT_NE(text.find("KORVANT Etikett-2; 70 x 36 mm; 3 x 8; A4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Zweckform 3475; 70,1 x 36 mm"), std::string::npos) << text;
  EXPECT_EQ(text.find("52,5 x 29,7"), std::string::npos) << text;
  ASSERT_EQ(std::system(("cd '" + dir.string() + "' && XDG_DATA_DIRS=/usr/share '" +
                         e2e::bin("korvant-etiketten").string() + "' --boegen 'zweckform 3475' >'" + liste +
                         "' 2>/dev/null")
                            .c_str()),
            0);
  EXPECT_EQ(e2e::read_file(liste), "Zweckform 3475; 70,1 x 36 mm; 3 x 8; A4\n");
}

// The chooser's buttons take clicks: Down moves the highlight to the second sheet of
// the narrowed list, CR chooses it.
TEST(BogenDruck, ChooserButtonsTakeClicks) {
  const auto r = e2e::run("bogen_qub1_maus",
                          "f\nl\nb\n\"zweckform 34\"\nshot liste\nclick 80 408\nshot runter\nclick 360 408\nshot gewaehlt\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_NE(e2e::shot_row(r, "liste", 8).find("Zweckform 3474"), std::string::npos) << e2e::shot_row(r, "liste", 8);
  EXPECT_TRUE(e2e::read_file(r.shots() / "liste.png") != e2e::read_file(r.shots() / "runter.png"));
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "gewaehlt", 1), 61, 9), "70 x37 mm") << e2e::shot_row(r, "gewaehlt", 1);
}

// In QUB1: the laser-format menu's sheet chooser narrowed by typing, the sheet applied
// (its size on row 1), the demo addresses printed with their running numbers at the
// sheet's exact places, the label saved with its companion and printed again from the
// command line at the same places.
TEST(BogenDruck, ChosenInQub1PrintedAndSavedWithItsCompanion) {
  const std::vector<fs::path> demo = {
      fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ADR", fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID1",
      fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID2", fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID3",
      fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID4"};
  const auto r = e2e::run("bogen_qub1",
                          "a\nl\nTab\nEnter\nz\n"                       // DEMO.ADR
                          "f\nl\nb\n\"zweckform 34\"\nshot liste\n\"75\"\nshot wahl\nEnter\n"
                          "shot gewaehlt\nt\nF8\nr\nEsc\n"              // <LFD-NR. >
                          "s\n\"BOGEN\"\nEnter\nwait 1\n"              // saved as BOGEN.QUB
                          "d\nd\na\nEsc\nF3\nwait 1\n",
                          "", "qub1", demo);
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  // Every row of the narrowed list is a Zweckform sheet (with "34" in its number, size
  // or description).
  for (int z = 7; z <= 22; ++z) {
    const std::string zeile = e2e::shot_row(r, "liste", z);
    if (zeile.find("mm") == std::string::npos) continue;
    EXPECT_NE(zeile.find("Zweckform"), std::string::npos) << zeile;
  }
  EXPECT_NE(e2e::shot_row(r, "wahl", 7).find("Zweckform 3475                70,1 x 36 mm    3 x 8   A4"),
            std::string::npos)
      << e2e::shot_row(r, "wahl", 7);
  EXPECT_EQ(e2e::shot_row(r, "wahl", 8).find_first_not_of(" \xc2\xb7"), std::string::npos);
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "gewaehlt", 1), 61, 9), "70 x36 mm");
  ASSERT_TRUE(fs::exists(r.work() / "BOGEN.QUB"));
  const std::string zusatz = e2e::read_file(r.work() / "BOGEN.QUZ");
  EXPECT_NE(zusatz.find("bogen = Zweckform 3475\n"), std::string::npos) << zusatz;

  std::vector<fs::path> pdfs;
  for (const auto& e : fs::directory_iterator(r.work() / "Druckausgabe")) pdfs.push_back(e.path());
  ASSERT_EQ(pdfs.size(), 1u);
  const Blatt s{"Zweckform 3475", "A4", 70.051, 36.026, 3, 8, 0.000, 4.433, 70.051, 36.026, 1.5};
  const auto pruefen = [&](const pdf_test::Woerter& w) {
    ASSERT_TRUE(w.gelesen);
    ASSERT_EQ(w.seiten.size(), 2u);
    int gefunden = 0;
    for (const auto& wort : w.woerter) {
      const int n = std::atoi(wort.text.c_str());
      if (n < 1 || n > 30) continue;
      ++gefunden;
      const int platz = (n - 1) % 24;
      EXPECT_EQ(wort.seite, n <= 24 ? 1 : 2) << n;
      EXPECT_NEAR(wort.x0 / pt, s.x0 + (platz % 3) * s.dx + s.rand, 0.3) << n;
      EXPECT_NEAR(wort.y0 / pt, s.y0 + (platz / 3) * s.dy + s.rand, 0.3) << n;
    }
    EXPECT_EQ(gefunden, 30);
  };
  pruefen(pdf_test::woerter(pdfs[0]));
  // The saved label from the command line, without the template database: the
  // companion's sheet.
  const auto l = etiketten(r.work(), "--ausgabe aus.pdf DEMO.ADR BOGEN.QUB", r.work().string());
  ASSERT_EQ(l.status, 0) << l.err;
  pruefen(pdf_test::woerter(r.work() / "aus.pdf"));
}

// The preview of QUB1 prints a Letter sheet on Letter pages, a label's contents at its
// first label.
TEST(BogenDruck, Qub1PreviewOnTheSheetsPaper) {
  const auto r = e2e::run("bogen_qub1_letter",
                          "f\nl\nb\n\"avery 5163\"\nEnter\nt\nF8\nr\nEsc\n"
                          "d\ne\nBS\n1\nF3\nwait 1\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  std::vector<fs::path> pdfs;
  for (const auto& e : fs::directory_iterator(r.work() / "Druckausgabe")) pdfs.push_back(e.path());
  ASSERT_EQ(pdfs.size(), 1u);
  const pdf_test::Woerter w = pdf_test::woerter(pdfs[0]);
  ASSERT_EQ(w.seiten.size(), 1u);
  EXPECT_NEAR(w.seiten[0].breite / pt, 215.9, 0.1);
  EXPECT_NEAR(w.seiten[0].hoehe / pt, 279.4, 0.1);
  ASSERT_FALSE(w.woerter.empty());
  EXPECT_NEAR(w.woerter[0].x0 / pt, 4.127 + 3.175, 0.3);
  EXPECT_NEAR(w.woerter[0].y0 / pt, 12.7 + 3.175, 0.3);
}

// Leaving out lines whose placeholders are all empty: set with Alt-L in the layout
// dialog and saved in the companion; printed, the lines below move up (a line of text
// with an empty placeholder goes too), every label keeps its height; off, the label
// prints as before.
TEST(BogenDruck, EmptyLinesLeftOutWhenTheLabelSaysSo) {
  const auto r = e2e::run("bogen_leerzeilen",
                          "f\ne\ne\n\"80\"\nDown\n\"30\"\nF3\nwait 2\n"  // own format 80 x 30 mm
                          "t\nA-R\nA-L\nEsc\nEsc\n"
                          "s\n\"LEER\"\nEnter\nwait 1\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  const std::string qub = e2e::read_file(r.work() / "LEER.QUB");
  ASSERT_GT(qub.size(), 68u);
  EXPECT_EQ(static_cast<unsigned char>(qub[65]), 80);  // the own format's width
  EXPECT_NE(e2e::read_file(r.work() / "LEER.QUZ").find("leerzeilen = ein\n"), std::string::npos);

  const fs::path dir = verzeichnis("bogen_leerzeilen_druck");
  std::vector<std::string> saetze = nummerierte_adressen(3);
  saetze[1].replace(TELEFON, 5, "12345");
  auto dateien = adressdateien(saetze);
  const std::vector<std::string> zeilen = {"< FIRMA                 >", "< ZUSATZ                     >",
                                           "Tel. < TELEFON        >", "< NAME             >", "Ende"};
  dateien.emplace_back("L.QUB", etikett(EtikettFormat{0, 33, 80, 30}, "Leer", zeilen));
  e2e::write_files(dir, dateien);
  const auto lauf = [&](const char* name) {
    const auto l = etiketten(dir, std::string("--papier endlos --ausgabe ") + name + " KUNDEN.ADR L.QUB", dir.string());
    EXPECT_EQ(l.status, 0) << l.err;
    return bloecke(pdf_test::woerter(dir / name));
  };
  std::map<int, Block> aus = lauf("aus.pdf");
  e2e::write_files(dir, {{"L.QUZ", "leerzeilen = ein\n"}});
  std::map<int, Block> ein = lauf("ein.pdf");
  const double zeile = 25.4 / 6;
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(aus[n].zeile_y.count("Name") && ein[n].zeile_y.count("Name"));
    EXPECT_NEAR(aus[n].zeile_y.at("Name") - aus[n].zeile_y.at("Firma"), 3 * zeile, 0.2);
    // Without ZUSATZ (n = 2) and without a telephone (n = 1, 3) the lines move up.
    const int weg = (n % 2 ? 0 : 1) + (n == 2 ? 0 : 1);
    EXPECT_NEAR(ein[n].zeile_y.at("Name") - ein[n].zeile_y.at("Firma"), (3 - weg) * zeile, 0.2);
    // Every label keeps its place on the paper.
    EXPECT_NEAR(ein[n].zeile_y.at("Firma"), aus[n].zeile_y.at("Firma"), 0.01);
  }
}

// A sheet whose labels a label document cannot hold is listed and refused with its
// reason; Esc leaves the chooser and no label is made.
TEST(BogenDruck, Qub1RefusesASheetItCannotHold) {
  const auto r = e2e::run("bogen_qub1_nein", "f\nl\nb\n\"ABP-236\"\nshot liste\nEnter\nshot nein\nEsc\nshot zurueck\nt\nshot ohne\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_NE(e2e::shot_row(r, "liste", 7).find("Ascom ABP-236"), std::string::npos) << e2e::shot_row(r, "liste", 7);
  EXPECT_NE(e2e::shot_row(r, "nein", 29).find("Bogen nicht verwendbar: Etikett 200 x 287 mm ausserhalb der erlaubten"),
            std::string::npos)
      << e2e::shot_row(r, "nein", 29);
  EXPECT_NE(e2e::shot_row(r, "ohne", 29).find("Noch keine Etikett -Datei im Speicher"), std::string::npos)
      << e2e::shot_row(r, "ohne", 29);
}

// The calibration test page on a sheet's paper (Letter for Avery 5163) with the offset
// in use; a sheet that is not in the library is refused.
TEST(BogenDruck, TestPageOnTheSheetsPaper) {
  const fs::path dir = verzeichnis("bogen_testseite");
  const std::string druck = "cd '" + dir.string() + "' && XDG_DATA_DIRS=/usr/share '" + e2e::bin("korvant-druck").string() + "' ";
  ASSERT_EQ(std::system((druck + "--testseite --bogen 'Avery 5163' --versatz 2,1 t.pdf 2>/dev/null").c_str()), 0);
  const pdf_test::Woerter w = pdf_test::woerter(dir / "t.pdf");
  ASSERT_EQ(w.seiten.size(), 1u);
  EXPECT_NEAR(w.seiten[0].breite / pt, 215.9, 0.1);
  EXPECT_NEAR(w.seiten[0].hoehe / pt, 279.4, 0.1);
  std::string text;
  for (const auto& wort : w.woerter) text += wort.text + " ";
  EXPECT_NE(text.find("Versatz in Gebrauch: X = 2.0 mm, Y = 1.0 mm"), std::string::npos) << text;
  EXPECT_NE(std::system((druck + "--testseite --bogen 'Avery 99999' x.pdf 2>/dev/null").c_str()), 0);
  EXPECT_FALSE(fs::exists(dir / "x.pdf"));
}

}  // namespace
