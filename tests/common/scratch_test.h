// The base of the fixtures whose tests run in a scratch directory of their own:
// build/testtmp/<area>/<Suite.Test>, created empty, the current directory (drive C:)
// while the test runs and left behind for a look afterwards; the DOS layer starts
// afresh there and the key ring is empty.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos.h"
#include "platform/keyboard.h"
#include "tests/common/test_dir.h"

namespace test_scratch {

class ScratchTest : public ::testing::Test {
 protected:
  // Creates and enters the test's directory under area (for example "addresses").
  void scratch_betreten(const std::string& area) {
    dir_ = leeres_verzeichnis(area);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    plat_dos_init();
  }
  // Empties the key ring; a key wait tells the clock that the run is not stuck in
  // its pauses.
  static void ring_leeren() {
    PlatKeyRing* r = plat_key_ring();
    r->head = r->tail = 30;
    plat_key_put(0);
    plat_key_wait();
  }
  // A dialog that ran out of keys would have ended the process; leftovers mean the
  // test queued keys the dialog never read.
  static void ring_ist_leer() { EXPECT_EQ(plat_key_available(), 0) << "keys left in the ring"; }
  void TearDown() override { std::filesystem::current_path(old_); }

 public:
  const std::filesystem::path& dir() const { return dir_; }

 protected:
  std::filesystem::path dir_, old_;
};

}  // namespace test_scratch
