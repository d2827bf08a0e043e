// Window manager: windows declared once, opened over the screen with their fixed
// texts, frame and shadow, and closed again with the covered pixels put back.
#include "screen/windows.h"

#include "platform/bytes.h"
#include "platform/checked.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "screen/cells.h"
#include "screen/mouse_emu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int slot_count = actfnr_max + 1;  // open windows at the same time
constexpr int slot_rows = 30;               // row images per slot: a whole screen

int16_t z_tab[maxfnr * b_anz];
int16_t sp_tab[maxfnr * b_anz];
int16_t f_tab[maxfnr * b_anz];

// Deliberate: the saved backgrounds stay in memory instead of the work files
// "winsppl", "shadow1" and "shadow2"; a slot keeps its 30 row images and its two
// shadow strips, which is all the files held, and memory is plentiful here.
uint8_t* winsppl = nullptr;   // slot i at i*ges_bs_bytes, one bs_bytes record a row
uint8_t* shadow1 = nullptr;   // slot i at i*shadow1_bytes
uint8_t* shadow2 = nullptr;   // slot i at i*shadow2_bytes
uint8_t* shadow1_v = nullptr;  // right shadow strip
uint8_t* shadow2_v = nullptr;  // bottom shadow strip
uint8_t* actfnr_ptr = nullptr; // row image buffer
uint32_t shadow1_bytes = 0;    // image size of a 16x480 strip
uint32_t shadow2_bytes = 0;    // image size of a 640x16 strip

char string[81];  // a window text line, at most 80 characters

const char txt_no_slot[] = "Kann kein weiteres Fenster mehr ge\x94" "ffnet werden";
const char txt_not_open[] = "Fensternummer nicht gefunden";
const char txt_no_memory[] = "Nicht mehr gen\x81" "gend Speicherplatz frei";

// Out of memory at start-up: message on the message row, 2 seconds, end.
[[noreturn]] void no_memory() {
  WriteStr(mldg_zl, 0, 79, color2, txt_no_memory);
  plat_pause(2000);
  end_prog();
}

// Reserves n bytes filled with blanks once; a later call keeps the first reservation.
uint8_t* reserve(uint8_t*& p, uint32_t n) {
  if (p == nullptr) {
    p = new (std::nothrow) uint8_t[n];
    if (p == nullptr) no_memory();
    std::memset(p, ' ', n);
  }
  return p;
}

// Saves the image of (x1, y1)-(x2, y2) into buf when it fits the buf_size bytes
// there; a strip that does not fit (a window wider or higher than the screen) is
// recorded as an empty image, so nothing is ever written beyond a buffer.
void save_image(int x1, int y1, int x2, int y2, uint8_t* buf, uint32_t buf_size) {
  if (x2 < x1 || y2 < y1 || plat_image_size(x1, y1, x2, y2) > buf_size) {
    std::memset(buf, 0, 4);
    return;
  }
  plat_get_image(x1, y1, x2, y2, buf);
}

// Puts an image saved by save_image back; an empty record, or one never saved
// (blanks give too large a header), is left alone.
void put_saved(int x, int y, const uint8_t* buf, uint32_t buf_size) {
  const uint32_t w = getu16(buf);
  const uint32_t h = getu16(buf + 2);
  if (w == 0 || h == 0 || 4 + w * h > buf_size) return;
  plat_put_image(x, y, buf);
}

bool valid_window(int f_nummer) { return f_nummer >= 1 && f_nummer <= maxfnr; }
bool valid_text(int txt_nummer) { return txt_nummer >= 1 && txt_nummer <= maxfnr; }

// Rows of a window that a slot can hold (a window is at most a screen high).
int last_saved_row(const w_struc& d) {
  return d.UZeile - d.OZeile + 1 > slot_rows ? d.OZeile + slot_rows - 1 : d.UZeile;
}

// Draws the fixed text lines of text txt_nummer; never runs past its block.
void draw_text(int txt_nummer) {
  const int t = txt_nummer - 1;
  const uint8_t* block = txt_block[t];
  const uint32_t lgth = txt_block_lgth[t];
  int lines = anz_puf[t];
  if (lines > b_anz) lines = b_anz;
  uint32_t pos = 0;
  // Deliberate: only as many lines as the block holds are drawn, even when the
  // line count says more, so an inconsistent window-text file never reads beyond
  // the block; a line longer than 80 characters is cut at 80.
  for (int k = 0; k < lines && block != nullptr && pos < lgth; ++k) {
    uint32_t n = 0;
    while (pos + n < lgth && block[pos + n] != 0) ++n;
    const uint32_t copy = n < sizeof string - 1 ? n : sizeof string - 1;
    std::memcpy(string, block + pos, copy);
    string[copy] = 0;
    pos += n + 1;
    const int i = t * b_anz + k;
    wr_str(z_puf[i], sp_puf[i], 79, f_puf[i], string);
  }
}

}  // namespace

