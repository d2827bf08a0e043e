// The memory QUB1 and QUB2 reserve at start-up after their windows, for the tests that
// load and save every kind of file in one process: the windows' memory, the entry list,
// the marks, the label buffers, the letter's text and marks, the own form's maps.
#pragma once
#include <cstdint>
#include <cstring>

#include "addresses/adr_file.h"
#include "forms/eigenform.h"
#include "labels/qub_disk.h"
#include "letters/brief.h"
#include "screen/keysort.h"
#include "screen/windows.h"

namespace test_puffer {

// Reserves it all; the windows are defined before.
inline void programm_puffer() {
  static uint8_t brf_text[brf_bytes], brf_marken[brf_bytes];
  static uint8_t eigen_text[eigen_map_bytes], eigen_erl[eigen_map_bytes], eigen_feld[eigen_map_bytes];
  VMEM();
  s_eintrnr_v = new uint16_t[s_eintrnr_anz];
  d_mark_v = new uint8_t[d_mark_bytes];
  std::memset(d_mark_v, ' ', d_mark_bytes);
  qub_puffer_setzen(new uint8_t[qub_puffer_bytes], new uint8_t[qub_puffer_bytes], new uint8_t[qub_puffer_bytes]);
  brf_spplatz = brf_text;
  feld_eintr_v = brf_marken;
  eigen_puffer_setzen(eigen_text, eigen_erl, eigen_feld);
}

}  // namespace test_puffer
