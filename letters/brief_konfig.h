// What a program hands the letter subsystem at start-up: the windows of the letter
// screen and of its dialogs. The subsystem has no defaults: the letter screen opened
// before a program configured it ends the program with a message.
#pragma once
#include "screen/windows.h"

struct BriefFenster {
  Fenster brief;   // the letter screen (text 13)
  Fenster tasten;  // the key overview (text 14)
  Fenster druck;   // the print choice (text 29)
  Fenster feld;    // the field list (text 36)
  Fenster attr;    // the attribute menu (text 46)
  Fenster adr;     // the address list behind the mark and search screens (text 1)
  Fenster papier;  // the paper dialog (text 4)
};

struct BriefKonfig {
  BriefFenster fenster;
};

// Hands the subsystem the program's configuration (copied).
void brief_einrichten(const BriefKonfig& k);
// The configuration in force; ends the program with a message when none was handed in.
const BriefKonfig& brief_kfg();
// The windows of the configuration in force.
inline const BriefFenster& brief_fenster() { return brief_kfg().fenster; }
