// QUB1's screen contexts of the mouse-to-key emulation: which rectangle of which screen
// stands for which key. Contexts 2 and 3 (the selection menus) work on movement and
// need no rectangles.
#pragma once
#include <span>

#include "screen/mouse_emu.h"

// Context numbers of QUB1's screens (MAUS_FLAG).
inline constexpr int maus_datei = 4;        // file choosers
inline constexpr int maus_adresse = 5;      // the address entry screen
inline constexpr int maus_etikett = 6;      // the label text editor
inline constexpr int maus_hauptmenue = 7;   // the icon main menu
// 8, the sheet chooser of the label formats, is maus_bogen_wahl (labels/bogen_wahl.h).

// The table handed to the emulation at start-up (emu_contexts).
std::span<const emu_context> qub1_maus_kontexte();
