// Pictures and icons: a 1-bit PCX written by netpbm decoded pixel for pixel at the
// reduction choices, erasing by the same walk, files other programs write that are
// no such picture, malformed PCX and icon files, and a 16-colour icon from netpbm.
#include "tests/forms/forms_fixture.h"

#include <functional>
#include <random>

#include "forms/grafik.h"

namespace frm_test {
namespace {

class Grafik : public FrmTest {
 protected:
  // Runs a shell command in the test's directory (netpbm and ImageMagick make fixtures).
  static bool sh(const std::string& cmd) { return std::system((cmd + " 2>/dev/null").c_str()) == 0; }
  static bool hat(const char* prog) { return sh(std::string("command -v ") + prog + " >/dev/null"); }
  static int px(int x, int y) { return plat_get_pixel(x, y); }
  static void weiss() {
    plat_set_fill_style(FILL_SOLID, color15);
    plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
  }
};

// A PBM image of w x h pixels (1 = black) with a fixed random pattern.
std::vector<std::string> pbm_muster(int w, int h) {
  std::mt19937 g(7);
  std::vector<std::string> z(size_t(h), std::string(size_t(w), '0'));
  for (auto& r : z)
    for (auto& c : r) c = (g() & 1) != 0 ? '1' : '0';
  return z;
}
void pbm_schreiben(const fs::path& p, const std::vector<std::string>& z) {
  std::ofstream f(p);
  f << "P1\n" << z[0].size() << " " << z.size() << "\n";
  for (const auto& r : z) f << r << "\n";
}

// Choice i stores H = i + 1 and V = i: every i-th pixel of every i-th line, starting
// with the i-th of each.
TEST_F(Grafik, NetpbmPictureDecodesPixelForPixelAtChoicesOneAndThree) {
  ASSERT_TRUE(hat("ppmtopcx")) << "netpbm missing (tools/deps.sh installs it)";
  const auto bild = pbm_muster(37, 23);
  pbm_schreiben(dir() / "muster.pbm", bild);
  ASSERT_TRUE(sh("ppmtopcx muster.pbm > MUSTER.PCX"));
  for (int wahl : {1, 3}) {
    SCOPED_TRACE(wahl);
    weiss();
    int f = 0;
    ASSERT_EQ(pcx_lauf("C:\\MUSTER.PCX", 80, 160, 599, 431, wahl + 1, wahl, pcx_zeichnen, &f), 1) << f;
    EXPECT_EQ(anz_x_pixel, 37);
    EXPECT_EQ(anz_y_pixel, 23);
    const int zeilen = 23 / wahl, spalten = 37 / wahl;
    for (int y = 0; y < zeilen; ++y)
      for (int x = 0; x < spalten; ++x) {
        const char quelle = bild[size_t(wahl * y + wahl - 1)][size_t(wahl * x + wahl - 1)];
        ASSERT_EQ(px(80 + x, 160 + y), quelle == '1' ? color0 : color15) << x << "," << y;
      }
    for (int y = 150; y < 200; ++y) {
      EXPECT_EQ(px(80 + spalten, y), color15) << "nothing right of the reduced picture";
      EXPECT_EQ(px(79, y), color15);
    }
    for (int x = 70; x < 130; ++x) EXPECT_EQ(px(x, 160 + zeilen), color15) << "nothing below it";
  }
}

TEST_F(Grafik, ErasingWalksTheSamePixelsAndLeavesTheRestAlone) {
  ASSERT_TRUE(hat("ppmtopcx")) << "netpbm missing (tools/deps.sh installs it)";
  pbm_schreiben(dir() / "muster.pbm", pbm_muster(37, 23));
  ASSERT_TRUE(sh("ppmtopcx muster.pbm > MUSTER.PCX"));
  plat_set_fill_style(FILL_SOLID, color4);
  plat_bar(16, 128, 599, 431);
  int f = 0;
  ASSERT_EQ(pcx_lauf("C:\\MUSTER.PCX", 80, 160, 599, 431, 3, 2, pcx_zeichnen, &f), 1);
  ASSERT_EQ(pcx_lauf("C:\\MUSTER.PCX", 80, 160, 599, 431, 3, 2, pcx_loeschen, &f), 1);
  for (int y = 128; y <= 431; ++y)
    for (int x = 16; x <= 599; ++x) {
      const bool bild = x >= 80 && x < 80 + 37 / 2 && y >= 160 && y < 160 + 23 / 2;
      ASSERT_EQ(px(x, y), bild ? color15 : color4) << x << "," << y;
    }
}

TEST_F(Grafik, AWidePictureIsCutAtTheRightEdgeOfTheFormArea) {
  ASSERT_TRUE(hat("ppmtopcx")) << "netpbm missing (tools/deps.sh installs it)";
  std::vector<std::string> z(4, std::string(640, '0'));
  pbm_schreiben(dir() / "breit.pbm", z);
  ASSERT_TRUE(sh("ppmtopcx breit.pbm > BREIT.PCX"));
  plat_set_fill_style(FILL_SOLID, color4);
  plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
  int f = 0;
  ASSERT_EQ(pcx_lauf("C:\\BREIT.PCX", 16, 128, 900, 900, 2, 1, pcx_zeichnen, &f), 1);
  EXPECT_NE(px(599, 130), color4);
  EXPECT_EQ(px(600, 130), color4);
  EXPECT_EQ(px(16, 132), color4);
}

// Header fields of a PCX file that is otherwise sound: 16 x 2 pixels of 1 bit.
Bytes pcx_datei(int bpp, int planes, int xmin, int ymin, int xmax, int ymax, int bpl,
                const Bytes& daten) {
  Bytes b(128, 0);
  b[0] = 10;
  b[1] = 5;
  b[2] = 1;
  b[3] = static_cast<uint8_t>(bpp);
  const auto w = [&](size_t at, int v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  };
  w(4, xmin);
  w(6, ymin);
  w(8, xmax);
  w(10, ymax);
  b[65] = static_cast<uint8_t>(planes);
  w(66, bpl);
  for (uint8_t d : daten) b.push_back(d);
  return b;
}

TEST_F(Grafik, PicturesThatAreNoOneBitPictureOrEndEarlyAreRefused) {
  // Two lines of 2 bytes: 0xFF as a run of one, 0x00, then a run of two 0xAA.
  const Bytes zwei_zeilen = {0xC1, 0xFF, 0x00, 0xC2, 0xAA};
  struct Fall {
    const char* name;
    Bytes datei;
  };
  const std::vector<Fall> faelle = {
      {"8 bits, 3 planes", pcx_datei(8, 3, 0, 0, 15, 1, 16, Bytes(96, 0))},
      {"2 planes", pcx_datei(1, 2, 0, 0, 15, 1, 2, zwei_zeilen)},
      {"x bounds inverted", pcx_datei(1, 1, 20, 0, 15, 1, 2, zwei_zeilen)},
      {"y bounds inverted", pcx_datei(1, 1, 0, 9, 15, 1, 2, zwei_zeilen)},
      {"enormous", pcx_datei(1, 1, 0, 0, 65000, 1, 8126, zwei_zeilen)},
      {"0 bytes per line", pcx_datei(1, 1, 0, 0, 15, 1, 0, zwei_zeilen)},
      {"too few bytes per line", pcx_datei(1, 1, 0, 0, 15, 1, 1, zwei_zeilen)},
      {"data ends early", pcx_datei(1, 1, 0, 0, 15, 1, 2, {0xC1, 0xFF, 0x00, 0xAA})},
      {"run without its byte", pcx_datei(1, 1, 0, 0, 15, 1, 2, {0xC1, 0xFF, 0x00, 0xC2})},
      {"header short", Bytes(100, 0)},
  };
  int f = 0;
  spit(dir() / "GUT.PCX", pcx_datei(1, 1, 0, 0, 15, 1, 2, zwei_zeilen));
  ASSERT_EQ(pcx_lauf("C:\\GUT.PCX", 16, 128, 599, 431, 2, 1, pcx_zeichnen, &f), 1);
  EXPECT_EQ(px(16, 128), color15);
  EXPECT_EQ(px(24, 128), color0);
  EXPECT_EQ(px(16, 129), color15);
  EXPECT_EQ(px(17, 129), color0);
  for (const Fall& k : faelle) {
    SCOPED_TRACE(k.name);
    spit(dir() / "KAPUTT.PCX", k.datei);
    weiss();
    EXPECT_EQ(pcx_lauf("C:\\KAPUTT.PCX", 16, 128, 599, 431, 2, 1, pcx_zeichnen, &f), 0);
    EXPECT_EQ(f, frm_err_daten);
  }
  EXPECT_EQ(pcx_lauf("C:\\FEHLT.PCX", 16, 128, 599, 431, 2, 1, pcx_zeichnen, &f), 0);
  EXPECT_EQ(f, DOSERR_NOT_FOUND);
}

TEST_F(Grafik, ImageMagickPcxIsRefused) {
  // ImageMagick writes colour PCX files: 8 bits in 3 planes.
  ASSERT_TRUE(fs::exists("/usr/bin/convert")) << "ImageMagick missing (tools/deps.sh installs it)";
  ASSERT_TRUE(sh("/usr/bin/convert -size 40x20 xc:red -type TrueColor FARBE.PCX"));
  const Bytes b = slurp(dir() / "FARBE.PCX");
  ASSERT_GE(b.size(), 128u);
  int f = 0;
  EXPECT_EQ(pcx_lauf("C:\\FARBE.PCX", 16, 128, 599, 431, 2, 1, pcx_zeichnen, &f), 0);
  EXPECT_EQ(f, frm_err_daten);
}

TEST_F(Grafik, NetpbmIconDrawsItsSixteenColoursBottomRowFirst) {
  ASSERT_TRUE(hat("pamtowinicon")) << "netpbm missing (tools/deps.sh installs it)";
  // 16 colours in stripes that move one pixel pair a row, so row order and nibble
  // order both show.
  std::array<std::array<int, 3>, 16> farbe;
  for (int i = 0; i < 16; ++i) farbe[size_t(i)] = {i * 16, (i * 40) % 256, 255 - i * 16};
  {
    std::ofstream p(dir() / "icon.ppm");
    p << "P3\n32 32\n255\n";
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const auto& c = farbe[size_t((x / 2 + y) % 16)];
        p << c[0] << " " << c[1] << " " << c[2] << "\n";
      }
  }
  ASSERT_TRUE(sh("pamtowinicon icon.ppm > BILD.ICO"));
  const Bytes ico = slurp(dir() / "BILD.ICO");
  ASSERT_EQ(ico.size(), 766u);
  // The palette (16 entries of blue, green, red, 0 at byte 62) names each colour's index.
  const auto index = [&](const std::array<int, 3>& c) {
    for (int i = 0; i < 16; ++i)
      if (ico[size_t(62 + 4 * i)] == c[2] && ico[size_t(63 + 4 * i)] == c[1] && ico[size_t(64 + 4 * i)] == c[0])
        return i;
    return -1;
  };
  plat_set_fill_style(FILL_SOLID, color4);
  plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
  int f = 0;
  ASSERT_EQ(icon_zeichnen("C:\\BILD.ICO", 16 * 12 + 15, 8 * 10, &f), 1) << f;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int t = index(farbe[size_t((x / 2 + y) % 16)]);
      ASSERT_GE(t, 0);
      // A 0 nibble of a nonzero byte draws black, a 0 byte leaves the mask's colour
      // (all clear: black) alone.
      ASSERT_EQ(px(80 + x, 16 * 12 + 15 - 31 + y), t) << x << "," << y;
    }
  EXPECT_EQ(px(79, 200), color4);
  EXPECT_EQ(px(112, 200), color4);
  EXPECT_EQ(px(90, 16 * 12 + 16), color4);
  EXPECT_EQ(px(90, 16 * 11 - 1), color4);
}

