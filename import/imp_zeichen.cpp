// Code page detection and conversion into and out of code page 437.
#include "import/imp_zeichen.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/bytes.h"
#include "platform/cp437.h"
#include "platform/cp437_stand_in.h"

namespace {

// The upper halves (bytes 0x80-0xFF) of the code pages besides 437, as Unicode; the
// lower halves are ASCII. 0xFFFD marks a byte the code page leaves undefined.
constexpr std::array<uint16_t, 128> cp850_oben = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Entry i belongs to byte 0x80 + i, and each row holds eight bytes starting at the value in its
// margin: byte 0x85 is entry 5, U+016F. The order must not change, since both directions of the
// conversion calculate with the position.
constexpr std::array<uint16_t, 128> cp852_oben = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,  // 80
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,  // 88
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,  // 90
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,  // A0
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,  // B0
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,  // D0
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,  // E0
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,  // E8
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,  // F8
};

// Close to code page 437: among the letters and signs it differs at 0x9B (ø), 0x9D (Ø) and 0xAF
// (¤). Text read under the wrong one of the two therefore looks right until one of these bytes
// occurs.
constexpr std::array<uint16_t, 128> cp865_oben = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00A4,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Bytes 0x81, 0x83, 0x88, 0x90 and 0x98 are undefined here. Their 0xFFFD goes through nach_437 as
// an inexact character and is counted as replaced.
constexpr std::array<uint16_t, 128> cp1250_oben = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// From 0xA0 on each entry equals its own byte value, as in ISO 8859-1; just 0x80-0x9F differ. That
// is why the Latin-1 names below can share this table.
constexpr std::array<uint16_t, 128> cp1252_oben = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,  // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

// What a command-line or ".cpg" name stands for; compared without case, blanks,
// "-" and "_".
struct kod_name {
  // Must be written the way kodierung_name leaves its input: lower case, without blanks, "-" or
  // "_". An entry such as "ISO-8859-1" would never match.
  const char* name;
  kodierung k;
};
// The bare numbers are there for sources that give just the code page number. Several spellings
// may lead to one code page, and the order does not matter as long as no name occurs twice.
constexpr kod_name kod_namen[] = {
    // name          code page
    {"utf8", kodierung::utf8},       {"65001", kodierung::utf8},
    {"cp437", kodierung::cp437},     {"437", kodierung::cp437},     {"ibm437", kodierung::cp437},
    {"cp850", kodierung::cp850},     {"850", kodierung::cp850},     {"ibm850", kodierung::cp850},
    {"cp852", kodierung::cp852},     {"852", kodierung::cp852},     {"ibm852", kodierung::cp852},
    {"cp865", kodierung::cp865},     {"865", kodierung::cp865},     {"ibm865", kodierung::cp865},
    {"cp1250", kodierung::cp1250},   {"1250", kodierung::cp1250},   {"windows1250", kodierung::cp1250},
    {"ansi1250", kodierung::cp1250},
    {"cp1252", kodierung::cp1252},   {"1252", kodierung::cp1252},   {"windows1252", kodierung::cp1252},
    {"ansi1252", kodierung::cp1252}, {"latin1", kodierung::cp1252}, {"iso88591", kodierung::cp1252},
    {"88591", kodierung::cp1252},
};
static_assert(sizeof kod_namen / sizeof kod_namen[0] == 25);

// dBASE language-driver bytes and their code pages.
struct ldid_kod {
  uint8_t ldid;
  kodierung k;
};
// Byte 0 (no code page given) is left out on purpose of the lookup: it ends as kodierung::roh like
// every other byte not listed.
constexpr ldid_kod ldid_v[] = {
    // byte  code page
    {0x01, kodierung::cp437},  {0x02, kodierung::cp850}, {0x03, kodierung::cp1252},
    {0x57, kodierung::cp1252}, {0x64, kodierung::cp852}, {0x66, kodierung::cp865},
    {0xC8, kodierung::cp1250},
};
static_assert(sizeof ldid_v / sizeof ldid_v[0] == 7);

// nullptr for cp437, utf8 and roh, which have no table here: 437 is read from cp437_unicode, and
// the other two do not map single upper bytes. Callers must handle these three before they use the
// pointer.
const std::array<uint16_t, 128>* oben(kodierung k) {
  switch (k) {
    case kodierung::cp850: return &cp850_oben;
    case kodierung::cp852: return &cp852_oben;
    case kodierung::cp865: return &cp865_oben;
    case kodierung::cp1250: return &cp1250_oben;
    case kodierung::cp1252: return &cp1252_oben;
    default: return nullptr;
  }
}

