// The screenshot text: the screen-font grid and the 8x8 runs read back from the
// pixels alone, drawn here with the real graphics primitives (and a small painter
// for the screen font, which the platform does not draw itself).
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Code page 437 as a person reads it, one row of 16 characters per line; 0 and
// 255 show nothing.
constexpr std::array<const char*, 16> kCodePage = {
    " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼", "►◄↕‼¶§▬↨↑↓→←∟↔▲▼", " !\"#$%&'()*+,-./", "0123456789:;<=>?",
    "@ABCDEFGHIJKLMNO", "PQRSTUVWXYZ[\\]^_", "`abcdefghijklmno", "pqrstuvwxyz{|}~⌂",
    "ÇüéâäàåçêëèïîìÄÅ", "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ", "áíóúñÑªº¿⌐¬½¼¡«»", "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧", "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀", "αßΓπΣσµτΦΘΩδ∞φε∩", "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ",
};

// The characters of a UTF-8 string, one string each.
std::vector<std::string> utf8_chars(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

std::string cp437(int code) {
  const auto row = utf8_chars(kCodePage[static_cast<size_t>(code / 16)]);
  return row.at(static_cast<size_t>(code % 16));
}

// The screen font: SSATZ17.SFT of the data directory, else the built-in glyphs
// (the file is made from the same glyphs).
std::array<uint8_t, 4096> screen_font() {
  std::array<uint8_t, 4096> chset{};
  if (std::FILE* f = std::fopen(KORVANT_DATA_DIR "/SSATZ17.SFT", "rb")) {
    const size_t n = std::fread(chset.data(), 1, chset.size(), f);
    std::fclose(f);
    if (n == chset.size()) return chset;
  }
  for (int c = 0; c < 256; ++c) std::memcpy(&chset[static_cast<size_t>(c) * 16], plat_font8x16_builtin_glyph(static_cast<uint8_t>(c)), 16);
  return chset;
}

const uint8_t* glyph16(const std::array<uint8_t, 4096>& chset, int code) { return &chset[static_cast<size_t>(code) * 16]; }

bool same_glyph(const std::array<uint8_t, 4096>& chset, int a, int b) {
  return std::memcmp(glyph16(chset, a), glyph16(chset, b), 16) == 0;
}

// What a screen-font glyph reads as: the lowest code with the same pixels, and
// a blank for glyphs without pixels or without gaps.
std::string screen_reading(const std::array<uint8_t, 4096>& chset, int code) {
  int lowest = 0;
  while (!same_glyph(chset, lowest, code)) ++lowest;
  bool empty = true, solid = true;
  for (int j = 0; j < 16; ++j) {
    empty = empty && glyph16(chset, code)[j] == 0;
    solid = solid && glyph16(chset, code)[j] == 0xFF;
  }
  return empty || solid ? " " : cp437(lowest);
}

class ReadBack : public ::testing::Test {
 protected:
  void SetUp() override {
    plat_gfx_init();
    plat_set_text_style(0, 1);
    chset_ = screen_font();
  }

  static void bar(int x1, int y1, int x2, int y2, int colour) {
    plat_set_fill_style(FILL_SOLID, colour);
    plat_bar(x1, y1, x2, y2);
  }
  static void cells(int row, int col, int n, int colour) { bar(8 * col, 16 * row, 8 * (col + n) - 1, 16 * row + 15, colour); }
  static void line(int x1, int y1, int x2, int y2, int colour) {
    plat_set_color(colour);
    plat_line(x1, y1, x2, y2);
  }
  static void text8(int x, int y, const char* s, int colour) {
    plat_set_color(colour);
    plat_out_text_xy(x, y, s);
  }
  // Paints a screen-font glyph into a cell the way the screen library does: only
  // its set pixels, in one colour.
  void glyph(int row, int col, int code, int colour) const {
    uint8_t* fb = plat_framebuffer();
    for (int j = 0; j < 16; ++j) {
      for (int i = 0; i < 8; ++i) {
        if (glyph16(chset_, code)[j] & (0x80 >> i)) fb[(16 * row + j) * SCREEN_W + 8 * col + i] = static_cast<uint8_t>(colour);
      }
    }
  }
  void text16(int row, int col, const char* s, int colour) const {
    for (int i = 0; s[i] != 0; ++i) glyph(row, col + i, static_cast<uint8_t>(s[i]), colour);
  }

  // The read-back split into the 30 grid lines and the 8x8 run lines.
  void read() {
    const std::string all = plat_read_back_text(plat_framebuffer(), chset_.data());
    grid_.clear();
    runs_.clear();
    bool in_runs = false;
    size_t start = 0;
    for (size_t nl = all.find('\n'); nl != std::string::npos; start = nl + 1, nl = all.find('\n', start)) {
      const std::string l = all.substr(start, nl - start);
      if (!in_runs && l == "--- 8x8") {
        in_runs = true;
      } else {
        (in_runs ? runs_ : grid_).push_back(l);
      }
    }
    ASSERT_EQ(start, all.size()) << "every line ends with a newline";
    ASSERT_TRUE(in_runs);
    ASSERT_EQ(grid_.size(), 30u);
    cells_.clear();
    for (const std::string& l : grid_) cells_.push_back(utf8_chars(l));
  }
  // The character read in a cell.
  std::string cell(int row, int col) const {
    if (static_cast<size_t>(row) >= cells_.size()) return "?";
    const auto& chars = cells_[static_cast<size_t>(row)];
    return static_cast<size_t>(col) < chars.size() ? chars[static_cast<size_t>(col)] : " ";
  }
  // The characters of n cells from column col on.
  std::string cells_text(int row, int col, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s += cell(row, col + i);
    return s;
  }

  std::array<uint8_t, 4096> chset_{};
  std::vector<std::string> grid_;
  std::vector<std::vector<std::string>> cells_;  // the grid, one string a cell
  std::vector<std::string> runs_;
};

// Every pair of two different colours: foreground, background.
std::vector<std::pair<int, int>> all_colour_pairs() {
  std::vector<std::pair<int, int>> pairs;
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      if (fg != bg) pairs.emplace_back(fg, bg);
    }
  }
  return pairs;
}

