// The preview printer against independent encoders: bitmaps turned into printer bytes
// by netpbm's pbmtoepson (every density it offers, both protocols) and pbmtolj
// (uncompressed, packbits, delta row, both mixed; several resolutions) must come back
// dot for dot, read from the layout's dot masks and from a picture rendered at the
// image's own resolution.
#include "platform/printer/interp.h"
#include "platform/printer/render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A bitmap with long runs, noise and repeated rows, so that every coding of the
// encoders has something to do.
struct Bitmap {
  int w = 0, h = 0;
  std::vector<uint8_t> px;  // 1 = black
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && px[size_t(y) * size_t(w) + size_t(x)]; }
};

Bitmap make_bitmap(int w, int h, unsigned seed) {
  Bitmap b;
  b.w = w;
  b.h = h;
  b.px.assign(size_t(w) * size_t(h), 0);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t v;
      if (y % 9 == 4 && y > 0) {
        v = b.px[size_t(y - 1) * size_t(w) + size_t(x)] ^ uint8_t(x == (y * 7) % w);  // a row like the last
      } else if ((x / 23 + y / 11) % 3 == 0) {
        v = 1;  // solid blocks
      } else if (x < 3 || y == 0 || x == w - 1) {
        v = 1;  // edges: the first and last dot of each row and column count
      } else {
        v = (rng() % 5) == 0;
      }
      b.px[size_t(y) * size_t(w) + size_t(x)] = v;
    }
  }
  return b;
}

void write_pbm(const Bitmap& b, const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P4\n" << b.w << " " << b.h << "\n";
  for (int y = 0; y < b.h; ++y) {
    for (int x0 = 0; x0 < b.w; x0 += 8) {
      uint8_t v = 0;
      for (int i = 0; i < 8; ++i)
        if (b.at(x0 + i, y)) v = uint8_t(v | (0x80 >> i));
      out.put(char(v));
    }
  }
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PrinterOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(KORVANT_TEST_TMP) / "printer_oracle" / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  // Runs an encoder on the bitmap and returns its printer bytes.
  std::string encode(const Bitmap& b, const std::string& tool) {
    write_pbm(b, dir_ / "in.pbm");
    std::string cmd = tool + " '" + (dir_ / "in.pbm").string() + "' > '" + (dir_ / "out.prn").string() + "' 2> '" +
                      (dir_ / "err.txt").string() + "'";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd << ": " << read_file(dir_ / "err.txt");
    return read_file(dir_ / "out.prn");
  }

  fs::path dir_;
};

// Dots of all images of one page on the grid dot_w x dot_h; every image must lie on
// that grid.
std::vector<std::vector<uint8_t>> compose(const PrnPage& page, int64_t dot_w, int64_t dot_h, int w, int h) {
  std::vector<std::vector<uint8_t>> grid(size_t(h), std::vector<uint8_t>(size_t(w), 0));
  for (const PrnImage& im : page.images) {
    EXPECT_EQ(im.dot_w, dot_w);
    EXPECT_EQ(im.dot_h, dot_h);
    EXPECT_EQ(im.x % dot_w, 0);
    EXPECT_EQ(im.y % dot_h, 0);
    const int64_t c0 = im.x / dot_w, r0 = im.y / dot_h;
    for (int r = 0; r < im.rows; ++r)
      for (int c = 0; c < im.cols; ++c) {
        if (!im.dot(c, r)) continue;
        int64_t gx = c0 + c, gy = r0 + r;
        if (gx >= w || gy >= h) {
          ADD_FAILURE() << "dot outside the bitmap at " << gx << "," << gy;
          return grid;
        }
        grid[size_t(gy)][size_t(gx)] = 1;
      }
  }
  return grid;
}

// Compares the bitmap with the grid; the grid is larger (bands are padded) and must be
// blank beyond the bitmap.
int differences(const Bitmap& b, const std::vector<std::vector<uint8_t>>& grid) {
  int diff = 0;
  for (size_t y = 0; y < grid.size(); ++y)
    for (size_t x = 0; x < grid[y].size(); ++x)
      if (bool(grid[y][x]) != b.at(int(x), int(y))) ++diff;
  return diff;
}

