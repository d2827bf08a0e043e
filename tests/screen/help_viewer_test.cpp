// The help text viewer on help files of its own: where each text starts, page by page
// with any key, the early stop of a short file, the missing file, the screen put back.
#include "screen/help_viewer.h"

#include <gtest/gtest.h>

#include "tests/common/schirm_konfig.h"
#include "tests/common/key_script.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/script.h"
#include "screen/startup.h"
#include "screen_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace screen_test;

// Page p (0-based over the whole file) of a help file: 25 lines "Seite p Zeile k",
// each blank-padded to 78 characters and ended with CR LF.
std::string seite(int p) {
  std::string s;
  for (int k = 0; k < 25; ++k) {
    char z[79];
    std::snprintf(z, sizeof z, "Seite %d Zeile %02d", p, k);
    std::string line = z;
    if (k == 24) line += std::string(78 - line.size() - 1, '.') + "|";  // column 77 is the last
    line.resize(78, ' ');
    s += line + "\r\n";
  }
  return s;
}

std::string datei(int seiten) {
  std::string s;
  for (int p = 0; p < seiten; ++p) s += seite(p);
  return s;
}

using test_script::lies;

using test_script::Skript;

class HelpViewer : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    plat_set_screen_font(chset);
    h_memory();
    test_schirm::konfig([](SchirmKonfig& k) {
      k.hilfe_datei = "test.hlp";
      k.hilfe_seiten = {0, 3, 2};
    });
  }
};

TEST_F(HelpViewer, EachTextShowsItsOwnPagesOneKeyEach) {
  struct Fall {
    int txtnr;
    int erste_seite;  // page of the file the text starts with
    int seiten;
  };
  const Fall faelle[] = {{1, 0, 3}, {2, 3, 2}};
  for (const Fall& f : faelle) {
    ScratchDir dir("text" + std::to_string(f.txtnr));
    std::ofstream(dir.path() / "test.hlp", std::ios::binary) << datei(5);
    std::string keys;
    // Any key turns the page, Esc included.
    const char* tasten[] = {"Esc", "x", "Enter"};
    for (int p = 0; p < f.seiten; ++p) keys += "shot s" + std::to_string(p) + "\n" + tasten[p] + "\n";
    Skript s(dir.path(), keys);
    h_text(f.txtnr);
    EXPECT_TRUE(Skript::verbraucht()) << f.txtnr;
    for (int p = 0; p < f.seiten; ++p) {
      const std::string shot = "s" + std::to_string(p);
      const int n = f.erste_seite + p;
      EXPECT_EQ(s.row(shot, 0), "");
      EXPECT_EQ(s.row(shot, 1), "");
      for (int k = 0; k < 24; ++k) {
        char z[32];
        std::snprintf(z, sizeof z, "Seite %d Zeile %02d", n, k);
        EXPECT_EQ(s.row(shot, 2 + k), z) << shot << " " << k;
      }
      // The 78th character stands in column 77; nothing of the line end is drawn.
      const std::string letzte = s.row(shot, 26);
      EXPECT_EQ(letzte.size(), 78u);
      EXPECT_EQ(letzte.back(), '|');
      EXPECT_EQ(s.row(shot, 27), "");
    }
  }
}

// The whole screen as the first timer tick after arming finds it.
struct BildFang {
  static inline std::vector<uint8_t> bild;
  static void tick() {
    if (bild.empty()) bild = snap();
  }
  PlatTickFn vorher;
  BildFang() : vorher(plat_tick_install(&BildFang::tick)) { bild.clear(); }
  ~BildFang() { plat_tick_install(vorher); }
  BildFang(const BildFang&) = delete;
  BildFang& operator=(const BildFang&) = delete;
};

TEST_F(HelpViewer, PageColoursAndTheScreenPutBackPixelForPixel) {
  ScratchDir dir("farben");
  std::ofstream(dir.path() / "test.hlp", std::ios::binary) << datei(5);
  paint_pattern();
  const std::vector<uint8_t> vorher = snap();
  // Time passes while the first page waits for its key: the catcher sees that page.
  Skript s(dir.path(), "wait 1\nA\nB\n");
  BildFang fang;
  h_text(2);
  EXPECT_TRUE(Skript::verbraucht());
  EXPECT_EQ(snap(), vorher);
  ASSERT_EQ(BildFang::bild.size(), vorher.size());
  restore(BildFang::bild);
  EXPECT_TRUE(area_is(0, 0, 639, 31, color2));
  EXPECT_TRUE(area_is(0, 432, 639, 479, color2));
  EXPECT_TRUE(area_is(624, 32, 639, 431, color15));  // columns 78 and 79 stay empty
  EXPECT_TRUE(cell_shows(2, 0, 'S', color0, color15));
  EXPECT_TRUE(cell_shows(26, 77, '|', color0, color15));
  restore(vorher);
}

TEST_F(HelpViewer, AShortFileEndsBeforeItsIncompletePage) {
  ScratchDir dir("kurz");
  // Text 1 would have three pages; the file ends in the middle of the third.
  std::ofstream(dir.path() / "test.hlp", std::ios::binary) << datei(2) + seite(2).substr(0, 1000);
  Skript s(dir.path(), "shot s0\nA\nshot s1\nB\n");
  h_text(1);
  EXPECT_TRUE(Skript::verbraucht());
  EXPECT_EQ(s.row("s1", 2), "Seite 1 Zeile 00");
}

TEST_F(HelpViewer, MissingFileShowsItsMessageAndLeavesTheScreen) {
  ScratchDir dir("fehlt");
  paint_pattern();
  const std::vector<uint8_t> vorher = snap();
  MessageCatcher fang;
  h_text(1);
  EXPECT_TRUE(caught_message(vorher, "Hilfstext nicht gefunden"));
  EXPECT_EQ(diff_outside_rows(vorher, snap(), 464, 479), 0);
}

TEST_F(HelpViewer, QUB2PageTableStartsTextTwoAfterOnePage) {
  ScratchDir dir("qub2");
  std::ofstream(dir.path() / "test.hlp", std::ios::binary) << datei(2);
  test_schirm::konfig([](SchirmKonfig& k) { k.hilfe_seiten = {0, 1, 1}; });
  Skript s(dir.path(), "shot s0\nEsc\n");
  h_text(2);
  EXPECT_TRUE(Skript::verbraucht());
  EXPECT_EQ(s.row("s0", 2), "Seite 1 Zeile 00");
}

}  // namespace
