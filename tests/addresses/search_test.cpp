// Search and filter: the matching rule, the field search through the key files, the
// search over all fields, the question after a hit and the filter form with its two
// condition modes. The dialogs are driven by key scripts, as a user would type.
#include "tests/addresses/screens_fixture.h"

namespace adr_test {
namespace {

class Suche : public ScreensTest {
 protected:
  // Runs suche_daten with the script; its result.
  int suchen(const std::string& items) {
    Skript s(dir(), items);
    const int r = suche_daten();
    EXPECT_TRUE(Skript::verbraucht()) << items;
    return r;
  }
  int filtern(const std::string& items) {
    Skript s(dir(), items);
    const int r = filter_inp();
    EXPECT_TRUE(Skript::verbraucht()) << items;
    return r;
  }
};

// ---- The matching rule, through the filter test ----------------------------------

// The filter texts given, with their lengths as the form computes them.
void filter_setzen(std::initializer_list<std::pair<int, std::string>> texte, int modus) {
  f_adr_str1.fill(0);
  std::fill(std::begin(anz_bschr_sp), std::end(anz_bschr_sp), int16_t{0});
  for (const auto& [f, t] : texte) {
    std::memcpy(f_adr_str1.data() + kOff[f], t.data(), t.size());
    anz_bschr_sp[f] = static_cast<int16_t>(t.size());
  }
  bed_flag = modus;
}

TEST(FilterTest, FieldContainsTheTextByteForByte) {
  struct Fall {
    int feld;
    std::string text, wert;
    int passt;
  };
  const Fall faelle[] = {
      {NAME, "M\x81l", "M\x81ller", 1},
      {NAME, "M\x81l", "M\x9aLLER", 0},   // no case folding
      {NAME, "M\x81l", "mueller", 0},     // no umlaut folding
      {NAME, "M\x81l", "Muller", 0},
      {NAME, "mann", "Hoffmann", 1},      // anywhere in the field
      {NAME, "dt", "Schmidt", 1},         // right before the padding
      {NAME, "Schmidt", "Schmid", 0},
      {STRASSE, " Str", "Haupt Str. 5", 1},  // a leading blank is part of the text
      {STRASSE, " Str", "Hauptstr. 5", 0},
      {STRASSE, "Str", "Hauptstr. 5", 0},
      {NAME, "12345678901234567890", "12345678901234567890", 1},  // the whole field
      {WOHNORT, "a b", "a  b", 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text + " in " + f.wert);
    filter_setzen({{f.feld, f.text}}, 0);
    adr_str1 = rec({{f.feld, f.wert}});
    EXPECT_EQ(check_filter(), f.passt);
    bed_flag = 1;
    EXPECT_EQ(check_filter(), f.passt);
  }
}

TEST(FilterTest, WithoutCaseLettersAndUmlautsFold) {
  struct Fall {
    std::string text, wert;
    int exakt, ohne_fall;
  };
  const Fall faelle[] = {
      {"k\x94ln", "K\x94ln", 0, 1},         // köln finds Köln
      {"k\x94ln", "K\x99LN", 0, 1},         // and KÖLN
      {"K\x99LN", "k\x94ln", 0, 1},
      {"m\x81l", "M\x9aLLER", 0, 1},
      {"\x84rger", "\x8eRGER", 0, 1},       // ä / Ä
      {"stra\xe1" "e", "STRA\xe1" "E", 0, 1},  // ß has no capital: it stays ß
      {"koeln", "K\x94ln", 0, 0},            // no spelling folded, only the case
      {"K\x94ln", "K\x94ln", 1, 1},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text + " in " + f.wert);
    filter_setzen({{WOHNORT, f.text}}, 0);
    adr_str1 = rec({{WOHNORT, f.wert}});
    filter_gross_klein_egal = 0;
    EXPECT_EQ(check_filter(), f.exakt);
    filter_gross_klein_egal = 1;
    EXPECT_EQ(check_filter(), f.ohne_fall);
  }
  filter_gross_klein_egal = 0;
}

TEST(FilterTest, OneConditionOrAllConditions) {
  struct Fall {
    std::string name, ort;
    int modus0, modus1;
  };
  const Fall faelle[] = {
      {"Schmidt", "Berlin", 1, 1},
      {"Schmidt", "Hamburg", 1, 0},
      {"Meier", "Berlin", 1, 0},
      {"Meier", "Hamburg", 0, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name + "/" + f.ort);
    adr_str1 = rec({{NAME, f.name}, {WOHNORT, f.ort}, {FIRMA, "Bau"}});
    filter_setzen({{NAME, "Schmidt"}, {WOHNORT, "Berlin"}}, 0);
    EXPECT_EQ(check_filter(), f.modus0);
    bed_flag = 1;
    EXPECT_EQ(check_filter(), f.modus1);
  }
}

// ---- The filter form ---------------------------------------------------------------

TEST_F(Suche, FilterFormCollectsTextsAndTogglesTheMode) {
  // NAME is field 2, WOHNORT field 6; F5 switches to "all conditions".
  ASSERT_EQ(filtern("Enter\nEnter\n\"Schmidt\"\nDown\nDown\nDown\nDown\n\"Berlin\"\nshot vorher\nF5\n"
                    "shot nachher\nF8"),
            1);
  EXPECT_EQ(bed_flag, 1);
  for (int f = 0; f < 19; ++f) EXPECT_EQ(anz_bschr_sp[f], f == NAME ? 7 : f == WOHNORT ? 6 : 0) << f;
  EXPECT_NE(zeile("vorher", 0).find("Filterdaten eingeben"), std::string::npos);
  EXPECT_NE(zeile("vorher", 0).find("Ende/Filtern"), std::string::npos);
  EXPECT_NE(zeile("vorher", 28).find("Nur eine Bedingung muss erfüllt sein"), std::string::npos);
  EXPECT_NE(zeile("nachher", 28).find("Alle Bedingungen müssen erfüllt sein"), std::string::npos);
  EXPECT_EQ(zeile("nachher", 28).find("Nur eine"), std::string::npos);

  adr_str1 = rec({{NAME, "Schmidt"}, {WOHNORT, "Hamburg"}});
  EXPECT_EQ(check_filter(), 0);
  adr_str1 = rec({{NAME, "Schmidtke"}, {WOHNORT, "Berlin-Mitte"}});
  EXPECT_EQ(check_filter(), 1);

  // The mode stays as the user left it; F5 brings back "one condition".
  ASSERT_EQ(filtern("Enter\nEnter\n\"Schmidt\"\nDown\nDown\nDown\nDown\n\"Berlin\"\nF5\nF8"), 1);
  EXPECT_EQ(bed_flag, 0);
  adr_str1 = rec({{NAME, "Schmidt"}, {WOHNORT, "Hamburg"}});
  EXPECT_EQ(check_filter(), 1);
}

TEST_F(Suche, FilterTextWithALeadingBlank) {
  ASSERT_EQ(filtern("Down\nDown\nDown\nDown\n\" Str\"\nF8"), 1);
  EXPECT_EQ(anz_bschr_sp[STRASSE], 4);
  adr_str1 = rec({{STRASSE, "Haupt Str. 5"}});
  EXPECT_EQ(check_filter(), 1);
  adr_str1 = rec({{STRASSE, "Hauptstr. 5"}});
  EXPECT_EQ(check_filter(), 0);
}

TEST_F(Suche, FilterBriefanredeTakesEighteenCharacters) {
  ASSERT_EQ(filtern("Down\nDown\nDown\nDown\nDown\nDown\nDown\nDown\n\"Sehr geehrter Herr Dr\"\nF8"), 1);
  EXPECT_EQ(anz_bschr_sp[8], 18);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f_adr_str1.data() + kOff[8]), 30),
            std::string("Sehr geehrter Herr") + std::string(12, '\0'));
}

