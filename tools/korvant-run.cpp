// korvant-run: starts one program of the suite the way a user or a test needs it.
//
//   korvant-run [--work DIR] [--init] [--display sdl|headless] [--clock real|virtual]
//               [--date YYYY-MM-DDTHH:MM] [--keys FILE] [--shots DIR] [--printer TARGET]
//               [--papier A4|Letter|endlos] [--versatz X,Y] qub1|qub2|qubstart|qub_imp
//
// The options become the KORVANT_* variables the programs read (paths made
// absolute first); --init copies the data files into the work directory where
// they are missing; then the program found beside korvant-run replaces this one,
// with the work directory as its current directory.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/printer/layout.h"

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 4> kPrograms = {"qub1", "qub2", "qubstart", "qub_imp"};

[[noreturn]] void usage(const char* why) {
  if (why != nullptr) std::fprintf(stderr, "korvant-run: %s\n", why);
  std::fprintf(stderr,
               "usage: korvant-run [--work DIR] [--init] [--display sdl|headless] [--clock real|virtual]\n"
               "                   [--date YYYY-MM-DDTHH:MM] [--keys FILE] [--shots DIR] [--printer TARGET]\n"
               "                   [--papier A4|Letter|endlos] [--versatz X,Y] qub1|qub2|qubstart|qub_imp\n"
               "  --papier   paper of the preview printer (default A4)\n"
               "  --versatz  offset of everything the preview printer draws, X,Y in mm\n");
  std::exit(2);
}

// Directory of korvant-run's own executable.
fs::path own_directory() {
  std::array<char, PATH_MAX> buf{};
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  return fs::path(std::string(buf.data(), static_cast<size_t>(n))).parent_path();
}

