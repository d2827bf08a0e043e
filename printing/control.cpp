// Printer status, the wait for a ready printer and the emitters of the driver's
// control sequences into the spool buffer.
#include "printing/control.h"

#include <charconv>

#include "platform/keys.h"
#include "platform/printer_port.h"
#include "printing/driver.h"
#include "printing/spool.h"
#include "screen/cells.h"
#include "screen/input.h"

namespace {

constexpr unsigned char block = 219;
constexpr int parm_max = 6;  // codes of a parameterised sequence at most

// Appends one byte at the write position.
// Deliberate: a byte that would go past the end of the spool buffer is dropped, so a
// caller that reserved too little never writes outside the buffer.
void put_byte(uint8_t b) {
  if (spool_ptr == nullptr || spool_ptr1 == nullptr) return;
  if (spool_ptr1 < spool_ptr || spool_ptr1 >= spool_ptr + spool_pgraph * 16u) return;
  *spool_ptr1++ = b;
}

// The decimal digits of a value (ASCII, no leading zeros).
void put_zahl(int wert) {
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, wert);
  if (ec != std::errc()) return;
  for (char* p = buf; p != end; ++p) put_byte(static_cast<uint8_t>(*p));
}

// A plain function: the codes of the slot up to the first end marker; a parameter
// marker is sent as its low byte.
void sende_slot(int slot, int anz) {
  for (int k = 0; k < anz; ++k) {
    const int16_t c = drck_st_zchn[slot + k];
    if (c == trb_ende) break;
    put_byte(static_cast<uint8_t>(c & 0xFF));
  }
}

// A parameterised function: the codes up to the first end marker (at most six); the
// n-th parameter marker becomes the digits of werte[n] (the last value for any further
// marker). Returns the number of markers sent.
int sende_parm(int slot, const int* werte, int anz_werte) {
  int marker = 0;
  for (int k = 0; k < parm_max; ++k) {
    const int16_t c = drck_st_zchn[slot + k];
    if (c == trb_ende) break;
    if (c == trb_param) {
      put_zahl(werte[marker < anz_werte ? marker : anz_werte - 1]);
      ++marker;
    } else {
      put_byte(static_cast<uint8_t>(c & 0xFF));
    }
  }
  return marker;
}

}  // namespace

int drck_status() { return plat_printer_status(); }

int check_drucker() {
  for (;;) {
    const int st = drck_status();
    if ((st & PST_IOERROR) == 0 && (st & PST_SELECTED) != 0) return 1;
    pr_message("Drucker nicht einsatzbereit");
    wr_str(mldg_zl, 1, 79, color0, "Fehler beheben!  Danach <CR> -Taste dr\x81" "cken");
    int code = 0;
    const int res = InChar(&code);
    wr_char(mldg_zl, 1, block, color15, 78);
    if (res == 0 && code == k_esc) return k_esc;
  }
}

void druck_reset() { sende_slot(slot_reset, 6); }
void zchn10_zoll() { sende_slot(slot_10zoll, 6); }
void zchn12_zoll() { sende_slot(slot_12zoll, 6); }
void schmal_ein() { sende_slot(slot_schmal_ein, 6); }
void schmal_aus() { sende_slot(slot_schmal_aus, 6); }
void breit_ein() { sende_slot(slot_breit_ein, 6); }
void breit_aus() { sende_slot(slot_breit_aus, 6); }
void fett_ein() { sende_slot(slot_fett_ein, 6); }
void fett_aus() { sende_slot(slot_fett_aus, 6); }
void doppel_ein() { sende_slot(slot_doppel_ein, 6); }
void doppel_aus() { sende_slot(slot_doppel_aus, 6); }
void ustr_ein() { sende_slot(slot_ustr_ein, 6); }
void ustr_aus() { sende_slot(slot_ustr_aus, 6); }
void nlq_ein() { sende_slot(slot_nlq_ein, 6); }
void nlq_aus() { sende_slot(slot_nlq_aus, 6); }
void umriss_ein() { sende_slot(slot_umriss_ein, 6); }
void umriss_aus() { sende_slot(slot_umriss_aus, 6); }
void dhoch_ein() { sende_slot(slot_dhoch_ein, 12); }
void dhoch_aus() { sende_slot(slot_dhoch_aus, 12); }
void mikro_ein() { sende_slot(slot_mikro_ein, 6); }
void mikro_aus() { sende_slot(slot_mikro_aus, 6); }
void hoch_ein() { sende_slot(slot_hoch_ein, 6); }
void hoch_aus() { sende_slot(slot_hoch_aus, 6); }
void tief_ein() { sende_slot(slot_tief_ein, 6); }
void tief_aus() { sende_slot(slot_tief_aus, 6); }
void grfk_zsatz() { sende_slot(slot_grfk_zsatz, 6); }
void zln6_zoll() { sende_slot(slot_6zln, 6); }
void zln8_zoll() { sende_slot(slot_8zln, 6); }

void setze_slaenge(int laenge) {
  if (drck_st_zchn[slot_slaenge] == trb_ende) return;
  if (sende_parm(slot_slaenge, &laenge, 1) == 0) put_byte(static_cast<uint8_t>(laenge & 0xFF));
}

void setze_rand(int li_rand, int re_rand) {
  if (drck_st_zchn[slot_li_rand] != trb_ende && sende_parm(slot_li_rand, &li_rand, 1) == 0)
    put_byte(static_cast<uint8_t>(li_rand & 0xFF));
  if (drck_st_zchn[slot_re_rand] != trb_ende && sende_parm(slot_re_rand, &re_rand, 1) == 0)
    put_byte(static_cast<uint8_t>(re_rand & 0xFF));
  if (drck_st_zchn[slot_rand] != trb_ende) {
    const int werte[2] = {li_rand, re_rand};
    const int marker = sende_parm(slot_rand, werte, 2);
    if (marker == 0) put_byte(static_cast<uint8_t>(li_rand & 0xFF));
    if (marker <= 1) put_byte(static_cast<uint8_t>(re_rand & 0xFF));
  }
}