TEST_F(Suche, FilterFormEndsWithoutAFilter) {
  EXPECT_EQ(filtern("\"Bau\"\nEsc"), 0);
  EXPECT_EQ(filtern("Down\nUp\nUp\nF1\nF8"), 0);  // Up stays at the first field, F1 resumes it
  EXPECT_TRUE(Meldungen::shown("Keine Daten eingegeben")) << Meldungen::all();
  // Only blanks are no text either.
  EXPECT_EQ(filtern("\"   \"\nF8"), 0);
}

// ---- The field search --------------------------------------------------------------

TEST_F(Suche, NameSearchComparesBytesExactly) {
  laden({rec({{NAME, "M\x9aLLER"}}), rec({{NAME, "mueller"}}), rec({{NAME, "M\x81ller"}, {VORNAME, "Hans"}}),
         rec({{NAME, "Meier"}})});
  ASSERT_EQ(suchen("Down\nF8\n\"Mül\"\nF8\nF8\nshot treffer\nn"), 1) << Meldungen::all();
  EXPECT_EQ(eintr_nr, 3);
  EXPECT_EQ(feld(NAME), "M\x81ller");
  EXPECT_EQ(ausw_nr1, 1);
  // The hit stands in the form with its number, the question on the message row.
  EXPECT_EQ(spalte(zeile("treffer", 10), "3"), eintr_sp);
  EXPECT_EQ(spalte(zeile("treffer", 15), "Müller"), 12);
  EXPECT_EQ(zeile("treffer", 29), " Weitersuchen ? (J/N)");
}

