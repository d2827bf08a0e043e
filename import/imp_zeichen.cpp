// Code page detection and conversion into and out of code page 437.
#include "import/imp_zeichen.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/bytes.h"
#include "platform/cp437.h"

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

// The nearest code page 437 text of the characters code page 437 lacks, ordered by
// code point: the letter with the mark code page 437 has (a double acute becomes the
// diaeresis), else the bare letter, else a spelling in ASCII.
struct ersatz {
  uint16_t u;         // Unicode character
  const char* text;   // its stand-in, code page 437
};
constexpr ersatz ersatz_v[] = {
    // character  stand-in
    {0x00A4, "?"},  // currency sign
    {0x00A6, "|"},  // broken bar
    {0x00A8, "\""},  // diaeresis
    {0x00A9, "(C)"},  // copyright sign
    {0x00AD, "-"},  // soft hyphen
    {0x00AE, "(R)"},  // registered sign
    {0x00AF, "-"},  // macron
    {0x00B3, "3"},  // superscript three
    {0x00B4, "'"},  // acute accent
    {0x00B8, ","},  // cedilla
    {0x00B9, "1"},  // superscript one
    {0x00BE, "3/4"},  // vulgar fraction three quarters
    {0x00C0, "A"},  // latin capital letter a with grave
    {0x00C1, "A"},  // latin capital letter a with acute
    {0x00C2, "A"},  // latin capital letter a with circumflex
    {0x00C3, "A"},  // latin capital letter a with tilde
    {0x00C8, "E"},  // latin capital letter e with grave
    {0x00CA, "E"},  // latin capital letter e with circumflex
    {0x00CB, "E"},  // latin capital letter e with diaeresis
    {0x00CC, "I"},  // latin capital letter i with grave
    {0x00CD, "I"},  // latin capital letter i with acute
    {0x00CE, "I"},  // latin capital letter i with circumflex
    {0x00CF, "I"},  // latin capital letter i with diaeresis
    {0x00D0, "D"},  // latin capital letter eth
    {0x00D2, "O"},  // latin capital letter o with grave
    {0x00D3, "O"},  // latin capital letter o with acute
    {0x00D4, "O"},  // latin capital letter o with circumflex
    {0x00D5, "O"},  // latin capital letter o with tilde
    {0x00D7, "x"},  // multiplication sign
    {0x00D8, "O"},  // latin capital letter o with stroke
    {0x00D9, "U"},  // latin capital letter u with grave
    {0x00DA, "U"},  // latin capital letter u with acute
    {0x00DB, "U"},  // latin capital letter u with circumflex
    {0x00DD, "Y"},  // latin capital letter y with acute
    {0x00DE, "Th"},  // latin capital letter thorn
    {0x00E3, "a"},  // latin small letter a with tilde
    {0x00F0, "d"},  // latin small letter eth
    {0x00F5, "o"},  // latin small letter o with tilde
    {0x00F8, "o"},  // latin small letter o with stroke
    {0x00FD, "y"},  // latin small letter y with acute
    {0x00FE, "th"},  // latin small letter thorn
    {0x0100, "A"},  // latin capital letter a with macron
    {0x0101, "a"},  // latin small letter a with macron
    {0x0102, "A"},  // latin capital letter a with breve
    {0x0103, "a"},  // latin small letter a with breve
    {0x0104, "A"},  // latin capital letter a with ogonek
    {0x0105, "a"},  // latin small letter a with ogonek
    {0x0106, "C"},  // latin capital letter c with acute
    {0x0107, "c"},  // latin small letter c with acute
    {0x0108, "C"},  // latin capital letter c with circumflex
    {0x0109, "c"},  // latin small letter c with circumflex
    {0x010A, "C"},  // latin capital letter c with dot above
    {0x010B, "c"},  // latin small letter c with dot above
    {0x010C, "C"},  // latin capital letter c with caron
    {0x010D, "c"},  // latin small letter c with caron
    {0x010E, "D"},  // latin capital letter d with caron
    {0x010F, "d"},  // latin small letter d with caron
    {0x0110, "D"},  // latin capital letter d with stroke
    {0x0111, "d"},  // latin small letter d with stroke
    {0x0112, "E"},  // latin capital letter e with macron
    {0x0113, "e"},  // latin small letter e with macron
    {0x0114, "E"},  // latin capital letter e with breve
    {0x0115, "e"},  // latin small letter e with breve
    {0x0116, "E"},  // latin capital letter e with dot above
    {0x0117, "e"},  // latin small letter e with dot above
    {0x0118, "E"},  // latin capital letter e with ogonek
    {0x0119, "e"},  // latin small letter e with ogonek
    {0x011A, "E"},  // latin capital letter e with caron
    {0x011B, "e"},  // latin small letter e with caron
    {0x011C, "G"},  // latin capital letter g with circumflex
    {0x011D, "g"},  // latin small letter g with circumflex
    {0x011E, "G"},  // latin capital letter g with breve
    {0x011F, "g"},  // latin small letter g with breve
    {0x0120, "G"},  // latin capital letter g with dot above
    {0x0121, "g"},  // latin small letter g with dot above
    {0x0122, "G"},  // latin capital letter g with cedilla
    {0x0123, "g"},  // latin small letter g with cedilla
    {0x0124, "H"},  // latin capital letter h with circumflex
    {0x0125, "h"},  // latin small letter h with circumflex
    {0x0126, "H"},  // latin capital letter h with stroke
    {0x0127, "h"},  // latin small letter h with stroke
    {0x0128, "I"},  // latin capital letter i with tilde
    {0x0129, "i"},  // latin small letter i with tilde
    {0x012A, "I"},  // latin capital letter i with macron
    {0x012B, "i"},  // latin small letter i with macron
    {0x012C, "I"},  // latin capital letter i with breve
    {0x012D, "i"},  // latin small letter i with breve
    {0x012E, "I"},  // latin capital letter i with ogonek
    {0x012F, "i"},  // latin small letter i with ogonek
    {0x0130, "I"},  // latin capital letter i with dot above
    {0x0131, "i"},  // latin small letter dotless i
    {0x0132, "IJ"},  // latin capital ligature ij
    {0x0133, "ij"},  // latin small ligature ij
    {0x0134, "J"},  // latin capital letter j with circumflex
    {0x0135, "j"},  // latin small letter j with circumflex
    {0x0136, "K"},  // latin capital letter k with cedilla
    {0x0137, "k"},  // latin small letter k with cedilla
    {0x0138, "k"},  // latin small letter kra
    {0x0139, "L"},  // latin capital letter l with acute
    {0x013A, "l"},  // latin small letter l with acute
    {0x013B, "L"},  // latin capital letter l with cedilla
    {0x013C, "l"},  // latin small letter l with cedilla
    {0x013D, "L"},  // latin capital letter l with caron
    {0x013E, "l"},  // latin small letter l with caron
    {0x013F, "L"},  // latin capital letter l with middle dot
    {0x0140, "l"},  // latin small letter l with middle dot
    {0x0141, "L"},  // latin capital letter l with stroke
    {0x0142, "l"},  // latin small letter l with stroke
    {0x0143, "N"},  // latin capital letter n with acute
    {0x0144, "n"},  // latin small letter n with acute
    {0x0145, "N"},  // latin capital letter n with cedilla
    {0x0146, "n"},  // latin small letter n with cedilla
    {0x0147, "N"},  // latin capital letter n with caron
    {0x0148, "n"},  // latin small letter n with caron
    {0x0149, "'n"},  // latin small letter n preceded by apostrophe
    {0x014A, "N"},  // latin capital letter eng
    {0x014B, "n"},  // latin small letter eng
    {0x014C, "O"},  // latin capital letter o with macron
    {0x014D, "o"},  // latin small letter o with macron
    {0x014E, "O"},  // latin capital letter o with breve
    {0x014F, "o"},  // latin small letter o with breve
    {0x0150, "\x99"},  // latin capital letter o with double acute
    {0x0151, "\x94"},  // latin small letter o with double acute
    {0x0152, "OE"},  // latin capital ligature oe
    {0x0153, "oe"},  // latin small ligature oe
    {0x0154, "R"},  // latin capital letter r with acute
    {0x0155, "r"},  // latin small letter r with acute
    {0x0156, "R"},  // latin capital letter r with cedilla
    {0x0157, "r"},  // latin small letter r with cedilla
    {0x0158, "R"},  // latin capital letter r with caron
    {0x0159, "r"},  // latin small letter r with caron
    {0x015A, "S"},  // latin capital letter s with acute
    {0x015B, "s"},  // latin small letter s with acute
    {0x015C, "S"},  // latin capital letter s with circumflex
    {0x015D, "s"},  // latin small letter s with circumflex
    {0x015E, "S"},  // latin capital letter s with cedilla
    {0x015F, "s"},  // latin small letter s with cedilla
    {0x0160, "S"},  // latin capital letter s with caron
    {0x0161, "s"},  // latin small letter s with caron
    {0x0162, "T"},  // latin capital letter t with cedilla
    {0x0163, "t"},  // latin small letter t with cedilla
    {0x0164, "T"},  // latin capital letter t with caron
    {0x0165, "t"},  // latin small letter t with caron
    {0x0166, "T"},  // latin capital letter t with stroke
    {0x0167, "t"},  // latin small letter t with stroke
    {0x0168, "U"},  // latin capital letter u with tilde
    {0x0169, "u"},  // latin small letter u with tilde
    {0x016A, "U"},  // latin capital letter u with macron
    {0x016B, "u"},  // latin small letter u with macron
    {0x016C, "U"},  // latin capital letter u with breve
    {0x016D, "u"},  // latin small letter u with breve
    {0x016E, "U"},  // latin capital letter u with ring above
    {0x016F, "u"},  // latin small letter u with ring above
    {0x0170, "\x9A"},  // latin capital letter u with double acute
    {0x0171, "\x81"},  // latin small letter u with double acute
    {0x0172, "U"},  // latin capital letter u with ogonek
    {0x0173, "u"},  // latin small letter u with ogonek
    {0x0174, "W"},  // latin capital letter w with circumflex
    {0x0175, "w"},  // latin small letter w with circumflex
    {0x0176, "Y"},  // latin capital letter y with circumflex
    {0x0177, "y"},  // latin small letter y with circumflex
    {0x0178, "Y"},  // latin capital letter y with diaeresis
    {0x0179, "Z"},  // latin capital letter z with acute
    {0x017A, "z"},  // latin small letter z with acute
    {0x017B, "Z"},  // latin capital letter z with dot above
    {0x017C, "z"},  // latin small letter z with dot above
    {0x017D, "Z"},  // latin capital letter z with caron
    {0x017E, "z"},  // latin small letter z with caron
    {0x017F, "s"},  // latin small letter long s
    {0x01A0, "O"},  // latin capital letter o with horn
    {0x01A1, "o"},  // latin small letter o with horn
    {0x01AF, "U"},  // latin capital letter u with horn
    {0x01B0, "u"},  // latin small letter u with horn
    {0x01C4, "DZ"},  // latin capital letter dz with caron
    {0x01C5, "Dz"},  // latin capital letter d with small letter z with caron
    {0x01C6, "dz"},  // latin small letter dz with caron
    {0x01C7, "LJ"},  // latin capital letter lj
    {0x01C8, "Lj"},  // latin capital letter l with small letter j
    {0x01C9, "lj"},  // latin small letter lj
    {0x01CA, "NJ"},  // latin capital letter nj
    {0x01CB, "Nj"},  // latin capital letter n with small letter j
    {0x01CC, "nj"},  // latin small letter nj
    {0x01CD, "A"},  // latin capital letter a with caron
    {0x01CE, "a"},  // latin small letter a with caron
    {0x01CF, "I"},  // latin capital letter i with caron
    {0x01D0, "i"},  // latin small letter i with caron
    {0x01D1, "O"},  // latin capital letter o with caron
    {0x01D2, "o"},  // latin small letter o with caron
    {0x01D3, "U"},  // latin capital letter u with caron
    {0x01D4, "u"},  // latin small letter u with caron
    {0x01D5, "\x9A"},  // latin capital letter u with diaeresis and macron
    {0x01D6, "\x81"},  // latin small letter u with diaeresis and macron
    {0x01D7, "\x9A"},  // latin capital letter u with diaeresis and acute
    {0x01D8, "\x81"},  // latin small letter u with diaeresis and acute
    {0x01D9, "\x9A"},  // latin capital letter u with diaeresis and caron
    {0x01DA, "\x81"},  // latin small letter u with diaeresis and caron
    {0x01DB, "\x9A"},  // latin capital letter u with diaeresis and grave
    {0x01DC, "\x81"},  // latin small letter u with diaeresis and grave
    {0x01DE, "\x8E"},  // latin capital letter a with diaeresis and macron
    {0x01DF, "\x84"},  // latin small letter a with diaeresis and macron
    {0x01E0, "A"},  // latin capital letter a with dot above and macron
    {0x01E1, "a"},  // latin small letter a with dot above and macron
    {0x01E2, "\x92"},  // latin capital letter ae with macron
    {0x01E3, "\x91"},  // latin small letter ae with macron
    {0x01E6, "G"},  // latin capital letter g with caron
    {0x01E7, "g"},  // latin small letter g with caron
    {0x01E8, "K"},  // latin capital letter k with caron
    {0x01E9, "k"},  // latin small letter k with caron
    {0x01EA, "O"},  // latin capital letter o with ogonek
    {0x01EB, "o"},  // latin small letter o with ogonek
    {0x01EC, "O"},  // latin capital letter o with ogonek and macron
    {0x01ED, "o"},  // latin small letter o with ogonek and macron
    {0x01F0, "j"},  // latin small letter j with caron
    {0x01F1, "DZ"},  // latin capital letter dz
    {0x01F2, "Dz"},  // latin capital letter d with small letter z
    {0x01F3, "dz"},  // latin small letter dz
    {0x01F4, "G"},  // latin capital letter g with acute
    {0x01F5, "g"},  // latin small letter g with acute
    {0x01F8, "N"},  // latin capital letter n with grave
    {0x01F9, "n"},  // latin small letter n with grave
    {0x01FA, "\x8F"},  // latin capital letter a with ring above and acute
    {0x01FB, "\x86"},  // latin small letter a with ring above and acute
    {0x01FC, "\x92"},  // latin capital letter ae with acute
    {0x01FD, "\x91"},  // latin small letter ae with acute
    {0x0200, "A"},  // latin capital letter a with double grave
    {0x0201, "a"},  // latin small letter a with double grave
    {0x0202, "A"},  // latin capital letter a with inverted breve
    {0x0203, "a"},  // latin small letter a with inverted breve
    {0x0204, "E"},  // latin capital letter e with double grave
    {0x0205, "e"},  // latin small letter e with double grave
    {0x0206, "E"},  // latin capital letter e with inverted breve
    {0x0207, "e"},  // latin small letter e with inverted breve
    {0x0208, "I"},  // latin capital letter i with double grave
    {0x0209, "i"},  // latin small letter i with double grave
    {0x020A, "I"},  // latin capital letter i with inverted breve
    {0x020B, "i"},  // latin small letter i with inverted breve
    {0x020C, "O"},  // latin capital letter o with double grave
    {0x020D, "o"},  // latin small letter o with double grave
    {0x020E, "O"},  // latin capital letter o with inverted breve
    {0x020F, "o"},  // latin small letter o with inverted breve
    {0x0210, "R"},  // latin capital letter r with double grave
    {0x0211, "r"},  // latin small letter r with double grave
    {0x0212, "R"},  // latin capital letter r with inverted breve
    {0x0213, "r"},  // latin small letter r with inverted breve
    {0x0214, "U"},  // latin capital letter u with double grave
    {0x0215, "u"},  // latin small letter u with double grave
    {0x0216, "U"},  // latin capital letter u with inverted breve
    {0x0217, "u"},  // latin small letter u with inverted breve
    {0x0218, "S"},  // latin capital letter s with comma below
    {0x0219, "s"},  // latin small letter s with comma below
    {0x021A, "T"},  // latin capital letter t with comma below
    {0x021B, "t"},  // latin small letter t with comma below
    {0x021E, "H"},  // latin capital letter h with caron
    {0x021F, "h"},  // latin small letter h with caron
    {0x0226, "A"},  // latin capital letter a with dot above
    {0x0227, "a"},  // latin small letter a with dot above
    {0x0228, "E"},  // latin capital letter e with cedilla
    {0x0229, "e"},  // latin small letter e with cedilla
    {0x022A, "\x99"},  // latin capital letter o with diaeresis and macron
    {0x022B, "\x94"},  // latin small letter o with diaeresis and macron
    {0x022C, "O"},  // latin capital letter o with tilde and macron
    {0x022D, "o"},  // latin small letter o with tilde and macron
    {0x022E, "O"},  // latin capital letter o with dot above
    {0x022F, "o"},  // latin small letter o with dot above
    {0x0230, "O"},  // latin capital letter o with dot above and macron
    {0x0231, "o"},  // latin small letter o with dot above and macron
    {0x0232, "Y"},  // latin capital letter y with macron
    {0x0233, "y"},  // latin small letter y with macron
    {0x02C6, "^"},  // modifier letter circumflex accent
    {0x02C7, ""},  // caron
    {0x02D8, ""},  // breve
    {0x02D9, "'"},  // dot above
    {0x02DB, ","},  // ogonek
    {0x02DC, "~"},  // small tilde
    {0x02DD, "\""},  // double acute accent
    {0x2010, "-"},  // hyphen
    {0x2011, "-"},  // non-breaking hyphen
    {0x2012, "-"},  // figure dash
    {0x2013, "-"},  // en dash
    {0x2014, "-"},  // em dash
    {0x2015, "-"},  // horizontal bar
    {0x2017, "_"},  // double low line
    {0x2018, "'"},  // left single quotation mark
    {0x2019, "'"},  // right single quotation mark
    {0x201A, "'"},  // single low-9 quotation mark
    {0x201C, "\""},  // left double quotation mark
    {0x201D, "\""},  // right double quotation mark
    {0x201E, "\""},  // double low-9 quotation mark
    {0x2020, "+"},  // dagger
    {0x2021, "+"},  // double dagger
    {0x2024, "."},  // one dot leader
    {0x2025, ".."},  // two dot leader
    {0x2026, "..."},  // horizontal ellipsis
    {0x202F, " "},  // narrow no-break space
    {0x2030, "o/oo"},  // per mille sign
    {0x2032, "'"},  // prime
    {0x2033, "\""},  // double prime
    {0x2039, "<"},  // single left-pointing angle quotation mark
    {0x203A, ">"},  // single right-pointing angle quotation mark
    {0x203E, "-"},  // overline
    {0x20AC, "EUR"},  // euro sign
    {0x2116, "Nr."},  // numero sign
    {0x2122, "TM"},  // trade mark sign
};
constexpr size_t ersatz_anz = sizeof ersatz_v / sizeof ersatz_v[0];
static_assert(ersatz_anz == 303);
static_assert([] {
  for (size_t i = 1; i < ersatz_anz; ++i)
    if (ersatz_v[i - 1].u >= ersatz_v[i].u) return false;
  return true;
}(), "ordered by code point for the binary search");

