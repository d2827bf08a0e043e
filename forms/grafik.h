// Pictures, icons and stroked texts of a form: the PCX decoder with its reduction
// factors (placing, redrawing and erasing walk the same pixels), 32 x 32 icons from
// icon files, the stroked texts, and the dialogs that place them.
#pragma once
#include <cstdint>

#include "forms/eigenform.h"

inline constexpr int pcx_kopf_lgth = 128;  // bytes of a PCX header
inline constexpr int pcx_max_pixel = 8192; // widest and highest picture read, pixels
inline constexpr int ico_bitmap_off = 126; // colour bitmap: 32 rows of 16 bytes, bottom row first
inline constexpr int ico_maske_off = 638;  // AND mask: 32 rows of 4 bytes, bottom row first
inline constexpr int ico_min_lgth = ico_maske_off + 32 * 4;  // 766 bytes

extern uint8_t pcx_kopf[pcx_kopf_lgth];   // header of the picture read last
extern int anz_x_pixel, anz_y_pixel;      // its size, pixels

// Checks the header in pcx_kopf (1 bit per pixel, one plane, sound bounds, enough
// bytes per line) and sets the picture size; 1, or 0 when it is no picture to read.
int pcx_kopf_pruefen();

// What a walk over a picture does with the pixels it reaches.
inline constexpr int pcx_zeichnen = 0;  // bit 1 colour 15, bit 0 colour 0
inline constexpr int pcx_loeschen = 1;  // colour 15 where the picture had drawn
// Walks the picture file with the stored factors hor (H) and ver (V): pixel p of a
// line is shown when p mod (H - 1) = H - 2, line l when l mod V = V - 1; the top-left
// shown pixel goes to (x0, y0), nothing right of x_max or below y_max. 1, or 0 with
// *fehler: a DOS error number of the open or frm_err_daten.
int pcx_lauf(const char* pfad, int x0, int y0, int x_max, int y_max, int hor, int ver,
             int modus, int* fehler);
// Shown pixels of n with the stored factor (hor H: of a line; ver V: lines).
int pcx_gezeigt_hor(int n, int hor);
int pcx_gezeigt_ver(int n, int ver);

// Draws the icon file's mask and bitmap with the bottom edge at pixel row y_unten and
// the left edge at x; 1, or 0 with *fehler (DOS error, frm_err_daten for a short file).
int icon_zeichnen(const char* pfad, int y_unten, int x, int* fehler);

// A stroked text: its height and width in pixels, drawing it at its place in colour.
int vtext_hoehe(const vtext_ch& t);
int vtext_breite(const vtext_ch& t);
void vtext_zeichnen(const vtext_ch& t, int farbe);

// Redraws all pictures of the form (0 when a header cannot be read), all icons, all texts.
int load_pcx_bilder(int bsspalte_max);
void load_icon_bilder();
void vtexte_zeichnen();
// Erases picture nr from the screen (only its own pixels become white).
void del_pcx_grafik(int nr, int bsspalte_max);
// Asks for a PCX file and places it at cell (zeile, spalte); 1 when placed.
int load_pcx_bild(int zeile, int spalte, int bszeile_max, int bsspalte_max);
// The reduction dialog (1 horizontal, 2 vertical): the value the record stores.
int verkleinerung(int richtung);
// Asks for an icon file and places it with its bottom cell row at zeile; 1 when placed.
int load_icon(int zeile, int spalte, int bszeile_min, int bsspalte_max);
