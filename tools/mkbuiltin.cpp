// mkbuiltin: builds the platform's built-in font tables from the system's font files.
//
//   mkbuiltin UNIFONT_HEX CONSOLE_PSF_GZ HERSHEY_DIR OUT_CPP OUT_H
//       writes the C++ tables: the 256 code page 437 glyphs at 8x16 (unifont), the
//       8x8 code page 437 font (console font, missing glyphs drawn here), and the ten
//       stroked Hershey designs as vertex tables, so the programs need none of the
//       font packages at run time.
//   mkbuiltin --sft UNIFONT_HEX OUT
//       writes the 4096-byte screen font SSATZ17.SFT (the same 8x16 glyphs).
//
// Exit status 0 on success, 1 with a message on stderr otherwise.
#include <zlib.h>

#include <algorithm>
#include "platform/bytes.h"
#include "platform/cp437.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Glyph16 = std::array<uint8_t, 16>;
using Glyph8 = std::array<uint8_t, 8>;

// Code page 437 -> Unicode. Codes 1-31 and 127 are the graphic characters the PC
// shows for them; 0 and 255 stay blank (0 = no glyph).

// 8x8 glyphs drawn here for code points the console font may lack (bit 7 leftmost).
struct HandGlyph {
  uint16_t code_point;
  Glyph8 rows;
};
constexpr HandGlyph kHand8[] = {
    {0x263A, {0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}},  // white smiling face
    {0x263B, {0x7E, 0xFF, 0xDB, 0xFF, 0xC3, 0xE7, 0xFF, 0x7E}},  // black smiling face
    {0x2665, {0x6C, 0xFE, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00}},  // heart
    {0x2666, {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00}},  // diamond
    {0x2663, {0x38, 0x7C, 0x38, 0xFE, 0xFE, 0xD6, 0x10, 0x38}},  // club
    {0x2660, {0x10, 0x38, 0x7C, 0xFE, 0xFE, 0x7C, 0x10, 0x38}},  // spade
    {0x2022, {0x00, 0x00, 0x18, 0x3C, 0x3C, 0x18, 0x00, 0x00}},  // bullet
    {0x25D8, {0xFF, 0xFF, 0xE7, 0xC3, 0xC3, 0xE7, 0xFF, 0xFF}},  // inverse bullet
    {0x25CB, {0x00, 0x3C, 0x66, 0x42, 0x42, 0x66, 0x3C, 0x00}},  // white circle
    {0x25D9, {0xFF, 0xC3, 0x99, 0xBD, 0xBD, 0x99, 0xC3, 0xFF}},  // inverse white circle
    {0x2642, {0x0F, 0x07, 0x0F, 0x7D, 0xCC, 0xCC, 0xCC, 0x78}},  // male sign
    {0x2640, {0x3C, 0x66, 0x66, 0x66, 0x3C, 0x18, 0x7E, 0x18}},  // female sign
    {0x266A, {0x3F, 0x33, 0x3F, 0x30, 0x30, 0x70, 0xF0, 0xE0}},  // eighth note
    {0x266B, {0x7F, 0x63, 0x7F, 0x63, 0x63, 0x67, 0xE6, 0xC0}},  // beamed notes
    {0x263C, {0x99, 0x5A, 0x3C, 0xE7, 0xE7, 0x3C, 0x5A, 0x99}},  // sun
    {0x25BA, {0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00}},  // right pointer
    {0x25C4, {0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00}},  // left pointer
    {0x2195, {0x18, 0x3C, 0x7E, 0x18, 0x18, 0x7E, 0x3C, 0x18}},  // up-down arrow
    {0x203C, {0x66, 0x66, 0x66, 0x66, 0x66, 0x00, 0x66, 0x00}},  // double exclamation
    {0x00B6, {0x7F, 0xDB, 0xDB, 0x7B, 0x1B, 0x1B, 0x1B, 0x00}},  // pilcrow
    {0x00A7, {0x3E, 0x63, 0x38, 0x6C, 0x6C, 0x38, 0xCC, 0x78}},  // section sign
    {0x25AC, {0x00, 0x00, 0x00, 0x00, 0x7E, 0x7E, 0x7E, 0x00}},  // black rectangle
    {0x21A8, {0x18, 0x3C, 0x7E, 0x18, 0x7E, 0x3C, 0x18, 0xFF}},  // up-down arrow with base
    {0x2191, {0x18, 0x3C, 0x7E, 0x18, 0x18, 0x18, 0x18, 0x00}},  // up arrow
    {0x2193, {0x18, 0x18, 0x18, 0x18, 0x7E, 0x3C, 0x18, 0x00}},  // down arrow
    {0x2192, {0x00, 0x18, 0x0C, 0xFE, 0x0C, 0x18, 0x00, 0x00}},  // right arrow
    {0x2190, {0x00, 0x30, 0x60, 0xFE, 0x60, 0x30, 0x00, 0x00}},  // left arrow
    {0x221F, {0x00, 0x00, 0xC0, 0xC0, 0xC0, 0xFE, 0x00, 0x00}},  // right angle
    {0x2194, {0x00, 0x24, 0x66, 0xFF, 0x66, 0x24, 0x00, 0x00}},  // left-right arrow
    {0x25B2, {0x00, 0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x00, 0x00}},  // up pointer
    {0x25BC, {0x00, 0xFF, 0xFF, 0x7E, 0x3C, 0x18, 0x00, 0x00}},  // down pointer
    {0x2302, {0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0x00}},  // house
    {0x20A7, {0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7}},  // peseta
    {0x0192, {0x0E, 0x1B, 0x18, 0x3C, 0x18, 0x18, 0xD8, 0x70}},  // f with hook
    {0x2310, {0x00, 0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00}},  // reversed not sign
    {0x2591, {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88}},  // light shade
    {0x2592, {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}},  // medium shade
    {0x2593, {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77}},  // dark shade
    {0x2502, {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18}},  // box drawings
    {0x2524, {0x18, 0x18, 0x18, 0x18, 0xF8, 0x18, 0x18, 0x18}},
    {0x2561, {0x18, 0x18, 0xF8, 0x18, 0xF8, 0x18, 0x18, 0x18}},
    {0x2562, {0x36, 0x36, 0x36, 0x36, 0xF6, 0x36, 0x36, 0x36}},
    {0x2556, {0x00, 0x00, 0x00, 0x00, 0xFE, 0x36, 0x36, 0x36}},
    {0x2555, {0x00, 0x00, 0xF8, 0x18, 0xF8, 0x18, 0x18, 0x18}},
    {0x2563, {0x36, 0x36, 0xF6, 0x06, 0xF6, 0x36, 0x36, 0x36}},
    {0x2551, {0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36, 0x36}},
    {0x2557, {0x00, 0x00, 0xFE, 0x06, 0xF6, 0x36, 0x36, 0x36}},
    {0x255D, {0x36, 0x36, 0xF6, 0x06, 0xFE, 0x00, 0x00, 0x00}},
    {0x255C, {0x36, 0x36, 0x36, 0x36, 0xFE, 0x00, 0x00, 0x00}},
    {0x255B, {0x18, 0x18, 0xF8, 0x18, 0xF8, 0x00, 0x00, 0x00}},
    {0x2510, {0x00, 0x00, 0x00, 0x00, 0xF8, 0x18, 0x18, 0x18}},
    {0x2514, {0x18, 0x18, 0x18, 0x18, 0x1F, 0x00, 0x00, 0x00}},
    {0x2534, {0x18, 0x18, 0x18, 0x18, 0xFF, 0x00, 0x00, 0x00}},
    {0x252C, {0x00, 0x00, 0x00, 0x00, 0xFF, 0x18, 0x18, 0x18}},
    {0x251C, {0x18, 0x18, 0x18, 0x18, 0x1F, 0x18, 0x18, 0x18}},
    {0x2500, {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},
    {0x253C, {0x18, 0x18, 0x18, 0x18, 0xFF, 0x18, 0x18, 0x18}},
    {0x255E, {0x18, 0x18, 0x1F, 0x18, 0x1F, 0x18, 0x18, 0x18}},
    {0x255F, {0x36, 0x36, 0x36, 0x36, 0x37, 0x36, 0x36, 0x36}},
    {0x255A, {0x36, 0x36, 0x37, 0x30, 0x3F, 0x00, 0x00, 0x00}},
    {0x2554, {0x00, 0x00, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36}},
    {0x2569, {0x36, 0x36, 0xF7, 0x00, 0xFF, 0x00, 0x00, 0x00}},
    {0x2566, {0x00, 0x00, 0xFF, 0x00, 0xF7, 0x36, 0x36, 0x36}},
    {0x2560, {0x36, 0x36, 0x37, 0x30, 0x37, 0x36, 0x36, 0x36}},
    {0x2550, {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}},
    {0x256C, {0x36, 0x36, 0xF7, 0x00, 0xF7, 0x36, 0x36, 0x36}},
    {0x2567, {0x18, 0x18, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}},
    {0x2568, {0x36, 0x36, 0x36, 0x36, 0xFF, 0x00, 0x00, 0x00}},
    {0x2564, {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x18, 0x18, 0x18}},
    {0x2565, {0x00, 0x00, 0x00, 0x00, 0xFF, 0x36, 0x36, 0x36}},
    {0x2559, {0x36, 0x36, 0x36, 0x36, 0x3F, 0x00, 0x00, 0x00}},
    {0x2558, {0x18, 0x18, 0x1F, 0x18, 0x1F, 0x00, 0x00, 0x00}},
    {0x2552, {0x00, 0x00, 0x1F, 0x18, 0x1F, 0x18, 0x18, 0x18}},
    {0x2553, {0x00, 0x00, 0x00, 0x00, 0x3F, 0x36, 0x36, 0x36}},
    {0x256B, {0x36, 0x36, 0x36, 0x36, 0xFF, 0x36, 0x36, 0x36}},
    {0x256A, {0x18, 0x18, 0xFF, 0x18, 0xFF, 0x18, 0x18, 0x18}},
    {0x2518, {0x18, 0x18, 0x18, 0x18, 0xF8, 0x00, 0x00, 0x00}},
    {0x250C, {0x00, 0x00, 0x00, 0x00, 0x1F, 0x18, 0x18, 0x18}},
    {0x03B1, {0x00, 0x00, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0x00}},  // alpha
    {0x0393, {0xFE, 0xC6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00}},  // capital gamma
    {0x03C0, {0x00, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x00}},  // pi
    {0x03A9, {0x38, 0x6C, 0xC6, 0xC6, 0x6C, 0x6C, 0xEE, 0x00}},  // capital omega
    {0x03C6, {0x06, 0x0C, 0x7E, 0xDB, 0xDB, 0x7E, 0x60, 0xC0}},  // phi
    {0x2261, {0x00, 0x7E, 0x00, 0x7E, 0x00, 0x7E, 0x00, 0x00}},  // identical to
    {0x00F7, {0x00, 0x18, 0x00, 0x7E, 0x00, 0x18, 0x00, 0x00}},  // division sign
    {0x2588, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // blocks
    {0x2584, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
    {0x258C, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},
    {0x2590, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},
    {0x2580, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},
    {0x03B1, {0x00, 0x00, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0x00}},  // greek and maths
    {0x0393, {0xFE, 0xC6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00}},
    {0x03C0, {0x00, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x00}},
    {0x03A3, {0xFE, 0xC6, 0x60, 0x30, 0x60, 0xC6, 0xFE, 0x00}},
    {0x03C3, {0x00, 0x00, 0x7E, 0xD8, 0xD8, 0xD8, 0x70, 0x00}},
    {0x03C4, {0x00, 0x76, 0xDC, 0x18, 0x18, 0x18, 0x18, 0x00}},
    {0x03A6, {0xFC, 0x30, 0x78, 0xCC, 0xCC, 0x78, 0x30, 0xFC}},
    {0x0398, {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0x6C, 0x38, 0x00}},
    {0x03A9, {0x38, 0x6C, 0xC6, 0xC6, 0x6C, 0x6C, 0xEE, 0x00}},
    {0x03B4, {0x1C, 0x30, 0x18, 0x7C, 0xCC, 0xCC, 0x78, 0x00}},
    {0x221E, {0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00}},
    {0x03C6, {0x06, 0x0C, 0x7E, 0xDB, 0xDB, 0x7E, 0x60, 0xC0}},
    {0x03B5, {0x38, 0x60, 0xC0, 0xF8, 0xC0, 0x60, 0x38, 0x00}},
    {0x2229, {0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00}},
    {0x2261, {0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0x00}},
    {0x2265, {0x30, 0x18, 0x0C, 0x18, 0x30, 0x00, 0x7E, 0x00}},
    {0x2264, {0x0C, 0x18, 0x30, 0x18, 0x0C, 0x00, 0x7E, 0x00}},
    {0x2320, {0x0E, 0x1B, 0x1B, 0x18, 0x18, 0x18, 0x18, 0x18}},
    {0x2321, {0x18, 0x18, 0x18, 0x18, 0x18, 0xD8, 0xD8, 0x70}},
    {0x2248, {0x00, 0x76, 0xDC, 0x00, 0x76, 0xDC, 0x00, 0x00}},
    {0x2219, {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00}},
    {0x221A, {0x0F, 0x0C, 0x0C, 0x0C, 0xEC, 0x6C, 0x3C, 0x1C}},
    {0x207F, {0x78, 0x6C, 0x6C, 0x6C, 0x6C, 0x00, 0x00, 0x00}},
    {0x25A0, {0x00, 0x00, 0x3C, 0x3C, 0x3C, 0x3C, 0x00, 0x00}},
};

void fail(const std::string& msg) {
  std::fprintf(stderr, "mkbuiltin: %s\n", msg.c_str());
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the 8x16 glyphs of unifont.hex ("CODE:32 hex digits" lines); wide glyphs
// (64 digits) are not used.
bool read_unifont(const std::string& path, std::map<uint32_t, Glyph16>& out) {
  std::ifstream in(path);
  if (!in) {
    fail("cannot read " + path);
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 6) continue;
    const std::string bits = line.substr(colon + 1);
    if (bits.size() < 32 || (bits.size() > 32 && bits[32] != '\r')) continue;
    uint32_t cp = 0;
    bool ok = true;
    for (size_t i = 0; i < colon; ++i) {
      const int d = hex_digit(line[i]);
      if (d < 0) ok = false;
      cp = cp * 16 + static_cast<uint32_t>(d < 0 ? 0 : d);
    }
    Glyph16 g{};
    for (size_t r = 0; r < 16 && ok; ++r) {
      const int hi = hex_digit(bits[2 * r]);
      const int lo = hex_digit(bits[2 * r + 1]);
      if (hi < 0 || lo < 0) ok = false;
      else g[r] = static_cast<uint8_t>(hi * 16 + lo);
    }
    if (ok) out[cp] = g;
  }
  return true;
}

// The 256 code page 437 glyphs at 8x16. Every mapped code point must be present.
bool build_font16(const std::map<uint32_t, Glyph16>& uni, std::array<Glyph16, 256>& font) {
  for (size_t c = 0; c < 256; ++c) {
    font[c] = Glyph16{};
    const uint16_t cp = c == 255 ? 0 : cp437_unicode[c];  // 255 shows nothing
    if (cp == 0) continue;
    const auto it = uni.find(cp);
    if (it == uni.end()) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "unifont lacks U+%04X (code %zu)", cp, c);
      fail(buf);
      return false;
    }
    font[c] = it->second;
  }
  return true;
}

bool read_gzip(const std::string& path, std::vector<uint8_t>& out) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) {
    fail("cannot read " + path);
    return false;
  }
  std::array<uint8_t, 65536> buf{};
  for (;;) {
    const int n = gzread(f, buf.data(), static_cast<unsigned>(buf.size()));
    if (n < 0) {
      gzclose(f);
      fail("cannot decompress " + path);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), buf.begin(), buf.begin() + n);
  }
  gzclose(f);
  return true;
}

