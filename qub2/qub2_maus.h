// QUB2's screen contexts of the mouse-to-key emulation: which rectangle of which screen
// stands for which key. Contexts 2 and 3 (the selection menus) work on movement and
// need no rectangles.
#pragma once
#include <span>

#include "screen/mouse_emu.h"

// Context numbers of QUB2's screens (MAUS_FLAG).
inline constexpr int maus_datei = 4;      // file choosers
inline constexpr int maus_brief = 5;      // the letter screen
inline constexpr int maus_entwurf = 6;    // the form designer
inline constexpr int maus_ausfuellen = 8; // the form fill-in screen

// The table handed to the emulation at start-up (emu_contexts).
std::span<const emu_context> qub2_maus_kontexte();
