// Letter printing and mail merge.
#include "letters/brief_druck.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "addresses/adr_file.h"
#include "addresses/adr_sperre.h"
#include "addresses/search.h"
#include "letters/brief.h"
#include "letters/brief_konfig.h"
#include "platform/keys.h"
#include "printing/adressdruck.h"
#include "printing/control.h"
#include "printing/driver.h"
#include "printing/engine.h"
#include "printing/spool.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/windows.h"

int16_t dina4_s_laenge = 72;
int16_t brf_anz_adr = 0;
int16_t l_bschr_brfzl[2] = {-1, -1};
int16_t brf_attr_flags[12] = {};
int16_t drck3_flag = 1;

namespace {

constexpr unsigned char block = 219;
constexpr uint8_t k_cr = 13, k_lf = 10, k_ff = 12;

constexpr const char* txt_beschaeftigt = "Drucker ist besch\x84" "ftigt";
constexpr const char* txt_keine_daten = "Keine Daten zum Drucken";
constexpr const char* txt_moment = "Moment bitte ...";
constexpr const char* txt_unvollstaendig = "Adressendatei unvollst\x84ndig: weniger Adressen als angegeben";
constexpr const char* txt_f5_f6 = "     =Seite 1+(2)        =Zuerst Seite 1, dann Seite 2          ";
constexpr const char* txt_seite1_fertig = "Wenn alle Daten der 1. Seite ausgedruckt sind, dann Taste dr\x81" "cken";
constexpr const char* txt_seite2 = "Jetzt 2. Seite drucken ? <J>";
constexpr const char* txt_endlos = "ENDLOSPAPIER       ";
constexpr const char* txt_einzel = "DIN A4 -EINZELBLATT";

// The switch-on and switch-off emitters of each mark, in the order of brf_marken
// (Elite on is 12 characters per inch, off 10).
struct attr_emitter {
  void (*ein)();
  void (*aus)();
};
constexpr attr_emitter attr_tab[brf_anz_marken] = {
    {doppel_ein, doppel_aus}, {nlq_ein, nlq_aus},       {fett_ein, fett_aus},
    {umriss_ein, umriss_aus}, {ustr_ein, ustr_aus},     {hoch_ein, hoch_aus},
    {tief_ein, tief_aus},     {breit_ein, breit_aus},   {dhoch_ein, dhoch_aus},
    {zchn12_zoll, zchn10_zoll}, {mikro_ein, mikro_aus}, {schmal_ein, schmal_aus},
};
constexpr int attr_fett = 2, attr_ustr = 4;  // indices of bold and underline
static_assert(sizeof attr_tab / sizeof attr_tab[0] == 12);

// The most bytes one line can append, found at the job's start: 76 cells of a mark's
// sequence and its blank, the line end, the page start and end, and the off sequences
// of a copy's end.
int zeilen_reserve = 576;

void put(uint8_t b) {
  if (spool_ptr1 >= spool_ptr && spool_ptr1 < spool_ptr + spool_pgraph * 16u) *spool_ptr1++ = b;
}

// Bytes an emitter appends, measured at the write position and taken back.
int laenge_von(void (*emitter)()) {
  uint8_t* vorher = spool_ptr1;
  emitter();
  const int n = static_cast<int>(spool_ptr1 - vorher);
  spool_ptr1 = vorher;
  return n;
}

int reserve_berechnen() {
  int laengste = 0;
  for (const attr_emitter& a : attr_tab) laengste = std::max({laengste, laenge_von(a.ein), laenge_von(a.aus)});
  return brf_txtstr_lgth * (1 + laengste) + 2 + 2 + 1 + brf_anz_marken * laengste;
}

// The flush rule, checked before every page and every line: a nearly full buffer goes
// to the sink or to the spooler; 0 when the printer is not usable afterwards.
bool platz() {
  const int geschrieben = static_cast<int>(spool_ptr1 - spool_ptr);
  // Deliberate: the reserve is the real maximum a line can need (every cell a mark
  // with the driver's longest sequence, line and page ends, the off sequences of a
  // copy's end), checked before every page as well; the bytes sent stay the same.
  if (spoolbyte_max >= geschrieben + zeilen_reserve) return true;
  if (druck_senke_aktiv()) return druck_an_senke();
  wr_char(mldg_zl, 1, block, color15, 20);
  spool_uebergabe();
  spool_warten();
  if (!drucker_brauchbar(drck_status())) return false;
  spool_ptr1 = spool_ptr;
  return true;
}

// The start of one address's copy: all attributes off.
void kopie_anfang() { std::fill(std::begin(brf_attr_flags), std::end(brf_attr_flags), int16_t{0}); }

// The end of a copy's last page, before its form feed: attributes still on are switched
// off with their off sequences (no blank).
void kopie_ende() {
  // Deliberate: a copy ends with every attribute off, so that an odd number of marks
  // (a typing slip) never carries into the next address's letter or the next job.
  for (int i = 0; i < brf_anz_marken; ++i)
    if (brf_attr_flags[i]) {
      attr_tab[i].aus();
      brf_attr_flags[i] = 0;
    }
}

// The attribute states page 1's marks leave (page 2 of F6's second pass continues
// with them).
void zustand_nach_seite1() {
  kopie_anfang();
  for (int l = 0; l <= l_bschr_brfzl[0]; ++l)
    for (int c = 0; c < brf_txtstr_lgth; ++c) {
      const int m = brf_marke_nr(brf_zelle(l, c));
      if (m >= 0) brf_attr_flags[m] ^= 1;
    }
}

// The printer takes up the attribute states page 1 left on (page 2 of F6's second pass,
// printed in a job of its own): their on sequences, without the blank.
void zustand_einschalten() {
  // Deliberate: the second pass switches on what page 1 leaves on, so page 2 prints
  // as it does with F5 (page 1 and 2 in turn) instead of starting plain while the
  // states say on.
  for (int i = 0; i < brf_anz_marken; ++i)
    if (brf_attr_flags[i]) attr_tab[i].ein();
}

// One page p (0 or 1) of the current address: CR LF, the states page 1 left on when
// fortsetzen, its lines each with LF CR, then the copy's end when letzte, and FF.
// 0 when the job was abandoned.
bool seite(int p, int flag, bool letzte, bool fortsetzen = false) {
  if (!platz()) return false;
  put(k_cr);
  put(k_lf);
  if (fortsetzen) zustand_einschalten();
  for (int l = brf_ostrzl_v[static_cast<size_t>(p)]; l <= l_bschr_brfzl[p]; ++l) {
    if (!platz()) return false;
    brf_drck::write_zeile(l, flag);
    put(k_lf);
    put(k_cr);
  }
  if (letzte) kopie_ende();
  put(k_ff);
  return true;
}

// Which page(s) a job prints: 0 both, 1 only page 1, 2 only page 2.
int job(int flag, int seiten) {
  brf_seiten_umfang();
  if (seiten == 2 && l_bschr_brfzl[1] < 0) {  // nothing at all without a page 2
    spool_ptr1 = spool_ptr;
    return 1;
  }
  brf_drck::anf_daten();
  int n = 1;
  if (flag == brf_auswahl || flag == brf_filter) n = act_gr_eintrnr;
  if (flag == brf_markiert || flag == brf_gesucht) n = brf_anz_adr;
  n = std::clamp(n, 0, static_cast<int>(gr_eintrnr));
  int r = 1, i = 1;
  for (int k = 0; k < n; ++k) {
    // Deliberate: kind 5 takes its numbers from the list only when the list holds the
    // sorted order (as kind 2 does); otherwise it goes through the file in order.
    const bool aus_liste = flag == brf_markiert || flag == brf_gesucht ||
                           ((flag == brf_auswahl || flag == brf_filter) && drck_sort_flag == 1);
    if (aus_liste) r = s_eintrnr_v[i++];
    bool drucken = true;
    if (flag != brf_allein) {
      // Deliberate: the record is blanked before it is loaded, and one that does not
      // load is skipped instead of printing the previous address again.
      adr_str1.fill(' ');
      drucken = load_eintr(r) == 1;
      if (drucken && flag == brf_auswahl) drucken = check_dsatz() == 1;
      if (drucken && flag == brf_filter) drucken = check_filter() == 1;
    }
    if (drucken) {
      if (seiten == 0) {
        kopie_anfang();
        const bool s1 = l_bschr_brfzl[0] >= 0, s2 = l_bschr_brfzl[1] >= 0;
        if (s1 && !seite(0, flag, !s2)) return 0;
        if (s2 && !seite(1, flag, true)) return 0;
      } else if (seiten == 1) {
        kopie_anfang();
        if (!seite(0, flag, true)) return 0;
      } else {
        zustand_nach_seite1();
        if (!seite(1, flag, true, true)) return 0;
      }
    }
    ++r;
  }
  if (druck_senke_aktiv() && !druck_an_senke()) return 0;
  return 1;
}

}  // namespace

