// The manual viewer.
#include "utilities/manual_viewer.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/startup.h"

uint8_t* handb_sppl = nullptr;
int16_t abschn_str_zeile_min = 0;
int16_t abschn_str_zeile_max = abschn_str_zln - 1;
int16_t scr_o_strzl = 0;
int16_t scr_u_strzl = handb_seite_zln - 1;
uint8_t* handb_dat_ptr = nullptr;

namespace {

// Keys, by their code alone: the capital letters H, I, P, Q have the same codes.

constexpr int N = handb_seite_zln;  // lines of a page
constexpr int Z = abschn_str_zln;   // lines of a section
constexpr int letzte_abschn_zl = Z - 1;
constexpr int lese_stueck = 82;     // bytes a file read takes

static_assert(handb_abschn_bytes == 20000);

uint8_t buffer[90];  // file reads and one display line

const char txt_nicht_gefunden[] = "Datei nicht gefunden      ";
const char txt_lesefehler[] = "Lesefehler      ";

// The message of a failed load: a beep and the text on the message row for a second.
void lade_fehler(const char* text) {
  trill();
  wr_str(mldg_zl, 1, 79, color0, text);
  plat_pause(1000);
  p_scrinh();
}

void balken(int x1, int y1, int x2, int y2, int farbe) {
  plat_set_fill_style(FILL_SOLID, farbe);
  plat_bar(x1, y1, x2, y2);
}

// Records the file length of manual line zl; the table holds the manual's lines only.
void setze_laenge(int zl, uint32_t laenge) {
  if (zl >= handb_str_zeile_min && zl <= handb_str_zeile_max)
    s_eintrnr_v[zl] = static_cast<uint16_t>(laenge);
}

// The slot of section line k, k kept inside the section.
uint8_t* slot(int k) {
  return handb_sppl + handb_txtstr_lgth * std::clamp(k, 0, letzte_abschn_zl);
}

// Draws the 80 characters of the line at handb_dat_ptr into row zl, columns l..r.
void zeile_zeichnen(int zl, int l_bssp, int r_bssp) {
  balken(0, 16 * zl, 639, 16 * zl + 15, color15);
  for (int sp = l_bssp, i = handb_str_spalte_min; sp <= r_bssp && i <= handb_str_spalte_max; ++sp, ++i)
    wr_char(zl, sp, handb_dat_ptr[i], color0, 1);
}

// Copies the image of cell row von (columns l..r) to cell row nach.
void zeile_kopieren(int von, int nach, int l_bssp, int r_bssp) {
  plat_get_image(8 * l_bssp, 16 * von, 8 * r_bssp + 7, 16 * von + 15, hlptxtptr);
  plat_put_image(8 * l_bssp, 16 * nach, hlptxtptr);
}

// Keeps the columns of a scroll on the screen, so the row image fits hlptxtptr.
void spalten_begrenzen(int& l_bssp, int& r_bssp) {
  l_bssp = std::clamp(l_bssp, 0, 79);
  r_bssp = std::clamp(r_bssp, l_bssp, 79);
}

void text_neu() {
  balken(0, 16, 639, 415, color15);
  wr_handb_daten(scr_o_strzl, scr_u_strzl, 0, 79, handb_bszeile_min, handb_bsspalte_min);
}

void zeile_zurueck() {
  int A = abschn_str_zeile_min;
  if (scr_o_strzl > 0) {
    --scr_o_strzl;
    --scr_u_strzl;
  } else if (A > 0) {
    const int T = A;  // the manual line shown on top
    A = std::max(0, A + 2 * N - Z + 1);
    abschn_str_zeile_min = static_cast<int16_t>(A);
    abschn_str_zeile_max = static_cast<int16_t>(A + Z - 1);
    (void)load_handb_txt();
    scr_o_strzl = static_cast<int16_t>(T - 1 - A);
    scr_u_strzl = static_cast<int16_t>(scr_o_strzl + N - 1);
  } else {
    return;
  }
  handb_dat_ptr = slot(scr_o_strzl);
  scroll_scr_dn(handb_bszeile_min, handb_bszeile_max, handb_bsspalte_min, handb_bsspalte_max);
}

// The section after the loaded one: 199 lines on, the last section at the latest.
void naechster_abschnitt() {
  int B = abschn_str_zeile_max;
  int A = B - 2 * N;
  B = A + Z - 1;
  if (B > handb_str_zeile_max) {
    B = handb_str_zeile_max;
    A = B - (Z - 1);
  }
  abschn_str_zeile_min = static_cast<int16_t>(A);
  abschn_str_zeile_max = static_cast<int16_t>(B);
}

void zeile_weiter() {
  if (scr_u_strzl < letzte_abschn_zl) {
    ++scr_o_strzl;
    ++scr_u_strzl;
  } else if (abschn_str_zeile_max < handb_str_zeile_max) {
    const int T = abschn_str_zeile_max + 1;  // the manual line to appear at the bottom
    naechster_abschnitt();
    (void)load_handb_txt();
    scr_u_strzl = static_cast<int16_t>(T - abschn_str_zeile_min);
    scr_o_strzl = static_cast<int16_t>(scr_u_strzl - (N - 1));
  } else {
    return;
  }
  handb_dat_ptr = slot(scr_u_strzl);
  scroll_scr_up(handb_bszeile_min, handb_bszeile_max, handb_bsspalte_min, handb_bsspalte_max);
}

void seite_zurueck() {
  int A = abschn_str_zeile_min;
  if (scr_o_strzl - N > 0) {
    scr_o_strzl = static_cast<int16_t>(scr_o_strzl - N);
    scr_u_strzl = static_cast<int16_t>(scr_o_strzl + N - 1);
  } else if (A > 0) {
    const int T = A + scr_o_strzl;  // the manual line shown on top becomes the bottom line
    A = std::max(0, A + 2 * N - Z + 1);
    abschn_str_zeile_min = static_cast<int16_t>(A);
    abschn_str_zeile_max = static_cast<int16_t>(A + Z - 1);
    scr_u_strzl = static_cast<int16_t>(T - A);
    scr_o_strzl = static_cast<int16_t>(scr_u_strzl - (N - 1));
    (void)load_handb_txt();
  } else {
    scr_o_strzl = 0;
    scr_u_strzl = N - 1;
  }
  text_neu();
}

void seite_weiter() {
  if (scr_u_strzl + N < letzte_abschn_zl) {
    scr_o_strzl = scr_u_strzl;  // the bottom line becomes the top line
    scr_u_strzl = static_cast<int16_t>(scr_o_strzl + N - 1);
  } else if (abschn_str_zeile_max < handb_str_zeile_max) {
    const int T = abschn_str_zeile_min + scr_u_strzl;  // the manual line shown at the bottom
    naechster_abschnitt();
    scr_o_strzl = static_cast<int16_t>(T - abschn_str_zeile_min);
    scr_u_strzl = static_cast<int16_t>(scr_o_strzl + N - 1);
    (void)load_handb_txt();
  } else {
    scr_u_strzl = letzte_abschn_zl;  // the last page of the last section
    scr_o_strzl = static_cast<int16_t>(letzte_abschn_zl - (N - 1));
  }
  text_neu();
}

void tasten_zeigen() {
  write_button8(8, 444, "Up", 1);
  wr_str(27, 6, 79, color0, "Zeile zur\x81" "ck");
  write_button8(152, 444, "Down", 1);
  wr_str(27, 26, 79, color0, "Zeile weiter");
  write_button8(480, 444, "Esc", 1);
  wr_str(27, 66, 79, color0, "Ende");
  write_button8(8, 476, "Pg_Up", 1);
  wr_str(29, 9, 79, color0, "Seite zur\x81" "ck");
  write_button8(176, 476, "Pg_Down", 1);
  wr_str(29, 32, 79, color0, "Seite weiter");
}

}  // namespace

