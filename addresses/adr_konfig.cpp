// The address subsystem's configuration, handed in by the program.
#include "addresses/adr_konfig.h"

#include <cstdio>
#include <cstdlib>

namespace {

AdrKonfig konfig{};
bool eingerichtet = false;

}  // namespace

void adr_einrichten(const AdrKonfig& k) {
  konfig = k;
  eingerichtet = true;
}

const AdrKonfig& adr_kfg() {
  if (!eingerichtet) {
    std::fputs("Adressen: vom Programm nicht eingerichtet\n", stderr);
    std::abort();
  }
  return konfig;
}
