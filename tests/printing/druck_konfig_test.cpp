// The printing subsystem has no defaults: a print dialog opened before the program
// handed in its configuration ends the program with a message. The death test runs
// in a fresh process of this test program, where nothing configured it yet.
#include "printing/druck_konfig.h"

#include <gtest/gtest.h>

#include "printing/adressdruck.h"

namespace {

TEST(DruckKonfig, UsedBeforeTheProgramConfiguredItEndsWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(adressen_auswahl(), "Drucken: vom Programm nicht eingerichtet");
  druck_einrichten({{{}, {3, 16}, {}, {}, {}, {}, {}, {}, {}}, true});
  EXPECT_EQ(druck_fenster().ausw.nr, 3);
  EXPECT_TRUE(druck_kfg().ausw_cursor);
}

}  // namespace
