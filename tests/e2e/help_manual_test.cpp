// QUB1's help pages ("u", "c") and manual viewer ("h") driven headless, the built help
// files and manual byte by byte, and the generator's refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e_util.h"
#include "platform/cp437.h"

namespace {

namespace fs = std::filesystem;

// Like e2e::run, with files put into the work directory before the program starts
// (--init copies only the data files the directory lacks).
e2e::Run run_with(const std::string& name, const std::string& keys,
                  const std::vector<std::pair<std::string, std::string>>& files) {
  // The old directory is wiped first, so neither the program's files nor the shots of an earlier
  // run can satisfy a check.
  e2e::Run r;
  r.dir = fs::path(KORVANT_TEST_TMP) / "e2e" / name;
  fs::remove_all(r.dir);
  fs::create_directories(r.work());
  // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
  // before the program is started. Binary mode keeps CR LF as given. The files must be in place
  // before --init looks for what is lacking, or the shipped manual would be used.
  for (const auto& [file, bytes] : files) std::ofstream(r.work() / file, std::ios::binary) << bytes;
  std::ofstream(r.dir / "keys.txt") << keys;
  // The paths stand in single quotes because the shell splits the command. Both output streams go
  // to out.log, which the tests print when the exit status is wrong.
  const std::string cmd = std::string(KORVANT_BIN_DIR) + "/korvant-run --work '" + r.work().string() +
                          "' --init --display headless --clock virtual --date 2026-12-22T09:00 --keys '" +
                          (r.dir / "keys.txt").string() + "' --shots '" + r.shots().string() +
                          "' qub1 >'" + (r.dir / "out.log").string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code. A program ended by a signal, or a shell
  // that could not be started, gives -1, which no expected status equals.
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

bool same_png(const e2e::Run& r, const std::string& a, const std::string& b) {
  // Without the test for empty contents, two shots that both read as empty would count as the same
  // picture.
  const std::string pa = e2e::read_file(r.shots() / (a + ".png"));
  return !pa.empty() && pa == e2e::read_file(r.shots() / (b + ".png"));
}

bool row_has(const e2e::Run& r, const std::string& shot, int zl, const std::string& text) {
  return e2e::shot_row(r, shot, zl).find(text) != std::string::npos;
}

std::string utf8(uint8_t c) {
  // The code page's character becomes one to three UTF-8 bytes. Byte 0x9A is U+00DC and gives C3
  // 9C; the line character 0xC4 is U+2500 and gives E2 94 80. Three bytes reach up to U+FFFF,
  // enough for code page 437.
  const uint32_t u = cp437_unicode[c];
  std::string s;
  if (u < 0x80) {
    s += static_cast<char>(u);
  } else if (u < 0x800) {
    s += static_cast<char>(0xC0 | u >> 6);
    s += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | u >> 12);
    s += static_cast<char>(0x80 | (u >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (u & 0x3F));
  }
  return s;
}

// The lines of a CR LF file (code page 437) as the screen's read-back shows them.
std::vector<std::string> zeilen_utf8(const std::string& bytes) {
  // Only a LF completes a line, so text after the last LF is dropped. Trailing blanks go as well,
  // which makes a padded help line comparable with a screen row, where an empty row reads as "".
  std::vector<std::string> out;
  std::string z;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<uint8_t>(bytes[i]);
    if (c == '\r') continue;
    if (c == '\n') {
      while (!z.empty() && z.back() == ' ') z.pop_back();
      out.push_back(z);
      z.clear();
      continue;
    }
    // A cell of one colour reads as a blank: the full block and the no-break space.
    z += c == 219 || c == 255 ? std::string(" ") : utf8(c);
  }
  return out;
}

std::string data_file(const char* name) { return e2e::read_file(fs::path(KORVANT_DATA_DIR) / name); }

// ---- The help pages ----

// Each script starts with "x", which the main menu ignores, so that the first shot
// shows the main menu and not a message of the start-up.
TEST(HelpPages, KeyboardThreePagesCharacterTableTwoAndTheScreenComesBack) {
  // Esc, x, Enter and F1 are mixed on purpose: each turns just one page, and Esc does not leave
  // the help early. After the last page the next key brings back the menu, which the shots
  // "nach_u" and "nach_c" record.
  auto r = e2e::run("help_pages",
                    "x\nshot vorher\nu\nshot u1\nEsc\nshot u2\nx\nshot u3\nEnter\nshot nach_u\n"
                    "c\nshot c1\nEsc\nshot c2\nF1\nshot nach_c\n");
  // 99 is the status expected of scripts that run out of keys while the program is still running;
  // scripts that leave the program through its menu expect 0.
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  struct Seite {
    const char* shot;
    const char* titel;
    const char* nummer;
  };
  const Seite seiten[] = {{"u1", "QUB1  TASTATUR", "Seite 1 von 3"},
                          {"u2", "QUB1  TASTATUR: ADRESSEN", "Seite 2 von 3"},
                          {"u3", "QUB1  TASTATUR: ETIKETT", "Seite 3 von 3"},
                          {"c1", "QUB1  ZEICHENTABELLE", "Seite 1 von 2"},
                          {"c2", "QUB1  ZEICHENTABELLE", "Seite 2 von 2"}};
  for (const Seite& s : seiten) {
    // A page's first line, with title and page number, is on screen row 2. Its 25 lines fill rows
    // 2 to 26, and rows 0 and 28 around it must be blank.
    EXPECT_TRUE(row_has(r, s.shot, 2, s.titel)) << s.shot << ": " << e2e::shot_row(r, s.shot, 2);
    EXPECT_TRUE(row_has(r, s.shot, 2, s.nummer)) << s.shot;
    EXPECT_EQ(e2e::shot_row(r, s.shot, 0), "") << s.shot;
    EXPECT_EQ(e2e::shot_row(r, s.shot, 28), "") << s.shot;
  }
  // What a page shows is the file's page, line for line.
  const std::vector<std::string> hlp = zeilen_utf8(data_file("qub1.hlp"));
  ASSERT_EQ(hlp.size(), 125u);
  for (int k = 0; k < 25; ++k) {
    EXPECT_EQ(e2e::shot_row(r, "u2", 2 + k), hlp[static_cast<size_t>(25 + k)]) << k;
    EXPECT_EQ(e2e::shot_row(r, "c2", 2 + k), hlp[static_cast<size_t>(100 + k)]) << k;
  }
  EXPECT_TRUE(same_png(r, "vorher", "nach_u"));
  EXPECT_TRUE(same_png(r, "vorher", "nach_c"));
}

TEST(HelpPages, HelpFilesAreWholePagesOfFixedLines) {
  struct Datei {
    const char* name;
    int seiten;
  };
  for (const Datei& d : {Datei{"qub1.hlp", 5}, Datei{"qub2.hlp", 2}}) {
    const std::string b = data_file(d.name);
    // A page is 25 lines of 80 bytes, 78 characters and CR LF, hence 2000 bytes. With these fixed
    // sizes a page can be found by its offset alone, so one line of another length would shift
    // everything after it.
    ASSERT_EQ(b.size(), static_cast<size_t>(d.seiten) * 2000) << d.name;
    for (size_t z = 0; z < b.size() / 80; ++z) {
      const std::string zeile = b.substr(80 * z, 80);
      EXPECT_EQ(zeile.substr(78), "\r\n") << d.name << " line " << z;
      // The length 3 is given explicitly because the set contains a NUL, at which a plain C string
      // would end.
      EXPECT_EQ(zeile.substr(0, 78).find_first_of(std::string("\r\n\0", 3)), std::string::npos)
          << d.name << " line " << z;
    }
  }
  // Text 2 of QUB1 starts at byte 6000.
  const std::string q1 = data_file("qub1.hlp");
  EXPECT_NE(q1.substr(0, 78).find("TASTATUR"), std::string::npos);
  // 6000 is three keyboard pages of 2000 bytes each.
  EXPECT_NE(q1.substr(6000, 78).find("ZEICHENTABELLE"), std::string::npos);
  const std::string q2 = data_file("qub2.hlp");
  EXPECT_NE(q2.substr(0, 78).find("ENTWERFEN"), std::string::npos);
  EXPECT_NE(q2.substr(2000, 78).find("AUSF\x9A" "LLEN"), std::string::npos);
}

TEST(HelpPages, CharacterTableShowsEveryCodeAsItsOwnCharacter) {
  const std::string b = data_file("qub1.hlp");
  ASSERT_EQ(b.size(), 10000u);
  // Counts how often each code is found in the table. The loops below leave a row quietly at the
  // first cell that is not an entry, so the check of these counts at the end is what reveals a
  // skipped code.
  std::vector<int> gesehen(256, 0);
  // Page 1 (bytes 6000-7999): codes 32-127 in 8 columns of "nnn c", 9 cells apart.
  // Page 2 (bytes 8000-9999): codes 128-255 in 7 columns of "nnn c hhhh", 11 apart.
  for (int seite = 0; seite < 2; ++seite) {
    for (int z = 0; z < 25; ++z) {
      const std::string zeile = b.substr(static_cast<size_t>(6000 + 2000 * seite + 80 * z), 78);
      const int spalten = seite == 0 ? 8 : 7;
      for (int s = 0; s < spalten; ++s) {
        // Start of the entry's number in the line: column 2 is at 3 + 18 = 21 on the first page
        // and at 1 + 22 = 23 on the second. The character follows at p + 4, the hexadecimal value
        // at p + 6.
        const size_t p = seite == 0 ? static_cast<size_t>(3 + 9 * s) : static_cast<size_t>(1 + 11 * s);
        if (p + 5 > zeile.size()) break;
        const std::string zahl = zeile.substr(p, 3);
        // Titles, blank lines and unused columns end the row here. An all-blank field must not get
        // to std::stoi, which throws when there is no digit; leading blanks, as in " 32", are
        // accepted.
        if (zahl.find_first_not_of(" 0123456789") != std::string::npos || zahl == "   ") break;
        if (zeile[p + 3] != ' ') break;
        const int code = std::stoi(zahl);
        if (code < 32 || code > 255) break;
        // The cast is needed where char is signed: codes from 128 on would otherwise compare as
        // negative numbers.
        EXPECT_EQ(static_cast<uint8_t>(zeile[p + 4]), code) << "code " << code;
        if (seite == 1) {
          // Four digits and the terminating NUL. Code 128, for example, is U+00C7 and must be
          // listed as "00C7".
          char hex[5];
          std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(cp437_unicode[static_cast<size_t>(code)]));
          EXPECT_EQ(zeile.substr(p + 6, 4), hex) << "code " << code;
        }
        ++gesehen[static_cast<size_t>(code)];
      }
    }
  }
  // Exactly one, so a code that is listed twice fails just like one that is missing.
  for (int c = 32; c < 256; ++c) EXPECT_EQ(gesehen[static_cast<size_t>(c)], 1) << "code " << c;
}