TEST_F(PrinterOracle, PbmtoepsonComesBackDotForDotInEveryDensity) {
  struct Case {
    const char* protocol;
    int type;        // the printer the protocol is for
    int dpi;
    int64_t dot_h;   // 8 pins at 1/72 inch on 9-pin, 1/60 inch on 24-pin printers
  } cases[] = {
      {"escp9", 1, 60, 150},  {"escp9", 1, 72, 150},  {"escp9", 1, 80, 150},  {"escp9", 1, 90, 150},
      {"escp9", 1, 120, 150}, {"escp9", 1, 144, 150}, {"escp9", 1, 240, 150}, {"escp", 2, 60, 180},
      {"escp", 2, 80, 180},   {"escp", 2, 90, 180},   {"escp", 2, 120, 180},  {"escp", 2, 240, 180},
  };
  const Bitmap bm = make_bitmap(203, 45, 11);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.protocol) + " " + std::to_string(c.dpi) + " dpi");
    std::string bytes = encode(bm, "pbmtoepson -protocol=" + std::string(c.protocol) + " -dpi=" + std::to_string(c.dpi));
    ASSERT_FALSE(bytes.empty());
    std::vector<PrnPage> pages = prn_layout(c.type, bytes);
    ASSERT_EQ(pages.size(), 1u);  // the closing form feed ends the one page
    EXPECT_TRUE(pages[0].runs.empty()) << "image data printed as text";
    auto grid = compose(pages[0], prn_units_per_inch / c.dpi, c.dot_h, bm.w + 16, bm.h + 16);
    EXPECT_EQ(differences(bm, grid), 0);
  }
}

TEST_F(PrinterOracle, PbmtoljComesBackDotForDotInEveryCoding) {
  struct Case {
    const char* options;
    int dpi;
    const char* mode;  // the compression command the stream must hold
  } cases[] = {
      {"", 75, "\x1b*b0M"},          {"-packbits", 75, "\x1b*b2M"},    {"-delta", 75, "\x1b*b3M"},
      {"-compress", 100, "\x1b*b3M"}, {"-packbits", 150, "\x1b*b2M"},  {"-delta -resolution 300", 300, "\x1b*b3M"},
  };
  const Bitmap bm = make_bitmap(157, 61, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("pbmtolj ") + c.options);
    std::string opts = c.options;
    if (c.dpi != 75 && opts.find("-resolution") == std::string::npos) opts += " -resolution " + std::to_string(c.dpi);
    std::string bytes = encode(bm, "pbmtolj " + opts);
    ASSERT_NE(bytes.find(c.mode), std::string::npos) << "the encoder did not use the coding under test";
    for (int type : {4, 5}) {
      std::vector<PrnPage> pages = prn_layout(type, bytes);
      ASSERT_EQ(pages.size(), 1u);  // the closing reset ejects the one page
      EXPECT_TRUE(pages[0].runs.empty());
      auto grid = compose(pages[0], prn_units_per_inch / c.dpi, prn_units_per_inch / c.dpi, bm.w + 16, bm.h + 16);
      EXPECT_EQ(differences(bm, grid), 0);
    }
  }
}

TEST_F(PrinterOracle, SeveralImagesOfPbmtoljGiveOnePageEach) {
  const Bitmap a = make_bitmap(40, 12, 1), b = make_bitmap(24, 30, 2);
  write_pbm(a, dir_ / "a.pbm");
  write_pbm(b, dir_ / "b.pbm");
  std::string cmd = "cat '" + (dir_ / "a.pbm").string() + "' '" + (dir_ / "b.pbm").string() + "' | pbmtolj -packbits > '" +
                    (dir_ / "ab.prn").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::vector<PrnPage> pages = prn_layout(4, read_file(dir_ / "ab.prn"));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(differences(a, compose(pages[0], 144, 144, 60, 40)), 0);
  EXPECT_EQ(differences(b, compose(pages[1], 144, 144, 60, 40)), 0);
}

// The rendered picture at the image's resolution shows exactly the dots: no
// interpolation, no shift, nothing lost at the edges.
TEST_F(PrinterOracle, PicturesAtTheImageResolutionShowExactlyTheDots) {
  struct Case {
    std::string tool;
    int type;
    int dpi;
  } cases[] = {
      {"pbmtolj -delta", 4, 75},
      {"pbmtolj -packbits -resolution 150", 4, 150},
      {"pbmtoepson -protocol=escp -dpi=60", 2, 60},  // 60 x 60 dpi on a 24-pin printer
  };
  const Bitmap bm = make_bitmap(131, 37, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    std::vector<PrnPage> pages = prn_layout(c.type, encode(bm, c.tool));
    ASSERT_EQ(pages.size(), 1u);
    PrnRaster r = prn_render(pages[0], c.dpi);
    ASSERT_GT(r.width, bm.w);
    int diff = 0;
    for (int y = 0; y < bm.h + 8; ++y)
      for (int x = 0; x < bm.w + 8; ++x)
        if ((r.at(x, y) > 127) != bm.at(x, y)) ++diff;
    EXPECT_EQ(diff, 0);
    for (int y = 0; y < bm.h + 8; ++y)
      for (int x = 0; x < bm.w + 8; ++x) ASSERT_TRUE(r.at(x, y) == 0 || r.at(x, y) == 255) << x << "," << y;
  }
}

}  // namespace
