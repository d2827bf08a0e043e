// The preview printer's layout read back directly (not from pixels): hand-made printer
// streams and the glyph runs, pages and dot masks they must give. Positions are shown
// in the printer's units: x in 1/60 inch, y in 1/180 inch (with the rest in 1/10800
// inch where a position falls between), the cell width in 1/10800 inch.
#include "platform/printer/interp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string esc(const std::string& s) { return "\x1b" + s; }
std::string b(int v) { return std::string(1, char(v)); }
std::string bytes(std::initializer_list<int> v) {
  std::string s;
  for (int c : v) s.push_back(char(c));
  return s;
}

std::string utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string pos(int64_t u, int64_t unit) {
  std::string s = std::to_string(u / unit);
  if (u % unit) s += "+" + std::to_string(u % unit) + "U";
  return s;
}

// "page:x60,y180/cell flags text" for every run, joined by "|".
std::string dump(const std::vector<PrnPage>& pages) {
  static constexpr struct {
    uint32_t bit;
    char c;
  } kFlags[] = {{prn_bold, 'B'},         {prn_double_strike, 'D'}, {prn_underline, 'U'}, {prn_italic, 'I'},
                {prn_outline, 'O'},      {prn_shadow, 'S'},        {prn_double_width, 'W'},
                {prn_double_height, 'H'}, {prn_superscript, '^'},   {prn_subscript, '_'}, {prn_condensed, 'C'},
                {prn_lq, 'Q'},           {prn_strikethrough, '-'}, {prn_overscore, '~'}};
  std::string out;
  for (const PrnPage& p : pages) {
    for (const PrnRun& r : p.runs) {
      if (!out.empty()) out += "|";
      out += std::to_string(p.number) + ":" + pos(r.x, 180) + "," + pos(r.y, 60) + "/" + std::to_string(r.advance);
      for (const auto& f : kFlags)
        if (r.attrs & f.bit) out += f.c;
      out += " " + utf8(r.text);
    }
  }
  return out;
}

// The pages of a stream fed one byte at a time.
std::vector<PrnPage> layout_bytewise(int type, const std::string& stream) {
  std::vector<PrnPage> pages;
  PrnInterpreter in(type, [&pages](PrnPage& p) { pages.push_back(std::move(p)); });
  for (char c : stream) in.feed(uint8_t(c));
  in.finish();
  return pages;
}

const std::string CRLF = "\r\n";
const std::string RESET = esc("@");

