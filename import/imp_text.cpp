// The text-screen routines of the import program: everything is written straight
// into the 80x25 cell buffer of the display, which is told about every change.
#include "import/imp_text.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "screen/input.h"

namespace {

constexpr int kZellen = tx_zeilen * tx_spalten;
constexpr int kMeldungMs = 2000;  // how long a message stays

// An open window: the screen as it was before, and the cells the window and its
// shadow cover, which are the only ones put back.
struct Fenster {
  std::array<PlatTextCell, kZellen> bild;
  // Inclusive bounds; rows and columns beyond the screen edge may occur here, since zelle filters
  // them out on restoring.
  int zl1, zl2, sp1, sp2;
};
// A stack: entries 0 to g_anz_fenster - 1 are open, and the topmost is closed first.
std::array<Fenster, tx_max_fenster> g_fenster{};
int g_anz_fenster = 0;

// The saved message row; an empty row until the first save.
std::array<PlatTextCell, tx_spalten> g_zl24 = [] {
  std::array<PlatTextCell, tx_spalten> z{};
  z.fill(PlatTextCell{' ', attr_normal});
  return z;
}();

// Every cell-wise write goes through this check, so text, frames and shadows that run over an edge
// are clipped instead of hitting other memory or the next row.
PlatTextCell* zelle(int zl, int sp) {
  if (zl < 0 || zl >= tx_zeilen || sp < 0 || sp >= tx_spalten) return nullptr;
  return plat_text_buffer() + zl * tx_spalten + sp;
}

}  // namespace

void tx_char(int zl, int sp, uint8_t ch, uint8_t attr, int n) {
  for (int i = 0; i < n; ++i)
    if (PlatTextCell* c = zelle(zl, sp + i)) *c = PlatTextCell{ch, attr};
  plat_text_changed();
}

void tx_str(int zl, int sp, uint8_t attr, const char* s) {
  for (int i = 0; s[i] != 0 && sp + i < tx_spalten; ++i)
    if (PlatTextCell* c = zelle(zl, sp + i)) *c = PlatTextCell{static_cast<uint8_t>(s[i]), attr};
  plat_text_changed();
}

// Pads with blanks up to n, which wipes a longer earlier text; a text longer than n is cut.
void tx_feld(int zl, int sp, int n, uint8_t attr, const char* s) {
  const int l = static_cast<int>(std::strlen(s));
  for (int i = 0; i < n; ++i)
    if (PlatTextCell* c = zelle(zl, sp + i))
      *c = PlatTextCell{i < l ? static_cast<uint8_t>(s[i]) : static_cast<uint8_t>(' '), attr};
  plat_text_changed();
}

// Left-aligned, and cut on the right when too wide: 12345 with n = 3 shows 123.
void tx_zahl(int zl, int sp, int n, uint8_t attr, long v) {
  char b[24];
  std::snprintf(b, sizeof b, "%ld", v);
  tx_feld(zl, sp, n, attr, b);
}

void tx_attr(int zl, int sp, int n, uint8_t attr) {
  for (int i = 0; i < n; ++i)
    if (PlatTextCell* c = zelle(zl, sp + i)) c->attr = attr;
  plat_text_changed();
}

// Order in zeichen: top left, top right, bottom left, bottom right corner, then the horizontal and
// the vertical line. The inside is blanked.
void tx_rahmen(int zl1, int zl2, int sp1, int sp2, uint8_t attr, const uint8_t* zeichen) {
  const int breite = sp2 - sp1 - 1;
  tx_char(zl1, sp1, zeichen[0], attr, 1);
  tx_char(zl1, sp1 + 1, zeichen[4], attr, breite);
  tx_char(zl1, sp2, zeichen[1], attr, 1);
  for (int zl = zl1 + 1; zl < zl2; ++zl) {
    tx_char(zl, sp1, zeichen[5], attr, 1);
    tx_char(zl, sp1 + 1, ' ', attr, breite);
    tx_char(zl, sp2, zeichen[5], attr, 1);
  }
  tx_char(zl2, sp1, zeichen[2], attr, 1);
  tx_char(zl2, sp1 + 1, zeichen[4], attr, breite);
  tx_char(zl2, sp2, zeichen[3], attr, 1);
}

// Returns 0 and draws nothing when the stack is full. Call tx_fenster_zu only after a 1, or it
// closes the window opened before. The screen is copied before the frame is drawn, since the copy
// must show what lies beneath.
int tx_fenster_auf(int zl1, int zl2, int sp1, int sp2, uint8_t attr) {
  if (g_anz_fenster >= tx_max_fenster) return 0;
  Fenster& f = g_fenster[static_cast<size_t>(g_anz_fenster)];
  std::memcpy(f.bild.data(), plat_text_buffer(), sizeof(PlatTextCell) * kZellen);
  f.zl1 = zl1;
  f.zl2 = zl2 + 1;  // with the shadow
  f.sp1 = sp1;
  f.sp2 = sp2 + 2;
  ++g_anz_fenster;
  tx_rahmen(zl1, zl2, sp1, sp2, attr, rahmen_doppelt);
  // The shadow: the cells keep their characters and turn dark.
  for (int zl = zl1 + 1; zl <= zl2 + 1; ++zl) tx_attr(zl, sp2 + 1, 2, attr_schatten);
  // With columns 10 to 40 this darkens 12 to 41; the loop above has done 41 and 42, which is why
  // sp2 + 2 is the last column saved.
  tx_attr(zl2 + 1, sp1 + 2, sp2 - sp1, attr_schatten);
  return 1;
}

