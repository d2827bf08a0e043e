// mkwindat: builds a window-text file (WINDAT.WD1, WINDAT.WD2) from its readable source.
//
//   mkwindat SOURCE.txt OUT
//
// Source format (UTF-8, one item a line; blank lines and lines starting with '#' are
// skipped, leading blanks are ignored):
//
//   text N                    starts text number N (1-60); every text at most once
//   rahmen OZ UZ LS RS        frame of the text in cells: top row, bottom row, left column,
//                             right column (inclusive); without it the text has no frame
//   zeile ROW COL COLOUR "…"  one line of the text at the absolute screen cell ROW (0-29),
//                             COL (0-79) in palette index COLOUR (0-15); at most 45 lines
//                             a text, each at most 80 characters and ending in column 79
//                             at the latest
//
// Inside the quotes \" is a quote, \\ a backslash and \xHH the code page 437 character
// HH (01-FF); every other character is written as UTF-8 and converted to code page 437
// (umlauts, ß, é, the box-drawing characters, the arrows and triangles of codes 1-31).
// A text's lines are drawn in the order given.
//
// Output: the window-text file read at start-up, all numbers 16-bit little-endian:
// N, the row, column and colour tables (60 x 45 entries each, entry (t-1)*45+k for line
// k of text t), the 60 line counts, the frame tables (top, bottom, left, right; 60 each),
// then one block for each text with lines, in ascending text number: the text number,
// the block length L and L bytes of NUL-terminated lines.
//
// Any error in the source is reported as FILE:LINE: message on stderr; nothing is
// written then and the exit status is 1.
#include "platform/cp437.h"

#include "platform/bytes.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kMaxTexts = 60;     // text numbers 1..60
constexpr int kMaxLines = 45;     // lines a text
constexpr int kMaxLineChars = 80; // characters a line
constexpr int kRows = 30;         // screen rows (cells)
constexpr int kCols = 80;         // screen columns (cells)

// Code page 437 -> Unicode. Codes 1-31 and 127 are the graphic characters the PC shows
// for them; 0 stands for no character.

struct Line {
  int row = 0, col = 0, colour = 0;
  std::string text;  // code page 437
};

struct Text {
  bool defined = false;
  std::array<int, 4> frame{};  // top, bottom, left, right; all 0 = none
  std::vector<Line> lines;
};

struct Parser {
  std::string file;
  int line_no = 0;
  bool ok = true;

  void error(const std::string& msg) {
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line_no, msg.c_str());
    ok = false;
  }
};

// Reads a decimal integer at pos (after blanks); false when there is none.
bool read_int(std::string_view s, size_t& pos, int& out) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  size_t start = pos;
  bool neg = false;
  if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) neg = s[pos++] == '-';
  long v = 0;
  size_t digits = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
    v = v * 10 + (s[pos++] - '0');
    if (v > 100000) v = 100000;  // far outside every valid range; keeps v bounded
    ++digits;
  }
  if (digits == 0 || (pos < s.size() && s[pos] != ' ' && s[pos] != '\t' && s[pos] != '"')) {
    pos = start;
    return false;
  }
  out = static_cast<int>(neg ? -v : v);
  return true;
}

bool only_blanks(std::string_view s, size_t pos) {
  for (; pos < s.size(); ++pos)
    if (s[pos] != ' ' && s[pos] != '\t' && s[pos] != '\r') return false;
  return true;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes the quoted string starting at s[pos] == '"' into code page 437.
bool read_quoted(Parser& p, std::string_view s, size_t& pos, std::string& out) {
  if (pos >= s.size() || s[pos] != '"') {
    p.error("expected a quoted text");
    return false;
  }
  ++pos;
  while (pos < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[pos]);
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c == '\\') {
      if (pos + 1 >= s.size()) break;
      char e = s[pos + 1];
      if (e == '"' || e == '\\') {
        out.push_back(e);
        pos += 2;
      } else if (e == 'x' && pos + 3 < s.size() && hex_value(s[pos + 2]) >= 0 &&
                 hex_value(s[pos + 3]) >= 0) {
        int v = hex_value(s[pos + 2]) * 16 + hex_value(s[pos + 3]);
        if (v == 0) {
          p.error("\\x00 cannot stand in a line");
          return false;
        }
        out.push_back(static_cast<char>(v));
        pos += 4;
      } else {
        p.error("unknown escape \\" + std::string(1, e));
        return false;
      }
      continue;
    }
    // One UTF-8 sequence.
    uint32_t cp;
    int extra;
    if (c < 0x80) {
      cp = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      p.error("invalid UTF-8");
      return false;
    }
    if (pos + static_cast<size_t>(extra) >= s.size()) {
      p.error("invalid UTF-8");
      return false;
    }
    for (int i = 1; i <= extra; ++i) {
      unsigned char cc = static_cast<unsigned char>(s[pos + static_cast<size_t>(i)]);
      if ((cc & 0xC0) != 0x80) {
        p.error("invalid UTF-8");
        return false;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    int code = (cp < 0x20 || cp == 0x7F) ? -1 : cp437_from_unicode(cp);
    if (code < 0) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "character U+%04X has no code page 437 code",
                    static_cast<unsigned>(cp));
      p.error(buf);
      return false;
    }
    out.push_back(static_cast<char>(code));
    pos += static_cast<size_t>(extra) + 1;
  }
  p.error("quoted text not closed");
  return false;
}

