// The label print engine: rows of labels into the spool buffer, the contents job and
// its dialog, the start-row selector, the starting number and the layout values.
#include "printing/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addresses/adr_file.h"
#include "labels/etikett_code.h"
#include "labels/qub_direkt.h"
#include "labels/qub_disk.h"
#include "labels/qub_format.h"
#include "labels/qub_edit.h"
#include "labels/qub_zusatz.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "printing/bitbild.h"
#include "printing/control.h"
#include "printing/driver.h"
#include "printing/druck_konfig.h"
#include "printing/spool.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/windows.h"

int16_t anz_qub = 0;
int16_t anz_qub_wdh = 0;
int16_t qub_bahn_nr = 1;
int16_t qub_vert_nr = 1;
int16_t schr_auswnr = 1;
int16_t undln_flag = 0, fett_flag = 0;
int16_t qub_erste_spalte = 1;
int16_t qub_folge_bahn = 0;


namespace {

constexpr unsigned char block = 219;
constexpr uint8_t k_cr = 13, k_lf = 10, k_ff = 12, k_escb = 27;
constexpr int mark_ustr = 3, mark_fett = 4;
constexpr int slot_max = 6;  // codes of a plain function (the font and mark switches)

// Deliberate: the row buffer is the engine's own (99 addresses), not the memory the
// manual viewer shares; the addresses of a row are copied into it all the same.
uint8_t zeilen_puffer[qub_zeile_max * adr_lgth];

void put(uint8_t b) {
  if (spool_ptr == nullptr || spool_ptr1 == nullptr) return;
  if (spool_ptr1 < spool_ptr || spool_ptr1 >= spool_ptr + spool_pgraph * 16u) return;
  *spool_ptr1++ = b;
}

uint8_t zelle(int zl, int sp) { return qub_txt_v[zl * qub_txtstr_lgth + sp]; }
uint8_t feld(int zl, int sp) { return qub_feld_v[zl * qub_txtstr_lgth + sp]; }

// The units of a paper feed: 216 a inch on a 9-pin printer, 180 on the others.
double feed_einheit() { return drucker_typ == 1 ? 216.0 : 180.0; }

int feed_zahl(int mm) { return static_cast<int>(static_cast<double>(mm) / 25.4 * feed_einheit()); }
int feed_bytes(int mm) {
  const int n = feed_zahl(mm);
  return n <= 0 ? 0 : (n + 254) / 255 * 3;
}

// The sheet of the job running (nullptr: the layout values alone place the labels),
// the shift of the layout dialog against the sheet's places (mm), and where the print
// head stands below the top of the sheet, in feed units.
struct BogenLauf {
  const bogen* blatt = nullptr;
  double rand = 0;            // the text's inner margin, mm
  double dx = 0, dy = 0;      // mm
  int64_t kopf = 0;           // feed units from the top of the sheet
  bool neuer_bogen = false;   // a sheet was finished; the next row begins a new one
};
BogenLauf lauf;

// A text line is the printer's own line feed, 1/6 inch.
int64_t zeile_einheiten() { return drucker_typ == 1 ? 36 : 30; }

// The codes of a job: whether their refusals were reported (once a job each).
struct CodeLauf {
  bool ohne_grafik_gemeldet = false;
  bool platz_gemeldet = false;
  std::string letzter_grund;
};
CodeLauf code_lauf;

void bogen_lauf_setzen() {
  lauf = BogenLauf{};
  code_lauf = CodeLauf{};
  lauf.blatt = druck_bogen();
  if (lauf.blatt == nullptr) return;
  lauf.rand = bogen_rand(*lauf.blatt);
  const bool eigen = qub_zusatz.mit_bogen;
  const int basis_lrand = eigen ? qub_zusatz.basis_lrand : qub_ausw1[static_cast<size_t>(qub_auswnr)].l_rand;
  const int basis_abst1 = eigen ? qub_zusatz.basis_abst1 : 0;
  lauf.dx = qub_lrand - basis_lrand;
  lauf.dy = abst_qub1 - basis_abst1;
}

// A line feed; on a sheet the head moves on by a line.
void zeilenvorschub() {
  put(k_lf);
  if (lauf.blatt != nullptr) lauf.kopf += zeile_einheiten();
}

void esc_j(int64_t n) {
  while (n > 0) {
    put(k_escb);
    put('J');
    put(static_cast<uint8_t>(std::min<int64_t>(n, 255)));
    n -= 255;
  }
}

// Deliberate: on a sheet every row is fed to from where the head stands to the row's
// exact place (rounded to the nearest feed unit), so rows keep their places on the
// sheet from the first to the last; the feeds of whole millimetres added a row's
// rounding to every row below it.
void bogen_zur_reihe(int r) {
  const double mm = bogen_reihe_y(*lauf.blatt, r) + lauf.rand + lauf.dy;
  const int64_t ziel = std::llround(mm / 25.4 * feed_einheit());
  esc_j(ziel - lauf.kopf);
  lauf.kopf = std::max(lauf.kopf, ziel);
}

// While a row with codes prints: the codes drawn on each label of the row, and the
// label and the place of the line printing now. Text under a code is left blank, so
// that nothing is printed over it.
std::vector<std::vector<const etikett_code*>> code_flaechen;
int code_etikett = -1;  // label of the row whose line prints, -1: none
int code_zeile = 0;     // place of that line on its label

// The character c for column sp of line zl, or a blank where a code lies.
uint8_t frei_von_code(uint8_t c, int zl, int sp) {
  if (code_etikett < 0 || code_etikett >= static_cast<int>(code_flaechen.size())) return c;
  for (const etikett_code* k : code_flaechen[static_cast<size_t>(code_etikett)])
    if (code_zelle(*k, code_zeile, qub_grsp_v[zl] + 1, sp)) return ' ';
  return c;
}

// The cells sp_von..sp_bis of line zl; contents jobs print only the date and the
// running number as values, address jobs every placeholder. Returns the count of
// characters printed.
int zellen_drucken(int zl, int sp_von, int sp_bis, bool adressen, int grenze = -1) {
  int anz = 0;
  int sp = sp_von;
  while (sp <= sp_bis && (grenze < 0 || anz < grenze)) {
    const uint8_t f = feld(zl, sp);
    const uint8_t c = zelle(zl, sp);
    if (f != 0 && f <= qub_max_feldnr + 1) {
      const int k = f - 1;
      if (adressen || k == qub_feld_datum || k == qub_feld_lfdnr) {
        const uint8_t* wert = nullptr;
        int n = qub_feld_wert(k, &wert);
        if (grenze >= 0) n = std::min(n, grenze - anz);
        for (int j = 0; j < n; ++j) put(frei_von_code(wert[j], zl, sp_von + anz + j));
        anz += n;
        sp += qub_feld_name[k].anzsp;
        continue;
      }
      put(frei_von_code(c, zl, sp_von + anz));
      ++anz;
      ++sp;
      continue;
    }
    if (c == mark_ustr)
      undln_on_out();
    else if (c == mark_fett)
      fett_on_out();
    else
      put(frei_von_code(c, zl, sp_von + anz));
    ++anz;
    ++sp;
  }
  return anz;
}

void qub_zl(int i, bool adressen) {
  undln_flag = fett_flag = 0;
  const int grsp = std::min<int>(qub_grsp_v[i], qub_txtstr_lgth - 1);
  if (rahmen_flag != 1) {
    // Deliberate: on a sheet a line ends at its last usable column, also when its
    // values are longer than their placeholders, so that the text stays on its label
    // and never runs into the next one.
    (void)zellen_drucken(i, 0, grsp, adressen, lauf.blatt != nullptr ? grsp + 1 : -1);
    return;
  }
  if (i == 0 || i == qub_str_zeile_max) {
    drck_rahmen1(i);
    return;
  }
  drck_rahmen2(i, 0);
  int anz = zellen_drucken(i, 1, grsp - 1, adressen);
  while (anz < qub_str_spalte_max - 1) {
    put(' ');
    ++anz;
  }
  drck_rahmen2(i, qub_str_spalte_max);
}

bool zeile_leer(int i) {
  for (int sp = 0; sp <= qub_str_spalte_max && sp < qub_txtstr_lgth; ++sp)
    if (zelle(i, sp) != ' ' && zelle(i, sp) != 0) return false;
  return true;
}

void zahl_zeigen(int zl, int sp, int wert) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%d", wert);
  wr_char(zl, sp, block, color3, 2);
  wr_str(zl, sp, sp + 1, color0, buf);
}

