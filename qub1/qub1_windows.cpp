// QUB1's window declarations.
#include "qub1/qub1_windows.h"

#include <array>

#include "screen/windows.h"

int hwndw, window2, window3, window5, window6, window7, window9, window10, window11, window12,
    window13, window14, window15, window16, window17, window18, window19, window20, window21,
    window22, window24, window25, window26, window27, window28, window29, window30, window31,
    window32, window33, window34, window35, window36, window37, window38, window39, window40,
    window41, window42, window44, window49, window51, window52;

namespace {

constexpr std::array<FensterDekl, qub1_anz_fenster> fenster_tab{{
    // variable   rows     columns  fill shadow
    {&hwndw,     10, 27,  0, 79,  3, -1},
    {&window2,    2, 12,  8, 75,  3,  0},
    {&window3,    1, 14,  5, 74,  3,  0},
    {&window5,    1, 12, 20, 51,  3,  0},
    {&window6,    2, 21,  4, 68,  3,  0},
    {&window7,    0, 12, 10, 67,  2,  0},
    {&window9,    0, 29,  0, 79,  3, -1},
    {&window10,   1,  9, 20, 63,  2,  0},
    {&window11,   1,  9, 20, 61,  2,  0},
    {&window12,   1,  9, 20, 61,  2,  0},
    {&window13,   1, 15,  5, 72,  2,  0},
    {&window14,   2,  9, 10, 67,  2, -1},
    {&window15,   0,  8,  0, 79, 15, -1},
    {&window16,   1, 13, 20, 60,  6,  0},
    {&window17,   2, 21, 10, 78,  3, -1},
    {&window18,   0,  8,  0, 79,  2, -1},
    {&window19,   0,  8,  0, 79,  2, -1},
    {&window20,   2, 20, 10, 78,  3, -1},
    {&window21,   2, 20, 10, 78,  3, -1},
    {&window22,   2, 16, 47, 72,  3,  0},
    {&window24,   3, 22,  7, 74,  6,  0},
    {&window25,   2, 21, 20, 52,  6,  0},
    {&window26,   2, 23,  4, 68,  3,  0},
    {&window27,   4, 22, 10, 46,  2,  0},
    {&window28,   0, 29,  0, 79, 15, -1},
    {&window29,   4, 21,  4, 68,  2,  0},
    {&window30,   2, 15, 20, 44,  6,  0},
    {&window31,   2, 21, 20, 47,  6,  0},
    {&window32,   2, 12, 20, 47,  6,  0},
    {&window33,   2, 14, 20, 45,  6,  0},
    {&window34,   2,  6, 20, 42,  6,  0},
    {&window35,   0, 29,  0, 79, 15, -1},
    {&window36,   6, 17, 25, 67,  6,  0},
    {&window37,   1, 19,  2, 33,  6,  0},
    {&window38,   2,  9, 20, 47,  6,  0},
    {&window39,  10, 17, 10, 65,  7,  0},
    {&window40,   1, 12, 20, 67,  3,  0},
    {&window41,   1, 20, 20, 49,  6,  0},
    {&window42,   1,  9, 10, 69,  2,  0},
    {&window44,   3, 11, 20, 47,  6,  0},
    {&window49,   2,  9, 10, 67,  2, -1},
    {&window51,   3, 12, 20, 48,  2,  0},
    {&window52,   2, 26,  2, 77,  3,  0},
}};
static_assert(fenster_tab.size() == 43);

}  // namespace

void qub1_fenster_dekl() { fenster_dekl(fenster_tab); }
