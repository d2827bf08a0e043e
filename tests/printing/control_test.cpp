// The emitters of the driver's control sequences: plain functions up to their end
// marker, the page length and the margins with their parameter rules, and the wait
// for a ready printer.
#include "printing/control.h"

#include "printing_fixture.h"

namespace {

using namespace prn_test;

class ControlTest : public PrintingTest {};

TEST_F(ControlTest, PlainFunctionStopsAtTheEndMarkerAndSendsTheMarkerAsAByte) {
  leere_tabelle();
  setze_slot(slot_fett_ein, {27, 69});
  setze_slot(slot_fett_aus, {27, 70, 999, 1, 2, 3});  // full slot; 999 is no parameter here
  fett_ein();
  EXPECT_EQ(gesendet(), (Bytes{27, 69}));
  fett_aus();
  EXPECT_EQ(gesendet(), (Bytes{27, 70, 0xE7, 1, 2, 3}));
  ustr_ein();  // empty slot
  EXPECT_EQ(gesendet(), Bytes{});
}

TEST_F(ControlTest, DoubleHeightSendsTwelveCodesAndAFreshTableSendsZeros) {
  leere_tabelle();
  for (int k = 0; k < 12; ++k) drck_st_zchn[slot_dhoch_ein + k] = static_cast<int16_t>(k + 1);
  drck_st_zchn[slot_dhoch_ein + 12] = 7;  // the next slot's first code
  dhoch_ein();
  EXPECT_EQ(gesendet(), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

  for (auto& c : drck_st_zchn) c = 0;  // the table of a program that loaded no driver
  zchn10_zoll();
  EXPECT_EQ(gesendet(), Bytes(6, 0));
}

TEST_F(ControlTest, PageLengthWithAndWithoutTheParameterMarker) {
  struct Fall {
    std::initializer_list<int> codes;
    int laenge;
    Bytes erwartet;
  };
  const Fall faelle[] = {
      {{27, 67}, 72, {27, 67, 72}},                   // one byte after the sequence
      {{27, 67, 999}, 72, {27, 67, '7', '2'}},        // digits in place of the marker
      {{27, 38, 108, 999, 80}, 66, {27, 38, 108, '6', '6', 80}},
      {{27, 67, 999}, 5, {27, 67, '5'}},              // no leading zeros
      {{27, 67, 999}, 120, {27, 67, '1', '2', '0'}},
      {{1000, 27, 67}, 72, {}},                       // first code 1000: nothing at all
  };
  for (const Fall& f : faelle) {
    leere_tabelle();
    setze_slot(slot_slaenge, f.codes);
    setze_slaenge(f.laenge);
    EXPECT_EQ(gesendet(), f.erwartet) << "laenge " << f.laenge;
  }
}

TEST_F(ControlTest, MarginsWithNoneOneAndTwoMarkers) {
  struct Fall {
    const char* name;
    std::initializer_list<int> links, rechts, beide;
    Bytes erwartet;
  };
  const Fall faelle[] = {
      {"separate, no markers", {27, 108}, {27, 81}, {1000}, {27, 108, 1, 27, 81, 160}},
      {"separate, markers", {27, 108, 999}, {27, 81, 999}, {1000}, {27, 108, '1', 27, 81, '1', '6', '0'}},
      {"combined, no marker", {1000}, {1000}, {27, 88}, {27, 88, 1, 160}},
      {"combined, one marker", {1000}, {1000}, {27, 88, 999, 59}, {27, 88, '1', 59, 160}},
      {"combined, two markers", {1000}, {1000}, {27, 38, 999, 76, 999, 77},
       {27, 38, '1', 76, '1', '6', '0', 77}},
      {"all three", {27, 108}, {27, 81, 999}, {27, 88, 999, 999},
       {27, 108, 1, 27, 81, '1', '6', '0', 27, 88, '1', '1', '6', '0'}},
      {"none", {1000}, {1000}, {1000}, {}},
  };
  for (const Fall& f : faelle) {
    leere_tabelle();
    setze_slot(slot_li_rand, f.links);
    setze_slot(slot_re_rand, f.rechts);
    setze_slot(slot_rand, f.beide);
    setze_rand(1, 160);
    EXPECT_EQ(gesendet(), f.erwartet) << f.name;
  }
}

TEST_F(ControlTest, EmittersNeverWritePastTheBuffer) {
  leere_tabelle();
  setze_slot(slot_reset, {1, 2, 3, 4, 5, 6});
  spool_ptr1 = spool_ptr + spool_pgraph * 16u - 4;
  druck_reset();
  EXPECT_EQ(spool_ptr1, spool_ptr + spool_pgraph * 16u);
  EXPECT_EQ(Bytes(spool_ptr1 - 4, spool_ptr1), (Bytes{1, 2, 3, 4}));
}

// check_drucker with the simulated printer: ready at once, or the dialog until Enter
// finds it ready again or Esc gives up.
class CheckDruckerTest : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    ::setenv("KORVANT_PRINTER", ("sim:" + (dir_ / "lpt.prn").string()).c_str(), 1);
    plat_printer_init();
  }
  void TearDown() override {
    ::unsetenv("KORVANT_KEYS");
    plat_script_init();
    plat_printer_finish();
    ::setenv("KORVANT_PRINTER", ("file:" + (dir_ / "lpt.prn").string()).c_str(), 1);
    plat_printer_init();
    PrintingTest::TearDown();
  }
  void skript(const std::string& items) {
    std::ofstream(dir_ / "keys.txt") << items;
    ::setenv("KORVANT_KEYS", (dir_ / "keys.txt").c_str(), 1);
    plat_script_init();
  }
};

TEST_F(CheckDruckerTest, ReadyPrinterPassesWithoutMessage) {
  EXPECT_EQ(drck_status(), 0x90);
  EXPECT_EQ(check_drucker(), 1);
  EXPECT_EQ(Meldungen::all(), "");
}

TEST_F(CheckDruckerTest, PaperOutCountsAsReady) {
  plat_printer_sim_state("paperout");
  EXPECT_EQ(check_drucker(), 1);
}

TEST_F(CheckDruckerTest, OfflinePrinterAsksUntilItIsReadyOrEsc) {
  plat_printer_sim_state("offline");
  // The mouse item lets the shot be taken while check_drucker waits for its key.
  ::setenv("KORVANT_SHOTS", dir_.c_str(), 1);
  skript("Enter\nprinter ready\nmove 0 0\nshot frage\nEnter\n");
  EXPECT_EQ(check_drucker(), 1);
  EXPECT_EQ(Meldungen::log.at(0), "Drucker nicht einsatzbereit");
  std::ifstream f(dir_ / "frage.txt");
  std::string zeile;
  for (int i = 0; i < 30; ++i) std::getline(f, zeile);
  EXPECT_EQ(zeile.substr(0, 45), " Fehler beheben!  Danach <CR> -Taste dr\xC3\xBC" "cken");
  EXPECT_EQ(test_screen::row_text(mldg_zl, color15), "");

  plat_printer_sim_state("error");
  skript("Esc\n");
  EXPECT_EQ(check_drucker(), 27);
  EXPECT_EQ(test_screen::row_text(mldg_zl, color15), "");
}

}  // namespace
