// QUB2's mouse contexts: the icon bars of the letter screen, the form designer and the
// form fill-in screen, and the file chooser's buttons shared with QUB1.
#include "qub2/qub2_maus.h"

#include <cstdint>

#include "platform/keyboard.h"
#include "platform/keys.h"
#include "screen/list_chooser.h"

namespace {

constexpr uint16_t esc = key_char(k_esc);
constexpr uint16_t f(int scan) { return key_ext(static_cast<uint8_t>(scan)); }

// Context 5, the letter screen: the icons of rows 2-5 (load and save share one icon).
constexpr emu_rect ctx_brief[] = {
    // y        x          key
    {38, 70,  16,  48, f(k_f2)},       // laden
    {38, 70,  80, 112, f(k_f3)},       // speichern
    {38, 70, 152, 184, f(k_alt_d)},    // drucken
    {38, 70, 240, 272, f(k_f8)},       // Feldname
    {38, 70, 320, 352, f(k_f7)},       // Schriftart
    {38, 70, 400, 432, f(k_f1)},       // Hilfe
    {38, 70, 448, 480, esc},           // Ende
};
static_assert(sizeof ctx_brief / sizeof ctx_brief[0] == 7);

// Context 6, the form designer.
constexpr emu_rect ctx_entwurf[] = {
    {38, 70,  24,  56, f(k_alt_p)},    // PCX-Bild
    {38, 70,  88, 120, f(k_alt_i)},    // Icon
    {38, 70, 160, 192, f(k_alt_s)},    // Vektortext
    {38, 70, 240, 272, f(k_alt_a)},    // löschen
    {38, 70, 320, 352, f(k_f4)},       // zeichnen
    {38, 70, 384, 416, f(k_alt_n)},    // Neu
    {38, 70, 448, 470, f(k_alt_d)},    // Probedruck
    {38, 70, 520, 552, f(k_f1)},       // Hilfe
    {38, 70, 576, 608, f(k_alt_b)},    // Ende
};
static_assert(sizeof ctx_entwurf / sizeof ctx_entwurf[0] == 9);

// Context 8, the form fill-in screen.
constexpr emu_rect ctx_ausfuellen[] = {
    {38, 70,  24,  56, f(k_f3)},       // Speichern
    {38, 70, 120, 152, f(k_f8)},       // Feldname
    {38, 70, 200, 232, f(k_alt_l)},    // löschen
    {38, 70, 280, 312, f(k_alt_d)},    // drucken
    {38, 70, 344, 376, f(k_f1)},       // Hilfe
    {38, 70, 408, 440, esc},           // Ende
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
