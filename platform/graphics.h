// Raster graphics on the 640x480 screen of 16 palette indices.
// Every primitive draws in the colour set last with plat_set_color (15 after
// plat_gfx_init) and clips to the screen; coordinates are pixels, inclusive.
#pragma once
#include <cstdint>

inline constexpr int SCREEN_W = 640;  // pixels
inline constexpr int SCREEN_H = 480;  // pixels

// Fill styles as the graphics library numbers them.
inline constexpr int FILL_EMPTY = 0;       // background colour 0
inline constexpr int FILL_SOLID = 1;       // fill colour
inline constexpr int FILL_INTERLEAVE = 9;  // 0xCC/0x33 pattern, clear bits colour 0

// The framebuffer: SCREEN_W*SCREEN_H palette indices, row-major.
uint8_t* plat_framebuffer() noexcept;
// Clears the screen to 0, colour 15, solid fill in colour 15, text style 8x8 size 1.
void plat_gfx_init() noexcept;

void plat_set_color(int color) noexcept;
int plat_get_color() noexcept;
void plat_set_fill_style(int style, int color) noexcept;

void plat_put_pixel(int x, int y, int color) noexcept;
int plat_get_pixel(int x, int y) noexcept;  // 0 outside the screen
void plat_bar(int x1, int y1, int x2, int y2) noexcept;  // filled, fill style and colour
void plat_bar3d(int x1, int y1, int x2, int y2, int depth, bool top) noexcept;
void plat_rectangle(int x1, int y1, int x2, int y2) noexcept;  // outline, current colour
void plat_line(int x1, int y1, int x2, int y2) noexcept;       // solid, one pixel

// Images: 4-byte header (width, height as 16-bit little-endian) then one byte a pixel.
uint32_t plat_image_size(int x1, int y1, int x2, int y2) noexcept;  // bytes
void plat_get_image(int x1, int y1, int x2, int y2, uint8_t* buf) noexcept;
void plat_put_image(int x, int y, const uint8_t* buf) noexcept;  // copy mode, clipped

// Text. Font 0 is the 8x8 bitmap font (code page 437), 1-10 the stroked designs.
// Text is horizontal with its top-left corner at (x, y); only set pixels are drawn.
void plat_set_text_style(int font, int size) noexcept;
void plat_out_text_xy(int x, int y, const char* text) noexcept;
int plat_text_width(const char* text) noexcept;   // pixels, current style
int plat_text_height(const char* text) noexcept;  // pixels, current style (8*size)

// The 8x8 font's glyph rows (8 bytes, bit 7 leftmost) and the built-in 8x16 glyphs
// (16 bytes) of code page 437, for the screenshot read-back and adapter text.
const uint8_t* plat_font8x8_glyph(uint8_t code) noexcept;
const uint8_t* plat_font8x16_builtin_glyph(uint8_t code) noexcept;

// Adapter text (emergency output in graphics mode): opaque cells of the built-in
// 8x16 glyphs, colour 7 on colour 0, at the adapter cursor (row 0-29, column 0-79).
void plat_adapter_set_pos(int row, int col) noexcept;
void plat_adapter_write_char(uint8_t ch, int color, int count) noexcept;

// The part of the screen changed since the last call (for the window's redraw).
bool plat_take_dirty(int* x1, int* y1, int* x2, int* y2) noexcept;
