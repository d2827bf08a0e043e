// The display: start and end of a program, the choice of the backend, the SDL
// window with its key and mouse translation, and the 80x25 text mode.
//
// The window shows the framebuffer (or the text buffer) scaled by a whole factor.
// It is presented only when something changed; the mouse pointer is drawn on top
// at presentation and never enters the framebuffer. All of it runs on the
// program's thread: plat_display_serve is called from the key wait, pauses and polls.
#include "platform/display.h"
#include "platform/file_lock.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "korvant_version.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/printer_port.h"
#include "platform/script.h"

namespace {

constexpr int kTextCols = 80;      // cells
constexpr int kTextRows = 25;      // cells
constexpr int kTextHeight = 400;   // pixels of the text screen
constexpr uint64_t kFrameMs = 10;  // shortest time between two presentations

// The standard VGA palette as 0xAARRGGBB.
constexpr std::array<uint32_t, 16> kPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};
static_assert(kPalette.size() == 16);

// The mouse pointer: '#' outline (black), '.' inside (white), 11x16 pixels.
constexpr std::array<std::string_view, 16> kArrow = {
    "#          ", "##         ", "#.#        ", "#..#       ", "#...#      ", "#....#     ",
    "#.....#    ", "#......#   ", "#.......#  ", "#........# ", "#.....#####", "#..#..#    ",
    "#.# #..#   ", "##  #..#   ", "     #..#  ", "     ####  ",
};
static_assert(kArrow.size() == 16);

bool g_headless = true;
bool g_text_mode = false;
std::array<PlatTextCell, kTextCols * kTextRows> g_text{};
int g_cursor_row = -1, g_cursor_col = -1;  // text-mode cursor cell, -1 = none
bool g_text_dirty = false;                  // the text buffer changed since the last render
const uint8_t* g_screen_font = nullptr;     // set by the program; the built-in glyphs until then
std::array<uint8_t, 4096> g_builtin_font{};
bool g_builtin_ready = false;
uint16_t g_close_key = 0;

// SDL state of the window backend.
SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;        // 640x480 ARGB picture of the screen
SDL_Texture* g_arrow = nullptr;          // the pointer, with transparency
std::vector<uint32_t> g_argb;            // what g_texture holds, 640x480
std::vector<uint8_t> g_text_pixels;      // the text screen as palette indices, 640x400
int g_scale = 1;                         // window pixels per screen pixel
bool g_hidden = false;
bool g_need_present = true;              // something changed since the last presentation
uint64_t g_last_present_ms = 0;
int g_shown_x = -1, g_shown_y = -1;      // pointer as last presented
bool g_shown_visible = false;
bool g_suppress_text = false;            // the last key down was taken as a key already
uint64_t g_settle_until_ms = 0;          // presented again on every serve until then

int screen_height() noexcept { return g_text_mode ? kTextHeight : SCREEN_H; }

// Converts rows y1..y2, columns x1..x2 of palette indices into the ARGB picture.
void convert(const uint8_t* src, int x1, int y1, int x2, int y2) noexcept {
  for (int y = y1; y <= y2; ++y) {
    const size_t row = static_cast<size_t>(y) * SCREEN_W;
    for (int x = x1; x <= x2; ++x) g_argb[row + static_cast<size_t>(x)] = kPalette[src[row + static_cast<size_t>(x)] & 0x0F];
  }
}