TEST_F(Suche, YesAfterTheLastHitReturnsToTheFormerEntry) {
  const std::vector<adr_ch> mit = {rec({{NAME, "Meier"}}), rec({{NAME, "M\x81ller"}, {VORNAME, "Eva"}}),
                                   rec({{NAME, "Schulz"}, {WOHNORT, "Kiel"}}), rec({{NAME, "Lange"}}),
                                   rec({{NAME, "M\x81ller"}})};
  laden(mit, 3);
  ASSERT_EQ(suchen("Down\nF8\n\"Mül\"\nF8\nF8\nj\nx\nEsc\nj"), 0);
  EXPECT_TRUE(Meldungen::shown("Datensatz nicht gefunden")) << Meldungen::all();
  EXPECT_EQ(eintr_nr, 3);
  EXPECT_EQ(adr_str1, mit[2]);
}

TEST_F(Suche, AnswerAcceptsOnlyJAndN) {
  laden({rec({{NAME, "Abel"}}), rec({{NAME, "Abels"}})});
  // x sounds the bell, Esc and F1 are ignored, then N stops at the first hit.
  ASSERT_EQ(suchen("Down\nF8\n\"Abel\"\nF8\nF8\nx\nEsc\nF1\nN"), 1);
  EXPECT_EQ(eintr_nr, 1);
}

TEST_F(Suche, TextBeyondTheKeyIsFoundOnlyByAllFields) {
  const std::vector<adr_ch> recs = {rec({{NAME, "Meier"}}), rec({{NAME, "Hoffmann"}, {VORNAME, "Jan"}})};
  laden(recs);
  EXPECT_EQ(suchen("Down\nF8\n\"mann\"\nF8\nF8"), 0);
  EXPECT_TRUE(Meldungen::shown("Datensatz nicht gefunden"));
  EXPECT_EQ(eintr_nr, 1);
  EXPECT_EQ(adr_str1, recs[0]);

  // ALLE FELDER (Up from FIRMA wraps round): "mann" in NAME.
  ASSERT_EQ(suchen("Up\nF8\nEnter\nEnter\n\"mann\"\nF8\nn"), 1);
  EXPECT_EQ(eintr_nr, 2);
  EXPECT_EQ(ausw_nr1, 4);

  eintr_nr = 1;
  ASSERT_EQ(suchen("Down\nF8\n\"Hoffmann\"\nF8\nF8\nn"), 1);
  EXPECT_EQ(eintr_nr, 2);
}

