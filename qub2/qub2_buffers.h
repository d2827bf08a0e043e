// The large buffers QUB2 reserves once at start-up for the letter, the address
// selection and the form, and the table init reserves them from.
#pragma once
#include <cstdint>
#include <span>

#include "screen/startup.h"

inline constexpr uint16_t eigen_pgraph = 90;  // form store, 16-byte paragraphs (1440 bytes)

extern uint8_t* eigen_sppl_ptr;  // the form store, eigen_pgraph*16 bytes
extern uint8_t* schr_erl_ptr;    // the form's second store, eigen_pgraph*16 bytes
// The letter's text and field-mark buffers (letters/brief.h), the address marks
// d_mark_v and the memory of the entry list s_eintrnr_v come from the same table.

// QUB2's buffers in reservation order, the spool buffer first.
std::span<const InitBuffer> qub2_puffer();
// After init: points the entry list s_eintrnr_v at its reserved memory.
void qub2_puffer_verteilen();
