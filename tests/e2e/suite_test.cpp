// One key script through the whole suite: the start menu starts the import, which appends
// the sample dBASE customers to the demo address file; back in the start menu, QUB1 loads
// that file and shows the imported entries in its overview; both programs end.
#include <gtest/gtest.h>

#include "e2e_util.h"

namespace {

namespace fs = std::filesystem;

uint16_t wort(const std::string& b, size_t off) {
  return uint16_t(uint8_t(b[off]) | uint8_t(b[off + 1]) << 8);
}

TEST(Suite, ImportThenOverviewInQub1) {
  std::string keys =
      "shot start\n"
      "i\n"                                    // QUB_IMP
      "A\n\"DEMO.ADR\"\nEnter\n"               // the demo address file, 30 entries
      "D\n\"kunden\"\nEnter\nZ\n"              // the sample customers, then the mapping
      "PgDn\nEnter\n"                          // FIRMA <- FIRMA
      "Down\nPgDn\nPgDn\nEnter\n"              // NAME <- NAME
      "PgDn\nEnter\nPgDn\nEnter\nPgDn\nEnter\nPgDn\nEnter\n"  // VORNAME STRASSE PLZ WOHNORT
      "F3\nshot importiert\nE\n"               // transfer, end QUB_IMP
      "shot zurueck\n"
      "h\n"                                    // QUB1
      "a\nd\nTab\nEnter\n"                     // load DEMO.ADR and enter the form
      "A-v\nUp\nF8\n"                          // overview, unsorted (the last criterion)
      "PgDn\nPgDn\nPgDn\nPgDn\nPgDn\nPgDn\nPgDn\nPgDn\nPgDn\nPgDn\nshot letzte\n"  // the last page
      "Esc\nEsc\nz\nE\nj\n"                    // leave the form, the menu, QUB1
      "shot wieder\nb\n";
  auto r = e2e::run("suite", keys, "", "qubstart",
                    {fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ADR", fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID1",
                     fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID2", fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID3",
                     fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID4", fs::path(KORVANT_SAMPLE_DIR) / "KUNDEN.DBF"});
  ASSERT_EQ(r.status, 0) << e2e::read_file(r.dir / "out.log");

  // The address file: 30 demo entries and the 12 customers that are not deleted.
  const std::string adr = e2e::read_file(r.work() / "DEMO.ADR");
  ASSERT_EQ(adr.size(), 803u + 42u * 412u);
  EXPECT_EQ(wort(adr, 0), 200);
  EXPECT_EQ(wort(adr, 799), 42);
  EXPECT_EQ(wort(adr, 801), 10000);
  for (const char* ext : {".ID1", ".ID3", ".ID4"})
    EXPECT_EQ(fs::file_size(r.work() / (std::string("DEMO") + ext)), 42u * 6u) << ext;
  EXPECT_EQ(fs::file_size(r.work() / "DEMO.ID2"), 42u * 10u);
  EXPECT_EQ(e2e::read_file(r.work() / "DEMO.ID2").substr(41 * 10, 10), adr.substr(803 + 41 * 412 + 55, 6) +
                                                                          adr.substr(803 + 41 * 412 + 75, 4));

  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "importiert", 24), 1, 24), "12 Datens\xC3\xA4tze \xC3\xBC" "bernommen");
  // The overview's last page lists the last imported customers.
  const std::string seite = e2e::read_file(r.shots() / "letzte.txt");
  const std::string letzter_name = adr.substr(803 + 41 * 412 + 55, 20);
  EXPECT_NE(seite.find(letzter_name.substr(0, letzter_name.find_last_not_of(' ') + 1)), std::string::npos)
      << seite;
  // The start menu looks as it did before the first program ran.
  EXPECT_EQ(e2e::read_file(r.shots() / "start.png"), e2e::read_file(r.shots() / "zurueck.png"));
  EXPECT_EQ(e2e::read_file(r.shots() / "start.png"), e2e::read_file(r.shots() / "wieder.png"));
}

}  // namespace
