// QUB1's windows: the window number VGR hands out (window<N>, its position in the
// window table) and the text number of its fixed texts in WINDAT.WD1 (wtxt<N> = N),
// declared once at start-up in the table's order.
#pragma once
#include <array>

#include "screen/windows.h"

inline constexpr int wtxt1 = 1, wtxt2 = 2, wtxt3 = 3, wtxt5 = 5, wtxt6 = 6, wtxt7 = 7, wtxt9 = 9,
                     wtxt10 = 10, wtxt11 = 11, wtxt12 = 12, wtxt13 = 13, wtxt14 = 14, wtxt15 = 15,
                     wtxt16 = 16, wtxt17 = 17, wtxt18 = 18, wtxt19 = 19, wtxt20 = 20, wtxt21 = 21,
                     wtxt22 = 22, wtxt24 = 24, wtxt25 = 25, wtxt26 = 26, wtxt27 = 27, wtxt28 = 28,
                     wtxt29 = 29, wtxt30 = 30, wtxt31 = 31, wtxt32 = 32, wtxt33 = 33, wtxt34 = 34,
                     wtxt35 = 35, wtxt36 = 36, wtxt37 = 37, wtxt38 = 38, wtxt39 = 39, wtxt40 = 40,
                     wtxt41 = 41, wtxt42 = 42, wtxt44 = 44, wtxt49 = 49, wtxt51 = 51;

inline constexpr int qub1_anz_fenster = 42;  // windows QUB1 declares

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
    {32,  2, 10, 20, 47,  6,  0},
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
}};
static_assert(qub1_fenster_tab.size() == 42 && fenster_tab_stimmt(qub1_fenster_tab));

// The window numbers, by their text numbers.
inline constexpr int hwndw = fenster_nr(qub1_fenster_tab, 1);
inline constexpr int window2 = fenster_nr(qub1_fenster_tab, 2);
inline constexpr int window3 = fenster_nr(qub1_fenster_tab, 3);
inline constexpr int window5 = fenster_nr(qub1_fenster_tab, 5);
inline constexpr int window6 = fenster_nr(qub1_fenster_tab, 6);
inline constexpr int window7 = fenster_nr(qub1_fenster_tab, 7);
inline constexpr int window9 = fenster_nr(qub1_fenster_tab, 9);
inline constexpr int window10 = fenster_nr(qub1_fenster_tab, 10);
inline constexpr int window11 = fenster_nr(qub1_fenster_tab, 11);
inline constexpr int window12 = fenster_nr(qub1_fenster_tab, 12);
inline constexpr int window13 = fenster_nr(qub1_fenster_tab, 13);
inline constexpr int window14 = fenster_nr(qub1_fenster_tab, 14);
inline constexpr int window15 = fenster_nr(qub1_fenster_tab, 15);
inline constexpr int window16 = fenster_nr(qub1_fenster_tab, 16);
inline constexpr int window17 = fenster_nr(qub1_fenster_tab, 17);
inline constexpr int window18 = fenster_nr(qub1_fenster_tab, 18);
inline constexpr int window19 = fenster_nr(qub1_fenster_tab, 19);
inline constexpr int window20 = fenster_nr(qub1_fenster_tab, 20);
inline constexpr int window21 = fenster_nr(qub1_fenster_tab, 21);
inline constexpr int window22 = fenster_nr(qub1_fenster_tab, 22);
inline constexpr int window24 = fenster_nr(qub1_fenster_tab, 24);
inline constexpr int window25 = fenster_nr(qub1_fenster_tab, 25);
inline constexpr int window26 = fenster_nr(qub1_fenster_tab, 26);
inline constexpr int window27 = fenster_nr(qub1_fenster_tab, 27);
inline constexpr int window28 = fenster_nr(qub1_fenster_tab, 28);
inline constexpr int window29 = fenster_nr(qub1_fenster_tab, 29);
inline constexpr int window30 = fenster_nr(qub1_fenster_tab, 30);
inline constexpr int window31 = fenster_nr(qub1_fenster_tab, 31);
inline constexpr int window32 = fenster_nr(qub1_fenster_tab, 32);
inline constexpr int window33 = fenster_nr(qub1_fenster_tab, 33);
inline constexpr int window34 = fenster_nr(qub1_fenster_tab, 34);
inline constexpr int window35 = fenster_nr(qub1_fenster_tab, 35);
inline constexpr int window36 = fenster_nr(qub1_fenster_tab, 36);
inline constexpr int window37 = fenster_nr(qub1_fenster_tab, 37);
inline constexpr int window38 = fenster_nr(qub1_fenster_tab, 38);
inline constexpr int window39 = fenster_nr(qub1_fenster_tab, 39);
inline constexpr int window40 = fenster_nr(qub1_fenster_tab, 40);
inline constexpr int window41 = fenster_nr(qub1_fenster_tab, 41);
inline constexpr int window42 = fenster_nr(qub1_fenster_tab, 42);
inline constexpr int window44 = fenster_nr(qub1_fenster_tab, 44);
inline constexpr int window49 = fenster_nr(qub1_fenster_tab, 49);
inline constexpr int window51 = fenster_nr(qub1_fenster_tab, 51);

// Declares QUB1's windows with VGR in their fixed order (window number = position).
void qub1_fenster_dekl();
