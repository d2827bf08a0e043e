// QUB2's start-up sequence, the fixed frame and the main menu.
#include "qub2/qub2_main.h"

#include <cstring>
#include <string>

#include "addresses/adr_file.h"
#include "addresses/adr_konfig.h"
#include "addresses/browse.h"
#include "addresses/entry_form.h"
#include "addresses/index_files.h"
#include "addresses/search.h"
#include "forms/eigenform.h"
#include "letters/brief_druck.h"
#include "letters/brief_edit.h"
#include "letters/brief_konfig.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "printing/adressdruck.h"
#include "printing/driver.h"
#include "printing/druck_konfig.h"
#include "printing/engine.h"
#include "printing/spool.h"
#include "qub2/qub2_buffers.h"
#include "qub2/qub2_formular.h"
#include "qub2/qub2_maus.h"
#include "qub2/qub2_windows.h"
#include "screen/cells.h"
#include "screen/drucker_wahl.h"
#include "screen/end_dialog.h"
#include "screen/help_viewer.h"
#include "screen/input.h"
#include "screen/menus.h"
#include "screen/mouse_emu.h"
#include "screen/schirm_konfig.h"
#include "screen/startup.h"
#include "screen/windows.h"

namespace {

constexpr int qub2_icons = 11;  // icons in "icon2"
constexpr int icon_ende = 5;    // the "Ende" icon, shown by the end dialog

constexpr const char* txt_kein_formular = "Kein Etikett im Speicher";

}  // namespace

// The entry texts are the fixed texts of window30 (WINDAT.WD2); the selection driver
// draws the hotkey letters and the highlight over them. The selecting character is the
// lower-case letter in every entry.
constexpr std::array<u_ch, ausw1_anz + 2> ausw1{{
    // key  text                        lg  row col flag hotkey col, char  acode
    {'1', "Adressendatei laden",        19,  3, 24, 1, 24, 'A', 'a'},
    {'2', "Serienbrief",                11,  5, 24, 1, 24, 'S', 's'},
    {'3', "laden",                       5,  9, 24, 1, 24, 'l', 'l'},
    {'4', "entwerfen",                   9, 10, 24, 1, 24, 'e', 'e'},
    {'5', "korrigieren",                11, 11, 24, 1, 24, 'k', 'k'},
    {'6', "ausf\x81llen/drucken",       17, 12, 24, 1, 27, 'f', 'f'},
    {'7', "Anpassung",                   9, 13, 24, 1, 26, 'p', 'p'},
    {'8', "Programm beenden",           16, 15, 24, 1, 33, 'b', 'b'},
    {0, nullptr, 0, 0, 0, 0, 0, 0, 0},
}};
static_assert(ausw1.size() == 9 && tabelle_stimmt(ausw1));

constexpr std::array<const char*, ausw1_anz + 1> htxt_ausw1{{
    "Adressen -Datei von Diskette oder Festplatte laden",
    "Serienbrief/Rundschreiben erstellen",
    "Formular laden",
    "Formular entwerfen",
    "Formular korrigieren",
    "Formular ausf\x81llen drucken",
    "Formular -Anpassung",
    "Programm beenden",
}};
static_assert(htxt_ausw1.size() == 8);

extern const char* const qub2_ext_v[6] = {"*.QUB", "*.ADR", "*.BRF", "*.MSK", "*.PCX", "*.ICO"};

namespace {

void balken(int x1, int y1, int x2, int y2, int farbe) {
  plat_set_fill_style(FILL_SOLID, farbe);
  plat_bar(x1, y1, x2, y2);
}

void linie(int x1, int y1, int x2, int y2) {
  plat_set_color(color0);
  plat_line(x1, y1, x2, y2);
}

// A row of 80 cells: text from column 0, blanks after it.
void zeile80(int zl, const char* text) {
  char z[81];
  std::memset(z, ' ', 80);
  z[80] = '\0';
  std::memcpy(z, text, std::strlen(text));
  wr_str(zl, 0, 79, color0, z);
}

// The fixed frame: title row, file row, the work area in the interleaving pattern,
// the bar above the message row and the message row.
void rahmen_zeichnen() {
  balken(0, 0, 639, 15, color2);
  zeile80(0, " KORVANT (Version 2.1)");
  balken(0, 16, 639, 31, color6);
  zeile80(1, " Datei:");
  balken(0, 448, 639, 463, color6);
  balken(0, 464, 639, 479, color15);
  linie(0, 15, 639, 15);
  plat_set_fill_style(FILL_INTERLEAVE, color3);
  plat_bar(0, 32, 639, 447);
  linie(0, 448, 639, 448);
  linie(0, 463, 639, 463);
}

// The shared address screens in QUB2's windows, the file name at row 1, column 8;
// the mark and search screens only collect (nothing prints labels), and there is no
// direct label.
constexpr AdrKonfig adr_konfig{adr_fenster_aus(qub2_fenster_tab), abfr_zl, abfr_sp, 1, 8, color6, nullptr, {}};

// The address selection of the letter and form printing, with the text cursor in its
// one-letter inputs; QUB2 has no label and driver dialogs.
constexpr DruckKonfig druck_konfig{{{}, fenster_von(qub2_fenster_tab, 16), {}, {}, {}, {}, {}, {}, {}}, true};

// The letter screen's windows.
constexpr Fenster f(int wtxt) { return fenster_von(qub2_fenster_tab, wtxt); }
constexpr BriefKonfig brief_konfig{{f(13), f(14), f(29), f(36), f(46), f(1), f(4)}};

// "OK" on the message row for a second, for a file that was loaded.
void ok_zeigen() { ok_mldg(); }

}  // namespace

