// The label document, the label file ".QUB" with loading and saving, and the label
// chooser with descriptions and its delete and rename commands.
#include "labels/qub_disk.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "labels/etikett_konfig.h"
#include "labels/qub_edit.h"
#include "labels/qub_format.h"
#include "labels/qub_zusatz.h"
#include "platform/bytes.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/dat_name.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/menus.h"
#include "screen/mouse_emu.h"
#include "screen/windows.h"

namespace {

constexpr std::array<uint8_t, qub_puffer_bytes> blanks = [] {
  std::array<uint8_t, qub_puffer_bytes> a{};
  a.fill(' ');
  return a;
}();
// The document's own buffers until the program hands in the ones it reserved.
std::array<uint8_t, qub_puffer_bytes> eigener_text = blanks;
std::array<uint8_t, qub_puffer_bytes> eigene_felder{};
std::array<uint8_t, qub_puffer_bytes> eigener_rahmen{};

}  // namespace

QubDokument qub_dok;

int16_t& qub_str_zeile_max = qub_dok.zeile_max;
int16_t& qub_str_spalte_max = qub_dok.spalte_max;
int16_t& normal_anzsp = qub_dok.normal;
int16_t& breit_anzsp = qub_dok.breit;
int16_t& schmal_anzsp = qub_dok.schmal;
int16_t& pica_anzsp = qub_dok.pica;
int16_t (&qub_grsp_v)[qub_max_zln] = qub_dok.grsp;
int16_t (&qub_schr_art_v)[qub_max_zln] = qub_dok.schrift;
int16_t (&qub_anz_bschr_sp_v)[qub_max_zln] = qub_dok.lgth;
int16_t& rahmen_flag = qub_dok.rahmen;
char (&qub_info_txt)[qub_info_lgth] = qub_dok.info;
int16_t& qub_auswnr = qub_dok.auswnr;
int16_t& qub_anz_hor_mm = qub_dok.hor_mm;
int16_t& qub_anz_ver_mm = qub_dok.ver_mm;
int16_t& anz_waag_qub_bhn = qub_dok.waag;
int16_t& anz_senk_qub_bhn = qub_dok.senk;
int16_t& qub_abstzl = qub_dok.abstzl;
int16_t& qub_abstsp = qub_dok.abstsp;
int16_t& qub_lrand = qub_dok.lrand;
int16_t& abst_qub1 = qub_dok.abst1;
int16_t& abst_qub2 = qub_dok.abst2;

int16_t schrift_flag = 1;
int16_t qub_txtstr_lgth = 0;
uint8_t* qub_txt_v = eigener_text.data();
uint8_t* qub_feld_v = eigene_felder.data();
uint8_t* qub_rahm_v = eigener_rahmen.data();
char qub_datname1[qub_namelgth];
char qub_datname2[qub_namelgth];
int16_t qub_nameflag = 0;
int etikett_flag = 0;
int16_t ext_flag = 0;


