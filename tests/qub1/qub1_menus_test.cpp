// QUB1's selection menu tables against the window texts they are drawn over.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "qub1/qub1_menus.h"
#include "qub1/qub1_windows.h"
#include "screen/windows.h"

namespace {

// One line of a window text: its cell position, its colour and the characters shown there.
struct Zeile {
  int row, col, farbe;
  std::string text;  // code page 437
};

// The few UTF-8 characters of the menu windows in code page 437.
std::string nach_cp437(const std::string& s) {
  static const std::map<std::string, char> tab = {
      {"ä", '\x84'}, {"ö", '\x94'}, {"ü", '\x81'}, {"Ä", '\x8E'}, {"Ö", '\x99'},
      {"Ü", '\x9A'}, {"ß", '\xE1'}, {"►", '\x10'},
  };
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length of the UTF-8 sequence: "ü" begins with C3, so two bytes are
    // taken and become 81 hex, while "►" begins with E2 and takes three. Each character becomes
    // one byte, so the size of the result is its width in cells, which the overlap check relies
    // on.
    const size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    const auto it = tab.find(s.substr(i, n));
    // A character outside the table turns into a question mark, so it shows up as a difference
    // when texts are compared.
    out += n == 1 ? s[i] : it != tab.end() ? it->second : '?';
    i += n;
  }
  return out;
}

// The lines of every text of QUB1's window-text source, by text number.
std::map<int, std::vector<Zeile>> fenstertexte() {
  std::map<int, std::vector<Zeile>> texte;
  std::ifstream in(std::string(KORVANT_SOURCE_DIR) + "/resources/windat1.txt");
  // The number stays in force until the next "text" line, so each "zeile" line is filed under the
  // text last announced. A source file that can't be opened gives an empty map, which the caller
  // checks for.
  int text = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream ls(line);
    std::string wort;
    ls >> wort;
    if (wort == "text") ls >> text;
    if (wort != "zeile") continue;
    Zeile z{};
    ls >> z.row >> z.col >> z.farbe;
    // Taking the first and the last quotation mark keeps any that stand inside the text. With none
    // or just one, the text stays empty.
    const size_t a = line.find('"'), e = line.rfind('"');
    if (a != std::string::npos && e > a) z.text = nach_cp437(line.substr(a + 1, e - a - 1));
    texte[text].push_back(z);
  }
  return texte;
}

// Ties a menu's entry table to its help lines, its window and its window text. anz is the index of
// the last entry, not the count: entries run from 0 to anz and a closing element follows, so tab
// holds anz + 2 elements. The window number is held by pointer and read only when a test uses it,
// after the windows have been declared.
struct Menue {
  const char* name;
  std::span<const u_ch> tab;
  int anz;
  std::span<const char* const> hilfe;
  const int* fenster;
  int wtxt;
};

const Menue menues[] = {
    {"Adressen", ausw1, ausw1_anz, htxt_ausw1, &window30, wtxt30},
    {"Format", ausw4, ausw4_anz, htxt_ausw4, &window34, wtxt34},
    {"Gruppe", ausw3, ausw3_anz, htxt_ausw3, &window38, wtxt38},
    {"drucken", ausw5, ausw5_anz, htxt_ausw5, &window33, wtxt33},
};

// Finds each entry's window line by its exact cell, then requires the same characters and colour
// 0.
TEST(Qub1Menues, EntriesAreTheBlackTextsOfTheirWindow) {
  const auto texte = fenstertexte();
  ASSERT_FALSE(texte.empty());
  for (const Menue& m : menues) {
    ASSERT_EQ(m.tab.size(), static_cast<size_t>(m.anz + 2)) << m.name;
    const auto it = texte.find(m.wtxt);
    ASSERT_NE(it, texte.end()) << m.name;
    for (int i = 0; i <= m.anz; ++i) {
      const u_ch& e = m.tab[size_t(i)];
      bool gefunden = false;
      for (const Zeile& z : it->second)
        if (z.row == e.row && z.col == e.col) {
          gefunden = true;
          EXPECT_EQ(z.text, e.el) << m.name << " entry " << i;
          EXPECT_EQ(z.farbe, 0) << m.name << " entry " << i;
        }
      EXPECT_TRUE(gefunden) << m.name << " entry " << i << " has no window text at its cell";
      // No other line of the window reaches into the entry's row over its text.
      for (const Zeile& z : it->second) {
        // The entry covers columns col to col + lg - 1. With col 10 and lg 8, another text in that
        // row must end before column 10 or start at column 18 or later.
        if (z.row != e.row || z.col == e.col) continue;
        EXPECT_TRUE(z.col + int(z.text.size()) <= e.col || z.col >= e.col + e.lg)
            << m.name << " entry " << i << " overlapped by \"" << z.text << "\"";
      }
    }
  }
}

TEST(Qub1Menues, EntriesLieInsideTheirWindowOnRowsOfTheirOwn) {
  F_Nr = 1;
  qub1_fenster_dekl();
  for (const Menue& m : menues) {
    // Window numbers count from 1, the array from 0.
    const w_struc& w = struct1[*m.fenster - 1];
    std::set<int> zeilen;
    for (int i = 0; i <= m.anz; ++i) {
      const u_ch& e = m.tab[size_t(i)];
      EXPECT_GT(e.row, w.OZeile) << m.name << " entry " << i;
      EXPECT_LT(e.row, w.UZeile) << m.name << " entry " << i;
      EXPECT_GT(e.col, w.LSpalte) << m.name << " entry " << i;
      // The comparisons are strict, so an entry may not touch the window's border cells; col + lg
      // - 1 is its last column.
      EXPECT_LT(e.col + e.lg - 1, w.RSpalte) << m.name << " entry " << i;
      EXPECT_TRUE(zeilen.insert(e.row).second) << m.name << " entry " << i << " shares its row";
    }
  }
}

// Entry i must answer to the digit '1' + i, so entry 2 has key '3'. Hotkeys need to be unique only
// within one menu, as the set starts empty for each.
TEST(Qub1Menues, KeysAndHotkeysAreUniqueAndLowerCase) {
  for (const Menue& m : menues) {
    std::set<int> hotkeys;
    for (int i = 0; i <= m.anz; ++i) {
      const u_ch& e = m.tab[size_t(i)];
      EXPECT_EQ(e.key, '1' + i) << m.name;
      EXPECT_TRUE(hotkeys.insert(e.acode).second) << m.name << " hotkey " << char(e.acode);
      EXPECT_TRUE(e.acode >= 'a' && e.acode <= 'z') << m.name << " entry " << i;
      // The letter drawn green is the hotkey in either case.
      EXPECT_EQ(std::tolower(e.bcode), e.acode) << m.name << " entry " << i;
      // This has to stop the test on a null pointer, because the next line builds a string from
      // it.
      ASSERT_NE(m.hilfe[size_t(i)], nullptr);
      EXPECT_LE(std::string(m.hilfe[size_t(i)]).size(), 78u) << m.name << " help " << i;
    }
    // The element after the last entry carries key 0 as the end mark.
    EXPECT_EQ(m.tab[size_t(m.anz + 1)].key, 0) << m.name;
  }
}

}  // namespace
