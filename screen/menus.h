// Selection menus with highlight, hotkeys and help lines, and the file chooser.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// One menu entry; a table ends with an entry whose key is 0.
struct u_ch {
  int8_t key;        // identifying character of the entry
  const char* el;    // entry text
  int16_t lg;        // its length
  int16_t row, col;  // cell of the entry text
  int16_t flag;      // 1 in all entries
  int16_t bssp;      // cell column of the hotkey letter
  int16_t bcode;     // character drawn as the hotkey letter
  int16_t acode;     // key code that selects the entry directly
};

// A menu table is right when it ends with key 0, each length is that of its text and
// each shown hotkey letter stands in its text at the hotkey column (for static_assert).
template <size_t N>
constexpr bool tabelle_stimmt(const std::array<u_ch, N>& t) {
  if (t[N - 1].key != 0) return false;
  for (size_t i = 0; i + 1 < N; ++i) {
    const u_ch& e = t[i];
    if (e.key == 0 || e.el == nullptr || e.flag != 1) return false;
    if (static_cast<int16_t>(std::char_traits<char>::length(e.el)) != e.lg) return false;
    if (e.bssp < e.col || e.bssp >= e.col + e.lg) return false;
    if (static_cast<unsigned char>(e.el[e.bssp - e.col]) != e.bcode) return false;
  }
  return true;
}

inline constexpr int ext_lgth = 6;     // bytes copied from a search pattern
inline constexpr int datlgth = 51;     // size of a path buffer
inline constexpr int dat_anfzl = 5, dat_endzl = 9, dat_anfsp = 6;  // list geometry, cells
inline constexpr int gr_name_nr = 19;   // last slot of a page
inline constexpr int name_lgth = 13;    // bytes per name
inline constexpr int max_name_nr = 499; // last name index
// Bytes datei_ausw may write into dname: the edited path, "\\", a name and the NUL.
inline constexpr int dname_lgth = datlgth + name_lgth;

extern char pfad_name[6][82];     // start directory per category
extern int o_vindex, u_vindex, gr_vindex;  // page state of the chooser list

int ausw_menue2(const u_ch* l, int8_t* sel, int anz, const char* const* h_ausw);
// ende_taste: one more extended key (scan code) that ends the menu like Esc, 0 none.
int ausw_menue3(const u_ch* l, int8_t* sel, int anz, const char* const* h_ausw, int ende_taste = 0);
int datei_ausw(char* dname, int dflag);
void first_dat_dir();
int lies_dat(int dflag);
int name_ausw(char* dname, int dflag);
