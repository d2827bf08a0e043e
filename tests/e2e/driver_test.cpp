// The printer driver dialogs of QUB1 driven by key scripts: the editor on its three
// pages writing a new driver, the chooser loading a shipped one, and the start-up
// without or with a damaged DRUCK.CNF.
#include <gtest/gtest.h>

#include "e2e_util.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytes(const fs::path& p) {
  // A missing file reads as an empty string and so gives an empty vector. Going through uint8_t
  // keeps bytes above 0x7F from turning negative when code() combines them.
  const std::string s = e2e::read_file(p);
  return {s.begin(), s.end()};
}
// Code cell i is a signed 16-bit value, low byte first, after the 31 bytes at the start of the
// file: cell 1 sits at offsets 33 and 34, where 999 is stored as E7 03. There is no range check,
// so callers assert the file size first.
int code(const std::vector<uint8_t>& b, int i) { return int16_t(b[size_t(31 + 2 * i)] | b[size_t(32 + 2 * i)] << 8); }

// A work directory with the data files, without DRUCK.CNF.
fs::path work_ohne_cnf(const fs::path& dir) {
  const fs::path work = dir / "work";
  // The target must exist and hold none of these names, since copy_file neither makes directories
  // nor overwrites; fresh_dir provides both.
  for (const auto& e : fs::directory_iterator(KORVANT_DATA_DIR))
    if (e.is_regular_file() && e.path().filename() != "DRUCK.CNF") fs::copy_file(e.path(), work / e.path().filename());
  return work;
}

TEST(DriverEditor, NewDriverNeuIsWrittenAndNamedInDruckCnf) {
  std::string runter54;
  // The 54 steps lead from cell 180, the first of page 3, to cell 234, the first page value.
  for (int i = 0; i < 54; ++i) runter54 += "Down\n";  // page 3: nine rows of six cells
  // Each Down moves one cell on, so the two after "#5" leave cell 3 empty, and the three after
  // "72" go from the first page value to the fourth.
  const auto r = e2e::run("driver_neu",
                          "r\nF7\nshot seite1\n"
                          "\"27\"\nDown\n\"###\"\nDown\n\"#5\"\nDown\nDown\n\"64\"\n"
                          "PgDn\nshot seite2\n\"27\"\nDown\n\"113\"\n"
                          "PgDn\nshot seite3\n" + runter54 + "\"72\"\nDown\nDown\nDown\n\"60\"\nDown\n"
                          "F3\nshot typ\nx\nc\nshot name\n\"neu\"\nF3\n\"Neuer Treiber\"\nF3\nshot fertig\n");
  // The script runs out with the program still open, which gives 99; a script that quits through
  // the menu gives 0.
  EXPECT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");

  EXPECT_TRUE(e2e::has_run(r, "seite1", "Drucker -Reset:"));
  EXPECT_TRUE(e2e::has_run(r, "seite1", "Sonst:"));
  EXPECT_TRUE(e2e::has_run(r, "seite2", "Umriss/Schattendruck ein:"));
  EXPECT_TRUE(e2e::has_run(r, "seite2", "Rechter Rand setzen:"));
  EXPECT_TRUE(e2e::has_run(r, "seite3", "Grafikdaten an Drucker senden:"));
  EXPECT_TRUE(e2e::has_run(r, "seite3", "Textzeilen (Einzelbl. DIN A4)"));
  EXPECT_NE(e2e::read_file(r.shots() / "typ.txt").find("Druckertyp wählen"), std::string::npos);
  EXPECT_TRUE(e2e::has_run(r, "name", "<F3>= Ende"));

  const auto prn = bytes(r.work() / "NEU.PRN");
  // An assertion, because the reads below go up to offset 507.
  ASSERT_EQ(prn.size(), 509u);
  // The description ends at its first zero byte, where this conversion stops.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(prn.data())), "Neuer Treiber");
  EXPECT_EQ(code(prn, 0), 27);    // "27"
  EXPECT_EQ(code(prn, 1), 999);   // "###"
  EXPECT_EQ(code(prn, 2), 999);   // "#5": only the first character counts
  EXPECT_EQ(code(prn, 3), 1000);  // empty
  EXPECT_EQ(code(prn, 4), 64);
  EXPECT_EQ(code(prn, 5), 1000);
  EXPECT_EQ(code(prn, 90), 27);   // page 2, first cell
  EXPECT_EQ(code(prn, 91), 113);
  EXPECT_EQ(code(prn, 180), 1000);
  // Offset 499: the four page values fill 499 to 506, directly before the type byte at 507.
  const int zln = 31 + 2 * 234;
  EXPECT_EQ(int16_t(prn[zln] | prn[zln + 1] << 8), 72);      // first page value
  EXPECT_EQ(int16_t(prn[zln + 2] | prn[zln + 3] << 8), 1000);
  EXPECT_EQ(int16_t(prn[zln + 6] | prn[zln + 7] << 8), 60);  // last page value
  EXPECT_EQ(prn[507], 3);  // key C: type 3 ("x" only beeped)
  // The explicit length 4 includes the zero byte, so the name typed as "neu" must be stored in
  // capitals, without .PRN and terminated.
  EXPECT_EQ(e2e::read_file(r.work() / "DRUCK.CNF").substr(0, 4), std::string("NEU\0", 4));
  EXPECT_EQ(e2e::read_file(r.work() / "DRUCK.CNF").size(), 9u);
}