// The sink of the jobs, nullptr while the spooler takes the bytes.
druck_senke senke_fn = nullptr;
bool abbruch_gesagt = false;  // the tick task reported the job's end at a hand-over
void* senke_ctx = nullptr;

// Gives the bytes written so far to the sink and starts the buffer over.
bool an_senke() {
  const size_t n = spool_ptr != nullptr && spool_ptr1 > spool_ptr ? static_cast<size_t>(spool_ptr1 - spool_ptr) : 0;
  const bool ok = n == 0 || senke_fn(senke_ctx, spool_ptr, n);
  spool_ptr1 = spool_ptr;
  return ok;
}

// Rows of the start-row boxes.
constexpr int box_zl[5] = {4, 7, 10, 13, 16};

}  // namespace

bool drucker_brauchbar(int st) {
  const bool bereit = (st & PST_IOERROR) == 0 && (st & PST_SELECTED) != 0;
  return bereit || (st & PST_PAPEROUT) != 0;
}

void druck_abbruch_melden(int st) {
  // Deliberate: the rest of a job the printer does not take is never dropped without
  // a word (most often that is all of a small job that never filled the buffer); the
  // reason is the status that stopped it.
  const char* grund = (st & PST_IOERROR) != 0 ? "Druckerfehler" : "Drucker nicht eingeschaltet oder offline";
  char text[80];
  std::snprintf(text, sizeof text, "Druck abgebrochen: %s", grund);
  pr_message(text);
}