// ---- The manual ----

// A manual of 1362 lines, line i "Handbuch-Zeile i" with a tail of varying length.
std::string handbuch() {
  std::string s;
  for (int i = 0; i < 1362; ++i) {
    char z[32];
    std::snprintf(z, sizeof z, "Handbuch-Zeile %04d", i);
    s += z;
    // The tail has 0 to 52 characters after the 19 of the numbered part, so the longest line has
    // 71 and stays within the manual's limit of 80.
    s += std::string(static_cast<size_t>(i % 53), i % 2 ? '-' : '=');
    s += "\r\n";
  }
  return s;
}

int zeilen_nr(const std::string& row) {
  // rfind with position 0 tests only for the prefix. The 15 characters of the prefix and four
  // digits make 19, so "Handbuch-Zeile 0042" gives 42; a shorter or different row gives -1, which
  // matches no expected line.
  if (row.rfind("Handbuch-Zeile ", 0) != 0 || row.size() < 19) return -1;
  return std::stoi(row.substr(15, 4));
}

std::string n_mal(const std::string& taste, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += taste + "\n";
  return s;
}

TEST(Manual, ViewerScrollsAcrossTheReloadAndPutsTheMenuBack) {
  auto r = run_with("manual_view",
                    "x\nshot vorher\nh\nshot h0\n" + n_mal("Down", 225) + "shot h225\nDown\nshot h226\n" +
                        n_mal("Up", 28) + "shot h198\nPgDn\nshot pd\nEsc\nshot nachher\n",
                    {{"handbuch.txt", handbuch()}});
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  struct Fall {
    const char* shot;
    int oben;
  };
  // The top line after each step: 225 times Down gives 225, once more 226, 28 times Up 198. PgDn
  // moves on by 24 to 222, one less than the 25 rows shown, so the last line of the old page
  // becomes the first of the new one.
  for (const Fall& f : {Fall{"h0", 0}, Fall{"h225", 225}, Fall{"h226", 226}, Fall{"h198", 198},
                        Fall{"pd", 222}})
    for (int zl = 1; zl <= 25; ++zl)
      EXPECT_EQ(zeilen_nr(e2e::shot_row(r, f.shot, zl)), f.oben + zl - 1) << f.shot << " row " << zl;
  // The key captions below the text area.
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "h0", 27), 6, 12), "Zeile zurück");
  // Column and width are counted in screen cells, not bytes: the captions with "zurück" have 12
  // cells but 13 bytes.
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "h0", 27), 26, 12), "Zeile weiter");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "h0", 27), 66, 4), "Ende");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "h0", 29), 9, 12), "Seite zurück");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "h0", 29), 32, 12), "Seite weiter");
  for (const char* taste : {"Up", "Down", "Esc", "Pg_Up", "Pg_Down"}) EXPECT_TRUE(e2e::has_run(r, "h0", taste)) << taste;
  EXPECT_EQ(e2e::shot_row(r, "h0", 0), "");
  EXPECT_TRUE(same_png(r, "vorher", "nachher"));
}

