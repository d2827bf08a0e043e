// Browse, mark and delete: the overview pages in entry-number and sorted order, the
// delete screen with its compaction, the marks and the lists the mark and search
// screens hand to printing. The screens are driven by key scripts.
#include "tests/addresses/screens_fixture.h"

namespace adr_test {
namespace {

class Browse : public ScreensTest {
 protected:
  template <class F>
  auto mit(const std::string& items, F f) {
    Skript s(dir(), items);
    auto r = f();
    EXPECT_TRUE(Skript::verbraucht()) << items;
    return r;
  }
  void loeschen(const std::string& items) {
    mit(items, [] {
      dat_del();
      return 0;
    });
  }
  void markieren(const std::string& items) {
    mit(items, [] {
      dat_mark_drck();
      return 0;
    });
  }
  int suchen_drucken(const std::string& items, int flag = 1) {
    return mit(items, [flag] { return dat_such_drck(flag); });
  }
  void ueberblick(const std::string& items) {
    mit(items, [] {
      view_daten();
      return 0;
    });
  }
  // Every slot of the entry list set to a value no screen writes.
  static void liste_vorbelegen() {
    for (uint32_t i = 0; i < s_eintrnr_anz; ++i) s_eintrnr_v[i] = 0xBEEF;
  }
};

// Entries that differ in every field the overview shows.
std::vector<adr_ch> numbered(int n) {
  std::vector<adr_ch> r;
  for (int i = 1; i <= n; ++i)
    r.push_back(rec({{FIRMA, mit_zahl("Firma", i)},
                     {NAME, mit_zahl("Name", i)},
                     {VORNAME, mit_zahl("Vor", i)},
                     {STRASSE, mit_zahl("Weg ", i)},
                     {WOHNORT, mit_zahl("Ort", i)}}));
  return r;
}

// ---- The overview --------------------------------------------------------------------

TEST_F(Browse, ThirteenEntriesMakeOnePage) {
  laden(numbered(13));
  ueberblick("shot s1\nPgDn\nshot s2\nPgUp\nx\nshot s3\nEsc");
  EXPECT_EQ(bild("s1"), bild("s2"));
  EXPECT_EQ(bild("s1"), bild("s3"));
  for (int i = 1; i <= 13; ++i) {
    SCOPED_TRACE(i);
    const int zl = view_anfzl + 2 * (i - 1);
    EXPECT_EQ(spalte(zeile("s1", zl), mit_zahl("Firma", i)), 1);
    const std::string z2 = zeile("s1", zl + 1);
    EXPECT_EQ(spalte(z2, mit_zahl("Name", i)), 1);
    EXPECT_EQ(spalte(z2, mit_zahl("Vor", i)), 22);
    EXPECT_EQ(spalte(z2, mit_zahl("Weg ", i)), 38);
    EXPECT_EQ(spalte(z2, mit_zahl("Ort", i)), 59);
  }
  EXPECT_NE(zeile("s1", 28).find("weiter"), std::string::npos);
  EXPECT_NE(zeile("s1", 28).find("zurück"), std::string::npos);
  EXPECT_NE(zeile("s1", 28).find("Ende"), std::string::npos);
  // The colours alternate: black, grey, black, ...
  const std::vector<int> px = pixel("s1");
  EXPECT_EQ(farben(px, 2, 1, 6), (std::vector<int>{color0, color15}));
  EXPECT_EQ(farben(px, 5, 1, 5), (std::vector<int>{color7, color15}));
  EXPECT_EQ(farben(px, 6, 1, 6), (std::vector<int>{color0, color15}));
  // Leaving blanks the buffer.
  EXPECT_EQ(feld(NAME), "");
}

TEST_F(Browse, FourteenEntriesMakeTwoPages) {
  laden(numbered(14));
  ueberblick("shot s1\nPgDn\nshot s2\nPgDn\nshot s3\nPgUp\nshot s4\nPgUp\nshot s5\nEsc");
  EXPECT_EQ(spalte(zeile("s2", 2), "Firma14"), 1);
  EXPECT_EQ(spalte(zeile("s2", 3), "Name14"), 1);
  for (int zl = 4; zl < 28; ++zl) EXPECT_EQ(zeile("s2", zl), "") << zl;
  EXPECT_EQ(bild("s2"), bild("s3"));
  EXPECT_EQ(bild("s1"), bild("s4"));
  EXPECT_EQ(bild("s1"), bild("s5"));
  // Every page starts black.
  EXPECT_EQ(farben(pixel("s2"), 2, 1, 7), (std::vector<int>{color0, color15}));
}

TEST_F(Browse, SortedOrderFollowsTheEntryList) {
  laden(numbered(3));
  s_eintrnr_v[1] = 3;
  s_eintrnr_v[2] = 1;
  s_eintrnr_v[3] = 2;
  sort_flag = 1;
  ueberblick("shot sortiert\nEsc");
  EXPECT_EQ(spalte(zeile("sortiert", 2), "Firma3"), 1);
  EXPECT_EQ(spalte(zeile("sortiert", 4), "Firma1"), 1);
  EXPECT_EQ(spalte(zeile("sortiert", 6), "Firma2"), 1);
  sort_flag = 0;
  ueberblick("shot unsortiert\nEsc");
  EXPECT_EQ(spalte(zeile("unsortiert", 2), "Firma1"), 1);
  EXPECT_EQ(spalte(zeile("unsortiert", 4), "Firma2"), 1);
  EXPECT_EQ(spalte(zeile("unsortiert", 6), "Firma3"), 1);
}

// Fields that fill their width stand side by side without running into each other.
TEST_F(Browse, FullFieldsKeepToTheirWidth) {
  laden({rec({{FIRMA, std::string(25, 'F')},
              {NAME, std::string(20, 'N')},
              {VORNAME, std::string(15, 'V')},
              {STRASSE, std::string(20, 'S')},
              {WOHNORT, std::string(20, 'W')}})});
  ueberblick("shot voll\nEsc");
  EXPECT_EQ(zeile("voll", 2), " " + std::string(25, 'F'));
  EXPECT_EQ(zeile("voll", 3), " " + std::string(20, 'N') + " " + std::string(15, 'V') + " " +
                                   std::string(20, 'S') + " " + std::string(20, 'W'));
}

TEST_F(Browse, EmptyFileShowsNoScreens) {
  laden({});
  view_daten();
  dat_del();
  dat_mark_drck();
  EXPECT_EQ(dat_such_drck(1), 0);
  EXPECT_TRUE(Meldungen::shown("Noch kein Datensatz eingegeben")) << Meldungen::all();
  EXPECT_TRUE(Meldungen::shown("Keine Datens\x84tze eingegeben")) << Meldungen::all();
  EXPECT_TRUE(Meldungen::shown("Noch keine Datens\x84tze eingegeben")) << Meldungen::all();
}

// ---- Mark and delete ---------------------------------------------------------------

TEST_F(Browse, DeletingTwoAndFiveOfSix) {
  const auto recs = german(6, 3);
  laden(recs, 3);
  const std::vector<uint8_t> vorher(plat_framebuffer(), plat_framebuffer() + 16 * SCREEN_W);
  loeschen("shot titel\nPgDn\nDel\nshot zwei\nPgDn\nPgDn\nPgDn\nDel\nF8\nshot frage\nj");
  const std::vector<adr_ch> rest = {recs[0], recs[2], recs[3], recs[5]};
  EXPECT_EQ(records_of("KUNDEN.ADR"), rest);
  EXPECT_EQ(get16(slurp(dir() / "KUNDEN.ADR"), 799), 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(slurp(dir() / ("KUNDEN" + std::string(kKeyExt[k]))), key_bytes(rest, k)) << k;
  EXPECT_EQ(act_gr_eintrnr, 4);
  EXPECT_EQ(eintr_nr, 4);
  EXPECT_EQ(adr_str1, recs[5]);
  EXPECT_EQ(act_feldnr, 0);
  // The screen as it was shown, and the top row put back afterwards.
  EXPECT_EQ(zeile("titel", 0), "Datensätze löschen  ······· Markieren/Stornieren    ·····Löschen     ·····Hilfe");
  EXPECT_EQ(zeile("zwei", 10).substr(size_t(spalte(zeile("zwei", 10), "[")), 3), "[#]");
  EXPECT_NE(zeile("frage", 11).find("Alle markierten Datensätze löschen? (J/N)"), std::string::npos);
  EXPECT_EQ(std::memcmp(vorher.data(), plat_framebuffer(), vorher.size()), 0);
}

TEST_F(Browse, DeleteScreenWithoutDeleting) {
  const auto recs = german(4, 9);
  laden(recs);
  const Bytes adr = slurp(dir() / "KUNDEN.ADR");
  // A mark set twice is no mark.
  loeschen("End\nDel\nDel\nF8\nJ");
  EXPECT_TRUE(Meldungen::shown("Keine Datens\x84tze zum L\x94schen markiert")) << Meldungen::all();
  // Declining goes on with the screen; letters do nothing, other keys at the
  // question sound the bell; at either end the keys do not move.
  loeschen("PgDn\nDel\nEsc");
  EXPECT_EQ(d_mark_v[2], '#');
  loeschen("PgUp\nHome\nDel\nF1\nshot hilfe\nx\n\"S\"\nF8\nx\nEsc\nn\nPgDn\nPgDn\nPgDn\nPgDn\nEnd\nshot ende\nEsc");
  EXPECT_EQ(slurp(dir() / "KUNDEN.ADR"), adr);
  EXPECT_EQ(eintr_nr, 4);
  EXPECT_EQ(adr_str1, recs[3]);
  EXPECT_EQ(spalte(zeile("ende", 10), "4"), eintr_sp);
  EXPECT_EQ(zeile("ende", 10).substr(size_t(spalte(zeile("ende", 10), "[")), 3), "[ ]");
  // The marks were cleared when the second screen opened.
  EXPECT_EQ(d_mark_v[1], '#');
  EXPECT_EQ(d_mark_v[2], ' ');
}

TEST_F(Browse, SearchInTheDeleteScreen) {
  const std::vector<adr_ch> recs = numbered(5);
  laden(recs);
  loeschen("A-f\nDown\nF8\n\"Name4\"\nF8\nF8\nn\nshot gefunden\nDel\nF8\nj");
  EXPECT_EQ(records_of("KUNDEN.ADR"), (std::vector<adr_ch>{recs[0], recs[1], recs[2], recs[4]}));
  EXPECT_EQ(spalte(zeile("gefunden", 10), "4"), eintr_sp);
  EXPECT_EQ(zeile("gefunden", 10).substr(size_t(spalte(zeile("gefunden", 10), "[")), 3), "[ ]");
}

// ---- Mark and print, search and print ------------------------------------------------

TEST_F(Browse, MarkedEntriesAreListedAscending) {
  laden(numbered(5), 3);
  liste_vorbelegen();
  const std::vector<uint8_t> vorher(plat_framebuffer(), plat_framebuffer() + 16 * SCREEN_W);
  markieren("shot titel\nEnd\nDel\nHome\nPgDn\nPgDn\nDel\nHome\nDel\nF8\nj");
  EXPECT_EQ(s_eintrnr_v[1], 1);
  EXPECT_EQ(s_eintrnr_v[2], 3);
  EXPECT_EQ(s_eintrnr_v[3], 5);
  EXPECT_EQ(s_eintrnr_v[4], 0xBEEF);
  EXPECT_EQ(zeile("titel", 0), " ·······Markieren/Stornieren      ·····Drucken    ········ Datensatz suchen");
  // The current entry is not reloaded; the buffer is blank, the top row back.
  EXPECT_EQ(eintr_nr, 1);
  EXPECT_EQ(feld(NAME), "");
  EXPECT_EQ(std::memcmp(vorher.data(), plat_framebuffer(), vorher.size()), 0);
}

TEST_F(Browse, MarksAreClearedWhenTheScreenOpens) {
  laden(numbered(3));
  markieren("Del\nshot marke\nEsc");
  EXPECT_EQ(d_mark_v[1], '#');
  EXPECT_EQ(spalte(zeile("marke", 10), "#"), mark_sp + 1);  // white brackets, on white here
  markieren("F8\nj");
  EXPECT_TRUE(Meldungen::shown("Keine Datens\x84tze markiert")) << Meldungen::all();
  EXPECT_EQ(d_mark_v[1], ' ');
}

TEST_F(Browse, AnEntryFoundTwiceIsListedTwice) {
  laden(numbered(3));
  liste_vorbelegen();
  const std::string meier = "Down\nF8\n\"Name2\"\nF8\nF8\nn\n";
  EXPECT_EQ(suchen_drucken("shot start\n" + meier + "j\nDown\nF8\n\"Xaver\"\nF8\nF8\nJ\n" + meier +
                           "shot frage\nx\nn"),
            1);
  EXPECT_EQ(s_eintrnr_v[1], 2);
  EXPECT_EQ(s_eintrnr_v[2], 2);
  EXPECT_EQ(s_eintrnr_v[3], 0xBEEF);
  EXPECT_EQ(zeile("start", 0), "Adresse suchen");
  EXPECT_EQ(spalte(zeile("start", 12), "Firma3"), 11);  // the last entry first, behind the search
  EXPECT_NE(zeile("frage", 11).find("Weiteren Datensatz suchen ? (J/N)"), std::string::npos);
  // Nothing found: nothing collected, no message of its own.
  Meldungen::clear();
  EXPECT_EQ(suchen_drucken("Esc\nn", 2), 0);
  EXPECT_EQ(Meldungen::all(), "");
}

// The list ends at 10000 entries: the collecting stops there instead of writing past
// the list. The bound is shown on a list of four slots (ten thousand rounds of the
// search dialog would take seconds); the program's list holds the 10000.
TEST_F(Browse, SearchAndPrintStopsAtTenThousand) {
  EXPECT_EQ(adr_such_max, 10000);
  laden({rec({{FIRMA, "A"}})});
  liste_vorbelegen();
  adr_such_max = 4;
  std::string items;
  for (int i = 0; i < 4; ++i) items += i == 0 ? "F8\n\"A\"\nF8\nn\n" : "j\nF8\n\"A\"\nF8\nn\n";
  // No question after the fourth hit: the script ends with its search.
  EXPECT_EQ(suchen_drucken(items, 2), 1);
  adr_such_max = gr_eintrnr;
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(s_eintrnr_v[k], 1) << k;
  EXPECT_EQ(s_eintrnr_v[0], 0xBEEF);
  EXPECT_EQ(s_eintrnr_v[5], 0xBEEF);
  EXPECT_EQ(adr_liste_anz, 4);
}

}  // namespace
}  // namespace adr_test