TEST(PrinterLayout, HandMadeStreamsGiveTheseRuns) {
  const std::string feeds = "a" + esc("J") + b(216) + "b" + CRLF + "c" + esc("3") + b(36) + "\n" + "d" + esc("A") +
                            b(12) + "\n" + "e";
  struct Case {
    const char* what;
    int type;
    std::string stream;
    const char* runs;
  } cases[] = {
      {"pitch changes in one line", 2,
       RESET + "ab" + esc("M") + "cd" + esc("g") + "ef" + esc("P") + "\x0f" + "gh" + "\x12" + esc("M") + "\x0f" + "ij",
       "1:0,0/1080 ab|1:12,0/900 cd|1:22,0/720 ef|1:30,0/630C gh|1:37,0/540C ij"},
      {"ESC $ moves from the left margin, not beyond the right one", 2,
       "A" + esc("$") + bytes({120, 0}) + "B" + esc("$") + bytes({0, 1}) + "C" + esc("Q") + b(20) + "D" + esc("$") +
           bytes({121, 0}) + "E" + esc("$") + bytes({110, 0}) + "F",
       "1:0,0/1080 A|1:120,0/1080 B|1:256,0/1080 C|1:0,30/1080 DE|1:110,30/1080 F"},
      {"feeds and spacings of a 9-pin printer", 1, feeds,
       "1:0,0/1080 a|1:6,180/1080 b|1:0,210/1080 c|1:0,240/1080 d|1:0,270/1080 e"},
      {"the same feeds on a 24-pin printer", 2, feeds,
       "1:0,0/1080 a|1:6,216/1080 b|1:0,246/1080 c|1:0,282/1080 d|1:0,318/1080 e"},
      {"the same feeds on a laser printer", 4, feeds,
       "1:0,0/1080 a|1:6,216/1080 b|1:0,246/1080 c|1:0,282/1080 d|1:0,318/1080 e"},
      {"line spacings of ESC 0, ESC 2, ESC + and a line feed without CR", 2,
       esc("0") + "a\n\nb" + esc("2") + "\nc" + esc("+") + b(72) + "\nd",
       "1:0,0/1080 a|1:0,45/1080 b|1:0,75/1080 c|1:0,111/1080 d"},
      {"form feed starts a new page at its top", 2, "ab\n\nc\x0c" "d\x0c", "1:0,0/1080 ab|1:0,60/1080 c|2:0,0/1080 d"},
      {"bold and underline spans", 2,
       "a" + esc("E") + "b" + esc("-") + b(1) + "c" + esc("F") + "d" + esc("-") + b(0) + "e",
       "1:0,0/1080 a|1:6,0/1080B b|1:12,0/1080BU c|1:18,0/1080U d|1:24,0/1080 e"},
      {"double strike, italic, LQ, outline and shadow", 2,
       esc("G") + "a" + esc("H") + esc("4") + "b" + esc("5") + esc("x") + b(1) + "c" + esc("x") + b(0) + esc("q") +
           b(1) + "d" + esc("q") + b(3) + "e" + esc("q") + b(0) + "f",
       "1:0,0/1080D a|1:6,0/1080I b|1:12,0/1080Q c|1:18,0/1080O d|1:24,0/1080OS e|1:30,0/1080 f"},
      {"master select", 2, esc("!") + b(1 | 8 | 128) + "ab" + esc("!") + b(4 | 32) + "c" + esc("!") + b(0) + "d",
       "1:0,0/900BU ab|1:10,0/1260WC c|1:17,0/1080 d"},
      {"box-drawing frame in the graphics table", 2,
       esc("t") + b(1) + "\xda\xc4\xbf" + CRLF + "\xb3 \xb3" + CRLF + "\xc0\xc4\xd9",
       "1:0,0/1080 ┌─┐|1:0,30/1080 │ │|1:0,60/1080 └─┘"},
      {"the italic table prints the upper half as italic letters", 2, esc("t") + b(0) + "\xda" + "a",
       "1:0,0/1080I Z|1:6,0/1080 a"},
      {"umlauts of code page 437 and the German national set", 2,
       "\x84\x94\x81\xe1" + esc("R") + b(2) + "[\\]{|}~@",
       "1:0,0/1080 äöüßÄÖÜäöüß§"},
      {"the right margin wraps, the left margin indents", 2,
       esc("Q") + b(5) + "abcdefg" + esc("l") + b(3) + "\rx",
       "1:0,0/1080 abcde|1:0,30/1080 fg|1:18,30/1080 x"},
      {"SO is wide for one line, ESC W until it is cancelled", 2,
       "\x0e" "ab\rc" + esc("W") + b(1) + "x\ry" + esc("W") + b(0) + "z",
       "1:0,0/2160W ab|1:0,0/1080 c|1:6,0/2160W x|1:0,0/2160W y|1:12,0/1080 z"},
      {"super- and subscript; micro print as 24-pin printers do it", 2,
       esc("S") + b(0) + "h" + esc("T") + esc("S") + b(1) + "t" + esc("T") + "\x0f" + esc("S") + b(0) + "m",
       "1:0,0/1080^ h|1:6,0/1080_ t|1:12,0/630^C m"},
      {"tab and backspace", 2, "a\tb\bc", "1:0,0/1080 a|1:48,0/1080 b|1:48,0/1080 c"},
      {"intercharacter space and HMI", 2, esc(" ") + b(6) + "ab" + esc(" ") + b(0) + esc("c") + bytes({24, 0}) + "c",
       "1:0,0/1620 ab|1:18,0/720 c"},
      {"CAN takes back the line", 2, "abc\x18" "d", "1:0,0/1080 d"},
      {"commands with data never print", 2,
       "A" + esc("(t") + bytes({3, 0, 1, 2, 3}) + "B" + esc("D") + bytes({8, 16, 0}) + "C" + esc("&") +
           bytes({0, 65, 65, 0, 2, 0}) + "XYZXYZ" + "D" + esc("y") + "E" + esc("*") + bytes({39, 2, 0}) + "ABCDEF" + "F" +
           esc(".") + bytes({1, 20, 20, 1, 8, 0, 0}) + "A" + "G" + esc("(^") + bytes({2, 0, 13, 1}),
       "1:0,0/1080 ABCDE|1:30+120U,0/1080 F|1:39+60U,0/1080 G♪☺"},
      {"an unfinished command at the end of the job", 2, "AB" + esc("*") + bytes({39, 10, 0}) + "xyz", "1:0,0/1080 AB"},
      {"ESC ( V and ESC ( v position the paper", 2,
       "a" + esc("(V") + bytes({2, 0, 104, 1}) + "\rb" + esc("(v") + bytes({2, 0, 0xC4, 0xFF}) + "\rc",
       "1:0,0/1080 a|1:0,180/1080 b|1:0,150/1080 c"},
      {"the PCL reset on a laser printer, ESC E is bold on a dot-matrix one", 2,
       "a" + esc("E") + "b", "1:0,0/1080 a|1:6,0/1080B b"},
      {"the PCL reset on a laser printer ejects the page", 4, "a" + esc("E") + "b", "1:0,0/1080 a|2:0,0/1080 b"},
      {"text after a PCL raster block stands below it", 4,
       esc("*t100R") + esc("*r1A") + esc("*b2W") + bytes({0xF0, 0x0F}) + esc("*b0W") + esc("*b1W") + bytes({0x80}) +
           esc("*b0W") + esc("*b0W") + esc("*rB") + "x",
       "1:0,9/1080 x"},
      {"PCL cursor positioning and text functions on a laser printer", 4,
       esc("&a720h360V") + "a" + esc("(s3B") + "b" + esc("(s0B") + esc("&dD") + "c" + esc("&d@") + esc("*p600X") + "d",
       "1:60,90/1080 a|1:66,90/1080B b|1:72,90/1080U c|1:120,90/1080 d"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dump(prn_layout(c.type, c.stream)), c.runs) << c.what;
    // A stream given one byte at a time (as the port delivers it) lays out the same as
    // one given in blocks, whose printable stretches are taken together.
    EXPECT_EQ(dump(layout_bytewise(c.type, c.stream)), c.runs) << c.what;
  }
}

