// QUB1, the label program.
#include "platform/display.h"
#include "qub1/qub1_main.h"

// Checks arguments and starts the platform before qub1_main, whose menu loop never returns.
int main(int argc, char** argv) {
  plat_check_args("qub1", "das Etikettenprogramm QUB1", argc, argv);
  plat_start("qub1");
  qub1_main();
}
