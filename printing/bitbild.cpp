// Bit images through the driver's graphics functions: the band buffer, the transfer
// command and the checked send.
#include "printing/bitbild.h"

#include <algorithm>
#include <cstdio>

#include "platform/keys.h"
#include "platform/printer_port.h"
#include "printing/control.h"
#include "printing/driver.h"
#include "screen/cells.h"
#include "screen/input.h"

// Prints bit images band by band through codes taken from the printer driver's slots.
// bitbild_breite must run first: it sets maxx and hpbytes and builds the transfer command that
// bitbild_teil repeats. bitbild_punkt then sets bits in pl, and bitbild_teil or prtln sends them
// through senden, either to the port or to the output set by the caller. Nothing here clears pl,
// so dots of one band stay until the caller zeroes the buffer.
const std::array<uint8_t, 8> pat_mask = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

int16_t maxx = 0;
int16_t hpbytes = 0;
int16_t platzh_flag = 0;
int16_t prn_lineinit[prn_lineinit_max];
// -1 means no command is built; sende_befehl then sends nothing and still returns 1.
int16_t prn_linecnt = -1;
int16_t prn_port = 0;
std::array<uint8_t, pl_bytes> pl{};

namespace {

constexpr unsigned char block = 219;
constexpr int anz_gruppen = 3;  // 8-row groups of a band

bitbild_ausgabe ausgabe = nullptr;

bool bereit(int st) {
  return (st & (PST_TIMEOUT | PST_IOERROR)) == 0 && (st & PST_SELECTED) != 0;
}
bool papier_aus(int st) { return (st & PST_PAPEROUT) != 0; }
bool angenommen(int st) { return bereit(st) && !papier_aus(st); }

// Waits for the user after the printer ran out of paper; 1 go on, 0 Esc.
int papier_warten() {
  pr_message("Drucker hat kein Papier mehr");
  wr_str(mldg_zl, 1, 79, color0, "Fehler beheben!  Danach <CR> -Taste dr\x81" "cken");
  int code = 0;
  const int res = InChar(&code);
  wr_char(mldg_zl, 1, block, color15, 78);
  // Any input other than Esc, not just <CR>, counts as "go on".
  return res == 0 && code == k_esc ? 0 : 1;
}

int senden(uint8_t byte) { return ausgabe != nullptr ? ausgabe(byte) : prn_senden(byte); }

int sende_befehl() {
  for (int i = 0; i <= prn_linecnt; ++i)
    if (!senden(static_cast<uint8_t>(prn_lineinit[i] & 0xFF))) return 0;
  return 1;
}

// Builds the transfer command from slot 228; 0 when the slot is empty.
int baue_lineinit() {
  prn_linecnt = -1;
  platzh_flag = 0;
  int n = 0;
  int codes = 0;
  const auto dazu = [&](int c) {
    // Codes past the end of the array are dropped, so several placeholders cannot overrun it.
    if (n < prn_lineinit_max) prn_lineinit[n++] = static_cast<int16_t>(c);
  };
  for (int i = 0; i < 6; ++i) {
    const int16_t c = drck_st_zchn[slot_grfk_daten + i];
    if (c == trb_ende) break;
    ++codes;
    if (c == trb_param) {
      platzh_flag = 1;
      char ziffern[8];
      // The byte count goes out as decimal text: 960 dots give hpbytes 120, sent as '1' '2' '0'.
      std::snprintf(ziffern, sizeof ziffern, "%d", hpbytes);
      for (const char* p = ziffern; *p != 0; ++p) dazu(*p);
    } else {
      dazu(c & 0xFF);
    }
  }
  // Tested before the column count is added, so an empty slot leaves prn_linecnt at -1.
  if (codes == 0) return 0;
  if (platzh_flag == 0) {
    // Without a placeholder the column count follows in binary, low byte first: 960 dots become
    // 0xC0, 0x03.
    dazu((maxx + 1) & 0xFF);
    dazu(((maxx + 1) >> 8) & 0xFF);
  }
  prn_linecnt = static_cast<int16_t>(n - 1);
  return 1;
}

}  // namespace

int prn_senden(uint8_t byte) {
  for (;;) {
    const int st = plat_printer_send(byte);
    if (angenommen(st)) return 1;
    // Paper out is the only refusal that is retried, with the same byte, so the data stream has no
    // gap.
    if (!papier_aus(st)) return 0;
    if (!papier_warten()) return 0;
  }
}

void bitbild_ausgabe_setzen(bitbild_ausgabe aus) { ausgabe = aus; }

