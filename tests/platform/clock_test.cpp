// The virtual clock: ticks due in a wait run in order on the waiting thread, a
// tick is never re-entered, the calendar starts at KORVANT_DATE and setting the
// date or time moves only the program's own offset.
#include "platform/clock.h"
#include "platform/internal.h"
#include "platform/printer_port.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

std::vector<int64_t> g_ticks;  // program time of every tick handler call
int g_depth = 0;
bool g_reentered = false;
int g_pause_in_tick_ms = 0;  // the first tick pauses this long

void record_tick() {
  g_ticks.push_back(plat_clock_us());
}

void pausing_tick() {
  if (++g_depth > 1) g_reentered = true;
  g_ticks.push_back(plat_clock_us());
  if (g_ticks.size() == 1) plat_pause(g_pause_in_tick_ms);
  --g_depth;
}

int64_t tick_us(int64_t n) { return n * 10000000 / 182; }

class VirtualClock : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KORVANT_CLOCK", "virtual", 1);
    unsetenv("KORVANT_DATE");
    start();
  }
  void TearDown() override {
    plat_tick_install(nullptr);
    unsetenv("KORVANT_DATE");
  }
  static void start() {
    plat_clock_init();
    g_ticks.clear();
    g_depth = 0;
    g_reentered = false;
  }
  static PlatDateTime now() {
    PlatDateTime dt;
    plat_get_datetime(&dt);
    return dt;
  }
};

TEST_F(VirtualClock, OneSecondOfPausesRunsEighteenTicksInOrder) {
  ASSERT_TRUE(plat_clock_is_virtual());
  EXPECT_EQ(plat_tick_install(record_tick), nullptr);
  for (int i = 0; i < 10; ++i) plat_pause(100);
  EXPECT_EQ(plat_clock_us(), 1000000);
  ASSERT_EQ(g_ticks.size(), 18u);
  for (size_t i = 0; i < g_ticks.size(); ++i) EXPECT_EQ(g_ticks[i], tick_us(int64_t(i) + 1)) << i;

  // One long pause gives the same ticks as many short ones.
  g_ticks.clear();
  plat_pause(1000);
  EXPECT_EQ(g_ticks.size(), 18u);
  EXPECT_EQ(plat_tick_install(nullptr), record_tick);
}

TEST_F(VirtualClock, IdleStepsFromTickToTick) {
  plat_tick_install(record_tick);
  for (int i = 0; i < 3; ++i) plat_idle();
  ASSERT_EQ(g_ticks.size(), 3u);
  EXPECT_EQ(plat_clock_us(), tick_us(3));
  // A time between two ticks: the next idle goes on to the next tick.
  clock_advance_to(tick_us(3) + 100);
  plat_idle();
  EXPECT_EQ(plat_clock_us(), tick_us(4));
  EXPECT_EQ(g_ticks.size(), 4u);
}

TEST_F(VirtualClock, ATickThatPausesIsNotReenteredAndMissedTicksAreDropped) {
  g_pause_in_tick_ms = 2000;
  plat_tick_install(pausing_tick);
  plat_pause(3000);
  EXPECT_FALSE(g_reentered);
  EXPECT_EQ(plat_clock_us(), 3000000);
  // Tick 1 pauses until 2.054945 s: ticks 2-37 fall due meanwhile and are
  // dropped; ticks 38-54 run after it.
  ASSERT_EQ(g_ticks.size(), 18u);
  EXPECT_EQ(g_ticks[0], tick_us(1));
  EXPECT_EQ(g_ticks[1], tick_us(38));
  EXPECT_EQ(g_ticks.back(), tick_us(54));
}

TEST_F(VirtualClock, HeldTicksAreDropped) {
  plat_tick_install(record_tick);
  plat_tick_hold();
  plat_tick_hold();  // nests
  clock_advance_to(500000);
  plat_tick_release();
  clock_advance_to(600000);
  plat_tick_release();
  EXPECT_TRUE(g_ticks.empty());
  clock_advance_to(tick_us(11));
  ASSERT_EQ(g_ticks.size(), 1u);
  EXPECT_EQ(g_ticks[0], tick_us(11));
}

TEST_F(VirtualClock, StartsAtKorvantDateAndRunsOnWithTheClock) {
  setenv("KORVANT_DATE", "2024-02-28T23:59", 1);
  start();
  PlatDateTime dt = now();
  EXPECT_EQ(dt.year, 2024);
  EXPECT_EQ(dt.month, 2);
  EXPECT_EQ(dt.day, 28);
  EXPECT_EQ(dt.wday, 3);  // a Wednesday
  EXPECT_EQ(dt.hour, 23);
  EXPECT_EQ(dt.minute, 59);
  EXPECT_EQ(dt.second, 0);
  clock_advance_to(61500000);
  dt = now();
  EXPECT_EQ(dt.month, 2);
  EXPECT_EQ(dt.day, 29);  // leap year
  EXPECT_EQ(dt.wday, 4);
  EXPECT_EQ(dt.hour, 0);
  EXPECT_EQ(dt.minute, 0);
  EXPECT_EQ(dt.second, 1);
  EXPECT_EQ(dt.hsec, 50);
}

TEST_F(VirtualClock, WithoutKorvantDateStartsAtTheMachineTime) {
  PlatDateTime dt = now();
  struct tm t = {};
  t.tm_year = dt.year - 1900;
  t.tm_mon = dt.month - 1;
  t.tm_mday = dt.day;
  t.tm_hour = dt.hour;
  t.tm_min = dt.minute;
  t.tm_sec = dt.second;
  t.tm_isdst = -1;
  double diff = difftime(mktime(&t), time(nullptr));
  EXPECT_LT(diff < 0 ? -diff : diff, 120.0);
}

