// The utilities' configuration, handed in by the program.
#include "utilities/hilfs_konfig.h"

#include <cstdio>
#include <cstdlib>

namespace {

HilfsKonfig konfig{};
bool eingerichtet = false;

}  // namespace

void hilfs_einrichten(const HilfsKonfig& k) {
  konfig = k;
  eingerichtet = true;
}

const HilfsKonfig& hilfs_kfg() {
  if (!eingerichtet) {
    std::fputs("Hilfsprogramme: vom Programm nicht eingerichtet\n", stderr);
    std::abort();
  }
  return konfig;
}
