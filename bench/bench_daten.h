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

namespace bench {

namespace fs = std::filesystem;

inline void put16(std::string& s, int v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// Offsets and widths of the fields used here.
enum : int { FIRMA = 0, NAME = 55, VORNAME = 75, STRASSE = 90, PLZ = 110, WOHNORT = 118, BRIEFANREDE = 156 };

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
  std::string s(412, ' ');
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
  std::string adr;
  put16(adr, 200);
  put16(adr, 2026);
  put16(adr, 12);
  put16(adr, 22);
  adr.append(41 + 375 + 375, '\0');
  put16(adr, n);
  put16(adr, 10000);
  std::string id1, id2, id3, id4;
  unsigned x = 4711;
  for (int i = 0; i < n; ++i) {
    const std::string s = adresse(&x);
    adr += s;
    id1 += s.substr(FIRMA, 6);
    id2 += s.substr(NAME, 6) + s.substr(VORNAME, 4);
    id3 += s.substr(PLZ, 6);
    id4 += s.substr(WOHNORT, 6);
  }
  std::ofstream(dir / (name + ".ADR"), std::ios::binary) << adr;
  std::ofstream(dir / (name + ".ID1"), std::ios::binary) << id1;
  std::ofstream(dir / (name + ".ID2"), std::ios::binary) << id2;
  std::ofstream(dir / (name + ".ID3"), std::ios::binary) << id3;
  std::ofstream(dir / (name + ".ID4"), std::ios::binary) << id4;
}

// An own-format label 70 x 36 mm, three across and eight rows a sheet (24 labels),
// 8 lines of 33 columns, five of them placeholders.
inline void etikett(const fs::path& p) {
  const std::vector<std::string> zeilen = {"< FIRMA                 >", "< VORNAME     >", "< NAME             >",
                                           "< STRASSE          >", "< PLZ  > < WOHNORT          >",
                                           "", "", ""};
  std::string s;
  put16(s, 200);
  std::string info = "Versand 70 x 36";
  info.resize(41, '\0');
  s += info;
  const int L = static_cast<int>(zeilen.size());
  // format, frame, across, down, row gap, column gap, left margin, first feed, sheet feed,
  // last line, last column, width, height, font
  for (int v : {0, 0, 3, 8, 0, 0, 0, 5, 5, L - 1, 32, 70, 36, 6}) put16(s, v);
  for (int z = 0; z < L; ++z) put16(s, 32);
  for (int z = 0; z < L; ++z) put16(s, 1);
  for (const std::string& t : zeilen) put16(s, static_cast<int>(t.size()));
  for (const std::string& t : zeilen) s += t;
  std::ofstream(p, std::ios::binary) << s;
}

}  // namespace bench
