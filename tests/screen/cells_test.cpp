// Screen cells: glyph drawing, string limits, cell areas, the cursor, buttons,
// icons, InChar's key translation and the clock wrappers.
#include "screen/cells.h"

#include "screen/startup.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;

class Cells : public ScreenTest {};

struct StrLimitCase {
  int m_sp;
  const char* text;
  int drawn;  // cells that show a character
};

TEST_F(Cells, WrStrDrawsAtMostLimitPlusOneCharacters) {
  const StrLimitCase cases[] = {
      {0, "ABC", 1},      // limit 0: exactly one character
      {79, "", 0},        // empty string: nothing
      {2, "ABCDEF", 3},   // longer than limit+1: cut after limit+1
      {79, "ABC", 3},     // the usual limit: up to the NUL
      {-1, "ABC", 0},     // limit below 0: nothing
  };
  for (const StrLimitCase& c : cases) {
    SCOPED_TRACE(c.text + std::string(" limit ") + std::to_string(c.m_sp));
    del_scr(5, 5, 0, 79, color15);
    wr_str(5, 10, c.m_sp, color4, c.text);
    for (int i = 0; i < 8; ++i) {
      const unsigned char g = i < c.drawn ? static_cast<unsigned char>(c.text[i]) : ' ';
      EXPECT_TRUE(cell_shows(5, 10 + i, g, color4, color15)) << "cell " << i;
    }
  }
}

TEST_F(Cells, GlyphsAreTransparentAndAddUpUntilCleared) {
  del_scr(3, 3, 7, 7, color3);
  wr_char(3, 7, 'A', color0, 1);
  wr_char(3, 7, 'B', color0, 1);
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 8; ++i) {
      const bool set = (chset[16 * 'A' + j] | chset[16 * 'B' + j]) & (0x80 >> i);
      ASSERT_EQ(px(56 + i, 48 + j), set ? color0 : color3) << i << "," << j;
    }
  del_scr(3, 3, 7, 7, color3);
  EXPECT_TRUE(area_is(56, 48, 63, 63, color3));

  // Repetitions fill consecutive cells; none draws nothing.
  wr_char(4, 0, 'x', color2, 3);
  wr_char(4, 3, 'x', color2, 0);
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(cell_shows(4, c, 'x', color2, color15));
  EXPECT_TRUE(area_is(24, 64, 31, 79, color15));
  // The full block erases a cell in the background colour.
  wr_char(4, 1, 219, color15, 1);
  EXPECT_TRUE(area_is(8, 64, 15, 79, color15));
}

TEST_F(Cells, CellAreasCoverExactlyTheirCells) {
  const auto before = snap();
  set_attr(2, 3, 4, color4);  // cells (2,3)..(2,7)
  EXPECT_TRUE(area_is(24, 32, 63, 47, color4));
  del_scr(10, 11, 20, 21, color6);  // rows 10-11, columns 20-21
  EXPECT_TRUE(area_is(160, 160, 175, 191, color6));
  int changed = 0;
  const auto after = snap();
  for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
  EXPECT_EQ(changed, 40 * 16 + 16 * 32);
}

TEST_F(Cells, CursorBlackensTheLowStripAndPutsItBack) {
  paint_pattern();
  const auto before = snap();
  set_cursor(3, 5);
  EXPECT_TRUE(area_is(40, 60, 47, 63, color0));
  EXPECT_EQ(px(40, 59), before[59 * SCREEN_W + 40]);
  del_cursor(3, 5);
  EXPECT_EQ(snap(), before);

  set_cursor8(3, 5);  // 8-pixel grid: y 28..31
  EXPECT_TRUE(area_is(40, 28, 47, 31, color0));
  EXPECT_EQ(px(40, 27), before[27 * SCREEN_W + 40]);
  del_cursor8(3, 5);
  EXPECT_EQ(snap(), before);
}

TEST_F(Cells, SmallButtonFaceAndCaption) {
  del_scr(0, 29, 0, 79, color3);
  write_button8(96, 63, "Alt-P", 1);
  // Face 96..152 x 49..63 with its outline, nothing beyond.
  for (int x : {96, 152}) {
    EXPECT_EQ(px(x, 49), color0);
    EXPECT_EQ(px(x, 63), color0);
  }
  EXPECT_EQ(px(95, 56), color3);
  EXPECT_EQ(px(153, 56), color3);
  EXPECT_EQ(px(120, 48), color3);
  EXPECT_EQ(px(120, 64), color3);
  // Highlight on the upper and left edge, one pixel inside.
  EXPECT_EQ(px(97, 50), color15);
  EXPECT_EQ(px(97, 61), color15);
  EXPECT_EQ(px(97, 62), color7);
  EXPECT_EQ(px(150, 50), color15);
  EXPECT_EQ(px(151, 50), color7);
  // The caption in the 8x8 font with its top-left at (106, 53).
  const char* caption = "Alt-P";
  for (int c = 0; c < 5; ++c) {
    const uint8_t* g = plat_font8x8_glyph(static_cast<uint8_t>(caption[c]));
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < 8; ++i)
        ASSERT_EQ(px(106 + 8 * c + i, 53 + j), (g[j] & (0x80 >> i)) ? color0 : color7)
            << caption[c] << " " << i << "," << j;
  }
  EXPECT_TRUE(area_is(98, 51, 105, 62, color7));
}

