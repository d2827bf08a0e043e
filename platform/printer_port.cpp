// The first parallel port: what stands behind it is chosen by KORVANT_PRINTER.
//   pdf:DIR     the preview printer: each job rendered to DIR/JJJJ-MM-TT_hhmmss_N.pdf
//               (the default: pdf:Druckausgabe)
//   cups:QUEUE  the preview printer's PDF of each job handed to the system's print
//               spooler (libcups) with its paper size and without scaling
//   file:PATH   bytes appended raw to PATH
//   dev:PATH    bytes written to a printer device; a parallel port gives its status lines
//   lp:QUEUE    each job handed to the print spooler raw, as the printer takes it
//   sim:PATH    like file:, with the status the key script sets
// A relative PATH or DIR is taken from the directory the program started in.
// Without KORVANT_PRINTER the setting file DRUCKER.INI of that directory names the
// target (and the paper and offset the environment does not give).
//
// A job the spooler does not take (the queue missing, stopped or rejecting jobs, the
// spooler out of reach) is reported, and its PDF is kept in the folder Druckausgabe
// of the start directory, so nothing printed is lost.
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
#include "platform/printer/settings.h"
#include "platform/printer/spooler.h"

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
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif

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
  std::string part;        // the hidden file being written
  std::string stamp;       // date and time of the job's first byte, JJJJ-MM-TT_hhmmss
  int number = 1;          // N of the name
  bool write_failed = false;
  bool eigenes_blatt = false;  // printed on a label sheet's paper of its own size
};

// One print job: from its first byte to 5 s without a byte.
struct Job {
  bool open = false;
  int type = 2;                // printer type in force at the first byte
  int64_t last_byte_us = 0;    // program time of the job's last byte
  std::string title;           // the job's title for the spooler
  std::vector<uint8_t> data;   // lp: the bytes collected for the spooler
  std::unique_ptr<Preview> preview;  // pdf:, cups:
};

std::mutex g_mx;
Target g_target = Target::pdf;
std::string g_path;       // file, device, directory or queue name
std::string g_shown;      // pdf: the directory as given, for the reports
std::string g_keep_dir;   // cups:, lp: where the PDF of a job the spooler did not take goes
std::string g_title = "KORVANT";  // the title of the next job
std::string g_hint;       // how to choose a printer, for the first PDF without a setting
bool g_unset = false;     // no target was given or set: PDF files by default
bool g_hint_shown = false;
int g_last_job = 0;       // number the spooler gave the last job (cups:, lp:)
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

// Reports of finished jobs (UTF-8), waiting for the program's thread.
std::mutex g_report_mx;
struct Report {
  std::string text;
  bool failed = false;
};
std::vector<Report> g_reports;
std::atomic<void (*)(const char*, bool)> g_report_fn{nullptr};
thread_local bool t_reporting = false;

void report(std::string text, bool failed = false) {
  std::lock_guard<std::mutex> lk(g_report_mx);
  g_reports.push_back({std::move(text), failed});
}

// A job that could not be completed: counted for the program and reported.
void report_failure(std::string text) {
  ++g_failed;
  report(std::move(text), true);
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

// Hands waiting reports to the hook (at most one: it stands until the next key), or
// all of them to the standard error output. True when one went to the hook.
bool deliver_reports(bool to_stderr) {
  if (t_reporting) return false;  // a report's own drawing never delivers another
  t_reporting = true;
  bool shown = false;
  while (!shown) {
    Report r;
    {
      std::lock_guard<std::mutex> lk(g_report_mx);
      if (g_reports.empty()) break;
      r = std::move(g_reports.front());
      g_reports.erase(g_reports.begin());
    }
    void (*fn)(const char*, bool) = g_report_fn.load();
    if (fn && !to_stderr) {
      fn(to_cp437(r.text).c_str(), r.failed);
      shown = true;
    } else {
      std::fprintf(stderr, "%s\n", r.text.c_str());
    }
  }
  t_reporting = false;
  return shown;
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

// Opens the hidden file of a new PDF in dir (shown as shown in the reports): beside the
// job's final name, the date and time of the first byte and the first number N that is
// free. False with the reason reported when no file can be made.
bool open_pdf(Preview& pv, const std::string& dir, const std::string& shown, std::string* why) {
  if (!make_dirs(dir)) {
    *why = "Verzeichnis " + shown + " kann nicht angelegt werden (" + plat_fehlertext(errno) + ")";
    return false;
  }
  PlatDateTime dt;
  plat_get_datetime(&dt);
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d%02d%02d", dt.year, dt.month, dt.day, dt.hour, dt.minute,
                dt.second);
  pv.stamp = stamp;
  int err = 0;
  for (int n = 1; n < 10000 && pv.part.empty(); ++n) {
    std::string name = job_name(pv.stamp, n);
    if (exists(dir + "/" + name)) continue;
    std::string part = dir + "/." + name + ".part";
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      pv.number = n;
      pv.part = part;
    } else if (errno != EEXIST) {
      err = errno;
      break;
    }
  }
  if (pv.part.empty() || !pv.pdf.open(pv.part.c_str())) {
    if (!err) err = errno;
    if (!pv.part.empty()) ::unlink(pv.part.c_str());
    pv.part.clear();
    *why = "Datei in " + shown + " kann nicht angelegt werden (" + plat_fehlertext(err) + ")";
    return false;
  }
  return true;
}

