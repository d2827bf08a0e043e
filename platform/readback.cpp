// Screenshot text: what a person sees on the screen, read back from the pixels
// alone, never from a record of drawing calls.
//
// Graphics mode gives 30 lines for the 80x30 grid of 8x16 cells in the screen
// font, a line "--- 8x8", then one line "y x text" per run of 8x8-font text found
// at any pixel position. Text mode gives the 25 lines of the text buffer.
//
// Lines keep all their cells but lose trailing blanks, so a screen line reads like
// a line of a text file and an empty row is an empty line.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <queue>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/bytes.h"
#include "platform/graphics.h"
#include "platform/script.h"
#include "platform/cp437.h"

namespace {

constexpr int kCols = 80;       // cells of the screen-font grid
constexpr int kRows = 30;       // cell rows
constexpr int kCellW = 8;       // pixels
constexpr int kCellH = 16;      // pixels
constexpr int kMinExact = 12;   // glyph rows a cell must show exactly
constexpr int kTextCols = 80;   // text mode, cells
constexpr int kTextRows = 25;
static_assert(kCols * kCellW == SCREEN_W && kRows * kCellH == SCREEN_H);

// Code page 437 in UTF-8. Codes 1-31 and 127 are the graphic characters the PC
// shows for them; 0 and 255 show nothing and read as blanks.
struct Utf8Table {
  std::array<std::array<char, 4>, 256> text{};  // NUL-terminated UTF-8 of each code
};
constexpr Utf8Table make_utf8_table() {
  Utf8Table t;
  for (int c = 0; c < 256; ++c) {
    uint32_t u = (c == 0 || c == 255) ? 0x20 : cp437_unicode[static_cast<size_t>(c)];
    utf8_encode(u, t.text[static_cast<size_t>(c)].data());
  }
  return t;
}
constexpr Utf8Table kUtf8 = make_utf8_table();

struct Cp437Text {
  const char* operator[](size_t c) const { return kUtf8.text[c].data(); }
};
constexpr Cp437Text kCp437{};

constexpr const char* kUnreadable = "·";  // a cell that shows no character

// Appends a line without its trailing blanks.
void append_line(std::string& out, std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out += line;
  out += '\n';
}

// ---------------------------------------------------------------------------
// Eight pixels at a time: a row of 8 palette indices as one 64-bit word, byte i
// the pixel i from the left.

uint64_t load8(const uint8_t* p) noexcept {
  uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);
  } else {
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  }
  return v;
}

// Bit mask of the bytes of w equal to colour c, bit 7 for the leftmost pixel.
uint8_t equal_mask(uint64_t w, uint8_t c) noexcept {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const uint64_t t = w ^ (c * 0x0101010101010101ULL);
  const uint64_t zero = ~(((t & kLow7) + kLow7) | t | kLow7);  // bit 7 of each zero byte
  // Gathers the eight flags (bit 8i) into one byte, byte 0 into bit 7.
  return static_cast<uint8_t>(((zero >> 7) * 0x8040201008040201ULL) >> 56);
}

// ---------------------------------------------------------------------------
// The screen-font grid.

// The screen font prepared for matching: for every pixel row j and row value v
// the glyphs whose row j is v, so a cell only checks the few glyphs that can fit.
struct CellFont {
  std::array<std::array<uint8_t, kCellH>, 256> rows{};
  std::array<bool, 256> blank{};  // no pixel set
  // Glyphs with row j equal v: order[j][first[j][v] .. first[j][v+1]-1], ascending.
  std::array<std::array<uint16_t, 257>, kCellH> first{};
  std::array<std::array<uint8_t, 256>, kCellH> order{};
  // Glyphs with at least kMinExact rows all clear or all set: the only ones a
  // cell made of one-colour rows can show.
  std::array<uint8_t, 256> striped{};
  int striped_len = 0;
};

