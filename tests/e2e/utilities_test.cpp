// QUB1's calendar and clock window started from the main menu: the calendar's box,
// grid, colours and holiday list read from the shots' pixels, paging across years,
// the date dialog forced by a system year outside 1990-2050, and the clock window.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "platform/graphics.h"

namespace {

namespace chr = std::chrono;

// Palette indices of the colours the calendar uses.
constexpr int color0 = 0, color3 = 3, color15 = 15;

// A shot's pixels as palette indices of the standard 16-colour palette.
struct Bild {
  // Both sizes stay 0 when lade() fails, so the checks of the width against 640 also report a shot
  // that could not be read.
  int w = 0, h = 0;
  // Row by row from the top left: pixel (x, y) is at y * w + x, and -1 stands for a colour outside
  // the palette.
  std::vector<int> px;
  // Outside the picture the result is -1, which equals no palette index, so a glyph box may hang
  // over the edge without reading beyond px.
  int at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? -1 : px[static_cast<size_t>(y * w + x)]; }
};

// Gives back an empty Bild when the PNG cannot be opened or decoded; the caller has to check w
// before trusting any pixel.
Bild lade(const e2e::Run& r, const std::string& shot) {
  // Entries are 0xRRGGBB, the same packing as c in the loop below, and an entry's position is the
  // palette index stored in px.
  static constexpr std::array<uint32_t, 16> palette = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  Bild b;
  png_image img;
  // libpng's simplified API wants the structure zeroed and its version set before the read begins.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  const std::string pfad = (r.shots() / (shot + ".png")).string();
  if (!png_image_begin_read_from_file(&img, pfad.c_str())) return b;
  // The format has to be set before PNG_IMAGE_SIZE is used, since the buffer size follows from it:
  // three bytes per pixel here, which the 3 * i indexing below relies on.
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
  const bool ok = png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr) != 0;
  png_image_free(&img);
  if (!ok) return b;
  // The sizes are taken over only after a complete decode, so a half-read picture also comes back
  // empty.
  b.w = static_cast<int>(img.width);
  b.h = static_cast<int>(img.height);
  b.px.resize(static_cast<size_t>(b.w * b.h));
  for (size_t i = 0; i < b.px.size(); ++i) {
    const uint32_t c = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    b.px[i] = -1;
    for (size_t k = 0; k < palette.size(); ++k)
      if (palette[k] == c) b.px[i] = static_cast<int>(k);
  }
  return b;
}

// The 8x8 font's glyphs by their pixel rows, ASCII first.
const std::map<std::vector<uint8_t>, int>& glyphen8() {
  // Built on the first call and kept for the rest of the process; the key is the glyph's eight row
  // bytes, the value its character code.
  static std::map<std::vector<uint8_t>, int> m;
  if (m.empty()) {
    for (int pass = 0; pass < 2; ++pass)
      for (int c = 1; c < 256; ++c) {
        // Pass 0 takes codes 32 to 126, pass 1 the others: 65 is entered in pass 0 and skipped in
        // pass 1, 179 the other way round.
        if ((pass == 0) != (c >= 32 && c < 127)) continue;
        const uint8_t* g = plat_font8x8_glyph(static_cast<uint8_t>(c));
        // emplace keeps an entry that is already there, so a shape shared by an ASCII character
        // and another code is read as the ASCII one. This is why the order of the passes matters.
        m.emplace(std::vector<uint8_t>(g, g + 8), c);
      }
  }
  return m;
}

// The 8x8 glyph at pixel (x, y) on bg: its code (32 without ink, -1 when none fits)
// and the ink's colour (-1 none, -2 mixed).
struct Glyph8 {
  int code, farbe;
};
// Whatever differs from bg counts as ink, and the rows must match a font glyph exactly. A wrong bg
// therefore turns the whole box into ink rather than giving a blank.
Glyph8 glyph8(const Bild& b, int x, int y, int bg) {
  std::vector<uint8_t> rows(8, 0);
  int farbe = -1;
  for (int r = 0; r < 8; ++r)
    for (int i = 0; i < 8; ++i) {
      const int p = b.at(x + i, y + r);
      if (p == bg) continue;
      // The leftmost pixel is the top bit: i = 0 sets 0x80, i = 7 sets 0x01, the bit order in
      // which the font's rows are compared.
      rows[static_cast<size_t>(r)] |= static_cast<uint8_t>(0x80 >> i);
      // The first ink pixel sets the colour and equal ones keep it. A second colour gives -2,
      // which no later palette index can equal, so it stays mixed.
      farbe = farbe == -1 || farbe == p ? p : -2;
    }
  // A box without ink is answered before the lookup, so a blank is 32 whatever other codes may
  // have an empty glyph.
  if (farbe == -1) return {32, -1};
  const auto it = glyphen8().find(rows);
  return {it == glyphen8().end() ? -1 : it->second, farbe};
}