TEST(Manual, MissingManualReturnsToTheMenuAtOnce) {
  // A work directory set up as usual, whose manual was removed afterwards.
  auto r = run_with("manual_missing", "", {});
  // This first run has no keys and serves only to let --init fill the work directory.
  ASSERT_EQ(r.status, 99);
  fs::remove(r.work() / "handbuch.txt");
  // Shots of the first run are removed so that those compared below can only come from the second.
  fs::remove_all(r.shots());
  std::ofstream(r.dir / "keys.txt") << "x\nshot vorher\nh\nshot meldung\n";
  // Started without --init, which would copy the removed manual back.
  const std::string cmd = std::string(KORVANT_BIN_DIR) + "/korvant-run --work '" + r.work().string() +
                          "' --display headless --clock virtual --keys '" + (r.dir / "keys.txt").string() +
                          "' --shots '" + r.shots().string() + "' qub1 >'" + (r.dir / "out.log").string() +
                          "' 2>&1";
  const int rc = std::system(cmd.c_str());
  ASSERT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 99);
  EXPECT_TRUE(row_has(r, "meldung", 29, "Datei nicht gefunden")) << e2e::shot_row(r, "meldung", 29);
  // The next key wait is the main menu's again, on the screen it left.
  EXPECT_TRUE(same_png(r, "vorher", "end"));
}

