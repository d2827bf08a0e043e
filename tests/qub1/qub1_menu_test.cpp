// QUB1's main menu keys and window declarations.
#include <gtest/gtest.h>

#include <array>

#include "qub1/qub1_main.h"
#include "qub1/qub1_windows.h"
#include "screen/windows.h"

namespace {

// Entry indices of the main menu, in the order of its icons.
enum : int { laden, speichern, loeschen, umbenennen, format, text, schriftart, rahmen, drucken,
             gruppe, adressen, treiber, kalender, zeit, tastatur, ascii, handbuch, ende };

// Each row gives h_menue_taste a result and a code as InChar delivers them: result 1 for a
// character, 0 for a control or extended key. The result matters as much as the code: 'l' with
// result 1 selects laden, but the same 108 with result 0 yields -1.
TEST(HMenueTaste, LettersInBothCasesAndTheExtendedKeys) {
  struct Fall {
    int result, code, eintrag;
  };
  constexpr Fall faelle[] = {
      {1, 'l', laden},      {1, 'L', laden},      {1, 's', speichern},  {1, 'S', speichern},
      {1, 148, loeschen},   {1, 153, loeschen},   {0, 25, loeschen},    {1, 'm', umbenennen},
      {1, 'F', format},     {1, 't', text},       {1, 'I', schriftart}, {1, 'n', rahmen},
      {1, 'D', drucken},    {1, 'g', gruppe},     {1, 'A', adressen},   {1, 'r', treiber},
      {1, 'K', kalender},   {1, 'z', zeit},       {1, 'U', tastatur},   {1, 'c', ascii},
      {1, 'H', handbuch},   {1, 'e', ende},       {1, 'E', ende},       {0, 45, ende},
      {0, 59, h_menue_hilfe},
      // ignored without a sound
      {0, 27, -1},  {1, 'x', -1},  {1, 'X', -1},  {0, 13, -1},  {1, ' ', -1},
      {1, 'o', -1}, {1, 0x81, -1}, {0, 'l', -1},  {0, 72, -1},  {0, 60, -1},
  };
  // The streamed pair tells which row failed, since the loop carries on after a mismatch.
  for (const Fall& f : faelle)
    EXPECT_EQ(h_menue_taste(f.result, f.code), f.eintrag) << "result " << f.result << " code " << f.code;
}

TEST(Qub1Fenster, NumbersFollowTheDeclarationOrder) {
  // The declarations number the windows onward from F_Nr, so it must start at 1; afterwards it
  // stands one past the last number.
  F_Nr = 1;
  qub1_fenster_dekl();
  EXPECT_EQ(F_Nr, qub1_anz_fenster + 1);
  EXPECT_EQ(hwndw, 1);
  // The digits in a name are not the window's number: window35 is 32 and window51 is 42.
  EXPECT_EQ(window35, 32);
  EXPECT_EQ(window39, 36);
  EXPECT_EQ(window42, 39);
  EXPECT_EQ(window51, 42);
  // Window numbers count from 1 and struct1 from 0, so window39, number 36, is element 35.
  const w_struc& w39 = struct1[window39 - 1];
  EXPECT_EQ((std::array<int, 6>{w39.OZeile, w39.UZeile, w39.LSpalte, w39.RSpalte, w39.Attribut, w39.S_Attr}),
            (std::array<int, 6>{10, 17, 10, 65, 7, 0}));
  const w_struc& w35 = struct1[window35 - 1];
  EXPECT_EQ((std::array<int, 6>{w35.OZeile, w35.UZeile, w35.LSpalte, w35.RSpalte, w35.Attribut, w35.S_Attr}),
            (std::array<int, 6>{0, 29, 0, 79, 15, -1}));
}

}  // namespace
