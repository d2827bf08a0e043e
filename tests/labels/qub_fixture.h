// Shared set-up of the label tests: the platform and screen pieces QUB1 starts
// (clock, screen font, the windows the label dialogs open, the entry list of the
// chooser), a scratch directory as drive C: per test, a log of the messages shown on
// the message row, key scripts for long key sequences, and label files built byte by
// byte from the file layout written out here once more.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "labels/qub_disk.h"
#include "labels/qub_edit.h"
#include "labels/qub_format.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/bytes.h"
#include "platform/graphics.h"
#include "tests/common/etikett_konfig.h"
#include "tests/common/schirm_konfig.h"
#include "tests/common/file_bytes.h"
#include "tests/common/key_script.h"
#include "tests/common/scratch_test.h"
#include "tests/common/screen_text.h"
#include "platform/keyboard.h"
#include "platform/script.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/menus.h"
#include "screen/mouse_emu.h"
#include "screen/startup.h"
#include "screen/windows.h"

namespace qub_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using test_io::slurp;
using test_io::spit;

using test_io::get16;

// A label file as a test describes it; lines are stored as given (their length is
// the stored length unless lgth overrides it).
inline constexpr int kZeilen = -100;  // the number of lines given
struct Datei {
  int version = 200;
  std::string info;
  int auswnr = 1, rahmen = 0, waag = 1, senk = 0, abstzl = 1, abstsp = 1, lrand = 0, abst1 = 0, abst2 = 0;
  int zeile_max = kZeilen;  // default: lines.size() - 1
  int spalte_max = 32;   // normal columns - 1
  int hor = 70, ver = 40;
  std::vector<std::string> lines;
  std::vector<int> grsp, schrift, lgth;  // default: spalte_max, 1, the line's length
};

inline Bytes datei_bytes(const Datei& d) {
  const int L = d.zeile_max != kZeilen ? d.zeile_max + 1 : static_cast<int>(d.lines.size());
  Bytes b;
  append16(b, d.version);
  std::string info = d.info;
  info.resize(41, '\0');
  b.insert(b.end(), info.begin(), info.end());
  for (int v : {d.auswnr, d.rahmen, d.waag, d.senk, d.abstzl, d.abstsp, d.lrand, d.abst1, d.abst2, L - 1,
                d.spalte_max, d.hor, d.ver, 6})
    append16(b, v);
  const auto at = [](const std::vector<int>& v, int i, int dflt) {
    return i < static_cast<int>(v.size()) ? v[size_t(i)] : dflt;
  };
  for (int i = 0; i < L; ++i) append16(b, at(d.grsp, i, d.spalte_max));
  for (int i = 0; i < L; ++i) append16(b, at(d.schrift, i, 1));
  for (int i = 0; i < L; ++i) {
    const int n = i < static_cast<int>(d.lines.size()) ? static_cast<int>(d.lines[size_t(i)].size()) : 0;
    append16(b, at(d.lgth, i, n));
  }
  for (const std::string& l : d.lines) b.insert(b.end(), l.begin(), l.end());
  return b;
}

using test_screen::Meldungen;
using test_screen::row_text;


