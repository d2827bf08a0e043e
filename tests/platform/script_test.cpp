// The key script: every item kind, when items are carried out, errors, and shots.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/internal.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/script.h"

namespace fs = std::filesystem;

namespace {

// The directory is named after the running suite and test, so tests do not overwrite each other's
// files. It needs a current test and so must be called from a fixture or test body.
fs::path test_dir() {
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::path(KORVANT_TEST_TMP) / "script" / (std::string(t->test_suite_name()) + "." + t->name());
  // Clearing first keeps results of an earlier run, such as an old picture, from satisfying a
  // check.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

class Script : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_dir();
    PlatKeyRing* r = plat_key_ring();
    // Equal head and tail leave the key ring empty, so a key left by an earlier test cannot be
    // read here.
    r->head = r->tail = 30;
    int b = 0;
    plat_mouse_reset(&b);
    ::unsetenv("KORVANT_SHOTS");
  }
  void TearDown() override { ::unsetenv("KORVANT_KEYS"); }

  // Makes text the key script and reads it.
  void load(const std::string& text) {
    const fs::path p = dir_ / "keys.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // plat_script_init reads it.
    std::ofstream(p, std::ios::binary) << text;
    ::setenv("KORVANT_KEYS", p.c_str(), 1);
    plat_script_init();
  }
  // Serves key waits until the script stops typing; the keys typed, one a wait.
  static std::vector<uint16_t> typed() {
    std::vector<uint16_t> keys;
    // The loop ends when serving yields no key, which here means a pending wait. A script that
    // simply ran out would end the whole program instead, so callers must finish their script with
    // a wait.
    while (plat_script_serve(WaitKind::key)) {
      EXPECT_EQ(plat_key_available(), 1);
      keys.push_back(plat_key_wait());
      EXPECT_EQ(plat_key_available(), 0) << "one key per key wait";
    }
    return keys;
  }
  // The keys of a script; a wait at the end keeps it from running out.
  std::vector<uint16_t> keys_of(const std::string& text) {
    // The leading line break closes the last item even if the text has none of its own.
    load(text + "\nwait 1\n");
    return typed();
  }

  fs::path dir_;
};

using Keys = std::vector<uint16_t>;

TEST_F(Script, EveryKeyItemGivesItsKeyWord) {
  struct Case {
    const char* line;
    Keys keys;
  };
  // Control letters carry their place in the alphabet plus a scan code (C-a is 1 with 30, C-z is
  // 26 with 44), while Alt keys have only an extended code. The digit row runs from 1 to 9 and
  // then 0, so A-9 gives 128 and A-0 gives 129. The last case has blanks and a carriage return
  // around the item, which must not become keys.
  const std::vector<Case> cases = {
      {"S", {key_char('S')}},
      {"j", {key_char('j')}},
      {"ö", {key_char(148)}},
      {"\"", {key_char('"')}},
      {"\"Ab 1\"", {key_char('A'), key_char('b'), key_char(' '), key_char('1')}},
      {"Enter", {key_char(13, 28)}},
      {"Esc", {key_char(27, 1)}},
      {"Tab", {key_char(9, 15)}},
      {"S-Tab", {key_ext(15)}},
      {"BS", {key_char(8, 14)}},
      {"Del", {key_ext(83)}},
      {"Ins", {key_ext(82)}},
      {"Home", {key_ext(71)}},
      {"End", {key_ext(79)}},
      {"PgUp", {key_ext(73)}},
      {"PgDn", {key_ext(81)}},
      {"Up", {key_ext(72)}},
      {"Down", {key_ext(80)}},
      {"Left", {key_ext(75)}},
      {"Right", {key_ext(77)}},
      {"F1", {key_ext(59)}},
      {"F10", {key_ext(68)}},
      {"A-p", {key_ext(25)}},
      {"A-X", {key_ext(45)}},
      {"A-z", {key_ext(44)}},
      {"A-y", {key_ext(21)}},
      {"A-1", {key_ext(120)}},
      {"A-9", {key_ext(128)}},
      {"A-0", {key_ext(129)}},
      {"C-a", {key_char(1, 30)}},
      {"C-z", {key_char(26, 44)}},
      {"key 65", {key_char('A')}},
      {"key 148", {key_char(148)}},
      {"ext 59", {key_ext(59)}},
      {"  Enter \r", {key_char(13, 28)}},
  };
  // Each case loads a script of its own, so one failing line does not shift the keys of the next.
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.line), c.keys) << c.line;
}