void vorschub_mm(int mm) {
  int n = feed_zahl(mm);
  while (n > 0) {
    put(k_escb);
    put('J');
    put(static_cast<uint8_t>(std::min(n, 255)));
    n -= 255;
  }
}

void setze_hor_pos(int b) {
  int n = 0;
  if (lauf.blatt != nullptr) {
    // Deliberate: on a sheet the label column stands at its exact place, to the
    // nearest 1/60 inch.
    // ESC $ counts from the left margin, which a sheet job sets at the paper's edge.
    const double mm = bogen_spalte_x(*lauf.blatt, b - 1) + lauf.rand + lauf.dx;
    n = std::max(0, static_cast<int>(std::lround(mm * 60 / 25.4)));
  } else {
    const int mm = (b - 1) * (qub_anz_hor_mm + qub_abstsp) + qub_lrand;
    n = static_cast<int>(static_cast<double>(mm * 60) / 25.4);
  }
  put(k_escb);
  put('$');
  put(static_cast<uint8_t>(n % 256));
  put(static_cast<uint8_t>(n / 256));
}

void setze_vert_pos(int v) { vorschub_mm(v == 1 ? abst_qub1 : qub_abstzl); }

void bahn_vorschub() {
  if (lauf.blatt != nullptr) {
    bogen_zur_reihe(qub_bahn_nr - 1);
    return;
  }
  if (qub_bahn_nr == 1)
    vorschub_mm(abst_qub1);
  else
    vorschub_mm(abst_qub2 + (qub_abstzl + qub_anz_ver_mm) * (qub_bahn_nr - 2));
}

void init_schr_art() {
  schmal_aus();
  zchn10_zoll();
  if (schr_auswnr != schrift_schmal && schr_auswnr != schrift_pica) zchn12_zoll();
  fett_aus();
  ustr_aus();
  doppel_aus();
  breit_aus();
  switch (schr_auswnr) {
    case schrift_fett: fett_ein(); break;
    case schrift_doppel: doppel_ein(); break;
    case schrift_breit: breit_ein(); break;
    case schrift_schmal:
      zchn10_zoll();
      schmal_ein();
      break;
    case schrift_umriss: umriss_ein(); break;
    default: break;
  }
  if (undln_flag == 1) ustr_ein();
}

void normal_schrift() {
  if (schr_auswnr == schrift_umriss) umriss_aus();
  schmal_aus();
  zchn10_zoll();
  zchn12_zoll();
  fett_aus();
  ustr_aus();
  doppel_aus();
}

void undln_on_out() {
  if (undln_flag == 1) {
    ustr_aus();
    put(' ');
  } else {
    put(' ');
    ustr_ein();
  }
  undln_flag = undln_flag == 1 ? 0 : 1;
}

void fett_on_out() {
  if (fett_flag == 1) {
    fett_aus();
    put(' ');
  } else {
    put(' ');
    fett_ein();
  }
  fett_flag = fett_flag == 1 ? 0 : 1;
}

namespace {
void rahmen_schalter() {
  zchn10_zoll();
  zchn12_zoll();
  fett_aus();
  ustr_aus();
  doppel_aus();
}
}  // namespace

void drck_rahmen1(int zl) {
  rahmen_schalter();
  for (int sp = 0; sp <= qub_str_spalte_max && sp < qub_txtstr_lgth; ++sp) put(zelle(zl, sp));
  init_schr_art();
}

void drck_rahmen2(int zl, int sp) {
  rahmen_schalter();
  if (sp >= 0 && sp < qub_txtstr_lgth) put(zelle(zl, sp));
  init_schr_art();
}

int l_bschr_strzl() {
  for (int i = 0; i <= qub_str_zeile_max; ++i)
    if (!zeile_leer(i)) return 1;
  return -1;
}

void drck_qub_zl(int strzl) { qub_zl(strzl, false); }
void drck_qubadr_zl(int strzl) { qub_zl(strzl, true); }

int platz_reserve() {
  const int slot = slot_max;
  const int schrift = 10 * slot;       // init_schr_art at most
  const int normal = 7 * slot;         // normal_schrift at most
  const int zellen = qub_txtstr_lgth * (1 + slot) + qub_txtstr_lgth;  // marks, padding
  const int rahmen = 2 * (5 * slot + 1 + schrift) + qub_txtstr_lgth + 1;
  const int label = 4 + schrift + zellen + rahmen + normal;
  const int feed_alt = std::max({feed_bytes(abst_qub1), feed_bytes(qub_abstzl),
                             feed_bytes(abst_qub2 + (qub_abstzl + qub_anz_ver_mm) * 3)});
  // On a sheet a feed goes at most to the farthest row a sheet of the job has.
  int bogen_feed = 0;
  if (lauf.blatt != nullptr) {
    const int reihen = std::max<int>(anz_senk_qub_bhn, static_cast<int>(lauf.blatt->reihen_y.size()));
    const double weit = std::max(lauf.blatt->papier_h, bogen_reihe_y(*lauf.blatt, reihen - 1)) + lauf.rand +
                        std::fabs(lauf.dy) + 1;
    bogen_feed = feed_bytes(static_cast<int>(std::min(weit, 100000.0)));
  }
  const int feed = std::max(feed_alt, bogen_feed);
  // The end of a row, the next row's line starts and the job's end (margins, FF).
  const int rest = normal + 8 + (qub_str_zeile_max + 1) + feed + 3 * (6 * 6 + 2) + 8;
  return label + rest;
}

