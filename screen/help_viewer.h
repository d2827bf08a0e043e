// The help text viewer: one numbered text of the program's help file, page by page on
// the full screen, any key turning to the next page; the screen is put back afterwards.
//
// Help file: the texts one after another, text 1 first, without header. A page is 25
// lines, a line txtstr_lgth characters and a carriage return and line feed (80 bytes),
// so text n starts at (htxt_anzseiten[1] + ... + htxt_anzseiten[n-1]) * 2000 bytes.
#pragma once
#include <cstdint>

inline constexpr int txtstr_lgth = 78;     // characters of a help line (cells)
inline constexpr int htxt_zl_bytes = 80;   // bytes of a help line in the file, line end included
inline constexpr int htxt_seite_zln = 25;  // lines of a page
inline constexpr int htxt_seite_bytes = htxt_zl_bytes * htxt_seite_zln;  // bytes of a page
inline constexpr int htxt_anz = 2;         // help texts of a program

// The help file and the pages of its texts come from the program's configuration
// (schirm_konfig.h).

// Shows help text txtnr (1 or 2); returns when it has been paged through or the file
// ends. A missing file gives "Hilfstext nicht gefunden" and leaves the screen alone.
void h_text(int txtnr);
