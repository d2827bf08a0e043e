// The address subsystem has no defaults: a program that uses it without handing in its
// configuration ends at once with a message, instead of drawing in another program's
// windows. The death test runs in a fresh process of this test program, where nothing
// configured the subsystem yet.
#include "addresses/adr_konfig.h"

#include <gtest/gtest.h>

#include "addresses/adr_file.h"

namespace {

TEST(AdrKonfig, UsedBeforeTheProgramConfiguredItEndsWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(write_adrname(), "Adressen: vom Programm nicht eingerichtet");
  EXPECT_DEATH((void)adr_fenster(), "Adressen: vom Programm nicht eingerichtet");
}

TEST(AdrKonfig, TheWindowsComeFromTheProgramsWindowTable) {
  static constexpr std::array<FensterDekl, 3> tab{{{1, 0, 9, 0, 79, 3, -1}, {39, 10, 17, 10, 65, 7, 0}, {5, 1, 12, 20, 51, 3, 0}}};
  constexpr AdrFenster f = adr_fenster_aus(tab);
  static_assert(f.abfr.nr == 2 && f.abfr.wtxt == 39 && f.sort.nr == 3 && f.sort.wtxt == 5);
  static_assert(f.form.nr == 0 && f.form.wtxt == 15);  // a window the program does not have
  adr_einrichten({f, 11, 12, 1, 8, 6, nullptr, {}});
  EXPECT_EQ(adr_kfg().name_sp, 8);
  EXPECT_EQ(adr_fenster().abfr.nr, 2);
}

}  // namespace
