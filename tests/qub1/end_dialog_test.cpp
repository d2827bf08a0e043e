// The end dialog while the spooler still owns output: the two-line warning. Run in the
// process with a key script, since no print function exists to fill the spooler from keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/display.h"
#include "printing/spool.h"
#include "qub1/qub1_buffers.h"
#include "qub1/qub1_main.h"
#include "qub1/qub1_windows.h"
#include "screen/startup.h"

namespace {

namespace fs = std::filesystem;

void kein_tick() {}

// Starts QUB1's screen in dir (data files copied there) with the key script keys and
// runs the end dialog in a child process (the platform starts once per process);
// returns the text of the shot "q".
void end_dialog_run(const fs::path& dir, int16_t spool_st) {
  setenv("KORVANT_DRIVES", ("C=" + dir.string()).c_str(), 1);
  setenv("KORVANT_KEYS", (dir / "keys.txt").c_str(), 1);
  setenv("KORVANT_SHOTS", (dir / "shots").c_str(), 1);
  plat_start("qub1");
  anz_icons = 19;
  const InitConfig cfg{kein_tick, kein_tick, qub1_puffer(), qub1_fenster_dekl, "WINDAT.WD1", &qub1_schirm()};
  init(cfg);
  if (load_all_icons("icon1") != 1) std::_Exit(1);
  SPOOL_ST = spool_st;
  abfr_ende();
  SPOOL_ST = 0;
  std::_Exit(0);
}

std::string end_dialog(const std::string& name, int16_t spool_st, const std::string& keys) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "end_dialog" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& e : fs::directory_iterator(KORVANT_DATA_DIR)) fs::copy(e.path(), dir / e.path().filename());
  std::ofstream(dir / "keys.txt") << keys;
  EXPECT_EXIT(end_dialog_run(dir, spool_st), ::testing::ExitedWithCode(0), "");
  std::stringstream ss;
  ss << std::ifstream(dir / "shots" / "q.txt").rdbuf();
  return ss.str();
}

TEST(EndDialog, WarnsWhileTheSpoolerStillSends) {
  std::string text = end_dialog("sending", 1, "shot q\nn\n");
  EXPECT_NE(text.find("175 96 Noch nicht alle Daten an Drucker übergeben!"), std::string::npos) << text;
  EXPECT_NE(text.find("191 96 Programm trotzdem beenden ?"), std::string::npos) << text;
  EXPECT_EQ(text.find("Programm beenden ?"), std::string::npos);
}

TEST(EndDialog, AsksPlainlyWhenNothingIsWaiting) {
  std::string text = end_dialog("idle", 0, "shot q\nN\n");
  EXPECT_NE(text.find("175 96 Programm beenden ?"), std::string::npos) << text;
  EXPECT_EQ(text.find("Noch nicht alle Daten"), std::string::npos);
}

}  // namespace
