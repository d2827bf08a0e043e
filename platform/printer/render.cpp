// The preview printer's renderer (see render.h). All drawing happens in the layout's
// units (1/10800 inch) under one scale to the surface: points for PDF, pixels for
// pictures. Everything is drawn in black with some coverage, so the same code draws
// onto a PDF page and onto an alpha-only picture surface.
#include "platform/printer/render.h"

#include "platform/bytes.h"
#include "platform/cp437.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstring>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <iterator>
#include <utility>

namespace {

constexpr double U = double(prn_units_per_inch);

// ---------------------------------------------------------------- fonts

enum FaceIx { face_regular, face_bold, face_oblique, face_bold_oblique, face_count };

struct Fonts {
  FT_Library lib = nullptr;
  std::array<FT_Face, face_count> ft{};
  std::array<cairo_font_face_t*, face_count> face{};
  std::array<std::vector<uint32_t>, face_count> glyph;  // Unicode (BMP) -> glyph index
  double ascent = 0.76;   // per em
  double descent = 0.24;  // per em, positive
  double advance = 0.6;   // per em
};

// A character whose glyph has not been looked up when the fonts were loaded.
constexpr uint32_t kNotLooked = 0xFFFFFFFF;
// The ranges looked up when the fonts are loaded.
constexpr std::pair<uint32_t, uint32_t> kLookedUp[] = {
    {0x20, 0x24F}, {0x370, 0x3FF}, {0x2000, 0x22FF}, {0x2500, 0x25FF}};
static_assert(std::size(kLookedUp) == 4);

// The fonts are loaded once and stay for the life of the program.
const Fonts& fonts() {
  static Fonts f;
  static std::once_flag once;
  std::call_once(once, [] {
    static constexpr const char* kFiles[face_count] = {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                                                      "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"};
    if (FT_Init_FreeType(&f.lib) != 0) f.lib = nullptr;
    for (int i = 0; i < face_count; ++i) {
      std::string path = std::string(prn_font_dir) + kFiles[i];
      FT_Face ft = nullptr;
      if (f.lib && FT_New_Face(f.lib, path.c_str(), 0, &ft) == 0) {
        f.ft[size_t(i)] = ft;
        f.face[size_t(i)] = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
        std::vector<uint32_t>& map = f.glyph[size_t(i)];
        // The characters a printer prints: Latin, Greek, punctuation, arrows, maths,
        // box drawing and blocks, and all of code page 437. Any other character is
        // looked up through cairo when it comes (kNotLooked).
        map.assign(0x10000, kNotLooked);
        for (const auto& [from, to] : kLookedUp)
          for (uint32_t u = from; u <= to; ++u) map[u] = FT_Get_Char_Index(ft, u);
        for (uint16_t u : cp437_unicode) map[u] = FT_Get_Char_Index(ft, u);
      }
    }
    if (!f.face[face_regular]) {
      std::fprintf(stderr, "Druckvorschau: Schrift %sDejaVuSansMono.ttf nicht gefunden\n", prn_font_dir);
      f.face[face_regular] = cairo_toy_font_face_create("monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    // Missing styles fall back to the plain face.
    for (int i = 1; i < face_count; ++i) {
      if (!f.face[size_t(i)]) {
        f.face[size_t(i)] = cairo_font_face_reference(f.face[face_regular]);
        f.glyph[size_t(i)] = f.glyph[face_regular];
      }
    }
    if (FT_Face ft = f.ft[face_regular]; ft && ft->units_per_EM > 0) {
      double em = ft->units_per_EM;
      f.ascent = ft->ascender / em;
      f.descent = -ft->descender / em;
      f.advance = ft->max_advance_width / em;
    }
  });
  return f;
}

// ---------------------------------------------------------------- box drawing

// Arms of the box-drawing characters 179-218: left, right, up, down; 0 none, 1 single,
// 2 double line.
struct Arms {
  uint8_t l, r, u, d;
};
constexpr std::array<Arms, 40> kBoxArms = {{
    {0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {1, 0, 2, 2}, {1, 0, 0, 2},  // 179 │ ┤ ╡ ╢ ╖
    {2, 0, 0, 1}, {2, 0, 2, 2}, {0, 0, 2, 2}, {2, 0, 0, 2}, {2, 0, 2, 0},  // 184 ╕ ╣ ║ ╗ ╝
    {1, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 1, 1, 0},  // 189 ╜ ╛ ┐ └ ┴
    {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 1, 0, 0}, {1, 1, 1, 1}, {0, 2, 1, 1},  // 194 ┬ ├ ─ ┼ ╞
    {0, 1, 2, 2}, {0, 2, 2, 0}, {0, 2, 0, 2}, {2, 2, 2, 0}, {2, 2, 0, 2},  // 199 ╟ ╚ ╔ ╩ ╦
    {0, 2, 2, 2}, {2, 2, 0, 0}, {2, 2, 2, 2}, {2, 2, 1, 0}, {1, 1, 2, 0},  // 204 ╠ ═ ╬ ╧ ╨
    {2, 2, 0, 1}, {1, 1, 0, 2}, {0, 1, 2, 0}, {0, 2, 1, 0}, {0, 2, 0, 1},  // 209 ╤ ╥ ╙ ╘ ╒
    {0, 1, 0, 2}, {1, 1, 2, 2}, {2, 2, 1, 1}, {1, 0, 1, 0}, {0, 1, 0, 1},  // 214 ╓ ╫ ╪ ┘ ┌
}};
static_assert(kBoxArms.size() == 218 - 179 + 1);

// What the renderer draws for a character instead of a glyph.
enum class Shape : uint8_t { glyph, box, shade1, shade2, shade3, full, lower, left, right, upper };

struct ShapeTable {
  std::array<Shape, 0x100> kind{};  // for U+2500..U+25FF
  std::array<Arms, 0x100> arms{};
};

const ShapeTable& shapes() {
  static const ShapeTable t = [] {
    ShapeTable s;
    for (int c = 179; c <= 218; ++c) {
      uint16_t u = cp437_unicode[size_t(c)];
      s.kind[u - 0x2500u] = Shape::box;
      s.arms[u - 0x2500u] = kBoxArms[size_t(c - 179)];
    }
    s.kind[0x91] = Shape::shade1;
    s.kind[0x92] = Shape::shade2;
    s.kind[0x93] = Shape::shade3;
    s.kind[0x88] = Shape::full;
    s.kind[0x84] = Shape::lower;
    s.kind[0x8C] = Shape::left;
    s.kind[0x90] = Shape::right;
    s.kind[0x80] = Shape::upper;
    return s;
  }();
  return t;
}

Shape shape_of(char16_t u) {
  if (u < 0x2500 || u > 0x25FF) return Shape::glyph;
  return shapes().kind[size_t(u - 0x2500)];
}

constexpr double kLine = 72;     // box line thickness: 1/150 inch
constexpr double kDouble = 150;  // distance of a double line from the centre line

void rect(cairo_t* cr, double x0, double y0, double x1, double y1) {
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
}

// One box-drawing character in the cell (x0, y0)-(x1, y1): each arm runs from the cell
// edge to where it meets the lines across it, so neighbouring cells join.
void draw_box(cairo_t* cr, const Arms& a, double x0, double y0, double x1, double y1) {
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const double d = std::min(kDouble, std::min(x1 - x0, y1 - y0) / 4);
  const double t = kLine / 2;
  // Where a horizontal line at the upper (-1) or lower (+1) double offset, or the
  // centre (0), stops short of the centre for the vertical arms.
  auto h_stop = [&](int side) -> double {  // returns the offset from cx towards the arm
    if (side == 0) {
      if (a.u == 2 && a.d == 2) return d;
      if (a.u == 2 || a.d == 2) return -d;
      return 0;
    }
    const uint8_t near = side < 0 ? a.u : a.d, far = side < 0 ? a.d : a.u;
    if (near == 2) return d;
    if (near == 1) return 0;
    return far == 2 ? -d : 0;
  };
  auto v_stop = [&](int side) -> double {
    if (side == 0) {
      if (a.l == 2 && a.r == 2) return d;
      if (a.l == 2 || a.r == 2) return -d;
      return 0;
    }
    const uint8_t near = side < 0 ? a.l : a.r, far = side < 0 ? a.r : a.l;
    if (near == 2) return d;
    if (near == 1) return 0;
    return far == 2 ? -d : 0;
  };
  // Right and left arms.
  for (int dir : {1, -1}) {
    const uint8_t s = dir > 0 ? a.r : a.l;
    const double edge = dir > 0 ? x1 : x0;
    if (s == 1) {
      double from = cx + dir * h_stop(0);
      rect(cr, from - dir * t, cy - t, edge, cy + t);
    } else if (s == 2) {
      for (int side : {-1, 1}) {
        double from = cx + dir * h_stop(side);
        double ly = cy + side * d;
        rect(cr, from - dir * t, ly - t, edge, ly + t);
      }
    }
  }
  // Down and up arms.
  for (int dir : {1, -1}) {
    const uint8_t s = dir > 0 ? a.d : a.u;
    const double edge = dir > 0 ? y1 : y0;
    if (s == 1) {
      double from = cy + dir * v_stop(0);
      rect(cr, cx - t, from - dir * t, cx + t, edge);
    } else if (s == 2) {
      for (int side : {-1, 1}) {
        double from = cy + dir * v_stop(side);
        double lx = cx + side * d;
        rect(cr, lx - t, from - dir * t, lx + t, edge);
      }
    }
  }
  cairo_fill(cr);
}

void draw_shape(cairo_t* cr, Shape s, char16_t u, double x0, double y0, double x1, double y1) {
  const double xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
  double alpha = 1;
  switch (s) {
    case Shape::box: draw_box(cr, shapes().arms[size_t(u - 0x2500)], x0, y0, x1, y1); return;
    case Shape::shade1: alpha = 0.25; rect(cr, x0, y0, x1, y1); break;
    case Shape::shade2: alpha = 0.5; rect(cr, x0, y0, x1, y1); break;
    case Shape::shade3: alpha = 0.75; rect(cr, x0, y0, x1, y1); break;
    case Shape::full: rect(cr, x0, y0, x1, y1); break;
    case Shape::lower: rect(cr, x0, ym, x1, y1); break;
    case Shape::left: rect(cr, x0, y0, xm, y1); break;
    case Shape::right: rect(cr, xm, y0, x1, y1); break;
    case Shape::upper: rect(cr, x0, y0, x1, ym); break;
    case Shape::glyph: return;
  }
  cairo_set_source_rgba(cr, 0, 0, 0, alpha);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
}

// ---------------------------------------------------------------- pages

// Draws pages onto one surface kind, keeping the scaled fonts it made.
class Painter {
 public:
  explicit Painter(double scale) : scale_(scale) {
    opts_ = cairo_font_options_create();
    cairo_font_options_set_hint_style(opts_, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts_, CAIRO_HINT_METRICS_OFF);
  }
  ~Painter() {
    for (auto& [key, sf] : cache_) cairo_scaled_font_destroy(sf);
    cairo_font_options_destroy(opts_);
  }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Everything is black with some coverage, composited over: the result does not
  // depend on the order of the drawing. So the glyphs of all runs of a page that share
  // a font and a coverage are drawn with one call at the end, the lines and areas
  // first, which is what makes a page cheap for cairo's PDF writer.
  void paint(cairo_t* cr, const PrnPage& page) {
    cairo_save(cr);
    cairo_scale(cr, scale_, scale_);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    for (const PrnImage& im : page.images) draw_image(cr, im);
    for (const PrnRun& r : page.runs) draw_run(cr, r);
    for (Batch& b : batches_) {
      if (b.glyphs.empty()) continue;
      cairo_set_scaled_font(cr, b.font);
      cairo_set_source_rgba(cr, 0, 0, 0, b.alpha);
      cairo_show_glyphs(cr, b.glyphs.data(), int(b.glyphs.size()));
      b.glyphs.clear();
    }
    cairo_restore(cr);
  }

 private:
  cairo_scaled_font_t* font(int face, int64_t w, int64_t h) {
    auto key = std::make_tuple(face, w, h);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    const Fonts& f = fonts();
    cairo_matrix_t fm, ctm;
    cairo_matrix_init_scale(&fm, double(w) / f.advance, double(h));
    cairo_matrix_init_scale(&ctm, scale_, scale_);
    cairo_scaled_font_t* sf = cairo_scaled_font_create(f.face[size_t(face)], &fm, &ctm, opts_);
    cache_.emplace(key, sf);
    return sf;
  }

  void draw_image(cairo_t* cr, const PrnImage& im) {
    if (im.cols <= 0 || im.rows <= 0) return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, im.cols, im.rows);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(mask);
      return;
    }
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int r = 0; r < im.rows; ++r) {
      const uint8_t* src = im.bits.data() + size_t(r) * size_t(im.stride);
      unsigned char* dst = data + size_t(r) * size_t(stride);
      std::fill(dst, dst + stride, 0);
      for (int b = 0; b < im.stride; ++b) {
        uint8_t v = src[b];
        // cairo packs A1 pixels in 32-bit words in the machine's byte order.
        if constexpr (std::endian::native == std::endian::little) {
          v = uint8_t(((v * 0x0802u & 0x22110u) | (v * 0x8020u & 0x88440u)) * 0x10101u >> 16);
        }
        dst[b] = v;
      }
    }
    cairo_surface_mark_dirty(mask);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(mask);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 1.0 / double(im.dot_w), 1.0 / double(im.dot_h));
    cairo_matrix_translate(&m, -double(im.x), -double(im.y));
    cairo_pattern_set_matrix(pat, &m);
    cairo_mask(cr, pat);
    cairo_pattern_destroy(pat);
    cairo_surface_destroy(mask);
  }

