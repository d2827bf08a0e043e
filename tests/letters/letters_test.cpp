// The form letter without the screen: the .BRF bytes, reading files of other editors,
// the placeholder scan, the editing operations and the print stream.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "addresses/adr_file.h"
#include "letters/brief.h"
#include "letters/brief_druck.h"
#include "letters/brief_edit.h"
#include "printing/driver.h"
#include "printing/engine.h"
#include "printing/spool.h"
#include "screen/input.h"

namespace {

uint8_t text_puffer[brf_bytes], marken_puffer[brf_bytes], spool_puffer[spool_pgraph * 16u];

// A letter, a spool buffer and a small driver: 10 cpi ESC P, bold ESC E / ESC F,
// underline ESC - 1 / ESC - 0, condensed SI / DC2; every other function empty.
class Brief : public ::testing::Test {
 protected:
  void SetUp() override {
    brf_spplatz = text_puffer;
    feld_eintr_v = marken_puffer;
    spool_ptr = spool_ptr1 = spool_puffer;
    brf_leeren();
    brf_seite(0);
    ins_flag = 0;
    for (auto& c : drck_st_zchn) c = trb_ende;
    setze(slot_10zoll, {27, 'P'});
    setze(slot_fett_ein, {27, 'E'});
    setze(slot_fett_aus, {27, 'F'});
    setze(slot_ustr_ein, {27, '-', 1});
    setze(slot_ustr_aus, {27, '-', 0});
    setze(slot_schmal_ein, {15});
    setze(slot_schmal_aus, {18});
    dina4_s_laenge = 72;
    for (auto& f : brf_attr_flags) f = 0;
    adr_str1.fill(' ');
    setze_druck_senke(senke, &strom);
    strom.clear();
  }
  void TearDown() override { setze_druck_senke(nullptr, nullptr); }

  static void setze(int slot, std::vector<int16_t> codes) {
    for (size_t i = 0; i < codes.size(); ++i) drck_st_zchn[slot + static_cast<int>(i)] = codes[i];
  }
  static bool senke(void* ctx, const uint8_t* d, size_t n) {
    static_cast<std::string*>(ctx)->append(reinterpret_cast<const char*>(d), n);
    return true;
  }
  // Writes text into line l from column c (bytes as they are).
  static void schreibe(int l, int c, const std::string& t) {
    std::memcpy(&brf_zelle(l, c), t.data(), t.size());
  }
  static std::string zeile(int l) { return std::string(reinterpret_cast<const char*>(&brf_zelle(l, 0)), 76); }
  static void lies(const std::string& datei, long* verworfen = nullptr) {
    brf_leeren();
    brf_leser z;
    brf_lesen(z, reinterpret_cast<const uint8_t*>(datei.data()), datei.size());
    brf_platzhalter_scan();
    if (verworfen) *verworfen = z.verworfen;
  }
  // The start sequences of a job with this driver: 10 cpi, underline off, bold off.
  static std::string anfang() { return std::string("\x1bP\x1b-\0\x1b" "F", 7); }

