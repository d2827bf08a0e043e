// Window manager: declared windows, their fixed texts, up to seven open windows
// with saved backgrounds and shadows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

struct w_struc {
  int16_t OZeile, UZeile;    // top / bottom cell row, inclusive
  int16_t LSpalte, RSpalte;  // left / right cell column, inclusive
  int16_t Attribut;          // fill colour
  int16_t S_Attr;            // shadow colour, -1 = no shadow
};

inline constexpr int maxfnr = 60;     // windows and window texts
inline constexpr int b_anz = 45;      // text lines per window text
inline constexpr int actfnr_max = 6;  // highest open-window slot

extern w_struc struct1[maxfnr];  // window n is element n-1
extern int F_Nr;                 // next window number VGR hands out
// Window texts, text t at index t-1 (line k of text t at (t-1)*45+k).
extern int16_t anz_puf[maxfnr];
extern int16_t* z_puf;   // rows, maxfnr*b_anz
extern int16_t* sp_puf;  // columns
extern int16_t* f_puf;   // colours
extern int16_t r_anfzl[maxfnr], r_endzl[maxfnr], r_anfsp[maxfnr], r_endsp[maxfnr];  // frame, cells
extern uint8_t* txt_block[maxfnr];     // text block of text t: consecutive NUL-terminated lines
extern uint16_t txt_block_lgth[maxfnr];  // its length in bytes
extern int actfnr_v[actfnr_max + 1];   // window open in each slot, -1 = free
extern uint32_t bs_bytes;              // image size of a 640x16 strip
extern uint32_t ges_bs_bytes;          // 30 * bs_bytes

int VGR(int ozl, int uzl, int lsp, int rsp, int attr1, int attr2);

// One window of a program's window table: the number of its fixed text, rows and
// columns (cells, inclusive), fill and shadow colour (-1 = no shadow).
struct FensterDekl {
  int wtxt;
  int ozl, uzl, lsp, rsp, attr1, attr2;
};
// The number VGR hands the window with text wtxt of a program's window table: its
// position in the table, counted from 1; 0 when the table has no such window.
constexpr int fenster_nr(std::span<const FensterDekl> tab, int wtxt) {
  for (size_t i = 0; i < tab.size(); ++i)
    if (tab[i].wtxt == wtxt) return static_cast<int>(i) + 1;
  return 0;
}
// A window table is right when no text number stands twice (for static_assert).
constexpr bool fenster_tab_stimmt(std::span<const FensterDekl> tab) {
  for (size_t i = 0; i < tab.size(); ++i)
    if (tab[i].wtxt <= 0 || fenster_nr(tab, tab[i].wtxt) != static_cast<int>(i) + 1) return false;
  return tab.size() <= static_cast<size_t>(maxfnr);
}
// A window and its fixed text, as the dialogs of a subsystem open them.
struct Fenster {
  int nr = 0;    // window number (0: not configured)
  int wtxt = 0;  // text number
};
// The window with text wtxt of a program's window table.
constexpr Fenster fenster_von(std::span<const FensterDekl> tab, int wtxt) { return {fenster_nr(tab, wtxt), wtxt}; }
// Declares a program's windows with VGR in the table's order, so that each gets the
// number fenster_nr gives it; a declaration that does not start at window 1 ends the
// program with a message (the numbers the program uses would be wrong).
void fenster_dekl(std::span<const FensterDekl> tab);
void VRAHMEN(int txt_nummer, int ozl, int uzl, int lsp, int rsp);
void VWOPEN(int f_nummer, int txt_nummer);
void VWCLOSE(int f_nummer);
void W_MEM();
void VMEM();
void set_shadow(int f_nummer, int actfnr_index);
void del_shadow(int f_nummer, int actfnr_index);
[[noreturn]] void end_prog();
// Program-end sequence: mouse handler back, text mode, tick handler back, work files deleted.
[[noreturn]] void prg_end();
// Set by the program at start-up: restores the tick handler (the spooler's altint_1c).
extern void (*prg_end_tick_restore)();
