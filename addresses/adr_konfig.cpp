// The address subsystem's configuration, handed in by the program.
#include "addresses/adr_konfig.h"

#include "screen/konfig.h"

namespace {
Konfiguration<AdrKonfig> konfig{"Adressen"};
}  // namespace

void adr_einrichten(const AdrKonfig& k) { konfig.setzen(k); }
const AdrKonfig& adr_kfg() { return konfig.wert(); }
