// Selection menus (a highlight over the entries of a menu window, with hotkeys and
// a help line) and the file chooser (a path field and a paged, sorted list of the
// matching files of that directory).
#include "screen/menus.h"

#include "platform/dos.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/list_chooser.h"
#include "screen/mouse_emu.h"
#include "screen/schirm_konfig.h"
#include "screen/windows.h"

#include <cstring>
#include <string>

char pfad_name[6][82];
int o_vindex = 0, u_vindex = -1, gr_vindex = -1;

namespace {

constexpr int pfad_anz = 6;                 // start directories, one per category
constexpr int seite = gr_name_nr + 1;       // names on a page
constexpr int spalten_abstand = 16;         // cells between two list columns
constexpr int zeilen = dat_endzl - dat_anfzl + 1;  // rows of a list column
constexpr int max_namen = max_name_nr + 1;  // names collected at most
constexpr unsigned char block = 219;        // the full block that erases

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
int menue(const u_ch* l, int8_t* sel, int anz, const char* const* h_ausw, bool waagrecht, int ende_taste = 0) {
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
    if (code == k_enter || code == k_esc || code == k_f1 || (ende_taste != 0 && code == ende_taste) ||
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
  const auto ext = schirm_kfg().ext;
  return dflag >= 0 && dflag < pfad_anz && static_cast<size_t>(dflag) < ext.size() && ext[static_cast<size_t>(dflag)] != nullptr;
}

// The category's path, with a backslash behind it unless it ends with one.
std::string pfad_mit_backslash(int dflag) { return mit_backslash(pfad_name[dflag], sizeof pfad_name[dflag]); }

// The file chooser's list: 20 names a page in 4 columns of 5 rows, no descriptions.
const ListChooser datei_liste = {dat_anfzl, dat_anfsp, zeilen, spalten_abstand, seite, color3, 0, 0, 0, 0, 0, 0,
                                 &o_vindex, &u_vindex, &gr_vindex};

// The names of a category: its pattern in its start directory, at most 500, "Zuviele
// Dateien" from 499 on.
ListSource datei_quelle(int dflag) {
  return {pfad_mit_backslash(dflag), std::string(schirm_kfg().ext[static_cast<size_t>(dflag)], strnlen(schirm_kfg().ext[static_cast<size_t>(dflag)], ext_lgth - 1)), max_namen,
          max_name_nr, false, true, true, nullptr};
}

// The list is empty: no names, no page.
void leere_liste() {
  gr_vindex = -1;
  o_vindex = 0;
  u_vindex = -1;
  for (int i = 0; i < seite; ++i)
    wr_char(dat_anfzl + i % zeilen, dat_anfsp + spalten_abstand * (i / zeilen), block, color3, name_lgth);
}

}  // namespace

int ausw_menue2(const u_ch* l, int8_t* sel, int anz, const char* const* h_ausw) {
  return menue(l, sel, anz, h_ausw, true);
}

int ausw_menue3(const u_ch* l, int8_t* sel, int anz, const char* const* h_ausw, int ende_taste) {
  return menue(l, sel, anz, h_ausw, false, ende_taste);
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
  return liste_lesen(datei_liste, datei_quelle(dflag));
}

int name_ausw(char* dname, int dflag) {
  return datei_name_ausw(datei_liste, gueltige_kategorie(dflag) ? pfad_mit_backslash(dflag) : "", dname, datlgth,
                         dname_lgth);
}

int datei_ausw(char* dname, int dflag) {
  // Deliberate: a category outside the program's table is cancelled at once
  // instead of reading beyond the tables.
  if (!gueltige_kategorie(dflag)) return k_esc;
  return pfad_auswahl(pfad_name[dflag], sizeof pfad_name[dflag], datei_liste, datei_quelle(dflag), dname, datlgth,
                      dname_lgth);
}
