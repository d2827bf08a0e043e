// Line input editors, messages on the message row, the "OK" flash, and the saves
// of single rows and of whole screens.
#include "screen/input.h"

#include "platform/checked.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/startup.h"
#include "screen/windows.h"

#include <cstring>
#include <new>
#include <array>
#include <string>
#include <string_view>

const char* const meldung[max_mldgnr + 1] = {
    "Fehler",
    "Ung\x81ltige Funktionsnummer",
    "Datei nicht gefunden",
    "Pfad nicht gefunden",
    "Zuviele ge\224ffnete Dateien",
    "Diskette schreibgesch\x81tzt",
    "Zugriff verweigert",
    "Speicherblock zerst\x94rt",
    "Ungen\x81gend Speicherplatz",
    "Ung\x81ltiger Speicherblock",
    "DOS Fehler 10",
    "Ung\x81ltiges Format",
    "Unerlaubter Zugriffsmodus",
    "DOS-Fehler",
};

int bszeile = 0, bsspalte = 0;
int ausw_pos = 0;
int buf_nr = 0;
int ausw_max = 0;
int ins_flag = 0;

namespace {

constexpr unsigned char erase_glyph = 219;  // the full block

// The code is one of the terminator keys (the string's NUL is none of them).
bool is_terminator(const char* tkey, int code) {
  for (const char* p = tkey; *p != 0; ++p)
    if (static_cast<unsigned char>(*p) == code) return true;
  return false;
}

// Cuts trailing blanks: the last non-blank character ends the text with a NUL.
// Returns the index where the scan stopped.
int normalise(char* buf, int L) {
  int i = L - 1;
  while (i > 0 && (buf[i] == ' ' || buf[i] == 0)) --i;
  if (i == 0 && buf[0] == ' ')
    buf[0] = 0;
  else if (i < L - 1)
    buf[i + 1] = 0;
  return i;
}

// Characters of the field after normalise stopped at index i.
int content_length(const char* buf, int L, int i) {
  // Deliberate: the field counts as full only when its last byte holds a
  // character; for a one-byte field the stop index alone would call an empty
  // field full.
  if (i == L - 1 && buf[i] != 0 && buf[i] != ' ') return L;
  int n = 0;
  while (n < L && buf[n] != 0) ++n;
  return n;
}

// Every blank or NUL at the end becomes NUL; a lone blank at index 0 too.
void trim(char* buf, int L) {
  int i = L - 1;
  while (i > 0 && (buf[i] == ' ' || buf[i] == 0)) {
    buf[i] = 0;
    --i;
  }
  if (i == 0 && buf[0] == ' ') buf[0] = 0;
}

// The drawing of one line editor: the 16-pixel grid in the screen font, or the
// 8-pixel grid in the 8x8 bitmap font.
struct EditorGrid {
  bool grid8;
  void show(int zl, int sp, const char* buf, int n) const {
    if (grid8) {
      // Up to the terminating NUL; a full field has none and ends after n bytes.
      const void* nul = std::memchr(buf, 0, static_cast<size_t>(n));
      const size_t len = nul ? static_cast<size_t>(static_cast<const char*>(nul) - buf) : static_cast<size_t>(n);
      out_text8(8 * sp, 8 * zl, color0, std::string(buf, len).c_str());
    } else {
      wr_str(zl, sp, n - 1, color0, buf);
    }
  }
  void put(int zl, int sp, unsigned char c, int color) const {
    if (grid8) {
      const char one[2] = {static_cast<char>(c), 0};
      out_text8(8 * sp, 8 * zl, color, one);
    } else {
      wr_char(zl, sp, c, color, 1);
    }
  }
  void cursor_on(int zl, int sp) const { grid8 ? set_cursor8(zl, sp) : set_cursor(zl, sp); }
  void cursor_off(int zl, int sp) const { grid8 ? del_cursor8(zl, sp) : del_cursor(zl, sp); }
};

int line_editor(const EditorGrid& g, int tvzl, int tvsp, char* buf, int L, int num,
                const char* tkey, int color) {
  const int lo = num == 2 ? 48 : 0;
  const int hi = num == 2 ? 59 : 255;
  int n = 0;
  if (L > 0) {
    const int i = normalise(buf, L);
    n = content_length(buf, L, i);
    // Deliberate: the bytes after the text are cleared, so that characters typed
    // over the terminating NUL never bring back old bytes that stood behind it;
    // the buffer then always holds exactly what the field shows.
    for (int k = n; k < L; ++k) buf[k] = 0;
  }
  if (n > 0) g.show(tvzl, tvsp, buf, n);
  int col = tvsp + n;
  g.cursor_on(tvzl, col);

  int code = 0;
  for (;;) {
    if (!g.grid8) SetPos(tvzl, col);
    const int res = InChar(&code);
    if (res == 1 && code >= lo && code <= hi) {
      if (n < L) {
        g.cursor_off(tvzl, col);
        buf[n++] = static_cast<char>(code);
        g.put(tvzl, col, static_cast<unsigned char>(code), color0);
        ++col;
        g.cursor_on(tvzl, col);
      }
      continue;
    }
    // A control or extended key, or a character outside the accepted range
    // (so in a numeric field "S", code 83, deletes like Del).
    if (is_terminator(tkey, code)) break;
    if ((code == k_bs || code == k_del) && n > 0) {
      g.cursor_off(tvzl, col);
      --col;
      buf[--n] = 0;
      g.put(tvzl, col, erase_glyph, color);
      g.cursor_on(tvzl, col);
    }
  }
  g.cursor_off(tvzl, col);
  if (L > 0) trim(buf, L);
  return code;
}

// Fixed field: erases the cells from the cursor to the end and draws that part again.
void redraw_rest(const char* feld) {
  const int count = ausw_max - ausw_pos + 1;
  wr_char(bszeile, bsspalte, erase_glyph, color15, count);
  for (int k = 0; k < count; ++k)
    wr_char(bszeile, bsspalte + k, static_cast<unsigned char>(feld[ausw_pos + k]), color0, 1);
}

// Fixed field: the character under the cursor goes, the rest moves left, a blank
// comes in at the end (the cursor is off).
void delete_at_cursor(char* feld) {
  for (int j = ausw_pos; j < ausw_max; ++j) feld[j] = feld[j + 1];
  feld[ausw_max] = ' ';
  redraw_rest(feld);
}

void move_cursor(int step) {
  del_cursor(bszeile, bsspalte);
  bsspalte += step;
  ausw_pos += step;
  buf_nr += step;
  set_cursor(bszeile, bsspalte);
}

// A character typed into the fixed field (the cursor is off).
void type_fixed(char* feld, int code) {
  const char c = static_cast<char>(code);
  if (ins_flag == 0) {
    wr_char(bszeile, bsspalte, erase_glyph, color15, 1);
    wr_char(bszeile, bsspalte, static_cast<unsigned char>(c), color0, 1);
    feld[ausw_pos] = c;
    if (ausw_pos < ausw_max) {
      ++bsspalte;
      ++ausw_pos;
      ++buf_nr;
    }
  } else if (feld[ausw_max] == ' ' && ausw_pos < ausw_max) {
    for (int j = ausw_max - 1; j >= ausw_pos; --j) feld[j + 1] = feld[j];
    feld[ausw_pos] = c;
    redraw_rest(feld);
    ++bsspalte;
    ++ausw_pos;
    ++buf_nr;
  } else if (feld[ausw_max] == ' ') {  // insert at the last position
    feld[ausw_pos] = c;
    wr_char(bszeile, bsspalte, erase_glyph, color15, 1);
    wr_char(bszeile, bsspalte, static_cast<unsigned char>(c), color0, 1);
  } else {  // insert into a full field
    trill();
  }
}

// The two levels of whole-screen saves.
// Deliberate: the saves are kept in memory instead of the files "bspptr_1" and
// "bspptr_2"; the two levels stay independent, each one whole screen of row images.
struct ScreenSave {
  uint8_t* rows = nullptr;  // 30 row images of row_bytes each
  uint32_t row_bytes = 0;
  bool valid = false;
};
ScreenSave level1, level2;

void save_screen(ScreenSave& s, int msg_color) {
  if (s.rows == nullptr) {
    s.row_bytes = plat_image_size(0, 0, 639, 15);
    s.rows = new (std::nothrow) uint8_t[30 * s.row_bytes];
    if (s.rows == nullptr) {
      wr_str(mldg_zl, 1, 79, msg_color, "Nicht mehr gen\x81gend Speicherplatz frei");
      plat_pause(2000);
      prg_end();
    }
  }
  for (int r = 0; r < 30; ++r) plat_get_image(0, 16 * r, 639, 16 * r + 15, s.rows + to_size(r) * s.row_bytes);
  s.valid = true;
}

void load_screen(const ScreenSave& s) {
  if (!s.valid) return;  // nothing saved: nothing drawn
  for (int r = 0; r < 30; ++r) plat_put_image(0, 16 * r, s.rows + to_size(r) * s.row_bytes);
}

void save_row(uint8_t* buf, int row) {
  if (buf != nullptr) plat_get_image(0, 16 * row, 639, 16 * row + 15, buf);
}

// Puts a saved row back; a buffer never saved into (zero header) shows nothing.
void load_row(const uint8_t* buf, int row) {
  if (buf == nullptr || (buf[0] | buf[1] | buf[2] | buf[3]) == 0) return;
  plat_put_image(0, 16 * row, buf);
}

}  // namespace

