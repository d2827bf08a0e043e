// Bit-image printing: the byte stream of a small rectangle for the 9-pin, 24-pin and
// laser layouts against the band layout, the colour patterns, the line spacing after
// the image, drivers without graphics, and a printer that refuses bytes.
#include "tests/forms/forms_fixture.h"

#include <set>
#include <string_view>

#include "forms/entwurf.h"
#include "forms/grafikdruck.h"
#include "printing/spool.h"
#include "platform/printer/interp.h"
#include "printing/driver.h"
#include "tests/common/key_script.h"

namespace frm_test {
namespace {

class Grafikdruck : public FrmTest {
 protected:
  void SetUp() override {
    FrmTest::SetUp();
    for (auto& c : drck_st_zchn) c = trb_ende;
    setze(slot_10zoll, {27, 'P'});
    setze(slot_6zln, {27, '2'});
    setze(slot_grfk_links, {13});
    // The form area white with a black 8 x 8 square in its top-left corner and a
    // square of colour 8 below it.
    plat_set_fill_style(FILL_SOLID, color15);
    plat_bar(16, 128, 599, 431);
    plat_set_fill_style(FILL_SOLID, color0);
    plat_bar(16, 128, 23, 135);
    plat_set_fill_style(FILL_SOLID, color8);
    plat_bar(16, 136, 23, 143);
    lpt();
  }
  static void setze(int slot, std::initializer_list<int> codes) {
    int k = 0;
    for (int c : codes) drck_st_zchn[slot + k++] = static_cast<int16_t>(c);
  }
};

// Reads the stream: a cursor that checks what comes next.
struct Strom {
  const Bytes& b;
  size_t at = 0;
  bool folgt(std::initializer_list<int> codes) {
    for (int c : codes) {
      if (at >= b.size() || b[at] != c) return false;
      ++at;
    }
    return true;
  }
  Bytes nimm(size_t n) {
    Bytes r(b.begin() + long(at), b.begin() + long(std::min(b.size(), at + n)));
    at += n;
    return r;
  }
};

// 8 black pixels become dot columns 0-11 (used twice, once, twice, once ...).
constexpr int kSchwarzeSpalten = 12;

TEST_F(Grafikdruck, TwentyFourPinBandsCarryThreeBytesAColumnTopDotsFirst) {
  drucker_typ = 2;
  setze(slot_grfk_zlabst, {27, '3'});
  setze(slot_grfk_daten, {27, 42, 39});
  ASSERT_EQ(printmetafile(16, 128, 599, 431, 15, 10, 0), 1) << Meldungen::all();
  const Bytes b = lpt();
  Strom s{b};
  ASSERT_TRUE(s.folgt({27, 'P', 27, '3', 24, 13}));
  EXPECT_EQ(maxx, 873);
  EXPECT_EQ(hpbytes, 110);
  for (int band = 0; band < 13; ++band) {
    SCOPED_TRACE(band);
    ASSERT_TRUE(s.folgt({27, 42, 39, 106, 3}));
    const Bytes daten = s.nimm(3 * 874);
    for (int g = 0; g < 874; ++g) {
      const bool schwarz = band == 0 && g < kSchwarzeSpalten;
      ASSERT_EQ(daten[size_t(3 * g)], schwarz ? 0xFF : 0x00) << g;
      // Colour 8 prints aa 55 aa 55 ...: a column's dot u is set when byte u has bit 7 - g mod 8.
      const int muster = g % 2 == 0 ? 0xAA : 0x55;
      ASSERT_EQ(daten[size_t(3 * g + 1)], schwarz ? muster : 0x00) << g;
      ASSERT_EQ(daten[size_t(3 * g + 2)], 0x00) << g;
    }
    ASSERT_TRUE(s.folgt({13, 10}));
  }
  // After the image: CR and the 1/6-inch line spacing.
  EXPECT_TRUE(s.folgt({13, 27, '2'}));
  EXPECT_EQ(s.at, b.size());
}

TEST_F(Grafikdruck, NinePinBandsGoInThreePassesOfOneByteAColumn) {
  drucker_typ = 1;
  setze(slot_grfk_zlabst, {27, '3'});
  setze(slot_grfk_daten, {27, 42, 1});
  ASSERT_EQ(printmetafile(16, 128, 599, 431, 15, 10, 0), 1) << Meldungen::all();
  const Bytes b = lpt();
  Strom s{b};
  ASSERT_TRUE(s.folgt({27, 'P', 27, '3', 24, 13}));
  for (int band = 0; band < 13; ++band)
    for (int pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE(std::to_string(band) + "/" + std::to_string(pass));
      ASSERT_TRUE(s.folgt({27, 42, 1, 106, 3}));
      const Bytes daten = s.nimm(874);
      for (int g = 0; g < 874; ++g) {
        int soll = 0;
        if (band == 0 && g < kSchwarzeSpalten && pass == 0) soll = 0xFF;
        if (band == 0 && g < kSchwarzeSpalten && pass == 1) soll = g % 2 == 0 ? 0xAA : 0x55;
        ASSERT_EQ(daten[size_t(g)], soll) << g;
      }
      ASSERT_TRUE(s.folgt({13, 10}));
    }
  EXPECT_TRUE(s.folgt({13, 27, '2'}));
  EXPECT_EQ(s.at, b.size());
}

TEST_F(Grafikdruck, LaserRowsCarryTheByteCountAsDigitsAndOneRowOfDots) {
  drucker_typ = 4;
  setze(slot_grfk_dpi, {27, '*', 't', '1', '5', '0', 'R'});
  setze(slot_grfk_daten, {27, 42, 98, 999, 87});
  ASSERT_EQ(printmetafile(16, 128, 599, 431, 15, 10, 0), 1) << Meldungen::all();
  const Bytes b = lpt();
  Strom s{b};
  ASSERT_TRUE(s.folgt({27, 'P', 27, '*', 't', '1', '5', '0', 'R', 13}));
  for (int band = 0; band < 13; ++band)
    for (int row = 0; row < 24; ++row) {
      SCOPED_TRACE(std::to_string(band) + "/" + std::to_string(row));
      ASSERT_TRUE(s.folgt({27, 42, 98, '1', '1', '0', 87}));
      const Bytes daten = s.nimm(110);
      Bytes soll(110, 0);
      if (band == 0 && row < 8) soll[0] = 0xFF, soll[1] = 0xF0;
      if (band == 0 && row >= 8 && row < 16) {
        // Colour 8, pattern row u = row - 8: aa or 55 over dot columns 0-11.
        const int m = (row - 8) % 2 == 0 ? 0xAA : 0x55;
        soll[0] = static_cast<uint8_t>(m);
        soll[1] = static_cast<uint8_t>(m & 0xF0);
      }
      ASSERT_EQ(daten, soll);
    }
  EXPECT_TRUE(s.folgt({13, 27, '2'}));
  EXPECT_EQ(s.at, b.size());
}

TEST_F(Grafikdruck, RowsBelowTheRectanglePrintWhite) {
  drucker_typ = 2;
  setze(slot_grfk_daten, {27, 42, 39});
  // Rows 128-137: two groups, the second reaching two rows into the colour-8 square.
  ASSERT_EQ(printmetafile(16, 128, 23, 137, 15, 10, 0), 1);
  const Bytes b = lpt();
  Strom s{b};
  // 15 * 7 / 10 = 10 dot columns.
  ASSERT_TRUE(s.folgt({27, 'P', 13, 27, 42, 39, 10, 0}));
  const Bytes daten = s.nimm(30);
  for (int g = 0; g < 10; ++g) {
    EXPECT_EQ(daten[size_t(3 * g)], 0xFF);
    // Only dot rows 0 and 1 of the second group lie inside: aa 55 in their columns.
    EXPECT_EQ(daten[size_t(3 * g + 1)], g % 2 == 0 ? 0x80 : 0x40) << g;
    EXPECT_EQ(daten[size_t(3 * g + 2)], 0x00);
  }
  EXPECT_TRUE(s.folgt({13, 10, 13, 27, '2'}));
  EXPECT_EQ(s.at, b.size());
}

TEST_F(Grafikdruck, TestPrintWaitsForTheSpoolersJob) {
  drucker_typ = 2;
  setze(slot_grfk_daten, {27, 42, 39});
  SPOOL_ST = 1;
  EXPECT_EQ(frm_probedruck(), 0);
  SPOOL_ST = 0;
  EXPECT_EQ(Meldungen::all(), "[Drucker ist besch\x84" "ftigt]");
  EXPECT_TRUE(lpt().empty()) << "nothing mixed into the spooler's stream";
  ASSERT_EQ(frm_probedruck(), 1);
  const Bytes b = lpt();
  ASSERT_GE(b.size(), 4u);
  EXPECT_EQ(b[b.size() - 1], 12) << "a form feed after the image";
  EXPECT_EQ(b[b.size() - 2], '2');
}

TEST_F(Grafikdruck, DriversWithoutGraphicsSaySo) {
  drucker_typ = 2;
  EXPECT_EQ(printmetafile(16, 128, 599, 431, 15, 10, 0), 0);
  drucker_typ = 0;
  setze(slot_grfk_daten, {27, 42, 39});
  EXPECT_EQ(printmetafile(16, 128, 599, 431, 15, 10, 0), 0);
  EXPECT_EQ(Meldungen::all(), "[Drucker kann keine Grafik drucken]");
  EXPECT_TRUE(lpt().empty());
}

TEST_F(Grafikdruck, OutOfPaperWaitsAndResendsTheSameByte) {
  drucker_typ = 2;
  setze(slot_grfk_daten, {27, 42, 39});
  plat_printer_sim_state("paperout");
  test_script::Skript k(dir(), "printer ready\nEnter");
  ASSERT_EQ(printmetafile(16, 128, 599, 431, 15, 10, 0), 1) << Meldungen::all();
  EXPECT_TRUE(k.verbraucht());
  EXPECT_NE(Meldungen::all().find("Drucker hat kein Papier mehr"), std::string::npos);
  const Bytes b = lpt();
  Strom s{b};
  EXPECT_TRUE(s.folgt({27, 'P', 13, 27, 42, 39, 106, 3})) << "nothing sent twice";
  EXPECT_EQ(b.size(), 3u + 13 * (5 + 3 * 874 + 2) + 3);
}

TEST_F(Grafikdruck, ARefusingPrinterEndsTheRunWithOneMessage) {
  drucker_typ = 2;
  setze(slot_grfk_daten, {27, 42, 39});
  for (const char* zustand : {"busy", "error"}) {
    SCOPED_TRACE(zustand);
    Meldungen::clear();
    plat_printer_sim_state("paperout");
    // The paper comes back, but the printer then refuses.
    test_script::Skript k(dir(), std::string("printer ") + zustand + "\nEnter");
    EXPECT_EQ(printmetafile(16, 128, 599, 431, 15, 10, 0), 0);
    EXPECT_TRUE(k.verbraucht());
    EXPECT_EQ(Meldungen::all(), "[Drucker hat kein Papier mehr][Druck abgebrochen]");
    EXPECT_TRUE(lpt().empty());
  }
  plat_printer_sim_state("offline");
  Meldungen::clear();
  EXPECT_EQ(printmetafile(16, 128, 599, 431, 15, 10, 0), 0);
  EXPECT_EQ(Meldungen::all(), "[Drucker nicht einsatzbereit]");
}

}  // namespace
}  // namespace frm_test

