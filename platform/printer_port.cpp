// The first parallel port: what stands behind it is chosen by KORVANT_PRINTER.
//   pdf:DIR     the preview printer: each job rendered to DIR/JJJJ-MM-TT_hhmmss_N.pdf
//               (the default: pdf:Druckausgabe)
//   cups:QUEUE  the preview printer's PDF of each job handed to "lp -d QUEUE FILE" with
//               its paper size and without scaling
//   file:PATH   bytes appended raw to PATH
//   dev:PATH    bytes written to a printer device; a parallel port gives its status lines
//   lp:QUEUE    each job handed to the print spooler as "lp -d QUEUE -o raw"
//   sim:PATH    like file:, with the status the key script sets
// A relative PATH or DIR is taken from the directory the program started in.
//
// The bytes come in jobs: a job starts with its first byte and ends when the program
// says it is complete (plat_printer_job_end), when no byte has come for 5 s of the
// program clock, or at the end of the program. The tick
// thread of the real clock sends while the program's thread polls, so the port's
// state sits behind one mutex. The preview printer lays out each byte as it comes and
// writes every page out as it ends, so a job's memory does not grow with its pages.
// What became of a preview job is reported through the hook of plat_printer_set_report,
// always from the program's thread and outside the mutex.
#include "platform/printer_port.h"

#include "platform/clock.h"
#include "platform/fehlertext.h"
#include "platform/internal.h"
#include "platform/printer/interp.h"
#include "platform/printer/render.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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

enum class Target { file, dev, lp, sim, pdf, cups };

// The preview printer's side of a job: the interpreter and the PDF it writes.
struct Preview {
  int64_t max_w = 0, max_h = 0;  // size of the job's largest page, 1/10800 inch
  PrnPdfWriter pdf;
  std::unique_ptr<PrnInterpreter> printer;
  std::string file;        // cups: the scratch file for lp
  std::string part;        // pdf: the hidden file being written
  std::string stamp;       // pdf: date and time of the job's first byte, JJJJ-MM-TT_hhmmss
  int number = 1;          // pdf: N of the name
  bool write_failed = false;
  bool eigenes_blatt = false;  // printed on a label sheet's paper of its own size
};

// One print job: from its first byte to 5 s without a byte.
struct Job {
  bool open = false;
  int type = 2;                // printer type in force at the first byte
  int64_t last_byte_us = 0;    // program time of the job's last byte
  std::vector<uint8_t> data;   // lp: the bytes collected for the spooler
  std::unique_ptr<Preview> preview;  // pdf:, cups:
};

std::mutex g_mx;
Target g_target = Target::pdf;
std::string g_path;       // file, device, directory or queue name
std::string g_shown;      // pdf: the directory as given, for the reports
int g_fd = -1;            // file: and sim: output, dev: device
Job g_job;
std::atomic<int> g_type{2};
std::atomic<int> g_sim{kReady};
std::atomic<int64_t> g_last_byte_us{0};
bool g_preview_fault = false;  // the last preview job could not be started
std::atomic<int> g_failed{0};  // jobs since plat_printer_init that could not be completed
PrnPaper g_paper;              // the preview printer's paper and offset
int64_t g_rows_first = 0, g_rows_pitch = 0;  // label rows for the next preview job
int64_t g_sheet_w = 0, g_sheet_h = 0;        // the sheet of the next preview job, 0: g_paper

// The paper of the job being started: the configured one, or the label sheet's.
PrnPaper job_paper() {
  PrnPaper p = g_paper;
  p.sheet_w = g_sheet_w;
  p.sheet_h = g_sheet_h;
  return p;
}

// Reports of finished preview jobs (UTF-8), waiting for the program's thread.
std::mutex g_report_mx;
std::vector<std::string> g_reports;
std::atomic<void (*)(const char*)> g_report_fn{nullptr};
thread_local bool t_reporting = false;

void report(std::string text) {
  std::lock_guard<std::mutex> lk(g_report_mx);
  g_reports.push_back(std::move(text));
}

// A job that could not be completed: counted for the program and reported.
void report_failure(std::string text) {
  ++g_failed;
  report(std::move(text));
}

