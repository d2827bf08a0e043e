// Printer control: the status of the first parallel port, the wait for a ready
// printer, and the emitters that append the driver table's control sequences to the
// spool buffer at spool_ptr1.
#pragma once

// The status byte of the first parallel port (bits PST_* of platform/printer_port.h).
int drck_status();
// Waits until the printer is ready (no I/O error, selected); 1 when it is, 27 when the
// user gave up with Esc.
int check_drucker();

// Plain emitters: the codes of one driver function up to its end marker, each code's
// low byte appended at spool_ptr1.
void druck_reset();
void zchn10_zoll();
void zchn12_zoll();
void schmal_ein();
void schmal_aus();
void breit_ein();
void breit_aus();
void fett_ein();
void fett_aus();
void doppel_ein();
void doppel_aus();
void ustr_ein();
void ustr_aus();
void nlq_ein();
void nlq_aus();
void umriss_ein();
void umriss_aus();
void dhoch_ein();
void dhoch_aus();
void mikro_ein();
void mikro_aus();
void hoch_ein();
void hoch_aus();
void tief_ein();
void tief_aus();
void grfk_zsatz();
void zln6_zoll();
void zln8_zoll();

// The page-length sequence with laenge (lines): the parameter marker becomes the
// decimal digits of laenge; without a marker laenge follows as one byte.
void setze_slaenge(int laenge);
// The left-margin, right-margin and combined margin sequences (character columns).
void setze_rand(int li_rand, int re_rand);
