// korvant-run: starts one program of the suite the way a user or a test needs it.
//
//   korvant-run [--work DIR] [--init] [--display sdl|headless] [--clock real|virtual]
//               [--date YYYY-MM-DDTHH:MM] [--keys FILE] [--shots DIR] [--printer TARGET]
//               [--papier A4|Letter|endlos] [--versatz X,Y] qub1|qub2|qubstart|qub_imp
//   korvant-run --work DIR --init
//   korvant-run --work DIR --drucker [NAME]
//
// The options become the KORVANT_* variables the programs read (paths made
// absolute first); --init copies the data files into the work directory where
// they are missing; then the program found beside korvant-run replaces this one,
// with the work directory as its current directory. --init without a program
// only sets up the work directory. --drucker lists the printers to choose from (PDF
// files and the queues of the system's print spooler) with the one the work
// directory's setting names; --drucker NAME makes NAME (a queue, "PDF-Datei" or a
// target like cups:BUERO) the work directory's printer. --help prints the usage on the standard
// output; a mistake goes to stderr with status 2. Messages are German.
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
#include <vector>

#include <strings.h>

#include "korvant_version.h"
#include "platform/fehlertext.h"
#include "platform/printer/layout.h"
#include "platform/printer/settings.h"
#include "platform/printer/spooler.h"

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 4> kPrograms = {"qub1", "qub2", "qubstart", "qub_imp"};

constexpr const char* kAufruf =
    "Aufruf: korvant-run [--work VERZ] [--init] [--display sdl|headless] [--clock real|virtual]\n"
    "                    [--date JJJJ-MM-TTTHH:MM] [--keys DATEI] [--shots VERZ] [--printer ZIEL]\n"
    "                    [--papier A4|Letter|endlos] [--versatz X,Y] qub1|qub2|qubstart|qub_imp\n"
    "       korvant-run --work VERZ --init\n"
    "       korvant-run --work VERZ --drucker [NAME]\n";

// --help: what korvant-run does and its options, on the standard output.
[[noreturn]] void hilfe() {
  std::printf(
      "%s"
      "  Startet ein Programm der Suite im Arbeitsverzeichnis; mit --init allein wird das\n"
      "  Arbeitsverzeichnis nur eingerichtet.\n"
      "\n"
      "  --work VERZ       Arbeitsverzeichnis (Vorgabe: das aktuelle Verzeichnis)\n"
      "  --init            kopiert fehlende Datendateien (Schrift, Fenstertexte, ...) hinein\n"
      "  --display ART     sdl: im Fenster; headless: ohne Fenster, Eingaben aus --keys\n"
      "  --clock ART       real: Uhrzeit; virtual: Zeit vergeht nur beim Warten (ohne Fenster Vorgabe)\n"
      "  --date DATUM      Datum und Uhrzeit beim Start, z. B. 2026-12-22T09:00\n"
      "  --keys DATEI      Tastenfolge: ein Eintrag je Zeile (\"Text\", Enter, F1, A-x, wait 2,\n"
      "                    shot NAME, click X Y, ...); ist sie verbraucht, endet das Programm mit 99\n"
      "  --shots VERZ      Verzeichnis der Bildschirmfotos (NAME.png und NAME.txt)\n"
      "  --printer ZIEL    pdf:VERZ, cups:WARTESCHLANGE, file:PFAD, dev:PFAD, lp:WARTESCHLANGE,\n"
      "                    sim:PFAD, für diesen Lauf (Vorgabe: der Drucker aus DRUCKER.INI des\n"
      "                    Arbeitsverzeichnisses, sonst pdf:Druckausgabe)\n"
      "  --papier ART      Papier der Druckvorschau: A4 (Vorgabe), Letter oder endlos\n"
      "  --versatz X,Y     verschiebt alles, was die Druckvorschau zeichnet, um X,Y mm\n"
      "  --drucker [NAME]  ohne NAME: die Drucker zur Wahl (PDF-Datei und die Warteschlangen\n"
      "                    des Drucksystems) und der eingestellte; mit NAME (Warteschlange,\n"
      "                    PDF-Datei oder ein Ziel wie cups:BUERO): der Drucker des\n"
      "                    Arbeitsverzeichnisses (DRUCKER.INI), bis er wieder gewählt wird\n"
      "  -h, --help        diese Hilfe\n"
      "  --version         die Version\n",
      kAufruf);
  std::exit(0);
}

