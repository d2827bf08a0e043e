// The form subsystem's configuration, handed in by the program.
#include "forms/form_konfig.h"

#include "screen/konfig.h"

namespace {
Konfiguration<FormKonfig> konfig{"Formulare"};
}  // namespace

void form_einrichten(const FormKonfig& k) { konfig.setzen(k); }
const FormKonfig& form_kfg() { return konfig.wert(); }
