// The scrolling list chooser: collecting the names into the work files, the pages of
// slots, the highlight with its description, the list keys, and the file chooser with
// the path field built on them.
#include "screen/list_chooser.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/menus.h"
#include "screen/mouse_emu.h"
#include "screen/schirm_konfig.h"
#include "screen/windows.h"

namespace {

constexpr unsigned char block = 219;  // the full block that erases
// Deliberate: the lists are work files of this process (plat_work_create), not files
// in the current directory, so two programs in one work directory never read each
// other's lists and nothing is left there.
constexpr const char* n_sppl1 = "N_SPPL1";
constexpr const char* n_sppl2 = "N_SPPL2";
constexpr const char* n_sppl3 = "N_SPPL3";
constexpr const char* txt_such_fehler = "Fehler beim Suchen der Dateien";
constexpr const char* txt_zuviele = "Zuviele Dateien";
constexpr char tkey_pfad[] = {k_esc, k_enter, k_tab, k_shift_tab, 0};
constexpr int pfad_zl = 3, pfad_sp = 12;  // the path field of the file chooser
constexpr int pfad_lgth = datlgth - 1;    // its edited length

// The file chooser's buttons, drawn in this order, and the keys their clicks send.
// The Up zone is as wide as the Down button beside it.
constexpr std::array<knopf8, 8> datei_knoepfe{{
    // left bottom caption         key
    {40,  224, " Tab ",      key_char(k_tab)},
    {140, 224, " Tab_back ", key_ext(k_shift_tab)},
    {40,  256, " Pg_down ",  key_ext(k_pgdn)},
    {140, 256, " Pg_up ",    key_ext(k_pgup)},
    {40,  288, " Down ",     key_ext(k_down)},
    {140, 288, " Up ",       key_ext(k_up), 16},
    {40,  320, " CR ",       key_char(k_enter)},
    {140, 320, " Esc ",      key_char(k_esc)},
}};
static_assert(datei_knoepfe.size() == 8);
constexpr auto datei_zonen = knopf_zonen(datei_knoepfe);
// The buttons of the list keys: rows 256 and 288.
constexpr std::span<const knopf8> listen_knoepfe_tab = std::span(datei_knoepfe).subspan(2, 4);

// Cell of slot i of a page: filled column by column.
int slot_zl(const ListChooser& l, int i) { return l.anf_zl + i % l.zeilen; }
int slot_sp(const ListChooser& l, int i) { return l.anf_sp + l.abstand * (i / l.zeilen); }

void slots_loeschen(const ListChooser& l) {
  for (int i = 0; i < l.seite; ++i) wr_char(slot_zl(l, i), slot_sp(l, i), block, l.loesch_farbe, name_lgth);
}

// Record s_eintrnr_v[i] (the sorted order) of a work file of n-byte records,
// NUL-terminated; empty when it cannot be read.
void lies_satz(int h, int i, char* buf, int n) {
  std::memset(buf, 0, static_cast<size_t>(n));
  const long satz = s_eintrnr_v != nullptr ? s_eintrnr_v[i] : i;
  const long off = satz * n;
  if (plat_file_seek(h, off, 0) != off || plat_file_read_exact(h, buf, static_cast<unsigned long>(n)) != 0)
    std::memset(buf, 0, static_cast<size_t>(n));
  buf[n - 1] = 0;
}

// Draws the name at list index i in its slot of the page.
void zeige_name(const ListChooser& l, int h, int i, int color) {
  char name[name_lgth];
  lies_satz(h, i, name, name_lgth);
  wr_str(slot_zl(l, i - *l.o_index), slot_sp(l, i - *l.o_index), 79, color, name);
}

// Erases the slots and shows the page of up to l.seite names starting at index von.
void zeige_seite(const ListChooser& l, int h, int von) {
  slots_loeschen(l);
  *l.o_index = von;
  *l.u_index = von + l.seite - 1 < *l.gr_index ? von + l.seite - 1 : *l.gr_index;
  for (int i = von; i <= *l.u_index; ++i) zeige_name(l, h, i, color0);
}

// The empty list: no names, no page.
void leere_liste(const ListChooser& l) {
  *l.gr_index = -1;
  *l.o_index = 0;
  *l.u_index = -1;
  slots_loeschen(l);
}

// The highlight on list index i: the name in white and its description on its bar.
void hervorheben(const ListChooser& l, int h, int h3, int i) {
  zeige_name(l, h, i, color15);
  if (l.beschr_lgth <= 0) return;
  std::vector<char> beschr(static_cast<size_t>(l.beschr_lgth));
  lies_satz(h3, i, beschr.data(), l.beschr_lgth);
  wr_char(l.beschr_zl, l.beschr_sp, block, l.beschr_farbe, l.beschr_zellen);
  wr_str(l.beschr_zl, l.beschr_sp, l.beschr_ende, color0, beschr.data());
}

// A failed listing: its message, and an empty list where the list says so.
int lesefehler(const ListChooser& l, const ListSource& q) {
  pr_message(txt_such_fehler);
  if (q.leeren_bei_fehler) leere_liste(l);
  return 0;
}

}  // namespace

