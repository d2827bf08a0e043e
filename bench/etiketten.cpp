// Times korvant-etiketten, the whole process from the address file to the PDF, on
// address files of 100, 1,000 and 10,000 German addresses it makes itself (fixed
// seed, umlauts, companies and private addresses with an empty FIRMA, with their key
// files): a 70 x 36 mm label three across, eight rows a sheet, five lines of
// placeholders, the shipped 24-pin driver, sorted by name. Reports the wall time
// (best of three) and the peak memory of the process at each size.
// Targets: 10,000 under 1 s and under 64 MB; 10,000 no more than 12x the time of 1,000.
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

#include "bench_util.h"
#include "tests/common/adr_files.h"

namespace {

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

using namespace test_files;

void feld(std::string& satz, int off, int breite, const std::string& text) {
  satz.replace(static_cast<size_t>(off), std::min<size_t>(text.size(), static_cast<size_t>(breite)),
               text.substr(0, static_cast<size_t>(breite)));
}

unsigned naechste(unsigned* x) {
  *x = *x * 1103515245u + 12345u;
  return (*x >> 8) & 0xFFFFFF;
}

// Record i of a reproducible set (code page 437).
std::string adresse(unsigned* x) {
  static const char* const namen[] = {
      "M\x81ller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
      "Sch\x84" "fer", "Koch", "Bauer", "Richter", "Klein", "Wolf", "Schr\x94" "der", "Neumann",
      "Schwarz", "Zimmermann", "Braun", "Kr\x81ger", "Hofmann", "Hartmann", "Lange", "Schmitt",
      "Werner", "Krause", "Meier", "Lehmann", "Schmid", "\x8E" "hrlich", "\x99" "zdemir", "Gro\xE1"};
  static const char* const vornamen[] = {"Hans", "J\x81rgen", "Peter", "Klaus", "Ursula", "Monika", "Petra",
                                         "Sabine", "Renate", "J\x94rg", "Bj\x94rn", "Uwe", "Dieter", "Erika"};
  static const char* const orte[][2] = {
      {"10115", "Berlin"}, {"20095", "Hamburg"}, {"80331", "M\x81nchen"}, {"50667", "K\x94ln"},
      {"60311", "Frankfurt am Main"}, {"70173", "Stuttgart"}, {"40213", "D\x81sseldorf"},
      {"04109", "Leipzig"}, {"28195", "Bremen"}, {"90402", "N\x81rnberg"}, {"97070", "W\x81rzburg"}};
  static const char* const strassen[] = {"Hauptstra\xE1" "e", "Bahnhofstra\xE1" "e", "Gartenweg", "Schulstra\xE1" "e",
                                         "Am M\x81hlbach", "Lindenallee", "Ringstra\xE1" "e"};
  static const char* const firmen[] = {"Autohaus ", "B\x84" "ckerei ", "Gasthof ", "Schreinerei ", "Elektro "};
  std::string s = satz({});
  const std::string name = namen[naechste(x) % (sizeof namen / sizeof namen[0])];
  // About a third are companies; the others private addresses with an empty FIRMA.
  if (naechste(x) % 3 == 0) feld(s, FIRMA, 25, firmen[naechste(x) % 5] + name);
  feld(s, NAME, 20, name);
  feld(s, VORNAME, 15, vornamen[naechste(x) % (sizeof vornamen / sizeof vornamen[0])]);
  feld(s, STRASSE, 20, std::string(strassen[naechste(x) % 7]) + " " + std::to_string(1 + naechste(x) % 120));
  const auto& ort = orte[naechste(x) % (sizeof orte / sizeof orte[0])];
  feld(s, PLZ, 8, ort[0]);
  feld(s, WOHNORT, 20, ort[1]);
  return s;
}

// The address file NAME.ADR with its four key files.
void adressdatei(const fs::path& dir, const std::string& name, int n) {
  std::string adr = adr_kopf(n, 200, 22);
  std::string id[4];
  unsigned x = 4711;
  for (int i = 0; i < n; ++i) {
    const std::string s = adresse(&x);
    adr += s;
    schluessel_anhaengen(s, id);
  }
  std::ofstream(dir / (name + ".ADR"), std::ios::binary) << adr;
  for (int k = 0; k < 4; ++k) std::ofstream(dir / (name + ".ID" + std::to_string(k + 1)), std::ios::binary) << id[k];
}

// An own-format label 70 x 36 mm, three across and eight rows a sheet (24 labels),
// 8 lines of 33 columns, five of them placeholders.
void etikett(const fs::path& p) {
  const std::vector<std::string> zeilen = {"< FIRMA                 >", "< VORNAME     >", "< NAME             >",
                                           "< STRASSE          >", "< PLZ  > < WOHNORT          >",
                                           "", "", ""};
  EtikettFormat f{0, 33, 70, 36};
  f.waag = 3;
  f.senk = 8;
  f.abstzl = f.abstsp = 0;
  f.abst1 = f.abst2 = 5;
  const std::string s = test_files::etikett(f, "Versand 70 x 36", zeilen);
  std::ofstream(p, std::ios::binary) << s;
}

struct Messung {
  double ms = 0;
  long kb = 0;
  int status = -1;
};

// One run of the command: wall time and peak resident memory of the child; its last
// lines on stderr go to letzte_zeile.txt.
Messung lauf(const fs::path& dir, const std::vector<std::string>& args) {
  std::vector<std::string> a = {std::string(KORVANT_BIN_DIR) + "/korvant-etiketten"};
  a.insert(a.end(), args.begin(), args.end());
  const bench::Messung b = bench::messen(a, dir, dir / "letzte_zeile.txt");
  Messung m;
  m.ms = b.ms;
  m.kb = b.kb;
  m.status = b.status;
  return m;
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
  long kb_10000 = 0;
  bool ok = true;
  for (int n : {100, 1000, 10000}) {
    std::string name = "A";
    name += std::to_string(n);
    adressdatei(dir, name, n);
    Messung best;
    for (int r = 0; r < 3; ++r) {
      const Messung m = lauf(dir, {"--treiber", treiber, "--sortierung", "name", "--datum", "2026-12-22",
                                   "--ausgabe", name + ".pdf", name + ".ADR", "VERSAND.QUB"});
      if (m.status != 0) {
        std::printf("korvant-etiketten endete mit Status %d\n", m.status);
        return 1;
      }
      if (r == 0 || m.ms < best.ms) best.ms = m.ms;
      best.kb = std::max(best.kb, m.kb);
    }
    // The pages as the command counts them in its last line ("N Etiketten, P Seiten: ...").
    std::ifstream zeile(dir / "letzte_zeile.txt");
    long etiketten = 0, seiten = 0;
    std::string w1, w2;
    zeile >> etiketten >> w1 >> seiten >> w2;
    std::printf("%8d %8ld %10.1f %10.1f\n", n, seiten, best.ms, static_cast<double>(best.kb) / 1024.0);
    if (n == 1000) ms_1000 = best.ms;
    if (n == 10000) {
      ms_10000 = best.ms;
      kb_10000 = best.kb;
    }
  }
  const bool zeit = ms_10000 < 1000.0, speicher = kb_10000 < 64 * 1024, wachstum = ms_10000 <= 12.0 * ms_1000;
  std::printf("10000 unter 1 s: %s, unter 64 MB: %s, hoechstens 12x 1000: %s (%.1fx)\n", zeit ? "ja" : "NEIN",
              speicher ? "ja" : "NEIN", wachstum ? "ja" : "NEIN", ms_10000 / std::max(ms_1000, 0.001));
  ok = zeit && speicher && wachstum;
  // The files stay for a closer look (profiling one size by hand).
  std::printf("Dateien in %s\n", dir.c_str());
  return ok ? 0 : 1;
}
