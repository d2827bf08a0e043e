// The window-text generator mkwindat and QUB1's window texts built from resources/.
#include <array>
#include <map>
#include <regex>
#include <set>

#include "tests/tools/tool_fixture.h"

namespace {

using tooltest::get16;
using tooltest::read_bytes;

// Checks the mkwindat generator on small sources, then the generated window-text files against the
// window rectangles of QUB1 and QUB2. A file is a count word, fixed tables for 60 texts of up to
// 45 lines, and one variable-length block for each text that has lines. Positions and colours sit
// in the tables and the characters in the blocks, so line k of a text is looked up in both under
// the same k. parse_windat does the splitting, and the tests on file content work on the Windat it
// returns. The window tests read files that must already stand in KORVANT_DATA_DIR.
constexpr size_t kRowTable = 2;
// A line table takes 60 texts x 45 lines x 2 bytes = 5400 bytes, so the second one starts at 2 +
// 5400 = 5402.
constexpr size_t kColTable = 5402;
constexpr size_t kColourTable = 10802;
constexpr size_t kCounts = 16202;
// The counts and the four frame tables hold one word per text, 60 x 2 = 120 bytes: 16202 + 120 =
// 16322, and so on up to the blocks at 16682 + 120 = 16802.
constexpr size_t kFrameTop = 16322;
constexpr size_t kFrameBottom = 16442;
constexpr size_t kFrameLeft = 16562;
constexpr size_t kFrameRight = 16682;
constexpr size_t kBlocks = 16802;

// Offset of line k of text t in one of the three line tables.
size_t line_entry(size_t table, int t, int k) {
  return table + 2 * static_cast<size_t>((t - 1) * 45 + k);
}
size_t text_entry(size_t table, int t) { return table + 2 * static_cast<size_t>(t - 1); }

// A window-text file taken apart: the tables and the lines of every block.
struct Windat {
  // Number of blocks, from the first word of the file. A text with a frame but no lines has no
  // block and is not counted.
  int n = 0;
  std::vector<uint8_t> d;
  std::map<int, std::vector<std::string>> blocks;  // text number -> its lines

