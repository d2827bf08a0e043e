// Mouse services and the mouse-to-key emulation: mouse actions become keys in the
// keyboard queue, chosen by the screen context in MAUS_FLAG.
#include "screen/mouse_emu.h"

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "screen/schirm_konfig.h"

int maus_status = 0;
int MAUS_FLAG = 0;
int mask = 0, bt = 0, mx = 0, my = 0;
int mxd = 0, myd = 0;

namespace {

// Key words the emulation sends: control keys with character code only, extended
// keys with their scan code.
constexpr uint16_t ch(int code) { return key_char(static_cast<uint8_t>(code)); }
constexpr uint16_t ext(int scan) { return key_ext(static_cast<uint8_t>(scan)); }

// The handler that was installed before init_emu.
int old_mask = 0;
PlatMouseHandler old_handler = nullptr;

// Called by the mouse driver: keeps the registers in the globals, then emulates.
void emucall(int m, int buttons, int x, int y) {
  mask = m;
  bt = buttons;
  mx = x;
  my = y;
  emulation();
}

// A click at the pointer position: the first rectangle of the context that holds it.
void click_key(int context) {
  int buttons = 0;
  mpos(&buttons, &mx, &my);
  for (const emu_context& c : schirm_kfg().maus) {
    if (c.context != context) continue;
    for (const emu_rect& r : c.rects) {
      if (my >= r.y1 && my <= r.y2 && mx >= r.x1 && mx <= r.x2) {
        putkey(r.key);
        return;
      }
    }
    return;
  }
}

}  // namespace


void mstatus(int* status, int* nbuttons) { *status = plat_mouse_reset(nbuttons); }
void mshow() { plat_mouse_show(); }
void mhide() { plat_mouse_hide(); }
void mpos(int* mbt, int* x, int* y) { plat_mouse_pos(mbt, x, y); }
void mput(int x, int y) { plat_mouse_put(x, y); }

// *mbt names the button (0 left, 1 right) and receives the count.
void mpress(int* mbt, int* x, int* y) { plat_mouse_press(*mbt, mbt, x, y); }
void mrelease(int* mbt, int* x, int* y) { plat_mouse_release(*mbt, mbt, x, y); }

void mhlimit(int minx, int maxx) { plat_mouse_hlimit(minx, maxx); }
void mvlimit(int miny, int maxy) { plat_mouse_vlimit(miny, maxy); }
void mdelta(int* mxdelta, int* mydelta) { plat_mouse_delta(mxdelta, mydelta); }
void mratio(int xspeed, int yspeed) { plat_mouse_ratio(xspeed, yspeed); }
void mspeed(int speed) { plat_mouse_speed(speed); }

// The ring's own insertion: the tail advances by one word and wraps from above
// offset 60 to 30; when it would meet the head the queue is full and the key is
// dropped, leaving the queue as it was.
void putkey(uint16_t k) { (void)plat_key_put(k); }

void init_emu() {
  plat_mouse_swap(MEV_MOVE | MEV_LEFT_DOWN | MEV_RIGHT_DOWN, emucall, &old_mask, &old_handler);
}

void old_emu() {
  int m = 0;
  PlatMouseHandler fn = nullptr;
  plat_mouse_swap(old_mask, old_handler, &m, &fn);
}

void emulation() {
  if ((mask & 7) == MEV_MOVE) {  // movement only
    if (MAUS_FLAG == 2) {
      mdelta(&mxd, &myd);
      if (mxd > xdelta)
        putkey(ext(k_right));
      else if (-mxd > xdelta)
        putkey(ext(k_left));
      else if (myd > ydelta)
        putkey(ext(k_down));
      else if (-myd > ydelta)
        putkey(ext(k_up));
    } else if (MAUS_FLAG == 3) {
      mdelta(&mxd, &myd);
      if (myd > ydelta)
        putkey(ext(k_down));
      else if (-myd > ydelta)
        putkey(ext(k_up));
    }
    return;
  }
  if (bt != 1) return;  // only the left button, with the right one up
  if (MAUS_FLAG == 2 || MAUS_FLAG == 3)
    putkey(ch(k_enter));
  else if (MAUS_FLAG != 0)
    click_key(MAUS_FLAG);
}
