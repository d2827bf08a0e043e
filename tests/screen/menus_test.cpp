// Selection menus (highlight, hotkeys, wrap-around, exit keys, help line) and the
// file chooser (path field, paged list, result path, work files).
#include "screen/menus.h"

#include <cstdlib>
#include <memory>

#include "platform/mouse.h"
#include "platform/script.h"
#include "screen/keysort.h"
#include "screen/mouse_emu.h"
#include "screen/startup.h"
#include "screen/windows.h"
#include "screen_fixture.h"
#include "tests/common/schirm_konfig.h"
#include "tests/common/key_script.h"

namespace {

using namespace screen_test;
namespace fs = std::filesystem;

constexpr uint16_t ENTER = key_enter, ESC = key_esc, TAB = key_tab, BS = key_bs;
constexpr uint16_t S_TAB = key_ext(k_shift_tab), F1 = key_ext(k_f1), UP = key_ext(k_up), PGUP = key_ext(k_pgup),
                   LEFT = key_ext(k_left), RIGHT = key_ext(k_right), DOWN = key_ext(k_down), PGDN = key_ext(k_pgdn);

uint16_t ch(char c) { return key_char(static_cast<uint8_t>(c)); }

// The cells of a read-back line (one UTF-8 character each).
std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < line.size();) {
    size_t n = 1;
    while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
    cells.push_back(line.substr(i, n));
    i += n;
  }
  return cells;
}