w_struc struct1[maxfnr];
int F_Nr = 1;
int16_t anz_puf[maxfnr];
int16_t* z_puf = z_tab;
int16_t* sp_puf = sp_tab;
int16_t* f_puf = f_tab;
int16_t r_anfzl[maxfnr], r_endzl[maxfnr], r_anfsp[maxfnr], r_endsp[maxfnr];
uint8_t* txt_block[maxfnr];
uint16_t txt_block_lgth[maxfnr];
int actfnr_v[actfnr_max + 1] = {-1, -1, -1, -1, -1, -1, -1};
uint32_t bs_bytes = 0;
uint32_t ges_bs_bytes = 0;
void (*prg_end_tick_restore)() = nullptr;

int VGR(int ozl, int uzl, int lsp, int rsp, int attr1, int attr2) {
  // A declaration beyond the 60 descriptors is not stored (the program declares fewer).
  if (F_Nr >= 1 && F_Nr <= maxfnr) {
    struct1[F_Nr - 1] = w_struc{static_cast<int16_t>(ozl), static_cast<int16_t>(uzl),
                                static_cast<int16_t>(lsp), static_cast<int16_t>(rsp),
                                static_cast<int16_t>(attr1), static_cast<int16_t>(attr2)};
  }
  return F_Nr++;
}

void VRAHMEN(int txt_nummer, int ozl, int uzl, int lsp, int rsp) {
  if (!valid_text(txt_nummer)) return;
  r_anfzl[txt_nummer - 1] = static_cast<int16_t>(ozl);
  r_endzl[txt_nummer - 1] = static_cast<int16_t>(uzl);
  r_anfsp[txt_nummer - 1] = static_cast<int16_t>(lsp);
  r_endsp[txt_nummer - 1] = static_cast<int16_t>(rsp);
}

void VWOPEN(int f_nummer, int txt_nummer) {
  if (!valid_window(f_nummer)) return;
  int actfnr_index = 0;
  while (actfnr_index < slot_count && actfnr_v[actfnr_index] != -1) ++actfnr_index;
  if (actfnr_index == slot_count) {
    WriteStr(mldg_zl, 0, 79, color2, txt_no_slot);
    return;
  }
  actfnr_v[actfnr_index] = f_nummer;

  plat_tick_hold();
  const w_struc& d = struct1[f_nummer - 1];
  const int left = 8 * d.LSpalte;
  const int right = 8 * (d.RSpalte + 1) - 1;
  if (winsppl != nullptr) {
    uint8_t* slot = winsppl + to_size(actfnr_index) * ges_bs_bytes;
    for (int r = d.OZeile; r <= last_saved_row(d); ++r) {
      save_image(left, 16 * r, right, 16 * r + 15, actfnr_ptr, bs_bytes);
      std::memcpy(slot + to_size(r - d.OZeile) * bs_bytes, actfnr_ptr, bs_bytes);
    }
  }
  plat_set_fill_style(FILL_SOLID, d.Attribut);
  plat_bar(left, 16 * d.OZeile, right, 16 * (d.UZeile + 1) - 1);

  if (valid_text(txt_nummer)) {
    const int t = txt_nummer - 1;
    if (r_anfzl[t] != 0 || r_endzl[t] != 0 || r_anfsp[t] != 0 || r_endsp[t] != 0) {
      plat_set_color(color0);
      plat_rectangle(8 * r_anfsp[t], 16 * r_anfzl[t], 8 * (r_endsp[t] + 1) - 1,
                     16 * (r_endzl[t] + 1) - 1);
    }
    draw_text(txt_nummer);
  }
  if (d.S_Attr >= 0) set_shadow(f_nummer, actfnr_index);
  plat_tick_release();
}

void VWCLOSE(int f_nummer) {
  int actfnr_index = 0;
  // A free slot holds -1, which is no window number.
  while (actfnr_index < slot_count && (actfnr_v[actfnr_index] != f_nummer || f_nummer == -1))
    ++actfnr_index;
  if (actfnr_index == slot_count) {
    WriteStr(mldg_zl, 0, 79, color2, txt_not_open);
    return;
  }
  actfnr_v[actfnr_index] = -1;

  plat_tick_hold();
  const w_struc& d = struct1[f_nummer - 1];
  if (winsppl != nullptr) {
    const uint8_t* slot = winsppl + to_size(actfnr_index) * ges_bs_bytes;
    for (int r = d.OZeile; r <= last_saved_row(d); ++r) {
      std::memcpy(actfnr_ptr, slot + to_size(r - d.OZeile) * bs_bytes, bs_bytes);
      put_saved(8 * d.LSpalte, 16 * r, actfnr_ptr, bs_bytes);
    }
  }
  if (d.S_Attr >= 0) del_shadow(f_nummer, actfnr_index);
  plat_tick_release();
}