namespace {
int platz_fuer(int extra);
}

int platz_pruefen() { return platz_fuer(0); }

namespace {
int platz_fuer(int extra) {
  const int geschrieben = static_cast<int>(spool_ptr1 - spool_ptr) + extra;
  // Deliberate: the reserve is the most the engine can append before the next check
  // (font switches, marks, frames, line ends and feeds included), not one row of
  // text, so that the buffer never overflows; the bytes sent stay the same.
  if (geschrieben + platz_reserve() > spoolbyte_max) {
    if (senke_fn != nullptr) return an_senke() ? 1 : 0;
    wr_char(mldg_zl, 1, block, color15, 20);
    spool_uebergabe();
    spool_warten();
    // The tick task has said "Druck abgebrochen" when it left bytes of this block.
    abbruch_gesagt = SP_BYTES != 0;
    if (!drucker_brauchbar(drck_status())) return 0;
    spool_ptr1 = spool_ptr;
  }
  return 1;
}
}  // namespace

void etikett_reihen(int64_t* erste, int64_t* abstand) {
  // A feed of n printer units is n * 10800 / 180 (or / 216) of the hint's units; a text
  // line is the printer's own line feed after its reset, 1/6 inch.
  const int64_t einheit = PRN_ZEILEN_EINHEIT / static_cast<int64_t>(feed_einheit());
  const int start_mm = qub_bahn_nr == 1 ? abst_qub1 : abst_qub2 + (qub_abstzl + qub_anz_ver_mm) * (qub_bahn_nr - 2);
  *erste = std::max(0, feed_zahl(start_mm)) * einheit;
  *abstand = static_cast<int64_t>(qub_str_zeile_max + 1) * (PRN_ZEILEN_EINHEIT / 6) +
             std::max(0, feed_zahl(qub_abstzl)) * einheit;
}

void job_anfang() {
  // The preview printer lays continuous paper out in pages of whole label rows.
  int64_t erste = 0, abstand = 0;
  etikett_reihen(&erste, &abstand);
  plat_printer_label_rows(erste, abstand);
  bogen_lauf_setzen();
  // The preview prints on the sheet's paper (and on the configured one without a sheet).
  if (lauf.blatt != nullptr)
    plat_printer_sheet(std::llround(lauf.blatt->papier_b * PRN_ZEILEN_EINHEIT / 25.4),
                       std::llround(lauf.blatt->papier_h * PRN_ZEILEN_EINHEIT / 25.4));
  else
    plat_printer_sheet(0, 0);
  spool_ptr1 = spool_ptr;
  abbruch_gesagt = false;
  druck_reset();
  normal_schrift();
  // Deliberate: on a sheet the left margin stands at the paper's edge, so that a
  // label column nearer to it than one column (2.1 mm) keeps its place.
  setze_rand(lauf.blatt != nullptr ? 0 : 1, 160);
  grfk_zsatz();
  setze_slaenge(72);
  qub_vert_nr = qub_bahn_nr;
  bahn_vorschub();
}

void setze_druck_senke(druck_senke senke, void* ctx) {
  senke_fn = senke;
  senke_ctx = ctx;
}

bool druck_senke_aktiv() { return senke_fn != nullptr; }
bool druck_an_senke() { return senke_fn != nullptr && an_senke(); }

void job_ende() {
  if (senke_fn != nullptr) {
    (void)an_senke();
    return;
  }
  const int st = drck_status();
  if (!drucker_brauchbar(st)) {
    if (!abbruch_gesagt) druck_abbruch_melden(st);
    spool_ptr1 = spool_ptr;
    return;
  }
  spool_uebergabe_ende();
}

void naechste_bahn() {
  ++qub_vert_nr;
  if (lauf.blatt != nullptr) {
    if (anz_senk_qub_bhn > 0 && qub_vert_nr > anz_senk_qub_bhn) {
      // Deliberate: the full sheet goes out, the next one is begun only by a row
      // printed on it, so that a job that fills its last sheet feeds no empty one.
      put(k_ff);
      lauf.kopf = 0;
      qub_vert_nr = qub_folge_bahn > 0 ? qub_folge_bahn : qub_bahn_nr;
      lauf.neuer_bogen = true;
    } else {
      bogen_zur_reihe(qub_vert_nr - 1);
    }
    return;
  }
  if (anz_senk_qub_bhn > 0 && qub_vert_nr > anz_senk_qub_bhn) {
    put(k_ff);
    qub_vert_nr = qub_folge_bahn > 0 ? qub_folge_bahn : qub_bahn_nr;
    if (qub_folge_bahn > 0) {
      const int16_t b = qub_bahn_nr;
      qub_bahn_nr = qub_folge_bahn;
      bahn_vorschub();
      qub_bahn_nr = b;
    } else {
      bahn_vorschub();
    }
  } else {
    setze_vert_pos(qub_vert_nr);
  }
}

