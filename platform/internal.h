// Links between the platform's own modules (not for the programs).
#pragma once
#include <cstdint>

// clock.cpp
// Virtual clock: lets time pass up to us, running every tick that falls due, in
// order, on this thread (dropped while a tick runs). Real clock: sleeps until then,
// serving the display.
void clock_advance_to(int64_t us) noexcept;
// The program reached a key wait (resets the stuck-run check).
void clock_note_key_wait() noexcept;
// Virtual clock: 600 s without a key wait and without the printer taking a byte
// make the run stuck: shot "end", exit 98.
void clock_check_stuck() noexcept;
// Clock state handed to and taken back from a child program.
int64_t clock_offset_us() noexcept;                  // date/time offset
void clock_restore(int64_t now_us, int64_t offset_us) noexcept;  // virtual time, offset
// The lock that stands for "interrupts off" (recursive); the tick thread holds it
// while the tick handler runs.
void machine_lock() noexcept;
void machine_unlock() noexcept;

// graphics.cpp: screen font used for the text-mode rendering (display.cpp).
// script.cpp: script position handed to and taken back from a child.
long script_position() noexcept;
void script_set_position(long pos) noexcept;