TEST_F(VirtualClock, SettingDateAndTimeMovesOnlyTheOffset) {
  setenv("KORVANT_DATE", "2023-06-10T08:30", 1);
  start();
  clock_advance_to(5000000);
  ASSERT_EQ(plat_set_date(2024, 2, 29), 1);
  EXPECT_EQ(plat_clock_us(), 5000000);  // program time is untouched
  PlatDateTime dt = now();
  EXPECT_EQ(dt.year, 2024);
  EXPECT_EQ(dt.month, 2);
  EXPECT_EQ(dt.day, 29);
  EXPECT_EQ(dt.hour, 8);
  EXPECT_EQ(dt.minute, 30);
  EXPECT_EQ(dt.second, 5);

  ASSERT_EQ(plat_set_time(17, 5, 30, 50), 1);
  clock_advance_to(6000000);
  dt = now();
  EXPECT_EQ(dt.day, 29);
  EXPECT_EQ(dt.hour, 17);
  EXPECT_EQ(dt.minute, 5);
  EXPECT_EQ(dt.second, 31);
  EXPECT_EQ(dt.hsec, 50);

  struct {
    int y, m, d;
  } bad_dates[] = {{2023, 2, 31}, {2023, 2, 29}, {2024, 2, 30}, {2023, 4, 31}, {1979, 12, 31},
                   {2100, 1, 1},  {2023, 13, 1}, {2023, 0, 1},  {2023, 1, 0}};
  for (const auto& b : bad_dates) EXPECT_EQ(plat_set_date(b.y, b.m, b.d), 0) << b.y << "-" << b.m << "-" << b.d;
  struct {
    int h, m, s, hs;
  } bad_times[] = {{24, 0, 0, 0}, {-1, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 100}};
  for (const auto& b : bad_times) EXPECT_EQ(plat_set_time(b.h, b.m, b.s, b.hs), 0) << b.h << ":" << b.m;
  dt = now();
  EXPECT_EQ(dt.year, 2024);
  EXPECT_EQ(dt.month, 2);
  EXPECT_EQ(dt.day, 29);
  EXPECT_EQ(dt.hour, 17);
  EXPECT_EQ(plat_set_date(1980, 1, 1), 1);
  EXPECT_EQ(plat_set_date(2099, 12, 31), 1);
}

TEST_F(VirtualClock, AChildGoesOnWithTheParentsTimeAndDate) {
  setenv("KORVANT_DATE", "2024-05-01T10:00", 1);
  start();
  clock_advance_to(90000000);
  plat_set_date(2025, 1, 2);
  int64_t now_us = plat_clock_us();
  int64_t offset = clock_offset_us();
  PlatDateTime parent = now();

  // The child starts with a clock of its own and takes over the parent's state.
  setenv("KORVANT_DATE", "2030-03-03T03:03", 1);
  start();
  clock_restore(now_us, offset);
  plat_tick_install(record_tick);
  EXPECT_EQ(plat_clock_us(), now_us);
  PlatDateTime child = now();
  EXPECT_EQ(child.year, parent.year);
  EXPECT_EQ(child.month, parent.month);
  EXPECT_EQ(child.day, parent.day);
  EXPECT_EQ(child.hour, parent.hour);
  EXPECT_EQ(child.minute, parent.minute);
  EXPECT_EQ(child.second, parent.second);
  // Ticks go on after the taken-over time, not from the child's start.
  plat_idle();
  ASSERT_EQ(g_ticks.size(), 1u);
  EXPECT_GT(g_ticks[0], now_us);
  EXPECT_LE(g_ticks[0], now_us + 54946);
}

// 600 s of waiting without a key wait and without a printer byte end the run with
// status 98; either of the two starts the 600 s anew.
TEST_F(VirtualClock, AStuckRunEndsWith98) {
  unsetenv("KORVANT_SHOTS");
  EXPECT_EXIT(
      {
        plat_pause(599000);
        clock_note_key_wait();
        plat_pause(599000);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        plat_pause(300000);
        clock_note_key_wait();
        plat_pause(600000);
        std::exit(0);
      },
      ::testing::ExitedWithCode(98), "");
  EXPECT_EXIT(
      {
        setenv("KORVANT_PRINTER", "file:/dev/null", 1);
        plat_printer_init();
        plat_pause(300000);
        plat_printer_send('x');
        plat_pause(599000);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        for (;;) plat_idle();
      },
      ::testing::ExitedWithCode(98), "");
}

TEST(RealClock, KorvantDateIsAnOffsetAgainstTheMachine) {
  setenv("KORVANT_CLOCK", "real", 1);
  setenv("KORVANT_DATE", "2031-07-04T12:00", 1);
  plat_clock_init();
  EXPECT_FALSE(plat_clock_is_virtual());
  PlatDateTime dt;
  plat_get_datetime(&dt);
  EXPECT_EQ(dt.year, 2031);
  EXPECT_EQ(dt.month, 7);
  EXPECT_EQ(dt.day, 4);
  EXPECT_EQ(dt.hour, 12);
  EXPECT_EQ(dt.minute, 0);
  EXPECT_EQ(plat_set_date(2032, 1, 1), 1);
  plat_get_datetime(&dt);
  EXPECT_EQ(dt.year, 2032);
  EXPECT_EQ(dt.hour, 12);
  setenv("KORVANT_CLOCK", "virtual", 1);
  unsetenv("KORVANT_DATE");
  plat_clock_init();
}

}  // namespace