// What a command-line or ".cpg" name stands for; compared without case, blanks,
// "-" and "_".
struct kod_name {
  const char* name;
  kodierung k;
};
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
constexpr ldid_kod ldid_v[] = {
    // byte  code page
    {0x01, kodierung::cp437},  {0x02, kodierung::cp850}, {0x03, kodierung::cp1252},
    {0x57, kodierung::cp1252}, {0x64, kodierung::cp852}, {0x66, kodierung::cp865},
    {0xC8, kodierung::cp1250},
};
static_assert(sizeof ldid_v / sizeof ldid_v[0] == 7);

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
  std::array<std::pair<uint32_t, uint8_t>, 255> v;
  cp437_rueck() {
    for (int c = 1; c < 256; ++c) v[static_cast<size_t>(c - 1)] = {cp437_unicode[static_cast<size_t>(c)], static_cast<uint8_t>(c)};
    std::sort(v.begin(), v.end());
  }
  int finden(uint32_t u) const {
    if (u >= 0x20 && u < 0x7F) return static_cast<int>(u);
    const auto it = std::lower_bound(v.begin(), v.end(), std::pair<uint32_t, uint8_t>{u, 0});
    return it != v.end() && it->first == u ? it->second : -1;
  }
};
const cp437_rueck& rueck() {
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
  int folge = 0;
  uint32_t u = 0, min = 0;
  if ((c & 0xE0) == 0xC0) {
    folge = 1, u = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    folge = 2, u = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    folge = 3, u = c & 0x07, min = 0x10000;
  } else {
    ++*i;
    return 0xFFFD;
  }
  if (*i + static_cast<size_t>(folge) >= n) {  // cut at the end of the text
    ++*i;
    return 0xFFFD;
  }
  for (int j = 1; j <= folge; ++j) {
    const uint8_t d = s[*i + static_cast<size_t>(j)];
    if ((d & 0xC0) != 0x80) {
      ++*i;
      return 0xFFFD;
    }
    u = u << 6 | (d & 0x3F);
  }
  if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
    ++*i;
    return 0xFFFD;
  }
  *i += static_cast<size_t>(folge) + 1;
  return u;
}