TEST_F(Suche, FirstNameNarrowsTheNameSearch) {
  laden({rec({{NAME, "Schmidt"}, {VORNAME, "Evelyn"}}), rec({{NAME, "Schmitt"}, {VORNAME, "Eva"}}),
         rec({{NAME, "Schmidt"}, {VORNAME, "Eva-Maria"}}), rec({{NAME, "Schmidt"}, {VORNAME, "Hans"}})});
  ASSERT_EQ(suchen("Down\nF8\n\"Schmidt\"\nF8\n\"Eva\"\nF8\nn"), 1);
  EXPECT_EQ(eintr_nr, 3);
  eintr_nr = 1;
  EXPECT_EQ(suchen("Down\nF8\n\"Schmidt\"\nF8\n\"Eva\"\nF8\nj"), 0);  // no other Eva
  // Without a first name every Schmidt is a hit, one after the other.
  ASSERT_EQ(suchen("Down\nF8\n\"Schmidt\"\nF8\nF8\nJ\nj\nN"), 1);
  EXPECT_EQ(eintr_nr, 4);
}

// The other criteria search their own field; the text is typed right after the label.
TEST_F(Suche, EachCriterionSearchesItsField) {
  laden({rec({{FIRMA, "B\x84" "ckerei Korn"}, {PLZ, "8000"}, {WOHNORT, "M\x81nchen"}}),
         rec({{FIRMA, "Autohaus"}, {PLZ, "803"}, {WOHNORT, "Dorfen"}}),
         rec({{FIRMA, "Elektro B\x84" "cker"}, {PLZ, "80331"}, {WOHNORT, "M\x81nchen-Ost"}})});
  struct Fall {
    std::string tasten, text;
    int nr;
    int zl, sp;  // where the typed text shows
  };
  const Fall faelle[] = {
      {"", "Bäckerei", 1, 10, 28},
      {"Down\nDown\n", "803", 2, 10, 35},
      {"Down\nDown\nDown\n", "München-", 3, 10, 30},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    eintr_nr = 2;
    ASSERT_EQ(suchen(f.tasten + "F8\n\"" + f.text + "\"\nshot eingabe\nF8\nn"), 1);
    EXPECT_EQ(eintr_nr, f.nr);
    EXPECT_EQ(spalte(zeile("eingabe", f.zl), f.text), f.sp);
  }
}

// The key files decide which records are read at all: a key out of step with its
// record hides the record from the field search, not from ALLE FELDER.
TEST_F(Suche, KeyFilePretestComesFirst) {
  laden({rec({{NAME, "M\x81ller"}}), rec({{NAME, "Meier"}})});
  Bytes id2 = slurp(dir() / "KUNDEN.ID2");
  std::memcpy(id2.data(), "Xaver ", 6);       // entry 1: key says Xaver, record says Müller
  std::memcpy(id2.data() + 10, "M\x81ller", 6);  // entry 2: key says Müller, record says Meier
  spit(dir() / "KUNDEN.ID2", id2);
  EXPECT_EQ(suchen("Down\nF8\n\"Mül\"\nF8\nF8"), 0);
  ASSERT_EQ(suchen("Up\nF8\nEnter\nEnter\n\"Mül\"\nF8\nn"), 1);
  EXPECT_EQ(eintr_nr, 1);
  // A key that holds the text is not enough: the record decides.
  ASSERT_EQ(suchen("Down\nF8\n\"Xaver\"\nF8\nF8"), 0);
}