// n glyphs of 8x8 text (code page 437) from pixel (x, y) on bg, trailing blanks dropped.
std::string text8(const Bild& b, int x, int y, int n, int bg) {
  std::string s;
  for (int k = 0; k < n; ++k) {
    // An unknown shape becomes '?', so it shows up in the failed comparison instead of shortening
    // the text. Codes above 127 stay single code page 437 bytes, as in the name of March below.
    const int c = glyph8(b, x + 8 * k, y, bg).code;
    s += c < 0 ? '?' : static_cast<char>(c);
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Monday is 1 and Sunday 7, so minus 1 it is the calendar's column: 5 March 1995, a Sunday, gives
// 7 and column 6.
int iso_wtag(int j, int m, int t) {
  return static_cast<int>(chr::weekday{chr::sys_days{chr::year{j} / m / t}}.iso_encoding());
}
// Leap years come from the chrono calendar: February has 29 days in 2000 and 28 in 1990.
int tage_des_monats(int j, int m) {
  return static_cast<int>(static_cast<unsigned>((chr::year{j} / m / chr::last).day()));
}

// Index 0 is unused so that the month number is the index. \216 is octal for the code page 437
// byte of the capital A umlaut, since text8() returns bytes of that code page and not UTF-8.
const char* const namen[13] = {"",     "JANUAR", "FEBRUAR", "M\216RZ", "APRIL",   "MAI",     "JUNI",
                               "JULI", "AUGUST", "SEPTEMPER", "OKTOBER", "NOVEMBER", "DEZEMBER"};

struct Monat {
  int jahr, monat;
  std::vector<int> feiertage;      // days shown as holidays
  std::vector<std::string> liste;  // rows of the holiday list
};

// The shown month: name, year, every day in its weekday column and week row in
// black, or white on Sundays and holidays but 24 and 31 December; empty cells
// elsewhere; the holiday list.
void pruefe_monat(const Bild& b, const Monat& f, const std::string& wo) {
  // ASSERT leaves just this function. A shot that failed to load has width 0 and stops here, while
  // a caller looping over months goes on with the next one.
  ASSERT_EQ(b.w, 640) << wo;
  EXPECT_EQ(text8(b, 72, 48, 10, color3), namen[f.monat]) << wo;
  EXPECT_EQ(text8(b, 72, 56, 4, color3), std::to_string(f.jahr)) << wo;
  const int erster = iso_wtag(f.jahr, f.monat, 1);
  // Six weeks of seven days are enough: a 31-day month starting on Sunday ends at index 36. Cells
  // without a day keep the empty text and colour -1, which is what glyph8() gives for a blank.
  std::vector<std::string> zellen(42);
  std::vector<int> farben(42, -1);
  for (int t = 1; t <= tage_des_monats(f.jahr, f.monat); ++t) {
    // March 1995 starts on a Wednesday, so erster is 3: day 1 goes to index 2, day 5 to index 6 in
    // the Sunday column, and day 31 to index 32, column 4 of week row 4.
    const size_t i = static_cast<size_t>(erster - 1 + t - 1);
    zellen[i] = std::to_string(t);
    bool weiss = i % 7 == 6;
    for (int h : f.feiertage) weiss = weiss || h == t;
    // Has to come after the Sunday and holiday tests, because it overrides both: 24 December 2006
    // is a Sunday (index 27, column 6) and is listed as a holiday, yet is expected in black.
    if (f.monat == 12 && (t == 24 || t == 31)) weiss = false;
    farben[i] = weiss ? color15 : color0;
  }
  for (size_t i = 0; i < 42; ++i) {
    // Columns are three characters apart (two digits and a grid line), weeks two rows apart (days
    // and a grid line). Index 32 lies at x = 8 * 33 = 264, y = 8 * 15 = 120.
    const int x = 8 * (21 + 3 * static_cast<int>(i % 7)), y = 8 * (7 + 2 * static_cast<int>(i / 7));
    // Just trailing blanks are dropped, so a one-digit day has to stand in the left half of its
    // cell; a leading blank would fail.
    EXPECT_EQ(text8(b, x, y, 2, color3), zellen[i]) << wo << " cell " << i;
    const Glyph8 a = glyph8(b, x, y, color3), c = glyph8(b, x + 8, y, color3);
    // The two halves give one colour: a blank half takes the other's, two blank halves stay -1,
    // and digits of different colours become -2, which matches no expected value.
    const int farbe = a.farbe == -1 ? c.farbe : (c.farbe == -1 || c.farbe == a.farbe ? a.farbe : -2);
    EXPECT_EQ(farbe, farben[i]) << wo << " cell " << i;
  }
  for (int r = 0; r < 3; ++r) {
    // Rows beyond the expected list must be blank, so text left over from a month shown before is
    // caught too.
    const std::string soll = r < static_cast<int>(f.liste.size()) ? f.liste[static_cast<size_t>(r)] : "";
    EXPECT_EQ(text8(b, 80, 160 + 8 * r, 63, color3), soll) << wo << " list row " << r;
  }
}

std::string datum_opt(int j, int m, int t) {
  char s[48];
  // The fields are padded with zeros, as in "--date 1990-04-10T10:00"; the time is fixed because
  // the calendar checks do not look at it.
  std::snprintf(s, sizeof s, "--date %04d-%02d-%02dT10:00", j, m, t);
  return s;
}

TEST(Kalender, BoxOfBoxDrawingCharactersWithGridKeysAndTexts) {
  auto r = e2e::run("kal_box", "k\nshot k\n", "--date 1995-03-05T14:30");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  auto runs = e2e::shot_runs(r, "k");
  // Compares the whole line of a text run, pixel row, pixel column and text, so a run that is
  // shifted, longer or split does not count.
  auto da = [&](const std::string& run) {
    for (const auto& l : runs)
      if (l == run) return true;
    return false;
  };
  EXPECT_TRUE(da("32 64 ┌───────────┬──┬──┬──┬──┬──┬──┬──┬─────────────────────────────────┐"));
  EXPECT_TRUE(da("40 168 MO│DI│MI│DO│FR│SA│SO"));
  EXPECT_TRUE(da("40 416 TASTATURBELEGUNG"));
  // These six lines lie directly above the week rows, which start at y = 56 and go on in steps of
  // 16 to 136; the bottom border follows at 144.
  for (int y = 48; y <= 128; y += 16) EXPECT_TRUE(da(std::to_string(y) + " 160 ├──┼──┼──┼──┼──┼──┼──┤")) << y;
  EXPECT_TRUE(da("144 160 └──┴──┴──┴──┴──┴──┴──┘"));
  EXPECT_TRUE(da("192 64 └──────────────────────────────────────────────────────────────────┘"));
  EXPECT_TRUE(da("70 362 Pg_Up"));
  EXPECT_TRUE(da("102 362 Pg_Down"));
  EXPECT_TRUE(da("134 362 Esc"));

  // The verticals: both outer ones on every row between the borders, those of the
  // grid on the rows of the heads and the days.
  const Bild b = lade(r, "k");
  ASSERT_EQ(b.w, 640);
  // Character rows 5 to 23 are what lies between the top border at y = 32 (row 4) and the bottom
  // border at y = 192 (row 24).
  for (int zl = 5; zl <= 23; ++zl) {
    for (int ch : {0, 67}) EXPECT_EQ(glyph8(b, 64 + 8 * ch, 8 * zl, color3).code, 179) << zl << " " << ch;
    // Row 5 holds the weekday heads and the odd rows 7 to 17 the six weeks. The even rows between
    // them hold the horizontal lines, whose crossings were compared as runs above.
    const bool tage = zl == 5 || (zl >= 7 && zl <= 17 && zl % 2 == 1);
    for (int ch = 12; ch <= 33; ch += 3) {
      const Glyph8 g = glyph8(b, 64 + 8 * ch, 8 * zl, color3);
      if (tage) {
        EXPECT_EQ(g.code, 179) << zl << " " << ch;
        EXPECT_EQ(g.farbe, color0) << zl << " " << ch;
      }
    }
    // Below the grid only the outer verticals (March 1995 lists no holiday).
    if (zl >= 19) {
      for (int ch = 1; ch <= 66; ++ch) EXPECT_EQ(glyph8(b, 64 + 8 * ch, 8 * zl, color3).code, 32) << zl << " " << ch;
    }
  }
  // The key explanations of the window text beside the buttons.
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "k", 4), 54, 12), "Monat zurück");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "k", 6), 54, 12), "Monat weiter");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "k", 8), 54, 4), "Ende");
  pruefe_monat(b, {1995, 3, {}, {}}, "1995-3");
}

