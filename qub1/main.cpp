// QUB1, the label program.
#include "addresses/adr_sperre.h"
#include "platform/display.h"
#include "qub1/qub1_main.h"

int main(int argc, char** argv) {
  plat_check_args("qub1", "das Etikettenprogramm QUB1", argc, argv);
  plat_start("qub1");
  sperre_programm = "QUB1";  // named in the lock note of an address file it changes
  qub1_main();
}
