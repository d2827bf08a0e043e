// Times korvant-briefe, the whole process from the letter and the address file to the
// PDF, on address files of 100, 1,000 and 10,000 German addresses it makes itself
// (bench_daten.h): a realistic two-page letter (the address block, the salutation of
// BRIEFANREDE, six placeholders, bold and underlined words, a page 2 naming the
// addressee again) on the shipped 24-pin driver, sorted by name, page 1 and 2 per
// address. Reports the wall time (best of three), the peak memory of the process and
// the pages at each size.
// Targets: 1,000 letters under 1 s and under 64 MB; 10,000 no more than 12x the time of
// 1,000; memory flat in the page count.
// Run by hand: build/bin/briefe_bench
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_daten.h"
#include "bench_util.h"

namespace {

namespace fs = std::filesystem;

// The letter file: page 1 and page 2 (CR LF between lines, none after the last).
void brief(const fs::path& p) {
  const std::string fett = "\x04", ustr = "\x03";
  const std::vector<std::string> seite1 = {
      "Stadtwerke Musterstadt GmbH - Postfach 12 34 - 12345 Musterstadt",
      "",
      "< FIRMA                 >",
      "< VORNAME     > < NAME             >",
      "< STRASSE          >",
      "< PLZ  > < WOHNORT          >",
      "",
      "",
      "                                              Musterstadt, im Dezember",
      "",
      fett + "Ihre neue Kundennummer und unser Tag der offenen T\x81r" + fett,
      "",
      "< BRIEFANREDE                >",
      "",
      "zum 1. Januar stellen wir unsere Abrechnung auf ein neues Verfahren um.",
      "Damit Sie Ihre Rechnungen weiterhin p\x81nktlich erhalten, bitten wir Sie,",
      "die beiliegende Karte " + ustr + "bis zum 15. Januar" + ustr + " ausgef\x81llt an uns zur\x81" "ckzusenden.",
      "Ihre Z\x84hlerst\x84nde lesen wir wie gewohnt im Fr\x81hjahr ab; bitte sorgen Sie",
      "daf\x81r, dass der Z\x84hler an diesem Tag " + fett + "frei zug\x84nglich" + fett + " ist.",
      "",
      "Au\xE1" "erdem laden wir Sie herzlich zu unserem Tag der offenen T\x81r ein. Am",
      "Samstag, dem 14. Februar, zeigen wir Ihnen von 10 bis 16 Uhr das neue",
      "Wasserwerk, die Leitwarte und unsere Fahrzeuge. F\x81r Kinder gibt es eine",
      "Malecke und ein kleines Gewinnspiel, f\x81r alle Kaffee und Kuchen.",
      "",
      "Wenn Sie Fragen zur Umstellung haben, erreichen Sie unser Kundenzentrum",
      "montags bis freitags von 8 bis 18 Uhr unter der Rufnummer 0123 / 45 67-0.",
      "",
      "Auf der R\x81" "ckseite finden Sie die Anfahrt und das Programm des Tages.",
      "",
      "Mit freundlichen Gr\x81\xE1" "en",
      "",
      "Ihre Stadtwerke Musterstadt",
  };
  const std::vector<std::string> seite2 = {
      "Seite 2 f\x81r < VORNAME     > < NAME             >",
      "",
      fett + "Anfahrt" + fett,
      "",
      "Mit dem Bus: Linie 5 bis zur Haltestelle " + ustr + "Wasserwerk" + ustr + ", von dort 3 Minuten",
      "zu Fu\xE1. Mit dem Auto: Parkpl\x84tze am Haupteingang, Zufahrt Ringstra\xE1" "e.",
      "",
      fett + "Programm" + fett,
      "",
      "10.00 Uhr  Begr\x81\xE1ung durch die Gesch\x84" "ftsf\x81hrung",
      "10.30 Uhr  F\x81hrung durch das Wasserwerk (alle 30 Minuten)",
      "11.00 Uhr  Die Leitwarte: wie Strom und Wasser zu Ihnen kommen",
      "12.00 Uhr  Mittagessen im Festzelt",
      "13.00 Uhr  Fahrzeugschau und Kinderprogramm",
      "14.30 Uhr  Verlosung des Gewinnspiels",
      "16.00 Uhr  Ende",
      "",
      "Wir freuen uns auf Ihren Besuch!",
  };
  std::vector<std::string> zeilen(61);
  std::copy(seite1.begin(), seite1.end(), zeilen.begin());
  zeilen.insert(zeilen.end(), seite2.begin(), seite2.end());
  std::string s;
  for (size_t i = 0; i < zeilen.size(); ++i) s += (i ? "\r\n" : "") + zeilen[i];
  std::ofstream(p, std::ios::binary) << s;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / "korvant_briefe_bench";
  fs::remove_all(dir);
  fs::create_directories(dir);
  brief(dir / "KUNDEN.BRF");
  const std::string treiber = std::string(KORVANT_DATA_DIR) + "/NADEL24.PRN";
  std::printf("%8s %8s %10s %10s\n", "Briefe", "Seiten", "Zeit ms", "Peak MB");
  double ms_1000 = 0, ms_10000 = 0;
  long kb_1000 = 0, kb_min = 0, kb_max = 0;
  for (int n : {100, 1000, 10000}) {
    std::string name = "A";
    name += std::to_string(n);  // appended on its own: GCC 12 warns falsely about "A" + string (-Wrestrict)
    bench::adressdatei(dir, name, n);
    const std::vector<std::string> args = {std::string(KORVANT_BIN_DIR) + "/korvant-briefe",
                                           "--treiber", treiber, "--sortierung", "name", "--ausgabe",
                                           name + ".pdf", "KUNDEN.BRF", name + ".ADR"};
    const bench::Messung best = bench::bestes_von(3, args, dir, dir / "letzte_zeile.txt");
    if (best.status != 0) {
      std::printf("korvant-briefe endete mit Status %d\n", best.status);
      return 1;
    }
    // The pages as the command counts them in its last line ("N Briefe, P Seiten: ...").
    long briefe = 0, seiten = 0;
    bench::zaehler_lesen(dir / "letzte_zeile.txt", briefe, seiten);
    std::printf("%8ld %8ld %10.1f %10.1f\n", briefe, seiten, best.ms, static_cast<double>(best.kb) / 1024.0);
    if (n == 1000) {
      ms_1000 = best.ms;
      kb_1000 = best.kb;
    }
    if (n == 10000) ms_10000 = best.ms;
    kb_min = kb_min == 0 ? best.kb : std::min(kb_min, best.kb);
    kb_max = std::max(kb_max, best.kb);
  }
  // Flat: the 10,000 letters' twenty thousand pages take at most 8 MB more than 200 pages.
  const bool zeit = ms_1000 < 1000.0, speicher = kb_1000 < 64 * 1024, wachstum = ms_10000 <= 12.0 * ms_1000,
             flach = kb_max - kb_min < 8 * 1024;
  std::printf("1000 unter 1 s: %s, unter 64 MB: %s, 10000 hoechstens 12x 1000: %s (%.1fx), Speicher flach: %s (%.1f MB)\n",
              zeit ? "ja" : "NEIN", speicher ? "ja" : "NEIN", wachstum ? "ja" : "NEIN",
              ms_10000 / std::max(ms_1000, 0.001), flach ? "ja" : "NEIN",
              static_cast<double>(kb_max - kb_min) / 1024.0);
  // The files stay for a closer look (profiling one size by hand).
  std::printf("Dateien in %s\n", dir.c_str());
  return zeit && speicher && wachstum && flach ? 0 : 1;
}
