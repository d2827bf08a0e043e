// The label subsystem has no defaults: its dialogs opened before the program handed
// in its configuration end the program with a message. The death test runs in a
// fresh process of this test program, where nothing configured it yet.
#include "labels/etikett_konfig.h"

#include <gtest/gtest.h>

#include "labels/qub_format.h"

namespace {

TEST(EtikettKonfig, DialogsOpenedBeforeTheProgramConfiguredThemEndWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(qub_schriftart(), "Etiketten: vom Programm nicht eingerichtet");
  EXPECT_DEATH(qub_endl_format(), "Etiketten: vom Programm nicht eingerichtet");
}

}  // namespace