TEST(Manual, BuiltManualIsShownFromItsFirstLine) {
  const std::vector<std::string> zeilen = zeilen_utf8(data_file("handbuch.txt"));
  ASSERT_FALSE(zeilen.empty());
  auto r = e2e::run("manual_built", "h\nshot h0\nEsc\n");
  ASSERT_EQ(r.status, 99);
  // Lines of letters, digits, punctuation and umlauts read back unambiguously.
  const std::string lesbar = "äöüÄÖÜß";
  for (size_t k = 0; k < 25 && k < zeilen.size(); ++k) {
    bool einfach = true;
    for (size_t i = 0; i < zeilen[k].size(); ++i) {
      const auto c = static_cast<unsigned char>(zeilen[k][i]);
      // The accepted letters are all two bytes long in UTF-8, so two bytes are looked up together
      // and the second is then skipped. A line with any other character beyond ASCII is left out
      // of the comparison and does not fail the test.
      if (c >= 0x80 && lesbar.find(zeilen[k].substr(i, 2)) == std::string::npos) einfach = false;
      if (c >= 0x80) ++i;
    }
    if (einfach) {
      // The text area starts at screen row 1, so line k of the file is on row k + 1.
      EXPECT_EQ(e2e::shot_row(r, "h0", static_cast<int>(k) + 1), zeilen[k]) << k;
    }
  }
}

TEST(Manual, BuiltManualHasCrLfLinesOfAtMost80Characters) {
  const std::string b = data_file("handbuch.txt");
  ASSERT_FALSE(b.empty());
  ASSERT_EQ(b.substr(b.size() - 2), "\r\n");
  size_t start = 0, zeilen = 0;
  while (start < b.size()) {
    const size_t lf = b.find('\n', start);
    ASSERT_NE(lf, std::string::npos);
    // Must stop the test: with a LF right at the start of a line, lf - 1 would lie before the line
    // and the length computed for z would wrap around.
    ASSERT_GT(lf, start) << "line " << zeilen << " has no CR";
    EXPECT_EQ(b[lf - 1], '\r') << "line " << zeilen;
    const std::string z = b.substr(start, lf - 1 - start);
    EXPECT_LE(z.size(), 80u) << "line " << zeilen;
    EXPECT_EQ(z.find_first_of(std::string("\r\t\0", 3)), std::string::npos) << "line " << zeilen;
    ++zeilen;
    start = lf + 1;
  }
  // The same limit as the "text 1362" the generator is called with below.
  EXPECT_LE(zeilen, 1362u);
}

// ---- The generator ----

struct Lauf {
  // Exit status of the generator, or -1 if it did not end normally; its error output; and whether
  // an output file exists afterwards.
  int status;
  std::string fehler;
  bool ausgabe;
};

