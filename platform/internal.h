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

// script.cpp: script position handed to and taken back from a child.
long script_position() noexcept;
void script_set_position(long pos) noexcept;

// keyboard.cpp: key words shared by the display's key translation and the key script.
// PC scan code of the letter key 'a'..'z' / 'A'..'Z' (US positions; 0 otherwise).
uint8_t kbd_letter_scan(char letter) noexcept;
// Code page 437 code of a printable Unicode character (0: none in code page 437).
uint8_t kbd_cp437_from_unicode(uint32_t u) noexcept;
// The code page 437 code a typed character enters as: the character itself, else its
// one-character stand-in ("Ł" -> "L", "ő" -> "ö"); 0 when it has neither ("€"), so the
// caller beeps instead of dropping it.
uint8_t kbd_cp437_typed(uint32_t u) noexcept;
// The key word of Alt or Ctrl with a letter key, by the letter the keyboard layout puts
// on the key (sym, lower case; the key's US position letter where the layout makes no
// Latin letter), as a country's keyboard driver reports it: Alt gives the letter's scan
// code, Ctrl its control code. 0 for a key with no letter.
uint16_t kbd_combination(uint32_t sym, char position, bool alt, bool ctrl) noexcept;
// Decodes the UTF-8 character of s (n bytes) at *i and advances *i past it;
// 0xFFFD for a malformed sequence (one byte is skipped).
uint32_t kbd_utf8_next(const char* s, unsigned long n, unsigned long* i) noexcept;

// mouse.cpp: the host pointer moved to (x, y), screen pixels: the pointer follows
// it within the limits, the way there counted as mickeys at the current ratio.
void mouse_host_moveto(int x, int y) noexcept;

// display.cpp: the screen font in use (4096 bytes) and the text screen rendered
// into 640x400 palette indices (for text-mode shots).
const uint8_t* display_screen_font() noexcept;
void display_render_text(uint8_t* out) noexcept;

// child.cpp: the state a child program takes over from its parent at start and
// hands back at its end (KORVANT_SCRIPT_STATE).
void child_state_load() noexcept;
void child_state_save() noexcept;