// Puts back the state at opening time, so anything written inside the rectangle since then is
// lost, while changes outside it stay.
void tx_fenster_zu() {
  if (g_anz_fenster == 0) return;
  --g_anz_fenster;
  const Fenster& f = g_fenster[static_cast<size_t>(g_anz_fenster)];
  for (int zl = f.zl1; zl <= f.zl2; ++zl)
    for (int sp = f.sp1; sp <= f.sp2; ++sp)
      if (PlatTextCell* c = zelle(zl, sp)) *c = f.bild[static_cast<size_t>(zl * tx_spalten + sp)];
  plat_text_changed();
}

// There is a single slot: a second save replaces the first.
void tx_save_zl24() {
  std::memcpy(g_zl24.data(), plat_text_buffer() + mldg_zeile * tx_spalten, sizeof g_zl24);
}

void tx_load_zl24() {
  std::memcpy(plat_text_buffer() + mldg_zeile * tx_spalten, g_zl24.data(), sizeof g_zl24);
  plat_text_changed();
}

// Blocks for the whole pause and leaves the row blank; a caller that needs the old row back
// brackets the call with tx_save_zl24 and tx_load_zl24.
void tx_message(const char* text) {
  tx_char(mldg_zeile, 1, ' ', attr_normal, mldg_breite);
  plat_beep();
  tx_str(mldg_zeile, 1, attr_normal, text);
  plat_pause(kMeldungMs);
  tx_char(mldg_zeile, 1, ' ', attr_normal, mldg_breite);
}

void tx_error(int fcode) {
  // Keeps the index inside the table: an unknown code shows the last message.
  if (fcode < 0 || fcode > max_mldgnr) fcode = max_mldgnr;
  tx_message(meldung[fcode]);
}

// The result must be checked along with the code, because the two ranges overlap: 75 is the letter
// K with result 1, but a scan code with result 0.
int tx_inchar(int* chcode) {
  const uint16_t key = plat_key_wait();
  const int ch = key & 0xFF;
  if (ch == 0) {  // an extended key: its scan code
    *chcode = key >> 8;
    return 0;
  }
  *chcode = ch;
  return (ch == 8 || ch == 9 || ch == 13 || ch == 27) ? 0 : 1;
}

void tx_cursor(int zl, int sp) { plat_text_set_cursor(zl, sp); }

void tx_cursor_aus() { plat_text_set_cursor(-1, -1); }

// Edits buf in place, so it needs L + 1 bytes, and the changes remain after Esc too; a caller that
// wants to discard them must keep its own copy. Returns the key that ended the input.
int tx_string_inp(int zl, int sp, char* buf, int L, uint8_t attr) {
  int lgth = static_cast<int>(std::strlen(buf));
  if (lgth > L) {
    lgth = L;
    buf[L] = 0;
  }
  int pos = lgth;
  for (;;) {
    tx_feld(zl, sp, L, attr, buf);
    // In a full field the cursor stands on the last cell rather than behind it.
    tx_cursor(zl, sp + (pos < L ? pos : L - 1));
    int code = 0;
    if (tx_inchar(&code) == 1) {
      // tx_inchar also reports other control characters as text; they are dropped here.
      if (code < 32 || lgth >= L) continue;
      // The count includes the terminator: with "abc" and pos 1, three bytes move ("bc" and the
      // NUL).
      std::memmove(buf + pos + 1, buf + pos, static_cast<size_t>(lgth - pos + 1));
      buf[pos++] = static_cast<char>(code);
      ++lgth;
      continue;
    }
    switch (code) {
      case k_enter:
      case k_esc:
      case k_tab:
      case k_shift_tab:
        tx_cursor_aus();
        return code;
      case k_bs:  // Backspace: the character before the cursor
        if (pos == 0) break;
        // Stepping left turns Backspace into Delete at the new position.
        --pos;
        [[fallthrough]];
      case k_del:
        if (pos >= lgth) break;
        std::memmove(buf + pos, buf + pos + 1, static_cast<size_t>(lgth - pos));
        --lgth;
        break;
      case k_left:
        if (pos > 0) --pos;
        break;
      case k_right:
        if (pos < lgth) ++pos;
        break;
      case k_home:
        pos = 0;
        break;
      case k_end:
        pos = lgth;
        break;
      default:
        break;
    }
  }
}