std::string absolute(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

bool digits(std::string_view s, size_t from, size_t count) {
  for (size_t i = from; i < from + count; ++i) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// YYYY-MM-DDTHH:MM with a month 1-12, a day 1-31, an hour 0-23 and a minute 0-59.
bool valid_date(std::string_view s) {
  if (s.size() != 16 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':') return false;
  if (!digits(s, 0, 4) || !digits(s, 5, 2) || !digits(s, 8, 2) || !digits(s, 11, 2) || !digits(s, 14, 2)) return false;
  const auto num = [&](size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); };
  return num(5) >= 1 && num(5) <= 12 && num(8) >= 1 && num(8) <= 31 && num(11) <= 23 && num(14) <= 59;
}

// A printer target with a path gets the path made absolute.
std::string printer_target(const std::string& target) {
  const size_t colon = target.find(':');
  if (colon == std::string::npos) usage("--printer takes pdf:DIR, file:PATH, dev:PATH, lp:QUEUE, sim:PATH or cups:QUEUE");
  const std::string kind = target.substr(0, colon);
  const std::string rest = target.substr(colon + 1);
  if (kind == "lp" || kind == "cups") return target;
  if (kind != "pdf" && kind != "file" && kind != "dev" && kind != "sim") {
    usage("--printer takes pdf:DIR, file:PATH, dev:PATH, lp:QUEUE, sim:PATH or cups:QUEUE");
  }
  if (rest.empty()) return target;
  return kind + ":" + absolute(rest);
}

// The data directory: ../data beside the build's bin directory, or the installed
// ../share/korvant/data.
fs::path data_directory(const fs::path& bin) {
  std::error_code ec;
  for (const fs::path& p : {bin / ".." / "data", bin / ".." / "share" / "korvant" / "data"}) {
    if (fs::is_directory(p, ec)) return p.lexically_normal();
  }
  return {};
}

// Copies every file of the data directory that the work directory lacks.
bool init_work(const fs::path& data, const fs::path& work) {
  std::error_code ec;
  fs::create_directories(work, ec);
  if (ec) {
    std::fprintf(stderr, "korvant-run: cannot create %s: %s\n", work.c_str(), ec.message().c_str());
    return false;
  }
  fs::recursive_directory_iterator it(data, ec), end;
  if (ec) {
    std::fprintf(stderr, "korvant-run: cannot read %s: %s\n", data.c_str(), ec.message().c_str());
    return false;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path rel = fs::relative(it->path(), data, ec);
    if (ec) break;
    const fs::path target = work / rel;
    if (it->is_directory(ec)) {
      fs::create_directories(target, ec);
    } else if (it->is_regular_file(ec) && !fs::exists(target, ec)) {
      fs::copy_file(it->path(), target, ec);
    }
    if (ec) {
      std::fprintf(stderr, "korvant-run: cannot copy %s: %s\n", target.c_str(), ec.message().c_str());
      return false;
    }
  }
  if (ec) {
    std::fprintf(stderr, "korvant-run: cannot copy the data files: %s\n", ec.message().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string work = ".";
  bool init = false;
  std::string program;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage((std::string(a) + " needs a value").c_str());
      return argv[++i];
    };
    if (a == "--work") {
      work = value();
    } else if (a == "--init") {
      init = true;
    } else if (a == "--display") {
      const std::string v = value();
      if (v != "sdl" && v != "headless") usage("--display takes sdl or headless");
      ::setenv("KORVANT_DISPLAY", v.c_str(), 1);
    } else if (a == "--clock") {
      const std::string v = value();
      if (v != "real" && v != "virtual") usage("--clock takes real or virtual");
      ::setenv("KORVANT_CLOCK", v.c_str(), 1);
    } else if (a == "--date") {
      const std::string v = value();
      if (!valid_date(v)) usage("--date takes YYYY-MM-DDTHH:MM");
      ::setenv("KORVANT_DATE", v.c_str(), 1);
    } else if (a == "--keys") {
      ::setenv("KORVANT_KEYS", absolute(value()).c_str(), 1);
    } else if (a == "--shots") {
      ::setenv("KORVANT_SHOTS", absolute(value()).c_str(), 1);
    } else if (a == "--printer") {
      ::setenv("KORVANT_PRINTER", printer_target(value()).c_str(), 1);
    } else if (a == "--papier") {
      const std::string v = value();
      PrnPaperKind kind;
      if (!prn_paper_kind(v.c_str(), &kind)) usage("--papier takes A4, Letter or endlos");
      ::setenv("KORVANT_PAPIER", prn_paper_name(kind), 1);
    } else if (a == "--versatz") {
      const std::string v = value();
      int64_t x = 0, y = 0;
      if (!prn_paper_offset(v.c_str(), &x, &y)) usage("--versatz takes X,Y in mm, e.g. 1.5,-2 (at most 50 mm)");
      ::setenv("KORVANT_VERSATZ", v.c_str(), 1);
    } else if (a == "--help" || a == "-h") {
      usage(nullptr);
    } else if (!a.empty() && a[0] == '-') {
      usage((std::string("unknown option ") + std::string(a)).c_str());
    } else if (program.empty()) {
      program = a;
    } else {
      usage("only one program can be started");
    }
  }
  if (program.empty()) usage("which program?");
  bool known = false;
  for (std::string_view p : kPrograms) known = known || program == p;
  if (!known) {
    std::fprintf(stderr, "korvant-run: %s is no program of the suite (qub1, qub2, qubstart, qub_imp)\n",
                 program.c_str());
    return 2;
  }
  // A run started here is never a child of another program.
  ::unsetenv("KORVANT_SCRIPT_STATE");

  const fs::path bin = own_directory();
  const fs::path exe = bin / program;
  const fs::path work_dir = absolute(work);
  if (init) {
    const fs::path data = data_directory(bin);
    if (data.empty()) {
      std::fprintf(stderr, "korvant-run: no data directory beside %s\n", bin.c_str());
      return 2;
    }
    if (!init_work(data, work_dir)) return 2;
  }
  if (::chdir(work_dir.c_str()) != 0) {
    std::fprintf(stderr, "korvant-run: cannot change to %s: %s\n", work_dir.c_str(), std::strerror(errno));
    return 2;
  }
  std::string arg0 = program;
  char* args[] = {arg0.data(), nullptr};
  ::execv(exe.c_str(), args);
  std::fprintf(stderr, "korvant-run: cannot start %s: %s\n", exe.c_str(), std::strerror(errno));
  return 2;
}