namespace {

constexpr unsigned char block = 219;  // the full block that erases
constexpr int err_format = 11;        // "Ungültiges Format": a file that cannot be a label
constexpr int max_namen = 499;      // names the label chooser lists at most
constexpr int seite = gr_name_nr + 1;
constexpr int zeilen = dat_endzl - dat_anfzl + 1;
constexpr int spalten_abstand = 16;
constexpr int beschr_zl = 11, beschr_sp = 6, beschr_lgth = 40;  // description of the highlight
constexpr int name_feld_sp = 11, name_feld_lgth = 25;   // file name on row 1
constexpr int groesse_sp = 61, groesse_lgth = 10;       // label size on row 1

constexpr const char* txt_kein_name = "Kein Dateiname";
constexpr const char* txt_pfad = "Pfad\\Datei:";
constexpr const char* txt_neuer_name = "Neuer Dateiname ? (J/N) ";
constexpr const char* txt_existiert = "Datei existiert schon. \x9A" "berschreiben? (J/N)";
constexpr const char* txt_laufwerk = "Laufwerk-Fehler";
constexpr const char* txt_platz = "Nicht mehr gen\x81gend Speicherplatz frei";
constexpr const char* txt_laden_fehler = "Fehler beim Daten laden";
constexpr const char* txt_loeschen_wahl = "Zu l\x94schender Dateiname ausw\x84hlen";
constexpr const char* txt_loeschen_frage = "Datei wirklich l\x94schen ? (J/N)";
constexpr const char* txt_umbenennen_wahl = "Dateiname ausw\x84hlen";
constexpr const char* txt_umbenennen_name = "Neuer Dateiname:";
constexpr const char* txt_fehler = "Fehler!";
constexpr char tkey_name[] = {k_esc, k_enter, 0};

void kopiere(char* ziel, int groesse, const char* quelle) {
  std::snprintf(ziel, static_cast<size_t>(groesse), "%s", quelle);
}

void gross(char* s) {
  for (; *s != 0; ++s)
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

// ---- Reading a label file --------------------------------------------------------

// The label file: the version, the description, the 16-bit fields of the header in
// this order, the unused print-line size; then the per-line tables of L values each in
// this order, then the text of each line in its stored length.
constexpr int qub_off_info = 2;
constexpr int16_t QubDokument::* qub_kopf_felder[] = {
    &QubDokument::auswnr, &QubDokument::rahmen,    &QubDokument::waag,       &QubDokument::senk,
    &QubDokument::abstzl, &QubDokument::abstsp,    &QubDokument::lrand,      &QubDokument::abst1,
    &QubDokument::abst2,  &QubDokument::zeile_max, &QubDokument::spalte_max, &QubDokument::hor_mm,
    &QubDokument::ver_mm,
};
constexpr int qub_off_felder = qub_off_info + qub_info_lgth;
constexpr int qub_off_zln_gr = qub_off_felder + 2 * static_cast<int>(std::size(qub_kopf_felder));
static_assert(qub_off_zln_gr + 2 == qub_kopf_lgth);
constexpr int16_t (QubDokument::* qub_zeilen_felder[])[qub_max_zln] = {
    &QubDokument::grsp, &QubDokument::schrift, &QubDokument::lgth};
constexpr int qub_zeilen_werte = 2 * static_cast<int>(std::size(qub_zeilen_felder));  // bytes a line

// The header into d and back.
void kopf_aus(const uint8_t* b, QubDokument& d) {
  std::memcpy(d.info, b + qub_off_info, qub_info_lgth);
  d.info[qub_info_lgth - 1] = 0;
  for (size_t i = 0; i < std::size(qub_kopf_felder); ++i)
    d.*qub_kopf_felder[i] = get16(b + qub_off_felder + 2 * i);
}
void kopf_in(uint8_t* b, const QubDokument& d) {
  put16(b, qub_v_nummer);
  std::memcpy(b + qub_off_info, d.info, qub_info_lgth);
  for (size_t i = 0; i < std::size(qub_kopf_felder); ++i) put16(b + qub_off_felder + 2 * i, d.*qub_kopf_felder[i]);
  put16(b + qub_off_zln_gr, drck_zln_gr);
}
// The per-line tables of L lines into d and back.
void zeilen_aus(const uint8_t* b, int L, QubDokument& d) {
  for (size_t t = 0; t < std::size(qub_zeilen_felder); ++t)
    for (int i = 0; i < L; ++i) (d.*qub_zeilen_felder[t])[i] = get16(b + 2 * (t * size_t(L) + size_t(i)));
}
void zeilen_in(uint8_t* b, int L, const QubDokument& d) {
  for (size_t t = 0; t < std::size(qub_zeilen_felder); ++t)
    for (int i = 0; i < L; ++i) put16(b + 2 * (t * size_t(L) + size_t(i)), (d.*qub_zeilen_felder[t])[i]);
}

// Reads exactly n bytes; 0, or the DOS error number (a short file: err_format).
int lies_genau(int h, uint8_t* buf, long n) {
  if (plat_file_read_exact(h, buf, static_cast<unsigned long>(n)) == 0) return 0;
  return plat_dos_error() != 0 ? plat_dos_error() : err_format;
}

// Reads and checks a label file into d and its lines into text (qub_puffer_bytes, line
// i at i * d.schmal); 0, or the DOS error number of the failure.
// Deliberate: every count, index and length of the file is checked against the
// tables and the 2000-byte buffers before it is used; a file that breaks one of
// them is refused like an unreadable one ("Ungültiges Format").
int lies_qub_datei(int h, QubDokument& d, uint8_t* text) {
  uint8_t kopf[qub_kopf_lgth];
  if (int f = lies_genau(h, kopf, qub_kopf_lgth)) return f;
  d = QubDokument{};
  kopf_aus(kopf, d);

  // Deliberate: at most the 17 lines the editing area shows (rows 11-27); no format
  // makes more than 16.
  if (d.zeile_max < 0 || d.zeile_max >= qub_bs_zln) return err_format;
  if (d.auswnr < 0 || d.auswnr > qub_max_format) return err_format;
  if (d.auswnr == 0 && (d.hor_mm < qub_hor_mm_min || d.hor_mm > qub_hor_mm_max ||
                        d.ver_mm < qub_vert_mm_min || d.ver_mm > qub_vert_mm_max))
    return err_format;
  const int breite = d.auswnr > 0 ? qub_ausw1[static_cast<size_t>(d.auswnr)].hor_mm : d.hor_mm;
  d.rahmen = d.rahmen == 1 ? 1 : 0;
  d.normal = static_cast<int16_t>(d.spalte_max + 1);
  d.breit = static_cast<int16_t>((d.spalte_max + 1) / 2);
  d.schmal = qub_schmal_spalten(breite);
  d.pica = qub_pica_spalten(breite, d.auswnr == 0);
  const int L = d.zeile_max + 1;
  if (d.spalte_max < 0 || d.normal > d.schmal || L * d.schmal > qub_puffer_bytes) return err_format;

  uint8_t tab[qub_zeilen_werte * qub_max_zln];
  if (int f = lies_genau(h, tab, long(qub_zeilen_werte) * L)) return f;
  zeilen_aus(tab, L, d);
  for (int i = 0; i < L; ++i) {
    if (d.schrift[i] < schrift_normal || d.schrift[i] > schrift_pica) return err_format;
    if (d.grsp[i] < 0 || d.grsp[i] >= d.schmal) return err_format;
    if (d.lgth[i] < 0 || d.lgth[i] > d.grsp[i] + 1) return err_format;
  }
  std::memcpy(text, blanks.data(), qub_puffer_bytes);
  for (int i = 0; i < L; ++i)
    if (int f = lies_genau(h, text + i * d.schmal, d.lgth[i])) return f;
  return 0;
}

// The checked file becomes the document.
void uebernehmen(const QubDokument& d, const uint8_t* text) {
  qub_dok = d;
  qub_txtstr_lgth = qub_dok.schmal;
  const size_t n = static_cast<size_t>((qub_dok.zeile_max + 1) * qub_txtstr_lgth);
  std::memcpy(qub_txt_v, text, n);
  std::memset(qub_feld_v, 0, qub_puffer_bytes);
  std::memset(qub_rahm_v, 0, n);
}

// ---- Names --------------------------------------------------------------------

// The parts of a DOS path: everything up to the last "\" or ":", the name before
// its first dot (at most 8 characters, as DOS keeps them), the extension with its dot.
struct PfadTeile {
  std::string vorn, name, ext;
};
PfadTeile zerlege(const char* pfad) {
  const std::string p(pfad);
  const size_t trenn = p.find_last_of("\\:");
  PfadTeile t;
  t.vorn = trenn == std::string::npos ? std::string() : p.substr(0, trenn + 1);
  std::string rest = trenn == std::string::npos ? p : p.substr(trenn + 1);
  const size_t punkt = rest.find('.');
  if (punkt != std::string::npos) {
    t.ext = rest.substr(punkt);
    rest.resize(punkt);
  }
  // Deliberate: a name part longer than 8 characters is cut as DOS cuts it, so that
  // the file can be listed by the chooser.
  if (rest.size() > 8) rest.resize(8);
  t.name = rest;
  return t;
}

// ---- The chooser ----------------------------------------------------------------

// The label directory with a backslash behind it.
std::string verzeichnis() { return mit_backslash(pfad_name[0], sizeof pfad_name[0]); }

// The label or group files of the label directory with their descriptions: at most
// 499, "Zuviele Dateien" from the 499th on.
ListSource quelle() {
  return {verzeichnis(), ext_flag == 1 ? "*.GRP" : "*.QUB", max_namen, max_namen, false, true, true, lies_qub_beschr};
}

}  // namespace

// ---- Document ---------------------------------------------------------------------

void qub_puffer_setzen(uint8_t* txt, uint8_t* feld, uint8_t* rahm) {
  qub_txt_v = txt;
  qub_feld_v = feld;
  qub_rahm_v = rahm;
  std::memset(qub_txt_v, ' ', qub_puffer_bytes);
  std::memset(qub_feld_v, 0, qub_puffer_bytes);
  std::memset(qub_rahm_v, 0, qub_puffer_bytes);
}

long qub_zeilen_lgth() {
  const int L = qub_str_zeile_max + 1;
  long summe = 0;
  for (int i = 0; i < L; ++i) {
    const uint8_t* zeile = qub_txt_v + i * qub_txtstr_lgth;
    int n = 0;
    for (int c = qub_grsp_v[i]; c >= 0; --c)
      if (zeile[c] != ' ') {
        n = c + 1;
        break;
      }
    qub_anz_bschr_sp_v[i] = static_cast<int16_t>(n);
    summe += n;
  }
  return qub_kopf_lgth + long(qub_zeilen_werte) * L + summe;
}

int schreib_qub_datei(const char* name, int* fehler) {
  const long groesse = qub_zeilen_lgth();
  const int L = qub_str_zeile_max + 1;
  std::array<uint8_t, qub_kopf_lgth + qub_zeilen_werte * qub_max_zln + qub_puffer_bytes> buf{};
  // The file keeps the last column of the normal width, whatever line the editor's
  // cursor is on.
  QubDokument d = qub_dok;
  d.spalte_max = static_cast<int16_t>(normal_anzsp - 1);
  kopf_in(buf.data(), d);
  zeilen_in(buf.data() + qub_kopf_lgth, L, d);
  uint8_t* q = buf.data() + qub_kopf_lgth + qub_zeilen_werte * L;
  for (int i = 0; i < L; ++i) {
    std::memcpy(q, qub_txt_v + i * qub_txtstr_lgth, static_cast<size_t>(qub_anz_bschr_sp_v[i]));
    q += qub_anz_bschr_sp_v[i];
  }

  // The label is written beside the old file and replaces it only when complete.
  PlatSave s;
  if (plat_save_open(name, &s) < 0) {
    *fehler = plat_dos_error();
    return 0;
  }
  const long w = plat_file_write(s.handle, buf.data(), static_cast<unsigned long>(groesse));
  if (w != groesse) {
    *fehler = w < 0 ? plat_dos_error() : DOSERR_DISK_FULL;  // a short write: the disk is full
    plat_save_abort(&s);
    return 0;
  }
  if (plat_save_commit(&s) != 0) {
    *fehler = plat_dos_error();
    return 0;
  }
  return zusatz_speichern(name, fehler);
}

void qub_zeige_groesse_text(const char* text) {
  // Deliberate: the whole 10-cell name is cleared, not 8 cells: a 9-character size
  // ("102x35 mm") would otherwise leave its last "m" behind a shorter one.
  wr_char(1, groesse_sp, block, color6, groesse_lgth);
  wr_str(1, groesse_sp, groesse_lgth - 1, color0, text);
}

void qub_zeige_groesse() {
  if (qub_auswnr > 0 && qub_auswnr <= qub_max_format) {
    qub_zeige_groesse_text(qub_ausw1[static_cast<size_t>(qub_auswnr)].el);
    return;
  }
  char text[10] = "   x   mm";
  char zahl[8];
  std::snprintf(zahl, sizeof zahl, "%d", qub_anz_hor_mm % 1000);
  std::memcpy(text, zahl, std::strlen(zahl));
  std::snprintf(zahl, sizeof zahl, "%d", qub_anz_ver_mm % 1000);
  std::memcpy(text + 4, zahl, std::strlen(zahl));
  qub_zeige_groesse_text(text);
}

void qub_zeige_name(const char* name) {
  wr_char(1, name_feld_sp, block, color6, name_feld_lgth);
  const char* zeigen = name;
  if (std::strlen(name) >= static_cast<size_t>(name_feld_lgth)) {
    const char* trenn = std::strrchr(name, '\\');
    if (trenn != nullptr) zeigen = trenn + 1;
  }
  wr_str(1, name_feld_sp, name_feld_lgth - 1, color0, zeigen);
}

void qub_rahmen_markieren() {
  if (rahmen_flag != 1) return;
  const int L = qub_str_zeile_max + 1;
  const int s = qub_txtstr_lgth;
  for (int c = 0; c <= qub_str_spalte_max; ++c) {
    qub_rahm_v[c] = 1;
    qub_rahm_v[(L - 1) * s + c] = 1;
  }
  for (int i = 1; i < L - 1; ++i) {
    qub_rahm_v[i * s] = 1;
    qub_rahm_v[i * s + qub_str_spalte_max] = 1;
  }
}

void qub_felder_suchen() {
  const int L = qub_str_zeile_max + 1;
  for (int i = 0; i < L; ++i) {
    const uint8_t* zeile = qub_txt_v + i * qub_txtstr_lgth;
    uint8_t* felder = qub_feld_v + i * qub_txtstr_lgth;
    // Deliberate: each line is scanned up to its own last usable column, so that a
    // placeholder in a narrow-font line beyond the normal width is found again.
    const int ende = qub_grsp_v[i];
    int c = 0;
    while (c <= ende) {
      if (zeile[c] != '<') {
        ++c;
        continue;
      }
      int zu = c + 1;
      while (zu <= ende && zeile[zu] != '>') ++zu;
      int treffer = -1;
      if (zu <= ende) {
        const int w = zu - c + 1;
        for (int k = 0; k <= qub_max_feldnr; ++k)
          if (qub_feld_name[k].anzsp == w && std::memcmp(zeile + c, qub_feld_name[k].name, size_t(w)) == 0) {
            treffer = k;
            break;
          }
      }
      if (treffer < 0) {
        ++c;
        continue;
      }
      std::memset(felder + c, treffer + 1, static_cast<size_t>(qub_feld_name[treffer].anzsp));
      c += qub_feld_name[treffer].anzsp;
    }
  }
}

int lies_qub_daten(const char* name) {
  const int h = plat_file_open(name, DOS_READ);
  if (h < 0) {
    pr_error(plat_dos_error());
    return 0;
  }
  qub_nameflag = 0;
  etikett_flag = 0;
  QubDokument d;
  static uint8_t text[qub_puffer_bytes];  // large: kept out of the stack
  const int fehler = lies_qub_datei(h, d, text);
  plat_file_close(h);
  if (fehler != 0) {
    pr_error(fehler);
    return 0;
  }
  uebernehmen(d, text);
  qub_zeige_groesse();
  del_qub_scr();
  init_qub_var();
  qub_rahmen_markieren();
  qub_felder_suchen();
  qub_zeige_name(name);
  kopiere(qub_datname1, qub_namelgth, name);
  qub_nameflag = 1;
  etikett_flag = 1;
  zusatz_laden(name);
  return 1;
}

int load_qub() {
  s_scrinh();
  kopiere(qub_datname2, qub_namelgth, qub_datname1);
  std::memset(qub_datname1, 0, sizeof qub_datname1);
  const int r = qub_d_ausw(qub_datname1);
  if (r == k_esc) {
    kopiere(qub_datname1, qub_namelgth, qub_datname2);
    p_scrinh();
    return 0;
  }
  if (qub_datname1[0] == 0) {
    pr_message(txt_kein_name);
    kopiere(qub_datname1, qub_namelgth, qub_datname2);
    p_scrinh();
    return 0;
  }
  char name[qub_namelgth];
  kopiere(name, qub_namelgth, qub_datname1);
  gross(name);
  lies_qub_daten(name);
  p_scrinh();
  return 1;
}

int save_qub() {
  s_scrinh();
  wr_str(mldg_zl, 1, 79, color0, txt_pfad);
  kopiere(qub_datname2, qub_namelgth, qub_datname1);
  const auto ende = [](int r) {
    kopiere(qub_datname1, qub_namelgth, qub_datname2);
    p_scrinh();
    return r;
  };

  char ziel[qub_namelgth] = {};
  const bool neuer_name = qub_nameflag != 1 || qub_frage_jn(txt_neuer_name);
  if (neuer_name) {
    char eingabe[datlgth] = {};
    const int k = string_inp(mldg_zl, 13, eingabe, datlgth - 1, 1, tkey_name, color15);
    if (k == k_esc) return ende(0);
    gross(eingabe);
    const PfadTeile t = zerlege(eingabe);
    if (t.name.empty()) {
      pr_message(txt_kein_name);
      return ende(0);
    }
    const std::string pfad = t.vorn + t.name + ".QUB";
    // Deliberate: a name the directory search would not list (blanks, wildcards)
    // is refused before anything is written.
    if (!dat_name_pruefen(pfad.c_str())) return ende(0);
    if (plat_dos_fullpath(pfad.c_str(), ziel, sizeof ziel) == 0) {
      pr_error(plat_dos_error());
      return ende(0);
    }
    if (plat_file_exists(ziel)) {
      trill();
      if (!qub_frage_jn(txt_existiert)) return ende(0);
    }
  } else {
    kopiere(ziel, qub_namelgth, qub_datname1);
  }

  const long groesse = qub_zeilen_lgth();
  const int laufwerk = ziel[0] >= 'A' && ziel[0] <= 'Z' ? ziel[0] - 'A' + 1 : 0;
  long frei = plat_disk_free(laufwerk);
  if (frei < 0) {
    pr_message(txt_laufwerk);
    return ende(0);
  }
  const bool vorhanden = plat_file_exists(ziel) != 0;
  if (vorhanden) {
    const int h = plat_file_open(ziel, DOS_READ);
    if (h >= 0) {
      const long alt = plat_file_length(h);
      if (alt > 0) frei += alt;
      plat_file_close(h);
    }
  }
  if (frei < groesse) {
    pr_message(txt_platz);
    return ende(0);
  }

  // Deliberate: the label is written beside the old file and replaces it in one step
  // only when it is complete, so that a full disk, a failing write or a failing
  // replace never destroys the old label; every failure, also a file that cannot be
  // created, shows its DOS error.
  int fehler = 0;
  if (schreib_qub_datei(ziel, &fehler) == 0) {
    pr_error(fehler);
    return ende(0);
  }
  return ende(1);
}

// ---- Chooser ------------------------------------------------------------------

int lies_qub_beschr(const char* name, char* beschr) {
  std::memset(beschr, 0, qub_info_lgth);
  const int h = plat_file_open(name, DOS_READ);
  if (h < 0) return 0;
  uint8_t buf[2 + qub_info_lgth];
  const int r = plat_file_read_exact(h, buf, sizeof buf);
  plat_file_close(h);
  if (r != 0) {
    pr_message(txt_laden_fehler);
    return 0;
  }
  std::memcpy(beschr, buf + 2, qub_info_lgth);
  beschr[qub_info_lgth - 1] = 0;
  return 1;
}

const ListChooser qub_disk::liste = {dat_anfzl, dat_anfsp, zeilen,       spalten_abstand, seite,      color3,
                                     qub_info_lgth, beschr_zl, beschr_sp, beschr_lgth,    beschr_lgth - 1, color15,
                                     &o_vindex, &u_vindex, &gr_vindex};

int qub_disk::lies_dat() { return liste_lesen(liste, quelle()); }

int qub_disk::name_ausw(char* dname) {
  return datei_name_ausw(liste, verzeichnis(), dname, qub_namelgth, qub_namelgth);
}

int qub_d_ausw(char* name) {
  return pfad_auswahl(pfad_name[0], sizeof pfad_name[0], qub_disk::liste, quelle(), name, qub_namelgth,
                      qub_namelgth);
}

int del_ausw_datei() {
  s_scrinh();
  wr_str(mldg_zl, 1, 79, color0, txt_loeschen_wahl);
  std::memset(qub_datname2, 0, sizeof qub_datname2);
  const int r = qub_d_ausw(qub_datname2);
  p_scrinh();
  if (r == k_esc) return 0;
  if (qub_datname2[0] == 0) {
    pr_message(txt_kein_name);
    return 0;
  }
  if (!qub_frage_jn(txt_loeschen_frage)) return 0;
  // Deliberate: "OK" only when the file is gone; a failure shows its DOS error.
  gross(qub_datname2);
  if (plat_file_delete(qub_datname2) != 0) {
    pr_error(plat_dos_error());
    return 0;
  }
  zusatz_loeschen(qub_datname2);
  ok_mldg();
  return 1;
}

int new_datei_name() {
  s_scrinh();
  wr_str(mldg_zl, 1, 79, color0, txt_umbenennen_wahl);
  std::memset(qub_datname2, 0, sizeof qub_datname2);
  const int r = qub_d_ausw(qub_datname2);
  p_scrinh();
  if (r == k_esc) return 0;
  if (qub_datname2[0] == 0) {
    pr_message(txt_kein_name);
    return 0;
  }
  wr_str(mldg_zl, 1, 79, color0, txt_umbenennen_name);
  char eingabe[13] = {};
  const int k = string_inp(mldg_zl, 18, eingabe, 12, 1, tkey_name, color15);
  p_scrinh();
  if (k == k_esc) return 0;
  gross(eingabe);
  gross(qub_datname2);
  const PfadTeile neu = zerlege(eingabe);
  if (neu.name.empty()) {
    pr_message(txt_kein_name);
    return 0;
  }
  // Deliberate: "OK" only when the rename succeeded.
  const PfadTeile alt = zerlege(qub_datname2);
  const std::string ziel = alt.vorn + neu.name + alt.ext;
  // Deliberate: the new name must be one the chooser can list again.
  if (!dat_name_pruefen(ziel.c_str())) return 0;
  if (ziel.size() >= static_cast<size_t>(qub_namelgth) || plat_file_rename(qub_datname2, ziel.c_str()) != 0) {
    pr_message(txt_fehler);
    return 0;
  }
  zusatz_umbenennen(qub_datname2, ziel.c_str());
  ok_mldg();
  return 1;
}

// A question in the question window, answered with J or N (other keys are ignored);
// true for J.
bool qub_frage_jn(const char* text) {
  const EtikettKonfig& k = etikett_kfg();
  VWOPEN(k.fenster.abfr.nr, k.fenster.abfr.wtxt);
  wr_str(k.abfr_zl, k.abfr_sp, 79, color0, text);
  bool ja = false;
  for (;;) {
    int code = 0;
    if (InChar(&code) != 1) continue;
    if (code == 'j' || code == 'J') {
      ja = true;
      break;
    }
    if (code == 'n' || code == 'N') break;
  }
  VWCLOSE(etikett_kfg().fenster.abfr.nr);
  return ja;
}