// Glyph g of a colour pair stands in row 7*slot + g/40, column 2*(g%40), with a
// blank cell of the background after it.
constexpr int kGlyphsPerRow = 40;
constexpr int kRowsPerSlot = 7;
int slot_row(int slot, int g) { return kRowsPerSlot * slot + g / kGlyphsPerRow; }
int slot_col(int g) { return 2 * (g % kGlyphsPerRow); }

TEST_F(ReadBack, EveryScreenGlyphInEveryColourPair) {
  std::array<std::string, 256> reading;
  for (int g = 0; g < 256; ++g) reading[static_cast<size_t>(g)] = screen_reading(chset_, g);
  const auto pairs = all_colour_pairs();
  for (size_t first = 0; first < pairs.size(); first += 4) {
    plat_gfx_init();
    for (int slot = 0; slot < 4 && first + static_cast<size_t>(slot) < pairs.size(); ++slot) {
      const auto [fg, bg] = pairs[first + static_cast<size_t>(slot)];
      bar(0, 16 * kRowsPerSlot * slot, SCREEN_W - 1, 16 * kRowsPerSlot * (slot + 1) - 1, bg);
      for (int g = 0; g < 256; ++g) glyph(slot_row(slot, g), slot_col(g), g, fg);
    }
    read();
    ASSERT_TRUE(runs_.empty()) << "screen-font text makes no 8x8 runs: " << runs_.front();
    for (int slot = 0; slot < 4 && first + static_cast<size_t>(slot) < pairs.size(); ++slot) {
      const auto [fg, bg] = pairs[first + static_cast<size_t>(slot)];
      for (int g = 0; g < 256; ++g) {
        ASSERT_EQ(cell(slot_row(slot, g), slot_col(g)), reading[static_cast<size_t>(g)])
            << "glyph " << g << " colour " << fg << " on " << bg;
        ASSERT_EQ(cell(slot_row(slot, g), slot_col(g) + 1), " ");
      }
    }
  }
}

