// Raster graphics: pixel exactness of the primitives, images on and off the screen,
// the interleaving fill, both text kinds, and the built-in font tables.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    plat_gfx_init();
    int x1, y1, x2, y2;
    plat_take_dirty(&x1, &y1, &x2, &y2);
  }

  // Fills the whole screen with one colour.
  static void paint(int color) {
    plat_set_fill_style(FILL_SOLID, color);
    plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
  }

  // The pixels of the screen that differ from colour c.
  static std::set<std::pair<int, int>> pixels_not(int c) {
    std::set<std::pair<int, int>> out;
    const uint8_t* fb = plat_framebuffer();
    for (int y = 0; y < SCREEN_H; ++y)
      for (int x = 0; x < SCREEN_W; ++x)
        if (fb[y * SCREEN_W + x] != c) out.insert({x, y});
    return out;
  }

  // Bounding box of the pixels in colour c: x1, y1, x2, y2 (x1 > x2 when none).
  static std::vector<int> box_of(int c) {
    std::vector<int> b = {SCREEN_W, SCREEN_H, -1, -1};
    const uint8_t* fb = plat_framebuffer();
    for (int y = 0; y < SCREEN_H; ++y)
      for (int x = 0; x < SCREEN_W; ++x)
        if (fb[y * SCREEN_W + x] == c) {
          b[0] = std::min(b[0], x);
          b[1] = std::min(b[1], y);
          b[2] = std::max(b[2], x);
          b[3] = std::max(b[3], y);
        }
    return b;
  }

  // A recognisable pattern: colour from position.
  static int pattern_at(int x, int y) { return (x * 3 + y * 5) % 16; }
  static void draw_pattern(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) plat_put_pixel(x, y, pattern_at(x, y));
  }
};

TEST_F(Graphics, InitClearsScreenAndSetsDrawingColour) {
  paint(5);
  plat_set_color(3);
  plat_gfx_init();
  EXPECT_EQ(plat_get_color(), 15);
  EXPECT_TRUE(pixels_not(0).empty());
  plat_bar(1, 1, 2, 2);  // solid fill in colour 15 after init
  EXPECT_EQ(plat_get_pixel(1, 1), 15);
}

TEST_F(Graphics, PixelsOutsideTheScreenAreNeitherDrawnNorRead) {
  paint(2);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {-5000, 9000}}) {
    plat_put_pixel(x, y, 9);
    EXPECT_EQ(plat_get_pixel(x, y), 0) << x << "," << y;
  }
  EXPECT_TRUE(pixels_not(2).empty());
  plat_put_pixel(639, 479, 9);
  EXPECT_EQ(plat_get_pixel(639, 479), 9);
}