int load_handb_txt() {
  const int h = plat_file_open(handb_datname, DOS_READ);
  if (h < 0) {
    s_scrinh();
    lade_fehler(txt_nicht_gefunden);
    return 0;
  }
  s_scrinh();
  std::memset(handb_sppl, ' ', handb_abschn_bytes);

  // The section starts after the lines before it, whose lengths earlier loads recorded.
  const int A = abschn_str_zeile_min;
  uint32_t offset = 0;
  for (int i = handb_str_zeile_min; i < A && i <= handb_str_zeile_max; ++i) offset += s_eintrnr_v[i];

  int zl = A;          // manual line being read
  int k = 0;           // its slot
  int sp = 0;          // column of the next character
  uint32_t anz = 0;    // characters of the line so far, those beyond the slot included
  bool fehler = plat_file_seek(h, static_cast<long>(offset), 0) < 0;
  while (!fehler && k < Z) {
    const long n = plat_file_read(h, buffer, lese_stueck);
    if (n < 0) fehler = true;
    if (n <= 0) break;
    for (long i = 0; i < n && k < Z; ++i) {
      const uint8_t c = buffer[i];
      if (c == '\r') continue;  // the line end is read as a line feed alone
      if (c == '\n') {
        setze_laenge(zl, anz + 2);
        ++zl;
        ++k;
        sp = 0;
        anz = 0;
        continue;
      }
      if (sp < handb_txtstr_lgth) handb_sppl[handb_txtstr_lgth * k + sp] = c;
      ++sp;
      ++anz;
    }
  }
  if (fehler) {
    lade_fehler(txt_lesefehler);
    plat_file_close(h);
    return 0;
  }
  // Deliberate: at the end of the file the rest of the section is recorded too, the
  // unfinished last line with its characters and the lines after it as empty, so that
  // a section beyond the end starts at the end of the file and never at an offset made
  // of what the entry list held before.
  if (k < Z) {
    setze_laenge(zl, anz);
    for (int i = zl + 1; i < A + Z; ++i) setze_laenge(i, 0);
  }
  plat_file_close(h);
  p_scrinh();
  return 1;
}

