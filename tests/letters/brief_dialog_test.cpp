// The save and load dialogs of the letter, run in the test process on a headless screen
// with a key script: names, refusals, a failing write, files of other editors.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "letters/brief.h"
#include "letters/brief_edit.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/menus.h"
#include "screen/windows.h"
#include "tests/common/schirm_konfig.h"
#include "tests/common/key_script.h"
#include "tests/common/screen_text.h"

namespace {

namespace fs = std::filesystem;
using test_screen::Meldungen;

// Text and mark cells of the one letter in memory. They are file-wide because start_once sets the
// program's pointers to them only once, so they must outlive each fixture. SetUp empties the
// letter with brf_leeren instead.
uint8_t text_puffer[brf_bytes], marken_puffer[brf_bytes];
const char* const kExt[6] = {"*.QUB", "*.ADR", "*.BRF", "*.MSK", "*.PCX", "*.ICO"};

// Screen, configuration and tick handler are set up once per process, however many tests run.
// SetUp calls this first, since the steps after it need the buffers and the screen.
void start_once() {
  static bool gestartet = false;
  if (gestartet) return;
  gestartet = true;
  test_screen::bildschirm_starten("2026-12-22T09:00");
  test_schirm::konfig([](SchirmKonfig& k) {
    k.datei.nr = VGR(2, 21, 4, 68, 3, 0);
    k.ext = kExt;
  });
  VMEM();
  s_eintrnr_v = new uint16_t[10001];
  brf_spplatz = text_puffer;
  feld_eintr_v = marken_puffer;
  plat_tick_install(&Meldungen::tick);
}

class BriefDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    start_once();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(KORVANT_TEST_TMP) / "letters" / info->name();
    // Leftovers of an earlier run would break tests that load the only .BRF file with Tab and
    // Enter, or that check which files remain.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    // Changed before plat_dos_init and first_dat_dir, so that the dialogs work in this directory:
    // POST.BRF here is C:\POST.BRF to the program.
    fs::current_path(dir_);
    plat_dos_init();
    first_dat_dir();
    brf_leeren();
    brf_nameflag = 0;
    std::memset(brf_datname1, 0, sizeof brf_datname1);
    brf_str_zeile_min = 0;
    brf_str_zeile_max = 60;
    // A key wait tells the clock that the run is not stuck in its pauses; the screen
    // is white, as the letter screen is.
    plat_key_put(0);
    plat_key_wait();
    plat_set_fill_style(FILL_SOLID, color15);
    plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    // The message log is static and shared by all tests, so it has to start empty here.
    Meldungen::clear();
  }
  void TearDown() override {
    // Disarms a write fault that a test set but did not use up; it would otherwise hit a later
    // test.
    plat_fault_set(PlatFault::write, 0, 0);
    fs::current_path(old_);
  }
  void datei(const std::string& name, const std::string& inhalt) {
    // Binary mode keeps LF, CR LF and 0x1A as given. The temporary stream closes at the end of the
    // statement, so the file is complete before a dialog opens it.
    std::ofstream(dir_ / name, std::ios::binary) << inhalt;
  }
  std::string lies(const std::string& name) { return test_script::lies(dir_ / name); }

  fs::path dir_, old_;
};

TEST_F(BriefDialog, NewNameInLowerCaseSavesBriefBrfAndKeepsTheLetterUnnamed) {
  std::memcpy(&brf_zelle(0, 0), "Hallo", 5);
  {
    test_script::Skript s(dir_, "\"brief\"\nEnter");
    save_brf();
    // Keys left over would mean that the dialog returned earlier than the script expects.
    EXPECT_TRUE(s.verbraucht());
  }
  EXPECT_EQ(lies("BRIEF.BRF"), "Hallo");
  EXPECT_EQ(brf_datname1[0], 0);
  EXPECT_EQ(brf_nameflag, 0);
}

