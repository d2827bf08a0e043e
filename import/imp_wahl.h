// The import program's file chooser on the text screen: a typed path and name, or
// a name picked from a grid of the matching files of a directory.
#pragma once

#include "addresses/adr_file.h"

// One chooser: its directory pattern and the path it shows, kept for the run.
struct datei_wahl {
  const char* muster;       // "*.ADR", "*.DBF"
  char pfad[adr_namelgth];  // directory shown, ending in a backslash; empty: not yet set
};
extern datei_wahl adr_wahl;  // the address files
extern datei_wahl dbf_wahl;  // the dBASE files

inline constexpr int wahl_abbruch = 27;  // result of a cancelled choice

// Lets the user choose a file; the chosen path goes to name (size bytes; it comes in
// empty). Returns 1 when a name was accepted (empty when none was typed),
// wahl_abbruch when the user cancelled with Esc.
int datei_auswahl(datei_wahl* w, char* name, int size);