void build_cell_font(const uint8_t* chset, CellFont& f) noexcept {
  std::array<bool, 256> use{};
  std::array<uint64_t, 256> hash{};  // FNV-1a of each glyph, to find duplicates fast
  for (int c = 0; c < 256; ++c) {
    uint64_t h = 0xCBF29CE484222325ULL;
    for (int j = 0; j < kCellH; ++j) h = (h ^ chset[c * kCellH + j]) * 0x100000001B3ULL;
    hash[static_cast<size_t>(c)] = h;
  }
  for (int c = 0; c < 256; ++c) {
    bool solid = true;
    bool empty = true;
    for (int j = 0; j < kCellH; ++j) {
      const uint8_t b = chset[c * kCellH + j];
      f.rows[static_cast<size_t>(c)][static_cast<size_t>(j)] = b;
      solid = solid && b == 0xFF;
      empty = empty && b == 0;
    }
    f.blank[static_cast<size_t>(c)] = empty;
    // A glyph the same as a lower code can never win (the lowest code does).
    bool duplicate = false;
    for (int d = 0; d < c && !duplicate; ++d) {
      duplicate = hash[static_cast<size_t>(d)] == hash[static_cast<size_t>(c)] &&
                  std::memcmp(chset + d * kCellH, chset + c * kCellH, kCellH) == 0;
    }
    // Deliberate: a solid glyph (219) takes no part. On its own it is a cell of one
    // colour anyway; crossed by a line it would tie with the blank in the other
    // colour, and a row of blanks under a line must not turn into blocks.
    use[static_cast<size_t>(c)] = !duplicate && !solid;
  }
  for (int j = 0; j < kCellH; ++j) {
    auto& first = f.first[static_cast<size_t>(j)];
    first.fill(0);
    for (int c = 0; c < 256; ++c) {
      if (use[static_cast<size_t>(c)]) ++first[f.rows[static_cast<size_t>(c)][static_cast<size_t>(j)] + 1u];
    }
    for (int v = 0; v < 256; ++v) first[static_cast<size_t>(v) + 1] += first[static_cast<size_t>(v)];
    std::array<uint16_t, 256> fill{};
    for (int v = 0; v < 256; ++v) fill[static_cast<size_t>(v)] = first[static_cast<size_t>(v)];
    for (int c = 0; c < 256; ++c) {
      if (!use[static_cast<size_t>(c)]) continue;
      const uint8_t v = f.rows[static_cast<size_t>(c)][static_cast<size_t>(j)];
      f.order[static_cast<size_t>(j)][fill[v]++] = static_cast<uint8_t>(c);
    }
  }
  f.striped_len = 0;
  for (int c = 0; c < 256; ++c) {
    if (!use[static_cast<size_t>(c)]) continue;
    int stripes = 0;
    for (uint8_t b : f.rows[static_cast<size_t>(c)]) stripes += (b == 0 || b == 0xFF) ? 1 : 0;
    if (stripes >= kMinExact) f.striped[static_cast<size_t>(f.striped_len++)] = static_cast<uint8_t>(c);
  }
}

constexpr int kCellBlank = -1;   // a cell that shows nothing
constexpr int kCellUnread = -2;  // a cell that shows no character of the font
constexpr int kNoColour = -1;

// The pixels of one cell: per row its 8 pixels, whether they are one colour.
struct CellPixels {
  std::array<uint64_t, kCellH> row{};
  std::array<uint8_t, kCellH> first{};  // colour of the leftmost pixel
  std::array<bool, kCellH> uniform{};
};

// The best reading so far: most exact rows, then the background the neighbours
// show, then the lowest code.
struct Reading {
  int exact = -1;
  bool bg_matches = false;
  int code = kCellUnread;
  // No row of the glyph's ink is missing (a row of background colour where the
  // glyph has pixels): the cell surely shows screen-font text, not a part of
  // something else (a dot of 8x8 text fits a colon with its other dot missing).
  bool whole = false;
};

bool better(int exact, bool bg_matches, int code, const Reading& r) noexcept {
  if (exact != r.exact) return exact > r.exact;
  if (bg_matches != r.bg_matches) return bg_matches;
  return code < r.code;
}

// Tries every glyph that can fit with foreground fg and background bg.
void try_pair(const CellFont& f, const CellPixels& px, uint8_t fg, uint8_t bg, int neighbour_bg,
              bool any_mixed, Reading& best) noexcept {
  std::array<uint8_t, kCellH> mf{};
  std::array<uint8_t, kCellH> mb{};
  int pick = -1;  // the mixed row with the fewest glyphs to check
  int pick_count = 257;
  for (int j = 0; j < kCellH; ++j) {
    const auto uj = static_cast<size_t>(j);
    mf[uj] = equal_mask(px.row[uj], fg);
    mb[uj] = equal_mask(px.row[uj], bg);
    if (!px.uniform[uj]) {
      const auto& first = f.first[uj];
      const int n = first[mf[uj] + 1u] - first[mf[uj]];
      if (n < pick_count) {
        pick = j;
        pick_count = n;
      }
    }
  }
  const uint8_t* list = nullptr;
  int count = 0;
  if (any_mixed) {
    const auto up = static_cast<size_t>(pick);
    list = f.order[up].data() + f.first[up][mf[up]];
    count = pick_count;
  } else {
    list = f.striped.data();
    count = f.striped_len;
  }
  const bool bg_matches = static_cast<int>(bg) == neighbour_bg;
  for (int k = 0; k < count; ++k) {
    const int c = list[k];
    const auto& g = f.rows[static_cast<size_t>(c)];
    int exact = 0;
    bool fits = true;
    bool whole = true;
    for (int j = 0; j < kCellH && fits; ++j) {
      const auto uj = static_cast<size_t>(j);
      if (mf[uj] == g[uj] && mb[uj] == static_cast<uint8_t>(~g[uj])) {
        ++exact;
      } else {
        fits = px.uniform[uj];
        whole = whole && !(mb[uj] == 0xFF && g[uj] != 0);
      }
    }
    if (fits && exact >= kMinExact && better(exact, bg_matches, c, best)) {
      best = Reading{exact, bg_matches, c, whole};
    }
  }
}

