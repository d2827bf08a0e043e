// The configurations of the address and printing subsystems for the tests, built up
// piece by piece as a test declares the windows it needs: QUB1's text numbers,
// question cell and name cell, no hooks, every window number 0 until a test declares it.
#pragma once
#include "addresses/adr_konfig.h"
#include "printing/druck_konfig.h"
#include "screen/cells.h"

namespace test_adr {

// The configuration the tests build up, one for the whole test program.
inline AdrKonfig& test_konfig() {
  static AdrKonfig k{{{0, 39}, {0, 5}, {0, 11}, {0, 40}, {0, 9}, {0, 12}, {0, 28}, {0, 27}, {0, 15}, {0, 3}, {0, 37}},
                     11, 12, 1, 11, color6, nullptr, {}};
  return k;
}

// Changes the configuration with f (AdrKonfig&) and hands it in.
template <typename F>
void konfig(F f) {
  f(test_konfig());
  adr_einrichten(test_konfig());
}

// The printing subsystem's configuration for the tests: QUB1's text numbers, no
// window declared until a test declares it, no text cursor in the selection.
inline DruckKonfig& test_druck_konfig() {
  static DruckKonfig k{{{0, 20}, {0, 16}, {0, 17}, {0, 21}, {0, 7}, {0, 14}, {0, 49}, {0, 51}, {0, 29}}, false};
  return k;
}

// Changes the printing configuration with f (DruckKonfig&) and hands it in.
template <typename F>
void druck_konfig(F f) {
  f(test_druck_konfig());
  druck_einrichten(test_druck_konfig());
}

}  // namespace test_adr
