// The start menu driven headless with key scripts: its screen, the keys and mouse
// actions that start the other programs or end it, and the way back from a child.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_util.h"

namespace {

e2e::Run start(const std::string& name, const std::string& keys) {
  return e2e::run("qubstart_" + name, keys, "", "qubstart");
}

bool same_png(const e2e::Run& r, const std::string& a, const std::string& b) {
  const std::string pa = e2e::read_file(r.shots() / (a + ".png"));
  return !pa.empty() && pa == e2e::read_file(r.shots() / (b + ".png"));
}

bool program_built(const char* name) {
  return std::filesystem::exists(std::filesystem::path(KORVANT_BIN_DIR) / name);
}

// The captions of the raised buttons: 8x8 runs at (left+10, top+48).
constexpr const char* raised[] = {"128 70 Hauptprogramm", "193 70 Mirkado2", "258 70 Daten -Import",
                                  "323 70 Beenden"};

TEST(Qubstart, StartScreenShowsTheFourRaisedButtons) {
  auto r = start("screen", "shot a\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  const auto runs = e2e::shot_runs(r, "a");
  for (const char* caption : raised)
    EXPECT_NE(std::find(runs.begin(), runs.end(), caption), runs.end()) << caption;
}

TEST(Qubstart, EnterEscAndOtherKeysChangeNothing) {
  auto r = start("ignored", "shot a\nEnter\nEsc\nF1\nBS\nTab\nx\nshot b\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_TRUE(same_png(r, "a", "b"));
}

TEST(Qubstart, BeendenKeyEnds) {
  for (const char* keys : {"b\n", "B\n"}) {
    auto r = start("end_key", keys);
    EXPECT_EQ(r.status, 0) << keys << e2e::read_file(r.dir / "out.log");
    EXPECT_FALSE(std::filesystem::exists(r.shots() / "end.png")) << keys;
  }
}

TEST(Qubstart, MousePressShowsTheButtonPressed) {
  // Pressed: caption at (left+12, top+42); the other buttons stay raised.
  auto r = start("press", "press 90 120\nshot p\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  const auto runs = e2e::shot_runs(r, "p");
  EXPECT_NE(std::find(runs.begin(), runs.end(), "122 72 Hauptprogramm"), runs.end());
  for (const char* caption : {raised[1], raised[2], raised[3]})
    EXPECT_NE(std::find(runs.begin(), runs.end(), caption), runs.end()) << caption;
}

TEST(Qubstart, PressAndReleaseOnHauptprogrammRunsQub1AndComesBackUnchanged) {
  auto r = start("qub1_mouse", "shot a\npress 90 120\nrelease 90 120\nshot q\nE\nj\nshot b\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::shot_row(r, "q", 0).rfind(" KORVANT (Version 2.1)", 0), 0u) << e2e::shot_row(r, "q", 0);
  EXPECT_TRUE(same_png(r, "a", "b"));
}

TEST(Qubstart, HotkeyRunsQub1) {
  auto r = start("qub1_key", "shot a\nH\nshot q\nE\nj\nshot b\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::shot_row(r, "q", 0).rfind(" KORVANT (Version 2.1)", 0), 0u) << e2e::shot_row(r, "q", 0);
  EXPECT_TRUE(same_png(r, "a", "b"));
}

TEST(Qubstart, ReleaseOverBeendenEnds) {
  auto r = start("release_end", "press 90 120\nrelease 90 300\n");
  EXPECT_EQ(r.status, 0) << e2e::read_file(r.dir / "out.log");
}

TEST(Qubstart, SlidingOffAHeldButtonStartsIt) {
  // Moving within the held button sends nothing; leaving it counts as the button's key.
  auto r = start("slide", "press 90 300\nmove 20 0\nshot s\nmoveto 300 300\n");
  EXPECT_EQ(r.status, 0) << e2e::read_file(r.dir / "out.log");
  EXPECT_TRUE(e2e::has_run(r, "s", "317 72 Beenden"));
}

// A program that cannot be started at all is named on the message row of the
// redrawn start screen: a bin directory that holds only korvant-run and qubstart.
TEST(Qubstart, MissingChildProgramIsReportedOnTheRedrawnStartScreen) {
  namespace fs = std::filesystem;
  const fs::path dir = e2e::fresh_dir("qubstart_ohne_kinder");
  fs::create_directories(dir / "bin");
  for (const char* p : {"korvant-run", "qubstart"})
    fs::copy_file(fs::path(KORVANT_BIN_DIR) / p, dir / "bin" / p);
  fs::copy(KORVANT_DATA_DIR, dir / "data", fs::copy_options::recursive);
  std::ofstream(dir / "keys.txt") << "shot a\nk\nshot b\nEnter\nshot c\ni\nshot d\nH\nshot e\n";
  const std::string cmd = "'" + (dir / "bin" / "korvant-run").string() + "' --work '" + (dir / "work").string() +
                          "' --init --display headless --clock virtual --keys '" + (dir / "keys.txt").string() +
                          "' --shots '" + (dir / "shots").string() + "' qubstart >'" + (dir / "out.log").string() +
                          "' 2>&1";
  const int rc = std::system(cmd.c_str());
  ASSERT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 99) << e2e::read_file(dir / "out.log");
  e2e::Run r;
  r.dir = dir;
  r.work_dir = dir / "work";
  const struct {
    const char* shot;
    const char* meldung;
  } faelle[] = {{"b", "468 8 Programm nicht gefunden: QUB2"},
                {"c", "468 8 Programm nicht gefunden: QUB2"},  // Enter changes nothing
                {"d", "468 8 Programm nicht gefunden: QUB_IMP"},
                {"e", "468 8 Programm nicht gefunden: QUB1"}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.shot);
    const auto runs = e2e::shot_runs(r, f.shot);
    EXPECT_NE(std::find(runs.begin(), runs.end(), f.meldung), runs.end());
    // The start screen is drawn again around it: its buttons raised, its title.
    for (const char* caption : raised) EXPECT_NE(std::find(runs.begin(), runs.end(), caption), runs.end()) << caption;
    // Only the message row (cell row 29) differs from the screen at start-up.
    const auto a = e2e::shot_lines(r, "a"), b = e2e::shot_lines(r, f.shot);
    ASSERT_EQ(a.size(), b.size() - 1);  // one run more: the message
    size_t j = 0;
    for (size_t i = 0; i < a.size(); ++i, ++j) {
      if (b[j].rfind("468 ", 0) == 0) ++j;
      if (i != 29) {
        EXPECT_EQ(a[i], b[j]) << i;
      }
    }
  }
  const auto vorher = e2e::shot_runs(r, "a");
  for (const std::string& l : vorher) EXPECT_NE(l.rfind("468 ", 0), 0u) << l;
}

// With the programs built beside it, the start menu runs them.
TEST(Qubstart, ChildProgramsRunFromTheStartMenu) {
  struct Case {
    const char* keys;
    const char* program;
  };
  for (const Case& c : {Case{"k", "qub2"}, Case{"K", "qub2"}, Case{"i", "qub_imp"}}) {
    auto r = start(std::string("child_") + c.keys, std::string("shot a\n") + c.keys + "\nshot b\n");
    ASSERT_EQ(r.status, 99) << c.keys << e2e::read_file(r.dir / "out.log");
    if (program_built(c.program)) {
      EXPECT_FALSE(same_png(r, "a", "b")) << c.keys;
      EXPECT_FALSE(e2e::has_run(r, "b", "Programm nicht gefunden")) << c.keys;
    }
  }
}

TEST(Qubstart, SlidingOffMirkado2StartsQub2) {
  auto r = start("slide_qub2", "shot a\npress 90 180\nmoveto 300 180\nshot b\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  if (program_built("qub2")) {
    EXPECT_FALSE(same_png(r, "a", "b"));
  } else {
    EXPECT_TRUE(same_png(r, "a", "b"));
  }
}

TEST(Qubstart, MissingIconFileIsReportedAndEnds) {
  // A work directory without the data files: no icon3.
  const auto dir = e2e::fresh_dir("qubstart_no_icons");
  auto r = e2e::launch(dir, dir / "work", "shot m\n", "", "qubstart", false);
  EXPECT_EQ(r.status, 0) << e2e::read_file(dir / "out.log");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "m", 24), 1, 47), "Icondatei nicht gefunden oder Fehler beim Laden")
      << e2e::shot_row(r, "m", 24);
}

}  // namespace
