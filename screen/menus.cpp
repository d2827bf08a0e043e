// Selection menus (a highlight over the entries of a menu window, with hotkeys and
// a help line) and the file chooser (a path field and a paged, sorted list of the
// matching files of that directory).
#include "screen/menus.h"

#include "platform/dos.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/mouse_emu.h"
#include "screen/windows.h"

#include <cstring>
#include <string>

extern const char* const qub1_ext_v[5] = {"*.QUB", "*.ADR", "*.QUB", "*.UEB", "*.MSK"};

const char* const* ext_v = qub1_ext_v;
int ext_anz = 5;
char pfad_name[6][82];
int o_vindex = 0, u_vindex = -1, gr_vindex = -1;
int chooser_window = 5, chooser_wtxt = 6;  // QUB1's window6

namespace {

constexpr int pfad_anz = 6;                 // start directories, one per category
constexpr int seite = gr_name_nr + 1;       // names on a page
constexpr int spalten_abstand = 16;         // cells between two list columns
constexpr int zeilen = dat_endzl - dat_anfzl + 1;  // rows of a list column
constexpr int max_namen = max_name_nr + 1;  // names collected at most
constexpr int pfad_lgth = datlgth - 1;      // edited length of the path field
constexpr unsigned char block = 219;        // the full block that erases

const char txt_such_fehler[] = "Fehler beim Suchen der Dateien";
const char txt_zuviele[] = "Zuviele Dateien";
const char n_sppl1[] = "N_SPPL1";
const char n_sppl2[] = "N_SPPL2";
const char tkey[] = {k_esc, k_enter, k_tab, k_shift_tab, 0};  // Esc, Enter, Tab, Shift-Tab

// Clears the message row: 78 cells of the full block in white from column 1.
void mldg_loeschen() { wr_char(mldg_zl, 1, block, color15, 78); }

// The entry text in white over the black text of the window, and its help line.
void hervorheben(const u_ch& e, const char* hilfe) {
  if (e.el != nullptr) wr_str(e.row, e.col, 79, color15, e.el);
  mldg_loeschen();
  if (hilfe != nullptr) wr_str(mldg_zl, 1, 79, color0, hilfe);
}

// The entry text black again, its hotkey letter green again.
void zuruecknehmen(const u_ch& e) {
  if (e.el != nullptr) wr_str(e.row, e.col, 79, color0, e.el);
  wr_char(e.row, e.bssp, static_cast<unsigned char>(e.bcode & 0xFF), color2, 1);
}

// The menu driver of both kinds: with Cursor left and right as exit keys and
// mouse movement in four directions (context 2), or vertical only (context 3).
int menue(const u_ch* l, int8_t* sel, int anz, const char* const* h_ausw, bool waagrecht) {
  MAUS_FLAG = waagrecht ? 2 : 3;
  for (int k = 0; k <= anz; ++k)
    wr_char(l[k].row, l[k].bssp, static_cast<unsigned char>(l[k].bcode & 0xFF), color2, 1);
  // Deliberate: a *sel that names no entry starts on the first entry instead of
  // highlighting nothing, so the driver always has a current entry.
  int akt = 0;
  for (int k = 0; k <= anz; ++k)
    if (l[k].key == *sel) {
      akt = k;
      break;
    }
  hervorheben(l[akt], h_ausw[akt]);

  int code = 0;
  for (;;) {
    if (InChar(&code) == 1) {
      int treffer = -1;
      for (int k = 0; k <= anz; ++k)
        if (l[k].acode == code) {
          treffer = k;
          break;
        }
      if (treffer >= 0) {
        *sel = l[treffer].key;
        code = k_enter;
        break;
      }
      continue;
    }
    if (code == k_enter || code == k_esc || code == k_f1 ||
        (waagrecht && (code == k_left || code == k_right))) {
      *sel = l[akt].key;
      break;
    }
    if (code == k_up || code == k_down) {
      zuruecknehmen(l[akt]);
      if (code == k_up)
        akt = akt == 0 ? anz : akt - 1;
      else
        akt = akt == anz ? 0 : akt + 1;
      *sel = l[akt].key;
      hervorheben(l[akt], h_ausw[akt]);
      continue;
    }
    trill();
  }
  zuruecknehmen(l[akt]);
  mldg_loeschen();
  MAUS_FLAG = 0;
  return code;
}

bool gueltige_kategorie(int dflag) {
  return dflag >= 0 && dflag < pfad_anz && dflag < ext_anz && ext_v != nullptr &&
         ext_v[dflag] != nullptr;
}

// The category's path, with a backslash behind it unless it ends with one.
std::string pfad_mit_backslash(int dflag) {
  std::string p(pfad_name[dflag], strnlen(pfad_name[dflag], sizeof pfad_name[dflag]));
  if (p.empty() || p.back() != '\\') p += '\\';
  return p;
}

// Cell of list slot i of a page: filled column by column.
int slot_zl(int i) { return dat_anfzl + i % zeilen; }
int slot_sp(int i) { return dat_anfsp + spalten_abstand * (i / zeilen); }

void slots_loeschen() {
  for (int i = 0; i < seite; ++i) wr_char(slot_zl(i), slot_sp(i), block, color3, name_lgth);
}

// The name at list index i (record s_eintrnr_v[i] of "N_SPPL1"); empty when it
// cannot be read.
void lies_name(int h, int i, char name[name_lgth]) {
  std::memset(name, 0, name_lgth);
  const long off = static_cast<long>(s_eintrnr_v[i]) * name_lgth;
  if (plat_file_seek(h, off, 0) != off || plat_file_read(h, name, name_lgth) != name_lgth)
    std::memset(name, 0, name_lgth);
  name[name_lgth - 1] = 0;
}

// Draws the name at list index i in its slot of the page starting at o_vindex.
void zeige_name(int h, int i, int color) {
  char name[name_lgth];
  lies_name(h, i, name);
  wr_str(slot_zl(i - o_vindex), slot_sp(i - o_vindex), 79, color, name);
}

// Erases the slots and shows the page of up to 20 names starting at index von.
void zeige_seite(int h, int von) {
  slots_loeschen();
  o_vindex = von;
  u_vindex = von + gr_name_nr < gr_vindex ? von + gr_name_nr : gr_vindex;
  for (int i = von; i <= u_vindex; ++i) zeige_name(h, i, color0);
}

// The list is empty: no names, no page.
void leere_liste() {
  gr_vindex = -1;
  o_vindex = 0;
  u_vindex = -1;
  slots_loeschen();
}

}  // namespace

