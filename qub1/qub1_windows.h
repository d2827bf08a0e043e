// QUB1's windows: the window number VGR hands out (window<N>, its position in the
// window table) and the text number of its fixed texts in WINDAT.WD1 (wtxt<N> = N),
// declared once at start-up in the table's order.
#pragma once
#include <array>

#include "screen/windows.h"

// Ties each window's text number to the number VGR gives it, with one constant table as the source
// for both the run-time declaration and the compile-time lookup. The two numberings differ because
// the text numbers have gaps: 4 and 8 are unused, so text 9 sits in the seventh row.
// qub1_fenster_dekl passes the table to VGR, while qub1_fenster finds a row's position during
// compilation. The window constants hold only if the declaration runs before their first use and
// no other window is declared ahead of the table.
inline constexpr int wtxt1 = 1, wtxt2 = 2, wtxt3 = 3, wtxt5 = 5, wtxt6 = 6, wtxt7 = 7, wtxt9 = 9,
                     wtxt10 = 10, wtxt11 = 11, wtxt12 = 12, wtxt13 = 13, wtxt14 = 14, wtxt15 = 15,
                     wtxt16 = 16, wtxt17 = 17, wtxt18 = 18, wtxt19 = 19, wtxt20 = 20, wtxt21 = 21,
                     wtxt22 = 22, wtxt24 = 24, wtxt25 = 25, wtxt26 = 26, wtxt27 = 27, wtxt28 = 28,
                     wtxt29 = 29, wtxt30 = 30, wtxt31 = 31, wtxt32 = 32, wtxt33 = 33, wtxt34 = 34,
                     wtxt35 = 35, wtxt36 = 36, wtxt37 = 37, wtxt38 = 38, wtxt39 = 39, wtxt40 = 40,
                     wtxt41 = 41, wtxt42 = 42, wtxt44 = 44, wtxt49 = 49, wtxt51 = 51, wtxt52 = 52;

// Fixes the array's length, so a row too many does not compile. A row too few does compile: the
// language fills the rest of the array with default elements, and size() still returns this
// constant. Count the rows by hand when changing it.
inline constexpr int qub1_anz_fenster = 43;  // windows QUB1 declares

// The window table: the windows QUB1 declares with VGR, in this order; a window's
// number is its position (fenster_nr).
inline constexpr std::array<FensterDekl, qub1_anz_fenster> qub1_fenster_tab{{
    // text rows        columns  fill shadow
    { 1, 10, 27,  0, 79,  3, -1},
    { 2,  2, 12,  8, 75,  3,  0},
    { 3,  1, 14,  5, 74,  3,  0},
    { 5,  1, 12, 20, 51,  3,  0},
    { 6,  2, 21,  4, 68,  3,  0},
    { 7,  0, 12, 10, 67,  2,  0},
    { 9,  0, 29,  0, 79,  3, -1},
    {10,  1,  9, 20, 63,  2,  0},
    {11,  1,  9, 20, 61,  2,  0},
    {12,  1,  9, 20, 61,  2,  0},
    {13,  1, 15,  5, 72,  2,  0},
    {14,  2,  9, 10, 67,  2, -1},
    {15,  0,  8,  0, 79, 15, -1},
    {16,  1, 13, 20, 60,  6,  0},
    {17,  2, 21, 10, 78,  3, -1},
    {18,  0,  8,  0, 79,  2, -1},
    {19,  0,  8,  0, 79,  2, -1},
    {20,  2, 20, 10, 78,  3, -1},
    {21,  2, 20, 10, 78,  3, -1},
    {22,  2, 16, 47, 72,  3,  0},
    {24,  3, 22,  7, 74,  6,  0},
    {25,  2, 21, 20, 52,  6,  0},
    {26,  2, 23,  4, 68,  3,  0},
    {27,  4, 22, 10, 46,  2,  0},
    {28,  0, 29,  0, 79, 15, -1},
    {29,  4, 21,  4, 68,  2,  0},
    {30,  2, 15, 20, 44,  6,  0},
    {31,  2, 21, 20, 47,  6,  0},
    {32,  2, 12, 20, 47,  6,  0},
    {33,  2, 14, 20, 45,  6,  0},
    {34,  2,  6, 20, 42,  6,  0},
    {35,  0, 29,  0, 79, 15, -1},
    {36,  6, 17, 25, 67,  6,  0},
    {37,  1, 19,  2, 33,  6,  0},
    {38,  2,  9, 20, 47,  6,  0},
    {39, 10, 17, 10, 65,  7,  0},
    {40,  1, 12, 20, 67,  3,  0},
    {41,  1, 20, 20, 49,  6,  0},
    {42,  1,  9, 10, 69,  2,  0},
    {44,  3, 11, 20, 47,  6,  0},
    {49,  2,  9, 10, 67,  2, -1},
    {51,  3, 12, 20, 48,  2,  0},
    {52,  2, 26,  2, 77,  3,  0},
}};
// Checked during compilation, so a failure stops the build before any window is declared. The
// literal 43 repeats qub1_anz_fenster on purpose of comparison: a new window needs its row, the
// constant and this number changed together.
static_assert(qub1_fenster_tab.size() == 43 && fenster_tab_stimmt(qub1_fenster_tab));

// The window numbers, by their text numbers.
constexpr int qub1_fenster(int wtxt) { return fenster_nr(qub1_fenster_tab, wtxt); }
// Computed from the table during compilation, so inserting a row renumbers every later window
// without an edit here. For example, window44 takes its number from the fortieth row, because 43
// has no row and three other text numbers below it are missing too. Pass these constants where a
// window number is wanted and the wtxt constants where a text number is wanted; both are plain
// int, so the compiler does not notice a swap.
inline constexpr int hwndw = qub1_fenster(1), window2 = qub1_fenster(2), window3 = qub1_fenster(3),
                     window5 = qub1_fenster(5), window6 = qub1_fenster(6),
                     window7 = qub1_fenster(7), window9 = qub1_fenster(9),
                     window10 = qub1_fenster(10), window11 = qub1_fenster(11),
                     window12 = qub1_fenster(12), window13 = qub1_fenster(13),
                     window14 = qub1_fenster(14), window15 = qub1_fenster(15),
                     window16 = qub1_fenster(16), window17 = qub1_fenster(17),
                     window18 = qub1_fenster(18), window19 = qub1_fenster(19),
                     window20 = qub1_fenster(20), window21 = qub1_fenster(21),
                     window22 = qub1_fenster(22), window24 = qub1_fenster(24),
                     window25 = qub1_fenster(25), window26 = qub1_fenster(26),
                     window27 = qub1_fenster(27), window28 = qub1_fenster(28),
                     window29 = qub1_fenster(29), window30 = qub1_fenster(30),
                     window31 = qub1_fenster(31), window32 = qub1_fenster(32),
                     window33 = qub1_fenster(33), window34 = qub1_fenster(34),
                     window35 = qub1_fenster(35), window36 = qub1_fenster(36),
                     window37 = qub1_fenster(37), window38 = qub1_fenster(38),
                     window39 = qub1_fenster(39), window40 = qub1_fenster(40),
                     window41 = qub1_fenster(41), window42 = qub1_fenster(42),
                     window44 = qub1_fenster(44), window49 = qub1_fenster(49),
                     window51 = qub1_fenster(51), window52 = qub1_fenster(52);

// Declares QUB1's windows with VGR in their fixed order (window number = position).
void qub1_fenster_dekl();
