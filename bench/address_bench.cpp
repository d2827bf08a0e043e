// Times the address file layer on a file of 10000 German addresses it makes itself:
// the sort by each of the four key files (every key read from its file when it is
// compared), the rebuild of the key files, and the compaction with every tenth entry
// deleted (key files rebuilt included). Targets: each under 100 ms.
// Also shows what one small key read of the platform's file layer costs.
// Run by hand: build/bin/address_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "addresses/adr_file.h"
#include "addresses/index_files.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "screen/cells.h"
#include "screen/keysort.h"
#include "screen/startup.h"
#include "screen/windows.h"

#include "bench_schichten.h"

namespace {

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

// Fractional milliseconds on the steady clock, so a change of the system time during a run cannot
// distort a result.
double ms_since(clk::time_point t0) { return std::chrono::duration<double, std::milli>(clk::now() - t0).count(); }

std::string mit_zahl(const std::string& text, long n) {
  std::string s = text;
  s += std::to_string(n);
  return s;
}

using bench::put;

// Address i of a reproducible set of German addresses, into adr_str1.
void adresse(unsigned* x) {
  // Umlauts are code page 437 bytes. Where a hex digit follows the escape, as the f in "Sch\x84"
  // "fer", the literal is split; otherwise \x would take that letter into the number.
  static const char* const namen[] = {
      "M\x81ller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
      "Sch\x84" "fer", "Koch", "Bauer", "Richter", "Klein", "Wolf", "Schr\x94" "der", "Neumann",
      "Schwarz", "Zimmermann", "Braun", "Kr\x81ger", "Hofmann", "Hartmann", "Lange", "Schmitt",
      "Werner", "Krause", "Meier", "Lehmann", "Schmid", "\x8E" "hrlich", "\x99" "zdemir", "Gro\xE1",
      "Wei\xE1", "B\x94hm", "Peters", "J\x84ger", "Vogel", "Friedrich", "Keller", "G\x81nther"};
  static const char* const vornamen[] = {
      "Hans", "J\x81rgen", "Peter", "Klaus", "Wolfgang", "Michael", "Thomas", "Andreas", "Stefan",
      "Ursula", "Monika", "Petra", "Sabine", "Renate", "Helga", "Karin", "Brigitte", "Ingrid",
      "Erika", "Gisela", "Andrea", "Claudia", "Susanne", "J\x94rg", "Bj\x94rn", "Uwe", "Dieter"};
  static const char* const orte[][2] = {
      {"10115", "Berlin"}, {"20095", "Hamburg"}, {"80331", "M\x81nchen"}, {"50667", "K\x94ln"},
      {"60311", "Frankfurt am Main"}, {"70173", "Stuttgart"}, {"40213", "D\x81sseldorf"},
      {"44135", "Dortmund"}, {"45127", "Essen"}, {"04109", "Leipzig"}, {"28195", "Bremen"},
      {"01067", "Dresden"}, {"30159", "Hannover"}, {"90402", "N\x81rnberg"}, {"97070", "W\x81rzburg"},
      {"99084", "Erfurt"}, {"24103", "Kiel"}, {"23552", "L\x81" "beck"}, {"88045", "Friedrichshafen"}};
  // Three of the eleven are empty, so about 8 in 11 records get a FIRMA and the rest leave it
  // blank.
  static const char* const firmen[] = {"", "", "", "Autohaus", "B\x84" "ckerei", "Elektro", "Gasthof",
                                       "Malerbetrieb", "Steuerberatung", "Schreinerei", "Sanit\x84r"};
  static const char* const strassen[] = {"Hauptstra\xE1" "e", "Bahnhofstra\xE1" "e", "Gartenweg",
                                         "Schillerstra\xE1" "e", "Goethestra\xE1" "e", "Lindenallee",
                                         "Am Markt", "M\x81hlenweg"};
  // Linear congruential step, wrapping modulo 2^32. The result comes from the upper 16 bits
  // because the low bits of such a generator repeat after very short periods.
  auto next = [x](unsigned m) {
    *x = *x * 1103515245u + 12345u;
    return (*x >> 16) % m;
  };
  // put copies only the bytes of its text, so the blanks must come first: "Koch" written over the
  // previous record's "Zimmermann" would otherwise read "Kochermann".
  adr_str1.fill(' ');
  const char* name = namen[next(sizeof namen / sizeof namen[0])];
  const auto& ort = orte[next(sizeof orte / sizeof orte[0])];
  const std::string firma = firmen[next(sizeof firmen / sizeof firmen[0])];
  // The company takes a name drawn separately from the person's. The extra draw happens only for a
  // nonempty firma, so it shifts all later draws.
  if (!firma.empty()) put(feld_firma, firma + ' ' + namen[next(sizeof namen / sizeof namen[0])]);
  put(feld_name, name);
  put(feld_vorname, vornamen[next(sizeof vornamen / sizeof vornamen[0])]);
  put(feld_strasse1, mit_zahl(std::string(strassen[next(8)]) + ' ', 1 + next(150)));
  put(feld_plz1, ort[0]);
  put(feld_wohnort1, ort[1]);
  put(feld_anrede, "Herrn");
  // The inner call builds the area code, the outer one appends the number: with both draws 0 the
  // field reads "030/100000".
  put(feld_telefon, mit_zahl(mit_zahl("0", 30 + next(900)) + '/', 100000 + next(900000)));
  put(feld_bemerk, mit_zahl("Kunde seit ", 1980 + next(44)));
}

}  // namespace

