// Mouse driver services on the display's mouse events and the key script's mouse
// items. A mouse is always present; the pointer lives in pixels of the 640x480
// screen, movement arrives in mickeys and moves the pointer by 8 pixels per
// `ratio` mickeys. The installed handler is called on the program's thread, from
// the place that delivered the event.
#include "platform/mouse.h"

#include <algorithm>
#include <array>

#include "platform/internal.h"

namespace {

constexpr int kScreenW = 640;  // pixels
constexpr int kScreenH = 480;  // pixels

struct ButtonCount {
  int presses = 0, releases = 0;        // since the last query
  int press_x = 0, press_y = 0;         // pointer at the last press, pixels
  int release_x = 0, release_y = 0;     // pointer at the last release, pixels
};

struct MouseState {
  int x = kScreenW / 2, y = kScreenH / 2;  // pointer, pixels
  int buttons = 0;                          // bit 0 left, bit 1 right
  int min_x = 0, max_x = kScreenW - 1;      // limits, pixels
  int min_y = 0, max_y = kScreenH - 1;
  int ratio_x = 8, ratio_y = 16;            // mickeys per 8 pixels
  int speed = 64;                           // double-speed threshold, mickeys per second
  int mickeys_x = 0, mickeys_y = 0;         // counted since the last mdelta
  int rest_x = 0, rest_y = 0;               // movement not yet a whole pixel, mickeys*8
  int cursor_flag = -1;                     // 0 = shown; show/hide count up and down
  int mask = 0;                             // events the handler wants
  PlatMouseHandler handler = nullptr;
  std::array<ButtonCount, 2> counts{};
};

MouseState g_mouse;

void clamp_position() noexcept {
  g_mouse.x = std::clamp(g_mouse.x, g_mouse.min_x, g_mouse.max_x);
  g_mouse.y = std::clamp(g_mouse.y, g_mouse.min_y, g_mouse.max_y);
}

// Calls the installed handler when it wants one of the events.
void deliver(int events) noexcept {
  const int wanted = events & g_mouse.mask;
  if (wanted != 0 && g_mouse.handler != nullptr) {
    g_mouse.handler(wanted, g_mouse.buttons, g_mouse.x, g_mouse.y);
  }
}

// Pixels that `mickeys` more move the pointer, keeping the part below a pixel.
int pixels_of(int mickeys, int ratio, int* rest) noexcept {
  *rest += mickeys * 8;
  const int px = *rest / ratio;  // truncates toward zero, the rest keeps its sign
  *rest -= px * ratio;
  return px;
}

}  // namespace

int plat_mouse_reset(int* buttons) noexcept {
  g_mouse = MouseState{};
  if (buttons != nullptr) *buttons = 2;
  return 1;
}

void plat_mouse_show() noexcept {
  if (g_mouse.cursor_flag < 0) ++g_mouse.cursor_flag;
}

void plat_mouse_hide() noexcept { --g_mouse.cursor_flag; }

bool plat_mouse_visible() noexcept { return g_mouse.cursor_flag == 0; }

void plat_mouse_pos(int* buttons, int* x, int* y) noexcept {
  *buttons = g_mouse.buttons;
  *x = g_mouse.x;
  *y = g_mouse.y;
}

void plat_mouse_put(int x, int y) noexcept {
  g_mouse.x = x;
  g_mouse.y = y;
  g_mouse.rest_x = g_mouse.rest_y = 0;
  clamp_position();
}

void plat_mouse_press(int button, int* count, int* x, int* y) noexcept {
  if (button < 0 || button > 1) {
    *count = 0;
    *x = g_mouse.x;
    *y = g_mouse.y;
    return;
  }
  ButtonCount& c = g_mouse.counts[static_cast<size_t>(button)];
  *count = c.presses;
  *x = c.press_x;
  *y = c.press_y;
  c.presses = 0;
}

void plat_mouse_release(int button, int* count, int* x, int* y) noexcept {
  if (button < 0 || button > 1) {
    *count = 0;
    *x = g_mouse.x;
    *y = g_mouse.y;
    return;
  }
  ButtonCount& c = g_mouse.counts[static_cast<size_t>(button)];
  *count = c.releases;
  *x = c.release_x;
  *y = c.release_y;
  c.releases = 0;
}

