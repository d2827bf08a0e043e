// QUB1's selection menus and the printer driver dialog.
//
// Every menu opens its window and runs the selection driver from entry "1". Only an
// entry chosen with Enter or its hotkey (both end the driver with 13) is acted on;
// Esc, F1 and the left and right arrows end the driver without a choice, and the
// menu simply runs it again. The chosen entry stays current until the menu is left.
// The entry texts are the fixed texts of the menu windows (WINDAT.WD1); the driver
// draws only the hotkey letters and the highlighted entry over them.
#include "qub1/qub1_menus.h"

#include <cstring>
#include <string>

#include "addresses/adr_file.h"
#include "addresses/browse.h"
#include "addresses/entry_form.h"
#include "addresses/index_files.h"
#include "addresses/search.h"
#include "labels/qub_disk.h"
#include "labels/qub_gruppe.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "printing/adressdruck.h"
#include "printing/driver.h"
#include "printing/engine.h"
#include "qub1/qub1_main.h"
#include "qub1/qub1_windows.h"
#include "platform/printer_port.h"
#include "screen/cells.h"
#include "screen/drucker_wahl.h"
#include "screen/input.h"
#include "screen/menus.h"
#include "screen/windows.h"

int16_t format_art = 0;

namespace {

constexpr unsigned char block = 219;  // the full block that erases a cell

constexpr const char* txt_keine_dbank = "Keine Datenbank im Speicher";
constexpr const char* txt_kein_etikett = "Noch keine Etikett -Datei im Speicher";
constexpr const char* txt_nicht_geladen = "Adressen -Datei konnte nicht geladen werden";
constexpr const char* txt_nicht_erstellt = "Adressen -Datei konnte nicht erstellt werden";
constexpr const char* txt_index_frage = "Indexdateien neu erstellen? (J/N)";

}  // namespace

// The Adressen menu.
constexpr std::array<u_ch, ausw1_anz + 2> ausw1{{
    // key  text                        lg  row col flag hotkey col, char  acode
    {'1', "laden",                       5,  4, 22, 1, 22, 'l', 'l'},
    {'2', "eingeben",                    8,  5, 22, 1, 22, 'e', 'e'},
    {'3', "laden/eingeben",             14,  6, 22, 1, 24, 'd', 'd'},
    {'4', "erstellen/eingeben",         18,  7, 22, 1, 23, 'r', 'r'},
    {'5', "Indexdateien erstellen",     22,  9, 22, 1, 22, 'I', 'i'},
    {'6', "Gruppennamen eingeben",      21, 10, 22, 1, 22, 'G', 'g'},
    {'7', "Stichworte eingeben",        19, 11, 22, 1, 22, 'S', 's'},
    {'8', "Zur\x81" "ck",                6, 13, 22, 1, 22, 'Z', 'z'},
    {0, nullptr, 0, 0, 0, 0, 0, 0, 0},
}};
static_assert(ausw1.size() == 9 && tabelle_stimmt(ausw1));
constexpr std::array<const char*, ausw1_anz + 1> htxt_ausw1{{
    "Adressen -Datei in den Speicher laden",
    "Adressen eingeben oder korrigieren",
    "Adressen -Datei laden, danach Adressen eingeben",
    "Neue Adressen -Datei erstellen, danach Adressen eingeben",
    "Indexdateien neu erstellen",
    "Gruppennamen f\x81r Adressen -Datei eingeben",
    "Stichworte f\x81r Adressen -Datei eingeben",
    "Zur\x81" "ck zum Hauptmen\x81",
}};
static_assert(htxt_ausw1.size() == 8);

// The Format menu: the two label kinds, each followed by a right-pointing triangle.
constexpr std::array<u_ch, ausw4_anz + 2> ausw4{{
    // key  text                        lg  row col flag hotkey col, char  acode
    {'1', "Endlos- Etiketten \x10",     19,  4, 22, 1, 22, 'E', 'e'},
    {'2', "Laser- Etiketten  \x10",     19,  5, 22, 1, 22, 'L', 'l'},
    {0, nullptr, 0, 0, 0, 0, 0, 0, 0},
}};
static_assert(ausw4.size() == 3 && tabelle_stimmt(ausw4));
constexpr std::array<const char*, ausw4_anz + 1> htxt_ausw4{{
    "Endlos- Etiketten",
    "Laser- Etiketten",
}};
static_assert(htxt_ausw4.size() == 2);

