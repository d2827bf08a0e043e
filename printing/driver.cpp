// The printer driver table with its files (DRUCK.CNF naming the driver in use, the
// 509-byte driver files), the driver chooser and the driver editor on three pages.
#include "printing/driver.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/bytes.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "printing/druck_konfig.h"
#include "screen/cells.h"
#include "screen/dat_name.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/list_chooser.h"
#include "screen/mouse_emu.h"
#include "screen/windows.h"

// Slot, number of codes and editor label of every function, in slot order.
const std::array<trb_funktion, anz_trb_funktionen> trb_funktionen{{
    {slot_reset,        6, "Drucker -Reset:"},
    {slot_10zoll,       6, "10 Zeichen/Zoll (Pica):"},
    {slot_12zoll,       6, "12 Zeichen/Zoll (Elite):"},
    {slot_schmal_ein,   6, "Schmalschrift ein:"},
    {slot_schmal_aus,   6, "Schmalschrift aus:"},
    {slot_breit_ein,    6, "Breitschrift ein:"},
    {slot_breit_aus,    6, "Breitschrift aus:"},
    {slot_fett_ein,     6, "Fettschrift ein:"},
    {slot_fett_aus,     6, "Fettschrift aus:"},
    {slot_doppel_ein,   6, "Doppeldruck ein:"},
    {slot_doppel_aus,   6, "Doppeldruck aus:"},
    {slot_ustr_ein,     6, "Unterstreichen ein:"},
    {slot_ustr_aus,     6, "Unterstreichen aus:"},
    {slot_nlq_ein,      6, "LQ/NLQ ein"},
    {slot_nlq_aus,      6, "LQ/NLQ aus"},
    {slot_umriss_ein,   6, "Umriss/Schattendruck ein:"},
    {slot_umriss_aus,   6, "Umriss/Schattendruck aus:"},
    {slot_dhoch_ein,   12, "Doppelt hoch/breit ein:"},
    {slot_dhoch_aus,   12, "Doppelt hoch/breit aus:"},
    {slot_mikro_ein,    6, "Mikrodruck ein:"},
    {slot_mikro_aus,    6, "Mikrodruck aus:"},
    {slot_hoch_ein,     6, "Hochgestellt ein:"},
    {slot_hoch_aus,     6, "Hochgestellt aus:"},
    {slot_tief_ein,     6, "Tiefgestellt ein:"},
    {slot_tief_aus,     6, "Tiefgestellt aus:"},
    {slot_slaenge,      6, "Seitenl\x84nge setzen:"},
    {slot_li_rand,      6, "Linker Rand setzen:"},
    {slot_re_rand,      6, "Rechter Rand setzen:"},
    {slot_rand,         6, "Linker u. rechter Rand setzen:"},
    {slot_grfk_zsatz,   6, "Grafikzeichensatz w\x84hlen:"},
    {slot_6zln,         6, "Druck mit 6 Zeilen pro Zoll:"},
    {slot_8zln,         6, "Druck mit 8 Zeilen pro Zoll:"},
    {slot_grfk_dpi,    12, "Grafikaufl\x94sung setzen (DPI):"},
    {slot_grfk_zlabst,  6, "Grafikzeilenabstand setzen:"},
    {slot_grfk_links,   6, "Zur linken Grafikdruckposition:"},
    {slot_grfk_daten,   6, "Grafikdaten an Drucker senden:"},
}};
static_assert(trb_funktionen.size() == 36);

const std::array<const char*, anz_zln_bytes> trb_zln_labels{{
    "Seitenl\x84nge (Endlosp. DIN A4)",
    "Textzeilen (Endlosp. DIN A4)",
    "Seitenl\x84nge (Einzelbl. DIN A4)",
    "Textzeilen (Einzelbl. DIN A4)",
}};