void bogen_reihe_anfang() {
  if (lauf.blatt == nullptr || !lauf.neuer_bogen) return;
  lauf.neuer_bogen = false;
  bogen_zur_reihe(qub_vert_nr - 1);
}

void bogen_ende() {
  if (lauf.blatt != nullptr) {
    if (!lauf.neuer_bogen) put(k_ff);
    lauf.neuer_bogen = false;
    return;
  }
  if (anz_senk_qub_bhn > 0 && qub_vert_nr <= anz_senk_qub_bhn) put(k_ff);
}

void qub_drck::write_spool2() {
  const int w = anz_waag_qub_bhn;
  job_anfang();
  while (anz_qub_wdh >= 1) {
    bogen_reihe_anfang();
    for (int i = 0; i <= qub_str_zeile_max; ++i) {
      put(k_cr);
      if (zeile_leer(i)) {
        // Deliberate: an empty line advances the paper like any other (CR and LF, no
        // font switches); without its LF every copy of a label with empty lines was
        // printed shorter than the label and the next copy overprinted it.
        zeilenvorschub();
        continue;
      }
      for (int b = 1; b <= w; ++b) {
        setze_hor_pos(b);
        lfdnr_setzen();
        if (platz_pruefen() == 0) return;
        schr_auswnr = qub_schr_art_v[i];
        init_schr_art();
        drck_qub_zl(i);
        ++lfd_nr;
      }
      lfd_nr -= w;
      normal_schrift();
      zeilenvorschub();
    }
    put(k_cr);
    put(k_cr);
    lfd_nr += w;
    anz_qub_wdh = static_cast<int16_t>(anz_qub_wdh - w);
    // A row of no labels would never end the job.
    if (w < 1) anz_qub_wdh = 0;
    naechste_bahn();
  }
  bogen_ende();
}

uint8_t* qub_zeilen_puffer() { return zeilen_puffer; }

namespace {
// Whether line i, filled with the address in adr_str1, has placeholders and every one
// of them is empty.
bool zeile_ohne_werte(int i) {
  bool platzhalter = false;
  const int grsp = std::min<int>(qub_grsp_v[i], qub_txtstr_lgth - 1);
  int sp = 0;
  while (sp <= grsp) {
    const uint8_t f = feld(i, sp);
    if (f != 0 && f <= qub_max_feldnr + 1) {
      platzhalter = true;
      const uint8_t* wert = nullptr;
      if (qub_feld_wert(f - 1, &wert) > 0) return false;
      sp += qub_feld_name[f - 1].anzsp;
    } else {
      ++sp;
    }
  }
  return platzhalter;
}
}  // namespace

// ---- Codes on labels ----------------------------------------------------------------

namespace {

// The notes are UTF-8; the message row shows them in code page 437.
void code_melden(const std::string& text) {
  if (code_meldung != nullptr) {
    code_meldung(text.c_str());
    return;
  }
  std::string zeile = code_cp437(text);
  if (zeile.size() > 70) zeile.resize(70);
  pr_message(zeile.c_str());
}

int code_put(uint8_t b) {
  put(b);
  return 1;
}

// Moves the head by n feed units: down with ESC J, up (page printers only) with ESC j.
void code_vorschub(int64_t n) {
  esc_j(n);
  while (n < 0) {
    put(k_escb);
    put('j');
    put(static_cast<uint8_t>(std::min<int64_t>(-n, 255)));
    n += 255;
  }
}

struct CodeEreignis {
  int64_t y;     // 1/10800 inch below the row's first line
  int zeile;     // a text line, or -1
  int code;      // which of the label's codes
  int band;      // its band
  int teil;      // the band's pass
};

}  // namespace

code_meldung_fn code_meldung = nullptr;

