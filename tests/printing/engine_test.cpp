// The label print engine's byte streams, compared in full with streams built here from
// the rules of the stream: a test driver whose every function sends ESC and a byte of
// its own, so that each switch is recognisable in the stream.
#include "printing/engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "labels/qub_direkt.h"
#include "labels/qub_disk.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/printer_port.h"
#include "printing/driver.h"
#include "printing/spool.h"
#include "screen/cells.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;  // printer bytes

// ---- The test driver ----------------------------------------------------------------

// Plain function of slot s: ESC, 0x80 + s/6 (or six codes when lang is set).
Bytes f(int slot, bool lang = false) {
  Bytes b{"\x1b"};
  b += char(0x80 + slot / 6);
  if (lang) b += Bytes(4, char(0x80 + slot / 6));
  return b;
}

void treiber(bool lang) {
  for (auto& c : drck_st_zchn) c = trb_ende;
  for (const int s : {slot_reset, slot_10zoll, slot_12zoll, slot_schmal_ein, slot_schmal_aus,
                      slot_breit_ein, slot_breit_aus, slot_fett_ein, slot_fett_aus, slot_doppel_ein,
                      slot_doppel_aus, slot_ustr_ein, slot_ustr_aus, slot_umriss_ein, slot_umriss_aus,
                      slot_grfk_zsatz}) {
    const Bytes b = f(s, lang);
    for (size_t k = 0; k < b.size(); ++k) drck_st_zchn[s + int(k)] = int16_t(uint8_t(b[k]));
  }
  const int16_t slaenge[] = {27, 'C', trb_param}, li[] = {27, 'l', trb_param}, re[] = {27, 'Q', trb_param};
  std::copy(std::begin(slaenge), std::end(slaenge), drck_st_zchn + slot_slaenge);
  std::copy(std::begin(li), std::end(li), drck_st_zchn + slot_li_rand);
  std::copy(std::begin(re), std::end(re), drck_st_zchn + slot_re_rand);
}

// ---- Streams as the rules build them -----------------------------------------------

struct Modell {
  bool lang = false;
  Bytes s(int slot) const { return f(slot, lang); }
  Bytes init(int font, bool undl = false) const {
    Bytes b = s(slot_schmal_aus) + s(slot_10zoll);
    if (font != 5 && font != 7) b += s(slot_12zoll);
    b += s(slot_fett_aus) + s(slot_ustr_aus) + s(slot_doppel_aus) + s(slot_breit_aus);
    if (font == 2) b += s(slot_fett_ein);
    if (font == 3) b += s(slot_doppel_ein);
    if (font == 4) b += s(slot_breit_ein);
    if (font == 5) b += s(slot_10zoll) + s(slot_schmal_ein);
    if (font == 6) b += s(slot_umriss_ein);
    if (undl) b += s(slot_ustr_ein);
    return b;
  }
  Bytes normal(int font) const {
    Bytes b = font == 6 ? s(slot_umriss_aus) : Bytes();
    return b + s(slot_schmal_aus) + s(slot_10zoll) + s(slot_12zoll) + s(slot_fett_aus) +
           s(slot_ustr_aus) + s(slot_doppel_aus);
  }
  Bytes rahmen(char c, int font) const {
    return s(slot_10zoll) + s(slot_12zoll) + s(slot_fett_aus) + s(slot_ustr_aus) + s(slot_doppel_aus) + c +
           init(font);
  }
  // The start of a job whose feed to the start row is the given ESC J values.
  Bytes anfang(int font_vorher, std::initializer_list<int> feed) const {
    Bytes b = s(slot_reset) + normal(font_vorher) + "\x1bl1\x1bQ160" + s(slot_grfk_zsatz) + "\x1b" "C72";
    return b + j(feed);
  }
  static Bytes j(std::initializer_list<int> feed) {
    Bytes b;
    for (int n : feed) b += Bytes("\x1bJ") + char(n);
    return b;
  }
  static Bytes hor(int n) { return Bytes("\x1b$") + char(n % 256) + char(n / 256); }
};

std::string lfd(int n) { return std::to_string(n); }

