// QUB2 started headless with key scripts: the frame, the main menu and the end dialog.
#include <gtest/gtest.h>

#include "e2e_util.h"

namespace {

// Runs QUB2 on a key script with no extra files. The tests read status 99 as a script that ran out
// with the program still up, which also leaves a last shot named end, and 0 as a program that
// ended by itself.
e2e::Run qub2(const std::string& name, const std::string& keys) {
  return e2e::run(name, keys, "", "qub2");
}

TEST(Qub2MainMenu, FrameAndMenuWithTheFirstEntryHighlighted) {
  auto r = qub2("q2_frame", "shot m\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  // The read-back drops trailing blanks.
  EXPECT_EQ(e2e::shot_row(r, "m", 0), " KORVANT (Version 2.1)");
  EXPECT_EQ(e2e::shot_row(r, "m", 1), " Datei:");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "m", 3), 24, 19), "Adressendatei laden");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "m", 12), 24, 17), "ausfüllen/drucken");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "m", 15), 24, 16), "Programm beenden");
  // rfind with position 0 can match only at the start of the row, so this is a starts-with test
  // and text after the prefix is not checked.
  EXPECT_EQ(e2e::shot_row(r, "m", 29).rfind(" Adressen -Datei von Diskette oder Festplatte laden", 0), 0u);
}

TEST(Qub2MainMenu, FormEntriesWithoutAFormSayNoLabelInMemory) {
  // Three in a row right after start, none opening a screen.
  auto r = qub2("q2_no_form", "k\nshot a\nf\nshot b\np\nshot c\n");
  ASSERT_EQ(r.status, 99);
  for (const char* s : {"a", "b", "c"})
    EXPECT_EQ(e2e::shot_row(r, s, 29).rfind(" Kein Etikett im Speicher", 0), 0u) << s;
  // "Anpassung" is still the highlighted entry afterwards and its help line is back.
  EXPECT_EQ(e2e::shot_row(r, "end", 29).rfind(" Formular -Anpassung", 0), 0u);
}

TEST(Qub2MainMenu, OnlyTheLowerCaseLetterChooses) {
  auto r = qub2("q2_upper", "shot a\nA\nK\nshot b\n");
  ASSERT_EQ(r.status, 99);
  // Comparing the PNG bytes also catches a moved highlight, which the text of the rows would not
  // show.
  EXPECT_EQ(e2e::read_file(r.shots() / "a.png"), e2e::read_file(r.shots() / "b.png"));
}

TEST(Qub2MainMenu, ArrowsMoveTheHighlightAndItsHelpLine) {
  // Down goes from the first entry to the second, the first Up goes back and the second Up wraps
  // round to the last.
  auto r = qub2("q2_arrows", "Down\nshot a\nUp\nUp\nshot b\n");
  ASSERT_EQ(r.status, 99);
  EXPECT_EQ(e2e::shot_row(r, "a", 29).rfind(" Serienbrief/Rundschreiben erstellen", 0), 0u);
  EXPECT_EQ(e2e::shot_row(r, "b", 29).rfind(" Programm beenden", 0), 0u);
}

TEST(Qub2MainMenu, EndDialogWithTheEndIcon) {
  // Up puts the highlight on the last entry beforehand, because choosing with b would move it
  // there and the shots before and after the dialog have to be equal.
  auto r = qub2("q2_end_no", "Up\nshot a\nb\nshot q\nx\nN\nshot b\n");
  ASSERT_EQ(r.status, 99);
  EXPECT_TRUE(e2e::has_run(r, "q", "Programm beenden ?"));
  EXPECT_EQ(e2e::read_file(r.shots() / "a.png"), e2e::read_file(r.shots() / "b.png"));
  auto j = qub2("q2_end_yes", "b\nj\n");
  EXPECT_EQ(j.status, 0) << e2e::read_file(j.dir / "out.log");
  auto enter = qub2("q2_end_enter", "Up\nEnter\nJ\n");
  EXPECT_EQ(enter.status, 0);
}

TEST(Qub2MainMenu, LoadedAddressFileShowsOkAndItsNameAtColumnEight) {
  std::vector<std::filesystem::path> demo;
  for (const char* e : {".ADR", ".ID1", ".ID2", ".ID3", ".ID4"})
    demo.push_back(std::filesystem::path(KORVANT_SAMPLE_DIR) / (std::string("DEMO") + e));
  // Shot ok comes before the wait since OK stands on row 29 only briefly; two seconds later the
  // help line is back.
  auto r = e2e::run("q2_adressen", "a\nTab\nEnter\nshot ok\nwait 2\nshot danach\n", "", "qub2", demo);
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "ok", 29), 1, 2), "OK");
  // Afterwards the menu shows its help line there again.
  EXPECT_EQ(e2e::shot_row(r, "danach", 29).rfind(" Adressen -Datei", 0), 0u);
  EXPECT_EQ(e2e::shot_row(r, "danach", 1), " Datei: C:\\DEMO.ADR");
}

TEST(Qub2MainMenu, MissingStartUpFilesEndTheProgramWithTheirMessage) {
  struct Fall {
    const char* datei;
    const char* meldung;
  };
  for (const Fall f : {Fall{"icon2", " Icondatei nicht gefunden oder Fehler beim Laden"},
                       Fall{"WINDAT.WD2", " Datei f\xC3\xBCr Fenstertext nicht gefunden"}}) {
    SCOPED_TRACE(f.datei);
    const auto dir = e2e::fresh_dir(std::string("q2_ohne_") + f.datei);
    // The work directory gets every data file but the one under test, so each message can be tied
    // to its file.
    for (const auto& e : std::filesystem::directory_iterator(KORVANT_DATA_DIR))
      if (e.path().filename() != f.datei) std::filesystem::copy_file(e.path(), dir / "work" / e.path().filename());
    auto r = e2e::launch(dir, dir / "work", "shot m\n", "", "qub2", false);
    // The script holds no key that ends the program, so 0 means it stopped by itself after showing
    // the message.
    EXPECT_EQ(r.status, 0) << e2e::read_file(r.dir / "out.log");
    EXPECT_EQ(e2e::shot_row(r, "m", 29), f.meldung);
    EXPECT_FALSE(std::filesystem::exists(r.work() / "winsppl"));
  }
}

}  // namespace
