// The preview printer's interpreter (see interp.h). The byte stream is read one byte
// at a time, as the parallel port delivers it: printable bytes go into glyph runs at
// the print position, an ESC starts a command that is collected until its documented
// length is complete and then carried out. Commands that carry data (bit images,
// raster rows, downloaded characters) have their length in their parameters, so an
// unknown or unsupported one is skipped whole and its data never prints as text.
//
// The command set follows the printer makers' public references: Epson's ESC/P and
// ESC/P2 command references and the command summaries of the Epson FX/LQ manuals, and
// the raster chapter of the PCL 5 technical reference for the laser types.
#include "platform/printer/interp.h"

#include "platform/bytes.h"
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

constexpr uint8_t ESC = 0x1B;
constexpr int64_t U = prn_units_per_inch;

// Paper and carriage.
constexpr int64_t kPaperWidth = 89291;       // 210 mm
constexpr int64_t kA4Height = 126283;        // 297 mm
constexpr int64_t kLetterWidth = 91800;      // 8.5 inches
constexpr int64_t kLetterHeight = 118800;    // 11 inches
constexpr int64_t kContinuousLength = 129600;  // 12 inches: German continuous paper
constexpr int64_t kCarriage = 146880;        // 13.6 inches: the widest line a head reaches
constexpr int64_t kMaxPageWidth = 151200;    // 14 inches
constexpr int64_t kMinPageLength = U / 6;
constexpr int64_t kMaxPageLength = 22 * U;

// Characters: 10.5-point type, pitches as the references give them.
constexpr int64_t kEm = 1575;          // 10.5 pt in 1/10800 inch
constexpr int64_t kPitch10 = U / 10;   // 1080
constexpr int64_t kPitch12 = U / 12;   // 900
constexpr int64_t kPitch15 = U / 15;   // 720
constexpr int64_t kCond10 = 630;       // 17.14 cpi (condensed pica)
constexpr int64_t kCond12 = 540;       // 20 cpi (condensed elite)

// Commands longer than this (only possible with absurd counts) are skipped unread.
constexpr size_t kCmdCap = size_t(1) << 20;
constexpr size_t kPclDataCap = size_t(1) << 20;
// A PCL raster block is cut into images of at most this many rows.
constexpr int kRasterBlockRows = 2048;

// The national character sets of ESC R: the characters at the twelve code positions
// 35 36 64 91 92 93 94 96 123 124 125 126.
constexpr std::array<uint8_t, 12> kIntlCodes = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
constexpr std::array<std::array<char16_t, 12>, 13> kIntlSets = {{
    {u'#', u'$', u'@', u'[', u'\\', u']', u'^', u'`', u'{', u'|', u'}', u'~'},            // 0 USA
    {u'#', u'$', u'à', u'°', u'ç', u'§', u'^', u'`', u'é', u'ù', u'è', u'¨'},             // 1 France
    {u'#', u'$', u'§', u'Ä', u'Ö', u'Ü', u'^', u'`', u'ä', u'ö', u'ü', u'ß'},             // 2 Germany
    {u'£', u'$', u'@', u'[', u'\\', u']', u'^', u'`', u'{', u'|', u'}', u'~'},            // 3 UK
    {u'#', u'$', u'@', u'Æ', u'Ø', u'Å', u'^', u'`', u'æ', u'ø', u'å', u'~'},             // 4 Denmark I
    {u'#', u'¤', u'É', u'Ä', u'Ö', u'Å', u'Ü', u'é', u'ä', u'ö', u'å', u'ü'},             // 5 Sweden
    {u'#', u'$', u'@', u'°', u'\\', u'é', u'^', u'ù', u'à', u'ò', u'è', u'ì'},            // 6 Italy
    {u'₧', u'$', u'@', u'¡', u'Ñ', u'¿', u'^', u'`', u'¨', u'ñ', u'}', u'~'},             // 7 Spain I
    {u'#', u'$', u'@', u'[', u'¥', u']', u'^', u'`', u'{', u'|', u'}', u'~'},             // 8 Japan
    {u'#', u'¤', u'É', u'Æ', u'Ø', u'Å', u'Ü', u'é', u'æ', u'ø', u'å', u'ü'},             // 9 Norway
    {u'#', u'$', u'É', u'Æ', u'Ø', u'Å', u'Ü', u'é', u'æ', u'ø', u'å', u'ü'},             // 10 Denmark II
    {u'#', u'$', u'á', u'¡', u'Ñ', u'¿', u'é', u'`', u'í', u'ñ', u'ó', u'ú'},             // 11 Spain II
    {u'#', u'$', u'á', u'¡', u'Ñ', u'¿', u'é', u'Ü', u'í', u'ñ', u'ó', u'ú'},             // 12 Latin America
}};
static_assert(kIntlSets.size() == 13);

// Bit-image densities of ESC *: horizontal and vertical dots per inch and bytes a column.
struct Density {
  int hdpi, vdpi, bytes;
};

// 9-pin printers: eight pins at 1/72 inch.
Density density_9pin(int m) noexcept {
  switch (m) {
    case 0: return {60, 72, 1};
    case 1: return {120, 72, 1};
    case 2: return {120, 72, 1};
    case 3: return {240, 72, 1};
    case 4: return {80, 72, 1};
    case 5: return {72, 72, 1};
    case 6: return {90, 72, 1};
    case 7: return {144, 72, 1};
    default: return {0, 0, m >= 64 ? 6 : m >= 32 ? 3 : 1};  // not on this printer: skipped
  }
}

// 24-pin printers: 8-dot modes at 1/60 inch, 24-dot at 1/180, 48-dot at 1/360.
Density density_24pin(int m) noexcept {
  switch (m) {
    case 0: return {60, 60, 1};
    case 1: return {120, 60, 1};
    case 2: return {120, 60, 1};
    case 3: return {240, 60, 1};
    case 4: return {80, 60, 1};
    case 6: return {90, 60, 1};
    case 32: return {60, 180, 3};
    case 33: return {120, 180, 3};
    case 38: return {90, 180, 3};
    case 39: return {180, 180, 3};
    case 40: return {360, 180, 3};
    case 71: return {180, 360, 6};
    case 72: return {360, 360, 6};
    case 73: return {360, 360, 6};
    default: return {0, 0, m >= 64 ? 6 : m >= 32 ? 3 : 1};
  }
}

// PCL raster resolutions; other values take the next higher one.
int pcl_resolution(double v) noexcept {
  static constexpr int kSteps[] = {75, 100, 150, 200, 300, 600};
  for (int s : kSteps)
    if (v <= s) return s;
  return 600;
}

bool is_box_code(uint8_t c) noexcept { return c >= 176 && c <= 223; }

}  // namespace

struct PrnInterpreter::Impl {
  // ---- set once ----
  int type;
  bool nine_pin;
  bool laser;
  PrnPageSink sink;
  PrnPaper paper;
  bool sheet;            // single sheets: the form length of the stream changes nothing
  int64_t sheet_w = 0, sheet_h = 0;
  int pages_out = 0;

  // ---- paper ----
  int64_t page_len;     // length of the pages to come
  int64_t page_wid;     // width of the pages to come
  int64_t row_first = 0, row_pitch = 0;  // label rows on continuous paper, 0 = none
  bool page_form_top = true;  // the page began at the top of a form (not mid-way)
  std::vector<PrnRun> carry_runs;      // marks that cross the bottom edge of a page:
  std::vector<PrnImage> carry_images;  // their rest goes onto the next page
  PrnPage page;
  int64_t x = 0, y = 0;  // print position
  size_t line_runs = 0, line_images = 0;  // marks of the line not yet printed (CAN erases them)

  // ---- character state ----
  int pitch = 10;           // 10, 12 or 15 cpi
  int64_t hmi = 0;          // fixed pitch of ESC c / ESC X / PCL, 0 = none
  bool condensed = false, dwidth = false, dwidth_line = false, dheight = false;
  bool bold = false, dstrike = false, italic = false, underline = false, lq = false;
  bool strike = false, overscore = false;
  int style = 0;            // ESC q: 1 outline, 2 shadow, 3 both
  int script = 0;           // 1 superscript, 2 subscript
  int64_t extra = 0;        // ESC SP: added to every cell
  int64_t em = kEm;
  bool graphics_table = true;
  int intl = 0;
  bool upper_printable = false;  // ESC 6
  int64_t line_spacing = U / 6;
  int64_t lmargin = 0, rmargin = kCarriage;
  std::vector<int64_t> htabs;    // from the left margin
  std::vector<int64_t> vtabs;    // from the top of the page
  int64_t skip_perf = 0;         // ESC N: bottom margin on continuous paper
  int64_t unit = 0;              // ESC ( U, 0 = the commands' own units
  std::array<uint8_t, 4> klyz = {0, 1, 2, 3};  // ESC K L Y Z modes (ESC ?)

  // ---- parser ----
  enum class Mode { text, esc, pcl, pcl_data, skip };
  Mode mode = Mode::text;
  std::vector<uint8_t> cmd;
  size_t scan_pos = 0;      // progress of commands measured while they arrive
  int64_t scan_count = 0;
  size_t skip_left = 0;

