// Screen cells, text in the screen font, adapter text, cursor, buttons, icons,
// keys, bell and the operating system's clock.
#pragma once
#include <cstdint>
#include <span>
#include <string>

// Palette indices under their names; never changed.
inline constexpr int color0 = 0, color1 = 1, color2 = 2, color3 = 3, color4 = 4, color5 = 5,
                     color6 = 6, color7 = 7, color8 = 8, color9 = 9, color10 = 10,
                     color14 = 14, color15 = 15;

extern uint8_t chset[4096];  // screen font: 256 glyphs of 16 rows, bit 7 leftmost
extern int mldg_zl;          // message row (cell row 29)
extern uint8_t cursor_v[50]; // pixels saved under the text cursor (8x4 image)

// Text in the screen font (cells of 8x16 pixels), drawn transparently.
void wr_char(int bszl, int bssp, unsigned char Zeichen, int Farbe, int Wdh);
void wr_str(int zl, int sp, int m_sp, int color, const char* m);

// Adapter text for emergency messages.
void SetPos(int zl, int sp);
void WriteChar(unsigned char Zeichen, int color, int n);
void WriteStr(int zl, int sp, int m_sp, int color, const char* m);
void Def_Cur(int anfang, int ende);

// Solid cell areas.
void set_attr(int tvzl, int tvsp, int spmax, int attrwert);
void del_scr(int anf_tvzl, int end_tvzl, int anf_tvsp, int end_tvsp, int attrwert);

// Text cursor on the 16-pixel grid and on the 8-pixel grid.
void set_cursor(int bszl, int bssp);
void del_cursor(int bszl, int bssp);
void set_cursor8(int bszl, int bssp);
void del_cursor8(int bszl, int bssp);

// Buttons: stroked text (triplex) and 8x8 text.
void write_button(int left, int bottom, const char* str, int size);
void write_button8(int left, int bottom, const char* str, int size);
// Right edge of the face write_button8 draws for caption str at left (pixels): a
// glyph cell before and after the caption.
constexpr int button8_rechts(int left, const char* str) {
  return left + 8 * (static_cast<int>(std::char_traits<char>::length(str)) + 2);
}

// One button of a screen's button table: drawn with write_button8 (size 1) and
// clicked in the zone the table gives it (knopf_zone, mouse_emu.h).
struct knopf8 {
  int16_t left, bottom;    // lower left corner of the face, pixels
  const char* caption;     // 8x8 text
  uint16_t key;            // the key a click sends: character code low, scan code high
  int16_t zone_plus = 0;   // pixels the click zone reaches right of the face
};
// Draws the buttons of a table in its order.
void write_knoepfe(std::span<const knopf8> tab);

// Icon icon_nr of the icon store, bottom edge at pixel row bs_pxln, left at bs_pxsp.
int write_icon(int bs_pxln, int bs_pxsp, int icon_nr);

// 8x8 bitmap text at pixel (x, y), size 1, in colour (helper of the dialogs).
void out_text8(int x, int y, int color, const char* str);

// Keyboard: result 1 = character in *chcode; 0 = control key (8, 9, 13, 27) or scan code.
int InChar(int* chcode);
void trill();

// Operating system's date and time (the program's own clock).
void lies_datum(int* wtag, int* jahr, int* monat, int* tag);
void setze_datum(int jahr, unsigned char monat, unsigned char tag);
void setze_uhrzeit(int stunde, int minute);