int ausw_menue2(const u_ch* l, int8_t* sel, int anz, const char* const* h_ausw) {
  return menue(l, sel, anz, h_ausw, true);
}

int ausw_menue3(const u_ch* l, int8_t* sel, int anz, const char* const* h_ausw) {
  return menue(l, sel, anz, h_ausw, false);
}

void first_dat_dir() {
  const int drive = plat_get_drive();
  char dir[82];
  if (plat_get_curdir(0, dir, static_cast<int>(sizeof pfad_name[0]) - 3) != 0) dir[0] = 0;
  for (auto& p : pfad_name) {
    std::memset(p, 0, sizeof p);
    p[0] = static_cast<char>('A' + drive);
    p[1] = ':';
    p[2] = '\\';
    std::memcpy(p + 3, dir, std::strlen(dir) + 1);
  }
}

int lies_dat(int dflag) {
  if (!gueltige_kategorie(dflag)) {
    leere_liste();
    return 0;
  }
  const int h1 = plat_file_create(n_sppl1);
  const int h2 = h1 < 0 ? -1 : plat_file_create(n_sppl2);
  if (h2 < 0) {
    if (h1 >= 0) plat_file_close(h1);
    pr_message(txt_such_fehler);
    leere_liste();
    return 0;
  }
  const std::string muster =
      pfad_mit_backslash(dflag) + std::string(ext_v[dflag], strnlen(ext_v[dflag], ext_lgth - 1));

  save_zl1();
  int anz = 0;
  bool fehler = false;
  PlatFind f{};
  int r = plat_find_first(muster.c_str(), 0, &f);
  while (r == 0 && anz < max_namen) {
    if (plat_file_write(h1, f.name, name_lgth) != name_lgth ||
        plat_file_write(h2, f.name, vergl_vindex1) != vergl_vindex1) {
      fehler = true;
      break;
    }
    ++anz;
    r = plat_find_next(&f);
  }
  plat_find_close(&f);
  load_zl1();
  plat_file_close(h1);
  plat_file_close(h2);
  if (fehler) {
    pr_message(txt_such_fehler);
    leere_liste();
    return 0;
  }

  if (anz >= max_name_nr) pr_message(txt_zuviele);
  gr_vindex = anz - 1;
  sortiere_dateien(anz);

  const int h = plat_file_open(n_sppl1, DOS_READ);
  if (h < 0) {
    pr_message(txt_such_fehler);
    leere_liste();
    return 0;
  }
  zeige_seite(h, 0);
  plat_file_close(h);
  return 1;
}