// A mistake on the command line: the reason and the short usage on stderr, status 2.
[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr, "korvant-run: %s\n%s", why.c_str(), kAufruf);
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

constexpr const char* kDruckerZiele =
    "--printer erwartet pdf:VERZ, file:PFAD, dev:PFAD, lp:WARTESCHLANGE, sim:PFAD oder cups:WARTESCHLANGE";

// A printer target with a path gets the path made absolute.
std::string printer_target(const std::string& target) {
  const size_t colon = target.find(':');
  if (colon == std::string::npos) usage(kDruckerZiele);
  const std::string kind = target.substr(0, colon);
  const std::string rest = target.substr(colon + 1);
  if (kind == "lp" || kind == "cups") return target;
  if (kind != "pdf" && kind != "file" && kind != "dev" && kind != "sim") {
    usage(kDruckerZiele);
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
    std::fprintf(stderr, "korvant-run: %s kann nicht angelegt werden: %s\n", work.c_str(),
                 plat_fehlertext(ec.value()).c_str());
    return false;
  }
  fs::recursive_directory_iterator it(data, ec), end;
  if (ec) {
    std::fprintf(stderr, "korvant-run: %s kann nicht gelesen werden: %s\n", data.c_str(),
                 plat_fehlertext(ec.value()).c_str());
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
      std::fprintf(stderr, "korvant-run: %s kann nicht kopiert werden: %s\n", target.c_str(),
                   plat_fehlertext(ec.value()).c_str());
      return false;
    }
  }
  if (ec) {
    std::fprintf(stderr, "korvant-run: die Datendateien können nicht kopiert werden: %s\n",
                 plat_fehlertext(ec.value()).c_str());
    return false;
  }
  return true;
}

// --drucker without a name: the choice and the setting, on the standard output.
int drucker_liste(const fs::path& work) {
  PrnSettings set;
  std::string err;
  if (prn_settings_read(work.string(), &set, &err) < 0) std::fprintf(stderr, "korvant-run: %s\n", err.c_str());
  const std::string eingestellt = set.target.empty() ? "pdf:Druckausgabe" : set.target;
  std::printf("Drucker von %s: %s%s\n", work.c_str(), eingestellt.c_str(),
              set.target.empty() ? " (Vorgabe, nichts gewählt)" : "");
  std::printf("  %-20s PDF-Dateien im Ordner Druckausgabe\n", "PDF-Datei");
  std::vector<PrnQueue> queues;
  if (!prn_spooler_queues(queues, &err)) {
    std::printf("  (%s)\n", err.c_str());
  } else {
    for (const PrnQueue& q : queues)
      std::printf("  %-20s %s%s%s%s\n", q.name.c_str(), prn_queue_state_text(q).c_str(),
                  q.media.empty() ? "" : ", Papier ", q.media.c_str(), q.is_default ? ", Standard" : "");
  }
  std::printf("Wählen: korvant --drucker NAME\n");
  return 0;
}