// Reads one cell that is not of one colour.
Reading read_cell(const CellFont& f, const CellPixels& px, int neighbour_bg) noexcept {
  // Rows that are not of one colour must all show the same two colours.
  int a = kNoColour;
  int b = kNoColour;
  bool any_mixed = false;
  for (int j = 0; j < kCellH; ++j) {
    const auto uj = static_cast<size_t>(j);
    if (px.uniform[uj]) continue;
    const uint64_t w = px.row[uj];
    if (!any_mixed) {
      any_mixed = true;
      a = px.first[uj];
      const uint8_t ma = equal_mask(w, static_cast<uint8_t>(a));
      const int i = std::countl_zero(static_cast<uint8_t>(~ma));  // first other pixel
      b = static_cast<int>((w >> (8 * i)) & 0xFF);
    }
    if ((equal_mask(w, static_cast<uint8_t>(a)) | equal_mask(w, static_cast<uint8_t>(b))) != 0xFF) {
      return Reading{};
    }
  }
  Reading best;
  if (any_mixed) {
    try_pair(f, px, static_cast<uint8_t>(a), static_cast<uint8_t>(b), neighbour_bg, true, best);
    try_pair(f, px, static_cast<uint8_t>(b), static_cast<uint8_t>(a), neighbour_bg, true, best);
  } else {
    // Only one-colour rows (stripes, lines, half blocks): any two of the colours
    // shown, or the neighbours' background that the cell may not show at all.
    std::array<uint8_t, kCellH + 1> colours{};
    int n = 0;
    for (int j = 0; j < kCellH; ++j) {
      const uint8_t c = px.first[static_cast<size_t>(j)];
      if (std::find(colours.begin(), colours.begin() + n, c) == colours.begin() + n) {
        colours[static_cast<size_t>(n++)] = c;
      }
    }
    if (neighbour_bg != kNoColour) {
      const auto nb = static_cast<uint8_t>(neighbour_bg);
      if (std::find(colours.begin(), colours.begin() + n, nb) == colours.begin() + n) {
        colours[static_cast<size_t>(n++)] = nb;
      }
    }
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < n; ++k) {
        if (i != k) {
          try_pair(f, px, colours[static_cast<size_t>(i)], colours[static_cast<size_t>(k)], neighbour_bg,
                   false, best);
        }
      }
    }
  }
  return best;
}

// The background a cell shows around nothing else: a cell of one colour (its
// colour), or a cell of one-colour rows that is mostly one colour, like a blank
// crossed by a line (that colour, as a second choice).
struct Background {
  int colour = kNoColour;
  bool plain = false;  // of one colour
};

// The nearest background cell on each cell's row, the left one at equal distance.
// Deliberate: where a row has no cell of one colour at all (a line drawn across
// the whole row), the blanks crossed by the line stand in for them, so a half
// block on that row is still read against the row's background.
void neighbour_backgrounds(const Background* row, std::array<int, kCols>& out) noexcept {
  bool any_plain = false;
  for (int c = 0; c < kCols; ++c) any_plain = any_plain || row[c].plain;
  auto usable = [&](int c) { return row[c].colour != kNoColour && (row[c].plain || !any_plain); };
  constexpr int kFar = 2 * kCols;
  std::array<int, kCols> left_dist{}, left_colour{};  // nearest usable cell to the left
  int dist = kFar, colour = kNoColour;
  for (int c = 0; c < kCols; ++c) {
    left_dist[static_cast<size_t>(c)] = dist;
    left_colour[static_cast<size_t>(c)] = colour;
    if (usable(c)) {
      dist = 0;
      colour = row[c].colour;
    }
    ++dist;
  }
  dist = kFar;
  colour = kNoColour;
  for (int c = kCols - 1; c >= 0; --c) {  // and to the right
    const auto uc = static_cast<size_t>(c);
    out[uc] = left_dist[uc] <= dist ? left_colour[uc] : colour;
    if (usable(c)) {
      dist = 0;
      colour = row[c].colour;
    }
    ++dist;
  }
}