TEST_F(Graphics, BarFillsInclusiveCornersInAnyOrder) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{2, 3, 5, 5}, {5, 5, 2, 3}, {5, 3, 2, 5}, {2, 5, 5, 3}};
  for (const Case& c : cases) {
    plat_gfx_init();
    plat_set_fill_style(FILL_SOLID, 4);
    plat_bar(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(pixels_not(0).size(), 12u);
    EXPECT_EQ(box_of(4), (std::vector<int>{2, 3, 5, 5}));
  }
  // Clipped at the edges, a bar wholly outside draws nothing.
  plat_gfx_init();
  plat_set_fill_style(FILL_SOLID, 4);
  plat_bar(-10, -10, 1, 0);
  plat_bar(700, 10, 800, 20);
  EXPECT_EQ(pixels_not(0).size(), 2u);
  EXPECT_EQ(box_of(4), (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(Graphics, EmptyFillIsColourZeroAndSolidIgnoresDrawingColour) {
  paint(6);
  plat_set_color(2);
  plat_set_fill_style(FILL_EMPTY, 9);
  plat_bar(10, 10, 11, 11);
  EXPECT_EQ(plat_get_pixel(10, 10), 0);
  EXPECT_EQ(plat_get_pixel(11, 11), 0);
  plat_set_fill_style(FILL_SOLID, 9);
  plat_bar(10, 10, 11, 11);
  EXPECT_EQ(plat_get_pixel(11, 10), 9);
}

TEST_F(Graphics, InterleaveFillIsScreenAlignedPattern) {
  constexpr uint8_t kRows[8] = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
  paint(5);
  plat_set_fill_style(FILL_INTERLEAVE, 14);
  // Two bars at odd offsets that meet: the pattern runs on across both.
  plat_bar(3, 5, 12, 20);
  plat_bar(13, 5, 29, 20);
  for (int y = 5; y <= 20; ++y)
    for (int x = 3; x <= 29; ++x) {
      const bool set = kRows[y % 8] & (0x80 >> (x % 8));
      ASSERT_EQ(plat_get_pixel(x, y), set ? 14 : 0) << x << "," << y;
    }
  EXPECT_EQ(plat_get_pixel(2, 5), 5);
  EXPECT_EQ(plat_get_pixel(30, 20), 5);
  EXPECT_EQ(plat_get_pixel(3, 21), 5);
}

TEST_F(Graphics, RectangleIsOutlineOnly) {
  plat_set_color(3);
  plat_rectangle(5, 4, 2, 2);  // corners swapped
  std::set<std::pair<int, int>> expect;
  for (int x = 2; x <= 5; ++x) expect.insert({x, 2}), expect.insert({x, 4});
  for (int y = 2; y <= 4; ++y) expect.insert({2, y}), expect.insert({5, y});
  EXPECT_EQ(pixels_not(0), expect);
  EXPECT_EQ(plat_get_pixel(3, 3), 0);
  EXPECT_EQ(plat_get_pixel(2, 2), 3);
}

TEST_F(Graphics, LinesSetOnePixelPerStepAlongTheIdealLine) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{0, 0, 4, 2}, {10, 3, 2, 7}, {5, 5, 5, 9}, {3, 8, 9, 8}, {0, 0, 5, 5}, {7, 0, 2, 13}, {4, 4, 4, 4}};
  for (const Case& c : cases) {
    plat_gfx_init();
    plat_set_color(12);
    plat_line(c.x1, c.y1, c.x2, c.y2);
    const auto forward = pixels_not(0);
    const int dx = std::abs(c.x2 - c.x1), dy = std::abs(c.y2 - c.y1);
    EXPECT_EQ(forward.size(), static_cast<size_t>(std::max(dx, dy) + 1)) << c.x1 << "," << c.y1;
    EXPECT_TRUE(forward.count({c.x1, c.y1}) && forward.count({c.x2, c.y2}));
    for (auto [x, y] : forward) {
      // Distance from the ideal line, measured along the minor axis, is at most 1/2.
      const double len = std::max(dx, dy);
      if (len == 0) continue;
      if (dx >= dy) {
        const double ideal = c.y1 + (c.y2 - c.y1) * (x - c.x1) / static_cast<double>(c.x2 - c.x1);
        EXPECT_LE(std::abs(y - ideal), 0.5) << x << "," << y;
      } else {
        const double ideal = c.x1 + (c.x2 - c.x1) * (y - c.y1) / static_cast<double>(c.y2 - c.y1);
        EXPECT_LE(std::abs(x - ideal), 0.5) << x << "," << y;
      }
    }
    // The reverse direction sets the same pixels, so redrawing it in 0 erases it.
    plat_set_color(0);
    plat_line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_TRUE(pixels_not(0).empty());
  }
}

TEST_F(Graphics, Bar3dDrawsFaceOutlineAndDepth) {
  plat_set_fill_style(FILL_SOLID, 7);
  plat_set_color(1);
  plat_bar3d(10, 20, 30, 40, 5, true);
  EXPECT_EQ(plat_get_pixel(20, 30), 7);  // face
  EXPECT_EQ(plat_get_pixel(10, 30), 1);  // outline
  EXPECT_EQ(plat_get_pixel(35, 35), 1);  // back edge of the side
  EXPECT_EQ(plat_get_pixel(20, 15), 1);  // back edge of the top
  EXPECT_EQ(plat_get_pixel(33, 17), 1);  // top right depth line
  plat_gfx_init();
  plat_set_fill_style(FILL_SOLID, 7);
  plat_set_color(1);
  plat_bar3d(10, 20, 30, 40, 5, false);
  EXPECT_EQ(plat_get_pixel(20, 15), 0);  // no top
  EXPECT_EQ(plat_get_pixel(35, 30), 1);  // side still there
}

TEST_F(Graphics, ImageRoundTripRestoresTheRectangle) {
  draw_pattern(100, 50, 140, 70);
  EXPECT_EQ(plat_image_size(100, 50, 140, 70), 4u + 41u * 21u);
  EXPECT_EQ(plat_image_size(140, 70, 100, 50), 4u + 41u * 21u);
  std::vector<uint8_t> buf(plat_image_size(100, 50, 140, 70));
  plat_get_image(100, 50, 140, 70, buf.data());
  EXPECT_EQ(buf[0] | buf[1] << 8, 41);
  EXPECT_EQ(buf[2] | buf[3] << 8, 21);
  paint(0);
  plat_put_image(100, 50, buf.data());
  for (int y = 50; y <= 70; ++y)
    for (int x = 100; x <= 140; ++x) ASSERT_EQ(plat_get_pixel(x, y), pattern_at(x, y));
  // Nothing outside the rectangle.
  for (auto [x, y] : pixels_not(0)) {
    ASSERT_TRUE(x >= 100 && x <= 140 && y >= 50 && y <= 70) << x << "," << y;
  }
  // Copy mode: the image replaces what was there, colour 0 included.
  paint(9);
  plat_put_image(100, 50, buf.data());
  EXPECT_EQ(plat_get_pixel(100, 50), pattern_at(100, 50));
}

TEST_F(Graphics, ImagesPartlyOffScreen) {
  draw_pattern(630, 470, 639, 479);
  // Captured across the corner: the part outside the screen is colour 0.
  std::vector<uint8_t> buf(plat_image_size(630, 470, 649, 489));
  plat_get_image(630, 470, 649, 489, buf.data());
  EXPECT_EQ(buf[4 + 0], pattern_at(630, 470));
  EXPECT_EQ(buf[4 + 9 * 20 + 9], pattern_at(639, 479));
  EXPECT_EQ(buf[4 + 0 * 20 + 10], 0);
  EXPECT_EQ(buf[4 + 10 * 20 + 0], 0);

  // A strip put partly off every edge draws only its visible part.
  paint(15);
  std::vector<uint8_t> strip(plat_image_size(0, 0, 9, 3));
  strip[0] = 10, strip[1] = 0, strip[2] = 4, strip[3] = 0;
  for (int i = 0; i < 40; ++i) strip[size_t(4 + i)] = static_cast<uint8_t>(i % 10);  // column index
  plat_put_image(-6, -1, strip.data());
  EXPECT_EQ(pixels_not(15).size(), 4u * 3u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(plat_get_pixel(x, y), x + 6);
  paint(15);
  plat_put_image(636, 478, strip.data());
  for (int y = 478; y < 480; ++y)
    for (int x = 636; x < 640; ++x) EXPECT_EQ(plat_get_pixel(x, y), x - 636);
  EXPECT_EQ(pixels_not(15).size(), 4u * 2u);
  paint(15);
  plat_put_image(-20, 10, strip.data());
  plat_put_image(10, 600, strip.data());
  EXPECT_TRUE(pixels_not(15).empty());
}

TEST_F(Graphics, BitmapTextDrawsSetPixelsScaledBySize) {
  for (int size : {1, 2}) {
    paint(3);
    plat_set_color(0);
    plat_set_text_style(0, size);
    plat_out_text_xy(16, 24, "Ab");
    EXPECT_EQ(plat_text_width("Ab"), 16 * size);
    EXPECT_EQ(plat_text_height("Ab"), 8 * size);
    for (int g = 0; g < 2; ++g) {
      const uint8_t* rows = plat_font8x8_glyph(static_cast<uint8_t>("Ab"[g]));
      for (int y = 0; y < 8 * size; ++y)
        for (int x = 0; x < 8 * size; ++x) {
          const bool set = rows[y / size] & (0x80 >> (x / size));
          ASSERT_EQ(plat_get_pixel(16 + 8 * size * g + x, 24 + y), set ? 0 : 3)
              << "size " << size << " glyph " << g << " at " << x << "," << y;
        }
    }
    // Nothing outside the text's cells.
    const auto drawn = pixels_not(3);
    ASSERT_FALSE(drawn.empty());
    for (auto [x, y] : drawn) {
      EXPECT_GE(x, 16);
      EXPECT_LT(x, 16 + 16 * size);
      EXPECT_GE(y, 24);
      EXPECT_LT(y, 24 + 8 * size);
    }
  }
}

TEST_F(Graphics, StrokedTextSizeThreeHasCapHeight24) {
  for (int font = 1; font <= 10; ++font) {
    plat_gfx_init();
    plat_set_color(4);
    plat_set_text_style(font, 3);
    EXPECT_EQ(plat_text_height("H"), 24);
    plat_out_text_xy(100, 200, "H");
    const auto box = box_of(4);
    EXPECT_EQ(box[1], 200) << "font " << font;
    EXPECT_EQ(box[3], 223) << "font " << font;
    // The glyph lies within its advance.
    const int w = plat_text_width("H");
    EXPECT_GT(w, 10) << "font " << font;
    EXPECT_GE(box[0], 100);
    EXPECT_LE(box[2], 100 + w);
    // The width is the sum of the advances; a longer text is wider by its own advances.
    const int w4 = plat_text_width("HHHH");
    EXPECT_NEAR(w4, 4 * w, 2);
    EXPECT_GT(plat_text_width("HI"), w);
    EXPECT_EQ(plat_text_width(""), 0);
    // Size scales the width by the same factor as the height (47 rows at size 6 for 23
    // at size 3, counted from the top row of the capitals to their bottom row).
    plat_set_text_style(font, 6);
    EXPECT_NEAR(plat_text_width("HHHH"), w4 * 47.0 / 23.0, 2.1) << "font " << font;
  }
}

TEST_F(Graphics, EveryStrokedLetterDrawsWithinItsOwnAdvance) {
  for (int font = 1; font <= 10; ++font) {
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")) {
      plat_gfx_init();
      plat_set_color(1);
      plat_set_text_style(font, 2);
      const char text[2] = {c, '\0'};
      const int w = plat_text_width(text);
      plat_out_text_xy(200, 100, text);
      const auto box = box_of(1);
      ASSERT_LE(box[0], box[2]) << "font " << font << " '" << c << "' draws nothing";
      // Script designs join their letters and hook descenders back under the letter
      // before, so a stroke may reach a few pixels into the neighbour's advance.
      EXPECT_GT(w, 0) << "font " << font << " '" << c << "'";
      EXPECT_GE(box[0], 200 - 6) << "font " << font << " '" << c << "'";
      EXPECT_LE(box[2], 200 + w + 6) << "font " << font << " '" << c << "'";
    }
  }
}

TEST_F(Graphics, StrokedTextKeepsToItsAdvanceAndColour) {
  paint(15);
  plat_set_color(0);
  plat_set_text_style(1, 3);
  plat_out_text_xy(50, 100, "Jan");
  const int w = plat_text_width("Jan");
  const auto drawn = pixels_not(15);
  ASSERT_FALSE(drawn.empty());
  for (auto [x, y] : drawn) {
    EXPECT_EQ(plat_get_pixel(x, y), 0);
    EXPECT_GE(x, 49);
    EXPECT_LE(x, 50 + w);
    EXPECT_GE(y, 100 - 8);   // no higher than a little above the capitals
    EXPECT_LE(y, 100 + 40);  // descender of J at most
  }
}

TEST_F(Graphics, StrokedUmlautsAddTwoDotsToTheirLetter) {
  plat_set_color(2);
  plat_set_text_style(2, 4);
  plat_out_text_xy(100, 100, "o");
  const auto plain = pixels_not(0);
  plat_gfx_init();
  plat_set_color(2);
  plat_set_text_style(2, 4);
  plat_out_text_xy(100, 100, "\x94");  // ö
  const auto umlaut = pixels_not(0);
  EXPECT_EQ(plat_text_width("\x94"), plat_text_width("o"));
  int top_of_o = SCREEN_H;
  for (auto [x, y] : plain) top_of_o = std::min(top_of_o, y);
  std::set<int> columns;
  for (auto [x, y] : umlaut) {
    if (plain.count({x, y})) continue;
    EXPECT_LT(y, top_of_o) << x << "," << y;  // the extra pixels lie above the letter
    columns.insert(x);
  }
  // Two groups of columns with a gap between them.
  ASSERT_FALSE(columns.empty());
  int groups = 1;
  for (auto it = std::next(columns.begin()); it != columns.end(); ++it)
    if (*it != *std::prev(it) + 1) ++groups;
  EXPECT_EQ(groups, 2);
}

TEST_F(Graphics, DirtyBoxCoversEverythingSinceLastCall) {
  int x1, y1, x2, y2;
  EXPECT_FALSE(plat_take_dirty(&x1, &y1, &x2, &y2));
  plat_put_pixel(300, 10, 1);
  plat_set_fill_style(FILL_SOLID, 2);
  plat_bar(20, 100, 40, 120);
  plat_line(-5, 400, 5, 400);
  ASSERT_TRUE(plat_take_dirty(&x1, &y1, &x2, &y2));
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{0, 10, 300, 400}));
  EXPECT_FALSE(plat_take_dirty(&x1, &y1, &x2, &y2));
  plat_put_pixel(-1, -1, 3);  // off screen changes nothing
  EXPECT_FALSE(plat_take_dirty(&x1, &y1, &x2, &y2));
  std::vector<uint8_t> buf(plat_image_size(0, 0, 3, 3));
  plat_get_image(0, 0, 3, 3, buf.data());  // reading changes nothing
  EXPECT_FALSE(plat_take_dirty(&x1, &y1, &x2, &y2));
  plat_put_image(630, 470, buf.data());
  ASSERT_TRUE(plat_take_dirty(&x1, &y1, &x2, &y2));
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{630, 470, 633, 473}));
}

