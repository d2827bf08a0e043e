// The printing subsystem's configuration, handed in by the program.
#include "printing/druck_konfig.h"

#include "screen/konfig.h"

namespace {
Konfiguration<DruckKonfig> konfig{"Drucken"};
}  // namespace

void druck_einrichten(const DruckKonfig& k) { konfig.setzen(k); }
const DruckKonfig& druck_kfg() { return konfig.wert(); }