// One cell of the grid: a code (0-255), kCellBlank or kCellUnread; sure when
// the cell shows the whole glyph (see Reading).
struct Cell {
  int code = kCellBlank;
  bool sure = false;
};
using Grid = std::array<Cell, kCols * kRows>;

// Reads the whole grid.
void read_grid(const uint8_t* fb, const CellFont& f, Grid& cells) noexcept {
  std::array<CellPixels, kCols> px{};
  std::array<Background, kCols> bg{};
  std::array<int, kCols> neighbour{};
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const auto uc = static_cast<size_t>(c);
      CellPixels& cp = px[uc];
      const uint8_t* p = fb + static_cast<size_t>(r * kCellH) * SCREEN_W + static_cast<size_t>(c * kCellW);
      bool all_uniform = true;
      bool plain = true;
      std::array<int, 16> count{};  // rows per colour (the first 16 indices)
      int most = 0;
      int most_colour = kNoColour;
      for (int j = 0; j < kCellH; ++j) {
        const auto uj = static_cast<size_t>(j);
        const uint8_t* q = p + static_cast<size_t>(j) * SCREEN_W;
        cp.row[uj] = load8(q);
        cp.first[uj] = q[0];
        cp.uniform[uj] = cp.row[uj] == q[0] * 0x0101010101010101ULL;
        all_uniform = all_uniform && cp.uniform[uj];
        plain = plain && cp.uniform[uj] && q[0] == p[0];
        if (cp.uniform[uj] && q[0] < 16 && ++count[q[0]] > most) {
          most = count[q[0]];
          most_colour = q[0];
        }
      }
      bg[uc] = Background{};
      if (plain) {
        bg[uc] = Background{p[0], true};
      } else if (all_uniform && most >= kMinExact) {
        bg[uc] = Background{most_colour, false};
      }
    }
    neighbour_backgrounds(bg.data(), neighbour);
    for (int c = 0; c < kCols; ++c) {
      const auto uc = static_cast<size_t>(c);
      Cell& cell = cells[static_cast<size_t>(r * kCols + c)];
      cell = Cell{};
      if (bg[uc].plain) continue;  // a cell of one colour shows nothing
      const Reading got = read_cell(f, px[uc], neighbour[uc]);
      if (got.code < 0 || !f.blank[static_cast<size_t>(got.code)]) cell = Cell{got.code, got.whole};
    }
  }
}

// ---------------------------------------------------------------------------
// The 8x8 font at any pixel position.

constexpr int kGlyph8 = 8;          // pixels
constexpr int kHashSize = 1024;     // slots of the pattern table
constexpr int kMaxX8 = SCREEN_W - kGlyph8;  // last left edge of a glyph
constexpr int kMaxY8 = SCREEN_H - kGlyph8;  // last top edge
constexpr int kBlankBlock = -1;     // a gap of one blank glyph in a run

// An 8x8 pattern: row r in byte r, bit 7 the leftmost pixel.
using Pattern = uint64_t;

// The 8x8 font prepared for matching (it never changes, so it is built once).
struct Font8 {
  std::array<Pattern, kHashSize> key{};      // pattern -> lowest code showing it
  std::array<int16_t, kHashSize> code{};
  std::array<bool, 256> starter{};           // both colours in one row and in one column
  // Pairs of rows 2k, 2k+1 that starting glyphs or their inverses show, one bit
  // for each pair of values: most blocks fail at the first pair.
  std::array<std::array<uint64_t, 65536 / 64>, 4> row_pairs{};
};

bool pair_shown(const Font8& f, int k, uint8_t upper, uint8_t lower) noexcept {
  const unsigned v = static_cast<unsigned>(upper) << 8 | lower;
  return (f.row_pairs[static_cast<size_t>(k)][v / 64] >> (v % 64)) & 1;
}

size_t slot_of(Pattern p) noexcept {
  return static_cast<size_t>((p * 0x9E3779B97F4A7C15ULL) >> 54);  // 10 bits
}

// A pattern shows both colours in one of its rows and in one of its columns.
bool starter_shape(Pattern p) noexcept {
  uint8_t any = 0;
  uint8_t all = 0xFF;
  bool mixed_row = false;
  for (int r = 0; r < kGlyph8; ++r) {
    const auto b = static_cast<uint8_t>(p >> (8 * r));
    mixed_row = mixed_row || (b != 0 && b != 0xFF);
    any = static_cast<uint8_t>(any | b);
    all = static_cast<uint8_t>(all & b);
  }
  return mixed_row && any != all;
}

