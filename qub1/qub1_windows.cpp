// QUB1's window declarations.
#include "qub1/qub1_windows.h"

#include <array>

#include "screen/windows.h"

// Passes the header's constant table to the shared declaration routine in one call.
void qub1_fenster_dekl() { fenster_dekl(qub1_fenster_tab); }
