// Key files: the rebuild from the records, single-key access for the sort and the
// search, the sort-criterion menu and the sort dialog.
#include "addresses/index_files.h"

#include <algorithm>
#include <cstring>

#include "addresses/adr_konfig.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/windows.h"

int ausw_nr1 = 0;
int sort_flag = 0;
char s_menue1 = '1';

namespace {

constexpr const char* txt_nicht_angelegt = "Index-Datei konnte nicht angelegt werden";
constexpr const char* txt_platz = "Nicht gen\x81gend Speicherplatz";
constexpr const char* txt_lesen = "Fehler beim Daten lesen";
constexpr const char* txt_laden = "Fehler beim Laden der Daten";
constexpr const char* txt_moment = "Moment bitte...";

constexpr int max_groesse = 10;  // largest key-file entry, bytes

// Records read per block during the rebuild, and the keys collected meanwhile.
constexpr int block_saetze = 64;
uint8_t block_ein[block_saetze * adr_lgth];
uint8_t block_keys[anz_index][block_saetze * max_groesse];

int sort_handle = -1;  // the open key file of the sort or search
int sort_nr = 0;       // its criterion

// The entry of the menu with key character c; the first one when none has it.
int menue_index(char c, int anz) {
  for (int k = 0; k <= anz; ++k)
    if (sort1[k].key == c) return k;
  return 0;
}

void zeige_kriterium(int k) {
  wr_char(fname1_zl, fname1_sp, 219, color3, fname1_lgth);
  wr_str(fname1_zl, fname1_sp, fname1_lgth - 1, color0, sort1[k].label);
}

void hervorheben(int k) {
  wr_str(sort1[k].row, sort1[k].col, 79, color15, sort1[k].label);
  wr_char(sort1[k].row, sort1[k].mark_sp, 'X', color0, 1);
  ausw_nr1 = k;
}

void normal(int k) {
  wr_str(sort1[k].row, sort1[k].col, 79, color0, sort1[k].label);
  wr_char(sort1[k].row, sort1[k].mark_sp, 219, color3, 1);
}

}  // namespace

int index_neu_oeffnen(const char* dname, PlatSave* s) {
  char name[adr_namelgth];
  for (int i = 0; i < anz_index; ++i) {
    std::strncpy(name, dname, sizeof name - 1);
    name[sizeof name - 1] = 0;
    set_dat_ext(name, sizeof name, index_v[i].ext);
    if (plat_save_open(name, &s[i]) < 0) {  // the clean-up keeps the open's error
      for (int j = 0; j < i; ++j) plat_save_abort(&s[j]);
      return 0;
    }
  }
  return 1;
}

int index_neu_schreiben(int adr, int anzahl, PlatSave* s) {
  for (int i = 1; i <= anzahl; i += block_saetze) {
    const int im_block = std::min(block_saetze, anzahl - i + 1);
    const long n = plat_file_read(adr, block_ein, static_cast<unsigned long>(im_block) * adr_lgth);
    if (n < 0) return -1;
    // An entry whose record lies beyond the end of the file (a count larger than
    // the records present) is a blank record and gets blank keys.
    std::fill(block_ein + n, block_ein + static_cast<long>(im_block) * adr_lgth, ' ');
    for (int b = 0; b < im_block; ++b)
      for (int k = 0; k < anz_index; ++k)
        index_schluessel(block_ein + b * adr_lgth, k, block_keys[k] + b * index_v[k].groesse);
    for (int k = 0; k < anz_index; ++k) {
      const long soll = static_cast<long>(im_block) * index_v[k].groesse;
      if (plat_file_write(s[k].handle, block_keys[k], static_cast<unsigned long>(soll)) != soll) return 0;
    }
  }
  return 1;
}

void index_neu_melden(int r) {
  if (r == 0 || plat_dos_error() == DOSERR_DISK_FULL)
    pr_message(txt_platz);
  else
    pr_error(plat_dos_error());
}

int new_index_datei(const char* dname) {
  // Deliberate: the four key files are rebuilt beside the old ones and replace them
  // together only when all four are complete, so a failed rebuild (a full disk, a
  // read error) leaves the old, consistent set instead of truncated key files that
  // the sort would silently take for good.
  // The rebuild holds the file's lock and counts the entries as the header on disk
  // has them now.
  if (adr_aendern_anfang() != 1) return 0;
  struct Ende {
    ~Ende() { adr_aendern_ende(); }
  } ende;
  PlatSave s[anz_index];
  if (!index_neu_oeffnen(dname, s)) {
    pr_message(txt_nicht_angelegt);
    return 0;
  }
  auto abbruch = [&] {
    for (PlatSave& x : s) plat_save_abort(&x);
    return 0;
  };
  const int anzahl = std::clamp<int>(act_gr_eintrnr, 0, gr_eintrnr);
  char name[adr_namelgth];
  std::strncpy(name, dname, sizeof name - 1);
  name[sizeof name - 1] = 0;
  set_dat_ext(name, sizeof name, ".ADR");
  int adr = plat_file_open(name, DOS_READ);
  if (adr < 0 || plat_file_seek(adr, adr_kopf_lgth, 0) < 0) {
    check_error();
    if (adr >= 0) (void)plat_file_close(adr);
    return abbruch();
  }
  const int r = index_neu_schreiben(adr, anzahl, s);
  (void)plat_file_close(adr);
  if (r < 0) {
    check_error();
    return abbruch();
  }
  if (r == 0) {
    index_neu_melden(0);
    return abbruch();
  }
  if (plat_save_commit_set(s, anz_index) != 0) {  // the system could not put the files down
    index_neu_melden(-1);
    return 0;
  }
  adr_sicherung_warnen();
  wr_char(mldg_zl, 0, 219, color15, 80);
  ok_mldg();
  return 1;
}

