// The code dialog of the label editor, on the message row.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "labels/bogen.h"
#include "labels/etikett_code.h"
#include "labels/qub_disk.h"
#include "labels/qub_edit.h"
#include "labels/qub_zusatz.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"

namespace {

constexpr unsigned char block = 219;
constexpr int inhalt_lgth = 60;  // characters of the content field
constexpr int platz_lgth = 24;   // characters of the place field

void zeile_zeigen(const char* text) {
  wr_char(mldg_zl, 0, block, color15, 80);
  wr_str(mldg_zl, 0, 79, color0, text);
}

// The placeholder k in its short form: "<NAME>" for "< NAME             >".
std::string kurzname(int k) {
  std::string r;
  for (const char* p = qub_feld_name[k].name; *p != 0; ++p)
    if (*p != ' ') r += *p;
  return r;
}

// Asks for the kind of code 1 or 2 (Tab switches, *nr says which); false after Esc.
// K: no code.
bool art_fragen(int* nr, etikett_code* c) {
  for (;;) {
    char zeile[96];
    std::snprintf(zeile, sizeof zeile, " Code %d:  Q QR-Code  D DataMatrix  C Code 128  E EAN-13  K kein  Tab Code %d",
                  *nr + 1, 2 - *nr);
    zeile_zeigen(zeile);
    *c = *nr == 0 ? qub_zusatz.code : qub_zusatz.code2;
    int code = 0;
    const int r = InChar(&code);
    if (code == k_esc) return false;
    if (code == k_tab) {
      *nr = 1 - *nr;
      continue;
    }
    if (r != 1) continue;
    switch (code) {
      case 'q': case 'Q': c->art = code_art::qr; c->da = true; return true;
      case 'd': case 'D': c->art = code_art::datamatrix; c->da = true; return true;
      case 'c': case 'C': c->art = code_art::code128; c->da = true; return true;
      case 'e': case 'E': c->art = code_art::ean13; c->da = true; return true;
      case 'k': case 'K': c->da = false; return true;
      default: trill(); break;
    }
  }
}

// Four numbers separated by blanks, with a decimal point or comma; false when not.
bool platz_lesen(const char* text, etikett_code* c) {
  std::string t(text);
  for (char& ch : t)
    if (ch == ',') ch = '.';
  double v[4];
  int n = 0;
  if (std::sscanf(t.c_str(), "%lf %lf %lf %lf %n", &v[0], &v[1], &v[2], &v[3], &n) != 4 || t[static_cast<size_t>(n)] != 0)
    return false;
  c->x = v[0], c->y = v[1], c->b = v[2], c->h = v[3];
  return true;
}

}  // namespace

void code_dialog() {
  save_scr();
  int nr = 0;
  etikett_code c;
  if (!art_fragen(&nr, &c)) {
    load_scr();
    return;
  }
  etikett_code& ziel = nr == 0 ? qub_zusatz.code : qub_zusatz.code2;
  if (!c.da) {
    ziel = etikett_code{};
    load_scr();
    qub_inhalt_zeigen();
    return;
  }
  double etikett_b = 0, etikett_h = 0;
  code_etikett_masse(&etikett_b, &etikett_h);
  if (c.b <= 0 || c.h <= 0) {
    // A new code proposes the label's right half within the text lines (on a sheet
    // below the inner margin), at most 25 mm, so that it ends within the 8 inches a
    // dot-matrix band reaches on the last label of an A4 row.
    const bogen* blatt = druck_bogen();
    const double rand = blatt != nullptr ? bogen_rand(*blatt) : 0.0;
    const double zeilen_mm = (qub_str_zeile_max + 1) * 25.4 / 6;
    c.x = etikett_b / 2;
    c.y = rand;
    if (code_info(c.art).matrix) {
      c.b = c.h = std::min({etikett_b / 2 - rand, zeilen_mm, 25.0});
    } else {
      c.b = std::min(etikett_b / 2 - rand, 35.0);
      c.h = std::min(10.0, zeilen_mm);
      c.y = rand + zeilen_mm - c.h;
    }
  }
  char inhalt[inhalt_lgth + 1] = {};
  std::snprintf(inhalt, sizeof inhalt, "%s", code_cp437(c.inhalt).c_str());
  char platz[platz_lgth + 1] = {};
  std::snprintf(platz, sizeof platz, "%.1f %.1f %.1f %.1f", c.x, c.y, c.b, c.h);
  constexpr char tkey_inhalt[] = {k_enter, k_esc, static_cast<char>(k_f8), 0};
  constexpr char tkey_platz[] = {k_enter, k_esc, 0};
  for (;;) {
    zeile_zeigen(" Inhalt:                                                             F8 Feld");
    int k = 0;
    for (;;) {
      wr_char(mldg_zl, 9, block, color3, inhalt_lgth);
      k = string_inp(mldg_zl, 9, inhalt, inhalt_lgth, 1, tkey_inhalt, color3);
      if (k != k_f8) break;
      const int feldnr = platzhalter_wahl();
      zeile_zeigen(" Inhalt:                                                             F8 Feld");
      if (feldnr < 0) continue;
      const std::string name = kurzname(feldnr);
      if (std::strlen(inhalt) + name.size() <= inhalt_lgth) std::strcat(inhalt, name.c_str());
      else trill();
    }
    if (k == k_esc) break;
    zeile_zeigen(" Platz und Gr\x94\xE1" "e in mm (X Y Breite H\x94he):");
    wr_char(mldg_zl, 44, block, color3, platz_lgth);
    k = string_inp(mldg_zl, 44, platz, platz_lgth, 1, tkey_platz, color3);
    if (k == k_esc) break;
    etikett_code neu = c;
    neu.inhalt = code_utf8(inhalt);
    std::string grund;
    if (!platz_lesen(platz, &neu))
      grund = "Platz: X Y Breite H\xC3\xB6he in mm erwartet";
    else
      (void)code_pruefen(neu, etikett_b, etikett_h, &grund);
    if (!grund.empty()) {
      pr_message(code_cp437(grund).c_str());
      continue;
    }
    ziel = neu;
    break;
  }
  load_scr();
  qub_inhalt_zeigen();
}
