// The screen library's configuration, handed in by the program.
#include "screen/schirm_konfig.h"

#include "screen/konfig.h"

namespace {
Konfiguration<SchirmKonfig> konfig{"Bildschirm"};
}  // namespace

void schirm_einrichten(const SchirmKonfig& k) { konfig.setzen(k); }
const SchirmKonfig& schirm_kfg() { return konfig.wert(); }