// A glyph crossed in row k still shows a row of both colours: the only ones the
// pixels tell apart by themselves. (Without such a row the cell is a pattern of
// stripes, and which glyph the stripes are is a matter of their colours.)
bool mixed_outside(const std::array<uint8_t, 4096>& chset, int code, int k) {
  for (int j = 0; j < 16; ++j) {
    if (j != k && glyph16(chset, code)[j] != 0 && glyph16(chset, code)[j] != 0xFF) return true;
  }
  return false;
}

// The glyph read where a line of another colour crosses pixel row k of a glyph:
// the lowest code that differs from it only in that row.
std::string crossed_reading(const std::array<uint8_t, 4096>& chset, int code, int k) {
  for (int d = 0; d < 256; ++d) {
    bool same = true;
    for (int j = 0; j < 16; ++j) same = same && (j == k || glyph16(chset, d)[j] == glyph16(chset, code)[j]);
    if (same) return screen_reading(chset, d);
  }
  return "?";
}

// A blank cell crossed by a line in row k: blank, unless the line is a glyph
// of its own (a box-drawing line in that row).
std::string crossed_blank(const std::array<uint8_t, 4096>& chset, int k) {
  for (int d = 1; d < 256; ++d) {
    bool line_only = true;
    for (int j = 0; j < 16; ++j) line_only = line_only && glyph16(chset, d)[j] == (j == k ? 0xFF : 0);
    if (line_only) return cp437(d);
  }
  return " ";
}

TEST_F(ReadBack, EveryScreenGlyphWithALineThroughIt) {
  struct Colours {
    int fg, bg, line;
  };
  const Colours table[] = {{0, 15, 4}, {15, 1, 14}, {0, 7, 8}, {14, 4, 0}};
  for (const Colours& c : table) {
    for (int k = 0; k < 16; ++k) {
      std::array<std::string, 256> reading;
      for (int g = 0; g < 256; ++g) reading[static_cast<size_t>(g)] = crossed_reading(chset_, g, k);
      const std::string blank = crossed_blank(chset_, k);
      plat_gfx_init();
      bar(0, 0, SCREEN_W - 1, SCREEN_H - 1, c.bg);
      for (int g = 0; g < 256; ++g) glyph(slot_row(0, g), slot_col(g), g, c.fg);
      // The lines leave the last cell of a row alone on every other row, and
      // cross the whole row on the others.
      for (int r = 0; r < kRowsPerSlot; ++r) line(0, 16 * r + k, r % 2 ? SCREEN_W - 1 : SCREEN_W - 9, 16 * r + k, c.line);
      read();
      EXPECT_TRUE(runs_.empty()) << runs_.front();
      for (int g = 0; g < 256; ++g) {
        if (mixed_outside(chset_, g, k)) {
          ASSERT_EQ(cell(slot_row(0, g), slot_col(g)), reading[static_cast<size_t>(g)])
              << "glyph " << g << " line in row " << k << " colour " << c.fg << " on " << c.bg;
        }
        const bool crossed = slot_row(0, g) % 2 == 1 || slot_col(g) + 1 < 79;
        ASSERT_EQ(cell(slot_row(0, g), slot_col(g) + 1), crossed ? blank : " ")
            << "after glyph " << g << " line in row " << k;
      }
    }
  }
}