  // ---- PCL ----
  struct PclParse {
    uint8_t p = 0, g = 0;
    bool need_group = true;
    bool sign = false, neg = false, digits = false, frac = false;
    double value = 0, scale = 1;
    uint8_t param = 0;
    bool ends = true;  // the parameter character was upper case: the sequence ends
  } pcl;
  std::vector<uint8_t> pcl_data;
  size_t pcl_data_left = 0;
  int raster_dpi = 75;
  int compression = 0;
  bool raster_on = false;
  int64_t raster_left = 0;
  int64_t raster_top = 0;
  int raster_width = 0;          // ESC * r # S, 0 = none
  std::vector<uint8_t> seed;
  std::vector<std::vector<uint8_t>> raster_rows;
  int64_t pcl_unit = U / 300;    // ESC & u # D

  Impl(int t, PrnPageSink s, PrnPaper p)
      : type(t >= 1 && t <= 5 ? t : prn_type_default), sink(std::move(s)), paper(p) {
    nine_pin = type == 1;
    laser = type >= 4;
    // A laser printer takes sheets: on continuous paper it prints A4.
    const bool eigen = paper.sheet_w > 0 && paper.sheet_h > 0;
    sheet = laser || eigen || paper.kind != PrnPaperKind::endlos;
    const bool letter = paper.kind == PrnPaperKind::letter;
    sheet_w = eigen ? paper.sheet_w : letter ? kLetterWidth : kPaperWidth;
    sheet_h = eigen ? paper.sheet_h : letter ? kLetterHeight : kA4Height;
    page_len = sheet ? sheet_h : kContinuousLength;
    page_wid = sheet ? sheet_w : kPaperWidth;
    new_page(true);
    reset();
  }

  // =============================== pages ===============================

  // The length of a page that begins at the top of a form (or mid-way): with label
  // rows on continuous paper the whole rows that fit into the form length, else the
  // form length.
  int64_t page_height(bool form_top) const {
    if (sheet || row_pitch <= 0) return page_len;
    const int64_t first = form_top ? row_first : 0;
    const int64_t rows = std::max<int64_t>(1, (page_len - first) / row_pitch);
    return std::min(first + rows * row_pitch, kMaxPageLength + row_pitch);
  }

  void new_page(bool form_top) {
    page = PrnPage{};
    page.width = page_wid;
    page_form_top = form_top;
    page.height = page_height(form_top);
    page.runs = std::move(carry_runs);
    page.images = std::move(carry_images);
    carry_runs.clear();
    carry_images.clear();
    line_runs = page.runs.size();
    line_images = page.images.size();
  }

  // How far below its top a run's ink may reach.
  static int64_t run_extent(const PrnRun& r) {
    return std::max(r.cell_h, r.height * ((r.attrs & prn_subscript) ? 9 : 6) / 5);
  }

  // The page goes out with the printer's offset applied. Whatever reaches below its
  // bottom edge is printed again on the next page, moved up by the page's length, as
  // the paper carries it on: nothing printed is lost at an edge.
  void end_page(bool next_form_top) {
    flush_raster();
    const int64_t h = page.height, ox = paper.offset_x, oy = paper.offset_y;
    for (PrnRun& r : page.runs) {
      r.x += ox;
      r.y += oy;
      if (r.y + run_extent(r) > h) {
        PrnRun c = r;
        c.x -= ox;
        c.y -= oy + h;
        carry_runs.push_back(std::move(c));
      }
    }
    for (PrnImage& im : page.images) {
      im.x += ox;
      im.y += oy;
      if (im.y + im.dot_h * im.rows > h) {
        PrnImage c = im;
        c.x -= ox;
        c.y -= oy + h;
        carry_images.push_back(std::move(c));
      }
    }
    std::erase_if(page.runs, [h](const PrnRun& r) { return r.y >= h; });
    std::erase_if(page.images, [h](const PrnImage& im) { return im.y >= h; });
    int64_t right = page.width;
    // The page is wider than the paper only where ink stands beyond its right edge:
    // blanks at the end of a line (labels fill their lines up) print nothing.
    for (const PrnRun& r : page.runs) {
      size_t n = r.text.size();
      while (n > 0 && r.text[n - 1] == u' ' && !(r.attrs & (prn_underline | prn_strikethrough | prn_overscore))) --n;
      if (n > 0) right = std::max(right, r.x + r.advance * int64_t(n));
    }
    for (const PrnImage& im : page.images) right = std::max(right, im.x + im.dot_w * im.cols);
    page.width = std::min(right, kMaxPageWidth);
    page.number = ++pages_out;
    if (sink) sink(page);
    new_page(next_form_top);
  }

  // Label rows on continuous paper: the first row's top this far below the top of the
  // form, the next rows pitch apart. Pages then end between rows.
  void label_rows(int64_t first, int64_t row) {
    if (row <= 0 || row > kMaxPageLength || first < 0 || first > kMaxPageLength) return;
    row_first = first;
    row_pitch = row;
    if (page.blank()) page.height = page_height(page_form_top);
  }

  // Moves the print position down, out over the page end onto the next pages: the paper
  // is continuous, a sheet printer feeds the next sheet the rest of the way.
  // Deliberate: ESC/P2 printers put the print position at the top margin of the next
  // page instead; carrying the rest of the feed over keeps continuous labels at their
  // distances across the perforation, as the paper itself does.
  void move_down(int64_t d) {
    if (d <= 0) return;
    y += d;
    while (y >= page.height) {
      y -= page.height;
      end_page(false);
    }
  }

  // Marks go onto the page the print position lies on.
  void to_page() {
    while (y >= page.height) {
      y -= page.height;
      end_page(false);
    }
  }

  // The line's marks are printed: CAN can no longer take them back.
  void line_printed() {
    line_runs = page.runs.size();
    line_images = page.images.size();
  }

  // A new page length holds for the page being printed while it is still blank, else
  // from the next page on: what stands on the paper stays on its page.
  void set_page_length(int64_t len) {
    if (sheet) return;  // single sheets: the sheet stays, whatever the form length says
    if (len < kMinPageLength || len > kMaxPageLength) return;
    page_len = len;
    if (page.blank()) page.height = page_height(page_form_top);
    to_page();
  }

  // =============================== state ===============================

  void default_tabs() {
    htabs.clear();
    for (int i = 1; i <= 32; ++i) htabs.push_back(int64_t(i) * 8 * kPitch10);
  }

  // ESC @: everything back to the power-on settings; the paper stays where it is.
  void reset() {
    ++gen;
    pitch = 10;
    hmi = 0;
    condensed = dwidth = dwidth_line = dheight = false;
    bold = dstrike = italic = underline = lq = strike = overscore = false;
    style = script = 0;
    extra = 0;
    em = kEm;
    graphics_table = true;
    intl = 0;
    upper_printable = false;
    line_spacing = U / 6;
    lmargin = 0;
    rmargin = kCarriage;
    default_tabs();
    vtabs.clear();
    skip_perf = 0;
    unit = 0;
    klyz = {0, 1, 2, 3};
    x = lmargin;
  }

  void pcl_reset() {
    end_raster(false);
    raster_dpi = 75;
    compression = 0;
    raster_left = 0;
    raster_width = 0;
    seed.clear();
    pcl_unit = U / 300;
    if (!page.blank()) end_page(true);
    page_len = sheet_h;
    page_wid = sheet_w;
    page.width = page_wid;
    page.height = page_len;
    y = 0;  // the top of the (next) page
    reset();
  }

  int64_t base_pitch() const {
    if (hmi > 0) return hmi;
    if (pitch == 15) return kPitch15;
    if (condensed) return pitch == 12 ? kCond12 : kCond10;
    return pitch == 12 ? kPitch12 : kPitch10;
  }
  bool wide() const { return dwidth || dwidth_line; }
  int64_t glyph_width() const { return base_pitch() * (wide() ? 2 : 1); }
  int64_t advance() const { return glyph_width() + extra * (wide() ? 2 : 1); }
  // Margins and tabs are counted in columns of the pitch without double width.
  int64_t column() const { return base_pitch() + extra; }
  int64_t unit_j() const { return nine_pin ? U / 216 : U / 180; }

  // =============================== bytes ===============================

  void feed(uint8_t b) {
    if (mode != Mode::text || b < 0x20 || b == 0x7F) ++gen;  // a command may change the state
    switch (mode) {
      case Mode::text:
        if (b == ESC) {
          begin_esc();
        } else {
          text_byte(b);
        }
        return;
      case Mode::esc: esc_byte(b); return;
      case Mode::pcl: pcl_byte(b); return;
      case Mode::pcl_data:
        if (pcl_data.size() < kPclDataCap) pcl_data.push_back(b);
        if (--pcl_data_left == 0) pcl_data_done();
        return;
      case Mode::skip:
        if (--skip_left == 0) mode = Mode::text;
        return;
    }
  }

  void begin_esc() {
    mode = Mode::esc;
    cmd.assign(1, ESC);
    scan_pos = 0;
    scan_count = 0;
  }