// ---- Fixture: a label document in buffers of this test ------------------------------

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qub_puffer_setzen(txt_, feld_, rahm_);
    qub_txtstr_lgth = 60;
    qub_str_spalte_max = 39;
    rahmen_flag = 0;
    qub_anz_hor_mm = 70;
    qub_anz_ver_mm = 36;
    qub_abstsp = 3;
    qub_lrand = 5;
    qub_abstzl = 2;
    abst_qub1 = 4;
    abst_qub2 = 10;
    anz_waag_qub_bhn = 1;
    anz_senk_qub_bhn = 0;
    qub_bahn_nr = 1;
    schr_auswnr = 1;
    drucker_typ = 2;
    treiber(false);
    puffer_.assign(spool_pgraph * 16u, ' ');
    spool_ptr = spool_ptr1 = puffer_.data();
    SPOOL_ST = 0;
  }
  void TearDown() override { spool_ptr = spool_ptr1 = nullptr; }

  // Lines of the label (each with its font), placeholders found as the editor finds them.
  void label(const std::vector<std::pair<int, std::string>>& zeilen) {
    qub_str_zeile_max = int16_t(zeilen.size() - 1);
    for (size_t i = 0; i < zeilen.size(); ++i) {
      std::memcpy(txt_ + i * size_t(qub_txtstr_lgth), zeilen[i].second.data(), zeilen[i].second.size());
      qub_schr_art_v[i] = int16_t(zeilen[i].first);
      qub_grsp_v[i] = qub_str_spalte_max;
    }
    qub_felder_suchen();
  }
  Bytes strom() const { return Bytes(reinterpret_cast<const char*>(spool_ptr), size_t(spool_ptr1 - spool_ptr)); }

  uint8_t txt_[qub_puffer_bytes], feld_[qub_puffer_bytes], rahm_[qub_puffer_bytes];
  std::vector<uint8_t> puffer_;
  Modell m;
};

// Blanks up to the 40 cells of a line that held n characters.
Bytes rest(size_t n) { return Bytes(40 - n, ' '); }

TEST_F(EngineTest, ContentsJobPrintsFontsMarksAndRunningNumbersPerCopy) {
  label({{1, "Nr. <LFD-NR. > < NAME             >"},
         {2, "\x04" "fett\x04 x"},
         {6, ""},
         {5, "\x03u\x03 <DATUM   >!"}});
  std::memcpy(datum_inp_v, "5.3.1995  ", 10);
  lfd_nr = 7;
  anz_qub_wdh = 3;
  qub_drck::write_spool2();

  // 4 mm before the first row: 28.3 -> 28; 2 mm between rows: 14.17 -> 14; left margin
  // 5 mm: 11.8 -> 11 (1/60 inch).
  Bytes soll = m.anfang(1, {28});
  for (int n = 7; n < 10; ++n) {
    // The running number replaces its placeholder; the rest of the line moves left.
    soll += "\r" + Modell::hor(11) + m.init(1) + "Nr. " + lfd(n) + " < NAME             >" +
            rest(35) + m.normal(1) + "\n";
    soll += "\r" + Modell::hor(11) + m.init(2) + " " + m.s(slot_fett_ein) + "fett" + m.s(slot_fett_aus) +
            " " + " x" + rest(8) + m.normal(2) + "\n";
    soll += "\r\n";  // an empty line: no font switches, but the paper advances
    soll += "\r" + Modell::hor(11) + m.init(5) + " " + m.s(slot_ustr_ein) + "u" + m.s(slot_ustr_aus) + " " +
            " 5.3.1995!" + rest(15) + m.normal(5) + "\n";
    soll += "\r\r" + Modell::j({14});
  }
  EXPECT_EQ(strom(), soll);
  EXPECT_EQ(lfd_nr, 10);
}

