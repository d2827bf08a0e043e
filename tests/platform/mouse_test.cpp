// Mouse services: pointer, mickeys, limits, buttons and the event handler.
#include <gtest/gtest.h>

#include <vector>

#include "platform/mouse.h"

namespace {

struct Call {
  int mask, buttons, x, y;
  bool operator==(const Call&) const = default;
};
std::vector<Call> g_calls;
void record(int mask, int buttons, int x, int y) { g_calls.push_back({mask, buttons, x, y}); }
void other(int, int, int, int) {}

class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    int buttons = 0;
    ASSERT_EQ(plat_mouse_reset(&buttons), 1);
    EXPECT_EQ(buttons, 2);
    g_calls.clear();
  }
  static void pos(int* x, int* y) {
    int b = 0;
    plat_mouse_pos(&b, x, y);
  }
};

TEST_F(Mouse, MickeysMoveByEightPixelsPerRatioAndKeepTheRest) {
  plat_mouse_put(100, 100);
  plat_mouse_motion(16, 16);  // default ratio 8 across, 16 down
  int x = 0, y = 0, dx = 0, dy = 0;
  pos(&x, &y);
  EXPECT_EQ(x, 116);
  EXPECT_EQ(y, 108);
  plat_mouse_delta(&dx, &dy);
  EXPECT_EQ(dx, 16);
  EXPECT_EQ(dy, 16);
  plat_mouse_delta(&dx, &dy);  // counted since the last call
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);

  // At 16 mickeys per 8 pixels, 3 mickeys are one and a half pixels: nothing is lost.
  plat_mouse_ratio(16, 16);
  plat_mouse_put(200, 200);
  for (int i = 0; i < 2; ++i) plat_mouse_motion(3, -3);
  pos(&x, &y);
  EXPECT_EQ(x, 203);
  EXPECT_EQ(y, 197);
  plat_mouse_motion(1, 0);  // half a pixel
  pos(&x, &y);
  EXPECT_EQ(x, 203);
  plat_mouse_motion(1, 0);
  pos(&x, &y);
  EXPECT_EQ(x, 204);
}

TEST_F(Mouse, LimitsClampEveryWayOfMoving) {
  plat_mouse_put(300, 300);
  plat_mouse_hlimit(236, 40);  // given the wrong way round
  plat_mouse_vlimit(210, 320);
  int x = 0, y = 0;
  pos(&x, &y);
  EXPECT_EQ(x, 236);  // the pointer was moved inside at once
  EXPECT_EQ(y, 300);
  plat_mouse_motion(-1000, 1000);
  pos(&x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 320);
  int dx = 0, dy = 0;
  plat_mouse_delta(&dx, &dy);
  EXPECT_EQ(dx, -1000);  // mickeys count what the mouse did, not where the pointer went
  EXPECT_EQ(dy, 1000);
  plat_mouse_put(0, 0);
  pos(&x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 210);
  plat_mouse_moveto(639, 479);
  pos(&x, &y);
  EXPECT_EQ(x, 236);
  EXPECT_EQ(y, 320);
  plat_mouse_button(0, true, 500, 5);
  pos(&x, &y);
  EXPECT_EQ(x, 236);
  EXPECT_EQ(y, 210);
}

TEST_F(Mouse, HandlerGetsOnlyTheEventsOfItsMask) {
  int old_mask = -1;
  PlatMouseHandler old_fn = other;
  plat_mouse_swap(MEV_MOVE | MEV_LEFT_DOWN | MEV_RIGHT_DOWN, record, &old_mask, &old_fn);
  EXPECT_EQ(old_mask, 0);  // reset removed any handler
  EXPECT_EQ(old_fn, nullptr);

  plat_mouse_button(0, true, 96, 224);
  plat_mouse_button(0, false, 96, 224);  // release: not in the mask
  plat_mouse_button(1, true, 10, 20);
  plat_mouse_button(0, true, 11, 21);  // left while right is held
  plat_mouse_button(1, false, 11, 21);
  plat_mouse_button(0, false, 11, 21);
  plat_mouse_motion(8, 0);
  const std::vector<Call> want = {
      {MEV_LEFT_DOWN, 1, 96, 224},
      {MEV_RIGHT_DOWN, 2, 10, 20},
      {MEV_LEFT_DOWN, 3, 11, 21},
      {MEV_MOVE, 0, 19, 21},
  };
  EXPECT_EQ(g_calls, want);  // a button event comes with no movement event

  plat_mouse_swap(MEV_LEFT_UP, other, &old_mask, &old_fn);
  EXPECT_EQ(old_mask, MEV_MOVE | MEV_LEFT_DOWN | MEV_RIGHT_DOWN);
  EXPECT_EQ(old_fn, record);
  plat_mouse_swap(old_mask, old_fn, &old_mask, &old_fn);
  EXPECT_EQ(old_mask, MEV_LEFT_UP);
  EXPECT_EQ(old_fn, other);
}

TEST_F(Mouse, MovetoIsOneMovementEventCountedInMickeys) {
  plat_mouse_swap(MEV_MOVE, record, nullptr, nullptr);
  plat_mouse_ratio(16, 16);
  plat_mouse_put(100, 100);
  plat_mouse_moveto(110, 95);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0], (Call{MEV_MOVE, 0, 110, 95}));
  int dx = 0, dy = 0;
  plat_mouse_delta(&dx, &dy);
  EXPECT_EQ(dx, 20);
  EXPECT_EQ(dy, -10);
}

TEST_F(Mouse, PressAndReleaseCountsSinceTheLastQuery) {
  plat_mouse_button(0, true, 5, 6);
  plat_mouse_button(0, false, 7, 8);
  plat_mouse_button(0, true, 9, 10);
  int count = 0, x = 0, y = 0;
  plat_mouse_press(0, &count, &x, &y);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 10);
  plat_mouse_press(0, &count, &x, &y);
  EXPECT_EQ(count, 0);
  plat_mouse_release(0, &count, &x, &y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  plat_mouse_press(1, &count, &x, &y);
  EXPECT_EQ(count, 0);
  int b = 0;
  plat_mouse_pos(&b, &x, &y);
  EXPECT_EQ(b, 1);  // the left button is still down
}

TEST_F(Mouse, ShowAndHideNest) {
  EXPECT_FALSE(plat_mouse_visible());  // hidden after a reset
  plat_mouse_show();
  EXPECT_TRUE(plat_mouse_visible());
  plat_mouse_show();  // showing twice needs only one hide
  plat_mouse_hide();
  EXPECT_FALSE(plat_mouse_visible());
  plat_mouse_hide();
  plat_mouse_show();
  EXPECT_FALSE(plat_mouse_visible());  // two hides need two shows
  plat_mouse_show();
  EXPECT_TRUE(plat_mouse_visible());
}

}  // namespace
