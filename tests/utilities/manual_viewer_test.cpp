// The manual viewer on manuals of its own: moving by line and page across the section
// reloads, the line-length table behind them, long lines, tabs and missing files.
#include <gtest/gtest.h>

#include "tests/common/key_script.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/script.h"
#include "screen/cells.h"
#include "screen/keysort.h"
#include "screen/startup.h"
#include "tests/screen/screen_fixture.h"
#include "utilities/manual_viewer.h"

namespace {

namespace fs = std::filesystem;
using screen_test::ScratchDir;

constexpr int zeilen = 1362;  // lines of a full manual

// Line i of the test manual: its number, then a tail whose length changes from line to
// line, so that a section started at a wrong offset shows wrong numbers.
std::string zeile(int i) {
  std::string nummer = std::to_string(i);
  std::string s = "Zeile " + std::string(nummer.size() < 4 ? 4 - nummer.size() : 0, '0') + nummer;
  if (i % 41 != 0) s += ' ';
  for (int k = 0; k < i % 41; ++k) s += static_cast<char>('a' + k % 26);
  return s;
}

// A manual of n lines with CR LF; lines in `besondere` replace the standard ones.
std::string handbuch(int n, const std::vector<std::pair<int, std::string>>& besondere = {},
                     bool letzte_offen = false) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    std::string z = zeile(i);
    for (const auto& [nr, text] : besondere)
      if (nr == i) z = text;
    s += z;
    if (!(letzte_offen && i == n - 1)) s += "\r\n";
  }
  return s;
}

using test_script::lies;

// The viewer driven by a key script that ends with Esc.
class Skript : public test_script::Skript {
 public:
  Skript(const fs::path& dir, const std::string& items) : test_script::Skript(dir, items + "\nEsc") {}
};

std::string n_mal(const std::string& taste, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += taste + "\n";
  return s;
}

// The shown manual line of a text row ("Zeile 0123 ..."), -1 for anything else.
int zeilen_nr(const std::string& row) {
  if (row.rfind("Zeile ", 0) != 0 || row.size() < 10) return -1;
  return std::atoi(row.substr(6, 4).c_str());
}

class ManualViewer : public screen_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    plat_set_screen_font(chset);
    h_memory();
    static std::vector<uint8_t> sppl(60016);
    static std::vector<uint16_t> eintraege(10001);
    handb_sppl = sppl.data();
    s_eintrnr_v = eintraege.data();
    // What the entry list held before: blanks, as after start-up.
    for (uint16_t& e : eintraege) e = 0x2020;
  }

  // The rows 1 and 25 of a shot show manual lines oben and unten.
  static void zeigt(const Skript& s, const std::string& shot, int oben, int unten) {
    EXPECT_EQ(zeilen_nr(s.row(shot, 1)), oben) << shot << ": " << s.row(shot, 1);
    EXPECT_EQ(zeilen_nr(s.row(shot, 25)), unten) << shot << ": " << s.row(shot, 25);
  }
};

TEST_F(ManualViewer, DownAcrossTheFirstReloadAndUpBackOverLine199) {
  ScratchDir dir("runter");
  std::ofstream(dir.path() / "handbuch.txt", std::ios::binary) << handbuch(zeilen);
  Skript s(dir.path(), "shot start\n" + n_mal("Down", 225) + "shot d225\nDown\nshot d226\n" +
                           n_mal("Up", 27) + "shot u27\nUp\nshot u28\nUp\nshot u29\n");
  view_handbuch();
  EXPECT_TRUE(Skript::verbraucht());
  zeigt(s, "start", 0, 24);
  zeigt(s, "d225", 225, 249);
  zeigt(s, "d226", 226, 250);
  for (int zl = 1; zl <= 25; ++zl) EXPECT_EQ(zeilen_nr(s.row("d226", zl)), 225 + zl) << zl;
  zeigt(s, "u27", 199, 223);
  zeigt(s, "u28", 198, 222);
  zeigt(s, "u29", 197, 221);
  // Every row of the text area ends exactly as its line, nothing left of older rows.
  for (int zl = 1; zl <= 25; ++zl) {
    EXPECT_EQ(s.row("u29", zl), zeile(196 + zl)) << zl;
  }
}

