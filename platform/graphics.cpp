// Raster graphics on the 640x480 framebuffer of palette indices: pixels, bars,
// lines, images, the 8x8 bitmap font, the stroked fonts, adapter text and the
// change tracking the window uses for its redraw.
//
// Every operation holds the machine lock while it touches the framebuffer or the
// drawing state, so the tick task's messages and the program never draw at once.
#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "builtin_fonts.h"
#include "platform/bytes.h"
#include "platform/internal.h"

namespace {

std::array<uint8_t, SCREEN_W * SCREEN_H> g_fb{};  // palette indices, row-major
int g_color = 15;                                 // drawing colour
int g_fill_style = FILL_SOLID;                    // fill style of bars
int g_fill_color = 15;                            // fill colour of bars
int g_font = 0;                                   // 0 bitmap font, 1-10 stroked
int g_text_size = 1;                              // size factor
int g_adapter_row = 0;                            // adapter cursor, cells
int g_adapter_col = 0;

// The bounding box of everything drawn since the last plat_take_dirty.
bool g_dirty = false;
int g_dirty_x1 = 0, g_dirty_y1 = 0, g_dirty_x2 = 0, g_dirty_y2 = 0;

// The interleaving-line pattern of fill style 9, one byte a row, bit 7 leftmost;
// aligned to screen coordinates so adjoining bars continue it seamlessly.
constexpr std::array<uint8_t, 8> kInterleave = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};

// Holds the machine lock for one primitive.
struct MachineLock {
  MachineLock() noexcept { machine_lock(); }
  ~MachineLock() { machine_unlock(); }
  MachineLock(const MachineLock&) = delete;
  MachineLock& operator=(const MachineLock&) = delete;
};

// Adds a rectangle already clipped to the screen to the dirty box.
void mark_dirty(int x1, int y1, int x2, int y2) noexcept {
  if (!g_dirty) {
    g_dirty = true;
    g_dirty_x1 = x1;
    g_dirty_y1 = y1;
    g_dirty_x2 = x2;
    g_dirty_y2 = y2;
    return;
  }
  g_dirty_x1 = std::min(g_dirty_x1, x1);
  g_dirty_y1 = std::min(g_dirty_y1, y1);
  g_dirty_x2 = std::max(g_dirty_x2, x2);
  g_dirty_y2 = std::max(g_dirty_y2, y2);
}

bool on_screen(int x, int y) noexcept { return x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H; }

void plot(int x, int y, int color) noexcept {
  if (!on_screen(x, y)) return;
  g_fb[static_cast<size_t>(y) * SCREEN_W + static_cast<size_t>(x)] = static_cast<uint8_t>(color & 0x0F);
  mark_dirty(x, y, x, y);
}

// Orders two corners so that (x1, y1) is the top-left one.
void normalise(int& x1, int& y1, int& x2, int& y2) noexcept {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
}

// Clips a normalised rectangle to the screen; false when nothing is left.
bool clip(int& x1, int& y1, int& x2, int& y2) noexcept {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, SCREEN_W - 1);
  y2 = std::min(y2, SCREEN_H - 1);
  return x1 <= x2 && y1 <= y2;
}