// Reads an 8x8 console font (PSF1 or PSF2 with Unicode table) into code point -> glyph.
// Only single code points count, not the sequences a table may list.
bool read_psf8(const std::string& path, std::map<uint32_t, Glyph8>& out) {
  std::vector<uint8_t> d;
  if (!read_gzip(path, d)) return false;
  size_t glyphs = 0, height = 0, bytes_per_glyph = 0, data_at = 0, table_at = 0;
  bool psf2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    const uint8_t mode = d[2];
    height = d[3];
    bytes_per_glyph = height;
    glyphs = (mode & 0x01) ? 512 : 256;
    data_at = 4;
    if (!(mode & 0x06)) {
      fail(path + " has no Unicode table");
      return false;
    }
  } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    psf2 = true;
    data_at = getu32(&d[8]);
    const uint32_t flags = getu32(&d[12]);
    glyphs = getu32(&d[16]);
    bytes_per_glyph = getu32(&d[20]);
    height = getu32(&d[24]);
    const uint32_t width = getu32(&d[28]);
    if (width != 8 || !(flags & 1)) {
      fail(path + " is not an 8-pixel font with Unicode table");
      return false;
    }
  } else {
    fail(path + " is no PSF font");
    return false;
  }
  if (height != 8 || bytes_per_glyph != 8 || glyphs > 4096) {
    fail(path + " is not an 8x8 font");
    return false;
  }
  table_at = data_at + glyphs * bytes_per_glyph;
  if (table_at > d.size()) {
    fail(path + " is cut short");
    return false;
  }
  size_t at = table_at;
  for (size_t g = 0; g < glyphs && at < d.size(); ++g) {
    Glyph8 rows{};
    for (size_t r = 0; r < 8; ++r) rows[r] = d[data_at + g * 8 + r];
    bool in_sequence = false;
    if (!psf2) {
      while (at + 1 < d.size()) {
        const uint16_t u = static_cast<uint16_t>(d[at] | d[at + 1] << 8);
        at += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) in_sequence = true;
        else if (!in_sequence && !out.count(u)) out[u] = rows;
      }
    } else {
      while (at < d.size()) {
        const uint8_t b = d[at];
        if (b == 0xFF) {
          ++at;
          break;
        }
        if (b == 0xFE) {
          in_sequence = true;
          ++at;
          continue;
        }
        // One UTF-8 character.
        uint32_t u = 0;
        size_t len = 1;
        if (b < 0x80) u = b;
        else if ((b & 0xE0) == 0xC0) { u = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { u = b & 0x0F; len = 3; }
        else { u = b & 0x07; len = 4; }
        if (at + len > d.size()) break;
        for (size_t k = 1; k < len; ++k) u = u << 6 | (d[at + k] & 0x3F);
        at += len;
        if (!in_sequence && !out.count(u)) out[u] = rows;
      }
    }
  }
  return true;
}

