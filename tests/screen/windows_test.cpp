// Window manager: open and close restore the screen pixel for pixel, the slot
// limits, frames and shadows, and the window-text file reader.
#include "screen/windows.h"

#include <array>

#include "screen/startup.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;

// A window-text file as the reader expects it.
struct WindatFile {
  int16_t rows[maxfnr * b_anz] = {}, cols[maxfnr * b_anz] = {}, colours[maxfnr * b_anz] = {};
  int16_t lines[maxfnr] = {}, top[maxfnr] = {}, bottom[maxfnr] = {}, left[maxfnr] = {},
          right[maxfnr] = {};
  std::vector<std::pair<int, std::string>> blocks;  // text number, bytes of the block

  void line(int t, int k, int row, int col, int colour) {
    rows[(t - 1) * b_anz + k] = static_cast<int16_t>(row);
    cols[(t - 1) * b_anz + k] = static_cast<int16_t>(col);
    colours[(t - 1) * b_anz + k] = static_cast<int16_t>(colour);
  }
  void frame(int t, int r1, int r2, int c1, int c2) {
    top[t - 1] = static_cast<int16_t>(r1);
    bottom[t - 1] = static_cast<int16_t>(r2);
    left[t - 1] = static_cast<int16_t>(c1);
    right[t - 1] = static_cast<int16_t>(c2);
  }
  // The order is the file format: block count, three per-line tables, five per-text tables, then
  // the blocks. With 60 texts of 45 lines the part before the first block takes 2 + 3 * 5400 + 5 *
  // 120 = 16802 bytes, the offset at which UnreadableTextFilesAreReported patches the block
  // header.
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out;
    // Low byte first, two bytes per value; a negative value goes out in two's complement, so -1
    // becomes FF FF.
    auto put = [&out](int v) {
      out.push_back(static_cast<uint8_t>(v & 0xFF));
      out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    };
    put(static_cast<int>(blocks.size()));
    for (const int16_t* table : {rows, cols, colours})
      for (int i = 0; i < maxfnr * b_anz; ++i) put(table[i]);
    for (const int16_t* table : {lines, top, bottom, left, right})
      for (int i = 0; i < maxfnr; ++i) put(table[i]);
    // Blocks keep their insertion order and may repeat a text number, which
    // ALaterBlockReplacesTheEarlierOne depends on.
    for (const auto& [t, text] : blocks) {
      put(t);
      put(static_cast<int>(text.size()));
      out.insert(out.end(), text.begin(), text.end());
    }
    return out;
  }
};

class Windows : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    W_MEM();
    VMEM();
    // VGR hands out F_Nr and counts it up, so without this reset the window numbers would depend
    // on the tests run before.
    F_Nr = 1;
    // The text tables are global. Zero lines and an all-zero frame for each text keep VWOPEN from
    // drawing leftovers of another test's file.
    for (int t = 0; t < maxfnr; ++t) {
      anz_puf[t] = 0;
      VRAHMEN(t + 1, 0, 0, 0, 0);
    }
    // Painted last, so that the snapshots compare against a patterned background, where a wrongly
    // restored pixel can show.
    paint_pattern();
  }
  void TearDown() override {
    // -1 marks a free slot. EighthWindowShowsTheMessageAndChangesNothingElse ends with seven
    // windows open, which would otherwise leave no slot for the next test.
    for (int& slot : actfnr_v) slot = -1;
  }
  // Reads file into the tables from a scratch drive.
  int load(const WindatFile& file, const char* name = "WINDAT.WD1") {
    // The scratch directory object lives only for this call, so the windows opened afterwards draw
    // from the tables and blocks in memory.
    ScratchDir dir("windat");
    dir.write(name, file.bytes());
    return lies_fenstertext("WINDAT.WD1");
  }
};

TEST_F(Windows, VgrHandsOutNumbersInOrder) {
  EXPECT_EQ(VGR(10, 27, 0, 79, 3, -1), 1);
  EXPECT_EQ(VGR(2, 12, 8, 75, 3, 0), 2);
  EXPECT_EQ(struct1[1].OZeile, 2);
  EXPECT_EQ(struct1[1].UZeile, 12);
  EXPECT_EQ(struct1[1].LSpalte, 8);
  EXPECT_EQ(struct1[1].RSpalte, 75);
  EXPECT_EQ(struct1[1].Attribut, 3);
  EXPECT_EQ(struct1[1].S_Attr, 0);
  EXPECT_EQ(F_Nr, 3);
}

