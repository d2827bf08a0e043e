// The start menu in process: its key reading, the mouse emulation of the start
// screen through the mouse driver, the button drawing, the icon placement and the
// start directory.
#include "start/qubstart.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace {

using namespace qubstart;
using Keys = std::vector<uint16_t>;

// The platform started once; each test gets an empty key ring and a black screen.
class Qubstart : public ::testing::Test {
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
    PlatKeyRing* r = plat_key_ring();
    r->head = r->tail = 30;
    index_flag = -1;
  }
  void TearDown() override {
    int m = 0;
    PlatMouseHandler fn = nullptr;
    plat_mouse_swap(0, nullptr, &m, &fn);  // write_screen installed the start menu's handler
  }
  static Keys keys() {
    Keys out;
    while (plat_key_available()) out.push_back(plat_key_wait());
    return out;
  }
  static int px(int x, int y) { return plat_get_pixel(x, y); }
};

TEST_F(Qubstart, InCharGivesZeroOnlyForEnterEscAndExtendedKeys) {
  struct Case {
    uint16_t key;
    int result, code;
  } cases[] = {
      {key_char(13, 28), 0, 13},  {key_char(27, 1), 0, 27},   {key_ext(59), 0, 59},
      {key_ext(120), 0, 120},     {key_char(8, 14), 1, 8},    {key_char(9, 15), 1, 9},
      {key_char('a', 30), 1, 97}, {key_char(0x94), 1, 148},   {key_char('B', 48), 1, 'B'},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(plat_key_put(c.key), 1);
    int code = -1;
    EXPECT_EQ(InChar(&code), c.result) << std::hex << c.key;
    EXPECT_EQ(code, c.code) << std::hex << c.key;
  }
}

// The emulation as the start screen installs it, fed through the mouse driver.
class StartEmu : public Qubstart {
 protected:
  void SetUp() override {
    Qubstart::SetUp();
    write_screen();
  }
  static void press(int x, int y) { plat_mouse_button(0, true, x, y); }
  static void release(int x, int y) { plat_mouse_button(0, false, x, y); }
};

TEST_F(StartEmu, PressInsideAButtonSendsItsScanCode) {
  struct Case {
    int x, y, knopf;  // knopf -1: outside every button
  } cases[] = {
      {90, 120, 0}, {60, 100, 0}, {180, 145, 0},  // left edge, shared edge: the upper button
      {90, 146, 1}, {120, 210, 1}, {90, 211, 2}, {90, 275, 2}, {90, 276, 3}, {180, 340, 3},
      {59, 120, -1}, {181, 200, -1}, {90, 341, -1}, {400, 200, -1},
  };
  for (const Case& c : cases) {
    index_flag = -1;
    press(c.x, c.y);
    if (c.knopf < 0) {
      EXPECT_EQ(keys(), Keys{}) << c.x << "," << c.y;
      EXPECT_EQ(index_flag, -1);
    } else {
      EXPECT_EQ(keys(), Keys{key_ext(static_cast<uint8_t>(120 + c.knopf))}) << c.x << "," << c.y;
      EXPECT_EQ(index_flag, c.knopf) << c.x << "," << c.y;
    }
    release(400, 200);  // outside: no key
    EXPECT_EQ(keys(), Keys{});
  }
}

TEST_F(StartEmu, ReleaseOverAButtonSendsThatButtonsKey) {
  const char taste[] = {'h', 'k', 'i', 'b'};
  for (int pressed = 0; pressed < 4; ++pressed)
    for (int released = 0; released < 4; ++released) {
      press(90, knopf_v[size_t(pressed)].ozl + 20);
      (void)keys();
      release(90, knopf_v[size_t(released)].ozl + 20);
      EXPECT_EQ(keys(), Keys{key_char(static_cast<uint8_t>(taste[released]))}) << pressed << "->" << released;
      EXPECT_EQ(index_flag, -1);
    }
}

TEST_F(StartEmu, SlidingOffTheHeldButtonSendsItsKeyOnce) {
  press(100, 170);  // Mirkado2
  (void)keys();
  plat_mouse_moveto(170, 150);  // still inside
  plat_mouse_motion(4, 4);
  plat_mouse_moveto(60, 210);  // its lower edge, shared with the import button, is its own too
  EXPECT_EQ(keys(), Keys{});
  EXPECT_EQ(index_flag, 1);
  plat_mouse_moveto(100, 230);  // onto the import button: leaves Mirkado2
  EXPECT_EQ(keys(), Keys{key_char('k')});
  EXPECT_EQ(index_flag, -1);
  plat_mouse_moveto(400, 230);  // nothing held any more
  release(400, 230);
  EXPECT_EQ(keys(), Keys{});
}

