// QUB1 started headless with key scripts: the main screen, refusals and the end dialog.
#include <gtest/gtest.h>

#include "e2e_util.h"

namespace {

// Status 99 means the script ran out while the program was still waiting for a key; a program that
// ends by itself returns 0.
TEST(Qub1MainMenu, TitleRowAndHelpButton) {
  auto r = e2e::run("title", "shot m\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  std::string row0 = e2e::shot_row(r, "m", 0);
  // rfind with start position 0 can match only at column 0, so this is a prefix test and the rest
  // of the row is free.
  EXPECT_EQ(row0.rfind(" KORVANT (Version 2.1)", 0), 0u) << row0;
  EXPECT_EQ(e2e::cells(row0, 72, 5), "Hilfe") << row0;
  EXPECT_NE(e2e::shot_row(r, "m", 1).find("Etiketten-Gr"), std::string::npos);
  EXPECT_TRUE(e2e::has_run(r, "m", "F1"));
  for (const char* caption : {"laden", "speichern", "umbenennen", "Schriftart", "Rahmen drucken",
                              "Adressen", "Treiber", "Kalender Zeit/Dat. Tastatur ASCII", "Ende"})
    EXPECT_TRUE(e2e::has_run(r, "m", caption)) << caption;
  // The script is used up at the next key wait: the end shot is the same screen.
  EXPECT_EQ(e2e::read_file(r.shots() / "m.png"), e2e::read_file(r.shots() / "end.png"));
}

TEST(Qub1MainMenu, LabelFunctionsNeedALabel) {
  // Two keys are upper case and two lower case. Each gets its own run, so every refusal starts
  // from a program with no label loaded.
  for (const char* key : {"S", "t", "I", "n"}) {
    auto r = e2e::run(std::string("needs_label_") + key, std::string(key) + "\nshot m\n");
    ASSERT_EQ(r.status, 99) << key;
    EXPECT_NE(e2e::shot_row(r, "m", 29).find("Noch keine Etikett -Datei im Speicher"),
              std::string::npos)
        << key << ": " << e2e::shot_row(r, "m", 29);
    // After the message's two seconds the message row is clear again.
    EXPECT_EQ(e2e::shot_row(r, "end", 29).find("Noch keine"), std::string::npos) << key;
  }
}

TEST(Qub1MainMenu, KeysWithoutFunctionLeaveTheScreen) {
  auto r = e2e::run("ignored_keys", "shot a\nEsc\nx\nEnter\nF9\nshot b\n");
  ASSERT_EQ(r.status, 99);
  // Comparing the image bytes catches a change anywhere on the screen, not just in the message
  // row.
  EXPECT_EQ(e2e::read_file(r.shots() / "a.png"), e2e::read_file(r.shots() / "b.png"));
}

TEST(Qub1MainMenu, EndDialogDeclinedLeavesTheScreenUnchanged) {
  auto r = e2e::run("end_no", "shot a\nE\nshot q\nN\nshot b\n");
  ASSERT_EQ(r.status, 99);
  EXPECT_TRUE(e2e::has_run(r, "q", "Programm beenden ?"));
  EXPECT_EQ(e2e::read_file(r.shots() / "a.png"), e2e::read_file(r.shots() / "b.png"));
}

TEST(Qub1MainMenu, EndDialogAcceptedEndsWithoutWorkFiles) {
  // Four ways through the dialog: both cases of the opening key crossed with both cases of J, then
  // Alt-X and a click on the icon.
  for (const char* keys : {"E\nj\n", "e\nJ\n", "A-X\nj\n", "click 600 110\nj\n"}) {
    auto r = e2e::run("end_yes", keys);
    EXPECT_EQ(r.status, 0) << keys << e2e::read_file(r.dir / "out.log");
    for (const char* f : {"winsppl", "shadow1", "shadow2", "bspptr_1", "bspptr_2"})
      EXPECT_FALSE(std::filesystem::exists(r.work() / f)) << f;
  }
}

TEST(Qub1MainMenu, EndDialogOtherKeysAreRefused) {
  // x and Enter must leave the question open for shot q. The lower-case n then closes it, while
  // the declined test above uses N.
  auto r = e2e::run("end_other", "E\nx\nEnter\nshot q\nn\nshot b\n");
  ASSERT_EQ(r.status, 99);
  EXPECT_TRUE(e2e::has_run(r, "q", "Programm beenden ?"));
  EXPECT_FALSE(e2e::has_run(r, "b", "Programm beenden ?"));
}

TEST(Qub1MainMenu, ClickOnEndIconOpensEndDialog) {
  auto r = e2e::run("click_end", "click 600 110\nshot q\n");
  ASSERT_EQ(r.status, 99);
  EXPECT_TRUE(e2e::has_run(r, "q", "Programm beenden ?"));
}

TEST(Qub1MainMenu, ClickBetweenIconsDoesNothing) {
  // The second point lies 20 pixels left of and 10 above the click at 600 110 that opens the end
  // dialog, so a zone grown that far would fail here.
  auto r = e2e::run("click_between", "shot a\nclick 60 50\nclick 580 100\nshot b\n");
  ASSERT_EQ(r.status, 99);
  EXPECT_EQ(e2e::read_file(r.shots() / "a.png"), e2e::read_file(r.shots() / "b.png"));
}

TEST(Qub1MainMenu, F1ShowsTheKeyHelp) {
  // The x is spent on closing the help; if the help stayed open, b would differ from a.
  auto r = e2e::run("f1", "shot a\nF1\nshot h\nx\nshot b\n");
  ASSERT_EQ(r.status, 99);
  EXPECT_TRUE(e2e::has_run(r, "h", "Alt-P"));
  EXPECT_TRUE(e2e::has_run(r, "h", "Alt-X"));
  EXPECT_EQ(e2e::read_file(r.shots() / "a.png"), e2e::read_file(r.shots() / "b.png"));
}

}  // namespace