// The start of QUB1, once per process: the windows the label dialogs open, with
// QUB1's rows and columns.
inline void start_once() {
  static bool started = false;
  if (started) return;
  started = true;
  setenv("KORVANT_DISPLAY", "headless", 0);
  setenv("KORVANT_CLOCK", "virtual", 0);
  plat_clock_init();
  plat_gfx_init();
  for (int g = 0; g < 256; ++g)
    std::memcpy(chset + 16 * g, plat_font8x16_builtin_glyph(static_cast<uint8_t>(g)), 16);
  h_memory();
  W_MEM();
  test_etikett::konfig([](EtikettKonfig& k) { k.fenster.abfr.nr = VGR(10, 17, 10, 65, 7, 0); });
  test_etikett::konfig([](EtikettKonfig& k) {
    k.fenster.hilfe.nr = VGR(1, 15, 5, 72, 2, 0);
    k.fenster.text.nr = VGR(0, 8, 0, 79, 15, -1);
    k.fenster.schrift.nr = VGR(0, 8, 0, 79, 2, -1);
    k.fenster.rahmen.nr = VGR(0, 8, 0, 79, 2, -1);
    k.fenster.format.nr = VGR(3, 22, 7, 74, 6, 0);
    k.fenster.endl.nr = VGR(2, 21, 20, 47, 6, 0);
    k.fenster.laser.nr = VGR(2, 10, 20, 47, 6, 0);
    k.fenster.feld.nr = VGR(1, 20, 20, 49, 6, 0);
  });
  test_schirm::konfig([](SchirmKonfig& k) { k.datei.nr = VGR(2, 21, 4, 68, 3, 0); });
  VMEM();
  s_eintrnr_v = new uint16_t[10001];
  // The buffers as QUB1 reserves them: exactly 2000 bytes each, so that a use beyond
  // them shows under the address sanitizer.
  qub_puffer_setzen(new uint8_t[qub_puffer_bytes], new uint8_t[qub_puffer_bytes],
                    new uint8_t[qub_puffer_bytes]);
  plat_tick_install(&Meldungen::tick);
}

// A key script for sequences longer than the key ring holds; the dialog must end
// exactly with the script's last key.
struct KeyScript : test_script::Skript {
  KeyScript(const fs::path& dir, const std::string& items)
      : test_script::Skript(dir, items, {.marke = false, .shots = false}) {}
};

inline constexpr uint16_t kEnter = key_enter, kEsc = key_esc, kTab = key_tab;
inline constexpr uint16_t kUp = key_ext(k_up), kDown = key_ext(k_down), kLeft = key_ext(k_left),
                          kRight = key_ext(k_right);
inline constexpr uint16_t kF(int n) { return key_ext(static_cast<uint8_t>(k_f1 - 1 + n)); }

inline void keys(std::initializer_list<uint16_t> ks) {
  for (uint16_t k : ks) ASSERT_EQ(plat_key_put(k), 1) << "key ring full";
}
inline void text(const std::string& s) {
  for (char c : s) ASSERT_EQ(plat_key_put(key_char(static_cast<uint8_t>(c))), 1) << "key ring full";
}

// A new document of predefined format n.
inline void format(int n) {
  qub_auswnr = static_cast<int16_t>(n);
  write_qub();
}

// Line z of the text up to its last usable column, trailing blanks cut.
inline std::string zeile(int z) {
  std::string s(reinterpret_cast<const char*>(qub_txt_v + z * qub_txtstr_lgth),
                static_cast<size_t>(qub_grsp_v[z] + 1));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
// The field map of line z up to its last usable column, as digits ("." plain).
inline std::string felder(int z) {
  std::string s;
  for (int c = 0; c <= qub_grsp_v[z]; ++c) {
    const int v = qub_feld_v[z * qub_txtstr_lgth + c];
    s += v == 0 ? '.' : static_cast<char>(v < 10 ? '0' + v : 'a' + v - 10);
  }
  while (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
inline void setze(int z, int c, const std::string& t) {
  std::memcpy(qub_txt_v + z * qub_txtstr_lgth + c, t.data(), t.size());
}

// Every test: a fresh scratch directory as drive C:, no label, a white screen with
// the main screen's label area, an empty key ring and an empty message log.
class QubTest : public test_scratch::ScratchTest {
 protected:
  void SetUp() override {
    start_once();
    scratch_betreten("labels");
    first_dat_dir();
    ring_leeren();
    plat_set_fill_style(FILL_SOLID, color15);
    plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    del_qub_scr();
    Meldungen::clear();

    etikett_flag = 0;
    qub_nameflag = 0;
    ext_flag = 0;
    std::memset(qub_datname1, 0, sizeof qub_datname1);
    std::memset(qub_datname2, 0, sizeof qub_datname2);
    rahmencode[4][0] = 'A';
    std::memset(rahmencode[4], 'A', 6);
    ins_flag = 0;
  }
  void TearDown() override {
    ring_ist_leer();
    ScratchTest::TearDown();
  }
};

}  // namespace qub_test
