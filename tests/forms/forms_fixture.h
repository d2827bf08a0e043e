// Shared set-up of the form tests: the virtual clock, the screen with the built-in
// glyphs as screen font, a scratch directory as drive C: per test, a log of the
// messages shown on the message row, a spool buffer, and the printer port writing
// raw bytes into the test's directory; form files built byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "forms/eigenform.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/printer_port.h"
#include "platform/script.h"
#include "printing/spool.h"
#include "screen/cells.h"

namespace frm_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

inline Bytes slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
inline void spit(const fs::path& p, const Bytes& b) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
inline void put16(Bytes& b, int v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline int get16(const Bytes& b, size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }
inline void put_text(Bytes& b, const std::string& s, size_t n) {
  for (size_t i = 0; i < n; ++i) b.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}

// The text of the message row: each cell compared with the glyphs of the screen font
// in colour 0 ('?' for anything else), blanks at both ends cut.
inline std::string mldg_text() {
  std::string s;
  const uint8_t* fb = plat_framebuffer();
  for (int sp = 0; sp < 80; ++sp) {
    uint8_t g[16] = {};
    bool leer = true;
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 8; ++i)
        if (fb[(464 + j) * SCREEN_W + 8 * sp + i] == color0) {
          g[j] |= static_cast<uint8_t>(0x80 >> i);
          leer = false;
        }
    char c = leer ? ' ' : '?';
    for (int k = 32; !leer && k < 256; ++k)
      if (std::memcmp(g, chset + 16 * k, 16) == 0) {
        c = static_cast<char>(k);
        break;
      }
    s += c;
  }
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Every text that stood on the message row while time passed.
struct Meldungen {
  static inline std::vector<std::string> log;
  static inline std::string zuletzt;
  static void tick() {
    const std::string t = mldg_text();
    if (t != zuletzt && !t.empty()) log.push_back(t);
    zuletzt = t;
  }
  static std::string alle() {
    std::string r;
    for (const auto& s : log) r += "[" + s + "]";
    return r;
  }
};

class FrmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool gestartet = false;
    if (!gestartet) {
      gestartet = true;
      ::setenv("KORVANT_CLOCK", "virtual", 1);
      plat_clock_init();
      plat_gfx_init();
      for (int g = 0; g < 256; ++g)
        std::memcpy(chset + 16 * g, plat_font8x16_builtin_glyph(static_cast<uint8_t>(g)), 16);
      plat_tick_install(&Meldungen::tick);
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = fs::path(KORVANT_TEST_TMP) / "forms" / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    alt_ = fs::current_path();
    fs::current_path(dir_);
    plat_dos_init();
    // Each test has its own printer file: tests may run side by side.
    lpt_ = dir_ / "lpt.prn";
    ::setenv("KORVANT_PRINTER", ("sim:" + lpt_.string()).c_str(), 1);
    plat_printer_init();
    plat_printer_sim_state("ready");
    plat_set_fill_style(FILL_SOLID, color15);
    plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    plat_key_put(0);
    plat_key_wait();
    Meldungen::log.clear();
    Meldungen::zuletzt.clear();
    puffer_.assign(spool_pgraph * 16u, ' ');
    spool_ptr = spool_ptr1 = puffer_.data();
    eigen_neu();
    eigenform_flag = 0;
    std::memset(frm_info_txt, 0, sizeof frm_info_txt);
    std::memset(eigen_datname, 0, sizeof eigen_datname);
    lpt_start_ = fs::exists(lpt_pfad()) ? fs::file_size(lpt_pfad()) : 0;
  }
  void TearDown() override {
    fs::current_path(alt_);
    spool_ptr = spool_ptr1 = nullptr;
  }

  const fs::path& lpt_pfad() const { return lpt_; }
  // The bytes the printer port took since the test began (or the last call).
  Bytes lpt() {
    Bytes alle = slurp(lpt_pfad());
    Bytes b(alle.begin() + static_cast<long>(lpt_start_), alle.end());
    lpt_start_ = alle.size();
    return b;
  }
  const fs::path& dir() const { return dir_; }

  fs::path dir_, alt_, lpt_;
  Bytes puffer_;
  size_t lpt_start_ = 0;
};

}  // namespace frm_test
