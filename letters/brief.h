// The form letter: two pages of 61 lines of 76 cells in a text buffer and a field-mark
// buffer of the same shape, the twelve print-attribute marks, the sixteen field
// placeholders, the view state the editor and the printer share, and the letter file
// ".BRF" with its save and load dialogs.
#pragma once
#include <array>
#include <cstdint>

// ---- Geometry -------------------------------------------------------------------------

inline constexpr int brf_anz_zeilen = 122;   // lines of a letter (both pages)
inline constexpr int brf_txtstr_lgth = 76;   // cells of a line = line stride of both buffers
inline constexpr uint32_t brf_bytes = brf_anz_zeilen * brf_txtstr_lgth;  // 9272 bytes a buffer
inline constexpr std::array<int, 2> brf_ostrzl_v{0, 61};   // first buffer line of page 1, 2
inline constexpr std::array<int, 2> brf_ustrzl_v{60, 121}; // last buffer line of page 1, 2
inline constexpr int brf_str_spalte_min = 0;  // first text column
inline constexpr int brf_bszeile_min = 9, brf_bszeile_max = 26;    // text window rows
inline constexpr int brf_bsspalte_min = 2, brf_bsspalte_max = 77;  // text window columns
inline constexpr int brf_max_feldnr = 15;     // last field number (16 fields)

// The letter's two buffers, reserved once at start-up (brf_bytes each): text (a byte
// below 30 is a print-attribute mark) and field marks (0 text, k+1 placeholder of field k).
extern uint8_t* brf_spplatz;
extern uint8_t* feld_eintr_v;