TEST_F(BriefDialog, ShortWriteLeavesTheOldFileAndShowsTheDosText) {
  datei("BRIEF.BRF", "alter Brief");
  std::memcpy(&brf_zelle(0, 0), "neuer Brief", 11);
  plat_fault_set(PlatFault::write, 1, 0);  // the next write stores half its bytes
  {
    test_script::Skript s(dir_, "\"brief\"\nEnter\nj");
    save_brf();
    EXPECT_TRUE(s.verbraucht());
  }
  EXPECT_EQ(lies("BRIEF.BRF"), "alter Brief");
  EXPECT_TRUE(Meldungen::shown(meldung[DOSERR_DISK_FULL])) << Meldungen::all();
  // No partly written or temporary file may remain; keys.txt belongs to the key script.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_TRUE(e.path().filename() == "BRIEF.BRF" || e.path().filename() == "keys.txt") << e.path();
}

TEST_F(BriefDialog, RefusalsWriteNothing) {
  struct Fall {
    const char* keys;
    const char* meldung;
  };
  for (const Fall f : {Fall{"Enter", "Kein Dateiname"}, Fall{"\"a b\"\nEnter", "Falscher Dateiname"},
                       Fall{"\"zu*\"\nEnter", "Falscher Dateiname"}}) {
    SCOPED_TRACE(f.keys);
    Meldungen::clear();
    // Gives the letter some text, so that the refusal is due to the name and not to an empty
    // letter, which is tested below.
    std::memcpy(&brf_zelle(0, 0), "x", 1);
    test_script::Skript s(dir_, f.keys);
    save_brf();
    EXPECT_TRUE(s.verbraucht());
    EXPECT_TRUE(Meldungen::shown(f.meldung)) << Meldungen::all();
  }
  brf_leeren();
  Meldungen::clear();
  test_script::Skript s(dir_, "\"leer\"\nEnter");
  save_brf();
  EXPECT_TRUE(Meldungen::shown("Keine Daten abzuspeichern")) << Meldungen::all();
  EXPECT_FALSE(fs::exists(dir_ / "LEER.BRF"));
  EXPECT_FALSE(fs::exists(dir_ / "A B.BRF"));
}

TEST_F(BriefDialog, LoadNamesTheLetterAndMarksItsPlaceholders) {
  // The literal is split after \x1a because the "da" that follows would be read as further hex
  // digits. "< PLZ >" is one blank short of the placeholder "< PLZ  >" and so stays plain text.
  datei("POST.BRF", "Herrn\n< NAME             >\n< PLZ > kein Feld\x1a" "danach nichts");
  {
    test_script::Skript s(dir_, "Tab\nEnter");
    load_brf();
    EXPECT_TRUE(s.verbraucht());
  }
  EXPECT_STREQ(brf_datname1, "C:\\POST.BRF");
  EXPECT_EQ(brf_nameflag, 1);
  // A mark is the field number plus one, 0 meaning no field: NAME is field 2, hence 3.
  EXPECT_EQ(brf_marke_zelle(1, 0), 3);
  EXPECT_EQ(brf_marke_zelle(2, 0), 0);
  EXPECT_EQ(brf_datei_inhalt(), "Herrn\r\n< NAME             >\r\n< PLZ > kein Feld");
  EXPECT_TRUE(Meldungen::log.empty()) << Meldungen::all();
  // Saving it again with "N" keeps the name and writes the CR LF form.
  test_script::Skript s(dir_, "n");
  save_brf();
  EXPECT_TRUE(s.verbraucht());
  EXPECT_EQ(lies("POST.BRF"), "Herrn\r\n< NAME             >\r\n< PLZ > kein Feld");
}

TEST_F(BriefDialog, OverlongFileIsCutAndSaysSo) {
  datei("LANG.BRF", std::string(90, 'x') + "\r\nzwei");
  test_script::Skript s(dir_, "Tab\nEnter");
  load_brf();
  EXPECT_TRUE(s.verbraucht());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&brf_zelle(0, 0)), 76), std::string(76, 'x'));
  EXPECT_EQ(brf_zelle(1, 0), 'z');
  EXPECT_TRUE(Meldungen::shown("Datei zu gro\xE1 - nicht alles geladen")) << Meldungen::all();
}

TEST_F(BriefDialog, LeavingTheChooserKeepsTheNameOfTheLetterInMemory) {
  datei("EINS.BRF", "eins");
  std::strcpy(brf_datname1, "C:\\ALT.BRF");
  brf_nameflag = 1;
  test_script::Skript s(dir_, "Esc");
  load_brf();
  EXPECT_TRUE(s.verbraucht());
  EXPECT_STREQ(brf_datname1, "C:\\ALT.BRF");
}

}  // namespace
