// QUB1's start-up, its icon main menu and the end dialog.
#pragma once

extern int etikett_flag;  // 1 while a label document is loaded (set by the label file functions)
// dbank_flag, 1 while an address file is loaded, belongs to the address file (adr_file.h).
inline constexpr int abfr_zl = 11;  // cell row of question texts in window39
inline constexpr int abfr_sp = 12;  // cell column of question texts in window39

// The start-up sequence of the program, then the main menu; never returns.
[[noreturn]] void qub1_main();
// The main menu loop; ends only through the end dialog.
[[noreturn]] void h_menue();
// The end dialog; returns only when the user declines to end.
void abfr_ende();

// What a key of the main menu stands for: the index of its entry in the menu table
// (0 "laden" ... 17 "Ende"), h_menue_hilfe for F1, -1 for a key the menu ignores.
// result and code as InChar delivers them.
inline constexpr int h_menue_hilfe = 18;
int h_menue_taste(int result, int code);
