// The screen library's configuration for the tests, built up piece by piece as a
// test declares the windows it needs: QUB1's five file categories and text numbers,
// no help file, no mouse contexts, every window number 0 until a test declares it.
#pragma once
#include "screen/schirm_konfig.h"

namespace test_schirm {

inline constexpr const char* kExt[5] = {"*.QUB", "*.ADR", "*.QUB", "*.UEB", "*.MSK"};

// The configuration the tests build up, one for the whole test program.
inline SchirmKonfig& test_konfig() {
  static SchirmKonfig k{kExt, {0, 6}, {0, 39}, 13, nullptr, nullptr, {0, 0, 0}, {}};
  return k;
}

// Changes the configuration with f (SchirmKonfig&) and hands it in.
template <typename F>
void konfig(F f) {
  f(test_konfig());
  schirm_einrichten(test_konfig());
}

}  // namespace test_schirm