  void text_byte(uint8_t b) {
    if (raster_on) end_raster(false);
    if (b < 0x20 || b == 0x7F) {
      control(b);
      return;
    }
    if (!graphics_table) {
      if (b >= 0x80 && b < 0xA0 && !upper_printable) {
        control(uint8_t(b - 0x80));
        return;
      }
      if (b == 0xFF) return;  // the italic table's DEL
    }
    put_char(b, false);
  }

  void control(uint8_t c) {
    ++gen;
    switch (c) {
      case 0x08:  // BS
        x = std::max(lmargin, x - advance());
        return;
      case 0x09: tab(); return;
      case 0x0A: line_feed(); return;
      case 0x0B: vertical_tab(); return;
      case 0x0C: form_feed(); return;
      case 0x0D:  // CR
        line_printed();
        x = lmargin;
        dwidth_line = false;
        return;
      case 0x0E: dwidth_line = true; return;  // SO
      case 0x0F: condensed = true; return;    // SI
      case 0x12: condensed = false; return;   // DC2
      case 0x14: dwidth_line = false; return; // DC4
      case 0x18:                              // CAN: the line's marks are taken back
        page.runs.resize(std::min(page.runs.size(), line_runs));
        page.images.resize(std::min(page.images.size(), line_images));
        x = lmargin;
        return;
      case 0x1B: begin_esc(); return;  // an upper control code standing for ESC
      default: return;                  // NUL, BEL, DC1, DC3, DEL and the rest do nothing here
    }
  }

  void line_feed() {
    ++gen;
    line_printed();
    x = lmargin;
    dwidth_line = false;
    int64_t ny = y + line_spacing;
    if (skip_perf > 0 && ny < page.height && ny >= page.height - skip_perf) {
      end_page(true);
      y = 0;
      return;
    }
    move_down(line_spacing);
  }

  void form_feed() {
    line_printed();
    x = lmargin;
    dwidth_line = false;
    end_page(true);
    y = 0;
  }

  void vertical_tab() {
    if (vtabs.empty()) {
      line_feed();
      return;
    }
    for (int64_t t : vtabs) {
      if (t > y && t < page.height) {
        line_printed();
        x = lmargin;
        dwidth_line = false;
        y = t;
        return;
      }
    }
    form_feed();
  }

  void tab() {
    for (int64_t t : htabs) {
      int64_t to = lmargin + t;
      if (to > x) {
        if (to <= rmargin) x = to;
        return;
      }
    }
  }

  char16_t map_char_uncached(uint8_t c) const {
    if (c >= 0x80 && !graphics_table) c = uint8_t(c & 0x7F);
    if (c < 0x80) {
      for (size_t i = 0; i < kIntlCodes.size(); ++i)
        if (kIntlCodes[i] == c) return kIntlSets[size_t(intl)][i];
      if (c < 0x20) return char16_t(cp437_unicode[c]);
      return char16_t(c);
    }
    char16_t u = char16_t(cp437_unicode[c]);
    return u == 0x00A0 ? u' ' : u;
  }

  // The character a code prints as under the national set and character table in
  // force; the 256 answers are kept until one of the two changes.
  std::array<char16_t, 256> char_map{};
  int char_map_intl = -1;
  bool char_map_graphics = false;

  char16_t map_char(uint8_t c, bool* ital) {
    *ital = c >= 0x80 && !graphics_table;
    if (char_map_intl != intl || char_map_graphics != graphics_table) {
      char_map_intl = intl;
      char_map_graphics = graphics_table;
      for (int k = 0; k < 256; ++k) char_map[size_t(k)] = map_char_uncached(uint8_t(k));
    }
    return char_map[c];
  }

  uint32_t attrs_for(uint8_t code, bool ital) const {
    uint32_t a = 0;
    if (bold) a |= prn_bold;
    if (dstrike) a |= prn_double_strike;
    if (underline) a |= prn_underline;
    if (italic || ital) a |= prn_italic;
    if (style & 1) a |= prn_outline;
    if (style & 2) a |= prn_shadow;
    if (wide()) a |= prn_double_width;
    if (dheight) a |= prn_double_height;
    if (script == 1) a |= prn_superscript;
    if (script == 2) a |= prn_subscript;
    if (condensed && hmi == 0 && pitch != 15) a |= prn_condensed;
    if (lq) a |= prn_lq;
    if (strike) a |= prn_strikethrough;
    if (overscore) a |= prn_overscore;
    // The graphics characters print with no style of their own.
    if (graphics_table && is_box_code(code)) a &= ~uint32_t(prn_outline | prn_shadow | prn_italic);
    return a;
  }

  // What every character printed in the same state shares, worked out again when a
  // command or control code (which may change the state) has come since (gen).
  uint64_t gen = 1, ch_gen = 0;
  int64_t ch_w = 0, ch_adv = 0, ch_height = 0, ch_cell = 0;
  uint32_t ch_attrs = 0;  // of a character that is neither a graphics character nor italic by its code

  void char_state() {
    if (ch_gen == gen) return;
    ch_gen = gen;
    ch_w = glyph_width();
    ch_adv = advance();
    ch_attrs = attrs_for(' ', false);
    ch_height = em * (dheight ? 2 : 1);
    if (script) ch_height = ch_height * 2 / 3;
    ch_cell = std::max(line_spacing, U / 60) * (dheight ? 2 : 1);
  }

  void put_char(uint8_t code, bool as_graphic) {
    bool ital = false;
    char16_t u = as_graphic && code < 0x20 ? char16_t(cp437_unicode[code]) : map_char(code, &ital);
    if (u == 0) u = u' ';
    char_state();
    const int64_t w = ch_w;
    const int64_t adv = ch_adv;
    if (x + w > rmargin && x > lmargin) {  // the line is full: the printer starts a new one
      line_feed();
      char_state();
    }
    to_page();
    const uint32_t a = ital || (graphics_table && is_box_code(code)) ? attrs_for(code, ital) : ch_attrs;
    const int64_t h = ch_height;
    const int64_t cell = ch_cell;
    if (page.runs.size() > line_runs) {
      PrnRun& r = page.runs.back();
      if (r.y == y && r.attrs == a && r.advance == adv && r.width == w && r.height == h && r.cell_h == cell &&
          r.x + r.advance * int64_t(r.text.size()) == x) {
        r.text.push_back(u);
        x += adv;
        return;
      }
    }
    PrnRun r;
    r.x = x;
    r.y = y;
    r.advance = adv;
    r.width = w;
    r.height = h;
    r.cell_h = cell;
    r.attrs = a;
    r.text.assign(1, u);
    page.runs.push_back(std::move(r));
    x += adv;
  }

  // A stretch of printable bytes in text mode, the bulk of every stream: the same as
  // text_byte for each of them, with what they share worked out once and their
  // characters appended to the run together. Takes the bytes that print plainly (no
  // italic by their code, no graphics character) while they fit on the line and the
  // print position is on the page; returns how many it took (0: the first byte needs
  // the general path).
  bool plain_code(uint8_t b) const {
    if (b < 0x20 || b == 0x7F) return false;
    return b < 0x80 || (graphics_table && !is_box_code(b));
  }

  size_t text_bytes(const uint8_t* d, size_t n) {
    if (mode != Mode::text || raster_on || n == 0 || !plain_code(d[0]) || y >= page.height) return 0;
    size_t k = 1;
    while (k < n && plain_code(d[k])) ++k;
    char_state();
    const int64_t w = ch_w, adv = ch_adv;
    size_t fit = 0;
    for (int64_t cx = x; fit < k && !(cx + w > rmargin && cx > lmargin); cx += adv) ++fit;
    if (fit == 0) return 0;
    bool ital = false;
    (void)map_char(' ', &ital);  // the table of the national set and character table in force
    const uint32_t a = ch_attrs;
    const int64_t h = ch_height, cell = ch_cell;
    PrnRun* r = nullptr;
    if (page.runs.size() > line_runs) {
      PrnRun& last = page.runs.back();
      if (last.y == y && last.attrs == a && last.advance == adv && last.width == w && last.height == h &&
          last.cell_h == cell && last.x + last.advance * int64_t(last.text.size()) == x)
        r = &last;
    }
    if (r == nullptr) {
      r = &page.runs.emplace_back();
      r->x = x;
      r->y = y;
      r->advance = adv;
      r->width = w;
      r->height = h;
      r->cell_h = cell;
      r->attrs = a;
    }
    const size_t old = r->text.size();
    r->text.resize(old + fit);
    char16_t* out = r->text.data() + old;
    for (size_t i = 0; i < fit; ++i) {
      const char16_t u = char_map[d[i]];
      out[i] = u == 0 ? u' ' : u;
    }
    x += adv * int64_t(fit);
    return fit;
  }

  // =============================== ESC/P commands ===============================

  struct Need {
    size_t len;  // the command is complete at this length, or: look again at this length
    bool done;
  };

  Density density(int m) const { return nine_pin ? density_9pin(m) : density_24pin(m); }

