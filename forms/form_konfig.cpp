// The form subsystem's configuration, handed in by the program.
#include "forms/form_konfig.h"

#include <cstdio>
#include <cstdlib>

namespace {

FormKonfig konfig{};
bool eingerichtet = false;

}  // namespace

void form_einrichten(const FormKonfig& k) {
  konfig = k;
  eingerichtet = true;
}

const FormKonfig& form_kfg() {
  if (!eingerichtet) {
    std::fputs("Formulare: vom Programm nicht eingerichtet\n", stderr);
    std::abort();
  }
  return konfig;
}
