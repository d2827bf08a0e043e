// The screen library's configuration, handed in by the program.
#include "screen/schirm_konfig.h"

#include <cstdio>
#include <cstdlib>

namespace {

SchirmKonfig konfig{};
bool eingerichtet = false;

}  // namespace

void schirm_einrichten(const SchirmKonfig& k) {
  konfig = k;
  eingerichtet = true;
}

const SchirmKonfig& schirm_kfg() {
  if (!eingerichtet) {
    std::fputs("Bildschirm: vom Programm nicht eingerichtet\n", stderr);
    std::abort();
  }
  return konfig;
}
