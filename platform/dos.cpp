// DOS services on the host. Drive letters stand for host directories; a DOS path
// is cut into its components, "." and ".." are resolved against the drive's root,
// and every component is looked up in the host directory without regard to case.
// The host process never changes its own working directory: the current drive and
// the current directory of each drive are kept here, as DOS keeps them.
#include "platform/dos.h"

#include "platform/bytes.h"
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <new>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr int kDrives = 26;
constexpr int kDriveC = 2;
// Handles as DOS hands them out: 0-4 belong to the standard devices.
constexpr int kFirstHandle = 5;
constexpr int kHandles = 20;
constexpr int DOSERR_BAD_FUNCTION = 1;
constexpr int DOSERR_BAD_HANDLE = 6;
constexpr int DOSERR_BAD_MODE = 12;
constexpr int DOSERR_BAD_DRIVE = 15;
constexpr int DOSERR_NOT_SAME_DEVICE = 17;
constexpr int DOSERR_NO_MORE_FILES = 18;
constexpr long kFreeCap = 2147483647L;

struct Drive {
  std::string root;               // host directory; empty: not mapped
  std::vector<std::string> cwd;   // current directory, components as given
};

std::array<Drive, kDrives> g_drives;
int g_current = kDriveC;
int g_error = 0;
std::array<int, kHandles> g_fds = [] {
  std::array<int, kHandles> a{};
  a.fill(-1);
  return a;
}();

bool g_declined = false;  // the last failure was a save the user declined

int fail(int err) noexcept {
  g_error = err;
  g_declined = false;
  return -1;
}

// What a file was when this program last read or saved it, by its real host path.
struct Stamp {
  dev_t dev;
  ino_t ino;
  off_t size;
  int64_t mtime_ns;
  bool operator==(const Stamp&) const = default;
};
std::map<std::string, Stamp> g_stamps;
int (*g_changed_check)(const char*) = nullptr;

Stamp stamp_of(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::string stamp_key(const std::string& host) {
  char real[PATH_MAX];
  return ::realpath(host.c_str(), real) != nullptr ? std::string(real) : host;
}

void remember_stamp(const std::string& host) {
  struct stat st;
  if (::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode)) g_stamps[stamp_key(host)] = stamp_of(st);
}

// The injected fault of the test hook.
PlatFault g_fault_op = PlatFault::create;
long g_fault_left = 0;  // calls of g_fault_op until the fault; 0: none armed
int g_fault_err = 0;
int g_fault_fired = 0;
bool g_fault_stays = false;  // every call after the nth fails too (a disk that stays broken)

// True when this call of op is the one that fails.
bool fault_hit(PlatFault op) noexcept {
  if (op != g_fault_op) return false;
  if (g_fault_stays && g_fault_fired) return true;
  if (g_fault_left <= 0) return false;
  if (--g_fault_left > 0) return false;
  g_fault_fired = 1;
  return true;
}

int fault_error() noexcept { return g_fault_err > 0 ? g_fault_err : DOSERR_ACCESS; }

// KORVANT_FAULT=op:N:E, for the programs run by the tests.
void fault_from_env() noexcept {
  const char* env = std::getenv("KORVANT_FAULT");
  if (!env || !*env) return;
  static constexpr std::pair<std::string_view, PlatFault> kOps[] = {
      {"create", PlatFault::create}, {"write", PlatFault::write},
      {"rename", PlatFault::rename}, {"delete", PlatFault::remove}};
  std::string_view s = env;
  size_t c1 = s.find(':');
  if (c1 == std::string_view::npos) return;
  for (const auto& [name, op] : kOps) {
    if (s.substr(0, c1) != name) continue;
    char* end = nullptr;
    long nth = std::strtol(env + c1 + 1, &end, 10);
    int err = (end && *end == ':') ? int(std::strtol(end + 1, nullptr, 10)) : 0;
    plat_fault_set(op, nth, err);
  }
}

// Upper case as DOS folds names: a-z and the lower-case letters of code page 437 that
// have an upper-case letter in it (ü é ä å ç æ ö ñ).
char upper(char c) noexcept {
  if (c >= 'a' && c <= 'z') return char(c - 'a' + 'A');
  switch (static_cast<unsigned char>(c)) {
    case 0x81: return char(0x9A);
    case 0x82: return char(0x90);
    case 0x84: return char(0x8E);
    case 0x86: return char(0x8F);
    case 0x87: return char(0x80);
    case 0x91: return char(0x92);
    case 0x94: return char(0x99);
    case 0xA4: return char(0xA5);
    default: return c;
  }
}

// Deliberate: a name component the program gives (code page 437) is on the host the
// UTF-8 form of what the user sees ("\x8EPFEL.BRF" is "ÄPFEL.BRF"), its letters in
// upper case, instead of raw code page bytes no other program shows; and a host name
// is seen in code page 437 (a name that is no valid UTF-8 is taken byte for byte, as
// an older file may have it; one with a character the code page lacks is not seen).
std::string host_form(std::string_view dos) {
  std::string r;
  for (char c : dos) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      r += c;
      continue;
    }
    char u[4];
    const int n = utf8_encode(cp437_unicode[static_cast<unsigned char>(upper(c))], u);
    r.append(u, size_t(n));
  }
  return r;
}

bool dos_form(std::string_view host, std::string* out) {
  std::string r;
  for (size_t i = 0; i < host.size();) {
    const unsigned char b0 = static_cast<unsigned char>(host[i]);
    if (b0 < 0x80) {
      r += host[i++];
      continue;
    }
    const int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    uint32_t cp = extra == 1 ? (b0 & 0x1Fu) : extra == 2 ? (b0 & 0x0Fu) : (b0 & 0x07u);
    bool ok = extra > 0 && i + size_t(extra) < host.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char b = i + size_t(k) < host.size() ? static_cast<unsigned char>(host[i + size_t(k)]) : 0;
      ok = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    if (!ok) {  // no UTF-8: the bytes as they are
      *out = std::string(host);
      return true;
    }
    const int c = cp437_from_unicode(cp);
    if (c < 0x80) return false;  // a character code page 437 lacks
    r += static_cast<char>(c);
    i += size_t(extra) + 1;
  }
  *out = std::move(r);
  return true;
}

std::string upper_str(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = upper(c);
  return r;
}