// Code page 437 by Unicode character, ordered for a binary search.
struct cp437_rueck {
  // Pairs of Unicode value and byte. Byte 0 has no entry, so a hit is always 1-255 and callers can
  // test for a result above 0.
  std::array<std::pair<uint32_t, uint8_t>, 255> v;
  cp437_rueck() {
    for (int c = 1; c < 256; ++c) v[static_cast<size_t>(c - 1)] = {cp437_unicode[static_cast<size_t>(c)], static_cast<uint8_t>(c)};
    // Pairs sort by Unicode value first and by byte second; finden relies on this order.
    std::sort(v.begin(), v.end());
  }
  // The code page 437 byte of u, or -1 when the code page lacks the character.
  int finden(uint32_t u) const {
    // Printable ASCII is the same in both, so it needs no search.
    if (u >= 0x20 && u < 0x7F) return static_cast<int>(u);
    // With byte 0 the search key sorts before every entry of the same character, because stored
    // bytes start at 1. lower_bound thus lands on that character's first entry if there is one,
    // otherwise on a larger character or the end, which the next line tells apart.
    const auto it = std::lower_bound(v.begin(), v.end(), std::pair<uint32_t, uint8_t>{u, 0});
    return it != v.end() && it->first == u ? it->second : -1;
  }
};
const cp437_rueck& rueck() {
  // Built and sorted once, at the first call, then shared by all conversions.
  static const cp437_rueck r;
  return r;
}

// One UTF-8 character from s[*i]; *i moves past it. 0xFFFD and one byte for anything
// that is no well-formed character.
uint32_t utf8_zeichen(const uint8_t* s, size_t n, size_t* i) {
  const uint8_t c = s[*i];
  if (c < 0x80) {
    ++*i;
    return c;
  }
  // folge is the number of continuation bytes the lead byte announces, u collects the character's
  // bits, and min is the smallest value that needs this length.
  int folge = 0;
  uint32_t u = 0, min = 0;
  if ((c & 0xE0) == 0xC0) {
    folge = 1, u = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    folge = 2, u = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    folge = 3, u = c & 0x07, min = 0x10000;
  } else {
    // A continuation byte without a lead byte, or 0xF8-0xFF, which cannot start a character.
    ++*i;
    return 0xFFFD;
  }
  // Checked before the continuation bytes are read, so that nothing beyond s[n-1] is touched. E2
  // 82 at the end of a text needs two more bytes after index 0 but has one: each of the two bytes
  // then comes out as its own 0xFFFD.
  if (*i + static_cast<size_t>(folge) >= n) {  // cut at the end of the text
    ++*i;
    return 0xFFFD;
  }
  for (int j = 1; j <= folge; ++j) {
    const uint8_t d = s[*i + static_cast<size_t>(j)];
    if ((d & 0xC0) != 0x80) {
      // Only the lead byte is skipped. The byte that broke the sequence may start a character
      // itself and is looked at again by the next call.
      ++*i;
      return 0xFFFD;
    }
    // Six more bits per byte. For C3 A4, u starts as 0x03 and becomes 0x03 << 6 | 0x24 = 0xE4, the
    // letter ä.
    u = u << 6 | (d & 0x3F);
  }
  // Refuses values written longer than needed (C0 AF gives 0x2F, below min 0x80), values beyond
  // the Unicode range, and surrogates, which are no characters of their own.
  if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
    ++*i;
    return 0xFFFD;
  }
  *i += static_cast<size_t>(folge) + 1;
  return u;
}

void utf8_schreiben(uint32_t u, std::string* aus) {
  // Four bytes are the longest UTF-8 form of a character; utf8_encode returns how many it used.
  char b[4];
  aus->append(b, static_cast<size_t>(utf8_encode(u, b)));
}

// Appends the code page 437 text of u; true when it was exact.
bool zeichen_437(uint32_t u, std::string* aus) {
  bool genau = false;
  uint8_t p[1];
  // t may point into p, so it has to be appended before this function returns. The appended text
  // need not be one byte long.
  const std::string_view t = nach_437_zeichen(u, &genau, p);
  aus->append(t.data(), t.size());
  return genau;
}

}  // namespace

kodierung kodierung_ldid(uint8_t ldid) {
  for (const ldid_kod& l : ldid_v)
    if (l.ldid == ldid) return l.k;
  // roh makes the conversion copy the bytes unchanged, so an unlisted byte leaves the text as it
  // is.
  return kodierung::roh;
}

// The content of a ".cpg" file under the same rules as a typed name; a line end behind it does no
// harm. An unknown name gives roh, so here it cannot be told apart from no name at all.
kodierung kodierung_cpg(std::string_view text) {
  kodierung k = kodierung::roh;
  return kodierung_name(text, &k) ? k : kodierung::roh;
}

