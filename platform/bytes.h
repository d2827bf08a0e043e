// Field access for the binary files of the suite (address, key, label, group, driver,
// dBASE and window-text files, printer byte streams): integers stored low byte first,
// read and written field by field; and the UTF-8 form of a code point for the text
// the platform hands to the outside (screen read-back, PDF text).
// The readers check every offset against their buffer before they call these.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The 16-bit field at p, signed and unsigned.
inline constexpr int16_t get16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8)); }
inline constexpr uint16_t getu16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The 32-bit field at p, unsigned and signed.
inline constexpr uint32_t getu32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline constexpr int32_t get32(const uint8_t* p) { return static_cast<int32_t>(getu32(p)); }

// Stores the low 16 / 32 bits of v at p.
inline constexpr void put16(uint8_t* p, int v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline constexpr void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// Appends the low 16 / 32 bits of v to a byte container (std::string, std::vector).
template <class Bytes>
void append16(Bytes& out, int v) {
  out.push_back(static_cast<typename Bytes::value_type>(v & 0xFF));
  out.push_back(static_cast<typename Bytes::value_type>((v >> 8) & 0xFF));
}
template <class Bytes>
void append32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<typename Bytes::value_type>((v >> (8 * i)) & 0xFF));
}

// Decodes the UTF-8 character of s (n bytes) at *i and advances *i past it; 0xFFFD
// for a malformed, overlong or cut sequence and for a surrogate (one byte is skipped).
inline constexpr uint32_t utf8_decode(const char* s, size_t n, size_t* i) {
  constexpr uint32_t kBad = 0xFFFD;
  if (*i >= n) return kBad;
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b0 = byte(*i);
  int extra = 0;
  uint32_t cp = 0;
  if (b0 < 0x80) {
    ++*i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1Fu;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0Fu;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07u;
  } else {
    ++*i;
    return kBad;
  }
  if (static_cast<size_t>(extra) >= n - *i) {
    ++*i;
    return kBad;
  }
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(*i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++*i;
      return kBad;
    }
    cp = cp << 6 | (b & 0x3Fu);
  }
  // Overlong forms and surrogates are no characters.
  constexpr std::array<uint32_t, 4> kMin = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[static_cast<size_t>(extra)] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++*i;
    return kBad;
  }
  *i += static_cast<size_t>(extra) + 1;
  return cp;
}

// Writes the UTF-8 bytes of code point u (below 0x110000) to out, which has room for
// four, and returns their count.
inline constexpr int utf8_encode(uint32_t u, char* out) {
  if (u < 0x80) {
    out[0] = static_cast<char>(u);
    return 1;
  }
  if (u < 0x800) {
    out[0] = static_cast<char>(0xC0 | (u >> 6));
    out[1] = static_cast<char>(0x80 | (u & 0x3F));
    return 2;
  }
  if (u < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (u >> 12));
    out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (u >> 18));
  out[1] = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (u & 0x3F));
  return 4;
}
