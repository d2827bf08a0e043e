// QUB1's start-up sequence, the icon main menu and the end dialog.
#include "qub1/qub1_main.h"

#include <array>
#include <cstring>

#include "addresses/adr_file.h"
#include "addresses/adr_konfig.h"
#include "addresses/browse.h"
#include "addresses/entry_form.h"
#include "addresses/index_files.h"
#include "labels/etikett_konfig.h"
#include "labels/qub_direkt.h"
#include "labels/qub_disk.h"
#include "labels/qub_edit.h"
#include "labels/bogen_wahl.h"
#include "labels/qub_format.h"
#include "labels/qub_gruppe.h"
#include "addresses/search.h"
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
#include "qub1/qub1_buffers.h"
#include "qub1/qub1_maus.h"
#include "qub1/qub1_menus.h"
#include "qub1/qub1_windows.h"
#include "screen/cells.h"
#include "screen/end_dialog.h"
#include "screen/help_viewer.h"
#include "screen/input.h"
#include "screen/menus.h"
#include "screen/mouse_emu.h"
#include "screen/schirm_konfig.h"
#include "screen/startup.h"
#include "screen/windows.h"
#include "utilities/calendar.h"
#include "utilities/hilfs_konfig.h"
#include "utilities/clock_dialog.h"
#include "utilities/manual_viewer.h"

extern const char* const qub1_ext_v[5] = {"*.QUB", "*.ADR", "*.QUB", "*.UEB", "*.MSK"};