TEST_F(Script, TextKeepsEscapesAndTurnsUmlautsIntoCodePage437) {
  EXPECT_EQ(keys_of(R"("a\"b\\c")"), (Keys{'a', '"', 'b', '\\', 'c'}));
  // Each of these letters takes two bytes in UTF-8 but must come out as a single key with its code
  // page number, for example 132 for the first.
  EXPECT_EQ(keys_of("\"äöüÄÖÜßé\""), (Keys{132, 148, 129, 142, 153, 154, 225, 130}));
  // An empty text is valid and adds no item, so the closing wait is reached at once.
  EXPECT_EQ(keys_of("\"\""), Keys{});
}

TEST_F(Script, CommentsAndBlankLinesAreSkipped) {
  EXPECT_EQ(keys_of("# a comment\n\n   \nx\n#y\n\tz"), (Keys{'x', 'z'}));
}

TEST_F(Script, KeyAndMouseItemsWaitForAKeyWaitOtherItemsRunAtOnce) {
  load("printer busy\nwait 0\nx\nshot never\n");
  // A pause runs "printer" and "wait 0" but leaves the key unread.
  EXPECT_FALSE(plat_script_serve(WaitKind::pause));
  // The position counts finished items from 0: "printer" and "wait 0" are done, so 2 points at
  // "x".
  EXPECT_EQ(script_position(), 2);  // "wait" stops the serving
  EXPECT_FALSE(plat_script_serve(WaitKind::poll));
  // "shot never" could run at a poll, but items keep their order and it stays behind the unread
  // key.
  EXPECT_EQ(script_position(), 2);  // the key stays for a key wait
  EXPECT_EQ(plat_key_available(), 0);
  load("click 10 10\nx\n");
  EXPECT_FALSE(plat_script_serve(WaitKind::pause));
  // Loading again starts at position 0, and the click is still there because a pause does not
  // carry out mouse items.
  EXPECT_EQ(script_position(), 0);
  EXPECT_TRUE(plat_script_serve(WaitKind::key));  // the click typed nothing: on to "x"
  EXPECT_EQ(plat_key_wait(), key_char('x'));
  EXPECT_EQ(script_position(), 2);
}

TEST_F(Script, WaitHoldsTheScriptUntilItsTimeHasPassed) {
  load("wait 0.25\nx\n");
  // The exact comparisons below need a clock that does not move between these calls by itself.
  const int64_t start = plat_clock_us();
  EXPECT_FALSE(plat_script_serve(WaitKind::key));
  // 0.25 seconds are 250000 microseconds, added to the time at which the wait was served.
  EXPECT_EQ(plat_script_wait_until(), start + 250000);
  EXPECT_FALSE(plat_script_serve(WaitKind::key));
  EXPECT_EQ(plat_key_available(), 0);
  clock_advance_to(start + 249999);
  // One microsecond early still holds the script. Serving again must not start the wait afresh, or
  // the step to 250000 below would not release it.
  EXPECT_FALSE(plat_script_serve(WaitKind::key));
  clock_advance_to(start + 250000);
  // Zero means that no wait is pending any more.
  EXPECT_EQ(plat_script_wait_until(), 0);
  EXPECT_TRUE(plat_script_serve(WaitKind::key));
  EXPECT_EQ(plat_key_wait(), key_char('x'));
}

struct MouseCall {
  int mask, buttons, x, y;
  // The comparison lets whole vectors of calls be checked at once, including their order and
  // number.
  bool operator==(const MouseCall&) const = default;
};
// The handler is a plain function without a context argument, so its calls are collected in a
// global that the test must clear first.
std::vector<MouseCall> g_mouse_calls;
// A handler that types Enter for a left press, like the menus' emulation.
void typing_handler(int mask, int buttons, int x, int y) {
  g_mouse_calls.push_back({mask, buttons, x, y});
  if (mask & MEV_LEFT_DOWN) plat_key_put(key_char(13, 28));
}

TEST_F(Script, MouseItemsGoToTheMouseAndEndTheWaitOnlyWhenTheyTypeAKey) {
  g_mouse_calls.clear();
  plat_mouse_ratio(8, 8);
  plat_mouse_swap(0x1F, typing_handler, nullptr, nullptr);
  // With the ratio of 8 to 8, "move 8 -8" shifts the pointer from 100,50 to 108,42, one pixel per
  // unit.
  load("moveto 100 50\nmove 8 -8\nrclick 3 4\nrelease 5 6\nq\nclick 96 224\npress 7 8\nwait 1\n");
  // The first four items type nothing, so one key wait runs through them to "q". The two Enters
  // come from the handler, one for the press inside "click" and one for "press".
  EXPECT_EQ(typed(), (Keys{key_char('q'), key_char(13, 28), key_char(13, 28)}));
  // "click" and "rclick" report a press and a release at the same place. "press" and "release"
  // report just their half, and "release" does so even with no button down.
  const std::vector<MouseCall> want = {
      {MEV_MOVE, 0, 100, 50},       {MEV_MOVE, 0, 108, 42},      {MEV_RIGHT_DOWN, 2, 3, 4},
      {MEV_RIGHT_UP, 0, 3, 4},      {MEV_LEFT_UP, 0, 5, 6},      {MEV_LEFT_DOWN, 1, 96, 224},
      {MEV_LEFT_UP, 0, 96, 224},    {MEV_LEFT_DOWN, 1, 7, 8},
  };
  EXPECT_EQ(g_mouse_calls, want);
  // The handler is taken out again so that mouse events of later tests do not reach it.
  plat_mouse_swap(0, nullptr, nullptr, nullptr);
}

TEST_F(Script, PositionHandedToAChildSkipsWhatTheParentTyped) {
  load("\"ab\"\nEnter\nc\nwait 1\n");
  // A quoted text counts one item per character, so "ab" fills positions 0 and 1 and Enter is at
  // 2.
  script_set_position(2);
  EXPECT_EQ(typed(), (Keys{key_char(13, 28), key_char('c')}));
  // Five items in all: a, b, Enter, c and the wait, which counts as done once it has been served.
  EXPECT_EQ(script_position(), 5);
  script_set_position(1000);  // beyond the end: the script is done
  EXPECT_EQ(script_position(), 5);
}

TEST_F(Script, RunningOutAtAKeyWaitEndsTheProgramWith99) {
  load("x\n");
  EXPECT_TRUE(plat_script_serve(WaitKind::key));
  EXPECT_EQ(plat_key_wait(), key_char('x'));
  EXPECT_FALSE(plat_script_serve(WaitKind::pause));  // a pause just goes on
  // The exit happens in the child process of the death test, so this process goes on.
  EXPECT_EXIT(plat_script_serve(WaitKind::key), ::testing::ExitedWithCode(99), "");
}

TEST_F(Script, BadLinesStopTheProgramNamingTheLine) {
  const std::vector<std::string> bad = {
      "\"no end", "\"bad \\q escape\"", "\"a\"b\"", "F11",      "F0",        "key 0",
      "key 256",  "ext x",              "wait",     "wait -1",  "wait 1.",   "wait 1s",
      "click 1",  "move 1 2 3",         "moveto a b", "printer jammed", "shot a/b", "A-!",
      "C-1",      "Enterr",             "ab",       "\"\x80\"", "\"☺\"",
  };
  for (const std::string& line : bad) {
    const fs::path p = dir_ / "bad.txt";
    std::ofstream(p, std::ios::binary) << "# header\n\nx\n" << line << "\ny\n";
    ::setenv("KORVANT_KEYS", p.c_str(), 1);
    // Reading the script must fail before any item is carried out: the expected exit comes from
    // plat_script_init itself, with code 2 and the line number on stderr.
    EXPECT_EXIT(plat_script_init(), ::testing::ExitedWithCode(2), "Zeile 4: .*'") << line;
  }
  ::setenv("KORVANT_KEYS", (dir_ / "missing.txt").c_str(), 1);
  EXPECT_EXIT(plat_script_init(), ::testing::ExitedWithCode(2), "missing.txt");
}

// The bytes of a file.
std::string bytes_of(const fs::path& p) {
  // A file that cannot be opened yields an empty string, which callers must check before they
  // index into it.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Offset of a PNG chunk's data; npos when the chunk is missing.
size_t chunk(const std::string& png, const char* type, uint32_t* length) {
  // The first chunk follows the 8 bytes of the PNG signature.
  size_t at = 8;
  while (at + 8 <= png.size()) {
    // The step through uint8_t prevents sign extension: a byte 0xAA would otherwise become
    // 0xFFFFFFAA where char is signed, and spoil the length.
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(png[i])); };
    const uint32_t len = b(at) << 24 | b(at + 1) << 16 | b(at + 2) << 8 | b(at + 3);
    if (png.compare(at + 4, 4, type) == 0) {
      *length = len;
      return at + 8;
    }
    // Besides its data a chunk has 4 bytes each of length, type and checksum. IHDR with 13 data
    // bytes at offset 8 therefore leads to 33.
    at += 12 + len;
  }
  return std::string::npos;
}