  std::string strom;
};

TEST_F(Brief, FileBytesAsTheWorkedExamples) {
  schreibe(0, 0, "Sehr geehrte Frau,");  // 18 characters
  schreibe(2, 0, "X");
  EXPECT_EQ(brf_datei_inhalt(), "Sehr geehrte Frau,\r\n\r\nX");
  EXPECT_EQ(brf_datei_inhalt().size(), 23u);
  brf_leeren();
  schreibe(61, 0, "Seite zwei");
  EXPECT_EQ(brf_datei_inhalt(), std::string(61 * 2, ' ').replace(0, 122, [] {
              std::string s;
              for (int i = 0; i < 61; ++i) s += "\r\n";
              return s;
            }()) + "Seite zwei");
  brf_leeren();
  schreibe(0, 0, "Ab");  // the 74 blanks after it are not written, NUL neither
  brf_zelle(1, 5) = 0;
  EXPECT_EQ(brf_datei_inhalt(), "Ab");
  brf_leeren();
  EXPECT_EQ(brf_datei_inhalt(), "");
}

TEST_F(Brief, MarksArePartOfTheFileAndMakeALineNonEmpty) {
  brf_zelle(3, 10) = 4;
  EXPECT_EQ(brf_datei_inhalt(), "\r\n\r\n\r\n" + std::string(10, ' ') + "\x04");
}

TEST_F(Brief, ReadsFilesOfOtherEditors) {
  lies("Zeile eins\nZeile zwei\r\n\x1aHinter dem Dateiende");
  EXPECT_EQ(zeile(0).substr(0, 10), "Zeile eins");
  EXPECT_EQ(zeile(1).substr(0, 10), "Zeile zwei");
  EXPECT_EQ(zeile(2), std::string(76, ' '));
  // A line ending in a line feed gives an empty last line; the next save drops it.
  lies("a\r\nb\r\n");
  EXPECT_EQ(brf_datei_inhalt(), "a\r\nb");
}

TEST_F(Brief, WhatDoesNotFitIsCutAndCounted) {
  long weg = 0;
  lies(std::string(80, 'x') + "\r\nzwei", &weg);
  EXPECT_EQ(zeile(0), std::string(76, 'x'));
  EXPECT_EQ(zeile(1).substr(0, 5), "zwei ") << "the long line does not run into the next";
  EXPECT_EQ(weg, 4);
  std::string lang;
  for (int i = 0; i < 122; ++i) lang += "L\n";  // 122 lines ending in a line feed
  lies(lang, &weg);
  EXPECT_EQ(weg, 0) << "nothing dropped";
  lies(lang + "zu viel", &weg);
  EXPECT_EQ(weg, 7);
  EXPECT_EQ(zeile(121).substr(0, 1), "L");
}

TEST_F(Brief, PlaceholderScanMatchesExactTextsOnly) {
  lies("<< PLZ  > < PLZ > <KONTO-NR\r\n<<KONTO-NR> < NAME             >");
  // "<" then "< PLZ  >": the placeholder behind the unmatched "<" is found.
  EXPECT_EQ(brf_marke_zelle(0, 0), 0);
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(brf_marke_zelle(0, c), 6) << c;
  // One blank too few: plain text. A "<" without ">" too.
  for (int c = 10; c < 30; ++c) EXPECT_EQ(brf_marke_zelle(0, c), 0) << c;
  EXPECT_EQ(brf_marke_zelle(1, 0), 0);
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(brf_marke_zelle(1, c), 14) << c;
  for (int c = 12; c < 32; ++c) EXPECT_EQ(brf_marke_zelle(1, c), 3) << c;
}

TEST_F(Brief, InsertModeRefusesWhenTheLastColumnIsTaken) {
  ins_flag = 1;
  brf_zelle(0, 75) = 'z';
  EXPECT_EQ(brf_zeichen('a'), 0);
  EXPECT_EQ(zeile(0)[0], ' ');
  brf_str_spalte = 75;
  del_zchn();
  brf_str_spalte = 0;
  EXPECT_EQ(brf_zeichen('a'), 1);
  EXPECT_EQ(zeile(0)[0], 'a');
  EXPECT_EQ(brf_str_spalte, 1);
}

TEST_F(Brief, TypedCharactersAndRefusals) {
  for (uint8_t c : {uint8_t('<'), uint8_t('>'), uint8_t(7)}) EXPECT_EQ(brf_zeichen(c), 0) << int(c);
  brf_str_spalte = 75;
  EXPECT_EQ(brf_zeichen('q'), 1);
  EXPECT_EQ(brf_str_spalte, 75) << "column 75: replaced, the cursor stays";
  brf_str_spalte = 10;
  EXPECT_EQ(brf_feld_setzen(2), 0) << "the text in column 75 cannot move right";
  brf_zelle(0, 75) = ' ';
  ASSERT_EQ(brf_feld_setzen(2), 1);  // "< NAME             >" at 10-29
  brf_str_spalte = 15;
  EXPECT_EQ(brf_zeichen('x'), 0) << "overwrite on a placeholder";
  ins_flag = 1;
  EXPECT_EQ(brf_zeichen('x'), 1);  // inside a placeholder nothing happens, no beep
  EXPECT_EQ(zeile(0).substr(10, 20), "< NAME             >");
  brf_str_spalte = 10;  // on its "<" insert shifts the placeholder
  EXPECT_EQ(brf_zeichen('x'), 1);
  EXPECT_EQ(zeile(0).substr(10, 21), "x< NAME             >");
  EXPECT_EQ(brf_marke_zelle(0, 11), 3);
  EXPECT_EQ(brf_marke_zelle(0, 10), 0);
}

TEST_F(Brief, DelAnywhereOnAPlaceholderRemovesItWhole) {
  schreibe(0, 0, "Herr ");
  brf_str_spalte = 5;
  ASSERT_EQ(brf_feld_setzen(2), 1);
  schreibe(0, 25, "!");
  brf_str_spalte = 17;
  del_zchn();
  EXPECT_EQ(brf_str_spalte, 5);
  EXPECT_EQ(zeile(0).substr(0, 7), "Herr ! ");
  for (int c = 0; c < 76; ++c) EXPECT_EQ(brf_marke_zelle(0, c), 0);
}

TEST_F(Brief, FieldPlaceholderFitsAtFiftyAndFiftyOne) {
  struct Fall {
    int spalte;
    bool zeichen;  // a character at the cursor column, blanks after it
    bool passt;
  };
  for (const Fall f : {Fall{51, false, true}, Fall{52, false, false}, Fall{50, true, true}, Fall{51, true, false}}) {
    SCOPED_TRACE(f.spalte);
    brf_leeren();
    if (f.zeichen) brf_zelle(0, f.spalte) = 'c';
    brf_str_spalte = f.spalte;
    EXPECT_EQ(brf_feld_setzen(0), f.passt ? 1 : 0);
    if (f.passt) {
      EXPECT_EQ(zeile(0).substr(static_cast<size_t>(f.spalte), 25), "< FIRMA                 >");
      EXPECT_EQ(brf_str_spalte, f.spalte);
      if (f.zeichen) {
        EXPECT_EQ(zeile(0)[75], 'c');
      }
    } else {
      EXPECT_EQ(zeile(0).substr(static_cast<size_t>(f.spalte), 1), f.zeichen ? "c" : " ");
    }
  }
}

TEST_F(Brief, InsertAndDeleteLinesOverBothPages) {
  schreibe(121, 0, "ende");
  brf_str_zeile = 3;
  brf_z_insert();
  EXPECT_EQ(zeile(121).substr(0, 4), "ende") << "no room: nothing happens";
  brf_leeren();
  for (int l = 0; l <= 5; ++l) schreibe(l, 0, std::string(1, char('0' + l)));
  brf_z_insert();
  EXPECT_EQ(zeile(3), std::string(76, ' '));
  for (int l = 4; l <= 6; ++l) EXPECT_EQ(zeile(l)[0], char('0' + l - 1));
  brf_z_delete();
  for (int l = 0; l <= 5; ++l) EXPECT_EQ(zeile(l)[0], char('0' + l));
  EXPECT_EQ(zeile(6), std::string(76, ' '));
  brf_leeren();
  schreibe(60, 0, "p1");
  brf_str_zeile = 60;
  brf_z_insert();
  EXPECT_EQ(zeile(61).substr(0, 2), "p1") << "page 1's last line moves to page 2";
}

TEST_F(Brief, PageDownViewsAndPageTwo) {
  EXPECT_EQ(brf_o_strzl, 0);
  EXPECT_EQ(brf_u_strzl, 17);
  const int erwartet[][2] = {{17, 34}, {34, 51}, {43, 60}};
  for (const auto& e : erwartet) {
    brf_bild_ab();
    EXPECT_EQ(brf_o_strzl, e[0]);
    EXPECT_EQ(brf_u_strzl, e[1]);
  }
  EXPECT_EQ(brf_str_zeile, 60);
  EXPECT_EQ(brf_bszeile, 26);
  brf_seite(1);
  EXPECT_EQ(brf_str_zeile, 61);
  EXPECT_EQ(brf_o_strzl, 61);
  EXPECT_EQ(brf_u_strzl, 78);
}

TEST_F(Brief, WorkedExampleByteForByte) {
  schreibe(0, 0, "Hallo");
  brf_zelle(0, 5) = 3;
  schreibe(0, 6, "Welt");
  brf_zelle(0, 10) = 3;
  ASSERT_EQ(brf_drck::write_spool1(brf_allein), 1);
  EXPECT_EQ(strom, anfang() + "\r\nHallo \x1b-\x01Welt\x1b-" + std::string(1, '\0') + " \n\r\f");
}

TEST_F(Brief, LetterAlonePrintsPlaceholderTextsAndABlankPerMark) {
  brf_zelle(0, 10) = 5;
  brf_str_zeile = 1;
  brf_str_spalte = 0;
  ASSERT_EQ(brf_feld_setzen(5), 1);
  ASSERT_EQ(brf_drck::write_spool1(brf_allein), 1);
  // Ten blanks, the mark's blank with condensed on; the copy ends with it switched off
  // before the form feed.
  EXPECT_EQ(strom, anfang() + "\r\n" + std::string(11, ' ') + "\x0f\n\r< PLZ  >\n\r\x12\f");
}

TEST_F(Brief, MergedFieldsDropTrailingBlanks) {
  schreibe(0, 0, "Lieber ");
  brf_str_spalte = 7;
  ASSERT_EQ(brf_feld_setzen(2), 1);
  schreibe(0, 27, ",");
  std::memcpy(adr_str1.data() + adr_felder[feld_name].offset, "Maier", 5);
  brf_drck::write_zeile(0, brf_markiert);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(spool_ptr), static_cast<size_t>(spool_ptr1 - spool_ptr)),
            "Lieber Maier,");
  spool_ptr1 = spool_ptr;
  adr_str1.fill(' ');
  brf_drck::write_zeile(0, brf_markiert);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(spool_ptr), static_cast<size_t>(spool_ptr1 - spool_ptr)),
            "Lieber ,");
}