// The commands the preview prints the same without are still read by their documented
// length: parameters made of letters never print, and the text after them goes on in
// the same line and font.
TEST(PrinterLayout, CommandsWithoutEffectAreReadWhole) {
  const std::string Z = "Z";
  struct Case {
    int type;
    std::string command;
  } cases[] = {
      {2, esc("8")},          {2, esc("9")},          {2, esc("<")},          {2, esc("#")},
      {2, esc("=")},          {2, esc(">")},          {2, esc("p") + Z},      {2, esc("U") + Z},
      {2, esc("k") + Z},      {2, esc("a") + Z},      {2, esc("s") + Z},      {2, esc("I") + Z},
      {2, esc("m") + Z},      {2, esc("r") + Z},      {2, esc("/") + Z},      {2, esc("%") + Z},
      {2, esc("i") + Z},      {2, esc("\x19") + Z},   {2, esc(":") + b(0) + Z + Z},
      {2, esc("b") + b(1) + "AZ" + b(0)},  // channel 1: tabs at lines 65 and 90
      // ESC & 0 n m: one character of 2 columns (3 bytes each) on a 24-pin printer, of
      // an attribute and 11 column bytes on a 9-pin one
      {2, esc("&") + b(0) + "AA" + b(0) + b(2) + b(0) + std::string(6, 'Z')},
      {1, esc("&") + b(0) + "AA" + std::string(12, 'Z')},
      {2, esc("Q") + b(0xFF)},  // a right margin beyond the carriage: refused
      {2, esc("\x7f")},         // no command: ESC and the code
  };
  for (const Case& c : cases) {
    const std::string stream = "A" + c.command + "B";
    EXPECT_EQ(dump(prn_layout(c.type, stream)), "1:0,0/1080 AB") << testing::PrintToString(c.command);
    EXPECT_EQ(dump(layout_bytewise(c.type, stream)), "1:0,0/1080 AB") << testing::PrintToString(c.command);
  }
}