TEST_F(ReadBack, HalfBlocksTakeTheBackgroundOfTheNearestPlainCell) {
  // Cells in row 3: the block at column 10 between plain cells in colour `left`
  // at column 10-dl and `right` at 10+dr; the cells in between are crossed by a
  // line, so they are not plain.
  struct Case {
    int code, fg, bg;  // drawn: glyph code in fg on bg
    int left, dl, right, dr;
    const char* expected;
  };
  const Case cases[] = {
      {223, 1, 14, 14, 1, 14, 1, "▀"},  // blue over yellow on yellow
      {223, 1, 14, 1, 1, 1, 1, "▄"},    // the same pixels on blue: yellow below on blue
      {220, 1, 14, 14, 1, 14, 1, "▄"},
      {220, 1, 14, 1, 1, 1, 1, "▀"},
      {221, 0, 15, 15, 1, 0, 1, "▌"},   // left neighbour first at the same distance
      {221, 0, 15, 0, 1, 15, 1, "▐"},
      {222, 0, 15, 15, 3, 0, 1, "▌"},   // the nearer one counts
      {222, 0, 15, 15, 2, 0, 5, "▐"},
      {223, 4, 2, -1, 0, 2, 4, "▀"},    // only one on the right
  };
  for (const Case& c : cases) {
    plat_gfx_init();
    // Every other cell of the row shows text, so it is not plain.
    cells(3, 0, 80, 5);
    for (int col = 0; col < 80; ++col) glyph(3, col, 'x', 0);
    if (c.left >= 0) cells(3, 10 - c.dl, 1, c.left);
    cells(3, 10 + c.dr, 1, c.right);
    cells(3, 10, 1, c.bg);
    glyph(3, 10, c.code, c.fg);
    read();
    EXPECT_EQ(cell(3, 10), c.expected) << "glyph " << c.code << " left " << c.left << " right " << c.right;
  }
}

TEST_F(ReadBack, HalfBlockOnARowCrossedByALineTakesTheCrossedBlanks) {
  // No cell of the row is of one colour; the blanks under the line show the
  // background.
  bar(0, 0, SCREEN_W - 1, SCREEN_H - 1, 3);
  glyph(5, 20, 223, 0);  // black over cyan
  glyph(5, 40, 220, 0);  // cyan over black
  line(0, 16 * 5 + 11, SCREEN_W - 1, 16 * 5 + 11, 15);
  read();
  EXPECT_EQ(cell(5, 20), "▀");
  EXPECT_EQ(cell(5, 40), "▄");
  EXPECT_EQ(grid_[5], std::string(20, ' ') + "▀" + std::string(19, ' ') + "▄");
}

TEST_F(ReadBack, DisturbedCells) {
  bar(0, 0, SCREEN_W - 1, SCREEN_H - 1, 15);
  text16(2, 0, "Abc", 0);
  bar(8, 16 * 2 + 12, 15, 16 * 2 + 15, 0);  // the text cursor under "b"
  glyph(4, 0, 'A', 0);
  glyph(4, 0, 'B', 0);  // "A" over "B": neither
  glyph(4, 1, 'C', 0);
  glyph(4, 1, 'C', 4);  // "C" over "C" in red: one colour shows, the other is gone
  glyph(4, 2, 'O', 0);
  plat_put_pixel(19, 16 * 4 + 7, 2);  // a third colour inside the glyph
  read();
  EXPECT_EQ(grid_[2], "Abc");
  EXPECT_EQ(grid_[4], "·C·");
  EXPECT_TRUE(runs_.empty()) << runs_.front();
}

TEST_F(ReadBack, GridLinesKeepTheirCellsAndLoseTrailingBlanks) {
  bar(0, 0, SCREEN_W - 1, SCREEN_H - 1, 15);
  text16(0, 3, "Adressen", 0);
  text16(29, 79, "X", 4);
  cells(10, 0, 80, 2);  // a green bar: blank
  text16(10, 70, "1 2", 15);
  read();
  EXPECT_EQ(grid_[0], "   Adressen");
  EXPECT_EQ(grid_[1], "");
  EXPECT_EQ(grid_[10], std::string(70, ' ') + "1 2");
  EXPECT_EQ(grid_[29], std::string(79, ' ') + "X");
  EXPECT_TRUE(runs_.empty());
}

// ---------------------------------------------------------------------------
// 8x8 text.