// A row with the label's codes: the text lines and the codes' bands are printed in
// the order of their places from the row's first line down, each with its feed from
// where the head stands (the bands are sent without moving the paper, so that a code
// beside the text shares its lines). Each label's code is drawn with the content of
// its own address; a label whose code cannot be drawn prints without it.
int code_reihe(int n, int versatz, const std::function<int(int)>& zeile) {
  const int zeilen = qub_str_zeile_max + 1;
  const int64_t einheit = PRN_ZEILEN_EINHEIT / static_cast<int64_t>(feed_einheit());
  const int64_t zeile_u = zeile_einheiten() * einheit;
  const bool grafik = bitbild_moeglich();
  if (!grafik && !code_lauf.ohne_grafik_gemeldet) {
    code_lauf.ohne_grafik_gemeldet = true;
    code_melden("Drucker kann keine Grafik drucken: Code ausgelassen");
  }
  int dpi_x = 0, dpi_y = 0;
  bitbild_dpi(&dpi_x, &dpi_y);
  double etikett_b = 0, etikett_h = 0;
  code_etikett_masse(&etikett_b, &etikett_h);
  const int max_spalten = bitbild_raster() ? 8 * pl_rasterbytes : pl_spalten;
  const int32_t lfd0 = lfd_nr;

  // Each code of the label: the dots of every label's code, its first dot column from
  // the left margin, and its top below the first line (on a sheet the line stands at
  // the label's inner margin).
  struct CodeTeil {
    const etikett_code* c = nullptr;
    int64_t oben = 0;
    std::vector<punktbild> bilder;
    std::vector<int> spalte;
    int breite = 0, hoehe = 0;
  };
  std::vector<CodeTeil> codes;
  for (const etikett_code* c : {&qub_zusatz.code, &qub_zusatz.code2}) {
    if (!c->da || !grafik) continue;
    CodeTeil t;
    t.c = c;
    const double oben_mm = c->y - (lauf.blatt != nullptr ? lauf.rand : 0.0);
    t.oben = std::llround(oben_mm / 25.4 * PRN_ZEILEN_EINHEIT);
    const int64_t unten = std::llround((oben_mm + c->h) / 25.4 * PRN_ZEILEN_EINHEIT);
    if (std::string grund; !code_pruefen(*c, etikett_b, etikett_h, &grund)) {
      if (!code_lauf.platz_gemeldet) code_melden("Code ausgelassen: " + grund);
      code_lauf.platz_gemeldet = true;
      continue;
    }
    if (t.oben < 0 || unten > zeilen * zeile_u) {
      if (!code_lauf.platz_gemeldet)
        code_melden(t.oben < 0 ? "Code beginnt \xC3\xBC" "ber der ersten Zeile: Code ausgelassen"
                               : "Code reicht unter die letzte Zeile: Code ausgelassen");
      code_lauf.platz_gemeldet = true;
      continue;
    }
    t.bilder.resize(static_cast<size_t>(n));
    t.spalte.assign(t.bilder.size(), 0);
    for (size_t j = 0; j < t.bilder.size(); ++j) {
      lfd_nr = lfd0 + static_cast<int32_t>(j);
      lfdnr_setzen();
      std::memcpy(adr_str1.data(), zeilen_puffer + j * adr_lgth, adr_lgth);
      const int b = static_cast<int>(j) + 1 + versatz;
      const double links = lauf.blatt != nullptr ? bogen_spalte_x(*lauf.blatt, b - 1) + lauf.dx
                                                 : static_cast<double>((b - 1) * (qub_anz_hor_mm + qub_abstsp) + qub_lrand);
      std::string grund;
      if (!code_zeichnen(*c, code_inhalt(*c), dpi_x, dpi_y, &t.bilder[j], &grund)) {
        t.bilder[j] = punktbild{};
        if (grund != code_lauf.letzter_grund) code_melden("Code ausgelassen: " + grund);
        code_lauf.letzter_grund = grund;
        continue;
      }
      t.spalte[j] = static_cast<int>(std::lround((links + c->x) / 25.4 * dpi_x));
      if (t.spalte[j] < 0 || t.spalte[j] + t.bilder[j].breite > max_spalten) {
        if (!code_lauf.platz_gemeldet) code_melden("Code liegt au\xC3\x9F" "erhalb der Grafikbreite: Code ausgelassen");
        code_lauf.platz_gemeldet = true;
        t.bilder[j] = punktbild{};
        continue;
      }
      t.breite = std::max(t.breite, t.spalte[j] + t.bilder[j].breite);
      t.hoehe = std::max(t.hoehe, t.bilder[j].hoehe);
    }
    codes.push_back(std::move(t));
  }
  lfd_nr = lfd0;
  // The text under each label's drawn codes is left blank.
  code_flaechen.assign(static_cast<size_t>(n), {});
  for (const CodeTeil& t : codes)
    for (size_t j = 0; j < t.bilder.size(); ++j)
      if (t.bilder[j].breite > 0) code_flaechen[j].push_back(t.c);
  struct Aufraeumen {
    ~Aufraeumen() { code_flaechen.clear(); }
  } aufraeumen;

  // The order of the row: lines and bands by their places (a line before a band at the
  // same place).
  std::vector<CodeEreignis> folge;
  for (int i = 0; i < zeilen; ++i) folge.push_back({i * zeile_u, i, 0, 0, 0});
  const int teile = drucker_typ == 1 ? 3 : 1;
  const int64_t teil_u = drucker_typ == 1 ? 8 * PRN_ZEILEN_EINHEIT / dpi_y : pl_zeilen * PRN_ZEILEN_EINHEIT / dpi_y;
  for (size_t ci = 0; ci < codes.size(); ++ci) {
    const CodeTeil& t = codes[ci];
    const int baender = t.breite > 0 ? (t.hoehe + pl_zeilen - 1) / pl_zeilen : 0;
    for (int k = 0; k < baender; ++k)
      for (int p = 0; p < teile; ++p)
        folge.push_back({t.oben + (k * teile + p) * teil_u, -1, static_cast<int>(ci), k, p});
  }
  std::stable_sort(folge.begin(), folge.end(), [](const CodeEreignis& a, const CodeEreignis& e) { return a.y < e.y; });

  int64_t kopf = 0;  // where the head stands below the first line, 1/10800 inch
  const auto hin = [&](int64_t y) {
    int64_t u = (y - kopf) >= 0 ? ((y - kopf) + einheit / 2) / einheit : -((kopf - y) + einheit / 2) / einheit;
    // Only a page printer goes back up (after its raster rows); a dot-matrix head
    // stands at most half a unit below a later place.
    if (!bitbild_raster()) u = std::max<int64_t>(u, 0);
    code_vorschub(u);
    kopf += u * einheit;
  };
  int geladen_code = -1, geladen_band = -1;  // the band in the buffer
  for (const CodeEreignis& e : folge) {
    hin(e.y);
    if (e.zeile >= 0) {
      put(k_cr);
      if (zeile(e.zeile) == 0) return 0;
      put(k_cr);
      lfd_nr -= n;
      continue;
    }
    if (e.code != geladen_code || e.band != geladen_band) {
      // The band of the code on every label (again when the passes of two codes'
      // bands alternate).
      geladen_code = e.code, geladen_band = e.band;
      const CodeTeil& t = codes[static_cast<size_t>(e.code)];
      if (bitbild_breite(t.breite) == 0) return 0;
      pl.fill(0);
      for (size_t j = 0; j < t.bilder.size(); ++j) {
        const punktbild& bb = t.bilder[j];
        for (int r = 0; r < pl_zeilen; ++r) {
          const int y = e.band * pl_zeilen + r;
          if (y >= bb.hoehe) break;
          for (int x = 0; x < bb.breite; ++x)
            if (bb.schwarz(x, y)) bitbild_punkt(t.spalte[j] + x, r);
        }
      }
    }
    const int bytes = pl_zeilen * (prn_linecnt + 1 + hpbytes) + 3 * (maxx + 1) + 40;
    if (platz_fuer(bytes) == 0) return 0;
    bitbild_ausgabe_setzen(code_put);
    const int ok = prn_slot_senden(slot_grfk_dpi, 12) && prn_slot_senden(slot_grfk_links, 6) && bitbild_teil(e.teil);
    bitbild_ausgabe_setzen(nullptr);
    if (!ok) return 0;
    // A page printer moves on by its raster rows; a dot-matrix head stays.
    if (bitbild_raster()) kopf += pl_zeilen * (PRN_ZEILEN_EINHEIT / dpi_y);
    put(k_cr);
  }
  hin(zeilen * zeile_u);
  if (lauf.blatt != nullptr) lauf.kopf += zeilen * zeile_einheiten();
  lfd_nr += n;
  put(k_cr);
  return 1;
}

