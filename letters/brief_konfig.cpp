// The letter subsystem's configuration, handed in by the program.
#include "letters/brief_konfig.h"

#include <cstdio>
#include <cstdlib>

namespace {

BriefKonfig konfig{};
bool eingerichtet = false;

}  // namespace

void brief_einrichten(const BriefKonfig& k) {
  konfig = k;
  eingerichtet = true;
}

const BriefKonfig& brief_kfg() {
  if (!eingerichtet) {
    std::fputs("Briefe: vom Programm nicht eingerichtet\n", stderr);
    std::abort();
  }
  return konfig;
}
