// Bit-image printing of a screen rectangle through the graphics functions of the
// printer driver: each screen pixel becomes printed dots after the colour pattern of
// its colour, 1.5 dot columns a pixel, in 24-dot bands (three 8-dot passes on a
// 9-pin printer, one pass on a 24-pin printer, 24 raster rows on a laser printer).
// Every byte goes straight to the printer port through one checked send.
#pragma once
#include <array>
#include <cstdint>

#include "printing/bitbild.h"

// Colour patterns: a pixel of colour t prints the dots of pattern t (8 rows of 8).
extern const std::array<std::array<uint8_t, 8>, 16> _muster;

extern int16_t xstart, ystart, xende, yende;  // the screen rectangle, pixels

// Prints the screen rectangle (xs, ys)-(xe, ye) with the scale factors hor and ver
// in tenths (15 and 10: 1.5 dot columns a pixel, one dot row a screen row); inverse
// has no effect. 1 when everything was sent; 0 after its one message.
int printmetafile(int xs, int ys, int xe, int ye, int hor, int ver, int inverse);
// The factors a form is printed with (tenths, as printmetafile takes them): 15 dot
// columns and, for the printer type in use, the dot rows that keep the screen's
// proportions (10 on the 8-dot printer, 15 on the 24-dot and raster printers).
inline constexpr int frm_hor_faktor = 15;
int frm_ver_faktor();
