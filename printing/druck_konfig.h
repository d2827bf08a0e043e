// What a program hands the printing subsystem at start-up: the windows of its print
// and driver dialogs and how the address selection asks. The subsystem has no
// defaults: a dialog opened before a program configured it ends the program with a
// message.
#pragma once
#include "screen/windows.h"

// The windows of the print dialogs; a program that has no such dialog leaves it {}.
struct DruckFenster {
  Fenster inh;         // the label contents dialog
  Fenster ausw;        // the address selection
  Fenster adr;         // the "drucken" dialog of labels with addresses
  Fenster liste;       // the dialog for lists and filters
  Fenster trb_edit;    // driver editor, page 1 (and its frame)
  Fenster trb_seite2;  // driver editor, page 2
  Fenster trb_seite3;  // driver editor, page 3
  Fenster trb_typ;     // printer type A..E
  Fenster trb_ausw;    // driver chooser
};

struct DruckKonfig {
  DruckFenster fenster;
  bool ausw_cursor;  // the address selection shows the text cursor in its one-letter inputs
};

// Hands the subsystem the program's configuration (copied).
void druck_einrichten(const DruckKonfig& k);
// The configuration in force; ends the program with a message when none was handed in.
const DruckKonfig& druck_kfg();
// The windows of the configuration in force.
inline const DruckFenster& druck_fenster() { return druck_kfg().fenster; }