// The text of n cells from (zl, sp) as a person reads it, trailing blanks cut.
std::string text_at(const std::vector<uint8_t>& fb, int zl, int sp, int n) {
  const std::string all = plat_read_back_text(fb.data(), chset);
  size_t start = 0;
  for (int r = 0; r < zl; ++r) start = all.find('\n', start) + 1;
  const std::vector<std::string> cells = cells_of(all.substr(start, all.find('\n', start) - start));
  std::string s;
  for (int c = sp; c < sp + n && c < static_cast<int>(cells.size()); ++c) s += cells[size_t(c)];
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
std::string text_at(int zl, int sp, int n) { return text_at(snap(), zl, sp, n); }

// A key script for one dialog; "wait" items in it let the timer tick run, and
// the frames it catches show the screen while the dialog waits.
class KeyScript : public test_script::Skript {
 public:
  KeyScript(const fs::path& dir, const std::string& items)
      : test_script::Skript(dir, items, {.marke = false, .shots = false}) {
    frames.clear();
    flags.clear();
    previous_ = plat_tick_install(&KeyScript::tick);
  }
  ~KeyScript() { plat_tick_install(previous_); }
  KeyScript(const KeyScript&) = delete;
  KeyScript& operator=(const KeyScript&) = delete;

  static inline std::vector<std::vector<uint8_t>> frames;  // each different screen once
  static inline std::vector<int> flags;                    // MAUS_FLAG at each frame

 private:
  static void tick() {
    std::vector<uint8_t> now = snap();
    if (!frames.empty() && frames.back() == now) return;
    frames.push_back(std::move(now));
    flags.push_back(MAUS_FLAG);
  }
  PlatTickFn previous_;
};

// A menu of eight entries on a cyan area: four with letter hotkeys, four with
// digit hotkeys, as the window's fixed text would show them.
class Menus : public ScreenTest {
 protected:
  static constexpr const char* texts[8] = {"Laden", "Speichern", "Drucken", "Ende",
                                           "5 Format", "6 Rand", "7 Gruppe", "8 Info"};
  static constexpr const char* hilfe[8] = {"Datei laden", "Datei speichern", "Etiketten drucken",
                                           "Programm beenden", "Format w\x84hlen", "R\x84nder",
                                           "Gruppen", "Information"};
  void SetUp() override {
    ScreenTest::SetUp();
    static const char hot[8] = {'L', 'S', 'D', 'E', '5', '6', '7', '8'};
    for (int k = 0; k < 8; ++k) {
      menu_[k] = u_ch{static_cast<int8_t>('1' + k), texts[k], static_cast<int16_t>(std::strlen(texts[k])),
                      static_cast<int16_t>(5 + k), 12, 1, 12, hot[k],
                      static_cast<int16_t>(k < 4 ? hot[k] - 'A' + 'a' : hot[k])};
    }
    menu_[8] = u_ch{0, nullptr, 0, 0, 0, 0, 0, 0, 0};
    del_scr(4, 13, 10, 40, color3);
    for (int k = 0; k < 8; ++k) wr_str(5 + k, 12, 79, color0, texts[k]);
    MAUS_FLAG = 0;
  }
  // Entry k shows its text in black with the hotkey letter in green.
  bool plain(int k) const {
    if (!cell_shows(5 + k, 12, static_cast<unsigned char>(menu_[k].bcode), color2, color3)) return false;
    for (int c = 1; texts[k][c] != 0; ++c)
      if (!cell_shows(5 + k, 12 + c, static_cast<unsigned char>(texts[k][c]), color0, color3)) return false;
    return true;
  }
  // Entry k shows its whole text in white.
  bool highlighted(int k) const {
    for (int c = 0; texts[k][c] != 0; ++c)
      if (!cell_shows(5 + k, 12 + c, static_cast<unsigned char>(texts[k][c]), color15, color3)) return false;
    return true;
  }

  u_ch menu_[9];
};

struct MenuCase {
  const char* name;
  char sel;
  std::vector<uint16_t> keys;
  int result;
  char sel_after;
  int beeps;
};

TEST_F(Menus, Menue2KeysResultsAndSelection) {
  const MenuCase cases[] = {
      {"Up on the first wraps to the eighth", '1', {UP, ENTER}, 13, '8', 0},
      {"Down on the eighth wraps to the first", '8', {DOWN, ENTER}, 13, '1', 0},
      {"Down, Down, Up", '3', {DOWN, DOWN, UP, ESC}, 27, '4', 0},
      {"F1 ends", '2', {F1}, 59, '2', 0},
      {"Left ends", '6', {LEFT}, 75, '6', 0},
      {"Right ends", '6', {DOWN, RIGHT}, 77, '7', 0},
      {"upper-case hotkey does not select", '1', {ch('S'), ch('D'), ESC}, 27, '1', 0},
      {"lower-case hotkey selects", '1', {ch('s')}, 13, '2', 0},
      {"digit hotkey selects", '2', {ch('5')}, 13, '5', 0},
      {"other characters do nothing", '1', {ch('x'), ch('9'), ENTER}, 13, '1', 0},
      {"other keys beep", '1', {TAB, BS, PGDN, S_TAB, ESC}, 27, '1', 4},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    clear_ring();
    for (uint16_t k : c.keys) ASSERT_EQ(plat_key_put(k), 1);
    int8_t sel = static_cast<int8_t>(c.sel);
    const int beeps = plat_beep_count();
    EXPECT_EQ(ausw_menue2(menu_, &sel, 7, hilfe), c.result);
    EXPECT_EQ(sel, c.sel_after);
    EXPECT_EQ(plat_beep_count() - beeps, c.beeps);
    EXPECT_EQ(MAUS_FLAG, 0);
    EXPECT_FALSE(plat_key_available());  // every key was taken, none more
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(plain(k)) << "entry " << k;
    EXPECT_TRUE(area_is(8, 464, 8 * 79 - 1, 479, color15));  // message row cleared
  }
}

TEST_F(Menus, Menue3IsVerticalOnly) {
  const MenuCase cases[] = {
      {"Left and Right beep", '1', {LEFT, RIGHT, ESC}, 27, '1', 2},
      {"Up on the first wraps", '1', {UP, ENTER}, 13, '8', 0},
      {"F1 ends", '4', {F1}, 59, '4', 0},
      {"digit hotkey", '1', {ch('7')}, 13, '7', 0},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    clear_ring();
    for (uint16_t k : c.keys) ASSERT_EQ(plat_key_put(k), 1);
    int8_t sel = static_cast<int8_t>(c.sel);
    const int beeps = plat_beep_count();
    EXPECT_EQ(ausw_menue3(menu_, &sel, 7, hilfe), c.result);
    EXPECT_EQ(sel, c.sel_after);
    EXPECT_EQ(plat_beep_count() - beeps, c.beeps);
    EXPECT_EQ(MAUS_FLAG, 0);
  }
}

TEST_F(Menus, HighlightAndHelpLineWhileWaiting) {
  ScratchDir dir("menu");
  // The message row had an old text on it.
  wr_str(mldg_zl, 1, 79, color0, "alte Meldung mit einem langen Text, der weiter reicht als die Hilfe");
  std::vector<std::vector<uint8_t>> frames;
  std::vector<int> flags;
  int8_t sel = '3';
  {
    KeyScript script(dir.path(), "wait 0.2\nDown\nwait 0.2\nEnter\n");
    EXPECT_EQ(ausw_menue2(menu_, &sel, 7, hilfe), 13);
    frames = KeyScript::frames;
    flags = KeyScript::flags;
  }
  EXPECT_EQ(sel, '4');
  ASSERT_EQ(frames.size(), 2u);
  const std::vector<uint8_t> after = snap();
  for (size_t f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    restore(frames[f]);
    const int akt = f == 0 ? 2 : 3;
    EXPECT_EQ(flags[f], 2);
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(k == akt ? highlighted(k) : plain(k)) << "entry " << k;
    EXPECT_EQ(text_at(mldg_zl, 0, 80), std::string(" ") + hilfe[akt]);
  }
  restore(after);

  // The vertical menu runs in its own mouse context.
  {
    KeyScript script(dir.path(), "wait 0.2\nEsc\n");
    EXPECT_EQ(ausw_menue3(menu_, &sel, 7, hilfe), 27);
    ASSERT_EQ(KeyScript::flags.size(), 1u);
    EXPECT_EQ(KeyScript::flags[0], 3);
  }
}

// The chooser over a scratch drive C: with QUB1's window6 and categories.
class Chooser : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    h_memory();
    W_MEM();
    F_Nr = 1;
    test_schirm::konfig([](SchirmKonfig& k) { k.datei.nr = VGR(2, 21, 4, 68, 3, 0); });
    anz_puf[schirm_kfg().datei.wtxt - 1] = 0;
    VRAHMEN(schirm_kfg().datei.wtxt, 0, 0, 0, 0);
    VMEM();
    dir_ = std::make_unique<ScratchDir>("chooser");
    liste_.assign(10001, 0);
    s_eintrnr_v = liste_.data();
    first_dat_dir();
    MAUS_FLAG = 0;
    maus_status = 0;
  }
  void TearDown() override {
    for (int& slot : actfnr_v) slot = -1;
    maus_status = 0;
    s_eintrnr_v = nullptr;
    dir_.reset();
  }
  // Creates the host directory sub of the drive with the files names.
  void files(const std::string& sub, const std::vector<std::string>& names) const {
    fs::create_directories(dir_->path() / sub);
    for (const std::string& n : names) std::ofstream(dir_->path() / sub / n) << n;
  }
  void set_path(int dflag, const char* path) { std::snprintf(pfad_name[dflag], sizeof pfad_name[dflag], "%s", path); }
  static int slot_zl(int i) { return dat_anfzl + i % 5; }
  static int slot_sp(int i) { return dat_anfsp + 16 * (i / 5); }
  static std::string slot(int i) { return text_at(slot_zl(i), slot_sp(i), 13); }
  // The name in slot i is drawn in white (highlighted) over the window's cyan.
  static bool slot_highlighted(int i) {
    const std::string s = slot(i);
    for (size_t c = 0; c < s.size(); ++c)
      if (!cell_shows(slot_zl(i), slot_sp(i) + int(c), static_cast<unsigned char>(s[c]), color15, color3))
        return false;
    return !s.empty();
  }
  static void keys(std::initializer_list<uint16_t> k) {
    clear_ring();
    feed(k);
  }
  bool work_files_gone() const {
    return !fs::exists(dir_->path() / "N_SPPL1") && !fs::exists(dir_->path() / "N_SPPL2");
  }

  std::unique_ptr<ScratchDir> dir_;
  std::vector<uint16_t> liste_;
};

