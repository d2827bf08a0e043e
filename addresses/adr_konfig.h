// What a program hands the address subsystem at start-up: the windows its dialogs
// open, the question cell, where the file name stands, and the program's hooks. The
// subsystem has no defaults: used before a program configured it, it ends the
// program with a message.
#pragma once
#include <span>

#include "screen/windows.h"

// The direct label of the label editor (Alt-E), handed in by a program that has one;
// each hook may be nullptr (then Alt-E does nothing).
struct adr_etikett_hooks {
  void (*merken)();   // on opening: remember the loaded label file's name and flags
  void (*direkt)();   // Alt-E: the direct label with the current record (screen saved around it)
  void (*zurueck)();  // on leaving after a direct label: restore them and reload the label file
};

// The windows of the address dialogs.
struct AdrFenster {
  Fenster abfr;       // confirmation window (text 39)
  Fenster sort;       // sort window (text 5)
  Fenster sorthilfe;  // help window of the sort menu (text 11)
  Fenster such;       // search dialog (text 40)
  Fenster filter;     // filter / all-fields form (text 9)
  Fenster suchhilfe;  // help of the all-fields search (text 12)
  Fenster view;       // the overview (text 28)
  Fenster delhilfe;   // help of mark and delete (text 27)
  Fenster form;       // entry form: top area with icons and buttons (text 15)
  Fenster hilfe;      // the entry form's help window (text 3)
  Fenster liste;      // group-name / keyword list (text 37)
};

// The address dialogs' windows in a program's window table, found by the numbers of
// the texts both programs give them; a window the table lacks gets number 0.
constexpr AdrFenster adr_fenster_aus(std::span<const FensterDekl> tab) {
  auto f = [tab](int wtxt) { return fenster_von(tab, wtxt); };
  return {f(39), f(5), f(11), f(40), f(9), f(12), f(28), f(27), f(15), f(3), f(37)};
}

struct AdrKonfig {
  AdrFenster fenster;
  int abfr_zl, abfr_sp;     // question cell inside the confirmation window
  int name_zl, name_sp;     // file name in the header line
  int name_farbe;           // background colour of that line
  void (*liste_drucken)(int k);  // label printing of s_eintrnr_v[1..k] (nullptr: collect only)
  adr_etikett_hooks etikett;     // the entry form's direct label (all nullptr: none)
};

// Hands the subsystem the program's configuration (copied).
void adr_einrichten(const AdrKonfig& k);
// The configuration in force; ends the program with a message when none was handed in.
const AdrKonfig& adr_kfg();
// The windows of the configuration in force.
inline const AdrFenster& adr_fenster() { return adr_kfg().fenster; }
