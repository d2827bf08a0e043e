// Search and filter: the search window with its criterion menu, the field search
// through the key files, the search over all fields, the filter form and the
// filter test. Every search scans the entries in entry-number order, shows a hit in
// the entry form and asks whether to go on.
#include "addresses/search.h"
#include "addresses/adr_konfig.h"
#include "addresses/index_files.h"

#include <algorithm>
#include <cstring>

#include "platform/dos.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/windows.h"

adr_ch f_adr_str1{};
ptr_ch f_adr_ptr1[adr_anz_felder] = {
    // field                                                width row col
    {f_adr_str1.data() + adr_felder[feld_firma].offset, 25, 5, 13},
    {f_adr_str1.data() + adr_felder[feld_zusatz].offset, 30, 6, 13},
    {f_adr_str1.data() + adr_felder[feld_name].offset, 20, 8, 14},
    {f_adr_str1.data() + adr_felder[feld_vorname].offset, 15, 9, 14},
    {f_adr_str1.data() + adr_felder[feld_strasse1].offset, 20, 11, 14},
    {f_adr_str1.data() + adr_felder[feld_plz1].offset, 8, 12, 14},
    {f_adr_str1.data() + adr_felder[feld_wohnort1].offset, 20, 13, 14},
    {f_adr_str1.data() + adr_felder[feld_anrede].offset, 18, 8, 50},
    {f_adr_str1.data() + adr_felder[feld_brf_anrede].offset, 18, 9, 50},
    {f_adr_str1.data() + adr_felder[feld_telefon].offset, 18, 11, 49},
    {f_adr_str1.data() + adr_felder[feld_telefax].offset, 18, 12, 49},
    {f_adr_str1.data() + adr_felder[feld_kundnr].offset, 12, 13, 49},
    {f_adr_str1.data() + adr_felder[feld_beruf].offset, 20, 15, 44},
    {f_adr_str1.data() + adr_felder[feld_gruppe].offset, 25, 16, 48},
    {f_adr_str1.data() + adr_felder[feld_stichw].offset, 25, 17, 48},
    {f_adr_str1.data() + adr_felder[feld_konto].offset, 10, 17, 19},
    {f_adr_str1.data() + adr_felder[feld_blz].offset, 8, 18, 19},
    {f_adr_str1.data() + adr_felder[feld_bank].offset, 40, 19, 19},
    {f_adr_str1.data() + adr_felder[feld_bemerk].offset, 50, 21, 16},
};
static_assert(sizeof f_adr_ptr1 / sizeof f_adr_ptr1[0] == adr_anz_felder);

int16_t anz_bschr_sp[adr_anz_felder] = {};
int16_t such_anz_bschr_sp[adr_anz_felder] = {};
int bed_flag = 0;
int such_bed_flag = 0;
int filter_gross_klein_egal = 0;
const char bed_v[2][bed_lgth] = {
    "Nur eine Bedingung muss erf\x81llt sein ",
    "Alle Bedingungen m\x81ssen erf\x81llt sein ",
};


namespace {

constexpr const char* txt_keine_daten = "Keine Daten eingegeben";
constexpr const char* txt_nicht_gefunden = "Datensatz nicht gefunden";
constexpr const char* txt_moment = "Moment bitte ...";
constexpr const char* txt_weiter = "Weitersuchen ? (J/N)";
constexpr const char* txt_laden = "Fehler beim Laden der Daten";
constexpr const char* txt_name = "NAME:";
constexpr const char* txt_vorname = "VORNAME:";
constexpr const char* txt_such_titel =
    " Suchdaten eingeben                            Ende              Hilfe          ";
constexpr const char* txt_filter_titel =
    " Filterdaten eingeben        /                 Abbrechen         Ende/Filtern   ";

constexpr unsigned char block = 219;  // the full block that erases a cell
constexpr char tkey_such[] = {k_esc, k_f8, 0};
constexpr char tkey_felder[] = {k_esc, k_enter, k_up, k_down, k_f1, k_f5, k_f8, 0};
constexpr int weiter_lgth = 50;                 // cells cleared around "Weitersuchen"
constexpr int key_lgth = vergl_vindex1;         // bytes of a primary key

int such_handle = -1;  // the open key file of the field search
int such_groesse = 6;  // bytes of one of its entries

// The typed text of field f.
uint8_t* text_von(int f) { return f_adr_str1.data() + adr_felder[f].offset; }

int sig_lgth(const uint8_t* p, int n) {
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == 0)) --n;
  return n;
}

