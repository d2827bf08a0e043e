// QUB2, the letters and forms program.
#include "platform/display.h"
#include "qub2/qub2_main.h"

int main(int argc, char** argv) {
  plat_check_args("qub2", "das Brief- und Formularprogramm QUB2", argc, argv);
  plat_start("qub2");
  qub2_main();
}