int16_t drck_st_zchn[anz_st_bytes];
int16_t drck_zln_zchn[anz_zln_bytes];
int16_t drucker_typ = 0;
int16_t laenge_endl = 72, maxdrckzl_endl = 63;
int16_t laenge_einzel = 66, maxdrckzl_einzel = 60;
char trb_info_txt[trb_info_lgth];
char treiber_file[trb_file_lgth] = "IBM";
char treiber_bs_name[20] = "IBM.PRN";
char drck_st_v[anz_st_bytes][4];
char drck_zln_v[anz_zln_bytes][4];
char trb_pfad[dname_lgth];

// QUB1's window numbers as its declaration hands them out; the program sets them.

namespace {


constexpr const char* txt_cnf_fehlt = "DRUCK.CNF, Datei nicht gefunden";
constexpr const char* txt_trb_fehlt = "Druckertreiber nicht gefunden";
constexpr const char* txt_laden_fehler = "Fehler beim Laden der Daten";
constexpr const char* txt_nicht_gefunden = "Datei nicht gefunden";
constexpr const char* txt_keine_trb = "Keine Druckertreiber gefunden";
constexpr const char* txt_keine_dateien = "Keine Treiber -Dateien gefunden";
constexpr const char* txt_kein_name = "Kein Dateiname";
constexpr const char* txt_anlegen = "Datei konnte nicht angelegt werden";
constexpr const char* txt_speichern = "Fheler beim Abspeichern der Daten";
constexpr const char* cnf_name = "druck.cnf";
constexpr const char* n_sppl1 = "N_SPPL1";
constexpr const char* n_sppl2 = "N_SPPL2";
constexpr const char* n_sppl3 = "N_SPPL3";

// ---- File image of a driver ---------------------------------------------------------

constexpr int off_codes = trb_info_lgth;                       // 31
constexpr int off_zln = off_codes + 2 * anz_st_bytes;          // 499
constexpr int off_typ = off_zln + 2 * anz_zln_bytes;           // 507
static_assert(off_typ + 2 == trb_datei_lgth);

// The name part of a path: behind the last backslash or colon, before the dot, at most
// eight characters.
void name_teil(const std::string& pfad, char* ziel) {
  size_t von = pfad.find_last_of("\\:/");
  von = von == std::string::npos ? 0 : von + 1;
  std::string name = pfad.substr(von);
  const size_t punkt = name.find('.');
  if (punkt != std::string::npos) name.resize(punkt);
  if (name.size() > trb_file_lgth - 1) name.resize(trb_file_lgth - 1);
  std::memset(ziel, 0, trb_file_lgth);
  std::memcpy(ziel, name.data(), name.size());
}

std::string gross(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The path with the extension ".PRN" in place of any other.
std::string mit_prn(std::string pfad) {
  const size_t trenner = pfad.find_last_of("\\:/");
  const size_t punkt = pfad.find('.', trenner == std::string::npos ? 0 : trenner + 1);
  if (punkt != std::string::npos) pfad.resize(punkt);
  return pfad + ".PRN";
}

void setze_bs_name() {
  const std::string n = gross(std::string(treiber_file, strnlen(treiber_file, trb_file_lgth))) + ".PRN";
  std::memset(treiber_bs_name, 0, sizeof treiber_bs_name);
  std::memcpy(treiber_bs_name, n.data(), std::min(n.size(), sizeof treiber_bs_name - 1));
}

void seitenwerte_kopieren() {
  laenge_endl = drck_zln_zchn[0];
  maxdrckzl_endl = drck_zln_zchn[1];
  laenge_einzel = drck_zln_zchn[2];
  maxdrckzl_einzel = drck_zln_zchn[3];
}

void texte_loeschen() {
  std::memset(drck_st_v, 0, sizeof drck_st_v);
  std::memset(drck_zln_v, 0, sizeof drck_zln_v);
}

// Text form of one code: "###" for the parameter, empty for the end marker, else digits.
void code_text(int16_t c, char* t) {
  std::memset(t, 0, 4);
  if (c == trb_param) {
    std::memcpy(t, "###", 3);
  } else if (c != trb_ende) {
    const std::string s = std::to_string(c);
    std::memcpy(t, s.data(), std::min<size_t>(s.size(), 3));
  }
}

// ---- Drawing on the 8-pixel grid --------------------------------------------------

constexpr int rahmen_sp = 10, rahmen_breite = 58, rahmen_zeilen = 26;
constexpr int label_sp = 12, name_sp = 28, hinweis_sp = 44;
constexpr int zellen_sp[6] = {44, 48, 52, 56, 60, 64};
constexpr int erste_zl = 4, letzte_zl = 18;  // code rows of a page
constexpr int wert_zl = 13, letzte_wert_zl = 16;  // page values on page 3
constexpr int editor_farbe = color2;        // the windows' fill
constexpr int zellen_lgth = 3;

void text8(int zl, int sp, int color, const char* s) { out_text8(8 * sp, 8 * zl, color, s); }

void balken8(int zl, int sp, int anz, int color) {
  plat_set_fill_style(FILL_SOLID, color);
  plat_bar(8 * sp, 8 * zl, 8 * (sp + anz) - 1, 8 * zl + 7);
}

// The text of the cell at (row, cell) of a page: a code or, on page 3 below the codes, a
// page value.
char* zelle(int seite, int zl, int nr) {
  if (seite == 3 && zl >= wert_zl) return drck_zln_v[zl - wert_zl];
  const int idx = 90 * (seite - 1) + 6 * (zl - erste_zl) + nr;
  return drck_st_v[std::clamp(idx, 0, anz_st_bytes - 1)];
}

void zeige_zelle(int seite, int zl, int nr, bool cursor) {
  balken8(zl, zellen_sp[nr], zellen_lgth, cursor ? color15 : editor_farbe);
  const char* t = zelle(seite, zl, nr);
  text8(zl, zellen_sp[nr], color0, std::string(t, strnlen(t, zellen_lgth)).c_str());
}

int zellen_in_zeile(int seite, int zl) { return seite == 3 && zl >= wert_zl ? 1 : 6; }
int letzte_zeile(int seite) { return seite == 3 ? letzte_wert_zl : letzte_zl; }

// Labels and cells of one page.
void zeige_seite(int seite) {
  for (int zl = erste_zl; zl <= letzte_zeile(seite); ++zl) {
    if (seite == 3 && zl >= wert_zl) {
      text8(zl, label_sp, color0, trb_zln_labels[size_t(zl - wert_zl)]);
    } else {
      const int slot = 90 * (seite - 1) + 6 * (zl - erste_zl);
      for (const auto& f : trb_funktionen)
        if (f.slot == slot) text8(zl, label_sp, color0, f.label);
    }
    for (int nr = 0; nr < zellen_in_zeile(seite, zl); ++nr) zeige_zelle(seite, zl, nr, false);
  }
}

// The editor's frame: box, titles, key captions and buttons (page 1's window).
void zeige_rahmen() {
  plat_set_color(color0);
  plat_rectangle(8 * rahmen_sp, 0, 8 * (rahmen_sp + rahmen_breite) - 1, 8 * rahmen_zeilen - 1);
  text8(1, label_sp, color0, "Treiber -Datei:");
  text8(2, label_sp, color0, "Treiber -Name:");
  text8(21, 19, color0, "Seite zur\x81" "ck");
  text8(21, 48, color0, "Seite weiter");
  text8(24, 17, color0, "Ende   Sonst:");
  write_button8(88, 176, "Pg_Up", 1);
  write_button8(304, 176, "Pg_Down", 1);
  write_button8(96, 200, "F3", 1);
  write_button8(256, 200, "Up", 1);
  write_button8(296, 200, "Down", 1);
  write_button8(352, 200, "BS", 1);
  write_button8(392, 200, "Entf", 1);
}

int seiten_window(int seite) { return seite == 2 ? druck_fenster().trb_seite2.nr : druck_fenster().trb_seite3.nr; }

// ---- Chooser ------------------------------------------------------------------------

constexpr int liste_zl = 7, liste_zeilen = 5, liste_sp = 6, liste_abstand = 16;
constexpr int liste_seite = 20;  // names on a page
constexpr int beschr_zl = 13, beschr_sp = 6;

char trb_dir[82];  // directory of the driver files, with its backslash
int trb_o_index = 0, trb_u_index = -1, trb_gr_index = -1;  // page state of the list

// The driver list: 20 names a page in 4 columns of 5 rows from row 7, erased on the
// window's colour 2; the description on a bar of colour 2 at row 13.
const ListChooser treiber_liste = {liste_zl,      liste_sp,  liste_zeilen, liste_abstand, liste_seite,   color2,
                                   trb_info_lgth, beschr_zl, beschr_sp,    trb_info_lgth, 79,            color2,
                                   &trb_o_index,  &trb_u_index, &trb_gr_index};

// Chooses a driver file; 1 with its path in trb_pfad.
int datei_waehlen() {
  const int r = treiber_d_ausw();
  return r == 1 ? 1 : 0;
}

}  // namespace

// ---- Conversions and files ------------------------------------------------------------

void codes_in_text() {
  for (int i = 0; i < anz_st_bytes; ++i) code_text(drck_st_zchn[i], drck_st_v[i]);
  for (int i = 0; i < anz_zln_bytes; ++i) code_text(drck_zln_zchn[i], drck_zln_v[i]);
}

void text_in_codes() {
  for (int i = 0; i < anz_st_bytes; ++i) {
    const char* t = drck_st_v[i];
    if (t[0] == 0) {
      drck_st_zchn[i] = trb_ende;
    } else if (t[0] == '#') {
      drck_st_zchn[i] = trb_param;
    } else {
      drck_st_zchn[i] = static_cast<int16_t>(std::atoi(std::string(t, strnlen(t, 3)).c_str()));
    }
  }
  for (int i = 0; i < anz_zln_bytes; ++i) {
    const char* t = drck_zln_v[i];
    drck_zln_zchn[i] = t[0] == 0 ? trb_ende
                                 : static_cast<int16_t>(std::atoi(std::string(t, strnlen(t, 3)).c_str()));
  }
}

int lies_treiber_datei(const char* pfad) {
  const int h = plat_file_open(pfad, DOS_READ);
  if (h < 0) return -1;
  uint8_t buf[trb_datei_lgth + 1];
  // Deliberate: a driver file is taken only whole: exactly 509 bytes, a description
  // that ends within its 31 bytes and a printer type 1..5; anything else is refused
  // before the table is touched, so it never holds half an old and half a new driver.
  const long n = plat_file_read(h, buf, sizeof buf);
  plat_file_close(h);
  const int16_t typ = n == trb_datei_lgth ? get16(buf + off_typ) : 0;
  if (n != trb_datei_lgth || std::memchr(buf, 0, trb_info_lgth) == nullptr || typ < 1 || typ > 5) {
    pr_message(txt_laden_fehler);
    return 0;
  }
  std::memcpy(trb_info_txt, buf, trb_info_lgth);
  for (int i = 0; i < anz_st_bytes; ++i) drck_st_zchn[i] = get16(buf + off_codes + 2 * i);
  for (int i = 0; i < anz_zln_bytes; ++i) drck_zln_zchn[i] = get16(buf + off_zln + 2 * i);
  drucker_typ = typ;
  return 1;
}

int schreib_treiber_datei(const char* pfad) {
  // Deliberate: the driver is written beside the old file and replaces it only when
  // complete, so a full disk or a failing write never leaves an empty or half driver.
  PlatSave s;
  if (plat_save_open(pfad, &s) < 0) {
    if (!plat_save_declined()) pr_message(txt_anlegen);
    return 0;
  }
  uint8_t buf[trb_datei_lgth] = {};
  std::memcpy(buf, trb_info_txt, trb_info_lgth);
  buf[trb_info_lgth - 1] = 0;
  for (int i = 0; i < anz_st_bytes; ++i) put16(buf + off_codes + 2 * i, drck_st_zchn[i]);
  for (int i = 0; i < anz_zln_bytes; ++i) put16(buf + off_zln + 2 * i, drck_zln_zchn[i]);
  put16(buf + off_typ, drucker_typ);
  const long n = plat_file_write(s.handle, buf, sizeof buf);
  if (n != trb_datei_lgth) {
    plat_save_abort(&s);
    pr_message(txt_speichern);
    return 0;
  }
  if (plat_save_commit(&s) != 0) {
    pr_message(txt_speichern);
    return 0;
  }
  return 1;
}

int schreib_druck_cnf() {
  // Deliberate: DRUCK.CNF is replaced whole as well; a failed write keeps the old one.
  PlatSave s;
  if (plat_save_open(cnf_name, &s) < 0) return 0;
  char buf[trb_file_lgth] = {};
  std::memcpy(buf, treiber_file, strnlen(treiber_file, trb_file_lgth - 1));
  if (plat_file_write(s.handle, buf, trb_file_lgth) != trb_file_lgth) {
    plat_save_abort(&s);
    return 0;
  }
  return plat_save_commit(&s) == 0 ? 1 : 0;
}

int load_anf_treiber() {
  texte_loeschen();
  const int h = plat_file_open(cnf_name, DOS_READ);
  if (h < 0) {
    pr_message(txt_cnf_fehlt);
    return 0;
  }
  char name[trb_file_lgth] = {};
  const long n = plat_file_read(h, name, trb_file_lgth);
  plat_file_close(h);
  // Deliberate: DRUCK.CNF must hold its 9 bytes with the name's NUL among them; a
  // shorter file or a name without an end is refused and the table stays as it was.
  if (n != trb_file_lgth || std::memchr(name, 0, trb_file_lgth) == nullptr) {
    pr_message(txt_laden_fehler);
    return 0;
  }
  const std::string pfad = std::string(name) + ".PRN";
  const int r = lies_treiber_datei(pfad.c_str());
  if (r < 0) {
    pr_message(txt_trb_fehlt);
    return 0;
  }
  if (r == 0) return 0;
  std::memcpy(treiber_file, name, trb_file_lgth);
  codes_in_text();
  seitenwerte_kopieren();
  setze_bs_name();
  plat_printer_set_type(drucker_typ);
  return 1;
}

int treiber_uebernehmen(const char* pfad) {
  const int r = lies_treiber_datei(pfad);
  if (r != 1) return r;
  name_teil(pfad, treiber_file);
  codes_in_text();
  seitenwerte_kopieren();
  setze_bs_name();
  plat_printer_set_type(drucker_typ);
  return 1;
}

int load_ausw_treiber() {
  save_scr();
  const int gewaehlt = datei_waehlen();
  load_scr();
  if (!gewaehlt) return 0;
  const std::string pfad = mit_prn(gross(std::string(trb_pfad, strnlen(trb_pfad, sizeof trb_pfad))));
  const int r = lies_treiber_datei(pfad.c_str());
  if (r <= 0) return 0;  // not openable: silently; refused: after its message
  codes_in_text();
  seitenwerte_kopieren();
  name_teil(pfad, treiber_file);
  // Deliberate: reported as after a save, so the choice is not lost silently.
  if (!schreib_druck_cnf()) pr_message(txt_speichern);
  setze_bs_name();
  plat_printer_set_type(drucker_typ);
  return 1;
}

// ---- Chooser ----------------------------------------------------------------------------

void first_trb_dir() {
  char dir[82];
  if (plat_get_curdir(0, dir, static_cast<int>(sizeof dir) - 4) != 0) dir[0] = 0;
  std::string p = std::string(1, static_cast<char>('A' + plat_get_drive())) + ":\\" + dir;
  if (p.back() != '\\') p += '\\';
  std::memset(trb_dir, 0, sizeof trb_dir);
  std::memcpy(trb_dir, p.data(), std::min(p.size(), sizeof trb_dir - 1));
}

int lies_trb_beschr(const char* name, char* beschr) {
  std::memset(beschr, 0, trb_info_lgth);
  const int h = plat_file_open(name, DOS_READ);
  if (h < 0) {
    pr_message(txt_nicht_gefunden);
    return 0;
  }
  const int n = plat_file_read_exact(h, beschr, trb_info_lgth);
  plat_file_close(h);
  if (n != 0) {
    std::memset(beschr, 0, trb_info_lgth);
    pr_message(txt_laden_fehler);
    return 0;
  }
  beschr[trb_info_lgth - 1] = 0;
  return 1;
}

int lies_dat2() {
  trb_gr_index = -1;
  trb_o_index = 0;
  trb_u_index = -1;
  const ListSource q = {trb_dir, "*.PRN", max_trb_dateien, max_trb_dateien, true, false, false, lies_trb_beschr};
  if (liste_lesen(treiber_liste, q) != 1) return 0;
  if (trb_gr_index < 0) {
    pr_message(txt_keine_trb);
    return 0;
  }
  return 1;
}

int name_ausw2() {
  const int r = liste_waehlen(treiber_liste, [](int code, ListHighlight& hl) {
    if (code == k_enter) {
      const std::string p = std::string(trb_dir) + hl.name();
      std::memset(trb_pfad, 0, sizeof trb_pfad);
      std::memcpy(trb_pfad, p.data(), std::min(p.size(), sizeof trb_pfad - 1));
    }
    return code == k_enter || code == k_esc ? code : liste_weiter;
  });
  return r == liste_fehler ? k_esc : r;
}

int treiber_d_ausw() {
  MAUS_FLAG = 4;
  VWOPEN(druck_fenster().trb_ausw.nr, druck_fenster().trb_ausw.wtxt);
  listen_knoepfe();
  write_button8(40, 320, " CR ", 1);
  write_button8(140, 320, " Esc ", 1);
  first_trb_dir();
  wr_str(5, 6, 79, color0, trb_dir);
  int ergebnis = 0;
  if (lies_dat2() == 0) {
    pr_message(txt_keine_dateien);
  } else {
    if (maus_status) {
      mhlimit(40, 236);
      mvlimit(242, 320);
      mput(40, 242);
      mshow();
    }
    ergebnis = name_ausw2() == k_enter ? 1 : k_esc;
    if (maus_status) mhide();
  }
  VWCLOSE(druck_fenster().trb_ausw.nr);
  plat_work_delete(n_sppl1);
  plat_work_delete(n_sppl2);
  plat_work_delete(n_sppl3);
  MAUS_FLAG = 0;
  return ergebnis;
}

// ---- Editor -----------------------------------------------------------------------------

void auswahl_drtyp() {
  VWOPEN(druck_fenster().trb_typ.nr, druck_fenster().trb_typ.wtxt);
  for (;;) {
    int code = 0;
    if (InChar(&code) == 1) {
      const int c = std::tolower(code & 0xFF);
      if (c >= 'a' && c <= 'e') {
        drucker_typ = static_cast<int16_t>(c - 'a' + 1);
        break;
      }
    }
    trill();
  }
  VWCLOSE(druck_fenster().trb_typ.nr);
}

int save_treiber(int flag) {
  std::string pfad;
  if (flag == 2) {
    text8(1, hinweis_sp, color15, "<F3>= Ende");
    char name[trb_file_lgth] = {};
    balken8(1, name_sp, trb_file_lgth - 1, color15);
    const char tkey_name[] = {static_cast<char>(k_esc), static_cast<char>(k_f3), 0};
    const int k = string_inp8(1, name_sp, name, trb_file_lgth - 1, 1, tkey_name, color15);
    if (k == k_esc) return 0;
    if (name[0] == 0) {
      pr_message(txt_kein_name);
      return 0;
    }
    // Deliberate: a name the directory search would not list (blanks, wildcards)
    // is refused before the description is asked and anything is written.
    if (!dat_name_pruefen(mit_prn(gross(name)).c_str())) return 0;
    std::memset(trb_info_txt, 0, sizeof trb_info_txt);
    pfad = name;
  } else {
    pfad = std::string(treiber_file, strnlen(treiber_file, trb_file_lgth));
  }
  text8(1, hinweis_sp, color15, "<F3>= Ende/abspeichern");
  trb_info_txt[trb_info_lgth - 1] = 0;
  const char tkey_beschr[] = {static_cast<char>(k_esc), static_cast<char>(k_f3), 0};
  string_inp8(2, name_sp, trb_info_txt, trb_info_lgth - 1, 1, tkey_beschr, editor_farbe);

  pfad = mit_prn(gross(pfad));
  text_in_codes();
  if (!schreib_treiber_datei(pfad.c_str())) return 0;
  name_teil(pfad, treiber_file);
  // Deliberate: a DRUCK.CNF that could not be written is reported; the next start
  // would otherwise load another driver than the one just saved.
  if (!schreib_druck_cnf()) pr_message(txt_speichern);
  setze_bs_name();
  plat_printer_set_type(drucker_typ);
  return 1;
}

void steuer_zchn(int flag) {
  VWOPEN(druck_fenster().trb_edit.nr, druck_fenster().trb_edit.wtxt);
  zeige_rahmen();
  if (flag == 2) {
    texte_loeschen();
  } else {
    text8(1, name_sp, color0, treiber_bs_name);
    trb_info_txt[trb_info_lgth - 1] = 0;
    text8(2, name_sp, color0, trb_info_txt);
  }
  int seite = 1, zl = erste_zl, nr = 0;
  zeige_seite(seite);
  const char tkey[] = {static_cast<char>(k_up), static_cast<char>(k_down), static_cast<char>(k_pgup),
                       static_cast<char>(k_pgdn), static_cast<char>(k_f3), 0};
  for (;;) {
    zeige_zelle(seite, zl, nr, true);
    const int k = string_inp8(zl, zellen_sp[nr], zelle(seite, zl, nr), zellen_lgth, 1, tkey, color15);
    zeige_zelle(seite, zl, nr, false);
    if (k == k_f3) break;
    switch (k) {
      case k_down:
        if (nr + 1 < zellen_in_zeile(seite, zl)) {
          ++nr;
        } else if (zl < letzte_zeile(seite)) {
          ++zl;
          nr = 0;
        }
        break;
      case k_up:
        if (nr > 0) {
          --nr;
        } else if (zl > erste_zl) {
          --zl;
          nr = zellen_in_zeile(seite, zl) - 1;
        }
        break;
      case k_pgdn:
        if (seite < 3) {
          ++seite;
          VWOPEN(seiten_window(seite), seite == 2 ? druck_fenster().trb_seite2.wtxt : druck_fenster().trb_seite3.wtxt);
          zeige_seite(seite);
          zl = erste_zl;
          nr = 0;
        }
        break;
      case k_pgup:
        if (seite > 1) {
          VWCLOSE(seiten_window(seite));
          --seite;
          zl = erste_zl;
          nr = 0;
        }
        break;
      default: break;
    }
  }
  auswahl_drtyp();
  save_treiber(flag);
  while (seite > 1) VWCLOSE(seiten_window(seite--));
  VWCLOSE(druck_fenster().trb_edit.nr);
}
