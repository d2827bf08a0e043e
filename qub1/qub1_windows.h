// QUB1's windows: the window number VGR handed out (window<N>) and the text number
// of its fixed texts in WINDAT.WD1 (wtxt<N> = N), declared once at start-up.
#pragma once

// The window numbers, 0 until start-up has declared them.
extern int hwndw, window2, window3, window5, window6, window7, window9, window10, window11,
    window12, window13, window14, window15, window16, window17, window18, window19, window20,
    window21, window22, window24, window25, window26, window27, window28, window29, window30,
    window31, window32, window33, window34, window35, window36, window37, window38, window39,
    window40, window41, window42, window44, window49, window51, window52;

inline constexpr int wtxt1 = 1, wtxt2 = 2, wtxt3 = 3, wtxt5 = 5, wtxt6 = 6, wtxt7 = 7, wtxt9 = 9,
                     wtxt10 = 10, wtxt11 = 11, wtxt12 = 12, wtxt13 = 13, wtxt14 = 14, wtxt15 = 15,
                     wtxt16 = 16, wtxt17 = 17, wtxt18 = 18, wtxt19 = 19, wtxt20 = 20, wtxt21 = 21,
                     wtxt22 = 22, wtxt24 = 24, wtxt25 = 25, wtxt26 = 26, wtxt27 = 27, wtxt28 = 28,
                     wtxt29 = 29, wtxt30 = 30, wtxt31 = 31, wtxt32 = 32, wtxt33 = 33, wtxt34 = 34,
                     wtxt35 = 35, wtxt36 = 36, wtxt37 = 37, wtxt38 = 38, wtxt39 = 39, wtxt40 = 40,
                     wtxt41 = 41, wtxt42 = 42, wtxt44 = 44, wtxt49 = 49, wtxt51 = 51,
                     wtxt52 = 52;

inline constexpr int qub1_anz_fenster = 43;  // windows QUB1 declares

// Declares QUB1's windows with VGR in their fixed order (window number = position).
void qub1_fenster_dekl();
