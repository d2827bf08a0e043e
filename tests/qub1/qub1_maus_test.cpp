// QUB1's mouse contexts: a click on an icon or button of its screens sends that key.
#include "qub1/qub1_maus.h"

#include "tests/common/schirm_konfig.h"
#include "tests/screen/screen_fixture.h"

namespace {

using Keys = std::vector<uint16_t>;

class Qub1Maus : public screen_test::EmuTest {
 protected:
  void SetUp() override {
    EmuTest::SetUp();
    test_schirm::konfig([](SchirmKonfig& k) { k.maus = qub1_maus_kontexte(); });
  }
};

TEST_F(Qub1Maus, ClicksOnItsScreensSendTheirKeys) {
  struct Fall {
    const char* name;
    int context, x, y;
    Keys expect;
  };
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

}  // namespace
