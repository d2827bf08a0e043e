// mkdbf: builds a dBASE III file (the sample KUNDEN.DBF, test fixtures) from its
// readable source.
//
//   mkdbf SOURCE.txt OUT.DBF
//
// Source format (UTF-8, one item a line; blank lines and lines starting with '#' are
// skipped, leading blanks are ignored):
//
//   version HH                  the first header byte in hex (default 03: dBASE III)
//   datum JJ MM TT              date of the last update, two-digit year (default 00 01 01)
//   feld NAME TYP LAENGE [DEZ]  one field descriptor, in record order (1-255 of them):
//                               NAME at most 10 characters, TYP one letter, LAENGE 1-255
//   satz WERT|WERT|...          a valid record: one value per field, separated by |
//   geloescht WERT|WERT|...     a record with the deleted mark
//
// Blanks around a value are dropped. Values are converted to code page 437; a C value
// (and any type but N) is padded with blanks on the right, an N value is right-aligned;
// a value longer than its field is an error. Every "feld" comes before the first record.
//
// Output: the 32-byte header (version, date, record count, header length
// 32 * fields + 33, record length 1 + the field lengths, flags 0), the descriptors
// (name padded with NUL, type, length, decimals), the end mark 0x0D, the records
// (status byte blank or '*') and the end-of-file mark 0x1A.
//
// Any error in the source is reported as FILE:LINE: message on stderr; nothing is
// written then and the exit status is 1.
#include "platform/cp437.h"

#include "platform/bytes.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Feld {
  std::string name;
  char typ = 'C';
  int lgth = 0, dez = 0;
};

struct Quelle {
  int version = 0x03;
  int jahr = 0, monat = 1, tag = 1;
  std::vector<Feld> felder;
  std::vector<std::string> saetze;  // complete records, status byte first (CP437)
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// UTF-8 to code page 437; false when a character has no code there.
bool nach_cp437(std::string_view in, std::string* out) {
  for (size_t i = 0; i < in.size();) {
    const auto c = static_cast<unsigned char>(in[i]);
    uint32_t cp = c;
    size_t len = 1;
    if (c >= 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else if (c >= 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0x80) {
      return false;
    }
    if (i + len > in.size()) return false;
    for (size_t k = 1; k < len; ++k) cp = cp << 6 | (static_cast<unsigned char>(in[i + k]) & 0x3F);
    const int code = cp < 0x20 ? -1 : cp437_from_unicode(cp);
    if (code < 0) return false;
    out->push_back(static_cast<char>(code));
    i += len;
  }
  return true;
}

bool zahl(std::string_view s, int min, int max, int basis, int* v) {
  if (s.empty()) return false;
  int r = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (basis == 16 && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (basis == 16 && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return false;
    }
    r = r * basis + d;
    if (r > max) return false;
  }
  if (r < min) return false;
  *v = r;
  return true;
}

std::vector<std::string_view> worte(std::string_view s) {
  std::vector<std::string_view> w;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const size_t a = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > a) w.push_back(s.substr(a, i - a));
  }
  return w;
}

// One record line's values into a record; empty why on success.
std::string satz_bilden(const Quelle& q, std::string_view werte, bool geloescht, std::string* satz) {
  if (q.felder.empty()) return "a record before any field";
  satz->assign(1, geloescht ? '*' : ' ');
  size_t i = 0;
  for (size_t f = 0; f < q.felder.size(); ++f) {
    const size_t j = werte.find('|', i);
    const bool letzter = f + 1 == q.felder.size();
    if (!letzter && j == std::string_view::npos) return "too few values";
    if (letzter && j != std::string_view::npos) return "too many values";
    const std::string_view roh = trim(werte.substr(i, letzter ? std::string_view::npos : j - i));
    i = j + 1;
    std::string wert;
    if (!nach_cp437(roh, &wert)) return "a character that code page 437 lacks";
    const Feld& fd = q.felder[f];
    if (static_cast<int>(wert.size()) > fd.lgth) return "value \"" + std::string(roh) + "\" longer than field " + fd.name;
    const std::string fuell(static_cast<size_t>(fd.lgth) - wert.size(), ' ');
    *satz += fd.typ == 'N' ? fuell + wert : wert + fuell;
  }
  return "";
}

