// The label subsystem's configuration, handed in by the program.
#include "labels/etikett_konfig.h"

#include <cstdio>
#include <cstdlib>

namespace {

EtikettKonfig konfig{};
bool eingerichtet = false;

}  // namespace

void etikett_einrichten(const EtikettKonfig& k) {
  konfig = k;
  eingerichtet = true;
}

const EtikettKonfig& etikett_kfg() {
  if (!eingerichtet) {
    std::fputs("Etiketten: vom Programm nicht eingerichtet\n", stderr);
    std::abort();
  }
  return konfig;
}
