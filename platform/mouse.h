// Mouse driver services on the display's mouse events (headless: the key script's).
// Positions in pixels of the 640x480 screen, movement in mickeys.
#pragma once
#include <cstdint>

// Event condition bits of the handler mask.
inline constexpr int MEV_MOVE = 0x01;
inline constexpr int MEV_LEFT_DOWN = 0x02;
inline constexpr int MEV_LEFT_UP = 0x04;
inline constexpr int MEV_RIGHT_DOWN = 0x08;
inline constexpr int MEV_RIGHT_UP = 0x10;

// Handler: event bits that occurred, button state (bit 0 left, bit 1 right), position.
// Called on the thread that pumps the display events, between two waits of the program.
using PlatMouseHandler = void (*)(int mask, int buttons, int x, int y);

// Reset: returns 1 when a mouse is present (always, in every backend), buttons = 2.
int plat_mouse_reset(int* buttons) noexcept;
void plat_mouse_show() noexcept;
void plat_mouse_hide() noexcept;
bool plat_mouse_visible() noexcept;
void plat_mouse_pos(int* buttons, int* x, int* y) noexcept;
void plat_mouse_put(int x, int y) noexcept;
// Press / release count of a button (0 left, 1 right) since the last call, last position.
void plat_mouse_press(int button, int* count, int* x, int* y) noexcept;
void plat_mouse_release(int button, int* count, int* x, int* y) noexcept;
void plat_mouse_hlimit(int minx, int maxx) noexcept;
void plat_mouse_vlimit(int miny, int maxy) noexcept;
void plat_mouse_delta(int* dx, int* dy) noexcept;  // mickeys since the last call
void plat_mouse_ratio(int xspeed, int yspeed) noexcept;  // mickeys per 8 pixels
void plat_mouse_speed(int speed) noexcept;               // double-speed threshold
// Installs a handler for the events in mask; returns the previous mask and handler.
void plat_mouse_swap(int mask, PlatMouseHandler fn, int* old_mask, PlatMouseHandler* old_fn) noexcept;

// Event input from the backends and the key script.
void plat_mouse_motion(int dx_mickeys, int dy_mickeys) noexcept;  // relative
void plat_mouse_moveto(int x, int y) noexcept;                    // absolute, with a motion event
void plat_mouse_button(int button, bool down, int x, int y) noexcept;  // pointer to x y, one event