bool lesen(const char* pfad, Quelle* q) {
  std::ifstream in(pfad, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", pfad);
    return false;
  }
  int nr = 0;
  for (std::string zeile; std::getline(in, zeile);) {
    ++nr;
    const std::string_view z = trim(zeile);
    if (z.empty() || z.front() == '#') continue;
    const size_t sp = z.find(' ');
    const std::string_view wort = z.substr(0, sp);
    const std::string_view rest = sp == std::string_view::npos ? std::string_view() : trim(z.substr(sp));
    std::string why;
    if (wort == "version") {
      if (!zahl(rest, 0, 255, 16, &q->version)) why = "version takes a hex byte";
    } else if (wort == "datum") {
      const auto w = worte(rest);
      if (w.size() != 3 || !zahl(w[0], 0, 99, 10, &q->jahr) || !zahl(w[1], 1, 12, 10, &q->monat) ||
          !zahl(w[2], 1, 31, 10, &q->tag))
        why = "datum takes JJ MM TT";
    } else if (wort == "feld") {
      const auto w = worte(rest);
      Feld f;
      if (!q->saetze.empty()) {
        why = "a field after the first record";
      } else if (w.size() < 3 || w.size() > 4 || w[0].size() > 10 || w[1].size() != 1 ||
                 !zahl(w[2], 1, 255, 10, &f.lgth) || (w.size() == 4 && !zahl(w[3], 0, 255, 10, &f.dez))) {
        why = "feld takes NAME TYP LAENGE [DEZ]";
      } else if (q->felder.size() >= 255) {
        why = "more than 255 fields";
      } else {
        f.name = std::string(w[0]);
        f.typ = w[1][0];
        q->felder.push_back(f);
      }
    } else if (wort == "satz" || wort == "geloescht") {
      std::string satz;
      why = satz_bilden(*q, rest, wort == "geloescht", &satz);
      if (why.empty()) q->saetze.push_back(satz);
    } else {
      why = "unknown item \"" + std::string(wort) + "\"";
    }
    if (!why.empty()) {
      std::fprintf(stderr, "%s:%d: %s\n", pfad, nr, why.c_str());
      return false;
    }
  }
  if (q->felder.empty()) {
    std::fprintf(stderr, "%s: no fields\n", pfad);
    return false;
  }
  return true;
}

std::string datei(const Quelle& q) {
  int satz_lgth = 1;
  for (const Feld& f : q.felder) satz_lgth += f.lgth;
  const int kopf_lgth = 32 * static_cast<int>(q.felder.size()) + 33;
  std::string b;
  b.push_back(static_cast<char>(q.version));
  b.push_back(static_cast<char>(q.jahr));
  b.push_back(static_cast<char>(q.monat));
  b.push_back(static_cast<char>(q.tag));
  const auto anz = static_cast<uint32_t>(q.saetze.size());
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((anz >> (8 * i)) & 0xFF));
  append16(b, kopf_lgth);
  append16(b, satz_lgth);
  b.append(20, '\0');
  for (const Feld& f : q.felder) {
    std::string d = f.name;
    d.resize(11, '\0');
    d.push_back(f.typ);
    d.append(4, '\0');  // field address in memory: unused
    d.push_back(static_cast<char>(f.lgth));
    d.push_back(static_cast<char>(f.dez));
    d.append(14, '\0');
    b += d;
  }
  b.push_back('\x0D');
  for (const std::string& s : q.saetze) b += s;
  b.push_back('\x1A');
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkdbf SOURCE.txt OUT.DBF\n");
    return 2;
  }
  Quelle q;
  if (!lesen(argv[1], &q)) return 1;
  const std::string b = datei(q);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
