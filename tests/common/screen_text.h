// Reading the screen in tests: the text of a row of cells and the messages shown on the
// message row while time passes.
#pragma once
#include <array>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "screen/cells.h"
#include "screen/startup.h"
#include "screen/windows.h"

namespace test_screen {

// A headless screen on the virtual clock starting at date (YYYY-MM-DDTHH:MM), the
// built-in screen font, the row buffers and the window tables; the test declares its
// windows afterwards.
inline void bildschirm_starten(const char* date) {
  setenv("KORVANT_DISPLAY", "headless", 0);
  setenv("KORVANT_CLOCK", "virtual", 0);
  setenv("KORVANT_DATE", date, 1);
  plat_clock_init();
  plat_gfx_init();
  for (int g = 0; g < 256; ++g)
    std::memcpy(chset + 16 * g, plat_font8x16_builtin_glyph(static_cast<uint8_t>(g)), 16);
  h_memory();
  W_MEM();
}

// The virtual clock and the headless screen with the built-in glyphs as screen font,
// as the fixtures without windows start once per test program.
inline void uhr_und_schrift() {
  setenv("KORVANT_CLOCK", "virtual", 1);
  plat_clock_init();
  plat_gfx_init();
  for (int g = 0; g < 256; ++g)
    std::memcpy(chset + 16 * g, plat_font8x16_builtin_glyph(static_cast<uint8_t>(g)), 16);
}

// The text of a row of cells: a cell showing a glyph of the screen font in colour 0
// gives that character, a cell of the background colour a blank, anything else '?'.
inline std::string row_text(int zl, int bg, int von = 0, int bis = 79) {
  static std::map<std::array<uint8_t, 16>, char> glyphs;
  if (glyphs.empty()) {
    for (int pass = 0; pass < 2; ++pass)
      for (int c = 1; c < 256; ++c) {
        if ((pass == 0) != (c >= 32 && c < 127)) continue;
        std::array<uint8_t, 16> g;
        std::memcpy(g.data(), chset + 16 * c, 16);
        glyphs.emplace(g, static_cast<char>(c));
      }
  }
  std::string s;
  const uint8_t* fb = plat_framebuffer();
  for (int sp = von; sp <= bis; ++sp) {
    std::array<uint8_t, 16> g{};
    bool fremd = false, leer = true;
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 8; ++i) {
        const int p = fb[(16 * zl + j) * SCREEN_W + 8 * sp + i];
        if (p == color0) {
          g[size_t(j)] |= static_cast<uint8_t>(0x80 >> i);
          leer = false;
        } else if (p != bg) {
          fremd = true;
        }
      }
    if (fremd) {
      s += '?';
    } else if (leer) {
      s += ' ';
    } else {
      const auto it = glyphs.find(g);
      s += it == glyphs.end() ? '?' : it->second;
    }
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t a = 0;
  while (a < s.size() && s[a] == ' ') ++a;
  return s.substr(a);
}

// Every text that stood on the message row while time passed (messages, "OK").
struct Meldungen {
  static inline std::vector<std::string> log;
  static inline std::string zuletzt;
  static void tick() {
    const std::string t = row_text(29, color15);
    if (t != zuletzt && !t.empty()) log.push_back(t);
    zuletzt = t;
  }
  static bool shown(const std::string& text) {
    for (const std::string& s : log)
      if (s == text) return true;
    return false;
  }
  static void clear() {
    log.clear();
    zuletzt.clear();
  }
  static std::string all() {
    std::string r;
    for (const std::string& s : log) r += "[" + s + "]";
    return r;
  }
};

}  // namespace test_screen
