// QUB2's window declarations.
#include "qub2/qub2_windows.h"

#include <array>

#include "screen/windows.h"

// Pairs the variable of each window with its cell rectangle, fill colour and shadow value, and
// passes the whole table to fenster_dekl in one call. The variables hold 0 until then, so code
// that copies them, as adressen_fenster does, has to run after the declaration.
int hwndw, window3, window4, window5, window6, window8, window9, window10, window11,
    window12, window13, window14, window16, window21, window24, window25, window26,
    window28, window29, window30, window31, window32, window33, window34, window35,
    window36, window37, window38, window39, window40, window46;

namespace {

// Rows and columns are inclusive text cells, so 0 to 29 by 0 to 79 covers the full 640x480 screen.
// The number follows the position and not the name: window39 stands 29th, while its text number is
// 39. Inserting or moving an entry therefore renumbers those behind it.
constexpr std::array<FensterDekl, qub2_anz_fenster> fenster_tab{{
    // variable   rows     columns  fill shadow
    {&hwndw,      7, 28,  0, 79,  3, -1},
    {&window3,    2, 13, 10, 51,  6,  0},
    {&window4,    4, 10, 10, 51,  3,  0},
    {&window5,    1, 12, 20, 51,  3,  0},
    {&window6,    2, 21,  4, 68,  3,  0},
    {&window8,    0, 29,  0, 79, 15, -1},
    {&window9,    0, 29,  0, 79,  3, -1},
    {&window10,   1,  5, 20, 63,  2,  0},
    {&window11,   1,  9, 20, 61,  2,  0},
    {&window12,   1,  8, 20, 61,  2,  0},
    {&window13,   0, 29,  0, 79, 15, -1},
    {&window14,   0, 13, 10, 69,  2,  0},
    {&window16,   1, 13, 20, 60,  6,  0},
    {&window21,  28, 29,  0, 79,  6, -1},
    {&window24,   8, 27,  2, 25, 15,  0},
    {&window25,   0,  7, 10, 43, 15,  0},
    {&window26,   2, 20, 15, 33, 15,  0},
    {&window28,   0, 24,  0, 79,  6, -1},
    {&window29,   3, 11, 20, 44,  6,  0},
    {&window30,   2, 16, 22, 44,  6,  0},
    {&window31,   5,  9, 20, 50,  6,  0},
    {&window32,   1, 12, 10, 52,  6,  0},
    {&window33,   0, 29,  0, 79, 15, -1},
    {&window34,   1, 27, 10, 50,  6,  0},
    {&window35,   2,  9, 30, 50,  2,  0},
    {&window36,   1, 18, 20, 49, 15,  0},
    {&window37,   1, 19,  2, 33,  6,  0},
    {&window38,   1, 27,  1, 76,  6,  0},
    {&window39,  10, 17, 10, 65,  3,  0},
    {&window40,   1, 12, 20, 67,  3,  0},
    {&window46,   2, 21, 20, 51,  6,  0},
}};
static_assert(fenster_tab.size() == 31);

}  // namespace

void qub2_fenster_dekl() { fenster_dekl(fenster_tab); }
