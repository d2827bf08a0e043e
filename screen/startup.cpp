// Start-up resources: the screen font, the buffers reserved once for the run, the
// windows and their fixed texts, the icons.
#include "screen/startup.h"

#include "platform/bytes.h"
#include "platform/checked.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "screen/cells.h"
#include "screen/dat_stand.h"
#include "screen/input.h"
#include "screen/mouse_emu.h"
#include "screen/windows.h"

#include <cstring>
#include <new>

uint8_t* bspptr = nullptr;
uint8_t* bspptr2 = nullptr;
uint8_t* scr_v = nullptr;
uint8_t* scr_v0 = nullptr;
uint8_t* hlptxtptr = nullptr;
uint8_t* icon_ptr = nullptr;
uint32_t icon_bytes = 0;
int anz_icons = 0;

namespace {

uint32_t icon_store_bytes = 0;  // size of the icon store as reserved

const char txt_font_file[] = " SSATZ17.SFT ";
const char txt_not_found[] = "Pfad/Datei nicht gefunden";
const char txt_read_error[] = "Lesefehler";
const char txt_no_windat[] = "Datei f\x81r Fenstertext nicht gefunden";
const char txt_windat_read[] = "Fehler beim Lesen der Daten";
const char txt_no_block_memory[] = "Nicht mehr gen\x81gend Speicherplatz";

// Window-text file layout.
constexpr int table_ints = maxfnr * b_anz;  // entries of the row, column, colour tables
// A block holds at most b_anz lines of at most 80 characters and their NULs.
constexpr int max_block_lgth = b_anz * 81;

// Reserves n zeroed bytes once; a failure ends the program with the memory message.
void reserve_once(uint8_t*& p, uint32_t n) {
  if (p != nullptr) return;
  p = new (std::nothrow) uint8_t[n]();
  if (p == nullptr) end_mldg();
}

// The font file's failure: name, then the reason, one second each, at row 29
// column 1 of the adapter; then the program ends.
[[noreturn]] void font_failure(const char* reason) {
  WriteStr(29, 1, 79, color7, txt_font_file);
  plat_pause(1000);
  WriteStr(29, 1, 79, color7, reason);
  plat_pause(1000);
  prg_end();
}

void load_font() {
  const int h = plat_file_open("SSATZ17.SFT", DOS_READ);
  if (h < 0) font_failure(txt_not_found);
  // Deliberate: a font file shorter than 4096 bytes counts as unreadable, since
  // glyphs it lacks (among them the erasing block 219) would leave text unerasable.
  const int got = plat_file_read_exact(h, chset, sizeof chset);
  plat_file_close(h);
  if (got != 0) font_failure(txt_read_error);
  plat_set_screen_font(chset);
}

// Reads count little-endian 16-bit ints into dst.
bool read_ints(int h, int16_t* dst, int count) {
  uint8_t raw[table_ints * 2];
  if (count > table_ints || plat_file_read_exact(h, raw, 2UL * static_cast<unsigned long>(count)) != 0) return false;
  for (int i = 0; i < count; ++i)
    dst[i] = get16(raw + 2 * i);
  return true;
}

void free_blocks() {
  for (int t = 0; t < maxfnr; ++t) {
    delete[] txt_block[t];
    txt_block[t] = nullptr;
    txt_block_lgth[t] = 0;
  }
}

// The read failed: message, file closed.
int windat_failure(int h, const char* text) {
  plat_file_close(h);
  pr_message(text);
  return 0;
}

}  // namespace

void init(const InitConfig& cfg) {
  if (cfg.install_tick != nullptr) cfg.install_tick();
  prg_end_tick_restore = cfg.remove_tick;
  load_font();
  for (const InitBuffer& b : cfg.buffers) {
    uint8_t* p = new (std::nothrow) uint8_t[b.bytes];
    if (p == nullptr) end_mldg();
    std::memset(p, ' ', b.bytes);
    *b.ptr = p;
  }
  h_memory();
  W_MEM();
  if (cfg.declare_windows != nullptr) cfg.declare_windows();
  if (cfg.schirm != nullptr) schirm_einrichten(*cfg.schirm);
  VMEM();
  if (!lies_fenstertext(cfg.windat)) prg_end();
  dat_stand_ein();  // a document changed on disk is not saved over unasked
}