int string_inp(int tvzl, int tvsp, char* buf, int L, int num, const char* tkey, int color) {
  return line_editor(EditorGrid{false}, tvzl, tvsp, buf, L, num, tkey, color);
}

int string_inp8(int tvzl, int tvsp, char* buf, int L, int num, const char* tkey, int color) {
  return line_editor(EditorGrid{true}, tvzl, tvsp, buf, L, num, tkey, color);
}

int ausw_inp(char* feld, const char* tkey) {
  set_cursor(bszeile, bsspalte);
  int code = 0;
  for (;;) {
    const int res = InChar(&code);
    if (res == 1) {
      del_cursor(bszeile, bsspalte);
      type_fixed(feld, code);
      set_cursor(bszeile, bsspalte);
      continue;
    }
    if (is_terminator(tkey, code)) break;
    switch (code) {
      case k_bs:  // Backspace: one place left, then as Del
        if (ausw_pos > 0) {
          del_cursor(bszeile, bsspalte);
          --bsspalte;
          --ausw_pos;
          --buf_nr;
          delete_at_cursor(feld);
          set_cursor(bszeile, bsspalte);
        }
        break;
      case k_left:
        if (ausw_pos > 0) move_cursor(-1);
        break;
      case k_right:
        if (ausw_pos < ausw_max) move_cursor(1);
        break;
      case k_ins:
        ins_flag = !ins_flag;
        break;
      case k_del:
        del_cursor(bszeile, bsspalte);
        delete_at_cursor(feld);
        set_cursor(bszeile, bsspalte);
        break;
      default:
        break;
    }
  }
  del_cursor(bszeile, bsspalte);
  return code;
}

