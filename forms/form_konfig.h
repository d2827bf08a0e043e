// What a program hands the form subsystem at start-up: its window table, in which the
// form screens find their windows by the numbers of their texts (1, 3, 21, 24, 26, 31,
// 33, 34, 35, 36, 38), and the windows of the adjustment and the picture reduction.
// The subsystem has no defaults: a form screen opened before a program configured it
// ends the program with a message.
#pragma once
#include <span>

#include "screen/windows.h"

struct FormKonfig {
  std::span<const FensterDekl> fenster_tab;  // the program's window table
  Fenster anpsg;                             // the adjustment (window32)
  Fenster verkl;                             // the picture reduction (window25)
};

// Hands the subsystem the program's configuration (copied).
void form_einrichten(const FormKonfig& k);
// The configuration in force; ends the program with a message when none was handed in.
const FormKonfig& form_kfg();
// The number of the window with text wtxt in the program's window table.
inline int frm_fenster_nr(int wtxt) { return fenster_nr(form_kfg().fenster_tab, wtxt); }
