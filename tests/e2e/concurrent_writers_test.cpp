// Several programs on one address file at the same time, as real processes: two
// imports, QUB1 adding an entry while an import runs, two QUB1 adding entries, QUB1
// while QUB_IMP transfers. Every round checks that the file holds every entry a
// program reported as written, that the key files match the records, that a refused
// writer said so (status 2 for the commands), and that nothing is left in the work
// directory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e_util.h"
#include "tests/common/adr_files.h"

namespace {

namespace fs = std::filesystem;
using namespace test_files;

constexpr int kRounds = 20;
const std::string kRefused = "Adressdatei wird gerade bearbeitet: DEMO.ADR";

std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

// A shell command run in the background; its exit status lands in rc.
std::string background(const std::string& cmd, const fs::path& rc) {
  return "( " + cmd + "; echo $? > " + q(rc) + " ) & ";
}

int status_in(const fs::path& rc) {
  const std::string s = e2e::read_file(rc);
  return s.empty() ? -1 : std::stoi(s);
}

// The blank-trimmed FIRMA of every counted record, after checking that the header
// count, the records and the four key files agree.
std::vector<std::string> firmen(const fs::path& work) {
  const std::string adr = e2e::read_file(work / "DEMO.ADR");
  EXPECT_GE(adr.size(), 803u);
  if (adr.size() < 803) return {};
  const int anzahl = static_cast<uint8_t>(adr[799]) | static_cast<uint8_t>(adr[800]) << 8;
  EXPECT_EQ(adr.size(), 803u + static_cast<size_t>(anzahl) * satz_lgth) << "records behind the count";
  std::string id[4];
  std::vector<std::string> f;
  for (int n = 0; n < anzahl && 803u + static_cast<size_t>(n + 1) * size_t(satz_lgth) <= adr.size(); ++n) {
    const std::string s = adr.substr(803 + size_t(n) * satz_lgth, satz_lgth);
    schluessel_anhaengen(s, id);
    std::string name = s.substr(FIRMA, 25);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    f.push_back(name);
  }
  for (int k = 0; k < 4; ++k) EXPECT_EQ(e2e::read_file(work / ("DEMO" + std::string(kKeyExt[k]))), id[k]) << kKeyExt[k];
  return f;
}

// Names of files in the work directory that no program should leave behind: hidden
// lock and scratch files, the old work files.
std::vector<std::string> leftovers(const fs::path& work) {
  std::vector<std::string> l;
  for (const auto& e : fs::directory_iterator(work)) {
    const std::string n = e.path().filename().string();
    if (n[0] == '.' || n.starts_with("N_SPPL") || n == "dummy" || n.find(".tmp") != std::string::npos) l.push_back(n);
  }
  return l;
}

// How often each name stands in the list.
std::map<std::string, int> zaehlen(const std::vector<std::string>& v) {
  std::map<std::string, int> m;
  for (const auto& s : v) ++m[s];
  return m;
}

// A work directory with DEMO.ADR of three entries and the data files.
fs::path work_dir(const std::string& name) {
  const fs::path dir = e2e::fresh_dir(name);
  std::vector<std::string> saetze;
  for (const char* n : {"Alt1", "Alt2", "Alt3"}) saetze.push_back(satz({{FIRMA, n}, {NAME, n}}));
  for (const auto& [file, bytes] : adressdateien(saetze, -1, 200, "DEMO")) std::ofstream(dir / "work" / file) << bytes;
  for (const auto& e : fs::directory_iterator(KORVANT_DATA_DIR)) fs::copy(e.path(), dir / "work" / e.path().filename());
  return dir;
}

// A CSV file of n rows whose FIRMA is tag-1 ... tag-n.
void csv(const fs::path& p, const std::string& tag, int n) {
  std::ofstream o(p);
  o << "Firma;Name;Ort\n";
  for (int i = 1; i <= n; ++i) o << tag << "-" << i << ";Import;Kiel\n";
}

std::string import_cmd(const fs::path& dir, const std::string& csv_name, const std::string& err) {
  return "cd " + q(dir / "work") + " && " + q(e2e::bin("korvant-adressen")) + " import " + q(dir / csv_name) +
         " DEMO.ADR 2>" + q(dir / err) + " </dev/null";
}

// QUB1 through korvant-run on the real clock: the form on the last entry of the only
// address file, a new entry with FIRMA firma, a moment in the form, Esc (which saves).
std::string qub1_cmd(const fs::path& dir, const std::string& tag, const std::string& firma,
                     const std::string& warten = "0.3") {
  const fs::path keys = dir / (tag + ".keys");
  std::ofstream(keys) << "a\nd\nTab\nEnter\nshot form\nPgDn\n\"" + firma + "\"\nwait " + warten + "\nEsc\nshot menue\nz\n";
  return q(e2e::bin("korvant-run")) + " --work " + q(dir / "work") +
         " --display headless --clock real --keys " + q(keys) + " --shots " + q(dir / (tag + "_shots")) +
         " qub1 >" + q(dir / (tag + ".log")) + " 2>&1";
}

// The message row of a QUB1 shot.
std::string meldung(const fs::path& dir, const std::string& tag, const std::string& shot) {
  const std::string t = e2e::read_file(dir / (tag + "_shots") / (shot + ".txt"));
  size_t at = 0;
  for (int i = 0; i < 29 && at != std::string::npos; ++i) at = t.find('\n', at + 1);
  return at == std::string::npos ? std::string() : t.substr(at + 1, t.find('\n', at + 1) - at - 1);
}

// Waits up to 5 s for the lock file of DEMO.ADR to appear (a writer holds the file).
std::string warte_auf_sperre(const fs::path& work) {
  return "i=0; while [ ! -e " + q(work / ".DEMO.ADR.lck") + " ] && [ $i -lt 500 ]; do sleep 0.01; i=$((i+1)); done; ";
}

TEST(ConcurrentWriters, TwoImportsIntoOneFileLoseNothing) {
  const fs::path dir = work_dir("conc_imports");
  csv(dir / "a.csv", "A", 40);
  csv(dir / "b.csv", "B", 40);
  std::vector<std::string> erwartet = {"Alt1", "Alt2", "Alt3"};
  int abgewiesen = 0;
  for (int runde = 0; runde < kRounds; ++runde) {
    const std::string cmd = background(import_cmd(dir, "a.csv", "a.err"), dir / "a.rc") +
                            background(import_cmd(dir, "b.csv", "b.err"), dir / "b.rc") + "wait";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* t : {"A", "B"}) {
      const std::string lc = t == std::string("A") ? "a" : "b";
      const int st = status_in(dir / (lc + ".rc"));
      const std::string err = e2e::read_file(dir / (lc + ".err"));
      if (st == 0) {
        EXPECT_NE(err.find("40 Adressen \xC3\xBC" "bernommen"), std::string::npos) << err;
        for (int i = 1; i <= 40; ++i) erwartet.push_back(std::string(t) + "-" + std::to_string(i));
      } else {
        ++abgewiesen;
        EXPECT_EQ(st, 2) << err;
        EXPECT_NE(err.find(kRefused + " (korvant-adressen"), std::string::npos) << err;
      }
    }
    ASSERT_EQ(zaehlen(firmen(dir / "work")), zaehlen(erwartet)) << "round " << runde;
    ASSERT_EQ(leftovers(dir / "work"), std::vector<std::string>{}) << "round " << runde;
  }
  std::printf("refused imports: %d of %d\n", abgewiesen, 2 * kRounds);
}

