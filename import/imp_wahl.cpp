// The file chooser: the window with the name input, the path input and the grid of
// 4 columns of 5 names; Tab and Shift-Tab move between the three, Enter accepts.
#include "import/imp_wahl.h"

#include <array>
#include <cstring>
#include <vector>

#include "import/imp_text.h"
#include "platform/dos.h"
#include "platform/keys.h"

datei_wahl adr_wahl = {"*.ADR", {}};
datei_wahl dbf_wahl = {"*.DBF", {}};

namespace {

// The window and what stands in it (rows, columns).
constexpr int w_zl1 = 2, w_zl2 = 16, w_sp1 = 4, w_sp2 = 68;
constexpr int name_zl = 3, name_sp = 18, name_lgth = 50;
constexpr int pfad_zl = 5, pfad_sp = 12, pfad_lgth = 50;
constexpr int gitter_zl = 7, gitter_zeilen = 5, gitter_spalten = 4, gitter_breite = 13;
constexpr int gitter_sp[gitter_spalten] = {6, 22, 38, 54};
constexpr int gitter_anz = gitter_zeilen * gitter_spalten;  // names on one page

struct text_zeile {
  int zl, sp;
  const char* text;
};
constexpr text_zeile fenster_text[] = {
    // row  column  text
    {3, 6, "PFAD/DATEI:"},
    {5, 6, "PFAD:"},
    {13, 6, "<Tab>: Auswahlpunkt weiter  <Tab_back>: Auswahlpunkt zur\x81" "ck"},
    {14, 6, "<Pg_Down>: Abschnitt weiter  (bei Dateien)"},
    {15, 6, "<CR>: Beenden/Datei ausgew\x84hlt     <Esc>: Abbrechen"},
};
static_assert(sizeof fenster_text / sizeof fenster_text[0] == 5);

enum class Feld { name, pfad, gitter };

using Dateiname = std::array<char, 13>;

// The names matching the chooser's pattern in its directory, in directory order.
std::vector<Dateiname> lies_verzeichnis(const datei_wahl* w) {
  std::vector<Dateiname> namen;
  char muster[adr_namelgth + 16];
  std::strcpy(muster, w->pfad);
  std::strcat(muster, w->muster);
  PlatFind f{};
  for (int r = plat_find_first(muster, 0, &f); r == 0; r = plat_find_next(&f)) {
    Dateiname n{};
    std::memcpy(n.data(), f.name, sizeof f.name);
    n[12] = 0;
    namen.push_back(n);
  }
  plat_find_close(&f);
  return namen;
}

// The current drive and directory, ending in a backslash ("C:\" or "C:\DATEN\").
void akt_pfad(char* pfad) {
  char dir[adr_namelgth];
  if (plat_get_curdir(0, dir, sizeof dir) != 0) dir[0] = 0;
  pfad[0] = static_cast<char>('A' + plat_get_drive());
  pfad[1] = ':';
  pfad[2] = '\\';
  pfad[3] = 0;
  if (dir[0] != 0 && std::strlen(dir) + 5 < adr_namelgth) {
    std::strcat(pfad, dir);
    std::strcat(pfad, "\\");
  }
}

// A typed path always ends in a separator, so that the pattern and a name can follow.
void pfad_abschliessen(char* pfad) {
  const size_t l = std::strlen(pfad);
  if (l > 0 && l + 1 < adr_namelgth && pfad[l - 1] != '\\' && pfad[l - 1] != ':') {
    pfad[l] = '\\';
    pfad[l + 1] = 0;
  }
}

void gross(char* s) {
  for (; *s != 0; ++s)
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

// Row and column of grid place i (0-19): down the columns.
int platz_zl(int i) { return gitter_zl + i % gitter_zeilen; }
int platz_sp(int i) { return gitter_sp[i / gitter_zeilen]; }

// The names of the page starting at anf; the one at place hell highlighted (-1: none).
void gitter_zeigen(const std::vector<Dateiname>& namen, size_t anf, int hell) {
  for (int i = 0; i < gitter_anz; ++i) {
    const size_t k = anf + static_cast<size_t>(i);
    const char* text = k < namen.size() ? namen[k].data() : "";
    tx_feld(platz_zl(i), platz_sp(i), gitter_breite, i == hell ? attr_hell : attr_wahl, text);
  }
}

int auf_seite(const std::vector<Dateiname>& namen, size_t anf) {
  const size_t rest = namen.size() > anf ? namen.size() - anf : 0;
  return static_cast<int>(rest < gitter_anz ? rest : gitter_anz);
}

}  // namespace

int datei_auswahl(datei_wahl* w, char* name, int size) {
  if (w->pfad[0] == 0) akt_pfad(w->pfad);
  tx_fenster_auf(w_zl1, w_zl2, w_sp1, w_sp2, attr_wahl);
  for (const text_zeile& t : fenster_text) tx_str(t.zl, t.sp, attr_wahl, t.text);

  char eingabe[name_lgth + 1] = {};
  char pfad[adr_namelgth] = {};
  std::strcpy(pfad, w->pfad);
  pfad[pfad_lgth] = 0;
  std::vector<Dateiname> namen = lies_verzeichnis(w);
  size_t anf = 0;  // first name of the page shown
  int hell = 0;    // highlighted place on the page
  tx_feld(pfad_zl, pfad_sp, pfad_lgth, attr_wahl, pfad);
  gitter_zeigen(namen, anf, -1);

  int ergebnis = wahl_abbruch;
  Feld feld = Feld::name;
  for (bool fertig = false; !fertig;) {
    switch (feld) {
      case Feld::name: {
        const int t = tx_string_inp(name_zl, name_sp, eingabe, name_lgth, attr_wahl);
        if (t == k_enter) {
          std::strncpy(name, eingabe, static_cast<size_t>(size) - 1);
          name[size - 1] = 0;
          ergebnis = 1;
          fertig = true;
        } else if (t == k_esc) {
          fertig = true;
        } else if (t == k_tab) {
          feld = Feld::pfad;
        } else {
          feld = auf_seite(namen, anf) > 0 ? Feld::gitter : Feld::pfad;
        }
        break;
      }
      case Feld::pfad: {
        const int t = tx_string_inp(pfad_zl, pfad_sp, pfad, pfad_lgth, attr_wahl);
        if (t == k_esc) {
          fertig = true;
          break;
        }
        gross(pfad);
        pfad_abschliessen(pfad);
        pfad[pfad_lgth] = 0;
        tx_feld(pfad_zl, pfad_sp, pfad_lgth, attr_wahl, pfad);
        if (std::strcmp(pfad, w->pfad) != 0) {
          // Another directory: its names from the first page on.
          std::strcpy(w->pfad, pfad);
          namen = lies_verzeichnis(w);
          anf = 0;
          hell = 0;
          gitter_zeigen(namen, anf, -1);
        }
        if (t == k_shift_tab) {
          feld = Feld::name;
        } else {
          feld = auf_seite(namen, anf) > 0 ? Feld::gitter : Feld::name;
        }
        break;
      }
      case Feld::gitter: {
        const int n = auf_seite(namen, anf);
        if (hell >= n) hell = n - 1;
        if (hell < 0) hell = 0;
        gitter_zeigen(namen, anf, hell);
        int code = 0;
        if (tx_inchar(&code) == 1) break;
        switch (code) {
          case k_up:
            if (hell > 0) --hell;
            break;
          case k_down:
            if (hell + 1 < n) ++hell;
            break;
          case k_pgdn:
            if (n == gitter_anz) {
              // The next 20 names; after the last page the first one comes again.
              anf = anf + gitter_anz < namen.size() ? anf + gitter_anz : 0;
              hell = 0;
            }
            break;
          case k_enter: {
            if (n == 0) break;
            char voll[adr_namelgth + 16];
            std::strcpy(voll, w->pfad);
            std::strcat(voll, namen[anf + static_cast<size_t>(hell)].data());
            std::strncpy(name, voll, static_cast<size_t>(size) - 1);
            name[size - 1] = 0;
            ergebnis = 1;
            fertig = true;
            break;
          }
          case k_esc:
            fertig = true;
            break;
          case k_tab:
            gitter_zeigen(namen, anf, -1);
            feld = Feld::name;
            break;
          case k_shift_tab:
            gitter_zeigen(namen, anf, -1);
            feld = Feld::pfad;
            break;
          default:
            break;
        }
        break;
      }
    }
  }
  tx_cursor_aus();
  tx_fenster_zu();
  return ergebnis;
}
