// mkicons: builds an icon file (icon1, icon2, icon3) from icons drawn as text art.
//
//   mkicons SOURCE.txt COUNT OUT            writes the icon file
//   mkicons --preview SOURCE.txt COUNT OUT.ppm [SCALE]
//                                           writes a picture of all icons (binary PPM),
//                                           each SCALE times enlarged (default 4) and once
//                                           at its real size, for looking at them
//
// Source format (UTF-8): blank lines and lines starting with "#" are skipped outside an
// icon. An icon starts with a line "icon N" (anything after N is a comment naming it),
// followed by exactly 32 rows of exactly 32 pixel characters, top row first:
//
//   .          colour 15 (white), the background the icons are shown on
//   0-9, A-F   the palette index 0-15 (a-f as well)
//
// The icons must be numbered 0, 1, 2, ... in order, COUNT of them.
//
// Output: COUNT images one after another, each in the graphics layer's image format:
// width and height (32, 32) as 16-bit little-endian, then 1024 bytes, one palette index
// a pixel, row by row from the top (1028 bytes an icon).
//
// An error in the source is reported as FILE:LINE: message on stderr; nothing is
// written then and the exit status is 1.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bytes.h"

namespace {

constexpr int kSize = 32;  // pixels, width and height of an icon

using Icon = std::array<uint8_t, kSize * kSize>;

// The standard 16-colour VGA palette, for the preview.
constexpr std::array<std::array<uint8_t, 3>, 16> kPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// Palette index of a pixel character, -1 for an unknown one.
int pixel_value(char c) {
  if (c == '.') return 15;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool blank_or_comment(const std::string& s) {
  for (char c : s) {
    if (c == '#') return true;
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

bool parse(const char* file, int count, std::vector<Icon>& icons) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", file);
    return false;
  }
  auto error = [&](int line_no, const std::string& msg) {
    std::fprintf(stderr, "%s:%d: %s\n", file, line_no, msg.c_str());
  };
  std::string s;
  int line_no = 0;
  int row = -1;  // row of the current icon being read, -1 between icons
  while (std::getline(in, s)) {
    ++line_no;
    if (!s.empty() && s.back() == '\r') s.pop_back();
    if (row < 0) {
      if (blank_or_comment(s)) continue;
      int n = -1;
      if (s.rfind("icon ", 0) == 0) {
        char* end = nullptr;
        long v = std::strtol(s.c_str() + 5, &end, 10);
        if (end != s.c_str() + 5 && (*end == '\0' || *end == ' ' || *end == '\t'))
          n = static_cast<int>(v);
      }
      if (n < 0) {
        error(line_no, "expected: icon N");
        return false;
      }
      if (n != static_cast<int>(icons.size())) {
        error(line_no, "icon " + std::to_string(n) + " where icon " +
                           std::to_string(icons.size()) + " comes next");
        return false;
      }
      if (n >= count) {
        error(line_no, "more than " + std::to_string(count) + " icons");
        return false;
      }
      icons.emplace_back();
      icons.back().fill(15);
      row = 0;
      continue;
    }
    if (s.size() != static_cast<size_t>(kSize)) {
      error(line_no, "row " + std::to_string(row + 1) + " of icon " +
                         std::to_string(icons.size() - 1) + " has " + std::to_string(s.size()) +
                         " pixels instead of 32");
      return false;
    }
    for (size_t x = 0; x < s.size(); ++x) {
      int v = pixel_value(s[x]);
      if (v < 0) {
        error(line_no, "unknown pixel character '" + std::string(1, s[x]) + "' in column " +
                           std::to_string(x + 1));
        return false;
      }
      icons.back()[static_cast<size_t>(row * kSize) + x] = static_cast<uint8_t>(v);
    }
    if (++row == kSize) row = -1;
  }
  if (row >= 0) {
    error(line_no, "icon " + std::to_string(icons.size() - 1) + " has only " +
                       std::to_string(row) + " rows");
    return false;
  }
  if (static_cast<int>(icons.size()) != count) {
    error(line_no, std::to_string(icons.size()) + " icons instead of " + std::to_string(count));
    return false;
  }
  return true;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& data) {
  // Written under a temporary name first, so a failed run never leaves half a file.
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out) {
      std::fprintf(stderr, "%s: cannot write\n", tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "%s: cannot write\n", path.c_str());
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

std::vector<uint8_t> icon_file(const std::vector<Icon>& icons) {
  std::vector<uint8_t> out;
  for (const Icon& icon : icons) {
    append16(out, kSize);  // width
    append16(out, kSize);  // height
    out.insert(out.end(), icon.begin(), icon.end());
  }
  return out;
}

// All icons in rows of ten on a grey ground: enlarged, and below each row once at real size.
std::vector<uint8_t> preview(const std::vector<Icon>& icons, int scale) {
  constexpr int kPerRow = 10;
  const int gap = 8;
  const int cell = kSize * scale + gap;
  const int rows = (static_cast<int>(icons.size()) + kPerRow - 1) / kPerRow;
  const int band = cell + kSize + gap;  // enlarged icons, then the real-size ones
  const int w = gap + kPerRow * cell;
  const int h = gap + rows * band;
  std::string header = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  std::vector<uint8_t> out(header.begin(), header.end());
  const size_t base = out.size();
  out.resize(base + static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0x80);
  auto put = [&](int x, int y, uint8_t v) {
    size_t o = base + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
    for (size_t c = 0; c < 3; ++c) out[o + c] = kPalette[v][c];
  };
  for (size_t i = 0; i < icons.size(); ++i) {
    const int ox = gap + static_cast<int>(i % kPerRow) * cell;
    const int oy = gap + static_cast<int>(i / kPerRow) * band;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        uint8_t v = icons[i][static_cast<size_t>(y * kSize + x)];
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx) put(ox + x * scale + dx, oy + y * scale + dy, v);
        put(ox + x, oy + cell + y, v);
      }
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  bool want_preview = argc >= 2 && std::string(argv[1]) == "--preview";
  int first = want_preview ? 2 : 1;
  if (argc - first != 3 && !(want_preview && argc - first == 4)) {
    std::fprintf(stderr,
                 "usage: mkicons SOURCE.txt COUNT OUT\n"
                 "       mkicons --preview SOURCE.txt COUNT OUT.ppm [SCALE]\n");
    return 1;
  }
  const char* source = argv[first];
  int count = std::atoi(argv[first + 1]);
  if (count < 1 || count > 100) {
    std::fprintf(stderr, "mkicons: COUNT must be 1-100\n");
    return 1;
  }
  int scale = 4;
  if (want_preview && argc - first == 4) {
    scale = std::atoi(argv[first + 3]);
    if (scale < 1 || scale > 16) {
      std::fprintf(stderr, "mkicons: SCALE must be 1-16\n");
      return 1;
    }
  }
  std::vector<Icon> icons;
  if (!parse(source, count, icons)) return 1;
  const std::vector<uint8_t> data = want_preview ? preview(icons, scale) : icon_file(icons);
  return write_file(argv[first + 2], data) ? 0 : 1;
}
