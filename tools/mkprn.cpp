// mkprn: builds printer driver files (<NAME>.PRN, 509 bytes) from their readable
// sources, and the configuration file DRUCK.CNF that names the driver in use.
//
//   mkprn SOURCE.txt OUT.PRN     one driver
//   mkprn --cnf NAME OUT         DRUCK.CNF naming NAME (9 bytes, NUL-padded)
//
// Source lines (# starts a comment):
//   beschreibung "text"          the description, up to 30 characters (code page 437)
//   typ N                        printer type 1..5
//   seite L1 T1 L2 T2            page values: lines and text lines, continuous and single sheet
//   SLOT code ...                the codes of the function starting at SLOT
// A code is a decimal number 0..255, a control name (NUL ESC SI SO DC2 DC4 CR LF FF CAN),
// a character in single quotes, or ### for the numeric parameter. Slots not listed
// stay empty.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bytes.h"

namespace {

constexpr int anz_codes = 234, anz_werte = 4, info_lgth = 31, datei_lgth = 509;
constexpr int param = 999, ende = 1000;

// Slot starts and their number of codes.
const std::map<int, int> slots = {
    {0, 6},   {6, 6},   {12, 6},  {18, 6},  {24, 6},  {30, 6},  {36, 6},  {42, 6},
    {48, 6},  {54, 6},  {60, 6},  {66, 6},  {72, 6},  {78, 6},  {84, 6},  {90, 6},
    {96, 6},  {102, 12}, {114, 12}, {126, 6}, {132, 6}, {138, 6}, {144, 6}, {150, 6},
    {156, 6}, {162, 6}, {168, 6}, {174, 6}, {180, 6}, {186, 6}, {192, 6}, {198, 6},
    {204, 12}, {216, 6}, {222, 6}, {228, 6}};

const std::map<std::string, int> namen = {{"NUL", 0}, {"ESC", 27}, {"SI", 15}, {"SO", 14},
                                          {"DC2", 18}, {"DC4", 20}, {"CR", 13}, {"LF", 10},
                                          {"FF", 12}, {"CAN", 24}};

[[noreturn]] void fehler(const std::string& datei, int zeile, const std::string& text) {
  std::cerr << datei << ":" << zeile << ": " << text << "\n";
  std::exit(1);
}

int code_wert(const std::string& t, const std::string& datei, int zeile) {
  if (t == "###") return param;
  auto n = namen.find(t);
  if (n != namen.end()) return n->second;
  if (t.size() == 3 && t.front() == '\'' && t.back() == '\'') return static_cast<unsigned char>(t[1]);
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (t.empty() || *end != 0 || v < 0 || v > 255) fehler(datei, zeile, "bad code '" + t + "'");
  return static_cast<int>(v);
}

// UTF-8 umlauts of a description into code page 437.
std::string cp437(const std::string& s, const std::string& datei, int zeile) {
  static const std::map<std::string, char> tab = {
      {"\xC3\xA4", '\x84'}, {"\xC3\xB6", '\x94'}, {"\xC3\xBC", '\x81'}, {"\xC3\x84", '\x8E'},
      {"\xC3\x96", '\x99'}, {"\xC3\x9C", '\x9A'}, {"\xC3\x9F", '\xE1'}};
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += s[i++];
      continue;
    }
    auto t = tab.find(s.substr(i, 2));
    if (t == tab.end()) fehler(datei, zeile, "character outside the table in the description");
    out += t->second;
    i += 2;
  }
  return out;
}

bool schreiben(const std::string& pfad, const std::vector<uint8_t>& buf) {
  std::ofstream out(pfad, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(buf.data()), static_cast<std::streamsize>(buf.size()));
  return static_cast<bool>(out);
}

int treiber(const std::string& quelle, const std::string& ziel) {
  std::ifstream in(quelle);
  if (!in) {
    std::cerr << "mkprn: cannot read " << quelle << "\n";
    return 1;
  }
  std::vector<int> codes(anz_codes, ende);
  std::vector<int> werte(anz_werte, ende);
  std::string info;
  int typ = 0;
  std::map<int, bool> gesehen;
  std::string line;
  for (int nr = 1; std::getline(in, line); ++nr) {
    // A word starting with "#" begins a comment, except "###", the parameter code.
    std::istringstream roh(line);
    std::string ohne_kommentar;
    for (std::string w; roh >> w && (w[0] != '#' || w == "###");) ohne_kommentar += w + " ";
    std::istringstream ls(ohne_kommentar);
    std::string wort;
    if (!(ls >> wort)) continue;
    if (wort == "beschreibung") {
      const size_t a = line.find('"'), b = line.rfind('"');
      if (a == std::string::npos || b == a) fehler(quelle, nr, "description in quotes expected");
      info = cp437(line.substr(a + 1, b - a - 1), quelle, nr);
      if (info.size() > info_lgth - 1) fehler(quelle, nr, "description longer than 30 characters");
    } else if (wort == "typ") {
      if (!(ls >> typ) || typ < 1 || typ > 5) fehler(quelle, nr, "type 1..5 expected");
    } else if (wort == "seite") {
      for (int& w : werte)
        if (!(ls >> w) || w < 0 || w > 255) fehler(quelle, nr, "four page values expected");
    } else {
      char* end = nullptr;
      const long slot = std::strtol(wort.c_str(), &end, 10);
      auto s = slots.find(static_cast<int>(slot));
      if (*end != 0 || s == slots.end()) fehler(quelle, nr, "unknown slot '" + wort + "'");
      if (gesehen[s->first]) fehler(quelle, nr, "slot given twice");
      gesehen[s->first] = true;
      int k = 0;
      for (std::string t; ls >> t; ++k) {
        if (k >= s->second) fehler(quelle, nr, "more codes than the slot holds");
        codes[static_cast<size_t>(s->first + k)] = code_wert(t, quelle, nr);
      }
    }
  }
  if (typ == 0) fehler(quelle, 0, "no printer type");
  std::vector<uint8_t> buf(datei_lgth, 0);
  std::memcpy(buf.data(), info.data(), info.size());
  for (int i = 0; i < anz_codes; ++i) put16(&buf[size_t(info_lgth + 2 * i)], codes[size_t(i)]);
  for (int i = 0; i < anz_werte; ++i) put16(&buf[size_t(info_lgth + 2 * anz_codes + 2 * i)], werte[size_t(i)]);
  put16(&buf[datei_lgth - 2], typ);
  if (!schreiben(ziel, buf)) {
    std::cerr << "mkprn: cannot write " << ziel << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--cnf") == 0) {
    const std::string name = argv[2];
    if (name.empty() || name.size() > 8) {
      std::cerr << "mkprn: a driver name has 1 to 8 characters\n";
      return 1;
    }
    std::vector<uint8_t> buf(9, 0);
    std::memcpy(buf.data(), name.data(), name.size());
    if (!schreiben(argv[3], buf)) {
      std::cerr << "mkprn: cannot write " << argv[3] << "\n";
      return 1;
    }
    return 0;
  }
  if (argc != 3) {
    std::cerr << "usage: mkprn SOURCE.txt OUT.PRN | mkprn --cnf NAME OUT\n";
    return 2;
  }
  return treiber(argv[1], argv[2]);
}
