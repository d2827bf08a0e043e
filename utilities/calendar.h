// QUB_KAL: the month calendar with the German public holidays.
//
// One month at a time in a window: the day grid under the weekday heads, Sundays
// and holidays in white, the month's holidays listed below the grid; Page Up and
// Page Down page by one month across years. The holidays that depend on Easter
// are recomputed for every year shown.
#pragma once
#include <cstdint>

// One holiday: its date in the calendar year and its name.
struct f_eing {
  int16_t tag;       // day of the month; -1 in the terminating record
  int16_t monat;     // month 1-12; -1 in the terminating record
  char f_name[21];   // the name, NUL-terminated
  int16_t flag;      // 1 = marked and listed; any other value is ignored
};

inline constexpr int f_tage_anz = 15;  // records of the holiday table, terminator included
// The holiday table; the Easter rows 1-3 and 5-8 hold the dates of kal_jahr.
extern f_eing f_tage1[f_tage_anz];

inline constexpr int feiertag_lgth = 20;  // width of one list entry in the wrap test
inline constexpr int min_kal_jahr = 1990;  // range of the system year on entry
inline constexpr int max_kal_jahr = 2050;

extern const char* const monat_name[13];  // 0 empty, 1-12 the names in capitals
extern int tag_monat[13];  // days of the months; [2] set for kal_jahr
extern int kal_jahr;       // the year February and the Easter rows are computed for

// Results of jahrtag.
extern int32_t gesamt_tage;   // days since 1 January of year 1, that day counting 1
extern int32_t tage_bis_jahr; // days of the years before
extern int tage_im_jahr;      // day of the year

extern int W_Tag;      // weekday from lies_datum, then the computed weekday (1-7)
extern int m_anf_tag;  // weekday of the shown month's first day: 1 Monday ... 7 Sunday
extern int m_end_tag;  // weekday of its last day: 1 Monday ... 6 Saturday, 0 Sunday

// The calendar draws in the window of the program's configuration (hilfs_konfig.h).

// The calendar dialog; returns on Esc.
void monat_kal();
// Entry: today's date (the date dialog first when its year is out of range), kal_jahr.
void anf_daten();
// February and the Easter holidays for kal_jahr; today's date read again.
void neue_daten();
// True when year j_zahl is a leap year of the Gregorian calendar.
bool schaltjahr_p(int j_zahl);
// Fills the Easter rows of f_tage1 for year j_zahl.
void ostern_tage(int j_zahl);
// Day count of a date; sets tage_im_jahr, tage_bis_jahr and gesamt_tage.
void jahrtag(int j_zahl, int m_zahl, int t_zahl);
// Draws month m_zahl of kal_jahr from weekday m_anf_tag into the open window; sets m_end_tag.
void write_m_kal(int m_zahl);
