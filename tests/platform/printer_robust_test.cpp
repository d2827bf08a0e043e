// Malformed printer streams: truncated commands, absurd counts and random bytes never
// crash the preview printer, never loop, and always leave well-formed pages that the
// renderer can draw. The random streams are seeded, so every run tests the same bytes
// (the fuzz target explores further).
#include "platform/printer/interp.h"
#include "platform/printer/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The promises of the layout that the renderer relies on.
void check_page(const PrnPage& p, const std::string& what) {
  ASSERT_GT(p.width, 0) << what;
  ASSERT_GT(p.height, 0) << what;
  for (const PrnRun& r : p.runs) {
    ASSERT_FALSE(r.text.empty()) << what;
    // A run above the page's top is the rest of one that crossed the edge of the page
    // before: it still reaches onto this page.
    ASSERT_GT(r.y + 2 * std::max(r.cell_h, r.height), 0) << what;
    ASSERT_LT(r.y, p.height) << what;
    ASSERT_GT(r.advance, 0) << what;
    ASSERT_GT(r.height, 0) << what;
  }
  for (const PrnImage& im : p.images) {
    ASSERT_GT(im.cols, 0) << what;
    ASSERT_GT(im.rows, 0) << what;
    ASSERT_GT(im.dot_w, 0) << what;
    ASSERT_GT(im.dot_h, 0) << what;
    ASSERT_EQ(im.bits.size(), size_t(im.stride) * size_t(im.rows)) << what;
    ASSERT_GE(im.stride * 8, im.cols) << what;
  }
}

// Random bytes with a bias towards ESC and the command letters, so that commands
// (and broken commands) are frequent.
std::string random_stream(std::mt19937& rng, size_t n) {
  static const std::string kHot = "\x1b\x1b\x1b*&(.$JKLYZ^CDBb@E3A+!t-WwSxq\r\n\x0c\x0e\x0f\t\b\x18rbtWMpaAB0123456789";
  std::string s;
  s.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    unsigned r = unsigned(rng() % 100);
    if (r < 30) {
      s.push_back(kHot[rng() % kHot.size()]);
    } else if (r < 35) {
      s.push_back(char(rng() % 8));  // small counts
    } else {
      s.push_back(char(rng() % 256));
    }
  }
  return s;
}

TEST(PrinterRobust, RandomStreamsGiveWellFormedPagesOnEveryPrinterType) {
  std::mt19937 rng(20240517);
  for (int i = 0; i < 250; ++i) {
    const int type = i % 5 + 1;
    const std::string s = random_stream(rng, 500 + rng() % 8000);
    int pages = 0;
    PrnInterpreter in(type, [&](PrnPage& p) {
      ++pages;
      check_page(p, "stream " + std::to_string(i));
    });
    in.feed(s);
    in.finish();
    EXPECT_GE(pages, 1) << "stream " << i;
    if (HasFatalFailure()) return;
  }
}

TEST(PrinterRobust, TruncatedAndAbsurdCommandsAreBounded) {
  const std::string E = "\x1b";
  struct Case {
    const char* what;
    int type;
    std::string stream;
    int max_pages;
  } cases[] = {
      {"image count beyond the data", 2, E + "*" + std::string("\x27\xff\xff", 3) + "abc", 1},
      {"ESC ( with the largest count", 2, E + "(" + std::string("x\xff\xff", 3) + std::string(1000, 'A'), 1},
      {"a PCL row of a billion bytes", 4, E + "*b999999999W" + std::string(5000, 'Z'), 1},
      {"PCL values of twenty digits", 4, E + "*p99999999999999999999Y" + E + "&a-99999999999999999999V" + "x", 1},
      {"a tab list without its end", 2, E + "D" + std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8) + "text", 1},
      {"ESC ( V far below the page", 2, E + "(V" + std::string("\x02\x00\xff\xff", 4) + "x", 1},
      {"the shortest page and the longest feeds", 2,
       E + "C" + std::string("\x00\x01", 2) + [] {
         std::string s;
         for (int i = 0; i < 200; ++i) s += "\x1bJ\xff";
         return s;
       }(),
       300},
      {"line spacing zero and many line feeds", 2, E + "3" + std::string(1, '\0') + std::string(100000, '\n') + "x", 1},
      {"ESC at the very end", 2, "abc\x1b", 1},
      {"PCL sequence cut off", 4, E + "*r1A" + E + "*b12", 1},
      {"raster rows below the page end", 4,
       [] {
         std::string s = "\x1b*t600R\x1b*r1A";
         for (int i = 0; i < 8000; ++i) s += "\x1b*b1W\xff";
         return s + "\x1b*rB";
       }(),
       2},
      {"run-length raster that claims more than it holds", 2, E + "." + std::string("\x01\x0a\x0a\x18\xff\xff", 6) + "\x80", 1},
  };
  for (const Case& c : cases) {
    std::vector<PrnPage> pages = prn_layout(c.type, c.stream);
    EXPECT_GE(int(pages.size()), 1) << c.what;
    EXPECT_LE(int(pages.size()), c.max_pages) << c.what;
    for (const PrnPage& p : pages) check_page(p, c.what);
  }
}

// The renderer draws whatever the interpreter lays out, random streams included.
TEST(PrinterRobust, RandomPagesRenderToPdfAndPictures) {
  fs::path dir = fs::path(KORVANT_TEST_TMP) / "printer_robust";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::mt19937 rng(7);
  PrnPdfWriter pdf;
  ASSERT_TRUE(pdf.open((dir / "random.pdf").c_str()));
  int drawn = 0;
  for (int i = 0; i < 20; ++i) {
    std::vector<PrnPage> pages = prn_layout(i % 5 + 1, random_stream(rng, 3000));
    for (const PrnPage& p : pages) {
      EXPECT_TRUE(pdf.add_page(p));
      if (drawn++ % 4 == 0) {
        PrnRaster r = prn_render(p, 20);
        EXPECT_GT(r.width, 0);
      }
    }
  }
  EXPECT_TRUE(pdf.close());
  EXPECT_GT(fs::file_size(dir / "random.pdf"), 1000u);
}

}  // namespace
