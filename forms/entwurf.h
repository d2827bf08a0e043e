// The form designer: typing the fixed text, "#" fill-in cells, frames drawn with the
// cursor keys, pictures, icons and stroked texts placed and removed, the test print
// and the grid print; and the windows of the form screens.
#pragma once
#include <array>
#include <cstdint>

// The form screens find their windows by text number in the program's window table
// (form_konfig.h).

// The designer's state; the names are those of QUB1's label frames too, so they live
// in the designer's namespace.
namespace entwurf {
// Frame sets of the frame mode: horizontal, vertical, top-left, top-right,
// bottom-left, bottom-right corner (code page 437); set 4 is the user's character.
extern std::array<std::array<uint8_t, 6>, 6> rahmencode;
extern int16_t r_nr;        // the selected set, 6 = pen up
extern int16_t write_flag;  // 1 = pen down
extern int16_t eckflag;     // the last move: 1 left, 2 right, 3 down, 4 up, 0 none
extern int16_t s_art;       // stroked font of the next text (1-10), kept between visits
extern int16_t s_groesse;   // its size (1-9), 1 each time the designer opens
extern int16_t frm_zeile, frm_spalte;  // cursor: grid line 0-18 and column 0-72
}  // namespace entwurf

// mode 1 a new form, mode 2 the form in memory; 1 when left with Alt-B, 0 with Esc.
int creat_eigenform(int mode);
// Frame drawing mode on the grid from the cursor (F4); returns on Esc.
void eigen_randzchn();
// One frame-mode step for a key (scan code): the moves and corners of the frame mode.
void rahmen_schritt(int scan);
// Draws every cell of the text store in colour 0 over white cells.
void wr_eigen_text();
namespace entwurf {
// Redraws pictures, icons, stroked texts and the text store (the letter screen has a
// function of the same name).
void wr_sppl_scr();
}  // namespace entwurf
// Prints the form area as a bit image followed by a form feed; 1 when sent.
int frm_probedruck();