// The report in code page 437 for the message row; characters it lacks become '?'.
std::string to_cp437(const std::string& utf8) {
  std::string out;
  unsigned long i = 0;
  while (i < utf8.size()) {
    uint32_t u = kbd_utf8_next(utf8.data(), utf8.size(), &i);
    uint8_t c = u < 0x80 ? uint8_t(u) : kbd_cp437_from_unicode(u);
    out.push_back(c ? char(c) : '?');
  }
  return out;
}

// Hands the waiting reports to the hook, or to the standard error output.
void deliver_reports(bool to_stderr) {
  if (t_reporting) return;  // a report's own message pause polls again
  t_reporting = true;
  for (;;) {
    std::string text;
    {
      std::lock_guard<std::mutex> lk(g_report_mx);
      if (g_reports.empty()) break;
      text = std::move(g_reports.front());
      g_reports.erase(g_reports.begin());
    }
    void (*fn)(const char*) = g_report_fn.load();
    if (fn && !to_stderr) {
      fn(to_cp437(text).c_str());
    } else {
      std::fprintf(stderr, "%s\n", text.c_str());
    }
  }
  t_reporting = false;
}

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

// The first line lp wrote to its error output, for the report.
std::string first_line(int fd) {
  char buf[512];
  ::lseek(fd, 0, SEEK_SET);
  ssize_t n = ::read(fd, buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string s(buf, size_t(n));
  size_t e = s.find('\n');
  if (e != std::string::npos) s.resize(e);
  return s;
}

// Hands a collected job to the print spooler: the bytes go through an unlinked
// scratch file on the spooler's standard input, so a spooler that ends early
// cannot stop the program with a broken pipe.
void hand_to_lp(const std::vector<uint8_t>& data) noexcept {
  // Deliberate: a job the spooler did not take (no lp, lp failing, no room for the
  // scratch file) is reported and counted like a failed preview job instead of
  // being lost in silence.
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvant-lp-XXXXXX";
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    report_failure(std::string("Fehler beim Drucken: Zwischendatei kann nicht angelegt werden (") +
                   plat_fehlertext(errno) + ")");
    return;
  }
  ::unlink(tmpl.c_str());
  size_t done = 0;
  while (done < data.size()) {
    ssize_t r = ::write(fd, data.data() + done, data.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += size_t(r);
  }
  if (done < data.size()) {
    int err = errno;
    ::close(fd);
    report_failure(std::string("Fehler beim Drucken: Zwischendatei konnte nicht geschrieben werden (") +
                   plat_fehlertext(err ? err : ENOSPC) + ")");
    return;
  }
  ::lseek(fd, 0, SEEK_SET);
  char etmpl[] = "/tmp/korvant-lp-err-XXXXXX";
  int err_fd = ::mkstemp(etmpl);
  if (err_fd >= 0) ::unlink(etmpl);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fd, 0);
  if (err_fd >= 0) posix_spawn_file_actions_adddup2(&fa, err_fd, 2);
  std::string queue = g_path;
  char a0[] = "lp", a1[] = "-d", a3[] = "-o", a4[] = "raw";
  char* argv[] = {a0, a1, queue.data(), a3, a4, nullptr};
  pid_t pid;
  int rc = ::posix_spawnp(&pid, "lp", &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(fd);
  if (rc != 0) {
    if (err_fd >= 0) ::close(err_fd);
    report_failure(std::string("Fehler beim Drucken: lp kann nicht gestartet werden (") + plat_fehlertext(rc) + ")");
    return;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string why = err_fd >= 0 ? first_line(err_fd) : std::string();
    if (why.empty())
      why = WIFEXITED(status) ? "lp endete mit Status " + std::to_string(WEXITSTATUS(status)) : "lp abgebrochen";
    report_failure("Fehler beim Drucken: " + why);
  }
  if (err_fd >= 0) ::close(err_fd);
}

// Creates dir and the directories above it.
bool make_dirs(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    std::string part = dir.substr(0, i);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file name of a preview job: JJJJ-MM-TT_hhmmss_N.pdf.
std::string job_name(const std::string& stamp, int n) { return stamp + "_" + std::to_string(n) + ".pdf"; }

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Starts the preview printer for a new job. pdf: writes into a hidden file beside the
// job's final name (the date and time of the first byte and the first number N that
// is free); cups: into a scratch file. False when no file can be made; the byte is
// then not taken.
bool start_preview(Job& job) {
  auto pv = std::make_unique<Preview>();
  if (g_target == Target::pdf) {
    if (!make_dirs(g_path)) {
      report_failure("Fehler beim Drucken: Verzeichnis " + g_shown + " kann nicht angelegt werden (" +
                     plat_fehlertext(errno) + ")");
      return false;
    }
    PlatDateTime dt;
    plat_get_datetime(&dt);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d%02d%02d", dt.year, dt.month, dt.day, dt.hour,
                  dt.minute, dt.second);
    pv->stamp = stamp;
    int err = 0;
    for (int n = 1; n < 10000 && pv->part.empty(); ++n) {
      std::string name = job_name(pv->stamp, n);
      if (exists(g_path + "/" + name)) continue;
      std::string part = g_path + "/." + name + ".part";
      int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        ::close(fd);
        pv->number = n;
        pv->part = part;
      } else if (errno != EEXIST) {
        err = errno;
        break;
      }
    }
    if (pv->part.empty() || !pv->pdf.open(pv->part.c_str())) {
      if (!err) err = errno;
      if (!pv->part.empty()) ::unlink(pv->part.c_str());
      report_failure("Fehler beim Drucken: Datei in " + g_shown + " kann nicht angelegt werden (" +
                     plat_fehlertext(err) + ")");
      return false;
    }
  } else {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvant-druck-XXXXXX.pdf";
    int fd = ::mkstemps(tmpl.data(), 4);
    if (fd < 0) {
      report_failure(std::string("Fehler beim Drucken: Zwischendatei kann nicht angelegt werden (") +
                     plat_fehlertext(errno) + ")");
      return false;
    }
    ::close(fd);
    pv->file = tmpl;
    if (!pv->pdf.open(pv->file.c_str())) {
      ::unlink(pv->file.c_str());
      report_failure(std::string("Fehler beim Drucken: Zwischendatei kann nicht angelegt werden (") +
                     plat_fehlertext(errno) + ")");
      return false;
    }
  }
  Preview* p = pv.get();
  pv->printer = std::make_unique<PrnInterpreter>(
      job.type,
      [p](PrnPage& page) {
        p->max_w = std::max(p->max_w, page.width);
        p->max_h = std::max(p->max_h, page.height);
        if (!p->write_failed && !p->pdf.add_page(page)) p->write_failed = true;
      },
      job_paper());
  pv->eigenes_blatt = g_sheet_w > 0;
  if (g_rows_pitch > 0) pv->printer->label_rows(g_rows_first, g_rows_pitch);
  g_rows_first = g_rows_pitch = 0;
  g_sheet_w = g_sheet_h = 0;
  job.preview = std::move(pv);
  return true;
}