std::vector<std::string> numbered(int n, const char* ext) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.%s", i, ext);
    v.push_back(name);
  }
  return v;
}

TEST_F(Chooser, TwentyOneFilesArePagedByTwenty) {
  files("DATEN", numbered(21, "ADR"));
  files("DATEN", {"OTHER.QUB", "LONGFILENAME.ADR"});
  fs::create_directories(dir_->path() / "DATEN" / "SUB.ADR");  // a directory is no file
  set_path(1, "C:\\DATEN");
  VWOPEN(schirm_kfg().datei.nr, schirm_kfg().datei.wtxt);
  ASSERT_EQ(lies_dat(1), 1);
  EXPECT_EQ(gr_vindex, 20);
  EXPECT_EQ(o_vindex, 0);
  EXPECT_EQ(u_vindex, 19);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(slot(i), numbered(20, "ADR")[size_t(i)]) << i;

  char dname[dname_lgth];
  keys({PGDN, ESC});
  EXPECT_EQ(name_ausw(dname, 1), 27);
  EXPECT_EQ(o_vindex, 20);
  EXPECT_EQ(u_vindex, 20);
  EXPECT_EQ(slot(0), "F021.ADR");
  EXPECT_TRUE(slot_highlighted(0));  // Esc leaves the highlight drawn
  for (int i = 1; i < 20; ++i) EXPECT_EQ(slot(i), "") << i;

  keys({PGDN, DOWN, UP, PGUP, DOWN, ESC});  // nothing after the last page, then back
  EXPECT_EQ(name_ausw(dname, 1), 27);
  EXPECT_EQ(o_vindex, 0);
  EXPECT_EQ(u_vindex, 19);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(slot(i), numbered(20, "ADR")[size_t(i)]) << i;
  EXPECT_TRUE(slot_highlighted(1));
  EXPECT_FALSE(slot_highlighted(0));

  // Top of the second column up to the bottom of the first; no move above the page.
  keys({PGUP, UP, DOWN, DOWN, DOWN, DOWN, DOWN, UP, ENTER});
  EXPECT_EQ(name_ausw(dname, 1), 13);
  EXPECT_STREQ(dname, "C:\\DATEN\\F005.ADR");

  keys({DOWN, S_TAB});
  EXPECT_EQ(name_ausw(dname, 1), 15);
  EXPECT_FALSE(slot_highlighted(0));
  EXPECT_FALSE(slot_highlighted(1));
  VWCLOSE(schirm_kfg().datei.nr);
}