TEST_F(StartEmu, MovementWithoutAHeldButtonAndTheRightButtonSendNothing) {
  plat_mouse_moveto(90, 120);
  plat_mouse_moveto(90, 300);
  plat_mouse_button(1, true, 90, 120);
  plat_mouse_button(1, false, 90, 120);
  plat_mouse_moveto(400, 120);
  EXPECT_EQ(keys(), Keys{});
  EXPECT_EQ(index_flag, -1);
}

TEST_F(StartEmu, PointerStartsOverHauptprogrammWithinItsRange) {
  int b = 0, x = 0, y = 0;
  plat_mouse_pos(&b, &x, &y);
  EXPECT_EQ(x, 90);
  EXPECT_EQ(y, 120);
  EXPECT_TRUE(plat_mouse_visible());
  plat_mouse_put(700, 0);
  plat_mouse_pos(&b, &x, &y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 100);
  plat_mouse_put(0, 479);
  plat_mouse_pos(&b, &x, &y);
  EXPECT_EQ(y, 380);
}

TEST_F(Qubstart, StartScreenColours) {
  write_screen();
  struct Probe {
    int x, y, color;
  } probes[] = {
      {0, 0, 4},     {639, 479, 4}, {220, 460, 4},              // red ground
      {100, 400, 12}, {400, 300, 12},                          // light red panels
      {40, 300, 15}, {200, 300, 15}, {600, 300, 15}, {400, 440, 15},  // panel outlines
      {52, 28, 15},  {225, 300, 15}, {625, 300, 15}, {400, 15, 15},   // 3-D depth 25, with top
      {60, 80, 0},   {180, 340, 0},  {120, 145, 0},             // button outlines
      {150, 120, 7},                                           // a button face
  };
  for (const Probe& p : probes) EXPECT_EQ(px(p.x, p.y), p.color) << p.x << "," << p.y;
  // The title and the version line in black on the right panel.
  auto black_in = [](int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += plat_get_pixel(x, y) == 0;
    return n;
  };
  EXPECT_GT(black_in(242, 80, 600, 130), 200);
  EXPECT_GT(black_in(250, 160, 600, 180), 50);
  EXPECT_EQ(black_in(242, 200, 590, 430), 0);
}

TEST_F(Qubstart, RaisedAndPressedButtonEdges) {
  const Knopf& k = knopf_v[0];  // 60, 80, 180, 145, hotkey at 1
  struct Probe {
    int x, y, up, down;  // -1: covered by the caption in that state, not probed
  } probes[] = {
      {60, 100, 0, 8},    {61, 100, 15, 8},  {62, 100, 15, 7},   // left edge
      {100, 80, 0, 0},    {100, 81, 15, 8},  {100, 82, 15, 7},   // top edge
      {100, 143, 8, 7},   {100, 144, 8, 7},  {100, 145, 0, 0},   // bottom edge
      {178, 100, 8, 7},   {179, 100, 8, 7},  {180, 100, 0, 8},   // right edge
      {180, 145, 0, 0},   {120, 120, 7, 7},
      {70, 136, 0, 7},    {77, 136, 0, 7},   {78, 136, 7, 7},   {69, 136, 7, 7},  // raised underline
      {72, 130, -1, 0},   {79, 130, -1, 0},  {80, 130, -1, 7},  {71, 130, -1, 7},  // pressed underline
  };
  ButtonUp(k.lsp, k.ozl, k.rsp, k.uzl, k.text, k.icon_nr, k.u_bstabe);
  for (const Probe& p : probes) {
    if (p.up >= 0) {
      EXPECT_EQ(px(p.x, p.y), p.up) << "raised " << p.x << "," << p.y;
    }
  }
  ButtonDown(k.lsp, k.ozl, k.rsp, k.uzl, k.text, k.icon_nr, k.u_bstabe);
  for (const Probe& p : probes) EXPECT_EQ(px(p.x, p.y), p.down) << "pressed " << p.x << "," << p.y;
}