// Takes what changed on the screen into the texture; true when anything did.
bool take_changes() noexcept {
  if (g_text_mode) {
    if (!g_text_dirty) return false;
    g_text_dirty = false;
    display_render_text(g_text_pixels.data());
    convert(g_text_pixels.data(), 0, 0, SCREEN_W - 1, kTextHeight - 1);
    SDL_Rect r{0, 0, SCREEN_W, kTextHeight};
    SDL_UpdateTexture(g_texture, &r, g_argb.data(), SCREEN_W * 4);
    return true;
  }
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  machine_lock();  // the tick task may be drawing its message
  const bool dirty = plat_take_dirty(&x1, &y1, &x2, &y2);
  if (dirty) {
    x1 = std::clamp(x1, 0, SCREEN_W - 1);
    x2 = std::clamp(x2, 0, SCREEN_W - 1);
    y1 = std::clamp(y1, 0, SCREEN_H - 1);
    y2 = std::clamp(y2, 0, SCREEN_H - 1);
    if (x1 <= x2 && y1 <= y2) convert(plat_framebuffer(), x1, y1, x2, y2);
  }
  machine_unlock();
  if (!dirty || x1 > x2 || y1 > y2) return false;
  SDL_Rect r{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
  const uint32_t* first = g_argb.data() + static_cast<size_t>(y1) * SCREEN_W + static_cast<size_t>(x1);
  SDL_UpdateTexture(g_texture, &r, first, SCREEN_W * 4);
  return true;
}

// The whole screen into the texture again (after a mode switch or showing the window).
void take_everything() noexcept {
  if (g_text_mode) {
    g_text_dirty = true;
  } else {
    machine_lock();
    convert(plat_framebuffer(), 0, 0, SCREEN_W - 1, SCREEN_H - 1);
    machine_unlock();
    SDL_UpdateTexture(g_texture, nullptr, g_argb.data(), SCREEN_W * 4);
  }
  g_need_present = true;
}

void present() noexcept {
  SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_renderer);
  const SDL_Rect src{0, 0, SCREEN_W, screen_height()};
  SDL_RenderCopy(g_renderer, g_texture, &src, nullptr);
  if (g_text_mode && g_cursor_row >= 0 && g_cursor_row < kTextRows && g_cursor_col >= 0 && g_cursor_col < kTextCols) {
    // The text cursor: an underline in the cell's foreground colour.
    const PlatTextCell c = g_text[static_cast<size_t>(g_cursor_row * kTextCols + g_cursor_col)];
    const uint32_t rgb = kPalette[c.attr & 0x0F];
    SDL_SetRenderDrawColor(g_renderer, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), 255);
    const SDL_Rect cur{g_cursor_col * 8 * g_scale, (g_cursor_row * 16 + 14) * g_scale, 8 * g_scale, 2 * g_scale};
    SDL_RenderFillRect(g_renderer, &cur);
  }
  int buttons = 0, x = 0, y = 0;
  plat_mouse_pos(&buttons, &x, &y);
  g_shown_x = x;
  g_shown_y = y;
  g_shown_visible = plat_mouse_visible();
  if (g_shown_visible && g_arrow != nullptr) {
    const SDL_Rect dst{x * g_scale, y * g_scale, 11 * g_scale, 16 * g_scale};
    SDL_RenderCopy(g_renderer, g_arrow, nullptr, &dst);
  }
  SDL_RenderPresent(g_renderer);
  g_need_present = false;
  g_last_present_ms = SDL_GetTicks64();
}