// The significant lengths of all 19 texts of the value form; 1 when any was typed.
bool laengen(int16_t* lg) {
  bool eine = false;
  for (int f = 0; f < adr_anz_felder; ++f) {
    lg[f] = static_cast<int16_t>(sig_lgth(f_adr_ptr1[f].ptr, f_adr_ptr1[f].anzsp));
    if (lg[f] > 0) eine = true;
  }
  return eine;
}

// A code page 437 letter in lower case (A-Z and the capitals with a small letter
// beside them: Ä Ö Ü É Å Æ Ç Ñ); other bytes as they are.
constexpr uint8_t klein(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A' + 'a');
  constexpr uint8_t paare[][2] = {
      // capital  small
      {0x8E, 0x84}, {0x99, 0x94}, {0x9A, 0x81}, {0x90, 0x82},
      {0x8F, 0x86}, {0x92, 0x91}, {0x80, 0x87}, {0xA5, 0xA4},
  };
  for (const auto& p : paare)
    if (c == p[0]) return p[1];
  return c;
}
static_assert(klein('K') == 'k' && klein(0x99) == 0x94 && klein(0xE1) == 0xE1);

// The matching rule: the text (its first lg bytes) occurs in the field of width w;
// falten: letters compared without case.
bool enthalten(const uint8_t* feld, int w, const uint8_t* text, int lg, bool falten = false) {
  if (lg > w) return false;
  for (int i = 0; i + lg <= w; ++i) {
    if (!falten) {
      if (std::memcmp(feld + i, text, static_cast<size_t>(lg)) == 0) return true;
      continue;
    }
    int k = 0;
    while (k < lg && klein(feld[i + k]) == klein(text[k])) ++k;
    if (k == lg) return true;
  }
  return false;
}

// Field f of the current record against its typed text of length lg.
bool feld_passt(int f, int lg, bool falten = false) {
  return enthalten(adr_ptr0[f].ptr, adr_ptr0[f].anzsp, text_von(f), lg, falten);
}

// The current record against every typed text with a length, in the given mode.
int pruefe_felder(const int16_t* lg, int modus, bool falten = false) {
  bool eine = false;
  for (int f = 0; f < adr_anz_felder; ++f) {
    if (lg[f] <= 0) continue;
    const bool ok = feld_passt(f, lg[f], falten);
    if (modus == 1 && !ok) return 0;
    if (ok) eine = true;
  }
  return modus == 1 || eine ? 1 : 0;
}

int anzahl_eintraege() { return std::clamp<int>(act_gr_eintrnr, 0, gr_eintrnr); }

// Number n in the entry-number box, the current entry staying what it is.
void zeige_nr(int n) {
  const int16_t alt = eintr_nr;
  eintr_nr = static_cast<int16_t>(n);
  wr_eintr_nr();
  eintr_nr = alt;
}

// Record n into the blank buffer; 0 when the file cannot be read.
int lade(int n) {
  adr_str1.fill(' ');
  return load_eintr(n);
}

// The menu entry k highlighted, made the current criterion.
void hervorheben(int k) {
  wr_str(such1[k].row, such1[k].col, 79, color15, such1[k].label);
  wr_char(such1[k].row, such1[k].mark_sp, 'X', color0, 1);
  ausw_nr1 = k;
}

