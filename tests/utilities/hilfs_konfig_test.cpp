// The utilities have no defaults: the calendar or the clock dialog opened before the
// program handed in its configuration ends the program with a message. The death test
// runs in a fresh process of this test program, where nothing configured them yet.
#include "utilities/hilfs_konfig.h"

#include <gtest/gtest.h>

#include "utilities/calendar.h"
#include "utilities/clock_dialog.h"

namespace {

TEST(HilfsKonfig, DialogsOpenedBeforeTheProgramConfiguredThemEndWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(monat_kal(), "Hilfsprogramme: vom Programm nicht eingerichtet");
  EXPECT_DEATH(lies_uhr_dat(), "Hilfsprogramme: vom Programm nicht eingerichtet");
}

}  // namespace
