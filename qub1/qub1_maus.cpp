// QUB1's mouse contexts: the icons and buttons of the address entry screen, the label
// text editor, the main menu's icons (from the menu's table) and the file chooser's
// buttons of the screen library.
#include "qub1/qub1_maus.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "addresses/entry_form.h"
#include "labels/bogen_wahl.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "qub1/qub1_main.h"
#include "screen/list_chooser.h"

namespace {

constexpr uint16_t ch(int code) { return key_char(static_cast<uint8_t>(code)); }
constexpr uint16_t ext(int scan) { return key_ext(static_cast<uint8_t>(scan)); }

// Context 5, address entry screen: the icons, then the zones of the four entry
// buttons of the form's button table.
constexpr std::array<emu_rect, 6> ctx5_icons{{
    {38, 70, 16, 48, ext(k_alt_e)},   {38, 70, 88, 120, ext(k_alt_f)},  {38, 70, 160, 192, ext(k_alt_v)},
    {38, 70, 240, 272, ext(k_alt_l)}, {38, 70, 312, 344, ext(k_f1)},    {38, 70, 360, 392, ch(k_esc)},
}};
constexpr auto ctx5 = [] {
  constexpr auto knoepfe = knopf_zonen(adr_form_knoepfe, adr_form_zone_oben, adr_form_zone_unten);
  std::array<emu_rect, ctx5_icons.size() + knoepfe.size()> z{};
  for (size_t i = 0; i < ctx5_icons.size(); ++i) z[i] = ctx5_icons[i];
  for (size_t i = 0; i < knoepfe.size(); ++i) z[ctx5_icons.size() + i] = knoepfe[i];
  return z;
}();
static_assert(ctx5.size() == 10);

// Context 6, label text editor: the icons.
constexpr emu_rect ctx6[] = {
    {38, 70, 16, 48, ext(k_f2)},      {38, 70, 80, 112, ext(k_f3)},     {38, 70, 152, 184, ext(k_alt_i)},
    {38, 70, 208, 240, ext(k_alt_d)}, {38, 70, 280, 312, ext(k_f8)},    {38, 70, 348, 380, ext(k_alt_z)},
    {38, 70, 400, 432, ext(k_alt_r)}, {38, 70, 448, 480, ext(k_f1)},    {38, 70, 496, 528, ch(k_esc)},
};
static_assert(sizeof ctx6 / sizeof ctx6[0] == 9);


}  // namespace

std::span<const emu_context> qub1_maus_kontexte() {
  // Built on first use: the chooser's rectangles come from the screen library.
  static const emu_context kontexte[] = {
      {maus_datei, emu_datei_rects},
      {maus_adresse, ctx5},
      {maus_etikett, ctx6},
      {maus_hauptmenue, qub1_menue_zonen()},
      {maus_bogen_wahl, bogen_wahl_rects},
  };
  return kontexte;
}