void normal(int k) {
  wr_str(such1[k].row, such1[k].col, 79, color0, such1[k].label);
  wr_char(such1[k].row, such1[k].mark_sp, block, color3, 1);
}

// No (further) hit: the entry that was current before the search is shown again.
int nicht_gefunden() {
  pr_message(txt_nicht_gefunden);
  adr_str1.fill(' ');
  if (eintr_nr >= kl_eintrnr && eintr_nr <= act_gr_eintrnr) (void)load_eintr(eintr_nr);
  wr_eintr();
  wr_eintr_nr();
  schliesse_such();
  return 0;
}

// "Weitersuchen ? (J/N)" on the message row: 1 for J or j, 0 for N or n. Other
// printable keys sound the bell, special keys are ignored.
int weitersuchen() {
  wr_char(mldg_zl, 1, block, color15, weiter_lgth);
  wr_str(mldg_zl, 1, 79, color0, txt_weiter);
  int ja = 0;
  for (;;) {
    int code = 0;
    if (InChar(&code) != 1) continue;
    if (code == 'J' || code == 'j') {
      ja = 1;
      break;
    }
    if (code == 'N' || code == 'n') break;
    trill();
  }
  wr_char(mldg_zl, 1, block, color15, weiter_lgth);
  return ja;
}

// The test of one entry during a scan: 1 hit (record n in adr_str1), 0 no hit,
// -1 the scan ends here without a hit.
using treffer_fn = int (*)(int n);

// The scan over entries 1..count with the question after every hit.
int such_lauf(treffer_fn treffer) {
  const int anzahl = anzahl_eintraege();
  int n = 1;
  for (;;) {
    int hit = 0;
    for (; n <= anzahl; ++n) {
      const int t = treffer(n);
      if (t < 0) break;
      if (t > 0) {
        hit = n;
        break;
      }
    }
    if (hit == 0) return nicht_gefunden();
    zeige_nr(hit);
    wr_eintr();
    if (!weitersuchen()) {
      eintr_nr = static_cast<int16_t>(hit);
      schliesse_such();
      return 1;
    }
    // After the last entry the scan finds nothing more.
    n = hit + 1;
  }
}

// The field searched while the field search scans, and the key read last (a key
// beyond the end of the key file leaves it as it was).
int such_feld = feld_firma;
uint8_t such_key[key_lgth];

int feld_treffer(int n) {
  uint8_t* key = such_key;
  if (!lies_such(n, key)) return -1;
  const uint8_t* text = text_von(such_feld);
  const int lg = such_anz_bschr_sp[such_feld];
  // Only an entry whose key holds the text, or starts like it, is read at all.
  if (!enthalten(key, key_lgth, text, lg) && std::memcmp(key, text, key_lgth) != 0) return 0;
  // Deliberate: a record that cannot be read ends the scan like a key that cannot be
  // read, instead of showing the error once for every remaining entry.
  if (!lade(n)) return -1;
  if (!feld_passt(such_feld, lg)) return 0;
  if (such_feld == feld_name && such_anz_bschr_sp[feld_vorname] > 0 && !check_vorname(feld_vorname)) return 0;
  return 1;
}

int alle_treffer(int n) {
  if (!lade(n)) return -1;  // as in feld_treffer
  return pruefe_felder(such_anz_bschr_sp, such_bed_flag);
}

// One text of the field search: a cleared bar, then the line editor.
int such_eingabe(int zl, int sp, uint8_t* text, int lgth) {
  wr_char(zl, sp, block, color15, lgth);
  return string_inp(zl, sp, reinterpret_cast<char*>(text), lgth, 1, tkey_such, color15);
}

// The help window of the all-fields search, until any key.
void such_hilfe() {
  VWOPEN(adr_fenster().suchhilfe.nr, adr_fenster().suchhilfe.wtxt);
  write_button8(392, 79, "Up", 1);
  write_button8(432, 79, "Down", 1);
  write_button8(392, 111, "F8", 1);
  write_button8(392, 127, "Esc", 1);
  int code = 0;
  (void)InChar(&code);
  VWCLOSE(adr_fenster().suchhilfe.nr);
}