// The paper of a job for the print spooler: the sheet (a label sheet's paper of its own
// size as the custom size of its pages), or on continuous paper the size
// of the job's largest page in whole millimetres. Pages of continuous paper differ (the
// first holds the start feed and the rows after it): a paper of the first page's size
// would cut a taller page after it, since the spooler is asked not to scale.
std::string media_option(const Preview& pv) {
  if (!pv.eigenes_blatt && g_paper.kind == PrnPaperKind::a4) return "media=A4";
  if (!pv.eigenes_blatt && g_paper.kind == PrnPaperKind::letter) return "media=Letter";
  auto mm = [](int64_t u) { return std::to_string((u * 254 + PRN_ZEILEN_EINHEIT * 5) / (PRN_ZEILEN_EINHEIT * 10)); };
  return "media=Custom." + mm(pv.max_w) + "x" + mm(pv.max_h) + "mm";
}

// Hands the job's PDF to the print spooler ("lp -d QUEUE -o media=... -o
// print-scaling=none FILE", no shell) and waits for it; lp has the file in its queue
// when it ends. The PDF's pages are the paper: the spooler is asked not to scale them,
// so the labels land at their millimetres.
void pdf_to_lp(const std::string& file, const std::string& media) {
  char tmpl[] = "/tmp/korvant-lp-err-XXXXXX";
  int err_fd = ::mkstemp(tmpl);
  if (err_fd >= 0) ::unlink(tmpl);
  int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (null_fd >= 0) {
    posix_spawn_file_actions_adddup2(&fa, null_fd, 0);
    posix_spawn_file_actions_adddup2(&fa, null_fd, 1);
  }
  if (err_fd >= 0) posix_spawn_file_actions_adddup2(&fa, err_fd, 2);
  std::string queue = g_path, path = file, paper = media;
  char a0[] = "lp", a1[] = "-d", a3[] = "-o", a5[] = "-o", a6[] = "print-scaling=none";
  char* argv[] = {a0, a1, queue.data(), a3, paper.data(), a5, a6, path.data(), nullptr};
  pid_t pid;
  int rc = ::posix_spawnp(&pid, "lp", &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  if (null_fd >= 0) ::close(null_fd);
  if (rc != 0) {
    report_failure(std::string("Fehler beim Drucken: lp kann nicht gestartet werden (") + plat_fehlertext(rc) + ")");
  } else {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      report("Druckauftrag an Drucker " + g_path + " übergeben");
    } else {
      std::string why = err_fd >= 0 ? first_line(err_fd) : std::string();
      if (why.empty())
        why = WIFEXITED(status) ? "lp endete mit Status " + std::to_string(WEXITSTATUS(status)) : "lp abgebrochen";
      report_failure("Fehler beim Drucken: " + why);
    }
  }
  if (err_fd >= 0) ::close(err_fd);
}