// The 8x8 code page 437 font: the glyph drawn here where there is one (the console
// font shows several box-drawing and Greek characters with the glyph of a look-alike,
// so ═ would print as ─), else the console font's glyph.
bool build_font8(const std::map<uint32_t, Glyph8>& psf, std::array<Glyph8, 256>& font) {
  for (size_t c = 0; c < 256; ++c) {
    font[c] = Glyph8{};
    const uint16_t cp = c == 255 ? 0 : cp437_unicode[c];  // 255 shows nothing
    if (cp == 0) continue;
    bool found = false;
    for (const auto& h : kHand8) {
      if (h.code_point == cp) {
        font[c] = h.rows;
        found = true;
        break;
      }
    }
    if (found) continue;
    const auto it = psf.find(cp);
    if (it != psf.end()) {
      font[c] = it->second;
      continue;
    }
    if (!found) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "no 8x8 glyph for U+%04X (code %zu)", cp, c);
      fail(buf);
      return false;
    }
  }
  return true;
}

// One stroked design, parsed from a .jhf file: per glyph its bounds and its strokes.
struct StrokedGlyph {
  int left = 0, right = 0;
  std::vector<std::pair<int, int>> points;  // (-128, -128) lifts the pen
};

constexpr const char* kHersheyFiles[10] = {"rowmant", "rowmans", "futural", "gothgbt", "scripts",
                                           "futuram", "scriptc", "timesr",  "timesi",  "rowmand"};