  void draw_run(cairo_t* cr, const PrnRun& r) {
    const Fonts& f = fonts();
    const size_t n = r.text.size();
    const double h = double(r.height);
    double base;
    if (r.attrs & prn_subscript) {
      double full = h * 3 / 2;
      base = double(r.y) + (f.ascent + f.descent) * full - f.descent * h;
    } else {
      base = double(r.y) + f.ascent * h;
    }
    const bool ital = r.attrs & prn_italic, bold = r.attrs & prn_bold;
    const int face = ital ? (bold ? face_bold_oblique : face_oblique) : (bold ? face_bold : face_regular);
    const std::vector<uint32_t>& map = f.glyph[size_t(face)];

    glyphs_.clear();
    bool any_shape = false;
    for (size_t i = 0; i < n; ++i) {
      char16_t u = r.text[i];
      if (shape_of(u) != Shape::glyph) {
        any_shape = true;
        continue;
      }
      if (u == u' ') continue;
      unsigned long idx = map.empty() ? kNotLooked : map[u];
      if (idx == kNotLooked) {
        // Without the font file, or a character not looked up: cairo finds the glyph.
        idx = 0;
        cairo_glyph_t* gs = nullptr;
        int count = 0;
        char utf8[4];
        const int len = utf8_encode(u, utf8);
        if (cairo_scaled_font_text_to_glyphs(font(face, r.width, r.height), 0, 0, utf8, len, &gs, &count, nullptr,
                                             nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            count > 0)
          idx = gs[0].index;
        cairo_glyph_free(gs);
      }
      glyphs_.push_back({idx, double(r.x + r.advance * int64_t(i)), base});
    }

    if (!glyphs_.empty()) {
      cairo_scaled_font_t* sf = font(face, r.width, r.height);
      const int count = int(glyphs_.size());
      const double off = h * 0.06;  // shadow and second-strike offsets
      if (r.attrs & prn_shadow) {
        shifted(off, off);
        batch(sf, 0.5);
        shifted(-off, -off);
      }
      if (r.attrs & prn_outline) {
        cairo_set_scaled_font(cr, sf);
        cairo_glyph_path(cr, glyphs_.data(), count);
        cairo_set_line_width(cr, h * 0.04);
        cairo_stroke(cr);
      } else {
        batch(sf, 1.0);
        if (r.attrs & prn_double_strike) {
          shifted(0, U / 360);
          batch(sf, 1.0);
        }
      }
    }

    if (any_shape) {
      for (size_t i = 0; i < n; ++i) {
        Shape s = shape_of(r.text[i]);
        if (s == Shape::glyph) continue;
        double x0 = double(r.x + r.advance * int64_t(i));
        draw_shape(cr, s, r.text[i], x0, double(r.y), x0 + double(r.advance), double(r.y + r.cell_h));
      }
    }

    // Score lines run under (over, through) the whole run but not under graphics
    // characters.
    uint32_t lines = r.attrs & (prn_underline | prn_strikethrough | prn_overscore);
    if (lines) {
      const double t = std::max(h * 0.06, 40.0);
      for (size_t i = 0; i < n;) {
        if (shape_of(r.text[i]) != Shape::glyph) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < n && shape_of(r.text[j]) == Shape::glyph) ++j;
        double x0 = double(r.x + r.advance * int64_t(i)), x1 = double(r.x + r.advance * int64_t(j));
        if (lines & prn_underline) cairo_rectangle(cr, x0, base + f.descent * h * 0.45, x1 - x0, t);
        if (lines & prn_strikethrough) cairo_rectangle(cr, x0, base - h * 0.3, x1 - x0, t);
        if (lines & prn_overscore) cairo_rectangle(cr, x0, double(r.y) + t, x1 - x0, t);
        i = j;
      }
      cairo_fill(cr);
    }
  }

