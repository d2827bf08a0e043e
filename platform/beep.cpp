// The console bell. The window gives no sound; the count lets tests tell a beep.
#include "platform/display.h"

#include <atomic>

namespace {
std::atomic<int> g_beeps{0};
}

void plat_beep() noexcept { g_beeps.fetch_add(1, std::memory_order_relaxed); }
int plat_beep_count() noexcept { return g_beeps.load(std::memory_order_relaxed); }