// What an 8x8 glyph reads as: the lowest code with the same pixels.
std::string glyph8_reading(int code) {
  int lowest = 0;
  while (std::memcmp(plat_font8x8_glyph(static_cast<uint8_t>(lowest)), plat_font8x8_glyph(static_cast<uint8_t>(code)), 8) != 0) ++lowest;
  bool empty = true;
  for (int r = 0; r < 8; ++r) empty = empty && plat_font8x8_glyph(static_cast<uint8_t>(code))[r] == 0;
  return empty ? " " : cp437(lowest);
}

// Both colours in one pixel row and in one pixel column.
bool starts_runs(int code) {
  const uint8_t* g = plat_font8x8_glyph(static_cast<uint8_t>(code));
  uint8_t any = 0, all = 0xFF;
  bool mixed_row = false;
  for (int r = 0; r < 8; ++r) {
    mixed_row = mixed_row || (g[r] != 0 && g[r] != 0xFF);
    any = static_cast<uint8_t>(any | g[r]);
    all = static_cast<uint8_t>(all & g[r]);
  }
  return mixed_row && any != all;
}

// Alone, the glyph shows exactly the pixels of another starting glyph placed
// higher up or further left, which the scan meets first: the pixels cannot tell
// the two apart (the apostrophe is a comma five rows higher).
bool has_earlier_twin(int code) {
  const uint8_t* g = plat_font8x8_glyph(static_cast<uint8_t>(code));
  int ink = 0;
  for (int r = 0; r < 8; ++r) ink += std::popcount(g[r]);
  for (int dy = -7; dy <= 0; ++dy) {
    for (int dx = -7; dx <= 7; ++dx) {
      if (dy == 0 && dx >= 0) continue;
      std::array<uint8_t, 8> window{};  // what a block at (dx, dy) from the glyph shows
      int seen = 0;
      for (int r = 0; r < 8; ++r) {
        if (r + dy < 0 || r + dy > 7) continue;
        const unsigned row = g[r + dy];
        window[static_cast<size_t>(r)] = static_cast<uint8_t>(dx >= 0 ? row << dx : row >> -dx);
        seen += std::popcount(window[static_cast<size_t>(r)]);
      }
      for (int h = 1; seen == ink && h < 256; ++h) {
        if (std::memcmp(plat_font8x8_glyph(static_cast<uint8_t>(h)), window.data(), 8) == 0 && starts_runs(h)) return true;
      }
    }
  }
  return false;
}

std::string run(int y, int x, const std::string& text) { return std::to_string(y) + " " + std::to_string(x) + " " + text; }

TEST_F(ReadBack, Every8x8GlyphInEveryColourPair) {
  // "H", the glyph, "H" (so glyphs that cannot start a run are read too), 15 to
  // a line, lines 8 pixels apart, three colour pairs to a screen at odd pixel
  // positions.
  std::array<std::string, 256> reading;
  for (int g = 1; g < 256; ++g) reading[static_cast<size_t>(g)] = "H" + glyph8_reading(g) + "H";
  const auto pairs = all_colour_pairs();
  auto x_of = [](int g) { return 3 + 40 * (g % 15); };
  auto y_of = [](int slot, int g) { return 5 + 156 * slot + 8 * (g / 15); };
  for (size_t first = 0; first < pairs.size(); first += 3) {
    plat_gfx_init();
    for (int slot = 0; slot < 3 && first + static_cast<size_t>(slot) < pairs.size(); ++slot) {
      const auto [fg, bg] = pairs[first + static_cast<size_t>(slot)];
      bar(0, y_of(slot, 0), SCREEN_W - 1, y_of(slot, 255) + 7, bg);
      for (int g = 1; g < 256; ++g) {
        const char s[4] = {'H', static_cast<char>(g), 'H', 0};
        text8(x_of(g), y_of(slot, g), s, fg);
      }
    }
    read();
    std::vector<std::string> expected;
    for (int slot = 0; slot < 3 && first + static_cast<size_t>(slot) < pairs.size(); ++slot) {
      for (int g = 1; g < 256; ++g) expected.push_back(run(y_of(slot, g), x_of(g), reading[static_cast<size_t>(g)]));
    }
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
      int ya = 0, xa = 0, yb = 0, xb = 0;
      std::sscanf(a.c_str(), "%d %d", &ya, &xa);
      std::sscanf(b.c_str(), "%d %d", &yb, &xb);
      return ya != yb ? ya < yb : xa < xb;
    });
    ASSERT_EQ(runs_, expected) << "colours " << pairs[first].first << " on " << pairs[first].second;
  }
}

