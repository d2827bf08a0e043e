// QUB_IMP, the dBASE import program.
#include "import/qub_imp.h"
#include "platform/display.h"

int main(int argc, char** argv) {
  plat_check_args("qub_imp", "den dBASE-Import QUB_IMP", argc, argv);
  plat_start("qub_imp");
  qub_imp_main();
}
