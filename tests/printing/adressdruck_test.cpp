// Labels with addresses: the selection of the entry "drucken" and the jobs over the
// file and over lists, their streams compared in full with streams built here (the
// test driver sends ESC and a byte of its own for every function).
#include "printing/adressdruck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "labels/qub_direkt.h"
#include "labels/qub_disk.h"
#include "platform/printer_port.h"
#include "printing/driver.h"
#include "printing/engine.h"
#include "printing/spool.h"
#include "tests/addresses/adr_fixture.h"

namespace {

using namespace adr_test;
using Strom = std::string;

// Slots are six codes wide, so slot / 6 numbers the functions: a slot starting at code 12 sends
// ESC and 0x82.
Strom f(int slot) { return Strom{"\x1b"} + char(0x80 + slot / 6); }

// The whole table gets the end marker first, so a function not set below sends nothing and adds no
// bytes to the expected streams.
void treiber() {
  for (auto& c : drck_st_zchn) c = trb_ende;
  for (const int s : {slot_reset, slot_10zoll, slot_12zoll, slot_schmal_aus, slot_breit_aus, slot_fett_aus,
                      slot_doppel_aus, slot_ustr_aus, slot_grfk_zsatz}) {
    // Two codes are enough, because the third code of the slot still holds the end marker and
    // stops the sequence.
    drck_st_zchn[s] = 27;
    drck_st_zchn[s + 1] = int16_t(0x80 + s / 6);
  }
  // The digits of the margin take the place of trb_param: margins 1 and 160 go out as ESC l1 and
  // ESC Q160.
  const int16_t li[] = {27, 'l', trb_param}, re[] = {27, 'Q', trb_param};
  std::copy(std::begin(li), std::end(li), drck_st_zchn + slot_li_rand);
  std::copy(std::begin(re), std::end(re), drck_st_zchn + slot_re_rand);
}

// Font 1 on, everything off (the driver has no page length).
const Strom init1 = f(slot_schmal_aus) + f(slot_10zoll) + f(slot_12zoll) + f(slot_fett_aus) + f(slot_ustr_aus) +
                    f(slot_doppel_aus) + f(slot_breit_aus);
// Differs from init1 only in leaving out slot_breit_aus at the end.
const Strom normal1 = f(slot_schmal_aus) + f(slot_10zoll) + f(slot_12zoll) + f(slot_fett_aus) +
                      f(slot_ustr_aus) + f(slot_doppel_aus);
// Position in 1/60 inch, low byte first: 356 becomes the bytes 100 and 1. A position below 256
// ends in a zero byte, so the streams must be compared by length and not as C strings.
Strom hor(int n) { return Strom("\x1b$") + char(n % 256) + char(n / 256); }

class AdressDruckTest : public AdrTest {
 protected:
  void SetUp() override {
    AdrTest::SetUp();
    qub_puffer_setzen(txt_, feld_, rahm_);
    // Lines start 60 bytes apart in the text buffer, which is the i * 60 below, while columns 0 to
    // 39 give 40 printed cells.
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
    treiber();
    // The placeholders fill 20 and 19 of the 40 cells. The 20 and 21 cells behind them are the
    // blanks that etiketten() expects after the text.
    const char* zl[2] = {"< NAME             >", "< PLZ  > <LFD-NR. >"};
    qub_str_zeile_max = 1;
    for (int i = 0; i < 2; ++i) {
      std::memcpy(txt_ + i * 60, zl[i], std::strlen(zl[i]));
      qub_schr_art_v[i] = 1;
      qub_grsp_v[i] = 39;
    }
    // Has to follow the copying of the lines, since it looks for the placeholders in their text.
    qub_felder_suchen();
    puffer_.assign(spool_pgraph * 16u, ' ');
    spool_ptr = spool_ptr1 = puffer_.data();
    SPOOL_ST = 0;
    // any declared window will do for the selection
    test_adr::druck_konfig([](DruckKonfig& k) { k.fenster.ausw.nr = adr_fenster().abfr.nr; });

    // Field 2 is the name and field 5 the postal code. The order here gives the record numbers 1
    // to 6 that the list tests use.
    write_set("KUNDEN", {rec({{2, "Meier"}, {5, "79100"}}), rec({{2, "mueller"}, {5, "12345"}}),
                         rec({{2, "Maier"}, {5, "80799"}}), rec({{2, "\x99ztas"}, {5, "17900"}}),
                         rec({{2, "Albers"}, {5, "12790"}}), rec({{2, "Zander"}, {5, "55555"}})});
    // A failure here keeps the test body from running without addresses.
    ASSERT_EQ(load_nth(), 1) << Meldungen::all();
  }
  // The spool pointers point into puffer_, which goes away with the fixture.
  void TearDown() override {
    spool_ptr = spool_ptr1 = nullptr;
    AdrTest::TearDown();
  }
  Strom strom() const { return Strom(reinterpret_cast<const char*>(spool_ptr), size_t(spool_ptr1 - spool_ptr)); }

