// Start-up resources: screen font, buffers reserved once, window texts, icons.
#pragma once
#include <cstdint>
#include <span>

#include "screen/schirm_konfig.h"

// One buffer a program reserves at start-up, filled with blanks.
struct InitBuffer {
  uint8_t** ptr;   // where the buffer's address goes
  uint32_t bytes;  // its size in bytes
};

// What a program hands to init.
struct InitConfig {
  void (*install_tick)();             // the spooler's newint_1c
  void (*remove_tick)();              // the spooler's altint_1c (for prg_end)
  std::span<const InitBuffer> buffers;  // the program's buffers, in reservation order
  void (*declare_windows)();          // VGR calls in the program's order
  const char* windat;                 // "WINDAT.WD1" or "WINDAT.WD2"
  const SchirmKonfig* schirm = nullptr;  // the library's configuration (nullptr: handed in later)
};

extern uint8_t* bspptr;     // row buffer of "bspptr_1"
extern uint8_t* bspptr2;    // row buffer of "bspptr_2"
extern uint8_t* scr_v;      // message row save
extern uint8_t* scr_v0;     // row 0 / row 1 save
extern uint8_t* hlptxtptr;  // help viewer text buffer
extern uint8_t* icon_ptr;   // icon store
extern uint32_t icon_bytes; // image size of a 32x32 icon
extern int anz_icons;       // icons of the program's icon file

void init(const InitConfig& cfg);
// The start of QUB1 and QUB2: the mouse (mouse-to-key emulation, mickey ratio 16/16,
// speed threshold 64) when one is present, Ctrl-Break ignored, the graphics mode,
// init with the program's resources, then the program's icons; a missing icon file
// ends the program with "Icondatei nicht gefunden oder Fehler beim Laden".
void prg_start(const InitConfig& cfg, int icons, const char* icon_file);
void h_memory();
[[noreturn]] void end_mldg();
// Reads anz_icons icons from the file into the icon store; 0 when it cannot be opened.
int load_all_icons(const char* icon_file);
// Reads a window-text file into the window manager's tables; 1 on success,
// otherwise the message of the failure has been shown (the caller ends the program).
int lies_fenstertext(const char* windat);
