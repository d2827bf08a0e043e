// The background spooler on the virtual clock with the simulated printer: how many
// bytes a tick sends, what busy, paper-out and failing printers do to the buffer,
// and what the user sees on the message row.
#include "printing/spool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/printer_port.h"
#include "platform/script.h"
#include "screen/cells.h"

namespace {

namespace fs = std::filesystem;

constexpr int grau = 7;  // background of the message row in these tests

class SpoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(KORVANT_TEST_TMP) / "spool" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::setenv("KORVANT_PRINTER", ("sim:" + (dir_ / "lpt.prn").string()).c_str(), 1);
    ::setenv("KORVANT_CLOCK", "virtual", 1);
    ::setenv("KORVANT_SHOTS", dir_.c_str(), 1);
    ::unsetenv("KORVANT_KEYS");
    plat_clock_init();
    plat_printer_init();
    plat_script_init();
    plat_gfx_init();
    for (int c = 0; c < 256; ++c) {
      const uint8_t* g = plat_font8x16_builtin_glyph(uint8_t(c));
      std::copy(g, g + 16, chset + 16 * c);
    }
    male_mldg_zeile();

    puffer_.assign(spool_pgraph * 16u, ' ');
    spool_ptr = puffer_.data();
    spool_ptr1 = spool_ptr;
    SPOOL_ST = 0;
    mldg_flag = 0;
    newint_1c();
  }

  void TearDown() override {
    altint_1c();
    ::unsetenv("KORVANT_KEYS");
    plat_script_init();
    plat_printer_finish();
    spool_ptr = spool_ptr1 = nullptr;
  }

  // Writes n bytes of a running pattern at the write position, remembering them.
  void schreibe(int n) {
    for (int i = 0; i < n; ++i) {
      uint8_t b = uint8_t(geschrieben_.size() * 7 + 3);
      *spool_ptr1++ = b;
      geschrieben_.push_back(b);
    }
  }

  std::vector<uint8_t> gedruckt() const {
    std::ifstream f(dir_ / "lpt.prn", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  // The pause of the next message takes the shot NAME (the key script's only item).
  void shot_bei_meldung(const std::string& name) {
    fs::path keys = dir_ / "keys.txt";
    std::ofstream(keys) << "shot " << name << "\n";
    ::setenv("KORVANT_KEYS", keys.c_str(), 1);
    plat_script_init();
  }

  // Line 30 of a shot's text: the message row.
  std::string mldg_zeile_im_shot(const std::string& name) const {
    std::ifstream f(dir_ / (name + ".txt"));
    std::string line;
    for (int i = 0; i < 30 && std::getline(f, line); ++i) {
    }
    return line;
  }

  static void male_mldg_zeile() {
    plat_set_fill_style(FILL_SOLID, grau);
    plat_bar(0, 464, 639, 479);
  }

  // Colour of the message row's cell at column sp (its top-left pixel).
  static int zellfarbe(int sp) { return plat_get_pixel(8 * sp, 464); }

  // A message was shown and cleared: exactly the 70 cells from column 1 that every
  // message clears before it is drawn are solid colour 15.
  static bool mldg_geloescht() {
    for (int sp = 1; sp <= 70; ++sp)
      for (int y = 464; y < 480; ++y)
        for (int x = 8 * sp; x < 8 * sp + 8; ++x)
          if (plat_get_pixel(x, y) != 15) return false;
    return zellfarbe(0) == grau && zellfarbe(71) == grau;
  }

  static bool mldg_zeile_unberuehrt() {
    for (int x = 0; x < 640; ++x)
      for (int y = 464; y < 480; ++y)
        if (plat_get_pixel(x, y) != grau) return false;
    return true;
  }

  fs::path dir_;
  std::vector<uint8_t> puffer_;
  std::vector<uint8_t> geschrieben_;
};

TEST_F(SpoolTest, TwentyBytesLeaveEachTickUntilTheBufferIsFree) {
  schreibe(100);
  spool_uebergabe();
  EXPECT_EQ(SPOOL_ST, 1);
  EXPECT_EQ(SP_BYTES, 100);
  for (int tick = 1; tick <= 5; ++tick) {
    plat_idle();
    EXPECT_EQ(gedruckt().size(), size_t(20 * tick)) << "tick " << tick;
    EXPECT_EQ(SPOOL_OFF, 20 * tick);
    EXPECT_EQ(SPOOL_ST, tick < 5 ? 1 : 0) << "tick " << tick;
  }
  plat_idle();
  EXPECT_EQ(gedruckt(), geschrieben_);
  EXPECT_TRUE(mldg_zeile_unberuehrt());
}

TEST_F(SpoolTest, EmptyBufferIsNotHandedOver) {
  spool_uebergabe();
  EXPECT_EQ(SPOOL_ST, 0);
  plat_idle();
  EXPECT_TRUE(gedruckt().empty());
}

TEST_F(SpoolTest, BusyPrinterHoldsTheBufferWithoutMessage) {
  schreibe(100);
  plat_printer_sim_state("busy");
  spool_uebergabe();
  for (int i = 0; i < 10; ++i) plat_idle();
  EXPECT_TRUE(gedruckt().empty());
  EXPECT_EQ(SPOOL_ST, 1);
  EXPECT_EQ(SP_BYTES, 100);
  EXPECT_EQ(SPOOL_OFF, 0);
  EXPECT_TRUE(mldg_zeile_unberuehrt());

  plat_printer_sim_state("ready");
  spool_warten();
  EXPECT_EQ(gedruckt(), geschrieben_);
}

TEST_F(SpoolTest, PaperOutShowsItsMessageOnceAndResumesWithTheSameByte) {
  schreibe(100);
  spool_uebergabe();
  plat_idle();
  ASSERT_EQ(gedruckt().size(), 20u);

  plat_printer_sim_state("paperout");
  shot_bei_meldung("papier");
  plat_idle();
  EXPECT_EQ(mldg_zeile_im_shot("papier").substr(0, 29), " Drucker hat kein Papier mehr");
  EXPECT_TRUE(mldg_geloescht());
  EXPECT_EQ(mldg_flag, 1);

  male_mldg_zeile();
  for (int i = 0; i < 20; ++i) plat_idle();
  EXPECT_TRUE(mldg_zeile_unberuehrt()) << "the paper-out message came again";
  EXPECT_EQ(SPOOL_ST, 1);
  EXPECT_EQ(SPOOL_OFF, 20);
  EXPECT_EQ(gedruckt().size(), 20u);

  plat_printer_sim_state("ready");
  plat_idle();
  EXPECT_EQ(mldg_flag, 0);
  spool_warten();
  EXPECT_EQ(gedruckt(), geschrieben_);
  EXPECT_TRUE(mldg_zeile_unberuehrt());
}

// A message over a help line: the help text does not show through the message.
class SpoolHilfezeileTest : public SpoolTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SpoolHilfezeileTest, MessageOverAHelpLineReadsBackAsTheMessage) {
  plat_set_fill_style(FILL_SOLID, color15);
  plat_bar(0, 464, 639, 479);
  wr_str(29, 1, 79, color0, "Mit den Pfeiltasten ausw\x84hlen, Enter startet, Esc zur\x81" "ck, F1 Hilfe");
  schreibe(100);
  spool_uebergabe();
  plat_printer_sim_state(GetParam());
  shot_bei_meldung("meldung");
  plat_idle();
  const std::string soll =
      std::string(GetParam()) == "paperout" ? "Drucker hat kein Papier mehr" : "Druck abgebrochen";
  std::string zeile = mldg_zeile_im_shot("meldung");
  while (!zeile.empty() && zeile.back() == ' ') zeile.pop_back();
  EXPECT_EQ(zeile, " " + soll);
}

