// The import program's own text-screen routines on the 80x25 screen with attribute
// bytes: cells, frames, windows with saved backgrounds and shadows, the message
// row 24 with the DOS error texts, keys and a one-line input.
#pragma once
#include <cstdint>

inline constexpr int tx_zeilen = 25;   // rows of the text screen
inline constexpr int tx_spalten = 80;  // columns of the text screen

// Attribute bytes (foreground low nibble, background bits 4-6, bit 7 blink). The
// window shows a colour adapter, so the colour set is used throughout.
inline constexpr uint8_t attr_normal = 0x70;    // black on light grey: normal text
inline constexpr uint8_t attr_titel = 0x60;     // title and menu rows
inline constexpr uint8_t attr_wahl = 0x30;      // the file chooser
inline constexpr uint8_t attr_hell = 0x07;      // highlighted entry of the chooser
inline constexpr uint8_t attr_schatten = 0x08;  // window shadows
inline constexpr uint8_t attr_blink = 0x80;     // blink bit

inline constexpr int mldg_zeile = 24;  // the message row
inline constexpr int mldg_breite = 70; // cells a message clears, from column 1

// Frame characters (code page 437).
inline constexpr uint8_t rahmen_einfach[6] = {218, 191, 192, 217, 196, 179};  // corners, -, |
inline constexpr uint8_t rahmen_doppelt[6] = {201, 187, 200, 188, 205, 186};

// The character ch n times from (zl, sp) on in attribute attr; cells beyond the
// screen are left out.
void tx_char(int zl, int sp, uint8_t ch, uint8_t attr, int n);
// The string s from (zl, sp) on, up to the end of the row.
void tx_str(int zl, int sp, uint8_t attr, const char* s);
// The string s in exactly n cells from (zl, sp): cut or padded with blanks.
void tx_feld(int zl, int sp, int n, uint8_t attr, const char* s);
// The number v left-aligned in n cells from (zl, sp).
void tx_zahl(int zl, int sp, int n, uint8_t attr, long v);
// Changes the attribute of n cells from (zl, sp), characters unchanged.
void tx_attr(int zl, int sp, int n, uint8_t attr);
// A frame around the cells rows zl1..zl2, columns sp1..sp2 (the frame on them),
// the inside filled with blanks; zeichen is rahmen_einfach or rahmen_doppelt.
void tx_rahmen(int zl1, int zl2, int sp1, int sp2, uint8_t attr, const uint8_t* zeichen);

// Windows: the screen under a window (and its shadow) is saved when it opens and
// put back when it closes; windows nest up to tx_max_fenster deep.
inline constexpr int tx_max_fenster = 4;
// Opens a framed window over rows zl1..zl2, columns sp1..sp2 with a shadow one row
// below and two columns to the right; 1, or 0 when too many windows are open.
int tx_fenster_auf(int zl1, int zl2, int sp1, int sp2, uint8_t attr);
// Closes the window opened last.
void tx_fenster_zu();

// Saves / puts back the message row.
void tx_save_zl24();
void tx_load_zl24();
// A message on the message row: 70 cells cleared, bell, 2 seconds, cleared again.
void tx_message(const char* text);
// The DOS error text of error number fcode as a message (13 and above: "DOS-Fehler").
void tx_error(int fcode);

// Waits for a key. Result 1: a character, *chcode its code; result 0: Backspace,
// Tab, Enter, Esc as 8, 9, 13, 27, or the scan code of an extended key.
int tx_inchar(int* chcode);

// The text cursor at a cell / hidden.
void tx_cursor(int zl, int sp);
void tx_cursor_aus();

// Line input of at most L characters into buf (a NUL-terminated string of room for
// L+1 bytes) at (zl, sp), L cells shown in attribute attr. Ends with Enter, Esc, Tab
// or Shift-Tab and returns k_enter, k_esc, k_tab or k_shift_tab; buf holds the text then.
int tx_string_inp(int zl, int sp, char* buf, int L, uint8_t attr);