// The Gruppe menu: printing a chosen label group and creating one.
constexpr std::array<u_ch, ausw3_anz + 2> ausw3{{
    // key  text                        lg  row col flag hotkey col, char  acode
    {'1', "ausw\x84hlen/drucken",       17,  4, 22, 1, 22, 'a', 'a'},
    {'2', "erstellen",                   9,  5, 22, 1, 22, 'e', 'e'},
    {'3', "Zur\x81" "ck",                6,  7, 22, 1, 22, 'Z', 'z'},
    {0, nullptr, 0, 0, 0, 0, 0, 0, 0},
}};
static_assert(ausw3.size() == 4 && tabelle_stimmt(ausw3));
constexpr std::array<const char*, ausw3_anz + 1> htxt_ausw3{{
    "Etikett- Gruppe ausw\x84hlen und drucken",
    "Neue Etikett-Gruppe erstellen",
    "Zur\x81" "ck zum Hauptmen\x81",
}};
static_assert(htxt_ausw3.size() == 3);

// The drucken menu. Marking, searching and filtering collect their entries; the
// printing functions act once they exist, their checks and windows are in place.
constexpr std::array<u_ch, ausw5_anz + 2> ausw5{{
    // key  text                        lg  row col flag hotkey col, char  acode
    {'1', "Etikettinhalt drucken",      21,  4, 22, 1, 22, 'E', 'e'},
    {'2', "drucken",                     7,  6, 22, 1, 22, 'd', 'd'},
    {'3', "markieren/drucken",          17,  7, 22, 1, 22, 'm', 'm'},
    {'4', "suchen/drucken",             14,  8, 22, 1, 22, 's', 's'},
    {'5', "filtern/drucken",            15,  9, 22, 1, 22, 'f', 'f'},
    {'6', "Zur\x81" "ck",                6, 11, 22, 1, 22, 'Z', 'z'},
    {0, nullptr, 0, 0, 0, 0, 0, 0, 0},
}};
static_assert(ausw5.size() == 7 && tabelle_stimmt(ausw5));
constexpr std::array<const char*, ausw5_anz + 1> htxt_ausw5{{
    "Etikettinhalt drucken",
    "Adressen auf Etikett drucken",
    "Adressen markieren und auf Etiketten drucken",
    "Adressen suchen und auf Etiketten drucken",
    "Adressen filtern und auf Etikett drucken",
    "Zur\x81" "ck zum Hauptmen\x81",
}};
static_assert(htxt_ausw5.size() == 6);

namespace {

// An address function needs a loaded address file.
bool adressen_da() {
  if (dbank_flag != 0) return true;
  pr_message(txt_keine_dbank);
  return false;
}

// A label function needs a loaded label.
bool etikett_da() {
  if (etikett_flag != 0) return true;
  pr_message(txt_kein_etikett);
  return false;
}

// A failure of loading or creating: one second on the message row, then erased.
void kurz_meldung(const char* text) {
  wr_str(mldg_zl, 1, 79, color0, text);
  plat_pause(1000);
  wr_char(mldg_zl, 1, block, color15, 78);
}

// Runs a dialog of the address screen in place of the menu window f.
template <typename Dialog>
void im_adressfenster(int f, int wtxt, Dialog dialog) {
  VWCLOSE(f);
  VWOPEN(hwndw, wtxt1);
  dialog();
  VWCLOSE(hwndw);
  VWOPEN(f, wtxt);
}

// Address entry from the Adressen menu.
void adr_eingabe() {
  im_adressfenster(window30, wtxt30, [] { adr_daten_inp(1); });
}

// Entry 5: asks before the key files of the loaded file are rebuilt.
void index_abfrage() {
  VWOPEN(window39, wtxt39);
  wr_str(abfr_zl, abfr_sp, 79, color0, txt_index_frage);
  for (;;) {
    int code = 0;
    const int result = InChar(&code);
    if (result == 1 && (code == 'j' || code == 'J')) {
      VWCLOSE(window39);
      VWCLOSE(window30);
      new_index_datei(grfkname);
      VWOPEN(window30, wtxt30);
      return;
    }
    if (result == 1 && (code == 'n' || code == 'N')) {
      VWCLOSE(window39);
      return;
    }
    trill();
  }
}

}  // namespace

int qub_datei_menue() {
  int8_t sel = ausw1[0].key;
  VWOPEN(window30, wtxt30);
  for (;;) {
    const int taste = ausw_menue2(ausw1.data(), &sel, ausw1_anz, htxt_ausw1.data());
    if (taste != k_enter) continue;
    switch (sel) {
      case '1':
        load_dbank();
        if (dbank_flag == 1) ok_mldg();
        break;
      case '2':
        if (adressen_da()) adr_eingabe();
        break;
      case '3':
        load_dbank();
        if (dbank_flag == 1)
          adr_eingabe();
        else
          kurz_meldung(txt_nicht_geladen);
        break;
      case '4':
        if (neue_dbank() == 1 && dbank_flag == 1)
          adr_eingabe();
        else
          kurz_meldung(txt_nicht_erstellt);
        break;
      case '5':
        if (adressen_da()) index_abfrage();
        break;
      case '6':
        if (adressen_da()) new_gr_name();
        break;
      case '7':
        if (adressen_da()) new_stichw();
        break;
      case '8':
        VWCLOSE(window30);
        return taste;
      default:
        break;
    }
  }
}

