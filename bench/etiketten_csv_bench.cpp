// Times korvant-etiketten printing labels straight from a CSV file against the same
// print from the address file: the address files of etiketten_bench (1,000 and 10,000
// German addresses, fixed seed), exported as CSV by korvant-adressen, then the labels
// of each, sorted by name, on the shipped 24-pin driver to a PDF, once from the .ADR
// and once from the .csv (best of three each, the whole process). Reports both times,
// the ratio and the peak memory.
// Target: 10,000 rows from the CSV within 20 % of the time from the .ADR.
// Run by hand: build/bin/etiketten_csv_bench

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_daten.h"
#include "bench_util.h"

namespace {

namespace fs = std::filesystem;

bench::Messung lauf(const fs::path& dir, const std::string& programm, const std::vector<std::string>& args) {
  std::vector<std::string> a = {std::string(KORVANT_BIN_DIR) + "/" + programm};
  a.insert(a.end(), args.begin(), args.end());
  return bench::bestes_von(3, a, dir, dir / "letzte_zeile.txt");
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / "korvant_etiketten_csv_bench";
  fs::remove_all(dir);
  fs::create_directories(dir);
  bench::etikett(dir / "VERSAND.QUB");
  const std::string treiber = std::string(KORVANT_DATA_DIR) + "/NADEL24.PRN";
  std::printf("%8s %12s %12s %8s %10s\n", "Zeilen", "ADR ms", "CSV ms", "CSV/ADR", "Peak MB");
  bool ok = true;
  for (int n : {1000, 10000}) {
    std::string name = "A";
    name += std::to_string(n);
    bench::adressdatei(dir, name, n);
    if (lauf(dir, "korvant-adressen", {"export", name + ".ADR", name + ".csv"}).status != 0) {
      std::printf("korvant-adressen export endete mit einem Fehler\n");
      return 1;
    }
    const std::vector<std::string> gemeinsam = {"--treiber", treiber, "--sortierung", "name", "--datum", "2026-12-22"};
    std::vector<std::string> a = gemeinsam, c = gemeinsam;
    a.insert(a.end(), {"--ausgabe", name + "_adr.pdf", name + ".ADR", "VERSAND.QUB"});
    c.insert(c.end(), {"--ausgabe", name + "_csv.pdf", name + ".csv", "VERSAND.QUB"});
    const bench::Messung adr = lauf(dir, "korvant-etiketten", a);
    const bench::Messung csv = lauf(dir, "korvant-etiketten", c);
    if (adr.status != 0 || csv.status != 0) {
      std::printf("korvant-etiketten endete mit Status %d / %d (%s)\n", adr.status, csv.status,
                  (dir / "letzte_zeile.txt").c_str());
      return 1;
    }
    const double verhaeltnis = csv.ms / std::max(adr.ms, 0.001);
    std::printf("%8d %12.1f %12.1f %8.2f %10.1f\n", n, adr.ms, csv.ms, verhaeltnis,
                static_cast<double>(std::max(adr.kb, csv.kb)) / 1024.0);
    if (n == 10000) ok = verhaeltnis <= 1.2;
  }
  std::printf("10000 Zeilen aus der CSV-Datei hoechstens 20 %% langsamer als aus der .ADR: %s\n", ok ? "ja" : "NEIN");
  std::printf("Dateien in %s\n", dir.c_str());
  return ok ? 0 : 1;
}