SDL_Texture* make_arrow() noexcept {
  SDL_Texture* t = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 11, 16);
  if (t == nullptr) return nullptr;
  std::array<uint32_t, 11 * 16> px{};
  for (size_t r = 0; r < kArrow.size(); ++r) {
    for (size_t c = 0; c < 11; ++c) {
      const char ch = kArrow[r][c];
      px[r * 11 + c] = ch == '#' ? 0xFF000000 : ch == '.' ? 0xFFFFFFFF : 0x00000000;
    }
  }
  SDL_UpdateTexture(t, nullptr, px.data(), 11 * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// The window takes the new height. SDL knows the new size at once, while the X
// server and the GL drawable follow a moment later; a picture presented in
// between lands in the old drawable, shifted by the difference (the text screen
// stood 80 pixels too low with its last rows cut off) and stays so until the next
// change. So the picture is presented again on every serve for a while.
constexpr uint64_t kSettleMs = 1000;

void resize_window() noexcept {
  SDL_SetWindowSize(g_window, SCREEN_W * g_scale, screen_height() * g_scale);
  g_settle_until_ms = SDL_GetTicks64() + kSettleMs;
}

// Opens the window; false (with a message on stderr) when there is no display.
bool open_window(const char* title) noexcept {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C stays ignored, as on the PC
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const char* x11 = std::getenv("DISPLAY");
    std::fprintf(stderr, "korvant: kein Fenster, der Bildschirm %s ist nicht erreichbar\n",
                 x11 != nullptr && *x11 != 0 ? x11 : "(DISPLAY)");
    return false;
  }
  // Deliberate: without a reachable X or Wayland display SDL falls back to its
  // off-screen driver, which "opens" a window nobody can see: the program would wait for keys
  // that never come. That is no window; only a driver asked for by name counts.
  const char* treiber = SDL_GetCurrentVideoDriver();
  const char* verlangt = std::getenv("SDL_VIDEODRIVER");
  if (treiber != nullptr && (std::strcmp(treiber, "offscreen") == 0 || std::strcmp(treiber, "dummy") == 0) &&
      (verlangt == nullptr || std::strcmp(verlangt, treiber) != 0)) {
    SDL_Quit();
    const char* x11 = std::getenv("DISPLAY");
    std::fprintf(stderr, "korvant: kein Fenster, der Bildschirm %s ist nicht erreichbar\n",
                 x11 != nullptr && *x11 != 0 ? x11 : "(DISPLAY)");
    return false;
  }
  SDL_Rect usable{0, 0, SCREEN_W, SCREEN_H};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = SDL_Rect{0, 0, mode.w, mode.h};
  }
  g_scale = std::max(1, std::min(usable.w / SCREEN_W, usable.h / SCREEN_H));
  g_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_W * g_scale,
                              SCREEN_H * g_scale, 0);
  if (g_window != nullptr) g_renderer = SDL_CreateRenderer(g_window, -1, 0);
  if (g_window != nullptr && g_renderer == nullptr) g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
  if (g_renderer != nullptr) {
    g_texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SCREEN_W, SCREEN_H);
  }
  if (g_texture == nullptr) {
    std::fprintf(stderr, "korvant: kein Fenster, es kann nicht angelegt werden\n");
    if (g_renderer != nullptr) SDL_DestroyRenderer(g_renderer);
    if (g_window != nullptr) SDL_DestroyWindow(g_window);
    g_renderer = nullptr;
    g_window = nullptr;
    SDL_Quit();
    return false;
  }
  g_arrow = make_arrow();
  g_argb.assign(static_cast<size_t>(SCREEN_W) * SCREEN_H, kPalette[0]);
  g_text_pixels.assign(static_cast<size_t>(SCREEN_W) * kTextHeight, 0);
  SDL_UpdateTexture(g_texture, nullptr, g_argb.data(), SCREEN_W * 4);
  SDL_ShowCursor(SDL_DISABLE);  // the program's own pointer is drawn instead
  SDL_StartTextInput();
  g_need_present = true;
  return true;
}

void close_window() noexcept {
  if (g_window == nullptr) return;
  if (g_arrow != nullptr) SDL_DestroyTexture(g_arrow);
  SDL_DestroyTexture(g_texture);
  SDL_DestroyRenderer(g_renderer);
  SDL_DestroyWindow(g_window);
  g_arrow = g_texture = nullptr;
  g_renderer = nullptr;
  g_window = nullptr;
  SDL_Quit();
}

// The key word of a key that is no text (Enter, cursor block, function keys,
// Alt and Ctrl combinations); 0 when the key comes as text input or means nothing.
uint16_t translate_key(const SDL_Keysym& k) noexcept {
  const SDL_Scancode sc = k.scancode;
  const bool shift = (k.mod & KMOD_SHIFT) != 0;
  const bool alt = (k.mod & KMOD_LALT) != 0;  // AltGr types text on many layouts
  const bool ctrl = (k.mod & KMOD_CTRL) != 0 && !alt && (k.mod & KMOD_RALT) == 0;
  const bool numlock = (k.mod & KMOD_NUM) != 0;
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return key_enter;
    case SDL_SCANCODE_ESCAPE: return key_esc;
    case SDL_SCANCODE_BACKSPACE: return key_bs;
    case SDL_SCANCODE_TAB: return shift ? key_ext(k_shift_tab) : key_tab;
    case SDL_SCANCODE_HOME: return key_ext(k_home);
    case SDL_SCANCODE_UP: return key_ext(k_up);
    case SDL_SCANCODE_PAGEUP: return key_ext(k_pgup);
    case SDL_SCANCODE_LEFT: return key_ext(k_left);
    case SDL_SCANCODE_RIGHT: return key_ext(k_right);
    case SDL_SCANCODE_END: return key_ext(k_end);
    case SDL_SCANCODE_DOWN: return key_ext(k_down);
    case SDL_SCANCODE_PAGEDOWN: return key_ext(k_pgdn);
    case SDL_SCANCODE_INSERT: return key_ext(k_ins);
    case SDL_SCANCODE_DELETE: return key_ext(k_del);
    default: break;
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return key_ext(static_cast<uint8_t>(k_f1 + (sc - SDL_SCANCODE_F1)));
  if (!numlock) {
    // The number pad without Num Lock is the cursor block.
    switch (sc) {
      case SDL_SCANCODE_KP_7: return key_ext(k_home);
      case SDL_SCANCODE_KP_8: return key_ext(k_up);
      case SDL_SCANCODE_KP_9: return key_ext(k_pgup);
      case SDL_SCANCODE_KP_4: return key_ext(k_left);
      case SDL_SCANCODE_KP_6: return key_ext(k_right);
      case SDL_SCANCODE_KP_1: return key_ext(k_end);
      case SDL_SCANCODE_KP_2: return key_ext(k_down);
      case SDL_SCANCODE_KP_3: return key_ext(k_pgdn);
      case SDL_SCANCODE_KP_0: return key_ext(k_ins);
      case SDL_SCANCODE_KP_PERIOD: return key_ext(k_del);
      default: break;
    }
  }
  const bool digit_key = sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0;
  if (alt && digit_key) return key_ext(static_cast<uint8_t>(120 + (sc - SDL_SCANCODE_1)));  // Alt-1 ... Alt-0
  if (alt || ctrl) {
    // Letters by the letter on the key (German Z is Alt-Z, French A is Alt-A); digits,
    // function keys, the cursor block and the number pad stay by position.
    const char position = sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z ? static_cast<char>('a' + (sc - SDL_SCANCODE_A)) : 0;
    const auto sym = static_cast<uint32_t>(k.sym);
    return kbd_combination(sym, position, alt, ctrl);
  }
  return 0;
}

