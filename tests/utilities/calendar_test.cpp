// The month calendar: Easter and its holidays, the day count, the month grid with
// its colours and the holiday list, and paging through the dialog.
#include <gtest/gtest.h>

#include <chrono>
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
#include "utilities/calendar.h"
#include "utilities/clock_dialog.h"

namespace {

namespace fs = std::filesystem;
namespace chr = std::chrono;

// The start of the program once per process: clock, screen, font, windows.
void start_once() {
  static bool started = false;
  if (started) return;
  started = true;
  test_screen::bildschirm_starten("1995-03-05T14:30");
  VMEM();
  // QUB1's rows and columns of the calendar and of the date dialog.
  const int kal = VGR(2, 12, 8, 75, 3, 0);
  hilfs_einrichten({{kal, 2}, {}, {VGR(6, 17, 25, 67, 6, 0), 36}});
}

// Weekday 1 Monday ... 7 Sunday of a date, by the standard library.
int iso_wtag(int j, int m, int t) {
  return static_cast<int>(chr::weekday{chr::sys_days{chr::year{j} / m / t}}.iso_encoding());
}

int tage_des_monats(int j, int m) {
  return static_cast<int>(static_cast<unsigned>((chr::year{j} / m / chr::last).day()));
}

// The 8x8 font's glyphs by their pixel rows; ASCII first, so that a pattern the
// font has twice reads as the plain character.
const std::map<std::vector<uint8_t>, int>& glyphen8() {
  static std::map<std::vector<uint8_t>, int> m;
  if (m.empty()) {
    for (int pass = 0; pass < 2; ++pass)
      for (int c = 1; c < 256; ++c) {
        if ((pass == 0) != (c >= 32 && c < 127)) continue;
        const uint8_t* g = plat_font8x8_glyph(static_cast<uint8_t>(c));
        m.emplace(std::vector<uint8_t>(g, g + 8), c);
      }
  }
  return m;
}

// The glyph at pixel (x, y): pixels unlike bg are its ink. Code 32 for no ink, -1 when
// no glyph fits; farbe is the ink's colour (-1 none, -2 mixed).
struct Glyph8 {
  int code;
  int farbe;
};
Glyph8 glyph8(int x, int y, int bg) {
  std::vector<uint8_t> rows(8, 0);
  int farbe = -1;
  for (int r = 0; r < 8; ++r)
    for (int i = 0; i < 8; ++i) {
      const int p = plat_get_pixel(x + i, y + r);
      if (p == bg) continue;
      rows[static_cast<size_t>(r)] |= static_cast<uint8_t>(0x80 >> i);
      farbe = farbe == -1 || farbe == p ? p : -2;
    }
  if (farbe == -1) return {32, -1};
  const auto it = glyphen8().find(rows);
  return {it == glyphen8().end() ? -1 : it->second, farbe};
}

// n glyphs from pixel (x, y) on bg: unknown ones read '?', trailing blanks dropped.
std::string text8(int x, int y, int n, int bg) {
  std::string s;
  for (int k = 0; k < n; ++k) {
    const int c = glyph8(x + 8 * k, y, bg).code;
    s += c < 0 ? '?' : static_cast<char>(c);
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The colour of a day number's ink in the grid (-1 none, -2 mixed).
int tag_farbe(int sp8, int zl8) {
  const int a = glyph8(8 * sp8, 8 * zl8, color3).farbe;
  const int b = glyph8(8 * sp8 + 8, 8 * zl8, color3).farbe;
  if (a == -1) return b;
  if (b == -1 || b == a) return a;
  return -2;
}

void kal_flaeche() {
  plat_set_fill_style(FILL_SOLID, color3);
  plat_bar(64, 32, 607, 207);
}

// Draws month m of year j as the dialog does after paging to it.
void zeige_monat(int j, int m) {
  kal_jahr = j;
  neue_daten();
  m_anf_tag = iso_wtag(j, m, 1);
  write_m_kal(m);
}

// The holiday table as it stands, put back at the end of a test that changes it.
class TabelleSichern {
 public:
  TabelleSichern() { std::memcpy(alt_, f_tage1, sizeof alt_); }
  ~TabelleSichern() { std::memcpy(f_tage1, alt_, sizeof alt_); }
  TabelleSichern(const TabelleSichern&) = delete;
  TabelleSichern& operator=(const TabelleSichern&) = delete;

 private:
  f_eing alt_[f_tage_anz];
};

class Kalender : public ::testing::Test {
 protected:
  void SetUp() override {
    start_once();
    PlatKeyRing* r = plat_key_ring();
    r->head = r->tail = 30;
    plat_set_fill_style(FILL_SOLID, color15);
    plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    kal_flaeche();
  }
};

// ---- Easter and the holidays that depend on it ----

struct Datum {
  int tag, monat;
};
struct OsterFall {
  int jahr;
  Datum karfreitag, ostern, ostermontag, himmelfahrt, pfingsten, pfingstmontag, fronleichnam;
};

TEST_F(Kalender, EasterHolidaysOfTheYearsOfTheTable) {
  const OsterFall faelle[] = {
      {1990, {13, 4}, {15, 4}, {16, 4}, {24, 5}, {3, 6}, {4, 6}, {14, 6}},
      {2000, {21, 4}, {23, 4}, {24, 4}, {1, 6}, {11, 6}, {12, 6}, {22, 6}},
      {2008, {21, 3}, {23, 3}, {24, 3}, {1, 5}, {11, 5}, {12, 5}, {22, 5}},
      {2038, {23, 4}, {25, 4}, {26, 4}, {3, 6}, {13, 6}, {14, 6}, {24, 6}},
      // The formula's second exception: April 25 becomes April 18.
      {2049, {16, 4}, {18, 4}, {19, 4}, {27, 5}, {6, 6}, {7, 6}, {17, 6}},
      // Good Friday in March before an Easter on 2 April.
      {2051, {31, 3}, {2, 4}, {3, 4}, {11, 5}, {21, 5}, {22, 5}, {1, 6}},
      // The first exception: April 26 becomes April 19.
      {1981, {17, 4}, {19, 4}, {20, 4}, {28, 5}, {7, 6}, {8, 6}, {18, 6}},
      // Beyond 1900-2099, where the formula needs the century's M and N.
      {1899, {31, 3}, {2, 4}, {3, 4}, {11, 5}, {21, 5}, {22, 5}, {1, 6}},
      {2100, {26, 3}, {28, 3}, {29, 3}, {6, 5}, {16, 5}, {17, 5}, {27, 5}},
      {2101, {15, 4}, {17, 4}, {18, 4}, {26, 5}, {5, 6}, {6, 6}, {16, 6}},
  };
  for (const OsterFall& f : faelle) {
    kal_jahr = f.jahr;
    neue_daten();
    const Datum soll[] = {f.karfreitag, f.ostern, f.ostermontag, f.himmelfahrt,
                          f.pfingsten, f.pfingstmontag, f.fronleichnam};
    const int zeilen[] = {1, 2, 3, 5, 6, 7, 8};
    for (int k = 0; k < 7; ++k) {
      const f_eing& e = f_tage1[zeilen[k]];
      EXPECT_EQ(e.tag, soll[k].tag) << f.jahr << " " << e.f_name;
      EXPECT_EQ(e.monat, soll[k].monat) << f.jahr << " " << e.f_name;
    }
  }
}

// Easter Sunday by the anonymous Gregorian algorithm, an independent method.
chr::sys_days ostern_meeus(int y) {
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int monat = (h + l - 7 * m + 114) / 31, tag = (h + l - 7 * m + 114) % 31 + 1;
  return chr::sys_days{chr::year{y} / monat / tag};
}

// Every Gregorian year from 1583 on, as far as the calendar could be paged.
TEST_F(Kalender, EasterAgreesWithAnIndependentMethodInEveryGregorianYear) {
  const int zeilen[] = {1, 2, 3, 5, 6, 7, 8};
  const int abstand[] = {-2, 0, 1, 39, 49, 50, 60};
  for (int j = 1583; j <= 9999; ++j) {
    kal_jahr = j;
    neue_daten();
    const chr::sys_days ostern = ostern_meeus(j);
    for (int k = 0; k < 7; ++k) {
      const chr::year_month_day soll{ostern + chr::days{abstand[k]}};
      const f_eing& e = f_tage1[zeilen[k]];
      ASSERT_EQ(e.tag, static_cast<int>(static_cast<unsigned>(soll.day()))) << j << " " << e.f_name;
      ASSERT_EQ(e.monat, static_cast<int>(static_cast<unsigned>(soll.month()))) << j << " " << e.f_name;
    }
  }
  // The fixed rows are untouched, the terminator stays.
  EXPECT_EQ(f_tage1[0].tag, 1);
  EXPECT_EQ(f_tage1[0].monat, 1);
  EXPECT_EQ(f_tage1[9].tag, 3);
  EXPECT_EQ(f_tage1[9].monat, 10);
  EXPECT_EQ(f_tage1[14].tag, -1);
  EXPECT_EQ(f_tage1[14].monat, -1);
}

// ---- February and the day count ----

TEST_F(Kalender, FebruaryFollowsTheGregorianLeapRule) {
  const std::pair<int, int> faelle[] = {{2000, 29}, {1996, 29}, {1988, 29}, {2048, 29},
                                        {1990, 28}, {1995, 28}, {2001, 28}, {2050, 28},
                                        // Century years are leap years only when divisible by 400.
                                        {1900, 28}, {2100, 28}, {1700, 28}, {1600, 29}, {2400, 29}};
  for (const auto& [jahr, tage] : faelle) {
    kal_jahr = jahr;
    neue_daten();
    EXPECT_EQ(tag_monat[2], tage) << jahr;
  }
  // From 1901 to 2099 every fourth year, counted from 1988, stays a leap year.
  for (int jahr = 1901; jahr <= 2099; ++jahr) {
    kal_jahr = jahr;
    neue_daten();
    ASSERT_EQ(tag_monat[2], (jahr - 1988) % 4 == 0 ? 29 : 28) << jahr;
  }
}

TEST_F(Kalender, DayCountMatchesTheGregorianCalendar) {
  const chr::sys_days tag1{chr::year{1} / 1 / 1};
  jahrtag(1, 1, 1);
  EXPECT_EQ(gesamt_tage, 1);  // a Monday
  EXPECT_EQ(tage_bis_jahr, 0);
  for (int j = 1899; j <= 2101; ++j) {
    kal_jahr = j;
    neue_daten();
    for (int m = 1; m <= 12; ++m)
      for (int t = 1; t <= tage_des_monats(j, m); ++t) {
        jahrtag(j, m, t);
        const chr::sys_days d{chr::year{j} / m / t};
        ASSERT_EQ(gesamt_tage, (d - tag1).count() + 1) << j << "-" << m << "-" << t;
        ASSERT_EQ(tage_im_jahr, (d - chr::sys_days{chr::year{j} / 1 / 1}).count() + 1);
        int wtag = static_cast<int>(gesamt_tage % 7);
        if (wtag == 0) wtag = 7;
        ASSERT_EQ(wtag, iso_wtag(j, m, t)) << j << "-" << m << "-" << t;
      }
  }
}

// ---- One month on the screen ----

struct MonatsFall {
  int jahr, monat;
  std::vector<int> feiertage;      // the days shown as holidays
  std::vector<std::string> liste;  // the rows of the holiday list
};

// Every day stands in its weekday's column and its week's row, in white on Sundays
// and holidays except 24 and 31 December; the other cells are empty.
void pruefe_gitter(const MonatsFall& f) {
  const std::string wo = std::to_string(f.jahr) + "-" + std::to_string(f.monat);
  const int erster = iso_wtag(f.jahr, f.monat, 1);
  const int tage = tage_des_monats(f.jahr, f.monat);
  std::vector<std::string> zellen(42);
  std::vector<int> farben(42, -1);
  for (int t = 1; t <= tage; ++t) {
    const size_t i = static_cast<size_t>(erster - 1 + t - 1);
    zellen[i] = std::to_string(t);
    bool weiss = i % 7 == 6;
    for (int h : f.feiertage) weiss = weiss || h == t;
    if (f.monat == 12 && (t == 24 || t == 31)) weiss = false;
    farben[i] = weiss ? color15 : color0;
  }
  for (size_t i = 0; i < 42; ++i) {
    const int sp = 21 + 3 * static_cast<int>(i % 7), zl = 7 + 2 * static_cast<int>(i / 7);
    EXPECT_EQ(text8(8 * sp, 8 * zl, 2, color3), zellen[i]) << wo << " cell " << i;
    EXPECT_EQ(tag_farbe(sp, zl), farben[i]) << wo << " cell " << i;
  }
  EXPECT_EQ(text8(72, 48, 10, color3), monat_name[f.monat]) << wo;
  EXPECT_EQ(m_end_tag, iso_wtag(f.jahr, f.monat, tage) % 7) << wo;
  for (int r = 0; r < 3; ++r) {
    const std::string soll = r < static_cast<int>(f.liste.size()) ? f.liste[static_cast<size_t>(r)] : "";
    EXPECT_EQ(text8(80, 160 + 8 * r, 63, color3), soll) << wo << " list row " << r;
    if (!soll.empty()) {
      EXPECT_EQ(glyph8(80, 160 + 8 * r, color3).farbe, color0) << wo;
    }
  }
}

TEST_F(Kalender, MonthGridColoursAndHolidayList) {
  const MonatsFall faelle[] = {
      // 1 January 1995 is a Sunday: day 1 in the last column of the first row.
      {1995, 1, {1}, {"1. Neujahr"}},
      // October 1995 needs all six rows.
      {1995, 10, {3}, {"3. Tag der Einheit"}},
      {2000, 2, {}, {}},
      {1990, 2, {}, {}},
      {1990, 4, {13, 15, 16}, {"13. Karfreitag  15. Ostersonntag  16. Ostermontag"}},
      // Ascension Day on May Day: two entries of day 1, in table order.
      {2008, 5, {1, 11, 12, 22},
       {"1. Maifeiertag  1. Himmelfahrt  11. Pfingstsonntag", "12. Pfingstmontag  22. Fronleichnam"}},
      {2008, 3, {21, 23, 24}, {"21. Karfreitag  23. Ostersonntag  24. Ostermontag"}},
      // 24 and 31 December 2006 are Sundays and yet stay black.
      {2006, 12, {24, 25, 26, 31},
       {"24. Heiligabend  25. 1.Weihnachtstag  26. 2.Weihnachtstag", "31. Silvester"}},
      {2008, 12, {24, 25, 26, 31},
       {"24. Heiligabend  25. 1.Weihnachtstag  26. 2.Weihnachtstag", "31. Silvester"}},
      {1989, 12, {24, 25, 26, 31},
       {"24. Heiligabend  25. 1.Weihnachtstag  26. 2.Weihnachtstag", "31. Silvester"}},
      {2049, 4, {16, 18, 19}, {"16. Karfreitag  18. Ostersonntag  19. Ostermontag"}},
      {2049, 5, {1, 27}, {"1. Maifeiertag  27. Himmelfahrt"}},
      {2049, 6, {6, 7, 17}, {"6. Pfingstsonntag  7. Pfingstmontag  17. Fronleichnam"}},
      {2051, 3, {31}, {"31. Karfreitag"}},
      {2051, 4, {2, 3}, {"2. Ostersonntag  3. Ostermontag"}},
      {2051, 1, {1}, {"1. Neujahr"}},
      // February and March around the century years: 28 days in 1900 and 2100.
      {1900, 2, {}, {}},
      {1900, 3, {}, {}},
      {2000, 3, {}, {}},
      {2100, 2, {}, {}},
      {2100, 3, {26, 28, 29}, {"26. Karfreitag  28. Ostersonntag  29. Ostermontag"}},
      {2100, 12, {24, 25, 26, 31},
       {"24. Heiligabend  25. 1.Weihnachtstag  26. 2.Weihnachtstag", "31. Silvester"}},
      {2101, 1, {1}, {"1. Neujahr"}},
      {2101, 4, {15, 17, 18}, {"15. Karfreitag  17. Ostersonntag  18. Ostermontag"}},
      {1899, 3, {31}, {"31. Karfreitag"}},
      {1899, 4, {2, 3}, {"2. Ostersonntag  3. Ostermontag"}},
  };
  for (const MonatsFall& f : faelle) {
    // A full month drawn before: everything of it must be erased.
    zeige_monat(2006, 12);
    zeige_monat(f.jahr, f.monat);
    pruefe_gitter(f);
  }
}

TEST_F(Kalender, MonthNameIsErasedBeforeTheNextOne) {
  zeige_monat(1995, 9);
  EXPECT_EQ(text8(72, 48, 10, color3), "SEPTEMPER");
  zeige_monat(1995, 3);
  EXPECT_EQ(text8(72, 48, 10, color3), "M\x8E" "RZ");
  // Nothing outside the day cells, the name and the list is touched.
  EXPECT_EQ(plat_get_pixel(64, 32), color3);
  EXPECT_EQ(text8(72, 56, 4, color3), "");
}

TEST_F(Kalender, HolidayListWrapsWhenTheNextEntryStartsBeyondColumn51) {
  TabelleSichern sichern;
  // "24. " + 15 characters and "25. " + 14: the third entry starts at column 51.
  std::strcpy(f_tage1[10].f_name, "AAAAAAAAAAAAAAA");
  std::strcpy(f_tage1[11].f_name, "BBBBBBBBBBBBBB");
  zeige_monat(2008, 12);
  EXPECT_EQ(text8(80, 160, 63, color3), "24. AAAAAAAAAAAAAAA  25. BBBBBBBBBBBBBB  26. 2.Weihnachtstag");
  EXPECT_EQ(text8(80, 168, 63, color3), "31. Silvester");
  // One character more: it would start at column 52 and goes to the next row.
  std::strcpy(f_tage1[11].f_name, "BBBBBBBBBBBBBBB");
  zeige_monat(2008, 12);
  EXPECT_EQ(text8(80, 160, 63, color3), "24. AAAAAAAAAAAAAAA  25. BBBBBBBBBBBBBBB");
  EXPECT_EQ(text8(80, 168, 63, color3), "26. 2.Weihnachtstag  31. Silvester");
}

TEST_F(Kalender, RecordWithoutFlagIsNeitherMarkedNorListed) {
  TabelleSichern sichern;
  f_tage1[11].flag = 0;  // 25 December 2008, a Thursday
  zeige_monat(2008, 12);
  EXPECT_EQ(tag_farbe(21 + 3 * 3, 7 + 2 * 3), color0);
  EXPECT_EQ(text8(80, 160, 63, color3), "24. Heiligabend  26. 2.Weihnachtstag  31. Silvester");
}

// ---- The dialog ----

// A key script for the dialog in a fresh directory, ended by a mark key the test reads
// itself; shots go into the directory.
struct Skript : test_script::Skript {
  Skript(const fs::path& dir, const std::string& items) : test_script::Skript(dir, items, {.leeren = true}) {}
};

std::string lies(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The 8x8 text at pixel (x, y) of a shot, read back from its pixels.
std::string shot_run(const fs::path& txt, int y, int x) {
  std::istringstream in(lies(txt));
  const std::string kopf = std::to_string(y) + " " + std::to_string(x) + " ";
  for (std::string l; std::getline(in, l);)
    if (l.rfind(kopf, 0) == 0) return l.substr(kopf.size());
  return "";
}

// The month names as the read-back of a shot spells them (UTF-8).
constexpr const char* namen_utf8[13] = {"",       "JANUAR",    "FEBRUAR", "MÄRZ",     "APRIL",
                                        "MAI",    "JUNI",      "JULI",    "AUGUST",   "SEPTEMPER",
                                        "OKTOBER", "NOVEMBER", "DEZEMBER"};

std::string wiederhole(const std::string& taste, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += taste + "\n";
  return s;
}

struct BlaetterFall {
  int jahr, monat;  // today's date
  const char* taste;
  int n;
  int ziel_jahr, ziel_monat;
};

TEST_F(Kalender, PagingKeepsTheWeekdaysAcrossMonthsAndYears) {
  const BlaetterFall faelle[] = {
      {1990, 1, "PgUp", 1, 1989, 12}, {2050, 12, "PgDn", 1, 2051, 1},
      {1995, 3, "PgDn", 25, 1997, 4}, {1995, 3, "PgUp", 25, 1993, 2},
      {2000, 3, "PgUp", 1, 2000, 2},  {2000, 2, "PgDn", 13, 2001, 3},
      {2040, 6, "PgDn", 100, 2048, 10}, {2048, 10, "PgUp", 100, 2040, 6},
      // Across the century years that are no leap years.
      {2050, 12, "PgDn", 603, 2101, 3}, {2050, 12, "PgDn", 601, 2101, 1},
      {1990, 1, "PgUp", 1080, 1900, 1}, {1990, 1, "PgUp", 1082, 1899, 11},
  };
  for (const BlaetterFall& f : faelle) {
    const std::string wo = std::to_string(f.jahr) + "-" + std::to_string(f.monat) + " " + f.taste +
                           " x" + std::to_string(f.n);
    const fs::path dir = fs::path(KORVANT_TEST_TMP) / "utilities" / "blaettern";
    plat_set_date(f.jahr, f.monat, 15);
    const std::vector<uint8_t> vorher(plat_framebuffer(), plat_framebuffer() + SCREEN_W * SCREEN_H);
    {
      Skript s(dir, wiederhole(f.taste, f.n) + "shot ende\nEsc");
      monat_kal();
      EXPECT_TRUE(Skript::verbraucht()) << wo;
    }
    const fs::path txt = dir / "shots" / "ende.txt";
    EXPECT_EQ(shot_run(txt, 48, 72), namen_utf8[f.ziel_monat]) << wo;
    EXPECT_EQ(shot_run(txt, 56, 72), std::to_string(f.ziel_jahr)) << wo;
    EXPECT_EQ(kal_jahr, f.ziel_jahr) << wo;
    EXPECT_EQ(m_anf_tag, iso_wtag(f.ziel_jahr, f.ziel_monat, 1)) << wo;
    const int letzter = tage_des_monats(f.ziel_jahr, f.ziel_monat);
    EXPECT_EQ(m_end_tag, iso_wtag(f.ziel_jahr, f.ziel_monat, letzter) % 7) << wo;
    EXPECT_EQ(tag_monat[2], tage_des_monats(f.ziel_jahr, 2)) << wo;
    // Esc closes the window: the screen is as before.
    EXPECT_TRUE(std::memcmp(vorher.data(), plat_framebuffer(), vorher.size()) == 0) << wo;
  }
}

TEST_F(Kalender, PageUpFromJanuary1990ComputesTheHolidaysOf1989) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "utilities" / "dez1989";
  plat_set_date(1990, 1, 15);
  {
    Skript s(dir, "PgUp\nEsc");
    monat_kal();
    EXPECT_TRUE(Skript::verbraucht());
  }
  EXPECT_EQ(kal_jahr, 1989);
  EXPECT_EQ(f_tage1[2].tag, 26);  // Easter 1989: 26 March
  EXPECT_EQ(f_tage1[2].monat, 3);
  // The clock is not changed by paging.
  PlatDateTime dt{};
  plat_get_datetime(&dt);
  EXPECT_EQ(dt.year, 1990);
}

}  // namespace
