// The icon generator mkicons and QUB1's icon file built from resources/.
#include <set>

#include "tests/tools/tool_fixture.h"

namespace {

using tooltest::read_bytes;

// A header of two 16-bit values, width and height, then one byte per pixel: 1028 bytes.
constexpr size_t kIconBytes = 4 + 32 * 32;

// One icon of 32 rows; rows[r] replaces row r when given.
std::string icon_source(int n, const std::vector<std::pair<int, std::string>>& rows = {}) {
  // The header line and 32 rows make 33 lines, so in a source that starts with an icon its row r
  // stands on line r + 2. The line numbers expected in BadSourceIsAnErrorWithFileAndLine rest on
  // this.
  std::string s = "icon " + std::to_string(n) + " test\n";
  for (int r = 0; r < 32; ++r) {
    std::string row(32, '.');
    // The replacement is taken as it is, whatever its length, which lets the error cases build
    // rows of 31 or 33 characters.
    for (const auto& [idx, text] : rows)
      if (idx == r) row = text;
    s += row + "\n";
  }
  return s;
}

class MkiconsTest : public tooltest::ToolFixture {};

TEST_F(MkiconsTest, WritesHeaderAndOneBytePerPixel) {
  // 22 digits and 10 dots fill the 32 columns. Small and capital letters must give the same
  // colours 10 to 15, and a dot gives the background, 15.
  const std::string row0 = "0123456789ABCDEFabcdef" + std::string(10, '.');
  // The comment and the blank lines before and between the icons must be skipped.
  const auto src = write_source("icons.txt", "# two icons\n\n" + icon_source(0, {{0, row0}}) + "\n" +
                                                 icon_source(1, {{31, std::string(32, '4')}}));
  const auto out = dir_ / "icon1";
  ASSERT_EQ(run("mkicons", quoted(src) + " 2 " + quoted(out)), 0) << stderr_;
  const auto d = read_bytes(out);
  ASSERT_EQ(d.size(), 2 * kIconBytes);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(tooltest::get16(d, i * kIconBytes), 32);
    EXPECT_EQ(tooltest::get16(d, i * kIconBytes + 2), 32);
  }
  const uint8_t expect_row0[32] = {0, 1, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                   10, 11, 12, 13, 14, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
  for (size_t x = 0; x < 32; ++x) EXPECT_EQ(d[4 + x], expect_row0[x]) << "x " << x;
  EXPECT_EQ(d[4 + 32], 15);                          // row 1 of icon 0: background
  // Pixels are stored top row first, so row 31 of icon 1 starts at 1028 + 4 + 31 * 32 = 2024. The
  // next check, in row 30, shows that only the replaced row changed.
  EXPECT_EQ(d[kIconBytes + 4 + 31 * 32], 4);         // last row of icon 1
  EXPECT_EQ(d[kIconBytes + 4 + 30 * 32 + 5], 15);
}

TEST_F(MkiconsTest, BadSourceIsAnErrorWithFileAndLine) {
  struct Case {
    const char* what;
    std::string source;
    int count;
    int line;
  };
  const std::vector<Case> cases = {
      {"row too short", icon_source(0, {{3, std::string(31, '.')}}), 1, 5},
      {"row too long", icon_source(0, {{0, std::string(33, '.')}}), 1, 2},
      {"unknown character", icon_source(0, {{9, std::string(31, '.') + "G"}}), 1, 11},
      {"icons out of order", icon_source(0) + icon_source(2), 3, 34},
      {"too few icons", icon_source(0), 2, 33},
      {"too many icons", icon_source(0) + icon_source(1), 1, 34},
      {"icon cut short", "icon 0\n" + std::string(32, '.') + "\n", 1, 2},
      {"missing icon header", "# x\n" + std::string(32, '.') + "\n", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto src = write_source("bad.txt", c.source);
    const auto out = dir_ / "icon1";
    // The cases share one output path, so the check below that no file exists must not see an
    // older one.
    std::filesystem::remove(out);
    EXPECT_NE(run("mkicons", quoted(src) + " " + std::to_string(c.count) + " " + quoted(out)), 0);
    EXPECT_NE(stderr_.find(src.string() + ":" + std::to_string(c.line) + ":"), std::string::npos)
        << stderr_;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(MkiconsTest, PreviewIsAPictureOfTheIcons) {
  const auto src = write_source("icons.txt", icon_source(0) + icon_source(1));
  const auto out = dir_ / "preview.ppm";
  ASSERT_EQ(run("mkicons", "--preview " + quoted(src) + " 2 " + quoted(out) + " 2"), 0) << stderr_;
  const auto d = read_bytes(out);
  ASSERT_GE(d.size(), 2U);
  // P6 is the signature of a binary PPM picture; the pixels themselves are not compared.
  EXPECT_EQ(d[0], 'P');
  EXPECT_EQ(d[1], '6');
}

TEST(Qub1Icons, FileHoldsNineteenDistinctIcons) {
  const auto d = read_bytes(std::string(KORVANT_DATA_DIR) + "/icon1");
  // The exact size is asserted first because the loop reads at fixed offsets up to the end of the
  // nineteenth icon.
  ASSERT_EQ(d.size(), 19 * kIconBytes);
  std::set<std::vector<uint8_t>> seen;
  for (size_t i = 0; i < 19; ++i) {
    SCOPED_TRACE("icon " + std::to_string(i));
    const size_t base = i * kIconBytes;
    EXPECT_EQ(tooltest::get16(d, base), 32);
    EXPECT_EQ(tooltest::get16(d, base + 2), 32);
    // The header is left out, so the comparison below is about the picture alone.
    std::vector<uint8_t> pixels(d.begin() + static_cast<long>(base + 4),
                                d.begin() + static_cast<long>(base + kIconBytes));
    size_t drawn = 0;
    for (uint8_t p : pixels) {
      EXPECT_LE(p, 15);
      // Colour 15 is the background; the other pixels count as drawn, and more than 100 of the
      // 1024 are required.
      drawn += p != 15;
    }
    EXPECT_GT(drawn, 100U) << "icon nearly empty";
    // insert reports false in second when an equal picture is already in the set.
    EXPECT_TRUE(seen.insert(pixels).second) << "same picture as an earlier icon";
  }
}

}  // namespace
