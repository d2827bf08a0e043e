// Printing labels with addresses: the selection of the entry "drucken", its test, the
// jobs over the file, over lists and through the filter, and their dialogs.
#include "printing/adressdruck.h"

#include <algorithm>

#include <cstring>
#include <optional>

#include "addresses/adr_file.h"
#include "addresses/adr_sperre.h"
#include "addresses/index_files.h"
#include "addresses/search.h"
#include "labels/qub_direkt.h"
#include "labels/qub_disk.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "printing/control.h"
#include "printing/druck_konfig.h"
#include "printing/engine.h"
#include "printing/spool.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/windows.h"

char ausw_key = 'A';
char adressdruck::code = ' ';
char plz_v[9] = {};
char wohnort_v[21] = {};
int16_t drck_sort_flag = 0;

using adressdruck::code;

namespace {

constexpr unsigned char block = 219;
constexpr uint8_t k_cr = 13;

// Waits one second of program time.
void eine_sekunde() { plat_pause(1000); }

// Whether text (NUL-terminated) occurs in the field of n bytes of the current record.
bool kommt_vor(const char* text, int feld) {
  // The search is bounded by the field width anzsp and not by a terminator. In a field of 8, a
  // text of 3 is tried at offsets 0 to 5; a text longer than the field is not found, and an empty
  // one is found everywhere.
  const size_t lt = std::strlen(text);
  const adr_feld& f = adr_felder[feld];
  const char* p = reinterpret_cast<const char*>(adr_str1.data()) + f.offset;
  if (lt == 0) return true;
  for (size_t i = 0; i + lt <= static_cast<size_t>(f.anzsp); ++i)
    if (std::memcmp(p + i, text, lt) == 0) return true;
  return false;
}

// Adds the current record to the row buffer.
void in_zeile() {
  // anz_qub is both the number of records in the row and the slot for the next one. zeilen_bauen
  // sets it back to 0 after each row.
  std::memcpy(qub_zeilen_puffer() + anz_qub * adr_lgth, adr_str1.data(), adr_lgth);
  ++anz_qub;
}

// The limits keep the row within qub_zeile_max and at least one label wide. With a width of 0, a
// row holding records would never count as full.
int zeilen_breite() {
  int w = anz_waag_qub_bhn;
  if (w < 1) w = 1;
  if (w > qub_zeile_max) w = qub_zeile_max;
  return w;
}

// The row building over positions 1..n; nimm(i) loads the record of position i and
// returns whether it goes into the row. 0 when a hand-over failed.
template <class F>
int zeilen_bauen(int n, F nimm) {
  const int w = zeilen_breite();
  // On a partly used sheet the first row begins further right.
  int platz = std::max(1, w - (qub_erste_spalte - 1));
  anz_qub = 0;
  for (int i = 1; i <= n; ++i) {
    if (nimm(i)) in_zeile();
    // A full row, or the records are exhausted: the row as it stands (an empty row
    // prints nothing but still moves the paper on).
    if (anz_qub == platz || i == n) {
      platz = w;
      if (wr_qub_spool() == 0) return 0;
      naechste_bahn();
      anz_qub = 0;
    }
  }
  return 1;
}

bool pruef_anfang() {
  // check_drucker keeps asking until the printer is ready or Esc is pressed, so the two tests
  // after it see a ready printer.
  if (check_drucker() == k_esc) return false;
  if (SPOOL_ST == 1) {
    pr_message("Drucker ist besch\x84" "ftigt");
    return false;
  }
  if (l_bschr_strzl() == -1) {
    pr_message("Keine Daten zum Drucken");
    return false;
  }
  return true;
}

// Record r into the blank record buffer; false when the file does not hold it.
bool einlesen(int r) {
  // Deliberate: a record that does not load is skipped instead of printing the label
  // of the previous address again.
  adr_str1.fill(' ');
  return load_eintr(r) == 1;
}

void drucken_und_uebergeben(void (*job)(int), int d_anz) {
  // The addresses are read under the address file's shared lock, so no program
  // changes them half-way through the job.
  std::optional<SperreHalter> sperre;
  if (dbank_flag == 1) {
    sperre.emplace(grfkname, sperre_lesen);
    if (!sperre->ok()) {
      pr_message(sperre_text());
      return;
    }
  }
  datum_in_v();
  wr_str(mldg_zl, 1, 79, color0, "Moment bitte...");
  job(d_anz);
  wr_char(mldg_zl, 1, block, color15, 20);
  job_ende();
}

}  // namespace

// Looks at the record in adr_str1, so load_eintr must come first. B and C compare a single byte,
// the first of the field, with code, which adressen_auswahl stores in upper case for letters.
// Option A falls to the default and takes every record.
int check_dsatz() {
  const char* rec = reinterpret_cast<const char*>(adr_str1.data());
  switch (ausw_key) {
    case 'B': case 'b': return rec[adr_felder[feld_name].offset] == code ? 1 : 0;
    case 'C': case 'c': return rec[adr_felder[feld_plz1].offset] == code ? 1 : 0;
    case 'D': case 'd': return kommt_vor(plz_v, feld_plz1) ? 0 : 1;
    case 'E': case 'e': return kommt_vor(wohnort_v, feld_wohnort1) ? 0 : 1;
    default: return 1;
  }
}