  // Where a laser printer reads a PCL command instead of an ESC/P one.
  bool pcl_start(uint8_t c1, uint8_t c2) const {
    if (!laser) return false;
    switch (c1) {
      case '*':
      case '&': return c2 >= 0x60 && c2 <= 0x7E;
      case '(': return c2 == 's' || (c2 >= '0' && c2 <= '9');
      case ')': return true;
      case '%': return c2 == '-';
      default: return false;
    }
  }

  // A list ended by NUL, by a value not above the one before, or after max values.
  Need nul_list(size_t first, size_t max) {
    const size_t n = cmd.size();
    for (size_t i = first; i < n; ++i) {
      if (cmd[i] == 0 || (i > first && cmd[i] <= cmd[i - 1])) return {i + 1, true};
      if (i + 1 - first >= max) return {i + 1, true};
    }
    return {n + 1, false};
  }

  // How long the command collected in cmd is, by its entry in the command table.
  Need esc_need();
  // Carries out the complete command in cmd by its entry in the command table.
  void exec_esc();
  // The first parameter byte of the command in cmd (0 when it has none).
  uint8_t arg() const { return cmd.size() > 2 ? cmd[2] : 0; }
  // ESC P, M, g: 10, 12 or 15 characters an inch, the fixed pitch off.
  void set_pitch(int cpi) {
    pitch = cpi;
    hmi = 0;
  }
  // ESC K, L, Y, Z: a bit image in the mode ESC ? gave the slot.
  void klyz_image(int slot) { bit_image(klyz[size_t(slot)], getu16(&cmd[2]), cmd.data() + 4); }

  // ESC . c v h m nL nH data: m rows of nL + 256 nH dots, plain (c = 0) or run-length
  // coded (c = 1: a counter byte below 128 gives counter + 1 literal bytes, 128 and above
  // one byte repeated 257 - counter times).
  Need raster_need() {
    const size_t n = cmd.size();
    if (n < 8) return {8, false};
    const size_t total = size_t(cmd[5]) * ((size_t(getu16(&cmd[6])) + 7) / 8);
    if (cmd[2] == 0) return {8 + total, true};
    if (cmd[2] != 1) return {8, true};  // other codings: only the header is known
    if (scan_pos < 8) scan_pos = 8;
    while (size_t(scan_count) < total) {
      if (scan_pos >= n) return {scan_pos + 1, false};
      uint8_t k = cmd[scan_pos];
      size_t step = k < 128 ? size_t(k) + 2 : 2;
      if (scan_pos + step > n) return {scan_pos + step, false};
      scan_count += k < 128 ? int64_t(k) + 1 : 257 - int64_t(k);
      scan_pos += step;
    }
    return {scan_pos, true};
  }

  // ESC & 0 n m, then per character an attribute and its columns: 9-pin printers take
  // one attribute byte and 11 column bytes, 24-pin printers three attribute bytes (left
  // space, width, right space) and width columns of 3 bytes (2 in super/subscript).
  Need userdef_need() {
    const size_t n = cmd.size();
    if (n < 5) return {5, false};
    if (cmd[2] != 0 || cmd[4] < cmd[3]) return {5, true};
    if (scan_pos < 5) {
      scan_pos = 5;
      scan_count = int64_t(cmd[4]) - cmd[3] + 1;
    }
    while (scan_count > 0) {
      size_t len;
      if (nine_pin) {
        len = 12;
      } else {
        if (scan_pos + 3 > n) return {scan_pos + 3, false};
        len = 3 + size_t(cmd[scan_pos + 1]) * (script ? 2 : 3);
      }
      if (scan_pos + len > n) return {scan_pos + len, false};
      scan_pos += len;
      --scan_count;
    }
    return {scan_pos, true};
  }

  void esc_byte(uint8_t b) {
    cmd.push_back(b);
    if (cmd.size() == 2 && b == ESC) {  // ESC ESC: the first one came to nothing
      cmd.resize(1);
      return;
    }
    if (cmd.size() == 2 && laser && (b == '*' || b == '&' || b == '(' || b == ')' || b == '%')) return;
    if (cmd.size() == 3 && pcl_start(cmd[1], cmd[2])) {
      start_pcl(cmd[1], cmd[2]);
      return;
    }
    if (cmd.size() == 2 && laser && b == 'E') {  // the PCL reset
      mode = Mode::text;
      pcl_reset();
      return;
    }
    Need need = esc_need();
    while (!need.done && cmd.size() >= need.len) need = esc_need();
    if (need.len > kCmdCap) {
      // Counts no real stream uses: the rest of the command is passed over unread.
      mode = need.done && need.len > cmd.size() ? Mode::skip : Mode::text;
      skip_left = need.len - cmd.size();
      cmd.clear();
      return;
    }
    if (!need.done || cmd.size() < need.len) return;
    mode = Mode::text;
    if (raster_on) end_raster(false);
    exec_esc();
  }

  void master_select(uint8_t n) {
    pitch = (n & 1) ? 12 : 10;
    hmi = 0;
    condensed = n & 4;
    bold = n & 8;
    dstrike = n & 16;
    dwidth = n & 32;
    italic = n & 64;
    underline = n & 128;
  }

  // ESC ( c nL nH data: the ESC/P2 commands with a byte count.
  void extended() {
    const std::vector<uint8_t>& c = cmd;
    const size_t len = getu16(&c[3]);
    const uint8_t* d = c.data() + 5;
    const int64_t u360 = unit ? unit : U / 360;
    switch (c[2]) {
      case 'U':
        if (len == 1 && d[0] > 0) unit = int64_t(d[0]) * (U / 3600);
        if (len == 5 && d[0] > 0) {
          int64_t base = getu16(d + 3);
          if (base > 0 && (U * d[0]) % base == 0) unit = U * d[0] / base;
        }
        return;
      case 'C':
        if (len == 2) set_page_length(int64_t(getu16(d)) * u360);
        if (len == 4) set_page_length(int64_t(d[0] | (d[1] << 8) | (d[2] << 16)) * u360);
        return;
      case 'V':  // absolute, within the page
        if (len == 2) {
          int64_t to = int64_t(getu16(d)) * u360;
          if (to >= page.height) return;
          line_printed();
          y = to;
        }
        return;
      case 'v':  // relative; no further than one page length at a time
        if (len == 2) {
          int64_t dv = int64_t(get16(d)) * u360;
          if (dv >= page.height) return;
          line_printed();
          if (dv >= 0) {
            move_down(dv);
          } else {
            y = std::max<int64_t>(0, y + dv);
          }
        }
        return;
      case '-':
        if (len == 3 && d[0] == 1) {
          bool on = d[2] != 0;
          if (d[1] == 1) underline = on;
          if (d[1] == 2) strike = on;
          if (d[1] == 3) overscore = on;
        }
        return;
      case '^':  // the data print as characters, control codes included
        for (size_t i = 0; i < len; ++i) put_char(d[i], true);
        return;
      default: return;  // page format, character tables, graphics mode: nothing to lay out
    }
  }

  // =============================== bit images ===============================

  // Adds an image of cols x rows dots at the print position; get(col, row) tells a dot.
  // Dots right of the right margin are dropped. The print position moves past it.
  template <class Get>
  void add_image(int hdpi, int vdpi, int cols, int rows, Get get) {
    to_page();
    PrnImage im;
    im.x = x;
    im.y = y;
    im.dot_w = U / hdpi;
    im.dot_h = U / vdpi;
    int64_t room = (rmargin - x) / im.dot_w;
    im.cols = int(std::clamp<int64_t>(room, 0, cols));
    im.rows = rows;
    im.stride = (im.cols + 7) / 8;
    im.bits.assign(size_t(im.stride) * size_t(rows), 0);
    bool any = false;
    for (int r = 0; r < rows; ++r) {
      uint8_t* row = im.bits.data() + size_t(r) * size_t(im.stride);
      for (int col = 0; col < im.cols; ++col) {
        if (get(col, r)) {
          row[col >> 3] = uint8_t(row[col >> 3] | (0x80 >> (col & 7)));
          any = true;
        }
      }
    }
    x = std::min(x + int64_t(cols) * im.dot_w, std::max(x, rmargin));
    if (any) page.images.push_back(std::move(im));
  }

  // ESC * m n, ESC K L Y Z: columns of 1, 3 or 6 bytes, top pin in bit 7 of the first.
  void bit_image(int m, int cols, const uint8_t* data) {
    Density d = density(m);
    if (d.hdpi == 0 || cols == 0) return;
    const int bytes = d.bytes;
    add_image(d.hdpi, d.vdpi, cols, 8 * bytes, [&](int col, int r) {
      uint8_t v = data[size_t(col) * size_t(bytes) + size_t(r / 8)];
      return (v >> (7 - (r & 7))) & 1;
    });
  }

  // ESC ^ m n: 9-pin columns of two bytes, the ninth pin in bit 7 of the second.
  void nine_dot_image(int m, int cols, const uint8_t* data) {
    if (!nine_pin || m > 1 || cols == 0) return;
    add_image(m == 0 ? 60 : 120, 72, cols, 9, [&](int col, int r) {
      uint8_t v = data[size_t(col) * 2 + (r < 8 ? 0 : 1)];
      return r < 8 ? (v >> (7 - r)) & 1 : (v >> 7) & 1;
    });
  }

