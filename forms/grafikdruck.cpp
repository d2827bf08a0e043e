// Bit-image printing of a screen rectangle through the driver's graphics functions.
#include "forms/grafikdruck.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "printing/control.h"
#include "printing/driver.h"
#include "screen/cells.h"
#include "screen/input.h"

const std::array<std::array<uint8_t, 8>, 16> _muster = {{
    {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
    {0xfc, 0x7e, 0x3f, 0x9f, 0xcf, 0xe7, 0xf3, 0xf9},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0xf0, 0x00, 0x0f, 0x00, 0xf0, 0x00, 0x0f, 0x00},
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},
    {0xc0, 0x60, 0x30, 0x18, 0x0c, 0x06, 0x03, 0x81},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55},
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22},
    {0xc3, 0xe7, 0x7e, 0x3c, 0x3c, 0x7e, 0xe7, 0xc3},
    {0x3c, 0x66, 0xc3, 0x99, 0x3c, 0x66, 0xc3, 0x99},
    {0xf0, 0xf0, 0x0f, 0x0f, 0xf0, 0xf0, 0x0f, 0x0f},
    {0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc},
    {0x80, 0x08, 0x80, 0x08, 0x80, 0x08, 0x80, 0x08},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
}};
static_assert(_muster.size() == 16);

int16_t xstart = 0, ystart = 0, xende = 0, yende = 0;

namespace {

constexpr int anz_gruppen = 3;  // 8-row groups of a band

bool bereit(int st) {
  return (st & (PST_TIMEOUT | PST_IOERROR)) == 0 && (st & PST_SELECTED) != 0;
}
bool papier_aus(int st) { return (st & PST_PAPEROUT) != 0; }
bool raster_typ() { return bitbild_raster(); }

}  // namespace

int frm_ver_faktor() {
  // Deliberate: the 24-dot and raster printers have square dots (1/180, 1/150 inch),
  // so 1.5 dot columns a pixel with one dot row a screen row printed forms 1.5 times
  // too flat; their rows are scaled by 1.5 as well. The 8-dot printer (1/120 inch
  // columns, 1/72 inch rows) keeps one dot row a screen row.
  return drucker_typ == 1 ? 10 : 15;
}

int printmetafile(int xs, int ys, int xe, int ye, int hor, int ver, int /*inverse*/) {
  xstart = static_cast<int16_t>(xs);
  ystart = static_cast<int16_t>(ys);
  xende = static_cast<int16_t>(xe);
  yende = static_cast<int16_t>(ye);
  const int st0 = plat_printer_status();
  if ((st0 & (PST_TIMEOUT | PST_IOERROR)) != 0 || (st0 & PST_SELECTED) == 0) {
    pr_message("Drucker nicht einsatzbereit");
    return 0;
  }
  // Deliberate: a driver without graphics (a type outside 1-5 or an empty transfer
  // slot) says so instead of printing nothing as if it had succeeded.
  if (!bitbild_moeglich()) {
    pr_message("Drucker kann keine Grafik drucken");
    return 0;
  }
  // Deliberate: every byte goes through the checked send, and a failed run ends with
  // one "Druck abgebrochen".
  const auto abbruch = []() {
    pr_message("Druck abgebrochen");
    return 0;
  };
  if (!prn_slot_senden(slot_10zoll, 6)) return abbruch();
  if (drck_st_zchn[slot_grfk_zlabst] != trb_ende) {
    if (!prn_slot_senden(slot_grfk_zlabst, 6) || !prn_senden(24)) return abbruch();
  }
  if (!prn_slot_senden(slot_grfk_dpi, 12) || !prn_slot_senden(slot_grfk_links, 6)) return abbruch();
  const int st1 = plat_printer_status();
  if (!bereit(st1) && !papier_aus(st1)) return abbruch();

  // Deliberate: the band buffer bounds the width (1440 dot columns, 310 bytes a raster
  // row), so no rectangle writes beyond it.
  if (!bitbild_breite(hor * (xende - xstart) / 10)) return abbruch();

  pl.fill(0);
  int gruppen_im_band = 0;  // groups of the band not yet sent
  const bool raster = raster_typ();
  int y = ystart;  // first source row of the next group
  int gruppe = 0;  // place of the group in its band
  // The row accumulator runs on from group to group, so that a factor that is no whole
  // number (15: rows twice, once, twice, ...) holds over the whole picture.
  int acc = ver;
  while (y <= yende) {
    // The 8 source rows of the group, after the row accumulator.
    int zeilen[8];
    int sy = y;
    for (int u = 0; u < 8; ++u) {
      zeilen[u] = sy;
      acc -= 10;
      if (acc <= 0) {
        acc += ver;
        ++sy;
      }
    }
    int cacc = hor, sx = xstart;
    for (int g = 0; g <= maxx; ++g) {
      const uint8_t bit = pat_mask[size_t(g % 8)];
      for (int u = 0; u < 8; ++u) {
        // Deliberate: rows below yende print white.
        const int t = zeilen[u] <= yende ? plat_get_pixel(sx, zeilen[u]) & 0x0F : color15;
        if ((_muster[size_t(t)][size_t(u)] & bit) == 0) continue;
        if (raster) pl[size_t(24 * (g / 8) + 8 * gruppe + u)] |= pat_mask[size_t(g % 8)];
        else pl[size_t(3 * g + gruppe)] |= pat_mask[size_t(u)];
      }
      cacc -= 10;
      if (cacc <= 0) {
        cacc += hor;
        ++sx;
      }
    }
    ++gruppen_im_band;
    const int st = plat_printer_status();
    if (!bereit(st) && !papier_aus(st)) return abbruch();
    if (++gruppe == anz_gruppen) {
      if (!prtln()) return abbruch();
      pl.fill(0);
      gruppe = 0;
      gruppen_im_band = 0;
    }
    y = sy;
  }
  if (gruppen_im_band > 0 && !prtln()) return abbruch();
  if (!prn_senden(13)) return abbruch();
  // Deliberate: the 1/6-inch line spacing follows every bit image, so later line
  // feeds are not measured in graphics line spacing.
  if (!prn_zln6()) return abbruch();
  return 1;
}
