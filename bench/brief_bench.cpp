// Times the letter print engine: a two-page letter (placeholders, bold and underline
// marks) merged with 1000 addresses of an address file it makes itself, the whole
// stream generated into a byte sink (the engine alone, without the spooler's pace),
// records read from the file one by one as the print does. Target: under 50 ms.
// Run by hand: build/bin/brief_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "addresses/adr_file.h"
#include "letters/brief.h"
#include "letters/brief_druck.h"
#include "letters/brief_edit.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "printing/driver.h"
#include "printing/engine.h"
#include "printing/spool.h"
#include "screen/cells.h"
#include "screen/keysort.h"
#include "screen/startup.h"
#include "screen/windows.h"

#include "bench_schichten.h"

namespace {

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;

double ms_since(clk::time_point t0) { return std::chrono::duration<double, std::milli>(clk::now() - t0).count(); }

// Static because main hands their addresses to the letter and spool pointers, which use them for
// the whole run.
uint8_t text_puffer[brf_bytes], marken_puffer[brf_bytes], spool_puffer[spool_pgraph * 16u];

using bench::put;

size_t bytes = 0;
// Counts the bytes and drops them, so no output device or file adds to the time. It reports
// success for every block.
bool senke(void*, const uint8_t*, size_t n) {
  bytes += n;
  return true;
}

// Copies the text without padding or a length check: t must fit the letter's line, and the rest of
// the line keeps what brf_leeren left.
void zeile(int l, const std::string& t) { std::memcpy(&brf_zelle(l, 0), t.data(), t.size()); }

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / "korvant_brief_bench";
  bench::schichten_starten(dir);
  // The driver is loaded by bare name from the work directory, so the copy has to follow
  // schichten_starten, which empties that directory.
  fs::copy_file(fs::path(KORVANT_DATA_DIR) / "NADEL24.PRN", dir / "NADEL24.PRN");
  if (lies_treiber_datei("NADEL24.PRN") != 1) return 1;

  for (char c : std::string("jbench\r")) plat_key_put(key_char(static_cast<uint8_t>(c)));
  if (neue_dbank() != 1) return 1;
  for (int i = 1; i <= 1000; ++i) {
    adr_str1.fill(' ');
    put(feld_name, "Name" + std::to_string(i));
    put(feld_vorname, "Vorname");
    put(feld_strasse1, "Hauptstra\xE1" "e " + std::to_string(i));
    put(feld_plz1, "10115");
    put(feld_wohnort1, "Berlin");
    put(feld_brf_anrede, "Sehr geehrter Herr");
    if (save_eintr(i) != 1) return 1;
    // Entry i goes to list position i, counted from 1, so the list names all 1000 addresses in
    // file order.
    s_eintrnr_v[i] = static_cast<uint16_t>(i);
  }
  act_gr_eintrnr = 1000;
  save_vorsp();

  // The buffers are attached before brf_leeren and zeile work on the letter.
  brf_spplatz = text_puffer;
  feld_eintr_v = marken_puffer;
  spool_ptr = spool_ptr1 = spool_puffer;
  brf_leeren();
  // A placeholder spans its field's width, brackets included: "< PLZ  >" takes 8 cells.
  zeile(0, "< VORNAME     > < NAME             >");
  zeile(1, "< STRASSE          >");
  zeile(2, "< PLZ  > < WOHNORT          >");
  zeile(5, "< BRIEFANREDE                > < NAME             >,");
  for (int l = 7; l <= 55; ++l)
    zeile(l, "wir freuen uns, Ihnen \x04heute\x04 ein \x03" "besonderes\x03 Angebot zu machen: Zeile " + std::to_string(l));
  // Page 2 starts at line index 61.
  for (int l = 61; l <= 100; ++l) zeile(l, "Seite zwei, Zeile " + std::to_string(l) + " f\x81r < NAME             >");
  // Runs after the last zeile call, so that the placeholders of both pages are in the text it
  // scans.
  brf_platzhalter_scan();
  brf_anz_adr = 1000;
  dina4_s_laenge = 72;
  setze_druck_senke(senke, nullptr);

  double best = 1e9;
  for (int rep = 0; rep < 7; ++rep) {
    // Reset in each round, so the printed size is that of one run and not the sum of seven.
    bytes = 0;
    const auto t0 = clk::now();
    if (brf_drck::write_spool1(brf_markiert) != 1) return 1;
    best = std::min(best, ms_since(t0));
  }
  std::printf("two-page letter x 1000 addresses (F5 stream, %zu bytes): %.1f ms (target < 50 ms), %u cores\n", bytes,
              best, std::thread::hardware_concurrency());
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
  return 0;
}