// Text that the interpreter takes in stretches, at the places where a stretch must
// stop: the right margin, a page's end, a national set or character table changed
// between two characters, printable upper control codes, and long lines of blanks.
TEST(PrinterLayout, StretchesOfTextLayOutAsSingleBytes) {
  const std::string stretches[] = {
      esc("Q") + b(7) + "abcdefghijklmnopqrstuvwxyz" + CRLF + "0123456",
      std::string(70, '\n') + "unten" + std::string(12, '\n') + "weiter" + "\x0c" + "neue Seite",
      "ab" + esc("R") + b(2) + "[\\]" + esc("R") + b(0) + "[\\]" + esc("t") + b(0) + "\x84\x94x" + esc("t") + b(1) +
          "\x84\xb3\xc4\xff\xe1",
      esc("t") + b(0) + esc("6") + "\x81\x84\x90x" + esc("7") + "\x81\x84y",
      std::string(200, ' ') + "z" + CRLF + esc("$") + bytes({60, 0}) + std::string(40, 'w') + esc("E") + "fett",
  };
  for (const std::string& s : stretches)
    for (int type : {1, 2, 4}) {
      const std::vector<PrnPage> block = prn_layout(type, s, {.kind = PrnPaperKind::endlos});
      std::vector<PrnPage> einzeln;
      {
        PrnInterpreter in(type, [&einzeln](PrnPage& p) { einzeln.push_back(std::move(p)); }, {.kind = PrnPaperKind::endlos});
        for (char c : s) in.feed(uint8_t(c));
        in.finish();
      }
      ASSERT_FALSE(block.empty());
      EXPECT_EQ(dump(block), dump(einzeln)) << s;
      EXPECT_EQ(block.size(), einzeln.size()) << s;
    }
}

// Dots of the page's images as "col,row" in the image's own grid, with its pitch.
std::string dots(const PrnPage& page) {
  std::string out;
  for (const PrnImage& im : page.images) {
    out += "[" + pos(im.x, 180) + "," + pos(im.y, 60) + " " + std::to_string(im.dot_w) + "x" + std::to_string(im.dot_h) +
           " " + std::to_string(im.cols) + "x" + std::to_string(im.rows) + ":";
    for (int r = 0; r < im.rows; ++r)
      for (int c = 0; c < im.cols; ++c)
        if (im.dot(c, r)) out += " " + std::to_string(c) + "," + std::to_string(r);
    out += "]";
  }
  return out;
}

