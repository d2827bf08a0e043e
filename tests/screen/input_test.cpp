// Line editors, the fixed-field editor, messages, and the row and screen saves.
#include "screen/input.h"

#include "screen/startup.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;

// The extended keys carry a second code that the editors match against tkey and return: Up ends a
// field whose tkey contains 'H' and gives 72, F1 matches ';' and gives 59.
constexpr uint16_t ENTER = key_enter, ESC = key_esc, BS = key_bs;
constexpr uint16_t UP = key_ext(k_up), LEFT = key_ext(k_left), RIGHT = key_ext(k_right), INS = key_ext(k_ins),
                   DEL = key_ext(k_del), F1 = key_ext(k_f1);

// The cast keeps a character above 0x7F from being sign-extended where char is signed.
uint16_t ch(char c) { return key_char(static_cast<uint8_t>(c)); }

class Input : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    h_memory();
  }
};

// One run of a line editor: the keys go into the key ring, the field is edited in place, and
// result is the code of the key that ended it. L is the field length in bytes; num is 0 for a text
// field and 2 for a numeric one.
struct LineCase {
  const char* name;
  std::string field;  // the first L bytes before the edit (padded with NUL)
  int L, num;
  const char* tkey;
  std::vector<uint16_t> keys;
  std::string expect;  // the first L bytes after the edit (padded with NUL)
  int result;
};

// Each key list ends with a key its tkey accepts, so the editor returns without needing another
// key. In the numeric field 'S' deletes because it equals the second code of Del (83); in a text
// field it is an ordinary character.
std::vector<LineCase> line_cases() {
  // 5 letters and 15 blanks fill all 20 bytes, so this field holds no NUL at all before the edit.
  const std::string meier = "Meier" + std::string(15, ' ');
  // The case with old bytes passes the length 5 explicitly, since a plain literal would stop at
  // the embedded NUL. Typing 'c' then lands at index 2, and the old x and y must have become NUL.
  return {
      {"Meier: blanks cut", meier, 20, 0, "\033\r", {ENTER}, "Meier", 13},
      {"only blanks: empty", std::string(20, ' '), 20, 0, "\033\r", {ENTER}, "", 13},
      {"Backspace on empty does nothing", "", 10, 0, "\033\r", {BS, BS, ENTER}, "", 13},
      {"typing appends", "", 10, 0, "\033\r", {ch('H'), ch('i'), key_char(148), ENTER}, "Hi\x94", 13},
      {"full field takes nothing more", "ABCDE", 5, 0, "\033\r", {ch('X'), ENTER}, "ABCDE", 13},
      {"full field: Backspace works", "ABCDE", 5, 0, "\033\r", {ch('X'), BS, ENTER}, "ABCD", 13},
      {"Up not a terminator: ignored", "ab", 10, 0, "\033\r", {UP, ch('x'), ENTER}, "abx", 13},
      {"Up ends with \\rHPB", "ab   ", 5, 0, "\rHPB", {UP}, "ab", 72},
      {"F1 as ';' ends", "ab", 5, 0, "\r;", {F1}, "ab", 59},
      {"Esc ends", "ab", 5, 0, "\033\r", {ch('c'), ESC}, "abc", 27},
      {"Backspace then typing", "abc", 10, 0, "\r", {BS, BS, ch('x'), ENTER}, "ax", 13},
      {"Del removes the last character", "abc", 10, 0, "\r", {DEL, ENTER}, "ab", 13},
      {"typed blanks are cut", "ab", 10, 0, "\r", {ch(' '), ch(' '), ENTER}, "ab", 13},
      {"S is a character in a text field", "ab", 10, 0, "\r", {ch('S'), ENTER}, "abS", 13},
      {"numeric: digits, colon and semicolon", "", 10, 2, "\r", {ch('1'), ch(':'), ch(';'), ENTER}, "1:;", 13},
      {"numeric: a letter is ignored", "12", 10, 2, "\r", {ch('a'), ch('3'), ENTER}, "123", 13},
      {"numeric: a letter in tkey ends", "12", 10, 2, "\ra", {ch('a')}, "12", 97},
      {"numeric: S deletes like Del", "123", 10, 2, "\r", {ch('S'), ENTER}, "12", 13},
      {"old bytes behind the NUL stay gone", std::string("ab\0xy", 5), 8, 0, "\r", {ch('c'), ENTER}, "abc", 13},
      {"one-byte blank field is empty", " ", 1, 0, "\r", {ch('x'), ENTER}, "x", 13},
  };
}

