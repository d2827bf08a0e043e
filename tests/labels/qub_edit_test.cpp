// The label text editor driven by key sequences: typing in both modes, marks,
// placeholders and their removal, lines of different widths, frames, inserting and
// deleting lines, scrolling, the layout dialog, and what the editing area shows.
#include <functional>

#include "tests/labels/qub_fixture.h"

namespace qub_test {
namespace {

// Drives the label editor with scripted keys and then checks what it leaves behind: the text and
// field buffers, the column limits, the beep count, the messages and the screen cells. A test
// first calls format() for a new document, may then change the buffers directly, and hands its
// script to editor(), which returns once the editor has been left. The buffers and the cursor are
// globals that outlive that call, so a second editor() call in a test goes on with the same
// document. Most editing rules are rows of one table; view scrolling, dialogs and saving have
// tests of their own.
class QubEditor : public QubTest {};

// The editor with a key script (one item a line); the script ends with the Esc that
// leaves the editor.
void editor(const fs::path& dir, const std::string& script) {
  // The script is a named object so that it lives until daten_inp() returns. The Esc appended here
  // comes after any Esc in the script itself, which therefore has to be used up by a menu or
  // dialog.
  KeyScript k(dir, script + "\nEsc\n");
  daten_inp();
}

// Each item ends with its own line break, so the result can be put straight in front of the next
// item.
std::string wdh(const std::string& item, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += item + "\n";
  return s;
}

// The field map holds the index in qub_feld_name plus 1, and felder() prints values from 10 up as
// letters: index 2 shows as "3", index 16 is stored as 17 and shows as "h".
const std::string name_ph = qub_feld_name[2].name;    // "< NAME             >", 20 wide
const std::string datum_ph = qub_feld_name[16].name;  // "<DATUM   >", 10 wide

struct Fall {
  const char* was;
  std::function<void()> vorher;  // after the 70 x 40 mm format (33 columns, 9 lines)
  std::string tasten;
  std::vector<std::pair<int, std::string>> zeilen;  // expected lines
  std::vector<std::pair<int, std::string>> felder;  // expected field maps
  int beeps;
};

TEST_F(QubEditor, KeySequences) {
  const auto nichts = [] {};
  const auto rahmen = [] { qub_rahmen_setzen(0); };
  // Corner, 31 horizontal strokes, corner: the full 33 columns of the normal width.
  const std::string r0 = "\xda" + std::string(31, '\xc4') + "\xbf";
  // Where a frame byte is followed by a letter from a to f, the literals below are split, as in
  // "\xb3" "bc", because the hex escape would otherwise swallow the letter.
  const std::string leer_r = "\xb3" + std::string(31, ' ') + "\xb3";
  // Positions decide many rows. In the Del case the placeholder fills columns 2 to 21 and ten
  // Lefts lead from column 24 to 14, inside it; "yz" then closes up to column 2, where "!"
  // replaces the "y". A 20-wide placeholder at column 13 would end on the last column, 32, and is
  // refused; at column 12 it ends on 31 and fits.
  const Fall faelle[] = {
      {"angle brackets are refused", nichts, "\"a<b>c\"", {{0, "abc"}}, {}, 2},
      {"Strg-C and Strg-D put their marks, other control codes beep", nichts, "\"x\"\nC-c\n\"y\"\nC-d\nC-a",
       {{0, "x\x03y\x04"}}, {}, 1},
      {"placeholder cells are not typed over", nichts, "F8\nc\n\"x\"\nRight\nRight\n\"x\"",
       {{0, name_ph}}, {{0, std::string(20, '3')}}, 2},
      {"Del inside a placeholder removes it whole and closes the gap", nichts,
       "\"ab\"\nF8\nc\n" + wdh("Right", 20) + "\"yz\"\n" + wdh("Left", 10) + "Del\n\"!\"",
       {{0, "ab!z"}}, {{0, ""}}, 0},
      {"Backspace behind a placeholder removes it", nichts, "F8\nc\n" + wdh("Right", 20) + "\"x\"\nLeft\nBS",
       {{0, "x"}}, {{0, ""}}, 0},
      {"Del on plain text pulls the line left", nichts, "\"abcd\"\nHome\nRight\nDel", {{0, "acd"}}, {}, 0},
      {"a full line refuses characters in insert mode", nichts,
       "\"" + std::string(33, 'x') + "\"\n\"q\"\nHome\nIns\n\"y\"", {{0, std::string(32, 'x') + "q"}}, {}, 1},
      {"insert mode shifts the line, Ins switches back", nichts, "\"abc\"\nHome\nIns\n\"X\"\nIns\n\"Y\"",
       {{0, "XYbc"}}, {}, 0},
      {"insert mode before a placeholder moves it, not inside", nichts,
       "F8\nc\nIns\n\"Q\"\n\"R\"\nRight\n\"S\"",
       {{0, "QR" + name_ph}}, {{0, ".." + std::string(20, '3')}}, 0},
      {"insert mode on the last column writes a blank cell", nichts, "End\nIns\n\"e\"\n\"f\"",
       {{0, std::string(32, ' ') + "e"}}, {}, 1},
      {"the bank placeholder does not fit a 33-column line", nichts, "F8\np\nF8\nP", {{0, ""}}, {{0, ""}}, 0},
      {"a placeholder ends before the last usable column", nichts,
       wdh("Right", 13) + "F8\nc\nLeft\nF8\nC",
       {{0, std::string(12, ' ') + name_ph}}, {{0, std::string(12, '.') + std::string(20, '3')}}, 0},
      {"a placeholder pushes the text right only when it still fits", nichts,
       "\"abcdefghijklm\"\nHome\nA-p\nHome\nF8\nc",
       {{0, datum_ph + "abcdefghijklm"}}, {{0, std::string(10, 'h')}}, 0},
      {"Alt-N inserts the running number, F8 with Esc nothing", nichts, "F8\nEsc\nA-n",
       {{0, qub_feld_name[17].name}}, {{0, std::string(10, 'i')}}, 0},
      {"inside a placeholder F8 and Alt-P beep", nichts, "A-p\nRight\nA-p\nF8", {{0, datum_ph}}, {}, 2},
      {"Up into a shorter line at a column it lacks does nothing",
       [] {
         qub_schr_art_v[1] = schrift_schmal;
         qub_grsp_v[1] = 40;
       },
       "Down\nEnd\nUp\n\"Z\"\nHome\nUp\n\"A\"", {{0, "A"}, {1, std::string(40, ' ') + "Z"}}, {}, 0},
      {"Down keeps the column, Enter starts the next line", nichts, "\"abc\"\nDown\n\"d\"\nEnter\n\"e\"",
       {{0, "abc"}, {1, "   d"}, {2, "e"}}, {}, 0},
      {"frame cells cannot be typed into", rahmen, "\"x\"\nDown\n\"x\"\nIns\n\"x\"\nRight\n\"y\"\nEnd\n\"z\"",
       {{0, r0}, {1, "\xb3y" + std::string(30, ' ') + "\xb3"}}, {}, 4},
      {"Del stops before the right frame", [] { qub_rahmen_setzen(0); setze(1, 1, "abc"); },
       "Down\nRight\nDel", {{1, "\xb3" "bc" + std::string(29, ' ') + "\xb3"}}, {}, 0},
      {"with a frame F8 in column 0 does nothing", rahmen, "Down\nF8\nA-p",
       {{1, leer_r}}, {}, 0},
      {"Alt-E and Alt-L insert and delete lines", [] { setze(0, 0, "a"); setze(1, 0, "b"); },
       "A-e\nDown\nDown\nA-l\nA-l", {{0, ""}, {1, "a"}, {2, ""}, {3, ""}}, {}, 0},
      {"Alt-E with a full last line does nothing", [] { setze(0, 0, "a"); setze(8, 0, "z"); }, "A-e",
       {{0, "a"}, {1, ""}, {8, "z"}}, {}, 0},
      {"with a frame Alt-E and Alt-L work inside it, not on its lines",
       [] { qub_rahmen_setzen(0); setze(1, 1, "a"); },
       "A-e\nA-l\nDown\nA-e", {{0, r0}, {1, leer_r}, {2, "\xb3" "a" + std::string(30, ' ') + "\xb3"}}, {}, 0},
      {"Alt-E with lines of different widths is refused",
       [] { qub_schr_art_v[2] = schrift_breit; qub_grsp_v[2] = 15; init_qub_var(); setze(0, 0, "a"); },
       "A-e\nA-l", {{0, "a"}}, {}, 2},
      {"Alt-I clears text, frame and fonts", [] { qub_rahmen_setzen(1); qub_schr_art_v[3] = 2; },
       "A-i", {{0, ""}, {1, ""}, {8, ""}}, {}, 0},
  };
  for (const Fall& f : faelle) {
    // SetUp runs once for the whole table, so this call gives each row its new document. It has to
    // precede vorher(), whose changes build on it.
    format(1);
    f.vorher();
    Meldungen::clear();
    // The counter keeps running across rows, so only the difference counts; it is read after
    // vorher() to cover the editor alone.
    const int beeps = plat_beep_count();
    editor(dir(), f.tasten);
    for (const auto& [z, text] : f.zeilen) EXPECT_EQ(zeile(z), text) << f.was << ", line " << z;
    for (const auto& [z, text] : f.felder) EXPECT_EQ(felder(z), text) << f.was << ", line " << z;
    EXPECT_EQ(plat_beep_count() - beeps, f.beeps) << f.was << ": " << Meldungen::all();
    EXPECT_EQ(qub_str_spalte_max, 32) << f.was << ": outside the editor the normal width again";
  }
}

TEST_F(QubEditor, RefusalsAndTheClearedTextAreShown) {
  // One wide line of 16 columns among lines of 33 is enough to make the widths differ.
  format(1);
  qub_schr_art_v[2] = schrift_breit;
  qub_grsp_v[2] = 15;
  init_qub_var();
  editor(dir(), "A-l");
  EXPECT_TRUE(Meldungen::shown("Nur m\x94glich, wenn alle Zeilen diesselbe Schriftbreite haben!")) << Meldungen::all();
  Meldungen::clear();
  editor(dir(), "A-i");
  EXPECT_TRUE(Meldungen::shown("OK")) << Meldungen::all();
  EXPECT_EQ(schrift_flag, 1);
  for (int z = 0; z < 9; ++z) {
    EXPECT_EQ(qub_schr_art_v[z], schrift_normal);
    EXPECT_EQ(qub_grsp_v[z], 32);
    // Label line z is drawn on screen row 11 + z, with its font name to the right of the text.
    EXPECT_EQ(row_text(11 + z, color15, 40, 63), "Normal") << z;
  }
}

TEST_F(QubEditor, WideLinesScrollTheView) {
  format(6);  // 147 x 19 mm: 69 columns, 47 of them visible
  // The view starts at columns 0 to 46; the scroll positions below depend on it.
  ASSERT_EQ(qub_r_strsp, 46);
  editor(dir(), "\"a\"\nEnd\n\"E\"");
  EXPECT_EQ(zeile(0), "a" + std::string(67, ' ') + "E");
  // Showing column 68 at the right edge of 47 cells puts column 22 at the left. Text column c
  // appears at screen column 2 + c - qub_l_strsp, here 2 + 68 - 22 = 48.
  EXPECT_EQ(qub_l_strsp, 22);
  EXPECT_EQ(qub_r_strsp, 68);
  // The view shows columns 22..68: the "E" in the right-most visible cell.
  EXPECT_EQ(row_text(11, color15, 2, 48), "E");
  editor(dir(), "Home\n" + wdh("Right", 47) + "\"R\"");
  // Column 47 came into view with Right, the typed "R" moved the cursor on again.
  EXPECT_EQ(qub_l_strsp, 2);
  EXPECT_EQ(qub_str_spalte, 48);
  EXPECT_EQ(row_text(11, color15, 47, 47), "R");
  editor(dir(), "Enter");
  EXPECT_EQ(qub_l_strsp, 0) << "Enter returns to column 0";
  // The view covers columns 0 to 46 again, so the "R" in column 47 and the "E" in column 68 are
  // both out of sight.
  EXPECT_EQ(row_text(11, color15, 2, 48), "a");
}

TEST_F(QubEditor, TheAreaShowsLineWidthsAndPlaceholders) {
  format(1);
  // Down keeps column 3 after "abc", so the 30-wide placeholder would end on column 32.
  editor(dir(), "\"abc\"\nA-z\nF4\nEsc\nDown\nF8\nb");
  // Line 0 in the wide font: 16 columns of text, the rest brown blocks.
  EXPECT_EQ(row_text(11, color15, 2, 34), "abc" + std::string(13, ' ') + std::string(17, '?'));
  EXPECT_EQ(row_text(12, color15, 2, 34), "");  // ZUSATZ (30) would reach the last column
  editor(dir(), "Home\nF8\nc");
  EXPECT_EQ(row_text(12, color15, 2, 34), "< NAME             >");
  EXPECT_EQ(row_text(11, color15, 40, 63), "Breit");
  EXPECT_EQ(row_text(12, color15, 40, 63), "Normal");
  EXPECT_EQ(row_text(10, color2, 2, 34), "Etikett-Inhalt");
}

TEST_F(QubEditor, LayoutDialogRefusesNoLabelsAcrossAndEmptyNumbers) {
  format(1);
  // The 0 is refused on leaving its field, and the first Esc is refused because the next field was
  // emptied, so the dialog stays open and takes the "5". Three Ups then pass the number across and
  // the description and wrap around. The second Esc closes the dialog, the appended one the
  // editor.
  editor(dir(), "A-r\n\"Info\"\nDown\nBS\n\"0\"\nDown\n\"3\"\nA-h\nDown\nBS\nEsc\n\"5\"\nUp\nUp\nUp\n\"9\"\nEsc");
  EXPECT_TRUE(Meldungen::shown("Mindestens 1 Etikett nebeneinander!")) << Meldungen::all();
  EXPECT_TRUE(Meldungen::shown("Nummer eingeben!")) << Meldungen::all();
  EXPECT_STREQ(qub_info_txt, "Info");
  EXPECT_EQ(anz_waag_qub_bhn, 3);
  EXPECT_EQ(anz_senk_qub_bhn, 5);
  EXPECT_EQ(abst_qub2, 9) << "Up from the description wraps to the last field";
  EXPECT_EQ(qub_abstzl, 1);
}

TEST_F(QubEditor, TheEditorSavesWithF3AndShowsItsKeyHelp) {
  format(1);
  editor(dir(), "\"Hallo\"\nF1\nx\nF3\n\"hallo\"\nEnter");
  // 71 header bytes, three tables of 16-bit values for 9 lines (54 bytes) and the 5 letters make
  // 130; the blanks after "Hallo" are not stored.
  EXPECT_EQ(slurp(dir() / "HALLO.QUB").size(), 71u + 6 * 9 + 5);
  EXPECT_EQ(zeile(0), "Hallo") << "the key that closes the help is no text";
}

}  // namespace
}  // namespace qub_test
