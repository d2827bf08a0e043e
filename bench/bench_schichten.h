// The layers of QUB1 and QUB2 for the benchmarks that run the address layer in their
// own process: headless screen, virtual clock, the DOS layer in a fresh directory, the
// windows, entry list and marks the programs reserve at start-up.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "addresses/adr_file.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "screen/cells.h"
#include "screen/keysort.h"
#include "screen/startup.h"
#include "screen/windows.h"
#include "tests/common/adr_konfig.h"

namespace bench {

// The layers started with dir, emptied, as the work directory.
inline void schichten_starten(const std::filesystem::path& dir) {
  setenv("KORVANT_DISPLAY", "headless", 1);
  setenv("KORVANT_CLOCK", "virtual", 1);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  plat_clock_init();
  plat_dos_init();
  plat_gfx_init();
  for (int g = 0; g < 256; ++g)
    std::memcpy(chset + 16 * g, plat_font8x16_builtin_glyph(static_cast<uint8_t>(g)), 16);
  h_memory();
  W_MEM();
  test_adr::konfig([](AdrKonfig& k) { k.fenster.abfr.nr = VGR(10, 17, 10, 65, 7, 0); });
  VMEM();
  s_eintrnr_v = new uint16_t[s_eintrnr_anz];
  d_mark_v = new uint8_t[d_mark_bytes];
  std::memset(d_mark_v, ' ', d_mark_bytes);
}

// Text s into field feld of adr_str1, cut to the field's width.
inline void put(int feld, const std::string& s) {
  const adr_feld& f = adr_felder[feld];
  std::memcpy(adr_str1.data() + f.offset, s.data(), std::min<size_t>(s.size(), static_cast<size_t>(f.anzsp)));
}

}  // namespace bench
