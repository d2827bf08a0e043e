// The designer's frame drawing, the fill-in's placeholders (finding them, putting them
// in, deleting them) and the print run's copies and form feeds.
#include "tests/forms/forms_fixture.h"

#include "forms/ausfuellen.h"
#include "forms/entwurf.h"
#include "forms/frm_schirm.h"
#include "forms/grafik.h"
#include "forms/grafikdruck.h"
#include "letters/brief.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "printing/driver.h"
#include "screen/mouse_emu.h"

namespace frm_test {
namespace {

using namespace ausfuellen;

constexpr int S = eigen_txtstr_lgth;
uint8_t& text(int l, int c) { return eigen_sppl_ptr[l * S + c]; }
uint8_t& erl(int l, int c) { return schr_erl_ptr[l * S + c]; }
uint8_t& marke(int l, int c) { return eigen_feld_ptr[l * S + c]; }
void setze(int l, int c, const std::string& t) { std::memcpy(&text(l, c), t.data(), t.size()); }
std::string zeile(int l, int von, int bis) { return std::string(reinterpret_cast<char*>(&text(l, von)), size_t(bis - von + 1)); }
void lauf(int l, int von, int bis) { std::memset(&erl(l, von), 1, size_t(bis - von + 1)); }

class Rahmen : public FrmTest {};

// F2 at line 2, column 5, then right to 20, down to 6, left to 5, up to 2, one right.
void kasten(bool letzter_schritt) {
  using namespace entwurf;
  frm_zeile = 2;
  frm_spalte = 5;
  r_nr = 0;
  write_flag = 1;
  eckflag = 0;
  text(2, 5) = rahmencode[0][0];
  for (int i = 0; i < 15; ++i) rahmen_schritt(k_right);
  for (int i = 0; i < 4; ++i) rahmen_schritt(k_down);
  for (int i = 0; i < 15; ++i) rahmen_schritt(k_left);
  for (int i = 0; i < 4; ++i) rahmen_schritt(k_up);
  if (letzter_schritt) rahmen_schritt(k_right);
}

TEST_F(Rahmen, TurningCellsGetTheirCornersAndTheLastStepClosesTheBox) {
  kasten(true);
  EXPECT_EQ(text(2, 5), 218);
  EXPECT_EQ(text(2, 20), 191);
  EXPECT_EQ(text(6, 20), 217);
  EXPECT_EQ(text(6, 5), 192);
  for (int c = 6; c < 20; ++c) {
    EXPECT_EQ(text(2, c), 196) << c;
    EXPECT_EQ(text(6, c), 196) << c;
  }
  for (int l = 3; l < 6; ++l) {
    EXPECT_EQ(text(l, 5), 179) << l;
    EXPECT_EQ(text(l, 20), 179) << l;
    EXPECT_EQ(text(l, 12), ' ');
  }
  EXPECT_EQ(text(2, 21), ' ');
}

TEST_F(Rahmen, WithoutTheLastStepTheStartCellHoldsTheVerticalLine) {
  kasten(false);
  EXPECT_EQ(text(2, 5), 179);
}

TEST_F(Rahmen, PenUpMovesWithoutDrawingAndSetFiveErases) {
  using namespace entwurf;
  kasten(true);
  frm_zeile = 2;
  frm_spalte = 5;
  write_flag = 0;
  r_nr = 6;
  for (int i = 0; i < 5; ++i) rahmen_schritt(k_right);
  EXPECT_EQ(text(2, 8), 196) << "pen up draws nothing";
  r_nr = 5;
  write_flag = 1;
  for (int i = 0; i < 5; ++i) rahmen_schritt(k_right);
  for (int c = 11; c <= 15; ++c) EXPECT_EQ(text(2, c), ' ') << c;
}

class Platzhalter : public FrmTest {};

TEST_F(Platzhalter, OnlyPlaceholdersWhollyInsideOneRunAreFound) {
  const std::string name = brf_felder[2].name;  // "< NAME             >", 20 cells
  // Line 1: a placeholder inside a run of 25 cells.
  lauf(1, 10, 34);
  setze(1, 10, name);
  // Line 3: "< NAME" in the fill-in cells, the rest in fixed cells.
  lauf(3, 10, 15);
  setze(3, 10, name);
  // Line 5: a "<" with no ">" up to the end of the line, ">" on the next line.
  lauf(5, 60, 72);
  setze(5, 60, "< NAME");
  setze(6, 0, ">");
  // Line 7: two runs split by a fixed cell inside the placeholder.
  lauf(7, 0, 9);
  lauf(7, 11, 30);
  setze(7, 0, name);
  eigen_felder_suchen();
  for (int c = 10; c < 30; ++c) EXPECT_EQ(marke(1, c), 3) << c;
  EXPECT_EQ(marke(1, 30), 0);
  for (int l : {3, 5, 6, 7})
    for (int c = 0; c <= eigen_strsp_max; ++c) EXPECT_EQ(marke(l, c), 0) << l << "," << c;
  // A later Del at the fixed "<" of line 3 cannot clear anything before the map.
  EXPECT_EQ(del_zchn(3, 9), -1);
  EXPECT_EQ(del_zchn(3, 10), 10);
  EXPECT_EQ(zeile(3, 10, 15), " NAME ") << "one cell out, a blank at the run's end";
}

TEST_F(Platzhalter, F8PutsAPlaceholderOnlyWhereTheRunHoldsIt) {
  lauf(2, 0, 9);
  EXPECT_EQ(platzhalter_setzen(2, 0, 2), 0) << "20 cells do not fit a run of 10";
  lauf(4, 0, 29);
  setze(4, 0, "abc");
  ASSERT_EQ(platzhalter_setzen(4, 0, 5), 1);  // "< PLZ  >", 8 cells
  EXPECT_EQ(zeile(4, 0, 10), "< PLZ  >abc");
  for (int c = 0; c < 8; ++c) EXPECT_EQ(marke(4, c), 6);
  EXPECT_EQ(marke(4, 8), 0);
  EXPECT_EQ(platzhalter_setzen(4, 3, 5), 0) << "inside a placeholder";
  // Text reaching too close to the run's end leaves no room.
  setze(4, 25, "x");
  EXPECT_EQ(platzhalter_setzen(4, 0, 2), 0);
  // Del on any cell of a placeholder removes the whole placeholder.
  EXPECT_EQ(del_zchn(4, 5), 0);
  EXPECT_EQ(zeile(4, 0, 3), "abc ");
  for (int c = 0; c < 30; ++c) EXPECT_EQ(marke(4, c), 0);
}

TEST_F(Platzhalter, TabGoesToTheNextRunElseToTheNextTabStop) {
  lauf(0, 10, 14);
  lauf(0, 30, 33);
  struct Fall { int l, c; bool vor; int ziel; };
  for (const Fall& f : {Fall{0, 3, true, 10}, Fall{0, 12, true, 30}, Fall{0, 31, true, 32}, Fall{0, 70, true, 72},
                        Fall{0, 72, true, 72}, Fall{1, 3, true, 8}, Fall{1, 70, true, 72}, Fall{1, 72, true, 72},
                        Fall{0, 31, false, 10}, Fall{0, 40, false, 30}, Fall{0, 12, false, 8}, Fall{1, 16, false, 8},
                        Fall{1, 13, false, 8}, Fall{1, 3, false, 0}, Fall{1, 0, false, 0}}) {
    EXPECT_EQ(tab_spalte(f.l, f.c, f.vor), f.ziel) << f.l << "," << f.c << (f.vor ? " Tab" : " Shift-Tab");
  }
}

class Formdruck : public FrmTest {
 protected:
  void SetUp() override {
    FrmTest::SetUp();
    fs::copy_file(fs::path(KORVANT_DATA_DIR) / "NADEL24.PRN", dir() / "NADEL24.PRN");
    ASSERT_EQ(lies_treiber_datei("C:\\NADEL24.PRN"), 1);
    plat_tick_install(&tick);
    frm_mit_adressen = 0;
  }
  void TearDown() override {
    plat_tick_install(&Meldungen::tick);
    FrmTest::TearDown();
  }
  static void tick() {
    newfunc_1c();
    Meldungen::tick();
  }
  // Bit images, form feeds and CRs of a run of a white form: the image data is all
  // zero, so every 12 is a form feed.
  static int anzahl(const Bytes& b, uint8_t x) { return static_cast<int>(std::count(b.begin(), b.end(), x)); }
};

TEST_F(Formdruck, FormsPerSheetGiveAFormFeedAfterEveryNAndAtTheEnd) {
  struct Fall { int pro_blatt, kopien, vorschuebe; };
  for (const Fall& f : {Fall{2, 3, 2}, Fall{2, 2, 1}, Fall{1, 3, 3}, Fall{0, 2, 2}}) {
    SCOPED_TRACE(std::to_string(f.pro_blatt) + "/" + std::to_string(f.kopien));
    eigen_enzl_v[4] = static_cast<int16_t>(f.pro_blatt);
    eigen_werte_text();
    lpt();
    ASSERT_EQ(write_spool2(frm_kind_auswahl, f.kopien), 1) << Meldungen::all();
    const Bytes b = lpt();
    EXPECT_EQ(anzahl(b, 12), f.vorschuebe);
    // Each form starts with CR and its line feeds, then the bit image: 304 screen rows
    // as 456 dot rows on the 24-pin printer, 19 bands.
    int bilder = 0;
    for (size_t i = 0; i + 2 < b.size(); ++i)
      if (b[i] == 27 && b[i + 1] == '*' && b[i + 2] == 39) ++bilder;
    EXPECT_EQ(bilder, 19 * f.kopien);
  }
}

TEST_F(Formdruck, NoCopiesCountsAsOne) {
  lpt();
  ASSERT_EQ(write_spool2(frm_kind_auswahl, 0), 1);
  const Bytes b = lpt();
  int bilder = 0;
  for (size_t i = 0; i + 2 < b.size(); ++i)
    if (b[i] == 27 && b[i + 1] == '*' && b[i + 2] == 39) ++bilder;
  EXPECT_EQ(bilder, 19);
  // The job starts with the 10-cpi, margin and page-length sequences, then 1/6 inch.
  ASSERT_GE(b.size(), 4u);
  EXPECT_EQ(b[0], 27);
}

// The form is rendered for printing as the screen shows it: a stroked text that reaches
// into a fill-in run prints white there, as the run's own cells cover it on the screen;
// beside the run it prints.
TEST_F(Formdruck, FillInCellsPrintWhiteOverTheObjectsUnderThem) {
  lauf(5, 0, 30);  // line 5: screen row 13, pixel rows 208-223
  anz_vtext = 1;
  vtext_str1[0] = vtext_ch{"WWWWWWWWWW", 15, 2, 4, 1, 0, 0};  // bottom at row 15: lines 5 and 6
  ASSERT_GT(vtext_hoehe(vtext_str1[0]), 16) << "the text reaches up into line 5";
  ASSERT_EQ(write_spool2(frm_kind_auswahl, 1), 1) << Meldungen::all();
  const uint8_t* fb = plat_framebuffer();
  int nicht_weiss_im_lauf = 0, nicht_weiss_darunter = 0;
  for (int y = 208; y < 224; ++y)
    for (int x = 16; x < 16 + 8 * 31; ++x) nicht_weiss_im_lauf += fb[y * SCREEN_W + x] != color15;
  for (int y = 224; y < 240; ++y)
    for (int x = 16; x < 16 + 8 * 31; ++x) nicht_weiss_darunter += fb[y * SCREEN_W + x] != color15;
  EXPECT_EQ(nicht_weiss_im_lauf, 0);
  EXPECT_GT(nicht_weiss_darunter, 0);
}

}  // namespace
}  // namespace frm_test

namespace {

// A form screen's pointer: at (16, 32) when the screen opens, and after a dialog back
// where the user had left it.
class FormMaus : public frm_test::FrmTest {};

TEST_F(FormMaus, ComesBackWhereItWasAfterADialog) {
  maus_status = 1;
  frm_maus_start(6);
  int b = 0, x = 0, y = 0;
  plat_mouse_pos(&b, &x, &y);
  const int start_x = x, start_y = y;
  mput(300, 60);
  frm_maus_aus();
  mput(16, 32);  // a dialog puts the pointer elsewhere
  frm_maus_ein(6);
  plat_mouse_pos(&b, &x, &y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 60);
  EXPECT_TRUE(plat_mouse_visible());
  frm_maus_aus();
  frm_maus_start(6);
  plat_mouse_pos(&b, &x, &y);
  EXPECT_EQ(x, start_x);
  EXPECT_EQ(y, start_y);
  frm_maus_aus();
  maus_status = 0;
  MAUS_FLAG = 0;
  plat_mouse_hlimit(0, 639);
  plat_mouse_vlimit(0, 479);
}

}  // namespace
