// The direct label in QUB1 driven headless: with label ALPHA loaded, the address
// entry form's Alt-E chooses label BRIEF, the editor shows it filled with the
// current address, and after the form is left ALPHA is the document again while
// BRIEF's file is unchanged.
#include <gtest/gtest.h>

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

// The address file KUNDEN.ADR with its four key files.
Dateien adressen(const std::vector<std::string>& saetze) { return adressdateien(saetze); }

const std::string alpha = etikett(3, 42, 89, 35, "Etikett A", {"Etikett A", "", "zweite Zeile", "", "", "", "", ""});
// 70 x 40 mm: 9 lines of 33 columns.
const std::string brief = etikett(1, 33, 70, 40, "Brief",
                                  {"Firma:< FIRMA                 >.", "Herrn < VORNAME     >!",
                                   "< NAME             >", "< STRASSE          >",
                                   "< PLZ  > < WOHNORT          >", "", "Nr. <LFD-NR. >",
                                   "Datum: <DATUM   >", ""});

e2e::Run run_with(const std::string& name, const std::string& keys,
                  const std::vector<std::pair<std::string, std::string>>& files) {
  e2e::Run r;
  r.dir = fs::path(KORVANT_TEST_TMP) / "e2e" / name;
  fs::remove_all(r.dir);
  fs::create_directories(r.work());
  for (const auto& [file, bytes] : files) std::ofstream(r.work() / file, std::ios::binary) << bytes;
  std::ofstream(r.dir / "keys.txt") << keys;
  const std::string cmd = std::string(KORVANT_BIN_DIR) + "/korvant-run --work '" + r.work().string() +
                          "' --init --display headless --clock virtual --date 2026-12-22T09:00 --keys '" +
                          (r.dir / "keys.txt").string() + "' --shots '" + r.shots().string() +
                          "' qub1 >'" + (r.dir / "out.log").string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

std::string at(const e2e::Run& r, const std::string& shot, int zl, int sp, int n) {
  std::string s = e2e::cells(e2e::shot_row(r, shot, zl), sp, n);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(DirectLabel, FillsTheChosenLabelAndTheLoadedOneComesBack) {
  const std::string keys =
      // Label ALPHA, the first in the chooser.
      "l\nTab\nEnter\nwait 1.5\nshot alpha\n"
      // Adressen menu, "laden/eingeben", the only address file: the form on the last entry.
      "a\nd\nTab\nEnter\nshot form\n"
      // Alt-E: the label chooser, the second file.
      "A-e\nshot waehlen\nTab\nDown\nEnter\n"
      // The cursor to the end of the first line, where it covers no text.
      "End\nshot direkt\n"
      "Esc\nshot form_wieder\n"
      // The form is left, then the Adressen menu.
      "Esc\nshot menue\nz\nshot haupt\n"
      "t\nEnd\nshot text\nEsc\n"
      "e\nj\n";
  auto files = adressen({satz({{FIRMA, "Autohaus Zander"}, {NAME, "Zander"}}),
                         satz({{NAME, "Huber"}, {VORNAME, "Josef"}, {STRASSE, "Hauptstr. 5"}, {PLZ, "80331"},
                               {WOHNORT, "M\x81nchen"}})});
  files.emplace_back("ALPHA.QUB", alpha);
  files.emplace_back("BRIEF.QUB", brief);
  auto r = run_with("direct_label", keys, files);
  ASSERT_EQ(r.status, 0) << e2e::read_file(r.dir / "out.log");

  EXPECT_EQ(at(r, "alpha", 1, 11, 25), "C:\\ALPHA.QUB");
  EXPECT_EQ(at(r, "form", 10, 8, 18), " EINTRAG-NR. 2");
  EXPECT_EQ(at(r, "waehlen", 5, 6, 13), "ALPHA.QUB");
  EXPECT_EQ(at(r, "waehlen", 6, 6, 13), "BRIEF.QUB");

  // The direct label: its rows 0 and 1, label BRIEF filled with entry 2.
  EXPECT_EQ(at(r, "direkt", 0, 0, 20), " Text eingeben");
  EXPECT_EQ(at(r, "direkt", 0, 72, 5), "Hilfe");
  EXPECT_EQ(at(r, "direkt", 1, 0, 10), " Etikett:");
  EXPECT_EQ(at(r, "direkt", 1, 11, 25), "C:\\BRIEF.QUB");
  EXPECT_EQ(at(r, "direkt", 1, 43, 17), "Etiketen-Grösse:");
  EXPECT_EQ(at(r, "direkt", 1, 61, 10), "70x40 mm");
  EXPECT_TRUE(e2e::has_run(r, "direkt", "speichern")) << "the editor's icon bar";
  const std::vector<std::string> gefuellt = {
      "Firma:.", "Herrn Josef!", "Huber", "Hauptstr. 5", "80331 München", "", "Nr. 1", "Datum: 22.12.2026", ""};
  for (int z = 0; z < 9; ++z) EXPECT_EQ(at(r, "direkt", 11 + z, 2, 33), gefuellt[size_t(z)]) << z;
  EXPECT_EQ(at(r, "direkt", 11, 40, 20), "Normal");

  // Back in the form: the screen as before the direct label.
  EXPECT_EQ(at(r, "form_wieder", 10, 8, 18), " EINTRAG-NR. 2");
  EXPECT_EQ(at(r, "form_wieder", 15, 12, 20), "Huber");

  // After the form: ALPHA is the document again, BRIEF's file is as it was.
  EXPECT_EQ(at(r, "haupt", 1, 11, 25), "C:\\ALPHA.QUB");
  EXPECT_EQ(at(r, "haupt", 1, 61, 10), "89x35 mm");
  EXPECT_EQ(at(r, "text", 11, 2, 42), "Etikett A");
  EXPECT_EQ(at(r, "text", 13, 2, 42), "zweite Zeile");
  EXPECT_EQ(e2e::read_file(r.work() / "BRIEF.QUB"), brief);
  EXPECT_EQ(e2e::read_file(r.work() / "ALPHA.QUB"), alpha);
}

}  // namespace