// Bresenham's line, both end points included. The line is always drawn from its
// left (or upper) end, so drawing it the other way round sets the same pixels and
// redrawing it in the background colour removes it.
void draw_line(int x1, int y1, int x2, int y2, int color) noexcept {
  if (x1 > x2 || (x1 == x2 && y1 > y2)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
  const int dy = y2 > y1 ? y1 - y2 : y2 - y1;  // negative
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(x1, y1, color);
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

void fill_bar(int x1, int y1, int x2, int y2) noexcept {
  normalise(x1, y1, x2, y2);
  if (!clip(x1, y1, x2, y2)) return;
  const auto fill = static_cast<uint8_t>(g_fill_color & 0x0F);
  for (int y = y1; y <= y2; ++y) {
    uint8_t* row = &g_fb[static_cast<size_t>(y) * SCREEN_W];
    for (int x = x1; x <= x2; ++x) {
      uint8_t c = fill;
      if (g_fill_style == FILL_EMPTY) {
        c = 0;
      } else if (g_fill_style == FILL_INTERLEAVE) {
        c = (kInterleave[static_cast<size_t>(y & 7)] & (0x80 >> (x & 7))) ? fill : 0;
      }
      row[x] = c;
    }
  }
  mark_dirty(x1, y1, x2, y2);
}

void draw_rectangle(int x1, int y1, int x2, int y2) noexcept {
  normalise(x1, y1, x2, y2);
  draw_line(x1, y1, x2, y1, g_color);
  draw_line(x2, y1, x2, y2, g_color);
  draw_line(x2, y2, x1, y2, g_color);
  draw_line(x1, y2, x1, y1, g_color);
}

// 8x8 bitmap text: each glyph pixel becomes a size x size block, glyphs 8*size apart.
void draw_text8(int x, int y, const char* text) noexcept {
  const int s = g_text_size;
  for (const char* p = text; *p != '\0'; ++p, x += 8 * s) {
    const uint8_t* rows = plat_font8x8_glyph(static_cast<uint8_t>(*p));
    for (int j = 0; j < 8; ++j) {
      for (int i = 0; i < 8; ++i) {
        if (!(rows[j] & (0x80 >> i))) continue;
        for (int dy = 0; dy < s; ++dy)
          for (int dx = 0; dx < s; ++dx) plot(x + i * s + dx, y + j * s + dy, g_color);
      }
    }
  }
}

// Stroked text. A design's units are scaled so that its 'H' is 8*size pixels
// high; the text's top-left corner is the top of the capitals at the left
// bound of the first glyph, and each glyph advances by its scaled bounds.

// A stroked character: the glyph drawn and the accent added to it.
struct StrokedChar {
  int glyph;      // index into the design's glyphs, -1 for none
  bool dots;      // two dots above (umlauts)
  int repeat;     // glyph drawn this many times (sharp s as "ss")
};

StrokedChar stroked_char(uint8_t c) noexcept {
  if (c >= 32 && c <= 126) return {c - 32, false, 1};
  switch (c) {
    case 132: return {'a' - 32, true, 1};  // ä
    case 148: return {'o' - 32, true, 1};  // ö
    case 129: return {'u' - 32, true, 1};  // ü
    case 142: return {'A' - 32, true, 1};  // Ä
    case 153: return {'O' - 32, true, 1};  // Ö
    case 154: return {'U' - 32, true, 1};  // Ü
    case 225: return {'s' - 32, false, 2};  // ß
    default: return {-1, false, 1};
  }
}

const BuiltinStrokedFont& stroked_font(int font) noexcept {
  return builtin_stroked_fonts[std::clamp(font, 1, BUILTIN_STROKED_FONTS) - 1];
}

// Pixels a design unit: the 'H' covers 8*size pixel rows, from its top row to its
// bottom row included.
double stroked_scale(const BuiltinStrokedFont& f, int size) noexcept {
  return (8.0 * size - 1.0) / static_cast<double>(f.baseline - f.cap_top);
}

const BuiltinStrokedGlyph* stroked_glyph(const BuiltinStrokedFont& f, int index) noexcept {
  if (index < 0 || index >= f.glyph_count) return nullptr;
  return &f.glyphs[index];
}

// Sum of the advances in design units; characters without a glyph advance like a blank.
int stroked_units(const BuiltinStrokedFont& f, const char* text) noexcept {
  int units = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    const StrokedChar sc = stroked_char(static_cast<uint8_t>(*p));
    const BuiltinStrokedGlyph* g = stroked_glyph(f, sc.glyph);
    if (g == nullptr) g = stroked_glyph(f, 0);
    if (g != nullptr) units += sc.repeat * (g->right - g->left);
  }
  return units;
}

int round_px(double v) noexcept { return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5); }

