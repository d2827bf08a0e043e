// The label subsystem's configuration for the tests, built up piece by piece as a
// test declares the windows it needs: QUB1's text numbers, no hooks, every window
// number 0 until a test declares it.
#pragma once
#include "labels/etikett_konfig.h"

namespace test_etikett {

// The configuration the tests build up, one for the whole test program.
inline EtikettKonfig& test_konfig() {
  static EtikettKonfig k{
      {{0, 13}, {0, 15}, {0, 41}, {0, 18}, {0, 19}, {0, 24}, {0, 31}, {0, 32}, {0, 52}, {0, 25}, {0, 26}, {0, 39}},
      nullptr, nullptr, nullptr, 11, 12};
  return k;
}

// Changes the configuration with f (EtikettKonfig&) and hands it in.
template <typename F>
void konfig(F f) {
  f(test_konfig());
  etikett_einrichten(test_konfig());
}

}  // namespace test_etikett
