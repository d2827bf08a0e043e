// Start-up: init's sequence with the font, buffers, windows and texts; the fatal
// failures; the icon file.
#include "screen/startup.h"

#include "screen/windows.h"

#include <algorithm>
#include "screen_fixture.h"

namespace {

using namespace screen_test;

// A window-text file with N = 0: tables only, text 2 framed.
std::vector<uint8_t> minimal_windat() {
  std::vector<uint8_t> bytes(16802, 0);
  bytes[16202 + 2] = 0;                  // line count of text 2: 0
  bytes[16322 + 2] = 4;                  // frame top of text 2
  bytes[16442 + 2] = 9;                  // frame bottom
  bytes[16562 + 2] = 10;                 // frame left
  bytes[16682 + 2] = 30;                 // frame right
  return bytes;
}

std::vector<uint8_t> font_file(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
  return bytes;
}

int ticks_installed = 0;
int windows_declared_after_tick = 0;
uint8_t* buffer_a = nullptr;
uint8_t* buffer_b = nullptr;

void install_tick() { ++ticks_installed; }
void remove_tick() {}
void declare_windows() {
  windows_declared_after_tick = ticks_installed;
  VGR(10, 27, 0, 79, 3, -1);
  VGR(2, 12, 8, 75, 3, 0);
}

class Startup : public ScreenTest {};

TEST_F(Startup, InitLoadsFontBuffersWindowsAndTexts) {
  ScratchDir dir("init");
  const auto font = font_file(4096 + 100);  // longer than a font: the rest is ignored
  dir.write("SSATZ17.SFT", font);
  dir.write("WINDAT.WD1", minimal_windat());
  const InitBuffer buffers[] = {{&buffer_a, 24000}, {&buffer_b, 2000}};
  const InitConfig cfg{install_tick, remove_tick, buffers, declare_windows, "WINDAT.WD1"};
  F_Nr = 1;
  init(cfg);

  EXPECT_EQ(ticks_installed, 1);
  EXPECT_EQ(windows_declared_after_tick, 1);
  EXPECT_EQ(prg_end_tick_restore, &remove_tick);
  EXPECT_EQ(std::memcmp(chset, font.data(), 4096), 0);
  ASSERT_NE(buffer_a, nullptr);
  ASSERT_NE(buffer_b, nullptr);
  EXPECT_EQ(std::count(buffer_a, buffer_a + 24000, ' '), 24000);
  EXPECT_EQ(std::count(buffer_b, buffer_b + 2000, ' '), 2000);
  for (uint8_t* p : {bspptr, bspptr2, scr_v, scr_v0, hlptxtptr}) EXPECT_NE(p, nullptr);
  EXPECT_EQ(icon_bytes, plat_image_size(0, 0, 31, 31));
  EXPECT_EQ(F_Nr, 3);
  EXPECT_EQ(struct1[1].RSpalte, 75);
  for (int slot : actfnr_v) EXPECT_EQ(slot, -1);
  EXPECT_EQ(bs_bytes, plat_image_size(0, 0, 639, 15));
  EXPECT_EQ(ges_bs_bytes, 30 * bs_bytes);
  EXPECT_EQ(r_anfzl[1], 4);
  EXPECT_EQ(r_endsp[1], 30);
  prg_end_tick_restore = nullptr;
  load_font();
}

// The fatal start-up failures end the program through the program-end sequence.
TEST_F(Startup, MissingFontOrTextFileEndsTheProgram) {
  const InitConfig cfg{nullptr, nullptr, {}, nullptr, "WINDAT.WD1"};
  {
    ScratchDir dir("nofont");
    dir.write("WINDAT.WD1", minimal_windat());
    EXPECT_EXIT(init(cfg), testing::ExitedWithCode(0), "");
  }
  {
    ScratchDir dir("shortfont");
    dir.write("SSATZ17.SFT", font_file(4000));
    dir.write("WINDAT.WD1", minimal_windat());
    EXPECT_EXIT(init(cfg), testing::ExitedWithCode(0), "");
  }
  {
    ScratchDir dir("nowindat");
    dir.write("SSATZ17.SFT", font_file(4096));
    EXPECT_EXIT(init(cfg), testing::ExitedWithCode(0), "");
  }
}

TEST_F(Startup, IconsComeFromTheIconFile) {
  anz_icons = 2;
  h_memory();
  ASSERT_NE(icon_ptr, nullptr);
  ScratchDir dir("icons");
  EXPECT_EQ(load_all_icons("icon1"), 0);  // not there

  // One icon and a half: the file is read as far as it goes.
  std::vector<uint8_t> bytes(icon_bytes + icon_bytes / 2, 0);
  bytes[0] = 32;
  bytes[2] = 32;
  for (uint32_t i = 0; i < 32 * 32; ++i) bytes[4 + i] = static_cast<uint8_t>(i % 16);
  dir.write("ICON1", bytes);
  EXPECT_EQ(load_all_icons("icon1"), 1);
  EXPECT_EQ(std::memcmp(icon_ptr, bytes.data(), icon_bytes), 0);
  write_icon(100, 200, 0);
  EXPECT_EQ(px(200, 69), 0);
  EXPECT_EQ(px(201, 69), 1);
  EXPECT_EQ(px(200, 70), 0);
}

}  // namespace