TEST_F(Qubstart, HotkeyUnderlineFollowsItsPosition) {
  const Knopf& k = knopf_v[2];  // "Daten -Import", 60, 210: "I" is the 8th letter
  ButtonUp(k.lsp, k.ozl, k.rsp, k.uzl, k.text, k.icon_nr, k.u_bstabe);
  for (int x = 126; x <= 133; ++x) EXPECT_EQ(px(x, 266), 0) << x;
  EXPECT_EQ(px(125, 266), 7);
  EXPECT_EQ(px(134, 266), 7);
}

// An icon store of test images: icon n filled with colour n+1, its top-left pixel 14.
class IconStore : public Qubstart {
 protected:
  void SetUp() override {
    Qubstart::SetUp();
    saved_ptr_ = icon_ptr;
    saved_bytes_ = icon_bytes;
    icon_bytes = plat_image_size(0, 0, 31, 31);
    store_.assign(static_cast<size_t>(anz_icons) * icon_bytes, 0);
    icon_ptr = store_.data();
  }
  void TearDown() override {
    icon_ptr = saved_ptr_;
    icon_bytes = saved_bytes_;
    Qubstart::TearDown();
  }
  void fill(int n) {
    uint8_t* p = icon_ptr + static_cast<size_t>(n) * icon_bytes;
    p[0] = 32;
    p[2] = 32;
    std::memset(p + 4, n + 1, 32 * 32);
    p[4] = 14;
  }
  std::vector<uint8_t> store_;
  uint8_t* saved_ptr_ = nullptr;
  uint32_t saved_bytes_ = 0;
};

TEST_F(IconStore, IconHangsFromItsTopRow) {
  fill(3);
  write_icon(100, 200, 3);
  EXPECT_EQ(px(200, 100), 14);
  EXPECT_EQ(px(231, 131), 4);
  EXPECT_EQ(px(200, 99), 0);
  EXPECT_EQ(px(232, 131), 0);
  EXPECT_EQ(px(231, 132), 0);
}

TEST_F(IconStore, ButtonsShowTheirIconAtTheUpperLeft) {
  for (int n = 0; n < anz_icons; ++n) fill(n);
  write_screen();
  for (const Knopf& k : knopf_v) {
    EXPECT_EQ(px(k.lsp + 10, k.ozl + 5), 14) << k.text;
    EXPECT_EQ(px(k.lsp + 41, k.ozl + 36), k.icon_nr + 1) << k.text;
    EXPECT_EQ(px(k.lsp + 42, k.ozl + 36), 7) << k.text;
  }
  // Icon 3 (colour 4) belongs to no button.
  int shown3 = 0;
  for (int y = 80; y <= 340; ++y)
    for (int x = 60; x <= 180; ++x) shown3 += px(x, y) == 4;
  EXPECT_EQ(shown3, 0);
}

TEST_F(IconStore, EmptySlotsAndBadNumbersDrawNothing) {
  write_icon(100, 200, 1);   // slot never filled
  write_icon(100, 200, -1);
  write_icon(100, 200, 5);
  for (int y = 100; y < 132; ++y)
    for (int x = 200; x < 232; ++x) ASSERT_EQ(px(x, y), 0) << x << "," << y;
}

// A scratch directory that is drive C: while the test runs.
class ScratchDrive : public IconStore {
 protected:
  void SetUp() override {
    IconStore::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(KORVANT_TEST_TMP) / "start" / info->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "daten");
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    plat_dos_init();
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    plat_dos_init();
    IconStore::TearDown();
  }
  std::filesystem::path dir_, old_;
};

TEST_F(ScratchDrive, StartDirectoryIsDriveAndCurrentDirectory) {
  first_dat_dir();
  EXPECT_STREQ(pfad_name, "C:\\");
  ASSERT_EQ(plat_chdir("daten"), 0);
  first_dat_dir();
  EXPECT_STREQ(pfad_name, "C:\\DATEN");
}

TEST_F(ScratchDrive, IconFileLoadsWhatItHolds) {
  EXPECT_EQ(load_icons("icon3"), 0);  // missing
  // A file with only the first icon: the others stay empty.
  std::vector<uint8_t> one(icon_bytes, 0);
  one[0] = 32;
  one[2] = 32;
  std::memset(one.data() + 4, 9, 32 * 32);
  std::ofstream(dir_ / "icon3", std::ios::binary)
      .write(reinterpret_cast<const char*>(one.data()), static_cast<std::streamsize>(one.size()));
  EXPECT_EQ(load_icons("icon3"), 1);
  write_icon(0, 0, 0);
  write_icon(0, 100, 1);
  EXPECT_EQ(px(31, 31), 9);
  EXPECT_EQ(px(100, 0), 0);
}

}  // namespace