TEST_F(Chooser, PageUpGoesBackOnePage) {
  files("DATEN", numbered(45, "ADR"));
  set_path(1, "C:\\DATEN");
  ASSERT_EQ(lies_dat(1), 1);
  char dname[dname_lgth];
  keys({PGDN, PGDN, PGDN, PGUP, DOWN, ENTER});
  EXPECT_EQ(name_ausw(dname, 1), 13);
  EXPECT_EQ(o_vindex, 20);
  EXPECT_EQ(u_vindex, 39);
  EXPECT_STREQ(dname, "C:\\DATEN\\F022.ADR");
}

TEST_F(Chooser, ChosenFileGetsThePathWithOneBackslash) {
  files("DATEN", {"KUNDE.ADR", "LIEFER.ADR"});
  struct Case {
    const char* path;
    std::initializer_list<uint16_t> keys;
    const char* want;
  };
  const Case cases[] = {
      {"C:\\DATEN", {TAB, DOWN, ENTER}, "C:\\DATEN\\LIEFER.ADR"},
      {"C:\\DATEN\\", {TAB, ENTER}, "C:\\DATEN\\KUNDE.ADR"},
      {"C:\\DATEN", {ENTER, ENTER}, "C:\\DATEN\\KUNDE.ADR"},  // Enter in the path field works as Tab
      {"C:\\", {ch('D'), ch('A'), ch('T'), ch('E'), ch('N'), TAB, ENTER}, "C:\\DATEN\\KUNDE.ADR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    set_path(1, c.path);
    keys(c.keys);
    const std::vector<uint8_t> before = snap();
    char dname[dname_lgth];
    std::memset(dname, 'x', sizeof dname);
    EXPECT_EQ(datei_ausw(dname, 1), 1);
    EXPECT_STREQ(dname, c.want);
    EXPECT_TRUE(snap() == before);  // the window is closed again
    EXPECT_TRUE(work_files_gone());
    EXPECT_EQ(MAUS_FLAG, 0);
    EXPECT_FALSE(plat_key_available());
  }
}

TEST_F(Chooser, FullPathFieldAndALongNameMakeTheWholeResult) {
  const std::string sub = "ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/AB";
  files(sub, {"LANGNAME.ADR"});
  const char* path = "C:\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\AB";
  ASSERT_EQ(std::strlen(path), size_t(datlgth - 1));
  set_path(1, path);
  keys({TAB, ENTER});
  char dname[dname_lgth + 8];
  std::memset(dname, 'x', sizeof dname);
  EXPECT_EQ(datei_ausw(dname, 1), 1);
  EXPECT_EQ(std::string(dname), std::string(path) + "\\LANGNAME.ADR");
  EXPECT_EQ(std::strlen(dname), size_t(dname_lgth - 1));
  EXPECT_EQ(dname[dname_lgth], 'x');  // nothing written behind
}

TEST_F(Chooser, EscKeepsTheEditedPath) {
  files("DATEN", {"KUNDE.ADR"});
  // A longer path stood in the slot before: its bytes behind the NUL are no text.
  std::memset(pfad_name[1], 'Z', sizeof pfad_name[1] - 1);
  set_path(1, "C:\\DATEN");
  set_path(2, "C:\\LABELS");
  keys({BS, BS, BS, BS, BS, ch('A'), ch('L'), ch('T'), ESC});
  char dname[dname_lgth] = "unchanged";
  EXPECT_EQ(datei_ausw(dname, 1), 27);
  EXPECT_STREQ(pfad_name[1], "C:\\ALT");
  EXPECT_STREQ(pfad_name[2], "C:\\LABELS");
  EXPECT_STREQ(dname, "unchanged");
  EXPECT_TRUE(work_files_gone());

  // Esc from the list cancels as well.
  set_path(1, "C:\\DATEN");
  keys({TAB, ESC});
  EXPECT_EQ(datei_ausw(dname, 1), 27);
  EXPECT_STREQ(dname, "unchanged");
  EXPECT_TRUE(work_files_gone());
}

TEST_F(Chooser, BackToThePathFieldWithoutFilesAndWithShiftTab) {
  files("LEER", {"NOTES.TXT"});
  files("DATEN", {"KUNDE.ADR"});
  char dname[dname_lgth];
  // No match: the edit goes on, so the typed X lands in the path.
  set_path(1, "C:\\LEER");
  keys({TAB, ch('X'), ESC});
  EXPECT_EQ(datei_ausw(dname, 1), 27);
  EXPECT_STREQ(pfad_name[1], "C:\\LEERX");
  // Shift-Tab from the list and from the path field.
  set_path(1, "C:\\DATEN");
  keys({TAB, S_TAB, S_TAB, ch('X'), ESC});
  EXPECT_EQ(datei_ausw(dname, 1), 27);
  EXPECT_STREQ(pfad_name[1], "C:\\DATENX");
  // A path that does not exist finds nothing either.
  set_path(1, "C:\\NIRGENDS");
  keys({TAB, ESC});
  EXPECT_EQ(datei_ausw(dname, 1), 27);
  EXPECT_TRUE(work_files_gone());
}

TEST_F(Chooser, MixedCaseHostNamesShowInUpperCase) {
  files("daten", {"Kunden.adr", "mixed.ADR", "ZZ.Adr", "notes.txt"});
  set_path(1, "C:\\DATEN");
  VWOPEN(schirm_kfg().datei.nr, schirm_kfg().datei.wtxt);
  ASSERT_EQ(lies_dat(1), 1);
  EXPECT_EQ(gr_vindex, 2);
  EXPECT_EQ(slot(0), "KUNDEN.ADR");
  EXPECT_EQ(slot(1), "MIXED.ADR");
  EXPECT_EQ(slot(2), "ZZ.ADR");
  EXPECT_EQ(slot(3), "");
  char dname[dname_lgth];
  keys({DOWN, ENTER});
  EXPECT_EQ(name_ausw(dname, 1), 13);
  EXPECT_STREQ(dname, "C:\\DATEN\\MIXED.ADR");
  VWCLOSE(schirm_kfg().datei.nr);
  // The host file is found under its upper-case DOS name.
  EXPECT_EQ(plat_file_exists(dname), 1);
}

TEST_F(Chooser, TooManyFiles) {
  struct Case {
    int files;
    int gr_vindex;
    bool message;
  };
  for (const Case& c : {Case{498, 497, false}, Case{499, 498, true}, Case{501, 499, true}}) {
    SCOPED_TRACE(c.files);
    const std::string sub = "D" + std::to_string(c.files);
    files(sub, numbered(c.files, "ADR"));
    set_path(1, ("C:\\" + sub).c_str());
    const std::vector<uint8_t> before = snap();
    const int beeps = plat_beep_count();
    {
      MessageCatcher catcher;
      ASSERT_EQ(lies_dat(1), 1);
      if (c.message) {
        EXPECT_TRUE(caught_message(before, "Zuviele Dateien"));
      }
    }
    EXPECT_EQ(plat_beep_count() - beeps, c.message ? 1 : 0);
    EXPECT_EQ(gr_vindex, c.gr_vindex);
    EXPECT_EQ(slot(0), "F001.ADR");
  }
}

TEST_F(Chooser, WorkFileThatCannotBeCreated) {
  files("DATEN", {"KUNDE.ADR"});
  set_path(1, "C:\\DATEN");
  plat_fault_set(PlatFault::create, 1, DOSERR_ACCESS);  // the first work file cannot be made
  const std::vector<uint8_t> before = snap();
  MessageCatcher catcher;
  EXPECT_EQ(lies_dat(1), 0);
  plat_fault_set(PlatFault::create, 0, 0);
  EXPECT_TRUE(caught_message(before, "Fehler beim Suchen der Dateien"));
  EXPECT_EQ(gr_vindex, -1);
}

TEST_F(Chooser, StartDirectoriesAndTheMouse) {
  files("DATEN/2024", {"KUNDE.ADR"});
  ASSERT_EQ(plat_chdir("DATEN\\2024"), 0);
  first_dat_dir();
  for (const auto& p : pfad_name) EXPECT_STREQ(p, "C:\\DATEN\\2024");

  // With a mouse the pointer is put at the Tab button and hidden at the end.
  maus_status = 1;
  keys({ESC});
  char dname[dname_lgth];
  EXPECT_EQ(datei_ausw(dname, 1), 27);
  int buttons = 0, x = 0, y = 0;
  plat_mouse_pos(&buttons, &x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 210);
  EXPECT_FALSE(plat_mouse_visible());
  plat_mouse_hlimit(0, 639);
  plat_mouse_vlimit(0, 479);
}

}  // namespace
