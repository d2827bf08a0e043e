// The named key codes of the suite. A key word in the keyboard ring holds the
// character code in the low byte and the scan code in the high byte; an extended
// key (function keys, cursor block, Alt combinations, Shift-Tab) has character
// code 0. InChar hands a dialog the character code of an ordinary or control key
// (Backspace 8, Tab 9, Enter 13, Esc 27) and the scan code of an extended key;
// the k_ names below are those codes, so a dialog compares InChar's code with them
// and a terminator set lists them as bytes.
#pragma once
#include <cstdint>

// Key words of the keys the display and the script produce.
inline constexpr uint16_t key_char(uint8_t c, uint8_t scan = 0) { return uint16_t(scan << 8 | c); }
inline constexpr uint16_t key_ext(uint8_t scan) { return uint16_t(scan << 8); }

// Character codes of the control keys.
inline constexpr int k_bs = 8, k_tab = 9, k_enter = 13, k_esc = 27;

// Scan codes of the extended keys.
inline constexpr int k_shift_tab = 15;
inline constexpr int k_alt_e = 18, k_alt_r = 19, k_alt_i = 23, k_alt_p = 25, k_alt_d = 32,
                     k_alt_f = 33, k_alt_h = 35, k_alt_l = 38, k_alt_z = 44, k_alt_x = 45,
                     k_alt_a = 30, k_alt_s = 31, k_alt_v = 47, k_alt_b = 48, k_alt_n = 49,
                     k_alt_1 = 120, k_alt_2 = 121;
inline constexpr int k_f1 = 59, k_f2 = 60, k_f3 = 61, k_f4 = 62, k_f5 = 63, k_f6 = 64, k_f7 = 65,
                     k_f8 = 66, k_f9 = 67, k_f10 = 68;
inline constexpr int k_home = 71, k_up = 72, k_pgup = 73, k_left = 75, k_right = 77, k_end = 79,
                     k_down = 80, k_pgdn = 81, k_ins = 82, k_del = 83;

// Scan codes the keyboard gives the control keys along with their character code.
inline constexpr int scan_esc = 1, scan_bs = 14, scan_tab = 15, scan_enter = 28;

// Full key words of the control keys as a keyboard types them.
inline constexpr uint16_t key_bs = key_char(k_bs, scan_bs), key_tab = key_char(k_tab, scan_tab),
                          key_enter = key_char(k_enter, scan_enter), key_esc = key_char(k_esc, scan_esc);

static_assert(key_enter == 0x1C0D && key_esc == 0x011B && key_ext(k_up) == 0x4800);