namespace {

constexpr int qub1_icons = 19;  // icons in "icon1"

// One icon of the main menu: its caption, where its icon and hotkey underline go
// (pixels), its two keys, whether it needs a loaded label, whether it opens no
// window (the pointer stays), and what it runs (nullptr: not part of this program yet).
struct MenueEintrag {
  const char* caption;
  int icon_y, icon_x, icon_nr;
  int ustr_x, ustr_y;
  unsigned char klein, gross;
  bool braucht_etikett;
  bool ohne_fenster;
  void (*aktion)();
};

// The main menu's actions that open a selection menu or a dialog of this program.
void adressen_menue() { qub_datei_menue(); }
void format_menue() {
  qub_format_menue1();
  if (format_art == 1) qub_endl_format();
  if (format_art == 2) qub_laser_format();
}
// Deliberate: "OK" only after a label was really loaded (not after Esc with an
// earlier label still in memory) and after a label was really saved.
void laden() {
  if (load_qub() == 1 && etikett_flag == 1) ok_mldg();
}
void speichern() {
  if (save_qub() == 1) ok_mldg();
}
// Deleting and renaming show their own "OK" after success.
void loeschen() { del_ausw_datei(); }
void umbenennen() { new_datei_name(); }
void gruppe_menue() { qub_format_menue2(); }
void druck_menue() { qub_druck_menue(); }
void tastatur_hilfe() { h_text(1); }
void ascii_tabelle() { h_text(2); }

constexpr int menue_ende = 17;     // the entry "Ende"
constexpr int menue_loeschen = 2;  // the entry "löschen" (also Alt-P)

constexpr std::array<MenueEintrag, 18> menue_tab{{
    // caption      icon y, x, nr  underline  keys                 label  no window  action
    {"laden",        70,  16,  0,   8,  84,  'l',    'L',    false, false, laden},
    {"speichern",    70,  80,  0,  64,  84,  's',    'S',    true,  true,  speichern},
    {"l\x94schen",   70, 168,  1, 160,  84,  0x94,   0x99,   false, false, loeschen},
    {"umbenennen",   70, 240,  2, 232,  84,  'm',    'M',    false, false, umbenennen},
    {"Format",       70, 328,  3, 320,  84,  'f',    'F',    false, false, format_menue},
    {"Text",         70, 384,  4, 384,  84,  't',    'T',    true,  false, qub_text_inp},
    {"Schriftart",   70, 456,  5, 464,  84,  'i',    'I',    true,  false, qub_schriftart},
    {"Rahmen",       70, 534,  4, 568,  84,  'n',    'N',    true,  false, qub_rahmen},
    {"drucken",      70, 592,  6, 584,  84,  'd',    'D',    false, false, druck_menue},
    {"Gruppe",      123,  16,  3,   8, 139,  'g',    'G',    false, false, gruppe_menue},
    {"Adressen",    123,  88,  7,  72, 139,  'a',    'A',    false, false, adressen_menue},
    {"Treiber",     123, 160,  6, 160, 139,  'r',    'R',    false, false, qub_treiber_menue},
    {"Kalender",    123, 240,  8, 224, 139,  'k',    'K',    false, false, monat_kal},
    {"Zeit/Dat.",   123, 312,  9, 296, 139,  'z',    'Z',    false, false, lies_uhr_dat},
    {"Tastatur",    123, 392, 10, 424, 139,  'u',    'U',    false, false, tastatur_hilfe},
    {"ASCII",       123, 448, 11, 464, 139,  'c',    'C',    false, false, ascii_tabelle},
    {"Handbuch",    123, 528, 12, 512, 139,  'h',    'H',    false, false, view_handbuch},
    {"Ende",        123, 592, 13, 592, 139,  'e',    'E',    false, false, abfr_ende},
}};
static_assert(menue_tab.size() == 18);

// The main menu's click zones, from the same table: each icon's 32 pixels square above
// its bottom row, edges included, sends the entry's key ("l\x94schen", whose letter
// is no ASCII key, sends its Alt-P).
constexpr auto menue_zonen = [] {
  std::array<emu_rect, menue_tab.size()> z{};
  for (size_t i = 0; i < menue_tab.size(); ++i) {
    const MenueEintrag& m = menue_tab[i];
    const uint16_t taste = i == static_cast<size_t>(menue_loeschen) ? key_ext(k_alt_p) : key_char(m.klein);
    z[i] = {static_cast<int16_t>(m.icon_y - 32), static_cast<int16_t>(m.icon_y), static_cast<int16_t>(m.icon_x),
            static_cast<int16_t>(m.icon_x + 32), taste};
  }
  return z;
}();

// The caption lines under the two icon rows (8x8 font).
constexpr const char* caption_zl1 =
    "laden  speichern  l\x94schen  umbenennen  Format  Text  Schriftart  Rahmen drucken ";
constexpr const char* caption_zl2 =
    "Gruppe  Adressen  Treiber  Kalender Zeit/Dat. Tastatur ASCII   Handbuch  Ende";

constexpr const char* zl1_text =
    " Etikett:                                  Etiketten-Gr\x94sse:                    ";

constexpr const char* mldg_kein_etikett = "Noch keine Etikett -Datei im Speicher";

void balken(int x1, int y1, int x2, int y2, int farbe) {
  plat_set_fill_style(FILL_SOLID, farbe);
  plat_bar(x1, y1, x2, y2);
}

void linie(int x1, int y1, int x2, int y2) {
  plat_set_color(color0);
  plat_line(x1, y1, x2, y2);
}

// The title row: product name and version on the left, "Hilfe" at columns 72-76.
void titel_zeile() {
  char titel[81];
  std::memset(titel, ' ', 80);
  titel[80] = '\0';
  constexpr const char* name = " KORVANT (Version 2.1)";
  std::memcpy(titel, name, std::strlen(name));
  std::memcpy(titel + 72, "Hilfe", 5);
  wr_str(0, 0, 79, color0, titel);
}

// The main screen, drawn once when the menu starts.
void h_menue_bild() {
  VWOPEN(window35, wtxt35);

  balken(0, 0, 639, 15, color2);
  titel_zeile();
  write_button8(536, 14, "F1", 1);

  balken(0, 16, 639, 31, color6);
  wr_str(1, 0, 79, color0, zl1_text);

  balken(0, 144, 639, 159, color6);
  balken(0, 448, 639, 463, color6);
  balken(0, 160, 639, 175, color3);
  balken(0, 176, 639, 191, color3);
  balken(0, 192, 639, 447, color3);

  linie(0, 15, 639, 15);
  linie(0, 144, 639, 144);
  linie(0, 159, 639, 159);
  linie(0, 448, 639, 448);
  linie(0, 463, 639, 463);

  for (const MenueEintrag& m : menue_tab) write_icon(m.icon_y, m.icon_x, m.icon_nr);
  out_text8(8, 75, color0, caption_zl1);
  out_text8(8, 130, color0, caption_zl2);
  for (const MenueEintrag& m : menue_tab) linie(m.ustr_x, m.ustr_y, m.ustr_x + 6, m.ustr_y);
}

// Mouse context of the main menu, pointer range over the icons, pointer at (x, y).
void maus_einrichten(int x, int y) {
  MAUS_FLAG = 7;
  plat_set_close_key(key_char('e'));
  if (maus_status) {
    mvlimit(32, 128);
    mhlimit(0, 639);
    mput(x, y);
    mshow();
  }
}

// Before an action that opens windows: remember the pointer and hide it.
void vor_aktion(int* x, int* y) {
  plat_set_close_key(0);
  if (maus_status) {
    int knopf = 0;
    mpos(&knopf, x, y);
    mhide();
  }
}

// F1: the window explaining the two Alt keys, until any key.
void h_menue_f1() {
  VWOPEN(window42, wtxt42);
  write_button8(96, 63, "Alt-P", 1);
  write_button8(96, 79, "Alt-X", 1);
  int code = 0;
  InChar(&code);
  VWCLOSE(window42);
}

// The address file's dialogs in QUB1's windows, the file name at row 1, column 11;
// the lists of the mark and search screens print labels, and the entry form's Alt-E
// is the direct label, with the loaded label kept around it.
constexpr AdrKonfig adr_konfig{adr_fenster_aus(qub1_fenster_tab), abfr_zl, abfr_sp, 1, 11, color6,
                               drck_ms_eintr, {qub_direkt_merken, qub_direkt, qub_direkt_zurueck}};

// The print dialogs and the printer driver dialogs in QUB1's windows.
constexpr Fenster f(int wtxt) { return fenster_von(qub1_fenster_tab, wtxt); }
constexpr DruckKonfig druck_konfig{{f(20), f(16), f(17), f(21), f(7), f(14), f(49), f(51), f(29)}, false};

// The label dialogs in QUB1's windows; the editor's Alt-D prints the label contents
// through the print engine, and a group prints each label with the contents dialog
// and waits for the spooler between them.
constexpr EtikettKonfig etikett_konfig{
    {f(13), f(15), f(41), f(18), f(19), f(24), f(31), f(32), f(52), f(25), f(26), f(39)}, drck_qub_inh_editor,
    drck_qub_inh, spool_warten, abfr_zl, abfr_sp};

// Where the label dialogs draw, and the label buffers reserved at start-up.
void etiketten_einrichten() {
  etikett_einrichten(etikett_konfig);
  qub_puffer_setzen(qub_spplatz, qub_eintr_v, qub_verb_v);
  // The name slots of label groups lie at the start of the manual's work buffer.
  grp_namen_v = handb_sppl;
}

}  // namespace

