// Shared set-up of the address tests: the platform and screen pieces a program
// starts (clock from a fixed date, screen font, windows, the entry list and the
// chooser's categories), a scratch directory as drive C: per test, a log of the
// messages shown on the message row, and address files built byte by byte from
// the record layout written out here once more.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "addresses/adr_file.h"
#include "addresses/index_files.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "tests/common/schirm_konfig.h"
#include "tests/common/adr_konfig.h"
#include "tests/common/adr_files.h"
#include "tests/common/file_bytes.h"
#include "tests/common/scratch_test.h"
#include "tests/common/screen_text.h"
#include "platform/keyboard.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/menus.h"
#include "screen/startup.h"
#include "screen/windows.h"

namespace adr_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The record layout (offset and width of the fields 0-18) and the key files.
using test_files::kKeyExt;
using test_files::kKeySize;
using test_files::key_of;
using test_files::kOff;
using test_files::kWidth;
enum { FIRMA = 0, NAME = 2, VORNAME = 3, STRASSE = 4, PLZ = 5, WOHNORT = 6, BEMERK = 18 };

// The date the program clock starts at.
inline constexpr int kYear = 2024, kMonth = 3, kDay = 15;

// A record of blanks with the given fields (CP437 bytes).
inline adr_ch rec(std::initializer_list<std::pair<int, std::string>> felder) {
  adr_ch r;
  r.fill(' ');
  for (const auto& [f, text] : felder) {
    EXPECT_LE(text.size(), static_cast<size_t>(kWidth[f])) << text;
    std::memcpy(r.data() + kOff[f], text.data(), std::min<size_t>(text.size(), size_t(kWidth[f])));
  }
  return r;
}

// A text followed by a number ("Firma" 3 -> "Firma3").
inline std::string mit_zahl(const std::string& text, long n) {
  std::string s = text;
  s += std::to_string(n);
  return s;
}

using test_io::get16;
using test_io::put16;

// Header fields of a file built by a test.
struct Kopf {
  int version = 200, jahr = 1999, monat = 12, tag = 31;
  int count = -100000;  // default: the number of records given
  int maximum = 10000;
  uint8_t inh_byte = 0;   // every byte of the opaque block
  uint8_t name_byte = 0;  // every byte of the group-name and keyword tables
};

inline Bytes header(const Kopf& k, int count) {
  Bytes b(803, 0);
  put16(b, 0, k.version);
  put16(b, 2, k.jahr);
  put16(b, 4, k.monat);
  put16(b, 6, k.tag);
  std::fill(b.begin() + 8, b.begin() + 49, k.inh_byte);
  std::fill(b.begin() + 49, b.begin() + 799, k.name_byte);
  put16(b, 799, count);
  put16(b, 801, k.maximum);
  return b;
}

inline Bytes adr_bytes(const std::vector<adr_ch>& recs, const Kopf& k = {}) {
  Bytes b = header(k, k.count == -100000 ? static_cast<int>(recs.size()) : k.count);
  for (const adr_ch& r : recs) b.insert(b.end(), r.begin(), r.end());
  return b;
}

inline Bytes key_bytes(const std::vector<adr_ch>& recs, int k) {
  Bytes b;
  for (const adr_ch& r : recs) {
    const Bytes e = key_of(r, k);
    b.insert(b.end(), e.begin(), e.end());
  }
  return b;
}

using test_io::slurp;
using test_io::spit;

using test_screen::Meldungen;
using test_screen::row_text;

// The start of a program, once per process.
inline void start_once() {
  static bool started = false;
  if (started) return;
  started = true;
  test_screen::bildschirm_starten("2024-03-15T10:30");
  // QUB1's rows and columns for the windows these dialogs open.
  test_adr::konfig([](AdrKonfig& k) {
    k.fenster.abfr.nr = VGR(10, 17, 10, 65, 7, 0);
    k.fenster.sort.nr = VGR(1, 12, 20, 51, 3, 0);
    k.fenster.sorthilfe.nr = VGR(1, 9, 20, 61, 2, 0);
  });
  test_schirm::konfig([](SchirmKonfig& k) { k.datei.nr = VGR(2, 21, 4, 68, 3, 0); });
  VMEM();
  // Exactly the slots the program reserves, so that a use beyond them shows.
  s_eintrnr_v = new uint16_t[s_eintrnr_anz];
  d_mark_v = new uint8_t[d_mark_bytes];
  std::memset(d_mark_v, ' ', d_mark_bytes);
  plat_tick_install(&Meldungen::tick);
}

// Every test: a fresh scratch directory as drive C:, no address file loaded, a
// white screen, an empty key ring and an empty message log.
class AdrTest : public test_scratch::ScratchTest {
 protected:
  void SetUp() override {
    start_once();
    scratch_betreten("addresses");
    first_dat_dir();
    ring_leeren();
    plat_set_fill_style(FILL_SOLID, color15);
    plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    Meldungen::clear();

    dbank_flag = 0;
    nameflag = 0;
    std::memset(grfkname, 0, sizeof grfkname);
    std::memset(datname, 0, sizeof datname);
    act_gr_eintrnr = 0;
    eintr_nr = 1;
    adr_str1.fill(' ');
    ausw_nr1 = 0;
    s_menue1 = '1';
    zw_krit_flag = 0;
    for (uint32_t i = 0; i < s_eintrnr_anz; ++i) s_eintrnr_v[i] = 0;
  }
  void TearDown() override {
    ring_ist_leer();
    ScratchTest::TearDown();
  }