void brf_seiten_umfang() {
  l_bschr_brfzl[0] = static_cast<int16_t>(brf_letzte_zeile(brf_ostrzl_v[0], brf_ustrzl_v[0]));
  l_bschr_brfzl[1] = static_cast<int16_t>(brf_letzte_zeile(brf_ostrzl_v[1], brf_ustrzl_v[1]));
}

// Deliberate: the paper lengths are the driver's, and 72 / 66 lines where the driver
// leaves them unset (1000) or outside 1-127, so the page-length command never gets 0
// or a runaway value.
int16_t brf_laenge_endl() { return laenge_endl >= 1 && laenge_endl <= 127 ? laenge_endl : int16_t{72}; }
int16_t brf_laenge_einzel() { return laenge_einzel >= 1 && laenge_einzel <= 127 ? laenge_einzel : int16_t{66}; }

namespace brf_drck {

void anf_daten() {
  spool_ptr1 = spool_ptr;
  zeilen_reserve = reserve_berechnen();
  zchn10_zoll();
  setze_rand(1, 130);
  setze_slaenge(dina4_s_laenge);
  grfk_zsatz();
  ustr_aus();
  brf_attr_flags[attr_ustr] = 0;
  fett_aus();
  brf_attr_flags[attr_fett] = 0;
}

void on_out(uint8_t b) {
  const int m = brf_marke_nr(b);
  if (m < 0) {
    put(' ');
    return;
  }
  if (brf_attr_flags[m] == 0) {
    put(' ');
    attr_tab[m].ein();
    brf_attr_flags[m] = 1;
  } else {
    attr_tab[m].aus();
    put(' ');
    brf_attr_flags[m] = 0;
  }
}

void write_zeile(int l, int flag) {
  int letzte = -1;
  for (int c = brf_spalte_max; c >= 0; --c)
    if (brf_zelle(l, c) != ' ') {
      letzte = c;
      break;
    }
  for (int c = 0; c <= letzte; ++c) {
    const uint8_t b = brf_zelle(l, c);
    const uint8_t fm = brf_marke_zelle(l, c);
    if (b == '<' && fm != 0 && flag != brf_allein && fm <= brf_max_feldnr + 1) {
      const adr_feld& f = adr_felder[brf_felder[static_cast<size_t>(fm - 1)].feldnr];
      const uint8_t* wert = adr_str1.data() + f.offset;
      int n = f.anzsp;
      while (n > 0 && wert[n - 1] == ' ') --n;
      for (int k = 0; k < n; ++k) put(wert[k]);
      c += brf_feld_breite(fm - 1) - 1;
    } else if (b > 29) {
      put(b);
    } else {
      on_out(b);
    }
  }
}

int write_spool1(int flag) { return job(flag, 0); }
int write_spool2(int flag) { return job(flag, 1); }
int write_spool3(int flag) { return job(flag, 2); }

}  // namespace brf_drck

