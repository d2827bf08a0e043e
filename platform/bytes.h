// Field access for the binary files of the suite (address, key, label, group, driver,
// dBASE and window-text files, printer byte streams): integers stored low byte first,
// read and written field by field; and the UTF-8 form of a code point for the text
// the platform hands to the outside (screen read-back, PDF text).
// The readers check every offset against their buffer before they call these.
#pragma once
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
