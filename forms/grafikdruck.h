// Bit-image printing of a screen rectangle through the graphics functions of the
// printer driver: each screen pixel becomes printed dots after the colour pattern of
// its colour, 1.5 dot columns a pixel, in 24-dot bands (three 8-dot passes on a
// 9-pin printer, one pass on a 24-pin printer, 24 raster rows on a laser printer).
// Every byte goes straight to the printer port through one checked send.
#pragma once
#include <array>
#include <cstdint>

inline constexpr int pl_spalten = 1440;  // dot columns of a dot-matrix band
inline constexpr int pl_rasterbytes = 310;  // bytes of a raster row
inline constexpr int pl_bytes = 7440;    // the band buffer
inline constexpr int prn_lineinit_max = 10;

// Colour patterns: a pixel of colour t prints the dots of pattern t (8 rows of 8).
extern const std::array<std::array<uint8_t, 8>, 16> _muster;
extern const std::array<uint8_t, 8> pat_mask;  // 0x80, 0x40, ... 0x01

extern int16_t xstart, ystart, xende, yende;  // the screen rectangle, pixels
extern int16_t maxx;         // last output dot column
extern int16_t hpbytes;      // bytes of a raster row
extern int16_t platzh_flag;  // 1 when the transfer slot holds the byte-count placeholder
extern int16_t prn_lineinit[prn_lineinit_max];  // the transfer command sent before each band/row
extern int16_t prn_linecnt;  // index of its last code
extern int16_t prn_port;     // printer port (0 = the first parallel port)
// The band buffer: 3 x 1440 bytes of dot-matrix columns or 24 x 310 bytes of raster rows.
extern std::array<uint8_t, pl_bytes> pl;

// Sends one byte to the port. Out of paper: "Drucker hat kein Papier mehr", the wait
// for the user (Esc gives up) and the byte again; any other refusal gives up. 1 sent.
int prn_senden(uint8_t byte);
// Sends the codes of a driver slot up to its end marker (at most n codes); 1 sent.
int prn_slot_senden(int slot, int n);
// The driver's 1/6-inch line spacing (slot 192), through the checked send; 1 sent.
int prn_zln6();

// Prints the screen rectangle (xs, ys)-(xe, ye) with the scale factors hor and ver
// in tenths (15 and 10: 1.5 dot columns a pixel, one dot row a screen row); inverse
// has no effect. 1 when everything was sent; 0 after its one message.
int printmetafile(int xs, int ys, int xe, int ye, int hor, int ver, int inverse);
// The factors a form is printed with (tenths, as printmetafile takes them): 15 dot
// columns and, for the printer type in use, the dot rows that keep the screen's
// proportions (10 on the 8-dot printer, 15 on the 24-dot and raster printers).
inline constexpr int frm_hor_faktor = 15;
int frm_ver_faktor();
// Sends the filled band; 1 when sent.
int prtln();
