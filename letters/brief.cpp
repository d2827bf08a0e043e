// The form letter document.
#include "letters/brief.h"

uint8_t* brf_spplatz = nullptr;
uint8_t* feld_eintr_v = nullptr;