// The colour of pixel (x, y) of a PNG as 0xRRGGBB.
uint32_t png_rgb(const fs::path& p, int x, int y, int* w, int* h) {
  png_image img;
  // libpng's simplified interface demands a zeroed structure with the version set before reading
  // begins.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  // The failure value has bits above the 24 colour bits, so it can never equal a real colour.
  // Width and height stay untouched in this case.
  if (!png_image_begin_read_from_file(&img, p.c_str())) return 0xFFFFFFFF;
  // The format must be set before PNG_IMAGE_SIZE, which depends on it. It makes libpng turn
  // palette indices into three bytes per pixel.
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(img));
  const bool ok = png_image_finish_read(&img, nullptr, px.data(), 0, nullptr) != 0;
  *w = static_cast<int>(img.width);
  *h = static_cast<int>(img.height);
  png_image_free(&img);
  if (!ok) return 0xFFFFFFFF;
  // Rows are packed without padding: pixel (3, 2) of a picture 640 wide starts at (2 * 640 + 3) *
  // 3 = 3849.
  const size_t i = (static_cast<size_t>(y) * img.width + static_cast<size_t>(x)) * 3;
  return uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2];
}

TEST_F(Script, ShotWritesAnIndexedPictureAndTheTextIntoANewDirectory) {
  // Neither directory level exists yet, so taking the shot has to create both.
  const fs::path shots = dir_ / "new" / "shots";
  ::setenv("KORVANT_SHOTS", shots.c_str(), 1);
  plat_gfx_init();
  plat_put_pixel(3, 2, 4);
  plat_put_pixel(639, 479, 14);
  load("shot first\nwait 1\n");
  EXPECT_FALSE(plat_script_serve(WaitKind::poll));

  const std::string png = bytes_of(shots / "first.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  uint32_t len = 0;
  const size_t ihdr = chunk(png, "IHDR", &len);
  ASSERT_NE(ihdr, std::string::npos);
  // In IHDR the width and height take 8 bytes and the bit depth one, so the colour type is at
  // offset 9.
  EXPECT_EQ(static_cast<uint8_t>(png[ihdr + 9]), 3);  // colour type: palette indices
  const size_t plte = chunk(png, "PLTE", &len);
  ASSERT_NE(plte, std::string::npos);
  ASSERT_EQ(len, 48u);  // the 16 VGA colours, in index order
  // The length is given because the bytes contain zeros, at which a plain literal would end.
  EXPECT_EQ(png.substr(plte, 6), std::string("\0\0\0\0\0\xAA", 6));
  // Colour 6 is AA 55 00; its final zero is appended separately for the same reason.
  EXPECT_EQ(png.substr(plte + 6 * 3, 3), "\xAA\x55" + std::string(1, '\0'));
  EXPECT_EQ(png.substr(plte + 15 * 3, 3), "\xFF\xFF\xFF");
  int w = 0, h = 0;
  EXPECT_EQ(png_rgb(shots / "first.png", 3, 2, &w, &h), 0xAA0000u);
  EXPECT_EQ(png_rgb(shots / "first.png", 639, 479, &w, &h), 0xFFFF55u);
  EXPECT_EQ(png_rgb(shots / "first.png", 0, 0, &w, &h), 0x000000u);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_NE(bytes_of(shots / "first.txt").find("--- 8x8"), std::string::npos);
}

TEST_F(Script, TextModeShotIsTheTextScreen) {
  const fs::path shots = dir_ / "shots";
  ::setenv("KORVANT_SHOTS", shots.c_str(), 1);
  plat_text_mode(true);
  PlatTextCell* t = plat_text_buffer();
  // In the attribute 0x1E the low digit is the foreground, 14, and the high digit the background,
  // 1, which is the blue expected below.
  t[0] = PlatTextCell{'H', 0x1E};
  t[1] = PlatTextCell{'i', 0x1E};
  plat_text_changed();
  plat_shot("text");
  // Graphics mode is restored for the tests that follow.
  plat_text_mode(false);
  int w = 0, h = 0;
  EXPECT_EQ(png_rgb(shots / "text.png", 639, 399, &w, &h), 0x000000u);  // blank: black background
  EXPECT_EQ(w, 640);
  // 80 by 25 cells of 8 by 16 pixels give 640 by 400, not the 480 rows of graphics mode.
  EXPECT_EQ(h, 400);
  EXPECT_EQ(png_rgb(shots / "text.png", 0, 0, &w, &h), 0x0000AAu);  // top row of 'H' is background
  EXPECT_EQ(bytes_of(shots / "text.txt").substr(0, 2), "Hi");
}

}  // namespace