TEST_F(ManualViewer, ScrolledScreenEqualsTheFreshlyDrawnOne) {
  ScratchDir dir("bild");
  std::ofstream(dir.path() / "handbuch.txt", std::ios::binary) << handbuch(zeilen);
  // 24 Downs and one Page Down both end with lines 24-48; one by image copies and a
  // drawn row, the other drawn afresh.
  Skript s(dir.path(), n_mal("Down", 24) + "shot zeilen\n" + n_mal("Up", 24) + "PgDn\nshot seite\n");
  view_handbuch();
  EXPECT_TRUE(Skript::verbraucht());
  zeigt(s, "zeilen", 24, 48);
  zeigt(s, "seite", 24, 48);
  EXPECT_EQ(s.png("zeilen"), s.png("seite"));
}

TEST_F(ManualViewer, PagesOverlapByOneLineAndStopAtTheLastPage) {
  ScratchDir dir("seiten");
  std::ofstream(dir.path() / "handbuch.txt", std::ios::binary) << handbuch(zeilen);
  Skript s(dir.path(), "PgDn\nshot pd1\nPgUp\nshot pu1\nPgUp\nshot pu2\n" + n_mal("PgDn", 60) +
                           "shot letzte\nDown\nshot down\nPgDn\nshot pgdn\n" + n_mal("PgDn", 12) +
                           "PgUp\nshot zurueck\n");
  view_handbuch();
  EXPECT_TRUE(Skript::verbraucht());
  zeigt(s, "pd1", 24, 48);
  zeigt(s, "pu1", 0, 24);
  zeigt(s, "pu2", 0, 24);
  zeigt(s, "letzte", 1337, 1361);
  EXPECT_EQ(s.png("down"), s.png("letzte"));
  EXPECT_EQ(s.png("pgdn"), s.png("letzte"));
  // Page Up from the last page: 25 lines back within the last section.
  zeigt(s, "zurueck", 1312, 1336);
}

TEST_F(ManualViewer, PageMovesAcrossReloadsKeepTheirLine) {
  ScratchDir dir("nachladen");
  std::ofstream(dir.path() / "handbuch.txt", std::ios::binary) << handbuch(zeilen);
  // Nine Page Downs reach the first section's last lines; the tenth reloads and puts
  // the old bottom line on top. Page Up back across the start of that section puts
  // the old top line at the bottom.
  Skript s(dir.path(), n_mal("PgDn", 9) + "shot p9\nPgDn\nshot p10\n" + n_mal("Up", 40) +
                           "shot oben\nPgUp\nshot zurueck\n");
  view_handbuch();
  EXPECT_TRUE(Skript::verbraucht());
  zeigt(s, "p9", 216, 240);
  zeigt(s, "p10", 240, 264);
  zeigt(s, "oben", 200, 224);
  zeigt(s, "zurueck", 176, 200);
}

TEST_F(ManualViewer, CapitalLettersWithTheKeysCodesActAsTheKeys) {
  ScratchDir dir("buchstaben");
  std::ofstream(dir.path() / "handbuch.txt", std::ios::binary) << handbuch(zeilen);
  Skript s(dir.path(), "P\nshot P\nQ\nshot Q\nH\nshot H\nI\nshot I\np\nq\nh\ni\nshot klein\n");
  view_handbuch();
  EXPECT_TRUE(Skript::verbraucht());
  zeigt(s, "P", 1, 25);    // like Down
  zeigt(s, "Q", 25, 49);   // like Page Down
  zeigt(s, "H", 24, 48);   // like Up
  zeigt(s, "I", 0, 24);    // like Page Up
  EXPECT_EQ(s.png("klein"), s.png("I"));
}