// A window table gives each window its number by position, at compile time; a
// declaration that does not start at window 1 would hand out other numbers and ends
// the program instead.
TEST_F(Windows, ATablesWindowNumbersAreTheirPositions) {
  // The first value of an entry is the text number, followed by rows, columns, fill colour and
  // shadow colour. The text numbers are out of order on purpose: the window number comes from the
  // position, so text 3 in second place is window 2.
  static constexpr std::array<FensterDekl, 3> tab{{{7, 1, 5, 1, 20, 3, 0}, {3, 2, 6, 2, 30, 2, -1}, {12, 0, 29, 0, 79, 15, -1}}};
  static_assert(fenster_tab_stimmt(tab));
  static_assert(fenster_nr(tab, 7) == 1 && fenster_nr(tab, 3) == 2 && fenster_nr(tab, 12) == 3);
  // A text number that is not in the table gives 0, which is no window number because they start
  // at 1.
  static_assert(fenster_nr(tab, 5) == 0 && fenster_von(tab, 12).nr == 3 && fenster_von(tab, 12).wtxt == 12);
  // Text 7 twice would make the lookup by text number ambiguous, so the table check has to refuse
  // it.
  static constexpr std::array<FensterDekl, 2> doppelt{{{7, 1, 5, 1, 20, 3, 0}, {7, 2, 6, 2, 30, 2, -1}}};
  static_assert(!fenster_tab_stimmt(doppelt));

  F_Nr = 1;
  fenster_dekl(tab);
  EXPECT_EQ(F_Nr, 4);
  EXPECT_EQ(struct1[1].RSpalte, 30);
  EXPECT_EQ(struct1[2].S_Attr, -1);
  // F_Nr is 4 by now, so the table's first window would get number 4 instead of 1. The death test
  // runs in a child process, and this one goes on unharmed.
  EXPECT_DEATH(fenster_dekl(tab), "Fenster nicht in der Reihenfolge der Fenstertabelle");
}

TEST_F(Windows, OpenDrawsFillFrameTextAndShadowAndCloseRestoresEveryPixel) {
  WindatFile f;
  f.frame(5, 3, 8, 11, 40);
  f.lines[4] = 2;
  f.line(5, 0, 4, 12, color0);
  f.line(5, 1, 6, 14, color4);
  // The length is given because the constructor would otherwise stop at the first NUL: 5 + 1 bytes
  // for the first line and 10 + 1 for the second make 17.
  f.blocks.push_back({5, std::string("Titel\0Zeile zwei\0", 17)});
  ASSERT_EQ(load(f), 1);
  const int w = VGR(3, 8, 10, 41, color3, color0);

  const auto before = snap();
  VWOPEN(w, 5);
  // Fill inside, frame of the text's own rectangle.
  EXPECT_EQ(px(81, 49), color3);
  // Cells are 8 by 16 pixels, so the frame runs from the first pixel of cell (3, 11), at 88, 48,
  // to the last pixel of cell (8, 40), at 327, 143.
  EXPECT_EQ(px(8 * 11, 16 * 3), color0);
  EXPECT_EQ(px(8 * 41 - 1, 16 * 9 - 1), color0);
  EXPECT_EQ(px(8 * 11, 100), color0);
  EXPECT_EQ(px(8 * 11 - 1, 100), color3);  // left of the frame: window fill
  // Text at absolute cells.
  EXPECT_TRUE(cell_shows(4, 12, 'T', color0, color3));
  EXPECT_TRUE(cell_shows(4, 16, 'l', color0, color3));
  EXPECT_TRUE(cell_shows(6, 14, 'Z', color4, color3));
  // Right shadow: two cells right of the window from one row below its top to one
  // row below its bottom; bottom shadow: the row below, shifted one cell right.
  EXPECT_TRUE(area_is(8 * 42, 16 * 4, 8 * 44 - 1, 16 * 10 - 1, color0));
  EXPECT_TRUE(area_is(8 * 11, 16 * 9, 8 * 42 - 1, 16 * 10 - 1, color0));
  // These four probes sit one pixel outside the shadow: above its right part, right of it, left of
  // its bottom part and below it. They must still show the background, which snap() holds row by
  // row at y * SCREEN_W + x.
  EXPECT_EQ(px(8 * 42, 16 * 4 - 1), before[(16 * 4 - 1) * SCREEN_W + 8 * 42]);
  EXPECT_EQ(px(8 * 44, 16 * 5), before[16 * 5 * SCREEN_W + 8 * 44]);
  EXPECT_EQ(px(8 * 11 - 1, 16 * 9), before[16 * 9 * SCREEN_W + 8 * 11 - 1]);
  EXPECT_EQ(px(8 * 10, 16 * 10), before[16 * 10 * SCREEN_W + 8 * 10]);

  // The restored picture has to come from what was saved at opening, whatever was drawn into the
  // window since.
  del_scr(4, 7, 12, 30, color14);  // the dialog draws into its window
  VWCLOSE(w);
  EXPECT_EQ(snap(), before);
  EXPECT_EQ(actfnr_v[0], -1);
}

