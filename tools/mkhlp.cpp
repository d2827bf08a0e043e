// mkhlp: builds the help files (qub1.hlp, qub2.hlp) and the manual (handbuch.txt) from
// their readable sources, in code page 437 with carriage return and line feed.
//
//   mkhlp hilfe SOURCE.txt OUT PAGES...   a help file; PAGES are the page counts of
//                                         texts 1, 2, ... as the program expects them
//   mkhlp text SOURCE.txt OUT MAXLINES    the manual: every line converted, at most
//                                         MAXLINES lines of at most 80 characters
//
// Help source (UTF-8, one line of the file a line of the source): a line starting with
// '#' is a comment; "@seite N" starts the next page of text N (texts in ascending order,
// 1 first, without gaps). The lines after it, up to the next "@seite", are the page's
// lines, at most 25 of at most 78 characters; blank lines count. A page with fewer lines
// is filled with blank lines, a line with fewer characters with blanks, so every line
// of the help file is exactly 78 characters and CR LF (80 bytes) and every page 2000
// bytes.
//
// Every character must exist in code page 437 (umlauts, ß, box-drawing characters, the
// graphic characters of codes 1-31 such as ☺ or ►); tabs and the characters of codes 10
// and 13 (◙, ♪) are refused, since the programs read the line ends from those codes.
// A source line may end in CR LF; a byte order mark at the start is skipped.
//
// Any error is reported as FILE:LINE: message on stderr; nothing is written then and
// the exit status is 1.
#include "platform/cp437.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kHelpLineChars = 78;  // characters of a help line
constexpr int kPageLines = 25;      // lines of a help page
constexpr int kManualLineChars = 80; // characters of a manual line at most

struct Source {
  std::string file;
  std::vector<std::string> lines;  // without their line ends
};

bool read_source(const char* path, Source& src) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", path);
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string all = ss.str();
  if (all.compare(0, 3, "\xEF\xBB\xBF") == 0) all.erase(0, 3);
  src.file = path;
  size_t pos = 0;
  while (pos < all.size()) {
    size_t end = all.find('\n', pos);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    src.lines.push_back(line);
    pos = end + 1;
  }
  return true;
}

void error(const Source& src, size_t index, const std::string& msg) {
  std::fprintf(stderr, "%s:%zu: %s\n", src.file.c_str(), index + 1, msg.c_str());
}

// Converts one UTF-8 line to code page 437; false with the reason in why.
bool to_cp437(std::string_view s, std::string& out, std::string& why) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    uint32_t u = 0;
    int more = 0;
    if (b < 0x80) u = b;
    else if ((b & 0xE0) == 0xC0) { u = b & 0x1F; more = 1; }
    else if ((b & 0xF0) == 0xE0) { u = b & 0x0F; more = 2; }
    else if ((b & 0xF8) == 0xF0) { u = b & 0x07; more = 3; }
    else { why = "invalid UTF-8"; return false; }
    if (more > 0 && i + static_cast<size_t>(more) >= s.size()) {
      why = "invalid UTF-8";
      return false;
    }
    for (int k = 1; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) { why = "invalid UTF-8"; return false; }
      u = (u << 6) | (c & 0x3F);
    }
    i += static_cast<size_t>(more) + 1;
    if (u == '\t') { why = "tab: write blanks instead"; return false; }
    const int code = cp437_from_unicode(u);
    if (code < 1) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "U+%04X is not in code page 437", static_cast<unsigned>(u));
      why = buf;
      return false;
    }
    if (code == 10 || code == 13) {
      why = "the characters of codes 10 and 13 would be read as a line end";
      return false;
    }
    out += static_cast<char>(code);
  }
  return true;
}

bool write_out(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write\n", path);
    return false;
  }
  return true;
}

// Whole-number argument, or -1.
long number(const char* s) {
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  return (end == s || *end != '\0' || v < 0) ? -1 : v;
}