TEST(PrinterLayout, BitImagesGiveTheirDotsAtTheirDensity) {
  struct Case {
    const char* what;
    int type;
    std::string stream;
    const char* images;
    const char* runs;
  } cases[] = {
      {"8-dot image on a 24-pin printer: 60 dpi, pins 1/60 inch apart", 2,
       esc("*") + bytes({0, 3, 0, 0x80, 0x01, 0xFF}) + "A",
       "[0,0 180x180 3x8: 0,0 2,0 2,1 2,2 2,3 2,4 2,5 2,6 1,7 2,7]", "1:3,0/1080 A"},
      {"24-dot image: 180 dpi, three bytes a column", 2,
       "x" + esc("*") + bytes({39, 2, 0, 0x80, 0x00, 0x01, 0x00, 0xFF, 0x00}),
       "[6,0 60x60 2x24: 0,0 1,8 1,9 1,10 1,11 1,12 1,13 1,14 1,15 0,23]", "1:0,0/1080 x"},
      {"8-dot image on a 9-pin printer: pins 1/72 inch apart", 1, esc("*") + bytes({5, 1, 0, 0x81}),
       "[0,0 150x150 1x8: 0,0 0,7]", ""},
      {"ESC K and a mode given to it with ESC ?", 2,
       esc("K") + bytes({1, 0, 0x40}) + esc("?K") + b(1) + esc("K") + bytes({1, 0, 0x40}),
       "[0,0 180x180 1x8: 0,1][1,0 90x180 1x8: 0,1]", ""},
      {"ESC Y given a 24-dot mode takes three bytes a column", 2,
       esc("?Y") + b(39) + esc("Y") + bytes({1, 0, 0x80, 0x00, 0x01}) + "A",
       "[0,0 60x60 1x24: 0,0 0,23]", "1:0+60U,0/1080 A"},
      {"9-dot image of ESC ^", 1, esc("^") + bytes({0, 1, 0, 0x00, 0x80}), "[0,0 180x150 1x9: 0,8]", ""},
      {"ESC/P2 raster graphics, 1/360 inch dots", 2,
       esc(".") + bytes({0, 10, 10, 2, 16, 0, 0xFF, 0x00, 0x00, 0x01}),
       "[0,0 30x30 16x2: 0,0 1,0 2,0 3,0 4,0 5,0 6,0 7,0 15,1]", ""},
      {"dots right of the right margin are dropped", 2,
       esc("Q") + b(2) + esc("$") + bytes({8, 0}) + esc("*") + bytes({0, 8, 0, 1, 1, 1, 1, 1, 1, 1, 1}),
       "[8,0 180x180 4x8: 0,7 1,7 2,7 3,7]", ""},
      {"a PCL raster block at the cursor, 100 dpi", 4,
       "\n" + esc("*t100R") + esc("*r1A") + esc("*b2W") + bytes({0xF0, 0x0F}) + esc("*b0W") + esc("*b1W") +
           bytes({0x80}) + esc("*rB"),
       "[0,30 108x108 16x3: 0,0 1,0 2,0 3,0 12,0 13,0 14,0 15,0 0,2]", ""},
      {"a raster row without a start command starts at the left edge", 4,
       "ab" + esc("*b1W") + bytes({0xC0}),
       "[0,0 144x144 8x1: 0,0 1,0]", "1:0,0/1080 ab"},
  };
  for (const Case& c : cases) {
    std::vector<PrnPage> pages = prn_layout(c.type, c.stream);
    ASSERT_EQ(pages.size(), 1u) << c.what;
    EXPECT_EQ(dots(pages[0]), c.images) << c.what;
    EXPECT_EQ(dump(pages), c.runs) << c.what;
  }
}