// The windows share rows 10 to 20 and columns 30 to 60. The background saved for b therefore
// contains part of a, and only closing b first brings both pictures back correctly.
TEST_F(Windows, OverlappingWindowsCloseInReverseOrder) {
  const int a = VGR(2, 20, 5, 60, color6, color0);
  const int b = VGR(10, 25, 30, 75, color2, color8);
  const auto before = snap();
  VWOPEN(a, 1);
  const auto with_a = snap();
  VWOPEN(b, 2);
  EXPECT_EQ(actfnr_v[0], a);
  EXPECT_EQ(actfnr_v[1], b);
  VWCLOSE(b);
  EXPECT_EQ(snap(), with_a);
  VWCLOSE(a);
  EXPECT_EQ(snap(), before);
}

TEST_F(Windows, NoShadowAndNoFrameWhenNotAsked) {
  const int w = VGR(5, 9, 20, 30, color2, -1);
  const auto before = snap();
  VWOPEN(w, 7);
  EXPECT_TRUE(area_is(160, 80, 247, 159, color2));
  // Outside the window nothing changed: no shadow, no frame.
  auto now = snap();
  // The differences are counted first, so a failure gives one message instead of one per pixel.
  int changed_outside = 0;
  for (int y = 0; y < SCREEN_H; ++y)
    for (int x = 0; x < SCREEN_W; ++x) {
      const bool inside = x >= 160 && x <= 247 && y >= 80 && y <= 159;
      if (!inside) changed_outside += now[size_t(y * SCREEN_W + x)] != before[size_t(y * SCREEN_W + x)];
    }
  EXPECT_EQ(changed_outside, 0);
  VWCLOSE(w);
  EXPECT_EQ(snap(), before);
}

TEST_F(Windows, EighthWindowShowsTheMessageAndChangesNothingElse) {
  int w[8];
  for (int i = 0; i < 8; ++i) w[i] = VGR(1 + i, 10 + i, 2 + 4 * i, 30 + 4 * i, 1 + i, color0);
  for (int i = 0; i < 7; ++i) VWOPEN(w[i], i + 1);
  const auto seven = snap();
  VWOPEN(w[7], 8);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(actfnr_v[i], w[i]);
  const auto after = snap();
  // Row 29, pixel rows 464 to 479, is the message line; none of the seven windows or their shadows
  // reaches it.
  EXPECT_EQ(diff_outside_rows(seven, after, 464, 479), 0);
  // The expected picture is built by hand, the old screen plus the message, and compared as a
  // whole.
  restore(seven);
  // The literal is split because a hex escape takes in every hex digit that follows, and the two f
  // would become part of \x94.
  WriteStr(mldg_zl, 0, 79, color2, "Kann kein weiteres Fenster mehr ge\x94" "ffnet werden");
  EXPECT_EQ(snap(), after);
  // Without this check a message that draws nothing would pass as well.
  EXPECT_NE(after, seven);
}