// A .jhf file: per glyph a 5-digit number, a 3-digit count of coordinate pairs (the
// bounds pair included), then the pairs as letters offset from 'R', " R" lifting the
// pen. A glyph may continue on the next line.
bool read_jhf(const std::string& path, std::vector<StrokedGlyph>& glyphs) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fail("cannot read " + path);
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  size_t at = 0;
  auto next_char = [&](char& c) {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    if (at >= text.size()) return false;
    c = text[at++];
    return true;
  };
  while (true) {
    while (at < text.size() && (text[at] == '\n' || text[at] == '\r')) ++at;
    if (at >= text.size()) break;
    if (at + 8 > text.size()) {
      fail(path + ": glyph header cut short");
      return false;
    }
    const std::string count_field = text.substr(at + 5, 3);
    at += 8;
    int count = 0;
    for (char c : count_field) {
      if (c == ' ') continue;
      if (c < '0' || c > '9') {
        fail(path + ": bad vertex count");
        return false;
      }
      count = count * 10 + (c - '0');
    }
    if (count < 1) {
      fail(path + ": glyph without bounds");
      return false;
    }
    StrokedGlyph g;
    for (int i = 0; i < count; ++i) {
      char a = 0, b = 0;
      if (!next_char(a) || !next_char(b)) {
        fail(path + ": glyph cut short");
        return false;
      }
      if (i == 0) {
        g.left = a - 'R';
        g.right = b - 'R';
      } else if (a == ' ' && b == 'R') {
        g.points.emplace_back(-128, -128);
      } else {
        g.points.emplace_back(a - 'R', b - 'R');
      }
    }
    // A glyph whose bounds leave it no width (the triplex 'J') gets bounds around its
    // strokes, so the next character does not overprint it.
    if (g.right <= g.left && !g.points.empty()) {
      int min_x = 127, max_x = -127;
      for (const auto& p : g.points) {
        if (p.first == -128) continue;
        min_x = std::min(min_x, p.first);
        max_x = std::max(max_x, p.first);
      }
      if (min_x <= max_x) {
        g.left = std::min(g.left, min_x - 2);
        g.right = max_x + 3;
      }
    }
    glyphs.push_back(std::move(g));
  }
  if (glyphs.size() < 95) {
    fail(path + ": fewer than 95 glyphs");
    return false;
  }
  return true;
}

