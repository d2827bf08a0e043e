// The console bell. The window gives no sound; the count lets tests tell a beep, and
// KORVANT_BEEP_LOG names a file that gets a line for every beep, for a test that drives
// a program from outside (the window test).
#include "platform/display.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<int> g_beeps{0};
}

void plat_beep() noexcept {
  const int n = g_beeps.fetch_add(1, std::memory_order_relaxed) + 1;
  const char* log = std::getenv("KORVANT_BEEP_LOG");
  if (log == nullptr || *log == 0) return;
  if (std::FILE* f = std::fopen(log, "a")) {
    std::fprintf(f, "beep %d\n", n);
    std::fclose(f);
  }
}
int plat_beep_count() noexcept { return g_beeps.load(std::memory_order_relaxed); }