void draw_stroked_glyph(const BuiltinStrokedFont& f, const BuiltinStrokedGlyph& g, double scale,
                        double left_px, int top_px, bool dots) noexcept {
  auto px = [&](int ux) { return round_px(left_px + (ux - g.left) * scale); };
  auto py = [&](int uy) { return top_px + round_px((uy - f.cap_top) * scale); };
  bool pen_down = false;
  int last_x = 0, last_y = 0;
  int min_x = 127, max_x = -127, min_y = 127;
  for (int i = 0; i < g.count; ++i) {
    const int ux = f.points[2 * (g.first + i)];
    const int uy = f.points[2 * (g.first + i) + 1];
    if (ux == -128) {
      pen_down = false;
      continue;
    }
    min_x = std::min(min_x, ux);
    max_x = std::max(max_x, ux);
    min_y = std::min(min_y, uy);
    const int x = px(ux), y = py(uy);
    if (pen_down) draw_line(last_x, last_y, x, y, g_color);
    else plot(x, y, g_color);
    last_x = x;
    last_y = y;
    pen_down = true;
  }
  if (!dots || min_x > max_x) return;
  // Two dots a little above the letter, a quarter of its width either side of its middle.
  const int mid2 = min_x + max_x;  // twice the middle
  const int off = std::max(2, (max_x - min_x) / 4);
  const int dot_y = py(min_y - 3);
  const int side = std::max(1, round_px(scale * 1.5));
  for (int sgn = -1; sgn <= 1; sgn += 2) {
    const int cx = round_px(left_px + (mid2 / 2.0 + sgn * off - g.left) * scale);
    for (int yy = 0; yy < side; ++yy)
      for (int xx = 0; xx < side; ++xx) plot(cx - side / 2 + xx, dot_y - side / 2 + yy, g_color);
  }
}

void draw_stroked(int x, int y, const char* text) noexcept {
  const BuiltinStrokedFont& f = stroked_font(g_font);
  const double scale = stroked_scale(f, g_text_size);
  double pen = x;
  for (const char* p = text; *p != '\0'; ++p) {
    const StrokedChar sc = stroked_char(static_cast<uint8_t>(*p));
    const BuiltinStrokedGlyph* g = stroked_glyph(f, sc.glyph);
    if (g == nullptr) {
      const BuiltinStrokedGlyph* blank = stroked_glyph(f, 0);
      if (blank != nullptr) pen += (blank->right - blank->left) * scale;
      continue;
    }
    for (int k = 0; k < sc.repeat; ++k) {
      draw_stroked_glyph(f, *g, scale, pen, y, sc.dots);
      pen += (g->right - g->left) * scale;
    }
  }
}

}  // namespace

uint8_t* plat_framebuffer() noexcept { return g_fb.data(); }

void plat_gfx_init() noexcept {
  MachineLock lock;
  g_fb.fill(0);
  g_color = 15;
  g_fill_style = FILL_SOLID;
  g_fill_color = 15;
  g_font = 0;
  g_text_size = 1;
  g_adapter_row = 0;
  g_adapter_col = 0;
  mark_dirty(0, 0, SCREEN_W - 1, SCREEN_H - 1);
}

void plat_set_color(int color) noexcept {
  MachineLock lock;
  g_color = color & 0x0F;
}

int plat_get_color() noexcept {
  MachineLock lock;
  return g_color;
}

void plat_set_fill_style(int style, int color) noexcept {
  MachineLock lock;
  // Deliberate: only the empty, solid and interleaving styles are used by the suite;
  // any other style number fills solidly.
  g_fill_style = (style == FILL_EMPTY || style == FILL_INTERLEAVE) ? style : FILL_SOLID;
  g_fill_color = color & 0x0F;
}

void plat_put_pixel(int x, int y, int color) noexcept {
  MachineLock lock;
  plot(x, y, color);
}

int plat_get_pixel(int x, int y) noexcept {
  MachineLock lock;
  if (!on_screen(x, y)) return 0;
  return g_fb[static_cast<size_t>(y) * SCREEN_W + static_cast<size_t>(x)];
}

void plat_bar(int x1, int y1, int x2, int y2) noexcept {
  MachineLock lock;
  fill_bar(x1, y1, x2, y2);
}

// The front face filled and outlined, the depth drawn up and to the right: the
// right side always, the top face when asked (bars stacked on each other leave it off).
void plat_bar3d(int x1, int y1, int x2, int y2, int depth, bool top) noexcept {
  MachineLock lock;
  normalise(x1, y1, x2, y2);
  fill_bar(x1, y1, x2, y2);
  draw_rectangle(x1, y1, x2, y2);
  if (depth <= 0) return;
  const int d = depth;
  draw_line(x2, y2, x2 + d, y2 - d, g_color);
  draw_line(x2 + d, y2 - d, x2 + d, y1 - d, g_color);
  if (top) {
    draw_line(x2, y1, x2 + d, y1 - d, g_color);
    draw_line(x1, y1, x1 + d, y1 - d, g_color);
    draw_line(x1 + d, y1 - d, x2 + d, y1 - d, g_color);
  }
}

