// Label groups: creating a group with the multiple choice of label files and its
// copies, saving and reading the group file, printing the labels of a group.
#include "labels/qub_gruppe.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "labels/etikett_konfig.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/dat_name.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/list_chooser.h"
#include "screen/windows.h"

namespace {

// The slots until the program hands in its work buffer.
std::array<uint8_t, grp_anz_max * grp_slot_lgth> eigene_slots{};

}  // namespace

int16_t anz_grp_namen = 0;
uint8_t* grp_namen_v = eigene_slots.data();
int16_t anz_qub_v[grp_anz_max] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
char grp_datname[qub_namelgth];



namespace {

constexpr unsigned char block = 219;  // the full block that erases
constexpr int anz_zl = 21, anz_sp = 35;       // count of the chosen files
constexpr int kopien_zl = 7, name_sp = 22, kopien_sp = 38;  // the copies of file i on row 7 + i
constexpr int name_feld_sp = 11, name_feld_lgth = 25;  // file name on row 1

constexpr const char* txt_anzahl = "Anzahl ausgew\x84hlter Dateien:              (maximal 10)";
constexpr const char* txt_zurueck = "        Eine Position zur\x81" "ck";
constexpr const char* txt_weiter = "        Eine Position weiter";
constexpr const char* txt_beenden = "        Benden/Abspeichern";
constexpr const char* txt_dateiname = "Dateiname:";
constexpr const char* txt_info = "Info-Text:";
constexpr const char* txt_ende = "Ende";
constexpr const char* txt_zeile0 = "      N\x84" "chstes Etikett        Etikett drucken";
constexpr const char* txt_moment = "Moment bitte...";
constexpr const char* txt_kein_name = "Kein Dateiname";
constexpr const char* txt_existiert = "Datei existiert schon. \x9A" "berschreiben? (J/N)";
constexpr const char* txt_nicht_erstellt = "Datei konnte nicht erstellt werden";
constexpr const char* txt_schreib_fehler = "Fehler beim Daten abspeichern";
constexpr const char* txt_nicht_gefunden = "Datei nicht gefunden";
constexpr const char* txt_laden_fehler = "Fehler beim Daten laden";
constexpr const char* txt_keine_gruppe = "Keine Gruppendatei gefunden";
constexpr const char* txt_kein_etikett = "Keine Etikett -Datei gefunden";
constexpr const char* txt_zu_lang = "Pfad zu lang";
constexpr char tkey_kopien[] = {k_up, k_down, k_f8, 0};  // Up, Down, F8
constexpr char tkey_name[] = {k_esc, k_enter, 0};

void gross(char* s) {
  for (; *s != 0; ++s)
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

// The label directory with a backslash behind it.
std::string verzeichnis() {
  std::string p(pfad_name[0], strnlen(pfad_name[0], sizeof pfad_name[0]));
  if (p.empty() || p.back() != '\\') p += '\\';
  return p;
}

// The name part of a path: behind the last "\" or ":", before the first dot.
std::string name_teil(const char* pfad) {
  std::string s(pfad);
  const size_t trenn = s.find_last_of("\\:");
  if (trenn != std::string::npos) s.erase(0, trenn + 1);
  const size_t punkt = s.find('.');
  if (punkt != std::string::npos) s.resize(punkt);
  return s;
}

void zeige_zahl(int zl, int sp, int wert) {
  char zahl[8];
  std::snprintf(zahl, sizeof zahl, "%d", wert);
  wr_str(zl, sp, 79, color0, zahl);
}

// ---- The list of the multiple choice ------------------------------------------------

// The label list with the description on 41 cells (40 columns of text).
const ListChooser gruppen_liste = [] {
  ListChooser l = qub_disk::liste;
  l.beschr_zellen = qub_info_lgth;
  l.beschr_ende = qub_info_lgth - 1;
  return l;
}();

// ---- The copies editor --------------------------------------------------------------

// The decimal value at the start of a copies field.
// Deliberate: only digits count, so a typed sign gives 0 and never a negative count.
int16_t kopien_wert(const char* s) {
  int v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) v = 10 * v + (*s - '0');
  return static_cast<int16_t>(v);
}

void kopien_eingeben() {
  int k = 0;
  for (;;) {
    char feld[3] = {};
    const unsigned wert = anz_qub_v[k] < 0 ? 0u : static_cast<unsigned>(anz_qub_v[k]) % 100u;
    std::snprintf(feld, sizeof feld, "%u", wert);
    const int taste = string_inp(kopien_zl + k, kopien_sp, feld, 2, 1, tkey_kopien, color6);
    anz_qub_v[k] = kopien_wert(feld);
    if (taste == k_f8) return;
    if (taste == k_up && k > 0) --k;
    if (taste == k_down && k < anz_grp_namen - 1) ++k;
  }
}

}  // namespace

