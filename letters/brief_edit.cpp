// The letter screen and its editor.
#include "letters/brief_edit.h"

void schreibe_brf() {}
