// QUB_IMP, the dBASE import program.
#include "import/qub_imp.h"
#include "platform/display.h"

int main() {
  plat_start("qub_imp");
  qub_imp_main();
}
