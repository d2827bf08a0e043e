// The preview printer's test page (see layout.h): a millimetre grid over the whole
// sheet, drawn as dot images of 1/300 inch, the numbers of the centimetre lines and a
// few lines of text that name the paper and the offset in use.
#include "platform/printer/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int64_t U = prn_units_per_inch;
constexpr int64_t kDot = U / 300;       // grid lines: one dot of 1/300 inch
constexpr int64_t kPitch = U / 10;      // the texts: 10 characters a inch
constexpr int64_t kEm = 1575;           // 10.5 points
constexpr int64_t kSmallPitch = U / 15;  // the numbers at the lines: 15 a inch
constexpr int64_t kSmallEm = 1080;      // 7.2 points

// A line of dots from (x, y), w dots wide and h dots high.
PrnImage balken(int64_t x, int64_t y, int w, int h) {
  PrnImage im;
  im.x = x;
  im.y = y;
  im.dot_w = im.dot_h = kDot;
  im.cols = std::max(1, w);
  im.rows = std::max(1, h);
  im.stride = (im.cols + 7) / 8;
  im.bits.assign(size_t(im.stride) * size_t(im.rows), 0);
  for (int r = 0; r < im.rows; ++r)
    for (int c = 0; c < im.cols; ++c) im.bits[size_t(r) * size_t(im.stride) + size_t(c >> 3)] |= uint8_t(0x80 >> (c & 7));
  return im;
}

PrnRun text(int64_t x, int64_t y, const std::string& s, bool small) {
  PrnRun r;
  r.x = x;
  r.y = y;
  r.advance = r.width = small ? kSmallPitch : kPitch;
  r.height = small ? kSmallEm : kEm;
  r.cell_h = U / 6;
  for (char c : s) r.text.push_back(char16_t(static_cast<unsigned char>(c)));
  return r;
}

std::string mm_text(int64_t u) {
  char buf[32];
  const double mm = prn_to_mm(u < 0 ? -u : u);
  std::snprintf(buf, sizeof buf, "%s%.1f mm", u < 0 ? "-" : "", mm);
  return buf;
}

}  // namespace

PrnPage prn_test_page(const PrnPaper& paper, const std::vector<PrnRect>& outlines) {
  PrnPage page;
  page.number = 1;
  prn_paper_size(paper.kind, &page.width, &page.height);
  if (paper.sheet_w > 0 && paper.sheet_h > 0) {
    page.width = paper.sheet_w;
    page.height = paper.sheet_h;
  }
  const int64_t w = page.width, h = page.height;
  const int64_t mm = prn_from_mm(1);
  // Lines across the sheet every 10 mm (every 50 mm three dots thick), and along the
  // top and left edges a scale of every millimetre (every 5 mm longer).
  for (int n = 10; prn_from_mm(n) < w; n += 10) {
    const int dick = n % 50 == 0 ? 3 : 1;
    page.images.push_back(balken(prn_from_mm(n) - (dick / 2) * kDot, 0, dick, int(h / kDot)));
    page.runs.push_back(text(prn_from_mm(n) + mm / 2, prn_from_mm(6), std::to_string(n), true));
  }
  for (int n = 10; prn_from_mm(n) < h; n += 10) {
    const int dick = n % 50 == 0 ? 3 : 1;
    page.images.push_back(balken(0, prn_from_mm(n) - (dick / 2) * kDot, int(w / kDot), dick));
    page.runs.push_back(text(prn_from_mm(6), prn_from_mm(n) + mm / 2, std::to_string(n), true));
  }
  for (int n = 1; prn_from_mm(n) < std::max(w, h); ++n) {
    if (n % 10 == 0) continue;
    const int lang = int((n % 5 == 0 ? 4 : 2) * mm / kDot);
    if (prn_from_mm(n) < w) page.images.push_back(balken(prn_from_mm(n), 0, 1, lang));
    if (prn_from_mm(n) < h) page.images.push_back(balken(0, prn_from_mm(n), lang, 1));
  }
  // The texts stand in the field between 20 and 50 mm from the top, from 20 mm left.
  const int64_t links = prn_from_mm(21), zeile = U / 6;
  int64_t y = prn_from_mm(21);
  const std::string zeilen[] = {
      std::string("KORVANT Testseite: Papier ") +
          (paper.sheet_w > 0 && paper.sheet_h > 0
               ? std::to_string(std::lround(prn_to_mm(paper.sheet_w))) + " x " +
                     std::to_string(std::lround(prn_to_mm(paper.sheet_h))) + " mm"
               : std::string(prn_paper_name(paper.kind))),
      "Versatz in Gebrauch: X = " + mm_text(paper.offset_x) + ", Y = " + mm_text(paper.offset_y),
      "Die Linien stehen alle 10 mm, die dicken alle 50 mm vom Blattrand.",
      "Messen Sie den Abstand der Linie 50 vom linken (a) und vom oberen (b)",
      "Blattrand. Neuer Versatz: X + 50 - a, Y + 50 - b (mm), mit --versatz X,Y.",
  };
  for (const std::string& z : zeilen) {
    page.runs.push_back(text(links, y, z, false));
    y += zeile;
  }
  // The outlines: four lines of one dot each.
  for (const PrnRect& r : outlines) {
    const int breit = int(std::max<int64_t>(1, r.w / kDot)), hoch = int(std::max<int64_t>(1, r.h / kDot));
    page.images.push_back(balken(r.x, r.y, breit, 1));
    page.images.push_back(balken(r.x, r.y + r.h - kDot, breit, 1));
    page.images.push_back(balken(r.x, r.y, 1, hoch));
    page.images.push_back(balken(r.x + r.w - kDot, r.y, 1, hoch));
  }
  // Everything the printer draws moves by the offset.
  for (PrnRun& r : page.runs) {
    r.x += paper.offset_x;
    r.y += paper.offset_y;
  }
  for (PrnImage& im : page.images) {
    im.x += paper.offset_x;
    im.y += paper.offset_y;
  }
  return page;
}