bool same_fold(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

bool host_exists(const std::string& p, struct stat* st) noexcept { return ::stat(p.c_str(), st) == 0; }

// A DOS path taken apart: drive and the absolute list of components.
struct DosPath {
  int drive = -1;
  std::vector<std::string> parts;
};

// Splits a DOS path; false when the drive is not mapped.
bool parse(const char* path, DosPath* out) {
  std::string_view p = path ? path : "";
  int drive = g_current;
  if (p.size() >= 2 && p[1] == ':') {
    char d = upper(p[0]);
    if (d < 'A' || d > 'Z') return false;
    drive = d - 'A';
    p.remove_prefix(2);
  }
  if (g_drives[size_t(drive)].root.empty()) return false;
  out->drive = drive;
  out->parts.clear();
  if (p.empty() || (p[0] != '\\' && p[0] != '/')) out->parts = g_drives[size_t(drive)].cwd;
  size_t i = 0;
  while (i < p.size()) {
    size_t j = i;
    while (j < p.size() && p[j] != '\\' && p[j] != '/') ++j;
    std::string_view part = p.substr(i, j - i);
    if (part == "..") {
      if (!out->parts.empty()) out->parts.pop_back();  // ".." stops at the root
    } else if (!part.empty() && part != ".") {
      out->parts.emplace_back(part);
    }
    i = j + 1;
  }
  return true;
}

// The host name of one component in the host directory dir: the name of exactly
// that case when it exists, otherwise the first name in byte order that differs
// only in case; empty when there is none.
std::string find_in_dir(const std::string& dir, const std::string& name) {
  struct stat st;
  const std::string host = host_form(name);
  std::string exact = dir + "/" + host;
  if (host_exists(exact, &st)) return host;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return {};
  std::string best, seen;
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    if (dos_form(n, &seen) && same_fold(seen, name) && (best.empty() || n < best)) best = std::string(n);
  }
  ::closedir(d);
  return best;
}

// A DOS path on the host. parent_ok tells whether every directory on the way was
// found, so that a failing call can tell "file not found" from "path not found".
struct HostPath {
  std::string path;
  std::string dir;   // host directory holding the last component
  bool parent_ok = true;
};

HostPath resolve(const DosPath& dp) {
  HostPath h;
  std::string cur = g_drives[size_t(dp.drive)].root;
  for (size_t i = 0; i < dp.parts.size(); ++i) {
    const std::string& part = dp.parts[i];
    bool last = i + 1 == dp.parts.size();
    if (last) h.dir = cur;
    std::string found = h.parent_ok ? find_in_dir(cur, part) : std::string();
    if (found.empty()) {
      if (!last) h.parent_ok = false;
      found = host_form(part);
    } else if (!last) {
      struct stat st;
      if (!host_exists(cur + "/" + found, &st) || !S_ISDIR(st.st_mode)) h.parent_ok = false;
    }
    cur += "/";
    cur += found;
  }
  if (dp.parts.empty()) h.dir = cur;
  h.path = cur;
  return h;
}

int map_errno(int err, bool parent_ok) noexcept {
  if (err == ENOENT && !parent_ok) return DOSERR_PATH;
  return plat_dos_error_from_errno(err);
}

// Each handle keeps its own file position and a read-ahead window, so the many small
// reads of the key sorts (a seek and six bytes, a hundred thousand times) cost no
// system call when they fall into the window. Any write drops every window.
// A file up to kWholeFile bytes (a key file of 10000 entries) is held whole.
constexpr int kWindow = 8192;         // bytes of a read-ahead window
constexpr int kWholeFile = 256 * 1024;  // files up to this size are read whole
struct HandleState {
  int64_t pos = 0;         // file position of the handle
  int64_t start = 0;       // file offset of the window
  int len = 0;             // valid bytes in the window
  uint64_t gen = 0;        // write generation the window was read in
  int write_error = 0;     // first failed or short write through the handle (DOS error)
  bool whole = false;      // the window holds the whole file
  std::string stamp_key;   // real path whose stamp the first read records; empty: none
  int64_t size = 0;        // length of the file at write generation size_gen
  uint64_t size_gen = 0;   // 0: length not known
  std::vector<uint8_t> data;
};
std::array<HandleState, kHandles> g_state;
uint64_t g_write_gen = 1;  // advanced by every write through any handle

HandleState& state_of(int handle) noexcept { return g_state[size_t(handle - kFirstHandle)]; }

int* slot(int handle) noexcept {
  int i = handle - kFirstHandle;
  if (i < 0 || i >= kHandles || g_fds[size_t(i)] < 0) return nullptr;
  return &g_fds[size_t(i)];
}

// Enters a host fd into the handle table; closes it when the table is full.
int enter_fd(int fd) noexcept {
  for (int i = 0; i < kHandles; ++i) {
    if (g_fds[size_t(i)] < 0) {
      g_fds[size_t(i)] = fd;
      HandleState& hs = g_state[size_t(i)];
      hs.pos = hs.start = 0;
      hs.len = 0;
      hs.whole = false;
      hs.write_error = 0;
      hs.size_gen = 0;
      hs.stamp_key.clear();
      return kFirstHandle + i;
    }
  }
  ::close(fd);
  return fail(DOSERR_TOO_MANY);
}

bool table_full() noexcept {
  return std::none_of(g_fds.begin(), g_fds.end(), [](int fd) { return fd < 0; });
}

// Opens a DOS path on the host with the given flags; only ordinary files.
int open_dos(const char* path, int flags) {
  DosPath dp;
  if (!parse(path, &dp)) return fail(DOSERR_PATH);
  if (dp.parts.empty()) return fail(DOSERR_ACCESS);  // the root itself
  if (table_full()) return fail(DOSERR_TOO_MANY);
  HostPath h = resolve(dp);
  if (!h.parent_ok) return fail(DOSERR_PATH);
  int fd = ::open(h.path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return fail(map_errno(errno, h.parent_ok));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(DOSERR_ACCESS);
  }
  const int handle = enter_fd(fd);
  // A file opened for reading counts as read (for the changed-on-disk check) once
  // something is read from it, not when it is only opened to ask its length.
  if (handle >= 0 && (flags & O_ACCMODE) == O_RDONLY && g_changed_check != nullptr)
    state_of(handle).stamp_key = stamp_key(h.path);
  return handle;
}

