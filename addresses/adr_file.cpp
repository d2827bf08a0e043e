// The address file: header and records read and written field by field in
// little-endian, the new-file and load dialogs, and the compaction that removes
// records and renumbers the rest.
#include "addresses/adr_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "addresses/adr_konfig.h"
#include "addresses/adr_sperre.h"
#include "addresses/index_files.h"
#include "platform/bytes.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/dat_name.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/menus.h"
#include "screen/windows.h"

adr_ch adr_str1 = [] {
  adr_ch r{};
  r.fill(' ');
  return r;
}();
such_ch adr_ptr0[adr_anz_felder] = {
    {adr_str1.data() + 0, 25},   {adr_str1.data() + 25, 30},  {adr_str1.data() + 55, 20},
    {adr_str1.data() + 75, 15},  {adr_str1.data() + 90, 20},  {adr_str1.data() + 110, 8},
    {adr_str1.data() + 118, 20}, {adr_str1.data() + 138, 18}, {adr_str1.data() + 156, 30},
    {adr_str1.data() + 186, 18}, {adr_str1.data() + 204, 18}, {adr_str1.data() + 222, 12},
    {adr_str1.data() + 234, 20}, {adr_str1.data() + 254, 25}, {adr_str1.data() + 279, 25},
    {adr_str1.data() + 304, 10}, {adr_str1.data() + 314, 8},  {adr_str1.data() + 322, 40},
    {adr_str1.data() + 362, 50},
};
int16_t eintr_nr = 1;
int16_t act_gr_eintrnr = 0;
int16_t d_gr_eintrnr = gr_eintrnr;
char grfkname[adr_namelgth] = {};
char datname[adr_namelgth] = {};
int16_t dbank_flag = 0;
int16_t nameflag = 0;
int16_t dat_v_nummer = 0;
int16_t dat_jahr = 0, dat_monat = 0, dat_tag = 0;
uint8_t datei_inh[inh_length] = {};
uint8_t gr_name_v[stichw_maxnr + 1][stichw_anzsp] = {};
uint8_t stichw_v[stichw_maxnr + 1][stichw_anzsp] = {};
uint8_t* d_mark_v = nullptr;
int act_feldnr = 0;


namespace {

constexpr const char* txt_anlegen = "Neue Daten -Datei anlegen ? (J/N)";
constexpr const char* txt_pfad = "Pfad\\Datei:";
constexpr const char* txt_kein_name = "Kein Dateiname";
constexpr const char* txt_existiert = "Datei exisitiert schon";
constexpr const char* txt_moment = "Moment bitte...";
constexpr const char* txt_laufwerk = "Laufwerk-Fehler";
constexpr const char* txt_platz_frei = "Nicht mehr gen\x81gend Speicherplatz frei";
constexpr const char* txt_platz = "Nicht mehr gen\x81gend Speicherplatz";
constexpr const char* txt_version = "Falsche Versionnummer -> Datei kann nicht geladen werden";
constexpr const char* txt_abspeichern = "Fehler beim Abspeichern";
constexpr const char* txt_alt_geblieben = "Warnung: alte Sicherungskopie nicht gel\x94scht (beim n\x84" "chsten Speichern)";
constexpr const char* txt_index_anlegen = "Index-Datei konnte nicht angelegt werden";
constexpr const char* txt_neu_erstellen = "%.12s passt nicht mehr - bitte Indexdateien neu erstellen";

constexpr int err_format = 11;  // "Ungültiges Format": a header that cannot be right
constexpr int min_frei = 801;   // free bytes a new file needs
constexpr char tkey_name[] = {k_esc, k_enter, 0};

// Records moved per read or write while copying.
constexpr int block_saetze = 64;
uint8_t block_ein[block_saetze * adr_lgth];
uint8_t block_aus[block_saetze * adr_lgth];

long satz_offset(int n) { return adr_kopf_lgth + static_cast<long>(n - 1) * adr_lgth; }

// A file handle that is closed when it goes out of scope, unless closed before.
class Datei {
 public:
  Datei() = default;
  explicit Datei(int h) : h_(h) {}
  ~Datei() { (void)schliessen(); }
  Datei(const Datei&) = delete;
  Datei& operator=(const Datei&) = delete;
  bool offen() const { return h_ >= 0; }
  int h() const { return h_; }
  // 0, or -1 when the system reports an error on closing.
  int schliessen() {
    if (h_ < 0) return 0;
    const int r = plat_file_close(h_);
    h_ = -1;
    return r;
  }
  // Takes over handle h (closing a handle held before).
  void oeffnen(int h) {
    (void)schliessen();
    h_ = h;
  }