TEST_F(Brief, OnlyPageTwoWithF5AndF6) {
  schreibe(61, 0, "zwei");
  ASSERT_EQ(brf_drck::write_spool1(brf_allein), 1);
  EXPECT_EQ(strom, anfang() + "\r\nzwei\n\r\f") << "page 1 is skipped";
  strom.clear();
  ASSERT_EQ(brf_drck::write_spool2(brf_allein), 1);
  EXPECT_EQ(strom, anfang() + "\r\n\f") << "the first pass: CR LF FF";
  strom.clear();
  ASSERT_EQ(brf_drck::write_spool3(brf_allein), 1);
  EXPECT_EQ(strom, anfang() + "\r\nzwei\n\r\f");
  brf_leeren();
  schreibe(0, 0, "eins");
  strom.clear();
  ASSERT_EQ(brf_drck::write_spool3(brf_allein), 1);
  EXPECT_EQ(strom, "") << "without a page 2 the second pass sends nothing";
}

TEST_F(Brief, UnbalancedMarksDoNotCarryIntoTheNextCopy) {
  // Three bold marks: bold from the third to the end of the copy, switched off before
  // its form feed; the next job starts exactly like the first.
  schreibe(0, 0, "\x04" "a\x04" "b\x04" "c");
  ASSERT_EQ(brf_drck::write_spool1(brf_allein), 1);
  const std::string eins = strom;
  EXPECT_EQ(eins, anfang() + "\r\n \x1b" "Ea\x1b" "F b \x1b" "Ec\n\r\x1b" "F\f");
  strom.clear();
  ASSERT_EQ(brf_drck::write_spool1(brf_allein), 1);
  EXPECT_EQ(strom, eins);
  // Page 2 goes on with the state page 1's marks leave: with F5 the condensed print of
  // page 1 runs on into page 2 up to its mark; F6's second pass is a job of its own, so
  // it switches condensed on again before the page's first line and prints it alike.
  brf_leeren();
  schreibe(0, 0, "\x05" "klein");
  schreibe(61, 0, "x\x05" "y");
  strom.clear();
  ASSERT_EQ(brf_drck::write_spool1(brf_allein), 1);
  EXPECT_EQ(strom, anfang() + "\r\n \x0f" "klein\n\r\f\r\nx\x12 y\n\r\f");
  strom.clear();
  ASSERT_EQ(brf_drck::write_spool3(brf_allein), 1);
  EXPECT_EQ(strom, anfang() + "\r\n\x0f" "x\x12 y\n\r\f");
  // A page 1 whose marks are balanced adds nothing to the second pass.
  schreibe(0, 6, "\x05");
  strom.clear();
  ASSERT_EQ(brf_drck::write_spool3(brf_allein), 1);
  EXPECT_EQ(strom, anfang() + "\r\nx \x0f" "y\n\r\x12\f");
}