int help_file(const Source& src, const char* out_path, const std::vector<long>& expected) {
  struct Page {
    int text;
    std::vector<std::string> lines;  // code page 437, unpadded
  };
  std::vector<Page> pages;
  bool ok = true;
  for (size_t i = 0; i < src.lines.size(); ++i) {
    const std::string& l = src.lines[i];
    if (!l.empty() && l[0] == '#') continue;
    if (l.rfind("@seite", 0) == 0) {
      const long t = number(l.c_str() + (l.size() > 7 ? 7 : l.size()));
      const int last = pages.empty() ? 0 : pages.back().text;
      if (l.size() < 8 || l[6] != ' ' || t < 1) {
        error(src, i, "expected \"@seite N\"");
        ok = false;
      } else if (t != last && t != last + 1) {
        error(src, i, "text " + std::to_string(t) + " after text " + std::to_string(last) +
                          ": the texts come in ascending order without gaps");
        ok = false;
      } else {
        pages.push_back({static_cast<int>(t), {}});
      }
      continue;
    }
    if (pages.empty()) {
      if (!l.empty()) {
        error(src, i, "text before the first \"@seite\"");
        ok = false;
      }
      continue;
    }
    std::string cp, why;
    if (!to_cp437(l, cp, why)) {
      error(src, i, why);
      ok = false;
      continue;
    }
    if (cp.size() > static_cast<size_t>(kHelpLineChars)) {
      error(src, i, "line of " + std::to_string(cp.size()) + " characters; at most 78");
      ok = false;
    }
    if (pages.back().lines.size() == static_cast<size_t>(kPageLines)) {
      error(src, i, "page of more than 25 lines");
      ok = false;
      continue;
    }
    pages.back().lines.push_back(cp);
  }
  // The page counts must be those the program reads the file with.
  const size_t end_line = src.lines.empty() ? 0 : src.lines.size() - 1;
  const int texts = pages.empty() ? 0 : pages.back().text;
  if (ok && static_cast<size_t>(texts) != expected.size()) {
    error(src, end_line, std::to_string(texts) + " texts; the program expects " + std::to_string(expected.size()));
    ok = false;
  }
  for (size_t t = 1; ok && t <= expected.size(); ++t) {
    long n = 0;
    for (const Page& p : pages) n += p.text == static_cast<int>(t);
    if (n != expected[t - 1]) {
      error(src, end_line, "text " + std::to_string(t) + " has " + std::to_string(n) +
                               " pages; the program expects " + std::to_string(expected[t - 1]));
      ok = false;
    }
  }
  if (!ok) return 1;

  std::string bytes;
  for (const Page& p : pages) {
    for (int k = 0; k < kPageLines; ++k) {
      std::string line = k < static_cast<int>(p.lines.size()) ? p.lines[static_cast<size_t>(k)] : std::string();
      line.resize(kHelpLineChars, ' ');
      bytes += line;
      bytes += "\r\n";
    }
  }
  return write_out(out_path, bytes) ? 0 : 1;
}

int manual_file(const Source& src, const char* out_path, long max_lines) {
  bool ok = true;
  if (static_cast<long>(src.lines.size()) > max_lines) {
    error(src, static_cast<size_t>(max_lines),
          "more than " + std::to_string(max_lines) + " lines; the viewer shows no more");
    ok = false;
  }
  std::string bytes;
  for (size_t i = 0; i < src.lines.size(); ++i) {
    std::string cp, why;
    if (!to_cp437(src.lines[i], cp, why)) {
      error(src, i, why);
      ok = false;
      continue;
    }
    if (cp.size() > static_cast<size_t>(kManualLineChars)) {
      error(src, i, "line of " + std::to_string(cp.size()) + " characters; at most 80");
      ok = false;
    }
    bytes += cp;
    bytes += "\r\n";
  }
  if (!ok) return 1;
  return write_out(out_path, bytes) ? 0 : 1;
}

int usage() {
  std::fprintf(stderr,
               "usage: mkhlp hilfe SOURCE OUT PAGES...\n"
               "       mkhlp text SOURCE OUT MAXLINES\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return usage();
  const std::string mode = argv[1];
  Source src;
  if (mode == "hilfe") {
    std::vector<long> pages;
    for (int a = 4; a < argc; ++a) {
      const long n = number(argv[a]);
      if (n < 1) return usage();
      pages.push_back(n);
    }
    if (!read_source(argv[2], src)) return 1;
    return help_file(src, argv[3], pages);
  }
  if (mode == "text" && argc == 5) {
    const long n = number(argv[4]);
    if (n < 1) return usage();
    if (!read_source(argv[2], src)) return 1;
    return manual_file(src, argv[3], n);
  }
  return usage();
}
