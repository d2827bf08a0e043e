// The data the benchmarks print: reproducible address files of German addresses
// (fixed seed, umlauts, about a third companies, the others private addresses with an
// empty FIRMA) with their four key files, and a 70 x 36 mm label three across and
// eight rows a sheet with five lines of placeholders.
#pragma once
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/adr_files.h"

namespace bench {

namespace fs = std::filesystem;

using namespace test_files;

inline void feld(std::string& satz, int off, int breite, const std::string& text) {
  satz.replace(static_cast<size_t>(off), std::min<size_t>(text.size(), static_cast<size_t>(breite)),
               text.substr(0, static_cast<size_t>(breite)));
}

inline unsigned naechste(unsigned* x) {
  *x = *x * 1103515245u + 12345u;
  return (*x >> 8) & 0xFFFFFF;
}

// Record i of a reproducible set (code page 437).
inline std::string adresse(unsigned* x) {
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
  // The salutation of a letter, made from the fields without drawing a number.
  const std::string vorname = s.substr(VORNAME, 15).substr(0, s.substr(VORNAME, 15).find_last_not_of(' ') + 1);
  feld(s, BRIEFANREDE, 30, s[FIRMA] != ' ' ? "Sehr geehrte Damen und Herren," : "Guten Tag " + vorname + " " + name + ",");
  return s;
}

// The address file NAME.ADR with its four key files.
inline void adressdatei(const fs::path& dir, const std::string& name, int n) {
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
inline void etikett(const fs::path& p) {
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

}  // namespace bench