  static void keys(std::initializer_list<uint16_t> ks) {
    for (uint16_t k : ks) ASSERT_EQ(plat_key_put(k), 1) << "key ring full";
  }
  static void text(const std::string& s) {
    for (char c : s) ASSERT_EQ(plat_key_put(key_char(static_cast<uint8_t>(c))), 1) << "key ring full";
  }
  static constexpr uint16_t kEnter = key_enter, kEsc = key_esc;
  static constexpr uint16_t kUp = key_ext(k_up), kDown = key_ext(k_down), kF1 = key_ext(k_f1), kF8 = key_ext(k_f8);

  // Writes an address file set name.ADR / .ID1-.ID4 into the scratch directory.
  void write_set(const std::string& base, const std::vector<adr_ch>& recs, const Kopf& k = {}) const {
    spit(dir_ / (base + ".ADR"), adr_bytes(recs, k));
    for (int i = 0; i < 4; ++i) spit(dir_ / (base + kKeyExt[i]), key_bytes(recs, i));
  }

  // Loads the first (or the n-th in name order) address file through the chooser.
  static int load_nth(int n = 0) {
    keys({kEnter});  // path as it stands: collect the names
    for (int i = 0; i < n; ++i) keys({kDown});
    keys({kEnter});  // choose the highlighted name
    return load_dbank();
  }

  // The records as the file holds them after the header.
  std::vector<adr_ch> records_of(const std::string& file) const {
    const Bytes b = slurp(dir_ / file);
    std::vector<adr_ch> recs;
    for (size_t at = 803; at + 412 <= b.size(); at += 412) {
      adr_ch r;
      std::memcpy(r.data(), b.data() + at, 412);
      recs.push_back(r);
    }
    return recs;
  }
};

// German test addresses, deterministic.
inline std::vector<adr_ch> german(int n, unsigned seed = 1) {
  static const char* const namen[] = {
      "M\x81ller", "Muller", "Mzz", "Schmidt", "Schmitt", "Schneider", "Fischer", "Weber",
      "Meyer", "Wagner", "Becker", "Sch\x84" "fer", "Koch", "Bauer", "Richter", "Klein", "Wolf",
      "Schr\x94" "der", "Neumann", "Schwarz", "Zimmermann", "Braun", "Kr\x81ger", "Hofmann",
      "Hartmann", "Lange", "Schmitz", "Werner", "Krause", "Meier", "Lehmann", "Schmid",
      "\x8E" "hrlich", "\x99" "zdemir", "\x9A" "bel", "Zander", "albers", "von Stein", "Gro\xE1",
      "Wei\xE1", "B\x94hm", "Peters", "J\x84ger", "Vogel", "Friedrich", "Keller", "G\x81nther"};
  static const char* const vornamen[] = {
      "Hans", "J\x81rgen", "Peter", "Klaus", "Wolfgang", "Michael", "Thomas", "Andreas", "Stefan",
      "Ursula", "Monika", "Petra", "Sabine", "Renate", "Helga", "Karin", "Brigitte", "Ingrid",
      "Erika", "Gisela", "Andrea", "Claudia", "Susanne", "J\x94rg", "Bj\x94rn", "Uwe", "Dieter",
      "Horst", "Gerhard", "G\x81nter"};
  static const char* const orte[][2] = {
      {"10115", "Berlin"}, {"20095", "Hamburg"}, {"80331", "M\x81nchen"}, {"50667", "K\x94ln"},
      {"60311", "Frankfurt am Main"}, {"70173", "Stuttgart"}, {"40213", "D\x81sseldorf"},
      {"44135", "Dortmund"}, {"45127", "Essen"}, {"04109", "Leipzig"}, {"28195", "Bremen"},
      {"01067", "Dresden"}, {"30159", "Hannover"}, {"90402", "N\x81rnberg"}, {"8000", "M\x81nchen"},
      {"803", "Dorfen"}, {"80000", "M\x81nchen"}, {"97070", "W\x81rzburg"}, {"99084", "Erfurt"},
      {"24103", "Kiel"}, {"23552", "L\x81" "beck"}, {"88045", "Friedrichshafen"}};
  static const char* const firmen[] = {
      "", "", "Autohaus", "B\x84" "ckerei", "Elektro", "Gasthof", "Malerbetrieb", "Steuerberatung",
      "Schreinerei", "\x8E" "rztehaus", "Zahnarztpraxis", "Blumen", "Sanit\x84r", "Versicherung",
      "\x99" "ko-Markt", "Buchhandlung"};
  static const char* const strassen[] = {"Hauptstra\xE1" "e", "Bahnhofstra\xE1" "e", "Gartenweg",
                                         "Schillerstra\xE1" "e", "Goethestra\xE1" "e", "Lindenallee",
                                         "Am Markt", "Kirchgasse", "M\x81hlenweg", "Bergstra\xE1" "e"};
  std::vector<adr_ch> out;
  unsigned x = seed;
  auto next = [&x](unsigned m) {
    x = x * 1103515245u + 12345u;
    return (x >> 16) % m;
  };
  for (int i = 0; i < n; ++i) {
    const auto& ort = orte[next(sizeof orte / sizeof orte[0])];
    std::string firma = firmen[next(sizeof firmen / sizeof firmen[0])];
    if (!firma.empty()) {
      firma += ' ';
      firma += namen[next(sizeof namen / sizeof namen[0])];
    }
    const std::string strasse = mit_zahl(std::string(strassen[next(10)]) + ' ', 1 + next(120));
    out.push_back(rec({{FIRMA, firma.substr(0, 25)},
                       {NAME, namen[next(sizeof namen / sizeof namen[0])]},
                       {VORNAME, vornamen[next(sizeof vornamen / sizeof vornamen[0])]},
                       {STRASSE, strasse.substr(0, 20)},
                       {PLZ, ort[0]},
                       {WOHNORT, ort[1]},
                       {BEMERK, mit_zahl("Kunde seit ", 1980 + next(44))}}));
  }
  return out;
}

}  // namespace adr_test
