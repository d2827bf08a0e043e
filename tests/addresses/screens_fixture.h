// Shared set-up of the tests of the search, filter and browse screens: the windows
// they open, a loaded address file written by the test, key scripts that drive the
// dialogs as a user would type, and the shots taken meanwhile.
#pragma once

#include <png.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "addresses/browse.h"
#include "addresses/entry_form.h"
#include "addresses/search.h"
#include "platform/script.h"
#include "tests/addresses/adr_fixture.h"
#include "tests/common/key_script.h"

namespace adr_test {

// A key script for the dialog under test, ended by a mark key the test reads itself,
// so that a dialog reading one key too many or too few shows. Shots go into the
// test's directory.
using test_script::Skript;

// The cell column where text starts in a shot line (UTF-8, one character a cell);
// -1 when it is not there.
inline int spalte(const std::string& line, const std::string& text) {
  const size_t at = line.find(text);
  if (at == std::string::npos) return -1;
  int col = 0;
  for (size_t i = 0; i < at; ++i)
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++col;
  return col;
}

// Field f of the current record, trailing blanks dropped.
inline std::string feld(int f) {
  const char* p = reinterpret_cast<const char*>(adr_str1.data() + kOff[f]);
  std::string s(p, static_cast<size_t>(kWidth[f]));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class ScreensTest : public AdrTest {
 protected:
  void SetUp() override {
    AdrTest::SetUp();
    static bool erklaert = false;
    if (!erklaert) {
      erklaert = true;
      // QUB1's rows and columns of the windows these screens open.
      test_adr::konfig([](AdrKonfig& k) {
        k.fenster.such.nr = VGR(1, 12, 20, 67, 3, 0);
        k.fenster.filter.nr = VGR(0, 29, 0, 79, 3, -1);
        k.fenster.suchhilfe.nr = VGR(1, 9, 20, 61, 2, 0);
        k.fenster.liste.nr = VGR(1, 19, 2, 33, 6, 0);
        k.fenster.view.nr = VGR(0, 29, 0, 79, 15, -1);
        k.fenster.delhilfe.nr = VGR(4, 22, 10, 46, 2, 0);
      });
    }
    bed_flag = 0;
    such_bed_flag = 0;
    sort_flag = 0;
  }

  // The file set KUNDEN with recs as the loaded address file, entry `aktuell` current.
  void laden(const std::vector<adr_ch>& recs, int aktuell = 1) {
    write_set("KUNDEN", recs);
    std::strcpy(grfkname, "C:\\KUNDEN.ADR");
    std::strcpy(datname, grfkname);
    nameflag = 1;
    dbank_flag = 1;
    act_gr_eintrnr = static_cast<int16_t>(recs.size());
    eintr_nr = static_cast<int16_t>(aktuell);
    adr_str1.fill(' ');
    if (aktuell <= static_cast<int>(recs.size())) adr_str1 = recs[size_t(aktuell - 1)];
  }

  // Cell row zl of a shot's text (UTF-8), trailing blanks dropped.
  std::string zeile(const std::string& shot, int zl) const {
    std::ifstream in(dir() / "shots" / (shot + ".txt"));
    std::string l;
    for (int i = 0; i <= zl && std::getline(in, l); ++i) {
    }
    while (!l.empty() && l.back() == ' ') l.pop_back();
    return l;
  }
  // The 30 cell rows of a shot.
  std::string bild(const std::string& shot) const {
    std::string s;
    for (int zl = 0; zl < 30; ++zl) s += zeile(shot, zl) + "\n";
    return s;
  }

  // The palette index of every pixel of a shot, by its colour.
  std::vector<int> pixel(const std::string& shot) const {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    const std::string p = (dir() / "shots" / (shot + ".png")).string();
    std::vector<int> out;
    if (!png_image_begin_read_from_file(&image, p.c_str())) return out;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return out;
    // The standard VGA palette, as the platform writes it.
    static const int vga[16][3] = {{0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
                                   {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
                                   {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
                                   {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255}};
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
      int best = -1;
      for (int c = 0; c < 16; ++c)
        if (rgb[i] == vga[c][0] && rgb[i + 1] == vga[c][1] && rgb[i + 2] == vga[c][2]) best = c;
      out.push_back(best);
    }
    return out;
  }
  // The colours found in the cells of a row from column sp on, n cells.
  static std::vector<int> farben(const std::vector<int>& px, int zl, int sp, int n) {
    std::vector<int> f;
    if (px.size() != static_cast<size_t>(SCREEN_W) * SCREEN_H) return f;
    for (int y = 16 * zl; y < 16 * zl + 16; ++y)
      for (int x = 8 * sp; x < 8 * (sp + n); ++x) {
        const int c = px[static_cast<size_t>(y) * SCREEN_W + static_cast<size_t>(x)];
        if (std::find(f.begin(), f.end(), c) == f.end()) f.push_back(c);
      }
    std::sort(f.begin(), f.end());
    return f;
  }
};

}  // namespace adr_test