void put_text(const char* utf8) noexcept {
  const unsigned long n = std::strlen(utf8);
  unsigned long i = 0;
  while (i < n) {
    const uint8_t c = kbd_cp437_typed(kbd_utf8_next(utf8, n, &i));
    if (c != 0) {
      plat_key_put(key_char(c));
    } else {
      plat_beep();  // no place in code page 437: refused, never dropped unheard
    }
  }
}

// Window pixels to screen pixels.
int to_screen(int v) noexcept { return v / g_scale; }

void handle_event(const SDL_Event& e) noexcept {
  switch (e.type) {
    case SDL_QUIT:
      if (g_close_key != 0) plat_key_put(g_close_key);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        g_need_present = true;
      }
      break;
    case SDL_KEYDOWN: {
      g_suppress_text = false;
      const uint16_t key = translate_key(e.key.keysym);
      if (key != 0) {
        plat_key_put(key);
        g_suppress_text = true;  // the text input of the same key is not typed again
      } else if ((e.key.keysym.mod & KMOD_LALT) != 0) {
        g_suppress_text = true;  // Alt with a key that means nothing types nothing either
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (!g_suppress_text) put_text(e.text.text);
      break;
    case SDL_MOUSEMOTION: mouse_host_moveto(to_screen(e.motion.x), to_screen(e.motion.y)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) {
        plat_mouse_button(e.button.button == SDL_BUTTON_LEFT ? 0 : 1, e.type == SDL_MOUSEBUTTONDOWN,
                          to_screen(e.button.x), to_screen(e.button.y));
      }
      break;
    default: break;
  }
}

}  // namespace

void plat_check_args(const char* program_name, const char* what, int argc, char** argv) noexcept {
  if (argc < 2) return;
  const std::string_view a = argv[1];
  if (argc == 2 && (a == "--help" || a == "-h")) {
    std::printf(
        "Aufruf: %s (ohne Argumente)\n"
        "  Startet %s im aktuellen Verzeichnis, das die Datendateien\n"
        "  und die Daten hält.\n"
        "  Ein Arbeitsverzeichnis richtet korvant-run --work VERZ --init ein; ohne Fenster läuft\n"
        "  das Programm mit einer Tastenfolge (korvant-run --help).\n"
        "\n"
        "  -h, --help  diese Hilfe\n"
        "  --version   die Version\n",
        program_name, what);
    std::exit(0);
  }
  if (argc == 2 && a == "--version") {
    std::printf("%s (KORVANT) %s\n", program_name, KORVANT_VERSION);
    std::exit(0);
  }
  if (!a.empty() && a[0] == '-') {
    std::fprintf(stderr, "%s: unbekannte Option %s\nAufruf: %s (ohne Argumente)\n", program_name, argv[1],
                 program_name);
  } else {
    std::fprintf(stderr, "%s: nimmt keine Argumente, auch nicht %s\nAufruf: %s (ohne Argumente)\n", program_name,
                 argv[1], program_name);
  }
  std::exit(2);
}