int qub_format_menue1() {
  int8_t sel = ausw4[0].key;
  VWOPEN(window34, wtxt34);
  for (;;) {
    const int taste = ausw_menue2(ausw4.data(), &sel, ausw4_anz, htxt_ausw4.data());
    if (taste != k_enter) continue;
    VWCLOSE(window34);
    format_art = sel == ausw4[0].key ? 1 : 2;
    return taste;
  }
}

int qub_format_menue2() {
  int8_t sel = ausw3[0].key;
  VWOPEN(window38, wtxt38);
  for (;;) {
    const int taste = ausw_menue2(ausw3.data(), &sel, ausw3_anz, htxt_ausw3.data());
    if (taste != k_enter) continue;
    switch (sel) {
      case '1':
        VWCLOSE(window38);
        druck_titel(false);
        drck_qub_gruppe();
        VWOPEN(window38, wtxt38);
        break;
      case '2':
        VWCLOSE(window38);
        new_qub_gruppe();
        VWOPEN(window38, wtxt38);
        break;
      case '3':
        VWCLOSE(window38);
        return taste;
      default:
        break;
    }
  }
}

int qub_druck_menue() {
  int8_t sel = ausw5[0].key;
  VWOPEN(window33, wtxt33);
  for (;;) {
    const int taste = ausw_menue2(ausw5.data(), &sel, ausw5_anz, htxt_ausw5.data());
    if (taste != k_enter) continue;
    druck_titel(sel == '1');
    switch (sel) {
      case '1':
        if (etikett_da()) drck_qub_inh(1);
        break;
      case '2':
        if (adressen_da() && etikett_da()) {
          drck_sort_flag = 0;
          drck_qub_adr();
        }
        break;
      case '3':
        if (etikett_da() && adressen_da())
          im_adressfenster(window33, wtxt33, [] { dat_mark_drck(); });
        break;
      case '4':
        if (etikett_da() && adressen_da()) {
          save_zl0();
          im_adressfenster(window33, wtxt33, [] { (void)dat_such_drck(1); });
          load_zl0();
        }
        break;
      case '5':
        if (etikett_da() && adressen_da()) {
          VWCLOSE(window33);
          // The label printing of every entry that passes the filter.
          if (filter_inp() == 1) drck_ms_eintr(-1);
          VWOPEN(window33, wtxt33);
        }
        break;
      case '6':
        VWCLOSE(window33);
        return taste;
      default:
        break;
    }
  }
}

namespace {

// The last part of a DOS path, its letters beyond ASCII as "?" (the title is UTF-8).
std::string datei_teil(const char* pfad) {
  std::string s(pfad, ::strnlen(pfad, 128));
  const size_t bs = s.find_last_of("\\:");
  if (bs != std::string::npos) s.erase(0, bs + 1);
  for (char& c : s)
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  return s;
}

}  // namespace

void druck_titel(bool nur_etikett) {
  std::string t = "QUB1 \u2013 ";
  if (nur_etikett || dbank_flag == 0)
    t += "Etikett " + datei_teil(qub_datname1);
  else
    t += "Etiketten " + datei_teil(grfkname);
  plat_printer_set_title(t.c_str());
}

void qub_treiber_menue() {
  VWOPEN(window44, wtxt44);
  write_button8(168, 96, "F5", 1);
  write_button8(168, 128, "F6", 1);
  write_button8(168, 160, "F7", 1);
  write_button8(168, 176, "F8", 1);
  for (;;) {
    int code = 0;
    if (InChar(&code) == 1) continue;  // ordinary characters are ignored
    if (code == k_esc) break;
    if (code == k_f5) {
      load_ausw_treiber();
      break;
    }
    if (code == k_f6) {
      steuer_zchn(1);
      break;
    }
    if (code == k_f7) {
      steuer_zchn(2);
      break;
    }
    // Deliberate: F8 chooses where the prints go (a PDF file or a printer of the
    // system), which the driver alone cannot say on a machine without a parallel port.
    if (code == k_f8) {
      VWCLOSE(window44);
      drucker_wahl();
      return;
    }
  }
  VWCLOSE(window44);
}