void build_font8(Font8& f) noexcept {
  f.code.fill(-1);
  for (int c = 0; c < 256; ++c) {
    const uint8_t* g = plat_font8x8_glyph(static_cast<uint8_t>(c));
    Pattern p = 0;
    for (int r = 0; r < kGlyph8; ++r) p |= static_cast<Pattern>(g[r]) << (8 * r);
    const bool starter = starter_shape(p);
    f.starter[static_cast<size_t>(c)] = starter;
    for (int k = 0; starter && k < kGlyph8 / 2; ++k) {
      for (const uint8_t inv : {uint8_t{0}, uint8_t{0xFF}}) {
        const unsigned v = static_cast<unsigned>(g[2 * k] ^ inv) << 8 | (g[2 * k + 1] ^ inv);
        f.row_pairs[static_cast<size_t>(k)][v / 64] |= 1ULL << (v % 64);
      }
    }
    size_t s = slot_of(p);
    while (f.code[s] >= 0 && f.key[s] != p) s = (s + 1) % kHashSize;
    if (f.code[s] < 0) {  // the lowest code showing a pattern keeps it
      f.key[s] = p;
      f.code[s] = static_cast<int16_t>(c);
    }
  }
}

int lookup8(const Font8& f, Pattern p) noexcept {
  size_t s = slot_of(p);
  while (f.code[s] >= 0) {
    if (f.key[s] == p) return f.code[s];
    s = (s + 1) % kHashSize;
  }
  return -1;
}

// The pattern of the block at (x, y) in colours fg on bg; false when the block
// shows any other colour.
bool block_in(const uint8_t* fb, int x, int y, uint8_t fg, uint8_t bg, Pattern& p) noexcept {
  p = 0;
  const uint8_t* q = fb + static_cast<size_t>(y) * SCREEN_W + static_cast<size_t>(x);
  for (int r = 0; r < kGlyph8; ++r, q += SCREEN_W) {
    const uint64_t w = load8(q);
    const uint8_t mf = equal_mask(w, fg);
    if ((mf | equal_mask(w, bg)) != 0xFF) return false;
    p |= static_cast<Pattern>(mf) << (8 * r);
  }
  return true;
}

// The colour at (x, y), kNoColour off the screen.
int pixel_at(const uint8_t* fb, int x, int y) noexcept {
  if (x < 0 || y < 0 || x >= SCREEN_W || y >= SCREEN_H) return kNoColour;
  return fb[static_cast<size_t>(y) * SCREEN_W + static_cast<size_t>(x)];
}

// One glyph (or a one-glyph gap) of a run.
struct Block {
  int x;
  int code;      // kBlankBlock for a gap
  int ink;       // foreground pixels
  bool on_text;  // all its ink in cells of screen-font text
};

struct Run {
  int y = 0;
  int ink = 0;  // foreground pixels of all its glyphs
  uint8_t fg = 0, bg = 0;
  std::vector<Block> blocks;
};

// Drops leading and trailing blanks, glyphs that cannot start a run (bar edges,
// lines) and glyphs made of screen-font text (whose pixels may look like 8x8
// glyphs: the dot of a colon), and sums the ink; false when nothing is left.
// Inside a run such glyphs stay: a hyphen of 8x8 text may fit the screen font's.
bool trim_run(const Font8& f, Run& run) {
  auto edge = [&](const Block& b) {
    return b.code == kBlankBlock || !f.starter[static_cast<size_t>(b.code)] || b.on_text;
  };
  size_t lo = 0;
  while (lo < run.blocks.size() && edge(run.blocks[lo])) ++lo;
  size_t hi = run.blocks.size();
  while (hi > lo && edge(run.blocks[hi - 1])) --hi;
  run.blocks = std::vector<Block>(run.blocks.begin() + static_cast<long>(lo), run.blocks.begin() + static_cast<long>(hi));
  run.ink = 0;
  for (const Block& b : run.blocks) run.ink += b.ink;
  return !run.blocks.empty();
}

// Which of two runs claims the pixels they share: the one that explains more of
// the screen, then the one found first scanning top to bottom, left to right.
// Deliberate: not the first found alone. The upper dot of a colon is a full stop
// four rows higher, found first; it must not take the colon's pixels, nor the
// dot of "Datei:" split the word.
struct RunOrder {
  bool operator()(const Run& a, const Run& b) const noexcept {
    if (a.ink != b.ink) return a.ink < b.ink;
    if (a.y != b.y) return a.y > b.y;
    return a.blocks.front().x > b.blocks.front().x;
  }
};