std::span<const emu_rect> qub1_menue_zonen() { return menue_zonen; }

int h_menue_taste(int result, int code) {
  if (result == 1) {
    for (int i = 0; i < int(menue_tab.size()); ++i)
      if (code == menue_tab[size_t(i)].klein || code == menue_tab[size_t(i)].gross) return i;
    return -1;
  }
  switch (code) {
    case k_alt_p: return menue_loeschen;
    case k_alt_x: return menue_ende;
    case k_f1: return h_menue_hilfe;
    default: return -1;
  }
}

void h_menue() {
  h_menue_bild();
  int px = 16, py = 32;  // pointer position, kept over an action
  for (;;) {
    maus_einrichten(px, py);
    for (;;) {
      int code = 0;
      int result = InChar(&code);
      int e = h_menue_taste(result, code);
      if (e < 0) continue;
      if (e == h_menue_hilfe) {
        vor_aktion(&px, &py);
        h_menue_f1();
        break;
      }
      const MenueEintrag& m = menue_tab[size_t(e)];
      if (m.braucht_etikett && etikett_flag == 0) {
        pr_message(mldg_kein_etikett);
        continue;
      }
      if (m.ohne_fenster) {
        if (m.aktion) m.aktion();
        continue;
      }
      vor_aktion(&px, &py);
      if (m.aktion) m.aktion();
      break;
    }
  }
}

const SchirmKonfig& qub1_schirm() {
  // The file chooser with QUB1's file categories in window6, the end dialog in
  // window39 with the "Ende" icon and the spooler's state, the help file with the pages
  // of its two texts (keyboard, character table), the mouse contexts of its screens.
  static const SchirmKonfig k{qub1_ext_v, {window6, wtxt6}, {window39, wtxt39}, 13, [] { return SPOOL_ST == 1; },
                              "qub1.hlp", {0, 3, 2}, qub1_maus_kontexte()};
  return k;
}

void qub1_main() {
  const InitConfig cfg{newint_1c, altint_1c, qub1_puffer(), qub1_fenster_dekl, "WINDAT.WD1", &qub1_schirm()};
  prg_start(cfg, qub1_icons, "icon1");
  // What the printer reports (a job handed to the system's spooler, an error) appears
  // on the message row.
  plat_printer_set_report(druck_meldung);
  plat_printer_set_hint("Drucker w\u00e4hlen: Treiber, F8");
  plat_printer_set_title("QUB1");
  qub1_puffer_verteilen();
  adr_einrichten(adr_konfig);
  druck_einrichten(druck_konfig);
  etiketten_einrichten();
  // The windows of the calendar and of the clock dialogs.
  hilfs_einrichten({f(2), f(22), f(36)});

  // Every category of the file chooser starts in the current drive and directory.
  first_dat_dir();


  // The printer driver dialogs draw in QUB1's windows; the driver DRUCK.CNF names is
  // loaded once (without it QUB1 runs on with an empty table).
  load_anf_treiber();

  // The address entry starts on the first entry of an empty record, in the first
  // field of the entry form's mask.
  adr_eingabe_anfang();
  h_menue();
}