void plat_mouse_hlimit(int minx, int maxx) noexcept {
  if (minx > maxx) std::swap(minx, maxx);
  g_mouse.min_x = minx;
  g_mouse.max_x = maxx;
  clamp_position();
}

void plat_mouse_vlimit(int miny, int maxy) noexcept {
  if (miny > maxy) std::swap(miny, maxy);
  g_mouse.min_y = miny;
  g_mouse.max_y = maxy;
  clamp_position();
}

void plat_mouse_delta(int* dx, int* dy) noexcept {
  *dx = g_mouse.mickeys_x;
  *dy = g_mouse.mickeys_y;
  g_mouse.mickeys_x = g_mouse.mickeys_y = 0;
}

void plat_mouse_ratio(int xspeed, int yspeed) noexcept {
  // A ratio below 1 would divide by zero; the driver takes the smallest one.
  g_mouse.ratio_x = std::max(xspeed, 1);
  g_mouse.ratio_y = std::max(yspeed, 1);
  g_mouse.rest_x = g_mouse.rest_y = 0;
}

// Deliberate: the threshold is kept but the pointer is never accelerated; the host
// pointer has its own acceleration, and scripted movements stay exact.
void plat_mouse_speed(int speed) noexcept { g_mouse.speed = speed; }

void plat_mouse_swap(int mask, PlatMouseHandler fn, int* old_mask, PlatMouseHandler* old_fn) noexcept {
  if (old_mask != nullptr) *old_mask = g_mouse.mask;
  if (old_fn != nullptr) *old_fn = g_mouse.handler;
  g_mouse.mask = fn != nullptr ? mask : 0;
  g_mouse.handler = fn;
}

void plat_mouse_motion(int dx_mickeys, int dy_mickeys) noexcept {
  if (dx_mickeys == 0 && dy_mickeys == 0) return;
  g_mouse.mickeys_x += dx_mickeys;
  g_mouse.mickeys_y += dy_mickeys;
  g_mouse.x += pixels_of(dx_mickeys, g_mouse.ratio_x, &g_mouse.rest_x);
  g_mouse.y += pixels_of(dy_mickeys, g_mouse.ratio_y, &g_mouse.rest_y);
  clamp_position();
  deliver(MEV_MOVE);
}

void plat_mouse_moveto(int x, int y) noexcept {
  const int old_x = g_mouse.x, old_y = g_mouse.y;
  g_mouse.x = x;
  g_mouse.y = y;
  g_mouse.rest_x = g_mouse.rest_y = 0;
  clamp_position();
  // The jump counts as the mickeys that would have moved the pointer so far.
  g_mouse.mickeys_x += (g_mouse.x - old_x) * g_mouse.ratio_x / 8;
  g_mouse.mickeys_y += (g_mouse.y - old_y) * g_mouse.ratio_y / 8;
  deliver(MEV_MOVE);
}

void plat_mouse_button(int button, bool down, int x, int y) noexcept {
  if (button < 0 || button > 1) return;
  g_mouse.x = x;
  g_mouse.y = y;
  g_mouse.rest_x = g_mouse.rest_y = 0;
  clamp_position();
  const int bit = 1 << button;
  ButtonCount& c = g_mouse.counts[static_cast<size_t>(button)];
  int event = 0;
  if (down) {
    g_mouse.buttons |= bit;
    ++c.presses;
    c.press_x = g_mouse.x;
    c.press_y = g_mouse.y;
    event = button == 0 ? MEV_LEFT_DOWN : MEV_RIGHT_DOWN;
  } else {
    g_mouse.buttons &= ~bit;
    ++c.releases;
    c.release_x = g_mouse.x;
    c.release_y = g_mouse.y;
    event = button == 0 ? MEV_LEFT_UP : MEV_RIGHT_UP;
  }
  deliver(event);
}

void mouse_host_moveto(int x, int y) noexcept {
  x = std::clamp(x, g_mouse.min_x, g_mouse.max_x);
  y = std::clamp(y, g_mouse.min_y, g_mouse.max_y);
  if (x == g_mouse.x && y == g_mouse.y) return;  // pushing against a limit moves nothing
  plat_mouse_moveto(x, y);
}
