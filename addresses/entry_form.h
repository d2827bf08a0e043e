// The address entry form: one record at a time in 19 fields, paging, the group-name
// and keyword lists.
#pragma once
#include <array>
#include <cstdint>

#include "platform/keys.h"
#include "screen/cells.h"

// One field of a form mask: where its bytes lie and where it stands on the screen.
struct ptr_ch {
  uint8_t* ptr;    // first byte of the field (inside adr_str1 for the entry form)
  int16_t anzsp;   // width, bytes = cells
  int16_t zlpos;   // cell row on the screen
  int16_t sppos;   // cell column of the first byte
};

inline constexpr int min_feldnr = 0;    // first field number of the form
inline constexpr int max_feldnr1 = 18;  // last field number of the entry form
extern ptr_ch adr_ptr1[max_feldnr1 + 1];  // the entry form's mask over adr_str1
extern ptr_ch* msk_ptr;                   // the current mask (adr_ptr1 from start-up)
extern int max_feldnr;                    // last field number of the current mask

// The entry-number box: the number stands at this cell, 5 cells wide.
inline constexpr int eintr_zl = 10, eintr_sp = 21;
inline constexpr int eintr_nr_lgth = 5;

// The four entry buttons at pixel column 480 and the keys their clicks send (the
// program's mouse context of the form takes their zones: the 16-pixel rows they
// stand in, knopf_zonen(adr_form_knoepfe, -2, -1)).
inline constexpr std::array<knopf8, 4> adr_form_knoepfe{{
    // left bottom caption                  key
    {480, 48, "Eintrag weiter ",            key_ext(k_pgdn)},
    {480, 64, "Eintrag zur\x81" "ck ",     key_ext(k_pgup)},
    {480, 80, "Erster Eintrag ",            key_ext(k_home)},
    {480, 96, "Letzter Eintrag",            key_ext(k_end)},
}};
inline constexpr int adr_form_zone_oben = -2, adr_form_zone_unten = -1;

// The form's terminator keys (as InChar's codes with result 0).
inline constexpr char adr_tkeys[] = {k_esc,   k_enter, k_up,    k_down, k_pgup, k_pgdn, k_alt_l,
                                     k_alt_e, k_alt_f, k_alt_v, k_home, k_end,  k_f1,   0};

// Group-name and keyword list windows: entry k at row stichw_minzl + k, column
// stichw_minsp; the title two rows above the first entry.
inline constexpr int stichw_minzl = 4, stichw_maxzl = 18, stichw_minsp = 7;

// The form draws in the windows of the program's configuration, and its Alt-E runs
// the configuration's direct label (adr_konfig.h).

// The address entry's start state: entry 1 of an empty file, insert mode off, the first
// field of the entry form's mask, adr_str1 all blanks.
void adr_eingabe_anfang();
int adr_daten_inp(int flag);  // the form; flag as the callers pass it (1 from the menus)
void setze_felder();          // empty bars of every field of the current mask
void wr_eintr();              // the current record drawn into the current mask
void eintr_weiter();          // PgDn: next entry
void eintr_back();            // PgUp: previous entry
void f_eintrnr();             // Home: entry 1
void l_eintr();               // End: the last entry
// Picks a group name (flag 1) or keyword (flag 2) into the field ptr of width anzsp
// at cell (bszl, bssp); returns the key of tkey that ended the choice.
int gr_stichw_ausw(int flag, int bszl, int bssp, int anzsp, const char* tkey, char* ptr);
void new_gr_name();  // edits the group names and saves them into the file header
void new_stichw();   // edits the keywords and saves them into the file header

// 1 when every byte of the current record adr_str1 is a blank.
int eintr_leer();
// The entry-number box at row 10, column 8, with its shadow.
void eintr_box();
// Clears the number cells of the box and writes eintr_nr there.
void wr_eintr_nr();
