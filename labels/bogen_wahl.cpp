// The sheet chooser: the library narrowed by the typed text, a page of rows with a
// highlight, the chosen sheet applied to the label.
#include "labels/bogen_wahl.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "labels/bogen.h"
#include "labels/etikett_konfig.h"
#include "labels/qub_format.h"
#include "platform/bytes.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/windows.h"

namespace {

constexpr unsigned char block = 219;
constexpr int zeilen_lgth = 72;  // cells of a list row

// A code page 437 character typed, as UTF-8 for the search.
std::string utf8(unsigned char c) { return utf8_from_cp437(std::string_view(reinterpret_cast<const char*>(&c), 1)); }

// The row of a sheet: name, label size, columns x rows, paper, in fixed columns.
std::string zeile(const bogen& b) {
  std::string z = bogen_zeile(b);
  // "Maker Number; size; n x m; paper" into columns 0, 30, 46, 54.
  std::vector<std::string> teile;
  size_t a = 0;
  for (;;) {
    const size_t e = z.find("; ", a);
    teile.push_back(z.substr(a, e == std::string::npos ? std::string::npos : e - a));
    if (e == std::string::npos) break;
    a = e + 2;
  }
  std::string r;
  constexpr size_t spalten[] = {0, 30, 46, 54};
  for (size_t i = 0; i < teile.size() && i < 4; ++i) {
    std::string t = cp437_from_utf8(teile[i]);
    if (r.size() < spalten[i]) r.resize(spalten[i], ' ');
    if (i + 1 < 4 && t.size() > spalten[i + 1] - spalten[i] - 1) t.resize(spalten[i + 1] - spalten[i] - 1);
    r += t;
  }
  r.resize(zeilen_lgth, ' ');
  return r;
}

struct Wahl {
  std::string such;              // typed text, code page 437
  std::vector<int> treffer;      // library indices that match
  int oben = 0;                  // first row of the page
  int akt = 0;                   // highlighted entry
};

void filtern(Wahl& w) {
  std::string u;
  for (char c : w.such) u += utf8(static_cast<unsigned char>(c));
  w.treffer.clear();
  for (size_t i = 0; i < bogen_bibliothek.size(); ++i)
    if (bogen_passt(bogen_bibliothek[i], u)) w.treffer.push_back(static_cast<int>(i));
  w.akt = 0;
  w.oben = 0;
}

// The buttons below the list, drawn in this order, and the keys their clicks send.
constexpr int knopf_unten = 26 * 16 - 1;
constexpr std::array<knopf8, 6> knoepfe{{
    // left                       bottom       caption    key
    {bogen_wahl_sp * 8,          knopf_unten, "Up",      key_ext(k_up)},
    {(bogen_wahl_sp + 4) * 8,    knopf_unten, "Down",    key_ext(k_down)},
    {(bogen_wahl_sp + 10) * 8,   knopf_unten, "Pg_up",   key_ext(k_pgup)},
    {(bogen_wahl_sp + 17) * 8,   knopf_unten, "Pg_down", key_ext(k_pgdn)},
    {(bogen_wahl_sp + 40) * 8,   knopf_unten, "CR",      key_char(k_enter)},
    {(bogen_wahl_sp + 56) * 8,   knopf_unten, "Esc",     key_char(k_esc)},
}};
static_assert(knoepfe.size() == 6);
constexpr auto zonen = knopf_zonen(knoepfe);

void zeichnen(const Wahl& w) {
  wr_char(bogen_such_zl, bogen_such_sp, block, color15, bogen_such_lgth + 1);
  wr_str(bogen_such_zl, bogen_such_sp, bogen_such_sp + bogen_such_lgth, color0, w.such.c_str());
  for (int r = 0; r < bogen_wahl_zeilen; ++r) {
    const int i = w.oben + r;
    const int zl = bogen_wahl_zl + r;
    const bool hell = i == w.akt;
    wr_char(zl, bogen_wahl_sp, block, hell ? color0 : color3, zeilen_lgth);
    if (i < static_cast<int>(w.treffer.size()))
      wr_str(zl, bogen_wahl_sp, bogen_wahl_sp + zeilen_lgth - 1, hell ? color15 : color0,
             zeile(bogen_bibliothek[static_cast<size_t>(w.treffer[static_cast<size_t>(i)])]).c_str());
  }
  char anz[48];
  std::snprintf(anz, sizeof anz, "%d von %d B\x94gen   ", static_cast<int>(w.treffer.size()),
                static_cast<int>(bogen_bibliothek.size()));
  wr_char(24, bogen_wahl_sp, block, color3, 24);
  wr_str(24, bogen_wahl_sp, 79, color0, anz);
}

void bewegen(Wahl& w, int um) {
  const int n = static_cast<int>(w.treffer.size());
  if (n == 0) return;
  w.akt = std::clamp(w.akt + um, 0, n - 1);
  if (w.akt < w.oben) w.oben = w.akt;
  if (w.akt >= w.oben + bogen_wahl_zeilen) w.oben = w.akt - bogen_wahl_zeilen + 1;
}

}  // namespace

const std::span<const emu_rect> bogen_wahl_rects{zonen};

int qub_bogen_wahl() {
  bogen_bibliothek_laden(bogen_eigene_datei);
  VWOPEN(etikett_fenster().bogen.nr, etikett_fenster().bogen.wtxt);
  write_knoepfe(knoepfe);
  // The buttons take clicks while the chooser runs; the screen's context after it.
  const int maus_vorher = MAUS_FLAG;
  MAUS_FLAG = maus_bogen_wahl;
  struct Zurueck {
    int flag;
    ~Zurueck() {
      if (maus_status) mhide();
      MAUS_FLAG = flag;
    }
  } zurueck{maus_vorher};
  if (maus_status) {
    mhlimit(0, 639);
    mvlimit(0, 479);
    mshow();
  }
  // A mistake in the user's sheets file is told once; the file's other sheets are there.
  for (const std::string& m : bogen_warnungen)
    if (m.rfind(bogen_eigene_datei, 0) == 0) {
      pr_message(cp437_from_utf8(m).substr(0, 78).c_str());
      break;
    }
  Wahl w;
  filtern(w);
  int ergebnis = 0;
  for (;;) {
    zeichnen(w);
    int code = 0;
    const int r = InChar(&code);
    if (r == 1) {
      if (code >= 32 && static_cast<int>(w.such.size()) < bogen_such_lgth) {
        w.such.push_back(static_cast<char>(code));
        filtern(w);
      }
      continue;
    }
    if (code == k_esc) break;
    if (code == k_bs) {
      if (!w.such.empty()) {
        w.such.pop_back();
        filtern(w);
      }
    } else if (code == k_up) {
      bewegen(w, -1);
    } else if (code == k_down) {
      bewegen(w, 1);
    } else if (code == k_pgup) {
      bewegen(w, -bogen_wahl_zeilen);
    } else if (code == k_pgdn) {
      bewegen(w, bogen_wahl_zeilen);
    } else if (code == k_enter && !w.treffer.empty()) {
      const bogen& b = bogen_bibliothek[static_cast<size_t>(w.treffer[static_cast<size_t>(w.akt)])];
      std::string grund;
      if (!bogen_brauchbar(b, &grund)) {
        pr_message(cp437_from_utf8("Bogen nicht verwendbar: " + grund).substr(0, 78).c_str());
        continue;
      }
      VWCLOSE(etikett_fenster().bogen.nr);
      (void)write_qub_bogen(b, &grund);
      return 1;
    }
  }
  VWCLOSE(etikett_fenster().bogen.nr);
  return ergebnis;
}
