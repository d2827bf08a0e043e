// The sheet chooser of the laser-format menu: the sheets of the library in a list that
// narrows while the user types (maker, product number or size: "3475", "70x36",
// "Avery"), each row with maker and number, label size, columns x rows and paper;
// choosing a sheet applies it to the label as a format does.
#pragma once

inline constexpr int bogen_wahl_zl = 7;       // screen row of the first list row
inline constexpr int bogen_wahl_zeilen = 16;  // list rows a page
inline constexpr int bogen_wahl_sp = 4;       // screen column of the rows
inline constexpr int bogen_such_zl = 4, bogen_such_sp = 12;  // the search field
inline constexpr int bogen_such_lgth = 30;    // characters of the search text

// Loads the library, runs the chooser and applies the chosen sheet; 1 when a sheet
// was applied, 0 after Esc (the label unchanged).
int qub_bogen_wahl();
