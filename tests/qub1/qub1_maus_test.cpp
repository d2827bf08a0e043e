// QUB1's mouse contexts: a click on an icon or button of its screens sends that key.
#include "qub1/qub1_maus.h"

#include <array>
#include <span>

#include "tests/common/schirm_konfig.h"
#include "tests/screen/screen_fixture.h"

namespace {

using Keys = std::vector<uint16_t>;

// Puts QUB1's own mouse contexts into the screen configuration, so that a simulated click is
// looked up in the tables the program itself supplies. The configuration is changed after the base
// class has set up.
class Qub1Maus : public screen_test::EmuTest {
 protected:
  void SetUp() override {
    EmuTest::SetUp();
    test_schirm::konfig([](SchirmKonfig& k) { k.maus = qub1_maus_kontexte(); });
  }
};

// Each row chooses a context through MAUS_FLAG, clicks at one pixel and compares the complete list
// of keys that came out. An empty list therefore demands that the click sends nothing, not merely
// that it sends a different key.
TEST_F(Qub1Maus, ClicksOnItsScreensSendTheirKeys) {
  struct Fall {
    const char* name;
    int context, x, y;
    Keys expect;
  };
  // Coordinates are pixels, and several rows sit on or one pixel beyond a zone's edge. Page down
  // answers at x 480 and at x 616, while x 479 and x 617 give no key, so both edges belong to the
  // zone. In the main menu x 60 falls in the gap between the icons ending at 48 and starting at
  // 80, and y 80 between the rows ending at 70 and starting at 91.
  const Fall faelle[] = {
      {"chooser Tab", maus_datei, 50, 215, {key_char(k_tab)}},
      {"address entry Alt-E", maus_adresse, 16, 38, {key_ext(k_alt_e)}},
      {"address entry End button", maus_adresse, 616, 95, {key_ext(k_end)}},
      {"address entry Page up button", maus_adresse, 500, 48, {key_ext(k_pgup)}},
      // the entry buttons' zones: the 16-pixel rows they stand in, as wide as the face
      {"address entry Page down top left", maus_adresse, 480, 32, {key_ext(k_pgdn)}},
      {"address entry Page down bottom right", maus_adresse, 616, 47, {key_ext(k_pgdn)}},
      {"address entry above the buttons", maus_adresse, 500, 31, {}},
      {"address entry right of the buttons", maus_adresse, 617, 40, {}},
      {"address entry left of the buttons", maus_adresse, 479, 70, {}},
      {"address entry Home bottom", maus_adresse, 600, 79, {key_ext(k_home)}},
      {"address entry below the buttons", maus_adresse, 500, 96, {}},
      {"label editor Alt-Z", maus_etikett, 348, 70, {key_ext(k_alt_z)}},
      {"label editor Esc", maus_etikett, 528, 50, {key_char(k_esc)}},
      {"main menu l", maus_hauptmenue, 16, 38, {key_char('l')}},
      {"main menu between two icons", maus_hauptmenue, 60, 50, {}},
      {"main menu loeschen icon", maus_hauptmenue, 180, 50, {key_ext(k_alt_p)}},
      {"main menu e", maus_hauptmenue, 624, 123, {key_char('e')}},
      {"main menu between the rows", maus_hauptmenue, 30, 80, {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    MAUS_FLAG = f.context;
    click(f.x, f.y);
    EXPECT_EQ(keys(), f.expect);
  }
}

// The main menu's zones, each exactly over its icon (32 pixels square above the icon's
// bottom row, edges included) and sending the entry's key; "löschen" sends Alt-P.
TEST_F(Qub1Maus, TheMainMenusZonesLieOverItsIcons) {
  // The values stand in the order y1, y2, x1, x2, key. The first zone runs from y 38 to 70 and
  // from x 16 to 48, 32 apart in both directions.
  const emu_rect erwartet[] = {
      {38, 70, 16, 48, key_char('l')},    {38, 70, 80, 112, key_char('s')},   {38, 70, 168, 200, key_ext(k_alt_p)},
      {38, 70, 240, 272, key_char('m')},  {38, 70, 328, 360, key_char('f')},  {38, 70, 384, 416, key_char('t')},
      {38, 70, 456, 488, key_char('i')},  {38, 70, 534, 566, key_char('n')},  {38, 70, 592, 624, key_char('d')},
      {91, 123, 16, 48, key_char('g')},   {91, 123, 88, 120, key_char('a')},  {91, 123, 160, 192, key_char('r')},
      {91, 123, 240, 272, key_char('k')}, {91, 123, 312, 344, key_char('z')}, {91, 123, 392, 424, key_char('u')},
      {91, 123, 448, 480, key_char('c')}, {91, 123, 528, 560, key_char('h')}, {91, 123, 592, 624, key_char('e')},
  };
  std::span<const emu_rect> zonen;
  for (const emu_context& c : qub1_maus_kontexte())
    if (c.context == maus_hauptmenue) zonen = c.rects;
  // If no context matches, the span stays empty and the test stops here. Equal sizes also keep the
  // index below within both tables, which are compared position by position, so the order of the
  // zones counts too.
  ASSERT_EQ(zonen.size(), std::size(erwartet));
  for (size_t i = 0; i < zonen.size(); ++i) {
    SCOPED_TRACE(i);
    const emu_rect& z = zonen[i];
    const emu_rect& e = erwartet[i];
    EXPECT_EQ((std::array<int, 5>{z.y1, z.y2, z.x1, z.x2, z.key}), (std::array<int, 5>{e.y1, e.y2, e.x1, e.x2, e.key}));
  }
}

}  // namespace
