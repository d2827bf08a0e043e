// The driver table's files: the text form of the codes, the 509-byte driver file field
// by field, DRUCK.CNF at start-up, the refusal of damaged files, and the drivers that
// ship with the suite played through the preview printer.
#include "printing/driver.h"

#include <algorithm>

#include "platform/printer/interp.h"
#include "printing/control.h"
#include "printing_fixture.h"

namespace {

using namespace prn_test;

class DriverTest : public PrintingTest {
 protected:
  // A table whose codes make every position recognisable.
  static void muster_tabelle() {
    // Every seventh code, beginning with 0, is the end marker 1000; the others equal their index,
    // so a code read from the wrong place shows up by its value.
    for (int i = 0; i < anz_st_bytes; ++i) drck_st_zchn[i] = static_cast<int16_t>(i % 7 == 0 ? 1000 : i);
    // Index 162 would otherwise hold 162; it becomes the one parameter marker in the table.
    drck_st_zchn[162] = 999;
    // The four line values run from 60 to 63, so swapped fields are noticed.
    for (int i = 0; i < anz_zln_bytes; ++i) drck_zln_zchn[i] = static_cast<int16_t>(60 + i);
    drucker_typ = 3;
    std::memset(trb_info_txt, 0, sizeof trb_info_txt);
    std::strcpy(trb_info_txt, "Testtreiber");
  }
  // Builds the bytes of a driver file: 31 for the description, then the two-byte codes, the line
  // values and the type in the last two bytes. Other lengths and types give the damaged variants.
  static Bytes datei(const std::string& info, int typ, size_t lgth = 509) {
    Bytes b(lgth, 0);
    std::memcpy(b.data(), info.data(), std::min(info.size(), lgth));
    // Just the low byte is set, so each code reads as 42, a value that differs from what
    // muster_tabelle() puts at the indexes checked later.
    for (int i = 0; i < anz_st_bytes && 31 + 2 * i + 1 < int(lgth); ++i) b[size_t(31 + 2 * i)] = 42;
    if (lgth >= 509) {
      // The type is stored low byte first; -1 becomes FF FF and must be read back as a signed
      // number to be refused.
      b[507] = static_cast<uint8_t>(typ);
      b[508] = static_cast<uint8_t>(typ >> 8);
    }
    return b;
  }
};

TEST_F(DriverTest, CellTextsBecomeCodes) {
  struct Fall {
    const char* text;
    int code;
  };
  // Anything beginning with # is the parameter marker 999, an empty cell is the end marker 1000,
  // and digits count up to the first other character, so "7x" gives 7.
  const Fall faelle[] = {{"27", 27}, {"0", 0}, {"255", 255}, {"###", 999}, {"#5", 999},
                         {"#", 999}, {"", 1000}, {"7x", 7}};
  for (const Fall& f : faelle) {
    // Both text tables are emptied for each case, so the neighbouring cell 99 must turn into 1000
    // whatever the case before left.
    std::memset(drck_st_v, 0, sizeof drck_st_v);
    std::memset(drck_zln_v, 0, sizeof drck_zln_v);
    std::strcpy(drck_st_v[100], f.text);
    text_in_codes();
    EXPECT_EQ(drck_st_zchn[100], f.code) << '"' << f.text << '"';
    EXPECT_EQ(drck_st_zchn[99], 1000);
  }
  std::strcpy(drck_zln_v[0], "72");
  drck_zln_v[1][0] = 0;
  text_in_codes();
  EXPECT_EQ(drck_zln_zchn[0], 72);
  EXPECT_EQ(drck_zln_zchn[1], 1000);
}

TEST_F(DriverTest, CodesBecomeCellTexts) {
  drck_st_zchn[0] = 27;
  drck_st_zchn[1] = 999;
  // The end marker becomes an empty cell, while code 0 is a real code and must appear as "0".
  // Mixing them up would cut sequences short.
  drck_st_zchn[2] = 1000;
  drck_st_zchn[3] = 0;
  drck_zln_zchn[3] = 1000;
  drck_zln_zchn[0] = 66;
  codes_in_text();
  EXPECT_STREQ(drck_st_v[0], "27");
  EXPECT_STREQ(drck_st_v[1], "###");
  EXPECT_STREQ(drck_st_v[2], "");
  EXPECT_STREQ(drck_st_v[3], "0");
  EXPECT_STREQ(drck_zln_v[0], "66");
  EXPECT_STREQ(drck_zln_v[3], "");
}

TEST_F(DriverTest, DriverFileIsWrittenFieldByFieldAndReadBack) {
  muster_tabelle();
  ASSERT_EQ(schreib_treiber_datei("T.PRN"), 1);
  const Bytes b = slurp(dir_ / "T.PRN");
  ASSERT_EQ(b.size(), 509u);
  // The text is read up to its NUL, which has to lie within the first 31 bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data())), "Testtreiber");
  EXPECT_EQ(b[30], 0);
  EXPECT_EQ(b[31], 0xE8);  // code 0 = 1000 = 0x03E8
  EXPECT_EQ(b[32], 0x03);
  EXPECT_EQ(b[31 + 2 * 162], 0xE7);  // 999
  // 233 is the last code. It sits at byte 497, directly before the line values, which begin at 499
  // and take two bytes each.
  EXPECT_EQ(b[31 + 2 * 233], 233);
  EXPECT_EQ(b[499], 60);
  EXPECT_EQ(b[505], 63);
  EXPECT_EQ(b[507], 3);
  EXPECT_EQ(b[508], 0);

  const std::vector<int16_t> vorher(drck_st_zchn, drck_st_zchn + anz_st_bytes);
  // The tables and the type are wiped so that the comparison below can succeed only with values
  // that came from the file.
  std::fill(std::begin(drck_st_zchn), std::end(drck_st_zchn), 0);
  std::fill(std::begin(drck_zln_zchn), std::end(drck_zln_zchn), 0);
  drucker_typ = 0;
  ASSERT_EQ(lies_treiber_datei("T.PRN"), 1);
  EXPECT_EQ(std::vector<int16_t>(drck_st_zchn, drck_st_zchn + anz_st_bytes), vorher);
  EXPECT_EQ(drck_zln_zchn[2], 62);
  EXPECT_EQ(drucker_typ, 3);
  EXPECT_STREQ(trb_info_txt, "Testtreiber");
}

TEST_F(DriverTest, DamagedDriverFilesAreRefusedAndTheTableStays) {
  struct Fall {
    // The name only labels a failed check; the bytes are written to disk as they are.
    const char* name;
    Bytes bytes;
  };
  const Fall faelle[] = {
      {"one byte short", datei("Kurz", 2, 508)},
      {"one byte long", datei("Lang", 2, 510)},
      {"empty", {}},
      {"description without NUL", datei(std::string(31, 'X'), 2)},
      {"type 0", datei("Typ", 0)},
      {"type 6", datei("Typ", 6)},
      {"type -1", datei("Typ", -1)},
  };
  for (const Fall& f : faelle) {
    // The table is set up again for each case, so a file wrongly accepted earlier cannot affect
    // the next check.
    muster_tabelle();
    spit(dir_ / "X.PRN", f.bytes);
    Meldungen::clear();
    EXPECT_EQ(lies_treiber_datei("X.PRN"), 0) << f.name;
    EXPECT_EQ(Meldungen::all(), "[Fehler beim Laden der Daten]") << f.name;
    // These values differ from the 42 in the files, so even a partly copied file would show.
    // Checks have to be finished before the table is changed.
    EXPECT_EQ(drck_st_zchn[1], 1) << f.name;
    EXPECT_EQ(drck_st_zchn[162], 999) << f.name;
    EXPECT_EQ(drck_zln_zchn[0], 60) << f.name;
    EXPECT_EQ(drucker_typ, 3) << f.name;
    EXPECT_STREQ(trb_info_txt, "Testtreiber") << f.name;
  }
  spit(dir_ / "X.PRN", datei(std::string(30, 'X'), 5));  // 30 characters and the NUL fit
  EXPECT_EQ(lies_treiber_datei("X.PRN"), 1);
  EXPECT_EQ(drucker_typ, 5);
  EXPECT_EQ(drck_st_zchn[0], 42);
}

TEST_F(DriverTest, StartUpLoadsTheDriverNamedInDruckCnf) {
  muster_tabelle();
  // 70 replaces the default 60 and is later expected in laenge_endl, which shows that the value
  // came through the file.
  drck_zln_zchn[0] = 70;
  ASSERT_EQ(schreib_treiber_datei("NEU.PRN"), 1);
  // The name is kept without its extension; loading adds ".PRN" to find the file.
  std::strcpy(treiber_file, "NEU");
  ASSERT_EQ(schreib_druck_cnf(), 1);
  // DRUCK.CNF is 9 bytes long, with the name filled up with zeros.
  EXPECT_EQ(slurp(dir_ / "druck.cnf"), (Bytes{'N', 'E', 'U', 0, 0, 0, 0, 0, 0}));

  std::fill(std::begin(drck_st_zchn), std::end(drck_st_zchn), 0);
  // A different name is put in place so that "NEU" can come only from DRUCK.CNF.
  std::strcpy(treiber_file, "IBM");
  ASSERT_EQ(load_anf_treiber(), 1);
  EXPECT_EQ(Meldungen::all(), "");
  EXPECT_STREQ(treiber_file, "NEU");
  EXPECT_STREQ(treiber_bs_name, "NEU.PRN");
  EXPECT_EQ(drck_st_zchn[1], 1);
  // Start-up also fills the text cells from the codes, without a separate call to codes_in_text().
  EXPECT_STREQ(drck_st_v[1], "1");
  EXPECT_STREQ(drck_st_v[0], "");
  EXPECT_STREQ(drck_st_v[162], "###");
  // The four line values go to these variables in table order: 70, 61, 62, 63.
  EXPECT_EQ(laenge_endl, 70);
  EXPECT_EQ(maxdrckzl_endl, 61);
  EXPECT_EQ(laenge_einzel, 62);
  EXPECT_EQ(maxdrckzl_einzel, 63);
}

TEST_F(DriverTest, StartUpFailuresShowTheirMessageAndKeepTheTable) {
  struct Fall {
    const char* name;
    bool cnf;
    Bytes cnf_bytes;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"no DRUCK.CNF", false, {}, "[DRUCK.CNF, Datei nicht gefunden]"},
      {"driver missing", true, {'W', 'E', 'G', 0, 0, 0, 0, 0, 0}, "[Druckertreiber nicht gefunden]"},
      {"name without NUL", true, Bytes(9, 'A'), "[Fehler beim Laden der Daten]"},
      {"short DRUCK.CNF", true, {'A', 0}, "[Fehler beim Laden der Daten]"},
  };
  // This file could be loaded if the nine letters without a NUL were cut to eight. It makes sure
  // that such a name is refused and not shortened.
  spit(dir_ / "AAAAAAAA.PRN", datei("Falle", 2));
  for (const Fall& f : faelle) {
    // The file of the case before is removed, or the case without DRUCK.CNF would find it.
    fs::remove(dir_ / "druck.cnf");
    if (f.cnf) spit(dir_ / "druck.cnf", f.cnf_bytes);
    muster_tabelle();
    std::strcpy(treiber_file, "IBM");
    Meldungen::clear();
    EXPECT_EQ(load_anf_treiber(), 0) << f.name;
    EXPECT_EQ(Meldungen::all(), f.meldung) << f.name;
    EXPECT_EQ(drck_st_zchn[1], 1) << f.name;
    // The driver name must stay too, even where DRUCK.CNF itself was read and just the driver was
    // missing.
    EXPECT_STREQ(treiber_file, "IBM") << f.name;
  }
}