int oeffne_index(int nr) {
  if (nr < 0 || nr >= anz_index) {
    pr_message(txt_lesen);
    return -1;
  }
  char name[adr_namelgth];
  std::memcpy(name, grfkname, sizeof name);
  set_dat_ext(name, sizeof name, index_v[nr].ext);
  const int h = plat_file_open(name, DOS_READ);
  if (h < 0) pr_message(txt_lesen);
  return h;
}

int oeffne_sort() {
  schliesse_sort();
  sort_handle = oeffne_index(ausw_nr1);
  if (sort_handle < 0) return 0;
  sort_nr = ausw_nr1;
  return 1;
}

int lies_sort(int eintrag_nr, uint8_t* strv1, uint8_t* strv2) {
  const int g = index_v[sort_nr].groesse;
  uint8_t key[max_groesse];
  long n = -1;
  if (sort_handle >= 0 && eintrag_nr >= 1 &&
      plat_file_seek(sort_handle, static_cast<long>(eintrag_nr - 1) * g, 0) >= 0)
    n = plat_file_read(sort_handle, key, static_cast<unsigned long>(g));
  if (n < 0) {
    pr_message(txt_laden);
    schliesse_sort();
    return 0;
  }
  // Only the bytes the file holds replace the buffers' contents.
  std::memcpy(strv1, key, static_cast<size_t>(std::min<long>(n, vergl_vindex1)));
  if (index_v[sort_nr].feld2 >= 0 && strv2 != nullptr && n > vergl_vindex1)
    std::memcpy(strv2, key + vergl_vindex1, static_cast<size_t>(n - vergl_vindex1));
  return 1;
}

void schliesse_sort() {
  if (sort_handle >= 0) (void)plat_file_close(sort_handle);
  sort_handle = -1;
}

int sortiere_daten() {
  wr_str(mldg_zl, 1, 79, color0, txt_moment);
  const int anzahl = std::clamp<int>(act_gr_eintrnr, 0, gr_eintrnr);
  for (int i = 1; i <= anzahl; ++i) s_eintrnr_v[i] = static_cast<uint16_t>(i);
  if (ausw_nr1 == sort_unsortiert) {  // entry-number order needs no key file
    wr_char(mldg_zl, 1, 219, color15, 40);
    return 1;
  }
  zw_krit_flag = ausw_nr1 == 1 ? 1 : 0;
  if (!oeffne_sort()) {
    zw_krit_flag = 0;
    return 0;
  }
  // Entry n's key lies at (n - 1) * entry size, the secondary key right after it.
  const long g = index_v[sort_nr].groesse;
  const key_quelle q{sort_handle, -g, g, zw_krit_flag ? sort_handle : -1, -g + vergl_vindex1, g};
  const int ok = key_sort(q, 1, anzahl);
  wr_char(mldg_zl, 1, 219, color15, 40);
  schliesse_sort();
  zw_krit_flag = 0;
  return ok;
}

int sort_ausw(char* sel1, int anz) {
  anz = std::clamp(anz, 0, sort_max_feldnr);
  int akt = menue_index(*sel1, anz);
  // The other entries as the window's text shows them: label in colour 0, no "X".
  for (int k = 0; k <= anz; ++k)
    if (k != akt) normal(k);
  hervorheben(akt);
  for (;;) {
    int code = 0;
    if (InChar(&code) == 1) continue;  // printable keys do nothing here
    switch (code) {
      case k_up:
      case k_down:
        normal(akt);
        akt = code == k_up ? (akt == 0 ? anz : akt - 1) : (akt == anz ? 0 : akt + 1);
        hervorheben(akt);
        *sel1 = sort1[akt].key;
        zeige_kriterium(akt);
        break;
      case k_f1:
        VWOPEN(adr_fenster().sorthilfe.nr, adr_fenster().sorthilfe.wtxt);
        write_button8(400, 79, "Up", 1);
        write_button8(400, 95, "Down", 1);
        write_button8(400, 127, "F8", 1);
        (void)InChar(&code);
        VWCLOSE(adr_fenster().sorthilfe.nr);
        break;
      case k_esc:
      case k_f8:
        *sel1 = sort1[akt].key;
        return code;
      default:
        trill();
        break;
    }
  }
}

int sort_dbank() {
  VWOPEN(adr_fenster().sort.nr, adr_fenster().sort.wtxt);
  write_button8(176, 207, "F1", 1);
  write_button8(288, 207, "F8", 1);
  zeige_kriterium(menue_index(s_menue1, sort_max_feldnr));
  const int taste = sort_ausw(&s_menue1, sort_max_feldnr);
  zw_krit_flag = 0;
  int ergebnis = 27;
  if (taste == k_f8) ergebnis = ausw_nr1 == sort_unsortiert || sortiere_daten() ? 1 : 27;
  VWCLOSE(adr_fenster().sort.nr);
  return ergebnis;
}
