// The printer choice of the suite: a box with "PDF-Datei" (the preview printer's
// files in Druckausgabe) and the queues of the system's print spooler, each with its
// state, the spooler's default marked "Standard" and the printer in use marked with
// an arrow. Up and Down move the highlight, Enter takes the highlighted printer, Esc
// leaves without a change; the message row says what was chosen for 2 seconds. The
// choice goes into the work directory's setting file, so every program of the suite
// prints there from then on.
#pragma once

// The box's place (cells) and colours.
inline constexpr int dwahl_zl = 8, dwahl_sp = 8, dwahl_breite = 64, dwahl_zeilen = 10;
inline constexpr int dwahl_ziel_lgth = 60;  // longest target text offered

// Runs the choice; 1 when a printer was chosen (and saved), 0 after Esc or when the
// setting file could not be written (said on the message row).
int drucker_wahl();