// The value form of the filter (suche false) and of the all-fields search (true):
// opens the window, edits the 19 texts and closes the window again. Returns F8 when
// ended with F8 and some text was typed (the lengths in lg), Esc after Esc, 0 after
// F8 without any text.
int werte_form(bool suche, int* modus, int16_t* lg) {
  VWOPEN(adr_fenster().filter.nr, adr_fenster().filter.wtxt);
  wr_char(0, 0, block, color15, 80);
  if (suche) {
    wr_str(0, 0, 79, color0, txt_such_titel);
    write_button8(336, 15, "F8", 1);
    write_button8(480, 15, "F1", 1);
  } else {
    wr_str(0, 0, 79, color0, txt_filter_titel);
    write_button8(192, 15, "Up", 1);
    write_button8(240, 15, "Down", 1);
    write_button8(320, 15, "Esc", 1);
    write_button8(472, 15, "F8", 1);
  }
  wr_char(28, 0, block, color6, 80);
  wr_char(29, 0, block, color15, 80);
  write_button8(16, 463, "F5", 1);
  wr_str(bed_zl, bed_sp, 79, color0, bed_v[*modus]);

  f_adr_str1.fill(0);
  for (const ptr_ch& p : f_adr_ptr1) wr_char(p.zlpos, p.sppos, block, color15, p.anzsp);

  int f = 0;
  for (;;) {
    const ptr_ch& p = f_adr_ptr1[f];
    char* text = reinterpret_cast<char*>(p.ptr);
    const int taste = f == feld_gruppe || f == feld_stichw
                          ? gr_stichw_ausw(f == feld_gruppe ? 1 : 2, p.zlpos, p.sppos, p.anzsp, tkey_felder, text)
                          : string_inp(p.zlpos, p.sppos, text, p.anzsp, 1, tkey_felder, color15);
    switch (taste) {
      case k_enter:
      case k_down:
        if (f < adr_anz_felder - 1) ++f;
        break;
      case k_up:
        if (f > 0) --f;
        break;
      case k_esc:
        VWCLOSE(adr_fenster().filter.nr);
        return k_esc;
      case k_f1:
        if (suche) such_hilfe();
        break;
      case k_f5:
        *modus = *modus == 0 ? 1 : 0;
        wr_char(bed_zl, bed_sp, block, color6, bed_del_lgth);
        wr_str(bed_zl, bed_sp, 79, color0, bed_v[*modus]);
        break;
      case k_f8:
        if (!laengen(lg)) {
          pr_message(txt_keine_daten);
          VWCLOSE(adr_fenster().filter.nr);
          return 0;
        }
        VWCLOSE(adr_fenster().filter.nr);
        return k_f8;
      default:
        break;
    }
  }
}

}  // namespace

int such_ausw() {
  for (int k = 1; k <= such_max_feldnr; ++k) normal(k);
  int akt = 0;
  hervorheben(akt);
  for (;;) {
    int code = 0;
    if (InChar(&code) == 1) continue;  // printable keys do nothing here
    switch (code) {
      case k_up:
      case k_down:
        normal(akt);
        akt = code == k_up ? (akt == 0 ? such_max_feldnr : akt - 1) : (akt == such_max_feldnr ? 0 : akt + 1);
        hervorheben(akt);
        break;
      case k_esc:
      case k_f8:
        return code;
      default:
        trill();
        break;
    }
  }
}

int suche_daten() {
  VWOPEN(adr_fenster().such.nr, adr_fenster().such.wtxt);
  write_button8(408, 207, "F8", 1);
  const int taste = such_ausw();
  zw_krit_flag = 0;
  if (taste != k_f8) {
    VWCLOSE(adr_fenster().such.nr);
    return 0;
  }
  if (ausw_nr1 == such_alle) {
    VWCLOSE(adr_fenster().such.nr);
    return suche_alle_felder();
  }
  return suche_ausw_felder(such_feldnr[ausw_nr1]);
}

