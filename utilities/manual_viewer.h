// The manual viewer: "handbuch.txt" on the full screen, 25 lines at a time, scrolled by
// line (Up, Down) and by page (Page Up, Page Down), left with Esc.
//
// The manual is longer than the text buffer, so a section of 250 consecutive lines is
// kept in memory and another section is loaded when the view leaves it; each reload
// moves the section start by 199 lines. A section starts at the sum of the file lengths
// of the lines before it, recorded in the line-length table as the lines are loaded.
// The table lives in the entry list s_eintrnr_v (screen/keysort.h): entry i is the
// length of manual line i in the file, its carriage return and line feed included; a
// sorted order or selection held there is gone after a visit to the manual.
//
// Lines are read without their carriage returns; characters beyond the 80th of a line
// are counted for its length but not shown.
#pragma once
#include <cstdint>

// Fixed settings.
inline constexpr int16_t handb_bszeile_min = 1;      // first cell row of the text area
inline constexpr int16_t handb_bszeile_max = 25;     // last cell row of the text area
inline constexpr int16_t handb_bsspalte_min = 0;     // first cell column of the text area
inline constexpr int16_t handb_bsspalte_max = 79;    // last cell column of the text area
inline constexpr int16_t handb_str_zeile_min = 0;    // first line number of the manual
inline constexpr int16_t handb_str_zeile_max = 1361; // last line number (1362 lines)
inline constexpr int16_t handb_str_spalte_min = 0;   // first character of a line shown
inline constexpr int16_t handb_str_spalte_max = 79;  // last character of a line shown
inline constexpr int16_t handb_txtstr_lgth = 80;     // bytes of a line slot in the section buffer
inline constexpr int16_t abschn_str_zln = 250;       // lines of a section
inline constexpr int handb_seite_zln = 25;           // lines of a page (rows of the text area)
inline constexpr int handb_abschn_bytes = abschn_str_zln * handb_txtstr_lgth;  // 20000

inline constexpr const char* handb_datname = "handbuch.txt";  // the manual in the current directory

// The large work buffer reserved at start-up (handb_pgraph paragraphs, 60016 bytes);
// its first 20000 bytes are the 250 line slots of the section, slot k = section line k,
// blank-padded, without terminator.
extern uint8_t* handb_sppl;

extern int16_t abschn_str_zeile_min;  // manual line number of the section's first line (A)
extern int16_t abschn_str_zeile_max;  // manual line number of its last line (B <= 1361)
extern int16_t scr_o_strzl;           // section line shown on the first row of the text area
extern int16_t scr_u_strzl;           // section line shown on the last row (top + 24)
extern uint8_t* handb_dat_ptr;        // the line slot a one-line scroll draws next

// Runs the viewer from the first page of the manual; returns on Esc with the screen
// put back. A missing manual shows "Datei nicht gefunden      " for a second.
void view_handbuch();
// Loads the section starting at manual line abschn_str_zeile_min; 1 = loaded, 0 = the
// file could not be opened or read (the message has been shown).
int load_handb_txt();
// Draws section lines ozl..uzl, characters lsp..rsp of each, from cell (tvzl, tvsp)
// on, one row a line, in colour 0.
void wr_handb_daten(int ozl, int uzl, int lsp, int rsp, int tvzl, int tvsp);
// Moves the cell rows o_bszl+1..u_bszl (columns l_bssp..r_bssp) up by one, clears row
// u_bszl and draws the line at handb_dat_ptr there.
void scroll_scr_up(int o_bszl, int u_bszl, int l_bssp, int r_bssp);
// Moves the cell rows o_bszl..u_bszl-1 down by one, clears row o_bszl and draws the
// line at handb_dat_ptr there.
void scroll_scr_dn(int o_bszl, int u_bszl, int l_bssp, int r_bssp);
