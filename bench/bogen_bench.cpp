// The sheet library: reading the whole template database (about 1,800 templates of
// the installed glabels-data and the built-in sheets) as the sheet chooser does before
// it opens, best of ten; and korvant-etiketten printing 10,000 addresses on a 70 x 36 mm
// label of an own format (the layout values alone) and on the same label put on the
// library sheet "Zweckform 3475" with --bogen (library read, exact places), best of
// three each.
// Targets: the library under 50 ms; the sheet job within 10 % of the own-format job.
// Run by hand: build-rel/bin/bogen_bench

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_daten.h"
#include "bench_util.h"
#include "labels/bogen.h"

namespace {

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

bench::Messung lauf(const fs::path& dir, const std::vector<std::string>& args) {
  std::vector<std::string> a = {std::string(KORVANT_BIN_DIR) + "/korvant-etiketten"};
  a.insert(a.end(), args.begin(), args.end());
  return bench::bestes_von(3, a, dir, dir / "letzte_zeile.txt");
}

}  // namespace

int main() {
  double best = 1e9;
  for (int i = 0; i < 10; ++i) {
    const auto t0 = clk::now();
    bogen_bibliothek_laden(nullptr);
    best = std::min(best, std::chrono::duration<double, std::milli>(clk::now() - t0).count());
  }
  std::printf("Bibliothek: %zu Bögen, %zu Warnungen, %.1f ms (Ziel < 50 ms)\n", bogen_bibliothek.size(),
              bogen_warnungen.size(), best);
  bool ok = best < 50 && bogen_bibliothek.size() > 1000;

  const fs::path dir = fs::temp_directory_path() / "korvant_bogen_bench";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::vector<std::string> zeilen = {"< FIRMA                 >", "< VORNAME     >", "< NAME             >",
                                           "< STRASSE          >", "< PLZ  > < WOHNORT          >", "", ""};
  test_files::EtikettFormat f{0, 31, 70, 36};
  f.waag = 3;
  f.senk = 8;
  f.abstzl = 6;
  f.abstsp = 0;
  f.lrand = 2;
  f.abst1 = 6;
  f.abst2 = 42;
  std::ofstream(dir / "BOGEN.QUB", std::ios::binary) << test_files::etikett(f, "Bogen 70 x 36", zeilen);
  bench::adressdatei(dir, "A10000", 10000);
  const std::string treiber = std::string(KORVANT_DATA_DIR) + "/NADEL24.PRN";
  const std::vector<std::string> gemeinsam = {"--treiber", treiber, "--datum", "2026-12-22"};
  std::vector<std::string> eigen = gemeinsam, bogen = gemeinsam;
  for (const char* a : {"--ausgabe", "eigen.pdf", "A10000.ADR", "BOGEN.QUB"}) eigen.emplace_back(a);
  for (const char* a : {"--bogen", "Zweckform 3475", "--ausgabe", "bogen.pdf", "A10000.ADR", "BOGEN.QUB"})
    bogen.emplace_back(a);
  const bench::Messung m_eigen = lauf(dir, eigen), m_bogen = lauf(dir, bogen);
  if (m_eigen.status != 0 || m_bogen.status != 0) {
    std::printf("korvant-etiketten endete mit Status %d / %d\n", m_eigen.status, m_bogen.status);
    return 1;
  }
  const double anteil = m_bogen.ms / m_eigen.ms;
  std::printf("10.000 Etiketten: eigenes Format %.0f ms, Bogen Zweckform 3475 %.0f ms (%+.0f %%, Ziel <= +10 %%)\n",
              m_eigen.ms, m_bogen.ms, (anteil - 1) * 100);
  ok = ok && anteil <= 1.10;
  std::printf("%s\n", ok ? "Ziele erreicht" : "Ziel verfehlt");
  return ok ? 0 : 1;
}
