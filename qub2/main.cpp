// QUB2, the letters and forms program.
#include "platform/display.h"
#include "qub2/qub2_main.h"

int main() {
  plat_start("qub2");
  qub2_main();
}
