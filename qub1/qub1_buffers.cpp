// QUB1's start-up buffers.
#include "qub1/qub1_buffers.h"

#include <array>

#include "printing/spool.h"

uint8_t* qub_spplatz = nullptr;  // belongs to the label document
uint8_t* d_mark_v = nullptr;     // belongs to the address file
uint8_t* s_eintrnr_v = nullptr;  // belongs to the address file's sorted views and selections
uint8_t* handb_sppl = nullptr;   // belongs to the manual viewer
uint8_t* qub_eintr_v = nullptr;  // belongs to the label text editor
uint8_t* qub_verb_v = nullptr;   // belongs to the label text editor

namespace {

constexpr std::array<InitBuffer, 7> puffer_tab{{
    {&spool_ptr, spool_pgraph * 16u},
    {&qub_spplatz, qub_pgraph * 16u},
    {&d_mark_v, d_mark_pgraph * 16u},
    {&s_eintrnr_v, gr_eintrnr * 2u},
    {&handb_sppl, handb_pgraph * 16u},
    {&qub_eintr_v, qub_eintr_bytes},
    {&qub_verb_v, qub_eintr_bytes},
}};
static_assert(puffer_tab.size() == 7);

}  // namespace

std::span<const InitBuffer> qub1_puffer() { return puffer_tab; }