TEST(ConcurrentWriters, ImportWhileQub1HasTheFormOpenIsRefusedAndQub1KeepsItsEntry) {
  const fs::path dir = work_dir("conc_qub1_import");
  csv(dir / "a.csv", "I", 40);
  std::vector<std::string> erwartet = {"Alt1", "Alt2", "Alt3"};
  for (int runde = 0; runde < kRounds; ++runde) {
    const std::string firma = "Q" + std::to_string(runde);
    // Even rounds: the import starts once QUB1 holds the file (it must be refused);
    // odd rounds: both start together, in whatever order the machine runs them.
    const std::string vorher = runde % 2 == 0 ? warte_auf_sperre(dir / "work") : "";
    // QUB1 keeps the form open long enough for a busy machine to start the import.
    const std::string cmd = background(qub1_cmd(dir, "q", firma, "0.8"), dir / "q.rc") +
                            background(vorher + import_cmd(dir, "a.csv", "a.err"), dir / "a.rc") + "wait";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(status_in(dir / "q.rc"), 99) << e2e::read_file(dir / "q.log");
    // QUB1 waits a moment for a lock an import holds; it is never refused here.
    EXPECT_EQ(meldung(dir, "q", "form").find("Adressdatei"), std::string::npos) << meldung(dir, "q", "form");
    erwartet.push_back(firma);
    const int st = status_in(dir / "a.rc");
    const std::string err = e2e::read_file(dir / "a.err");
    if (st == 0) {
      EXPECT_NE(runde % 2, 0) << "an import while QUB1 holds the file: " << err;
      for (int i = 1; i <= 40; ++i) erwartet.push_back("I-" + std::to_string(i));
    } else {
      EXPECT_EQ(st, 2) << err;
      EXPECT_NE(err.find(kRefused + " (QUB1, "), std::string::npos) << err;
    }
    ASSERT_EQ(zaehlen(firmen(dir / "work")), zaehlen(erwartet)) << "round " << runde;
    ASSERT_EQ(leftovers(dir / "work"), std::vector<std::string>{}) << "round " << runde;
  }
}

