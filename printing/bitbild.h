// Bit images through the graphics functions of the printer driver, in 24-dot bands:
// three 8-dot passes on a 9-pin printer, one pass on a 24-pin printer, 24 raster rows
// on a laser printer. The band buffer is filled dot by dot, then sent with the
// driver's transfer command (slot 228) before each pass or raster row. The bytes go
// to the printer port through one checked send, or to the output a caller sets (the
// label print engine's spool buffer).
#pragma once
#include <array>
#include <cstdint>

inline constexpr int pl_spalten = 1440;  // dot columns of a dot-matrix band
inline constexpr int pl_rasterbytes = 310;  // bytes of a raster row
inline constexpr int pl_bytes = 7440;    // the band buffer
inline constexpr int prn_lineinit_max = 10;
inline constexpr int pl_zeilen = 24;     // dot rows of a band

extern const std::array<uint8_t, 8> pat_mask;  // 0x80, 0x40, ... 0x01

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
// Where the bytes of the bands and slots go: nullptr the port (prn_senden).
using bitbild_ausgabe = int (*)(uint8_t byte);
void bitbild_ausgabe_setzen(bitbild_ausgabe aus);
// Sends the codes of a driver slot up to its end marker (at most n codes); 1 sent.
int prn_slot_senden(int slot, int n);
// The driver's 1/6-inch line spacing (slot 192), through the checked send; 1 sent.
int prn_zln6();

// Whether the driver prints graphics: a type 1-5 and a transfer command.
bool bitbild_moeglich();
// Raster rows (laser types) or dot-matrix bands.
bool bitbild_raster();
// The dots a inch of the driver's graphics, across and down: 9-pin 120 x 72, 24-pin
// 180 x 180, laser the resolution of its slot 204 ("ESC * t # R", else 150).
void bitbild_dpi(int* x, int* y);
// Sets the width of the bands (dot columns, held to the buffer) and builds the
// transfer command; 0 when the driver has none.
int bitbild_breite(int spalten);
// Sets dot (column g, row 0..23) of the band buffer.
void bitbild_punkt(int g, int zeile);
// Sends part teil of the filled band without moving the paper: on a 9-pin printer the
// 8-dot pass teil (0..2), on a 24-pin printer the band (teil 0), on a laser printer
// its 24 raster rows (teil 0; the page printer moves on by the rows). 1 sent.
int bitbild_teil(int teil);
// Sends the filled band and moves the paper past it (CR LF after each pass); 1 sent.
int prtln();
