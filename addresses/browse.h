// The screens that work on many entries at once: the overview list (thirteen
// entries a page, sorted or in entry-number order), mark and delete, mark and print,
// search and print. The last three draw into the entry form's mask (entry_form.h).
#pragma once
#include <cstdint>

#include "addresses/adr_file.h"

// The overview: which field of an entry stands where in its two rows.
struct view_feld {
  int16_t feldnr;  // field of the record
  int16_t zl;      // 0 the entry's first row, 1 its second
  int16_t sp;      // cell column
  int16_t anzsp;   // cells at most
};
inline constexpr view_feld view_str1[] = {
    // field          row col width
    {feld_firma, 0, 1, 25},
    {feld_name, 1, 1, 20},
    {feld_vorname, 1, 22, 15},
    {feld_strasse1, 1, 38, 20},
    {feld_wohnort1, 1, 59, 20},
};
static_assert(sizeof view_str1 / sizeof view_str1[0] == 5);
inline constexpr int view_anz = 13;    // entries a page
inline constexpr int view_anfzl = 2;   // cell row of the first entry; two rows an entry

// The mark indicator "[", mark byte, "]" right of the entry-number box.
inline constexpr int mark_zl = 10, mark_sp = 30;  // cell of the "["

// The screens draw in the windows of the program's configuration (adr_konfig.h).

// The overview list; follows s_eintrnr_v when sort_flag is 1.
void view_daten();
// Mark and delete; leaves the last entry as the current entry.
void dat_del();
// Mark and print: the marked entries, ascending, in s_eintrnr_v[1..k] for printing.
void dat_mark_drck();
// The number k of entries the last mark or search screen collected into s_eintrnr_v
// (0 when it was left without any).
extern int16_t adr_liste_anz;
// Entries search and print collects at most: the gr_eintrnr slots s_eintrnr_v[1..]
// holds (a smaller list for a test of the bound).
extern int adr_such_max;
// Search and print: the entries found, in the order found, in s_eintrnr_v[1..k];
// printed unless flag is 2. 1 when at least one entry was collected.
int dat_such_drck(int flag);
