// The value-keeping conversions: a value that fits comes through unchanged, one that
// does not stops the program instead of wrapping into a wrong size or offset.
#include "platform/checked.h"

#include <gtest/gtest.h>

#include <cstdint>

static_assert(checked_cast<uint8_t>(255) == 255);
static_assert(checked_cast<int16_t>(-32768) == -32768);
static_assert(to_size(int16_t{412}) == 412u);

TEST(Checked, AValueThatDoesNotFitStops) {
  EXPECT_EQ(checked_cast<uint32_t>(int64_t{4294967295}), 4294967295u);
  EXPECT_DEATH((void)to_size(-1), "");
  EXPECT_DEATH((void)checked_cast<uint16_t>(65536), "");
  EXPECT_DEATH((void)checked_cast<int16_t>(uint32_t{32768}), "");
}