TEST_F(ReadBack, Lone8x8GlyphsStartRuns) {
  // Glyphs that can start a run, alone on a background, in a few colour pairs,
  // but for those with an earlier twin.
  const std::pair<int, int> pairs[] = {{0, 7}, {15, 1}, {0, 3}, {14, 0}};
  for (const auto& [fg, bg] : pairs) {
    plat_gfx_init();
    bar(0, 0, SCREEN_W - 1, SCREEN_H - 1, bg);
    std::vector<std::string> expected;
    for (int g = 1; g < 256; ++g) {
      if (!starts_runs(g) || has_earlier_twin(g)) continue;
      const int x = 2 + 24 * (g % 26), y = 5 + 16 * (g / 26);
      const char s[2] = {static_cast<char>(g), 0};
      text8(x, y, s, fg);
      expected.push_back(run(y, x, glyph8_reading(g)));
    }
    read();
    EXPECT_EQ(runs_, expected) << fg << " on " << bg;
  }
}

TEST_F(ReadBack, WordsStayOneRunOverASingleBlank) {
  bar(0, 0, SCREEN_W - 1, SCREEN_H - 1, 15);
  text8(13, 37, "Pg Up", 0);
  text8(13, 77, "Pg  Up", 0);
  text8(301, 77, "Alt-P Pg_Up", 0);
  text8(5, 200, "Datei: a;b", 0);
  read();
  const std::vector<std::string> expected = {run(37, 13, "Pg Up"), run(77, 13, "Pg"), run(77, 45, "Up"),
                                             run(77, 301, "Alt-P Pg_Up"), run(200, 5, "Datei: a;b")};
  EXPECT_EQ(runs_, expected);
}

TEST_F(ReadBack, RunsKeepTheirColours) {
  bar(0, 0, SCREEN_W - 1, SCREEN_H - 1, 15);
  text8(16, 16, "ab", 0);
  text8(32, 16, "cd", 4);  // other colour right after: a run of its own
  bar(100, 40, 200, 60, 3);
  text8(100, 45, "xy", 0);  // from white onto cyan
  text8(84, 45, "uv", 0);
  read();
  const std::vector<std::string> expected = {run(16, 16, "ab"), run(16, 32, "cd"), run(45, 84, "uv"),
                                             run(45, 100, "xy")};
  EXPECT_EQ(runs_, expected);
}

TEST_F(ReadBack, GlyphAndInverseTellApartByTheirSurroundings) {
  // ◘ is • with the colours swapped: the colour around the glyph is its background.
  bar(0, 0, SCREEN_W - 1, SCREEN_H - 1, 15);
  text8(40, 40, "\x08", 0);  // ◘ black on white
  bar(200, 100, 260, 130, 0);
  text8(216, 108, "\x07", 15);  // • white on black
  text8(400, 200, "\x07\x08\x09\x0a", 1);
  read();
  const std::vector<std::string> expected = {run(40, 40, "◘"), run(108, 216, "•"), run(200, 400, "•◘○◙")};
  EXPECT_EQ(runs_, expected);
}

// A small button as the screen library draws it: face, outline, highlight and
// the caption in the 8x8 font.
void button8(int left, int bottom, const char* caption) {
  const int right = left + 8 * (static_cast<int>(std::strlen(caption)) + 2);
  const int top = bottom - 14;
  plat_set_fill_style(FILL_SOLID, 7);
  plat_bar(left, top, right, bottom);
  plat_set_color(0);
  plat_rectangle(left, top, right, bottom);
  plat_set_color(15);
  plat_line(left + 1, top + 1, left + 1, bottom - 2);
  plat_line(left + 1, top + 1, right - 2, top + 1);
  plat_set_color(0);
  plat_set_text_style(0, 1);
  plat_out_text_xy(left + 10, bottom - 10, caption);
}