// ---- The group file ---------------------------------------------------------------

int grp_slot_setzen(int i, const char* pfad) {
  if (i < 0 || i > max_grp_index) return 0;
  const size_t n = std::strlen(pfad);
  if (n >= static_cast<size_t>(grp_slot_lgth)) return 0;
  uint8_t* slot = grp_namen_v + i * grp_slot_lgth;
  std::memset(slot, 0, grp_slot_lgth);
  std::memcpy(slot, pfad, n);
  return 1;
}

const char* grp_slot(int i) { return reinterpret_cast<const char*>(grp_namen_v + i * grp_slot_lgth); }

namespace {

enum class Schreiben { ok, erstellen, schreiben };

Schreiben grp_datei_schreiben(const char* name) {
  const int n = anz_grp_namen < 0 ? 0 : anz_grp_namen > grp_anz_max ? grp_anz_max : anz_grp_namen;
  std::array<uint8_t, grp_datei_lgth(grp_anz_max)> buf{};
  put16(buf.data(), qub_v_nummer);
  std::memcpy(buf.data() + 2, qub_info_txt, qub_info_lgth);
  put16(buf.data() + 43, n);
  std::memcpy(buf.data() + grp_kopf_lgth, grp_namen_v, static_cast<size_t>(n * grp_slot_lgth));
  uint8_t* anz = buf.data() + grp_kopf_lgth + n * grp_slot_lgth;
  for (int i = 0; i < grp_anz_max; ++i) put16(anz + 2 * i, anz_qub_v[i]);
  const long lgth = grp_datei_lgth(n);

  // Deliberate: the group is written beside the old file and replaces it only when
  // complete; a failing write keeps the old group and leaves no scratch file.
  PlatSave s;
  if (plat_save_open(name, &s) < 0) return Schreiben::erstellen;
  const long w = plat_file_write(s.handle, buf.data(), static_cast<unsigned long>(lgth));
  if (w != lgth) {
    plat_save_abort(&s);
    return Schreiben::schreiben;
  }
  return plat_save_commit(&s) == 0 ? Schreiben::ok : Schreiben::schreiben;
}

}  // namespace

int grp_schreiben(const char* name) { return grp_datei_schreiben(name) == Schreiben::ok ? 1 : 0; }

// Deliberate: the file is read whole and checked before it becomes the group: a
// count outside 0..10, a length other than 45 + 51n + 20 or a name slot without its
// NUL refuse the file, so nothing is ever read or shown beyond the ten slots.
int grp_lesen(const char* name, int* offen) {
  *offen = 0;
  const int h = plat_file_open(name, DOS_READ);
  if (h < 0) return 0;
  *offen = 1;
  std::array<uint8_t, grp_datei_lgth(grp_anz_max) + 1> buf{};
  const long r = plat_file_read(h, buf.data(), buf.size());
  plat_file_close(h);
  if (r < grp_kopf_lgth) return 0;
  const int n = get16(buf.data() + 43);
  if (n < 0 || n > grp_anz_max || r != grp_datei_lgth(n)) return 0;
  for (int i = 0; i < n; ++i)
    if (std::memchr(buf.data() + grp_kopf_lgth + i * grp_slot_lgth, 0, grp_slot_lgth) == nullptr) return 0;

  std::memcpy(qub_info_txt, buf.data() + 2, qub_info_lgth);
  qub_info_txt[qub_info_lgth - 1] = 0;
  anz_grp_namen = static_cast<int16_t>(n);
  std::memcpy(grp_namen_v, buf.data() + grp_kopf_lgth, static_cast<size_t>(n * grp_slot_lgth));
  const uint8_t* anz = buf.data() + grp_kopf_lgth + n * grp_slot_lgth;
  for (int i = 0; i < grp_anz_max; ++i) anz_qub_v[i] = get16(anz + 2 * i);
  return 1;
}

// ---- Creating a group -------------------------------------------------------------

