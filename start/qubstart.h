// QUBSTART, the start menu: one graphics screen with four push buttons that start
// the label program, the letters and forms program and the import tool as child
// programs, or end the start menu. It has its own key reading, icon drawing, mouse
// emulation and program end; the adapter text and the mouse services come from the
// screen library.
#pragma once
#include <array>
#include <cstdint>

namespace qubstart {

// One push button of the start screen (pixels, edges included).
struct Knopf {
  int lsp, ozl, rsp, uzl;  // left, top, right, bottom, pixels
  const char* text;        // caption, 8x8 font
  int icon_nr;             // icon of "icon3"
  char taste;              // hotkey, lower case (the key the mouse sends)
  int u_bstabe;            // 1-based position of the hotkey letter in the caption
  const char* prgname;     // program file started, nullptr: ends QUBSTART
};

inline constexpr int knopf_anz = 4;
// The buttons in test order: a pointer on a shared edge belongs to the upper one.
inline constexpr std::array<Knopf, knopf_anz> knopf_v = {{
    // lsp  ozl  rsp  uzl  caption          icon key u  program
    {60, 80, 180, 145, "Hauptprogramm", 0, 'h', 1, "QUB1.EXE"},
    {60, 145, 180, 210, "Mirkado2", 1, 'k', 4, "QUB2.EXE"},
    {60, 210, 180, 275, "Daten -Import", 2, 'i', 8, "QUB_IMP.EXE"},
    {60, 275, 180, 340, "Beenden", 4, 'b', 1, nullptr},
}};
static_assert(knopf_v.size() == 4);

// Scan code the mouse emulation sends when the left button goes down on button 0;
// buttons 1-3 follow it.
inline constexpr int scan_knopf0 = 120;

// The palette indices 0-15 (screen background entry 4, panels entry 12).
inline constexpr std::array<int, 16> color_v = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

extern char pfad_name[82];  // start directory: drive letter, ":\", current directory
extern char PRGNAME[80];    // file name of the program to start
extern int anz_icons;       // icons of "icon3"
extern uint32_t icon_bytes; // image size of a 32x32 icon, bytes
extern uint8_t* icon_ptr;   // icon store, anz_icons * icon_bytes bytes
extern int index_flag;      // button 0-3 held down with the mouse, -1 when none

// Start-up, the start screen and the key loop; ends only through "Beenden".
[[noreturn]] void qubstart_main();
// Draws the whole start screen and (re)initialises the mouse.
void write_screen();
// A button raised / pressed; rectangle in pixels, u_bstabe the 1-based hotkey position.
void ButtonUp(int lsp, int ozl, int rsp, int uzl, const char* text, int icon_nr, int u_bstabe);
void ButtonDown(int lsp, int ozl, int rsp, int uzl, const char* text, int icon_nr, int u_bstabe);
// Key reading: 0 for Enter and Esc (code 13, 27) and for extended keys (the scan
// code), 1 for every other key, Backspace and Tab included.
int InChar(int* chcode);
// Icon icon_nr with its top pixel row at bs_pxln and its left column at bs_pxsp.
int write_icon(int bs_pxln, int bs_pxsp, int icon_nr);
// Sets the start directory from the current drive and its current directory.
void first_dat_dir();
// Reads the icons of the icon file into the store; 0 when it cannot be opened.
int load_icons(const char* icon_file);
// The mouse emulation: called by the mouse driver on movement and button events.
void emulation(int mask, int buttons, int x, int y);
// Number of the button whose rectangle holds the pixel, -1 for none.
int knopf_an(int x, int y);
// Mouse handler back, text mode, cursor shape, end of the program.
[[noreturn]] void prg_end();

}  // namespace qubstart