void plat_rectangle(int x1, int y1, int x2, int y2) noexcept {
  MachineLock lock;
  draw_rectangle(x1, y1, x2, y2);
}

void plat_line(int x1, int y1, int x2, int y2) noexcept {
  MachineLock lock;
  draw_line(x1, y1, x2, y2, g_color);
}

uint32_t plat_image_size(int x1, int y1, int x2, int y2) noexcept {
  normalise(x1, y1, x2, y2);
  const auto w = static_cast<uint32_t>(x2 - x1 + 1);
  const auto h = static_cast<uint32_t>(y2 - y1 + 1);
  return 4 + w * h;
}

// Pixels of the rectangle outside the screen are stored as colour 0.
void plat_get_image(int x1, int y1, int x2, int y2, uint8_t* buf) noexcept {
  MachineLock lock;
  normalise(x1, y1, x2, y2);
  const int w = x2 - x1 + 1;
  const int h = y2 - y1 + 1;
  put16(buf, w);
  put16(buf + 2, h);
  uint8_t* out = buf + 4;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      *out++ = on_screen(x, y) ? g_fb[static_cast<size_t>(y) * SCREEN_W + static_cast<size_t>(x)] : 0;
    }
  }
}

void plat_put_image(int x, int y, const uint8_t* buf) noexcept {
  MachineLock lock;
  const int w = getu16(buf);
  const int h = getu16(buf + 2);
  int x1 = x, y1 = y, x2 = x + w - 1, y2 = y + h - 1;
  if (w == 0 || h == 0 || !clip(x1, y1, x2, y2)) return;
  const uint8_t* pixels = buf + 4;
  for (int row = y1; row <= y2; ++row) {
    const uint8_t* src = pixels + static_cast<size_t>(row - y) * static_cast<size_t>(w) + (x1 - x);
    uint8_t* dst = &g_fb[static_cast<size_t>(row) * SCREEN_W + static_cast<size_t>(x1)];
    for (int i = 0; i <= x2 - x1; ++i) dst[i] = src[i] & 0x0F;
  }
  mark_dirty(x1, y1, x2, y2);
}

void plat_set_text_style(int font, int size) noexcept {
  MachineLock lock;
  g_font = (font >= 0 && font <= 10) ? font : 0;
  g_text_size = std::clamp(size, 1, 10);
}

void plat_out_text_xy(int x, int y, const char* text) noexcept {
  MachineLock lock;
  if (g_font == 0) draw_text8(x, y, text);
  else draw_stroked(x, y, text);
}

int plat_text_width(const char* text) noexcept {
  MachineLock lock;
  if (g_font == 0) return 8 * g_text_size * static_cast<int>(std::strlen(text));
  const BuiltinStrokedFont& f = stroked_font(g_font);
  return round_px(stroked_units(f, text) * stroked_scale(f, g_text_size));
}

int plat_text_height(const char* /*text*/) noexcept {
  MachineLock lock;
  return 8 * g_text_size;
}

void plat_adapter_set_pos(int row, int col) noexcept {
  MachineLock lock;
  g_adapter_row = row;
  g_adapter_col = col;
}

// Deliberate: the adapter's own characters are drawn in colour 7 on colour 0 whatever
// colour is asked for, so that emergency output stays readable on any screen.
void plat_adapter_write_char(uint8_t ch, int /*color*/, int count) noexcept {
  MachineLock lock;
  const uint8_t* rows = plat_font8x16_builtin_glyph(ch);
  for (int k = 0; k < count; ++k) {
    if (g_adapter_col >= 80) {
      g_adapter_col = 0;
      ++g_adapter_row;
    }
    const int x0 = 8 * g_adapter_col;
    const int y0 = 16 * g_adapter_row;
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 8; ++i) plot(x0 + i, y0 + j, (rows[j] & (0x80 >> i)) ? 7 : 0);
    ++g_adapter_col;
  }
}

bool plat_take_dirty(int* x1, int* y1, int* x2, int* y2) noexcept {
  MachineLock lock;
  if (!g_dirty) return false;
  *x1 = g_dirty_x1;
  *y1 = g_dirty_y1;
  *x2 = g_dirty_x2;
  *y2 = g_dirty_y2;
  g_dirty = false;
  return true;
}
