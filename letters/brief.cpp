// The form letter document, its file and the save and load dialogs.
#include "letters/brief.h"

#include <cstring>

#include "letters/brief_edit.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/dat_name.h"
#include "screen/input.h"
#include "screen/menus.h"

uint8_t* brf_spplatz = nullptr;
uint8_t* feld_eintr_v = nullptr;
char brf_datname1[brf_name_lgth];
char brf_datname2[brf_name_lgth];
int brf_nameflag = 0;
int brf_str_zeile_min = 0, brf_str_zeile_max = 60;
int brf_str_spalte_max = brf_spalte_max;
int brf_str_zeile = 0, brf_str_spalte = 0;
int brf_bszeile = brf_bszeile_min, brf_bsspalte = brf_bsspalte_min;
uint8_t* brf_ptr = nullptr;
int brf_o_strzl = 0, brf_u_strzl = 17;
int brf_ausw_nr = 0;

namespace {

constexpr unsigned char block = 219;
constexpr uint8_t k_ctrl_z = 26, k_cr = 13, k_lf = 10;
constexpr int lese_stueck = brf_spalte_max + 3;  // bytes read at a time (78)
constexpr int pfad_eingabe = datlgth - 1;        // characters of the path input (50)

constexpr const char* txt_kein_name = "Kein Dateiname";
constexpr const char* txt_keine_daten = "Keine Daten abzuspeichern";
constexpr const char* txt_laufwerk = "Laufwerk-Fehler";
constexpr const char* txt_kein_platz = "Nicht mehr gen\x81gend Speicherplatz frei";
constexpr const char* txt_format = "Falsches Dateiformat";
constexpr const char* txt_zu_gross = "Datei zu gro\xE1 - nicht alles geladen";
constexpr const char* txt_pfad = "Pfad\\Datei:";
constexpr const char* txt_neuer_name = "Neuer Dateiname ? (J/N) ";
constexpr const char* txt_existiert = "Datei existiert schon. \x9A" "berschreiben ? (J/N) ";

void gross(char* s) {
  for (; *s; ++s)
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

// The start of the last component of a DOS path.
const char* name_teil(const char* p) {
  const char* n = p;
  for (const char* q = p; *q; ++q)
    if (*q == '\\' || *q == ':') n = q + 1;
  return n;
}

// Replaces or adds the extension of the last component so that it ends in ".BRF".
void brf_endung(char* name, size_t size) {
  char* n = const_cast<char*>(name_teil(name));
  char* punkt = std::strrchr(n, '.');
  if (punkt == nullptr) punkt = n + std::strlen(n);
  if (static_cast<size_t>(punkt - name) + 5 > size) punkt = name + size - 5;
  std::memcpy(punkt, ".BRF", 5);
}

bool hat_brf_endung(const char* name) {
  const char* punkt = std::strrchr(name_teil(name), '.');
  return punkt != nullptr && std::strcmp(punkt, ".BRF") == 0;
}

// Drive of a path: its letter, or the current drive (0 = A:).
int laufwerk(const char* name) {
  if (name[0] != 0 && name[1] == ':') {
    const char c = static_cast<char>(name[0] & ~0x20);
    if (c >= 'A' && c <= 'Z') return c - 'A';
  }
  return plat_get_drive();
}

void mldg_loeschen(int sp, int n) { wr_char(mldg_zl, sp, block, color15, n); }


// The letter as it was last loaded or saved (or opened empty): text and field marks.
uint8_t g_stand_text[brf_bytes];
uint8_t g_stand_marken[brf_bytes];

// The name and the message row as they were before the dialog.
void zurueck() {
  std::memcpy(brf_datname1, brf_datname2, sizeof brf_datname1);
  p_scrinh();
}

}  // namespace

int brf_marke_nr(uint8_t b) {
  for (int i = 0; i < brf_anz_marken; ++i)
    if (brf_marken[static_cast<size_t>(i)].byte == b) return i;
  return -1;
}

int brf_feld_breite(int k) {
  if (k < 0 || k > brf_max_feldnr) return 0;
  return adr_felder[brf_felder[static_cast<size_t>(k)].feldnr].anzsp;
}

void brf_leeren() {
  std::memset(brf_spplatz, ' ', brf_bytes);
  std::memset(feld_eintr_v, 0, brf_bytes);
}

void brf_stand_merken() {
  std::memcpy(g_stand_text, brf_spplatz, brf_bytes);
  std::memcpy(g_stand_marken, feld_eintr_v, brf_bytes);
}

int brf_geaendert() {
  return std::memcmp(g_stand_text, brf_spplatz, brf_bytes) != 0 || std::memcmp(g_stand_marken, feld_eintr_v, brf_bytes) != 0
             ? 1
             : 0;
}

int brf_zeile_lgth(int l) {
  for (int c = brf_spalte_max; c >= 0; --c) {
    const uint8_t b = brf_zelle(l, c);
    if (b != ' ' && b != 0) return c + 1;
  }
  return 0;
}

int brf_letzte_zeile(int von, int bis) {
  for (int l = bis; l >= von; --l)
    if (brf_zeile_lgth(l) > 0) return l;
  return -1;
}

std::string brf_datei_inhalt() {
  std::string out;
  const int L = brf_letzte_zeile(0, brf_anz_zeilen - 1);
  for (int l = 0; l <= L; ++l) {
    out.append(reinterpret_cast<const char*>(&brf_zelle(l, 0)), static_cast<size_t>(brf_zeile_lgth(l)));
    if (l < L) out += "\r\n";
  }
  return out;
}

void brf_lesen(brf_leser& z, const uint8_t* daten, size_t n) {
  for (size_t i = 0; i < n && !z.ende; ++i) {
    const uint8_t b = daten[i];
    if (b == k_ctrl_z) {
      z.ende = true;
    } else if (b == k_cr) {
      // text mode: carriage returns are dropped
    } else if (b == k_lf) {
      ++z.zeile;
      z.spalte = 0;
    } else if (z.zeile < brf_anz_zeilen && z.spalte < brf_txtstr_lgth) {
      brf_zelle(z.zeile, z.spalte++) = b;
    } else {
      // Deliberate: a byte beyond the line's 76 cells or after the 122nd line is
      // dropped instead of running into the next line or past the buffers.
      ++z.verworfen;
    }
  }
}

void brf_platzhalter_scan() {
  for (int l = 0; l < brf_anz_zeilen; ++l) {
    int x = 0;
    while (x <= brf_spalte_max) {
      if (brf_zelle(l, x) != '<') {
        ++x;
        continue;
      }
      int y = x + 1;
      while (y <= brf_spalte_max && brf_zelle(l, y) != '>') ++y;
      int treffer = -1;
      if (y <= brf_spalte_max) {
        const int w = y - x + 1;
        for (int k = 0; k <= brf_max_feldnr && treffer < 0; ++k)
          if (brf_feld_breite(k) == w &&
              std::memcmp(&brf_zelle(l, x), brf_felder[static_cast<size_t>(k)].name, static_cast<size_t>(w)) == 0)
            treffer = k;
      }
      if (treffer < 0) {
        // Deliberate: the walk goes on with the column after an unmatched "<", so
        // that "<<KONTO-NR>" still finds the placeholder behind the first "<".
        ++x;
        continue;
      }
      const int w = brf_feld_breite(treffer);
      std::memset(&brf_marke_zelle(l, x), treffer + 1, static_cast<size_t>(w));
      x += w;
    }
  }
}

int brf_datei_laden(const char* pfad, int* fehler, long* verworfen) {
  *verworfen = 0;
  const int h = plat_file_open(pfad, DOS_READ);
  if (h < 0) {
    *fehler = plat_dos_error();
    return 0;
  }
  brf_leeren();
  brf_leser z;
  uint8_t stueck[lese_stueck];
  int ok = 1;
  for (;;) {
    const long n = plat_file_read(h, stueck, sizeof stueck);
    if (n < 0) {
      *fehler = plat_dos_error();
      ok = 0;
      break;
    }
    if (n == 0 || z.ende) break;
    brf_lesen(z, stueck, static_cast<size_t>(n));
  }
  plat_file_close(h);
  *verworfen = z.verworfen;
  brf_platzhalter_scan();
  return ok;
}

void brf_name_zeigen() {
  wr_char(brf_name_zl, brf_name_sp, block, color6, brf_datlgth);
  const char* zeigen = std::strlen(brf_datname1) < static_cast<size_t>(brf_datlgth) ? brf_datname1 : name_teil(brf_datname1);
  wr_str(brf_name_zl, brf_name_sp, 79, color0, zeigen);
}

void save_brf() {
  s_scrinh();
  std::memcpy(brf_datname2, brf_datname1, sizeof brf_datname2);
  char name[brf_name_lgth];
  std::memcpy(name, brf_datname1, sizeof name);
  bool namen_eingeben = true;
  if (brf_nameflag) {
    mldg_loeschen(1, 50);
    wr_str(mldg_zl, 1, 79, color0, txt_neuer_name);
    if (!ja_nein_taste()) {
      namen_eingeben = false;
    } else {
      mldg_loeschen(1, 79);
      wr_str(mldg_zl, 1, 79, color0, txt_pfad);
    }
  } else {
    // Deliberate: the name input of a letter that has no name yet shows its prompt,
    // as every other save dialog does, instead of a bare cursor on the message row.
    mldg_loeschen(1, 79);
    wr_str(mldg_zl, 1, 79, color0, txt_pfad);
  }
  if (namen_eingeben) {
    char eingabe[datlgth + 1] = {};
    mldg_loeschen(13, 50);
    constexpr char tkey[] = {k_esc, k_enter, 0};
    const int t = string_inp(mldg_zl, 13, eingabe, pfad_eingabe, 0, tkey, color15);
    if (t == k_esc) {
      zurueck();
      return;
    }
    if (eingabe[0] == 0) {
      pr_message(txt_kein_name);
      zurueck();
      return;
    }
    gross(eingabe);
    std::memset(name, 0, sizeof name);
    std::memcpy(name, eingabe, std::strlen(eingabe));
    brf_endung(name, sizeof name);
    // The one file-name check of the suite: a name the chooser could never list again
    // is refused before anything is written.
    if (dat_name_pruefen(name) == 0) {
      zurueck();
      return;
    }
    if (plat_file_exists(name)) {
      trill();
      mldg_loeschen(13, 50);
      wr_str(mldg_zl, 1, 79, color0, txt_existiert);
      if (!ja_nein_taste()) {
        zurueck();
        return;
      }
    }
  }
  const int L = brf_letzte_zeile(0, brf_anz_zeilen - 1);
  if (L < 0) {
    pr_message(txt_keine_daten);
    zurueck();
    return;
  }
  const std::string inhalt = brf_datei_inhalt();
  int32_t frei = 0;
  if (diskfree(&frei, laufwerk(name)) != 0) {
    pr_message(txt_laufwerk);
    zurueck();
    return;
  }
  // Deliberate: the new file is written beside the old one and replaces it only when
  // complete, so the free space must hold the whole new file (the old one is removed
  // only afterwards); every failure shows its DOS error text.
  if (static_cast<int64_t>(frei) < static_cast<int64_t>(inhalt.size())) {
    pr_message(txt_kein_platz);
    zurueck();
    return;
  }
  PlatSave s;
  if (plat_save_open(name, &s) < 0) {
    pr_error(plat_dos_error());
    zurueck();
    return;
  }
  const long w = plat_file_write(s.handle, inhalt.data(), inhalt.size());
  if (w != static_cast<long>(inhalt.size())) {
    const int e = w < 0 ? plat_dos_error() : DOSERR_DISK_FULL;
    plat_save_abort(&s);
    pr_error(e);
    zurueck();
    return;
  }
  if (plat_save_commit(&s) != 0) {
    pr_error(plat_dos_error());
    zurueck();
    return;
  }
  brf_stand_merken();
  zurueck();
}

void load_brf() {
  s_scrinh();
  std::memcpy(brf_datname2, brf_datname1, sizeof brf_datname2);
  std::memset(brf_datname1, 0, sizeof brf_datname1);
  if (datei_ausw(brf_datname1, 2) != 1) {
    zurueck();
    return;
  }
  brf_datname1[sizeof brf_datname1 - 1] = 0;
  if (brf_datname1[0] == 0) {
    pr_message(txt_kein_name);
    zurueck();
    return;
  }
  gross(brf_datname1);
  // Deliberate: every way out of a failed load puts back the name of the letter in
  // memory (and the message row), so that a later save with "N" never writes this
  // letter over the file that was not loaded.
  const int h = plat_file_open(brf_datname1, DOS_READ);
  if (h < 0) {
    const int e = plat_dos_error();
    pr_error(e);
    zurueck();
    return;
  }
  plat_file_close(h);
  if (!hat_brf_endung(brf_datname1)) {
    pr_message(txt_format);
    zurueck();
    return;
  }
  int fehler = 0;
  long verworfen = 0;
  const int ok = brf_datei_laden(brf_datname1, &fehler, &verworfen);
  if (!ok) {
    pr_error(fehler);
    // Deliberate: after a read error the view is reset, so the screen shows what the
    // buffer holds.
    init_brf_var();
    zurueck();
    return;
  }
  init_brf_var();
  brf_stand_merken();
  if (verworfen > 0) pr_message(txt_zu_gross);
  char voll[brf_name_lgth];
  if (plat_dos_fullpath(brf_datname1, voll, sizeof voll) != 0) {
    std::memset(brf_datname1, 0, sizeof brf_datname1);
    std::memcpy(brf_datname1, voll, std::strlen(voll));
  }
  brf_name_zeigen();
  brf_nameflag = 1;
  p_scrinh();
}
