// The date and time dialogs and the clock window: which entries are accepted, the
// refusal messages, the fields after a refusal, the clock set on leaving, and the
// clock window's redraw after F5 and F6.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/script.h"
#include "screen/cells.h"
#include "utilities/hilfs_konfig.h"
#include "tests/common/key_script.h"
#include "tests/common/screen_text.h"
#include "screen/startup.h"
#include "screen/windows.h"
#include "utilities/clock_dialog.h"

namespace {

namespace fs = std::filesystem;

void start_once() {
  static bool started = false;
  if (started) return;
  started = true;
  test_screen::bildschirm_starten("1995-03-05T14:30");
  VMEM();
  // QUB1's rows and columns of the clock window and of the entry dialog.
  const int uhr = VGR(2, 16, 47, 72, 3, 0);
  hilfs_einrichten({{}, {uhr, 22}, {VGR(6, 17, 25, 67, 6, 0), 36}});
}

// n cells of row zl from column sp in the screen font on background bg: a cell of
// bg only reads as a blank, one that fits no glyph as '?'; trailing blanks dropped.
std::string zeile16(int zl, int sp, int n, int bg) {
  static std::map<std::array<uint8_t, 16>, char> glyphen;
  if (glyphen.empty()) {
    for (int c = 33; c < 127; ++c) {
      std::array<uint8_t, 16> g;
      std::memcpy(g.data(), chset + 16 * c, 16);
      glyphen.emplace(g, static_cast<char>(c));
    }
  }
  std::string s;
  for (int k = 0; k < n; ++k) {
    std::array<uint8_t, 16> g{};
    bool leer = true;
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 8; ++i)
        if (plat_get_pixel(8 * (sp + k) + i, 16 * zl + j) != bg) {
          g[static_cast<size_t>(j)] |= static_cast<uint8_t>(0x80 >> i);
          leer = false;
        }
    const auto it = glyphen.find(g);
    s += leer ? ' ' : it == glyphen.end() ? '?' : it->second;
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// What the entry dialog shows while time passes (its pauses): the message line and
// the three field rows, one entry each time it changes.
struct Anzeige {
  static inline std::vector<std::string> log;
  static void tick() {
    std::string t = zeile16(7, 27, 25, color6);
    for (int zl = 9; zl <= 11; ++zl) t += "|" + zeile16(zl, 27, 25, color6);
    if (log.empty() || log.back() != t) log.push_back(t);
  }
  static int zaehle(const std::string& anfang) {
    int n = 0;
    for (const std::string& s : log) n += s.rfind(anfang, 0) == 0;
    return n;
  }
  static std::string alle() {
    std::string r;
    for (const std::string& s : log) r += "[" + s + "]";
    return r;
  }
};

// A key script for the dialog in a fresh directory, ended by a mark key the test reads
// itself; shots go into the directory. The tick records what the dialog shows.
class Skript : public test_script::Skript {
 public:
  Skript(const std::string& name, const std::string& items)
      : test_script::Skript(fs::path(KORVANT_TEST_TMP) / "utilities" / name, items, {.leeren = true}) {
    Anzeige::log.clear();
    alt_ = plat_tick_install(&Anzeige::tick);
  }
  ~Skript() { plat_tick_install(alt_); }
  Skript(const Skript&) = delete;
  Skript& operator=(const Skript&) = delete;
  // Cell row zl of a shot (the read-back text, one character a cell).
  std::string shot_zeile(const std::string& shot, int zl) const { return row(shot, zl); }

 private:
  PlatTickFn alt_ = nullptr;
};

// Columns first..first+n-1 of a shot line (cells; a line is UTF-8), blank-padded.
std::string zellen(const std::string& line, int first, int n) {
  std::string out;
  int col = 0;
  for (size_t i = 0; i < line.size();) {
    size_t len = 1;
    const auto c = static_cast<unsigned char>(line[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    if (col >= first && col < first + n) out += line.substr(i, len);
    i += len;
    ++col;
  }
  for (; col < first + n; ++col)
    if (col >= first) out += ' ';
  return out;
}

std::string ohne_blanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Typing a field's text; nothing for an empty one.
std::string tippe(const std::string& text) { return text.empty() ? "" : "\"" + text + "\"\n"; }

PlatDateTime jetzt() {
  PlatDateTime dt{};
  plat_get_datetime(&dt);
  return dt;
}

class Uhr : public ::testing::Test {
 protected:
  void SetUp() override {
    start_once();
    PlatKeyRing* r = plat_key_ring();
    r->head = r->tail = 30;
    plat_set_fill_style(FILL_SOLID, color15);
    plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    plat_set_date(1995, 3, 5);
    plat_set_time(14, 30, 0, 0);
  }
};

struct DatumFall {
  const char *tag, *monat, *jahr;
  bool gueltig;
  int t, m, j;  // the date read from the fields
};

TEST_F(Uhr, DateDialogAcceptsOnlyDatesOf1990To2050) {
  const DatumFall faelle[] = {
      {"29", "2", "1996", true, 29, 2, 1996},   {"29", "2", "1995", false, 29, 2, 1995},
      {"31", "4", "2000", false, 31, 4, 2000},  {"30", "4", "2000", true, 30, 4, 2000},
      {"1", "1", "1990", true, 1, 1, 1990},     {"31", "12", "2050", true, 31, 12, 2050},
      {"31", "12", "1989", false, 31, 12, 1989}, {"1", "1", "2051", false, 1, 1, 2051},
      {"29", "2", "2000", true, 29, 2, 2000},   {"29", "2", "2048", true, 29, 2, 2048},
      {"29", "2", "2050", false, 29, 2, 2050},  {"0", "3", "1995", false, 0, 3, 1995},
      {"1", "13", "1995", false, 1, 13, 1995},  {"1", "0", "1995", false, 1, 0, 1995},
      // Only the leading digits count; an empty field reads as 0.
      {"7x", "3", "1995", true, 7, 3, 1995},    {"", "3", "1995", false, 0, 3, 1995},
      {"5", "3", "", false, 5, 3, 0},           {"05", "03", "1995", true, 5, 3, 1995},
  };
  for (const DatumFall& f : faelle) {
    const std::string wo = std::string(f.tag) + "." + f.monat + "." + f.jahr;
    act_tag_zahl = 5;
    act_monat_zahl = 3;
    act_jahr_zahl = 1995;
    std::string keys = tippe(f.tag) + "Enter\n" + tippe(f.monat) + "Enter\n" + tippe(f.jahr) + "F5\n";
    // After a refusal the fields are empty and the year field is still the current one.
    if (!f.gueltig) keys += "Up\nUp\n\"2\"\nEnter\n\"3\"\nEnter\n\"1992\"\nF5\n";
    {
      Skript s("datum", keys);
      neu_datum();
      EXPECT_TRUE(Skript::verbraucht()) << wo;
    }
    const int t = f.gueltig ? f.t : 2, m = f.gueltig ? f.m : 3, j = f.gueltig ? f.j : 1992;
    EXPECT_EQ(act_tag_zahl, t) << wo;
    EXPECT_EQ(act_monat_zahl, m) << wo;
    EXPECT_EQ(act_jahr_zahl, j) << wo;
    const PlatDateTime dt = jetzt();
    EXPECT_EQ(dt.day, t) << wo;
    EXPECT_EQ(dt.month, m) << wo;
    EXPECT_EQ(dt.year, j) << wo;
    // First the date last read with the prompt, then for a refusal the message with
    // the entered texts still in the fields.
    ASSERT_FALSE(Anzeige::log.empty()) << wo;
    EXPECT_EQ(Anzeige::log[0], "Neues Datum eingeben|Tag:   5|Monat: 3|Jahr:  1995") << wo;
    EXPECT_EQ(Anzeige::zaehle("Falsches Datum|"), f.gueltig ? 0 : 1) << wo << Anzeige::alle();
    if (!f.gueltig) {
      EXPECT_EQ(Anzeige::log.back(), "Falsches Datum|" + ohne_blanks(std::string("Tag:   ") + f.tag) + "|" +
                                         ohne_blanks(std::string("Monat: ") + f.monat) + "|" +
                                         ohne_blanks(std::string("Jahr:  ") + f.jahr))
          << wo;
    }
  }
}

TEST_F(Uhr, DateDialogIsLeftOnlyWithF5) {
  struct Fall {
    const char* keys;
    int t, m, j;
  };
  const Fall faelle[] = {
      // Enter and Down on the year field stay there.
      {"\"1\"\nEnter\n\"1\"\nEnter\n\"1990\"\nEnter\nEnter\nDown\nBS\nBS\nBS\nBS\n\"2000\"\nF5\n", 1, 1, 2000},
      // Up on the day field stays there.
      {"Up\n\"5\"\nDown\n\"6\"\nDown\n\"1996\"\nF5\n", 5, 6, 1996},
      // F5 on any field takes all three; Esc is no way out.
      {"\"1\"\nDown\n\"2\"\nDown\n\"1993\"\nUp\nUp\nEsc\nBS\n\"9\"\nF5\n", 9, 2, 1993},
      // A full field takes no more characters.
      {"\"123\"\nEnter\n\"045\"\nEnter\n\"199456\"\nF5\n", 12, 4, 1994},
  };
  for (const Fall& f : faelle) {
    {
      Skript s("datum_f5", f.keys);
      neu_datum();
      EXPECT_TRUE(Skript::verbraucht()) << f.keys;
    }
    EXPECT_EQ(act_tag_zahl, f.t) << f.keys;
    EXPECT_EQ(act_monat_zahl, f.m) << f.keys;
    EXPECT_EQ(act_jahr_zahl, f.j) << f.keys;
    EXPECT_EQ(Anzeige::zaehle("Falsches Datum|"), 0) << f.keys;
  }
}

struct ZeitFall {
  const char *stunde, *minute;
  bool gueltig;
  int h, m;
};

TEST_F(Uhr, TimeDialogAcceptsHours0To23AndMinutes0To59) {
  const ZeitFall faelle[] = {
      {"", "", true, 0, 0},       {"0", "0", true, 0, 0},    {"23", "59", true, 23, 59},
      {"24", "0", false, 24, 0},  {"23", "60", false, 23, 60}, {"7x", "5", true, 7, 5},
      {"9", "", true, 9, 0},      {"-1", "5", false, -1, 5},
  };
  for (const ZeitFall& f : faelle) {
    const std::string wo = std::string(f.stunde) + ":" + f.minute;
    plat_set_time(14, 30, 0, 0);
    std::string keys = tippe(f.stunde) + "Enter\n" + tippe(f.minute) + "F5\n";
    if (!f.gueltig) keys += "Up\n\"12\"\nDown\n\"34\"\nF5\n";
    {
      Skript s("zeit", keys);
      neu_uhrzeit();
      EXPECT_TRUE(Skript::verbraucht()) << wo;
    }
    const int h = f.gueltig ? f.h : 12, m = f.gueltig ? f.m : 34;
    EXPECT_EQ(act_stunde, h) << wo;
    EXPECT_EQ(act_minute, m) << wo;
    // The clock is set to the minute with one second.
    const PlatDateTime dt = jetzt();
    EXPECT_EQ(dt.hour, h) << wo;
    EXPECT_EQ(dt.minute, m) << wo;
    EXPECT_EQ(dt.second, 1) << wo;
    EXPECT_EQ(dt.day, 5) << wo;  // the date stays
    ASSERT_FALSE(Anzeige::log.empty()) << wo;
    EXPECT_EQ(Anzeige::log[0], "Neue Uhrzeit eingeben|Stunde: 14|Minute: 30|") << wo;
    EXPECT_EQ(Anzeige::zaehle("Falsche Uhrzeit|"), f.gueltig ? 0 : 1) << wo << Anzeige::alle();
  }
}

TEST_F(Uhr, ClockWindowRedrawsTimeAndDateAfterF5AndF6) {
  plat_set_date(1995, 12, 28);  // a Thursday
  plat_set_time(14, 30, 0, 0);
  const std::vector<uint8_t> vorher(plat_framebuffer(), plat_framebuffer() + SCREEN_W * SCREEN_H);
  Skript s("uhr",
           "shot a\nx\nEnter\nF5\n\"9\"\nEnter\n\"5\"\nF5\nshot b\n"
           "F6\n\"5\"\nEnter\n\"3\"\nEnter\n\"1995\"\nF5\nshot c\nF1\nEsc");
  lies_uhr_dat();
  EXPECT_TRUE(Skript::verbraucht());
  EXPECT_TRUE(std::memcmp(vorher.data(), plat_framebuffer(), vorher.size()) == 0);

  EXPECT_EQ(zellen(s.shot_zeile("a", 3), 58, 6), "14:30 ");
  EXPECT_EQ(zellen(s.shot_zeile("a", 5), 56, 11), "Donnerstag ");
  EXPECT_EQ(zellen(s.shot_zeile("a", 7), 56, 3), "28 ");
  EXPECT_EQ(zellen(s.shot_zeile("a", 8), 56, 3), "12 ");
  EXPECT_EQ(zellen(s.shot_zeile("a", 9), 56, 5), "1995 ");
  // The new time and date replace the old ones without leftovers.
  EXPECT_EQ(zellen(s.shot_zeile("b", 3), 58, 6), "9:05  ");
  EXPECT_EQ(zellen(s.shot_zeile("c", 3), 58, 6), "9:05  ");
  EXPECT_EQ(zellen(s.shot_zeile("c", 5), 56, 11), "Sonntag    ");
  EXPECT_EQ(zellen(s.shot_zeile("c", 7), 56, 3), "5  ");
  EXPECT_EQ(zellen(s.shot_zeile("c", 8), 56, 3), "3  ");
  EXPECT_EQ(zellen(s.shot_zeile("c", 9), 56, 5), "1995 ");
  const PlatDateTime dt = jetzt();
  EXPECT_EQ(dt.year, 1995);
  EXPECT_EQ(dt.month, 3);
  EXPECT_EQ(dt.day, 5);
  EXPECT_EQ(dt.hour, 9);
  EXPECT_EQ(dt.minute, 5);
}

}  // namespace