// The preview job ends: the last page out, the file completed and put in place (pdf:)
// or handed to the spooler (cups:).
void end_preview(Preview& pv) {
  pv.printer->finish();
  bool ok = pv.pdf.close() && !pv.write_failed;
  if (g_target == Target::pdf) {
    // The finished file takes its name without ever replacing another file: a name
    // taken meanwhile gives the next number.
    std::string name;
    if (ok) {
      for (int n = pv.number; n < 10000; ++n) {
        std::string cand = job_name(pv.stamp, n);
        if (::link(pv.part.c_str(), (g_path + "/" + cand).c_str()) == 0) {
          name = cand;
          break;
        }
        if (errno == EEXIST || exists(g_path + "/" + cand)) continue;
        // A file system without hard links: the plain rename, to a free name.
        if (::rename(pv.part.c_str(), (g_path + "/" + cand).c_str()) == 0) name = cand;
        break;
      }
    }
    ::unlink(pv.part.c_str());
    if (!name.empty()) {
      report("Druckauftrag gespeichert: " + g_shown + "/" + name);
    } else {
      report_failure("Fehler beim Drucken: " + g_shown + "/" + job_name(pv.stamp, pv.number) +
                     " konnte nicht geschrieben werden");
    }
  } else {
    if (ok) {
      pdf_to_lp(pv.file, media_option(pv));
    } else {
      report_failure("Fehler beim Drucken: Zwischendatei konnte nicht geschrieben werden");
    }
    ::unlink(pv.file.c_str());
  }
}

// Ends the open job; called with g_mx held.
void end_job() noexcept {
  if (!g_job.open) return;
  if (g_target == Target::lp && !g_job.data.empty()) hand_to_lp(g_job.data);
  if (g_job.preview) end_preview(*g_job.preview);
  g_job = Job{};
}

// Takes one byte into the job; false when the backend could not take it.
bool take_byte(uint8_t b) noexcept {
  int64_t now = plat_clock_us();
  if (g_job.open && now - g_job.last_byte_us >= kJobIdleUs) end_job();
  if (!g_job.open) {
    g_job.type = g_type.load();
    if (g_target == Target::pdf || g_target == Target::cups) {
      g_preview_fault = !start_preview(g_job);
      if (g_preview_fault) return false;
    }
    g_job.open = true;
  }
  bool ok = true;
  if (g_target == Target::lp) {
    g_job.data.push_back(b);
  } else if (g_job.preview) {
    // Deliberate: once a page of the job could not be written (a full disk) the
    // printer reports an I/O error, so the program stops sending and says so.
    if (g_job.preview->write_failed) return false;
    g_job.preview->printer->feed(b);
  } else {
    ok = write_byte(b);
  }
  if (ok) {
    g_job.last_byte_us = now;
    g_last_byte_us.store(now);
  }
  return ok;
}