int wr_qub_spool() {
  const int versatz = qub_erste_spalte - 1;
  qub_erste_spalte = 1;
  if (anz_qub == 0) return 1;
  bogen_reihe_anfang();
  const int n = std::min<int>(anz_qub, qub_zeile_max);
  const int L = qub_str_zeile_max + 1;
  // With lines left out, label j prints its kept lines one after the other.
  static int8_t quelle[qub_zeile_max][qub_max_zln];
  const bool weglassen = qub_zusatz.leerzeilen_weg;
  if (weglassen) {
    for (int j = 0; j < n; ++j) {
      std::memcpy(adr_str1.data(), zeilen_puffer + j * adr_lgth, adr_lgth);
      int k = 0;
      for (int i = 0; i < L && i < qub_max_zln; ++i)
        if (!zeile_ohne_werte(i)) quelle[j][k++] = static_cast<int8_t>(i);
      for (; k < qub_max_zln; ++k) quelle[j][k] = -1;
    }
  }
  // Line i of every label of the row, from the row's left edge; 0 when the printer
  // failed during a hand-over.
  const auto zeile = [&](int i) {
    for (int j = 0; j < n; ++j) {
      const int zl = weglassen ? (i < qub_max_zln ? quelle[j][i] : -1) : i;
      if (zl < 0) {
        ++lfd_nr;
        continue;
      }
      setze_hor_pos(j + 1 + versatz);
      lfdnr_setzen();
      if (platz_pruefen() == 0) return 0;
      std::memcpy(adr_str1.data(), zeilen_puffer + j * adr_lgth, adr_lgth);
      schr_auswnr = qub_schr_art_v[zl];
      init_schr_art();
      code_etikett = j;
      code_zeile = i;
      drck_qubadr_zl(zl);
      code_etikett = -1;
      normal_schrift();
      ++lfd_nr;
    }
    return 1;
  };
  if (qub_zusatz.code.da || qub_zusatz.code2.da) return code_reihe(n, versatz, zeile);
  for (int i = 0; i <= qub_str_zeile_max; ++i) {
    put(k_cr);
    if (zeile(i) == 0) return 0;
    zeilenvorschub();
    put(k_cr);
    lfd_nr -= n;
  }
  lfd_nr += n;
  put(k_cr);
  return 1;
}

