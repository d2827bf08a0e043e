// Shared set-up of the form tests: the virtual clock, the screen with the built-in
// glyphs as screen font, a scratch directory as drive C: per test, a log of the
// messages shown on the message row, a spool buffer, and the printer port writing
// raw bytes into the test's directory; form files built byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/eigenform.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/printer_port.h"
#include "platform/script.h"
#include "printing/spool.h"
#include "screen/cells.h"
#include "tests/common/file_bytes.h"
#include "tests/common/scratch_test.h"
#include "tests/common/screen_text.h"

namespace frm_test {

namespace fs = std::filesystem;
using test_io::Bytes;
using test_io::slurp;
using test_io::spit;

inline void put_text(Bytes& b, const std::string& s, size_t n) {
  for (size_t i = 0; i < n; ++i) b.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}

using test_screen::Meldungen;

class FrmTest : public test_scratch::ScratchTest {
 protected:
  void SetUp() override {
    static bool gestartet = false;
    if (!gestartet) {
      gestartet = true;
      test_screen::uhr_und_schrift();
      plat_tick_install(&Meldungen::tick);
    }
    scratch_betreten("forms");
    // Each test has its own printer file: tests may run side by side.
    lpt_ = dir_ / "lpt.prn";
    ::setenv("KORVANT_PRINTER", ("sim:" + lpt_.string()).c_str(), 1);
    plat_printer_init();
    plat_printer_sim_state("ready");
    plat_set_fill_style(FILL_SOLID, color15);
    plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    ring_leeren();
    Meldungen::clear();
    puffer_.assign(spool_pgraph * 16u, ' ');
    spool_ptr = spool_ptr1 = puffer_.data();
    eigen_neu();
    eigenform_flag = 0;
    std::memset(frm_info_txt, 0, sizeof frm_info_txt);
    std::memset(eigen_datname, 0, sizeof eigen_datname);
    lpt_start_ = fs::exists(lpt_pfad()) ? fs::file_size(lpt_pfad()) : 0;
  }
  void TearDown() override {
    spool_ptr = spool_ptr1 = nullptr;
    ScratchTest::TearDown();
  }

  const fs::path& lpt_pfad() const { return lpt_; }
  // The bytes the printer port took since the test began (or the last call).
  Bytes lpt() {
    Bytes alle = slurp(lpt_pfad());
    Bytes b(alle.begin() + static_cast<long>(lpt_start_), alle.end());
    lpt_start_ = alle.size();
    return b;
  }

  fs::path lpt_;
  Bytes puffer_;
  size_t lpt_start_ = 0;
};

}  // namespace frm_test