TEST(PrinterLayout, PaperAndPageLengths) {
  const int64_t inch = prn_units_per_inch;
  constexpr PrnPaperKind a4 = PrnPaperKind::a4, letter = PrnPaperKind::letter, endlos = PrnPaperKind::endlos;
  struct Case {
    const char* what;
    int type;
    PrnPaperKind paper;
    std::string stream;
    std::vector<int64_t> heights;  // of every page, 1/10800 inch
    const char* runs;
  } cases[] = {
      {"continuous paper is 12 inches long until the stream says otherwise", 2, endlos, "a", {12 * inch},
       "1:0,0/1080 a"},
      {"an A4 sheet is 297 mm", 2, a4, "a", {prn_from_mm(297)}, "1:0,0/1080 a"},
      {"a form length leaves an A4 sheet A4", 2, a4, esc("C") + b(72) + "a", {prn_from_mm(297)}, "1:0,0/1080 a"},
      {"a Letter sheet is 11 inches, whatever the form length", 1, letter, esc("C") + bytes({0, 3}) + "a",
       {11 * inch}, "1:0,0/1080 a"},
      // 297 mm = 2104.7 (1/180 inch): nine feeds of 255 end 190.3 below the sheet's end.
      {"a feed past the end of a sheet goes on on the next sheet", 2, a4,
       std::string() + esc("J") + b(255) + esc("J") + b(255) + esc("J") + b(255) + esc("J") + b(255) + esc("J") +
           b(255) + esc("J") + b(255) + esc("J") + b(255) + esc("J") + b(255) + esc("J") + b(255) + "x",
       {prn_from_mm(297), prn_from_mm(297)}, "2:0,190+17U/1080 x"},
      {"a laser printer prints on A4", 4, a4, "a", {prn_from_mm(297)}, "1:0,0/1080 a"},
      {"a laser printer prints Letter sheets on Letter", 4, letter, "a", {11 * inch}, "1:0,0/1080 a"},
      {"a laser printer takes no continuous paper: A4", 5, endlos, esc("C") + b(72) + "a", {prn_from_mm(297)},
       "1:0,0/1080 a"},
      {"ESC C in lines: 12 lines of 1/6 inch", 2, endlos, esc("C") + b(12) + std::string(13, '\n') + "x",
       {2 * inch, 2 * inch}, "2:0,30/1080 x"},
      {"ESC C in lines of the spacing in force", 2, endlos, esc("3") + b(60) + esc("C") + b(6) + "a", {2 * inch},
       "1:0,0/1080 a"},
      {"ESC C in inches", 1, endlos, esc("C") + bytes({0, 3}) + "a\x0c" "b", {3 * inch, 3 * inch},
       "1:0,0/1080 a|2:0,0/1080 b"},
      {"feeds run on over the page end onto continuous paper", 2, endlos,
       esc("C") + bytes({0, 1}) + esc("J") + b(200) + esc("J") + b(200) + "x", {inch, inch, inch}, "3:0,40/1080 x"},
      {"form feeds give blank pages", 2, endlos, "a\x0c\x0c" "b", {12 * inch, 12 * inch, 12 * inch},
       "1:0,0/1080 a|3:0,0/1080 b"},
      {"an empty job gives one blank page", 2, endlos, "", {12 * inch}, ""},
      {"skip over perforation", 2, endlos, esc("C") + b(6) + esc("N") + b(2) + "a\n\n\n\n" "b", {inch, inch},
       "1:0,0/1080 a|2:0,0/1080 b"},
  };
  for (const Case& c : cases) {
    std::vector<PrnPage> pages = prn_layout(c.type, c.stream, PrnPaper{c.paper});
    std::vector<int64_t> heights;
    for (const PrnPage& p : pages) heights.push_back(p.height);
    EXPECT_EQ(heights, c.heights) << c.what;
    EXPECT_EQ(dump(pages), c.runs) << c.what;
  }
}

TEST(PrinterLayout, LetterSheetsAreEightAndAHalfInchesWide) {
  std::vector<PrnPage> pages = prn_layout(2, "a", PrnPaper{PrnPaperKind::letter});
  EXPECT_EQ(pages[0].width, 17 * prn_units_per_inch / 2);
}

// Sheets of a size of their own (a label sheet's A5 paper): pages of that size, also
// when the paper is set to continuous, and a form feed starts the next such sheet.
TEST(PrinterLayout, SheetsOfTheirOwnSize) {
  const int64_t w = prn_from_mm(148), h = prn_from_mm(210);
  for (PrnPaperKind k : {PrnPaperKind::a4, PrnPaperKind::letter, PrnPaperKind::endlos}) {
    PrnPaper p{k};
    p.sheet_w = w;
    p.sheet_h = h;
    const std::vector<PrnPage> pages = prn_layout(2, "a\x0c" "b", p);
    ASSERT_EQ(pages.size(), 2u);
    for (const PrnPage& pg : pages) {
      EXPECT_EQ(pg.width, w);
      EXPECT_EQ(pg.height, h);
    }
  }
}