 private:
  int h_ = -1;
};

void gross(char* s) {
  for (; *s != 0; ++s)
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

// Index of the first character of the path's last component.
size_t name_anfang(const char* s) {
  size_t a = 0;
  for (size_t i = 0; s[i] != 0; ++i)
    if (s[i] == '\\' || s[i] == '/' || s[i] == ':') a = i + 1;
  return a;
}

void mldg_zeile_leeren() { wr_char(mldg_zl, 1, 219, color15, 78); }

// Like check_error, for a failure the system did not report (a header that cannot
// be right): the DOS error text of the number given.
void fehler_meldung(int code) {
  pr_error(code);
  if (nameflag == 1) std::memcpy(grfkname, datname, sizeof grfkname);
  p_scrinh();
}

// The 803 header bytes of the database state with the given count.
void kopf_bilden(uint8_t* k, int16_t anzahl) {
  put16(k + 0, act_v_nummer);
  put16(k + 2, dat_jahr);
  put16(k + 4, dat_monat);
  put16(k + 6, dat_tag);
  std::memcpy(k + 8, datei_inh, inh_length);
  std::memcpy(k + 49, gr_name_v, sizeof gr_name_v);
  std::memcpy(k + 424, stichw_v, sizeof stichw_v);
  put16(k + 799, anzahl);
  put16(k + 801, gr_eintrnr);
}

// The parts of the header as the compaction writes them, and which message a failed
// write of each part shows: the DOS error text or "Fehler beim Abspeichern".
struct kopf_teil {
  int16_t von, lgth;
  bool dos_text;
};
constexpr kopf_teil kopf_teile[] = {
    // from  bytes  DOS text
    {0, 2, false},     // version
    {2, 6, false},     // creation date
    {8, 41, true},     // datei_inh
    {49, 375, true},   // group names
    {424, 375, false}, // keywords
    {799, 4, false},   // count and maximum
};
static_assert(sizeof kopf_teile / sizeof kopf_teile[0] == 6);

// The absolute upper-case form of the name, kept as it was when that fails.
void absoluter_pfad(char* name) {
  char voll[adr_namelgth];
  if (plat_dos_fullpath(name, voll, sizeof voll)) std::memcpy(name, voll, sizeof voll);
}

// Writes n bytes; 1, or 0 after the message (-1: the DOS text, short: txt_kurz).
int schreiben(int h, const void* buf, long n, const char* txt_kurz) {
  const long r = plat_file_write(h, buf, static_cast<unsigned long>(n));
  if (r < 0) {
    check_error();
    return 0;
  }
  if (r < n) {
    pr_message(txt_kurz);
    return 0;
  }
  return 1;
}

}  // namespace

void set_dat_ext(char* name, int size, const char* ext) {
  if (size <= 0) return;
  name[size - 1] = 0;
  const size_t a = name_anfang(name);
  size_t ende = std::strlen(name);
  for (size_t i = a; i < ende; ++i)
    if (name[i] == '.') {
      ende = i;
      break;
    }
  const size_t el = std::strlen(ext);
  if (ende + el + 1 > static_cast<size_t>(size)) ende = static_cast<size_t>(size) - el - 1;
  std::memcpy(name + ende, ext, el + 1);
}

void index_schluessel(const uint8_t* satz, int i, uint8_t* out) {
  const index_feld& x = index_v[i];
  std::memcpy(out, satz + adr_felder[x.feld1].offset, vergl_vindex1);
  if (x.feld2 >= 0) std::memcpy(out + vergl_vindex1, satz + adr_felder[x.feld2].offset, vergl_vindex2);
}

void adr_sicherung_warnen() {
  if (plat_save_warning()) pr_message(txt_alt_geblieben);
}

void check_error() {
  fehler_meldung(plat_dos_error());
}

int diskfree(int32_t* freebytes, int laufw) {
  const long f = plat_disk_free(laufw + 1);
  if (f < 0) return -1;
  *freebytes = static_cast<int32_t>(f);
  return 0;
}

void write_adrname() {
  wr_char(adr_kfg().name_zl, adr_kfg().name_sp, 219, adr_kfg().name_farbe, 50);
  if (std::strlen(grfkname) < 51) {
    wr_str(adr_kfg().name_zl, adr_kfg().name_sp, 79, color0, grfkname);
    return;
  }
  char kurz[adr_namelgth];
  std::memcpy(kurz, grfkname + name_anfang(grfkname), sizeof kurz - name_anfang(grfkname));
  set_dat_ext(kurz, sizeof kurz, ".ADR");
  wr_str(adr_kfg().name_zl, adr_kfg().name_sp, 79, color0, kurz);
}

namespace {

// The handle of adr_lesen_anfang and the file name it was opened for.
int g_lese_h = -1;
char g_lese_name[sizeof grfkname] = {};

}  // namespace

int adr_lesen_anfang() {
  adr_lesen_ende();
  set_dat_ext(grfkname, sizeof grfkname, ".ADR");
  g_lese_h = plat_file_open(grfkname, DOS_READ);
  if (g_lese_h < 0) return 0;
  std::memcpy(g_lese_name, grfkname, sizeof g_lese_name);
  return 1;
}

void adr_lesen_ende() {
  if (g_lese_h >= 0) (void)plat_file_close(g_lese_h);
  g_lese_h = -1;
}

namespace {

// Reads the record at its place through handle h: 1 when all 412 bytes came, then into
// adr_str1; 0 after a DOS error (reported) or a short read (the file ends inside or
// before the record).
int satz_lesen(int h, int eintrag_nr) {
  uint8_t satz[adr_lgth];
  long n = -1;
  if (plat_file_seek(h, satz_offset(eintrag_nr), 0) < 0 || (n = plat_file_read(h, satz, adr_lgth)) < 0) {
    check_error();
    return 0;
  }
  // Deliberate: a record the file does not hold whole is a failed load (0) and leaves
  // adr_str1 as it was, so that a job skips it instead of printing an empty or half
  // address; a read of no bytes used to report success.
  adr_satz_fehlt = n != adr_lgth ? 1 : 0;
  if (n != adr_lgth) return 0;
  std::memcpy(adr_str1.data(), satz, adr_lgth);
  return 1;
}

}  // namespace

int16_t adr_satz_fehlt = 0;

int load_eintr(int eintrag_nr) {
  adr_satz_fehlt = 0;
  set_dat_ext(grfkname, sizeof grfkname, ".ADR");
  if (g_lese_h >= 0 && std::memcmp(g_lese_name, grfkname, sizeof g_lese_name) == 0) return satz_lesen(g_lese_h, eintrag_nr);
  Datei d(plat_file_open(grfkname, DOS_READ));
  if (!d.offen()) {
    check_error();
    return 0;
  }
  return satz_lesen(d.h(), eintrag_nr);
}

int adr_datei_vollstaendig() {
  set_dat_ext(grfkname, sizeof grfkname, ".ADR");
  Datei d(plat_file_open(grfkname, DOS_READ));
  if (!d.offen()) return 0;
  const long laenge = plat_file_length(d.h());
  return laenge >= satz_offset(act_gr_eintrnr + 1) ? 1 : 0;
}

namespace {

// Bytes rewritten in place in an open file, with the bytes that stood there before,
// so that a write that fails can put them back.
struct Stelle {
  int h = -1;
  long offset = 0;
  long laenge = 0;  // length of the file before
  long alt_n = 0;   // old bytes read (fewer at the end of the file)
  uint8_t alt[adr_kopf_lgth] = {};
};

// Reads the n bytes at offset that a rewrite will replace; false on a DOS error.
bool merken(Stelle& st, int h, long offset, long n) {
  st.h = h;
  st.offset = offset;
  st.laenge = plat_file_length(h);
  if (st.laenge < 0 || plat_file_seek(h, offset, 0) < 0) return false;
  st.alt_n = plat_file_read(h, st.alt, static_cast<unsigned long>(n));
  return st.alt_n >= 0;
}

// Writes n bytes at the place; the count written or -1.
long ueberschreiben(const Stelle& st, const void* buf, long n) {
  if (plat_file_seek(st.h, st.offset, 0) < 0) return -1;
  return plat_file_write(st.h, buf, static_cast<unsigned long>(n));
}

// Puts the old bytes back and the old length (as far as the system lets it); false
// when the place could not be put back.
bool zuruecksetzen(const Stelle& st) {
  bool ok = true;
  if (st.alt_n > 0)
    ok = plat_file_seek(st.h, st.offset, 0) >= 0 &&
         plat_file_write(st.h, st.alt, static_cast<unsigned long>(st.alt_n)) == st.alt_n;
  const long l = plat_file_length(st.h);
  if (l < 0 || (l > st.laenge && plat_file_set_length(st.h, st.laenge) != 0)) ok = false;
  return ok;
}

}  // namespace

int save_eintr(int eintrag_nr) {
  if (eintrag_nr < kl_eintrnr || eintrag_nr > gr_eintrnr) {
    pr_error(0);
    return 0;
  }
  // Deliberate: the record is rewritten in place (the file may hold megabytes), but
  // the record and its four keys stay consistent: all five files are opened before
  // anything is written, the bytes each write replaces are read first, and when a
  // write fails or falls short every place already written gets its old bytes back
  // before the failure is reported.
  Datei d(plat_file_open(grfkname, DOS_RDWR));
  if (!d.offen()) {
    check_error();
    return 0;
  }
  Datei k[anz_index];
  char iname[adr_namelgth];
  for (int i = 0; i < anz_index; ++i) {
    std::memcpy(iname, grfkname, sizeof iname);
    set_dat_ext(iname, sizeof iname, index_v[i].ext);
    k[i].oeffnen(plat_file_open(iname, DOS_RDWR));
    if (!k[i].offen()) {
      check_error();
      return 0;
    }
  }
  Stelle satz;
  Stelle schluessel[anz_index];
  if (!merken(satz, d.h(), satz_offset(eintrag_nr), adr_lgth)) {
    check_error();
    return 0;
  }
  for (int i = 0; i < anz_index; ++i)
    if (!merken(schluessel[i], k[i].h(), static_cast<long>(eintrag_nr - 1) * index_v[i].groesse,
                index_v[i].groesse)) {
      check_error();
      return 0;
    }
  // Puts back the record and the first n keys, then shows the failure of write r.
  // Deliberate: a place that cannot be put back (the disk stays broken) is named
  // afterwards, so the user knows the key files must be rebuilt before sorting or
  // searching in them again.
  auto zurueck = [&](int n, long r) {
    const int err = plat_dos_error();
    const char* falsch = nullptr;  // the first file that could not be put back
    if (!zuruecksetzen(satz)) falsch = grfkname;
    char name[adr_namelgth];
    for (int i = 0; i < n; ++i) {
      if (zuruecksetzen(schluessel[i]) || falsch != nullptr) continue;
      std::memcpy(name, grfkname, sizeof name);
      set_dat_ext(name, sizeof name, index_v[i].ext);
      falsch = name;
    }
    if (r < 0)
      fehler_meldung(err);
    else
      pr_message(txt_platz_frei);
    if (falsch != nullptr) {
      char text[80];
      std::snprintf(text, sizeof text, txt_neu_erstellen, falsch + name_anfang(falsch));
      pr_message(text);
    }
    return 0;
  };
  const long r = ueberschreiben(satz, adr_str1.data(), adr_lgth);
  if (r != adr_lgth) return zurueck(0, r);
  for (int i = 0; i < anz_index; ++i) {
    uint8_t key[10];
    index_schluessel(adr_str1.data(), i, key);
    const long w = ueberschreiben(schluessel[i], key, index_v[i].groesse);
    if (w != index_v[i].groesse) return zurueck(i + 1, w);
  }
  bool zu = d.schliessen() == 0;
  for (Datei& x : k) zu = x.schliessen() == 0 && zu;
  if (!zu) {
    check_error();
    return 0;
  }
  return 1;
}

int save_vorsp() {
  // Deliberate: a header write that fails or falls short puts the old header back,
  // so the file stays loadable.
  Datei d(plat_file_open(grfkname, DOS_RDWR));
  if (!d.offen()) {
    check_error();
    return 0;
  }
  Stelle st;
  if (!merken(st, d.h(), 0, adr_kopf_lgth)) {
    check_error();
    return 0;
  }
  uint8_t kopf[adr_kopf_lgth];
  kopf_bilden(kopf, act_gr_eintrnr);
  const long r = ueberschreiben(st, kopf, adr_kopf_lgth);
  if (r != adr_kopf_lgth) {
    zuruecksetzen(st);
    if (r < 0)
      check_error();
    else
      pr_message(txt_platz_frei);
    return 0;
  }
  if (d.schliessen() != 0) {
    check_error();
    return 0;
  }
  return 1;
}

void adr_kopf_uebernehmen(const uint8_t* kopf, int16_t anzahl, int16_t maximum) {
  dat_v_nummer = get16(kopf);
  dat_jahr = get16(kopf + 2);
  dat_monat = get16(kopf + 4);
  dat_tag = get16(kopf + 6);
  std::memcpy(datei_inh, kopf + 8, inh_length);
  std::memcpy(gr_name_v, kopf + 49, sizeof gr_name_v);
  std::memcpy(stichw_v, kopf + 424, sizeof stichw_v);
  act_gr_eintrnr = anzahl;
  d_gr_eintrnr = maximum;
}

int kopf_auffrischen() {
  Datei d(plat_file_open(grfkname, DOS_READ));
  if (!d.offen()) {
    check_error();
    return 0;
  }
  uint8_t kopf[adr_kopf_lgth];
  const long n = plat_file_read(d.h(), kopf, adr_kopf_lgth);
  if (n < 0) {
    check_error();
    return 0;
  }
  const int16_t anzahl = n == adr_kopf_lgth ? get16(kopf + 799) : -1;
  const int16_t maximum = n == adr_kopf_lgth ? get16(kopf + 801) : 0;
  if (anzahl < 0 || anzahl > gr_eintrnr || anzahl > maximum) {
    fehler_meldung(err_format);
    return 0;
  }
  adr_kopf_uebernehmen(kopf, anzahl, maximum);
  return 1;
}

int adr_aendern_anfang() {
  if (sperre_holen(grfkname, sperre_schreiben) != 1) {
    pr_message(sperre_text());
    return 0;
  }
  if (kopf_auffrischen() != 1) {
    sperre_freigeben();
    return 0;
  }
  return 1;
}

void adr_aendern_ende() { sperre_freigeben(); }

int neue_dbank() {
  s_scrinh();
  mldg_zeile_leeren();
  VWOPEN(adr_fenster().abfr.nr, adr_fenster().abfr.wtxt);
  wr_str(adr_kfg().abfr_zl, adr_kfg().abfr_sp, 79, color0, txt_anlegen);
  for (;;) {
    int code = 0;
    if (InChar(&code) != 1) continue;
    if (code == 'J' || code == 'j') break;
    if (code == 'N' || code == 'n') {
      VWCLOSE(adr_fenster().abfr.nr);
      mldg_zeile_leeren();
      return 0;
    }
  }
  // The question is answered; the name is typed on the message row.
  VWCLOSE(adr_fenster().abfr.nr);

  wr_str(mldg_zl, 1, 79, color0, txt_pfad);
  nameflag = 0;
  dbank_flag = 0;
  eintr_nr = 1;
  d_gr_eintrnr = gr_eintrnr;
  act_gr_eintrnr = 0;
  adr_str1.fill(' ');
  act_feldnr = 0;
  std::memset(datname, 0, sizeof datname);
  std::memset(grfkname, 0, sizeof grfkname);
  std::memset(gr_name_v, 0, sizeof gr_name_v);
  std::memset(stichw_v, 0, sizeof stichw_v);
  std::memset(datei_inh, 0, sizeof datei_inh);

  if (string_inp(mldg_zl, 13, grfkname, 50, 1, tkey_name, color15) == 27) {
    p_scrinh();
    return 0;
  }
  if (grfkname[0] == 0) {
    pr_message(txt_kein_name);
    p_scrinh();
    return 0;
  }
  gross(grfkname);
  set_dat_ext(grfkname, sizeof grfkname, ".ADR");
  // Deliberate: a name the directory search would not list ("A B", "*", a bare
  // drive, more than 8.3) is refused before anything is written; "laden" could
  // never offer the file again and the addresses entered into it would be lost.
  if (!dat_name_pruefen(grfkname)) {
    grfkname[0] = 0;
    p_scrinh();
    return 0;
  }
  const bool mit_laufwerk = grfkname[1] == ':';
  const int laufwerk = mit_laufwerk ? grfkname[0] - 'A' : plat_get_drive();

  {
    Datei alt(plat_file_open(grfkname, DOS_READ));
    if (alt.offen()) {
      (void)alt.schliessen();
      pr_message(txt_existiert);
      p_scrinh();
      return 0;
    }
  }

  wr_str(mldg_zl, 1, 79, color0, txt_moment);
  int32_t frei = 0;
  if (laufwerk < 0 || laufwerk > 25 || diskfree(&frei, laufwerk) != 0) {
    pr_message(txt_laufwerk);
    p_scrinh();
    return 0;
  }
  if (frei < min_frei) {
    pr_message(txt_platz_frei);
    p_scrinh();
    return 0;
  }

  int wtag = 0, jahr = 0, monat = 0, tag = 0;
  lies_datum(&wtag, &jahr, &monat, &tag);
  dat_jahr = static_cast<int16_t>(jahr);
  dat_monat = static_cast<int16_t>(monat);
  dat_tag = static_cast<int16_t>(tag);
  dat_v_nummer = act_v_nummer;
  // Deliberate: the header and the four empty key files are written beside their
  // names and appear together only when all five are complete, so that a failure
  // leaves no half-made file that passes for an address file or blocks the next
  // attempt with "Datei exisitiert schon".
  {
    PlatSave satz[1 + anz_index];
    if (plat_save_open(grfkname, &satz[0]) < 0) {
      check_error();
      return 0;
    }
    uint8_t kopf[adr_kopf_lgth];
    kopf_bilden(kopf, 0);
    if (!schreiben(satz[0].handle, kopf, adr_kopf_lgth, txt_platz_frei)) {
      plat_save_abort(&satz[0]);
      p_scrinh();
      return 0;
    }
    if (!index_neu_oeffnen(grfkname, satz + 1)) {
      plat_save_abort(&satz[0]);
      check_error();
      return 0;
    }
    if (plat_save_commit_set(satz, 1 + anz_index) != 0) {
      if (plat_dos_error() == DOSERR_DISK_FULL) {
        pr_message(txt_platz_frei);
        p_scrinh();
      } else {
        check_error();
      }
      return 0;
    }
    adr_sicherung_warnen();
  }

  absoluter_pfad(grfkname);
  // Deliberate: the previous name is the loaded file itself from now on, so that a
  // later failing record access (check_error) cannot switch grfkname to a file
  // that was loaded before, whose records the next save would overwrite.
  std::memcpy(datname, grfkname, sizeof datname);
  nameflag = 1;
  dbank_flag = 1;
  p_scrinh();
  return 1;
}

int load_dbank() {
  s_scrinh();
  std::memcpy(datname, grfkname, sizeof datname);
  std::memset(grfkname, 0, sizeof grfkname);
  if (datei_ausw(grfkname, 1) != 1) {
    std::memcpy(grfkname, datname, sizeof grfkname);
    p_scrinh();
    return 0;
  }
  grfkname[sizeof grfkname - 1] = 0;
  if (grfkname[0] == 0) {
    pr_message(txt_kein_name);
    std::memcpy(grfkname, datname, sizeof grfkname);
    p_scrinh();
    return 0;
  }
  gross(grfkname);
  set_dat_ext(grfkname, sizeof grfkname, ".ADR");
  Datei d(plat_file_open(grfkname, DOS_READ));
  if (!d.offen()) {
    check_error();
    return 0;
  }
  adr_str1.fill(' ');
  dbank_flag = 0;
  // The old file's count goes with it; a refused file leaves no count behind.
  act_gr_eintrnr = 0;

  uint8_t kopf[adr_kopf_lgth];
  const long n = plat_file_read(d.h(), kopf, adr_kopf_lgth);
  if (n < 0) {
    check_error();
    nameflag = 0;
    return 0;
  }
  const int16_t version = n >= 2 ? get16(kopf) : 0;
  if (n >= 2 && version < min_v_nummer) {
    pr_message(txt_version);
    nameflag = 0;
    p_scrinh();
    return 0;
  }
  const int16_t anzahl = n == adr_kopf_lgth ? get16(kopf + 799) : 0;
  const int16_t maximum = n == adr_kopf_lgth ? get16(kopf + 801) : 0;
  // Deliberate: a header that ends early or whose count lies outside 0..10000 or
  // above the file's own maximum is refused like a read error, with the DOS text
  // for a bad format; every loop over the entries and the entry list (indices up to
  // 10000) rely on the count.
  if (n < adr_kopf_lgth || anzahl < 0 || anzahl > gr_eintrnr || anzahl > maximum) {
    fehler_meldung(err_format);
    nameflag = 0;
    return 0;
  }
  uint8_t satz[adr_lgth];
  const long s = plat_file_read(d.h(), satz, adr_lgth);
  if (s < 0) {
    check_error();
    nameflag = 0;
    return 0;
  }
  (void)d.schliessen();

  adr_kopf_uebernehmen(kopf, anzahl, maximum);
  std::memcpy(adr_str1.data(), satz, static_cast<size_t>(s));

  eintr_nr = 1;
  dbank_flag = 1;
  s_menue1 = sort1[0].key;
  ausw_nr1 = 0;
  zw_krit_flag = 0;
  absoluter_pfad(grfkname);
  // Deliberate: as after creating a file, the previous name is the loaded file.
  std::memcpy(datname, grfkname, sizeof datname);
  nameflag = 1;
  p_scrinh();
  return 1;
}

int del_m_eintr(int d_anz) {
  if (d_anz < 0 || d_anz > gr_eintrnr) {
    pr_error(0);
    return 0;
  }
  const int anzahl = std::clamp<int>(act_gr_eintrnr, 0, gr_eintrnr);
  // Deliberate: the new count is the old one less the records the walk below
  // really skips (the listed numbers that stand in ascending order within
  // 1..count), not less d_anz, so that a list with a number twice or beyond the
  // count cannot make the header name records the file does not hold.
  int weg = 0;
  for (int i = 1, j = 1; i <= anzahl; ++i)
    if (j <= d_anz && i == s_eintrnr_v[j]) {
      ++weg;
      ++j;
    }

  Datei alt(plat_file_open(grfkname, DOS_READ));
  if (!alt.offen()) {
    check_error();
    return 0;
  }
  // Deliberate: the compacted file is written beside the old one under a scratch
  // name (not "dummy" in the directory), its four key files are rebuilt beside theirs
  // from it, and the five replace the old ones together only when all are complete.
  // A failure at any step, the last replace included, leaves the old address file
  // with its old, consistent key files; no half-made or stray file stays behind.
  PlatSave satz[1 + anz_index];
  PlatSave& neu = satz[0];
  if (plat_save_open(grfkname, &neu) < 0) {
    pr_message(txt_abspeichern);
    return 0;
  }
  auto abbruch = [&] {
    for (PlatSave& x : satz) plat_save_abort(&x);
    (void)alt.schliessen();
    return 0;
  };
  // A write that failed (r < 0) or fell short.
  auto schreib_fehler = [&](long r, bool dos_text) {
    if (r < 0 && dos_text)
      pr_error(plat_dos_error());
    else if (r < 0)
      pr_message(txt_abspeichern);
    else
      pr_message(txt_platz);
    return abbruch();
  };

  uint8_t kopf[adr_kopf_lgth];
  kopf_bilden(kopf, static_cast<int16_t>(anzahl - weg));
  for (const kopf_teil& t : kopf_teile) {
    const long r = plat_file_write(neu.handle, kopf + t.von, static_cast<unsigned long>(t.lgth));
    if (r != t.lgth) return schreib_fehler(r, t.dos_text);
  }

  if (plat_file_seek(alt.h(), adr_kopf_lgth, 0) < 0) {
    pr_error(plat_dos_error());
    return abbruch();
  }
  int j = 1;
  int aus = 0;  // records waiting in block_aus
  for (int i = 1; i <= anzahl; i += block_saetze) {
    const int im_block = std::min(block_saetze, anzahl - i + 1);
    const long n = plat_file_read(alt.h(), block_ein, static_cast<unsigned long>(im_block) * adr_lgth);
    if (n < 0) {
      pr_error(plat_dos_error());
      return abbruch();
    }
    // Records the file does not hold although the count names them (a count
    // written ahead of the records) become blank records.
    std::fill(block_ein + n, block_ein + static_cast<long>(im_block) * adr_lgth, ' ');
    for (int b = 0; b < im_block; ++b) {
      const int nr = i + b;
      if (j <= d_anz && nr == s_eintrnr_v[j]) {
        ++j;
        continue;
      }
      std::memcpy(block_aus + aus * adr_lgth, block_ein + b * adr_lgth, adr_lgth);
      if (++aus == block_saetze) {
        const long soll = static_cast<long>(aus) * adr_lgth;
        const long r = plat_file_write(neu.handle, block_aus, static_cast<unsigned long>(soll));
        if (r != soll) return schreib_fehler(r, false);
        aus = 0;
      }
    }
  }
  if (aus > 0) {
    const long soll = static_cast<long>(aus) * adr_lgth;
    const long r = plat_file_write(neu.handle, block_aus, static_cast<unsigned long>(soll));
    if (r != soll) return schreib_fehler(r, false);
  }
  (void)alt.schliessen();

  // The key files of the compacted records, read back from the new file.
  if (!index_neu_oeffnen(grfkname, satz + 1)) {
    pr_message(txt_index_anlegen);
    return abbruch();
  }
  if (plat_file_seek(neu.handle, adr_kopf_lgth, 0) < 0) {
    pr_error(plat_dos_error());
    return abbruch();
  }
  const int r = index_neu_schreiben(neu.handle, anzahl - weg, satz + 1);
  if (r <= 0) {
    index_neu_melden(r);
    return abbruch();
  }
  if (plat_save_commit_set(satz, 1 + anz_index) != 0) {
    if (plat_dos_error() == DOSERR_DISK_FULL)
      pr_message(txt_platz);
    else
      pr_message(txt_abspeichern);
    return 0;
  }
  adr_sicherung_warnen();
  act_gr_eintrnr = static_cast<int16_t>(anzahl - weg);
  wr_char(mldg_zl, 0, 219, color15, 80);
  ok_mldg();
  return 1;
}
