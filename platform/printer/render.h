// The preview printer's renderer: laid-out pages to PDF (one file, pages appended as
// they end) and to pictures at a chosen resolution, drawn with cairo.
//   text      DejaVu Sans Mono (Debian's fonts-dejavu-core, loaded by file through
//             cairo's FreeType support; bold and oblique from the same family), the glyph
//             height kept and only the width scaled to the pitch; the top of the cell at
//             the print position
//   frames    the box-drawing, shade and block characters drawn as lines and areas
//             from the cell edges, so that frames join at any line spacing
//   images    exact dot masks, one rectangle of dot_w x dot_h a dot, never interpolated
#pragma once
#include "platform/printer/layout.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// The font files the renderer loads.
inline constexpr const char* prn_font_dir = "/usr/share/fonts/truetype/dejavu/";

// A PDF file written page by page.
class PrnPdfWriter {
 public:
  PrnPdfWriter();
  ~PrnPdfWriter();
  PrnPdfWriter(const PrnPdfWriter&) = delete;
  PrnPdfWriter& operator=(const PrnPdfWriter&) = delete;

  // Creates (truncates) the file; false when it cannot be opened for writing.
  bool open(const char* path) noexcept;
  // Draws one page and writes it out; false after any write error.
  bool add_page(const PrnPage& page) noexcept;
  // Completes the file (a file without pages gets one blank A4 page); false when
  // anything could not be written.
  bool close() noexcept;
  int pages() const noexcept;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// A page as ink coverage at dpi dots per inch: 0 white .. 255 black, row-major.
struct PrnRaster {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> ink;
  uint8_t at(int x, int y) const noexcept {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return ink[size_t(y) * size_t(width) + size_t(x)];
  }
};

// dpi from just above 0 to 1200; an empty raster otherwise.
PrnRaster prn_render(const PrnPage& page, double dpi) noexcept;
// Writes the page as an 8-bit grey PNG at dpi dots per inch; false on failure.
bool prn_write_png(const PrnPage& page, double dpi, const char* path) noexcept;