TEST(DriverEditor, NameTheChooserCouldNeverListIsRefused) {
  const auto r = e2e::run("driver_falsch", "r\nF7\nF3\nc\n\"a b\"\nF3\nshot falsch\n");
  EXPECT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "falsch", 29), 1, 18), "Falscher Dateiname");
  EXPECT_FALSE(fs::exists(r.work() / "A B.PRN"));
  // The launch copied the shipped DRUCK.CNF into the work directory; a refused name must leave it
  // byte for byte the same.
  EXPECT_EQ(e2e::read_file(r.work() / "DRUCK.CNF"), e2e::read_file(fs::path(KORVANT_DATA_DIR) / "DRUCK.CNF"));
}

TEST(DriverChooser, ChosenDriverIsLoadedAndNamedInDruckCnf) {
  // The first Down reaches NADEL24 and the second NADEL9, which Enter loads. F6 then opens the
  // editor on the loaded driver, so its heading proves the choice took effect.
  const auto r = e2e::run("driver_chooser", "r\nF5\nshot liste\nDown\nshot nadel24\nDown\nEnter\nr\nF6\nshot editor\n");
  EXPECT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  const std::string liste = e2e::read_file(r.shots() / "liste.txt");
  EXPECT_NE(liste.find("LASER.PRN"), std::string::npos);
  EXPECT_NE(liste.find("NADEL24.PRN"), std::string::npos);
  EXPECT_NE(liste.find("NADEL9.PRN"), std::string::npos);
  EXPECT_NE(liste.find("Laser ESC/P-Text, PCL-Grafik"), std::string::npos);
  EXPECT_NE(e2e::read_file(r.shots() / "nadel24.txt").find("24-Nadel-Drucker ESC/P2"), std::string::npos);
  EXPECT_EQ(e2e::read_file(r.work() / "DRUCK.CNF").substr(0, 7), std::string("NADEL9\0", 7));
  EXPECT_TRUE(e2e::has_run(r, "editor", "Treiber -Datei: NADEL9.PRN"));
  EXPECT_TRUE(e2e::has_run(r, "editor", "9-Nadel-Drucker ESC/P"));
}

TEST(DriverStartUp, MissingDruckCnfShowsItsMessageOnceAndQub1Starts) {
  const auto dir = e2e::fresh_dir("driver_ohne_cnf");
  const auto work = work_ohne_cnf(dir);
  // The last argument turns --init off; with it the data files, DRUCK.CNF among them, would be
  // copied in again and no message would appear. The first shot comes before the wait, while the
  // message still stands.
  const auto r = e2e::launch(dir, work, "shot meldung\nwait 3\nshot menue\n", "", "qub1", false);
  EXPECT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::shot_row(r, "meldung", 29).substr(0, 32), " DRUCK.CNF, Datei nicht gefunden");
  EXPECT_EQ(e2e::shot_row(r, "menue", 29).find("DRUCK.CNF"), std::string::npos);
  EXPECT_EQ(e2e::read_file(r.shots() / "end.txt").find("DRUCK.CNF"), std::string::npos);
  EXPECT_NE(e2e::read_file(r.shots() / "menue.txt").find("Etikett"), std::string::npos);
}

TEST(DriverStartUp, DamagedDriverFileIsRefused) {
  const auto dir = e2e::fresh_dir("driver_kaputt");
  const auto work = work_ohne_cnf(dir);
  // The length 9 is needed because a plain literal would end at the first zero byte.
  std::ofstream(work / "DRUCK.CNF", std::ios::binary) << std::string("KURZ\0\0\0\0\0", 9);
  // One byte less than the 509 of a complete driver file.
  std::ofstream(work / "KURZ.PRN", std::ios::binary) << std::string(508, '\0');
  const auto r = e2e::launch(dir, work, "shot meldung\n", "", "qub1", false);
  EXPECT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::shot_row(r, "meldung", 29).substr(0, 28), " Fehler beim Laden der Daten");
}

}  // namespace
