// QUB2's windows: the window number VGR hands out (window<N>) and the text number of
// its fixed texts in WINDAT.WD2 (wtxt<N> = N), declared once at start-up in this order,
// so the window numbers are 1..31 (hwndw 1 ... window46 31).
#pragma once

extern int hwndw, window3, window4, window5, window6, window8, window9, window10, window11,
    window12, window13, window14, window16, window21, window24, window25, window26,
    window28, window29, window30, window31, window32, window33, window34, window35,
    window36, window37, window38, window39, window40, window46;

inline constexpr int wtxt1 = 1, wtxt3 = 3, wtxt4 = 4, wtxt5 = 5, wtxt6 = 6, wtxt8 = 8, wtxt9 = 9,
                     wtxt10 = 10, wtxt11 = 11, wtxt12 = 12, wtxt13 = 13, wtxt14 = 14,
                     wtxt16 = 16, wtxt21 = 21, wtxt24 = 24, wtxt25 = 25, wtxt26 = 26,
                     wtxt28 = 28, wtxt29 = 29, wtxt30 = 30, wtxt31 = 31, wtxt32 = 32,
                     wtxt33 = 33, wtxt34 = 34, wtxt35 = 35, wtxt36 = 36, wtxt37 = 37,
                     wtxt38 = 38, wtxt39 = 39, wtxt40 = 40, wtxt46 = 46;

inline constexpr int qub2_anz_fenster = 31;  // windows QUB2 declares

// Declares QUB2's windows with VGR in their fixed order (window number = position).
void qub2_fenster_dekl();
