// Writes the demo address file DEMO.ADR with its four key files from a readable source,
// through the address file layer itself, so the demo files are what QUB1 writes.
//   mksample SOURCE OUTDIR
// Source: one address a line, the 19 fields in record order separated by '|' (UTF-8);
// lines "gruppe|NAME" and "stichwort|WORT" fill the file's two lists; '#' starts a comment.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "addresses/adr_file.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos.h"

namespace {

[[noreturn]] void fehler(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "mksample: %s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

// UTF-8 to code page 437; false when a character has no code.
bool to_cp437(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size();) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    uint32_t u = c;
    size_t len = 1;
    if (c >= 0xE0 && i + 2 < in.size()) {
      u = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(in[i + 1]) & 0x3Fu) << 6 |
          (static_cast<unsigned char>(in[i + 2]) & 0x3Fu);
      len = 3;
    } else if (c >= 0xC0 && i + 1 < in.size()) {
      u = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(in[i + 1]) & 0x3Fu);
      len = 2;
    }
    int code = cp437_from_unicode(u);
    if (code < 0x20) return false;
    out += static_cast<char>(code);
    i += len;
  }
  return true;
}

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    size_t bar = line.find('|', from);
    parts.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (bar == std::string::npos) return parts;
    from = bar + 1;
  }
}

// Copies text blank-padded into a field of width bytes.
void feld_setzen(uint8_t* feld, int width, const std::string& text, const std::string& where) {
  if (int(text.size()) > width)
    fehler(where, "\"" + text + "\" is longer than its field (" + std::to_string(width) + ")");
  std::memset(feld, ' ', size_t(width));
  std::memcpy(feld, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mksample SOURCE OUTDIR\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) fehler(argv[1], "cannot read");
  std::string drives = std::string("C=") + argv[2];
  setenv("KORVANT_DRIVES", drives.c_str(), 1);
  setenv("KORVANT_CLOCK", "virtual", 1);
  setenv("KORVANT_DATE", "2026-01-15T08:00", 1);
  plat_dos_init();
  plat_clock_init();

  const char* const names[] = {"DEMO.ADR", "DEMO.ID1", "DEMO.ID2", "DEMO.ID3", "DEMO.ID4"};
  for (const char* n : names) {
    int h = plat_file_create(n);
    if (h < 0) fehler(std::string(argv[2]) + "/" + n, "cannot create");
    plat_file_close(h);
  }
  std::strcpy(grfkname, "C:\\DEMO.ADR");
  dat_jahr = 2026;
  dat_monat = 1;
  dat_tag = 15;
  std::memset(datei_inh, 0, sizeof datei_inh);
  std::memset(gr_name_v, ' ', sizeof gr_name_v);
  std::memset(stichw_v, ' ', sizeof stichw_v);

  int n = 0, gruppen = 0, stichworte = 0, zeile = 0;
  for (std::string line; std::getline(in, line);) {
    ++zeile;
    const std::string where = std::string(argv[1]) + ":" + std::to_string(zeile);
    if (line.empty() || line[0] == '#') continue;
    std::string text;
    if (!to_cp437(line, text)) fehler(where, "a character has no code page 437 code");
    std::vector<std::string> f = split(text);
    if (f[0] == "gruppe" || f[0] == "stichwort") {
      int& anz = f[0] == "gruppe" ? gruppen : stichworte;
      if (f.size() != 2 || anz > stichw_maxnr) fehler(where, "bad list line");
      feld_setzen(f[0] == "gruppe" ? gr_name_v[anz] : stichw_v[anz], stichw_anzsp, f[1], where);
      ++anz;
      continue;
    }
    if (f.size() != size_t(adr_anz_felder)) fehler(where, "an address needs 19 fields");
    for (int k = 0; k < adr_anz_felder; ++k)
      feld_setzen(adr_str1.data() + adr_felder[k].offset, adr_felder[k].anzsp, f[size_t(k)], where);
    if (n >= gr_eintrnr) fehler(where, "too many addresses");
    if (save_eintr(++n) != 1) fehler(where, "the record could not be written");
  }
  act_gr_eintrnr = int16_t(n);
  if (save_vorsp() != 1) fehler(argv[2], "the header could not be written");
  return 0;
}
