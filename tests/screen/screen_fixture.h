// Shared set-up of the screen library's tests: the platform pieces a program
// starts, the screen font, a clean screen and key ring, and a few probes of the
// framebuffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "screen/cells.h"
#include "screen/mouse_emu.h"

namespace screen_test {

// The screen font of the data directory, or the platform's built-in glyphs when
// the data files have not been built.
inline void load_font() {
  std::ifstream f(std::string(KORVANT_DATA_DIR) + "/SSATZ17.SFT", std::ios::binary);
  if (f.read(reinterpret_cast<char*>(chset), sizeof chset)) return;
  for (int g = 0; g < 256; ++g)
    std::memcpy(chset + 16 * g, plat_font8x16_builtin_glyph(static_cast<uint8_t>(g)), 16);
}

inline std::vector<uint8_t> snap() {
  const uint8_t* fb = plat_framebuffer();
  return std::vector<uint8_t>(fb, fb + SCREEN_W * SCREEN_H);
}

inline void restore(const std::vector<uint8_t>& s) {
  std::memcpy(plat_framebuffer(), s.data(), s.size());
}

inline int px(int x, int y) { return plat_get_pixel(x, y); }

// A screen where every pixel differs from its neighbours, so that any pixel put
// back in the wrong place shows.
inline void paint_pattern() {
  uint8_t* fb = plat_framebuffer();
  for (int y = 0; y < SCREEN_H; ++y)
    for (int x = 0; x < SCREEN_W; ++x) fb[y * SCREEN_W + x] = static_cast<uint8_t>((x * 7 + y * 3) % 16);
}

inline void clear_ring() {
  PlatKeyRing* r = plat_key_ring();
  r->head = r->tail = 30;
}

inline void feed(std::initializer_list<uint16_t> keys) {
  for (uint16_t k : keys) ASSERT_EQ(plat_key_put(k), 1) << "key ring full";
}

// Keys of a typed text (code page 437 bytes).
inline void feed_text(const std::string& s) {
  for (char c : s) ASSERT_EQ(plat_key_put(key_char(static_cast<uint8_t>(c))), 1);
}

// Cell (zl, sp) of the 16-pixel grid shows glyph g in fg over a plain bg.
inline bool cell_shows(int zl, int sp, unsigned char g, int fg, int bg) {
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 8; ++i) {
      const bool set = chset[16 * g + j] & (0x80 >> i);
      if (px(8 * sp + i, 16 * zl + j) != (set ? fg : bg)) return false;
    }
  return true;
}

// Every pixel of the rectangle has colour c.
inline bool area_is(int x1, int y1, int x2, int y2, int c) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (px(x, y) != c) return false;
  return true;
}

// Pixels of a and b that differ outside the rows y1..y2.
inline int diff_outside_rows(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int y1, int y2) {
  int n = 0;
  for (int y = 0; y < SCREEN_H; ++y) {
    if (y >= y1 && y <= y2) continue;
    for (int x = 0; x < SCREEN_W; ++x) n += a[size_t(y * SCREEN_W + x)] != b[size_t(y * SCREEN_W + x)];
  }
  return n;
}

// Catches the message row as it is shown during a message's pause: the first
// timer tick after arm() copies the pixels of cell row 29.
struct MessageCatcher {
  static inline std::vector<uint8_t> row;
  static inline bool armed = false;
  static void tick() {
    if (!armed) return;
    const uint8_t* fb = plat_framebuffer();
    row.assign(fb + 464 * SCREEN_W, fb + 480 * SCREEN_W);
    armed = false;
  }
  PlatTickFn previous;
  MessageCatcher() : previous(plat_tick_install(&MessageCatcher::tick)) {
    row.clear();
    armed = true;
  }
  ~MessageCatcher() {
    armed = false;
    plat_tick_install(previous);
  }
  MessageCatcher(const MessageCatcher&) = delete;
  MessageCatcher& operator=(const MessageCatcher&) = delete;

  // The caught row equals row 29 as drawn from `before` by draw().
  template <class Draw>
  static bool row_equals(const std::vector<uint8_t>& before, Draw draw) {
    const std::vector<uint8_t> now = snap();
    restore(before);
    draw();
    const uint8_t* fb = plat_framebuffer();
    const bool same = row.size() == 16u * SCREEN_W && std::memcmp(row.data(), fb + 464 * SCREEN_W, row.size()) == 0;
    restore(now);
    return same;
  }
};

// The row as pr_message shows str on a screen that looked like `before`.
inline bool caught_message(const std::vector<uint8_t>& before, const char* str) {
  return MessageCatcher::row_equals(before, [str] {
    wr_char(mldg_zl, 1, 219, color15, 70);
    wr_str(mldg_zl, 1, 79, color0, str);
  });
}

// Starts the platform once, then gives every test a white screen, an empty key
// ring and the screen font.
class ScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool started = false;
    if (!started) {
      plat_clock_init();
      plat_dos_init();
      started = true;
    }
  }
  void SetUp() override {
    plat_gfx_init();
    load_font();
    clear_ring();
    // A key wait tells the clock that the run is not stuck in its pauses.
    plat_key_put(0);
    plat_key_wait();
    plat_set_fill_style(FILL_SOLID, color15);
    plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
  }
};

// A scratch directory that is drive C: while the test runs.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(KORVANT_TEST_TMP) / "screen" /
           (std::string(info->test_suite_name()) + "." + info->name() + "." + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    plat_dos_init();
  }
  ~ScratchDir() {
    std::filesystem::current_path(old_);
    plat_dos_init();
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }
  void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream f(dir_ / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path dir_, old_;
};

// The mouse-to-key emulation installed on a reset mouse, with the contexts a test
// hands in; clicks give the keys they put into the ring.
class EmuTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    int buttons = 0;
    plat_mouse_reset(&buttons);
    init_emu();
    MAUS_FLAG = 0;
  }
  void TearDown() override {
    old_emu();
    MAUS_FLAG = 0;
  }
  // The keys the emulation put into the ring, in order.
  static std::vector<uint16_t> keys() {
    std::vector<uint16_t> out;
    while (plat_key_available()) out.push_back(plat_key_wait());
    return out;
  }
  static void click(int x, int y) {
    plat_mouse_button(0, true, x, y);
    plat_mouse_button(0, false, x, y);
  }
};

}  // namespace screen_test