TEST_F(ManualViewer, LongLinesAreCutAndStillCountedTabsShowTheirGlyph) {
  ScratchDir dir("lang");
  std::string lang = "Zeile 0150 ";
  while (lang.size() < 79) lang += static_cast<char>('A' + lang.size() % 26);
  lang += '!';                     // the 80th character, the last one shown
  lang += std::string(40, 'X');    // characters 81-120
  std::string voll = "Zeile 0160 ";
  while (voll.size() < 80) voll += '#';
  const std::string mit_tab = "Zeile 0170\tTab";
  std::ofstream(dir.path() / "handbuch.txt", std::ios::binary)
      << handbuch(zeilen, {{150, lang}, {160, voll}, {170, mit_tab}});
  Skript s(dir.path(), n_mal("Down", 150) + "shot lang\n" + n_mal("Down", 76) + "shot nach\n" +
                           n_mal("Up", 30) + "shot zurueck\n");
  view_handbuch();
  EXPECT_TRUE(Skript::verbraucht());
  EXPECT_EQ(s.row("lang", 1), lang.substr(0, 80));
  EXPECT_EQ(s.row("lang", 11), voll);
  EXPECT_EQ(s.row("lang", 21), "Zeile 0170\xE2\x97\x8BTab");  // glyph 9 reads as ○
  // The long line's 122 bytes are part of the offset of the section from line 199.
  zeigt(s, "nach", 226, 250);
  zeigt(s, "zurueck", 196, 220);
}

TEST_F(ManualViewer, AShortManualShowsBlankLinesBeyondItsEnd) {
  ScratchDir dir("kurz");
  // 100 lines, the last without its line end; the entry list held zeros before.
  std::ofstream(dir.path() / "handbuch.txt", std::ios::binary) << handbuch(100, {}, true);
  std::memset(s_eintrnr_v, 0, 10001 * sizeof(uint16_t));
  Skript s(dir.path(), n_mal("Down", 80) + "shot ende\n" + n_mal("Down", 146) + n_mal("Up", 27) +
                           "shot weiter\n");
  view_handbuch();
  EXPECT_TRUE(Skript::verbraucht());
  EXPECT_EQ(zeilen_nr(s.row("ende", 20)), 99);
  EXPECT_EQ(s.row("ende", 21), "");
  // Lines 199-223: the section behind the end of the file is empty, never a piece of it.
  for (int zl = 1; zl <= 25; ++zl) EXPECT_EQ(s.row("weiter", zl), "") << zl;
}

TEST_F(ManualViewer, MissingManualShowsItsMessageAndPutsTheScreenBack) {
  ScratchDir dir("fehlt");
  screen_test::paint_pattern();
  const std::vector<uint8_t> vorher = screen_test::snap();
  {
    // The viewer reads no key: the Esc of the script is left for the test.
    const fs::path p = dir.path() / "keys.txt";
    std::ofstream(p) << "shot meldung\nEsc\n";
    setenv("KORVANT_KEYS", p.c_str(), 1);
    setenv("KORVANT_SHOTS", (dir.path() / "shots").c_str(), 1);
    plat_script_init();
    view_handbuch();
    EXPECT_EQ(plat_key_wait() & 0xFF, 27);
    unsetenv("KORVANT_KEYS");
    unsetenv("KORVANT_SHOTS");
    plat_script_init();
  }
  EXPECT_EQ(screen_test::snap(), vorher);
  const std::string meldung = lies(dir.path() / "shots" / "meldung.txt");
  EXPECT_NE(meldung.find("Datei nicht gefunden"), std::string::npos);
}

TEST_F(ManualViewer, LoadingRecordsEveryLineLengthWithItsLineEnd) {
  ScratchDir dir("laengen");
  std::ofstream(dir.path() / "handbuch.txt", std::ios::binary)
      << "ab\r\n\r\n" + std::string(100, 'x') + "\r\nz\r\n";
  abschn_str_zeile_min = 0;
  abschn_str_zeile_max = abschn_str_zln - 1;
  ASSERT_EQ(load_handb_txt(), 1);
  EXPECT_EQ(s_eintrnr_v[0], 4);
  EXPECT_EQ(s_eintrnr_v[1], 2);
  EXPECT_EQ(s_eintrnr_v[2], 102);
  EXPECT_EQ(s_eintrnr_v[3], 3);
  EXPECT_EQ(s_eintrnr_v[4], 0);  // beyond the end
  EXPECT_EQ(std::string(reinterpret_cast<char*>(handb_sppl), 80), "ab" + std::string(78, ' '));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(handb_sppl) + 80, 80), std::string(80, ' '));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(handb_sppl) + 160, 80), std::string(80, 'x'));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(handb_sppl) + 240, 2), "z ");
  // A later section starts after the lines recorded before it.
  abschn_str_zeile_min = 3;
  ASSERT_EQ(load_handb_txt(), 1);
  EXPECT_EQ(handb_sppl[0], 'z');
  EXPECT_EQ(handb_sppl[1], ' ');
}

}  // namespace