TEST_F(EngineTest, FramedLineKeepsItsRightEdgeWithAShortDate) {
  qub_str_spalte_max = 15;
  rahmen_flag = 1;
  label({{1, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
         {4, "\xB3<DATUM   >    \xB3"},
         {2, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"}});
  for (int i = 0; i < 3; ++i) qub_grsp_v[i] = 15;
  std::memcpy(datum_inp_v, "5.3.1995  ", 10);
  lfd_nr = 1;
  anz_qub_wdh = 1;
  qub_drck::write_spool2();

  const Bytes oben = "\xDA" + Bytes(14, '\xC4') + "\xBF", unten = "\xC0" + Bytes(14, '\xC4') + "\xD9";
  const Bytes schalter = m.s(slot_10zoll) + m.s(slot_12zoll) + m.s(slot_fett_aus) + m.s(slot_ustr_aus) +
                         m.s(slot_doppel_aus);
  Bytes soll = m.anfang(1, {28});
  soll += "\r" + Modell::hor(11) + m.init(1) + schalter + oben + m.init(1) + m.normal(1) + "\n";
  // 8 date characters and 4 blanks, filled up to 14 cells, the frame in column 15.
  soll += "\r" + Modell::hor(11) + m.init(4) + m.rahmen('\xB3', 4) + "5.3.1995" + Bytes(6, ' ') +
          m.rahmen('\xB3', 4) + m.normal(4) + "\n";
  soll += "\r" + Modell::hor(11) + m.init(2) + schalter + unten + m.init(2) + m.normal(2) + "\n";
  soll += "\r\r" + Modell::j({14});
  EXPECT_EQ(strom(), soll);
}

TEST_F(EngineTest, SheetOfTenRowsFourAcrossFromRowThreeEndsWithFormFeed) {
  label({{7, "<LFD-NR. >"}});
  anz_waag_qub_bhn = 4;
  anz_senk_qub_bhn = 10;
  qub_bahn_nr = 3;
  lfd_nr = 1;
  anz_qub_wdh = 45;
  qub_drck::write_spool2();

  // Feed to row 3: 10 + (2 + 36) mm = 48 mm = 340 (1/180 inch); label columns at
  // 5, 78, 151, 224 mm = 11, 184, 356, 529 (1/60 inch).
  const int hor[4] = {11, 184, 356, 529};
  const Bytes zu_reihe3 = Modell::j({255, 85});
  Bytes soll = m.anfang(1, {255, 85});
  int n = 1;
  auto reihe = [&](bool letzte_der_seite) {
    soll += "\r";
    for (int b = 0; b < 4; ++b) {
      const std::string z = lfd(n + b);
      soll += Modell::hor(hor[b]) + m.init(7) + z + rest(10);
    }
    soll += m.normal(7) + "\n\r\r";
    soll += letzte_der_seite ? "\f" + zu_reihe3 : Modell::j({14});
    n += 4;
  };
  for (int r = 3; r <= 10; ++r) reihe(r == 10);
  for (int r = 3; r <= 6; ++r) reihe(false);
  soll += "\f";
  EXPECT_EQ(strom(), soll);
  EXPECT_EQ(lfd_nr, 49);
  EXPECT_EQ(anz_qub_wdh, -3);
}

// The laser format 52x30 prints on the 52.5 x 29.7 mm sheet it stands for: the left
// margin at the paper's edge, each column at its exact place (to the nearest 1/60
// inch), each row fed from where the head stands to its exact place (to the nearest
// 1/180 inch), so the feeds alternate 30 and 31 and no rounding adds up; the full sheet
// ends with one form feed and no empty sheet after it.
TEST_F(EngineTest, LaserFormatRowsAtTheExactPlacesOfItsSheet) {
  label({{1, "<LFD-NR. >"}, {1, ""}, {1, ""}, {1, ""}, {1, ""}, {1, ""}});
  qub_auswnr = 13;
  qub_lrand = 0;
  abst_qub1 = 0;
  anz_waag_qub_bhn = 4;
  anz_senk_qub_bhn = 10;
  lfd_nr = 1;
  anz_qub_wdh = 40;
  qub_drck::write_spool2();
  qub_auswnr = 0;

  const int hor[4] = {4, 128, 252, 376};
  const int vorschub[9] = {30, 31, 30, 31, 30, 30, 31, 30, 31};
  Bytes soll = m.s(slot_reset) + m.normal(1) + "\x1bl" "0\x1bQ160" + m.s(slot_grfk_zsatz) + "\x1b" "C72" + Modell::j({11});
  for (int r = 0; r < 10; ++r) {
    soll += "\r";
    for (int b = 0; b < 4; ++b) {
      const std::string z = lfd(4 * r + b + 1);
      soll += Modell::hor(hor[b]) + m.init(1) + z + rest(10);
    }
    soll += m.normal(1) + "\n";
    for (int z = 1; z < 6; ++z) soll += "\r\n";
    soll += "\r\r";
    soll += r < 9 ? Modell::j({vorschub[r]}) : Bytes("\f");
  }
  EXPECT_EQ(strom(), soll);
}

// Paper feeds in the printer's own unit: 1/216 inch on a 9-pin printer, 1/180 on the
// others; the horizontal positions stay in 1/60 inch.
class EngineFeedTest : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(EngineFeedTest, FeedsOfTheLayoutInThePrintersUnit) {
  const int typ = GetParam();
  drucker_typ = int16_t(typ);
  label({{1, "A"}});
  anz_waag_qub_bhn = 2;
  qub_bahn_nr = 2;
  abst_qub2 = 40;  // 283.46 -> 283 (1/180), 340.16 -> 340 (1/216)
  qub_abstzl = 5;  // 35.43 -> 35, 42.52 -> 42
  lfd_nr = 1;
  anz_qub_wdh = 2;
  qub_drck::write_spool2();
  const bool nadel9 = typ == 1;
  Bytes soll = m.anfang(1, nadel9 ? std::initializer_list<int>{255, 85} : std::initializer_list<int>{255, 28});
  soll += "\r" + Modell::hor(11) + m.init(1) + "A" + rest(1) + Modell::hor(184) + m.init(1) + "A" + rest(1) +
          m.normal(1) + "\n\r\r" + Modell::j({nadel9 ? 42 : 35});
  EXPECT_EQ(strom(), soll);
}
INSTANTIATE_TEST_SUITE_P(Typen, EngineFeedTest, ::testing::Values(1, 2, 3, 4, 5));

TEST_F(EngineTest, EmptyLabelIsRecognised) {
  label({{1, ""}, {2, "  "}});
  EXPECT_EQ(l_bschr_strzl(), -1);
  txt_[qub_txtstr_lgth + 39] = 'x';
  EXPECT_EQ(l_bschr_strzl(), 1);
}

// ---- The buffer stays bounded on long jobs ------------------------------------------

class EngineSpoolTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir_ = fs::path(KORVANT_TEST_TMP) / "engine" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::setenv("KORVANT_PRINTER", ("sim:" + (dir_ / "lpt.prn").string()).c_str(), 1);
    ::setenv("KORVANT_CLOCK", "virtual", 1);
    plat_clock_init();
    plat_printer_init();
    plat_gfx_init();
    newint_1c();
  }
  void TearDown() override {
    altint_1c();
    plat_printer_finish();
    EngineTest::TearDown();
  }
  Bytes gedruckt() const {
    std::ifstream in(dir_ / "lpt.prn", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir_;
};

TEST_F(EngineSpoolTest, LongJobWithSixCodeSequencesHandsOverWithoutOverflow) {
  // A one-line 36 x 10 mm label of 16 normal characters: one row of text is 19 bytes,
  // but every label adds its font switches, line end and feed of six-code sequences.
  treiber(true);
  m.lang = true;
  qub_txtstr_lgth = 19;
  qub_str_spalte_max = 16;
  qub_anz_hor_mm = 36;
  qub_anz_ver_mm = 10;
  label({{2, "\x03" "ab\x03 <LFD-NR. >"}});
  qub_grsp_v[0] = 16;
  lfd_nr = 1;
  anz_qub_wdh = 3000;
  qub_drck::write_spool2();
  spool_uebergabe();
  spool_warten();

  Bytes soll = m.anfang(1, {28});
  for (int n = 1; n <= 3000; ++n) {
    const std::string z = lfd(n);
    soll += "\r" + Modell::hor(11) + m.init(2) + " " + m.s(slot_ustr_ein) + "ab" + m.s(slot_ustr_aus) + " " +
            " " + z + "  " + m.normal(2) + "\n\r\r" + Modell::j({14});
  }
  ASSERT_GT(soll.size(), 3u * 24000u);
  EXPECT_EQ(gedruckt(), soll);
}

}  // namespace