int name_ausw(char* dname, int dflag) {
  const int h = plat_file_open(n_sppl1, DOS_READ);
  if (h < 0) {
    // Deliberate: without its names the list cannot be used; the chooser goes
    // back to the path field.
    pr_message(txt_such_fehler);
    return k_shift_tab;
  }
  int akt = o_vindex;
  zeige_name(h, akt, color15);
  int code = 0;
  for (;;) {
    if (InChar(&code) != 0) continue;  // only control and extended keys move the list
    switch (code) {
      case k_enter: {
        std::memset(dname, 0, datlgth);
        char name[name_lgth];
        lies_name(h, akt, name);
        const std::string pfad = gueltige_kategorie(dflag) ? pfad_mit_backslash(dflag) + name : name;
        // Deliberate: a start path longer than the edited field (a deep current
        // directory) is cut at dname_lgth bytes with the NUL, never written past.
        const size_t n = pfad.size() < size_t(dname_lgth) ? pfad.size() : size_t(dname_lgth) - 1;
        std::memcpy(dname, pfad.c_str(), n);
        dname[n] = 0;
        plat_file_close(h);
        return k_enter;
      }
      case k_shift_tab:
        zeige_name(h, akt, color0);
        plat_file_close(h);
        return k_shift_tab;
      case k_esc:
        plat_file_close(h);
        return k_esc;
      case k_up:
        if (akt > o_vindex) {
          zeige_name(h, akt, color0);
          --akt;
          zeige_name(h, akt, color15);
        }
        break;
      case k_down:
        if (akt < u_vindex) {
          zeige_name(h, akt, color0);
          ++akt;
          zeige_name(h, akt, color15);
        }
        break;
      case k_pgdn:
        if (u_vindex < gr_vindex) {
          zeige_seite(h, u_vindex + 1);
          akt = o_vindex;
          zeige_name(h, akt, color15);
        }
        break;
      case k_pgup:
        if (o_vindex > 0) {
          zeige_seite(h, o_vindex - seite);
          akt = o_vindex;
          zeige_name(h, akt, color15);
        }
        break;
      default:
        break;
    }
  }
}

int datei_ausw(char* dname, int dflag) {
  // Deliberate: a category outside the program's table is cancelled at once
  // instead of reading beyond the tables.
  if (!gueltige_kategorie(dflag)) return k_esc;
  MAUS_FLAG = 4;
  VWOPEN(chooser_window, chooser_wtxt);
  write_button8(40, 224, " Tab ", 1);
  write_button8(140, 224, " Tab_back ", 1);
  write_button8(40, 256, " Pg_down ", 1);
  write_button8(140, 256, " Pg_up ", 1);
  write_button8(40, 288, " Down ", 1);
  write_button8(140, 288, " Up ", 1);
  write_button8(40, 320, " CR ", 1);
  write_button8(140, 320, " Esc ", 1);
  wr_str(3, 12, 79, color0, pfad_name[dflag]);
  lies_dat(dflag);
  if (maus_status) {
    mhlimit(40, 236);
    mvlimit(210, 320);
    mput(40, 210);
    mshow();
  }

  // The field holds the path as a string: bytes behind its NUL are cleared, so
  // that the editor never takes what a longer earlier path left there for text.
  char* pfad = pfad_name[dflag];
  const size_t lgth = strnlen(pfad, sizeof pfad_name[dflag]);
  if (lgth < sizeof pfad_name[dflag]) std::memset(pfad + lgth, 0, sizeof pfad_name[dflag] - lgth);

  int ergebnis = 0;
  while (ergebnis == 0) {
    const int k = string_inp(3, 12, pfad_name[dflag], pfad_lgth, 1, tkey, color3);
    if (k == k_esc) {
      ergebnis = k_esc;
    } else if (k == k_tab || k == k_enter) {
      lies_dat(dflag);
      if (gr_vindex >= 0) {
        const int r = name_ausw(dname, dflag);
        if (r == k_enter) ergebnis = 1;
        if (r == k_esc) ergebnis = k_esc;
      }
    }
    // Shift-Tab, from the list or from the path field: the path is edited again.
  }

  if (maus_status) mhide();
  VWCLOSE(chooser_window);
  plat_file_delete(n_sppl1);
  plat_file_delete(n_sppl2);
  // The chooser's screen context ends with it, as every dialog's does.
  MAUS_FLAG = 0;
  return ergebnis;
}