std::string mit_backslash(const char* pfad, int groesse) {
  std::string p(pfad, strnlen(pfad, static_cast<size_t>(groesse)));
  if (p.empty() || p.back() != '\\') p += '\\';
  return p;
}

int liste_lesen(const ListChooser& l, const ListSource& q) {
  const bool mit_beschr = l.beschr_lgth > 0;
  const int h1 = plat_work_create(n_sppl1);
  const int h2 = h1 < 0 ? -1 : plat_work_create(n_sppl2);
  const int h3 = h2 < 0 || !mit_beschr ? -1 : plat_work_create(n_sppl3);
  if (h2 < 0 || (mit_beschr && h3 < 0)) {
    if (h1 >= 0) plat_file_close(h1);
    if (h2 >= 0) plat_file_close(h2);
    return lesefehler(l, q);
  }

  if (q.zeile1_sichern) save_zl1();
  int anz = 0;
  bool fehler = false;
  std::vector<char> beschr(static_cast<size_t>(mit_beschr ? l.beschr_lgth : 0));
  PlatFind f{};
  int r = plat_find_first((q.verz + q.muster).c_str(), 0, &f);
  while (r == 0 && anz < q.max_namen) {
    char name[name_lgth] = {};
    std::memcpy(name, f.name, strnlen(f.name, sizeof name - 1));
    if (mit_beschr) q.beschr_lesen((q.verz + name).c_str(), beschr.data());
    if (plat_file_write(h1, name, name_lgth) != name_lgth ||
        plat_file_write(h2, name, vergl_vindex1) != vergl_vindex1 ||
        (mit_beschr && plat_file_write(h3, beschr.data(), static_cast<unsigned long>(l.beschr_lgth)) != l.beschr_lgth)) {
      fehler = true;
      break;
    }
    ++anz;
    r = plat_find_next(&f);
  }
  const bool mehr = r == 0 && !fehler;
  plat_find_close(&f);
  if (q.zeile1_sichern) load_zl1();
  plat_file_close(h1);
  plat_file_close(h2);
  if (h3 >= 0) plat_file_close(h3);
  if (fehler) return lesefehler(l, q);

  if (anz >= q.zuviele_ab && (mehr || !q.zuviele_nur_bei_mehr)) pr_message(txt_zuviele);
  *l.gr_index = anz - 1;
  sortiere_dateien(anz);

  const int h = plat_work_open(n_sppl1, DOS_READ);
  if (h < 0) {
    *l.gr_index = -1;
    return lesefehler(l, q);
  }
  zeige_seite(l, h, 0);
  plat_file_close(h);
  return 1;
}

void ListHighlight::normal() { zeige_name(*l_, h_, akt_, color0); }

