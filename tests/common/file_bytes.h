// Whole files as bytes, for the fixtures that write a test's input files and read
// back what a program wrote.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/bytes.h"

namespace test_io {

using Bytes = std::vector<uint8_t>;

// The bytes of the file (empty when it cannot be read).
inline Bytes slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Writes the file anew with the bytes.
inline void spit(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The signed 16-bit field at offset at of a file's bytes (std::vector<uint8_t> or
// std::string), and storing one there; an offset past the end fails the test (at
// throws). Values are appended with append16 of platform/bytes.h.
template <class B>
int get16(const B& b, size_t at) {
  (void)b.at(at + 1);
  return ::get16(reinterpret_cast<const uint8_t*>(b.data()) + at);
}
template <class B>
void put16(B& b, size_t at, int v) {
  (void)b.at(at + 1);
  ::put16(reinterpret_cast<uint8_t*>(b.data()) + at, v);
}

}  // namespace test_io