namespace {

constexpr int papier_zl = 6, papier_label_sp = 12, papier_sp = 20;  // cells of the paper field
constexpr const char* papier_label = "Papier:";
constexpr int papier_label_lgth = 7;
// The keys that end the paper field: up, down, Esc, F3, Alt-S.
constexpr int drck_tkey[] = {k_up, k_down, k_esc, k_f3, k_alt_s};

void papier_zeigen() {
  wr_char(papier_zl, papier_sp, block, color3, 20);
  wr_str(papier_zl, papier_sp, 79, color0, drck3_flag ? txt_endlos : txt_einzel);
}

void label_zeigen(int grund) {
  wr_char(papier_zl, papier_label_sp, block, grund, papier_label_lgth);
  wr_str(papier_zl, papier_label_sp, 79, color0, papier_label);
}

// The paper field: Enter toggles the paper, a key of drck_tkey is returned.
int ausw_papier() {
  for (;;) {
    int c = 0;
    if (InChar(&c) == 1) continue;
    if (c == k_enter) {
      drck3_flag = drck3_flag ? 0 : 1;
      // Deliberate: the toggle uses the driver's page lengths (see brf_laenge_endl).
      dina4_s_laenge = drck3_flag ? brf_laenge_endl() : brf_laenge_einzel();
      papier_zeigen();
      continue;
    }
    for (int t : drck_tkey)
      if (c == t) return c;
  }
}

// The field dialog over the one paper entry: Esc or F3 end it.
int drck_ausw() {
  label_zeigen(color15);
  for (;;) {
    const int t = ausw_papier();
    if (t == k_esc || t == k_f3) return t;
    if (t == k_up || t == k_down) {
      label_zeigen(color3);
      label_zeigen(color15);  // the only entry is the next and the previous one
      continue;
    }
    trill();
  }
}

void mldg_zeile(int sp, int n) { wr_char(mldg_zl, sp, block, color15, n); }

void moment() { wr_str(mldg_zl, 1, 79, color0, txt_moment); }

// A job ended early because the printer failed at a hand-over: said once, unless the
// spooler has already said it (it then left bytes unsent).
void abbruch_melden() {
  // Deliberate: an abandoned job is reported instead of ending silently.
  if (SP_BYTES == 0) druck_abbruch_melden(drck_status());
}

}  // namespace

