// Program clock, the 18.2 Hz timer tick, pauses and the critical section.
//
// Program time counts microseconds since the clock started. On the real clock it
// follows the machine's monotonic clock and the tick runs on a thread of its own;
// on the virtual clock time stands still until the program waits, then jumps, and
// every tick due on the way runs on the waiting thread, in order.
//
// The calendar is kept as "naive" local time: microseconds since 1970-01-01 00:00
// counted in the local calendar, without zone or daylight saving. The real clock
// reads the machine's local time, the virtual clock a fixed start; both add the
// program's own offset, which is all that setting the date or time changes.
#include "platform/clock.h"

#include "platform/display.h"
#include "platform/internal.h"
#include "platform/printer_port.h"
#include "platform/script.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int64_t kSecond = 1000000;
constexpr int64_t kDay = 86400 * kSecond;
constexpr int64_t kStuckUs = 600 * kSecond;
constexpr int64_t kRealSlice = 10000;  // longest sleep between two services, us

std::recursive_mutex g_machine;  // "interrupts off"

std::atomic<bool> g_virtual{true};
std::atomic<PlatTickFn> g_handler{nullptr};
std::atomic<int64_t> g_offset_us{0};     // own date/time offset
std::atomic<int64_t> g_base_naive{0};    // virtual: calendar at program time 0
std::atomic<int64_t> g_last_key_us{0};   // program time of the last key wait

// Virtual clock state; used on the program's thread only.
std::atomic<int64_t> g_now_us{0};
std::atomic<int64_t> g_next_tick{1};
std::atomic<bool> g_in_tick{false};
std::atomic<int> g_hold_depth{0};

// Real clock state; written before the tick thread starts.
SteadyClock::time_point g_start;
thread_local bool t_on_tick_thread = false;

// Time of tick n after the clock's start: n / 18.2 s, in whole microseconds.
int64_t tick_time(int64_t n) noexcept { return n * 10000000 / 182; }

// The first tick that falls due after program time us.
int64_t tick_after(int64_t us) noexcept {
  int64_t n = us * 182 / 10000000;
  while (tick_time(n) <= us) ++n;
  while (n > 1 && tick_time(n - 1) > us) --n;
  return n < 1 ? 1 : n;
}

int64_t real_elapsed_us() noexcept {
  return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - g_start).count();
}

// --- calendar arithmetic (proleptic Gregorian) ---

int64_t days_from_civil(int64_t y, int m, int d) noexcept {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int* y, int* m, int* d) noexcept {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = int(doy - (153 * mp + 2) / 5 + 1);
  *m = int(mp < 10 ? mp + 3 : mp - 9);
  *y = int(yoe + era * 400 + (*m <= 2));
}

