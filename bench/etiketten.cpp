// Times korvant-etiketten, the whole process from the address file to the PDF, on
// address files of 100, 1,000 and 10,000 German addresses it makes itself (fixed
// seed, umlauts, companies and private addresses with an empty FIRMA, with their key
// files): a 70 x 36 mm label three across, eight rows a sheet, five lines of
// placeholders, the shipped 24-pin driver, sorted by name. Reports the wall time
// (best of three) and the peak memory of the process at each size.
// Targets: 10,000 under 150 ms and under 64 MB; 10,000 no more than 12x the time of 1,000;
// the peak memory flat (10,000 at most 2 MB above 100).
// Run by hand: build/bin/etiketten_bench

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_daten.h"
#include "bench_util.h"

namespace {

namespace fs = std::filesystem;
using bench::adressdatei;
using bench::etikett;
using clk = std::chrono::steady_clock;

// The best of three runs of the command: wall time and peak resident memory of the
// child; its last lines on stderr go to letzte_zeile.txt.
bench::Messung lauf(const fs::path& dir, const std::vector<std::string>& args) {
  std::vector<std::string> a = {std::string(KORVANT_BIN_DIR) + "/korvant-etiketten"};
  a.insert(a.end(), args.begin(), args.end());
  return bench::bestes_von(3, a, dir, dir / "letzte_zeile.txt");
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / "korvant_etiketten_bench";
  fs::remove_all(dir);
  fs::create_directories(dir);
  etikett(dir / "VERSAND.QUB");
  const std::string treiber = std::string(KORVANT_DATA_DIR) + "/NADEL24.PRN";
  std::printf("%8s %8s %10s %10s\n", "Etiketten", "Seiten", "Zeit ms", "Peak MB");
  double ms_1000 = 0, ms_10000 = 0;
  long kb_100 = 0, kb_10000 = 0;
  bool ok = true;
  for (int n : {100, 1000, 10000}) {
    std::string name = "A";
    name += std::to_string(n);
    adressdatei(dir, name, n);
    const bench::Messung best = lauf(dir, {"--treiber", treiber, "--sortierung", "name", "--datum", "2026-12-22",
                                           "--ausgabe", name + ".pdf", name + ".ADR", "VERSAND.QUB"});
    if (best.status != 0) {
      std::printf("korvant-etiketten endete mit Status %d\n", best.status);
      return 1;
    }
    // The pages as the command counts them in its last line ("N Etiketten, P Seiten: ...").
    long etiketten = 0, seiten = 0;
    bench::zaehler_lesen(dir / "letzte_zeile.txt", etiketten, seiten);
    std::printf("%8d %8ld %10.1f %10.1f\n", n, seiten, best.ms, static_cast<double>(best.kb) / 1024.0);
    if (n == 100) kb_100 = best.kb;
    if (n == 1000) ms_1000 = best.ms;
    if (n == 10000) {
      ms_10000 = best.ms;
      kb_10000 = best.kb;
    }
  }
  const bool zeit = ms_10000 < 150.0, speicher = kb_10000 < 64 * 1024, wachstum = ms_10000 <= 12.0 * ms_1000,
             flach = kb_10000 <= kb_100 + 2 * 1024;
  std::printf("10000 unter 150 ms: %s, unter 64 MB: %s, Speicher flach: %s (%+.1f MB), hoechstens 12x 1000: %s (%.1fx)\n",
              zeit ? "ja" : "NEIN", speicher ? "ja" : "NEIN", flach ? "ja" : "NEIN",
              static_cast<double>(kb_10000 - kb_100) / 1024.0, wachstum ? "ja" : "NEIN",
              ms_10000 / std::max(ms_1000, 0.001));
  ok = zeit && speicher && wachstum && flach;
  // The files stay for a closer look (profiling one size by hand).
  std::printf("Dateien in %s\n", dir.c_str());
  return ok ? 0 : 1;
}
