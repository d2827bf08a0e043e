// The direct label: from the address entry form, a label file is loaded, its
// placeholders are replaced by the current address, and the one label is edited
// and printed in the label editor; afterwards the label loaded before is the
// document again. With it the two texts the placeholders "<DATUM   >" and
// "<LFD-NR. >" stand for, today's date and the running number, which the print
// engine fills for every label it prints.
#pragma once
#include <cstdint>

// ---- Date and running number ------------------------------------------------------

inline constexpr int datum_lgth = 10;  // bytes of the date text, as wide as "<DATUM   >"
inline constexpr int lfdnr_lgth = 10;  // bytes of the running-number text, as wide as "<LFD-NR. >"
inline constexpr int32_t lfdnr_min = 1, lfdnr_max = 99999;  // running numbers the direct label takes

// The running number of the next label; 1 at start-up. Every printed label advances
// it; only the starting-number input sets it.
extern int32_t lfd_nr;
// The running number as text: its decimal digits from the first character, blanks
// after them, no terminator.
extern char lfdnr_v[lfdnr_lgth];
// Today's date as text: day, ".", month, ".", four-digit year, each without leading
// zeros ("5.3.1995"), blank-padded, no terminator.
extern char datum_inp_v[datum_lgth];

// Today's date (the program's clock) into datum_inp_v.
void datum_in_v();
// lfd_nr as text into lfdnr_v.
void lfdnr_setzen();
// The number lfdnr_v holds, read as decimal atoi reads it (leading blanks, a sign,
// the digits up to the first other character; 0 when there are none).
int64_t lfdnr_zahl();

// The value of placeholder k (0..qub_max_feldnr): *wert points at its source (a
// field of the current address record, datum_inp_v or lfdnr_v); returns its length
// with trailing blanks removed (0 for an all-blank value or an unknown k).
int qub_feld_wert(int k, const uint8_t** wert);

// ---- The direct label -------------------------------------------------------------

// The direct label with the current address record (the entry form saves the screen
// around it): rows 0..8 as the editor's, the date text, a running number outside
// 1..99999 reset to "1", a label file chosen and loaded, the address filled in, the
// editor; returns when nothing was loaded or when the editor is left.
void qub_direkt();
// The address filled into the loaded label: every line rebuilt with each placeholder
// replaced by its value (trailing blanks removed, the rest of the line moving left,
// blanks at its end); with a frame its first and last line and the right frame
// column stay. The field map is cleared afterwards.
void qub_direkt_fuellen();

// The entry form's steps around it: on opening the form, remember the loaded label
// file's name and flags; on leaving it after a direct label, restore them and load
// that label file again.
void qub_direkt_merken();
void qub_direkt_zurueck();
