// Times korvant-adressen, the whole process: importing a CSV file of 1,000 and 10,000
// German addresses it makes itself (fixed seed; UTF-8 with umlauts, ";" as German
// spreadsheets write it, a few quoted fields with separators, an e-mail column that
// is left out, some streets too long for their field) into a new address file with
// its four key files, and exporting that address file again as CSV. Reports the wall
// time (best of five) and the peak memory of the process for each.
// Targets: 10,000 rows import and export each under 100 ms.
// Run by hand: build/bin/adressen_bench

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

namespace fs = std::filesystem;

unsigned naechste(unsigned* x) {
  *x = *x * 1103515245u + 12345u;
  return (*x >> 8) & 0xFFFFFF;
}

template <size_t N>
const char* eins(const char* const (&v)[N], unsigned* x) {
  return v[naechste(x) % N];
}

// A CSV file of n addresses with a header row.
void csv_datei(const fs::path& p, int n) {
  static const char* const namen[] = {"M\xC3\xBCller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer",
                                      "Sch\xC3\xA4" "fer", "Koch", "Schr\xC3\xB6" "der", "Kr\xC3\xBCger",
                                      "\xC3\x96zdemir", "Gro\xC3\x9F", "Erd\xC5\x91s", "Zimmermann"};
  static const char* const vornamen[] = {"Hans", "J\xC3\xBCrgen", "Peter", "Ursula", "Monika", "J\xC3\xB6rg",
                                         "Bj\xC3\xB6rn", "Zo\xC3\xAB", "Ren\xC3\xA9" "e"};
  static const char* const orte[] = {"10115;Berlin", "20095;Hamburg", "80331;M\xC3\xBCnchen", "50667;K\xC3\xB6ln",
                                     "60311;Frankfurt am Main", "04109;Leipzig", "90402;N\xC3\xBCrnberg"};
  static const char* const strassen[] = {"Hauptstra\xC3\x9F" "e", "Bahnhofstra\xC3\x9F" "e", "Gartenweg",
                                         "Am M\xC3\xBChlbach", "Lindenallee", "Hinter dem alten Wasserturm"};
  static const char* const firmen[] = {"Autohaus ", "B\xC3\xA4" "ckerei ", "\"Gasthof; Zur Post\" ", "Elektro "};
  std::string s = "Firma;Nachname;Vorname;Stra\xC3\x9F" "e;PLZ;Ort;Telefon;E-Mail\r\n";
  unsigned x = 4711;
  for (int i = 0; i < n; ++i) {
    const std::string name = eins(namen, &x);
    std::string firma = naechste(&x) % 3 == 0 ? std::string(eins(firmen, &x)) + name : "";
    if (firma.find('"') != std::string::npos) {
      std::string q = "\"";
      for (char c : firma) q += c == '"' ? std::string("\"\"") : std::string(1, c);
      firma = q + "\"";
    }
    s += firma + ";" + name + ";" + eins(vornamen, &x) + ";" + eins(strassen, &x) + " " +
         std::to_string(1 + naechste(&x) % 120) + ";" + eins(orte, &x) + ";0" + std::to_string(100000 + naechste(&x) % 900000) +
         ";post" + std::to_string(i) + "@example.de\r\n";
  }
  std::ofstream(p, std::ios::binary) << s;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / "korvant_adressen_bench";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::printf("%8s %8s %10s %10s\n", "Zeilen", "", "Zeit ms", "Peak MB");
  bool ok = true;
  for (int n : {1000, 10000}) {
    // Built step by step: GCC 12 warns falsely about "K" + string (-Wrestrict).
    std::string stamm = "K";
    stamm += std::to_string(n);
    const std::string csv = stamm + ".csv", adr = stamm + ".ADR";
    csv_datei(dir / csv, n);
    std::vector<fs::path> satz;
    for (const char* e : {".ADR", ".ID1", ".ID2", ".ID3", ".ID4"}) satz.push_back(dir / (stamm + e));
    const bench::Messung imp = bench::adressen_bester(dir, {"import", csv, adr, "--neu"}, satz);
    // The last import stays for the export.
    const bench::Messung exp = bench::adressen_bester(dir, {"export", adr, "aus.csv"}, {dir / "aus.csv"});
    if (imp.status != 0 || exp.status != 0) {
      std::printf("korvant-adressen endete mit Status %d / %d (%s)\n", imp.status, exp.status,
                  (dir / "letzte_zeilen.txt").c_str());
      return 1;
    }
    std::printf("%8d %8s %10.1f %10.1f\n", n, "import", imp.ms, static_cast<double>(imp.kb) / 1024.0);
    std::printf("%8d %8s %10.1f %10.1f\n", n, "export", exp.ms, static_cast<double>(exp.kb) / 1024.0);
    if (n == 10000) ok = imp.ms < 100.0 && exp.ms < 100.0;
  }
  std::printf("10000 Zeilen Import und Export je unter 100 ms: %s\n", ok ? "ja" : "NEIN");
  std::printf("Dateien in %s\n", dir.c_str());
  return ok ? 0 : 1;
}
