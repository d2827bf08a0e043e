// Whole-file locks through a hidden lock file and fcntl open-file-description locks.
// The lock file is created on demand and removed by the last holder: a process that
// locked it checks afterwards that the name still leads to the file it locked, so a
// lock file removed (or made anew) in the meantime is never taken for the current one.
#include "platform/file_lock.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRetryMs = 20;     // pause between two tries while waiting
constexpr int kHeld = 8;         // locks one process holds at most at the same time
std::array<PlatLock*, kHeld> g_held{};

// The lock file of a data file: beside the file a link leads to (so every way to a
// shared file meets at one lock), named after it with a leading dot.
std::string lock_path_of(const std::string& host) {
  std::string target = host;
  char real[PATH_MAX];
  if (::realpath(host.c_str(), real) != nullptr) target = real;
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return dir + "." + name + ".lck";
}

int set_lock(int fd, short type, int cmd) noexcept {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // the whole file
  return ::fcntl(fd, cmd, &fl);
}

// True while the name still leads to the file open as fd.
bool still_there(int fd, const char* path) noexcept {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::stat(path, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

long now_ms() noexcept {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return long(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void pause_ms(int ms) noexcept {
  timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// Printable ASCII only, so the note is safe to show on any screen.
std::string clean(const char* s, size_t max) {
  std::string r;
  for (; s != nullptr && *s != 0 && r.size() < max; ++s) {
    const unsigned char c = static_cast<unsigned char>(*s);
    r += (c >= 0x20 && c < 0x7F && c != ',') ? char(c) : '?';
  }
  return r;
}

// The note of an exclusive holder: "program, user@host".
std::string holder_note(const char* holder) {
  const char* user = std::getenv("USER");
  if (user == nullptr || *user == 0) {
    if (const passwd* pw = ::getpwuid(::getuid())) user = pw->pw_name;
  }
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
  std::string n = clean(holder, 40);
  std::string u = clean(user, 40);
  std::string h = clean(host, 60);
  if (!u.empty() || !h.empty()) n += ", " + u + (h.empty() ? "" : "@" + h);
  return n + "\n";
}

void release_at_exit() { plat_lock_release_all(); }

// Who holds a lock on the open lock file fd: 1 a writer (its note into out; a writer
// that has just locked gets a moment to write it), 2 readers, 0 nobody.
int who_holds(int fd, char* out, int out_size) noexcept {
  if (out != nullptr && out_size > 0) out[0] = 0;
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) return 0;
  if (fl.l_type != F_WRLCK) return 2;
  if (out == nullptr || out_size <= 1) return 1;
  for (int tries = 0; tries < 10; ++tries) {
    const ssize_t n = ::pread(fd, out, size_t(out_size - 1), 0);
    out[n > 0 ? n : 0] = 0;
    if (char* nl = std::strchr(out, '\n')) {
      *nl = 0;
      return 1;
    }
    pause_ms(2);
  }
  out[0] = 0;
  return 1;
}

void remember(PlatLock* l) noexcept {
  for (PlatLock*& p : g_held)
    if (p == nullptr) {
      p = l;
      return;
    }
}

void forget(PlatLock* l) noexcept {
  for (PlatLock*& p : g_held)
    if (p == l) p = nullptr;
}

}  // namespace

int plat_lock_take(const char* dos_path, int mode, int wait_ms, const char* holder, PlatLock* l) noexcept {
  plat_lock_release(l);
  l->held_by = 0;
  l->holder[0] = 0;
  const std::string host = plat_host_path(dos_path);
  if (host.empty()) return PLAT_LOCK_FAILED;
  // A command that ends through exit() gives its locks up on the way.
  static const bool at_exit = std::atexit(release_at_exit) == 0;
  (void)at_exit;
  const std::string path = lock_path_of(host);
  if (path.size() + 1 > sizeof l->path) return PLAT_LOCK_FAILED;
  const short type = mode == PLAT_LOCK_EXCLUSIVE ? F_WRLCK : F_RDLCK;
  const long until = now_ms() + (wait_ms > 0 ? wait_ms : 0);
  for (;;) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && mode == PLAT_LOCK_SHARED && (errno == EACCES || errno == EROFS || errno == EPERM)) {
      // A share the user may only read: no lock file, and nobody can write there.
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        std::memcpy(l->path, path.c_str(), path.size() + 1);
        l->fd = -1;
        l->mode = mode;
        return PLAT_LOCK_TAKEN;
      }
    }
    if (fd < 0) return PLAT_LOCK_FAILED;
    if (set_lock(fd, type, F_OFD_SETLK) != 0) {
      const int err = errno;
      if (err != EAGAIN && err != EACCES) {
        ::close(fd);
        return PLAT_LOCK_FAILED;
      }
      if (now_ms() >= until) {
        // Read from the lock file still open, before its holder can remove it.
        l->held_by = who_holds(fd, l->holder, sizeof l->holder);
        ::close(fd);
        return PLAT_LOCK_BUSY;
      }
      ::close(fd);
      pause_ms(kRetryMs);
      continue;
    }
    if (!still_there(fd, path.c_str())) {  // the last holder removed it meanwhile
      ::close(fd);
      continue;
    }
    if (mode == PLAT_LOCK_EXCLUSIVE) {
      const std::string note = holder_note(holder);
      if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, note.data(), note.size(), 0);
    }
    l->fd = fd;
    l->mode = mode;
    std::memcpy(l->path, path.c_str(), path.size() + 1);
    remember(l);
    return PLAT_LOCK_TAKEN;
  }
}

void plat_lock_release(PlatLock* l) noexcept {
  if (l == nullptr) return;
  forget(l);
  if (l->fd >= 0) {
    // The lock file goes only while this process is sure to be its last holder:
    // holding it exclusively (a reader tries to get there first) and still under its
    // name. Anyone who opened it meanwhile finds the name gone and starts again.
    if (l->mode == PLAT_LOCK_EXCLUSIVE || set_lock(l->fd, F_WRLCK, F_OFD_SETLK) == 0) {
      if (still_there(l->fd, l->path)) ::unlink(l->path);
    }
    ::close(l->fd);
  }
  l->fd = -1;
  l->path[0] = 0;
}

int plat_lock_holder(const char* dos_path, char* out, int out_size) noexcept {
  if (out != nullptr && out_size > 0) out[0] = 0;
  const std::string host = plat_host_path(dos_path);
  if (host.empty()) return 0;
  const std::string path = lock_path_of(host);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const int r = who_holds(fd, out, out_size);
  ::close(fd);
  return r;
}

void plat_lock_release_all() noexcept {
  for (PlatLock* p : g_held)
    if (p != nullptr) plat_lock_release(p);
}
