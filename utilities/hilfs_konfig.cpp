// The utilities' configuration, handed in by the program.
#include "utilities/hilfs_konfig.h"

#include "screen/konfig.h"

namespace {
Konfiguration<HilfsKonfig> konfig{"Hilfsprogramme"};
}  // namespace

void hilfs_einrichten(const HilfsKonfig& k) { konfig.setzen(k); }
const HilfsKonfig& hilfs_kfg() { return konfig.wert(); }
