// Mouse services and the mouse-to-key emulation with its screen contexts.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "screen/cells.h"

extern int maus_status;  // non-zero: a mouse is present
extern int MAUS_FLAG;    // current screen context (0 = no emulation)
extern int mask, bt, mx, my;  // last handler call: event bits, buttons, position (pixels)
extern int mxd, myd;          // mickeys since the last query
inline constexpr int xdelta = 6, ydelta = 4;  // movement thresholds, mickeys

// A rectangle of a context that stands for a key (pixels, edges included).
struct emu_rect {
  int16_t y1, y2, x1, x2;
  uint16_t key;  // character code in the low byte, scan code in the high byte
};

// The click zone of a button of a button table: its face as write_button8 draws it
// (14 pixels high above bottom, edges included), zone_plus wider, its top and bottom
// edges moved by oben and unten pixels.
constexpr emu_rect knopf_zone(const knopf8& k, int oben = 0, int unten = 0) {
  return {static_cast<int16_t>(k.bottom - 14 + oben), static_cast<int16_t>(k.bottom + unten), k.left,
          static_cast<int16_t>(button8_rechts(k.left, k.caption) + k.zone_plus), k.key};
}
// The click zones of a whole button table, in its order.
template <size_t N>
constexpr std::array<emu_rect, N> knopf_zonen(const std::array<knopf8, N>& tab, int oben = 0, int unten = 0) {
  std::array<emu_rect, N> z{};
  for (size_t i = 0; i < N; ++i) z[i] = knopf_zone(tab[i], oben, unten);
  return z;
}

// The rectangles of one screen context, tested in order on a left click.
struct emu_context {
  int context;                      // MAUS_FLAG value
  std::span<const emu_rect> rects;
};
// The rectangle tables emulation() uses are the program's, from its configuration
// (schirm_konfig.h).
// The file chooser's buttons (context 4), emu_datei_rects, belong to list_chooser.h.

void mstatus(int* status, int* nbuttons);
void mshow();
void mhide();
void mpos(int* mbt, int* x, int* y);
void mput(int x, int y);
void mpress(int* mbt, int* x, int* y);
void mrelease(int* mbt, int* x, int* y);
void mhlimit(int minx, int maxx);
void mvlimit(int miny, int maxy);
void mdelta(int* mxdelta, int* mydelta);
void mratio(int xspeed, int yspeed);
void mspeed(int speed);

void putkey(uint16_t k);
void init_emu();
void old_emu();
void emulation();
