// The letter screen and its editor: one page of the letter in an 18-row window, typing
// in overwrite or insert mode, attribute marks (F7), field placeholders (F8), whole
// lines (Alt-E, Alt-L), the two pages (Alt-1, Alt-2, paging), load and save (F2, F3),
// the key overview (F1) and the print dialog (Alt-D).
#pragma once
#include <cstdint>

#include "platform/keys.h"

// The letter screen and its dialogs draw in the windows of the program's
// configuration (brief_konfig.h).

// The keys that end the inner line input: up, down, Enter, PgUp, PgDn, Alt-E, Alt-L,
// Alt-D, Alt-1, Alt-2, F1, F2, F3, Esc.
inline constexpr char brf_tkeys[] = {k_up,    k_down,  k_enter, k_pgup, k_pgdn,
                                     k_alt_e, k_alt_l, k_alt_d, k_alt_1, k_alt_2,
                                     k_f1,    k_f2,    k_f3,    k_esc,   0};

// Opens the letter screen with an empty letter and runs the editor until Esc.
void schreibe_brf();
// The command loop; returns the key that ended it (Esc).
int brf_bearbeiten();
// Resets the view of the page being edited and redraws the text window.
void init_brf_var();
// Draws buffer lines ozl..uzl, columns lsp..rsp, the first cell at (tvzl, tvsp).
void brf_wr_daten(int ozl, int uzl, int lsp, int rsp, int tvzl, int tvsp);
// One attribute mark (or another byte below 30) at a screen cell.
void write_stzchn(int bszl, int bssp, uint8_t zcode);

// The editing operations on the letter (the cursor line is brf_str_zeile, the column
// brf_str_spalte); each redraws what it changed when the screen is open.
// An ordinary character typed at the cursor: 1 when taken, 0 when refused (beep).
int brf_zeichen(uint8_t c);
// Del at the cursor (a whole placeholder when the cursor is on one).
void del_zchn();
// Insert a blank line at / delete the cursor line, over both pages.
void brf_z_insert();
void brf_z_delete();
// Puts mark byte b at the cursor (F7 after the menu); nothing on a placeholder.
void brf_marke_setzen(uint8_t b);
// Puts the placeholder of field k at the cursor (F8 after the choice); 1 when it fit.
int brf_feld_setzen(int k);
// Page up / page down and the page switch (0 page 1, 1 page 2).
void brf_bild_auf();
void brf_bild_ab();
void brf_seite(int p);