  // ESC . c v h m n: rows of dots, the dot pitch in 1/3600 inch.
  void raster_image() {
    const std::vector<uint8_t>& c = cmd;
    const int v = c[3], h = c[4], rows = c[5], cols = getu16(&c[6]);
    if ((c[2] != 0 && c[2] != 1) || v == 0 || h == 0 || rows == 0 || cols == 0) return;
    const size_t stride = (size_t(cols) + 7) / 8;
    std::vector<uint8_t> plain;
    if (c[2] == 0) {
      plain.assign(c.begin() + 8, c.end());
    } else {
      for (size_t i = 8; i < c.size() && plain.size() < stride * size_t(rows);) {
        uint8_t k = c[i];
        if (k < 128) {
          for (size_t j = 0; j <= k && i + 1 + j < c.size(); ++j) plain.push_back(c[i + 1 + j]);
          i += size_t(k) + 2;
        } else {
          if (i + 1 < c.size()) plain.insert(plain.end(), size_t(257 - k), c[i + 1]);
          i += 2;
        }
      }
    }
    plain.resize(stride * size_t(rows), 0);
    // Dot pitches of 1/3600 inch steps are whole units: 10800 / 3600 = 3.
    const int64_t dot_w = int64_t(h) * 3, dot_h = int64_t(v) * 3;
    to_page();
    PrnImage im;
    im.x = x;
    im.y = y;
    im.dot_w = dot_w;
    im.dot_h = dot_h;
    im.cols = int(std::clamp<int64_t>((rmargin - x) / dot_w, 0, cols));
    im.rows = rows;
    im.stride = (im.cols + 7) / 8;
    im.bits.assign(size_t(im.stride) * size_t(rows), 0);
    bool any = false;
    for (int r = 0; r < rows; ++r)
      for (int b = 0; b < im.stride; ++b) {
        uint8_t v8 = plain[size_t(r) * stride + size_t(b)];
        if (b == im.stride - 1 && (im.cols & 7)) v8 = uint8_t(v8 & (0xFF << (8 - (im.cols & 7))));
        im.bits[size_t(r) * size_t(im.stride) + size_t(b)] = v8;
        any = any || v8;
      }
    x = std::min(x + int64_t(cols) * dot_w, std::max(x, rmargin));
    if (any) page.images.push_back(std::move(im));
  }

  // =============================== PCL ===============================

  void start_pcl(uint8_t p, uint8_t second) {
    mode = Mode::pcl;
    pcl = PclParse{};
    pcl.p = p;
    cmd.clear();
    pcl_byte(second);
  }

  void pcl_value_reset() {
    pcl.sign = pcl.neg = pcl.digits = pcl.frac = false;
    pcl.value = 0;
    pcl.scale = 1;
  }

  // A byte that does not belong to the sequence ends it and is read again.
  void pcl_abort(uint8_t b) {
    mode = Mode::text;
    feed(b);
  }

  void pcl_byte(uint8_t b) {
    if (pcl.need_group) {
      pcl.need_group = false;
      if (b >= 0x60 && b <= 0x7E) {
        pcl.g = b;
        return;
      }
      if (pcl.p != '(' && pcl.p != ')' && pcl.p != '%') {
        pcl_abort(b);
        return;
      }
    }
    if (b == '+' || b == '-') {
      if (pcl.sign || pcl.digits) {
        pcl_abort(b);
        return;
      }
      pcl.sign = true;
      pcl.neg = b == '-';
      return;
    }
    if (b >= '0' && b <= '9') {
      pcl.digits = true;
      if (pcl.frac) {
        pcl.scale /= 10;
        pcl.value += (b - '0') * pcl.scale;
      } else if (pcl.value < 1e12) {
        pcl.value = pcl.value * 10 + (b - '0');
      }
      return;
    }
    if (b == '.') {
      if (pcl.frac) {
        pcl_abort(b);
        return;
      }
      pcl.frac = true;
      return;
    }
    if (b >= 0x40 && b <= 0x5E) {
      pcl_param(b, true);
      return;
    }
    if (b >= 0x60 && b <= 0x7E) {
      pcl_param(uint8_t(b - 0x20), false);
      return;
    }
    pcl_abort(b);
  }

  double pcl_val() const { return pcl.neg ? -pcl.value : pcl.value; }

  void pcl_param(uint8_t param, bool ends) {
    pcl.param = param;
    pcl.ends = ends;
    if (pcl_takes_data()) {
      double v = pcl_val();
      size_t count = v <= 0 ? 0 : v >= 4e9 ? size_t(4e9) : size_t(v);
      pcl_data.clear();
      if (count > 0) {
        mode = Mode::pcl_data;
        pcl_data_left = count;
        return;
      }
    }
    exec_pcl();
    pcl_next();
  }

  void pcl_data_done() {
    exec_pcl();
    pcl_data.clear();
    mode = Mode::pcl;
    pcl_next();
  }

  void pcl_next() {
    if (pcl.ends) {
      if (mode == Mode::pcl) mode = Mode::text;
      return;
    }
    mode = Mode::pcl;
    pcl_value_reset();
  }

  // Whether the command in pcl is followed by data bytes its value counts.
  bool pcl_takes_data() const;
  // Carries out the command in pcl by its entry in the command table.
  void exec_pcl();

  // A cursor position of the PCL commands: the cursor stays on the logical page.
  static int64_t pcl_pos(int64_t from, double v, double unit_size, int64_t max) {
    double to = double(from) + v * unit_size;
    if (to <= 0) return 0;
    if (to >= double(max)) return max;
    return int64_t(to);
  }

  void pcl_page_size(int code) {
    int64_t w = 0, h = 0;
    switch (code) {
      case 1: w = 7 * U + U / 4; h = 10 * U + U / 2; break;  // executive
      case 2: w = 8 * U + U / 2; h = 11 * U; break;          // letter
      case 3: w = 8 * U + U / 2; h = 14 * U; break;          // legal
      case 26: w = kPaperWidth; h = kA4Height; break;        // A4
      default: return;
    }
    if (!page.blank()) {
      end_page(true);
      y = 0;
    }
    page_len = h;
    page_wid = w;
    page.width = w;
    page.height = h;
  }

  int64_t raster_dot() const { return U / raster_dpi; }

  void start_raster(bool at_cursor) {
    raster_on = true;
    raster_left = at_cursor ? x : 0;
    raster_top = y;
    seed.clear();
    raster_rows.clear();
  }

  // Rows received so far go onto the page as one image.
  void flush_raster() {
    if (raster_rows.empty()) return;
    size_t width = 0;
    for (const auto& r : raster_rows) width = std::max(width, r.size());
    if (width > 0) {
      PrnImage im;
      im.x = raster_left;
      im.y = raster_top;
      im.dot_w = im.dot_h = raster_dot();
      im.cols = int(width * 8);
      im.rows = int(raster_rows.size());
      im.stride = int(width);
      im.bits.assign(width * raster_rows.size(), 0);
      for (size_t r = 0; r < raster_rows.size(); ++r)
        std::copy(raster_rows[r].begin(), raster_rows[r].end(), im.bits.begin() + ptrdiff_t(r * width));
      page.images.push_back(std::move(im));
    }
    raster_top += int64_t(raster_rows.size()) * raster_dot();
    raster_rows.clear();
  }

  void end_raster(bool version_c) {
    if (raster_on) {
      flush_raster();
      raster_on = false;
      x = raster_left;
      y = raster_top;
    }
    if (version_c) {
      compression = 0;
      raster_left = 0;
    }
  }

  void raster_skip(double rows) {
    if (!raster_on) start_raster(false);
    flush_raster();
    int64_t n = rows > 1e6 ? 1000000 : int64_t(rows);
    raster_top += n * raster_dot();
    seed.assign(seed.size(), 0);
  }