void drck_dina4_brf(int flag) {
  // Deliberate: an address file that holds fewer records than its header counts (cut
  // off by a copy or a full disk) is refused before anything is printed, as
  // korvant-briefe refuses it, instead of printing letters to empty addresses.
  if (flag != brf_allein && adr_datei_vollstaendig() != 1) {
    pr_message(txt_unvollstaendig);
    return;
  }
  if (flag != brf_auswahl) {
    dina4_s_laenge = brf_laenge_endl();
    drck3_flag = 1;
  } else {
    adressen_auswahl();
    VWOPEN(brief_fenster().papier.nr, brief_fenster().papier.wtxt);
    write_button8(168, 143, "CR", 1);
    write_button8(176, 175, "F3", 1);
    dina4_s_laenge = drck3_flag ? brf_laenge_endl() : brf_laenge_einzel();
    papier_zeigen();
    const int t = drck_ausw();
    VWCLOSE(brief_fenster().papier.nr);
    if (t == k_esc) return;
  }
  if (check_drucker() == k_esc) return;
  if (SPOOL_ST == 1) {
    pr_message(txt_beschaeftigt);
    return;
  }
  brf_seiten_umfang();
  if (l_bschr_brfzl[0] < 0 && l_bschr_brfzl[1] < 0) {
    pr_message(txt_keine_daten);
    return;
  }
  // The addresses of a mail merge are read under the address file's shared lock, so
  // no program changes them half-way through the letters.
  std::optional<SperreHalter> sperre;
  if (flag != brf_allein && dbank_flag == 1) {
    sperre.emplace(grfkname, sperre_lesen);
    if (!sperre->ok()) {
      pr_message(sperre_text());
      return;
    }
  }
  int ok = 1;
  if (flag == brf_allein) {
    moment();
    ok = brf_drck::write_spool1(flag);
  } else {
    wr_str(mldg_zl, 1, 79, color0, txt_f5_f6);
    write_button8(8, 479, "F5", 1);
    write_button8(160, 479, "F6", 1);
    int c = 0;
    for (;;)
      if (InChar(&c) == 0 && (c == k_f5 || c == k_f6)) break;
    mldg_zeile(1, 79);
    moment();
    if (c == k_f5) {
      ok = brf_drck::write_spool1(flag);
    } else {
      ok = brf_drck::write_spool2(flag);
      if (ok) {
        spool_uebergabe_ende();
        spool_warten();
        // Deliberate: first pages the printer did not take (the spooler gave up, or
        // the printer is not usable now) end the whole print instead of asking for
        // the second pages.
        if (SP_BYTES != 0 || !drucker_brauchbar(drck_status())) ok = 0;
      }
      if (ok) {
        mldg_zeile(0, 80);
        wr_str(mldg_zl, 1, 79, color0, txt_seite1_fertig);
        int t = 0;
        (void)InChar(&t);
        mldg_zeile(0, 80);
        wr_str(mldg_zl, 1, 79, color0, txt_seite2);
        for (;;)
          if (InChar(&t) == 1 && (t == 'j' || t == 'J')) break;
        mldg_zeile(0, 80);
        moment();
        ok = brf_drck::write_spool3(flag);
      }
    }
  }
  mldg_zeile(1, 79);
  if (!ok) {
    // Deliberate: a pass abandoned at a hand-over ends the whole print (F6 does not go
    // on to the second pages).
    abbruch_melden();
    return;
  }
  const int st = drck_status();
  if (drucker_brauchbar(st)) {
    spool_uebergabe_ende();
    return;
  }
  // The rest of the job was never handed over (the tick task has not seen it).
  druck_abbruch_melden(st);
  spool_ptr1 = spool_ptr;
}