void pr_message(const char* str) {
  wr_char(mldg_zl, 1, erase_glyph, color15, 70);
  trill();
  wr_str(mldg_zl, 1, 79, color0, str);
  plat_pause(2000);
  wr_char(mldg_zl, 1, erase_glyph, color15, 70);
}

void pr_error(int fcode) {
  // A save the user declined over a file changed elsewhere is no error to report.
  if (fcode == DOSERR_ACCESS && plat_save_declined()) return;
  // Deliberate: a negative code shows the general text too, like any code the
  // table does not hold, instead of reading before the table.
  if (fcode > max_mldgnr || fcode < 0) fcode = max_mldgnr;
  pr_message(meldung[fcode]);
}

namespace {

// A text cut to n cells: the longest path in it loses its start (the name at its end
// stays), else a closing reason in parentheses goes, else the middle.
std::string zeile_kuerzen(const std::string& t, size_t n) {
  if (t.size() <= n) return t;
  const size_t zuviel = t.size() - n + 3;
  size_t pfad = std::string::npos, pfad_lgth = 0;
  for (size_t a = 0; a < t.size();) {
    size_t e = t.find(' ', a);
    if (e == std::string::npos) e = t.size();
    if (t.find('/', a) < e && e - a > pfad_lgth) pfad = a, pfad_lgth = e - a;
    a = e + 1;
  }
  if (pfad != std::string::npos) {
    const size_t letzter = t.rfind('/', pfad + pfad_lgth - 1);
    const size_t name = pfad + pfad_lgth - letzter;  // "/name"
    if (pfad_lgth >= zuviel + name) {
      // The cut goes on to the next directory boundary, so no name is shown in part.
      const size_t grenze = t.find('/', pfad + zuviel);
      const size_t ab = grenze <= letzter ? grenze : pfad + zuviel;
      return t.substr(0, pfad) + "..." + t.substr(ab);
    }
  }
  const size_t klammer = t.rfind(" (");
  if (t.back() == ')' && klammer != std::string::npos && klammer > 0) return zeile_kuerzen(t.substr(0, klammer), n);
  return t.substr(0, n / 2 - 2) + "..." + t.substr(t.size() - (n - n / 2 - 1));
}

}  // namespace

