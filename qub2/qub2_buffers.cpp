// QUB2's start-up buffers.
#include "qub2/qub2_buffers.h"

#include <array>

#include "addresses/adr_file.h"
#include "forms/eigenform.h"
#include "letters/brief.h"
#include "printing/spool.h"
#include "screen/keysort.h"

// The form's two stores eigen_sppl_ptr and schr_erl_ptr belong to the form module
// (forms/eigenform.h); the table reserves them here with the others.

namespace {

uint8_t* s_eintrnr_speicher = nullptr;  // memory of the entry list

constexpr std::array<InitBuffer, 7> puffer_tab{{
    {&spool_ptr, spool_pgraph * 16u},
    {&brf_spplatz, brf_bytes},
    {&feld_eintr_v, brf_bytes},
    {&d_mark_v, d_mark_bytes},
    // Deliberate: 10001 entries, as in QUB1, because the list is used with the entry
    // numbers 1..10000 as indices.
    {&s_eintrnr_speicher, s_eintrnr_bytes},
    {&eigen_sppl_ptr, eigen_pgraph * 16u},
    {&schr_erl_ptr, eigen_pgraph * 16u},
}};
static_assert(puffer_tab.size() == 7);

}  // namespace

std::span<const InitBuffer> qub2_puffer() { return puffer_tab; }

void qub2_puffer_verteilen() {
  // The block comes from an array of bytes, which holds the 16-bit entries as well;
  // it is aligned for any type.
  s_eintrnr_v = reinterpret_cast<uint16_t*>(s_eintrnr_speicher);
}