bool leap(int y) noexcept { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int month_days(int y, int m) noexcept {
  constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : days[m - 1];
}

int64_t floor_div(int64_t a, int64_t b) noexcept { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The machine's local time as naive microseconds.
int64_t machine_naive_us() noexcept {
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  struct tm tmv;
  time_t secs = ts.tv_sec;
  if (!::localtime_r(&secs, &tmv)) return int64_t(secs) * kSecond;
  int64_t days = days_from_civil(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday);
  int64_t s = days * 86400 + tmv.tm_hour * 3600 + tmv.tm_min * 60 + tmv.tm_sec;
  return s * kSecond + ts.tv_nsec / 1000;
}

// KORVANT_DATE "YYYY-MM-DDTHH:MM" as naive microseconds; false when absent or malformed.
bool parse_date_env(int64_t* out) noexcept {
  const char* s = std::getenv("KORVANT_DATE");
  if (!s || !*s) return false;
  int y, mo, d, h, mi, n = 0;
  if (std::sscanf(s, "%4d-%2d-%2dT%2d:%2d%n", &y, &mo, &d, &h, &mi, &n) != 5 || s[n] != '\0' ||
      mo < 1 || mo > 12 || d < 1 || d > month_days(y, mo) || h < 0 || h > 23 || mi < 0 || mi > 59) {
    std::fprintf(stderr, "KORVANT_DATE=%s: erwartet JJJJ-MM-TTTHH:MM\n", s);
    return false;
  }
  *out = (days_from_civil(y, mo, d) * 86400 + h * 3600 + mi * 60) * kSecond;
  return true;
}

// The program's calendar now, naive microseconds.
int64_t calendar_us() noexcept {
  if (g_virtual.load()) return g_base_naive.load() + g_now_us.load() + g_offset_us.load();
  return machine_naive_us() + g_offset_us.load();
}

// --- the tick thread of the real clock ---

struct TickThread {
  std::thread thread;
  std::mutex mx;
  std::condition_variable cv;
  std::atomic<bool> stop{false};

  void run() noexcept {
    t_on_tick_thread = true;
    int64_t n = 1;
    std::unique_lock<std::mutex> lk(mx);
    while (!stop) {
      auto due = g_start + std::chrono::microseconds(tick_time(n));
      if (cv.wait_until(lk, due, [this] { return stop.load(); })) break;
      lk.unlock();
      if (PlatTickFn fn = g_handler.load()) {
        // Waits for the program's critical section to end, but not past the end
        // of the program.
        bool locked = false;
        while (!(locked = g_machine.try_lock()) && !stop.load())
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!locked) break;
        fn();
        machine_unlock();
      }
      // Ticks that fell due while this one ran are dropped, as with interrupts off.
      int64_t next = tick_after(real_elapsed_us());
      n = next > n ? next : n + 1;
      lk.lock();
    }
  }

  void start() noexcept {
    stop.store(false);
    thread = std::thread([this] { run(); });
  }

  void end() noexcept {
    if (!thread.joinable() || t_on_tick_thread) return;
    {
      std::lock_guard<std::mutex> lk(mx);
      stop.store(true);
    }
    cv.notify_all();
    thread.join();
  }

  ~TickThread() { end(); }
};

TickThread g_tick_thread;

// Registered at the first start of the clock, so it runs at program exit before
// the objects the tick handler uses are destroyed.
void stop_tick_thread() { g_tick_thread.end(); }

// Runs every tick due up to program time target on this thread (virtual clock).
void virtual_advance(int64_t target) noexcept {
  for (;;) {
    int64_t n = g_next_tick.load();
    int64_t t = tick_time(n);
    if (t > target) break;
    g_next_tick.store(n + 1);
    if (g_now_us.load() < t) g_now_us.store(t);
    PlatTickFn fn = g_handler.load();
    // A tick that falls due while one runs, or while the program holds the tick
    // off, is dropped.
    if (fn && !g_in_tick.load() && g_hold_depth.load() == 0) {
      g_in_tick.store(true);
      machine_lock();
      fn();
      machine_unlock();
      g_in_tick.store(false);
    }
  }
  if (g_now_us.load() < target) g_now_us.store(target);
}

void real_sleep_us(int64_t us) noexcept {
  if (us > 0) std::this_thread::sleep_for(std::chrono::microseconds(us));
}

}  // namespace

void machine_lock() noexcept { g_machine.lock(); }
void machine_unlock() noexcept { g_machine.unlock(); }

void plat_clock_init() noexcept {
  static const bool registered = std::atexit(stop_tick_thread) == 0;
  (void)registered;
  g_tick_thread.end();
  g_handler.store(nullptr);
  const char* mode = std::getenv("KORVANT_CLOCK");
  bool virt;
  if (mode && std::strcmp(mode, "virtual") == 0)
    virt = true;
  else if (mode && std::strcmp(mode, "real") == 0)
    virt = false;
  else
    virt = plat_display_headless();
  g_virtual.store(virt);
  g_now_us.store(0);
  g_next_tick.store(1);
  g_in_tick.store(false);
  g_hold_depth.store(0);
  g_last_key_us.store(0);
  int64_t start = 0;
  bool dated = parse_date_env(&start);
  if (virt) {
    g_base_naive.store(dated ? start : machine_naive_us());
    g_offset_us.store(0);
  } else {
    g_base_naive.store(0);
    g_offset_us.store(dated ? start - machine_naive_us() : 0);
    g_start = SteadyClock::now();
    g_tick_thread.start();
  }
}

bool plat_clock_is_virtual() noexcept { return g_virtual.load(); }

int64_t plat_clock_us() noexcept { return g_virtual.load() ? g_now_us.load() : real_elapsed_us(); }

PlatTickFn plat_tick_install(PlatTickFn fn) noexcept { return g_handler.exchange(fn); }

void plat_tick_hold() noexcept {
  machine_lock();
  g_hold_depth.fetch_add(1);
}

void plat_tick_release() noexcept {
  g_hold_depth.fetch_sub(1);
  machine_unlock();
}