namespace {
// The message row under a printer report, put back at the next key.
std::array<uint8_t, 4 + 640 * 16> g_unter_meldung{};
bool g_meldung_steht = false;
}  // namespace

void druck_meldung(const char* text, bool fehler) {
  constexpr int breite = 78;  // cells 1..78 of the message row
  constexpr std::string_view abbruch = "Fehler beim Drucken: ";
  std::string t = text ? text : "";
  if (t.starts_with(abbruch)) t = "Druck abgebrochen: " + t.substr(abbruch.size());
  t = zeile_kuerzen(t, size_t(breite));
  // Deliberate: the report stays until the next key instead of 2 seconds, so where a
  // job went (or why it failed) can be read; the row under it comes back then.
  if (!g_meldung_steht && plat_image_size(0, 16 * mldg_zl, 639, 16 * mldg_zl + 15) <= g_unter_meldung.size())
    save_row(g_unter_meldung.data(), mldg_zl);
  g_meldung_steht = true;
  wr_char(mldg_zl, 1, erase_glyph, color15, breite);
  if (fehler) trill();
  wr_str(mldg_zl, 1, breite - 1, color0, t.c_str());
}

void druck_meldung_weg() {
  if (!g_meldung_steht) return;
  g_meldung_steht = false;
  load_row(g_unter_meldung.data(), mldg_zl);
}

int ja_nein_taste() {
  for (;;) {
    int c = 0;
    if (InChar(&c) != 1) continue;
    if (c == 'j' || c == 'J') return 1;
    if (c == 'n' || c == 'N') return 0;
  }
}

void ok_mldg() {
  wr_str(mldg_zl, 1, 79, color0, "OK");
  plat_pause(1000);
  wr_char(mldg_zl, 1, erase_glyph, color15, 2);
}

void save_zl0() { save_row(scr_v0, 0); }
void load_zl0() { load_row(scr_v0, 0); }
void save_zl1() { save_row(scr_v0, 1); }
void load_zl1() { load_row(scr_v0, 1); }
void s_scrinh() { save_row(scr_v, 29); }
void p_scrinh() { load_row(scr_v, 29); }
void save_scr() { save_screen(level1, color0); }
void load_scr() { load_screen(level1); }
void save_scr2() { save_screen(level2, color2); }
void load_scr2() { load_screen(level2); }
