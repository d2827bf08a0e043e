// QUB_IMP, the dBASE import program.
#include "import/qub_imp.h"
#include "addresses/adr_sperre.h"
#include "platform/display.h"

int main(int argc, char** argv) {
  plat_check_args("qub_imp", "den dBASE-Import QUB_IMP", argc, argv);
  plat_start("qub_imp");
  sperre_programm = "QUB_IMP";  // named in the lock note of an address file it changes
  qub_imp_main();
}
