// dBASE files and address files built byte by byte from their layouts, written out
// here once more (shared by the unit tests and the end-to-end tests of the import).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/adr_files.h"
#include "tests/common/file_bytes.h"

namespace imp_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using test_io::get16;
using test_io::put16;

using test_io::slurp;
using test_io::spit;

// ---- dBASE files --------------------------------------------------------------------

struct Feld {
  std::string name;
  char typ;
  int lgth;
  int dez = 0;
};

// A record's bytes: status byte, then the values, C padded right, N right-aligned.
inline std::string satz(const std::vector<Feld>& felder, const std::vector<std::string>& werte,
                        bool geloescht = false) {
  std::string s(1, geloescht ? '*' : ' ');
  for (size_t i = 0; i < felder.size(); ++i) {
    std::string w = i < werte.size() ? werte[i] : "";
    const size_t l = static_cast<size_t>(felder[i].lgth);
    EXPECT_LE(w.size(), l) << w;
    w.resize(std::min(w.size(), l));
    const std::string fuell(l - w.size(), ' ');
    s += felder[i].typ == 'N' ? fuell + w : w + fuell;
  }
  return s;
}

// Header values; those not given are computed from the fields and records.
struct DbfKopf {
  int version = 0x03, jahr = 96, monat = 11, tag = 4;
  std::optional<long> anzahl;
  std::optional<int> kopf_lgth, satz_lgth;
  int transaktion = 0, verschluesselt = 0, mdx = 0;
  int ldid = 0;  // language-driver byte
};

inline Bytes dbf_header(const DbfKopf& k, size_t anz_felder, int summe, size_t anz_saetze) {
  Bytes b(32, 0);
  b[0] = static_cast<uint8_t>(k.version);
  b[1] = static_cast<uint8_t>(k.jahr);
  b[2] = static_cast<uint8_t>(k.monat);
  b[3] = static_cast<uint8_t>(k.tag);
  const auto n = static_cast<uint32_t>(k.anzahl.value_or(static_cast<long>(anz_saetze)));
  for (int i = 0; i < 4; ++i) b[4 + static_cast<size_t>(i)] = static_cast<uint8_t>((n >> (8 * i)) & 0xFF);
  put16(b, 8, k.kopf_lgth.value_or(static_cast<int>(32 * anz_felder + 33)));
  put16(b, 10, k.satz_lgth.value_or(summe + 1));
  b[14] = static_cast<uint8_t>(k.transaktion);
  b[15] = static_cast<uint8_t>(k.verschluesselt);
  b[28] = static_cast<uint8_t>(k.mdx);
  b[29] = static_cast<uint8_t>(k.ldid);
  return b;
}

// A whole dBASE file: header, descriptors, end mark, records, end-of-file mark.
// The records go behind the header length the header gives.
inline Bytes dbf_bytes(const std::vector<Feld>& felder, const std::vector<std::string>& saetze,
                       const DbfKopf& k = {}) {
  int summe = 0;
  for (const Feld& f : felder) summe += f.lgth;
  Bytes b = dbf_header(k, felder.size(), summe, saetze.size());
  for (const Feld& f : felder) {
    Bytes d(32, 0);
    std::memcpy(d.data(), f.name.data(), std::min<size_t>(f.name.size(), 11));
    d[11] = static_cast<uint8_t>(f.typ);
    d[16] = static_cast<uint8_t>(f.lgth);
    d[17] = static_cast<uint8_t>(f.dez);
    b.insert(b.end(), d.begin(), d.end());
  }
  b.push_back(0x0D);
  b.resize(static_cast<size_t>(static_cast<uint16_t>(get16(b, 8))), 0);  // up to the header length
  for (const std::string& s : saetze) b.insert(b.end(), s.begin(), s.end());
  b.push_back(0x1A);
  return b;
}

// ---- Address files --------------------------------------------------------------------

using test_files::kKeyExt;
using test_files::kKeySize;
using test_files::key_of;
using test_files::kOff;
using test_files::kWidth;
enum { FIRMA = 0, ZUSATZ = 1, NAME = 2, VORNAME = 3, PLZ = 5, WOHNORT = 6, BRIEFANREDE = 8,
       GRUPPE = 13, STICHWORT = 14, KONTO = 15, BLZ = 16, BEMERK = 18 };

using Record = std::array<uint8_t, 412>;

// The field f of a record as a string.
inline std::string feld(const Record& r, int f) {
  return std::string(reinterpret_cast<const char*>(r.data()) + kOff[f], static_cast<size_t>(kWidth[f]));
}
inline std::string padded(const std::string& s, int f) {
  std::string r = s;
  r.resize(static_cast<size_t>(kWidth[f]), ' ');
  return r;
}

inline Record record(const std::string& firma, const std::string& name) {
  Record r;
  r.fill(' ');
  std::memcpy(r.data() + kOff[FIRMA], firma.data(), firma.size());
  std::memcpy(r.data() + kOff[NAME], name.data(), name.size());
  return r;
}


// An address file header: version, a creation date, a recognisable opaque block and
// tables, the count and the maximum.
inline Bytes adr_header(int version, int count, int maximum = 10000) {
  Bytes b(803, 0);
  put16(b, 0, version);
  put16(b, 2, 1995);
  put16(b, 4, 6);
  put16(b, 6, 30);
  for (size_t i = 8; i < 49; ++i) b[i] = static_cast<uint8_t>(i);
  for (size_t i = 49; i < 799; ++i) b[i] = static_cast<uint8_t>('a' + i % 26);
  put16(b, 799, count);
  put16(b, 801, maximum);
  return b;
}

// The test's address files: n records "Firma<i>" / "Name<i>", header count n.
inline std::vector<Record> adr_records(int n) {
  std::vector<Record> recs;
  for (int i = 1; i <= n; ++i)
    recs.push_back(record("Firma" + std::to_string(i), "Name" + std::to_string(i)));
  return recs;
}

// The records of an address file's bytes after the header.
inline std::vector<Record> records_of(const Bytes& b) {
  std::vector<Record> recs;
  for (size_t at = 803; at + 412 <= b.size(); at += 412) {
    Record r;
    std::memcpy(r.data(), b.data() + at, 412);
    recs.push_back(r);
  }
  return recs;
}

}  // namespace imp_test
