// QUB1, the label program.
#include "platform/display.h"
#include "qub1/qub1_main.h"

int main() {
  plat_start("qub1");
  qub1_main();
}
