// QUB2's window declarations.
#include "qub2/qub2_windows.h"

#include <array>

#include "screen/windows.h"

// Hands the window table to fenster_dekl; row order fixes the window numbers.
void qub2_fenster_dekl() { fenster_dekl(qub2_fenster_tab); }
