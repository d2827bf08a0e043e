// QUB2's windows: the window number VGR hands out (window<N>, its position in the
// window table, hwndw 1 ... window46 31) and the text number of its fixed texts in
// WINDAT.WD2 (wtxt<N> = N), declared once at start-up in the table's order.
#pragma once
#include <array>

#include "screen/windows.h"

inline constexpr int wtxt1 = 1, wtxt3 = 3, wtxt4 = 4, wtxt5 = 5, wtxt6 = 6, wtxt8 = 8, wtxt9 = 9,
                     wtxt10 = 10, wtxt11 = 11, wtxt12 = 12, wtxt13 = 13, wtxt14 = 14,
                     wtxt16 = 16, wtxt21 = 21, wtxt24 = 24, wtxt25 = 25, wtxt26 = 26,
                     wtxt28 = 28, wtxt29 = 29, wtxt30 = 30, wtxt31 = 31, wtxt32 = 32,
                     wtxt33 = 33, wtxt34 = 34, wtxt35 = 35, wtxt36 = 36, wtxt37 = 37,
                     wtxt38 = 38, wtxt39 = 39, wtxt40 = 40, wtxt46 = 46;

inline constexpr int qub2_anz_fenster = 31;  // windows QUB2 declares

// The window table: the windows QUB2 declares with VGR, in this order; a window's
// number is its position (fenster_nr).
inline constexpr std::array<FensterDekl, qub2_anz_fenster> qub2_fenster_tab{{
    // text rows        columns  fill shadow
    { 1,  7, 28,  0, 79,  3, -1},
    { 3,  2, 13, 10, 51,  6,  0},
    { 4,  4, 10, 10, 51,  3,  0},
    { 5,  1, 12, 20, 51,  3,  0},
    { 6,  2, 21,  4, 68,  3,  0},
    { 8,  0, 29,  0, 79, 15, -1},
    { 9,  0, 29,  0, 79,  3, -1},
    {10,  1,  5, 20, 63,  2,  0},
    {11,  1,  9, 20, 61,  2,  0},
    {12,  1,  8, 20, 61,  2,  0},
    {13,  0, 29,  0, 79, 15, -1},
    {14,  0, 13, 10, 69,  2,  0},
    {16,  1, 13, 20, 60,  6,  0},
    {21, 28, 29,  0, 79,  6, -1},
    {24,  8, 27,  2, 25, 15,  0},
    {25,  0,  7, 10, 43, 15,  0},
    {26,  2, 20, 15, 33, 15,  0},
    {28,  0, 24,  0, 79,  6, -1},
    {29,  3, 11, 20, 44,  6,  0},
    {30,  2, 16, 22, 44,  6,  0},
    {31,  5,  9, 20, 50,  6,  0},
    {32,  1, 12, 10, 52,  6,  0},
    {33,  0, 29,  0, 79, 15, -1},
    {34,  1, 27, 10, 50,  6,  0},
    {35,  2,  9, 30, 50,  2,  0},
    {36,  1, 18, 20, 49, 15,  0},
    {37,  1, 19,  2, 33,  6,  0},
    {38,  1, 27,  1, 76,  6,  0},
    {39, 10, 17, 10, 65,  3,  0},
    {40,  1, 12, 20, 67,  3,  0},
    {46,  2, 21, 20, 51,  6,  0},
}};
static_assert(qub2_fenster_tab.size() == 31 && fenster_tab_stimmt(qub2_fenster_tab));

// The window numbers, by their text numbers.
constexpr int qub2_fenster(int wtxt) { return fenster_nr(qub2_fenster_tab, wtxt); }
inline constexpr int hwndw = qub2_fenster(1), window3 = qub2_fenster(3), window4 = qub2_fenster(4),
                     window5 = qub2_fenster(5), window6 = qub2_fenster(6),
                     window8 = qub2_fenster(8), window9 = qub2_fenster(9),
                     window10 = qub2_fenster(10), window11 = qub2_fenster(11),
                     window12 = qub2_fenster(12), window13 = qub2_fenster(13),
                     window14 = qub2_fenster(14), window16 = qub2_fenster(16),
                     window21 = qub2_fenster(21), window24 = qub2_fenster(24),
                     window25 = qub2_fenster(25), window26 = qub2_fenster(26),
                     window28 = qub2_fenster(28), window29 = qub2_fenster(29),
                     window30 = qub2_fenster(30), window31 = qub2_fenster(31),
                     window32 = qub2_fenster(32), window33 = qub2_fenster(33),
                     window34 = qub2_fenster(34), window35 = qub2_fenster(35),
                     window36 = qub2_fenster(36), window37 = qub2_fenster(37),
                     window38 = qub2_fenster(38), window39 = qub2_fenster(39),
                     window40 = qub2_fenster(40), window46 = qub2_fenster(46);

// Declares QUB2's windows with VGR in their fixed order (window number = position).
void qub2_fenster_dekl();