  void shifted(double dx, double dy) {
    for (cairo_glyph_t& g : glyphs_) {
      g.x += dx;
      g.y += dy;
    }
  }

  // The glyphs of one font and coverage, drawn together at the end of the page.
  struct Batch {
    cairo_scaled_font_t* font;
    double alpha;
    std::vector<cairo_glyph_t> glyphs;
  };

  // Adds the run's glyphs (glyphs_) to the batch of font and alpha.
  void batch(cairo_scaled_font_t* sf, double alpha) {
    Batch* b = nullptr;
    if (last_ < batches_.size() && batches_[last_].font == sf && batches_[last_].alpha == alpha) {
      b = &batches_[last_];
    } else {
      for (size_t i = 0; i < batches_.size() && !b; ++i)
        if (batches_[i].font == sf && batches_[i].alpha == alpha) {
          b = &batches_[i];
          last_ = i;
        }
      if (!b) {
        batches_.push_back({sf, alpha, {}});
        last_ = batches_.size() - 1;
        b = &batches_.back();
      }
    }
    b->glyphs.insert(b->glyphs.end(), glyphs_.begin(), glyphs_.end());
  }

  double scale_;
  cairo_font_options_t* opts_;
  std::map<std::tuple<int, int64_t, int64_t>, cairo_scaled_font_t*> cache_;
  std::vector<cairo_glyph_t> glyphs_;
  std::vector<Batch> batches_;  // per font and coverage; emptied by every page
  size_t last_ = 0;             // the batch used last
};

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  FILE* fp = static_cast<FILE*>(closure);
  return std::fwrite(data, 1, length, fp) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

