// QUB_KAL: the month calendar with the German public holidays.
#include "utilities/calendar.h"

#include <cstdio>
#include <cstring>

#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/windows.h"
#include "utilities/clock_dialog.h"
#include "utilities/hilfs_konfig.h"

f_eing f_tage1[f_tage_anz] = {
    {1, 1, "Neujahr", 1},
    {0, 0, "Karfreitag", 1},
    {0, 0, "Ostersonntag", 1},
    {0, 0, "Ostermontag", 1},
    {1, 5, "Maifeiertag", 1},
    {0, 0, "Himmelfahrt", 1},
    {0, 0, "Pfingstsonntag", 1},
    {0, 0, "Pfingstmontag", 1},
    {0, 0, "Fronleichnam", 1},
    {3, 10, "Tag der Einheit", 1},
    {24, 12, "Heiligabend", 1},
    {25, 12, "1.Weihnachtstag", 1},
    {26, 12, "2.Weihnachtstag", 1},
    {31, 12, "Silvester", 1},
    {-1, -1, "", 1},
};

const char* const monat_name[13] = {"",     "JANUAR", "FEBRUAR", "M\216RZ", "APRIL",
                                    "MAI",  "JUNI",   "JULI",    "AUGUST",     "SEPTEMPER",
                                    "OKTOBER", "NOVEMBER", "DEZEMBER"};