  // One row of ESC * b # W in the current compression: 0 plain, 1 run-length pairs,
  // 2 TIFF packbits, 3 delta row against the seed row (the row before).
  void raster_row() {
    if (!raster_on) start_raster(false);  // a row without a start: the last start values hold
    const std::vector<uint8_t>& d = pcl_data;
    const size_t limit = size_t(raster_width > 0 ? (raster_width + 7) / 8 : (kMaxPageWidth / raster_dot() + 7) / 8);
    std::vector<uint8_t> row;
    switch (compression) {
      case 0: row.assign(d.begin(), d.begin() + ptrdiff_t(std::min(d.size(), limit))); break;
      case 1:
        for (size_t i = 0; i + 1 < d.size() && row.size() < limit; i += 2)
          row.insert(row.end(), std::min(size_t(d[i]) + 1, limit - row.size()), d[i + 1]);
        break;
      case 2:
        for (size_t i = 0; i < d.size() && row.size() < limit;) {
          int k = int8_t(d[i]);
          if (k >= 0) {
            for (size_t j = 0; j <= size_t(k) && i + 1 + j < d.size() && row.size() < limit; ++j)
              row.push_back(d[i + 1 + j]);
            i += size_t(k) + 2;
          } else if (k != -128) {
            if (i + 1 < d.size()) row.insert(row.end(), std::min(size_t(1 - k), limit - row.size()), d[i + 1]);
            i += 2;
          } else {
            i += 1;
          }
        }
        break;
      case 3: {
        row = seed;
        size_t pos = 0;
        for (size_t i = 0; i < d.size();) {
          uint8_t cb = d[i++];
          size_t count = size_t(cb >> 5) + 1;
          size_t off = cb & 0x1F;
          if (off == 31) {
            while (i < d.size()) {
              uint8_t e = d[i++];
              off += e;
              if (e != 255) break;
            }
          }
          pos += off;
          for (size_t j = 0; j < count && i < d.size(); ++j, ++i, ++pos) {
            if (pos >= limit) continue;
            if (row.size() <= pos) row.resize(pos + 1, 0);
            row[pos] = d[i];
          }
        }
        break;
      }
      default: break;  // other codings: the row stays blank
    }
    if (raster_width > 0 && row.size() * 8 > size_t(raster_width) && !row.empty()) {
      row.resize((size_t(raster_width) + 7) / 8);
      if (raster_width & 7) row.back() = uint8_t(row.back() & (0xFF << (8 - (raster_width & 7))));
    }
    seed = row;
    // Rows below the page end are clipped, as the logical page clips them.
    int64_t row_y = raster_top + int64_t(raster_rows.size()) * raster_dot();
    if (row_y + raster_dot() > page.height) {
      flush_raster();
      raster_top += raster_dot();
      y = raster_top;
      return;
    }
    while (!row.empty() && row.back() == 0) row.pop_back();
    raster_rows.push_back(std::move(row));
    y = raster_top + int64_t(raster_rows.size()) * raster_dot();
    if (int(raster_rows.size()) >= kRasterBlockRows) flush_raster();
  }

  // =============================== end ===============================

  void finish() {
    mode = Mode::text;
    cmd.clear();
    pcl_data.clear();
    end_raster(false);
    if (!page.blank() || pages_out == 0) end_page(true);
    // What crossed the last page's edge gets a page of its own.
    while (!page.blank()) end_page(true);
  }
};

// =============================== the ESC/P command table ===============================

namespace {

using Impl = PrnInterpreter::Impl;

// How the length of an ESC command is read from its first bytes.
enum class EscLen : uint8_t {
  fixed,     // n bytes, ESC and the code included
  form,      // ESC C n, or ESC C NUL n
  image,     // ESC K/L/Y/Z nL nH data: columns of the mode ESC ? gave slot n
  image_m,   // ESC * m nL nH data
  nine_dot,  // ESC ^ m nL nH data: two bytes a column
  counted,   // ESC ( c nL nH data: nL + 256 nH bytes of data
  raster,    // ESC . c v h m nL nH data
  list,      // values from byte n on, ended by NUL, by a value not above the one before, or after max
  userdef,   // ESC & 0 n m, then the characters
};

// One ESC command: its code, how its length is read, and what it does with the first
// parameter byte n at hand; no action: the preview prints the same without it (print
// direction and speed, paper-out detection, colour, typefaces, justification,
// downloaded characters and proportional spacing: the printer's own characters,
// left-aligned, monospaced, in one typeface).
struct EscCommand {
  uint8_t code;
  EscLen len;
  uint8_t n;    // fixed: bytes of the command; image: the slot of ESC ?; list: index of the first value
  uint8_t max;  // list: values at most
  void (*run)(Impl& p, uint8_t n);
};

constexpr EscCommand kEscCommands[] = {
    // code  length            n   max  action
    {'@', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.reset(); }},
    {'P', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.set_pitch(10); }},
    {'M', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.set_pitch(12); }},
    {'g', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.set_pitch(15); }},
    {0x0F, EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.condensed = true; }},
    {0x0E, EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.dwidth_line = true; }},
    {'E', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.bold = true; }},
    {'F', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.bold = false; }},
    {'G', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.dstrike = true; }},
    {'H', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.dstrike = false; }},
    {'4', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.italic = true; }},
    {'5', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.italic = false; }},
    {'T', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.script = 0; }},
    {'0', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.line_spacing = U / 8; }},
    {'1', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.line_spacing = 7 * (U / 72); }},
    {'2', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.line_spacing = U / 6; }},
    {'6', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.upper_printable = true; }},
    {'7', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.upper_printable = false; }},
    {'O', EscLen::fixed, 2, 0, [](Impl& p, uint8_t) { p.skip_perf = 0; }},
    {'8', EscLen::fixed, 2, 0, nullptr},  // paper-out detection off
    {'9', EscLen::fixed, 2, 0, nullptr},  // paper-out detection on
    {'<', EscLen::fixed, 2, 0, nullptr},  // one line to the left
    {'#', EscLen::fixed, 2, 0, nullptr},  // MSB control off
    {'=', EscLen::fixed, 2, 0, nullptr},  // MSB 0
    {'>', EscLen::fixed, 2, 0, nullptr},  // MSB 1
    {'S', EscLen::fixed, 3, 0, [](Impl& p, uint8_t n) { p.script = (n & 1) ? 2 : 1; }},
    {'-', EscLen::fixed, 3, 0, [](Impl& p, uint8_t n) { p.underline = n & 1; }},
    {'W', EscLen::fixed, 3, 0, [](Impl& p, uint8_t n) { p.dwidth = n & 1; }},
    {'w', EscLen::fixed, 3, 0, [](Impl& p, uint8_t n) { p.dheight = n & 1; }},
    {'x', EscLen::fixed, 3, 0, [](Impl& p, uint8_t n) { p.lq = n & 1; }},
    {'q', EscLen::fixed, 3, 0, [](Impl& p, uint8_t n) { if ((n & 0x0F) <= 3) p.style = n & 3; }},
    {'!', EscLen::fixed, 3, 0, [](Impl& p, uint8_t n) { p.master_select(n); }},
    {' ', EscLen::fixed, 3, 0,
     [](Impl& p, uint8_t n) { p.extra = int64_t(n) * ((p.nine_pin || !p.lq) ? U / 120 : U / 180); }},
    {'3', EscLen::fixed, 3, 0, [](Impl& p, uint8_t n) { p.line_spacing = int64_t(n) * p.unit_j(); }},
    {'A', EscLen::fixed, 3, 0,
     [](Impl& p, uint8_t n) { p.line_spacing = int64_t(n) * (p.nine_pin ? U / 72 : U / 60); }},
    {'+', EscLen::fixed, 3, 0, [](Impl& p, uint8_t n) { p.line_spacing = int64_t(n) * (U / 360); }},
    {'J', EscLen::fixed, 3, 0,
     [](Impl& p, uint8_t n) {
       p.line_printed();
       p.move_down(int64_t(n) * p.unit_j());
     }},
    {'j', EscLen::fixed, 3, 0,
     [](Impl& p, uint8_t n) {
       p.line_printed();
       p.y = std::max<int64_t>(0, p.y - int64_t(n) * p.unit_j());
     }},
    {'N', EscLen::fixed, 3, 0,
     [](Impl& p, uint8_t n) {
       if (n >= 1 && n <= 127) p.skip_perf = int64_t(n) * p.line_spacing;
     }},
    {'l', EscLen::fixed, 3, 0,
     [](Impl& p, uint8_t n) {
       const int64_t to = int64_t(n) * p.column();
       if (to + kPitch10 * 2 <= p.rmargin) p.lmargin = to;
       if (p.x < p.lmargin) p.x = p.lmargin;
     }},
    {'Q', EscLen::fixed, 3, 0,
     [](Impl& p, uint8_t n) {
       const int64_t to = int64_t(n) * p.column();
       if (to >= p.lmargin + kPitch10 * 2 && to <= kCarriage) p.rmargin = to;
     }},
    {'t', EscLen::fixed, 3, 0, [](Impl& p, uint8_t n) { p.graphics_table = !(n == 0 || n == '0'); }},
    {'R', EscLen::fixed, 3, 0, [](Impl& p, uint8_t n) { p.intl = n < kIntlSets.size() ? n : 0; }},
    {'p', EscLen::fixed, 3, 0, nullptr},   // proportional spacing
    {'U', EscLen::fixed, 3, 0, nullptr},   // print direction
    {'k', EscLen::fixed, 3, 0, nullptr},   // typeface family
    {'a', EscLen::fixed, 3, 0, nullptr},   // justification
    {'s', EscLen::fixed, 3, 0, nullptr},   // print speed
    {'I', EscLen::fixed, 3, 0, nullptr},   // control codes printable
    {'m', EscLen::fixed, 3, 0, nullptr},   // graphics characters of the upper half
    {'r', EscLen::fixed, 3, 0, nullptr},   // colour
    {'/', EscLen::fixed, 3, 0, nullptr},   // vertical tab channel
    {'%', EscLen::fixed, 3, 0, nullptr},   // downloaded characters on or off
    {'i', EscLen::fixed, 3, 0, nullptr},   // immediate printing
    {0x19, EscLen::fixed, 3, 0, nullptr},  // cut-sheet feeder
    {'C', EscLen::form, 0, 0,
     [](Impl& p, uint8_t n) {
       if (n != 0) {
         p.set_page_length(int64_t(n) * p.line_spacing);
       } else if (p.cmd[3] >= 1 && p.cmd[3] <= 22) {
         p.set_page_length(int64_t(p.cmd[3]) * U);
       }
     }},
    {'$', EscLen::fixed, 4, 0,
     [](Impl& p, uint8_t) {
       const int64_t to = p.lmargin + int64_t(getu16(&p.cmd[2])) * (p.unit ? p.unit : U / 60);
       if (to <= p.rmargin) p.x = to;
     }},
    {'\\', EscLen::fixed, 4, 0,
     [](Impl& p, uint8_t) {
       const int64_t d = get16(&p.cmd[2]);
       const int64_t to = p.x + d * (p.unit ? p.unit : (p.nine_pin || !p.lq) ? U / 120 : U / 180);
       if (to >= p.lmargin && to <= p.rmargin) p.x = to;
     }},
    {'c', EscLen::fixed, 4, 0,
     [](Impl& p, uint8_t) {
       const int64_t v = getu16(&p.cmd[2]);
       if (v > 0 && v <= 1080) p.hmi = v * (U / 360);
     }},
    {'?', EscLen::fixed, 4, 0,
     [](Impl& p, uint8_t n) {
       const int slot = n == 'K' ? 0 : n == 'L' ? 1 : n == 'Y' ? 2 : n == 'Z' ? 3 : -1;
       if (slot >= 0 && p.density(p.cmd[3]).hdpi > 0) p.klyz[size_t(slot)] = p.cmd[3];
     }},
    {'e', EscLen::fixed, 4, 0,  // tab increments
     [](Impl& p, uint8_t n) {
       const uint8_t step = p.cmd[3];
       if (step == 0) return;
       if (n == 0) {
         p.htabs.clear();
         for (int64_t t = step; t <= 255 && p.htabs.size() < 32; t += step) p.htabs.push_back(t * p.column());
       } else if (n == 1) {
         p.vtabs.clear();
         for (int64_t t = step; t <= 255 && p.vtabs.size() < 16; t += step) p.vtabs.push_back(t * p.line_spacing);
       }
     }},
    {'f', EscLen::fixed, 4, 0,  // skip columns or lines
     [](Impl& p, uint8_t n) {
       if (n == 0) {
         p.x = std::min(p.x + int64_t(p.cmd[3]) * p.advance(), p.rmargin);
       } else if (n == 1) {
         for (int i = 0; i < p.cmd[3]; ++i) p.line_feed();
       }
     }},
    {'X', EscLen::fixed, 5, 0,
     [](Impl& p, uint8_t n) {
       if (n >= 5) p.hmi = int64_t(n) * (U / 360);
       const int64_t pts = getu16(&p.cmd[3]);
       if (pts > 0 && pts <= 255) p.em = pts * (U / 144);
     }},
    {':', EscLen::fixed, 5, 0, nullptr},  // copy the ROM characters
    {'K', EscLen::image, 0, 0, [](Impl& p, uint8_t) { p.klyz_image(0); }},
    {'L', EscLen::image, 1, 0, [](Impl& p, uint8_t) { p.klyz_image(1); }},
    {'Y', EscLen::image, 2, 0, [](Impl& p, uint8_t) { p.klyz_image(2); }},
    {'Z', EscLen::image, 3, 0, [](Impl& p, uint8_t) { p.klyz_image(3); }},
    {'*', EscLen::image_m, 0, 0, [](Impl& p, uint8_t n) { p.bit_image(n, getu16(&p.cmd[3]), p.cmd.data() + 5); }},
    {'^', EscLen::nine_dot, 0, 0,
     [](Impl& p, uint8_t n) { p.nine_dot_image(n, getu16(&p.cmd[3]), p.cmd.data() + 5); }},
    {'(', EscLen::counted, 0, 0, [](Impl& p, uint8_t) { p.extended(); }},
    {'.', EscLen::raster, 0, 0, [](Impl& p, uint8_t) { p.raster_image(); }},
    {'D', EscLen::list, 2, 32,
     [](Impl& p, uint8_t) {
       const std::vector<uint8_t>& c = p.cmd;
       p.htabs.clear();
       for (size_t i = 2; i < c.size() && c[i] != 0 && (i == 2 || c[i] > c[i - 1]); ++i)
         p.htabs.push_back(int64_t(c[i]) * p.column());
     }},
    {'B', EscLen::list, 2, 16,
     [](Impl& p, uint8_t) {
       const std::vector<uint8_t>& c = p.cmd;
       p.vtabs.clear();
       for (size_t i = 2; i < c.size() && c[i] != 0 && (i == 2 || c[i] > c[i - 1]); ++i)
         p.vtabs.push_back(int64_t(c[i]) * p.line_spacing);
     }},
    {'b', EscLen::list, 3, 16, nullptr},  // vertical tabs of a channel
    {'&', EscLen::userdef, 0, 0, nullptr},
};