void utf8_schreiben(uint32_t u, std::string* aus) {
  char b[4];
  aus->append(b, static_cast<size_t>(utf8_encode(u, b)));
}

// Appends the code page 437 text of u; true when it was exact.
bool zeichen_437(uint32_t u, std::string* aus) {
  bool genau = false;
  uint8_t p[1];
  const std::string_view t = nach_437_zeichen(u, &genau, p);
  aus->append(t.data(), t.size());
  return genau;
}

}  // namespace

kodierung kodierung_ldid(uint8_t ldid) {
  for (const ldid_kod& l : ldid_v)
    if (l.ldid == ldid) return l.k;
  return kodierung::roh;
}

kodierung kodierung_cpg(std::string_view text) {
  kodierung k = kodierung::roh;
  return kodierung_name(text, &k) ? k : kodierung::roh;
}

bool kodierung_name(std::string_view name, kodierung* k) {
  std::string n;
  for (char c : name) {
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
  return "unver\x84ndert";
}

uint32_t kodierung_unicode(kodierung k, uint8_t b) {
  if (k == kodierung::cp437) return cp437_unicode[b];
  if (b < 0x80) return b;
  const auto* t = oben(k);
  return t != nullptr ? (*t)[static_cast<size_t>(b - 0x80)] : 0xFFFD;
}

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
  const ersatz* e = std::lower_bound(ersatz_v, ersatz_v + ersatz_anz, u,
                                     [](const ersatz& a, uint32_t b) { return a.u < b; });
  if (e != ersatz_v + ersatz_anz && e->u == u) return e->text;
  return "?";
}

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
      if (!zeichen_437(utf8_zeichen(s, n, &i), aus)) ++ersetzt;
    }
    return ersetzt;
  }
  for (size_t i = 0; i < n; ++i) {
    if (s[i] >= 0x20 && s[i] < 0x7F) {
      *aus += static_cast<char>(s[i]);
      continue;
    }
    if (!zeichen_437(kodierung_unicode(k, s[i]), aus)) ++ersetzt;
  }
  return ersetzt;
}

int aus_437(kodierung k, const uint8_t* s, size_t n, std::string* aus) {
  int ersetzt = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = s[i];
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
      utf8_schreiben(u, aus);
      continue;
    }
    const auto* t = oben(k);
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