TEST_F(Cells, LargeButtonFaceWithStrokedCaption) {
  del_scr(0, 29, 0, 79, color3);
  write_button(224, 264, "J", 3);
  for (int x : {224, 256})
    for (int y : {232, 264}) EXPECT_EQ(px(x, y), color0) << x << "," << y;
  EXPECT_EQ(px(223, 248), color3);
  EXPECT_EQ(px(257, 248), color3);
  EXPECT_EQ(px(240, 231), color3);
  EXPECT_EQ(px(240, 265), color3);
  EXPECT_EQ(px(225, 233), color15);
  EXPECT_EQ(px(225, 262), color15);
  EXPECT_EQ(px(254, 233), color15);
  // The caption is black inside the face, right of left+10.
  int black = 0;
  for (int y = 234; y < 264; ++y)
    for (int x = 226; x < 256; ++x)
      if (px(x, y) == color0) {
        ++black;
        EXPECT_GE(x, 234);
      }
  EXPECT_GT(black, 20);
}

TEST_F(Cells, IconCoversItsSquareAboveTheBottomRow) {
  const uint32_t size = plat_image_size(0, 0, 31, 31);
  std::vector<uint8_t> store(2 * size, 0);
  uint8_t* icon = store.data() + size;  // icon 1; icon 0 stays empty
  icon[0] = 32;
  icon[2] = 32;
  for (int i = 0; i < 32 * 32; ++i) icon[4 + i] = static_cast<uint8_t>(1 + i % 13);
  // The test's store stands in for the program's while the test runs.
  struct StoreSwap {
    uint8_t* ptr = icon_ptr;
    uint32_t bytes = icon_bytes;
    int count = anz_icons;
    ~StoreSwap() {
      icon_ptr = ptr;
      icon_bytes = bytes;
      anz_icons = count;
    }
  } swap;
  icon_ptr = store.data();
  icon_bytes = size;
  anz_icons = 2;

  const auto before = snap();
  EXPECT_EQ(write_icon(70, 16, 1), 1);
  for (int y = 39; y <= 70; ++y)
    for (int x = 16; x <= 47; ++x)
      ASSERT_EQ(px(x, y), 1 + ((y - 39) * 32 + (x - 16)) % 13) << x << "," << y;
  EXPECT_EQ(px(15, 50), color15);
  EXPECT_EQ(px(48, 50), color15);
  EXPECT_EQ(px(30, 38), color15);
  EXPECT_EQ(px(30, 71), color15);
  // An empty slot and a number beyond the store draw nothing.
  restore(before);
  EXPECT_EQ(write_icon(70, 16, 0), 1);
  EXPECT_EQ(write_icon(70, 16, 2), 1);
  EXPECT_EQ(snap(), before);
}

struct KeyCase {
  const char* name;
  uint16_t word;
  int result, code;
};

TEST_F(Cells, InCharSplitsCharactersFromControlAndExtendedKeys) {
  const KeyCase cases[] = {
      {"Enter", key_char(13, 28), 0, 13},  {"a", key_char('a', 30), 1, 97},
      {"F1", key_ext(59), 0, 59},          {"oe", key_char(148), 1, 148},
      {"Backspace", key_char(8, 14), 0, 8}, {"Tab", key_char(9, 15), 0, 9},
      {"Esc", key_char(27, 1), 0, 27},     {"Shift-Tab", key_ext(15), 0, 15},
      {"Alt-P", key_ext(25), 0, 25},       {"Ctrl-A", key_char(1, 30), 1, 1},
      {"S", key_char('S', 31), 1, 83},     {"Del", key_ext(83), 0, 83},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    feed({c.word});
    int code = -1;
    EXPECT_EQ(InChar(&code), c.result);
    EXPECT_EQ(code, c.code);
  }
}

TEST_F(Cells, TrillRingsTheBellOnce) {
  const int before = plat_beep_count();
  trill();
  EXPECT_EQ(plat_beep_count(), before + 1);
}

TEST_F(Cells, DateAndTimeGoThroughTheProgramClock) {
  setze_datum(1995, 7, 14);
  setze_uhrzeit(13, 45);
  int wtag = 0, jahr = 0, monat = 0, tag = 0;
  lies_datum(&wtag, &jahr, &monat, &tag);
  EXPECT_EQ(jahr, 1995);
  EXPECT_EQ(monat, 7);
  EXPECT_EQ(tag, 14);
  EXPECT_EQ(wtag, 5);  // a Friday
  PlatDateTime dt{};
  plat_get_datetime(&dt);
  EXPECT_EQ(dt.hour, 13);
  EXPECT_EQ(dt.minute, 45);
  EXPECT_EQ(dt.second, 1);
}

}  // namespace
