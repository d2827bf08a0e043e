// The clock window of the main menu and the dialogs that set the program's date
// and time. Both dialogs are left only with a valid entry, which is then set.
#pragma once

// Today's date, shared by every module of the program: filled by lies_datum
// calls and by the date dialog.
extern int act_tag_zahl;    // 1-31
extern int act_monat_zahl;  // 1-12
extern int act_jahr_zahl;   // four digits
// The time of the time dialog.
extern int act_stunde;  // 0-23
extern int act_minute;  // 0-59

extern const char* const wtag_name[7];  // by the system's weekday, 0 = Sunday

// The clock dialogs draw in the windows of the program's configuration
// (hilfs_konfig.h).

// The clock window: time, weekday and date; F5 sets the time, F6 the date, Esc ends.
void lies_uhr_dat();
// The date dialog; on return the new date is in act_tag_zahl, act_monat_zahl,
// act_jahr_zahl and has been set.
void neu_datum();
// The time dialog; on return the new time is in act_stunde, act_minute and has been set.
void neu_uhrzeit();