// Bit rows: one bit a pixel of a screen row, bit x%64 of word x/64.
constexpr int kWords = SCREEN_W / 64;
static_assert(SCREEN_W % 64 == 0);
using BitRow = std::array<uint64_t, kWords>;

// Bit i set where byte i of t is zero.
uint8_t zero_bytes_low_first(uint64_t t) noexcept {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const uint64_t zero = ~(((t & kLow7) + kLow7) | t | kLow7);
  return static_cast<uint8_t>(((zero >> 7) * 0x0102040810204080ULL) >> 56);
}

// Bit x set where some bit of m in x .. x+span-1 is set.
BitRow spread(const BitRow& m, int span) noexcept {
  BitRow out = m;
  for (int w = 0; w < kWords; ++w) {
    const uint64_t next = w + 1 < kWords ? m[static_cast<size_t>(w) + 1] : 0;
    for (int k = 1; k < span; ++k) {
      out[static_cast<size_t>(w)] |= (m[static_cast<size_t>(w)] >> k) | (next << (64 - k));
    }
  }
  return out;
}

// Cells surely showing screen-font text.
using TextCells = std::array<bool, kCols * kRows>;

// All foreground pixels p of the block at (x, y) lie in cells of screen-font
// text: the block may be a piece of those glyphs (the dot of a colon fits the
// 8x8 full stop). A block with ink elsewhere, or merely overlapping such a cell
// with its background, is not.
bool ink_on_text(const TextCells& text, int x, int y, Pattern p) noexcept {
  const int c0 = x / kCellW;
  const int n0 = kCellW * (c0 + 1) - x;  // columns of the block in cell column c0
  const auto left = static_cast<uint8_t>(0xFF << (kGlyph8 - n0));
  for (int r = 0; r < kGlyph8; ++r) {
    const auto bits = static_cast<uint8_t>(p >> (8 * r));
    const size_t cell = static_cast<size_t>((y + r) / kCellH * kCols + c0);
    if (((bits & left) != 0 && !text[cell]) || ((bits & ~left & 0xFF) != 0 && !text[cell + 1])) return false;
  }
  return p != 0;
}