void set_shadow(int f_nummer, int actfnr_index) {
  if (!valid_window(f_nummer) || actfnr_index < 0 || actfnr_index >= slot_count) return;
  const w_struc& d = struct1[f_nummer - 1];
  const int x1 = 8 * (d.RSpalte + 1), x2 = 8 * (d.RSpalte + 3) - 1;
  const int y1 = 16 * (d.OZeile + 1), y2 = 16 * (d.UZeile + 2) - 1;
  if (shadow1 != nullptr) {
    save_image(x1, y1, x2, y2, shadow1_v, shadow1_bytes);
    std::memcpy(shadow1 + to_size(actfnr_index) * shadow1_bytes, shadow1_v, shadow1_bytes);
  }
  plat_set_fill_style(FILL_SOLID, d.S_Attr);
  plat_bar(x1, y1, x2, y2);

  const int bx1 = 8 * (d.LSpalte + 1), bx2 = 8 * (d.RSpalte + 1) - 1;
  const int by1 = 16 * (d.UZeile + 1), by2 = 16 * (d.UZeile + 2) - 1;
  if (shadow2 != nullptr) {
    save_image(bx1, by1, bx2, by2, shadow2_v, shadow2_bytes);
    std::memcpy(shadow2 + to_size(actfnr_index) * shadow2_bytes, shadow2_v, shadow2_bytes);
  }
  plat_set_fill_style(FILL_SOLID, d.S_Attr);
  plat_bar(bx1, by1, bx2, by2);
}

void del_shadow(int f_nummer, int actfnr_index) {
  if (!valid_window(f_nummer) || actfnr_index < 0 || actfnr_index >= slot_count) return;
  const w_struc& d = struct1[f_nummer - 1];
  if (shadow1 != nullptr) {
    std::memcpy(shadow1_v, shadow1 + to_size(actfnr_index) * shadow1_bytes, shadow1_bytes);
    put_saved(8 * (d.RSpalte + 1), 16 * (d.OZeile + 1), shadow1_v, shadow1_bytes);
  }
  if (shadow2 != nullptr) {
    std::memcpy(shadow2_v, shadow2 + to_size(actfnr_index) * shadow2_bytes, shadow2_bytes);
    put_saved(8 * (d.LSpalte + 1), 16 * (d.UZeile + 1), shadow2_v, shadow2_bytes);
  }
}

void W_MEM() {
  // The text tables are fixed arrays of this module.
  z_puf = z_tab;
  sp_puf = sp_tab;
  f_puf = f_tab;
  shadow1_bytes = plat_image_size(0, 0, 15, 479);
  shadow2_bytes = plat_image_size(0, 0, 639, 15);
  reserve(shadow1_v, shadow1_bytes);
  reserve(shadow2_v, shadow2_bytes);
  std::memset(shadow1_v, ' ', shadow1_bytes);
  std::memset(shadow2_v, ' ', shadow2_bytes);
  reserve(shadow1, checked_cast<uint32_t>(slot_count) * shadow1_bytes);
  reserve(shadow2, checked_cast<uint32_t>(slot_count) * shadow2_bytes);
  for (int i = 0; i < slot_count; ++i) {
    std::memcpy(shadow1 + to_size(i) * shadow1_bytes, shadow1_v, shadow1_bytes);
    std::memcpy(shadow2 + to_size(i) * shadow2_bytes, shadow2_v, shadow2_bytes);
  }
}

void VMEM() {
  bs_bytes = plat_image_size(0, 0, 639, 15);
  ges_bs_bytes = checked_cast<uint32_t>(slot_rows) * bs_bytes;
  reserve(actfnr_ptr, bs_bytes);
  std::memset(actfnr_ptr, ' ', bs_bytes);
  reserve(winsppl, checked_cast<uint32_t>(slot_count) * ges_bs_bytes);
  for (int i = 0; i < slot_count; ++i) {
    actfnr_v[i] = -1;
    for (int r = 0; r < slot_rows; ++r)
      std::memcpy(winsppl + to_size(i) * ges_bs_bytes + to_size(r) * bs_bytes, actfnr_ptr, bs_bytes);
  }
}

void end_prog() { plat_exit(1); }

void prg_end() {
  if (maus_status) old_emu();
  Def_Cur(6, 7);
  if (prg_end_tick_restore != nullptr) prg_end_tick_restore();
  // The backgrounds never went to files; older runs may have left them, so all
  // work files are removed. A file that is not there is no failure.
  for (const char* name : {"shadow1", "shadow2", "winsppl", "bspptr_1", "bspptr_2"})
    (void)plat_file_delete(name);
  plat_exit(0);
}

void fenster_dekl(std::span<const FensterDekl> tab) {
  for (size_t i = 0; i < tab.size(); ++i) {
    const FensterDekl& f = tab[i];
    if (VGR(f.ozl, f.uzl, f.lsp, f.rsp, f.attr1, f.attr2) != static_cast<int>(i) + 1) {
      std::fputs("Fenster nicht in der Reihenfolge der Fenstertabelle deklariert\n", stderr);
      std::abort();
    }
  }
}