// The test page of a label sheet: its paper, and every label outlined by four lines
// of one dot, moved by the offset like the grid.
TEST(PrinterLayout, TestPageOutlinesTheLabels) {
  PrnPaper p{PrnPaperKind::a4, prn_from_mm(2), prn_from_mm(-1)};
  p.sheet_w = 17 * prn_units_per_inch / 2;
  p.sheet_h = 11 * prn_units_per_inch;
  const PrnRect r{prn_from_mm(4), prn_from_mm(12.7), prn_from_mm(101.6), prn_from_mm(50.8)};
  const PrnPage mit = prn_test_page(p, {r}), ohne = prn_test_page(p);
  EXPECT_EQ(mit.width, p.sheet_w);
  EXPECT_EQ(mit.height, p.sheet_h);
  ASSERT_EQ(mit.images.size(), ohne.images.size() + 4);
  const int64_t dot = prn_units_per_inch / 300;
  int gefunden = 0;
  for (size_t i = ohne.images.size(); i < mit.images.size(); ++i) {
    const PrnImage& im = mit.images[i];
    const int64_t x = im.x - p.offset_x, y = im.y - p.offset_y;
    const bool waagrecht = im.rows == 1 && im.cols == int(r.w / dot) && x == r.x && (y == r.y || y == r.y + r.h - dot);
    const bool senkrecht = im.cols == 1 && im.rows == int(r.h / dot) && y == r.y && (x == r.x || x == r.x + r.w - dot);
    gefunden += waagrecht || senkrecht;
  }
  EXPECT_EQ(gefunden, 4);
}

// A line whose characters reach over a page's bottom edge is printed on that page and
// again on the next, moved up by the page length: the part beyond the edge is on the
// next page, as the paper carries it on. Lines clear of the edge print once.
TEST(PrinterLayout, WhatCrossesAPageEdgeContinuesOnTheNextPage) {
  struct Case {
    const char* what;
    PrnPaper paper;
    std::string stream;
    const char* runs;
  } cases[] = {
      // One inch pages (180/180): the line at 170/180 reaches 10/180 beyond the edge.
      {"continuous paper", {PrnPaperKind::endlos}, esc("C") + bytes({0, 1}) + esc("J") + b(170) + "Strasse\nz",
       "1:0,170/1080 Strasse|2:0,-10/1080 Strasse|2:0,20/1080 z"},
      {"a line clear of the edge", {PrnPaperKind::endlos}, esc("C") + bytes({0, 1}) + esc("J") + b(140) + "Ort",
       "1:0,140/1080 Ort"},
      // An A4 sheet is 2104.7/180 inch long: a line at 2100 crosses it.
      {"A4 sheets", {PrnPaperKind::a4},
       std::string() + esc("J") + b(255) + esc("J") + b(255) + esc("J") + b(255) + esc("J") + b(255) + esc("J") +
           b(255) + esc("J") + b(255) + esc("J") + b(255) + esc("J") + b(255) + esc("J") + b(60) + "Ende",
       "1:0,2100/1080 Ende|2:0,-4+-43U/1080 Ende"},
  };
  for (const Case& c : cases) EXPECT_EQ(dump(prn_layout(2, c.stream, c.paper)), c.runs) << c.what;
}

// The printer's offset moves everything on the page, and what the offset moves over
// the edge continues on the next page too.
TEST(PrinterLayout, OffsetMovesEveryMarkOfThePage) {
  PrnPaper paper{PrnPaperKind::endlos, 2 * 180, 3 * 60};  // 2/60 inch right, 3/180 inch down
  EXPECT_EQ(dump(prn_layout(2, esc("C") + bytes({0, 1}) + "a" + esc("J") + b(160) + "b", paper)),
            "1:2,3/1080 a|1:8,163/1080 b|2:8,-17/1080 b");
  std::vector<PrnPage> bild = prn_layout(2, esc("*") + bytes({0, 1, 0, 0x80}), paper);
  ASSERT_EQ(bild[0].images.size(), 1u);
  EXPECT_EQ(bild[0].images[0].x, 2 * 180);
  EXPECT_EQ(bild[0].images[0].y, 3 * 60);
}