// The entry of each command code; kNone for a code the printer does not know (it
// ignores ESC and the code).
constexpr uint8_t kNone = 0xFF;
constexpr std::array<uint8_t, 256> kEscIndex = [] {
  std::array<uint8_t, 256> a{};
  a.fill(kNone);
  for (size_t i = 0; i < std::size(kEscCommands); ++i) a[kEscCommands[i].code] = uint8_t(i);
  return a;
}();
static_assert(std::size(kEscCommands) < kNone);
static_assert([] {
  for (size_t i = 0; i < std::size(kEscCommands); ++i)
    if (kEscIndex[kEscCommands[i].code] != i) return false;  // a code twice
  return true;
}(), "every command code has one entry");

const EscCommand* esc_command(uint8_t code) {
  const uint8_t i = kEscIndex[code];
  return i == kNone ? nullptr : &kEscCommands[i];
}

}  // namespace

PrnInterpreter::Impl::Need PrnInterpreter::Impl::esc_need() {
  const size_t n = cmd.size();
  const EscCommand* e = esc_command(cmd[1]);
  if (e == nullptr) return {2, true};
  switch (e->len) {
    case EscLen::fixed: return {e->n, true};
    case EscLen::form:
      if (n < 3) return {3, false};
      return {cmd[2] == 0 ? size_t(4) : size_t(3), true};
    case EscLen::image:
      if (n < 4) return {4, false};
      return {4 + size_t(getu16(&cmd[2])) * size_t(density(klyz[e->n]).bytes), true};
    case EscLen::image_m:
      if (n < 5) return {5, false};
      return {5 + size_t(getu16(&cmd[3])) * size_t(density(cmd[2]).bytes), true};
    case EscLen::nine_dot:
      if (n < 5) return {5, false};
      return {5 + 2 * size_t(getu16(&cmd[3])), true};
    case EscLen::counted:
      if (n < 5) return {5, false};
      return {5 + size_t(getu16(&cmd[3])), true};
    case EscLen::raster: return raster_need();
    case EscLen::list: return nul_list(e->n, e->max);
    case EscLen::userdef: return userdef_need();
  }
  return {2, true};
}

void PrnInterpreter::Impl::exec_esc() {
  const EscCommand* e = esc_command(cmd[1]);
  if (e != nullptr && e->run != nullptr) e->run(*this, arg());
}

// =============================== the PCL command table ===============================