TEST(Kalender, MonthsOfTheTableWithTheirHolidays) {
  // The movable days follow Easter: in 2000 it is 23 April, so Good Friday is the 21st, Ascension
  // 39 days later on 1 June, Whit Sunday after 49 days on the 11th and Corpus Christi after 60 on
  // the 22nd. In May 2008 two holidays share the 1st, so the day appears once in feiertage but
  // twice in the list.
  const Monat faelle[] = {
      {1990, 4, {13, 15, 16}, {"13. Karfreitag  15. Ostersonntag  16. Ostermontag"}},
      {1990, 5, {1, 24}, {"1. Maifeiertag  24. Himmelfahrt"}},
      {2000, 4, {21, 23, 24}, {"21. Karfreitag  23. Ostersonntag  24. Ostermontag"}},
      {2000, 6, {1, 11, 12, 22}, {"1. Himmelfahrt  11. Pfingstsonntag  12. Pfingstmontag", "22. Fronleichnam"}},
      {2008, 3, {21, 23, 24}, {"21. Karfreitag  23. Ostersonntag  24. Ostermontag"}},
      {2008, 5, {1, 11, 12, 22},
       {"1. Maifeiertag  1. Himmelfahrt  11. Pfingstsonntag", "12. Pfingstmontag  22. Fronleichnam"}},
      {2038, 4, {23, 25, 26}, {"23. Karfreitag  25. Ostersonntag  26. Ostermontag"}},
      {2049, 4, {16, 18, 19}, {"16. Karfreitag  18. Ostersonntag  19. Ostermontag"}},
      {2049, 5, {1, 27}, {"1. Maifeiertag  27. Himmelfahrt"}},
      {2049, 6, {6, 7, 17}, {"6. Pfingstsonntag  7. Pfingstmontag  17. Fronleichnam"}},
      {2006, 12, {24, 25, 26, 31}, {"24. Heiligabend  25. 1.Weihnachtstag  26. 2.Weihnachtstag", "31. Silvester"}},
      {2008, 12, {24, 25, 26, 31}, {"24. Heiligabend  25. 1.Weihnachtstag  26. 2.Weihnachtstag", "31. Silvester"}},
      {2000, 2, {}, {}},
      {1990, 2, {}, {}},
      {1995, 1, {1}, {"1. Neujahr"}},
      {1995, 10, {3}, {"3. Tag der Einheit"}},
  };
  for (const Monat& f : faelle) {
    const std::string wo = std::to_string(f.jahr) + "-" + std::to_string(f.monat);
    // The expected months do not depend on the day, so one that exists in each month will do.
    auto r = e2e::run("kal_monat", "k\nshot k\n", datum_opt(f.jahr, f.monat, 10));
    ASSERT_EQ(r.status, 99) << wo << e2e::read_file(r.dir / "out.log");
    pruefe_monat(lade(r, "k"), f, wo);
  }
}