// Finds the 8x8 runs; glyphs with ink in a cell of text[] only inside a run.
std::vector<Run> find_runs(const uint8_t* fb, const TextCells& text) {
  static const Font8& font = *[] {
    static Font8 f;
    build_font8(f);
    return &f;
  }();

  // A block can start a run only where one of its pixel rows and one of its pixel
  // columns shows two colours: some pixel differs from its right neighbour in the
  // block, and some pixel from the one below it.
  std::vector<BitRow> right_differs(SCREEN_H), below_differs(SCREEN_H);
  for (int y = 0; y < SCREEN_H; ++y) {
    const uint8_t* p = fb + static_cast<size_t>(y) * SCREEN_W;
    BitRow& h = right_differs[static_cast<size_t>(y)];
    BitRow& v = below_differs[static_cast<size_t>(y)];
    for (int x = 0; x < SCREEN_W; x += 8) {
      uint8_t hd = 0;
      if (x + 8 < SCREEN_W) {
        hd = static_cast<uint8_t>(~zero_bytes_low_first(load8(p + x) ^ load8(p + x + 1)));
      } else {
        for (int i = 0; i < 7; ++i) hd = static_cast<uint8_t>(hd | (p[x + i] != p[x + i + 1]) << i);
      }
      h[static_cast<size_t>(x / 64)] |= static_cast<uint64_t>(hd) << (x % 64);
      if (y + 1 < SCREEN_H) {
        const uint8_t vd = static_cast<uint8_t>(~zero_bytes_low_first(load8(p + x) ^ load8(p + x + SCREEN_W)));
        v[static_cast<size_t>(x / 64)] |= static_cast<uint64_t>(vd) << (x % 64);
      }
    }
  }

  std::priority_queue<Run, std::vector<Run>, RunOrder> queue;
  std::array<bool, SCREEN_W> covered{};   // x already in a run found on this row
  std::array<bool, SCREEN_W> inside{};    // the block at x lies in text cells only
  for (int y = 0; y <= kMaxY8; ++y) {
    const size_t base = static_cast<size_t>(y) * SCREEN_W;
    const int r0 = y / kCellH, r1 = (y + kGlyph8 - 1) / kCellH;
    if (y == 0 || r0 != (y - 1) / kCellH || r1 != (y + kGlyph8 - 2) / kCellH) {
      for (int x = 0; x <= kMaxX8; ++x) {
        const int c0 = x / kCellW, c1 = (x + kGlyph8 - 1) / kCellW;
        inside[static_cast<size_t>(x)] = text[static_cast<size_t>(r0 * kCols + c0)] && text[static_cast<size_t>(r0 * kCols + c1)] &&
                                         text[static_cast<size_t>(r1 * kCols + c0)] && text[static_cast<size_t>(r1 * kCols + c1)];
      }
    }
    // Glyph in the run's colours at x on this row: a code, kBlankBlock, or -2.
    auto glyph_at = [&](int x, uint8_t fg, uint8_t bg, Pattern& p) {
      p = 0;
      if (x > kMaxX8 || !block_in(fb, x, y, fg, bg, p)) return -2;
      if (p == 0) return kBlankBlock;
      const int code = lookup8(font, p);
      return code >= 0 ? code : -2;
    };
    BitRow h{}, v{};
    for (int k = 0; k < kGlyph8; ++k) {
      for (int w = 0; w < kWords; ++w) {
        h[static_cast<size_t>(w)] |= right_differs[static_cast<size_t>(y + k)][static_cast<size_t>(w)];
        if (k < kGlyph8 - 1) v[static_cast<size_t>(w)] |= below_differs[static_cast<size_t>(y + k)][static_cast<size_t>(w)];
      }
    }
    const BitRow hs = spread(h, kGlyph8 - 1), vs = spread(v, kGlyph8);
    covered.fill(false);
    for (int w = 0; w < kWords; ++w) {
      uint64_t cand = hs[static_cast<size_t>(w)] & vs[static_cast<size_t>(w)];
      while (cand != 0) {
        const int x = w * 64 + std::countr_zero(cand);
        cand &= cand - 1;
        const auto ux = static_cast<size_t>(x);
        if (x > kMaxX8 || covered[ux] || inside[ux]) continue;
        // Exactly two colours, the first pixel's and one other, showing a
        // starting glyph in one of them.
        const uint8_t* q = fb + base + ux;
        const uint8_t a = q[0];
        int b = kNoColour;
        Pattern p = 0;
        bool fits = true;
        for (int r = 0; r < kGlyph8 && fits; r += 2, q += 2 * SCREEN_W) {
          const uint64_t rows[2] = {load8(q), load8(q + SCREEN_W)};
          const uint8_t ma[2] = {equal_mask(rows[0], a), equal_mask(rows[1], a)};
          fits = pair_shown(font, r / 2, ma[0], ma[1]);
          for (int i = 0; i < 2 && fits; ++i) {
            if (ma[i] == 0xFF) continue;
            if (b == kNoColour) b = static_cast<int>((rows[i] >> (8 * std::countl_zero(static_cast<uint8_t>(~ma[i])))) & 0xFF);
            fits = (ma[i] | equal_mask(rows[i], static_cast<uint8_t>(b))) == 0xFF;
          }
          p |= (static_cast<Pattern>(ma[0]) | static_cast<Pattern>(ma[1]) << 8) << (8 * r);
        }
        if (!fits || b == kNoColour) continue;
        // Either colour may be the text's; where both read as glyphs (a glyph and
        // its inverse), the colour around the block is the background.
        const int code_a = lookup8(font, p);   // a on b
        const int code_b = lookup8(font, ~p);  // b on a
        const bool fit_a = code_a >= 0 && font.starter[static_cast<size_t>(code_a)];
        const bool fit_b = code_b >= 0 && font.starter[static_cast<size_t>(code_b)];
        if (!fit_a && !fit_b) continue;
        bool a_is_fg = fit_a;
        if (fit_a && fit_b) {
          int around_a = 0, around_b = 0;
          for (int i = -1; i <= kGlyph8; ++i) {
            const int pts[4][2] = {{x + i, y - 1}, {x + i, y + kGlyph8}, {x - 1, y + i}, {x + kGlyph8, y + i}};
            for (const auto& pt : pts) {
              const int c = pixel_at(fb, pt[0], pt[1]);
              around_a += c == a;
              around_b += c == b;
            }
          }
          a_is_fg = around_b != around_a ? around_b > around_a : code_a <= code_b;
        }
        const Pattern first = a_is_fg ? p : ~p;
        if (ink_on_text(text, x, y, first)) continue;
        Run run;
        run.y = y;
        run.fg = a_is_fg ? a : static_cast<uint8_t>(b);
        run.bg = a_is_fg ? static_cast<uint8_t>(b) : a;
        run.blocks.push_back(Block{x, a_is_fg ? code_a : code_b, std::popcount(first), false});
        // Further glyphs in the same colours, over single blank gaps.
        int nx = x + kGlyph8;
        for (;;) {
          Pattern next = 0;
          int code = glyph_at(nx, run.fg, run.bg, next);
          if (code == kBlankBlock) {
            code = glyph_at(nx + kGlyph8, run.fg, run.bg, next);
            if (code < 0) break;
            run.blocks.push_back(Block{nx, kBlankBlock, 0, false});
            nx += kGlyph8;
          } else if (code < 0) {
            break;
          }
          run.blocks.push_back(Block{nx, code, std::popcount(next), ink_on_text(text, nx, y, next)});
          nx += kGlyph8;
        }
        for (const Block& blk : run.blocks) covered[static_cast<size_t>(blk.x)] = true;
        if (trim_run(font, run)) queue.push(std::move(run));
      }
    }
  }

  // Runs claim their pixels, best first; a run that meets pixels already claimed
  // goes back in the pieces left between them.
  std::vector<uint8_t> claimed(static_cast<size_t>(SCREEN_W) * SCREEN_H, 0);
  auto block_free = [&](int x, int y) {
    for (int r = 0; r < kGlyph8; ++r) {
      const uint8_t* q = claimed.data() + static_cast<size_t>(y + r) * SCREEN_W + static_cast<size_t>(x);
      if (load8(q) != 0) return false;
    }
    return true;
  };
  std::vector<Run> found;
  while (!queue.empty()) {
    Run run = queue.top();
    queue.pop();
    std::vector<bool> free(run.blocks.size());
    bool all_free = true;
    for (size_t i = 0; i < run.blocks.size(); ++i) {
      free[i] = block_free(run.blocks[i].x, run.y);
      all_free = all_free && free[i];
    }
    if (!all_free) {
      for (size_t i = 0; i < run.blocks.size();) {
        if (!free[i]) {
          ++i;
          continue;
        }
        Run piece;
        piece.y = run.y;
        piece.fg = run.fg;
        piece.bg = run.bg;
        while (i < run.blocks.size() && free[i]) piece.blocks.push_back(run.blocks[i++]);
        if (trim_run(font, piece)) queue.push(std::move(piece));
      }
      continue;
    }
    const int x0 = run.blocks.front().x;
    const int x1 = run.blocks.back().x + kGlyph8;
    for (int r = 0; r < kGlyph8; ++r) {
      std::fill(claimed.begin() + static_cast<long>(static_cast<size_t>(run.y + r) * SCREEN_W + static_cast<size_t>(x0)),
                claimed.begin() + static_cast<long>(static_cast<size_t>(run.y + r) * SCREEN_W + static_cast<size_t>(x1)), 1);
    }
    found.push_back(std::move(run));
  }
  std::sort(found.begin(), found.end(), [](const Run& a, const Run& b) {
    if (a.y != b.y) return a.y < b.y;
    return a.blocks.front().x < b.blocks.front().x;
  });
  return found;
}

}  // namespace

