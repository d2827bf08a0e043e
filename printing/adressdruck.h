// Printing labels with addresses: the selection dialog of the entry "drucken", its
// selection test, the jobs over the whole file, over lists and through the filter.
#pragma once
#include <cstdint>

extern char ausw_key;        // selection letter 'A'..'E' / 'a'..'e'
// The letter (B, upper case) or digit (C) typed; in a namespace, since the plain name
// is a common local name.
namespace adressdruck {
extern char code;  // the letter of B or the digit of C
}
extern char plz_v[9];        // text of option D
extern char wohnort_v[21];   // text of option E
// 1: print in the order of s_eintrnr_v, 0: in file order.
extern int16_t drck_sort_flag;

void drck_qub_adr();
void adressen_auswahl();
int check_dsatz();
void drck_ms_eintr(int d_anz);
void write_spool1();
void write_spool3(int d_anz);
