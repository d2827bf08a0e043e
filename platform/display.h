// The display: an SDL2 window (KORVANT_DISPLAY=sdl) or none (headless, the default
// without a display), graphics mode 640x480 or the 80x25 text mode.
#pragma once
#include <cstdint>

// The command line of a program, which takes no arguments: --help (or -h) prints
// what the program is (what: "das Etikettenprogramm QUB1") on stdout and exits 0;
// any other argument is refused on stderr with status 2. Call first in main.
void plat_check_args(const char* program_name, const char* what, int argc, char** argv) noexcept;
// Starts the platform of a program: clock, DOS services, printer port, display,
// key script. Call first in main, after plat_check_args.
void plat_start(const char* program_name) noexcept;
// Ends the program: finishes the printer job, hands the script state back to a
// parent, closes the window, exits with status.
[[noreturn]] void plat_exit(int status) noexcept;

bool plat_display_headless() noexcept;
// Presents what changed and handles the window's events (keys, mouse, close).
void plat_display_serve() noexcept;
// Hides / shows the window (the start menu while a child runs).
void plat_display_hide(bool hidden) noexcept;

// 80x25 text mode with attribute bytes (foreground low nibble, background bits 4-6),
// shown with the screen font on a 640x400 screen.
void plat_text_mode(bool on) noexcept;
bool plat_in_text_mode() noexcept;
struct PlatTextCell { uint8_t ch, attr; };
PlatTextCell* plat_text_buffer() noexcept;  // 80*25 cells, row-major
void plat_text_set_cursor(int row, int col) noexcept;
void plat_text_changed() noexcept;  // the buffer was written
// The screen font the display and read-back use for text mode and shots
// (4096 bytes; the built-in glyphs until a program sets its own).
void plat_set_screen_font(const uint8_t* chset) noexcept;

// The console bell (the window has no sound; counted for the tests).
void plat_beep() noexcept;
int plat_beep_count() noexcept;
