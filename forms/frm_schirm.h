// What the designer and the fill-in screen share on the screen: the key read with the
// control keys as characters, their mouse set-up, and the frame of window33 (the bars,
// the icon bar with its caption line, "F1 Hilfe" and the white form area).
#pragma once

// A key with the control keys Backspace, Tab, Enter and Esc as characters (InChar
// gives them with result 0): result 1 and the character, or 0 and an extended key's
// scan code.
int frm_taste(int* c);

// The mouse of a form screen: context kontext, limits x 8-632 and y 48-70, shown.
// frm_maus_start puts the pointer at (16, 32), as a screen opens; frm_maus_ein puts it
// back where frm_maus_aus found it when it hid it, after a dialog. All do nothing
// without a mouse.
void frm_maus_start(int kontext);
void frm_maus_ein(int kontext);
void frm_maus_aus();

// One icon of the bar: left edge and icon number (bottom edge 70).
struct frm_icon_pos {
  int links, nr;
};
// Saves the screen, clears it, opens window33 and draws its bars, the icons, the button
// "F1" with "Hilfe", the caption line under the icons and the white form area.
void frm_bild_oeffnen(const frm_icon_pos* icons, int anz, const char* leiste);
// The form area (16,128)-(599,431) white.
void frm_flaeche_weiss();