TEST_F(Windows, ClosingAWindowThatIsNotOpenShowsTheMessage) {
  const int w = VGR(5, 9, 20, 30, color2, color0);
  const auto before = snap();
  VWCLOSE(w);
  const auto after = snap();
  EXPECT_EQ(diff_outside_rows(before, after, 464, 479), 0);
  restore(before);
  WriteStr(mldg_zl, 0, 79, color2, "Fensternummer nicht gefunden");
  EXPECT_EQ(snap(), after);
  EXPECT_NE(after, before);
  // A free slot's -1 is no window either.
  restore(before);
  VWCLOSE(-1);
  EXPECT_EQ(snap(), after);
}

TEST_F(Windows, ShadowsBeyondTheScreenEdgeAreCutAndRestored) {
  // Right shadow half beyond column 79, bottom shadow wholly below row 29.
  const int w = VGR(20, 29, 60, 78, color6, color8);
  const auto before = snap();
  VWOPEN(w, 1);
  // The right shadow would cover columns 79 and 80; only column 79, x 632 to 639, is on the
  // screen. It starts one row below the window's top, at 21 * 16 = 336.
  EXPECT_TRUE(area_is(632, 336, 639, 479, color8));
  EXPECT_TRUE(area_is(480, 320, 631, 479, color6));
  VWCLOSE(w);
  EXPECT_EQ(snap(), before);

  const int full = VGR(0, 29, 0, 79, color15, color0);
  VWOPEN(full, 1);
  EXPECT_TRUE(area_is(0, 0, 639, 479, color15));
  VWCLOSE(full);
  EXPECT_EQ(snap(), before);
}

// Each opening saves its own background: slot 0 the pattern, slot 1 the pattern with the window.
// Closing searches from slot 0, so the second close puts the window's picture back on the screen
// although no slot holds it any more.
TEST_F(Windows, SameWindowOpenedTwiceClosesTheLowerSlotFirst) {
  const int w = VGR(4, 12, 10, 50, color3, color0);
  const auto before = snap();
  VWOPEN(w, 1);
  const auto once = snap();
  VWOPEN(w, 1);
  EXPECT_EQ(actfnr_v[0], w);
  EXPECT_EQ(actfnr_v[1], w);
  VWCLOSE(w);  // slot 0: the background from before the first open
  EXPECT_EQ(actfnr_v[0], -1);
  EXPECT_EQ(actfnr_v[1], w);
  EXPECT_EQ(snap(), before);
  VWCLOSE(w);  // slot 1: the screen as the first open left it
  EXPECT_EQ(snap(), once);
}

TEST_F(Windows, TextFileWithoutBlocksGivesWindowsWithoutLines) {
  WindatFile f;
  f.frame(3, 5, 9, 20, 30);
  f.lines[2] = 2;  // lines counted but no block: nothing is drawn
  f.line(3, 0, 6, 21, color0);
  ASSERT_EQ(load(f), 1);
  EXPECT_EQ(txt_block[2], nullptr);
  const int w = VGR(5, 9, 20, 30, color2, -1);
  VWOPEN(w, 3);
  int black = 0;
  for (int y = 80; y <= 159; ++y)
    for (int x = 160; x <= 247; ++x) black += px(x, y) == color0;
  // The frame is one pixel thick around 88 by 80 pixels: two full rows of 88 and two sides of 80 -
  // 2 = 78, the corners counted once. The text line has the same colour, so a drawn character
  // would raise the count.
  EXPECT_EQ(black, 2 * 88 + 2 * 78);  // the frame's outline only
  VWCLOSE(w);
}

TEST_F(Windows, ALaterBlockReplacesTheEarlierOne) {
  WindatFile f;
  f.lines[9] = 1;
  f.line(10, 0, 7, 22, color4);
  f.blocks.push_back({10, std::string("ALT\0", 4)});
  f.blocks.push_back({10, std::string("NEU\0", 4)});
  ASSERT_EQ(load(f), 1);
  ASSERT_NE(txt_block[9], nullptr);
  // The stored length includes the closing NUL.
  EXPECT_EQ(txt_block_lgth[9], 4);
  EXPECT_STREQ(reinterpret_cast<const char*>(txt_block[9]), "NEU");
  const int w = VGR(5, 9, 20, 30, color2, -1);
  VWOPEN(w, 10);
  EXPECT_TRUE(cell_shows(7, 22, 'N', color4, color2));
  EXPECT_TRUE(cell_shows(7, 23, 'E', color4, color2));
  EXPECT_TRUE(cell_shows(7, 24, 'U', color4, color2));
  VWCLOSE(w);
}