int liste_waehlen(const ListChooser& l, const std::function<int(int code, ListHighlight& h)>& taste) {
  const bool mit_beschr = l.beschr_lgth > 0;
  const int h = plat_work_open(n_sppl1, DOS_READ);
  const int h3 = h < 0 || !mit_beschr ? -1 : plat_work_open(n_sppl3, DOS_READ);
  if (h < 0 || (mit_beschr && h3 < 0)) {
    if (h >= 0) plat_file_close(h);
    pr_message(txt_such_fehler);
    return liste_fehler;
  }
  ListHighlight hl;
  hl.l_ = &l;
  hl.h_ = h;
  hl.akt_ = *l.o_index;
  hervorheben(l, h, h3, hl.akt_);
  int ergebnis = liste_weiter;
  while (ergebnis == liste_weiter) {
    int code = 0;
    if (InChar(&code) != 0) continue;  // only control and extended keys act on the list
    switch (code) {
      case k_up:
        if (hl.akt_ > *l.o_index) {
          zeige_name(l, h, hl.akt_, color0);
          hervorheben(l, h, h3, --hl.akt_);
        }
        break;
      case k_down:
        if (hl.akt_ < *l.u_index) {
          zeige_name(l, h, hl.akt_, color0);
          hervorheben(l, h, h3, ++hl.akt_);
        }
        break;
      case k_pgdn:
        if (*l.u_index < *l.gr_index) {
          zeige_seite(l, h, *l.u_index + 1);
          hl.akt_ = *l.o_index;
          hervorheben(l, h, h3, hl.akt_);
        }
        break;
      case k_pgup:
        if (*l.o_index > 0) {
          zeige_seite(l, h, *l.o_index - l.seite);
          hl.akt_ = *l.o_index;
          hervorheben(l, h, h3, hl.akt_);
        }
        break;
      default:
        lies_satz(h, hl.akt_, hl.name_, name_lgth);
        ergebnis = taste(code, hl);
        break;
    }
  }
  plat_file_close(h);
  if (h3 >= 0) plat_file_close(h3);
  return ergebnis;
}

int datei_name_ausw(const ListChooser& l, const std::string& verz, char* dname, int dname_loeschen, int dname_size) {
  const int r = liste_waehlen(l, [&](int code, ListHighlight& hl) {
    switch (code) {
      case k_enter: {
        std::memset(dname, 0, static_cast<size_t>(dname_loeschen));
        const std::string p = verz + hl.name();
        // Deliberate: a start path longer than the edited field (a deep current
        // directory) is cut to the buffer with the NUL, never written past.
        const size_t n = p.size() < size_t(dname_size) ? p.size() : size_t(dname_size) - 1;
        std::memcpy(dname, p.c_str(), n);
        dname[n] = 0;
        return k_enter;
      }
      case k_shift_tab:
        hl.normal();
        return k_shift_tab;
      case k_esc:
        return k_esc;
      default:
        return liste_weiter;
    }
  });
  // Deliberate: without its names the list cannot be used; the chooser goes back to
  // the path field.
  return r == liste_fehler ? k_shift_tab : r;
}

const std::span<const emu_rect> emu_datei_rects{datei_zonen};

void listen_knoepfe() { write_knoepfe(listen_knoepfe_tab); }

void liste_dateien_loeschen() {
  plat_work_delete(n_sppl1);
  plat_work_delete(n_sppl2);
  plat_work_delete(n_sppl3);
}

int pfad_auswahl(char* pfad, int pfad_groesse, const ListChooser& l, ListSource q, char* dname, int dname_loeschen,
                 int dname_size) {
  MAUS_FLAG = 4;
  VWOPEN(schirm_kfg().datei.nr, schirm_kfg().datei.wtxt);
  write_knoepfe(datei_knoepfe);
  wr_str(pfad_zl, pfad_sp, 79, color0, pfad);
  q.verz = mit_backslash(pfad, pfad_groesse);
  liste_lesen(l, q);
  if (maus_status) {
    mhlimit(40, 236);
    mvlimit(210, 320);
    mput(40, 210);
    mshow();
  }

  // The field holds the path as a string: bytes behind its NUL are cleared, so that
  // the editor never takes what a longer earlier path left there for text.
  const size_t lgth = strnlen(pfad, static_cast<size_t>(pfad_groesse));
  if (lgth < static_cast<size_t>(pfad_groesse)) std::memset(pfad + lgth, 0, static_cast<size_t>(pfad_groesse) - lgth);

  int ergebnis = 0;
  while (ergebnis == 0) {
    const int k = string_inp(pfad_zl, pfad_sp, pfad, pfad_lgth, 1, tkey_pfad, color3);
    if (k == k_esc) {
      ergebnis = k_esc;
    } else if (k == k_tab || k == k_enter) {
      q.verz = mit_backslash(pfad, pfad_groesse);
      liste_lesen(l, q);
      if (*l.gr_index >= 0) {
        const int r = datei_name_ausw(l, q.verz, dname, dname_loeschen, dname_size);
        if (r == k_enter) ergebnis = 1;
        if (r == k_esc) ergebnis = k_esc;
      }
    }
    // Shift-Tab, from the list or from the path field: the path is edited again.
  }

  if (maus_status) mhide();
  VWCLOSE(schirm_kfg().datei.nr);
  liste_dateien_loeschen();
  // The chooser's screen context ends with it, as every dialog's does.
  MAUS_FLAG = 0;
  return ergebnis;
}
