// The printing subsystem's configuration, handed in by the program.
#include "printing/druck_konfig.h"

#include <cstdio>
#include <cstdlib>

namespace {

DruckKonfig konfig{};
bool eingerichtet = false;

}  // namespace

void druck_einrichten(const DruckKonfig& k) {
  konfig = k;
  eingerichtet = true;
}

const DruckKonfig& druck_kfg() {
  if (!eingerichtet) {
    std::fputs("Drucken: vom Programm nicht eingerichtet\n", stderr);
    std::abort();
  }
  return konfig;
}