// Comparing the padded form checks the tail too: for L = 5, "ab" stands for 'a', 'b' and three
// NULs.
std::string padded(const std::string& s, int L) {
  std::string r = s;
  r.resize(static_cast<size_t>(L), '\0');
  return r;
}

TEST_F(Input, LineEditorCases) {
  for (const LineCase& c : line_cases()) {
    for (bool grid8 : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (grid8 ? " (8x8)" : ""));
      // A failed expectation does not stop the loop, so keys left by one case could otherwise
      // reach the next.
      clear_ring();
      for (uint16_t k : c.keys) ASSERT_EQ(plat_key_put(k), 1);
      std::vector<char> buf(static_cast<size_t>(c.L) + 4, '#');  // bytes beyond L must stay
      std::memcpy(buf.data(), padded(c.field, c.L).data(), static_cast<size_t>(c.L));
      const int r = grid8 ? string_inp8(5, 10, buf.data(), c.L, c.num, c.tkey, color15)
                          : string_inp(5, 10, buf.data(), c.L, c.num, c.tkey, color15);
      EXPECT_EQ(r, c.result);
      EXPECT_EQ(std::string(buf.data(), static_cast<size_t>(c.L)), padded(c.expect, c.L));
      EXPECT_EQ(std::string(buf.data() + c.L, 4), "####");
      // An empty ring shows that the editor read up to its terminator and did not return on an
      // earlier key.
      EXPECT_FALSE(plat_key_available()) << "keys left over";
    }
  }
}

TEST_F(Input, EditorShowsTheTextAndErasesInTheFieldColour) {
  // 16-pixel grid: "Meier" shown, the cursor gone again, Backspace paints the
  // full block in the field colour.
  del_scr(5, 5, 0, 79, color3);
  char buf[20];
  // Exactly 20 bytes are copied, without the literal's NUL; the editor knows the end of the field
  // only from the length it is given.
  std::memcpy(buf, "Meier               ", 20);
  feed({BS, ENTER});
  string_inp(5, 10, buf, 20, 0, "\r", color3);
  const char* shown = "Meie";
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(cell_shows(5, 10 + i, static_cast<unsigned char>(shown[i]), color0, color3)) << i;
  // Columns 14 and 15 of row 5: the 'r' removed by Backspace stood in 14, and the cursor stood in
  // 15 before that.
  EXPECT_TRUE(area_is(8 * 14, 80, 8 * 16 - 1, 95, color3));  // erased cell and the cursor cell

  // 8-pixel grid: text in the 8x8 font at (8*tvsp, 8*tvzl).
  del_scr(0, 1, 0, 79, color3);
  // The third byte is the NUL, which cuts off what the first edit left in the buffer.
  std::memcpy(buf, "ab", 3);
  feed({ch('c'), BS, ch('d'), ENTER});
  string_inp8(1, 4, buf, 20, 0, "\r", color3);
  EXPECT_STREQ(buf, "abd");
  const char* text = "abd";
  for (int c = 0; c < 3; ++c) {
    // One byte per pixel row, the highest bit leftmost; set bits must appear in color0 and clear
    // bits in the field colour.
    const uint8_t* g = plat_font8x8_glyph(static_cast<uint8_t>(text[c]));
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < 8; ++i)
        ASSERT_EQ(px(32 + 8 * c + i, 8 + j), (g[j] & (0x80 >> i)) ? color0 : color3) << c;
  }
  EXPECT_TRUE(area_is(56, 8, 63, 15, color3));  // the cursor cell behind the text
}

// pos and ins are the cursor index and insert mode at the start (0 overwrites, 1 inserts); beeps
// is how many beeps the edit may add.
struct FieldCase {
  const char* name;
  std::string field;
  int pos, ins;
  const char* tkey;
  std::vector<uint16_t> keys;
  std::string expect;
  int expect_pos, result, beeps;
};