void write_bytes(std::ostream& o, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X,", p[i]);
    o << buf;
  }
}

bool write_sft(const std::string& path, const std::array<Glyph16, 256>& font) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& g : font) out.write(reinterpret_cast<const char*>(g.data()), 16);
  out.close();
  if (!out) {
    fail("cannot write " + path);
    return false;
  }
  return true;
}

bool write_tables(const std::string& cpp_path, const std::string& h_path,
                  const std::array<Glyph16, 256>& font16, const std::array<Glyph8, 256>& font8,
                  const std::vector<std::vector<StrokedGlyph>>& stroked) {
  std::ostringstream h;
  h << "// Generated by mkbuiltin from the system's font files. Do not edit.\n"
       "// The stroked designs of the platform's fonts 1-10 as vertex tables.\n"
       "#pragma once\n#include <cstdint>\n\n"
       "// One glyph: its bounds and its points in the design's units (y grows downwards).\n"
       "struct BuiltinStrokedGlyph {\n"
       "  uint16_t first;  // index of its first point in the design's point table\n"
       "  uint16_t count;  // number of points; a point (-128, -128) lifts the pen\n"
       "  int8_t left, right;  // bounds; the advance is right - left\n"
       "};\n"
       "// One design: glyph i is ASCII 32 + i.\n"
       "struct BuiltinStrokedFont {\n"
       "  const char* name;\n"
       "  const BuiltinStrokedGlyph* glyphs;\n"
       "  int glyph_count;\n"
       "  const int8_t* points;  // x, y pairs\n"
       "  int cap_top, baseline;  // top and bottom of 'H'\n"
       "};\n"
       "inline constexpr int BUILTIN_STROKED_FONTS = 10;\n"
       "// Font number n (1-10) is builtin_stroked_fonts[n - 1].\n"
       "extern const BuiltinStrokedFont builtin_stroked_fonts[BUILTIN_STROKED_FONTS];\n";

  std::ostringstream c;
  c << "// Generated by mkbuiltin from unifont.hex, the 8x8 console font and the Hershey\n"
       "// fonts. Do not edit.\n"
       "#include \"builtin_fonts.h\"\n#include \"platform/graphics.h\"\n\nnamespace {\n\n"
       "// 256 code page 437 glyphs at 8x16 (unifont).\n"
       "constexpr uint8_t kFont8x16[256 * 16] = {\n";
  for (size_t g = 0; g < 256; ++g) {
    write_bytes(c, font16[g].data(), 16);
    c << "  // " << g << "\n";
  }
  c << "};\n\n// 256 code page 437 glyphs at 8x8.\nconstexpr uint8_t kFont8x8[256 * 8] = {\n";
  for (size_t g = 0; g < 256; ++g) {
    write_bytes(c, font8[g].data(), 8);
    c << "  // " << g << "\n";
  }
  c << "};\n\n";
  for (size_t f = 0; f < stroked.size(); ++f) {
    const auto& glyphs = stroked[f];
    c << "// Stroked design " << (f + 1) << ": " << kHersheyFiles[f] << "\n";
    c << "constexpr int8_t kPoints" << f << "[] = {\n";
    size_t total = 0;
    for (const auto& g : glyphs) {
      for (const auto& p : g.points) c << p.first << ',' << p.second << ',';
      total += g.points.size();
      c << "\n";
    }
    if (total == 0) c << "0,0,\n";
    c << "};\n";
    c << "constexpr BuiltinStrokedGlyph kGlyphs" << f << "[] = {\n";
    size_t first = 0;
    for (const auto& g : glyphs) {
      c << "{" << first << "," << g.points.size() << "," << g.left << "," << g.right << "},\n";
      first += g.points.size();
    }
    c << "};\n\n";
    if (total > 65535) {
      fail(std::string(kHersheyFiles[f]) + ": too many points");
      return false;
    }
  }
  c << "}  // namespace\n\nconst BuiltinStrokedFont builtin_stroked_fonts[BUILTIN_STROKED_FONTS] = {\n";
  for (size_t f = 0; f < stroked.size(); ++f) {
    // Cap height from 'H' (glyph 40).
    const auto& hg = stroked[f][40];
    int top = 127, bottom = -127;
    for (const auto& p : hg.points) {
      if (p.first == -128) continue;
      top = std::min(top, p.second);
      bottom = std::max(bottom, p.second);
    }
    if (top >= bottom) {
      fail(std::string(kHersheyFiles[f]) + ": 'H' has no height");
      return false;
    }
    c << "    {\"" << kHersheyFiles[f] << "\", kGlyphs" << f << ", " << stroked[f].size() << ", kPoints"
      << f << ", " << top << ", " << bottom << "},\n";
  }
  c << "};\n\n"
       "const uint8_t* plat_font8x8_glyph(uint8_t code) noexcept { return &kFont8x8[code * 8]; }\n"
       "const uint8_t* plat_font8x16_builtin_glyph(uint8_t code) noexcept {\n"
       "  return &kFont8x16[code * 16];\n}\n";

  std::ofstream hc(h_path, std::ios::binary);
  hc << h.str();
  hc.close();
  std::ofstream cc(cpp_path, std::ios::binary);
  cc << c.str();
  cc.close();
  if (!hc || !cc) {
    fail("cannot write " + cpp_path);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--sft") {
    std::map<uint32_t, Glyph16> uni;
    std::array<Glyph16, 256> font16{};
    if (!read_unifont(argv[2], uni) || !build_font16(uni, font16)) return 1;
    return write_sft(argv[3], font16) ? 0 : 1;
  }
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: mkbuiltin UNIFONT_HEX CONSOLE_PSF_GZ HERSHEY_DIR OUT_CPP OUT_H\n"
                 "       mkbuiltin --sft UNIFONT_HEX OUT\n");
    return 1;
  }
  std::map<uint32_t, Glyph16> uni;
  std::array<Glyph16, 256> font16{};
  if (!read_unifont(argv[1], uni) || !build_font16(uni, font16)) return 1;
  std::map<uint32_t, Glyph8> psf;
  std::array<Glyph8, 256> font8{};
  if (!read_psf8(argv[2], psf) || !build_font8(psf, font8)) return 1;
  std::vector<std::vector<StrokedGlyph>> stroked;
  for (const char* name : kHersheyFiles) {
    std::vector<StrokedGlyph> glyphs;
    if (!read_jhf(std::string(argv[3]) + "/" + name + ".jhf", glyphs)) return 1;
    stroked.push_back(std::move(glyphs));
  }
  return write_tables(argv[4], argv[5], font16, font8, stroked) ? 0 : 1;
}
