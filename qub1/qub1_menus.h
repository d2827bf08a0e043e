// QUB1's selection menus (Adressen, Format, Gruppe, drucken) and the printer driver
// dialog of the main menu. Each menu opens its window, lets the selection driver
// choose an entry, checks what the entry needs and starts it.
#pragma once
#include <array>
#include <cstdint>

#include "screen/menus.h"

extern int16_t format_art;      // label kind chosen in the Format menu: 1 continuous, 2 laser (0 none yet)
extern int16_t drck_sort_flag;  // address printing: 1 in the sorted order, 0 in file order

// The menu tables (ended by an entry with key 0) and their message-row help texts,
// one per entry; the last index of each menu is the driver's anz.
inline constexpr int ausw1_anz = 7;  // Adressen menu, entries "1"-"8"
inline constexpr int ausw4_anz = 1;  // Format menu, entries "1"-"2"
inline constexpr int ausw3_anz = 2;  // Gruppe menu, entries "1"-"3"
inline constexpr int ausw5_anz = 5;  // drucken menu, entries "1"-"6"
extern const std::array<u_ch, ausw1_anz + 2> ausw1;
extern const std::array<const char*, ausw1_anz + 1> htxt_ausw1;
extern const std::array<u_ch, ausw4_anz + 2> ausw4;
extern const std::array<const char*, ausw4_anz + 1> htxt_ausw4;
extern const std::array<u_ch, ausw3_anz + 2> ausw3;
extern const std::array<const char*, ausw3_anz + 1> htxt_ausw3;
extern const std::array<u_ch, ausw5_anz + 2> ausw5;
extern const std::array<const char*, ausw5_anz + 1> htxt_ausw5;

// The Adressen menu (window30); left only by "Zurück". Returns the last driver key.
int qub_datei_menue();
// The Format menu (window34): sets format_art; left only by choosing a kind.
int qub_format_menue1();
// The Gruppe menu (window38); left only by "Zurück".
int qub_format_menue2();
// The drucken menu (window33); left only by "Zurück".
int qub_druck_menue();
// The title the system's spooler shows for the next print: "QUB1 – Etiketten
// DEMO.ADR" for addresses on labels, "QUB1 – Etikett ADRESSE.QUB" for the label alone.
void druck_titel(bool nur_etikett);
// The printer driver dialog (window44): F5 load a driver, F6 change it, F7 a new
// driver, F8 the printer the prints go to (a PDF file or a printer of the system),
// Esc back.
void qub_treiber_menue();