void wr_handb_daten(int ozl, int uzl, int lsp, int rsp, int tvzl, int tvsp) {
  lsp = std::clamp(lsp, 0, handb_txtstr_lgth - 1);
  rsp = std::clamp(rsp, lsp, handb_txtstr_lgth - 1);
  ozl = std::max(ozl, 0);
  uzl = std::min(uzl, letzte_abschn_zl);
  for (int k = ozl; k <= uzl; ++k) {
    const int n = rsp - lsp + 1;
    std::memcpy(buffer, handb_sppl + handb_txtstr_lgth * k + lsp, static_cast<size_t>(n));
    buffer[n] = 0;
    wr_str(tvzl + (k - ozl), tvsp, rsp - lsp, color0, reinterpret_cast<const char*>(buffer));
  }
}

void scroll_scr_up(int o_bszl, int u_bszl, int l_bssp, int r_bssp) {
  spalten_begrenzen(l_bssp, r_bssp);
  for (int zl = o_bszl + 1; zl <= u_bszl; ++zl) zeile_kopieren(zl, zl - 1, l_bssp, r_bssp);
  zeile_zeichnen(u_bszl, l_bssp, r_bssp);
}

void scroll_scr_dn(int o_bszl, int u_bszl, int l_bssp, int r_bssp) {
  spalten_begrenzen(l_bssp, r_bssp);
  for (int zl = u_bszl - 1; zl >= o_bszl; --zl) zeile_kopieren(zl, zl + 1, l_bssp, r_bssp);
  zeile_zeichnen(o_bszl, l_bssp, r_bssp);
}

void view_handbuch() {
  if (handb_sppl == nullptr || s_eintrnr_v == nullptr || hlptxtptr == nullptr) return;
  abschn_str_zeile_min = 0;
  abschn_str_zeile_max = Z - 1;
  scr_o_strzl = 0;
  scr_u_strzl = N - 1;
  save_scr();
  balken(0, 0, 639, 15, color2);
  balken(0, 16, 639, 415, color15);
  balken(0, 416, 639, 479, color2);
  if (load_handb_txt() == 0) {
    load_scr();
    return;
  }
  wr_handb_daten(scr_o_strzl, scr_u_strzl, 0, 79, handb_bszeile_min, handb_bsspalte_min);
  tasten_zeigen();
  for (;;) {
    int code = 0;
    (void)InChar(&code);
    switch (code) {
      case k_esc:
        load_scr();
        return;
      case k_up: zeile_zurueck(); break;
      case k_down: zeile_weiter(); break;
      case k_pgup: seite_zurueck(); break;
      case k_pgdn: seite_weiter(); break;
      default: break;
    }
  }
}