int tag_monat[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
int kal_jahr = 0;
int32_t gesamt_tage = 0;
int32_t tage_bis_jahr = 0;
int tage_im_jahr = 0;
int W_Tag = 0;
int m_anf_tag = 1;
int m_end_tag = 0;

namespace {

// The Easter rows of the holiday table.
constexpr int f_karfreitag = 1, f_ostersonntag = 2, f_ostermontag = 3, f_himmelfahrt = 5,
              f_pfingstsonntag = 6, f_pfingstmontag = 7, f_fronleichnam = 8;

// The box: its pixel column and width in characters of the 8x8 font.
constexpr int kal_x = 64;
constexpr int kal_breite = 68;

// Single-line box-drawing characters of code page 437.
constexpr char box_waag = '\xC4';       // horizontal
constexpr char box_senk = '\xB3';       // vertical
constexpr char box_ol = '\xDA';         // corner top left
constexpr char box_or = '\xBF';         // corner top right
constexpr char box_ul = '\xC0';         // corner bottom left
constexpr char box_ur = '\xD9';         // corner bottom right
constexpr char box_t_unten = '\xC2';    // T pointing down
constexpr char box_t_oben = '\xC1';     // T pointing up
constexpr char box_t_rechts = '\xC3';   // T pointing right (left edge)
constexpr char box_t_links = '\xB4';    // T pointing left (right edge)
constexpr char box_kreuz = '\xC5';      // cross

constexpr char vollblock = '\xDB';  // glyph 219, erases in the background colour

// Pixel positions of the grid (8-pixel columns and rows).
constexpr int tag_sp0 = 21;   // column of Monday
constexpr int tag_sp_so = 39; // column of Sunday
constexpr int tag_zl0 = 7;    // row of the first week
constexpr int liste_sp0 = 10; // holiday list
constexpr int liste_zl0 = 20;

// Line i of the box: 68 characters and the NUL.
using KalZeile = char[kal_breite + 1];

// Character i of a line is one of the day grid's verticals.
bool gitter_senk(int i) { return i >= 12 && i <= 33 && (i - 12) % 3 == 0; }

void zeile_leer(KalZeile& z) {
  std::memset(z, ' ', kal_breite);
  z[kal_breite] = '\0';
  z[0] = box_senk;
  z[kal_breite - 1] = box_senk;
}

void zeile_zeigen(int zl8, const KalZeile& z) { out_text8(kal_x, 8 * zl8, color0, z); }

// A line of the grid with the verticals of the day cells.
void zeile_tage(KalZeile& z) {
  zeile_leer(z);
  for (int i = 12; i <= 33; i += 3) z[i] = box_senk;
}

// A horizontal line of the grid from character 12 to 33 with its ends and crossings.
void zeile_gitter(KalZeile& z, char links, char kreuz, char rechts) {
  zeile_leer(z);
  for (int i = 13; i < 33; ++i) z[i] = gitter_senk(i) ? kreuz : box_waag;
  z[12] = links;
  z[33] = rechts;
}

// The box of the calendar in the 8x8 font: weekday heads, the grid of six weeks,
// the right-hand panel and the room of the holiday list.
void kal_rahmen() {
  KalZeile z;
  std::memset(z, box_waag, kal_breite);
  z[kal_breite] = '\0';
  for (int i = 12; i <= 33; i += 3) z[i] = box_t_unten;
  z[0] = box_ol;
  z[kal_breite - 1] = box_or;
  zeile_zeigen(4, z);

  zeile_tage(z);
  static constexpr const char* koepfe[7] = {"MO", "DI", "MI", "DO", "FR", "SA", "SO"};
  for (int w = 0; w < 7; ++w) std::memcpy(z + 13 + 3 * w, koepfe[w], 2);
  std::memcpy(z + 44, "TASTATURBELEGUNG", 16);
  zeile_zeigen(5, z);

  for (int zl = 6; zl <= 16; zl += 2) {
    zeile_gitter(z, box_t_rechts, box_kreuz, box_t_links);
    zeile_zeigen(zl, z);
    zeile_tage(z);
    zeile_zeigen(zl + 1, z);
  }
  zeile_gitter(z, box_ul, box_t_oben, box_ur);
  zeile_zeigen(18, z);

  zeile_leer(z);
  for (int zl = 19; zl <= 23; ++zl) zeile_zeigen(zl, z);

  std::memset(z, box_waag, kal_breite);
  z[0] = box_ul;
  z[kal_breite - 1] = box_ur;
  zeile_zeigen(24, z);
}

// Weekday of a date by the day count: 1 Monday ... 7 Sunday.
int wochentag(int j_zahl, int m_zahl, int t_zahl) {
  jahrtag(j_zahl, m_zahl, t_zahl);
  W_Tag = static_cast<int>(gesamt_tage % 7);
  if (W_Tag <= 0) W_Tag += 7;
  return W_Tag;
}

// The date n days after (tag, monat), carried over the month ends of tag_monat.
void datum_plus(int tag, int monat, int n, f_eing& f) {
  tag += n;
  while (monat < 12 && tag > tag_monat[monat]) {
    tag -= tag_monat[monat];
    ++monat;
  }
  while (monat > 1 && tag < 1) {
    --monat;
    tag += tag_monat[monat];
  }
  f.tag = static_cast<int16_t>(tag);
  f.monat = static_cast<int16_t>(monat);
}

// The year in the left-hand panel.
void jahr_zeigen(int jahr) {
  char s[16];
  std::snprintf(s, sizeof s, "%d", jahr);
  out_text8(72, 56, color0, s);
}

// n glyphs 219 of the 8x8 font in colour3 at pixel (x, y).
void loeschen8(int x, int y, int n) {
  char s[64];
  if (n > int(sizeof s) - 1) n = int(sizeof s) - 1;
  std::memset(s, vollblock, static_cast<size_t>(n));
  s[n] = '\0';
  out_text8(x, y, color3, s);
}

}  // namespace

bool schaltjahr_p(int j_zahl) { return (j_zahl % 4 == 0 && j_zahl % 100 != 0) || j_zahl % 400 == 0; }

void jahrtag(int j_zahl, int m_zahl, int t_zahl) {
  tage_im_jahr = t_zahl;
  for (int m = 1; m < m_zahl && m <= 12; ++m) tage_im_jahr += tag_monat[m];
  const int32_t j = j_zahl - 1;
  tage_bis_jahr = 365 * j + j / 4 - j / 100 + j / 400;
  gesamt_tage = tage_bis_jahr + tage_im_jahr;
}

void ostern_tage(int j_zahl) {
  // Gauss's Easter formula for the Gregorian calendar. Deliberate: M and N come
  // from the century, so the formula holds in every year the calendar pages to;
  // for 1900-2099 they are 24 and 5 and every date stays as it was.
  const int k = j_zahl / 100;
  const int p = (13 + 8 * k) / 25;
  const int q = k / 4;
  const int mm = ((15 - p + k - q) % 30 + 30) % 30;
  const int nn = ((4 + k - q) % 7 + 7) % 7;
  const int a = j_zahl % 19;
  const int b = j_zahl % 4;
  const int s = j_zahl % 7;
  const int d = (19 * a + mm) % 30;
  const int e = (2 * b + 4 * s + 6 * d + nn) % 7;
  int tag = 22 + d + e;
  int monat = 3;
  if (tag > 31) {
    tag = d + e - 9;
    monat = 4;
  }
  // The two exceptions of the formula.
  if (monat == 4 && tag == 26) tag = 19;
  if (monat == 4 && tag == 25 && d == 28 && e == 6 && a > 10) tag = 18;

  f_tage1[f_ostersonntag].tag = static_cast<int16_t>(tag);
  f_tage1[f_ostersonntag].monat = static_cast<int16_t>(monat);
  datum_plus(tag, monat, -2, f_tage1[f_karfreitag]);
  datum_plus(tag, monat, 1, f_tage1[f_ostermontag]);
  datum_plus(tag, monat, 39, f_tage1[f_himmelfahrt]);
  datum_plus(tag, monat, 49, f_tage1[f_pfingstsonntag]);
  datum_plus(tag, monat, 50, f_tage1[f_pfingstmontag]);
  datum_plus(tag, monat, 60, f_tage1[f_fronleichnam]);
}

void neue_daten() {
  // Deliberate: the Gregorian leap rule, so that 1900 and 2100 have 28 days in
  // February and the weekdays after them stay right; between 1901 and 2099 it
  // is every fourth year as before.
  tag_monat[2] = schaltjahr_p(kal_jahr) ? 29 : 28;
  ostern_tage(kal_jahr);
  lies_datum(&W_Tag, &act_jahr_zahl, &act_monat_zahl, &act_tag_zahl);
}

void anf_daten() {
  lies_datum(&W_Tag, &act_jahr_zahl, &act_monat_zahl, &act_tag_zahl);
  if (act_jahr_zahl < min_kal_jahr || act_jahr_zahl > max_kal_jahr) {
    pr_message("Falsches Datum");
    neu_datum();  // returns only with a date of 1990-2050, set in the clock
  }
  kal_jahr = act_jahr_zahl;
  neue_daten();
}

void write_m_kal(int m_zahl) {
  if (m_zahl < 1 || m_zahl > 12) return;
  for (int zl = 0; zl < 6; ++zl)
    for (int w = 0; w < 7; ++w) loeschen8(8 * (tag_sp0 + 3 * w), 8 * (tag_zl0 + 2 * zl), 2);
  loeschen8(72, 48, 10);
  for (int zl = 0; zl < 3; ++zl) loeschen8(8 * liste_sp0, 8 * (liste_zl0 + zl), 63);

  out_text8(72, 48, color0, monat_name[m_zahl]);

  int liste_zl = liste_zl0, liste_sp = liste_sp0;
  int zl = tag_zl0, sp = (m_anf_tag - 1) * 3 + tag_sp0;
  for (int t = 1; t <= tag_monat[m_zahl]; ++t) {
    char zahl[12];
    std::snprintf(zahl, sizeof zahl, "%d", t);
    out_text8(8 * sp, 8 * zl, sp == tag_sp_so ? color15 : color0, zahl);
    for (int k = 0; k < f_tage_anz && f_tage1[k].tag != -1; ++k) {
      const f_eing& f = f_tage1[k];
      if (f.monat != m_zahl || f.tag != t || f.flag != 1) continue;
      // Christmas Eve and New Year's Eve are no days off: they stay black.
      const bool schwarz = m_zahl == 12 && (t == 24 || t == 31);
      out_text8(8 * sp, 8 * zl, schwarz ? color0 : color15, zahl);
      char eintrag[40];
      std::snprintf(eintrag, sizeof eintrag, "%d. %s", t, f.f_name);
      out_text8(8 * liste_sp, 8 * liste_zl, color0, eintrag);
      liste_sp += static_cast<int>(std::strlen(eintrag)) + 2;
      if (liste_sp + feiertag_lgth + 3 > 74) {
        ++liste_zl;
        liste_sp = liste_sp0;
      }
    }
    sp += 3;
    if (sp > tag_sp_so) {
      sp = tag_sp0;
      zl += 2;
    }
  }
  m_end_tag = (sp - tag_sp0) / 3;
}

void monat_kal() {
  anf_daten();
  VWOPEN(hilfs_kfg().kal.nr, hilfs_kfg().kal.wtxt);
  kal_rahmen();
  write_button8(352, 80, "Pg_Up", 1);
  write_button8(352, 112, "Pg_Down", 1);
  write_button8(352, 144, "Esc", 1);

  int monat = act_monat_zahl;
  int jahr = kal_jahr;
  m_anf_tag = wochentag(jahr, monat, 1);
  Def_Cur(255, 255);
  jahr_zeigen(jahr);
  write_m_kal(monat);

  for (;;) {
    int code = 0;
    if (InChar(&code) == 1) continue;
    if (code == k_esc) break;
    if (code == k_pgup) {
      if (monat > 1) {
        --monat;
        m_end_tag = m_anf_tag - 1;
        if (m_end_tag == 0) m_end_tag = 7;
        m_anf_tag = m_end_tag - tag_monat[monat] % 7 + 1;
        if (m_anf_tag <= 0) m_anf_tag += 7;
        if (m_anf_tag > 7) m_anf_tag -= 7;
      } else {
        monat = 12;
        --jahr;
        kal_jahr = jahr;
        neue_daten();
        m_anf_tag = wochentag(jahr, 12, 1);
        wr_char(3, 9, 219, color3, 4);
        jahr_zeigen(jahr);
      }
      write_m_kal(monat);
    } else if (code == k_pgdn) {
      if (monat < 12) {
        ++monat;
        m_anf_tag = m_end_tag + 1;
      } else {
        monat = 1;
        ++jahr;
        kal_jahr = jahr;
        neue_daten();
        m_anf_tag = wochentag(jahr, 1, 1);
        wr_char(3, 9, 219, color3, 4);
        jahr_zeigen(jahr);
      }
      write_m_kal(monat);
    }
  }
  VWCLOSE(hilfs_kfg().kal.nr);
}
