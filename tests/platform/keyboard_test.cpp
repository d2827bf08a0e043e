// The keyboard ring: 16 words at byte offsets 30..61, one of them always free.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/internal.h"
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

// Alt and Ctrl with a letter key by the letter the layout prints on it, as the
// window's key events bring them: the layout's letter (sym) and the US position of the key.
TEST(KeyboardLayouts, AltAndCtrlLettersFollowTheLetterOnTheKey) {
  struct Fall {
    const char* was;
    uint32_t sym;    // what the layout makes of the key
    char position;   // the key's US position letter, 0 for a key that is no letter there
    bool alt, ctrl;
    uint16_t key;
  };
  const Fall faelle[] = {
      {"us Alt+Z", 'z', 'z', true, false, key_ext(k_alt_z)},
      {"de Alt+Z (key at US Y)", 'z', 'y', true, false, key_ext(k_alt_z)},
      {"de Alt+Y (key at US Z)", 'y', 'z', true, false, key_ext(21)},
      {"ch Alt+Z", 'z', 'y', true, false, key_ext(k_alt_z)},
      {"fr Alt+A (key at US Q)", 'a', 'q', true, false, key_ext(30)},
      {"fr Alt+Q (key at US A)", 'q', 'a', true, false, key_ext(16)},
      {"fr Alt+W (key at US Z)", 'w', 'z', true, false, key_ext(17)},
      {"fr Alt+M (key at US ;)", 'm', 0, true, false, key_ext(50)},
      {"fr Alt+, (key at US M) has no letter", ',', 'm', true, false, 0},
      {"uk Alt+X", 'x', 'x', true, false, key_ext(k_alt_x)},
      {"ru Alt on the Z key: the position", 0x044F, 'z', true, false, key_ext(k_alt_z)},
      {"de Alt+ö (no letter key)", 0x00F6, 0, true, false, 0},
      {"de Ctrl+Z", 'z', 'y', false, true, key_char(26, 44)},
      {"de Ctrl+Y", 'y', 'z', false, true, key_char(25, 21)},
      {"fr Ctrl+A", 'a', 'q', false, true, key_char(1, 30)},
      {"a letter without Alt or Ctrl is text", 'a', 'a', false, false, 0},
  };
  for (const Fall& f : faelle) EXPECT_EQ(kbd_combination(f.sym, f.position, f.alt, f.ctrl), f.key) << f.was;
}

// Typed characters: code page 437's own, else their one-character stand-in of the
// import's table, else none (the window beeps).
TEST(KeyboardLayouts, TypedCharactersTheCodePageLacksBecomeTheirNearestOrNothing) {
  const std::pair<uint32_t, uint8_t> faelle[] = {
      {0x00E4, 0x84}, {0x00DF, 0xE1}, {0x00C4, 0x8E}, {'@', '@'},  {'\\', '\\'}, {'{', '{'},   {'~', '~'},
      {0x00B5, 0xE6},  // µ is in the code page
      {0x03A9, 0xEA},  // Ω too
      {0x00B2, 0xFD},  // ², AltGr+2
      {0x00B3, '3'},   // ³ is not: its nearest
      {0x00E9, 0x82}, {0x00E2, 0x83}, {0x00E0, 0x85},  // dead keys: é â à
      {0x00B4, '\''},                                    // the acute accent alone
      {0x0141, 'L'},  {0x0151, 0x94}, {0x0107, 'c'}, {0x0160, 'S'}, {0x017A, 'z'},  // Ł ő ć Š ź
      {0x20AC, 0},     // € has no place: spelled "EUR" by the import, refused when typed
      {0x00A4, 0},     // ¤: the import writes "?", no nearest
      {0x4E2D, 0},     // a Chinese character
      {0x0007, 0},     // a control character is no key
  };
  for (const auto& [u, c] : faelle) EXPECT_EQ(kbd_cp437_typed(u), c) << std::hex << u;
}