std::string plat_read_back_text(const uint8_t* fb, const uint8_t* chset) noexcept {
  CellFont font;
  build_cell_font(chset, font);
  Grid cells;
  read_grid(fb, font, cells);

  std::string out;
  std::array<bool, kCols * kRows> text{};  // cells surely showing screen-font text
  for (int r = 0; r < kRows; ++r) {
    std::string line;
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = cells[static_cast<size_t>(r * kCols + c)];
      text[static_cast<size_t>(r * kCols + c)] = cell.code >= 0 && cell.sure;
      line += cell.code >= 0 ? kCp437[static_cast<size_t>(cell.code)] : cell.code == kCellBlank ? " " : kUnreadable;
    }
    append_line(out, std::move(line));
  }
  out += "--- 8x8\n";
  for (const Run& run : find_runs(fb, text)) {
    std::string line = std::to_string(run.y) + " " + std::to_string(run.blocks.front().x) + " ";
    for (const Block& b : run.blocks) line += b.code == kBlankBlock ? " " : kCp437[static_cast<size_t>(b.code)];
    out += line;
    out += '\n';
  }
  return out;
}

std::string plat_read_back_textmode() noexcept {
  const PlatTextCell* cells = plat_text_buffer();
  std::string out;
  for (int r = 0; r < kTextRows; ++r) {
    std::string line;
    for (int c = 0; c < kTextCols; ++c) line += kCp437[cells[r * kTextCols + c].ch];
    append_line(out, std::move(line));
  }
  return out;
}