TEST_F(ReadBack, ButtonCaptionsAreRuns) {
  bar(0, 0, SCREEN_W - 1, SCREEN_H - 1, 15);
  cells(10, 10, 40, 3);  // a cyan window
  text16(10, 30, "Suchen", 0);
  button8(96, 63, "Alt-P");
  button8(200, 63, "Esc");
  button8(100, 174, "F1");  // on the cyan window
  button8(150, 174, "Pg_Down");
  button8(277, 301, "Entf");
  text8(300, 400, "Esc", 0);  // captions without a button, on white and on cyan
  cells(26, 0, 30, 3);
  text8(8, 420, "Up Down", 0);
  read();
  const std::vector<std::string> expected = {run(53, 106, "Alt-P"),  run(53, 210, "Esc"),   run(164, 110, "F1"),
                                             run(164, 160, "Pg_Down"), run(291, 287, "Entf"), run(400, 300, "Esc"),
                                             run(420, 8, "Up Down")};
  EXPECT_EQ(runs_, expected);
  EXPECT_EQ(cells_text(10, 30, 6), "Suchen");
}

TEST_F(ReadBack, TitleRowWithItsLineButtonAndCaptions) {
  // A main screen's top: title on a green bar, a black line along the bar's
  // bottom pixel row, the F1 button on the bar, captions in the 8x8 font.
  bar(0, 0, SCREEN_W - 1, SCREEN_H - 1, 15);
  bar(0, 0, 639, 15, 2);
  text16(0, 0, " KORVANT (Version 2.1)", 0);
  text16(0, 72, "Hilfe", 0);
  button8(536, 14, "F1");
  line(0, 15, 639, 15, 0);
  bar(0, 16, 639, 31, 6);
  text16(1, 1, "Pfad/Datei", 0);
  text8(8, 75, "PCX-Bild  Icon  Vektortext  l\x94schen", 0);
  read();
  EXPECT_EQ(cells_text(0, 0, 22), " KORVANT (Version 2.1)");
  EXPECT_EQ(cells_text(0, 72, 5), "Hilfe");
  EXPECT_EQ(grid_[1], " Pfad/Datei");
  const std::vector<std::string> expected = {run(4, 546, "F1"), run(75, 8, "PCX-Bild"), run(75, 88, "Icon"),
                                             run(75, 136, "Vektortext"), run(75, 232, "löschen")};
  EXPECT_EQ(runs_, expected);
}

