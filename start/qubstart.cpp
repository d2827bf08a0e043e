// QUBSTART: the start screen, its buttons, the key loop, the mouse emulation of the
// start screen and the starting of the child programs.
#include "start/qubstart.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "screen/cells.h"
#include "screen/mouse_emu.h"

namespace qubstart {

char pfad_name[82];
char PRGNAME[80];
int anz_icons = 5;
uint32_t icon_bytes = 0;
uint8_t* icon_ptr = nullptr;
int index_flag = -1;

namespace {

constexpr int triplex = 1;     // stroked design of the title
constexpr int font8x8 = 0;     // the bitmap font of the captions
constexpr int bar_tiefe = 25;  // depth of the two 3-D panels, pixels

const char txt_icons_fehlen[] = "Icondatei nicht gefunden oder Fehler beim Laden";
const char txt_nicht_gefunden[] = "Programm nicht gefunden: ";
constexpr int mldg_x = 8;    // the message row: the screen's last 16 pixel rows
constexpr int mldg_y = 464;

// The handler that was installed before the start menu's own, restored at the end.
bool alter_handler_gemerkt = false;
int old_mask = 0;
PlatMouseHandler old_handler = nullptr;

void linie(int x1, int y1, int x2, int y2) { plat_line(x1, y1, x2, y2); }

// Face and outline of a button: the same raised and pressed.
void knopf_flaeche(int lsp, int ozl, int rsp, int uzl) {
  plat_set_fill_style(FILL_SOLID, color7);
  plat_bar(lsp, ozl, rsp, uzl);
  plat_set_color(color0);
  plat_rectangle(lsp, ozl, rsp, uzl);
}

// Caption at (x, y) in the 8x8 font with the hotkey letter underlined one row below.
void beschriftung(int x, int y, const char* text, int u_bstabe) {
  plat_set_text_style(font8x8, 1);
  plat_set_color(color0);
  plat_out_text_xy(x, y, text);
  const int ux = x + 8 * (u_bstabe - 1);
  linie(ux, y + 8, ux + 7, y + 8);
}

void knopf_hoch(const Knopf& k) { ButtonUp(k.lsp, k.ozl, k.rsp, k.uzl, k.text, k.icon_nr, k.u_bstabe); }

// The start menu's handler for movement and both buttons going down or up.
void emucall(int m, int buttons, int x, int y) { emulation(m, buttons, x, y); }

void init_emu() {
  int m = 0;
  PlatMouseHandler fn = nullptr;
  plat_mouse_swap(MEV_MOVE | MEV_LEFT_DOWN | MEV_LEFT_UP | MEV_RIGHT_DOWN | MEV_RIGHT_UP, emucall, &m,
                  &fn);
  // The reset before each installation removes the handler, so only the first
  // installation sees the one that was there before the start menu.
  if (!alter_handler_gemerkt) {
    old_mask = m;
    old_handler = fn;
    alter_handler_gemerkt = true;
  }
}

void old_emu() {
  int m = 0;
  PlatMouseHandler fn = nullptr;
  plat_mouse_swap(old_mask, old_handler, &m, &fn);
}

// "Programm nicht gefunden: QUB2" in white on the bottom row of the start screen,
// with a beep; it stays until the screen is drawn again.
void nicht_gefunden(const char* prgname) {
  const char* punkt = std::strchr(prgname, '.');
  const int lgth = punkt != nullptr ? int(punkt - prgname) : int(strnlen(prgname, sizeof PRGNAME));
  char text[sizeof txt_nicht_gefunden + sizeof PRGNAME] = {};
  std::snprintf(text, sizeof text, "%s%.*s", txt_nicht_gefunden, lgth, prgname);
  if (maus_status) mhide();
  plat_set_fill_style(FILL_SOLID, color_v[4]);
  plat_bar(0, mldg_y, 639, mldg_y + 15);
  plat_set_text_style(font8x8, 1);
  plat_set_color(color15);
  plat_out_text_xy(mldg_x, mldg_y + 4, text);
  if (maus_status) mshow();
  plat_beep();
}

// Starts the program of button nr from the start directory, waits for it and then
// brings the start screen back.
void prg_starten(int nr) {
  const Knopf& k = knopf_v[static_cast<size_t>(nr)];
  if (maus_status) mhide();
  ButtonUp(k.lsp, k.ozl, k.rsp, k.uzl, nr == 1 ? "MIRKADO2" : k.text, k.icon_nr, k.u_bstabe);

  (void)plat_set_drive(pfad_name[0] - 'A');
  (void)plat_chdir(pfad_name);
  std::memset(PRGNAME, 0, sizeof PRGNAME);
  std::strncpy(PRGNAME, k.prgname, sizeof PRGNAME - 1);

  // The letters and forms program takes the graphics screen over as it is.
  if (std::strcmp(PRGNAME, "QUB2.EXE") != 0) plat_text_mode(true);  // clears the screen

  // The exit status of the program is not examined.
  const bool gestartet = plat_exec_child(PRGNAME) >= 0;

  plat_text_mode(false);
  plat_gfx_init();
  write_screen();
  // Deliberate: a program that cannot be found or started is reported on the
  // message row of the redrawn start screen, so that choosing its button never
  // looks as if nothing happened.
  if (!gestartet) nicht_gefunden(PRGNAME);
}

// Key loop: letters start a program or end; the mouse's button keys show the button pressed.
[[noreturn]] void tasten_schleife() {
  for (;;) {
    int code = 0;
    if (InChar(&code) == 1) {
      switch (code) {
        case 'H': case 'h': prg_starten(0); break;
        case 'K': case 'k': prg_starten(1); break;
        case 'I': case 'i': prg_starten(2); break;
        case 'B': case 'b': {
          const Knopf& k = knopf_v[3];
          if (maus_status) mhide();
          knopf_hoch(k);
          prg_end();
        }
        default: break;
      }
      continue;
    }
    int knopf = 0, x = 0, y = 0;
    if (maus_status) {
      mpos(&knopf, &x, &y);
      mhide();
    }
    if (code >= scan_knopf0 && code < scan_knopf0 + knopf_anz) {
      const Knopf& k = knopf_v[static_cast<size_t>(code - scan_knopf0)];
      ButtonDown(k.lsp, k.ozl, k.rsp, k.uzl, k.text, k.icon_nr, k.u_bstabe);
    }
    if (maus_status) {
      mput(x, y);
      mshow();
    }
  }
}

}  // namespace

void qubstart_main() {
  // The stroked fonts are built into the graphics layer and its screen always
  // exists, so the graphics initialisation has no failure to report here.
  plat_ignore_break();
  plat_gfx_init();  // 640x480, 16 colours
  first_dat_dir();

  icon_bytes = plat_image_size(0, 0, 31, 31);
  icon_ptr = new (std::nothrow) uint8_t[static_cast<size_t>(anz_icons) * icon_bytes]();
  if (icon_ptr == nullptr) prg_end();
  if (load_icons("icon3") == 0) {
    WriteStr(24, 1, 79, color7, txt_icons_fehlen);
    plat_pause(2000);
    prg_end();
  }

  write_screen();
  tasten_schleife();
}

void write_screen() {
  plat_set_fill_style(FILL_SOLID, color_v[4]);
  plat_bar(0, 0, 640, 480);

  // Lines are always solid and one pixel wide; the outline of the panels is drawn
  // in the colour current after the mode switch (white).
  plat_set_fill_style(FILL_SOLID, color_v[12]);
  plat_bar3d(40, 40, 200, 440, bar_tiefe, true);
  plat_bar3d(240, 40, 600, 440, bar_tiefe, true);

  for (const Knopf& k : knopf_v) knopf_hoch(k);

  plat_set_color(color0);
  plat_set_text_style(triplex, 5);
  plat_out_text_xy(242, 80, " KORVANT");
  plat_set_text_style(triplex, 2);
  plat_out_text_xy(250, 160, " Version 2.1");
  plat_set_text_style(font8x8, 1);

  int knoepfe = 0;
  mstatus(&maus_status, &knoepfe);
  if (maus_status) {
    init_emu();
    mratio(16, 16);
    mspeed(64);
    mvlimit(100, 380);
    mhlimit(0, 639);
    mput(90, 120);
    mshow();
  }
  // The window's close button stands for "Beenden".
  plat_set_close_key(key_char('b'));
}

void ButtonUp(int lsp, int ozl, int rsp, int uzl, const char* text, int icon_nr, int u_bstabe) {
  knopf_flaeche(lsp, ozl, rsp, uzl);
  beschriftung(lsp + 10, ozl + 48, text, u_bstabe);

  plat_set_color(color15);  // light from the upper left
  linie(lsp + 1, ozl + 1, lsp + 1, uzl - 2);
  linie(lsp + 2, ozl + 1, lsp + 2, uzl - 2);
  linie(lsp + 1, ozl + 1, rsp - 2, ozl + 1);
  linie(lsp + 1, ozl + 2, rsp - 2, ozl + 2);

  plat_set_color(color8);  // shade on the lower right
  linie(lsp + 2, uzl - 2, rsp - 1, uzl - 2);
  linie(lsp + 2, uzl - 1, rsp - 1, uzl - 1);
  linie(rsp - 2, ozl + 2, rsp - 2, uzl - 1);
  linie(rsp - 1, ozl + 2, rsp - 1, uzl - 1);

  write_icon(ozl + 5, lsp + 10, icon_nr);
}

void ButtonDown(int lsp, int ozl, int rsp, int uzl, const char* text, int icon_nr, int u_bstabe) {
  knopf_flaeche(lsp, ozl, rsp, uzl);
  beschriftung(lsp + 12, ozl + 42, text, u_bstabe);

  plat_set_color(color8);  // the pressed face lies in the shade of the upper left edge
  linie(lsp, ozl + 1, lsp, uzl);
  linie(lsp + 1, ozl + 1, lsp + 1, uzl);
  linie(lsp + 1, ozl + 1, rsp, ozl + 1);
  linie(rsp, ozl + 1, rsp, uzl - 1);

  write_icon(ozl + 5, lsp + 10, icon_nr);
}

int InChar(int* chcode) {
  const uint16_t key = plat_key_wait();
  const int ch = key & 0xFF;
  if (ch == 0) {  // extended key: its scan code
    *chcode = key >> 8;
    return 0;
  }
  *chcode = ch;
  return ch == 13 || ch == 27 ? 0 : 1;
}

int write_icon(int bs_pxln, int bs_pxsp, int icon_nr) {
  // Only an icon inside the store whose image fits its slot is put; a slot the icon
  // file did not fill stays zero and shows nothing.
  if (icon_ptr == nullptr || icon_nr < 0 || icon_nr >= anz_icons || icon_bytes < 4) return 1;
  const uint8_t* icon = icon_ptr + static_cast<uint32_t>(icon_nr) * icon_bytes;
  const uint32_t w = getu16(icon);
  const uint32_t h = getu16(icon + 2);
  if (w == 0 || h == 0 || 4 + w * h > icon_bytes) return 1;
  plat_put_image(bs_pxsp, bs_pxln, icon);
  return 1;
}

void first_dat_dir() {
  std::memset(pfad_name, 0, sizeof pfad_name);
  pfad_name[0] = static_cast<char>('A' + plat_get_drive());
  pfad_name[1] = ':';
  pfad_name[2] = '\\';
  if (plat_get_curdir(0, pfad_name + 3, static_cast<int>(sizeof pfad_name) - 3) != 0) pfad_name[3] = 0;
}

int load_icons(const char* icon_file) {
  const int h = plat_file_open(icon_file, DOS_READ);
  if (h < 0) return 0;
  // The amount read is not examined: icons the file lacks stay empty.
  if (icon_ptr != nullptr)
    (void)plat_file_read(h, icon_ptr, static_cast<unsigned long>(anz_icons) * icon_bytes);
  plat_file_close(h);
  return 1;
}

void emulation(int mask, int buttons, int x, int y) {
  (void)buttons;
  if (mask & MEV_LEFT_DOWN) {
    const int k = knopf_an(x, y);
    if (k >= 0) {
      index_flag = k;
      putkey(key_ext(static_cast<uint8_t>(scan_knopf0 + k)));
    }
    return;
  }
  if (mask & MEV_LEFT_UP) {
    // Released over a button, whichever was pressed: that button's key.
    const int k = knopf_an(x, y);
    if (k >= 0) {
      index_flag = -1;
      putkey(key_char(static_cast<uint8_t>(knopf_v[static_cast<size_t>(k)].taste)));
    }
    return;
  }
  if ((mask & MEV_MOVE) && index_flag >= 0) {
    // Sliding off the held button starts it as well.
    const Knopf& k = knopf_v[static_cast<size_t>(index_flag)];
    if (x < k.lsp || x > k.rsp || y < k.ozl || y > k.uzl) {
      index_flag = -1;
      putkey(key_char(static_cast<uint8_t>(k.taste)));
    }
  }
}

int knopf_an(int x, int y) {
  for (int k = 0; k < knopf_anz; ++k) {
    const Knopf& b = knopf_v[static_cast<size_t>(k)];
    if (x >= b.lsp && x <= b.rsp && y >= b.ozl && y <= b.uzl) return k;
  }
  return -1;
}

void prg_end() {
  if (maus_status) old_emu();
  plat_text_mode(true);  // back to the text screen
  Def_Cur(6, 7);
  plat_exit(0);
}

}  // namespace qubstart