// The year limits apply to the system date at the start; paging may go below 1990, and December
// 1989 has to appear with its holidays and no date dialog.
TEST(Kalender, PageUpFromJanuary1990AndBackAgain) {
  auto r = e2e::run("kal_1989", "shot m\nk\nshot jan\nPgUp\nshot dez\nPgDn\nshot jan2\nEsc\nshot m2\n",
                    "--date 1990-01-15T10:00");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  pruefe_monat(lade(r, "jan"), {1990, 1, {1}, {"1. Neujahr"}}, "1990-1");
  pruefe_monat(lade(r, "dez"),
               {1989, 12, {24, 25, 26, 31},
                {"24. Heiligabend  25. 1.Weihnachtstag  26. 2.Weihnachtstag", "31. Silvester"}},
               "1989-12");
  // Back in January the screen is the one first shown; Esc gives back the menu.
  EXPECT_EQ(e2e::read_file(r.shots() / "jan.png"), e2e::read_file(r.shots() / "jan2.png"));
  // m was taken before the calendar opened, so equal pictures show that closing it restores what
  // it had covered.
  EXPECT_EQ(e2e::read_file(r.shots() / "m.png"), e2e::read_file(r.shots() / "m2.png"));
}

TEST(Kalender, PageDownFromDecember2050Into2051) {
  auto r = e2e::run("kal_2051", "k\nshot dez\nPgDn\nshot jan\nPgDn\nPgDn\nshot mar\nPgDn\nshot apr\n",
                    "--date 2050-12-01T10:00");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  pruefe_monat(lade(r, "dez"),
               {2050, 12, {24, 25, 26, 31},
                {"24. Heiligabend  25. 1.Weihnachtstag  26. 2.Weihnachtstag", "31. Silvester"}},
               "2050-12");
  pruefe_monat(lade(r, "jan"), {2051, 1, {1}, {"1. Neujahr"}}, "2051-1");
  // Easter of 2051 falls across a month boundary: Good Friday belongs to March, Sunday and Monday
  // to April, and each month may list just its own days.
  pruefe_monat(lade(r, "mar"), {2051, 3, {31}, {"31. Karfreitag"}}, "2051-3");
  pruefe_monat(lade(r, "apr"), {2051, 4, {2, 3}, {"2. Ostersonntag  3. Ostermontag"}}, "2051-4");
}