void h_memory() {
  const uint32_t row_bytes = plat_image_size(0, 0, 639, 15);
  reserve_once(bspptr, row_bytes);
  reserve_once(bspptr2, row_bytes);
  reserve_once(scr_v, row_bytes);
  reserve_once(scr_v0, row_bytes);
  reserve_once(hlptxtptr, row_bytes);
  icon_bytes = plat_image_size(0, 0, 31, 31);
  const uint32_t n = static_cast<uint32_t>(anz_icons > 0 ? anz_icons : 0) * icon_bytes;
  if (icon_ptr == nullptr || icon_store_bytes < n) {  // a store too small is replaced
    delete[] icon_ptr;
    icon_ptr = nullptr;
    reserve_once(icon_ptr, n);
    icon_store_bytes = n;
  }
}

void end_mldg() {
  pr_message("Nicht mehr gen\x81gend Speicherplatz frei");
  prg_end();
}

int load_all_icons(const char* icon_file) {
  const int h = plat_file_open(icon_file, DOS_READ);
  if (h < 0) return 0;
  uint32_t n = static_cast<uint32_t>(anz_icons > 0 ? anz_icons : 0) * icon_bytes;
  if (n > icon_store_bytes) n = icon_store_bytes;
  if (icon_ptr != nullptr && n > 0) (void)plat_file_read(h, icon_ptr, n);
  plat_file_close(h);
  return 1;
}

int lies_fenstertext(const char* windat) {
  const int h = plat_file_open(windat, DOS_READ);
  if (h < 0) {
    pr_message(txt_no_windat);
    return 0;
  }
  // Deliberate: a short read of the tables or of a block counts as a failed read,
  // so nothing beyond the end of the file is ever taken for window text.
  int16_t count = 0;
  if (!read_ints(h, &count, 1) || !read_ints(h, z_puf, table_ints) ||
      !read_ints(h, sp_puf, table_ints) || !read_ints(h, f_puf, table_ints) ||
      !read_ints(h, anz_puf, maxfnr) || !read_ints(h, r_anfzl, maxfnr) ||
      !read_ints(h, r_endzl, maxfnr) || !read_ints(h, r_anfsp, maxfnr) ||
      !read_ints(h, r_endsp, maxfnr))
    return windat_failure(h, txt_windat_read);

  free_blocks();
  for (int b = 0; b < count; ++b) {
    int16_t head[2];  // text number, block length
    if (!read_ints(h, head, 2)) return windat_failure(h, txt_windat_read);
    const int t = head[0];
    const int lgth = head[1];
    // Deliberate: a text number outside 1-60 or an impossible block length is
    // treated as a failed read instead of writing outside the tables.
    if (t < 1 || t > maxfnr || lgth < 0 || lgth > max_block_lgth)
      return windat_failure(h, txt_windat_read);
    // The block gets one NUL more, so its last line is always terminated.
    uint8_t* block = new (std::nothrow) uint8_t[to_size(lgth) + 1];
    if (block == nullptr) return windat_failure(h, txt_no_block_memory);
    if (lgth > 0 && plat_file_read_exact(h, block, static_cast<unsigned long>(lgth)) != 0) {
      delete[] block;
      return windat_failure(h, txt_windat_read);
    }
    block[lgth] = 0;
    delete[] txt_block[t - 1];  // a later block for the same text replaces it
    txt_block[t - 1] = block;
    txt_block_lgth[t - 1] = static_cast<uint16_t>(lgth);
  }
  plat_file_close(h);
  return 1;
}

void prg_start(const InitConfig& cfg, int icons, const char* icon_file) {
  int knoepfe = 0;
  mstatus(&maus_status, &knoepfe);
  if (maus_status) {
    init_emu();
    mratio(16, 16);
    mspeed(64);
  }
  // Ctrl-Break and Ctrl-C are ignored; critical device errors simply fail the call.
  plat_ignore_break();
  plat_gfx_init();

  anz_icons = icons;  // init reserves the icon store for them
  init(cfg);

  if (load_all_icons(icon_file) == 0) {
    pr_message("Icondatei nicht gefunden oder Fehler beim Laden");
    prg_end();
  }
}
