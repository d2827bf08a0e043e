// The letter subsystem has no defaults: the letter screen opened before the program
// handed in its configuration ends the program with a message. The death test runs in
// a fresh process of this test program, where nothing configured it yet.
#include "letters/brief_konfig.h"

#include <gtest/gtest.h>

#include "letters/brief_edit.h"

namespace {

TEST(BriefKonfig, TheLetterScreenOpenedBeforeTheProgramConfiguredItEndsWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(schreibe_brf(), "Briefe: vom Programm nicht eingerichtet");
}

}  // namespace
