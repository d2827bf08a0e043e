// The letter subsystem's configuration, handed in by the program.
#include "letters/brief_konfig.h"

#include "screen/konfig.h"

namespace {
Konfiguration<BriefKonfig> konfig{"Briefe"};
}  // namespace

void brief_einrichten(const BriefKonfig& k) { konfig.setzen(k); }
const BriefKonfig& brief_kfg() { return konfig.wert(); }
