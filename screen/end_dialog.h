// The end dialog of the graphics programs: asks whether to end the program (warning
// while the background spooler still holds output) and ends it on "J".
#pragma once

inline constexpr int abfr_zl = 11;  // cell row of question texts in the end dialog's window
inline constexpr int abfr_sp = 12;  // cell column of question texts there

// Its window, icon and spooler question come from the program's configuration
// (schirm_konfig.h).

// The end dialog; returns only when the user declines to end.
void abfr_ende();
