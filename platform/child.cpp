// Child programs of the suite, and the state a child takes over from its parent:
// the position in the key script and the program clock (virtual time and the
// date/time offset), handed over in a small file named by KORVANT_SCRIPT_STATE.
// The parent writes it before the child starts, the child reads it at its start
// and writes it back at its end, and the parent reads it back, so one key script
// drives both and time never runs backwards.
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/internal.h"

extern char** environ;

namespace {

constexpr std::string_view kStateVar = "KORVANT_SCRIPT_STATE";

// The programs a parent may start: DOS name and executable beside the parent.
struct ChildProgram {
  std::string_view dos_name;
  const char* host_name;
};
constexpr std::array<ChildProgram, 3> kChildren = {{
    {"QUB1.EXE", "qub1"},
    {"QUB2.EXE", "qub2"},
    {"QUB_IMP.EXE", "qub_imp"},
}};
static_assert(kChildren.size() == 3);

std::string g_own_state;  // the state file this program hands back at its end ("" = no child)

struct State {
  long position = 0;       // next item of the key script
  int64_t now_us = 0;      // program time
  int64_t offset_us = 0;   // date/time offset
};

bool write_state(const std::string& path, const State& s) noexcept {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const int n = std::fprintf(f, "korvant-state 1\n%ld %" PRId64 " %" PRId64 "\n", s.position, s.now_us, s.offset_us);
  const bool ok = std::fclose(f) == 0 && n > 0;
  return ok;
}

bool read_state(const std::string& path, State* s) noexcept {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  int version = 0;
  long position = 0;
  int64_t now = 0, offset = 0;
  const int n = std::fscanf(f, "korvant-state %d %ld %" SCNd64 " %" SCNd64, &version, &position, &now, &offset);
  std::fclose(f);
  if (n != 4 || version != 1 || position < 0 || now < 0) return false;
  s->position = position;
  s->now_us = now;
  s->offset_us = offset;
  return true;
}

State current_state() noexcept {
  State s;
  s.position = script_position();
  s.now_us = plat_clock_us();
  s.offset_us = clock_offset_us();
  return s;
}

// Directory of the running program's executable, with a trailing slash.
std::string own_directory() noexcept {
  std::array<char, PATH_MAX> buf{};
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  std::string path(buf.data(), static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

bool same_name(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

void child_state_load() noexcept {
  const char* path = std::getenv(std::string(kStateVar).c_str());
  if (path == nullptr || *path == 0) return;
  g_own_state = path;
  State s;
  if (!read_state(g_own_state, &s)) {
    std::fprintf(stderr, "korvant: Zustand des aufrufenden Programms in %s nicht lesbar\n", path);
    return;
  }
  clock_restore(s.now_us, s.offset_us);
  script_set_position(s.position);
}

void child_state_save() noexcept {
  if (g_own_state.empty()) return;
  if (!write_state(g_own_state, current_state())) {
    std::fprintf(stderr, "korvant: Zustand kann nicht in %s zurückgegeben werden\n", g_own_state.c_str());
  }
}

int plat_exec_child(const char* name) noexcept {
  const char* host_name = nullptr;
  for (const ChildProgram& c : kChildren) {
    if (name != nullptr && same_name(name, c.dos_name)) host_name = c.host_name;
  }
  if (host_name == nullptr) return -1;
  const std::string exe = own_directory() + host_name;
  if (exe == host_name || ::access(exe.c_str(), X_OK) != 0) return -1;

  // The state file for the child.
  const char* tmp = std::getenv("TMPDIR");
  std::string state_path = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/korvant-state-XXXXXX";
  std::vector<char> templ(state_path.begin(), state_path.end());
  templ.push_back(0);
  const int fd = ::mkstemp(templ.data());
  if (fd < 0) return -1;
  ::close(fd);
  state_path = templ.data();
  if (!write_state(state_path, current_state())) {
    ::unlink(state_path.c_str());
    return -1;
  }

  // The environment passed on, with the child's own state file.
  const std::string state_entry = std::string(kStateVar) + "=" + state_path;
  std::vector<char*> envp;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (entry.size() > kStateVar.size() && entry.substr(0, kStateVar.size()) == kStateVar &&
        entry[kStateVar.size()] == '=') {
      continue;
    }
    envp.push_back(*e);
  }
  envp.push_back(const_cast<char*>(state_entry.c_str()));
  envp.push_back(nullptr);
  std::string arg0 = host_name;
  std::array<char*, 2> argv = {arg0.data(), nullptr};

  plat_display_hide(true);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data());
  int status = -1;
  if (rc == 0) {
    int ws = 0;
    pid_t w = 0;
    do {
      w = ::waitpid(pid, &ws, 0);
    } while (w < 0 && errno == EINTR);
    if (w == pid && WIFEXITED(ws)) status = WEXITSTATUS(ws);
    else if (w == pid && WIFSIGNALED(ws)) status = 128 + WTERMSIG(ws);
  }
  plat_display_hide(false);

  if (rc == 0) {
    State back;
    if (read_state(state_path, &back)) {
      const State here = current_state();
      clock_restore(std::max(back.now_us, here.now_us), back.offset_us);
      script_set_position(back.position);
    }
    // The child waited for keys; its time is no stuck time of the parent.
    clock_note_key_wait();
  }
  ::unlink(state_path.c_str());
  if (rc != 0) return -1;
  if (status == 99 || status == 98) plat_exit(status);  // the run ended inside the child
  return status;
}
