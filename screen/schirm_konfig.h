// What a program hands the screen library at start-up besides its resources
// (InitConfig, startup.h): the file chooser's categories and window, the end dialog's
// window, icon and spooler question, the help file with the pages of its texts, and
// the rectangles of its mouse contexts. The library has no defaults: a dialog used
// before the program configured it ends the program with a message.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "screen/mouse_emu.h"
#include "screen/windows.h"

struct SchirmKonfig {
  std::span<const char* const> ext;  // the file chooser's search pattern per category
  Fenster datei;                     // the file chooser's window (window6)
  Fenster ende;                      // the end dialog's window (window39)
  int ende_icon;                     // the icon it shows ("Ende")
  bool (*spool_aktiv)();             // the spooler still has output to send (nullptr: never)
  const char* hilfe_datei;           // the help file ("qub1.hlp")
  std::array<int16_t, 3> hilfe_seiten;   // pages of help text n at index n (index 0 holds 0)
  std::span<const emu_context> maus;     // the mouse contexts' rectangles
};

// Hands the library the program's configuration (copied).
void schirm_einrichten(const SchirmKonfig& k);
// The configuration in force; ends the program with a message when none was handed in.
const SchirmKonfig& schirm_kfg();
