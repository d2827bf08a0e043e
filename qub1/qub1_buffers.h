// The large buffers QUB1 reserves once at start-up for the label, address and
// manual functions, and the table init reserves them from.
#pragma once
#include <cstdint>
#include <span>

#include "screen/startup.h"
#include "utilities/manual_viewer.h"

inline constexpr uint16_t qub_pgraph = 125;       // label text store, 16-byte paragraphs
inline constexpr uint16_t handb_pgraph = 3751;    // manual text, 16-byte paragraphs
inline constexpr uint16_t qub_eintr_bytes = 2000; // label editing buffers, bytes

extern uint8_t* qub_spplatz;        // label text store, qub_pgraph*16 bytes
extern uint8_t* s_eintrnr_puffer;   // memory of the entry list s_eintrnr_v (s_eintrnr_bytes)
extern uint8_t* qub_eintr_v;        // label editing: entry buffer, qub_eintr_bytes
extern uint8_t* qub_verb_v;         // label editing: second buffer, qub_eintr_bytes
// The address marks d_mark_v (d_mark_bytes) and the manual text handb_sppl
// (handb_pgraph*16 bytes, utilities/manual_viewer.h) are reserved from the same table.

// QUB1's buffers in reservation order, the spool buffer first.
std::span<const InitBuffer> qub1_puffer();
// After init: points the entry list s_eintrnr_v at its reserved memory.
void qub1_puffer_verteilen();
