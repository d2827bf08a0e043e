// The screen pieces the designer and the fill-in screen share.
#include "forms/frm_schirm.h"

#include "forms/eigenform.h"
#include "forms/entwurf.h"
#include "forms/form_konfig.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/mouse_emu.h"
#include "screen/windows.h"

// Gives the form screens one key reader, one mouse set-up and one screen frame. The mouse
// functions share a remembered pointer position: frm_maus_aus stores it before a dialog covers the
// screen, and the next frm_maus_ein puts the pointer back there.
int frm_taste(int* c) {
  const int r = InChar(c);
  return r == 0 && (*c == k_bs || *c == k_tab || *c == k_enter || *c == k_esc) ? 1 : r;
}

namespace {
int maus_x = 16, maus_y = 32;  // where the pointer goes when the mouse is set up again (pixels)
}  // namespace

void frm_maus_start(int kontext) {
  maus_x = 16;
  maus_y = 32;
  frm_maus_ein(kontext);
}

// Sets context and limits again on each call, not just the position, so that values a dialog put
// there do not carry over.
void frm_maus_ein(int kontext) {
  if (!maus_status) return;
  MAUS_FLAG = kontext;
  mhlimit(8, 632);
  mvlimit(48, 70);
  mput(maus_x, maus_y);
  mshow();
}

void frm_maus_aus() {
  if (!maus_status) return;
  int b = 0;
  mpos(&b, &maus_x, &maus_y);
  mhide();
}

void frm_flaeche_weiss() {
  plat_set_fill_style(FILL_SOLID, color15);
  plat_bar(frm_x_min, frm_y_min, frm_x_max, frm_y_max);
}

void frm_bild_oeffnen(const frm_icon_pos* icons, int anz, const char* leiste) {
  // Has to precede the first bar, which already overwrites the whole screen.
  save_scr();
  plat_set_fill_style(FILL_SOLID, color15);
  plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
  VWOPEN(frm_fenster_nr(33), 33);
  plat_set_fill_style(FILL_SOLID, color2);
  plat_bar(0, 0, 639, 15);
  plat_set_fill_style(FILL_SOLID, color6);
  plat_bar(0, 16, 639, 31);
  plat_bar(0, 96, 639, 111);
  plat_set_color(color0);
  plat_line(0, 15, 639, 15);
  for (int i = 0; i < anz; ++i) write_icon(70, icons[i].links, icons[i].nr);
  write_button8(528, 14, "F1", 1);
  wr_str(0, 71, 79, color0, "Hilfe");
  out_text8(8, 75, color0, leiste);
  // Comes after VWOPEN, so the form area ends up white whatever the window drew there.
  frm_flaeche_weiss();
}