TEST(Kalender, OtherKeysChangeNothing) {
  // PgUp, PgDn and Esc are left out of the script because they do act in the calendar.
  auto r = e2e::run("kal_keys", "k\nshot a\nx\n5\nUp\nDown\nEnter\nHome\nEnd\nF1\nLeft\nTab\nBS\nshot b\n",
                    "--date 2008-05-20T10:00");
  ASSERT_EQ(r.status, 99);
  EXPECT_EQ(e2e::read_file(r.shots() / "a.png"), e2e::read_file(r.shots() / "b.png"));
}

TEST(Kalender, SystemYearOutsideTheRangeForcesTheDateDialog) {
  // The years directly below and above the accepted range 1990-2050.
  for (int jahr : {1989, 2051}) {
    const std::string wo = std::to_string(jahr);
    // 31.12.1989 is a real date and is refused for its year alone. The input is then in the third
    // field, so two Ups lead back to the day. 15.4.1990 is Easter Sunday, which both the holiday
    // list and the weekday in the clock window can confirm.
    auto r = e2e::run("kal_datum",
                      "k\nshot msg\nwait 3\nshot dlg\n"
                      // 31.12.1989 is refused, 15.4.1990 taken.
                      "\"31\"\nEnter\n\"12\"\nEnter\n\"1989\"\nF5\nshot falsch\n"
                      "Up\nUp\n\"15\"\nEnter\n\"4\"\nEnter\n\"1990\"\nF5\nshot kal\nEsc\nz\nshot uhr\n",
                      datum_opt(jahr, 6, 1));
    ASSERT_EQ(r.status, 99) << wo << e2e::read_file(r.dir / "out.log");
    // The message first, with neither the calendar nor the dialog yet.
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "msg", 29), 1, 14), "Falsches Datum") << wo;
    EXPECT_FALSE(e2e::has_run(r, "msg", "TASTATURBELEGUNG")) << wo;
    EXPECT_EQ(e2e::shot_row(r, "msg", 7).find("Neues Datum"), std::string::npos) << wo;
    // The dialog with the date read from the system.
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "dlg", 7), 27, 20), "Neues Datum eingeben") << wo;
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "dlg", 9), 27, 8), "Tag:   1") << wo;
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "dlg", 10), 27, 8), "Monat: 6") << wo;
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "dlg", 11), 27, 11), "Jahr:  " + wo) << wo;
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "dlg", 13), 45, 18), "Eingabe des Datums") << wo;
    EXPECT_TRUE(e2e::has_run(r, "dlg", "Down")) << wo;
    // The six trailing blanks make up the 20 cells of "Neues Datum eingeben", so the check also
    // shows that nothing of the longer prompt is left behind the message.
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "falsch", 7), 27, 20), "Falsches Datum      ") << wo;
    // A refused entry is reported in the dialog's own heading, not in the bottom line where the
    // message about the system date stood.
    EXPECT_EQ(e2e::shot_row(r, "falsch", 29).find("Falsches"), std::string::npos) << wo;
    // The calendar opens at the month entered; the clock keeps the new date.
    pruefe_monat(lade(r, "kal"), {1990, 4, {13, 15, 16}, {"13. Karfreitag  15. Ostersonntag  16. Ostermontag"}},
                 wo);
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "uhr", 5), 56, 7), "Sonntag") << wo;
    // The blank after the number is part of the check: it rules out a further digit.
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "uhr", 7), 56, 3), "15 ") << wo;
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "uhr", 8), 56, 3), "4  ") << wo;
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "uhr", 9), 56, 4), "1990") << wo;
  }
}

