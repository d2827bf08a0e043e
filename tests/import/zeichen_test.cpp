// Code pages: what names, ".cpg" texts and language-driver bytes stand for, the
// conversion into code page 437 with the nearest character, and the way back out.
#include <gtest/gtest.h>

#include <string>

#include "import/imp_zeichen.h"

namespace {

// Runs nach_437 over a whole string and returns the text. The count of replaced characters goes
// out through ersetzt, so one call serves both checks of a table row.
std::string nach(kodierung k, const std::string& s, int* ersetzt) {
  std::string aus;
  *ersetzt = nach_437(k, reinterpret_cast<const uint8_t*>(s.data()), s.size(), &aus);
  return aus;
}

TEST(Kodierung, NamesCpgTextsAndLanguageDrivers) {
  // Case, hyphen, a trailing line end and prefixes such as "ANSI " or "windows-" make no
  // difference to the result. ISO-8859-1 is taken as cp1252, and a name without a table here,
  // KOI8-R, gives roh.
  const std::pair<const char*, kodierung> cpg[] = {
      {"UTF-8", kodierung::utf8},        {"UTF-8\r\n", kodierung::utf8}, {"utf8", kodierung::utf8},
      {"1252", kodierung::cp1252},       {"ANSI 1252", kodierung::cp1252}, {"windows-1252", kodierung::cp1252},
      {"ISO-8859-1", kodierung::cp1252}, {"850", kodierung::cp850},    {"437", kodierung::cp437},
      {"cp852", kodierung::cp852},       {"1250", kodierung::cp1250},  {"865", kodierung::cp865},
      {"KOI8-R", kodierung::roh},        {"", kodierung::roh},
  };
  for (const auto& [text, k] : cpg) EXPECT_EQ(kodierung_cpg(text), k) << text;
  // Two different bytes, 0x03 and 0x57, lead to cp1252. Bytes without a code page of their own
  // give roh, just as 0x00 does.
  const std::pair<int, kodierung> ldid[] = {
      {0x00, kodierung::roh},    {0x01, kodierung::cp437},  {0x02, kodierung::cp850}, {0x03, kodierung::cp1252},
      {0x57, kodierung::cp1252}, {0x64, kodierung::cp852},  {0x66, kodierung::cp865}, {0xC8, kodierung::cp1250},
      {0x65, kodierung::roh},    {0x7B, kodierung::roh},
  };
  for (const auto& [b, k] : ldid) EXPECT_EQ(kodierung_ldid(static_cast<uint8_t>(b)), k) << b;
  // Starts as roh so that the last check cannot pass on the initial value.
  kodierung k = kodierung::roh;
  EXPECT_FALSE(kodierung_name("ebcdic", &k));
  EXPECT_TRUE(kodierung_name("CP1252", &k));
  EXPECT_EQ(k, kodierung::cp1252);
}

TEST(Kodierung, IntoCodePage437WithTheNearestCharacter) {
  struct Fall {
    kodierung k;
    std::string ein, aus;
    // Counts characters replaced, not bytes read or written: the euro sign is three bytes in UTF-8
    // and becomes the three letters EUR, yet counts 1.
    int ersetzt;
  };
  // An exact match in 437 counts nothing: in „Grüße“ only the two quotation marks count, ü and ß
  // do not. Broken UTF-8 costs one "?" per bad byte in the overlong pair, but a valid four-byte
  // character gives a single "?". Control characters turn into blanks from UTF-8, while 437 input
  // keeps its byte 0x01.
  const Fall faelle[] = {
      {kodierung::cp1252, "M\xFCller", "M\x81ller", 0},          // ü from 1252 is ü, not ³
      {kodierung::cp1252, "Stra\xDF" "e", "Stra\xE1" "e", 0},
      {kodierung::cp1252, "10 \x80", "10 EUR", 1},
      {kodierung::cp1252, "\x84Gr\xFC\xDF" "e\x93", "\"Gr\x81\xE1" "e\"", 2},  // „Grüße“
      {kodierung::cp1252, "\x81", "?", 1},                          // undefined in 1252
      {kodierung::cp850, "M\x81ller \x99" "l \xE1", "M\x81ller \x99l \xE1", 0},
      {kodierung::cp850, "\xC9\xCD\xBB", "\xC9\xCD\xBB", 0},        // box drawing as in 437
      {kodierung::cp852, "Erd\x8Bs", "Erd\x94s", 1},                 // ő -> ö
      {kodierung::cp1250, "\xA3\xF3" "d\x9F", "L\xA2" "dz", 2},     // Łódź
      {kodierung::cp865, "\x9D" "ster", "O" "ster", 1},             // Ø
      {kodierung::utf8, "Caf\xC3\xA9", "Caf\x82", 0},               // é stays é
      {kodierung::utf8, "Erd\xC5\x91s \xC5\xB0", "Erd\x94s \x9A", 2},  // ő, Ű
      {kodierung::utf8, "\xE2\x82\xAC 5", "EUR 5", 1},
      {kodierung::utf8, "\xCE\xB1\xCE\xB2", "\xE0?", 1},            // α yes, β no
      {kodierung::utf8, "a\tb\nc", "a b c", 2},                     // control characters
      {kodierung::utf8, "ab\xC3", "ab?", 1},                        // cut inside a character
      {kodierung::utf8, "\xC0\xAF", "??", 2},                       // overlong
      {kodierung::utf8, "\xF0\x9F\x98\x80!", "?!", 1},              // outside the BMP
      {kodierung::roh, "\xFC\x80", "\xFC\x80", 0},                  // bytes copied
      {kodierung::cp437, "\x81\x01", "\x81\x01", 0},
  };
  for (const Fall& f : faelle) {
    // No valid count is negative, so a count that was never set fails the check.
    int ersetzt = -1;
    EXPECT_EQ(nach(f.k, f.ein, &ersetzt), f.aus) << kodierung_text(f.k) << " " << f.ein;
    EXPECT_EQ(ersetzt, f.ersetzt) << kodierung_text(f.k) << " " << f.ein;
  }
}

TEST(Kodierung, EveryCodePage437CharacterRoundTripsThroughUtf8) {
  // Starts at 1 because byte 0 does not survive: it goes out as a blank. Bytes 9 and 10 must leave
  // as something other than tab and newline, which would come back as counted blanks.
  for (int b = 1; b < 256; ++b) {
    const uint8_t c = static_cast<uint8_t>(b);
    std::string utf8;
    EXPECT_EQ(aus_437(kodierung::utf8, &c, 1, &utf8), 0) << b;
    std::string zurueck;
    EXPECT_EQ(nach_437(kodierung::utf8, reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(), &zurueck), 0) << b;
    EXPECT_EQ(zurueck, std::string(1, static_cast<char>(c))) << b;
  }
}

TEST(Kodierung, OutOfCodePage437) {
  const std::string s = "M\x81ller \xE1 \xC9\xCD \xE0 \x9B";  // Müller ß ╔═ α ¢
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  std::string aus;
  EXPECT_EQ(aus_437(kodierung::cp1252, p, s.size(), &aus), 3);  // ╔ ═ α
  EXPECT_EQ(aus, "M\xFCller \xDF ?? ? \xA2");
  aus.clear();
  // 850 has the box drawing characters at the same bytes as 437, but ¢ moves from 0x9B to 0xBD.
  EXPECT_EQ(aus_437(kodierung::cp850, p, s.size(), &aus), 1);  // α
  EXPECT_EQ(aus, "M\x81ller \xE1 \xC9\xCD ? \xBD");
  aus.clear();
  EXPECT_EQ(aus_437(kodierung::utf8, p, s.size(), &aus), 0);
  EXPECT_EQ(aus, "M\xC3\xBCller \xC3\x9F \xE2\x95\x94\xE2\x95\x90 \xCE\xB1 \xC2\xA2");
  // The zero byte is replaced and counted, and must not end the text: the x behind it still
  // arrives.
  const uint8_t nul[2] = {0, 'x'};
  aus.clear();
  EXPECT_EQ(aus_437(kodierung::utf8, nul, 2, &aus), 1);
  EXPECT_EQ(aus, " x");
}

}  // namespace