int prn_slot_senden(int slot, int n) {
  for (int i = 0; i < n; ++i) {
    const int16_t c = drck_st_zchn[slot + i];
    if (c == trb_ende) break;
    if (c == trb_param) continue;  // a placeholder in a slot without a value sends nothing
    if (!senden(static_cast<uint8_t>(c & 0xFF))) return 0;
  }
  return 1;
}

int prn_zln6() { return prn_slot_senden(slot_6zln, 6); }

bool bitbild_moeglich() {
  return drucker_typ >= 1 && drucker_typ <= 5 && drck_st_zchn[slot_grfk_daten] != trb_ende;
}

bool bitbild_raster() { return drucker_typ == 4 || drucker_typ == 5; }

void bitbild_dpi(int* x, int* y) {
  if (drucker_typ == 1) {
    *x = 120, *y = 72;
    return;
  }
  if (!bitbild_raster()) {
    *x = *y = 180;
    return;
  }
  // "ESC * t # R" anywhere in the resolution slot.
  int dpi = 150;
  // The digits must end in 'R' within the 12 codes: 27 "*t300R" gives 300. A later match replaces
  // an earlier one.
  for (int i = 0; i + 3 < 12; ++i) {
    const int16_t* c = &drck_st_zchn[slot_grfk_dpi + i];
    if (c[0] != 27 || c[1] != '*' || c[2] != 't') continue;
    int v = 0, k = 3;
    while (i + k < 12 && c[k] >= '0' && c[k] <= '9' && v < 10000) v = v * 10 + (c[k++] - '0');
    if (v > 0 && i + k < 12 && c[k] == 'R') dpi = v;
  }
  *x = *y = dpi;
}

int bitbild_breite(int spalten) {
  // Holds maxx to 0..2479 for raster rows and 0..1439 for dot-matrix bands, so a width of 0 still
  // gives one column.
  const int m = std::clamp(spalten - 1, 0, bitbild_raster() ? 8 * pl_rasterbytes - 1 : pl_spalten - 1);
  maxx = static_cast<int16_t>(m);
  hpbytes = static_cast<int16_t>((maxx + 1 + 7) / 8);  // Deliberate: always computed
  return baue_lineinit();
}

void bitbild_punkt(int g, int zeile) {
  if (g < 0 || g > maxx || zeile < 0 || zeile >= pl_zeilen) return;
  // Raster bytes lie 24 per byte column, matrix bytes 3 per dot column. Dot g = 10, row 5 is byte
  // 29, mask 0x20 as raster, but byte 30, mask 0x04 as matrix.
  if (bitbild_raster())
    pl[size_t(24 * (g / 8) + zeile)] |= pat_mask[size_t(g % 8)];
  else
    pl[size_t(3 * g + zeile / 8)] |= pat_mask[size_t(zeile % 8)];
}

int bitbild_teil(int teil) {
  const int spalten = maxx + 1;
  if (drucker_typ == 1) {
    if (!sende_befehl()) return 0;
    for (int g = 0; g < spalten; ++g)
      if (!senden(pl[size_t(3 * g + teil)])) return 0;
  } else if (drucker_typ == 2 || drucker_typ == 3) {
    if (!sende_befehl()) return 0;
    // All three bytes of a column go out together, top first; teil is not used here.
    for (int g = 0; g < spalten; ++g)
      for (int m = 0; m < anz_gruppen; ++m)
        if (!senden(pl[size_t(3 * g + m)])) return 0;
  } else if (bitbild_raster()) {
    // Each row has its own command; its bytes lie 24 apart in pl, so row 2 reads 2, 26, 50 and so
    // on.
    for (int i = 0; i < pl_zeilen; ++i) {
      if (!sende_befehl()) return 0;
      for (int k = 0; k < hpbytes; ++k)
        if (!senden(pl[size_t(i + 24 * k)])) return 0;
    }
  }
  return 1;
}

int prtln() {
  if (drucker_typ == 1) {
    for (int pass = 0; pass < anz_gruppen; ++pass)
      if (!bitbild_teil(pass) || !senden(13) || !senden(10)) return 0;
  } else if (drucker_typ == 2 || drucker_typ == 3) {
    if (!bitbild_teil(0) || !senden(13) || !senden(10)) return 0;
  } else if (bitbild_raster()) {
    if (!bitbild_teil(0)) return 0;
  }
  // Also reached for a driver type outside 1 to 5, with nothing sent.
  return 1;
}
