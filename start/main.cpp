// QUBSTART, the start menu.
#include "platform/display.h"
#include "start/qubstart.h"

int main() {
  plat_start("qubstart");
  qubstart::qubstart_main();
}