Lauf mkhlp(const std::string& name, const std::string& args, const std::string& quelle) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / ("mkhlp_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "quelle.txt", std::ios::binary) << quelle;
  // The first word of args goes before the two file names and the rest after them: "hilfe 2 1"
  // becomes mkhlp hilfe 'quelle.txt' 'aus' 2 1. args must contain a blank, otherwise the second
  // substr throws.
  const std::string cmd = std::string(KORVANT_BIN_DIR) + "/mkhlp " + args.substr(0, args.find(' ')) + " '" +
                          (dir / "quelle.txt").string() + "' '" + (dir / "aus").string() + "'" +
                          args.substr(args.find(' ')) + " 2>'" + (dir / "fehler.txt").string() + "'";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, e2e::read_file(dir / "fehler.txt"), fs::exists(dir / "aus")};
}

TEST(HelpGenerator, RefusesBadLinesWithFileAndLine) {
  struct Fall {
    const char* args;
    std::string quelle;
    const char* meldung;
  };
  // One character over each limit: 78 for help lines, 80 for the manual.
  const std::string z79(79, 'x');
  const std::string z81(81, 'x');
  const Fall faelle[] = {
      {"hilfe 1", "@seite 1\nok\n" + z79 + "\n", "quelle.txt:3: line of 79 characters; at most 78"},
      {"hilfe 1", "# Kommentar\n@seite 1\na\tb\n", "quelle.txt:3: tab"},
      {"hilfe 1", "@seite 1\n5 \xE2\x82\xAC\n", "quelle.txt:2: U+20AC is not in code page 437"},
      {"hilfe 1", "@seite 1\n\xE2\x97\x99\n", "quelle.txt:2: the characters of codes 10 and 13"},
      {"hilfe 1", "Text\n@seite 1\n", "quelle.txt:1: text before the first"},
      {"hilfe 1", "@seite 2\n", "quelle.txt:1: text 2 after text 0"},
      {"hilfe 3", "@seite 1\n@seite 1\n", "text 1 has 2 pages; the program expects 3"},
      {"hilfe 1", "@seite 1\n" + n_mal("z", 26), "quelle.txt:27: page of more than 25 lines"},
      {"text 1362", "gut\n" + z81 + "\n", "quelle.txt:2: line of 81 characters; at most 80"},
      {"text 2", "a\nb\nc\n", "quelle.txt:3: more than 2 lines"},
  };
  int i = 0;
  for (const Fall& f : faelle) {
    // Each case has its own directory, so an output file found there comes from that case alone.
    const Lauf l = mkhlp("fehler" + std::to_string(i++), f.args, f.quelle);
    EXPECT_EQ(l.status, 1) << f.meldung;
    EXPECT_NE(l.fehler.find(f.meldung), std::string::npos) << l.fehler;
    // A refused source must leave no output behind, not even a partial file.
    EXPECT_FALSE(l.ausgabe) << f.meldung;
  }
}

TEST(HelpGenerator, PadsLinesAndPagesAndConvertsToCodePage437) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / "mkhlp_gut";
  // Two pages for text 1 and one for text 2, which makes 3 * 2000 = 6000 bytes.
  const Lauf l = mkhlp("gut", "hilfe 2 1", "@seite 1\nGrüße ☺\n@seite 1\n\n@seite 2\n┌─┐\n");
  ASSERT_EQ(l.status, 0) << l.fehler;
  const std::string b = e2e::read_file(dir / "aus");
  ASSERT_EQ(b.size(), 6000u);
  // Seven characters are padded with 71 blanks to 78. The literal is split before the "e", which
  // would otherwise be read as a further hexadecimal digit of \xE1.
  EXPECT_EQ(b.substr(0, 80), "Gr\x81\xE1" "e \x01" + std::string(71, ' ') + "\r\n");
  EXPECT_EQ(b.substr(80, 80), std::string(78, ' ') + "\r\n");
  EXPECT_EQ(b.substr(2000, 80), std::string(78, ' ') + "\r\n");
  // Byte 4000 starts the third page, the only one of text 2.
  EXPECT_EQ(b.substr(4000, 5), "\xDA\xC4\xBF  ");

  // The manual form drops the byte order mark, turns both kinds of line end into CR LF, keeps
  // empty lines and does not pad.
  const Lauf t = mkhlp("text", "text 1362", "\xEF\xBB\xBFKapitel 1\r\n\nTür\n");
  ASSERT_EQ(t.status, 0) << t.fehler;
  EXPECT_EQ(e2e::read_file(fs::path(KORVANT_TEST_TMP) / "e2e" / "mkhlp_text" / "aus"),
            "Kapitel 1\r\n\r\nT\x81r\r\n");
}

}  // namespace