int grp_d_ausw(char* dname) {
  VWOPEN(etikett_fenster().grpausw.nr, etikett_fenster().grpausw.wtxt);
  wr_str(anz_zl, 6, 79, color0, txt_anzahl);
  write_button8(40, 224, " CR ", 1);
  listen_knoepfe();
  write_button8(40, 320, " F8 ", 1);
  write_button8(140, 320, " Esc ", 1);
  anz_grp_namen = 0;
  zeige_zahl(anz_zl, anz_sp, anz_grp_namen);
  wr_str(3, 12, 79, color0, pfad_name[0]);

  ext_flag = 0;
  const auto schliessen = [&](int r) {
    VWCLOSE(etikett_fenster().grpausw.nr);
    liste_dateien_loeschen();
    return r;
  };
  // A listing that failed has shown its message already.
  if (qub_disk::lies_dat() != 1) return schliessen(0);
  // Deliberate: a label directory without label files ends the choice as Esc does,
  // so that Enter never takes a name that is not there.
  if (gr_vindex < 0) {
    pr_message(txt_kein_etikett);
    return schliessen(k_esc);
  }

  // Enter adds the highlighted label to the group (the list goes on), F8 ends the
  // choice, so does the tenth label; Esc cancels.
  const int r = liste_waehlen(gruppen_liste, [&](int code, ListHighlight& hl) {
    switch (code) {
      case k_enter: {
        const std::string pfad = verzeichnis() + hl.name();
        std::memset(dname, 0, grp_slot_lgth);
        // Deliberate: a path that does not fit the slot with its NUL is refused, never
        // taken cut off.
        if (grp_slot_setzen(anz_grp_namen, pfad.c_str()) == 0) {
          pr_message(txt_zu_lang);
          return liste_weiter;
        }
        std::memcpy(dname, pfad.c_str(), pfad.size() + 1);
        ++anz_grp_namen;
        wr_char(anz_zl, anz_sp, block, color3, 2);
        zeige_zahl(anz_zl, anz_sp, anz_grp_namen);
        return anz_grp_namen == grp_anz_max ? k_f8 : liste_weiter;
      }
      case k_f8:
      case k_esc:
        return code;
      default:
        return liste_weiter;
    }
  });
  return schliessen(r == liste_fehler ? 0 : r);
}

void new_qub_gruppe() {
  std::memset(qub_datname2, 0, grp_slot_lgth);
  const int r = grp_d_ausw(qub_datname2);
  if (r == k_esc || r == 0) return;
  for (int16_t& a : anz_qub_v) a = 1;

  VWOPEN(etikett_fenster().gruppe.nr, etikett_fenster().gruppe.wtxt);
  wr_str(18, name_sp, 79, color0, txt_zurueck);
  wr_str(19, name_sp, 79, color0, txt_weiter);
  wr_str(20, name_sp, 79, color0, txt_beenden);
  write_button8(176, 303, "Up", 1);
  write_button8(176, 319, "Down", 1);
  write_button8(176, 335, "F8", 1);
  for (int i = 0; i < anz_grp_namen; ++i) {
    const std::string name = name_teil(grp_slot(i));
    wr_str(kopien_zl + i, name_sp, 8, color0, name.c_str());
    zeige_zahl(kopien_zl + i, kopien_sp, anz_qub_v[i]);
  }
  kopien_eingeben();
  VWCLOSE(etikett_fenster().gruppe.nr);
  save_qub_gruppe();
}

int save_qub_gruppe() {
  s_scrinh();
  wr_str(mldg_zl, 1, 79, color0, txt_dateiname);
  std::memset(grp_datname, 0, sizeof grp_datname);
  wr_char(mldg_zl, 13, block, color15, 50);
  wr_str(mldg_zl, 65, 79, color0, txt_ende);
  write_button8(480, 479, "CR", 1);
  wr_char(mldg_zl, 13, block, color6, 8);
  char eingabe[9] = {};
  if (string_inp(mldg_zl, 13, eingabe, 8, 1, tkey_name, color6) == k_esc) {
    p_scrinh();
    return 0;
  }
  if (eingabe[0] == 0) {
    pr_message(txt_kein_name);
    p_scrinh();
    return 0;
  }
  gross(eingabe);
  const std::string pfad = verzeichnis() + name_teil(eingabe) + ext_grp;
  // Deliberate: a name the directory search would not list (blanks, wildcards) or
  // a bare drive or directory is refused before the description is asked, so no
  // group file is made that the chooser could never offer again.
  if (!dat_name_pruefen(pfad.c_str())) {
    p_scrinh();
    return 0;
  }
  // Deliberate: a path longer than the name buffer cannot be created.
  if (pfad.size() >= sizeof grp_datname) {
    pr_message(txt_nicht_erstellt);
    p_scrinh();
    return 0;
  }

  std::memset(qub_info_txt, 0, sizeof qub_info_txt);
  wr_char(mldg_zl, 0, block, color15, 80);
  wr_str(mldg_zl, 1, 79, color0, txt_info);
  wr_str(mldg_zl, 65, 79, color0, txt_ende);
  write_button8(480, 479, "CR", 1);
  wr_char(mldg_zl, 12, block, color6, 40);
  // Esc ends the description as Enter does: the group is saved either way.
  string_inp(mldg_zl, 12, qub_info_txt, 40, 1, tkey_name, color6);

  std::memcpy(grp_datname, pfad.c_str(), pfad.size() + 1);

  const int h = plat_file_open(grp_datname, DOS_READ);
  if (h >= 0) {
    plat_file_close(h);
    trill();
    wr_char(mldg_zl, 0, block, color15, 80);
    if (!qub_frage_jn(txt_existiert)) {
      p_scrinh();
      return 0;
    }
  }
  const Schreiben s = grp_datei_schreiben(grp_datname);
  if (s == Schreiben::erstellen) {
    if (!plat_save_declined()) pr_message(txt_nicht_erstellt);
    p_scrinh();
    return 0;
  }
  // Deliberate: the group is written in one piece, so a failing write of the copies
  // is reported like the other writes; the message row is restored after it.
  if (s == Schreiben::schreiben) {
    pr_message(txt_schreib_fehler);
    p_scrinh();
    return 0;
  }
  p_scrinh();
  return 1;
}