// The shipped drivers, loaded from the work-directory template and played through
// the preview printer of their own type.
struct Geliefert {
  const char* datei;
  int typ;
  bool umriss;  // has outline/shadow
};
class ShippedDriverTest : public PrintingTest, public ::testing::WithParamInterface<Geliefert> {};

TEST_P(ShippedDriverTest, EveryTextFunctionPrintsAsItsName) {
  const Geliefert g = GetParam();
  // The file is copied because drivers are loaded from the test's own directory.
  fs::copy_file(fs::path(KORVANT_DATA_DIR) / g.datei, dir_ / g.datei);
  ASSERT_EQ(lies_treiber_datei(g.datei), 1);
  EXPECT_EQ(drucker_typ, g.typ);
  EXPECT_NE(trb_info_txt[0], 0);

  druck_reset();
  grfk_zsatz();
  setze_slaenge(72);
  setze_rand(1, 160);
  zln6_zoll();
  zchn12_zoll();
  // Each probe pairs the functions that switch a style on and off with the attribute the preview
  // must report and a letter of its own to find it by.
  struct Probe {
    void (*ein)();
    void (*aus)();
    uint32_t attr;
    char zeichen;
  };
  const Probe proben[] = {
      {fett_ein, fett_aus, prn_bold, 'B'},          {ustr_ein, ustr_aus, prn_underline, 'U'},
      {breit_ein, breit_aus, prn_double_width, 'W'}, {schmal_ein, schmal_aus, prn_condensed, 'S'},
      {hoch_ein, hoch_aus, prn_superscript, 'H'},    {tief_ein, tief_aus, prn_subscript, 'T'},
      {doppel_ein, doppel_aus, prn_double_strike, 'D'}, {nlq_ein, nlq_aus, prn_lq, 'Q'},
      {dhoch_ein, dhoch_aus, prn_double_height, 'G'}, {umriss_ein, umriss_aus, prn_outline, 'O'},
      {mikro_ein, mikro_aus, prn_superscript | prn_condensed, 'M'},
  };
  for (const Probe& p : proben) {
    // The letter is printed with the style on and the "n" after it with the style off, so both
    // sequences are tested.
    p.ein();
    *spool_ptr1++ = static_cast<uint8_t>(p.zeichen);
    p.aus();
    *spool_ptr1++ = 'n';
  }
  zln8_zoll();
  *spool_ptr1++ = '\r';
  *spool_ptr1++ = '\n';
  // The bytes include the set-up sequences from above, so these too must be understood by the
  // preview.
  const Bytes b = gesendet();
  const auto seiten = prn_layout(drucker_typ, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
  ASSERT_EQ(seiten.size(), 1u);
  std::u16string alles;
  for (const PrnRun& r : seiten[0].runs) alles += r.text;
  // Nothing of a command is printed: exactly the probe letters and the 'n's.
  std::u16string erwartet;
  for (const Probe& p : proben) erwartet += std::u16string{char16_t(p.zeichen), u'n'};
  // A missing letter would mean that a command swallowed it, an extra one that part of a command
  // was taken for text.
  EXPECT_EQ(alles, erwartet);
  for (const Probe& p : proben) {
    // Without outline the letter must still be printed, which was checked above; just its
    // attribute is skipped.
    if (p.attr == prn_outline && !g.umriss) continue;
    for (const PrnRun& r : seiten[0].runs) {
      // Neighbouring characters may share a run, so the letter is searched for inside the text.
      if (r.text.find(char16_t(p.zeichen)) != std::u16string::npos) {
        EXPECT_EQ(r.attrs & p.attr, p.attr) << g.datei << " " << p.zeichen;
      }
      if (r.text.find(u'n') != std::u16string::npos) {
        // No "n" may carry the style of any probe. Letter quality is masked out, so it may remain
        // on after nlq_aus.
        EXPECT_EQ(r.attrs & (p.attr & ~prn_lq), 0u) << g.datei << " after " << p.zeichen;
      }
    }
  }
}

// The graphics sequence as QUB2 sends a band: pica, line spacing (+24), resolution,
// left position, then the transfer command with its count.
TEST_P(ShippedDriverTest, GraphicsBandBecomesAnImage) {
  const Geliefert g = GetParam();
  fs::copy_file(fs::path(KORVANT_DATA_DIR) / g.datei, dir_ / g.datei);
  ASSERT_EQ(lies_treiber_datei(g.datei), 1);
  std::string s;
  // Adds a slot's codes up to the end marker or n codes and tells whether there were any.
  const auto slot = [&](int sl, int n) {
    bool etwas = false;
    for (int k = 0; k < n && drck_st_zchn[sl + k] != trb_ende; ++k) {
      s += char(drck_st_zchn[sl + k]);
      etwas = true;
    }
    return etwas;
  };
  constexpr int punkte = 80;  // dot columns
  slot(slot_10zoll, 6);
  // The value 24 belongs to the spacing command; without that command it would be sent as a stray
  // byte.
  if (slot(slot_grfk_zlabst, 6)) s += char(24);
  slot(slot_grfk_dpi, 12);
  slot(slot_grfk_links, 6);
  std::string vor, nach;
  bool platzh = false;
  for (int k = 0; k < 6 && drck_st_zchn[slot_grfk_daten + k] != trb_ende; ++k) {
    const int c = drck_st_zchn[slot_grfk_daten + k];
    // The codes are split at the parameter marker: those before it go out ahead of the count,
    // those after it follow the count.
    if (c == trb_param) platzh = true;
    else (platzh ? nach : vor) += char(c);
  }
  EXPECT_EQ(platzh, g.typ >= 4);
  if (g.typ >= 4) {
    // Types from 4 up send each dot row alone, with the count in bytes as digits: 80 dots are
    // "10", followed by 10 bytes of full dots.
    for (int row = 0; row < 24; ++row) s += vor + std::to_string(punkte / 8) + nach + std::string(punkte / 8, '\xFF');
  } else {
    // A band is 24 dots high: type 1 needs three passes of 8 dots, the other pin printer a single
    // pass with 3 bytes per column.
    const int passes = g.typ == 1 ? 3 : 1, bytes = g.typ == 1 ? 1 : 3;
    for (int p = 0; p < passes; ++p) {
      // Here the count is in dot columns, as low byte and high byte; 80 fits in the low one.
      s += vor + char(punkte) + char(0);
      s += std::string(size_t(punkte * bytes), '\xFF') + "\r\n";
    }
  }
  s += "\r";
  const auto seiten = prn_layout(drucker_typ, s);
  ASSERT_EQ(seiten.size(), 1u);
  int schwarz_zeilen = 0, spalten = 0;
  for (const PrnImage& im : seiten[0].images) {
    spalten = std::max(spalten, im.cols);
    // Dots are counted in the first column over all images, so three passes of 8, one of 24 and 24
    // single rows all add up to 24.
    for (int r = 0; r < im.rows; ++r) schwarz_zeilen += im.dot(0, r) ? 1 : 0;
  }
  EXPECT_EQ(spalten, punkte) << g.datei;
  EXPECT_EQ(schwarz_zeilen, 24) << g.datei;  // one band: 24 dot rows, none overlapping
  // Any text would mean that command or picture bytes were printed as characters.
  EXPECT_TRUE(seiten[0].runs.empty()) << g.datei;
}

INSTANTIATE_TEST_SUITE_P(Geliefert, ShippedDriverTest,
                         ::testing::Values(Geliefert{"NADEL9.PRN", 1, false},
                                           Geliefert{"NADEL24.PRN", 3, true},
                                           Geliefert{"LASER.PRN", 4, true}),
                         [](const ::testing::TestParamInfo<Geliefert>& p) {
                           const std::string d = p.param.datei;
                           // Test names may not contain a dot, so the extension is cut off:
                           // NADEL9.PRN becomes NADEL9.
                           return d.substr(0, d.find('.'));
                         });

TEST(ShippedConfig, DruckCnfNamesTheTwentyFourPinDriver) {
  // The name has 7 letters and is filled with zeros to 9 bytes, the format that load_anf_treiber()
  // accepts.
  EXPECT_EQ(slurp(fs::path(KORVANT_DATA_DIR) / "DRUCK.CNF"), (Bytes{'N', 'A', 'D', 'E', 'L', '2', '4', 0, 0}));
}

}  // namespace