TEST_F(Graphics, AdapterTextIsOpaqueGreyOnBlackAndAdvances) {
  paint(14);
  plat_adapter_set_pos(2, 78);
  plat_adapter_write_char('A', 4, 3);  // wraps onto the next row
  const uint8_t* rows = plat_font8x16_builtin_glyph('A');
  for (auto [row, col] : std::vector<std::pair<int, int>>{{2, 78}, {2, 79}, {3, 0}})
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 8; ++i)
        ASSERT_EQ(plat_get_pixel(8 * col + i, 16 * row + j), (rows[j] & (0x80 >> i)) ? 7 : 0);
  plat_adapter_write_char('B', 4, 1);  // the cursor moved on to (3, 1)
  const uint8_t* b = plat_font8x16_builtin_glyph('B');
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 8; ++i) ASSERT_EQ(plat_get_pixel(8 + i, 48 + j), (b[j] & (0x80 >> i)) ? 7 : 0);
  plat_adapter_write_char('C', 4, 0);  // count 0 writes nothing
  EXPECT_EQ(plat_get_pixel(16, 48), 14);
}

// Glyph tables: rows of n bits, bit 7 leftmost.
struct GlyphFont {
  const char* name;
  const uint8_t* (*glyph)(uint8_t);
  int rows;
};
const GlyphFont kFonts[] = {{"8x8", [](uint8_t c) { return plat_font8x8_glyph(c); }, 8},
                            {"8x16", [](uint8_t c) { return plat_font8x16_builtin_glyph(c); }, 16}};