namespace {

// A PCL command's value: a number, or the count of the data bytes that follow it.
enum class PclArg : uint8_t { value, data };

// One PCL command: parameterized and group character, its parameter character (upper
// case; 0 stands for every parameter of the group not listed), how its value is taken,
// whether it belongs inside a raster block (any other command ends the block), and
// what it does with the value v (no action: read whole, nothing changes on paper).
struct PclCommand {
  uint8_t p, g, k;
  PclArg arg;
  bool in_raster;
  void (*run)(Impl& p, double v);
};

// The value as a whole number, held within +-10^9.
int pcl_int(double v) { return v > 1e9 ? 1000000000 : v < -1e9 ? -1000000000 : int(v); }

constexpr PclCommand kPclCommands[] = {
    // p    g    k    value          raster  action
    {'*', 't', 'R', PclArg::value, false, [](Impl& p, double v) { p.raster_dpi = pcl_resolution(v); }},
    {'*', 'r', 'A', PclArg::value, false, [](Impl& p, double v) { p.start_raster(v >= 1); }},
    {'*', 'r', 'B', PclArg::value, false, [](Impl& p, double) { p.end_raster(false); }},
    {'*', 'r', 'C', PclArg::value, false, [](Impl& p, double) { p.end_raster(true); }},
    {'*', 'r', 'S', PclArg::value, false,
     [](Impl& p, double v) { p.raster_width = v > 0 && v < 1e6 ? pcl_int(v) : 0; }},
    {'*', 'b', 'M', PclArg::value, true,
     [](Impl& p, double v) { p.compression = v >= 0 && v < 1e6 ? pcl_int(v) : 0; }},
    {'*', 'b', 'W', PclArg::data, true, [](Impl& p, double) { p.raster_row(); }},
    {'*', 'b', 'Y', PclArg::value, true,
     [](Impl& p, double v) {
       if (v > 0) p.raster_skip(v);
     }},
    {'*', 'p', 'X', PclArg::value, false,
     [](Impl& p, double v) { p.x = Impl::pcl_pos(p.pcl.sign ? p.x : 0, v, double(p.pcl_unit), kMaxPageWidth); }},
    {'*', 'p', 'Y', PclArg::value, false,
     [](Impl& p, double v) { p.y = Impl::pcl_pos(p.pcl.sign ? p.y : 0, v, double(p.pcl_unit), p.page.height - 1); }},
    {'&', 'a', 'H', PclArg::value, false,
     [](Impl& p, double v) { p.x = Impl::pcl_pos(p.pcl.sign ? p.x : 0, v, double(U / 720), kMaxPageWidth); }},
    {'&', 'a', 'V', PclArg::value, false,
     [](Impl& p, double v) { p.y = Impl::pcl_pos(p.pcl.sign ? p.y : 0, v, double(U / 720), p.page.height - 1); }},
    {'&', 'a', 'C', PclArg::value, false,
     [](Impl& p, double v) { p.x = Impl::pcl_pos(p.pcl.sign ? p.x : 0, v, double(p.column()), kMaxPageWidth); }},
    {'&', 'a', 'R', PclArg::value, false,
     [](Impl& p, double v) {
       p.y = Impl::pcl_pos(p.pcl.sign ? p.y : 0, v, double(p.line_spacing), p.page.height - 1);
     }},
    {'&', 'l', 'A', PclArg::value, false, [](Impl& p, double v) { p.pcl_page_size(pcl_int(v)); }},
    {'&', 'l', 'D', PclArg::value, false,
     [](Impl& p, double v) {
       if (v > 0 && v <= 48) p.line_spacing = int64_t(double(U) / v);
     }},
    {'&', 'l', 'H', PclArg::value, false,
     [](Impl& p, double v) {
       if (v == 0 && !p.page.blank()) {
         p.end_page(true);
         p.y = 0;
       }
     }},
    {'&', 'd', 'D', PclArg::value, false, [](Impl& p, double) { p.underline = true; }},
    {'&', 'd', 0, PclArg::value, false, [](Impl& p, double) { p.underline = false; }},
    {'&', 'k', 'H', PclArg::value, false,
     [](Impl& p, double v) {
       if (v > 0 && v <= 1200) p.hmi = int64_t(v * double(U / 120));
     }},
    {'&', 'k', 'S', PclArg::value, false,
     [](Impl& p, double v) {
       p.hmi = 0;
       p.pitch = pcl_int(v) == 4 ? 12 : 10;
       p.condensed = pcl_int(v) == 2;
     }},
    {'&', 'u', 'D', PclArg::value, false,
     [](Impl& p, double v) {
       if (v >= 1 && int64_t(v) <= U && U % int64_t(v) == 0) p.pcl_unit = U / int64_t(v);
     }},
    {'&', 'p', 'X', PclArg::data, false, nullptr},  // transparent print data
    {'(', 's', 'B', PclArg::value, false, [](Impl& p, double v) { p.bold = v >= 1; }},
    {'(', 's', 'S', PclArg::value, false, [](Impl& p, double v) { p.italic = pcl_int(v) & 1; }},
    {'(', 's', 'H', PclArg::value, false,
     [](Impl& p, double v) {
       if (v >= 1 && v <= 100) p.hmi = int64_t(double(U) / v);
     }},
    {'(', 's', 'V', PclArg::value, false,
     [](Impl& p, double v) {
       if (v >= 2 && v <= 100) p.em = int64_t(v * double(U) / 72);
     }},
};

// The entry of a command, or nullptr: symbol sets, fonts, macros, job control and the
// like are read whole (a W parameter with its data) and change nothing on paper.
const PclCommand* pcl_command(uint8_t p, uint8_t g, uint8_t k) {
  const PclCommand* group = nullptr;
  for (const PclCommand& c : kPclCommands) {
    if (c.p != p || c.g != g) continue;
    if (c.k == k) return &c;
    if (c.k == 0) group = &c;
  }
  return group;
}

}  // namespace

bool PrnInterpreter::Impl::pcl_takes_data() const {
  // A W parameter always counts data, also in a command of no entry.
  if (pcl.param == 'W') return true;
  const PclCommand* c = pcl_command(pcl.p, pcl.g, pcl.param);
  return c != nullptr && c->arg == PclArg::data;
}

void PrnInterpreter::Impl::exec_pcl() {
  const PclCommand* c = pcl_command(pcl.p, pcl.g, pcl.param);
  if (raster_on && (c == nullptr || !c->in_raster)) end_raster(false);
  if (c != nullptr && c->run != nullptr) c->run(*this, pcl_val());
}

PrnInterpreter::PrnInterpreter(int type, PrnPageSink sink, PrnPaper paper)
    : impl_(std::make_unique<Impl>(type, std::move(sink), paper)) {}
PrnInterpreter::~PrnInterpreter() = default;

void PrnInterpreter::feed(const uint8_t* data, size_t n) noexcept {
  for (size_t i = 0; i < n;) {
    if (const size_t k = impl_->text_bytes(data + i, n - i); k > 0) {
      i += k;
      continue;
    }
    impl_->feed(data[i]);
    ++i;
  }
}
void PrnInterpreter::feed(std::string_view bytes) noexcept {
  feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
void PrnInterpreter::feed(uint8_t byte) noexcept { impl_->feed(byte); }
void PrnInterpreter::finish() noexcept { impl_->finish(); }
void PrnInterpreter::label_rows(int64_t first, int64_t pitch) noexcept { impl_->label_rows(first, pitch); }
int PrnInterpreter::type() const noexcept { return impl_->type; }
int PrnInterpreter::pages_out() const noexcept { return impl_->pages_out; }

std::vector<PrnPage> prn_layout(int type, std::string_view bytes, PrnPaper paper) {
  std::vector<PrnPage> pages;
  PrnInterpreter in(type, [&pages](PrnPage& p) { pages.push_back(std::move(p)); }, paper);
  in.feed(bytes);
  in.finish();
  return pages;
}

// ---------------------------------------------------------------- paper

bool prn_paper_kind(const char* text, PrnPaperKind* kind) noexcept {
  if (text == nullptr) return false;
  struct Row {
    const char* name;
    PrnPaperKind kind;
  };
  static constexpr Row kKinds[] = {{"A4", PrnPaperKind::a4}, {"Letter", PrnPaperKind::letter},
                                   {"endlos", PrnPaperKind::endlos}};
  static_assert(std::size(kKinds) == 3);
  for (const Row& r : kKinds) {
    size_t i = 0;
    while (r.name[i] && text[i] && std::tolower((unsigned char)r.name[i]) == std::tolower((unsigned char)text[i])) ++i;
    if (r.name[i] == 0 && text[i] == 0) {
      *kind = r.kind;
      return true;
    }
  }
  return false;
}

const char* prn_paper_name(PrnPaperKind kind) noexcept {
  switch (kind) {
    case PrnPaperKind::a4: return "A4";
    case PrnPaperKind::letter: return "Letter";
    case PrnPaperKind::endlos: return "endlos";
  }
  return "A4";
}

void prn_paper_size(PrnPaperKind kind, int64_t* width, int64_t* height) noexcept {
  *width = kind == PrnPaperKind::letter ? kLetterWidth : kPaperWidth;
  *height = kind == PrnPaperKind::letter ? kLetterHeight : kind == PrnPaperKind::a4 ? kA4Height : kContinuousLength;
}

namespace {
// A number of millimetres: optional sign, digits, optionally a point and decimals.
bool read_mm(const char*& p, double* mm) {
  bool neg = false;
  if (*p == '+' || *p == '-') neg = *p++ == '-';
  double v = 0, scale = 1;
  bool digits = false, point = false;
  for (; (*p >= '0' && *p <= '9') || (*p == '.' && !point); ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    digits = true;
    if (point) {
      scale /= 10;
      v += (*p - '0') * scale;
    } else {
      v = v * 10 + (*p - '0');
    }
    if (v > 1000) return false;
  }
  *mm = neg ? -v : v;
  return digits;
}
}  // namespace

bool prn_paper_offset(const char* text, int64_t* x, int64_t* y) noexcept {
  if (text == nullptr) return false;
  const char* p = text;
  double mx = 0, my = 0;
  if (!read_mm(p, &mx) || *p++ != ',' || !read_mm(p, &my) || *p != 0) return false;
  if (mx < -50 || mx > 50 || my < -50 || my > 50) return false;
  *x = mx < 0 ? -prn_from_mm(-mx) : prn_from_mm(mx);
  *y = my < 0 ? -prn_from_mm(-my) : prn_from_mm(my);
  return true;
}
