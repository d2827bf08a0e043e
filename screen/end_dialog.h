// The end dialog of the graphics programs: asks whether to end the program (warning
// while the background spooler still holds output) and ends it on "J".
#pragma once

inline constexpr int abfr_zl = 11;  // cell row of question texts in the end dialog's window
inline constexpr int abfr_sp = 12;  // cell column of question texts there

// Set by the program at start-up: the window of the dialog (window39) and its text
// number, the icon it shows (QUB1: 13, QUB2: 5, both "Ende"), and whether the spooler
// still has output to send (SPOOL_ST = 1; nullptr: never).
extern int ende_window, ende_wtxt;
extern int ende_icon;
extern bool (*ende_spool_aktiv)();

// The end dialog; returns only when the user declines to end.
void abfr_ende();