// True when a name of the host directory dir folds onto name.
bool exists_any_case(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  bool found = false;
  std::string seen;
  while (dirent* e = ::readdir(d)) {
    if (dos_form(e->d_name, &seen) && same_fold(seen, name)) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// --- directory search ---

// A name fits 8.3 when, upper-cased, it is 1-8 characters, optionally a dot and
// 1-3 characters, without characters DOS forbids in names.
bool fits_83(std::string_view n) noexcept {
  size_t dot = n.find('.');
  std::string_view base = n.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : n.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos && (ext.empty() || ext.size() > 3)) return false;
  constexpr std::string_view bad = "\"*+,./:;<=>?[\\]|";
  auto ok = [&](std::string_view s) {
    for (char c : s) {
      unsigned char u = static_cast<unsigned char>(c);
      if (u <= 0x20 || u == 0x7F || bad.find(c) != std::string_view::npos) return false;
    }
    return true;
  };
  return ok(base) && ok(ext);
}

// Name or pattern in the 11 positions of a directory entry: 8 of name, 3 of
// extension, blank-padded; "*" fills the rest of its field with "?".
std::array<char, 11> to_fields(std::string_view n) {
  std::array<char, 11> f;
  f.fill(' ');
  size_t dot = n.rfind('.');
  std::string_view base = n.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : n.substr(dot + 1);
  auto fill = [&](std::string_view s, size_t at, size_t width) {
    for (size_t i = 0; i < s.size() && i < width; ++i) {
      if (s[i] == '*') {
        for (size_t k = i; k < width; ++k) f[at + k] = '?';
        return;
      }
      f[at + i] = upper(s[i]);
    }
  };
  fill(base, 0, 8);
  fill(ext, 8, 3);
  return f;
}

bool pattern_match(const std::array<char, 11>& pat, const std::array<char, 11>& name) noexcept {
  for (size_t i = 0; i < 11; ++i)
    if (pat[i] != '?' && pat[i] != name[i]) return false;
  return true;
}

struct FoundFile {
  std::string upper_name;
  std::string host_name;
  uint32_t size;
  uint16_t date, time;
};
using Listing = std::vector<FoundFile>;

void dos_stamp(time_t t, uint16_t* date, uint16_t* tim) noexcept {
  struct tm tmv;
  if (!::localtime_r(&t, &tmv) || tmv.tm_year < 80) {
    *date = (1 << 5) | 1;  // 1980-01-01 00:00 for anything older
    *tim = 0;
    return;
  }
  int year = std::min(tmv.tm_year - 80, 127);
  *date = uint16_t(year << 9 | (tmv.tm_mon + 1) << 5 | tmv.tm_mday);
  *tim = uint16_t(tmv.tm_hour << 11 | tmv.tm_min << 5 | tmv.tm_sec / 2);
}

void fill_find(PlatFind* f) noexcept {
  const Listing& l = *static_cast<Listing*>(f->list_);
  const FoundFile& e = l[size_t(f->index_)];
  std::memset(f->name, 0, sizeof f->name);
  std::memcpy(f->name, e.upper_name.data(), std::min(e.upper_name.size(), sizeof f->name - 1));
  f->size = e.size;
  f->date = e.date;
  f->time = e.time;
  f->attr = 0x20;
}

// The source and target of a rename or a replace, parsed and resolved on the host: the
// source an existing name (with files_only an ordinary file), the target's directory
// found, both on one device. 0, or the DOS error to report.
int rename_paths(const char* from, const char* to, bool files_only, DosPath* b, HostPath* ha, HostPath* hb) {
  DosPath a;
  if (!parse(from, &a) || !parse(to, b)) return DOSERR_PATH;
  if (a.parts.empty() || b->parts.empty()) return DOSERR_ACCESS;
  *ha = resolve(a);
  if (!ha->parent_ok) return DOSERR_PATH;
  struct stat st;
  if (::stat(ha->path.c_str(), &st) != 0) return map_errno(errno, true);
  if (files_only && !S_ISREG(st.st_mode)) return DOSERR_ACCESS;
  if (a.drive != b->drive && g_drives[size_t(a.drive)].root != g_drives[size_t(b->drive)].root)
    return DOSERR_NOT_SAME_DEVICE;
  *hb = resolve(*b);
  if (!hb->parent_ok) return DOSERR_PATH;
  return 0;
}

}  // namespace

namespace {

// The in-memory files: a sealed memory file descriptor each, under its DOS path.
struct MemFile {
  std::string path;  // upper case, as given
  int fd = -1;
};
std::vector<MemFile> g_mem_files;

// The descriptor of the in-memory file at path, or -1.
int mem_fd(const char* path) noexcept {
  if (g_mem_files.empty() || path == nullptr) return -1;
  const std::string p = upper_str(path);
  for (const MemFile& m : g_mem_files)
    if (m.path == p) return m.fd;
  return -1;
}

// Every in-memory file closed (a new set-up of the drives starts without them).
void mem_files_drop() noexcept {
  for (MemFile& m : g_mem_files) ::close(m.fd);
  g_mem_files.clear();
}

}  // namespace

void plat_dos_init() noexcept {
  for (Drive& d : g_drives) d = Drive{};
  mem_files_drop();
  char buf[4096];
  std::string start = ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
  g_drives[kDriveC].root = start;
  if (const char* env = std::getenv("KORVANT_DRIVES")) {
    std::string_view s = env;
    size_t i = 0;
    while (i <= s.size()) {
      size_t j = s.find(';', i);
      if (j == std::string_view::npos) j = s.size();
      std::string_view item = s.substr(i, j - i);
      if (item.size() >= 3 && item[1] == '=') {
        char d = upper(item[0]);
        if (d >= 'A' && d <= 'Z') {
          std::string root(item.substr(2));
          if (root[0] != '/') root = start + "/" + root;
          while (root.size() > 1 && root.back() == '/') root.pop_back();
          g_drives[size_t(d - 'A')].root = root;
        }
      }
      i = j + 1;
    }
  }
  g_current = kDriveC;
  g_error = 0;
  g_stamps.clear();
  g_fault_left = 0;
  fault_from_env();
  // Deliberate: a file-size limit (ulimit -f) makes a write come short instead of
  // killing the program, so the save is reported and nothing half-written stays.
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGXFSZ, &sa, nullptr);
}

int plat_dos_error() noexcept { return g_error; }

