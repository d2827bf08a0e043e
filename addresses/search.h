// Search by one field or all fields, and the filter.
#pragma once
#include <cstdint>

int suche_daten();
int such_ausw();
int suche_ausw_felder(int feldnr);
int check_vorname(int feldnr);
int suche_alle_felder();
int oeffne_such();
int lies_such(int eintrag_nr, uint8_t* strv1);
void schliesse_such();
int filter_inp();
int check_filter();
