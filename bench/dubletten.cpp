// Times korvant-adressen dubletten, the whole process, on the reproducible address
// files of 1,000 and 10,000 German addresses (few names and streets, so the blocks of
// one sound are large, and a few real duplicates among them). Reports the wall time
// (best of five), the peak memory and the groups found.
// Target: 10,000 entries checked in under 1 s.
// Run by hand: build/bin/dubletten_bench
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_daten.h"
#include "bench_util.h"

int main() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "korvant_dubletten_bench";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::printf("%8s %10s %10s  %s\n", "Adressen", "Zeit ms", "Peak MB", "Ergebnis");
  bool ok = true;
  for (int n : {1000, 10000}) {
    std::string stamm = "K";
    stamm += std::to_string(n);
    bench::adressdatei(dir, stamm, n);
    const bench::Messung m = bench::bestes_von(
        5, {std::string(KORVANT_BIN_DIR) + "/korvant-adressen", "dubletten", stamm + ".ADR", "--csv", "gruppen.csv"}, dir,
        dir / "letzte_zeilen.txt");
    if (m.status != 0) {
      std::printf("korvant-adressen endete mit Status %d (%s)\n", m.status, (dir / "letzte_zeilen.txt").c_str());
      return 1;
    }
    std::string zeile = "?";  // "N Gruppen, M Eintraege" on stderr
    if (std::FILE* f = std::fopen((dir / "letzte_zeilen.txt").c_str(), "r")) {
      char puffer[256];
      while (std::fgets(puffer, sizeof puffer, f) != nullptr) zeile = puffer;
      std::fclose(f);
    }
    std::printf("%8d %10.1f %10.1f  %s", n, m.ms, static_cast<double>(m.kb) / 1024.0, zeile.c_str());
    if (n == 10000) ok = m.ms < 1000.0;
  }
  std::printf("10000 Adressen unter 1 s gepr\xC3\xBC" "ft: %s\n", ok ? "ja" : "NEIN");
  return ok ? 0 : 1;
}