TEST_F(Windows, MoreLinesCountedThanTheBlockHoldsDrawsOnlyTheBlock) {
  WindatFile f;
  f.lines[0] = 3;
  f.line(1, 0, 6, 21, color0);
  f.line(1, 1, 7, 21, color0);
  f.line(1, 2, 8, 21, color0);
  // The nine bytes are 4 + 1 + 4, so the end of the second line is known only from the block
  // length. The third counted line has no bytes at all, and its row 8 must keep the window fill.
  f.blocks.push_back({1, std::string("eins\0zwei", 9)});  // last line without its NUL
  ASSERT_EQ(load(f), 1);
  const int w = VGR(5, 9, 20, 30, color2, -1);
  VWOPEN(w, 1);
  EXPECT_TRUE(cell_shows(6, 21, 'e', color0, color2));
  EXPECT_TRUE(cell_shows(7, 24, 'i', color0, color2));
  EXPECT_TRUE(area_is(8 * 21, 16 * 8, 8 * 30 - 1, 16 * 9 - 1, color2));
  VWCLOSE(w);
}

struct BadFileCase {
  const char* name;
  size_t keep;  // bytes of the file kept (0 = all)
  int text_number, block_length;
  const char* message;
};

TEST_F(Windows, UnreadableTextFilesAreReported) {
  WindatFile good;
  good.lines[0] = 1;
  good.blocks.push_back({1, std::string("Hallo\0", 6)});
  // 16802 bytes of tables, 4 of block header and 6 of text: 16812.
  const size_t whole = good.bytes().size();
  // Each case breaks one thing: 16702 bytes end inside the last table, 16804 end between text
  // number and length, and 61 and 0 lie just outside the text numbers 1 to 60.
  const BadFileCase cases[] = {
      {"tables cut short", 16802 - 100, 1, 6, "Fehler beim Lesen der Daten"},
      {"block cut short", whole - 2, 1, 6, "Fehler beim Lesen der Daten"},
      {"block header cut short", 16804, 1, 6, "Fehler beim Lesen der Daten"},
      {"text number 61", 0, 61, 6, "Fehler beim Lesen der Daten"},
      {"text number 0", 0, 0, 6, "Fehler beim Lesen der Daten"},
      {"negative length", 0, 1, -1, "Fehler beim Lesen der Daten"},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good.bytes();
    bytes[16802] = static_cast<uint8_t>(c.text_number & 0xFF);
    bytes[16803] = static_cast<uint8_t>((c.text_number >> 8) & 0xFF);
    bytes[16804] = static_cast<uint8_t>(c.block_length & 0xFF);
    bytes[16805] = static_cast<uint8_t>((c.block_length >> 8) & 0xFF);
    // Cutting comes after patching, because the patched offsets up to 16805 would lie beyond the
    // end of a shortened file.
    if (c.keep != 0) bytes.resize(c.keep);
    ScratchDir dir(c.name);
    dir.write("WINDAT.WD1", bytes);
    const auto before = snap();
    // The beep counter runs on from case to case, so only its increase by one is tested.
    const int beeps = plat_beep_count();
    MessageCatcher catcher;
    EXPECT_EQ(lies_fenstertext("WINDAT.WD1"), 0);
    EXPECT_EQ(plat_beep_count(), beeps + 1);
    EXPECT_TRUE(caught_message(before, c.message));
  }
}

TEST_F(Windows, MissingTextFileIsReported) {
  ScratchDir dir("empty");
  const auto before = snap();
  MessageCatcher catcher;
  EXPECT_EQ(lies_fenstertext("WINDAT.WD1"), 0);
  EXPECT_TRUE(caught_message(before, "Datei f\x81r Fenstertext nicht gefunden"));
}

}  // namespace
