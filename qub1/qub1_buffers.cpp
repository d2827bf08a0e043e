// QUB1's start-up buffers.
#include "qub1/qub1_buffers.h"

#include <array>

#include "addresses/adr_file.h"
#include "printing/spool.h"
#include "screen/keysort.h"

uint8_t* qub_spplatz = nullptr;       // belongs to the label document
uint8_t* s_eintrnr_puffer = nullptr;  // belongs to the address file's sorted views and selections
uint8_t* qub_eintr_v = nullptr;       // belongs to the label text editor
uint8_t* qub_verb_v = nullptr;        // belongs to the label text editor

namespace {

constexpr std::array<InitBuffer, 7> puffer_tab{{
    {&spool_ptr, spool_pgraph * 16u},
    {&qub_spplatz, qub_pgraph * 16u},
    {&d_mark_v, d_mark_bytes},
    // Deliberate: 10001 entries instead of 10000, because the list is used with the
    // entry numbers 1..10000 as indices (and from index 0 by the file chooser).
    {&s_eintrnr_puffer, s_eintrnr_bytes},
    {&handb_sppl, handb_pgraph * 16u},
    {&qub_eintr_v, qub_eintr_bytes},
    {&qub_verb_v, qub_eintr_bytes},
}};
static_assert(puffer_tab.size() == 7);

}  // namespace

std::span<const InitBuffer> qub1_puffer() { return puffer_tab; }

void qub1_puffer_verteilen() {
  // The block comes from an array of bytes, which holds the 16-bit entries as well;
  // it is aligned for any type.
  s_eintrnr_v = reinterpret_cast<uint16_t*>(s_eintrnr_puffer);
}