// The interpreter of a preview job, drawing into pv's PDF.
void start_interpreter(Preview& pv, int type) {
  Preview* p = &pv;
  pv.printer = std::make_unique<PrnInterpreter>(
      type,
      [p](PrnPage& page) {
        p->max_w = std::max(p->max_w, page.width);
        p->max_h = std::max(p->max_h, page.height);
        if (!p->write_failed && !p->pdf.add_page(page)) p->write_failed = true;
      },
      job_paper());
  pv.eigenes_blatt = g_sheet_w > 0;
}

// The directory of the job's PDF and its name in the reports.
const std::string& pdf_dir() { return g_target == Target::pdf ? g_path : g_keep_dir; }
std::string pdf_shown() { return g_target == Target::pdf ? g_shown : std::string("Druckausgabe"); }

// Starts the preview printer for a new job (pdf:, cups:). False when no file can be
// made; the byte is then not taken.
bool start_preview(Job& job) {
  auto pv = std::make_unique<Preview>();
  std::string why;
  if (!open_pdf(*pv, pdf_dir(), pdf_shown(), &why)) {
    report_failure("Fehler beim Drucken: " + why);
    return false;
  }
  start_interpreter(*pv, job.type);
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
std::string media_value(const Preview& pv) {
  if (!pv.eigenes_blatt && g_paper.kind == PrnPaperKind::a4) return "A4";
  if (!pv.eigenes_blatt && g_paper.kind == PrnPaperKind::letter) return "Letter";
  auto mm = [](int64_t u) { return std::to_string((u * 254 + PRN_ZEILEN_EINHEIT * 5) / (PRN_ZEILEN_EINHEIT * 10)); };
  return "Custom." + mm(pv.max_w) + "x" + mm(pv.max_h) + "mm";
}

// The finished hidden file takes its final name without ever replacing another file:
// a name taken meanwhile gives the next number. Returns the name, or "" when it
// could not be put in place.
std::string place_pdf(Preview& pv, const std::string& dir) {
  std::string name;
  for (int n = pv.number; n < 10000; ++n) {
    std::string cand = job_name(pv.stamp, n);
    if (::link(pv.part.c_str(), (dir + "/" + cand).c_str()) == 0) {
      name = cand;
      break;
    }
    if (errno == EEXIST || exists(dir + "/" + cand)) continue;
    // A file system without hard links: the plain rename, to a free name.
    if (::rename(pv.part.c_str(), (dir + "/" + cand).c_str()) == 0) name = cand;
    break;
  }
  ::unlink(pv.part.c_str());
  return name;
}

// A job the spooler did not take: reported with where its PDF was kept.
// Deliberate: the job is not dropped with the spooler's refusal; its PDF stays in
// Druckausgabe, so a printer that is off or gone loses nothing.
void report_kept(const std::string& why, const std::string& kept) {
  if (!kept.empty())
    report_failure(why + "; PDF: Druckausgabe/" + kept);
  else
    report_failure(why + "; PDF nicht gespeichert");
}

// Hands the job's PDF to the spooler: A4 or Letter or the job's own size, unscaled,
// so the labels land at their millimetres. A job the spooler does not take keeps
// its PDF in Druckausgabe.
void pdf_to_spooler(Preview& pv) {
  std::string why = prn_spooler_refusal(g_path, false);
  if (why.empty()) {
    const int id = prn_spooler_submit_file(g_path, g_job.title, PrnJobFormat::pdf, pv.part.c_str(),
                                           {{"media", media_value(pv)}, {"print-scaling", "none"}}, &why);
    if (id > 0) {
      ::unlink(pv.part.c_str());
      g_last_job = id;
      report("Druckauftrag an " + g_path + " gesendet (Auftrag " + std::to_string(id) + ")");
      return;
    }
    why = "Drucker " + g_path + ": " + why;
  }
  report_kept(why, place_pdf(pv, g_keep_dir));
}

// Hands a collected raw job to the spooler. One it does not take is drawn by the
// preview printer into a PDF in Druckausgabe, so it is not lost.
void raw_to_spooler(const Job& job) {
  std::string why = prn_spooler_refusal(g_path, true);
  if (why.empty()) {
    const int id = prn_spooler_submit(g_path, job.title, PrnJobFormat::raw, job.data.data(), job.data.size(), {}, &why);
    if (id > 0) {
      g_last_job = id;
      report("Druckauftrag an " + g_path + " gesendet (Auftrag " + std::to_string(id) + ")");
      return;
    }
    why = "Drucker " + g_path + ": " + why;
  }
  Preview pv;
  std::string err;
  std::string kept;
  if (open_pdf(pv, g_keep_dir, "Druckausgabe", &err)) {
    start_interpreter(pv, job.type);
    pv.printer->feed(job.data.data(), job.data.size());
    pv.printer->finish();
    if (pv.pdf.close() && !pv.write_failed)
      kept = place_pdf(pv, g_keep_dir);
    else
      ::unlink(pv.part.c_str());
  }
  report_kept(why, kept);
}

// The preview job ends: the last page out, the file completed and put in place (pdf:)
// or handed to the spooler (cups:).
void end_preview(Preview& pv) {
  pv.printer->finish();
  bool ok = pv.pdf.close() && !pv.write_failed;
  if (!ok) {
    ::unlink(pv.part.c_str());
    report_failure("Fehler beim Drucken: " + pdf_shown() + "/" + job_name(pv.stamp, pv.number) +
                   " konnte nicht geschrieben werden");
    return;
  }
  if (g_target == Target::cups) {
    pdf_to_spooler(pv);
    return;
  }
  const std::string name = place_pdf(pv, g_path);
  if (name.empty()) {
    report_failure("Fehler beim Drucken: " + g_shown + "/" + job_name(pv.stamp, pv.number) +
                   " konnte nicht geschrieben werden");
  } else if (g_unset && !g_hint.empty() && !g_hint_shown) {
    // The first PDF of a program that was never given a printer says how to choose one.
    g_hint_shown = true;
    report("PDF-Datei " + g_shown + "/" + name + ", " + g_hint);
  } else {
    report("Druckauftrag gespeichert: " + g_shown + "/" + name);
  }
}

// Ends the open job; called with g_mx held.
void end_job() noexcept {
  if (!g_job.open) return;
  if (g_target == Target::lp && !g_job.data.empty()) raw_to_spooler(g_job);
  if (g_job.preview) end_preview(*g_job.preview);
  g_job = Job{};
}

// Takes one byte into the job; false when the backend could not take it.
bool take_byte(uint8_t b) noexcept {
  int64_t now = plat_clock_us();
  if (g_job.open && now - g_job.last_byte_us >= kJobIdleUs) end_job();
  if (!g_job.open) {
    g_job.type = g_type.load();
    g_job.title = g_title;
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

namespace {

// Sets the target from its text; false (the default then) for one the port does not know.
bool set_target(std::string_view t) {
  auto rest = [&](std::string_view prefix) { return t.substr(prefix.size()); };
  g_keep_dir = from_start_dir("Druckausgabe");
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
    g_target = Target::pdf;
    g_shown = "Druckausgabe";
    g_path = from_start_dir(g_shown);
    return false;
  }
  return true;
}

const char* target_prefix() {
  switch (g_target) {
    case Target::pdf: return "pdf:";
    case Target::cups: return "cups:";
    case Target::file: return "file:";
    case Target::dev: return "dev:";
    case Target::lp: return "lp:";
    case Target::sim: return "sim:";
  }
  return "pdf:";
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
  g_last_job = 0;
  g_hint_shown = false;
  g_rows_first = g_rows_pitch = 0;
  g_sheet_w = g_sheet_h = 0;
  g_paper = PrnPaper{};
  // The setting of the start directory; the environment overrides it for one run.
  PrnSettings set;
  std::string err;
  if (prn_settings_read(start_dir(), &set, &err) < 0)
    std::fprintf(stderr, "%s: nicht verstanden, die Zeilen danach gelten nicht\n", err.c_str());
  const char* papier = std::getenv("KORVANT_PAPIER");
  if (!(papier && *papier)) papier = set.paper.empty() ? nullptr : set.paper.c_str();
  if (papier && !prn_paper_kind(papier, &g_paper.kind))
    std::fprintf(stderr, "Papier %s: unbekannt (A4, Letter oder endlos), Ausgabe auf A4\n", papier);
  const char* versatz = std::getenv("KORVANT_VERSATZ");
  if (!(versatz && *versatz)) versatz = set.offset.empty() ? nullptr : set.offset.c_str();
  if (versatz && !prn_paper_offset(versatz, &g_paper.offset_x, &g_paper.offset_y))
    std::fprintf(stderr, "Versatz %s: erwartet X,Y in mm (z. B. 1.5,-2), ohne Versatz\n", versatz);
  const char* env = std::getenv("KORVANT_PRINTER");
  g_unset = !(env && *env) && set.target.empty();
  std::string_view t = env && *env ? env : !set.target.empty() ? set.target.c_str() : "pdf:Druckausgabe";
  // An unknown target prints where the default prints.
  if (!set_target(t))
    std::fprintf(stderr, "Drucker %.*s: unbekannt, Ausgabe nach pdf:Druckausgabe\n", int(t.size()), t.data());
}

std::string plat_printer_target() noexcept {
  std::lock_guard<std::mutex> lk(g_mx);
  if (g_target == Target::pdf) return "pdf:" + g_shown;
  return target_prefix() + g_path;
}

bool plat_printer_choose(const std::string& target, std::string* error) noexcept {
  if (!prn_target_valid(target)) {
    if (error) *error = to_cp437("unbekannter Drucker " + target);
    return false;
  }
  PrnSettings set;
  std::string err;
  if (prn_settings_read(start_dir(), &set, &err) < 0) set = PrnSettings{};  // an unreadable file is replaced
  set.target = target;
  if (!prn_settings_write(start_dir(), set, &err)) {
    if (error) *error = to_cp437(err);
    return false;
  }
  std::lock_guard<std::mutex> lk(g_mx);
  end_job();
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
  g_preview_fault = false;
  g_unset = false;
  set_target(target);
  return true;
}

bool plat_printer_queues(std::vector<PlatQueue>& out, std::string* error) noexcept {
  out.clear();
  std::vector<PrnQueue> queues;
  std::string err;
  if (!prn_spooler_queues(queues, &err)) {
    if (error) *error = to_cp437(err);
    return false;
  }
  for (const PrnQueue& q : queues) {
    std::string state = prn_queue_state_text(q);
    if (prn_queue_pdf_only(q)) state += ", PDF";
    out.push_back({q.name, to_cp437(state), q.is_default});
  }
  return true;
}

void plat_printer_set_title(const char* utf8) noexcept {
  std::lock_guard<std::mutex> lk(g_mx);
  g_title = utf8 && *utf8 ? utf8 : "KORVANT";
}

void plat_printer_set_hint(const char* utf8) noexcept {
  std::lock_guard<std::mutex> lk(g_mx);
  g_hint = utf8 ? utf8 : "";
}

int plat_printer_last_job() noexcept {
  std::lock_guard<std::mutex> lk(g_mx);
  return g_last_job;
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
  std::lock_guard<std::mutex> lk(g_mx);
  if (g_job.open && plat_clock_us() - g_job.last_byte_us >= kJobIdleUs) end_job();
}

bool plat_printer_report() noexcept {
  plat_printer_poll();
  return deliver_reports(false);
}

void plat_printer_finish() noexcept {
  {
    std::lock_guard<std::mutex> lk(g_mx);
    end_job();
  }
  // The program ends: no message row is left to show the report.
  deliver_reports(true);
}

void plat_printer_set_report(void (*fn)(const char* text, bool failed)) noexcept { g_report_fn.store(fn); }

int plat_printer_failed_jobs() noexcept { return g_failed.load(); }

int64_t plat_printer_last_byte_us() noexcept { return g_last_byte_us.load(); }
