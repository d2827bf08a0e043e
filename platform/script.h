// The key script (KORVANT_KEYS) and screenshots (KORVANT_SHOTS).
#pragma once

// Where the program waits: for a key with an empty ring, in a pause, in a busy poll.
enum class WaitKind { key, pause, poll };

void plat_script_init() noexcept;
bool plat_script_active() noexcept;
// Serves the script at a wait point. Items that type nothing run at once; at a key
// wait a key item enters the ring and a mouse item goes to the mouse services.
// Returns true when a key was put into the ring. At a key wait with the script
// exhausted: shot "end", exit 99.
bool plat_script_serve(WaitKind kind) noexcept;
// Virtual time (us) until which a "wait S" item holds the script (0: none).
long long plat_script_wait_until() noexcept;

// Writes NAME.png (indexed) and NAME.txt (text read back from the pixels) into
// KORVANT_SHOTS (nothing when unset).
void plat_shot(const char* name) noexcept;

// The text a person sees, read back from a 640x480 framebuffer with the screen
// font chset (4096 bytes): 30 lines of 80 cells, "--- 8x8", the 8x8 runs.
#include <string>
#include <cstdint>
std::string plat_read_back_text(const uint8_t* fb, const uint8_t* chset) noexcept;
// Text-mode shots: the 80x25 grid from the text buffer.
std::string plat_read_back_textmode() noexcept;