int status_locked() noexcept {
  switch (g_target) {
    case Target::lp: return kReady;
    case Target::pdf:
    case Target::cups:
      return g_preview_fault || (g_job.preview && g_job.preview->write_failed) ? kFault : kReady;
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
  g_preview_fault = false;
  g_failed.store(0);
  g_rows_first = g_rows_pitch = 0;
  g_sheet_w = g_sheet_h = 0;
  g_paper = PrnPaper{};
  if (const char* papier = std::getenv("KORVANT_PAPIER"); papier && *papier &&
      !prn_paper_kind(papier, &g_paper.kind))
    std::fprintf(stderr, "KORVANT_PAPIER=%s: unbekanntes Papier (A4, Letter oder endlos), Ausgabe auf A4\n", papier);
  if (const char* versatz = std::getenv("KORVANT_VERSATZ"); versatz && *versatz &&
      !prn_paper_offset(versatz, &g_paper.offset_x, &g_paper.offset_y))
    std::fprintf(stderr, "KORVANT_VERSATZ=%s: erwartet X,Y in mm (z. B. 1.5,-2), ohne Versatz\n", versatz);
  const char* env = std::getenv("KORVANT_PRINTER");
  std::string_view t = env && *env ? env : "pdf:Druckausgabe";
  auto rest = [&](std::string_view prefix) { return t.substr(prefix.size()); };
  if (t.starts_with("pdf:") && t.size() > 4) {
    g_target = Target::pdf;
    std::string dir(rest("pdf:"));
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    g_path = from_start_dir(dir);
    // Deliberate: the reports name the directory as it was given (relative to the
    // start directory or absolute), so the path shown is where the file is.
    g_shown = dir;
  } else if (t.starts_with("cups:") && t.size() > 5) {
    g_target = Target::cups;
    g_path = std::string(rest("cups:"));
  } else if (t.starts_with("file:") && t.size() > 5) {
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
    // An unknown target prints where the default prints.
    std::fprintf(stderr, "KORVANT_PRINTER=%.*s: unbekannter Drucker, Ausgabe nach pdf:Druckausgabe\n",
                 int(t.size()), t.data());
    g_target = Target::pdf;
    g_shown = "Druckausgabe";
    g_path = from_start_dir(g_shown);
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

void plat_printer_sheet(int64_t width, int64_t height) noexcept {
  std::lock_guard<std::mutex> lk(g_mx);
  g_sheet_w = width > 0 && height > 0 ? width : 0;
  g_sheet_h = width > 0 && height > 0 ? height : 0;
}

void plat_printer_label_rows(int64_t first, int64_t pitch) noexcept {
  std::lock_guard<std::mutex> lk(g_mx);
  g_rows_first = first;
  g_rows_pitch = pitch;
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

bool plat_printer_has_cable() noexcept {
  std::lock_guard<std::mutex> lk(g_mx);
  return g_target == Target::dev || g_target == Target::sim;
}

void plat_printer_job_end() noexcept {
  std::lock_guard<std::mutex> lk(g_mx);
  end_job();
}

void plat_printer_poll() noexcept {
  {
    std::lock_guard<std::mutex> lk(g_mx);
    if (g_job.open && plat_clock_us() - g_job.last_byte_us >= kJobIdleUs) end_job();
  }
  deliver_reports(false);
}

void plat_printer_finish() noexcept {
  {
    std::lock_guard<std::mutex> lk(g_mx);
    end_job();
  }
  // The program ends: no message row is left to show the report.
  deliver_reports(true);
}

void plat_printer_set_report(void (*fn)(const char* text)) noexcept { g_report_fn.store(fn); }

int plat_printer_failed_jobs() noexcept { return g_failed.load(); }

int64_t plat_printer_last_byte_us() noexcept { return g_last_byte_us.load(); }
