// The screen library has no defaults: its dialogs used before the program handed in
// its configuration end the program with a message, instead of drawing in another
// program's window. The death tests run in a fresh process of this test program,
// where nothing configured the library yet.
#include "screen/schirm_konfig.h"

#include <gtest/gtest.h>

#include "screen/end_dialog.h"
#include "screen/help_viewer.h"
#include "screen/menus.h"

namespace {

TEST(SchirmKonfig, DialogsUsedBeforeTheProgramConfiguredThemEndWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(abfr_ende(), "Bildschirm: vom Programm nicht eingerichtet");
  EXPECT_DEATH(h_text(1), "Bildschirm: vom Programm nicht eingerichtet");
  char name[dname_lgth] = {};
  EXPECT_DEATH(datei_ausw(name, 1), "Bildschirm: vom Programm nicht eingerichtet");
}

}  // namespace
