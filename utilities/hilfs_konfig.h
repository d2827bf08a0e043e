// What a program hands the utilities at start-up: the windows of the calendar and of
// the clock dialogs. They have no defaults: a dialog opened before a program
// configured them ends the program with a message.
#pragma once
#include "screen/windows.h"

struct HilfsKonfig {
  Fenster kal;       // the calendar (text 2)
  Fenster uhr;       // the time and date dialog (text 22)
  Fenster uhr_eing;  // the input window of a time or date (text 36)
};

// Hands the utilities the program's configuration (copied).
void hilfs_einrichten(const HilfsKonfig& k);
// The configuration in force; ends the program with a message when none was handed in.
const HilfsKonfig& hilfs_kfg();