// On false *k keeps its value, so a caller can set a default beforehand.
bool kodierung_name(std::string_view name, kodierung* k) {
  std::string n;
  for (char c : name) {
    // "ISO 8859-1" followed by a line end becomes "iso88591" and is found as cp1252.
    if (c == ' ' || c == '-' || c == '_' || c == '\r' || c == '\n' || c == '\t') continue;
    n += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (const kod_name& e : kod_namen)
    if (n == e.name) {
      *k = e.k;
      return true;
    }
  return false;
}

const char* kodierung_text(kodierung k) {
  switch (k) {
    case kodierung::cp437: return "CP437";
    case kodierung::cp850: return "CP850";
    case kodierung::cp852: return "CP852";
    case kodierung::cp865: return "CP865";
    case kodierung::cp1250: return "CP1250";
    case kodierung::cp1252: return "CP1252";
    case kodierung::utf8: return "UTF-8";
    case kodierung::roh: break;
  }
  // Reached for roh. The text itself is in code page 437 (0x84 is ä), so UTF-8 output needs it
  // converted; the other names are plain ASCII.
  return "unver\x84ndert";
}

uint32_t kodierung_unicode(kodierung k, uint8_t b) {
  // Asked before the ASCII test, so that 437 takes its bytes below 0x20 from its own table too,
  // instead of as control characters.
  if (k == kodierung::cp437) return cp437_unicode[b];
  if (b < 0x80) return b;
  const auto* t = oben(k);
  // For utf8 and roh a single byte from 0x80 on stands for no character, hence 0xFFFD.
  return t != nullptr ? (*t)[static_cast<size_t>(b - 0x80)] : 0xFFFD;
}

// puffer needs room for one byte and must outlive the result, because an exact character is
// returned as a view into it. *genau is set on every path; callers count replacements by it.
std::string_view nach_437_zeichen(uint32_t u, bool* genau, uint8_t* puffer) {
  const int c = rueck().finden(u);
  if (c > 0) {
    *genau = true;
    puffer[0] = static_cast<uint8_t>(c);
    return {reinterpret_cast<const char*>(puffer), 1};
  }
  *genau = false;
  // Control characters (a tab, a line break inside a field) become a blank.
  if (u < 0x20 || (u >= 0x7F && u < 0xA0)) return " ";
  const std::string_view e = cp437_stand_in(u);
  return e.empty() ? "?" : e;
}

// Appends to *aus without clearing it and returns the number of replaced characters. Lengths can
// change: the two UTF-8 bytes of ü become the one byte 0x81, so a field's width has to be applied
// after the conversion, as satz_umsetzen does.
int nach_437(kodierung k, const uint8_t* s, size_t n, std::string* aus) {
  if (k == kodierung::roh || k == kodierung::cp437) {
    aus->append(reinterpret_cast<const char*>(s), n);
    return 0;
  }
  int ersetzt = 0;
  if (k == kodierung::utf8) {
    for (size_t i = 0; i < n;) {
      const uint8_t c = s[i];
      if (c >= 0x20 && c < 0x7F) {
        *aus += static_cast<char>(c);
        ++i;
        continue;
      }
      // utf8_zeichen moves i by at least one byte even on malformed input, which ends the loop;
      // each malformed byte skipped this way goes through the replacement on its own.
      if (!zeichen_437(utf8_zeichen(s, n, &i), aus)) ++ersetzt;
    }
    return ersetzt;
  }
  for (size_t i = 0; i < n; ++i) {
    if (s[i] >= 0x20 && s[i] < 0x7F) {
      *aus += static_cast<char>(s[i]);
      continue;
    }
    // Takes bytes from 0x7F on and control characters; a tab or line break counts as replaced if
    // it turns into a blank.
    if (!zeichen_437(kodierung_unicode(k, s[i]), aus)) ++ersetzt;
  }
  return ersetzt;
}

int aus_437(kodierung k, const uint8_t* s, size_t n, std::string* aus) {
  int ersetzt = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = s[i];
    // Tested before the code page, so a NUL turns into a counted blank even for roh and cp437,
    // where the other bytes pass unchanged.
    if (b == 0) {
      *aus += ' ';
      ++ersetzt;
      continue;
    }
    if ((b >= 0x20 && b < 0x7F) || k == kodierung::roh || k == kodierung::cp437) {
      *aus += static_cast<char>(b);
      continue;
    }
    const uint32_t u = cp437_unicode[b];
    if (k == kodierung::utf8) {
      // Written directly and not counted, since UTF-8 can hold every character of code page 437.
      utf8_schreiben(u, aus);
      continue;
    }
    // Not null here: roh, cp437 and utf8 have all been dealt with above. A code page added to the
    // enumeration needs its table in oben before it can be a target.
    const auto* t = oben(k);
    // The position found gives the target byte. For cp1252, byte 0x84 is U+00E4, found at entry
    // 0x64, and 0x80 + 0x64 = 0xE4.
    const auto it = std::find(t->begin(), t->end(), static_cast<uint16_t>(u));
    if (it != t->end()) {
      *aus += static_cast<char>(0x80 + (it - t->begin()));
      continue;
    }
    // The nearest the target has: the plain letter of the stand-in, else "?".
    ++ersetzt;
    bool genau = false;
    uint8_t p[1];
    const std::string_view e = nach_437_zeichen(u, &genau, p);
    bool ascii = !genau;
    for (char c : e) ascii = ascii && static_cast<uint8_t>(c) < 0x80;
    if (ascii) {
      aus->append(e.data(), e.size());
    } else {
      *aus += '?';
    }
  }
  return ersetzt;
}