// ---- The clock window ----

TEST(Uhr, ClockWindowShowsTimeWeekdayAndDate) {
  struct Fall {
    const char* datum;
    const char* zeit;  // cells 58-62 of row 3
  };
  // The hour is shown without a leading zero but the minute with one, so 09:05 takes four cells
  // and the fifth must be blank.
  for (const Fall& f : {Fall{"--date 1995-03-05T14:30", "14:30"}, Fall{"--date 1995-03-05T09:05", "9:05 "}}) {
    auto r = e2e::run("uhr", "shot m\nz\nshot u\nx\nEnter\nEsc\nshot m2\n", f.datum);
    ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "u", 3), 58, 5), f.zeit) << f.datum;
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "u", 3), 49, 5), "Zeit:");
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "u", 5), 56, 8), "Sonntag ");
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "u", 7), 49, 9), "Tag:   5 ");
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "u", 8), 49, 9), "Monat: 3 ");
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "u", 9), 49, 11), "Jahr:  1995");
    // The button labels do not lie on the 8-pixel character grid (402 is not a multiple of 8), so
    // they are looked up as runs by pixel position and not as cells of a row.
    for (const char* knopf : {"182 402 F5", "214 402 F6", "246 402 Esc"}) {
      bool da = false;
      for (const auto& l : e2e::shot_runs(r, "u")) da = da || l == knopf;
      EXPECT_TRUE(da) << knopf;
    }
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "u", 11), 55, 11), "Zeit setzen");
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "u", 13), 55, 12), "Datum setzen");
    EXPECT_EQ(e2e::read_file(r.shots() / "m.png"), e2e::read_file(r.shots() / "m2.png"));
  }
}

TEST(Uhr, TimeDialogFromTheClockWindow) {
  // 24 is the first hour out of range and is refused. The fields are empty once the message has
  // gone, so the final F5 confirms a time without any digits.
  auto r = e2e::run("uhr_zeit",
                    "z\nF5\nshot t\nwait 3\n\"24\"\nEnter\n\"0\"\nF5\nshot falsch\nwait 2\nshot leer\n"
                    "Up\nBS\nBS\nF5\nshot u\n",
                    "--date 1995-03-05T14:30");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "t", 7), 27, 21), "Neue Uhrzeit eingeben");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "t", 9), 27, 10), "Stunde: 14");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "t", 10), 27, 10), "Minute: 30");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "t", 13), 45, 19), "Eingabe der Uhrzeit");
  // Ten blanks fill up the 25 cells, so the rest of the 21-character prompt must have been wiped
  // by the shorter message.
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "falsch", 7), 27, 25), "Falsche Uhrzeit          ");
  // While the message stands, the refused value is still in its field; it is cleared together with
  // the message.
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "falsch", 9), 27, 10), "Stunde: 24");
  // After the message the prompt is back and the fields are empty.
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "leer", 7), 27, 25), "Neue Uhrzeit eingeben    ");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "leer", 9), 27, 10), "Stunde:   ");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "leer", 10), 27, 10), "Minute:   ");
  // Both fields empty: 0:00.
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "u", 3), 58, 5), "0:00 ");
}

}  // namespace