  // One label per address on one-across continuous paper, from running number n.
  static Strom etiketten(const std::vector<std::pair<std::string, std::string>>& adressen, int n) {
    // The last feed, 0x1c = 28, is the 4 mm of abst_qub1 in 1/180 inch (28.3, cut off).
    Strom s = f(slot_reset) + normal1 + "\x1bl1\x1bQ160" + f(slot_grfk_zsatz) + "\x1bJ\x1c";
    for (const auto& [name, plz] : adressen) {
      const std::string nr = std::to_string(n++);
      // hor(11) is the left margin of 5 mm: 11.8 sixtieths of an inch, cut off. A short name pulls
      // the rest of the line left, so the 20 blanks follow it directly.
      s += "\r" + hor(11) + init1 + name + Strom(20, ' ') + normal1 + "\n\r";
      s += "\r" + hor(11) + init1 + plz + " " + nr + Strom(21, ' ') + normal1 + "\n\r";
      // 0x0e = 14 is the gap of 2 mm between rows (14.17, cut off).
      s += "\r\x1bJ\x0e";
    }
    return s;
  }
  // Expected after the jobs over the file only; the list jobs are compared without it.
  static Strom ende_drucken() { return "\x1bl6\x1bQ160\r"; }

  uint8_t txt_[qub_puffer_bytes], feld_[qub_puffer_bytes], rahm_[qub_puffer_bytes];
  std::vector<uint8_t> puffer_;
};

// "mueller" stays out because case counts, and Maier comes before Meier although the file holds
// them the other way round.
TEST_F(AdressDruckTest, OptionBWithSmallMPrintsNamesBeginningWithCapitalMSortedByName) {
  text("Bm");
  adressen_auswahl();
  EXPECT_EQ(adressdruck::code, 'M');
  EXPECT_EQ(drck_sort_flag, 1);
  lfd_nr = 5;
  write_spool1();
  // The last record ends an empty row: the paper moves on by one more row.
  EXPECT_EQ(strom(), etiketten({{"Maier", "80799"}, {"Meier", "79100"}}, 5) + "\x1bJ\x0e" + ende_drucken());
  EXPECT_EQ(lfd_nr, 7);
}

TEST_F(AdressDruckTest, OptionDLeavesOutEveryPostalCodeContaining79) {
  text("d79");
  // The digits are ended with Enter, unlike the single letter of option B.
  keys({kEnter});
  adressen_auswahl();
  EXPECT_STREQ(plz_v, "79");
  lfd_nr = 1;
  write_spool1();
  // The 79 may stand anywhere: 79100, 80799, 17900 and 12790 all drop out.
  EXPECT_EQ(strom(), etiketten({{"Zander", "55555"}, {"mueller", "12345"}}, 1) + ende_drucken());
}

TEST_F(AdressDruckTest, SelectionNoAddressPassesPrintsStartOneAdvanceAndEnd) {
  // The selection is set directly, so the dialog plays no part in this result.
  ausw_key = 'C';
  adressdruck::code = '9';
  drck_sort_flag = 0;
  lfd_nr = 1;
  write_spool1();
  EXPECT_EQ(strom(), etiketten({}, 1) + "\x1bJ\x0e" + ende_drucken());
}

TEST_F(AdressDruckTest, ThirteenListedAddressesGetThirteenRunningNumbers) {
  std::vector<std::pair<std::string, std::string>> soll;
  const char* namen[6] = {"Meier", "mueller", "Maier", "\x99ztas", "Albers", "Zander"};
  const char* plz[6] = {"79100", "12345", "80799", "17900", "12790", "55555"};
  for (int i = 1; i <= 13; ++i) {
    // Runs through the records as 6, 5, 4, 3, 2, 1 and starts again, so record 6 is printed three
    // times.
    const int r = 1 + (i * 5) % 6;
    // The list counts from 1, like the record numbers; the arrays above count from 0, hence r - 1.
    s_eintrnr_v[i] = uint16_t(r);
    soll.emplace_back(namen[r - 1], plz[r - 1]);
  }
  lfd_nr = 20;
  write_spool3(13);
  EXPECT_EQ(strom(), etiketten(soll, 20));
  EXPECT_EQ(lfd_nr, 33);
}

// A listed entry the file does not hold whole (beyond its end) is skipped: no label
// with the previous address again.
TEST_F(AdressDruckTest, AListedEntryTheFileDoesNotHoldIsSkipped) {
  s_eintrnr_v[1] = 1;
  // The file has six records, so 7 lies beyond its end. The skipped entry uses up no running
  // number: mueller gets 2.
  s_eintrnr_v[2] = 7;
  s_eintrnr_v[3] = 2;
  lfd_nr = 1;
  write_spool3(3);
  EXPECT_EQ(strom(), etiketten({{"Meier", "79100"}, {"mueller", "12345"}}, 1));
}

// A job whose end the printer does not take (off line) says so; nothing is handed over.
TEST_F(AdressDruckTest, TheEndOfAJobThePrinterDoesNotTakeIsReported) {
  const char* vorher = std::getenv("KORVANT_PRINTER");
  // Copied because setenv may invalidate the text that getenv returned; afterwards vorher only
  // tells whether the variable was set.
  const std::string alt = vorher != nullptr ? vorher : "";
  ::setenv("KORVANT_PRINTER", ("sim:" + (dir() / "lpt.prn").string()).c_str(), 1);
  plat_printer_init();
  plat_printer_sim_state("offline");
  s_eintrnr_v[1] = 1;
  write_spool3(1);
  job_ende();
  EXPECT_EQ(Meldungen::all(), "[Druck abgebrochen: Drucker nicht eingeschaltet oder offline]");
  // The buffer is empty again, so the refused bytes cannot run into the next job.
  EXPECT_EQ(SPOOL_ST, 0);
  EXPECT_EQ(spool_ptr1, spool_ptr);
  plat_printer_sim_state("ready");
  plat_printer_finish();
  if (vorher != nullptr) ::setenv("KORVANT_PRINTER", alt.c_str(), 1);
  else ::unsetenv("KORVANT_PRINTER");
  plat_printer_init();
}

TEST_F(AdressDruckTest, ThreeAddressesOnAFourAcrossSheetFillOneRow) {
  anz_waag_qub_bhn = 4;
  anz_senk_qub_bhn = 10;
  for (int i = 1; i <= 3; ++i) s_eintrnr_v[i] = uint16_t(i);
  lfd_nr = 1;
  write_spool3(3);
  Strom s = f(slot_reset) + normal1 + "\x1bl1\x1bQ160" + f(slot_grfk_zsatz) + "\x1bJ\x1c";
  // Labels lie 70 + 3 mm apart: 5, 78 and 151 mm give 11, 184 and 356 in 1/60 inch, cut off.
  const int pos[3] = {11, 184, 356};
  const char* namen[3] = {"Meier", "mueller", "Maier"};
  const char* plz[3] = {"79100", "12345", "80799"};
  s += "\r";
  // Labels side by side are printed line by line: all three names first, then all three postal
  // codes, with one line end per row.
  for (int j = 0; j < 3; ++j) s += hor(pos[j]) + init1 + namen[j] + Strom(20, ' ') + normal1;
  s += "\n\r\r";
  for (int j = 0; j < 3; ++j) s += hor(pos[j]) + init1 + plz[j] + " " + std::to_string(j + 1) + Strom(21, ' ') + normal1;
  // The sheet is only begun, yet the job ends it with a form feed after the usual row gap.
  s += "\n\r\r\x1bJ\x0e\f";
  EXPECT_EQ(strom(), s);
}

}  // namespace
