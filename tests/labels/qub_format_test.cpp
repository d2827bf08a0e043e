// Label formats: the column rules of every format, the format menus, the own-format
// dialog, the font of each line and the frame dialog with its refusals.
#include <cmath>

#include "tests/labels/qub_fixture.h"

namespace qub_test {
namespace {

// Adds nothing to QubTest. It gives the tests that need a document, a screen and queued keys a
// suite of their own, while the QubSpalten tests use plain TEST because they call just the column
// functions.
class QubFormat : public QubTest {};

// The columns of each font as the units of a line (0.2362 a mm) and of the fonts'
// characters (0.4724 normal, 0.3937 pica a mm, 1.53 mm narrow) give them.
struct Erwartet {
  // The tables and nach_masseinheit fill this by position, so a change in the order of the fields
  // silently swaps the expected values.
  int zeilen, normal, breit, schmal, pica;
};
// The wide columns are half the normal ones after the deduction, not before it. For 70 x 36 with
// 1, 4 and 4 deducted: 8.50 gives 8 - 1 = 7 lines, 33.07 gives 33 - 4 = 29 normal, 29 / 2 = 14
// wide, 45.75 gives 45 - 4 = 41 narrow and 27.56 gives 27 - 4 = 23 pica columns.
Erwartet nach_masseinheit(int w, int h, int weniger_zln, int weniger_sp, int weniger_pica) {
  // The 1e-9 keeps a product that should be a whole number, but comes out a hair below it in
  // binary, from losing a column in floor.
  const int normal = static_cast<int>(std::floor(w * 0.4724 + 1e-9)) - weniger_sp;
  return {static_cast<int>(std::floor(h * 0.2362 + 1e-9)) - weniger_zln, normal, normal / 2,
          static_cast<int>(std::floor(w / 1.53 + 1e-9)) - 4,
          static_cast<int>(std::floor(w * 0.3937 + 1e-9)) - weniger_pica};
}

TEST(QubSpalten, EveryPredefinedFormatFollowsTheUnitsOfItsSize) {
  for (int n = 1; n <= qub_max_format; ++n) {
    const v_ch& f = qub_ausw1[size_t(n)];
    // The laser formats keep one line and four columns less than the label holds.
    const bool laser = n >= 13;
    // The four pica columns are taken off for both kinds of predefined format, and
    // nach_masseinheit takes four narrow columns off by itself. Just the line and normal
    // deductions depend on laser.
    const Erwartet e = nach_masseinheit(f.hor_mm, f.ver_mm, laser ? 1 : 0, laser ? 4 : 0, 4);
    const qub_spalten s = qub_format_spalten(n);
    EXPECT_EQ(s.zeilen, e.zeilen) << n;
    EXPECT_EQ(s.normal, e.normal) << n;
    EXPECT_EQ(s.breit, e.breit) << n;
    EXPECT_EQ(s.schmal, e.schmal) << n;
    EXPECT_EQ(s.pica, e.pica) << n;
    // row and col hold the highest index counted from 0, hence the + 1 to compare them with
    // counts.
    EXPECT_EQ(f.row + 1, e.zeilen) << n;
    EXPECT_EQ(f.col + 1, e.normal) << n;
  }
}

TEST(QubSpalten, OwnFormatsAgainstThePredefinedLaserFormat) {
  struct Fall {
    int w, h;
    Erwartet e;
  };
  // Own sizes lose one line and four normal columns as the laser formats do, but no pica columns.
  // For 36 x 10 that is 2 - 1 = 1 line, 17 - 4 = 13 normal, 6 wide, 23 - 4 = 19 narrow and the
  // full 14 pica columns.
  const Fall faelle[] = {
      {36, 10, {1, 13, 6, 19, 14}},
      {150, 70, {15, 66, 33, 94, 59}},
      {70, 36, {7, 29, 14, 41, 27}},
  };
  for (const Fall& f : faelle) {
    const qub_spalten s = qub_eigen_spalten(f.w, f.h);
    EXPECT_EQ(s.zeilen, f.e.zeilen) << f.w << "x" << f.h;
    EXPECT_EQ(s.normal, f.e.normal) << f.w << "x" << f.h;
    EXPECT_EQ(s.breit, f.e.breit) << f.w << "x" << f.h;
    EXPECT_EQ(s.schmal, f.e.schmal) << f.w << "x" << f.h;
    EXPECT_EQ(s.pica, f.e.pica) << f.w << "x" << f.h;
  }
  // The laser format of the same size: 7 lines and 29 columns too, but 23 pica columns.
  const qub_spalten l = qub_format_spalten(14);
  EXPECT_EQ(l.zeilen, 7);
  EXPECT_EQ(l.normal, 29);
  EXPECT_EQ(l.pica, 23);
}

TEST_F(QubFormat, ApplyingAFormatReplacesTheWholeDocument) {
  // Text, frame, description, file name and one font are all set away from their defaults first,
  // so that anything format(14) fails to reset shows up below.
  format(1);
  setze(0, 0, "Text");
  qub_rahmen_setzen(0);
  std::strcpy(qub_info_txt, "Info");
  std::strcpy(qub_datname1, "C:\\X.QUB");
  qub_nameflag = 1;
  qub_schr_art_v[1] = schrift_breit;
  format(14);
  EXPECT_EQ(etikett_flag, 1);
  // Index of the last line, so 6 stands for 7 lines.
  EXPECT_EQ(qub_str_zeile_max, 6);
  EXPECT_EQ(normal_anzsp, 29);
  EXPECT_EQ(breit_anzsp, 14);
  EXPECT_EQ(schmal_anzsp, 41);
  EXPECT_EQ(pica_anzsp, 23);
  // The stride of a line in the buffers equals the narrow column count, the widest font, so that a
  // line keeps its place in the buffers whatever its font is.
  EXPECT_EQ(qub_txtstr_lgth, 41);
  EXPECT_EQ(anz_waag_qub_bhn, 3);
  EXPECT_EQ(anz_senk_qub_bhn, 8);
  EXPECT_EQ(qub_abstzl, 7);
  EXPECT_EQ(qub_abstsp, 0);
  EXPECT_EQ(abst_qub2, 40);
  EXPECT_EQ(rahmen_flag, 0);
  EXPECT_EQ(qub_nameflag, 0);
  EXPECT_STREQ(qub_datname1, "");
  EXPECT_STREQ(qub_info_txt, "");
  for (int z = 0; z < 7; ++z) {
    EXPECT_EQ(zeile(z), "") << z;
    EXPECT_EQ(qub_schr_art_v[z], schrift_normal);
    // Last column of the line in its current font: 29 normal columns give 28.
    EXPECT_EQ(qub_grsp_v[z], 28);
  }
  // The OR is 0 just when both maps are 0 at i. The loop covers the whole buffer and not merely
  // the 7 x 41 cells in use, because a later format with a larger stride would reach the rest.
  for (int i = 0; i < qub_puffer_bytes; ++i) ASSERT_EQ(qub_rahm_v[i] | qub_feld_v[i], 0) << i;
  EXPECT_EQ(row_text(1, color6, 61, 70), "70x36 mm");
  EXPECT_EQ(row_text(10, color2, 2, 30), "Etikett-Inhalt");
}

// Runs a format menu with the keys; returns the format number it left.
int menue(int (*m)(), std::initializer_list<uint16_t> ks) {
  // 99 is no format number, so finding it afterwards means that the menu chose nothing. The return
  // value cannot tell, as it is 13 in either case.
  qub_auswnr = 99;
  keys(ks);
  EXPECT_EQ(m(), 13);
  return qub_auswnr;
}

TEST_F(QubFormat, FormatMenusChooseByTheFirstMatchingHotkey) {
  // A hotkey digit is not the format number: '3' takes format 2 and '5' takes format 1.
  EXPECT_EQ(menue(qub_endl_format, {key_char('3')}), 2);
  EXPECT_EQ(menue(qub_endl_format, {key_char('5')}), 1);
  EXPECT_EQ(menue(qub_endl_format, {key_char('1')}), 8);
  EXPECT_EQ(menue(qub_endl_format, {key_char('v')}), 6);
  EXPECT_EQ(menue(qub_endl_format, {key_char('i')}), 7);
  // Etikett-3 only with the cursor keys; Esc, F1 and the arrows keep the menu open.
  EXPECT_EQ(menue(qub_endl_format, {kEsc, kF(1), kLeft, kRight, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kEnter}), 10);
  EXPECT_EQ(menue(qub_endl_format, {key_char('z')}), 99) << "Zurück leaves the document alone";
  EXPECT_EQ(menue(qub_laser_format, {key_char('2')}), 14);
  // The bar starts on the first laser format, 13, so two steps down reach 15.
  EXPECT_EQ(menue(qub_laser_format, {kDown, kDown, kEnter}), 15);
  EXPECT_EQ(menue(qub_laser_format, {kEsc, key_char('z')}), 99);
  // Index 7 stands for the 8 lines of format 15, chosen one call earlier. The last call left by
  // Zurück and applied nothing.
  EXPECT_EQ(qub_str_zeile_max, 7) << "the last format applied";
}

struct EigenFall {
  const char* was;
  std::vector<uint16_t> tasten;
  const char* meldung;  // nullptr: applied
};

TEST_F(QubFormat, OwnFormatDialog) {
  // Turns a text into one key code per character. The cast to uint8_t keeps characters above 127
  // from becoming negative where char is signed.
  const auto t = [](const char* s) {
    std::vector<uint16_t> v;
    for (const char* p = s; *p; ++p) v.push_back(key_char(static_cast<uint8_t>(*p)));
    return v;
  };
  // Takes its vector by value and returns the longer copy, so calls can be nested to append
  // several groups of keys.
  const auto plus = [](std::vector<uint16_t> a, std::initializer_list<uint16_t> b) {
    a.insert(a.end(), b);
    return a;
  };
  // 35 lies just below a width that the dialog accepts, 36, which the one-line test at the end
  // uses. F3 applies from the width field too, so a height never typed is tested by the limits.
  // After "Nummer eingeben!" the dialog stays open, which is why that case types on and ends with
  // Esc.
  const EigenFall faelle[] = {
      {"35 x 40", plus(plus(t("35"), {kDown}), {key_char('4'), key_char('0'), kF(3)}),
       "Format ausserhalb der erlaubten Grenzen"},
      {"100 x 71", plus(plus(t("100"), {kDown}), {key_char('7'), key_char('1'), kF(3)}),
       "Format ausserhalb der erlaubten Grenzen"},
      {"height never typed", plus(t("70"), {kF(3)}), "Format ausserhalb der erlaubten Grenzen"},
      {"empty width", {kF(3), key_char('7'), key_char('0'), kEsc}, "Nummer eingeben!"},
      {"Esc", plus(t("70"), {kEsc}), ""},
  };
  for (const EigenFall& f : faelle) {
    format(1);
    setze(0, 0, "bleibt");
    Meldungen::clear();
    // The keys are queued before the dialog starts because it does not return until it has read
    // them. The assertion stops the test if one is not accepted, since the dialog would then run
    // on an incomplete script.
    for (uint16_t k : f.tasten) ASSERT_EQ(plat_key_put(k), 1) << f.was;
    qub_auswnr = 0;
    qub_eigen_format();
    // In every case of the table the old document must survive: its text and the 33 columns of
    // format 1.
    EXPECT_EQ(zeile(0), "bleibt") << f.was;
    EXPECT_EQ(normal_anzsp, 33) << f.was;
    // An empty text in the table means that nothing at all may have been shown, not that the
    // message does not matter.
    if (*f.meldung) EXPECT_TRUE(Meldungen::shown(f.meldung)) << f.was << ": " << Meldungen::all();
    else EXPECT_TRUE(Meldungen::log.empty()) << f.was << ": " << Meldungen::all();
    EXPECT_EQ(qub_auswnr, 0) << "the menu has set the format number already";
  }

  // 70 x 36, the height typed after Up and Down.
  format(1);
  // Set away from 0 so that a reset of the margin by the dialog would be seen.
  qub_lrand = 3;
  // Up and Down at the end leave the height field and come back to it. The 36 already typed must
  // survive this.
  keys({key_char('7'), key_char('0'), kDown, key_char('3'), key_char('6'), kUp, kDown, kF(3)});
  qub_auswnr = 0;
  qub_eigen_format();
  EXPECT_EQ(qub_str_zeile_max, 6);
  EXPECT_EQ(normal_anzsp, 29);
  EXPECT_EQ(qub_str_spalte_max, 28);
  EXPECT_EQ(schmal_anzsp, 41);
  // 27 and not the 23 of predefined format 14, which has the same size: own formats give up no
  // pica columns.
  EXPECT_EQ(pica_anzsp, 27);
  EXPECT_EQ(qub_anz_hor_mm, 70);
  EXPECT_EQ(qub_anz_ver_mm, 36);
  EXPECT_EQ(anz_waag_qub_bhn, 1);
  EXPECT_EQ(anz_senk_qub_bhn, 0);
  EXPECT_EQ(qub_lrand, 3) << "the margin is kept";
  EXPECT_EQ(end_faktor1, 32);
  EXPECT_EQ(end_faktor2, 7);
  EXPECT_EQ(row_text(1, color6, 61, 70), "70 x36 mm");
  EXPECT_EQ(etikett_flag, 1);
}

// The font dialog on line `zeile_nr` (Down keys first) with one font key.
void schrift(int zeile_nr, uint16_t taste) {
  for (int i = 0; i < zeile_nr; ++i) plat_key_put(kDown);
  plat_key_put(taste);
  plat_key_put(kEsc);
  qub_schriftart();
}

TEST_F(QubFormat, FontDialogRefusesWhatDoesNotFit) {
  struct Fall {
    const char* was;
    // Also the number of the font: the test expects it in qub_schr_art_v and uses it as the index
    // into grsp_neu.
    int taste;                   // F-key number
    int letzte;                  // column of the line's last character
    int vorher;                  // the line's font before
    bool rahmen;
    const char* meldung;         // nullptr: the font is taken
  };
  // The limits come in pairs on either side of the last column that fits: 15 for 16 wide columns,
  // 22 for 23 pica columns, 32 for 33 normal ones. A frame rules out the fonts whose cells differ
  // from normal script and outline, but not bold.
  const Fall faelle[] = {
      {"wide, text to column 16", 4, 16, 1, false, "Zuviele Zeichen f\x81r Breitschrift"},
      {"wide, text to column 15", 4, 15, 1, false, nullptr},
      {"pica, text to column 23", 7, 23, 1, false, "Zuviele Zeichen f\x81r Pica-Schrift"},
      {"pica, text to column 22", 7, 22, 1, false, nullptr},
      {"narrow always fits", 5, 32, 1, false, nullptr},
      {"normal after narrow text", 1, 33, 5, false, "Zuviele Zeichen f\x81r Normalschrift"},
      {"bold after narrow text", 2, 40, 5, false, "Zuviele Zeichen f\x81r Normalschrift"},
      {"double after narrow text", 3, 35, 5, false, "Zuviele Zeichen f\x81r Normalschrift"},
      {"outline after narrow text", 6, 33, 5, false, "Zuviele Zeichen f\x81r Normalschrift"},
      {"normal after narrow text that fits", 1, 32, 5, false, nullptr},
      {"wide with a frame", 4, 3, 1, true, "Mit Rahmen nicht m\x94glich!"},
      {"narrow with a frame", 5, 3, 1, true, "Mit Rahmen nicht m\x94glich!"},
      {"outline with a frame", 6, 3, 1, true, "Mit Rahmen nicht m\x94glich!"},
      {"pica with a frame", 7, 3, 1, true, "Mit Rahmen nicht m\x94glich!"},
      {"bold with a frame", 2, 3, 1, true, nullptr},
  };
  for (const Fall& f : faelle) {
    format(1);  // 70 x 40: 33 normal, 16 wide, 41 narrow, 23 pica columns
    if (f.rahmen) qub_rahmen_setzen(0);
    qub_schr_art_v[2] = static_cast<int16_t>(f.vorher);
    // The last column has to match the font set above, 40 for narrow and 32 for the normal width,
    // or the line would start in a state the dialog does not produce.
    qub_grsp_v[2] = static_cast<int16_t>(f.vorher == 5 ? 40 : 32);
    // One character is enough, because the position of the last character decides and not how many
    // there are.
    setze(2, f.letzte, "x");
    Meldungen::clear();
    schrift(2, kF(f.taste));
    // Last column for each font number, with index 0 as filler. Fonts 1, 2, 3 and 6 share the
    // normal width, 33 - 1 = 32; wide ends at 15, narrow at 40 and pica at 22.
    const int16_t grsp_neu[8] = {0, 32, 32, 32, 15, 40, 32, 22};
    if (f.meldung) {
      EXPECT_TRUE(Meldungen::shown(f.meldung)) << f.was << ": " << Meldungen::all();
      EXPECT_EQ(qub_schr_art_v[2], f.vorher) << f.was;
    } else {
      EXPECT_TRUE(Meldungen::log.empty()) << f.was << ": " << Meldungen::all();
      EXPECT_EQ(qub_schr_art_v[2], f.taste) << f.was;
      EXPECT_EQ(qub_grsp_v[2], grsp_neu[f.taste]) << f.was;
    }
    // The neighbouring line keeps its font, so the change went to the chosen line alone.
    EXPECT_EQ(qub_schr_art_v[1], 1) << f.was;
  }
}

TEST_F(QubFormat, FontDialogShowsTheNewWidthsAndSetsTheLineSwitch) {
  format(1);
  setze(0, 0, "breit");
  keys({kF(4), kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kF(5), kUp, kEsc});
  qub_schriftart();
  EXPECT_EQ(qub_schr_art_v[0], schrift_breit);
  EXPECT_EQ(qub_schr_art_v[8], schrift_schmal) << "Down stops at the last line";
  EXPECT_EQ(qub_schr_art_v[7], schrift_normal);
  EXPECT_EQ(schrift_flag, 0);
  // Line 0 shows 16 cells of text and the rest of the view as brown blocks; the
  // font column names the fonts.
  EXPECT_EQ(row_text(11, color15, 2, 34), "breit" + std::string(11, ' ') + std::string(17, '?'));
  EXPECT_EQ(row_text(11, color15, 40, 63), "Breit");
  EXPECT_EQ(row_text(19, color15, 40, 63), "Schmal");
  keys({kF(1), kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kF(1), kEsc});
  qub_schriftart();
  EXPECT_EQ(schrift_flag, 1);
}

TEST_F(QubFormat, FrameDialogRefusals) {
  format(1);
  qub_schr_art_v[4] = schrift_pica;
  Meldungen::clear();
  // No key is queued for this call or those in the loop below: the refusal has to come before the
  // dialog reads one.
  qub_rahmen();
  EXPECT_TRUE(Meldungen::shown("Nur m\x94glich, wenn alle Zeilen in Normalschrift!")) << Meldungen::all();
  EXPECT_EQ(rahmen_flag, 0);

  struct Platz {
    int z, c;
  };
  // One placeholder for each side of the 9 x 33 label: top, bottom, left and right. The last
  // starts at column 23, and its 10 cells end exactly on column 32.
  for (const Platz p : {Platz{0, 5}, Platz{8, 10}, Platz{3, 0}, Platz{3, 32 - 9}}) {
    format(1);
    std::memset(qub_feld_v + p.z * qub_txtstr_lgth + p.c, 17, 10);  // a date placeholder
    Meldungen::clear();
    qub_rahmen();
    EXPECT_TRUE(Meldungen::shown("Zuerst Feldname -Platzhalter vom Rand entfernen"))
        << p.z << " " << p.c << ": " << Meldungen::all();
  }
  // Inside the border it may stay.
  format(1);
  std::memset(qub_feld_v + 3 * qub_txtstr_lgth + 1, 17, 10);
  keys({kF(1), kEsc});
  qub_rahmen();
  EXPECT_EQ(rahmen_flag, 1);
}

TEST_F(QubFormat, FramesTheirCharactersAndTheirRelease) {
  format(4);  // 48 x 19: 4 lines of 22 columns, stride 27
  setze(1, 0, "Rand");
  setze(2, 5, "innen");
  // The counter runs on through the whole process, so the test compares with its value before the
  // dialog.
  const int beeps = plat_beep_count();
  keys({kF(2), key_char('x'), kF(9), kEsc});
  qub_rahmen();
  EXPECT_EQ(plat_beep_count(), beeps + 1) << "other extended keys beep, characters are ignored";
  EXPECT_EQ(rahmen_flag, 1);
  EXPECT_EQ(zeile(0), "\xc9" + std::string(20, '\xcd') + "\xbb");
  // The frame overwrites the R in column 0. The literal is split because the a of "and" is a hex
  // digit and would be read as part of the \xba escape.
  EXPECT_EQ(zeile(1), "\xba" "and" + std::string(17, ' ') + "\xba");
  EXPECT_EQ(zeile(2), "\xba    innen" + std::string(11, ' ') + "\xba");
  EXPECT_EQ(zeile(3), "\xc8" + std::string(20, '\xcd') + "\xbc");
  // Beyond the normal width the horizontal character runs on to the stride's
  // second-last cell.
  EXPECT_EQ(qub_txt_v[25], 0xCD);
  EXPECT_EQ(qub_txt_v[26], ' ');
  EXPECT_EQ(qub_rahm_v[1 * 27 + 0], 1);
  EXPECT_EQ(qub_rahm_v[1 * 27 + 21], 1);
  EXPECT_EQ(qub_rahm_v[1 * 27 + 1], 0);

  // F6 frees the border: blanks there, frame map clear.
  keys({kF(6), kEsc});
  qub_rahmen();
  EXPECT_EQ(rahmen_flag, 0);
  EXPECT_EQ(zeile(0), "");
  // The R that the frame covered does not come back; its cell stays blank.
  EXPECT_EQ(zeile(1), " and");
  EXPECT_EQ(zeile(2), "     innen");
  for (int i = 0; i < 4 * 27; ++i) ASSERT_EQ(qub_rahm_v[i], 0) << i;

  // F5: the own character, asked on the message row; Esc and extended keys are no answer.
  keys({kF(5), kEsc, kF(1), key_char('#'), kEsc});
  qub_rahmen();
  EXPECT_EQ(zeile(0), std::string(22, '#'));
  EXPECT_EQ(zeile(2), "#    innen" + std::string(11, ' ') + "#");
  // The typed character is kept in the frame table as well as drawn on the label.
  EXPECT_EQ(rahmencode[4][5], '#');

  // Esc before any choice changes nothing.
  keys({kEsc});
  qub_rahmen();
  EXPECT_EQ(zeile(0), std::string(22, '#'));
}

TEST_F(QubFormat, OneLineLabelGetsTheBottomCharactersOverTheTop) {
  // 36 x 10 leaves a single line of 2 - 1 = 1 and 17 - 4 = 13 columns, so the top and the bottom
  // border fall on the same cells.
  keys({key_char('3'), key_char('6'), kDown, key_char('1'), key_char('0'), kF(3)});
  qub_auswnr = 0;
  qub_eigen_format();
  ASSERT_EQ(qub_str_zeile_max, 0);
  ASSERT_EQ(normal_anzsp, 13);
  keys({kF(1), kEsc});
  qub_rahmen();
  EXPECT_EQ(zeile(0), "\xc0" + std::string(11, '\xc4') + "\xd9");
  // With one line each of its 13 cells is border, and no cell is left for text.
  for (int c = 0; c <= 12; ++c) EXPECT_EQ(qub_rahm_v[c], 1) << c;
}

}  // namespace
}  // namespace qub_test
