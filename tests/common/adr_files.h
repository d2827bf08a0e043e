// Address files and label files as the end-to-end tests and the benchmarks write them,
// byte for byte as the programs read them: records of 412 bytes of code page 437
// under the 803-byte header, the four key files beside them; label files with their
// header, line tables and lines.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/bytes.h"

namespace test_files {

// Offsets of the fields in a record.
enum : int {
  FIRMA = 0, ZUSATZ = 25, NAME = 55, VORNAME = 75, STRASSE = 90, PLZ = 110, WOHNORT = 118,
  ANREDE = 138, BRIEFANREDE = 156, TELEFON = 186, TELEFAX = 204, KUNDNR = 222, BERUF = 234,
  GRUPPE = 254, STICHW = 279, KONTO = 304, BLZ = 314, BANK = 322, BEMERK = 362,
};
inline constexpr int satz_lgth = 412;  // bytes of a record

// Offset and width of the fields 0-18 of a record, by field number.
inline constexpr int kOff[19] = {0, 25, 55, 75, 90, 110, 118, 138, 156, 186, 204, 222, 234, 254, 279, 304, 314, 322, 362};
inline constexpr int kWidth[19] = {25, 30, 20, 15, 20, 8, 20, 18, 30, 18, 18, 12, 20, 25, 25, 10, 8, 40, 50};
static_assert(kOff[18] + kWidth[18] == satz_lgth);
// The key files: their extensions and the bytes of an entry.
inline constexpr const char* kKeyExt[4] = {".ID1", ".ID2", ".ID3", ".ID4"};
inline constexpr int kKeySize[4] = {6, 10, 6, 6};

// The key entry of record r (412 bytes) for key file k: the first 6 bytes of FIRMA,
// NAME (and 4 of VORNAME), PLZ or WOHNORT.
template <class Record>
std::vector<uint8_t> key_of(const Record& r, int k) {
  static constexpr int primary[4] = {0, 2, 5, 6};
  std::vector<uint8_t> b(r.begin() + kOff[primary[k]], r.begin() + kOff[primary[k]] + 6);
  if (k == 1) b.insert(b.end(), r.begin() + kOff[3], r.begin() + kOff[3] + 4);
  return b;
}

// A blank record with fields (offset, text in code page 437).
inline std::string satz(const std::vector<std::pair<int, std::string>>& felder) {
  std::string s(satz_lgth, ' ');
  for (const auto& [off, text] : felder) s.replace(static_cast<size_t>(off), text.size(), text);
  return s;
}

// The header of an address file: version, creation date (year 2026, December, tag),
// the description, name and keyword tables empty, the count and the maximum 10000.
inline std::string adr_kopf(int anzahl, int version = 200, int tag = 1) {
  std::string s;
  append16(s, version);
  append16(s, 2026);
  append16(s, 12);
  append16(s, tag);
  s.append(41 + 375 + 375, '\0');
  append16(s, anzahl);
  append16(s, 10000);
  return s;
}

// Files by name and content.
using Dateien = std::vector<std::pair<std::string, std::string>>;

// The key entries of a record for the four key files (FIRMA, NAME+VORNAME, PLZ, WOHNORT).
inline void schluessel_anhaengen(const std::string& s, std::string (&id)[4]) {
  id[0] += s.substr(FIRMA, 6);
  id[1] += s.substr(NAME, 6) + s.substr(VORNAME, 4);
  id[2] += s.substr(PLZ, 6);
  id[3] += s.substr(WOHNORT, 6);
}

// The address file NAME.ADR with the records and its four key files; anzahl is the
// count the header claims (-1: the records').
inline Dateien adressdateien(const std::vector<std::string>& saetze, int anzahl = -1, int version = 200,
                             const std::string& name = "KUNDEN") {
  std::string adr = adr_kopf(anzahl < 0 ? static_cast<int>(saetze.size()) : anzahl, version);
  std::string id[4];
  for (const std::string& s : saetze) {
    adr += s;
    schluessel_anhaengen(s, id);
  }
  return {{name + ".ADR", adr}, {name + ".ID1", id[0]}, {name + ".ID2", id[1]},
          {name + ".ID3", id[2]}, {name + ".ID4", id[3]}};
}

// The layout of a label: the format (0 the own one) and the sheet.
struct EtikettFormat {
  int format;           // 0 own format, 1.. the predefined ones
  int spalten;          // normal columns of a line
  int hor, ver;         // width and height, mm
  int waag = 1, senk = 0;               // labels across, rows a sheet (0: continuous)
  int abstzl = 1, abstsp = 1, lrand = 0;  // gaps and left margin
  int abst1 = 0, abst2 = 0;             // first feed, sheet feed
};

// A label file of version 200 with the description info and the lines as given, every
// line in the Normal font.
inline std::string etikett(const EtikettFormat& f, const std::string& info, const std::vector<std::string>& zeilen) {
  std::string s;
  append16(s, 200);
  std::string i = info;
  i.resize(41, '\0');
  s += i;
  const int L = static_cast<int>(zeilen.size());
  // format, frame, across, down, row gap, column gap, left margin, first feed, sheet
  // feed, last line, last column, width, height, font
  for (int v : {f.format, 0, f.waag, f.senk, f.abstzl, f.abstsp, f.lrand, f.abst1, f.abst2, L - 1, f.spalten - 1,
                f.hor, f.ver, 6})
    append16(s, v);
  for (int z = 0; z < L; ++z) append16(s, f.spalten - 1);
  for (int z = 0; z < L; ++z) append16(s, 1);
  for (const std::string& t : zeilen) append16(s, static_cast<int>(t.size()));
  for (const std::string& t : zeilen) s += t;
  return s;
}
inline std::string etikett(int format, int spalten, int hor, int ver, const std::string& info,
                           const std::vector<std::string>& zeilen) {
  return etikett(EtikettFormat{format, spalten, hor, ver}, info, zeilen);
}

}  // namespace test_files