void clock_advance_to(int64_t us) noexcept {
  if (g_virtual.load()) {
    virtual_advance(us);
    return;
  }
  for (int64_t now = real_elapsed_us(); now < us; now = real_elapsed_us()) {
    if (!t_on_tick_thread) plat_display_serve();
    real_sleep_us(us - now < kRealSlice ? us - now : kRealSlice);
  }
}

void plat_pause(int ms) noexcept {
  if (t_on_tick_thread) {
    // The tick's own message pause: display and script belong to the program's thread.
    real_sleep_us(int64_t(ms) * 1000);
    return;
  }
  const int64_t end = plat_clock_us() + int64_t(ms > 0 ? ms : 0) * 1000;
  for (;;) {
    plat_display_serve();
    plat_printer_poll();
    plat_script_serve(WaitKind::pause);
    clock_check_stuck();
    int64_t now = plat_clock_us();
    if (now >= end) break;
    if (g_virtual.load()) {
      // Stop at the end of a script wait, so that the items after it run in time.
      int64_t target = end;
      int64_t w = plat_script_wait_until();
      if (w > now && w < target) target = w;
      clock_advance_to(target);
    } else {
      real_sleep_us(end - now < kRealSlice ? end - now : kRealSlice);
    }
  }
}

void plat_idle() noexcept {
  if (t_on_tick_thread) {
    real_sleep_us(1000);
    return;
  }
  if (g_virtual.load()) {
    clock_advance_to(tick_time(g_next_tick.load()));
    plat_script_serve(WaitKind::poll);
    plat_printer_poll();
    clock_check_stuck();
  } else {
    plat_display_serve();
    plat_printer_poll();
    plat_script_serve(WaitKind::poll);
    real_sleep_us(1000);
  }
}

void clock_note_key_wait() noexcept { g_last_key_us.store(plat_clock_us()); }

void clock_check_stuck() noexcept {
  if (!g_virtual.load()) return;
  int64_t last = g_last_key_us.load();
  int64_t byte = plat_printer_last_byte_us();
  if (byte > last) last = byte;
  if (g_now_us.load() - last >= kStuckUs) {
    plat_shot("end");
    plat_exit(98);
  }
}

// Handed to a child: on the virtual clock the calendar at program time 0 with the
// offset included, so that the child's calendar goes on where the parent's stands
// whatever its own start; on the real clock the offset against the machine.
int64_t clock_offset_us() noexcept {
  if (g_virtual.load()) return g_base_naive.load() + g_offset_us.load();
  return g_offset_us.load();
}

void clock_restore(int64_t now_us, int64_t offset_us) noexcept {
  if (g_virtual.load()) {
    g_offset_us.store(offset_us - g_base_naive.load());
    if (now_us > g_now_us.load()) g_now_us.store(now_us);
    // Ticks of the time another program ran are not made up for.
    g_next_tick.store(tick_after(g_now_us.load()));
    g_last_key_us.store(g_now_us.load());
  } else {
    g_offset_us.store(offset_us);
  }
}

void plat_get_datetime(PlatDateTime* dt) noexcept {
  int64_t us = calendar_us();
  int64_t days = floor_div(us, kDay);
  int64_t rest = us - days * kDay;
  civil_from_days(days, &dt->year, &dt->month, &dt->day);
  int64_t wday = (days + 4) % 7;  // 1970-01-01 was a Thursday
  dt->wday = int(wday < 0 ? wday + 7 : wday);
  int64_t secs = rest / kSecond;
  dt->hour = int(secs / 3600);
  dt->minute = int(secs / 60 % 60);
  dt->second = int(secs % 60);
  dt->hsec = int(rest % kSecond / 10000);
}

int plat_set_date(int year, int month, int day) noexcept {
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 || day > month_days(year, month))
    return 0;
  int64_t now = calendar_us();
  int64_t time_of_day = now - floor_div(now, kDay) * kDay;
  int64_t want = days_from_civil(year, month, day) * kDay + time_of_day;
  g_offset_us.fetch_add(want - now);
  return 1;
}

int plat_set_time(int hour, int minute, int second, int hsec) noexcept {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || hsec < 0 || hsec > 99)
    return 0;
  int64_t now = calendar_us();
  int64_t want = floor_div(now, kDay) * kDay +
                 ((int64_t(hour) * 3600 + minute * 60 + second) * 100 + hsec) * 10000;
  g_offset_us.fetch_add(want - now);
  return 1;
}
