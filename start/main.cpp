// QUBSTART, the start menu.
#include "platform/display.h"
#include "start/qubstart.h"

int main(int argc, char** argv) {
  plat_check_args("qubstart", "das Startmenü QUBSTART", argc, argv);
  plat_start("qubstart");
  // Does not return: the program leaves through prg_end, so no status follows.
  qubstart::qubstart_main();
}