int plat_dos_error_from_errno(int err) noexcept {
  switch (err) {
    case ENOENT: return DOSERR_NOT_FOUND;
    case ENOTDIR: return DOSERR_PATH;
    case EMFILE:
    case ENFILE: return DOSERR_TOO_MANY;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return DOSERR_ACCESS;
    case ENOMEM: return DOSERR_MEMORY;
    case EXDEV: return DOSERR_NOT_SAME_DEVICE;
    default: return DOSERR_OTHER;
  }
}

int plat_dos_fullpath(const char* path, char* out, int out_size) noexcept {
  DosPath dp;
  if (!parse(path, &dp)) {
    g_error = DOSERR_BAD_DRIVE;
    return 0;
  }
  std::string r;
  r += char('A' + dp.drive);
  r += ":\\";
  for (size_t i = 0; i < dp.parts.size(); ++i) {
    if (i) r += '\\';
    r += upper_str(dp.parts[i]);
  }
  if (!out || out_size <= 0 || r.size() + 1 > size_t(out_size)) {
    g_error = DOSERR_PATH;
    return 0;
  }
  std::memcpy(out, r.c_str(), r.size() + 1);
  return 1;
}

std::string plat_host_path(const char* dos_path) noexcept {
  DosPath dp;
  if (!parse(dos_path, &dp)) return {};
  return resolve(dp).path;
}

int plat_file_create(const char* path) noexcept {
  if (fault_hit(PlatFault::create)) return fail(fault_error());
  return open_dos(path, O_RDWR | O_CREAT | O_TRUNC);
}

