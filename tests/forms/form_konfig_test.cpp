// The form subsystem has no defaults: a form dialog opened before the program handed
// in its configuration ends the program with a message; configured, the form screens
// find their windows by text number in the program's window table.
#include "forms/form_konfig.h"

#include <gtest/gtest.h>

#include <array>

#include "forms/eigenform.h"

namespace {

TEST(FormKonfig, UsedBeforeTheProgramConfiguredItEndsWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(eigen_anpsg(), "Formulare: vom Programm nicht eingerichtet");
  EXPECT_DEATH((void)frm_fenster_nr(33), "Formulare: vom Programm nicht eingerichtet");
}

TEST(FormKonfig, WindowsByTextNumberFromTheProgramsTable) {
  static constexpr std::array<FensterDekl, 3> tab{{{1, 7, 28, 0, 79, 3, -1}, {33, 0, 29, 0, 79, 15, -1}, {36, 6, 17, 25, 67, 6, 0}}};
  form_einrichten({tab, {2, 32}, {3, 25}});
  EXPECT_EQ(frm_fenster_nr(33), 2);
  EXPECT_EQ(frm_fenster_nr(36), 3);
  EXPECT_EQ(frm_fenster_nr(21), 0);  // a window the program does not have
  EXPECT_EQ(form_kfg().verkl.wtxt, 25);
}

}  // namespace