TEST_F(ReadBack, ShadowsBarsAndLinesMakeNoRuns) {
  bar(0, 0, SCREEN_W - 1, SCREEN_H - 1, 15);
  // A window with frame and shadow, screen-font text right at its edges.
  cells(4, 10, 30, 3);
  for (int r = 5; r <= 12; ++r) cells(r, 10, 30, 3);
  plat_set_color(0);
  plat_rectangle(8 * 10, 16 * 4, 8 * 40 - 1, 16 * 13 - 1);
  bar(8 * 40, 16 * 5, 8 * 42 - 1, 16 * 14 - 1, 0);  // right shadow, two cells
  bar(8 * 11, 16 * 13, 8 * 40 - 1, 16 * 14 - 1, 0);  // bottom shadow
  text16(5, 11, "Name", 0);
  text16(12, 35, "Ende", 0);
  text16(6, 42, "Text", 0);  // right next to the shadow
  // Bars, a 3-D bar, outlines and lines at odd pixel positions.
  bar(413, 37, 470, 90, 6);
  bar(471, 37, 480, 44, 2);
  plat_set_fill_style(FILL_SOLID, 9);
  plat_set_color(0);
  plat_bar3d(500, 120, 560, 150, 6, true);
  plat_rectangle(433, 200, 497, 251);
  line(5, 300, 300, 300, 0);
  line(5, 302, 300, 303, 4);
  line(310, 280, 310, 470, 0);
  line(320, 280, 420, 380, 1);
  line(430, 280, 630, 330, 0);
  bar(300, 470, 639, 479, 8);
  plat_set_fill_style(FILL_INTERLEAVE, 4);  // the interleaving pattern
  plat_bar(520, 300, 620, 420);
  // The text cursor on the 8-pixel grid.
  bar(8 * 60, 8 * 50 + 4, 8 * 60 + 7, 8 * 50 + 7, 0);
  read();
  EXPECT_TRUE(runs_.empty()) << runs_.front();
  // The frame's columns show no character; the shadow reads as blanks.
  const std::string left = std::string(10, ' ') + "·";
  EXPECT_EQ(cells_text(5, 0, 42), left + "Name" + std::string(24, ' ') + "·  ");
  EXPECT_EQ(cells_text(6, 0, 46), left + std::string(28, ' ') + "·  Text");
  EXPECT_EQ(cells_text(12, 0, 42), left + std::string(24, ' ') + "Ende·  ");
  EXPECT_EQ(cells_text(13, 0, 42), std::string(42, ' '));
  EXPECT_EQ(cells_text(5, 51, 8), "·▀▀▀▀▀▀·") << "the lower edge of the brown bar";
}

TEST_F(ReadBack, TextNextToShadowsAndBarsStaysItsOwnRun) {
  bar(0, 0, SCREEN_W - 1, SCREEN_H - 1, 7);
  bar(100, 50, 115, 120, 0);  // black strips right before and after the text
  text8(116, 60, "Esc", 0);
  bar(140, 50, 155, 120, 0);
  bar(116, 125, 300, 129, 0);  // bars right above and below
  text8(116, 130, "Ja Nein", 0);
  bar(116, 138, 300, 145, 0);
  read();
  const std::vector<std::string> expected = {run(60, 116, "Esc"), run(130, 116, "Ja Nein")};
  EXPECT_EQ(runs_, expected);
}

TEST_F(ReadBack, Screen8x8TextIsNotReadAsScreenFont) {
  // Captions at every pixel offset within a cell: the run is found and no cell
  // reads as screen-font text.
  for (int dy = 0; dy < 16; ++dy) {
    for (int dx = 0; dx < 8; ++dx) {
      plat_gfx_init();
      bar(0, 0, SCREEN_W - 1, SCREEN_H - 1, 7);
      text8(80 + dx, 160 + dy, "Esc F1 Pg_Up Alt-P Entf", 0);
      read();
      const std::vector<std::string> expected = {run(160 + dy, 80 + dx, "Esc F1 Pg_Up Alt-P Entf")};
      ASSERT_EQ(runs_, expected) << dx << " " << dy;
    }
  }
}

// ---------------------------------------------------------------------------
// Text mode.

TEST(ReadBackTextMode, LinesOfTheTextBuffer) {
  PlatTextCell* t = plat_text_buffer();
  for (int i = 0; i < 80 * 25; ++i) t[i] = PlatTextCell{' ', 0x07};
  const char* row0 = "Import \x84\x94\x81\xe1 \xc9\xcd\xbb";
  for (int i = 0; row0[i] != 0; ++i) t[i].ch = static_cast<uint8_t>(row0[i]);
  t[80 * 3 + 5] = PlatTextCell{0, 0x1F};
  t[80 * 3 + 6] = PlatTextCell{'x', 0x1F};
  t[80 * 3 + 7] = PlatTextCell{255, 0x1F};
  t[80 * 24 + 79] = PlatTextCell{'Z', 0x70};
  const std::string got = plat_read_back_textmode();
  std::string expected = "Import äöüß ╔═╗\n\n\n      x\n";
  for (int r = 4; r < 24; ++r) expected += "\n";
  expected += std::string(79, ' ') + "Z\n";
  EXPECT_EQ(got, expected);
}

}  // namespace