bool parse(Parser& p, std::istream& in, std::array<Text, kMaxTexts>& texts) {
  std::string raw;
  Text* cur = nullptr;
  Text discard;  // takes the lines of a text whose header was wrong, so they raise no further errors
  while (std::getline(in, raw)) {
    ++p.line_no;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string_view s = raw;
    size_t pos = 0;
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    if (pos == s.size() || s[pos] == '#') continue;
    size_t word_end = pos;
    while (word_end < s.size() && s[word_end] != ' ' && s[word_end] != '\t') ++word_end;
    std::string_view word = s.substr(pos, word_end - pos);
    pos = word_end;

    if (word == "text") {
      int n;
      if (!read_int(s, pos, n) || !only_blanks(s, pos)) {
        p.error("expected: text N");
        cur = &discard;
        continue;
      }
      if (n < 1 || n > kMaxTexts) {
        p.error("text number " + std::to_string(n) + " outside 1-60");
        cur = &discard;
        continue;
      }
      Text& t = texts[static_cast<size_t>(n - 1)];
      if (t.defined) {
        p.error("text " + std::to_string(n) + " is defined twice");
        cur = &discard;
        continue;
      }
      t.defined = true;
      cur = &t;
    } else if (word == "rahmen") {
      std::array<int, 4> f{};
      bool got = true;
      for (int& v : f) got = got && read_int(s, pos, v);
      if (!got || !only_blanks(s, pos)) {
        p.error("expected: rahmen OZ UZ LS RS");
        continue;
      }
      if (cur == nullptr) {
        p.error("rahmen before the first text");
        continue;
      }
      if (f[0] < 0 || f[1] >= kRows || f[2] < 0 || f[3] >= kCols || f[0] > f[1] ||
          f[2] > f[3]) {
        p.error("frame outside the screen (rows 0-29, columns 0-79, top <= bottom, left <= right)");
        continue;
      }
      if (f == std::array<int, 4>{}) {
        p.error("frame 0 0 0 0 would mean no frame; leave the rahmen line out");
        continue;
      }
      cur->frame = f;
    } else if (word == "zeile") {
      Line l;
      if (!read_int(s, pos, l.row) || !read_int(s, pos, l.col) || !read_int(s, pos, l.colour)) {
        p.error("expected: zeile ROW COL COLOUR \"text\"");
        continue;
      }
      while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
      if (!read_quoted(p, s, pos, l.text)) continue;
      if (!only_blanks(s, pos)) {
        p.error("unexpected characters after the quoted text");
        continue;
      }
      if (cur == nullptr) {
        p.error("zeile before the first text");
        continue;
      }
      if (l.row < 0 || l.row >= kRows || l.col < 0 || l.col >= kCols) {
        p.error("row or column outside the screen (rows 0-29, columns 0-79)");
        continue;
      }
      if (l.colour < 0 || l.colour > 15) {
        p.error("colour outside 0-15");
        continue;
      }
      if (l.text.size() > static_cast<size_t>(kMaxLineChars)) {
        p.error("line longer than 80 characters");
        continue;
      }
      if (l.col + static_cast<int>(l.text.size()) > kCols) {
        p.error("line runs past column 79");
        continue;
      }
      if (cur->lines.size() >= static_cast<size_t>(kMaxLines)) {
        p.error("more than 45 lines in one text");
        continue;
      }
      cur->lines.push_back(std::move(l));
    } else {
      p.error("unknown item '" + std::string(word) + "'");
    }
  }
  return p.ok;
}

std::vector<uint8_t> build(const std::array<Text, kMaxTexts>& texts) {
  std::vector<uint8_t> out;
  int n_blocks = 0;
  for (const Text& t : texts)
    if (!t.lines.empty()) ++n_blocks;
  append16(out, n_blocks);
  // Row, column and colour tables.
  for (int field = 0; field < 3; ++field) {
    for (const Text& t : texts) {
      for (size_t k = 0; k < static_cast<size_t>(kMaxLines); ++k) {
        int v = 0;
        if (k < t.lines.size()) {
          const Line& l = t.lines[k];
          v = field == 0 ? l.row : field == 1 ? l.col : l.colour;
        }
        append16(out, v);
      }
    }
  }
  for (const Text& t : texts) append16(out, static_cast<int>(t.lines.size()));
  for (size_t f = 0; f < 4; ++f)
    for (const Text& t : texts) append16(out, t.frame[f]);
  for (size_t i = 0; i < texts.size(); ++i) {
    const Text& t = texts[i];
    if (t.lines.empty()) continue;
    size_t len = 0;
    for (const Line& l : t.lines) len += l.text.size() + 1;
    append16(out, static_cast<int>(i + 1));
    append16(out, static_cast<int>(len));
    for (const Line& l : t.lines) {
      out.insert(out.end(), l.text.begin(), l.text.end());
      out.push_back(0);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkwindat SOURCE.txt OUT\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", argv[1]);
    return 1;
  }
  Parser p;
  p.file = argv[1];
  std::array<Text, kMaxTexts> texts{};
  if (!parse(p, in, texts)) return 1;
  std::vector<uint8_t> data = build(texts);
  // Written under a temporary name first, so a failed run never leaves half a file.
  std::string tmp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out) {
      std::fprintf(stderr, "%s: cannot write\n", tmp.c_str());
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}