int suche_ausw_felder(int feldnr) {
  f_adr_str1.fill(0);
  std::fill(std::begin(such_anz_bschr_sp), std::end(such_anz_bschr_sp), int16_t{0});
  int taste = k_esc;
  int breite = adr_felder[feldnr].anzsp;
  if (feldnr == feld_name) {
    wr_str(such_zl, such_sp, 79, color0, txt_name);
    wr_str(such_zl + 1, such_sp, 79, color0, txt_vorname);
    (void)such_eingabe(such_zl, such_name_sp, text_von(feld_name), adr_felder[feld_name].anzsp);
    taste = such_eingabe(such_zl + 1, such_name_sp, text_von(feld_vorname), adr_felder[feld_vorname].anzsp);
    such_anz_bschr_sp[feld_vorname] =
        static_cast<int16_t>(sig_lgth(text_von(feld_vorname), adr_felder[feld_vorname].anzsp));
  } else {
    const s_ch* m = &such1[0];
    for (int k = 0; k < such_alle; ++k)
      if (such_feldnr[k] == feldnr) m = &such1[k];
    wr_str(such_zl, such_sp, 79, color0, m->label);
    taste = such_eingabe(such_zl, m->lg + such_sp + 1, text_von(feldnr), breite);
  }
  if (taste == k_esc) {
    VWCLOSE(adr_fenster().such.nr);
    return 0;
  }
  such_anz_bschr_sp[feldnr] = static_cast<int16_t>(sig_lgth(text_von(feldnr), breite));
  if (such_anz_bschr_sp[feldnr] == 0) {
    pr_message(txt_keine_daten);
    VWCLOSE(adr_fenster().such.nr);
    return 0;
  }
  VWCLOSE(adr_fenster().such.nr);
  wr_str(mldg_zl, 1, 79, color0, txt_moment);
  if (!oeffne_such()) return 0;
  such_feld = feldnr;
  std::memset(such_key, ' ', sizeof such_key);
  return such_lauf(feld_treffer);
}

int check_vorname(int feldnr) { return feld_passt(feldnr, such_anz_bschr_sp[feldnr]) ? 1 : 0; }

int suche_alle_felder() {
  if (werte_form(true, &such_bed_flag, such_anz_bschr_sp) != k_f8) return 0;
  wr_str(mldg_zl, 1, 79, color0, txt_moment);
  return such_lauf(alle_treffer);
}

int oeffne_such() {
  schliesse_such();
  such_handle = oeffne_index(ausw_nr1);
  if (such_handle < 0) return 0;
  such_groesse = index_v[ausw_nr1].groesse;
  return 1;
}

int lies_such(int eintrag_nr, uint8_t* strv1) {
  uint8_t key[key_lgth];
  long n = -1;
  if (such_handle >= 0 && eintrag_nr >= 1 &&
      plat_file_seek(such_handle, static_cast<long>(eintrag_nr - 1) * such_groesse, 0) >= 0)
    n = plat_file_read(such_handle, key, key_lgth);
  if (n < 0) {
    pr_message(txt_laden);
    schliesse_such();
    return 0;
  }
  // Only the bytes the file holds replace the buffer's contents.
  std::memcpy(strv1, key, static_cast<size_t>(n));
  return 1;
}

void schliesse_such() {
  if (such_handle >= 0) (void)plat_file_close(such_handle);
  such_handle = -1;
}

int filter_inp() { return werte_form(false, &bed_flag, anz_bschr_sp) == k_f8 ? 1 : 0; }

int check_filter() { return pruefe_felder(anz_bschr_sp, bed_flag, filter_gross_klein_egal == 1); }