// --drucker NAME: the work directory's printer.
int drucker_setzen(const fs::path& work, const std::string& name) {
  std::string ziel;
  std::string err;
  PrnQueue q;
  if (name.find(':') != std::string::npos) {
    if (!prn_target_valid(name)) usage(kDruckerZiele);
    ziel = name;
  } else if (const int found = prn_spooler_queue(name, &q, &err); found == 1) {
    ziel = "cups:" + q.name;
  } else if (::strcasecmp(name.c_str(), "PDF-Datei") == 0) {
    ziel = "pdf:Druckausgabe";
  } else {
    std::fprintf(stderr, "korvant-run: Drucker %s nicht gefunden%s\n", name.c_str(),
                 found < 0 ? (" (" + err + ")").c_str() : "");
    return 2;
  }
  PrnSettings set;
  if (prn_settings_read(work.string(), &set, &err) < 0) set = PrnSettings{};
  set.target = ziel;
  if (!prn_settings_write(work.string(), set, &err)) {
    std::fprintf(stderr, "korvant-run: %s\n", err.c_str());
    return 2;
  }
  std::printf("Drucker von %s: %s\n", work.c_str(), ziel.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string work = ".";
  bool init = false;
  std::string program;
  bool drucker = false;
  std::string drucker_name;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(std::string(a) + " erwartet einen Wert");
      return argv[++i];
    };
    if (a == "--work") {
      work = value();
    } else if (a == "--init") {
      init = true;
    } else if (a == "--display") {
      const std::string v = value();
      if (v != "sdl" && v != "headless") usage("--display erwartet sdl oder headless");
      ::setenv("KORVANT_DISPLAY", v.c_str(), 1);
    } else if (a == "--clock") {
      const std::string v = value();
      if (v != "real" && v != "virtual") usage("--clock erwartet real oder virtual");
      ::setenv("KORVANT_CLOCK", v.c_str(), 1);
    } else if (a == "--date") {
      const std::string v = value();
      if (!valid_date(v)) usage("--date erwartet JJJJ-MM-TTTHH:MM, z. B. 2026-12-22T09:00");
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
      if (!prn_paper_kind(v.c_str(), &kind)) usage("--papier erwartet A4, Letter oder endlos");
      ::setenv("KORVANT_PAPIER", prn_paper_name(kind), 1);
    } else if (a == "--versatz") {
      const std::string v = value();
      int64_t x = 0, y = 0;
      if (!prn_paper_offset(v.c_str(), &x, &y)) usage("--versatz erwartet X,Y in mm, z. B. 1.5,-2 (höchstens 50 mm)");
      ::setenv("KORVANT_VERSATZ", v.c_str(), 1);
    } else if (a == "--drucker") {
      drucker = true;
      // The name is optional: the next word unless it is an option or a program.
      if (i + 1 < argc && argv[i + 1][0] != '-') {
        bool prog = false;
        for (std::string_view p : kPrograms) prog = prog || p == argv[i + 1];
        if (!prog) drucker_name = argv[++i];
      }
    } else if (a == "--help" || a == "-h") {
      hilfe();
    } else if (a == "--version") {
      std::printf("korvant-run (KORVANT) %s\n", KORVANT_VERSION);
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      usage("unbekannte Option " + std::string(a));
    } else if (program.empty()) {
      program = a;
    } else {
      usage("nur ein Programm kann gestartet werden, nicht auch " + std::string(a));
    }
  }
  if (drucker) {
    if (!program.empty()) usage("--drucker startet kein Programm");
    const fs::path work_dir = absolute(work);
    return drucker_name.empty() ? drucker_liste(work_dir) : drucker_setzen(work_dir, drucker_name);
  }
  // --init alone only sets up the work directory.
  if (program.empty() && !init) usage("welches Programm? qub1, qub2, qubstart oder qub_imp");
  bool known = program.empty();
  for (std::string_view p : kPrograms) known = known || program == p;
  if (!known) {
    usage(program + " ist kein Programm der Suite (qub1, qub2, qubstart, qub_imp)");
  }
  // A run started here is never a child of another program.
  ::unsetenv("KORVANT_SCRIPT_STATE");

  const fs::path bin = own_directory();
  const fs::path exe = bin / program;
  const fs::path work_dir = absolute(work);
  if (init) {
    const fs::path data = data_directory(bin);
    if (data.empty()) {
      std::fprintf(stderr, "korvant-run: kein Datenverzeichnis neben %s\n", bin.c_str());
      return 2;
    }
    if (!init_work(data, work_dir)) return 2;
    if (program.empty()) return 0;
  }
  if (::chdir(work_dir.c_str()) != 0) {
    std::fprintf(stderr, "korvant-run: kein Wechsel nach %s: %s\n", work_dir.c_str(), plat_fehlertext(errno).c_str());
    return 2;
  }
  std::string arg0 = program;
  char* args[] = {arg0.data(), nullptr};
  ::execv(exe.c_str(), args);
  std::fprintf(stderr, "korvant-run: %s kann nicht gestartet werden: %s\n", exe.c_str(), plat_fehlertext(errno).c_str());
  return 2;
}