TEST_F(Grafik, IconShorterThanItsBitmapAndMaskIsRefused) {
  spit(dir() / "KURZ.ICO", Bytes(765, 0x11));
  int f = 0;
  weiss();
  EXPECT_EQ(icon_zeichnen("C:\\KURZ.ICO", 300, 100, &f), 0);
  EXPECT_EQ(f, frm_err_daten);
  EXPECT_EQ(px(100, 300), color15) << "nothing drawn";
  EXPECT_EQ(icon_zeichnen("C:\\FEHLT.ICO", 300, 100, &f), 0);
  EXPECT_EQ(f, DOSERR_NOT_FOUND);
}

TEST_F(Grafik, ShownPixelsFollowTheStoredValues) {
  struct Fall { int n, wert, hor, ver; };
  for (const Fall& c : {Fall{640, 2, 640, 640}, Fall{640, 3, 320, 320}, Fall{7, 4, 2, 2},
                        Fall{1, 7, 0, 0}, Fall{6, 7, 1, 1}}) {
    EXPECT_EQ(pcx_gezeigt_hor(c.n, c.wert), c.hor) << c.n << "/" << c.wert;
    EXPECT_EQ(pcx_gezeigt_ver(c.n, c.wert - 1), c.ver) << c.n << "/" << c.wert - 1;
  }
}

}  // namespace
}  // namespace frm_test