TEST_F(Suche, NothingToSearchFor) {
  const std::vector<adr_ch> recs = {rec({{NAME, "Abel"}}), rec({{NAME, "Bebel"}})};
  laden(recs, 2);
  EXPECT_EQ(suchen("Esc"), 0);                    // the menu
  EXPECT_EQ(suchen("Down\nF8\n\"Abel\"\nEsc\nEsc"), 0);  // the text
  EXPECT_EQ(suchen("F8\n\"  \"\nF8"), 0);
  EXPECT_TRUE(Meldungen::shown("Keine Daten eingegeben"));
  EXPECT_EQ(suchen("Up\nF8\nEsc"), 0);          // the all-fields form
  EXPECT_EQ(suchen("Up\nF8\nF8"), 0);
  // NAME/VORNAME needs the name: a first name alone is nothing.
  Meldungen::clear();
  EXPECT_EQ(suchen("Down\nF8\nF8\n\"Eva\"\nF8"), 0);
  EXPECT_TRUE(Meldungen::shown("Keine Daten eingegeben"));
  EXPECT_EQ(eintr_nr, 2);
  EXPECT_EQ(adr_str1, recs[1]);
}

TEST_F(Suche, MenuKeys) {
  laden({rec({{WOHNORT, "Kiel"}})});
  // Digits and letters do nothing, F1 sounds the bell; Down from ALLE FELDER wraps to
  // FIRMA, so four Downs and an Up end on WOHNORT.
  ASSERT_EQ(suchen("\"3x\"\nF1\nUp\nDown\nDown\nDown\nDown\nshot menue\nF8\n\"Kiel\"\nF8\nn"), 1);
  EXPECT_EQ(ausw_nr1, 3);
  EXPECT_EQ(spalte(zeile("menue", 7), "WOHNORT" + std::string(9, ' ') + "X"), 22) << zeile("menue", 7);
  EXPECT_EQ(zeile("menue", 4).find('X'), std::string::npos);
}

TEST_F(Suche, MissingKeyFile) {
  laden({rec({{NAME, "Abel"}})});
  fs::remove(dir() / "KUNDEN.ID2");
  EXPECT_EQ(suchen("Down\nF8\n\"Abel\"\nF8\nF8"), 0);
  EXPECT_TRUE(Meldungen::shown("Fehler beim Daten lesen")) << Meldungen::all();
}

// A key file shorter than the count ends nothing: the missing keys keep the key read
// last, as for the sort.
TEST_F(Suche, ShortKeyFile) {
  laden({rec({{NAME, "Abel"}}), rec({{NAME, "Abel"}}), rec({{NAME, "Abel"}})});
  Bytes id2 = slurp(dir() / "KUNDEN.ID2");
  id2.resize(10);
  spit(dir() / "KUNDEN.ID2", id2);
  ASSERT_EQ(suchen("Down\nF8\n\"Abel\"\nF8\nF8\nj\nj\nn"), 1);
  EXPECT_EQ(eintr_nr, 3);
}

TEST_F(Suche, AllFieldsWithBothModes) {
  laden({rec({{NAME, "Schmidt"}, {WOHNORT, "Hamburg"}}), rec({{NAME, "Meier"}, {WOHNORT, "K\x94ln"}}),
         rec({{NAME, "Schmidt"}, {WOHNORT, "K\x94ln"}})});
  const std::string texte = "Up\nF8\nEnter\nEnter\n\"Schmidt\"\nDown\nDown\nDown\nDown\n\"Köln\"\n";
  ASSERT_EQ(suchen(texte + "F8\nj\nJ\nn"), 1);  // one condition: 1, 2, 3
  EXPECT_EQ(eintr_nr, 3);
  EXPECT_EQ(such_bed_flag, 0);
  eintr_nr = 1;
  ASSERT_EQ(suchen(texte + "F5\nF1\nshot hilfe\nx\nF8\nn"), 1);  // all conditions: only 3
  EXPECT_EQ(eintr_nr, 3);
  EXPECT_EQ(such_bed_flag, 1);
  EXPECT_EQ(bed_flag, 0);  // the filter keeps its own mode
  EXPECT_NE(zeile("hilfe", 0).find("Suchdaten eingeben"), std::string::npos);
  // The mode stays for the next search.
  eintr_nr = 1;
  ASSERT_EQ(suchen(texte + "F8\nn"), 1);
  EXPECT_EQ(eintr_nr, 3);
}

}  // namespace
}  // namespace adr_test
