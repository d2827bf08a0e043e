// The message of a configuration asked for before the program handed it in.
#include "screen/konfig.h"

#include <cstdio>
#include <cstdlib>

void konfig_fehlt(const char* subsystem) {
  std::fprintf(stderr, "%s: vom Programm nicht eingerichtet\n", subsystem);
  std::abort();
}