// The field keeps its length: deleting fills up with a blank at the end, so Backspace at index 2
// of "abc" gives "ac " and index 1. Inserting needs a blank in the last place; "ab " becomes
// "xab", while "abc" stays unchanged and beeps.
TEST_F(Input, FixedFieldEditorCases) {
  const FieldCase cases[] = {
      {"overwrite advances", "abc", 0, 0, "\r", {ch('x'), ENTER}, "xbc", 1, 13, 0},
      {"overwrite at the last position keeps replacing", "abc", 2, 0, "\r", {ch('x'), ch('y'), ENTER}, "aby", 2, 13, 0},
      {"insert shifts right", "ab ", 0, 1, "\r", {ch('x'), ENTER}, "xab", 1, 13, 0},
      {"insert at the last position", "ab ", 2, 1, "\r", {ch('x'), ENTER}, "abx", 2, 13, 0},
      {"insert into a full field beeps", "abc", 0, 1, "\r", {ch('x'), ENTER}, "abc", 0, 13, 1},
      {"Ins toggles to insert", "ab ", 0, 0, "\r", {INS, ch('x'), ENTER}, "xab", 1, 13, 0},
      {"Backspace at the first position", "abc", 0, 0, "\r", {BS, ENTER}, "abc", 0, 13, 0},
      {"Backspace deletes to the left", "abc", 2, 0, "\r", {BS, ENTER}, "ac ", 1, 13, 0},
      {"Del at the last position", "abc", 2, 0, "\r", {DEL, ENTER}, "ab ", 2, 13, 0},
      {"Del pulls the rest left", "abc", 0, 0, "\r", {DEL, ENTER}, "bc ", 0, 13, 0},
      {"Left stops at the first position", "abc", 0, 0, "\r", {LEFT, ch('x'), ENTER}, "xbc", 1, 13, 0},
      {"Right stops at the last position", "abc", 0, 0, "\r", {RIGHT, RIGHT, RIGHT, ch('x'), ENTER}, "abx", 2, 13, 0},
      {"a terminator ends", "abc", 1, 0, "\033H", {UP}, "abc", 1, 72, 0},
      {"Enter outside tkey is ignored", "abc", 1, 0, "\033", {ENTER, ESC}, "abc", 1, 27, 0},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    clear_ring();
    for (uint16_t k : c.keys) ASSERT_EQ(plat_key_put(k), 1);
    const int start = 30;
    std::string field = c.field;
    // The form shows the field before the edit.
    del_scr(8, 8, 0, 79, color15);
    wr_str(8, start, 79, color0, field.c_str());
    // ausw_inp receives only the buffer and tkey, so row, column, index, last index and insert
    // mode must be set in these globals before the call.
    bszeile = 8;
    bsspalte = start + c.pos;
    ausw_pos = buf_nr = c.pos;
    // This is the last valid index, not the length: 2 for "abc".
    ausw_max = static_cast<int>(field.size()) - 1;
    ins_flag = c.ins;
    // The counter runs on across cases, so only the difference belongs to this edit.
    const int beeps = plat_beep_count();
    EXPECT_EQ(ausw_inp(field.data(), c.tkey), c.result);
    EXPECT_EQ(field, c.expect);
    // Index, buffer position and screen column have to move together; index 2 means column 32
    // here.
    EXPECT_EQ(ausw_pos, c.expect_pos);
    EXPECT_EQ(buf_nr, c.expect_pos);
    EXPECT_EQ(bsspalte, start + c.expect_pos);
    EXPECT_EQ(plat_beep_count() - beeps, c.beeps);
    // The cells show the field as it now is, and the cursor is gone.
    for (size_t i = 0; i < field.size(); ++i)
      EXPECT_TRUE(cell_shows(8, start + static_cast<int>(i), static_cast<unsigned char>(field[i]), color0, color15)) << i;
  }
}

