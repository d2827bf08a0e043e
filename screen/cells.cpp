// Screen cells: text in the screen font, adapter text, solid cell areas, the text
// cursor, buttons, icons, keys, the bell and the operating system's clock.
#include "screen/cells.h"

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "screen/input.h"
#include "screen/startup.h"

#include <cstring>

uint8_t chset[4096];
int mldg_zl = 29;
uint8_t cursor_v[50];

namespace {

// Fills the pixel rectangle solidly with colour (the cell areas, the cursor).
void solid_bar(int x1, int y1, int x2, int y2, int color) {
  plat_set_fill_style(FILL_SOLID, color);
  plat_bar(x1, y1, x2, y2);
}

// Face, outline and highlight shared by both kinds of button.
void button_face(int left, int top, int right, int bottom) {
  solid_bar(left, top, right, bottom, color7);
  plat_set_color(color0);
  plat_rectangle(left, top, right, bottom);
  plat_set_color(color15);
  plat_line(left + 1, top + 1, left + 1, bottom - 2);
  plat_line(left + 1, top + 1, right - 2, top + 1);
}

// Saves the 8x4 strip at (x, y) and paints it black: the cursor block.
void cursor_on(int x, int y) {
  static_assert(sizeof cursor_v >= 4 + 8 * 4, "cursor save area holds an 8x4 image");
  plat_get_image(x, y, x + 7, y + 3, cursor_v);
  solid_bar(x, y, x + 7, y + 3, color0);
}

}  // namespace

void wr_char(int bszl, int bssp, unsigned char Zeichen, int Farbe, int Wdh) {
  const uint8_t* glyph = chset + 16 * Zeichen;
  for (int k = 0; k < Wdh; ++k) {
    const int x0 = 8 * (bssp + k);
    const int y0 = 16 * bszl;
    for (int j = 0; j < 16; ++j) {
      const uint8_t b = glyph[j];
      for (int i = 0; i < 8; ++i)
        if (b & (0x80 >> i)) plat_put_pixel(x0 + i, y0 + j, Farbe);
    }
  }
}

void wr_str(int zl, int sp, int m_sp, int color, const char* m) {
  for (int i = 0; i <= m_sp && m[i] != 0; ++i)
    wr_char(zl, sp + i, static_cast<unsigned char>(m[i]), color, 1);
}

void SetPos(int zl, int sp) { plat_adapter_set_pos(zl, sp); }

void WriteChar(unsigned char Zeichen, int color, int n) {
  plat_adapter_write_char(Zeichen, color, n);
}

void WriteStr(int zl, int sp, int m_sp, int color, const char* m) {
  for (int i = 0; i <= m_sp && m[i] != 0; ++i) {
    SetPos(zl, sp + i);
    WriteChar(static_cast<unsigned char>(m[i]), color, 1);
  }
}

// The graphics screen shows no adapter cursor, so its shape has no visible effect.
void Def_Cur(int anfang, int ende) {
  (void)anfang;
  (void)ende;
}

void set_attr(int tvzl, int tvsp, int spmax, int attrwert) {
  solid_bar(8 * tvsp, 16 * tvzl, 8 * (tvsp + spmax + 1) - 1, 16 * tvzl + 15, attrwert);
}

void del_scr(int anf_tvzl, int end_tvzl, int anf_tvsp, int end_tvsp, int attrwert) {
  solid_bar(8 * anf_tvsp, 16 * anf_tvzl, 8 * end_tvsp + 7, 16 * end_tvzl + 15, attrwert);
}

void set_cursor(int bszl, int bssp) { cursor_on(8 * bssp, 16 * bszl + 12); }
void del_cursor(int bszl, int bssp) { plat_put_image(8 * bssp, 16 * bszl + 12, cursor_v); }
void set_cursor8(int bszl, int bssp) { cursor_on(8 * bssp, 8 * bszl + 4); }
void del_cursor8(int bszl, int bssp) { plat_put_image(8 * bssp, 8 * bszl + 4, cursor_v); }

void write_button(int left, int bottom, const char* str, int size) {
  const int n = static_cast<int>(std::strlen(str));
  const int right = left + 16 * (n + 1);
  const int top = bottom - 32;
  button_face(left, top, right, bottom);
  plat_set_text_style(1, size);  // the triplex design
  plat_set_color(color0);
  plat_out_text_xy(left + 10, top, str);
  plat_set_text_style(0, 1);
}

void write_button8(int left, int bottom, const char* str, int size) {
  const int right = button8_rechts(left, str);
  const int top = bottom - 14;
  button_face(left, top, right, bottom);
  plat_set_text_style(0, size);
  plat_set_color(color0);
  plat_out_text_xy(left + 10, bottom - 10, str);
  plat_set_text_style(0, 1);
}

void write_knoepfe(std::span<const knopf8> tab) {
  for (const knopf8& k : tab) write_button8(k.left, k.bottom, k.caption, 1);
}

int write_icon(int bs_pxln, int bs_pxsp, int icon_nr) {
  // Only an icon that lies inside the store and whose image fits its slot is put;
  // a slot the icon file did not fill stays empty (zero header) and shows nothing.
  if (icon_ptr == nullptr || icon_nr < 0 || icon_nr >= anz_icons || icon_bytes < 4) return 1;
  const uint8_t* icon = icon_ptr + static_cast<uint32_t>(icon_nr) * icon_bytes;
  const uint32_t w = getu16(icon);
  const uint32_t h = getu16(icon + 2);
  if (4 + w * h > icon_bytes) return 1;
  plat_put_image(bs_pxsp, bs_pxln - 31, icon);
  return 1;
}

void out_text8(int x, int y, int color, const char* str) {
  plat_set_text_style(0, 1);
  plat_set_color(color);
  plat_out_text_xy(x, y, str);
}

int InChar(int* chcode) {
  const uint16_t key = plat_key_wait();
  druck_meldung_weg();  // a printer report stands until a key
  const int ch = key & 0xFF;
  const int scan = key >> 8;
  if (ch == 0) {  // extended key: its scan code
    *chcode = scan;
    return 0;
  }
  *chcode = ch;
  if (ch == 8 || ch == 9 || ch == 13 || ch == 27) return 0;  // Backspace, Tab, Enter, Esc
  return 1;
}

void trill() { plat_beep(); }

void lies_datum(int* wtag, int* jahr, int* monat, int* tag) {
  PlatDateTime dt{};
  plat_get_datetime(&dt);
  *wtag = dt.wday;
  *jahr = dt.year;
  *monat = dt.month;
  *tag = dt.day;
}

// The system's answer to the setters is not examined.
void setze_datum(int jahr, unsigned char monat, unsigned char tag) {
  (void)plat_set_date(jahr, monat, tag);
}

void setze_uhrzeit(int stunde, int minute) { (void)plat_set_time(stunde, minute, 1, 0); }
