// The keyboard ring: 16 words at byte offsets 30..61, one of them always free.
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"

namespace {

class KeyRing : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatKeyRing* r = plat_key_ring();
    r->head = r->tail = 30;
  }
  // Takes every waiting key (plat_key_wait returns at once while one is there).
  static std::vector<uint16_t> drain() {
    std::vector<uint16_t> keys;
    while (plat_key_available()) keys.push_back(plat_key_wait());
    return keys;
  }
};

TEST_F(KeyRing, HoldsFifteenKeysAndDropsTheSixteenthUntouched) {
  for (uint16_t k = 1; k <= 15; ++k) ASSERT_EQ(plat_key_put(key_char(static_cast<uint8_t>(k))), 1) << k;
  const PlatKeyRing before = *plat_key_ring();
  EXPECT_EQ(plat_key_put(key_ext(59)), 0);
  const PlatKeyRing* r = plat_key_ring();
  EXPECT_EQ(r->head, before.head);
  EXPECT_EQ(r->tail, before.tail);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r->words[i], before.words[i]) << i;

  const std::vector<uint16_t> keys = drain();
  ASSERT_EQ(keys.size(), 15u);
  for (uint16_t k = 1; k <= 15; ++k) EXPECT_EQ(keys[k - 1], key_char(static_cast<uint8_t>(k)));
  // Once read, the ring takes keys again.
  EXPECT_EQ(plat_key_put(key_ext(59)), 1);
  EXPECT_EQ(drain(), std::vector<uint16_t>{key_ext(59)});
}

TEST_F(KeyRing, TailAtTheLastWordWrapsToTheFirst) {
  PlatKeyRing* r = plat_key_ring();
  r->head = r->tail = 60;
  ASSERT_EQ(plat_key_put(key_char('a', 30)), 1);
  EXPECT_EQ(r->words[15], key_char('a', 30));
  EXPECT_EQ(r->tail, 30);
  ASSERT_EQ(plat_key_put(key_char('b', 48)), 1);
  EXPECT_EQ(r->words[0], key_char('b', 48));
  EXPECT_EQ(r->tail, 32);
  EXPECT_EQ(drain(), (std::vector<uint16_t>{key_char('a', 30), key_char('b', 48)}));
  EXPECT_EQ(r->head, 32);
}

TEST_F(KeyRing, FullWhenTheTailWouldMeetTheHeadAcrossTheWrap) {
  // Head in the middle: the ring fills across the end and stops one word short of it.
  PlatKeyRing* r = plat_key_ring();
  r->head = r->tail = 50;
  int taken = 0;
  while (plat_key_put(key_char(static_cast<uint8_t>('A' + taken))) == 1) ++taken;
  EXPECT_EQ(taken, 15);
  EXPECT_EQ(r->tail, 48);
  const std::vector<uint16_t> keys = drain();
  ASSERT_EQ(keys.size(), 15u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(keys[static_cast<size_t>(i)], key_char(static_cast<uint8_t>('A' + i)));
}

TEST_F(KeyRing, OffsetsStayOnWordsInsideTheRingOverManyRounds) {
  // Keys in and out at an uneven rate: order holds and head / tail never leave 30..60.
  std::vector<uint16_t> sent, got;
  uint16_t next = 1;
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 3; ++i) {
      if (plat_key_put(next) == 1) sent.push_back(next);
      ++next;
    }
    for (int i = 0; i < 2 && plat_key_available(); ++i) got.push_back(plat_key_wait());
    const PlatKeyRing* r = plat_key_ring();
    ASSERT_TRUE(r->head >= 30 && r->head <= 60 && r->head % 2 == 0) << r->head;
    ASSERT_TRUE(r->tail >= 30 && r->tail <= 60 && r->tail % 2 == 0) << r->tail;
  }
  for (uint16_t k : drain()) got.push_back(k);
  EXPECT_EQ(got, sent);
  EXPECT_LT(sent.size(), 120u);  // the ring did fill up and drop keys on the way
}

}  // namespace
