// QUB1's start-up, its icon main menu and the end dialog.
#pragma once
#include <span>

#include "screen/end_dialog.h"
#include "screen/mouse_emu.h"
#include "screen/schirm_konfig.h"

// etikett_flag, 1 while a label document is loaded, belongs to the label file (qub_disk.h).
// dbank_flag, 1 while an address file is loaded, belongs to the address file (adr_file.h).
// The end dialog (abfr_ende, its question cell abfr_zl/abfr_sp) is the shared one of
// screen/end_dialog.h.

// QUB1's file categories of the file chooser: *.QUB *.ADR *.QUB *.UEB *.MSK.
extern const char* const qub1_ext_v[5];

// The start-up sequence of the program, then the main menu; never returns.
[[noreturn]] void qub1_main();
// The main menu loop; ends only through the end dialog.
[[noreturn]] void h_menue();
// QUB1's configuration of the screen library, handed to init: file chooser, end
// dialog (window39 with the "Ende" icon and the spooler's state), help file, mouse
// contexts.
const SchirmKonfig& qub1_schirm();

// The click zones of the main menu's icons (mouse context 7), in the menu's order.
std::span<const emu_rect> qub1_menue_zonen();

// What a key of the main menu stands for: the index of its entry in the menu table
// (0 "laden" ... 17 "Ende"), h_menue_hilfe for F1, -1 for a key the menu ignores.
// result and code as InChar delivers them.
inline constexpr int h_menue_hilfe = 18;
int h_menue_taste(int result, int code);