TEST(ConcurrentWriters, TwoQub1AddingEntriesKeepBoth) {
  const fs::path dir = work_dir("conc_two_qub1");
  std::vector<std::string> erwartet = {"Alt1", "Alt2", "Alt3"};
  for (int runde = 0; runde < kRounds; ++runde) {
    const std::string a = "A" + std::to_string(runde), b = "B" + std::to_string(runde);
    const std::string cmd = background(qub1_cmd(dir, "a", a), dir / "a.rc") +
                            background(qub1_cmd(dir, "b", b), dir / "b.rc") + "wait";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const auto& [tag, firma] : {std::pair{std::string("a"), a}, std::pair{std::string("b"), b}}) {
      EXPECT_EQ(status_in(dir / (tag + ".rc")), 99) << e2e::read_file(dir / (tag + ".log"));
      const std::string m = meldung(dir, tag, "form");
      // The second waits until the first has left the form; only a refusal would
      // keep its entry out, and then it says so.
      if (m.find(kRefused) == std::string::npos) erwartet.push_back(firma);
    }
    ASSERT_EQ(zaehlen(firmen(dir / "work")), zaehlen(erwartet)) << "round " << runde;
    ASSERT_EQ(leftovers(dir / "work"), std::vector<std::string>{}) << "round " << runde;
  }
  EXPECT_EQ(erwartet.size(), 3u + 2u * kRounds) << "a QUB1 was refused although the other left within the wait";
}

TEST(ConcurrentWriters, Qub1DuringAQubImpTransferKeepsBoth) {
  const fs::path dir = work_dir("conc_qub1_qubimp");
  fs::copy_file(fs::path(KORVANT_SAMPLE_DIR) / "KUNDEN.DBF", dir / "work" / "KUNDEN.DBF");
  // QUB_IMP: the address file, the dBASE file, FIRMA <- FIRMA, F3.
  std::ofstream(dir / "imp.keys") << "A\n\"DEMO.ADR\"\nEnter\nD\n\"KUNDEN\"\nEnter\nZ\nPgDn\nEnter\nF3\nshot ok\n";
  const std::string imp = q(e2e::bin("korvant-run")) + " --work " + q(dir / "work") +
                          " --display headless --clock virtual --keys " + q(dir / "imp.keys") + " --shots " +
                          q(dir / "imp_shots") + " qub_imp >" + q(dir / "imp.log") + " 2>&1";
  // The twelve valid customers of the sample file, as QUB_IMP takes their FIRMA.
  std::vector<std::string> kunden;
  {
    const fs::path probe = work_dir("conc_qubimp_probe");
    fs::copy_file(fs::path(KORVANT_SAMPLE_DIR) / "KUNDEN.DBF", probe / "work" / "KUNDEN.DBF");
    const std::string p = q(e2e::bin("korvant-run")) + " --work " + q(probe / "work") +
                          " --display headless --clock virtual --keys " + q(dir / "imp.keys") +
                          " --shots " + q(probe / "s") + " qub_imp >/dev/null 2>&1";
    ASSERT_EQ(std::system(p.c_str()) >> 8, 99);
    kunden = firmen(probe / "work");
    kunden.erase(kunden.begin(), kunden.begin() + 3);
    ASSERT_EQ(kunden.size(), 12u);
  }
  std::vector<std::string> erwartet = {"Alt1", "Alt2", "Alt3"};
  for (int runde = 0; runde < kRounds; ++runde) {
    const std::string firma = "Q" + std::to_string(runde);
    const std::string vorher = runde % 2 == 0 ? warte_auf_sperre(dir / "work") : "";
    const std::string cmd = background(qub1_cmd(dir, "q", firma), dir / "q.rc") +
                            background(vorher + imp, dir / "imp.rc") + "wait";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(status_in(dir / "q.rc"), 99) << e2e::read_file(dir / "q.log");
    EXPECT_EQ(status_in(dir / "imp.rc"), 99) << e2e::read_file(dir / "imp.log");
    if (meldung(dir, "q", "form").find(kRefused) == std::string::npos) erwartet.push_back(firma);
    const std::string t = e2e::read_file(dir / "imp_shots" / "ok.txt");
    if (t.find(kRefused) == std::string::npos) {
      EXPECT_NE(t.find("12 Datens\xC3\xA4tze \xC3\xBC" "bernommen"), std::string::npos) << t;
      erwartet.insert(erwartet.end(), kunden.begin(), kunden.end());
    }
    ASSERT_EQ(zaehlen(firmen(dir / "work")), zaehlen(erwartet)) << "round " << runde;
    ASSERT_EQ(leftovers(dir / "work"), std::vector<std::string>{}) << "round " << runde;
  }
  // Both wait a moment for the other, so neither is refused.
  EXPECT_EQ(erwartet.size(), 3u + 13u * kRounds);
}

}  // namespace
