// The label text editor: the label's lines as white cells on the main screen, typing
// in overwrite or insert mode, placeholders, bold and underline marks, inserting and
// deleting lines, horizontal scrolling of wide lines, the layout dialog and the key
// help. The direct label (qub_direkt.h, the current address filled into a loaded
// label) runs this editor from the address entry form.
#pragma once
#include <cstdint>

// Cursor and view (line i of the label on screen row 11+i, text column c on screen
// column 2 + c - qub_l_strsp). The overwrite / insert switch is the screen library's
// ins_flag (0 overwrite, the start mode).
extern int16_t qub_str_zeile, qub_str_spalte;  // cursor in the text: line, column
extern int16_t qub_bszeile, qub_bsspalte;      // cursor on the screen: row, column (cells)
inline constexpr int16_t qub_bszeile_min = 11, qub_bszeile_max = 27;  // rows of the editing area
inline constexpr int16_t qub_bsspalte_min = 2;  // screen column of the first visible text column
inline constexpr int16_t qub_abs_bssp = 48;     // right-most screen column the area may use
extern int16_t qub_bsspalte_max;  // right-most screen column used
extern int16_t qub_l_strsp, qub_r_strsp;  // first and last visible text column
extern int16_t schriftart_anfsp;  // screen column of the font names
extern uint8_t* qub_ptr;          // the cursor line in the text buffer
extern int16_t ausw_nr;           // placeholder chosen from the list, -1 none

// The editor draws in the windows of the program's configuration, and its Alt-D
// prints the label contents through the configuration's hook (etikett_konfig.h).

// Main-menu command "Text": the editor with its title and icon bar.
void qub_text_inp();
// The editor's title row 0: the bar, " Text eingeben" ... "Hilfe" and the F1 button.
void qub_text_titel();
// The editor loop; returns when Esc is pressed.
void daten_inp();
// Edits the cursor line str_buf until a key of tkey arrives (InChar codes of control
// and extended keys, NUL-terminated); returns that key.
int qub_ausw_inp(uint8_t* str_buf, const char* tkey);
// Resets the view and draws the whole editing area.
void init_qub_var();
// Draws lines ozl..uzl, columns lsp..rsp with the top left cell at (tvzl, tvsp).
void qub_wr_daten(int ozl, int uzl, int lsp, int rsp, int tvzl, int tvsp);
// Moves the view one column (bsleft: the text moves left, a column further right
// becomes visible) and draws it.
void qub_scroll_bsleft();
void qub_scroll_bsright();
// Clears the label area of the screen.
void del_qub_scr();
// Clears the label text (Alt-I).
void del_qub_inh();
// Inserts a blank line at the cursor / deletes the cursor line (Alt-E / Alt-L).
void qub_z_insert();
void qub_z_delete();
// Inserts placeholder k at the cursor (F8, Alt-P, Alt-N).
void qub_feld_einfuegen(int k);
// Draws every line of the label in the visible columns again (after a dialog that
// changed what the lines show, such as the code's area).
void qub_inhalt_zeigen();
// The placeholder list of F8 (A ... R): the index chosen, -1 after Esc.
int platzhalter_wahl();
// The layout dialog (Alt-R).
void qub_rand_ausw();