void write_spool1() {
  job_anfang();
  const int n = act_gr_eintrnr;
  const int ok = zeilen_bauen(n, [](int i) {
    const int r = drck_sort_flag == 1 ? s_eintrnr_v[i] : i;
    return einlesen(r) && check_dsatz() == 1;
  });
  if (ok == 0) return;
  setze_rand(qub_lrand + 1, 160);
  *spool_ptr1++ = k_cr;
  bogen_ende();
}

void write_spool3(int d_anz) {
  job_anfang();
  int ok = 0;
  if (d_anz >= 0)
    ok = zeilen_bauen(d_anz, [](int i) {
      return einlesen(s_eintrnr_v[i]);
    });
  else
    ok = zeilen_bauen(act_gr_eintrnr, [](int i) {
      return einlesen(i) && check_filter() == 1;
    });
  if (ok == 0) return;
  bogen_ende();
}

void adressen_auswahl() {
  VWOPEN(druck_fenster().ausw.nr, druck_fenster().ausw.wtxt);
  int c = 0;
  for (;;) {
    const int r = InChar(&c);
    if (r == 1 && ((c >= 'A' && c <= 'E') || (c >= 'a' && c <= 'e'))) break;
  }
  ausw_key = static_cast<char>(c);
  const char k = static_cast<char>(c & ~0x20);
  drck_sort_flag = 0;
  if (k == 'A') {
    if (sort_dbank() == 1 && ausw_nr1 != 4) drck_sort_flag = 1;
  } else {
    if (k == 'B') {
      if (druck_kfg().ausw_cursor) set_cursor(5, 47);
      for (;;) {
        int z = 0;
        if (InChar(&z) != 1) continue;
        if ((z >= 'A' && z <= 'Z') || (z >= 'a' && z <= 'z')) {
          code = static_cast<char>(z & ~0x20);
          break;
        }
      }
      if (druck_kfg().ausw_cursor) del_cursor(5, 47);
      const char t[2] = {code, 0};
      wr_str(5, 47, 79, color0, t);
      eine_sekunde();
    } else if (k == 'C') {
      if (druck_kfg().ausw_cursor) set_cursor(7, 47);
      for (;;) {
        int z = 0;
        if (InChar(&z) == 1 && z >= '0' && z <= '9') {
          code = static_cast<char>(z);
          break;
        }
      }
      if (druck_kfg().ausw_cursor) del_cursor(7, 47);
      const char t[2] = {code, 0};
      wr_str(7, 47, 79, color0, t);
      eine_sekunde();
    } else if (k == 'D' || k == 'E') {
      constexpr char tkey[] = {k_enter, k_f3, 0};
      if (k == 'D') {
        plz_v[0] = 0;
        (void)string_inp(8, 43, plz_v, 8, 2, tkey, color15);
      } else {
        wohnort_v[0] = 0;
        (void)string_inp(10, 38, wohnort_v, 20, 1, tkey, color15);
      }
      eine_sekunde();
    }
    ausw_nr1 = 1;
    (void)sortiere_daten();
    drck_sort_flag = 1;
  }
  VWCLOSE(druck_fenster().ausw.nr);
}

void drck_qub_adr() {
  if (l_bschr_strzl() == -1) {
    pr_message("Keine Daten zum Drucken");
    return;
  }
  adressen_auswahl();
  VWOPEN(druck_fenster().adr.nr, druck_fenster().adr.wtxt);
  write_button8(96, 239, "Alt-R", 1);
  write_button8(96, 287, "Alt-N", 1);
  write_button8(184, 351, "F3", 1);
  wr_char(18, 12, block, color3, 38);
  wr_char(19, 12, block, color3, 38);
  wr_qub_zahlen();
  qub_bahn_nr = 1;
  qub_bahn_boxen(1);
  const int taste = qub_bahn_ausw();
  VWCLOSE(druck_fenster().adr.nr);
  if (taste == k_esc) return;
  if (!pruef_anfang()) return;
  drucken_und_uebergeben([](int) { write_spool1(); }, 0);
}

void drck_ms_eintr(int d_anz) {
  if (!pruef_anfang()) return;
  VWOPEN(druck_fenster().liste.nr, druck_fenster().liste.wtxt);
  write_button8(96, 239, "Alt-R", 1);
  write_button8(96, 272, "Alt-N", 1);
  write_button8(200, 303, "Up", 1);
  write_button8(240, 303, "Down", 1);
  write_button8(184, 335, "F3", 1);
  wr_qub_zahlen();
  qub_bahn_nr = 1;
  qub_bahn_boxen(1);
  for (;;) {
    const int taste = qub_bahn_ausw();
    if (taste != k_esc) break;
    wr_str(mldg_zl, 1, 79, color0, "Druckfunktion abbrechen und zur\x81" "ck zum Hauptmen\x81 ? (J/N)");
    int z = 0;
    const int r = InChar(&z);
    wr_char(mldg_zl, 1, block, color15, 78);
    if (r == 1 && (z == 'j' || z == 'J')) {
      VWCLOSE(druck_fenster().liste.nr);
      return;
    }
  }
  VWCLOSE(druck_fenster().liste.nr);
  drucken_und_uebergeben(write_spool3, d_anz);
}
