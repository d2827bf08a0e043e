// A real CUPS scheduler of the test's own: cupsd in the foreground with its own
// configuration, spool, log and state directories under the test's directory, listening
// on a free port of 127.0.0.1 only, and CUPS_SERVER pointing libcups (and every program
// the test starts) at it, never at the machine's own spooler. Its queues print to
// socket:// listeners of the test that keep every job that arrives.
// A scheduler that cannot be started fails the test with the reason.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace testcups {

// A printer's network port: keeps the bytes of every connection (one job each).
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~Listener() {
    stop_ = true;
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  int port() const { return port_; }
  // Waits up to `seconds` for n jobs; the jobs that arrived.
  std::vector<std::string> jobs(size_t n, int seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      {
        std::lock_guard<std::mutex> lk(mx_);
        if (jobs_.size() >= n || std::chrono::steady_clock::now() > end) return jobs_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

 private:
  void run() {
    while (!stop_) {
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) {
        if (stop_) return;
        continue;
      }
      std::string data;
      char buf[65536];
      ssize_t n;
      while ((n = ::read(c, buf, sizeof buf)) > 0) data.append(buf, size_t(n));
      ::close(c);
      std::lock_guard<std::mutex> lk(mx_);
      jobs_.push_back(std::move(data));
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mx_;
  std::vector<std::string> jobs_;
  std::thread thread_;
};

inline int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

inline bool can_connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(uint16_t(port));
  const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The scheduler. start() says why it could not start ("" when it runs).
class Scheduler {
 public:
  explicit Scheduler(std::filesystem::path dir) : dir_(std::move(dir)) {}
  ~Scheduler() { stop(); }
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  std::string start() {
    namespace fs = std::filesystem;
    const char* cupsd = "/usr/sbin/cupsd";
    if (::access(cupsd, X_OK) != 0) return "cupsd fehlt (/usr/sbin/cupsd; tools/deps.sh installiert cups)";
    fs::remove_all(dir_);
    for (const char* d : {"spool/temp", "log", "cache", "state"}) fs::create_directories(dir_ / d);
    // cupsd as root runs its backends as the user lp: they must reach the spool.
    fs::permissions(dir_, fs::perms::all, fs::perm_options::add);
    port_ = free_port();
    if (port_ == 0) return "kein freier Port auf 127.0.0.1";
    const std::string b = dir_.string();
    std::ofstream(dir_ / "cups-files.conf")
        << "FileDevice Yes\nPrintcap " << b << "/printcap\nServerRoot " << b << "\nStateDir " << b
        << "/state\nCacheDir " << b << "/cache\nDataDir /usr/share/cups\nDocumentRoot /usr/share/cups/doc-root\n"
        << "RequestRoot " << b << "/spool\nTempDir " << b << "/spool/temp\nAccessLog " << b
        << "/log/access_log\nErrorLog " << b << "/log/error_log\nPageLog " << b << "/log/page_log\n"
        << "ServerBin /usr/lib/cups\n";
    std::ofstream(dir_ / "cupsd.conf")
        << "Listen 127.0.0.1:" << port_ << "\nBrowsing No\nBrowseLocalProtocols none\nDefaultAuthType None\n"
        << "WebInterface No\nLogLevel info\nJobRetryLimit 0\nPreserveJobHistory Yes\n"
        << "<Policy default>\n<Limit All>\nOrder Allow,Deny\nAllow all\n</Limit>\n</Policy>\n";
    const std::string conf = (dir_ / "cupsd.conf").string(), files = (dir_ / "cups-files.conf").string();
    const std::string check = std::string(cupsd) + " -t -c '" + conf + "' -s '" + files + "' >'" + b +
                              "/check.log' 2>&1";
    if (std::system(check.c_str()) != 0) return "cupsd -t lehnt die Konfiguration ab: " + slurp(dir_ / "check.log");
    pid_ = ::fork();
    if (pid_ == 0) {
      const std::string out = b + "/cupsd.out";
      std::FILE* f = std::freopen(out.c_str(), "w", stderr);
      (void)f;
      ::execl(cupsd, cupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pid_ < 0) return "cupsd kann nicht gestartet werden";
    // The clients of this test (libcups, lpadmin, the programs) speak to this one only.
    ::setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(port_)).c_str(), 1);
    ::setenv("CUPS_SERVERROOT", b.c_str(), 1);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    cupsSetServer(nullptr);  // libcups of this thread reads CUPS_SERVER again
    for (int i = 0; i < 200; ++i) {
      int st = 0;
      if (::waitpid(pid_, &st, WNOHANG) == pid_) {
        pid_ = -1;
        return "cupsd endete gleich wieder: " + slurp(dir_ / "cupsd.out") + slurp(dir_ / "log" / "error_log");
      }
      if (can_connect(port_)) return "";
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "cupsd antwortet nicht auf Port " + std::to_string(port_) + ": " + slurp(dir_ / "log" / "error_log");
  }

  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int st = 0;
      ::waitpid(pid_, &st, 0);
      pid_ = -1;
    }
  }

  // Runs a CUPS admin command (lpadmin, cupsdisable, cupsreject) against this
  // scheduler; "" or its output when it failed.
  std::string admin(const std::string& args) {
    const std::string log = (dir_ / "admin.log").string();
    const std::string cmd = args + " >'" + log + "' 2>&1";
    return std::system(cmd.c_str()) == 0 ? "" : args + ": " + slurp(log);
  }
  // A queue printing to the listener, raw (the document as it is) unless a PPD is given.
  std::string add_queue(const std::string& name, const Listener& to, const std::string& ppd = "") {
    return admin("lpadmin -p " + name + " -E -v socket://127.0.0.1:" + std::to_string(to.port()) +
                 (ppd.empty() ? "" : " -P '" + ppd + "'"));
  }
  const std::filesystem::path& dir() const { return dir_; }
  int port() const { return port_; }

 private:
  std::filesystem::path dir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// An attribute of job id as the scheduler holds it ("" when it has none), asked as the
// job's owner (its title is private to the owner).
inline std::string job_attr(int id, const char* name) {
  ipp_t* req = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
  ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ipp_t* resp = cupsDoRequest(CUPS_HTTP_DEFAULT, req, "/jobs/");
  std::string v;
  if (ipp_attribute_t* a = resp ? ippFindAttribute(resp, name, IPP_TAG_ZERO) : nullptr) {
    const char* t = ippGetString(a, 0, nullptr);
    v = t ? t : "";
  }
  ippDelete(resp);
  return v;
}

// The office every spooler test prints in: queues BUERO (raw, to one listener), PDF (a
// PDF-writing queue, to another), HALT (stopped) and ZU (rejecting jobs). start() says
// why it could not be set up ("" when it runs).
struct Buero {
  explicit Buero(const std::filesystem::path& dir) : cups(dir / "cups"), ppd(dir / "pdf.ppd") {}
  std::string start();
  Scheduler cups;
  Listener buero, pdf;
  std::filesystem::path ppd;
};

// The PPD of a PDF-writing queue (its make and model says PDF): raw bytes to it would
// come out as a blank page.
inline std::string pdf_writer_ppd() {
  return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
         "*LanguageEncoding: ISOLatin1\n*PCFileName: \"PDFW.PPD\"\n*Manufacturer: \"Test\"\n"
         "*Product: \"(PDF Writer)\"\n*ModelName: \"Test PDF Writer\"\n*ShortNickName: \"Test PDF Writer\"\n"
         "*NickName: \"Test PDF Writer\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
         "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
         "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
         "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 -\"\n"
         "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
         "*CloseUI: *PageSize\n*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
         "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n";
}

inline std::string Buero::start() {
  const std::string why = cups.start();
  if (!why.empty()) return why;
  std::ofstream(ppd) << pdf_writer_ppd();
  for (const std::string& e : {cups.add_queue("BUERO", buero), cups.add_queue("PDF", pdf, ppd.string()),
                               cups.add_queue("HALT", buero), cups.admin("cupsdisable HALT"),
                               cups.add_queue("ZU", buero), cups.admin("cupsreject ZU")})
    if (!e.empty()) return e;
  return "";
}

}  // namespace testcups
