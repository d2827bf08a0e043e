// What a program hands the label subsystem at start-up: the windows of the label
// editor, the format and frame dialogs and the group dialogs, and the print hooks.
// The subsystem has no defaults: a dialog opened before a program configured it ends
// the program with a message.
#pragma once
#include "screen/windows.h"

struct EtikettFenster {
  Fenster hilfe;    // the editor's key help (text 13)
  Fenster text;     // the editor's title and icon bar (text 15)
  Fenster feld;     // the placeholder list (text 41)
  Fenster schrift;  // fonts (text 18)
  Fenster rahmen;   // frames (text 19)
  Fenster format;   // own format and layout (text 24)
  Fenster endl;     // continuous formats (text 31)
  Fenster laser;    // laser formats (text 32)
  Fenster bogen;    // the sheet chooser of the sheet library (text 52)
  Fenster gruppe;   // copies of a new group (text 25)
  Fenster grpausw;  // the choosers of label files and of group files (text 26)
  Fenster abfr;     // the label file's questions (text 39)
};

struct EtikettKonfig {
  EtikettFenster fenster;
  void (*inhalt_drucken)();           // the editor's Alt-D: print the label contents (nullptr: nothing)
  void (*gruppe_drucken)(int anz_w);  // a group's label printed with anz_w copies proposed (nullptr: load only)
  void (*gruppe_warten)();            // wait until the spooler has sent every byte (nullptr: no wait)
  int abfr_zl, abfr_sp;               // cell of a question's text in the question window
};

// Hands the subsystem the program's configuration (copied).
void etikett_einrichten(const EtikettKonfig& k);
// The configuration in force; ends the program with a message when none was handed in.
const EtikettKonfig& etikett_kfg();
// The windows of the configuration in force.
inline const EtikettFenster& etikett_fenster() { return etikett_kfg().fenster; }
