// Mouse services and the mouse-to-key emulation with its screen contexts.
#pragma once
#include <cstdint>
#include <span>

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

// The rectangles of one screen context, tested in order on a left click.
struct emu_context {
  int context;                      // MAUS_FLAG value
  std::span<const emu_rect> rects;
};
// The rectangle tables emulation() uses: the program's, handed in at start-up
// (none before, so a click does nothing).
extern std::span<const emu_context> emu_contexts;
// The file chooser's key-caption buttons (context 4), the same in every program.
extern const std::span<const emu_rect> emu_datei_rects;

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