// The stages build on each other's files: create and fill, sort, rebuild, compact, then read
// single keys. The first failure ends the run with 1 and leaves the directory in place; a missed
// target is only printed and does not change the exit status.
int main() {
  const fs::path dir = fs::temp_directory_path() / "korvant_address_bench";
  bench::schichten_starten(dir);

  // A new file through the dialog, then 10000 records.
  for (char c : std::string("jbench\r")) plat_key_put(key_char(static_cast<uint8_t>(c)));
  // The dialog takes its answers from the keys queued just before it, so they must be in place
  // before the call.
  if (neue_dbank() != 1) {
    std::fprintf(stderr, "the address file could not be created\n");
    return 1;
  }
  unsigned x = 4711;
  auto t0 = clk::now();
  // Entry numbers start at 1. The time printed for this loop includes making the addresses.
  for (int i = 1; i <= gr_eintrnr; ++i) {
    adresse(&x);
    if (save_eintr(i) != 1) {
      std::fprintf(stderr, "record %d could not be written\n", i);
      return 1;
    }
  }
  // The entry count is set once, after the last record, and must be in place before save_vorsp.
  act_gr_eintrnr = gr_eintrnr;
  save_vorsp();
  std::printf("10000 records written one by one (save_eintr): %.1f ms\n", ms_since(t0));

  static const char* const kriterium[] = {"FIRMA", "NAME/VORNAME", "POSTLEITZAHL", "WOHNORT"};
  for (int k = 0; k < 4; ++k) {
    double best = 1e9;
    for (int rep = 0; rep < 5; ++rep) {
      // ausw_nr1 selects the key file to sort by; 0 to 3 follow the order of kriterium.
      ausw_nr1 = k;
      t0 = clk::now();
      if (sortiere_daten() == 0) {
        std::fprintf(stderr, "sort by %s failed\n", kriterium[k]);
        return 1;
      }
      // The shortest of the five runs counts, as it is the one least disturbed by other load.
      best = std::min(best, ms_since(t0));
    }
    std::printf("sort of 10000 entries by %-12s: %6.1f ms (target < 100 ms)\n", kriterium[k], best);
  }

  double best = 1e9;
  for (int rep = 0; rep < 5; ++rep) {
    t0 = clk::now();
    if (new_index_datei(grfkname) != 1) return 1;
    best = std::min(best, ms_since(t0));
  }
  std::printf("rebuild of the four key files           : %6.1f ms (target < 100 ms)\n", best);

  // Compaction on a fresh copy of the file set each time.
  const fs::path save = dir / "save";
  // The compaction changes the address file and its key files, so the full set is put aside here
  // and copied back before each round.
  fs::create_directories(save);
  for (const char* ext : {".ADR", ".ID1", ".ID2", ".ID3", ".ID4"})
    fs::copy_file(dir / (std::string("BENCH") + ext), save / (std::string("BENCH") + ext));
  best = 1e9;
  for (int rep = 0; rep < 3; ++rep) {
    for (const char* ext : {".ADR", ".ID1", ".ID2", ".ID3", ".ID4"})
      fs::copy_file(save / (std::string("BENCH") + ext), dir / (std::string("BENCH") + ext),
                    fs::copy_options::overwrite_existing);
    // The count in memory has to go back too, since the previous round left it at 9000. This and
    // the copying happen before the clock starts.
    act_gr_eintrnr = gr_eintrnr;
    // The list of entries to delete is filled from index 1, in ascending order: 10, 20, up to
    // 10000.
    for (int j = 1; j <= 1000; ++j) s_eintrnr_v[j] = static_cast<uint16_t>(10 * j);
    t0 = clk::now();
    // 10000 entries less 1000 deleted must leave 9000; any other count ends the run.
    if (del_m_eintr(1000) != 1 || act_gr_eintrnr != 9000) return 1;
    best = std::min(best, ms_since(t0));
  }
  std::printf("compaction, every tenth entry deleted   : %6.1f ms (target < 100 ms, key rebuild included)\n", best);

  // What one key read of the sort costs: a seek and a 6-byte read.
  const int h = plat_file_open("C:\\BENCH.ID1", DOS_READ);
  uint8_t key[6];
  const int n = 200000;
  unsigned y = 1;
  t0 = clk::now();
  for (int i = 0; i < n; ++i) {
    y = y * 1103515245u + 12345u;
    // After the compaction the key file holds 9000 keys of 6 bytes, so offsets run from 0 to 8999
    // * 6 = 53994. Jumping about at random imitates the scattered reads of a sort.
    plat_file_seek(h, static_cast<long>((y >> 16) % 9000) * 6, 0);
    plat_file_read(h, key, 6);
  }
  // Milliseconds for all reads into microseconds for one: 20 ms over 200000 reads gives 0.1. The
  // loop's own arithmetic is included.
  const double per = ms_since(t0) * 1000.0 / n;
  plat_file_close(h);
  std::printf("one key read (plat_file_seek + plat_file_read of 6 bytes): %.3f us\n", per);

  // The process leaves the work directory before deleting it, so that it does not stay in a
  // directory that is gone.
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
  return 0;
}
