// Times korvant-etiketten printing 10,000 labels with a QR code each (the whole address
// as a vCard) to PDF: the address file of 10,000 German addresses of the label
// benchmark, the standard address label on the sheet "Zweckform 3475" (3 x 8 of
// 70 x 36 mm), the shipped laser driver and the 24-pin driver, the code 21 x 21 mm at
// the label's right edge. Reports the wall time (best of three) and the peak memory of the process.
// Target: under 3 s on each driver.
// Run by hand: build/bin/code_etiketten_bench

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_daten.h"
#include "bench_util.h"

namespace {
namespace fs = std::filesystem;
}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / "korvant_code_bench";
  fs::remove_all(dir);
  fs::create_directories(dir);
  bench::adressdatei(dir, "A10000", 10000);
  std::printf("%-12s %8s %8s %10s %10s\n", "Treiber", "Etiketten", "Seiten", "Zeit ms", "Peak MB");
  bool ok = true;
  for (const char* t : {"LASER.PRN", "NADEL24.PRN"}) {
    const std::vector<std::string> a = {std::string(KORVANT_BIN_DIR) + "/korvant-etiketten",
                                        "--treiber", std::string(KORVANT_DATA_DIR) + "/" + t,
                                        "--bogen", "Zweckform 3475",
                                        "--code", "QR:<VCARD>@40,1.5,21,21",
                                        "--datum", "2026-12-22",
                                        "--ausgabe", "code.pdf", "A10000.ADR"};
    const bench::Messung best = bench::bestes_von(3, a, dir, dir / "letzte_zeile.txt");
    if (best.status != 0) {
      std::printf("korvant-etiketten endete mit Status %d\n", best.status);
      return 1;
    }
    long etiketten = 0, seiten = 0;
    bench::zaehler_lesen(dir / "letzte_zeile.txt", etiketten, seiten);
    std::printf("%-12s %8ld %8ld %10.1f %10.1f\n", t, etiketten, seiten, best.ms, static_cast<double>(best.kb) / 1024.0);
    ok = ok && best.ms < 3000.0 && etiketten == 10000;
  }
  std::printf("10000 Etiketten mit QR-Code unter 3 s: %s\n", ok ? "ja" : "NEIN");
  std::printf("Dateien in %s\n", dir.c_str());
  return ok ? 0 : 1;
}
