// Mouse-to-key emulation: movement thresholds, clicks in the context rectangles,
// the queue insertion, and the handler swap.
#include "screen/mouse_emu.h"

#include "platform/mouse.h"
#include "screen/list_chooser.h"
#include "screen_fixture.h"
#include "tests/common/schirm_konfig.h"

namespace {

using namespace screen_test;

// Every test starts with one context, number 4, tied to the file chooser's rectangles; other
// numbers have no table, so they show what the emulation does without one. The table is static, so
// it stays valid after SetUp returns and the captureless lambda can name it.
class MouseEmu : public EmuTest {
 protected:
  void SetUp() override {
    EmuTest::SetUp();
    static const emu_context datei[] = {{4, emu_datei_rects}};
    test_schirm::konfig([](SchirmKonfig& k) { k.maus = datei; });
  }
};

using Keys = std::vector<uint16_t>;

TEST_F(MouseEmu, PutkeyAppendsAndWrapsTheRing) {
  PlatKeyRing* r = plat_key_ring();
  // Head and tail are byte offsets from 30 to 60 in steps of 2, so offset 60 is word (60 - 30) / 2
  // = 15. Equal offsets mean an empty ring.
  r->head = r->tail = 60;  // the last word of the ring
  putkey(key_char('a'));
  EXPECT_EQ(r->words[15], key_char('a'));
  // After the last word the tail goes back to 30, not on to 62.
  EXPECT_EQ(r->tail, 30);
  putkey(key_char('b'));
  EXPECT_EQ(r->words[0], key_char('b'));
  EXPECT_EQ(r->tail, 32);
  EXPECT_EQ(keys(), (Keys{key_char('a'), key_char('b')}));
}

TEST_F(MouseEmu, ClickWithAFullQueueIsDroppedAndLeavesTheQueueAlone) {
  // Fifteen keys, 'a' to 'o', fill the 16-word ring: one word stays free, since a tail that caught
  // up with the head would read as empty.
  for (int i = 0; i < 15; ++i) feed({key_char(static_cast<uint8_t>('a' + i))});
  const PlatKeyRing full = *plat_key_ring();
  MAUS_FLAG = 4;
  click(50, 215);  // Tab button
  const PlatKeyRing* now = plat_key_ring();
  EXPECT_EQ(now->head, full.head);
  EXPECT_EQ(now->tail, full.tail);
  // Comparing all the words also catches a key written into the free word without moving the tail.
  // This has to come before keys(), which empties the ring.
  EXPECT_EQ(std::memcmp(now->words, full.words, sizeof full.words), 0);
  const Keys got = keys();
  ASSERT_EQ(got.size(), 15u);
  EXPECT_EQ(got.back(), key_char('o'));
}

struct MoveCase {
  int context, dx, dy;
  Keys expect;
};

TEST_F(MouseEmu, MovementBecomesCursorKeysBeyondTheThresholds) {
  // The pairs 6/7 across and 4/5 down sit on either side of each threshold: a move of 6 gives
  // nothing, 7 gives a key.
  const MoveCase cases[] = {
      {2, 6, 4, {}},                 // small movement: nothing
      {2, -6, -4, {}},
      {2, 7, 0, {key_ext(77)}},      // right
      {2, -7, 0, {key_ext(75)}},     // left
      {2, 0, 5, {key_ext(80)}},      // down
      {2, 0, -5, {key_ext(72)}},     // up
      {2, 7, 5, {key_ext(77)}},      // diagonal: only the horizontal key
      {2, -9, -9, {key_ext(75)}},
      {2, 3, 5, {key_ext(80)}},      // horizontal below its threshold: vertical key
      {3, 9, 0, {}},                 // vertical menu: horizontal movement ignored
      {3, 9, 5, {key_ext(80)}},
      {3, 0, -5, {key_ext(72)}},
      {4, 20, 20, {}},               // contexts with rectangles: movement does nothing
      {7, 20, 20, {}},
      {0, 20, 20, {}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "context " << c.context << " move " << c.dx << "," << c.dy);
    int dx = 0, dy = 0;
    plat_mouse_delta(&dx, &dy);  // no mickeys left from before
    plat_mouse_put(320, 240);
    // The context must be set before the motion, because it decides which keys the movement may
    // become.
    MAUS_FLAG = c.context;
    plat_mouse_motion(c.dx, c.dy);
    EXPECT_EQ(keys(), c.expect);
  }
}

struct ClickCase {
  const char* name;
  int context, x, y;
  Keys expect;
};

TEST_F(MouseEmu, LeftClicksSendTheKeyOfTheirRectangle) {
  const ClickCase cases[] = {
      {"menu: Enter", 2, 300, 300, {key_char(13)}},
      {"vertical menu: Enter", 3, 10, 10, {key_char(13)}},
      {"no emulation", 0, 50, 215, {}},
      {"chooser Tab at its right edge", 4, 96, 224, {key_char(9)}},
      {"chooser one pixel right of Tab", 4, 97, 224, {}},
      {"chooser Shift-Tab", 4, 236, 210, {key_ext(15)}},
      {"chooser Esc", 4, 140, 320, {key_char(27)}},
      {"chooser Enter", 4, 40, 306, {key_char(13)}},
      {"chooser between rows", 4, 60, 230, {}},
      {"context without rectangles", 9, 16, 38, {}},
      {"context the program did not hand in", 7, 16, 38, {}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    MAUS_FLAG = c.context;
    click(c.x, c.y);
    EXPECT_EQ(keys(), c.expect);
    // The position is checked in every case, so it must be recorded even where the click sends no
    // key, as in context 0.
    EXPECT_EQ(mx, c.x);
    EXPECT_EQ(my, c.y);
  }
}

TEST_F(MouseEmu, RightButtonAndBothButtonsSendNothing) {
  // In contexts 2 and 3 a left click sends Enter anywhere, so an empty ring here is due to the
  // button, not to a missed rectangle.
  for (int context : {2, 3, 4, 7}) {
    SCOPED_TRACE(context);
    MAUS_FLAG = context;
    plat_mouse_button(1, true, 50, 215);  // right click on the Tab button
    plat_mouse_button(1, false, 50, 215);
    EXPECT_EQ(keys(), Keys{});
    plat_mouse_button(1, true, 16, 38);   // left pressed while the right is held
    plat_mouse_button(0, true, 16, 38);
    // Both buttons are down at this point. The left one is then released first, while the right is
    // still held, and that must not count as a left click.
    EXPECT_EQ(bt, 3);
    plat_mouse_button(0, false, 16, 38);
    plat_mouse_button(1, false, 16, 38);
    EXPECT_EQ(keys(), Keys{});
  }
}

TEST_F(MouseEmu, AProgramCanHandInItsOwnTables) {
  static constexpr emu_rect own[] = {{0, 10, 0, 10, key_ext(61)}};
  static constexpr emu_context contexts[] = {{8, own}};
  test_schirm::konfig([](SchirmKonfig& k) { k.maus = contexts; });
  MAUS_FLAG = 8;
  click(5, 5);
  EXPECT_EQ(keys(), Keys{key_ext(61)});
  MAUS_FLAG = 4;  // the tables before are no longer consulted
  click(50, 215);
  EXPECT_EQ(keys(), Keys{});
}

// Its address is all the test needs, to recognise the handler when it is read back.
void other_handler(int, int, int, int) {}

TEST_F(MouseEmu, OldEmuReinstallsThePreviousHandler) {
  old_emu();  // the fixture's emulation out again
  int m = 0;
  PlatMouseHandler fn = nullptr;
  // This handler and its mask are what init_emu() finds installed and old_emu() has to put back.
  plat_mouse_swap(MEV_LEFT_UP, other_handler, &m, &fn);
  init_emu();
  old_emu();
  // Swapping in nothing hands back the installed mask and handler through m and fn, overwriting
  // the values from the first swap.
  plat_mouse_swap(0, nullptr, &m, &fn);
  EXPECT_EQ(fn, &other_handler);
  EXPECT_EQ(m, MEV_LEFT_UP);
  init_emu();  // for the fixture's TearDown
}

}  // namespace
