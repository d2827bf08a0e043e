// The label subsystem's configuration, handed in by the program.
#include "labels/etikett_konfig.h"

#include "screen/konfig.h"

namespace {
Konfiguration<EtikettKonfig> konfig{"Etiketten"};
}  // namespace

void etikett_einrichten(const EtikettKonfig& k) { konfig.setzen(k); }
const EtikettKonfig& etikett_kfg() { return konfig.wert(); }