  int row(int t, int k) const { return get16(d, line_entry(kRowTable, t, k)); }
  int col(int t, int k) const { return get16(d, line_entry(kColTable, t, k)); }
  int colour(int t, int k) const { return get16(d, line_entry(kColourTable, t, k)); }
  int count(int t) const { return get16(d, text_entry(kCounts, t)); }
  // The order top, bottom, left, right is that of the rahmen line and of the Window fields, so the
  // tests can compare the arrays directly.
  std::array<int, 4> frame(int t) const {
    return {get16(d, text_entry(kFrameTop, t)), get16(d, text_entry(kFrameBottom, t)),
            get16(d, text_entry(kFrameLeft, t)), get16(d, text_entry(kFrameRight, t))};
  }
};

// Parses the blocks and checks that they fill the file exactly.
Windat parse_windat(std::vector<uint8_t> d) {
  Windat w;
  w.d = std::move(d);
  EXPECT_GE(w.d.size(), kBlocks);
  // EXPECT only records a failure and goes on, and ASSERT cannot be used in a function that
  // returns a value, hence the explicit return. n is still 0 here, which callers can test before
  // they read the tables.
  if (w.d.size() < kBlocks) return w;
  w.n = get16(w.d, 0);
  size_t pos = kBlocks;
  for (int i = 0; i < w.n; ++i) {
    EXPECT_LE(pos + 4, w.d.size()) << "block " << i;
    // The four header bytes must lie within the file before get16 reads them. On a return from
    // inside the loop the blocks parsed so far are kept.
    if (pos + 4 > w.d.size()) return w;
    const int t = get16(w.d, pos);
    const size_t len = static_cast<size_t>(get16(w.d, pos + 2));
    pos += 4;
    EXPECT_LE(pos + len, w.d.size()) << "block of text " << t;
    if (pos + len > w.d.size()) return w;
    std::vector<std::string> lines;
    std::string cur;
    for (size_t j = 0; j < len; ++j) {
      // A NUL ends a line and is not stored. Two in a row give an empty line, so the 7 bytes of
      // "Monat\0\0" become "Monat" and "".
      if (w.d[pos + j] == 0) {
        lines.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(static_cast<char>(w.d[pos + j]));
      }
    }
    // cur is empty after a final NUL. Characters left over here belong to a line without its end
    // and are not added to the block.
    EXPECT_TRUE(cur.empty()) << "text " << t << ": last line not NUL-terminated";
    w.blocks[t] = lines;
    pos += len;
  }
  // Together with the checks in the loop this proves that the lengths add up to the file size,
  // with no gap or tail.
  EXPECT_EQ(pos, w.d.size()) << "bytes after the last block";
  return w;
}

class MkwindatTest : public tooltest::ToolFixture {
 protected:
  // Builds SOURCE and returns the taken-apart file (the build must succeed).
  Windat build(const std::string& source) {
    const auto src = write_source("src.txt", source);
    const auto out = dir_ / "WINDAT.WD1";
    // A failed run is recorded with the tool's stderr, and the test goes on with whatever can be
    // read from the output path.
    EXPECT_EQ(run("mkwindat", quoted(src) + " " + quoted(out)), 0) << stderr_;
    return parse_windat(read_bytes(out));
  }
};

// The source is out of order on purpose and mixes a comment, a blank line, indented lines, an
// empty string and a text without lines, so that one build covers them together.
TEST_F(MkwindatTest, LaysOutTablesAndBlocksFieldByField) {
  // Text 60 comes first in the source but its block last: blocks go by text number.
  Windat w = build(
      "# comment\n"
      "text 60\n"
      "zeile 29 0 15 \"Ende\"\n"
      "\n"
      "text 2\n"
      "  rahmen 2 12 8 75\n"
      "  zeile 3 10 0 \"Monat\"\n"
      "  zeile 4 54 14 \"\"\n"
      "text 5\n"
      "rahmen 1 12 20 51\n");
  // Three texts are defined, but text 5 has only a frame and therefore gets no block.
  EXPECT_EQ(w.n, 2);
  // Text 2 takes a 4-byte header, "Monat" with its NUL (6) and an empty line (1); text 60 takes a
  // header and "Ende" with its NUL (5).
  ASSERT_EQ(w.d.size(), kBlocks + (4 + 6 + 1) + (4 + 5));

  EXPECT_EQ(w.row(2, 0), 3);
  EXPECT_EQ(w.col(2, 0), 10);
  EXPECT_EQ(w.colour(2, 0), 0);
  EXPECT_EQ(w.row(2, 1), 4);
  EXPECT_EQ(w.col(2, 1), 54);
  EXPECT_EQ(w.colour(2, 1), 14);
  EXPECT_EQ(w.row(60, 0), 29);
  EXPECT_EQ(w.col(60, 0), 0);
  EXPECT_EQ(w.colour(60, 0), 15);
  EXPECT_EQ(w.count(2), 2);
  EXPECT_EQ(w.count(60), 1);
  EXPECT_EQ(w.count(5), 0);
  EXPECT_EQ(w.frame(2), (std::array<int, 4>{2, 12, 8, 75}));
  EXPECT_EQ(w.frame(5), (std::array<int, 4>{1, 12, 20, 51}));
  EXPECT_EQ(w.frame(60), (std::array<int, 4>{0, 0, 0, 0}));

  // Everything not given is 0.
  for (int t = 1; t <= 60; ++t) {
    for (int k = 0; k < 45; ++k) {
      if ((t == 2 && k < 2) || (t == 60 && k == 0)) continue;
      // OR-ing the three values gives 0 only if each of them is 0, so one check covers row, column
      // and colour.
      ASSERT_EQ(w.row(t, k) | w.col(t, k) | w.colour(t, k), 0) << t << " " << k;
    }
    if (t != 2 && t != 5 && t != 60) {
      ASSERT_EQ(w.frame(t), (std::array<int, 4>{}));
    }
  }

  // Blocks: text number, length, NUL-terminated lines.
  EXPECT_EQ(get16(w.d, kBlocks), 2);
  EXPECT_EQ(get16(w.d, kBlocks + 2), 7);
  // The length 7 is passed explicitly, because a string built from the bare literal would stop at
  // the first NUL.
  EXPECT_EQ(std::string(w.d.begin() + kBlocks + 4, w.d.begin() + kBlocks + 11),
            std::string("Monat\0\0", 7));
  // The first block is 4 + 7 = 11 bytes long, so the header of the next one starts at kBlocks + 11
  // and its length word two bytes later.
  EXPECT_EQ(get16(w.d, kBlocks + 11), 60);
  EXPECT_EQ(get16(w.d, kBlocks + 13), 5);
  EXPECT_EQ(w.blocks.at(60), std::vector<std::string>{"Ende"});
  EXPECT_EQ(w.blocks.count(5), 0U);
}

TEST_F(MkwindatTest, EmptySourceGivesTablesOnly) {
  Windat w = build("# nothing\n");
  EXPECT_EQ(w.n, 0);
  EXPECT_EQ(w.d.size(), kBlocks);
}

TEST_F(MkwindatTest, FortyFiveLinesOfEightyCharactersFit) {
  std::string src = "text 1\n";
  const std::string full(80, 'x');
  // The row is taken modulo 30 because the screen ends at row 29. At column 0 a line of 80
  // characters ends exactly at column 79.
  for (int k = 0; k < 45; ++k) src += "zeile " + std::to_string(k % 30) + " 0 0 \"" + full + "\"\n";
  Windat w = build(src);
  EXPECT_EQ(w.count(1), 45);
  ASSERT_EQ(w.blocks.at(1).size(), 45U);
  EXPECT_EQ(w.blocks.at(1)[44], full);
  EXPECT_EQ(w.row(1, 44), 14);
}

TEST_F(MkwindatTest, ConvertsUtf8ToCodePage437) {
  struct Case {
    const char* utf8;
    std::string cp437;
  };
  // The last two cases are escapes: a backslash before a quote or another backslash yields that
  // character, and \x with two hex digits yields the raw byte.
  const Case cases[] = {
      {"äöüÄÖÜß", "\x84\x94\x81\x8E\x99\x9A\xE1"},
      {"é", "\x82"},
      {"─│┌┐└┘├┤┬┴┼", "\xC4\xB3\xDA\xBF\xC0\xD9\xC3\xB4\xC2\xC1\xC5"},
      {"═║╔╗╚╝╠╣╦╩╬", "\xCD\xBA\xC9\xBB\xC8\xBC\xCC\xB9\xCB\xCA\xCE"},
      {"╒╕╘╛╓╖╙╜", "\xD5\xB8\xD4\xBE\xD6\xB7\xD3\xBD"},
      {"█░►◄↑↓", "\xDB\xB0\x10\x11\x18\x19"},
      {"a\\\"b\\\\c", "a\"b\\c"},
      {"\\x10\\xfe", "\x10\xFE"},
  };
  std::string src = "text 7\n";
  for (const Case& c : cases) src += std::string("zeile 1 1 0 \"") + c.utf8 + "\"\n";
  Windat w = build(src);
  const auto& lines = w.blocks.at(7);
  ASSERT_EQ(lines.size(), std::size(cases));
  // Lines keep their source order within a block, so line i belongs to case i. The size is
  // asserted first to keep the index inside both arrays.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].cp437) << cases[i].utf8;
}

TEST_F(MkwindatTest, BadSourceIsAnErrorWithFileAndLine) {
  struct Case {
    const char* what;
    std::string source;
    int line;
  };
  std::string many = "text 1\n";
  for (int k = 0; k < 46; ++k) many += "zeile 1 0 0 \"z\"\n";
  // Blank and comment lines count towards the reported number. The limits are tried one step
  // beyond the range, and "123456" at column 75 would end at 75 + 6 - 1 = 80.
  const std::vector<Case> cases = {
      {"character outside code page 437", "text 1\nzeile 1 1 0 \"Preis 5 €\"\n", 2},
      {"line longer than 80", "text 1\nzeile 1 0 0 \"" + std::string(81, 'x') + "\"\n", 2},
      {"line past column 79", "text 1\n\nzeile 1 75 0 \"123456\"\n", 3},
      {"more than 45 lines", many, 47},
      {"text number 0", "text 0\n", 1},
      {"text number 61", "# x\ntext 61\n", 2},
      {"text defined twice", "text 3\ntext 3\n", 2},
      {"row 30", "text 1\nzeile 30 0 0 \"a\"\n", 2},
      {"column 80", "text 1\nzeile 0 80 0 \"a\"\n", 2},
      {"negative row", "text 1\nzeile -1 0 0 \"a\"\n", 2},
      {"colour 16", "text 1\nzeile 0 0 16 \"a\"\n", 2},
      {"frame outside the screen", "text 1\nrahmen 0 30 0 79\n", 2},
      {"frame upside down", "text 1\nrahmen 5 4 0 79\n", 2},
      {"missing quote", "text 1\nzeile 1 1 0 \"offen\n", 2},
      {"missing number", "text 1\nzeile 1 1 \"a\"\n", 2},
      {"tab inside the text", "text 1\nzeile 1 1 0 \"a\tb\"\n", 2},
      {"NUL by escape", "text 1\nzeile 1 1 0 \"\\x00\"\n", 2},
      {"unknown item", "text 1\nzeil 1 1 0 \"a\"\n", 2},
      {"line before any text", "zeile 1 1 0 \"a\"\n", 1},
      {"invalid UTF-8", "text 1\nzeile 1 1 0 \"\xC3(\"\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto src = write_source("bad.txt", c.source);
    const auto out = dir_ / "OUT.WD1";
    // Output left by an earlier case would otherwise make the check for a missing file fail in
    // this one.
    std::filesystem::remove(out);
    EXPECT_NE(run("mkwindat", quoted(src) + " " + quoted(out)), 0);
    // The message must name the source as path:line: with the exact line, so a refusal for some
    // other line does not pass.
    EXPECT_NE(stderr_.find(src.string() + ":" + std::to_string(c.line) + ":"), std::string::npos)
        << stderr_;
    EXPECT_FALSE(std::filesystem::exists(out)) << "a file was written";
  }
}

// QUB1's windows: text number, rectangle, whether the program draws all of the window's
// content itself (then its text may be empty).
struct Window {
  int text, top, bottom, left, right;
  bool program_draws;
};
// Rectangles are in character cells with inclusive edges, on a screen of rows 0-29 and columns
// 0-79. They must be changed together with the window they describe, since the checks below
// compare against them.
constexpr Window kQub1Windows[] = {
    {1, 10, 27, 0, 79, false},  {2, 2, 12, 8, 75, false},   {3, 1, 14, 5, 74, false},
    {5, 1, 12, 20, 51, false},  {6, 2, 21, 4, 68, false},   {7, 0, 12, 10, 67, true},
    {9, 0, 29, 0, 79, false},   {10, 1, 9, 20, 63, false},  {11, 1, 9, 20, 61, false},
    {12, 1, 9, 20, 61, false},  {13, 1, 15, 5, 72, false},  {14, 2, 9, 10, 67, true},
    {15, 0, 8, 0, 79, false},   {16, 1, 13, 20, 60, false}, {17, 2, 21, 10, 78, false},
    {18, 0, 8, 0, 79, false},   {19, 0, 8, 0, 79, false},   {20, 2, 20, 10, 78, false},
    {21, 2, 20, 10, 78, false}, {22, 2, 16, 47, 72, false}, {24, 3, 22, 7, 74, false},
    {25, 2, 21, 20, 52, false}, {26, 2, 23, 4, 68, false},  {27, 4, 22, 10, 46, false},
    {28, 0, 29, 0, 79, false},  {29, 4, 21, 4, 68, false},  {30, 2, 15, 20, 44, false},
    {31, 2, 21, 20, 47, false}, {32, 2, 12, 20, 47, false}, {33, 2, 14, 20, 45, false},
    {34, 2, 6, 20, 42, false},  {35, 0, 29, 0, 79, false},  {36, 6, 17, 25, 67, false},
    {37, 1, 19, 2, 33, false},  {38, 2, 9, 20, 47, false},  {39, 10, 17, 10, 65, true},
    {40, 1, 12, 20, 67, false}, {41, 1, 20, 20, 49, false}, {42, 1, 9, 10, 69, false},
    {44, 3, 11, 20, 47, false}, {49, 2, 9, 10, 67, true},   {51, 3, 12, 20, 48, false},
    {52, 2, 26, 2, 77, false},
};
static_assert(std::size(kQub1Windows) == 43);

// Reads the source and not the generated file, because a text defined without lines leaves no
// block there and could not be told from one that is not defined.
TEST(Qub1WindowTexts, EveryWindowHasItsTextInTheSource) {
  const std::string src = tooltest::read_text(std::string(KORVANT_SOURCE_DIR) + "/resources/windat1.txt");
  std::set<int> defined;
  const std::regex text_line(R"(^\s*text\s+(\d+)\s*$)");
  std::istringstream in(src);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    // The whole line must match, so a zeile line containing the word text is not taken. The
    // trailing \s* also accepts a carriage return, which the binary read keeps.
    if (std::regex_match(line, m, text_line)) defined.insert(std::stoi(m[1]));
  }
  for (const Window& w : kQub1Windows) EXPECT_TRUE(defined.count(w.text)) << "text " << w.text;
}

TEST(Qub1WindowTexts, GeneratedFileFitsTheWindows) {
  Windat w = parse_windat(read_bytes(std::string(KORVANT_DATA_DIR) + "/WINDAT.WD1"));
  ASSERT_GT(w.n, 0) << "WINDAT.WD1 missing or empty";
  for (const Window& win : kQub1Windows) {
    SCOPED_TRACE("text " + std::to_string(win.text));
    const auto frame = w.frame(win.text);
    // A frame of four zeros means that the source gave none, which is allowed. One that is given
    // must equal the window's rectangle.
    if (frame != std::array<int, 4>{}) {
      EXPECT_EQ(frame, (std::array<int, 4>{win.top, win.bottom, win.left, win.right}));
    }
    const int n = w.count(win.text);
    if (!win.program_draws) {
      EXPECT_GE(n, 1);
    }
    // A text without lines has no block, so the lookups below would fail for it.
    if (n == 0) continue;
    ASSERT_TRUE(w.blocks.count(win.text));
    ASSERT_GE(w.blocks.at(win.text).size(), static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
      const int len = static_cast<int>(w.blocks.at(win.text)[static_cast<size_t>(k)].size());
      EXPECT_GE(w.row(win.text, k), win.top) << "line " << k;
      EXPECT_LE(w.row(win.text, k), win.bottom) << "line " << k;
      EXPECT_GE(w.col(win.text, k), win.left) << "line " << k;
      // Column of the last character: a line of 5 at column 10 ends at 10 + 5 - 1 = 14. The length
      // is in code page 437 bytes, one per cell.
      EXPECT_LE(w.col(win.text, k) + len - 1, win.right) << "line " << k;
    }
  }
  // No text without a window: a stray text number is a typing error in the source.
  for (const auto& [t, lines] : w.blocks) {
    bool known = false;
    for (const Window& win : kQub1Windows) known = known || win.text == t;
    EXPECT_TRUE(known) << "text " << t << " belongs to no window";
  }
}

TEST(Qub1WindowTexts, MainMenuTextsStayClearOfWhatTheProgramDraws) {
  Windat w = parse_windat(read_bytes(std::string(KORVANT_DATA_DIR) + "/WINDAT.WD1"));
  ASSERT_GT(w.n, 0);
  // Main screen: icons and captions on rows 2-8, title rows 0-1.
  for (int k = 0; k < w.count(35); ++k) {
    // Text 35 covers the whole screen, so the rectangle check alone would let its lines run into
    // the icons.
    EXPECT_FALSE(w.row(35, k) <= 8) << "line " << k << " on row " << w.row(35, k);
  }
  // End dialog: the program writes question, icon and buttons; the window has a frame only.
  EXPECT_EQ(w.count(39), 0);
  EXPECT_EQ(w.frame(39), (std::array<int, 4>{10, 17, 10, 65}));
  // F1 help: the explanations of Alt-P and Alt-X right of their buttons (rows 3 and 4,
  // pixel columns 96-152, i.e. cells 12-19).
  std::map<int, std::string> by_row;
  for (int k = 0; k < w.count(42); ++k) {
    const int col = w.col(42, k);
    const int row = w.row(42, k);
    if (row == 3 || row == 4) {
      EXPECT_GE(col, 20) << "row " << row;
      // Should two lines share a row, the later one is kept. A row without a line reads as an
      // empty string below and fails the comparison.
      by_row[row] = w.blocks.at(42)[static_cast<size_t>(k)];
    }
  }
  EXPECT_EQ(by_row[3], "Etikett -Datei l\x94schen");
  EXPECT_EQ(by_row[4], "Programm beenden");
}

// QUB2's 31 windows in their declaration order (window numbers 1-31).
constexpr Window kQub2Windows[] = {
    {1, 7, 28, 0, 79, false},   {3, 2, 13, 10, 51, false},  {4, 4, 10, 10, 51, false},
    {5, 1, 12, 20, 51, false},  {6, 2, 21, 4, 68, false},   {8, 0, 29, 0, 79, true},
    {9, 0, 29, 0, 79, false},   {10, 1, 5, 20, 63, true},   {11, 1, 9, 20, 61, false},
    {12, 1, 8, 20, 61, false},  {13, 0, 29, 0, 79, false},  {14, 0, 13, 10, 69, false},
    {16, 1, 13, 20, 60, false}, {21, 28, 29, 0, 79, false}, {24, 8, 27, 2, 25, false},
    {25, 0, 7, 10, 43, false},  {26, 2, 20, 15, 33, false}, {28, 0, 24, 0, 79, false},
    {29, 3, 11, 20, 44, false}, {30, 2, 16, 22, 44, false}, {31, 5, 9, 20, 50, false},
    {32, 1, 12, 10, 52, false}, {33, 0, 29, 0, 79, true},   {34, 1, 27, 10, 50, false},
    {35, 2, 9, 30, 50, false},  {36, 1, 18, 20, 49, false}, {37, 1, 19, 2, 33, false},
    {38, 1, 27, 1, 76, false},  {39, 10, 17, 10, 65, true}, {40, 1, 12, 20, 67, false},
    {46, 2, 21, 20, 51, false},
};
static_assert(std::size(kQub2Windows) == 31);

// Same rules as for QUB1, with QUB2's own rectangles: a text number can stand for a different
// window there, such as text 3 with rows 2-13 instead of 1-14.
TEST(Qub2WindowTexts, GeneratedFileFitsTheWindows) {
  Windat w = parse_windat(read_bytes(std::string(KORVANT_DATA_DIR) + "/WINDAT.WD2"));
  ASSERT_GT(w.n, 0) << "WINDAT.WD2 missing or empty";
  for (const Window& win : kQub2Windows) {
    SCOPED_TRACE("text " + std::to_string(win.text));
    const auto frame = w.frame(win.text);
    if (frame != std::array<int, 4>{}) {
      EXPECT_EQ(frame, (std::array<int, 4>{win.top, win.bottom, win.left, win.right}));
    }
    const int n = w.count(win.text);
    if (!win.program_draws) {
      EXPECT_GE(n, 1);
    }
    // With a count of 0 the loop does not run, so a text without lines needs no block.
    for (int k = 0; k < n; ++k) {
      ASSERT_TRUE(w.blocks.count(win.text));
      const int len = static_cast<int>(w.blocks.at(win.text)[static_cast<size_t>(k)].size());
      EXPECT_GE(w.row(win.text, k), win.top) << "line " << k;
      EXPECT_LE(w.row(win.text, k), win.bottom) << "line " << k;
      EXPECT_GE(w.col(win.text, k), win.left) << "line " << k;
      EXPECT_LE(w.col(win.text, k) + len - 1, win.right) << "line " << k;
    }
  }
  for (const auto& [t, lines] : w.blocks) {
    bool known = false;
    for (const Window& win : kQub2Windows) known = known || win.text == t;
    EXPECT_TRUE(known) << "text " << t << " belongs to no window";
  }
}

// The entries are compared by row, column and full text, so moving or rewording a line in the
// source fails here even if it still fits its window.
TEST(Qub2WindowTexts, MenuEntriesStandWhereTheMenuHighlightsThem) {
  Windat w = parse_windat(read_bytes(std::string(KORVANT_DATA_DIR) + "/WINDAT.WD2"));
  ASSERT_GT(w.n, 0);
  struct Entry {
    int text, row, col;
    const char* el;  // code page 437
  };
  const Entry entries[] = {
      {30, 3, 24, "Adressendatei laden"}, {30, 12, 24, "ausf\x81llen/drucken"},
      {30, 15, 24, "Programm beenden"},   {46, 7, 22, "Umriss/Schattendruck ein/aus"},
      {46, 17, 22, "Schmalschrift ein/aus"}, {4, 6, 12, "Papier:"},
  };
  for (const Entry& e : entries) {
    // The line index is left open: entries may be reordered in the source as long as one line
    // matches in all three values.
    bool found = false;
    for (int k = 0; k < w.count(e.text); ++k)
      found = found || (w.row(e.text, k) == e.row && w.col(e.text, k) == e.col &&
                        w.blocks.at(e.text)[static_cast<size_t>(k)] == e.el);
    EXPECT_TRUE(found) << e.el;
  }
  EXPECT_EQ(w.count(39), 0);
}

}  // namespace
