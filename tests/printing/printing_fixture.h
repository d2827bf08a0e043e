// Shared set-up of the driver and control tests: the clock and screen QUB1 starts
// with, a scratch directory as drive C: per test, a log of the messages shown on the
// message row, and a spool buffer of the real size.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/script.h"
#include "printing/driver.h"
#include "printing/spool.h"
#include "screen/cells.h"
#include "tests/common/file_bytes.h"
#include "tests/common/scratch_test.h"
#include "tests/common/screen_text.h"

namespace prn_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using test_io::slurp;
using test_io::spit;

using test_screen::Meldungen;

class PrintingTest : public test_scratch::ScratchTest {
 protected:
  void SetUp() override {
    static bool gestartet = false;
    if (!gestartet) {
      gestartet = true;
      ::setenv("KORVANT_PRINTER", ("file:" + (fs::path(KORVANT_TEST_TMP) / "printing_lpt.prn").string()).c_str(), 1);
      test_screen::uhr_und_schrift();
      plat_printer_init();
      plat_tick_install(&Meldungen::tick);
    }
    scratch_betreten("printing");
    plat_set_fill_style(FILL_SOLID, color15);
    plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    ring_leeren();
    Meldungen::clear();
    puffer_.assign(spool_pgraph * 16u, ' ');
    spool_ptr = spool_ptr1 = start_ = puffer_.data();
  }
  void TearDown() override {
    spool_ptr = spool_ptr1 = nullptr;
    ScratchTest::TearDown();
  }

  // What the emitters appended since the last call.
  Bytes gesendet() {
    Bytes b(start_, spool_ptr1);
    start_ = spool_ptr1;
    return b;
  }
  void neu_schreiben() { start_ = spool_ptr1 = spool_ptr; }

  // A table whose every code is 1000 (all functions empty).
  static void leere_tabelle() {
    for (auto& c : drck_st_zchn) c = trb_ende;
    for (auto& c : drck_zln_zchn) c = trb_ende;
  }
  static void setze_slot(int slot, std::initializer_list<int> codes) {
    int k = 0;
    for (int c : codes) drck_st_zchn[slot + k++] = static_cast<int16_t>(c);
  }

  Bytes puffer_;
  uint8_t* start_ = nullptr;
};

}  // namespace prn_test
