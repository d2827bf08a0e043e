// Line input editors, messages, the "OK" flash, row and screen saves.
#pragma once
#include <cstdint>

inline constexpr int max_mldgnr = 13;
extern const char* const meldung[max_mldgnr + 1];  // DOS error texts

// State of the fixed-field editor, set by the caller before each ausw_inp.
extern int bszeile, bsspalte;  // cursor cell on the screen
extern int ausw_pos;           // cursor index inside the field
extern int buf_nr;             // index of the cursor character in the buffer
extern int ausw_max;           // highest index of the field (length - 1)
extern int ins_flag;           // 0 overwrite, else insert

int string_inp(int tvzl, int tvsp, char* buf, int L, int num, const char* tkey, int color);
int string_inp8(int tvzl, int tvsp, char* buf, int L, int num, const char* tkey, int color);
int ausw_inp(char* feld, const char* tkey);

void pr_message(const char* str);
void pr_error(int fcode);
void ok_mldg();
// Waits for J or N (either case), ignoring every other key: 1 for J, 0 for N.
int ja_nein_taste();  // "OK" on the message row for 1 second
// A report of the printer port on the message row until the next key (InChar puts
// the row back then): the row cleared before, a text too long for it shortened in the
// middle of its path; a job that failed rings, and "Fehler beim Drucken: why" shows
// as "Druck abgebrochen: why".
void druck_meldung(const char* text, bool fehler);
// The row under a standing printer report put back (called on every key).
void druck_meldung_weg();

void save_zl0();
void load_zl0();
void save_zl1();
void load_zl1();
void s_scrinh();
void p_scrinh();
void save_scr();
void load_scr();
void save_scr2();
void load_scr2();
