// Window manager: declared windows, their fixed texts, up to seven open windows
// with saved backgrounds and shadows.
#pragma once
#include <cstdint>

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

// One window of a program's window set: where its number goes, rows and columns
// (cells, inclusive), fill and shadow colour (-1 = no shadow).
struct FensterDekl {
  int* fenster;
  int ozl, uzl, lsp, rsp, attr1, attr2;
};
// Declares a program's windows with VGR in the table's order (window number = position).
template <typename Tabelle>
void fenster_dekl(const Tabelle& tab) {
  for (const FensterDekl& f : tab) *f.fenster = VGR(f.ozl, f.uzl, f.lsp, f.rsp, f.attr1, f.attr2);
}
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
