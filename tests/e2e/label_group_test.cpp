// A label group made in QUB1's Gruppe menu from two label files, saved, chosen again
// and printed: each label with the group's copies, the second after the spooler has
// passed the first to the printer.
#include <gtest/gtest.h>

#include <string>

#include "e2e_util.h"
#include "tests/common/adr_files.h"

namespace {

// A 70 x 40 mm label (format 1: 9 lines of 33 columns) with one line of text.
std::string etikett(const std::string& info, const std::string& text) {
  return test_files::etikett(1, 33, 70, 40, info, {text, "", "", "", "", "", "", "", ""});
}

int zaehle(const std::string& s, const std::string& was) {
  int n = 0;
  for (size_t p = s.find(was); p != std::string::npos; p = s.find(was, p + 1)) ++n;
  return n;
}

TEST(EtikettGruppe, CreatedSavedAndPrintedLabelByLabel) {
  const std::string keys =
      "g\n"
      "e\n"                                  // erstellen
      "shot wahl\n"
      "Enter\nDown\nEnter\nF8\n"             // ANNA and BERTA
      "shot kopien\n"
      "BS\n\"2\"\nDown\nBS\n\"3\"\nF8\n"     // two of A, three of B
      "\"paar\"\nEnter\n\"Zwei Etiketten\"\nshot info\nEnter\n"
      "a\n"                                  // choose and print
      "shot gruppen\nEnter\n"
      "wait 1\n"
      "shot druck1\nF3\n"
      "shot warten\n"
      "wait 1\n"
      "shot druck2\nF3\n"
      "wait 10\n"
      "shot ende\n"
      "z\n"
      "e\nj\n";
  const std::string prn_pfad = std::string(KORVANT_TEST_TMP) + "/e2e/label_group/druck.prn";
  const e2e::Run r = e2e::run_files("label_group", keys,
                                    {{"ANNA.QUB", etikett("erstes", "Etikett Anna")},
                                     {"BERTA.QUB", etikett("zweites", "Etikett Berta")}},
                                    "--printer file:" + prn_pfad);
  ASSERT_EQ(r.status, 0) << e2e::read_file(r.dir / "out.log");

  // The multiple choice lists both labels with the description of the highlight.
  EXPECT_NE(e2e::shot_row(r, "wahl", 5).find("ANNA.QUB"), std::string::npos) << e2e::shot_row(r, "wahl", 5);
  EXPECT_NE(e2e::shot_row(r, "wahl", 11).find("erstes"), std::string::npos) << e2e::shot_row(r, "wahl", 11);
  EXPECT_NE(e2e::shot_row(r, "kopien", 7).find("ANNA"), std::string::npos) << e2e::shot_row(r, "kopien", 7);
  EXPECT_NE(e2e::shot_row(r, "kopien", 8).find("BERTA"), std::string::npos) << e2e::shot_row(r, "kopien", 8);
  EXPECT_NE(e2e::shot_row(r, "info", 29).find("Info-Text: Zwei Etiketten"), std::string::npos)
      << e2e::shot_row(r, "info", 29);

  // The group file: 45 + 2 * 51 + 20 bytes, the paths in the order taken.
  const std::string grp = e2e::read_file(r.work() / "PAAR.GRP");
  ASSERT_EQ(grp.size(), 167u);
  EXPECT_EQ(grp.substr(2, 14), "Zwei Etiketten");
  EXPECT_EQ(grp[43], 2);
  EXPECT_EQ(std::string(grp.c_str() + 45), "C:\\ANNA.QUB");
  EXPECT_EQ(std::string(grp.c_str() + 96), "C:\\BERTA.QUB");
  EXPECT_EQ(grp[147], 2);
  EXPECT_EQ(grp[149], 3);

  // The group chooser shows the group with its description.
  EXPECT_NE(e2e::shot_row(r, "gruppen", 5).find("PAAR.GRP"), std::string::npos) << e2e::shot_row(r, "gruppen", 5);
  EXPECT_NE(e2e::shot_row(r, "gruppen", 11).find("Zwei Etiketten"), std::string::npos);

  // Each label's print dialog with the group's row 0 and the label loaded.
  EXPECT_NE(e2e::shot_row(r, "druck1", 0).find("N\xC3\xA4" "chstes Etikett"), std::string::npos)
      << e2e::shot_row(r, "druck1", 0);
  EXPECT_NE(e2e::shot_row(r, "druck1", 1).find("ANNA.QUB"), std::string::npos) << e2e::shot_row(r, "druck1", 1);
  EXPECT_NE(e2e::shot_row(r, "druck2", 1).find("BERTA.QUB"), std::string::npos) << e2e::shot_row(r, "druck2", 1);
  // While the first label is being sent the second is not loaded yet.
  EXPECT_NE(e2e::shot_row(r, "warten", 29).find("Moment bitte..."), std::string::npos)
      << e2e::shot_row(r, "warten", 29);
  EXPECT_NE(e2e::shot_row(r, "warten", 1).find("ANNA.QUB"), std::string::npos) << e2e::shot_row(r, "warten", 1);
  // Afterwards row 0 is the main screen's again.
  EXPECT_EQ(e2e::shot_row(r, "ende", 0).find("N\xC3\xA4" "chstes"), std::string::npos) << e2e::shot_row(r, "ende", 0);

  const std::string prn = e2e::read_file(prn_pfad);
  EXPECT_EQ(zaehle(prn, "Etikett Anna"), 2);
  EXPECT_EQ(zaehle(prn, "Etikett Berta"), 3);
  EXPECT_LT(prn.find("Etikett Anna"), prn.find("Etikett Berta"));
}

}  // namespace
