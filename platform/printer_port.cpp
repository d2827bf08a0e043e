// The first parallel port: what stands behind it is chosen by KORVANT_PRINTER.
//   file:PATH   bytes appended raw to PATH (the default: file:LPT1.PRN)
//   dev:PATH    bytes written to a printer device; a parallel port gives its status lines
//   lp:QUEUE    each job handed to the print spooler as "lp -d QUEUE -o raw"
//   sim:PATH    like file:, with the status the key script sets
// A relative PATH is taken from the directory the program started in.
//
// The bytes come in jobs: a job starts with its first byte and ends when no byte
// has come for 5 s of the program clock, or at the end of the program. The tick
// thread of the real clock sends while the program's thread polls, so the port's
// state sits behind one mutex.
#include "platform/printer_port.h"

#include "platform/clock.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif

extern char** environ;

namespace {

constexpr int kReady = PST_NOTBUSY | PST_SELECTED;  // 0x90
constexpr int kFault = PST_SELECTED | PST_IOERROR;  // 0x18
constexpr int64_t kJobIdleUs = 5000000;
constexpr unsigned kParportMajor = 6;  // character devices /dev/lp0, /dev/lp1, ...

enum class Target { file, dev, lp, sim };

// One print job: from its first byte to 5 s without a byte.
struct Job {
  bool open = false;
  int type = 2;                // printer type in force at the first byte
  int64_t last_byte_us = 0;    // program time of the job's last byte
  std::vector<uint8_t> data;   // lp: the bytes collected for the spooler
};

std::mutex g_mx;
Target g_target = Target::file;
std::string g_path;       // file, device or queue name
int g_fd = -1;            // file: and sim: output, dev: device
Job g_job;
std::atomic<int> g_type{2};
std::atomic<int> g_sim{kReady};
std::atomic<int64_t> g_last_byte_us{0};

std::string start_dir() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

std::string from_start_dir(std::string_view p) {
  if (!p.empty() && p[0] == '/') return std::string(p);
  return start_dir() + "/" + std::string(p);
}

// Opens the output of file:, sim: and dev: when it is not open yet; false when it cannot.
bool ensure_open() noexcept {
  if (g_fd >= 0) return true;
  if (g_target == Target::dev)
    g_fd = ::open(g_path.c_str(), O_WRONLY | O_CLOEXEC);
  else
    g_fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  return g_fd >= 0;
}

bool write_byte(uint8_t b) noexcept {
  if (!ensure_open()) return false;
  for (;;) {
    ssize_t r = ::write(g_fd, &b, 1);
    if (r == 1) return true;
    if (r < 0 && errno == EINTR) continue;
    // A lost device is opened again on the next try.
    ::close(g_fd);
    g_fd = -1;
    return false;
  }
}

// The status lines of a parallel port as the BIOS reports them: the register's
// error and acknowledge lines are active low, the BIOS turns both round. Other
// printer devices (USB) have no busy line to read and count as ready while they
// can be written.
int device_status() noexcept {
  if (!ensure_open()) return kFault;
#ifdef LPGETSTATUS
  struct stat st;
  if (::fstat(g_fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) == kParportMajor) {
    int raw = 0;
    if (::ioctl(g_fd, LPGETSTATUS, &raw) == 0) return ((raw & 0xF8) ^ 0x48) & 0xFF;
  }
#endif
  return kReady;
}

// Hands a collected job to the print spooler: the bytes go through an unlinked
// scratch file on the spooler's standard input, so a spooler that ends early
// cannot stop the program with a broken pipe.
void hand_to_lp(const std::vector<uint8_t>& data) noexcept {
  char tmpl[] = "/tmp/korvant-lp-XXXXXX";
  int fd = ::mkstemp(tmpl);
  if (fd < 0) {
    std::fprintf(stderr, "lp: Druckauftrag nicht abgegeben (%s)\n", std::strerror(errno));
    return;
  }
  ::unlink(tmpl);
  size_t done = 0;
  while (done < data.size()) {
    ssize_t r = ::write(fd, data.data() + done, data.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += size_t(r);
  }
  ::lseek(fd, 0, SEEK_SET);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fd, 0);
  std::string queue = g_path;
  char a0[] = "lp", a1[] = "-d", a3[] = "-o", a4[] = "raw";
  char* argv[] = {a0, a1, queue.data(), a3, a4, nullptr};
  pid_t pid;
  int rc = ::posix_spawnp(&pid, "lp", &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(fd);
  if (rc != 0) {
    std::fprintf(stderr, "lp: Druckauftrag nicht abgegeben (%s)\n", std::strerror(rc));
    return;
  }
  int status;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Ends the open job; called with g_mx held.
void end_job() noexcept {
  if (!g_job.open) return;
  if (g_target == Target::lp && !g_job.data.empty()) hand_to_lp(g_job.data);
  g_job = Job{};
}

// Takes one byte into the job; false when the backend could not take it.
bool take_byte(uint8_t b) noexcept {
  int64_t now = plat_clock_us();
  if (g_job.open && now - g_job.last_byte_us >= kJobIdleUs) end_job();
  if (!g_job.open) {
    g_job.open = true;
    g_job.type = g_type.load();
  }
  bool ok = true;
  if (g_target == Target::lp)
    g_job.data.push_back(b);
  else
    ok = write_byte(b);
  if (ok) {
    g_job.last_byte_us = now;
    g_last_byte_us.store(now);
  }
  return ok;
}

int status_locked() noexcept {
  switch (g_target) {
    case Target::lp: return kReady;
    case Target::dev: return device_status();
    case Target::sim:
      if (g_sim.load() != kReady) return g_sim.load();
      [[fallthrough]];
    case Target::file: return ensure_open() ? kReady : kFault;
  }
  return kFault;
}

}  // namespace

void plat_printer_init() noexcept {
  std::lock_guard<std::mutex> lk(g_mx);
  end_job();
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
  g_sim.store(kReady);
  g_last_byte_us.store(0);
  const char* env = std::getenv("KORVANT_PRINTER");
  std::string_view t = env && *env ? env : "file:LPT1.PRN";
  auto rest = [&](std::string_view prefix) { return t.substr(prefix.size()); };
  if (t.starts_with("file:") && t.size() > 5) {
    g_target = Target::file;
    g_path = from_start_dir(rest("file:"));
  } else if (t.starts_with("sim:") && t.size() > 4) {
    g_target = Target::sim;
    g_path = from_start_dir(rest("sim:"));
  } else if (t.starts_with("dev:") && t.size() > 4) {
    g_target = Target::dev;
    g_path = from_start_dir(rest("dev:"));
  } else if (t.starts_with("lp:") && t.size() > 3) {
    g_target = Target::lp;
    g_path = std::string(rest("lp:"));
  } else {
    // Deliberate: the preview printer (pdf:, cups:) is not part of this port yet;
    // until it is, such a target and any unknown one print into LPT1.PRN.
    std::fprintf(stderr, "KORVANT_PRINTER=%.*s: nicht verfuegbar, Ausgabe in LPT1.PRN\n", int(t.size()),
                 t.data());
    g_target = Target::file;
    g_path = from_start_dir("LPT1.PRN");
  }
}

int plat_printer_status() noexcept {
  std::lock_guard<std::mutex> lk(g_mx);
  return status_locked();
}

int plat_printer_send(uint8_t byte) noexcept {
  std::lock_guard<std::mutex> lk(g_mx);
  if (g_target == Target::sim && g_sim.load() != kReady) {
    int st = g_sim.load();
    return st == PST_SELECTED ? st | PST_TIMEOUT : st;  // busy times out
  }
  if (g_target == Target::dev) {
    int st = device_status();
    if (st & (PST_IOERROR | PST_PAPEROUT) || !(st & PST_SELECTED)) return st;
  }
  if (!take_byte(byte)) return kFault;
  return status_locked();
}

void plat_printer_set_type(int type) noexcept {
  if (type >= 1 && type <= 5) g_type.store(type);
}

int plat_printer_sim_state(const char* state) noexcept {
  struct Row {
    const char* name;
    int status;
  };
  static constexpr Row kStates[] = {
      {"ready", 0x90}, {"busy", 0x10}, {"paperout", 0x30}, {"offline", 0x80}, {"error", 0x18},
  };
  static_assert(sizeof kStates / sizeof kStates[0] == 5);
  if (!state) return 0;
  for (const Row& r : kStates) {
    if (::strcasecmp(state, r.name) == 0) {
      g_sim.store(r.status);
      return 1;
    }
  }
  return 0;
}

void plat_printer_poll() noexcept {
  std::lock_guard<std::mutex> lk(g_mx);
  if (g_job.open && plat_clock_us() - g_job.last_byte_us >= kJobIdleUs) end_job();
}

void plat_printer_finish() noexcept {
  std::lock_guard<std::mutex> lk(g_mx);
  end_job();
}

int64_t plat_printer_last_byte_us() noexcept { return g_last_byte_us.load(); }