TEST_F(Input, MessagesShowTheirTextThenClearTheRow) {
  struct ErrorCase {
    int code;
    const char* text;
  };
  // Codes without a text of their own, negative ones included, fall back to "DOS-Fehler". The
  // literal is split after \x94 because a hex escape would also swallow the following f's as
  // digits.
  const ErrorCase cases[] = {
      {0, "Fehler"},
      {2, "Datei nicht gefunden"},
      {4, "Zuviele ge\x94" "ffnete Dateien"},
      {13, "DOS-Fehler"},
      {14, "DOS-Fehler"},
      {40, "DOS-Fehler"},
      {-1, "DOS-Fehler"},
  };
  // On a pattern, unlike on a plain white screen, a wrongly cleared area shows up in the
  // comparison.
  paint_pattern();
  const auto before = snap();
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.code);
    const int beeps = plat_beep_count();
    {
      // The catcher must exist before pr_error runs, as the message is already cleared when the
      // call returns.
      MessageCatcher catcher;
      pr_error(c.code);
      EXPECT_TRUE(caught_message(before, c.text));
    }
    EXPECT_EQ(plat_beep_count(), beeps + 1);
    // Afterwards the 70 cells from column 1 are white; column 0 and the rest stay.
    EXPECT_TRUE(area_is(8, 464, 8 * 71 - 1, 479, color15));
    const auto after = snap();
    EXPECT_EQ(diff_outside_rows(before, after, 464, 479), 0);
    // These two pixels lie inside the message row, which the check before leaves out: x = 3 is in
    // column 0, and x = 600 is in column 75, right of the cleared cells that end at x = 567.
    EXPECT_EQ(after[470 * SCREEN_W + 3], before[470 * SCREEN_W + 3]);
    EXPECT_EQ(after[470 * SCREEN_W + 600], before[470 * SCREEN_W + 600]);
    // Puts the pattern back into the message row, so that the next code starts from the same
    // picture.
    restore(before);
  }
}

TEST_F(Input, OkFlashShowsOkForASecond) {
  const auto before = snap();
  {
    MessageCatcher catcher;
    ok_mldg();
    // The expected row is drawn by the lambda with the normal text output and compared with the
    // caught one.
    EXPECT_TRUE(MessageCatcher::row_equals(before, [] { wr_str(mldg_zl, 1, 79, color0, "OK"); }));
  }
  EXPECT_EQ(snap(), before);  // the white screen: the two cells erased in white
}

TEST_F(Input, RowSavesPutTheirRowBack) {
  struct RowCase {
    void (*save)();
    void (*load)();
    int row;
  };
  const RowCase cases[] = {{save_zl0, load_zl0, 0}, {save_zl1, load_zl1, 1}, {s_scrinh, p_scrinh, 29}};
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.row);
    paint_pattern();
    const auto before = snap();
    c.save();
    // Overwrites every row, so whatever matches the pattern afterwards can only come from the
    // load.
    del_scr(0, 29, 0, 79, color2);
    c.load();
    const auto after = snap();
    // Every pixel row is checked, but only each 37th column. As 37 and 8 have no common factor,
    // the samples still fall on all eight pixel positions within a character cell.
    for (int y = 0; y < SCREEN_H; ++y)
      for (int x = 0; x < SCREEN_W; x += 37) {
        // Text rows are 16 pixels high, so y = 464 to 479 gives row 29.
        const bool in_row = y / 16 == c.row;
        ASSERT_EQ(after[size_t(y * SCREEN_W + x)], in_row ? before[size_t(y * SCREEN_W + x)] : color2) << x << "," << y;
      }
  }
}

// The levels are saved one after the other with different pictures and loaded in the same order.
// The first load would show the second picture if both levels shared one buffer.
TEST_F(Input, TwoIndependentScreenSaveLevels) {
  paint_pattern();
  const auto first = snap();
  save_scr();
  del_scr(3, 20, 5, 60, color4);
  const auto second = snap();
  save_scr2();
  del_scr(0, 29, 0, 79, color9);
  load_scr();
  EXPECT_EQ(snap(), first);
  load_scr2();
  EXPECT_EQ(snap(), second);
  load_scr();  // a save stays valid until the next save of its level
  EXPECT_EQ(snap(), first);
}

}  // namespace