const SchirmKonfig& qub2_schirm() {
  // The file choosers with QUB2's categories in window6, the end dialog in window39
  // with the "Ende" icon and the spooler's state, the help file with its two one-page
  // texts (form designer, form fill-in), the mouse contexts of its screens.
  static const SchirmKonfig k{qub2_ext_v, {window6, wtxt6}, {window39, wtxt39}, icon_ende, [] { return SPOOL_ST == 1; },
                              "qub2.hlp", {0, 1, 1}, qub2_maus_kontexte()};
  return k;
}

namespace {

// The last part of a DOS path, its letters beyond ASCII as "?" (the title is UTF-8).
std::string datei_teil(const char* pfad, size_t lgth) {
  std::string s(pfad, ::strnlen(pfad, lgth));
  const size_t bs = s.find_last_of("\\:");
  if (bs != std::string::npos) s.erase(0, bs + 1);
  for (char& c : s)
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  return s;
}

// The title the system's spooler shows for the prints of a menu entry: the letter
// screen prints letters, the form entries the form in memory.
void druck_titel(char key) {
  std::string t = "QUB2 \u2013 ";
  const std::string name = datei_teil(eigen_datname, sizeof eigen_datname);
  if (key == '2')
    t += "Serienbrief";
  else
    t += name.empty() ? std::string("Formular") : "Formular " + name;
  plat_printer_set_title(t.c_str());
}

}  // namespace

void qub2_menue_aktion(char key) {
  if (key >= '2' && key <= '7') druck_titel(key);
  switch (key) {
    case '1':
      (void)load_dbank();
      if (dbank_flag == 1) {
        write_adrname();
        ok_zeigen();
      }
      break;
    case '2':
      schreibe_brf();
      break;
    // The form entries: see qub2_formular.h.
    case '3':
      formular_laden();
      if (formular_im_speicher()) ok_zeigen();
      break;
    case '4':
      formular_entwerfen();
      break;
    case '5':
      if (formular_im_speicher()) formular_korrigieren();
      else pr_message(txt_kein_formular);
      break;
    case '6':
      if (formular_im_speicher()) formular_ausfuellen();
      else pr_message(txt_kein_formular);
      break;
    case '7':
      if (formular_im_speicher()) formular_anpassung();
      else pr_message(txt_kein_formular);
      break;
    case '8':
      abfr_ende();
      break;
    default:
      break;
  }
}

void qub_datei_menue() {
  VWOPEN(window30, wtxt30);
  int8_t sel = '1';
  for (;;) {
    // The window's close button ends the program through the end dialog.
    plat_set_close_key(key_char('b'));
    // Deliberate: F8 chooses where the prints go (a PDF file or a printer of the
    // system); the menu has no other place that deals with the printer.
    const int taste = ausw_menue3(ausw1.data(), &sel, ausw1_anz, htxt_ausw1.data(), k_f8);
    plat_set_close_key(0);
    if (taste == k_f8) {
      drucker_wahl();
      continue;
    }
    if (taste != k_enter) continue;
    qub2_menue_aktion(static_cast<char>(sel));
  }
}

void qub2_main() {
  const InitConfig cfg{newint_1c, altint_1c, qub2_puffer(), qub2_fenster_dekl, "WINDAT.WD2", &qub2_schirm()};
  prg_start(cfg, qub2_icons, "icon2");
  plat_printer_set_report(druck_meldung);
  plat_printer_set_hint("Drucker w\u00e4hlen: Hauptmen\u00fc F8");
  plat_printer_set_title("QUB2");
  qub2_puffer_verteilen();
  // The letter and form screens, and the address and print dialogs they share with QUB1.
  brief_einrichten(brief_konfig);
  formular_einrichten();
  adr_einrichten(adr_konfig);
  druck_einrichten(druck_konfig);

  // Every category of the file choosers starts in the current drive and directory;
  // then the printer driver DRUCK.CNF names.
  first_dat_dir();
  load_anf_treiber();

  // The address state starts as in QUB1: the first entry of an empty record, in the
  // first field of the entry form's mask.
  adr_eingabe_anfang();

  rahmen_zeichnen();
  for (;;) qub_datei_menue();
}