INSTANTIATE_TEST_SUITE_P(PapierUndFehler, SpoolHilfezeileTest, ::testing::Values("paperout", "offline"));

// A printer that fails while sending ends the job: message, buffer free, rest dropped.
class SpoolFehlerTest : public SpoolTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SpoolFehlerTest, FailingPrinterAbortsTheJob) {
  schreibe(100);
  spool_uebergabe();
  plat_idle();
  plat_idle();
  ASSERT_EQ(gedruckt().size(), 40u);

  plat_printer_sim_state(GetParam());
  shot_bei_meldung("abbruch");
  plat_idle();
  EXPECT_EQ(mldg_zeile_im_shot("abbruch").substr(0, 18), " Druck abgebrochen");
  EXPECT_TRUE(mldg_geloescht());
  EXPECT_EQ(SPOOL_ST, 0);

  plat_printer_sim_state("ready");
  for (int i = 0; i < 10; ++i) plat_idle();
  EXPECT_EQ(gedruckt(), std::vector<uint8_t>(geschrieben_.begin(), geschrieben_.begin() + 40));
}

INSTANTIATE_TEST_SUITE_P(OfflineAndError, SpoolFehlerTest, ::testing::Values("offline", "error"));

// A job larger than the buffer, handed over whenever the next part would not fit.
TEST_F(SpoolTest, LargeJobHandedOverInPartsArrivesWholeAndInOrder) {
  constexpr int job = 30000;
  constexpr int block = 100;  // bytes the job adds at a time
  int rest = job;
  int uebergaben = 0;
  while (rest > 0) {
    int n = std::min(block, rest);
    if ((spool_ptr1 - spool_ptr) + n > spoolbyte_max) {
      spool_uebergabe();
      spool_warten();
      ++uebergaben;
      spool_ptr1 = spool_ptr;
    }
    schreibe(n);
    rest -= n;
  }
  spool_uebergabe();
  spool_warten();
  ++uebergaben;
  EXPECT_EQ(uebergaben, 2);
  EXPECT_EQ(gedruckt(), geschrieben_);
}