int plat_mem_file(const char* dos_path, const void* data, unsigned long n) noexcept {
  const int fd = ::memfd_create("korvant", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return fail(DOSERR_MEMORY);
  const auto* p = static_cast<const unsigned char*>(data);
  unsigned long done = 0;
  while (done < n) {
    const ssize_t r = ::write(fd, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      ::close(fd);
      return fail(DOSERR_MEMORY);
    }
    done += static_cast<unsigned long>(r);
  }
  // Sealed: no handle can change it.
  (void)::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  const std::string path = upper_str(dos_path);
  for (MemFile& m : g_mem_files)
    if (m.path == path) {
      ::close(m.fd);
      m.fd = fd;
      return 0;
    }
  g_mem_files.push_back({path, fd});
  return 0;
}

int plat_file_open(const char* path, int mode) noexcept {
  if (const int mem = mem_fd(path); mem >= 0) {
    if (mode != DOS_READ) return fail(DOSERR_ACCESS);
    if (table_full()) return fail(DOSERR_TOO_MANY);
    const int fd = ::fcntl(mem, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return fail(plat_dos_error_from_errno(errno));
    return enter_fd(fd);
  }
  int flags;
  switch (mode) {
    case DOS_READ: flags = O_RDONLY; break;
    case DOS_WRITE: flags = O_WRONLY; break;
    case DOS_RDWR: flags = O_RDWR; break;
    default: return fail(DOSERR_BAD_MODE);
  }
  return open_dos(path, flags);
}

namespace {

// Reads n bytes at offset straight from the file; bytes read or -1 (errno set).
long pread_all(int fd, unsigned char* p, unsigned long n, int64_t offset) noexcept {
  unsigned long done = 0;
  while (done < n) {
    ssize_t r = ::pread(fd, p + done, n - done, off_t(offset + int64_t(done)));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    done += static_cast<unsigned long>(r);
  }
  return long(done);
}

}  // namespace

long plat_file_read(int handle, void* buf, unsigned long n) noexcept {
  int* fd = slot(handle);
  if (!fd) return fail(DOSERR_BAD_HANDLE);
  HandleState& hs = state_of(handle);
  if (!hs.stamp_key.empty()) {
    struct stat st;
    if (::fstat(*fd, &st) == 0) g_stamps[hs.stamp_key] = stamp_of(st);
    hs.stamp_key.clear();
  }
  auto* p = static_cast<unsigned char*>(buf);
  auto read_error = [] { return fail(errno == EBADF ? DOSERR_ACCESS : plat_dos_error_from_errno(errno)); };
  if (n >= unsigned(kWindow) / 2) {  // large reads go straight to the file
    long r = pread_all(*fd, p, n, hs.pos);
    if (r < 0) return read_error();
    hs.pos += r;
    return r;
  }
  // A window holding the whole file answers every read, also one at or past its end.
  bool inside = hs.gen == g_write_gen && hs.pos >= hs.start &&
                ((hs.len > 0 && hs.pos + int64_t(n) <= hs.start + hs.len) || hs.whole);
  if (!inside) {
    // The length is asked once per write generation, not at every miss.
    if (hs.size_gen != g_write_gen) {
      struct stat st;
      hs.size = ::fstat(*fd, &st) == 0 ? int64_t(st.st_size) : int64_t(kWholeFile) + 1;
      hs.size_gen = g_write_gen;
    }
    const bool whole = hs.size <= kWholeFile;
    // A read going on from the window (or the first one) reads ahead; a read elsewhere
    // (records fetched in a sorted order) reads just what it asks, instead of a window
    // of which it would use a few hundred bytes.
    const bool ahead = hs.len == 0 || (hs.pos >= hs.start && hs.pos <= hs.start + hs.len);
    const int64_t from = whole ? 0 : hs.pos;
    const size_t want = whole ? size_t(hs.size) : ahead ? size_t(kWindow) : size_t(n);
    if (hs.data.size() < want) hs.data.resize(want);
    long r = want ? pread_all(*fd, hs.data.data(), want, from) : 0;
    if (r < 0) {
      hs.len = 0;
      hs.whole = false;
      return read_error();
    }
    hs.start = from;
    hs.len = int(r);
    hs.gen = g_write_gen;
    hs.whole = whole && r == long(want);
  }
  int64_t avail = hs.pos >= hs.start ? hs.start + hs.len - hs.pos : 0;
  unsigned long take = avail <= 0 ? 0 : std::min<unsigned long>(n, static_cast<unsigned long>(avail));
  if (take) std::memcpy(p, hs.data.data() + (hs.pos - hs.start), take);
  hs.pos += int64_t(take);
  return long(take);
}

int plat_file_read_exact(int handle, void* buf, unsigned long n) noexcept {
  if (n == 0) return 0;
  const long r = plat_file_read(handle, buf, n);
  if (r < 0) return -1;
  if (static_cast<unsigned long>(r) == n) return 0;
  g_error = 0;
  return -1;
}

long plat_file_write(int handle, const void* buf, unsigned long n) noexcept {
  int* fd = slot(handle);
  if (!fd) return fail(DOSERR_BAD_HANDLE);
  HandleState& hs = state_of(handle);
  ++g_write_gen;
  unsigned long done = 0;
  const auto* p = static_cast<const unsigned char*>(buf);
  unsigned long want = n;
  if (fault_hit(PlatFault::write)) {
    if (g_fault_err > 0) {
      if (!hs.write_error) hs.write_error = g_fault_err;
      return fail(g_fault_err);
    }
    want = n / 2;  // a full disk
  }
  while (done < want) {
    ssize_t r = ::pwrite(*fd, p + done, want - done, off_t(hs.pos + int64_t(done)));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      // A full disk or the file-size limit gives a short count, as on DOS; other
      // failures an error.
      if ((errno == ENOSPC || errno == EFBIG) && done > 0) break;
      // Writing through a handle opened for reading is refused as on DOS.
      int err = errno == EBADF ? DOSERR_ACCESS : plat_dos_error_from_errno(errno);
      if (!hs.write_error) hs.write_error = err;
      return fail(err);
    }
    done += static_cast<unsigned long>(r);
  }
  if (done < n && !hs.write_error) hs.write_error = DOSERR_DISK_FULL;
  hs.pos += int64_t(done);
  return long(done);
}

long plat_file_seek(int handle, long offset, int whence) noexcept {
  int* fd = slot(handle);
  if (!fd) return fail(DOSERR_BAD_HANDLE);
  HandleState& hs = state_of(handle);
  int64_t base;
  switch (whence) {
    case 0: base = 0; break;
    case 1: base = hs.pos; break;
    case 2: {
      struct stat st;
      if (::fstat(*fd, &st) != 0) return fail(plat_dos_error_from_errno(errno));
      base = int64_t(st.st_size);
      break;
    }
    default: return fail(DOSERR_BAD_FUNCTION);
  }
  int64_t to = base + int64_t(offset);
  if (to < 0) return fail(plat_dos_error_from_errno(EINVAL));
  hs.pos = to;
  return long(to);
}

long plat_file_length(int handle) noexcept {
  int* fd = slot(handle);
  if (!fd) return fail(DOSERR_BAD_HANDLE);
  struct stat st;
  if (::fstat(*fd, &st) != 0) return fail(plat_dos_error_from_errno(errno));
  return long(st.st_size);
}

int plat_file_set_length(int handle, long length) noexcept {
  int* fd = slot(handle);
  if (!fd) return fail(DOSERR_BAD_HANDLE);
  if (length < 0) return fail(plat_dos_error_from_errno(EINVAL));
  ++g_write_gen;
  if (::ftruncate(*fd, off_t(length)) != 0) return fail(errno == EBADF ? DOSERR_ACCESS : plat_dos_error_from_errno(errno));
  return 0;
}

int plat_file_close(int handle) noexcept {
  int* fd = slot(handle);
  if (!fd) return fail(DOSERR_BAD_HANDLE);
  int r = ::close(*fd);
  *fd = -1;
  if (r != 0 && errno != EINTR) return fail(plat_dos_error_from_errno(errno));
  return 0;
}

int plat_file_delete(const char* path) noexcept {
  if (fault_hit(PlatFault::remove)) return fail(fault_error());
  DosPath dp;
  if (!parse(path, &dp)) return fail(DOSERR_PATH);
  if (dp.parts.empty()) return fail(DOSERR_ACCESS);
  HostPath h = resolve(dp);
  if (!h.parent_ok) return fail(DOSERR_PATH);
  struct stat st;
  if (::stat(h.path.c_str(), &st) != 0) return fail(map_errno(errno, h.parent_ok));
  if (!S_ISREG(st.st_mode)) return fail(DOSERR_ACCESS);
  if (::unlink(h.path.c_str()) != 0) return fail(map_errno(errno, h.parent_ok));
  return 0;
}

int plat_file_rename(const char* from, const char* to) noexcept {
  if (fault_hit(PlatFault::rename)) return fail(fault_error());
  DosPath b;
  HostPath ha, hb;
  if (int err = rename_paths(from, to, false, &b, &ha, &hb)) return fail(err);
  // The target may not exist in any case of its name, not even as the source
  // itself under another case: DOS never replaces a file by renaming.
  if (exists_any_case(hb.dir, b.parts.back())) return fail(DOSERR_ACCESS);
  if (::renameat2(AT_FDCWD, ha.path.c_str(), AT_FDCWD, hb.path.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return fail(map_errno(errno, true));
  // A file system without the no-replace rename: link refuses an existing target too.
  if (::link(ha.path.c_str(), hb.path.c_str()) != 0) return fail(map_errno(errno, true));
  ::unlink(ha.path.c_str());
  return 0;
}

int plat_file_exists(const char* path) noexcept {
  if (mem_fd(path) >= 0) return 1;
  DosPath dp;
  if (!parse(path, &dp) || dp.parts.empty()) return 0;
  HostPath h = resolve(dp);
  struct stat st;
  return h.parent_ok && ::stat(h.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

int plat_case_names(const char* dos_path, std::string* names) noexcept {
  names->clear();
  DosPath dp;
  if (!parse(dos_path, &dp) || dp.parts.empty()) return 0;
  const HostPath h = resolve(dp);
  if (!h.parent_ok) return 0;
  DIR* d = ::opendir(h.dir.c_str());
  if (!d) return 0;
  std::vector<std::string> found;
  while (dirent* e = ::readdir(d))
    if (same_fold(e->d_name, dp.parts.back())) found.emplace_back(e->d_name);
  ::closedir(d);
  std::sort(found.begin(), found.end());
  for (const std::string& n : found) *names += (names->empty() ? "" : ", ") + n;
  return int(found.size());
}

std::string plat_real_path(const char* dos_path) noexcept {
  DosPath dp;
  if (!parse(dos_path, &dp)) return {};
  char real[PATH_MAX];
  return ::realpath(resolve(dp).path.c_str(), real) != nullptr ? std::string(real) : std::string();
}

int plat_output_target(const char* host_path, std::string* target) noexcept {
  *target = host_path ? host_path : "";
  struct stat st;
  if (::stat(target->c_str(), &st) != 0) return 0;  // a new file (or a dangling link: made anew)
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? 0 : 1;
  char real[PATH_MAX];
  if (::lstat(target->c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(target->c_str(), real) != nullptr)
    *target = real;
  return 0;
}

// --- work files ---

namespace {

std::string g_work_dir;  // host directory of this process's work files; empty: none yet

// A bare name without path separators, or empty.
std::string work_name(const char* name) {
  std::string_view n = name ? name : "";
  if (n.empty() || n == "." || n == ".." || n.find('/') != std::string_view::npos ||
      n.find('\\') != std::string_view::npos)
    return {};
  return std::string(n);
}

// Makes the work directory on first use; false when no temporary directory works.
void work_cleanup_at_exit() { plat_work_cleanup(); }

bool work_dir_ready() {
  if (!g_work_dir.empty()) return true;
  static const bool at_exit = std::atexit(work_cleanup_at_exit) == 0;
  (void)at_exit;
  for (const char* env : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* base = std::getenv(env);
    if (base == nullptr || *base != '/') continue;
    std::string t = std::string(base) + "/korvant-XXXXXX";
    if (::mkdtemp(t.data()) != nullptr) {
      g_work_dir = t;
      return true;
    }
  }
  std::string t = "/tmp/korvant-XXXXXX";
  if (::mkdtemp(t.data()) == nullptr) return false;
  g_work_dir = t;
  return true;
}

int open_work(const char* name, int flags) {
  const std::string n = work_name(name);
  if (n.empty()) return fail(DOSERR_PATH);
  if (table_full()) return fail(DOSERR_TOO_MANY);
  if (!work_dir_ready()) return fail(plat_dos_error_from_errno(errno));
  const int fd = ::open((g_work_dir + "/" + n).c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return fail(plat_dos_error_from_errno(errno));
  return enter_fd(fd);
}

}  // namespace

int plat_work_create(const char* name) noexcept {
  if (fault_hit(PlatFault::create)) return fail(fault_error());
  return open_work(name, O_RDWR | O_CREAT | O_TRUNC);
}

int plat_work_open(const char* name, int mode) noexcept {
  switch (mode) {
    case DOS_READ: return open_work(name, O_RDONLY);
    case DOS_WRITE: return open_work(name, O_WRONLY);
    case DOS_RDWR: return open_work(name, O_RDWR);
    default: return fail(DOSERR_BAD_MODE);
  }
}

int plat_work_delete(const char* name) noexcept {
  const std::string n = work_name(name);
  if (n.empty() || g_work_dir.empty()) return fail(DOSERR_NOT_FOUND);
  if (::unlink((g_work_dir + "/" + n).c_str()) != 0) return fail(plat_dos_error_from_errno(errno));
  return 0;
}

void plat_work_cleanup() noexcept {
  if (g_work_dir.empty()) return;
  if (DIR* d = ::opendir(g_work_dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string_view n = e->d_name;
      if (n != "." && n != "..") ::unlink((g_work_dir + "/" + std::string(n)).c_str());
    }
    ::closedir(d);
  }
  ::rmdir(g_work_dir.c_str());
  g_work_dir.clear();
}

// --- safe saving ---

namespace {

bool copy_path(char* dst, const std::string& src) noexcept {
  if (src.size() + 1 > size_t(kSavePath)) return false;
  std::memcpy(dst, src.c_str(), src.size() + 1);
  return true;
}

// The name of a scratch or backup file beside host path p: a leading dot and a
// suffix after the full name keep it out of every directory search and apart from
// the scratch files of the other targets in the same directory.
std::string beside(const char* p, const char* suffix) {
  std::string_view v = p;
  size_t slash = v.rfind('/');
  std::string dir(v.substr(0, slash == std::string_view::npos ? 0 : slash + 1));
  return dir + "." + std::string(v.substr(slash == std::string_view::npos ? 0 : slash + 1)) + suffix;
}

void unlink_quiet(const char* p) noexcept {
  if (p && *p) ::unlink(p);
}

// Backups of set saves that could not be removed after the commit, removed at a later
// save; and whether the last commit left one.
constexpr size_t kMaxStaleBackups = 16;
std::vector<std::string> g_stale_backups;
int g_save_warning = 0;

// Removes the backup file p; false when it is still there.
bool remove_backup(const std::string& p) noexcept {
  if (fault_hit(PlatFault::remove)) return false;
  return ::unlink(p.c_str()) == 0 || errno == ENOENT;
}

// Deliberate: a backup whose removal failed after a complete save (a hidden
// ".NAME.old", a full copy of the old file) is never left behind for good: it is
// removed at the next save, and the save itself stays a success (plat_save_warning).
void backup_left(const std::string& p) noexcept {
  g_save_warning = 1;
  for (const std::string& q : g_stale_backups)
    if (q == p) return;
  if (g_stale_backups.size() < kMaxStaleBackups) g_stale_backups.push_back(p);
}

void remove_stale_backups() noexcept {
  std::vector<std::string> left;
  for (const std::string& p : g_stale_backups)
    if (!remove_backup(p)) left.push_back(p);
  g_stale_backups.swap(left);
}

// Flushes and closes the scratch file of s; false (error set, scratch removed) on failure.
bool finish_scratch(PlatSave* s) noexcept {
  int* fd = slot(s->handle);
  if (!fd) {
    plat_save_abort(s);
    fail(DOSERR_BAD_HANDLE);
    return false;
  }
  int err = state_of(s->handle).write_error;
  if (!err && fault_hit(PlatFault::write)) err = fault_error();
  if (!err && ::fsync(*fd) != 0) err = plat_dos_error_from_errno(errno);
  // The new file keeps the permissions of the one it replaces.
  struct stat st;
  if (!err && ::stat(s->target, &st) == 0) ::fchmod(*fd, st.st_mode & 07777);
  int r = ::close(*fd);
  *fd = -1;
  s->handle = -1;
  if (!err && r != 0 && errno != EINTR) err = plat_dos_error_from_errno(errno);
  if (err) {
    plat_save_abort(s);
    fail(err);
    return false;
  }
  return true;
}

}  // namespace

int plat_save_open(const char* path, PlatSave* s) noexcept {
  *s = PlatSave{};
  g_declined = false;
  if (fault_hit(PlatFault::create)) return fail(fault_error());
  DosPath dp;
  if (!parse(path, &dp)) return fail(DOSERR_PATH);
  if (dp.parts.empty()) return fail(DOSERR_ACCESS);
  if (table_full()) return fail(DOSERR_TOO_MANY);
  HostPath h = resolve(dp);
  if (!h.parent_ok) return fail(DOSERR_PATH);
  struct stat st;
  if (::stat(h.path.c_str(), &st) == 0) {
    // Saving over a directory or a file that may not be written is refused as a
    // create over it would be.
    if (!S_ISREG(st.st_mode) || ::access(h.path.c_str(), W_OK) != 0) return fail(DOSERR_ACCESS);
  } else if (errno != ENOENT) {
    return fail(map_errno(errno, true));
  }
  // A link is saved through: the new file replaces the file the link leads to and
  // the link stays, as a record written in place goes through it too.
  std::string target = h.path;
  if (::lstat(h.path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char real[PATH_MAX];
    if (::realpath(h.path.c_str(), real) == nullptr) return fail(map_errno(errno, true));
    target = real;
  }
  if (!copy_path(s->target, target)) return fail(DOSERR_PATH);
  if (g_changed_check != nullptr && ::stat(target.c_str(), &st) == 0) {
    const auto known = g_stamps.find(stamp_key(target));
    if (known != g_stamps.end() && !(known->second == stamp_of(st)) && g_changed_check(path) == 0) {
      *s = PlatSave{};
      const int r = fail(DOSERR_ACCESS);
      g_declined = true;
      return r;
    }
  }
  // Deliberate: every save has a scratch file of its own (process id and a running
  // number in the name, created exclusively), so two programs saving one file at
  // the same time never write into each other's scratch file.
  static unsigned long serial = 0;
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld-%lu.$$$", long(::getpid()), ++serial);
    if (!copy_path(s->scratch, beside(target.c_str(), suffix))) return fail(DOSERR_PATH);
    fd = ::open(s->scratch, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    int err = map_errno(errno, true);
    *s = PlatSave{};
    return fail(err);
  }
  int handle = enter_fd(fd);
  if (handle < 0) {
    ::unlink(s->scratch);
    *s = PlatSave{};
    return -1;
  }
  s->handle = handle;
  return handle;
}

void plat_save_abort(PlatSave* s) noexcept {
  if (int* fd = slot(s->handle)) {
    ::close(*fd);
    *fd = -1;
  }
  s->handle = -1;
  unlink_quiet(s->scratch);
  s->scratch[0] = 0;
}

int plat_save_commit(PlatSave* s) noexcept { return plat_save_commit_set(s, 1); }

int plat_save_warning() noexcept { return g_save_warning; }

int plat_save_commit_set(PlatSave* s, int n) noexcept {
  g_save_warning = 0;
  remove_stale_backups();
  bool ok = true;
  int err = 0;
  for (int i = 0; i < n; ++i) {
    if (ok && !finish_scratch(&s[i])) {
      ok = false;
      err = g_error;
    }
  }
  if (!ok) {
    for (int i = 0; i < n; ++i) plat_save_abort(&s[i]);
    return fail(err);
  }
  // One file: the rename replaces it in one step.
  if (n == 1) {
    if (fault_hit(PlatFault::rename)) err = fault_error();
    else if (::rename(s->scratch, s->target) != 0) err = plat_dos_error_from_errno(errno);
    if (err) {
      plat_save_abort(s);
      return fail(err);
    }
    s->scratch[0] = 0;
    if (g_changed_check != nullptr) remember_stamp(s->target);
    return 0;
  }
  // A set: every old target is kept under a second name first, so that a replace
  // failing half-way can put back the old, consistent set.
  std::vector<std::string> backup(static_cast<size_t>(n));
  std::vector<char> had(static_cast<size_t>(n), 0);
  auto undo = [&](int replaced) {
    for (int j = replaced - 1; j >= 0; --j) {
      if (had[size_t(j)]) ::rename(backup[size_t(j)].c_str(), s[j].target);
      else ::unlink(s[j].target);
    }
    for (int j = 0; j < n; ++j) {
      if (had[size_t(j)]) {
        struct stat st;
        // A backup made by renaming the target away (no hard links) goes back.
        if (::stat(s[j].target, &st) != 0) ::rename(backup[size_t(j)].c_str(), s[j].target);
        else ::unlink(backup[size_t(j)].c_str());
      }
      plat_save_abort(&s[j]);
    }
  };
  for (int i = 0; i < n && !err; ++i) {
    struct stat st;
    if (::stat(s[i].target, &st) != 0) continue;
    backup[size_t(i)] = beside(s[i].target, ".old");
    ::unlink(backup[size_t(i)].c_str());
    if (fault_hit(PlatFault::create)) {
      err = fault_error();
    } else if (::link(s[i].target, backup[size_t(i)].c_str()) == 0 ||
               ((errno == EPERM || errno == ENOTSUP || errno == EXDEV) &&
                ::rename(s[i].target, backup[size_t(i)].c_str()) == 0)) {
      had[size_t(i)] = 1;
    } else {
      err = plat_dos_error_from_errno(errno);
    }
  }
  if (err) {
    undo(0);
    return fail(err);
  }
  for (int i = 0; i < n; ++i) {
    if (fault_hit(PlatFault::rename)) err = fault_error();
    else if (::rename(s[i].scratch, s[i].target) != 0) err = plat_dos_error_from_errno(errno);
    if (err) {
      undo(i);
      return fail(err);
    }
    s[i].scratch[0] = 0;
  }
  for (int i = 0; i < n; ++i) {
    if (had[size_t(i)] && !remove_backup(backup[size_t(i)])) backup_left(backup[size_t(i)]);
    if (g_changed_check != nullptr) remember_stamp(s[i].target);
  }
  return 0;
}

void plat_set_changed_check(int (*check)(const char* dos_path)) noexcept { g_changed_check = check; }

int plat_save_declined() noexcept { return g_declined ? 1 : 0; }

int plat_file_replace(const char* from, const char* to) noexcept {
  if (fault_hit(PlatFault::rename)) return fail(fault_error());
  DosPath b;
  HostPath ha, hb;
  if (int err = rename_paths(from, to, true, &b, &ha, &hb)) return fail(err);
  struct stat st;
  if (::stat(hb.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail(DOSERR_ACCESS);
  if (ha.path == hb.path) return 0;
  if (::rename(ha.path.c_str(), hb.path.c_str()) != 0) return fail(map_errno(errno, true));
  return 0;
}

void plat_fault_set(PlatFault op, long nth, int err) noexcept {
  g_fault_op = op;
  g_fault_left = nth > 0 ? nth : 0;
  g_fault_err = err;
  g_fault_fired = 0;
  g_fault_stays = false;
}

void plat_fault_set_from(PlatFault op, long nth, int err) noexcept {
  plat_fault_set(op, nth, err);
  g_fault_stays = nth > 0;
}

int plat_fault_fired() noexcept { return g_fault_fired; }

int plat_name_fits_83(const char* name) noexcept {
  return name && fits_83(upper_str(name)) ? 1 : 0;
}

// Deliberate: only ordinary files are listed whatever the attribute asks for; the
// programs search for data files only, and host directories have no DOS attributes.
int plat_find_first(const char* pattern, int attr, PlatFind* f) noexcept {
  (void)attr;
  f->list_ = nullptr;
  f->index_ = 0;
  DosPath dp;
  if (!parse(pattern, &dp)) return fail(DOSERR_PATH);
  // A pattern that names only a drive or a directory ("C:", "DATEN\\") lists all.
  std::string_view raw = pattern ? pattern : "";
  bool dir_only = raw.empty() || raw.back() == '\\' || raw.back() == '/' || raw.back() == ':';
  std::string pat = "*.*";
  if (!dir_only && !dp.parts.empty()) {
    pat = dp.parts.back();
    dp.parts.pop_back();
  }
  HostPath h = resolve(dp);
  struct stat st;
  if (!h.parent_ok || !host_exists(h.path, &st) || !S_ISDIR(st.st_mode)) return fail(DOSERR_PATH);
  DIR* d = ::opendir(h.path.c_str());
  if (!d) return fail(plat_dos_error_from_errno(errno));
  const std::array<char, 11> pf = to_fields(pat);
  auto* list = new (std::nothrow) Listing;
  if (!list) {
    ::closedir(d);
    return fail(DOSERR_MEMORY);
  }
  while (dirent* e = ::readdir(d)) {
    std::string host = e->d_name, seen;
    if (!dos_form(host, &seen)) continue;
    std::string up = upper_str(seen);
    if (!fits_83(up) || !pattern_match(pf, to_fields(up))) continue;
    if (::stat((h.path + "/" + host).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    FoundFile ff{up, host, uint32_t(std::min<off_t>(st.st_size, 0xFFFFFFFF)), 0, 0};
    dos_stamp(st.st_mtime, &ff.date, &ff.time);
    list->push_back(std::move(ff));
  }
  ::closedir(d);
  // Byte order of the upper-case names; of names that fold together the one a
  // lookup finds comes first (exact upper case, else the first in byte order).
  std::sort(list->begin(), list->end(), [](const FoundFile& x, const FoundFile& y) {
    if (x.upper_name != y.upper_name) return x.upper_name < y.upper_name;
    bool xe = x.host_name == x.upper_name, ye = y.host_name == y.upper_name;
    if (xe != ye) return xe;
    return x.host_name < y.host_name;
  });
  list->erase(std::unique(list->begin(), list->end(),
                          [](const FoundFile& x, const FoundFile& y) { return x.upper_name == y.upper_name; }),
              list->end());
  if (list->empty()) {
    delete list;
    return fail(DOSERR_NOT_FOUND);
  }
  f->list_ = list;
  fill_find(f);
  return 0;
}

int plat_find_next(PlatFind* f) noexcept {
  if (!f->list_) return fail(DOSERR_NO_MORE_FILES);
  const Listing& l = *static_cast<Listing*>(f->list_);
  if (size_t(f->index_) + 1 >= l.size()) {
    plat_find_close(f);  // the usual loop ends here without a close
    return fail(DOSERR_NO_MORE_FILES);
  }
  ++f->index_;
  fill_find(f);
  return 0;
}

void plat_find_close(PlatFind* f) noexcept {
  delete static_cast<Listing*>(f->list_);
  f->list_ = nullptr;
}

int plat_get_drive() noexcept { return g_current; }

int plat_set_drive(int drive) noexcept {
  if (drive < 0 || drive >= kDrives || g_drives[size_t(drive)].root.empty()) return fail(DOSERR_BAD_DRIVE);
  g_current = drive;
  return 0;
}

int plat_get_curdir(int drive, char* out, int out_size) noexcept {
  int d = drive == 0 ? g_current : drive - 1;
  if (d < 0 || d >= kDrives || g_drives[size_t(d)].root.empty()) return fail(DOSERR_BAD_DRIVE);
  std::string r;
  for (const std::string& part : g_drives[size_t(d)].cwd) {
    if (!r.empty()) r += '\\';
    r += upper_str(part);
  }
  if (!out || out_size <= 0 || r.size() + 1 > size_t(out_size)) return fail(DOSERR_PATH);
  std::memcpy(out, r.c_str(), r.size() + 1);
  return 0;
}

int plat_chdir(const char* path) noexcept {
  DosPath dp;
  if (!parse(path, &dp)) return fail(DOSERR_PATH);
  HostPath h = resolve(dp);
  struct stat st;
  if (!h.parent_ok || !host_exists(h.path, &st) || !S_ISDIR(st.st_mode)) return fail(DOSERR_PATH);
  g_drives[size_t(dp.drive)].cwd = dp.parts;
  return 0;
}

int plat_mkdir(const char* path) noexcept {
  DosPath dp;
  if (!parse(path, &dp)) return fail(DOSERR_PATH);
  if (dp.parts.empty()) return fail(DOSERR_ACCESS);
  HostPath h = resolve(dp);
  if (!h.parent_ok) return fail(DOSERR_PATH);
  if (exists_any_case(h.dir, dp.parts.back())) return fail(DOSERR_ACCESS);
  if (::mkdir(h.path.c_str(), 0777) != 0) return fail(map_errno(errno, h.parent_ok));
  return 0;
}

long plat_disk_free(int drive) noexcept {
  int d = drive == 0 ? g_current : drive - 1;
  if (d < 0 || d >= kDrives || g_drives[size_t(d)].root.empty()) return fail(DOSERR_BAD_DRIVE);
  struct statvfs sv;
  if (::statvfs(g_drives[size_t(d)].root.c_str(), &sv) != 0) return fail(plat_dos_error_from_errno(errno));
  // Computed in unsigned 64 bits and capped, so a 32-bit count never wraps.
  unsigned long long bytes = static_cast<unsigned long long>(sv.f_bavail) * sv.f_frsize;
  return bytes > static_cast<unsigned long long>(kFreeCap) ? kFreeCap : long(bytes);
}

void plat_ignore_break() noexcept {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, nullptr);
}