// Label rows on continuous paper: a page ends at the last row top the form length
// allows, so every page holds whole rows; the first page keeps the feed to the first
// row above them, and so does every page after a form feed.
TEST(PrinterLayout, LabelRowsMakePagesOfWholeRows) {
  const int64_t inch = prn_units_per_inch;
  // 12-inch form, first row 1/2 inch down, rows of 5/2 inches: 4 rows on the first
  // page (10.5 inches), 4 on the next ones (10 inches).
  std::vector<PrnPage> pages;
  PrnInterpreter in(2, [&](PrnPage& p) { pages.push_back(p); }, PrnPaper{PrnPaperKind::endlos});
  in.label_rows(inch / 2, 5 * inch / 2);
  std::string stream = esc("C") + b(72) + esc("J") + b(90);
  for (int row = 0; row < 9; ++row) stream += "R" + std::to_string(row) + std::string(15, '\n');  // 15/6 inch
  in.feed(stream + "\x0c" "F");
  in.finish();
  std::vector<int64_t> heights;
  for (const PrnPage& p : pages) heights.push_back(p.height);
  EXPECT_EQ(heights, (std::vector<int64_t>{21 * inch / 2, 10 * inch, 10 * inch, 21 * inch / 2}));
  EXPECT_EQ(dump(pages), "1:0,90/1080 R0|1:0,540/1080 R1|1:0,990/1080 R2|1:0,1440/1080 R3|"
                         "2:0,0/1080 R4|2:0,450/1080 R5|2:0,900/1080 R6|2:0,1350/1080 R7|"
                         "3:0,0/1080 R8|4:0,0/1080 F");
}

TEST(PrinterLayout, PagesAreA4WideUnlessSomethingStandsFurtherRight) {
  std::vector<PrnPage> narrow = prn_layout(2, "a");
  EXPECT_EQ(narrow[0].width, prn_from_mm(210));
  std::vector<PrnPage> wide = prn_layout(2, esc("$") + bytes({0x0C, 0x03}) + "X");  // 780/60 = 13 inches
  EXPECT_EQ(wide[0].width, 13 * prn_units_per_inch + 1080);
  // Blanks beyond the edge print nothing: a line filled up with them keeps the sheet.
  std::vector<PrnPage> blanks = prn_layout(2, esc("$") + bytes({0xB8, 0x01}) + "Ende" + std::string(20, ' '));
  EXPECT_EQ(blanks[0].width, prn_from_mm(210));
  std::vector<PrnPage> unterstrichen =
      prn_layout(2, esc("$") + bytes({0xB8, 0x01}) + esc("-") + b(1) + "Ende" + std::string(20, ' '));
  EXPECT_EQ(unterstrichen[0].width, 440 * 180 + 24 * 1080);  // the score line is ink
}

// Box-drawing cells are as high as the line spacing, so the frames join at any spacing.
TEST(PrinterLayout, FrameCellsAreAsHighAsTheLineSpacing) {
  struct Case {
    std::string spacing;
    int64_t cell;
  } cases[] = {{esc("2"), prn_units_per_inch / 6}, {esc("0"), prn_units_per_inch / 8}, {esc("3") + b(24), 24 * 60}};
  for (const Case& c : cases) {
    std::vector<PrnPage> pages = prn_layout(2, c.spacing + esc("t") + b(1) + "\xb3\n\xb3");
    ASSERT_EQ(pages[0].runs.size(), 2u);
    EXPECT_EQ(pages[0].runs[0].cell_h, c.cell);
    EXPECT_EQ(pages[0].runs[1].y - pages[0].runs[0].y, c.cell);
  }
}

// Pages leave the interpreter as they end, not at the end of the job.
TEST(PrinterLayout, PagesLeaveAsTheyEnd) {
  std::vector<int> seen;
  PrnInterpreter in(2, [&](PrnPage& p) { seen.push_back(p.number); });
  in.feed("page one\x0c");
  EXPECT_EQ(seen, (std::vector<int>{1}));
  in.feed("page two");
  EXPECT_EQ(seen, (std::vector<int>{1}));
  in.feed(esc("J") + b(255) + esc("J") + b(255) + esc("J") + b(255) + esc("J") + b(255) + esc("J") + b(255) +
          esc("J") + b(255) + esc("J") + b(255) + esc("J") + b(255) + esc("J") + b(255));  // 12.75 inches
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  in.finish();
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));  // the third page is blank: nothing more
  EXPECT_EQ(in.pages_out(), 2);
}

}  // namespace
