// Program clock, the 18.2 Hz timer tick, pauses and the critical section.
// KORVANT_CLOCK=real|virtual (virtual is the default without a display),
// KORVANT_DATE=YYYY-MM-DDTHH:MM sets the start of the program's clock.
#pragma once
#include <cstdint>

using PlatTickFn = void (*)();

void plat_clock_init() noexcept;
bool plat_clock_is_virtual() noexcept;
// Program time in microseconds since the clock started (monotonic, no date offset).
int64_t plat_clock_us() noexcept;

// Installs fn as the tick handler and returns the previous one (nullptr: none).
PlatTickFn plat_tick_install(PlatTickFn fn) noexcept;
// Critical section against the tick (nests). On the real clock the tick thread
// takes the same lock while it runs; framebuffer primitives take it too.
void plat_tick_hold() noexcept;
void plat_tick_release() noexcept;

// A pause of ms milliseconds; the display and the key script are served meanwhile.
void plat_pause(int ms) noexcept;
// One turn of a busy-wait loop: virtual clock advances to the next tick and runs it,
// real clock yields for a moment.
void plat_idle() noexcept;

// Calendar date and time of the program's clock (machine time plus own offset).
struct PlatDateTime {
  int year, month, day;  // four-digit year, 1-12, 1-31
  int wday;              // 0 = Sunday
  int hour, minute, second, hsec;
};
void plat_get_datetime(PlatDateTime* dt) noexcept;
// Change the program's own clock (an offset; the machine's clock is never set).
// Returns 1 when the value is a valid date / time.
int plat_set_date(int year, int month, int day) noexcept;
int plat_set_time(int hour, int minute, int second, int hsec) noexcept;
