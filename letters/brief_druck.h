// Letter printing and mail merge: the letter turned into the printer byte stream in the
// spool buffer, alone or once per address, with the placeholders replaced by the
// address's fields and the attribute marks turned into the driver's control sequences;
// the paper dialog and the start of a print from the letter screen.
//
// The stream generation (brf_drck::write_spool1/2/3) needs no screen: with a byte sink
// set through setze_druck_senke (printing/engine.h) every full buffer and the job's end
// go to the sink instead of the spooler, and the bytes are the same.
#pragma once
#include <cstdint>

#include "screen/menus.h"

// Print kinds (the argument flag): 1 the letter alone, 2 every address passing the
// address selection, 3 the marked addresses, 4 the found addresses (both in
// s_eintrnr_v[1..brf_anz_adr]), 5 every address passing the filter (in the sorted order
// of s_eintrnr_v when drck_sort_flag is 1).
inline constexpr int brf_allein = 1, brf_auswahl = 2, brf_markiert = 3, brf_gesucht = 4,
                     brf_filter = 5;

extern int16_t dina4_s_laenge;    // page length sent to the printer (lines)
extern int16_t brf_anz_adr;       // addresses marked or found (kinds 3 and 4)
extern int16_t l_bschr_brfzl[2];  // last non-empty line of page 1 and page 2, -1 empty
// Attribute states (0 off, 1 on), one per mark in the order of brf_marken.
extern int16_t brf_attr_flags[12];
// The paper choice: 1 continuous paper, 0 single sheets.
extern int16_t drck3_flag;

// Page extents of the letter into l_bschr_brfzl.
void brf_seiten_umfang();
// The page length of continuous paper and of a single sheet: the driver's value, or
// 72 / 66 where the driver leaves it unset or out of range.
int16_t brf_laenge_endl();
int16_t brf_laenge_einzel();

namespace brf_drck {
// The jobs: both pages per address (F5 and the letter alone), page 1 of every address,
// page 2 of every address. Each starts a job (anf_daten) at the buffer start and ends it:
// the rest of the buffer goes to the sink, or stays in the buffer for the caller to hand
// over. 1 when complete, 0 when the printer failed at a hand-over (the job is abandoned).
int write_spool1(int flag);
int write_spool2(int flag);
int write_spool3(int flag);
// The job's start sequences at the buffer start.
void anf_daten();
// One letter line (buffer line l) of the current address; one attribute byte.
void write_zeile(int l, int flag);
void on_out(uint8_t b);
}  // namespace brf_drck

// Starts a print of kind flag from the letter screen: paper dialog (kind 2), printer
// check, F5/F6 choice, generation and hand-over to the spooler.
void drck_dina4_brf(int flag);

// The paper dialog draws in the window of the program's configuration (brief_konfig.h).
