// QUB2's start-up sequence, its fixed screen frame and its main menu.
#pragma once
#include <array>

#include "screen/menus.h"
#include "screen/schirm_konfig.h"

// The main menu ausw1: eight entries and the terminating entry; one help line each.
inline constexpr int ausw1_anz = 7;  // last entry index
extern const std::array<u_ch, ausw1_anz + 2> ausw1;
extern const std::array<const char*, ausw1_anz + 1> htxt_ausw1;
// QUB2's file categories: *.QUB *.ADR *.BRF *.MSK *.PCX *.ICO.
extern const char* const qub2_ext_v[6];

// The start-up sequence of the program, then the main menu; never returns.
[[noreturn]] void qub2_main();
// The main menu: runs until the program ends.
[[noreturn]] void qub_datei_menue();
// Acts on the main-menu entry with key character key ('1'..'8').
void qub2_menue_aktion(char key);
// QUB2's configuration of the screen library, handed to init: file choosers, end
// dialog (window39 with the "Ende" icon and the spooler's state), help file, mouse
// contexts.
const SchirmKonfig& qub2_schirm();
