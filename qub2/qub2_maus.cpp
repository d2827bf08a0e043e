// QUB2's mouse contexts: the icon bars of the letter screen, the form designer and the
// form fill-in screen, and the file chooser's buttons shared with QUB1.
#include "qub2/qub2_maus.h"

#include <cstdint>

#include "platform/keyboard.h"

namespace {

constexpr uint16_t k_esc = key_char(27);
constexpr uint16_t k_f1 = key_ext(59), k_f2 = key_ext(60), k_f3 = key_ext(61), k_f4 = key_ext(62),
                   k_f7 = key_ext(65), k_f8 = key_ext(66);
constexpr uint16_t alt(uint8_t scan) { return key_ext(scan); }
constexpr uint8_t scan_alt_a = 30, scan_alt_b = 48, scan_alt_d = 32, scan_alt_i = 23,
                  scan_alt_l = 38, scan_alt_n = 49, scan_alt_p = 25, scan_alt_s = 31;

// Context 5, the letter screen: the icons of rows 2-5 (load and save share one icon).
constexpr emu_rect ctx_brief[] = {
    // y        x          key
    {38, 70,  16,  48, k_f2},             // laden
    {38, 70,  80, 112, k_f3},             // speichern
    {38, 70, 152, 184, alt(scan_alt_d)},  // drucken
    {38, 70, 240, 272, k_f8},             // Feldname
    {38, 70, 320, 352, k_f7},             // Schriftart
    {38, 70, 400, 432, k_f1},             // Hilfe
    {38, 70, 448, 480, k_esc},            // Ende
};
static_assert(sizeof ctx_brief / sizeof ctx_brief[0] == 7);

// Context 6, the form designer.
constexpr emu_rect ctx_entwurf[] = {
    {38, 70,  24,  56, alt(scan_alt_p)},  // PCX-Bild
    {38, 70,  88, 120, alt(scan_alt_i)},  // Icon
    {38, 70, 160, 192, alt(scan_alt_s)},  // Vektortext
    {38, 70, 240, 272, alt(scan_alt_a)},  // löschen
    {38, 70, 320, 352, k_f4},             // zeichnen
    {38, 70, 384, 416, alt(scan_alt_n)},  // Neu
    {38, 70, 448, 470, alt(scan_alt_d)},  // Probedruck
    {38, 70, 520, 552, k_f1},             // Hilfe
    {38, 70, 576, 608, alt(scan_alt_b)},  // Ende
};
static_assert(sizeof ctx_entwurf / sizeof ctx_entwurf[0] == 9);

// Context 8, the form fill-in screen.
constexpr emu_rect ctx_ausfuellen[] = {
    {38, 70,  24,  56, k_f3},             // Speichern
    {38, 70, 120, 152, k_f8},             // Feldname
    {38, 70, 200, 232, alt(scan_alt_l)},  // löschen
    {38, 70, 280, 312, alt(scan_alt_d)},  // drucken
    {38, 70, 344, 376, k_f1},             // Hilfe
    {38, 70, 408, 440, k_esc},            // Ende
};
static_assert(sizeof ctx_ausfuellen / sizeof ctx_ausfuellen[0] == 6);

}  // namespace

std::span<const emu_context> qub2_maus_kontexte() {
  // Built on first use: the chooser's rectangles come from the screen library.
  static const emu_context kontexte[] = {
      {maus_datei, emu_datei_rects},
      {maus_brief, ctx_brief},
      {maus_entwurf, ctx_entwurf},
      {maus_ausfuellen, ctx_ausfuellen},
  };
  return kontexte;
}