double points(int64_t u) { return double(u) * 72.0 / U; }

}  // namespace

// ---------------------------------------------------------------- PDF

struct PrnPdfWriter::Impl {
  FILE* fp = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  Painter painter{72.0 / U};
  int pages = 0;
  bool ok = true;

  ~Impl() { close(); }

  bool close() {
    bool good = ok;
    if (fp && !surface) {
      // No page came: one blank A4 page keeps the file a valid PDF.
      PrnPage blank;
      blank.width = prn_from_mm(210);
      blank.height = prn_from_mm(297);
      add(blank);
      good = ok;
    }
    if (cr) cairo_destroy(cr);
    cr = nullptr;
    if (surface) {
      cairo_surface_finish(surface);
      if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) good = false;
      cairo_surface_destroy(surface);
      surface = nullptr;
    }
    if (fp) {
      if (std::fflush(fp) != 0 || std::ferror(fp)) good = false;
      if (std::fclose(fp) != 0) good = false;
      fp = nullptr;
    }
    ok = good;
    return good;
  }

  bool add(const PrnPage& page) {
    if (!fp) return false;
    const double w = points(page.width), h = points(page.height);
    if (!surface) {
      surface = cairo_pdf_surface_create_for_stream(write_to_file, fp, w, h);
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "korvant Druckvorschau");
      cr = cairo_create(surface);
    } else {
      cairo_pdf_surface_set_size(surface, w, h);
    }
    painter.paint(cr, page);
    cairo_show_page(cr);
    ++pages;
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        std::ferror(fp))
      ok = false;
    return ok;
  }
};