void plat_start(const char* program_name) noexcept {
  plat_dos_init();
  const char* choice = std::getenv("KORVANT_DISPLAY");
  bool want_window = false;
  bool explicit_choice = false;
  if (choice != nullptr && *choice != 0) {
    explicit_choice = true;
    if (std::strcmp(choice, "sdl") == 0) {
      want_window = true;
    } else if (std::strcmp(choice, "headless") != 0) {
      std::fprintf(stderr, "korvant: KORVANT_DISPLAY ist sdl oder headless, nicht \"%s\"\n", choice);
      std::_Exit(2);
    }
  } else {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    want_window = (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
  }
  g_headless = true;
  if (want_window) {
    if (open_window(program_name != nullptr ? program_name : "korvant")) {
      g_headless = false;
    } else if (explicit_choice) {
      std::_Exit(2);
    }
  }
  plat_clock_init();
  plat_printer_init();
  plat_script_init();
  child_state_load();
  plat_gfx_init();
}

void plat_exit(int status) noexcept {
  plat_lock_release_all();
  plat_work_cleanup();
  plat_printer_finish();
  child_state_save();
  close_window();
  std::fflush(nullptr);
  std::_Exit(status);
}

bool plat_display_headless() noexcept { return g_headless; }

void plat_display_serve() noexcept {
  if (g_window == nullptr) return;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) handle_event(e);
  if (g_hidden) return;
  if (take_changes()) g_need_present = true;
  if (SDL_GetTicks64() < g_settle_until_ms) g_need_present = true;
  int buttons = 0, x = 0, y = 0;
  plat_mouse_pos(&buttons, &x, &y);
  const bool visible = plat_mouse_visible();
  if (visible != g_shown_visible || (visible && (x != g_shown_x || y != g_shown_y))) g_need_present = true;
  if (!g_need_present) return;
  if (SDL_GetTicks64() - g_last_present_ms < kFrameMs) return;  // the next serve presents it
  present();
}

void plat_display_hide(bool hidden) noexcept {
  if (g_window == nullptr || hidden == g_hidden) return;
  g_hidden = hidden;
  if (hidden) {
    SDL_HideWindow(g_window);
  } else {
    SDL_ShowWindow(g_window);
    SDL_RaiseWindow(g_window);
    take_everything();
    present();
  }
}

void plat_text_mode(bool on) noexcept {
  if (on) {
    // Setting the mode clears the screen: blanks in light grey on black.
    g_text.fill(PlatTextCell{' ', 0x07});
    g_cursor_row = g_cursor_col = 0;
    g_text_dirty = true;
  }
  if (on == g_text_mode) return;
  g_text_mode = on;
  if (g_window != nullptr) {
    resize_window();
    take_everything();
  }
}

bool plat_in_text_mode() noexcept { return g_text_mode; }

PlatTextCell* plat_text_buffer() noexcept { return g_text.data(); }

void plat_text_set_cursor(int row, int col) noexcept {
  g_cursor_row = row;
  g_cursor_col = col;
  g_need_present = true;
}

void plat_text_changed() noexcept { g_text_dirty = true; }

void plat_set_screen_font(const uint8_t* chset) noexcept {
  g_screen_font = chset;
  g_text_dirty = true;
}

void plat_set_close_key(uint16_t key) noexcept { g_close_key = key; }

const uint8_t* display_screen_font() noexcept {
  if (g_screen_font != nullptr) return g_screen_font;
  if (!g_builtin_ready) {
    for (int c = 0; c < 256; ++c) {
      std::memcpy(g_builtin_font.data() + c * 16, plat_font8x16_builtin_glyph(static_cast<uint8_t>(c)), 16);
    }
    g_builtin_ready = true;
  }
  return g_builtin_font.data();
}

void display_render_text(uint8_t* out) noexcept {
  const uint8_t* font = display_screen_font();
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextCols; ++col) {
      const PlatTextCell c = g_text[static_cast<size_t>(row * kTextCols + col)];
      const uint8_t fg = c.attr & 0x0F;
      const uint8_t bg = (c.attr >> 4) & 0x07;
      const uint8_t* glyph = font + static_cast<size_t>(c.ch) * 16;
      for (int j = 0; j < 16; ++j) {
        uint8_t* dst = out + static_cast<size_t>(row * 16 + j) * SCREEN_W + static_cast<size_t>(col) * 8;
        for (int i = 0; i < 8; ++i) dst[i] = (glyph[j] & (0x80 >> i)) != 0 ? fg : bg;
      }
    }
  }
}
