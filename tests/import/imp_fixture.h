// Shared set-up of the import tests: the platform pieces the program starts (clock,
// DOS services, text mode), a scratch directory as drive C: per test and a log of the
// messages shown on row 24 of the text screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addresses/adr_file.h"
#include "imp_files.h"
#include "import/imp_text.h"
#include "import/qub_imp.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "tests/common/scratch_test.h"

namespace imp_test {

// The text of row 24, columns 1-70, trailing blanks dropped (code page 437 bytes).
inline std::string zeile24() {
  const PlatTextCell* c = plat_text_buffer() + 24 * 80;
  std::string s;
  for (int sp = 1; sp <= 70; ++sp) s += static_cast<char>(c[sp].ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Every text that stood on the message row while time passed (messages, "OK").
struct Meldungen {
  static inline std::vector<std::string> log;
  static inline std::string zuletzt;
  static void tick() {
    const std::string t = zeile24();
    if (t != zuletzt && !t.empty()) log.push_back(t);
    zuletzt = t;
  }
  static void clear() {
    log.clear();
    zuletzt.clear();
  }
  static std::string all() {
    std::string r;
    for (const std::string& s : log) r += "[" + s + "]";
    return r;
  }
};

inline void start_once() {
  static bool started = false;
  if (started) return;
  started = true;
  setenv("KORVANT_DISPLAY", "headless", 0);
  setenv("KORVANT_CLOCK", "virtual", 0);
  plat_clock_init();
  plat_text_mode(true);
  plat_tick_install(&Meldungen::tick);
}

// Every test: a fresh scratch directory as drive C:, nothing loaded, the main screen
// drawn, an empty key ring and an empty message log.
class ImpTest : public test_scratch::ScratchTest {
 protected:
  void SetUp() override {
    start_once();
    scratch_betreten("import");
    ring_leeren();

    dbank_flag = 0;
    nameflag = 0;
    dbf_flag = 0;
    std::memset(grfkname, 0, sizeof grfkname);
    std::memset(datname, 0, sizeof datname);
    std::memset(dbf_name, 0, sizeof dbf_name);
    std::memset(zuordnung_v, 0, sizeof zuordnung_v);
    act_gr_eintrnr = 0;
    haupt_bild();
    Meldungen::clear();
  }
  void TearDown() override {
    ring_ist_leer();
    ScratchTest::TearDown();
  }

  // Writes an address file set base.ADR / .ID1-.ID4 with the records and a header.
  void write_adr(const std::string& base, const std::vector<Record>& recs, int version = 200,
                 int count = -1) const {
    Bytes b = adr_header(version, count < 0 ? static_cast<int>(recs.size()) : count);
    for (const Record& r : recs) b.insert(b.end(), r.begin(), r.end());
    spit(dir_ / (base + ".ADR"), b);
    for (int k = 0; k < 4; ++k) {
      Bytes keys;
      for (const Record& r : recs) {
        const Bytes e = key_of(r, k);
        keys.insert(keys.end(), e.begin(), e.end());
      }
      spit(dir_ / (base + kKeyExt[k]), keys);
    }
  }

  // Loads the address file base.ADR and the dBASE file base.DBF of the scratch
  // directory as the loaders do after the chooser.
  static int load_adr(const std::string& name) {
    std::strcpy(grfkname, name.c_str());
    return adr_kopf_laden();
  }
  static int load_dbf(const std::string& name) {
    std::strcpy(dbf_name, name.c_str());
    return dbf_kopf_laden();
  }

  static bool shown(const std::string& text) {
    for (const std::string& s : Meldungen::log)
      if (s == text) return true;
    return false;
  }
};

}  // namespace imp_test