TEST_F(Brief, PaperLengthsComeFromTheDriverWithinLimits) {
  struct Fall {
    int16_t endl, einzel, erw_endl, erw_einzel;
  };
  for (const Fall f : {Fall{70, 70, 70, 70}, Fall{1000, 1000, 72, 66}, Fall{0, 200, 72, 66}, Fall{127, 1, 127, 1}}) {
    laenge_endl = f.endl;
    laenge_einzel = f.einzel;
    EXPECT_EQ(brf_laenge_endl(), f.erw_endl);
    EXPECT_EQ(brf_laenge_einzel(), f.erw_einzel);
  }
}

TEST_F(Brief, ALetterOfNothingButMarksNeverOverrunsTheBuffer) {
  // Every cell of both pages a double-height mark with a 12-byte sequence: 13 bytes a
  // cell, 990 a line. The flush rule must make room before every line, so no byte is lost.
  std::vector<int16_t> lang(12, 27);
  setze(slot_dhoch_ein, lang);
  setze(slot_dhoch_aus, lang);
  std::memset(brf_spplatz, 18, brf_bytes);
  ASSERT_EQ(brf_drck::write_spool1(brf_allein), 1);
  const size_t seite = 2 + 61 * (76 * 13 + 2) + 1;
  EXPECT_EQ(strom.size(), anfang().size() + 2 * seite);
}

}  // namespace
