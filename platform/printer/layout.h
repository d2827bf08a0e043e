// The pages the preview printer lays out: runs of glyphs and dot images, placed on
// the paper the way the print head would have placed them. Every position is a
// whole number of 1/10800 inch, the common multiple of all the units the printer
// languages use (1/60, 1/72, 1/120, 1/180, 1/216, 1/360 inch; 60-360 and 75-600 dpi),
// so nothing is ever rounded between the byte stream and the page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int64_t prn_units_per_inch = 10800;

// Conversions of a position into the units of the printer languages (truncated).
constexpr int64_t prn_to_60(int64_t u) noexcept { return u / 180; }    // 1/60 inch
constexpr int64_t prn_to_180(int64_t u) noexcept { return u / 60; }    // 1/180 inch
constexpr int64_t prn_to_216(int64_t u) noexcept { return u / 50; }    // 1/216 inch
constexpr double prn_to_mm(int64_t u) noexcept { return double(u) * 25.4 / double(prn_units_per_inch); }
constexpr int64_t prn_from_mm(double mm) noexcept { return int64_t(mm * double(prn_units_per_inch) / 25.4 + 0.5); }

// Print attributes of a glyph run (bits).
enum PrnAttr : uint32_t {
  prn_bold = 1u << 0,           // emphasized
  prn_double_strike = 1u << 1,  // printed twice, a little lower the second time
  prn_underline = 1u << 2,
  prn_italic = 1u << 3,
  prn_outline = 1u << 4,
  prn_shadow = 1u << 5,
  prn_double_width = 1u << 6,
  prn_double_height = 1u << 7,
  prn_superscript = 1u << 8,
  prn_subscript = 1u << 9,
  prn_condensed = 1u << 10,
  prn_lq = 1u << 11,            // letter quality (NLQ/LQ) instead of draft
  prn_strikethrough = 1u << 12,
  prn_overscore = 1u << 13,
};

// Characters of one line that share position rules and attributes: glyph i stands in
// the cell from x + i * advance to x + (i + 1) * advance.
struct PrnRun {
  int64_t x = 0;        // left edge of the first cell, 1/10800 inch from the paper's left edge
  int64_t y = 0;        // top of the cells (the print head's top pin), 1/10800 inch from the top
  int64_t advance = 0;  // cell width: the pitch with its extra spacing, 1/10800 inch
  int64_t width = 0;    // glyph width within the cell (the pitch alone), 1/10800 inch
  int64_t height = 0;   // glyph height (the em size of the font), 1/10800 inch
  int64_t cell_h = 0;   // height of a box-drawing cell (the line spacing in force), 1/10800 inch
  uint32_t attrs = 0;   // PrnAttr bits
  std::u16string text;  // the characters in Unicode (code page 437 and the national sets mapped)
};

// A bit image: exact dots on a grid of dot_w x dot_h, row-major, most significant bit
// first, stride bytes a row.
struct PrnImage {
  int64_t x = 0;      // left edge of the first dot column, 1/10800 inch
  int64_t y = 0;      // top of the first dot row, 1/10800 inch
  int64_t dot_w = 0;  // horizontal dot pitch, 1/10800 inch (10800 / dpi)
  int64_t dot_h = 0;  // vertical dot pitch, 1/10800 inch
  int cols = 0;       // dots a row
  int rows = 0;       // dot rows
  int stride = 0;     // bytes a row
  std::vector<uint8_t> bits;

  bool dot(int col, int row) const noexcept {
    if (col < 0 || row < 0 || col >= cols || row >= rows) return false;
    return (bits[size_t(row) * size_t(stride) + size_t(col >> 3)] >> (7 - (col & 7))) & 1;
  }
};

// The paper in the printer and where the printer puts its zero point on it.
enum class PrnPaperKind : uint8_t {
  a4,      // sheets of 210 x 297 mm
  letter,  // sheets of 8.5 x 11 inches
  endlos,  // continuous paper: a page is the form length the stream sets
};

struct PrnPaper {
  PrnPaperKind kind = PrnPaperKind::a4;
  int64_t offset_x = 0;  // what the printer draws lands this far right, 1/10800 inch
  int64_t offset_y = 0;  // and this far down (negative: left, up)
  // Sheets of a size of their own (a label sheet's paper: A5, 100 x 150 mm), 1/10800
  // inch; 0: the kind's size. Set, they are sheets also when the kind is endlos.
  int64_t sheet_w = 0, sheet_h = 0;
};

// A rectangle the test page outlines (a label of a sheet), 1/10800 inch from the
// paper's top left corner.
struct PrnRect {
  int64_t x = 0, y = 0, w = 0, h = 0;
};

// Reads "A4", "Letter" or "endlos" (any case); false for anything else.
bool prn_paper_kind(const char* text, PrnPaperKind* kind) noexcept;
// Reads an offset "X,Y" in millimetres (decimal point or comma-free decimals, at most
// 50 mm either way); false for anything else.
bool prn_paper_offset(const char* text, int64_t* x, int64_t* y) noexcept;
// The name of a paper kind as the options spell it.
const char* prn_paper_name(PrnPaperKind kind) noexcept;
// Width and height of a sheet (A4, Letter); continuous paper: its width and the
// length of 12 inches it has until the stream sets a form length.
void prn_paper_size(PrnPaperKind kind, int64_t* width, int64_t* height) noexcept;

// One sheet of paper.
struct PrnPage {
  int number = 0;       // 1-based within the job
  int64_t width = 0;    // paper size, 1/10800 inch
  int64_t height = 0;
  std::vector<PrnRun> runs;
  std::vector<PrnImage> images;

  bool blank() const noexcept { return runs.empty() && images.empty(); }
};

// The test page for calibrating a printer: one sheet of the paper with a millimetre
// grid (a line every 10 mm, thicker every 50 mm, a scale of every millimetre along the
// top and left edges), the paper and the offset in use, moved by that offset like
// everything the preview printer draws.
// The outlines, one dot wide, are drawn over the grid (a label sheet's labels, so that
// the printed page held against the sheet shows the printer's offset).
PrnPage prn_test_page(const PrnPaper& paper, const std::vector<PrnRect>& outlines = {});

