// QUB1's selection menus driven headless: leaving them, moving in them, the checks
// before their entries, and an address file created, loaded and re-indexed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "tests/common/adr_files.h"
#include "tests/common/file_bytes.h"

namespace {

namespace fs = std::filesystem;


std::string row(const e2e::Run& r, const std::string& shot, int zl) { return e2e::shot_row(r, shot, zl); }
bool row_has(const e2e::Run& r, const std::string& shot, int zl, const std::string& text) {
  return row(r, shot, zl).find(text) != std::string::npos;
}
bool same_png(const e2e::Run& r, const std::string& a, const std::string& b) {
  return e2e::read_file(r.shots() / (a + ".png")) == e2e::read_file(r.shots() / (b + ".png"));
}

constexpr int mldg = 29;  // message row

// An address file of version 200 with the given records, each a list of
// (offset, text) pairs over blanks.
std::string adr_datei(const std::vector<std::vector<std::pair<int, std::string>>>& saetze) {
  std::string s = test_files::adr_kopf(static_cast<int>(saetze.size()));
  for (const auto& felder : saetze) s += test_files::satz(felder);
  return s;
}

// Two records: FIRMA at 0, NAME at 55, VORNAME at 75, PLZ at 110, WOHNORT at 118.
const std::string zwei_adressen = adr_datei({
    {{0, "Mueller GmbH"}, {55, "Schmidt"}, {75, "Anna"}, {110, "80331"}, {118, "M\x81nchen"}},
    {{0, "Abc"}, {55, "Bauer"}, {75, "Jo"}, {110, "1010"}, {118, "Wien"}},
});
// Key files out of step with the records.
const std::vector<std::pair<std::string, std::string>> alte_index = {
    {"KUNDEN.ID1", "XXXXXX"}, {"KUNDEN.ID2", "YYYYYYYYYY"}, {"KUNDEN.ID3", "ZZZZZZ"}, {"KUNDEN.ID4", "WWWWWW"}};

// Loading the first address file of the chooser: Adressen menu, "laden", Tab to the
// list, Enter.
const std::string laden = "a\nl\nTab\nEnter\n";

TEST(Qub1Menues, AdressenMenuIsLeftOnlyByZurueck) {
  auto r = e2e::run("adr_leave", "shot main\na\nshot m\nEsc\nF1\nLeft\nRight\nZ\nshot still\nz\nshot back\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  for (const char* shot : {"m", "still"}) {
    EXPECT_EQ(e2e::cells(row(r, shot, 4), 22, 5), "laden") << shot;
    EXPECT_EQ(e2e::cells(row(r, shot, 13), 22, 6), "Zurück") << shot;
    EXPECT_TRUE(row_has(r, shot, mldg, "Adressen -Datei in den Speicher laden")) << shot;
  }
  EXPECT_TRUE(same_png(r, "m", "still"));
  // The window is closed and the message row is clear again.
  EXPECT_TRUE(same_png(r, "main", "back"));
}

TEST(Qub1Menues, AdressenMenuWrapsAroundItsEightEntries) {
  struct Fall {
    const char* keys;
    const char* hilfe;
  };
  const Fall faelle[] = {
      {"Up", "Zurück zum Hauptmenü"},
      {"Up\nUp", "Stichworte für Adressen -Datei eingeben"},
      {"Up\nDown", "Adressen -Datei in den Speicher laden"},
      {"Down\nDown\nDown", "Neue Adressen -Datei erstellen, danach Adressen eingeben"},
      {"Down\nDown\nDown\nDown\nDown\nDown\nDown", "Zurück zum Hauptmenü"},
      {"Down\nDown\nDown\nDown\nDown\nDown\nDown\nDown", "Adressen -Datei in den Speicher laden"},
      {"Down\nDown\nDown\nDown\nDown\nDown\nDown\nDown\nDown", "Adressen eingeben oder korrigieren"},
  };
  int n = 0;
  for (const Fall& f : faelle) {
    auto r = e2e::run("adr_wrap" + std::to_string(n++), std::string("a\n") + f.keys + "\nshot m\n");
    ASSERT_EQ(r.status, 99) << f.keys;
    EXPECT_EQ(e2e::cells(row(r, "m", mldg), 1, 78).find(f.hilfe), 0u) << f.keys << ": " << row(r, "m", mldg);
  }
}

TEST(Qub1Menues, UpperCaseHotkeysDoNotSelect) {
  // "L" would open the chooser, "E", "I", "G", "S" would refuse without a file.
  auto r = e2e::run("adr_upper", "a\nshot m\nL\nE\nI\nG\nS\nD\nR\nshot u\n");
  ASSERT_EQ(r.status, 99);
  EXPECT_TRUE(same_png(r, "m", "u"));
}

TEST(Qub1Menues, AddressEntriesNeedAnAddressFile) {
  for (const char* key : {"e", "i", "g", "s"}) {
    auto r = e2e::run(std::string("adr_needs_") + key, std::string("a\n") + key + "\nshot m\n");
    ASSERT_EQ(r.status, 99) << key;
    EXPECT_TRUE(row_has(r, "m", mldg, "Keine Datenbank im Speicher")) << key << ": " << row(r, "m", mldg);
    // The menu stays, on the chosen entry.
    EXPECT_EQ(e2e::cells(row(r, "end", 4), 22, 5), "laden") << key;
  }
  // Chosen with the arrows and Enter: entry 2.
  auto r = e2e::run("adr_needs_enter", "a\nDown\nEnter\nshot m\n");
  EXPECT_TRUE(row_has(r, "m", mldg, "Keine Datenbank im Speicher")) << row(r, "m", mldg);
}

TEST(Qub1Menues, FailedLoadIsReportedAndTheEntryStaysCurrent) {
  // laden/eingeben, chooser cancelled: the failure for one second, then the help
  // text of the same entry; a new visit starts at entry 1 again.
  auto r = e2e::run("adr_load_fail", "a\nd\nshot ch\nEsc\nshot f\nwait 1.5\nshot h\nz\na\nshot v\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_TRUE(row_has(r, "ch", 2, "Datei auswählen")) << row(r, "ch", 2);
  EXPECT_TRUE(row_has(r, "f", mldg, "Adressen -Datei konnte nicht geladen werden")) << row(r, "f", mldg);
  EXPECT_TRUE(row_has(r, "h", mldg, "Adressen -Datei laden, danach Adressen eingeben")) << row(r, "h", mldg);
  EXPECT_TRUE(row_has(r, "v", mldg, "Adressen -Datei in den Speicher laden")) << row(r, "v", mldg);
}

TEST(Qub1Menues, DeclinedCreationIsReported) {
  auto r = e2e::run("adr_new_no", "a\nr\nshot q\nn\nshot f\n");
  ASSERT_EQ(r.status, 99);
  EXPECT_TRUE(row_has(r, "q", 11, "Neue Daten -Datei anlegen ? (J/N)")) << row(r, "q", 11);
  EXPECT_TRUE(row_has(r, "f", mldg, "Adressen -Datei konnte nicht erstellt werden")) << row(r, "f", mldg);
  for (const auto& e : fs::directory_iterator(r.work())) EXPECT_NE(e.path().extension(), ".ADR");
}

TEST(Qub1Menues, FormatMenuIsLeftOnlyByChoosingAKind) {
  for (const char* wahl : {"e", "l", "Down\nEnter"}) {
    auto r = e2e::run("format", std::string("shot main\nf\nshot m\nEsc\nLeft\nRight\nF1\nz\nE\nshot still\n") +
                                     wahl + "\nz\nshot back\n");
    ASSERT_EQ(r.status, 99) << wahl;
    EXPECT_EQ(e2e::cells(row(r, "m", 4), 22, 19), "Endlos- Etiketten ►");
    EXPECT_EQ(e2e::cells(row(r, "m", 5), 22, 19), "Laser- Etiketten  ►");
    EXPECT_TRUE(row_has(r, "m", mldg, "Endlos- Etiketten"));
    EXPECT_TRUE(same_png(r, "m", "still")) << wahl;
    EXPECT_TRUE(same_png(r, "main", "back")) << wahl;
  }
}

TEST(Qub1Menues, GruppeMenuKeepsItsEntryUntilLeft) {
  // "e" creates a group: without label files its chooser shows its message for two
  // seconds and ends, back in the menu.
  auto r = e2e::run("gruppe", "shot main\ng\nshot m\nEsc\ne\nwait 2.5\nshot e\nUp\nshot a\nZ\nz\nshot back\n");
  ASSERT_EQ(r.status, 99);
  EXPECT_EQ(e2e::cells(row(r, "m", 4), 22, 17), "auswählen/drucken");
  EXPECT_EQ(e2e::cells(row(r, "m", 7), 22, 6), "Zurück");
  EXPECT_TRUE(row_has(r, "m", mldg, "Etikett- Gruppe auswählen und drucken"));
  EXPECT_TRUE(row_has(r, "e", mldg, "Neue Etikett-Gruppe erstellen")) << row(r, "e", mldg);
  EXPECT_TRUE(row_has(r, "a", mldg, "Etikett- Gruppe auswählen und drucken")) << row(r, "a", mldg);
  EXPECT_TRUE(same_png(r, "main", "back"));
}

TEST(Qub1Menues, DruckenChecksLabelAndAddressFileInTheirOrder) {
  struct Fall {
    const char* key;
    const char* erste;  // the message shown first
  };
  const Fall faelle[] = {
      {"e", "Noch keine Etikett -Datei im Speicher"},
      {"d", "Keine Datenbank im Speicher"},
      {"m", "Noch keine Etikett -Datei im Speicher"},
      {"s", "Noch keine Etikett -Datei im Speicher"},
      {"f", "Noch keine Etikett -Datei im Speicher"},
  };
  for (const Fall& f : faelle) {
    // The second shot comes at the next wait after the first message: a second
    // message would be shown there.
    auto r = e2e::run(std::string("drucken_") + f.key,
                      std::string("d\n") + f.key + "\nshot m1\nwait 2.5\nshot m2\n");
    ASSERT_EQ(r.status, 99) << f.key;
    EXPECT_TRUE(row_has(r, "m1", mldg, f.erste)) << f.key << ": " << row(r, "m1", mldg);
    EXPECT_FALSE(row_has(r, "m2", mldg, "Speicher")) << f.key << ": " << row(r, "m2", mldg);
    EXPECT_EQ(e2e::cells(row(r, "m2", 4), 22, 21), "Etikettinhalt drucken") << f.key;
  }
}

TEST(Qub1Menues, DruckenMenuIsLeftOnlyByZurueck) {
  auto r = e2e::run("drucken_leave", "shot main\nd\nEsc\nLeft\nZ\nshot m\nUp\nEnter\nshot back\n");
  ASSERT_EQ(r.status, 99);
  EXPECT_EQ(e2e::cells(row(r, "m", 11), 22, 6), "Zurück");
  EXPECT_TRUE(same_png(r, "main", "back"));
}

TEST(Qub1Menues, PrinterDriverDialogWaitsForItsKeys) {
  // Each key ends the dialog: F5's driver chooser is left with Esc, F6's and F7's driver
  // editor with F3, a printer type and Esc at the file name (nothing saved).
  for (const char* key : {"Esc", "F5\nEsc", "F6\nF3\nc\nEsc", "F7\nF3\nc\nEsc"}) {
    auto r = e2e::run(std::string("treiber_") + key[0] + key[1],
                      std::string("shot main\nr\nx\nEnter\nF9\nshot t\n") + key + "\nshot back\n");
    ASSERT_EQ(r.status, 99) << key;
    EXPECT_TRUE(row_has(r, "t", 5, "Treiber laden")) << key;
    EXPECT_TRUE(row_has(r, "t", 10, "Drucker w\u00e4hlen")) << key;
    for (const char* b : {"F5", "F6", "F7", "F8"}) EXPECT_TRUE(e2e::has_run(r, "t", b)) << b;
    EXPECT_TRUE(same_png(r, "main", "back")) << key;
  }
}

TEST(Qub1Menues, IndexRebuildDeclinedLeavesTheKeyFiles) {
  auto files = alte_index;
  files.emplace_back("KUNDEN.ADR", zwei_adressen);
  auto r = e2e::run_files("index_no", laden + "i\nshot q\nx\nn\nshot n\n", files);
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_TRUE(row_has(r, "q", 11, "Indexdateien neu erstellen? (J/N)")) << row(r, "q", 11);
  EXPECT_FALSE(row_has(r, "n", 11, "Indexdateien"));
  EXPECT_EQ(e2e::cells(row(r, "n", 9), 22, 22), "Indexdateien erstellen");
  for (const auto& [file, bytes] : alte_index) EXPECT_EQ(e2e::read_file(r.work() / file), bytes) << file;
}

TEST(Qub1Menues, IndexRebuildAcceptedWritesTheKeysOfTheRecords) {
  auto files = alte_index;
  files.emplace_back("KUNDEN.ADR", zwei_adressen);
  auto r = e2e::run_files("index_yes", laden + "shot ok\ni\nJ\nshot ok2\n", files);
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::cells(row(r, "ok", mldg), 1, 2), "OK");
  EXPECT_EQ(e2e::cells(row(r, "ok2", mldg), 1, 2), "OK");
  EXPECT_EQ(e2e::read_file(r.work() / "KUNDEN.ID1"), "MuelleAbc   ");
  EXPECT_EQ(e2e::read_file(r.work() / "KUNDEN.ID2"), "SchmidAnnaBauer Jo  ");
  EXPECT_EQ(e2e::read_file(r.work() / "KUNDEN.ID3"), "80331 1010  ");
  EXPECT_EQ(e2e::read_file(r.work() / "KUNDEN.ID4"), "M\x81ncheWien  ");
  // Back in the Adressen menu.
  EXPECT_EQ(e2e::cells(row(r, "end", 4), 22, 5), "laden");
}

TEST(Qub1Menues, CreateLoadAndReindexAnAddressFile) {
  auto r = e2e::run("adr_path",
                    "a\nr\nj\n\"kunden\"\nEnter\nEsc\nshot made\n"
                    "l\nshot ch\nTab\nEnter\nshot ok\n"
                    "i\nj\nshot ok2\nz\nshot back\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  const std::string adr = e2e::read_file(r.work() / "KUNDEN.ADR");
  ASSERT_EQ(adr.size(), 803u);
  EXPECT_EQ(test_io::get16(adr, 0), 200);
  EXPECT_EQ(test_io::get16(adr, 2), 2026);
  EXPECT_EQ(test_io::get16(adr, 4), 12);
  EXPECT_EQ(test_io::get16(adr, 6), 22);
  EXPECT_EQ(adr.substr(8, 791), std::string(791, '\0'));
  EXPECT_EQ(test_io::get16(adr, 799), 0);
  EXPECT_EQ(test_io::get16(adr, 801), 10000);
  for (const char* ext : {".ID1", ".ID2", ".ID3", ".ID4"}) {
    const fs::path p = r.work() / (std::string("KUNDEN") + ext);
    ASSERT_TRUE(fs::exists(p)) << ext;
    EXPECT_EQ(fs::file_size(p), 0u) << ext;
  }
  // Back in the menu after the (empty) address entry, on the same entry.
  EXPECT_TRUE(row_has(r, "made", mldg, "Neue Adressen -Datei erstellen")) << row(r, "made", mldg);
  // The chooser lists the new file by its upper-case name.
  EXPECT_EQ(e2e::cells(row(r, "ch", 5), 6, 10), "KUNDEN.ADR") << row(r, "ch", 5);
  EXPECT_EQ(e2e::cells(row(r, "ok", mldg), 1, 2), "OK");
  EXPECT_EQ(e2e::cells(row(r, "ok2", mldg), 1, 2), "OK");
  EXPECT_EQ(fs::file_size(r.work() / "KUNDEN.ID1"), 0u);
  EXPECT_FALSE(fs::exists(r.work() / "N_SPPL1"));
  EXPECT_NE(e2e::cells(row(r, "back", 4), 22, 5), "laden");
}

}  // namespace