// ---- Printing a group -------------------------------------------------------------

int grp_d_ausw2(char* dname) {
  VWOPEN(etikett_fenster().grpausw.nr, etikett_fenster().grpausw.wtxt);
  wr_char(13, 30, block, color3, 35);
  listen_knoepfe();
  write_button8(40, 320, " CR ", 1);
  write_button8(140, 320, " Esc ", 1);
  wr_str(3, 12, 79, color0, pfad_name[0]);

  const auto schliessen = [](int r) {
    // Deliberate: the label chooser lists label files again afterwards.
    ext_flag = 0;
    VWCLOSE(etikett_fenster().grpausw.nr);
    liste_dateien_loeschen();
    return r;
  };
  ext_flag = 1;
  bool erstes = true;
  for (;;) {
    // Shift-Tab in the list starts it again from the first page.
    if (qub_disk::lies_dat() != 1 || gr_vindex < 0) {
      if (erstes && gr_vindex < 0) pr_message(txt_keine_gruppe);
      return schliessen(k_esc);
    }
    erstes = false;
    const int r = qub_disk::name_ausw(dname);
    if (r == k_enter) return schliessen(1);
    if (r == k_esc) return schliessen(k_esc);
    if (r != k_shift_tab) return schliessen(k_esc);
  }
}

int load_qub_gruppe() {
  s_scrinh();
  std::memset(qub_datname2, 0, grp_slot_lgth);
  if (grp_d_ausw2(qub_datname2) != 1) {
    p_scrinh();
    return 0;
  }
  if (qub_datname2[0] == 0) {
    pr_message(txt_kein_name);
    p_scrinh();
    return 0;
  }
  qub_datname2[sizeof qub_datname2 - 1] = 0;
  gross(qub_datname2);
  int offen = 0;
  if (grp_lesen(qub_datname2, &offen) == 0) {
    pr_message(offen ? txt_laden_fehler : txt_nicht_gefunden);
    p_scrinh();
    return 0;
  }
  p_scrinh();
  wr_char(1, name_feld_sp, block, color6, name_feld_lgth);
  const char* trenn = std::strrchr(qub_datname2, '\\');
  wr_str(1, name_feld_sp, name_feld_lgth - 1, color0, trenn != nullptr ? trenn + 1 : qub_datname2);
  return 1;
}

void drck_qub_gruppe() {
  if (load_qub_gruppe() == 0) return;
  save_zl0();
  wr_char(0, 0, block, color15, 80);
  wr_str(0, 1, 79, color0, txt_zeile0);
  write_button8(8, 15, "Esc", 1);
  write_button8(208, 15, "F3", 1);
  for (int i = 0; i < anz_grp_namen; ++i) {
    std::memset(qub_datname2, 0, sizeof qub_datname2);
    std::memcpy(qub_datname2, grp_slot(i), grp_slot_lgth);
    const int geladen = lies_qub_daten(qub_datname2);
    plat_pause(1000);
    if (geladen == 1) {
      std::memcpy(qub_datname1, qub_datname2, sizeof qub_datname1);
      if (etikett_kfg().gruppe_drucken != nullptr) etikett_kfg().gruppe_drucken(anz_qub_v[i]);
    }
    wr_str(mldg_zl, 1, 79, color0, txt_moment);
    if (etikett_kfg().gruppe_warten != nullptr) etikett_kfg().gruppe_warten();
    wr_char(mldg_zl, 1, block, color15, 20);
  }
  load_zl0();
}
