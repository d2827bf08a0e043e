// Mouse services and the mouse-to-key emulation: mouse actions become keys in the
// keyboard queue, chosen by the screen context in MAUS_FLAG.
#include "screen/mouse_emu.h"

#include "platform/keyboard.h"
#include "platform/mouse.h"

int maus_status = 0;
int MAUS_FLAG = 0;
int mask = 0, bt = 0, mx = 0, my = 0;
int mxd = 0, myd = 0;

namespace {

// Key words the rectangles send: control keys with character code only, extended
// keys with their scan code.
constexpr uint16_t ch(int code) { return key_char(static_cast<uint8_t>(code)); }
constexpr uint16_t ext(int scan) { return key_ext(static_cast<uint8_t>(scan)); }

// Context 4, file chooser: the key-caption buttons.
constexpr emu_rect ctx4[] = {
    {210, 224, 40, 96, ch(k_tab)},     {210, 224, 140, 236, ext(k_shift_tab)},
    {242, 256, 40, 128, ext(k_pgdn)},   {242, 256, 140, 212, ext(k_pgup)},
    {274, 288, 40, 104, ext(k_down)},   {274, 288, 140, 204, ext(k_up)},
    {306, 320, 40, 88, ch(k_enter)},   {306, 320, 140, 196, ch(k_esc)},
};
static_assert(sizeof ctx4 / sizeof ctx4[0] == 8);

// Context 5, address entry screen: the icons and the four entry buttons.
constexpr emu_rect ctx5[] = {
    {38, 70, 16, 48, ext(k_alt_e)},   {38, 70, 88, 120, ext(k_alt_f)},  {38, 70, 160, 192, ext(k_alt_v)},
    {38, 70, 240, 272, ext(k_alt_l)}, {38, 70, 312, 344, ext(k_f1)},    {38, 70, 360, 392, ch(k_esc)},
    {32, 47, 480, 616, ext(k_pgdn)},  {48, 63, 480, 616, ext(k_pgup)},  {64, 79, 480, 616, ext(k_home)},
    {80, 95, 480, 616, ext(k_end)},
};
static_assert(sizeof ctx5 / sizeof ctx5[0] == 10);

// Context 6, label text editor: the icons.
constexpr emu_rect ctx6[] = {
    {38, 70, 16, 48, ext(k_f2)},      {38, 70, 80, 112, ext(k_f3)},     {38, 70, 152, 184, ext(k_alt_i)},
    {38, 70, 208, 240, ext(k_alt_d)}, {38, 70, 280, 312, ext(k_f8)},    {38, 70, 348, 380, ext(k_alt_z)},
    {38, 70, 400, 432, ext(k_alt_r)}, {38, 70, 448, 480, ext(k_f1)},    {38, 70, 496, 528, ch(k_esc)},
};
static_assert(sizeof ctx6 / sizeof ctx6[0] == 9);

// Context 7, main menu: two rows of icons; "loeschen" sends Alt-P.
constexpr emu_rect ctx7[] = {
    {38, 70, 16, 48, ch('l')},    {38, 70, 80, 112, ch('s')},   {38, 70, 168, 200, ext(k_alt_p)},
    {38, 70, 240, 272, ch('m')},  {38, 70, 328, 360, ch('f')},  {38, 70, 384, 416, ch('t')},
    {38, 70, 456, 488, ch('i')},  {38, 70, 534, 566, ch('n')},  {38, 70, 592, 624, ch('d')},
    {91, 123, 16, 48, ch('g')},   {91, 123, 88, 120, ch('a')},  {91, 123, 160, 192, ch('r')},
    {91, 123, 240, 272, ch('k')}, {91, 123, 312, 344, ch('z')}, {91, 123, 392, 424, ch('u')},
    {91, 123, 448, 480, ch('c')}, {91, 123, 528, 560, ch('h')}, {91, 123, 592, 624, ch('e')},
};
static_assert(sizeof ctx7 / sizeof ctx7[0] == 18);

constexpr emu_context qub1_contexts[] = {{4, ctx4}, {5, ctx5}, {6, ctx6}, {7, ctx7}};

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
  for (const emu_context& c : emu_contexts) {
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

const std::span<const emu_context> qub1_emu_contexts{qub1_contexts};
const std::span<const emu_rect> emu_datei_rects{ctx4};
std::span<const emu_context> emu_contexts{qub1_contexts};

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