// ---- Dialogs ----------------------------------------------------------------------

void wr_qub_zahlen() {
  zahl_zeigen(7, 42, anz_waag_qub_bhn);
  zahl_zeigen(8, 42, anz_senk_qub_bhn);
  zahl_zeigen(9, 36, qub_lrand);
  zahl_zeigen(10, 36, qub_abstzl);
  zahl_zeigen(11, 36, qub_abstsp);
  zahl_zeigen(12, 36, abst_qub1);
  zahl_zeigen(13, 36, abst_qub2);
}

void qub_bahn_boxen(int nr) {
  for (int b = 1; b <= 5; ++b) {
    const int farbe = b == nr ? color15 : color0;
    const int zl = box_zl[b - 1];
    wr_str(zl, 59, 79, farbe, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    wr_str(zl + 1, 59, 79, farbe, "\xB3       \xB3");
    wr_str(zl + 2, 59, 79, farbe, "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  }
}

int qub_bahn_ausw() {
  write_button8(464, 319, "Up", 1);
  write_button8(504, 319, "Down", 1);
  int taste = 0;
  for (;;) {
    qub_bahn_boxen(qub_bahn_nr);
    int code = 0;
    const int r = InChar(&code);
    if (r != 0) continue;
    if (code == k_up) {
      if (qub_bahn_nr > 1) --qub_bahn_nr;
    } else if (code == k_down) {
      if (qub_bahn_nr < 5) ++qub_bahn_nr;
    } else if (code == k_alt_r) {
      qub_rand_ausw();
      wr_qub_zahlen();
    } else if (code == k_alt_n) {
      init_lfdnr();
    } else if (code == k_shift_tab || code == k_esc || code == k_f3) {
      taste = code;
      break;
    }
  }
  wr_char(19, 57, block, color3, 13);
  return taste;
}

void init_lfdnr() {
  save_scr();
  wr_char(mldg_zl, 0, block, color15, 80);
  wr_str(mldg_zl, 0, 79, color0, " Anfangswert <laufende Nummer>:                             Ende ");
  write_button8(424, 479, "Esc", 1);
  char buf[6] = {};
  constexpr char tkey[] = {k_enter, k_esc, 0};
  (void)string_inp(mldg_zl, 32, buf, 5, 2, tkey, color15);
  const long n = std::atol(buf);
  lfd_nr = (n < 0 || n > 99999) ? 1 : static_cast<int32_t>(n);
  load_scr();
}

void drck_qub_inh(int anz_w) {
  if (check_drucker() == k_esc) return;
  if (SPOOL_ST == 1) {
    pr_message("Drucker ist besch\x84" "ftigt");
    return;
  }
  if (l_bschr_strzl() == -1) {
    pr_message("Keine Daten zum Drucken");
    return;
  }
  VWOPEN(druck_fenster().inh.nr, druck_fenster().inh.wtxt);
  write_button8(96, 239, "Alt-R", 1);
  write_button8(96, 272, "Alt-N", 1);
  write_button8(96, 287, "Tab", 1);
  write_button8(136, 303, "Tab_back", 1);
  write_button8(184, 335, "F3", 1);
  wr_qub_zahlen();
  qub_bahn_nr = 1;
  qub_bahn_boxen(1);

  char anz[3] = {};
  std::snprintf(anz, sizeof anz, "%d", std::clamp(anz_w, 0, 99));
  constexpr char tkey[] = {k_esc, k_tab, k_shift_tab, k_f3, k_alt_r, k_alt_n, 0};
  int taste = 0;
  for (;;) {
    wr_char(5, 23, block, color15, 2);
    const int k = string_inp(5, 23, anz, 2, 2, tkey, color15);
    if (k == k_alt_r) {
      qub_rand_ausw();
      wr_qub_zahlen();
      continue;
    }
    if (k == k_alt_n) {
      init_lfdnr();
      continue;
    }
    if (k == k_esc) {
      taste = k;
      break;
    }
    if (anz[0] == 0) {
      pr_message("Nummer eingeben!");
      continue;
    }
    if (k == k_shift_tab) continue;
    if (k == k_tab) {
      const int s = qub_bahn_ausw();
      if (s == k_shift_tab) continue;
      taste = s;
      break;
    }
    taste = k;
    break;
  }
  if (taste == k_esc) {
    VWCLOSE(druck_fenster().inh.nr);
    return;
  }
  anz_qub_wdh = static_cast<int16_t>(std::atoi(anz));
  VWCLOSE(druck_fenster().inh.nr);
  datum_in_v();
  wr_str(mldg_zl, 1, 79, color0, "Moment bitte...");
  qub_drck::write_spool2();
  wr_char(mldg_zl, 1, block, color15, 20);
  job_ende();
}

void drck_qub_inh_editor() { drck_qub_inh(1); }
