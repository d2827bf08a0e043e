// The sheet chooser of the laser-format menu: the sheets of the library in a list that
// narrows while the user types (maker, product number or size: "3475", "70x36",
// "Avery"), each row with maker and number, label size, columns x rows and paper;
// choosing a sheet applies it to the label as a format does.
#pragma once
#include <span>

#include "screen/mouse_emu.h"

inline constexpr int bogen_wahl_zl = 7;       // screen row of the first list row
inline constexpr int bogen_wahl_zeilen = 16;  // list rows a page
inline constexpr int bogen_wahl_sp = 4;       // screen column of the rows
inline constexpr int bogen_such_zl = 4, bogen_such_sp = 12;  // the search field
inline constexpr int bogen_such_lgth = 30;    // characters of the search text

// The chooser's mouse context (MAUS_FLAG while it runs) and the click zones of its
// buttons, for the program's table of contexts.
inline constexpr int maus_bogen_wahl = 8;
extern const std::span<const emu_rect> bogen_wahl_rects;

// Loads the library, runs the chooser and applies the chosen sheet; 1 when a sheet
// was applied, 0 after Esc (the label unchanged).
int qub_bogen_wahl();