// Behind a target without a cable the whole block leaves in one tick; the last block
// of a job tells the port the job is complete, so the preview printer's PDF is there
// as soon as the block is out, not 5 s later.
TEST_F(SpoolTest, WithoutACableTheBlockLeavesInOneTickAndTheLastEndsTheJob) {
  ::setenv("KORVANT_PRINTER", ("pdf:" + (dir_ / "pdf").string()).c_str(), 1);
  plat_printer_init();
  auto pdfs = [&] {
    size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_ / "pdf", ec))
      if (e.path().extension() == ".pdf") ++n;
    return n;
  };
  for (int i = 0; i < 3000; ++i) *spool_ptr1++ = uint8_t(i % 50 == 49 ? '\n' : 'a' + i % 26);
  spool_uebergabe();
  plat_idle();
  EXPECT_EQ(SPOOL_ST, 0);
  EXPECT_EQ(SP_BYTES, 0);
  EXPECT_EQ(SPOOL_OFF, 3000);
  EXPECT_EQ(pdfs(), 0u) << "a block that is not the job's last leaves the job open";

  spool_ptr1 = spool_ptr;
  for (int i = 0; i < 500; ++i) *spool_ptr1++ = 'z';
  spool_uebergabe_ende();
  EXPECT_EQ(SPOOL_ST, 1);
  plat_idle();
  EXPECT_EQ(SPOOL_ST, 0);
  EXPECT_EQ(pdfs(), 1u);
  EXPECT_TRUE(mldg_zeile_unberuehrt());
}

TEST_F(SpoolTest, AnEmptyLastBlockEndsTheJobAtOnce) {
  ::setenv("KORVANT_PRINTER", ("pdf:" + (dir_ / "pdf").string()).c_str(), 1);
  plat_printer_init();
  for (int i = 0; i < 10; ++i) *spool_ptr1++ = 'a';
  spool_uebergabe();
  spool_warten();
  spool_ptr1 = spool_ptr;
  spool_uebergabe_ende();
  EXPECT_EQ(SPOOL_ST, 0);
  EXPECT_TRUE(fs::exists(dir_ / "pdf") && !fs::is_empty(dir_ / "pdf"));
}

TEST_F(SpoolTest, AltintRestoresTheHandlerNewintReplaced) {
  static int fremde_ticks = 0;
  altint_1c();  // undo the fixture's installation
  plat_tick_install([] { ++fremde_ticks; });
  newint_1c();
  plat_idle();
  EXPECT_EQ(fremde_ticks, 0);
  altint_1c();
  plat_idle();
  EXPECT_EQ(fremde_ticks, 1);
  plat_tick_install(nullptr);
  newint_1c();  // the fixture's TearDown removes it again
}

}  // namespace