namespace frm_test {
namespace {

// The dots the preview printer put on its pages, on the grid of the image dots:
// (column, row) counted from the first image's top-left dot.
struct Punkte {
  std::set<std::pair<int64_t, int64_t>> an;
  int64_t dot_w = 0, dot_h = 0;
};
Punkte seiten_punkte(const std::vector<PrnPage>& seiten) {
  Punkte p;
  int64_t x0 = 0, y0 = 0, versatz = 0;
  bool erstes = true;
  for (const PrnPage& s : seiten) {
    for (const PrnImage& im : s.images) {
      if (erstes) {
        x0 = im.x;
        y0 = im.y;
        p.dot_w = im.dot_w;
        p.dot_h = im.dot_h;
        erstes = false;
      }
      EXPECT_EQ(im.dot_w, p.dot_w);
      EXPECT_EQ(im.dot_h, p.dot_h);
      EXPECT_EQ((im.x - x0) % im.dot_w, 0);
      EXPECT_EQ((im.y + versatz - y0) % im.dot_h, 0);
      for (int r = 0; r < im.rows; ++r)
        for (int c = 0; c < im.cols; ++c)
          if (im.dot(c, r))
            p.an.insert({(im.x - x0) / im.dot_w + c, (im.y + versatz - y0) / im.dot_h + r});
    }
    versatz += s.height;
  }
  return p;
}

class PreviewDots : public Grafikdruck, public ::testing::WithParamInterface<const char*> {};

// A screen of all sixteen colours printed through each shipped driver: the preview
// printer's pages carry exactly the dots the colour patterns give the screen pixels,
// 1.5 dot columns a pixel and one dot row a screen row.
TEST_P(PreviewDots, ShippedDriverPrintsTheScreenDotForDot) {
  const fs::path quelle = fs::path(KORVANT_DATA_DIR) / GetParam();
  fs::copy_file(quelle, dir() / GetParam());
  ASSERT_EQ(lies_treiber_datei((std::string("C:\\") + GetParam()).c_str()), 1) << Meldungen::all();
  for (int y = 128; y <= 431; ++y)
    for (int x = 16; x <= 599; ++x) plat_put_pixel(x, y, ((x / 5) + (y / 3) * 7) % 16);
  ASSERT_EQ(printmetafile(16, 128, 599, 431, 15, 10, 0), 1) << Meldungen::all();
  const Bytes b = lpt();
  const Punkte p = seiten_punkte(prn_layout(drucker_typ, std::string_view(reinterpret_cast<const char*>(b.data()), b.size())));
  const int64_t dpi_x = prn_units_per_inch / p.dot_w, dpi_y = prn_units_per_inch / p.dot_h;
  EXPECT_EQ(dpi_x, drucker_typ == 1 ? 120 : drucker_typ == 4 ? 150 : 180);
  EXPECT_EQ(dpi_y, drucker_typ == 1 ? 72 : drucker_typ == 4 ? 150 : 180);
  size_t soll_anzahl = 0;
  for (int r = 0; r < 304; ++r)
    for (int g = 0; g < 874; ++g) {
      const int t = plat_get_pixel(16 + 2 * g / 3, 128 + r);
      const bool soll = (_muster[size_t(t)][size_t(r % 8)] & pat_mask[size_t(g % 8)]) != 0;
      soll_anzahl += soll ? 1 : 0;
      // Every band starts at the left edge, so the first image's corner is dot (0, 0).
      ASSERT_EQ(p.an.count({g, r}) == 1, soll) << g << "," << r;
    }
  EXPECT_EQ(p.an.size(), soll_anzahl) << "no dot outside the form";
}

INSTANTIATE_TEST_SUITE_P(Treiber, PreviewDots, ::testing::Values("NADEL9.PRN", "NADEL24.PRN", "LASER.PRN"));

}  // namespace
}  // namespace frm_test