PrnPdfWriter::PrnPdfWriter() : impl_(std::make_unique<Impl>()) {}
PrnPdfWriter::~PrnPdfWriter() = default;

bool PrnPdfWriter::open(const char* path) noexcept {
  impl_->close();
  impl_->pages = 0;
  impl_->ok = true;
  impl_->fp = std::fopen(path, "wb");
  return impl_->fp != nullptr;
}

bool PrnPdfWriter::add_page(const PrnPage& page) noexcept { return impl_->add(page); }
bool PrnPdfWriter::close() noexcept { return impl_->close(); }
int PrnPdfWriter::pages() const noexcept { return impl_->pages; }

// ---------------------------------------------------------------- pictures

PrnRaster prn_render(const PrnPage& page, double dpi) noexcept {
  PrnRaster out;
  if (!(dpi > 0) || dpi > 1200) return out;
  const double scale = dpi / U;
  const int w = std::max(1, int(std::ceil(double(page.width) * scale - 1e-9)));
  const int h = std::max(1, int(std::ceil(double(page.height) * scale - 1e-9)));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return out;
  }
  cairo_t* cr = cairo_create(s);
  {
    Painter painter(scale);
    painter.paint(cr, page);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  out.width = w;
  out.height = h;
  out.ink.resize(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) std::copy(data + size_t(y) * size_t(stride), data + size_t(y) * size_t(stride) + w,
                                        out.ink.begin() + ptrdiff_t(size_t(y) * size_t(w)));
  cairo_surface_destroy(s);
  return out;
}

bool prn_write_png(const PrnPage& page, double dpi, const char* path) noexcept {
  PrnRaster r = prn_render(page, dpi);
  if (r.width == 0) return false;
  for (uint8_t& v : r.ink) v = uint8_t(255 - v);  // ink to grey: white paper
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(r.width);
  image.height = png_uint_32(r.height);
  image.format = PNG_FORMAT_GRAY;
  image.flags = PNG_IMAGE_FLAG_FAST;
  const int ok = png_image_write_to_file(&image, path, 0, r.ink.data(), r.width, nullptr);
  png_image_free(&image);
  return ok != 0;
}