int runs_in(uint8_t row) {
  int runs = 0;
  for (int i = 0; i < 8; ++i)
    if ((row & (0x80 >> i)) && (i == 0 || !(row & (0x80 >> (i - 1))))) ++runs;
  return runs;
}

TEST(BuiltinGlyphs, KeyGlyphsOfBothFonts) {
  for (const GlyphFont& f : kFonts) {
    SCOPED_TRACE(f.name);
    const uint8_t* solid = f.glyph(219);
    for (int r = 0; r < f.rows; ++r) EXPECT_EQ(solid[r], 0xFF);
    for (uint8_t blank : {uint8_t{0}, uint8_t{32}, uint8_t{255}})
      for (int r = 0; r < f.rows; ++r) EXPECT_EQ(f.glyph(blank)[r], 0) << int(blank);
    for (uint8_t c = 33; c < 127; ++c) {
      int bits = 0;
      for (int r = 0; r < f.rows; ++r) bits += __builtin_popcount(f.glyph(c)[r]);
      EXPECT_GT(bits, 0) << int(c);
    }
    // Every graphic code has a glyph, the control codes included.
    for (int c = 1; c < 255; ++c) {
      if (c == 32) continue;
      int bits = 0;
      for (int r = 0; r < f.rows; ++r) bits += __builtin_popcount(f.glyph(static_cast<uint8_t>(c))[r]);
      EXPECT_GT(bits, 0) << c;
    }
    // ö: its topmost drawn row holds two separate dots, with a clear row below them.
    const uint8_t* oe = f.glyph(148);
    int top = 0;
    while (top < f.rows && oe[top] == 0) ++top;
    ASSERT_LT(top + 1, f.rows);
    EXPECT_EQ(runs_in(oe[top]), 2);
    int below = top;
    while (below < f.rows && oe[below] == oe[top]) ++below;
    EXPECT_EQ(oe[below], 0);
    // ─ (196): full-width rows in the middle of the cell, nothing else.
    const uint8_t* h = f.glyph(196);
    int full = 0;
    for (int r = 0; r < f.rows; ++r) {
      if (h[r] == 0xFF) {
        ++full;
        EXPECT_GE(r, f.rows / 4);
        EXPECT_LT(r, f.rows * 3 / 4);
      } else {
        EXPECT_EQ(h[r], 0) << "row " << r;
      }
    }
    EXPECT_GE(full, 1);
    // │ (179) meets ─ at the cross ┼ (197): the cross is the union of both.
    for (int r = 0; r < f.rows; ++r) EXPECT_EQ(f.glyph(197)[r], f.glyph(196)[r] | f.glyph(179)[r]);
  }
}

std::filesystem::path scratch_dir(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(KORVANT_TEST_TMP) / ("graphics_" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::vector<uint8_t> read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BuiltinGlyphs, ScreenFontFileEqualsBuiltinTable) {
  std::vector<uint8_t> builtin;
  for (int c = 0; c < 256; ++c) {
    const uint8_t* g = plat_font8x16_builtin_glyph(static_cast<uint8_t>(c));
    builtin.insert(builtin.end(), g, g + 16);
  }
  const auto dir = scratch_dir("sft");
  const auto out = dir / "SSATZ17.SFT";
  const std::string cmd = std::string("\"") + KORVANT_BIN_DIR + "/mkbuiltin\" --sft /usr/share/unifont/unifont.hex \"" +
                          out.string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(read_all(out), builtin);
  // The copy in the work-directory template, where it has been built.
  const std::filesystem::path shipped = std::filesystem::path(KORVANT_DATA_DIR) / "SSATZ17.SFT";
  if (std::filesystem::exists(shipped)) {
    EXPECT_EQ(read_all(shipped), builtin);
  }
}

}  // namespace
