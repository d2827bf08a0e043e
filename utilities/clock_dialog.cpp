// The clock window of the main menu and the dialogs that set the program's date
// and time.
#include "utilities/clock_dialog.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/windows.h"
#include "utilities/hilfs_konfig.h"

int act_tag_zahl = 0;
int act_monat_zahl = 0;
int act_jahr_zahl = 0;
int act_stunde = 0;
int act_minute = 0;

const char* const wtag_name[7] = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                  "Donnerstag", "Freitag", "Samstag"};


namespace {

// One input field: its cell and its text.
struct neu_eing {
  int16_t tvzl, tvsp;
  char str[5];
};

neu_eing datum[3] = {{9, 34, {}}, {10, 34, {}}, {11, 34, {}}};  // day, month, year
constexpr int datum_strlgth[3] = {2, 2, 4};
neu_eing n_uhr[2] = {{9, 35, {}}, {10, 35, {}}};  // hour, minute
constexpr int n_uhr_strlgth = 2;

constexpr const char* eing_ende = "\rHP?";  // Enter, Up, Down, F5

// This module's own month lengths and year range for the date check.
int tag_monat[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int min_kal_jahr = 1990;
constexpr int max_kal_jahr = 2050;

// The clock window's rows of weekday, day, month and year, and their column.
constexpr int act_datumzl[4] = {5, 7, 8, 9};
constexpr int act_datumsp = 56;

constexpr int uhr_zl = 3;   // the time in the clock window
constexpr int uhr_sp = 58;
constexpr int mldg_zl_eing = 7;  // message line of the entry dialogs
constexpr int mldg_sp_eing = 27;

int wtag_zahl = 0;  // weekday of the date last read, 0 = Sunday

// The decimal value of the leading digits of a field (blanks and a sign first, as
// the standard conversion reads them); no digits give 0.
int zahl_wert(const char (&s)[5]) {
  size_t i = 0;
  while (i < sizeof s && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool minus = false;
  if (i < sizeof s && (s[i] == '-' || s[i] == '+')) minus = s[i++] == '-';
  int n = 0;
  while (i < sizeof s && s[i] >= '0' && s[i] <= '9') n = 10 * n + (s[i++] - '0');
  return minus ? -n : n;
}

// A number in decimal, in colour0, at a cell.
void zahl_zeigen(int zl, int sp, int n) {
  char s[16];
  std::snprintf(s, sizeof s, "%d", n);
  wr_str(zl, sp, 79, color0, s);
}

// n cells of glyph 219 in the background colour.
void loeschen(int zl, int sp, int n, int farbe) { wr_char(zl, sp, 219, farbe, n); }

// The hour and minute of the program's clock.
void lies_uhrzeit(int* stunde, int* minute) {
  PlatDateTime dt{};
  plat_get_datetime(&dt);
  *stunde = dt.hour;
  *minute = dt.minute;
}

// The time in the clock window: hour without, minute with a leading zero.
void uhr_zeigen(int stunde, int minute) {
  char s[16];
  std::snprintf(s, sizeof s, "%d:%02d", stunde, minute);
  wr_str(uhr_zl, uhr_sp, 79, color0, s);
}

void datum_zeigen() {
  const int wtag = wtag_zahl >= 0 && wtag_zahl <= 6 ? wtag_zahl : 0;
  wr_str(act_datumzl[0], act_datumsp, 79, color0, wtag_name[wtag]);
  zahl_zeigen(act_datumzl[1], act_datumsp, act_tag_zahl);
  zahl_zeigen(act_datumzl[2], act_datumsp, act_monat_zahl);
  zahl_zeigen(act_datumzl[3], act_datumsp, act_jahr_zahl);
}

// The four key buttons of both entry dialogs.
void eing_knoepfe() {
  write_button8(216, 224, "Up", 1);
  write_button8(256, 224, "Down", 1);
  write_button8(312, 224, "CR", 1);
  write_button8(216, 256, "F5", 1);
}

// Clears the texts of the fields and their cells.
void felder_leeren(neu_eing* f, const int* lgth, int anz) {
  for (int i = 0; i < anz; ++i) {
    std::memset(f[i].str, 0, static_cast<size_t>(lgth[i]));
    loeschen(f[i].tvzl, f[i].tvsp, lgth[i], color6);
  }
}

// The refusal on the dialog's message line, for one second, then its prompt again.
void falsche_eingabe(const char* meldung, const char* aufforderung, int zellen) {
  loeschen(mldg_zl_eing, mldg_sp_eing, zellen, color6);
  wr_str(mldg_zl_eing, mldg_sp_eing, 79, color0, meldung);
  plat_pause(1000);
  loeschen(mldg_zl_eing, mldg_sp_eing, zellen, color6);
  wr_str(mldg_zl_eing, mldg_sp_eing, 79, color0, aufforderung);
}

// Edits the fields until F5; Enter and Down go to the next field, Up to the previous.
// Returns after F5 on the field index i (the field the user stands on).
void felder_bearbeiten(neu_eing* f, const int* lgth, int anz, int& i) {
  for (;;) {
    SetPos(f[i].tvzl, f[i].tvsp);
    const int taste = string_inp(f[i].tvzl, f[i].tvsp, f[i].str, lgth[i], 1, eing_ende, color6);
    if (taste == k_enter || taste == k_down) {
      if (i < anz - 1) ++i;
    } else if (taste == k_up) {
      if (i > 0) --i;
    } else if (taste == k_f5) {
      return;
    }
  }
}

bool datum_gueltig() {
  const int j = act_jahr_zahl;
  tag_monat[2] = (j % 4 == 0 && j % 100 != 0) || j % 400 == 0 ? 29 : 28;
  if (act_jahr_zahl < min_kal_jahr || act_jahr_zahl > max_kal_jahr) return false;
  if (act_monat_zahl < 1 || act_monat_zahl > 12) return false;
  return act_tag_zahl >= 1 && act_tag_zahl <= tag_monat[act_monat_zahl];
}

}  // namespace

void lies_uhr_dat() {
  int stunde = 0, minute = 0;
  lies_uhrzeit(&stunde, &minute);
  VWOPEN(hilfs_kfg().uhr.nr, hilfs_kfg().uhr.wtxt);
  write_button8(392, 192, "F5", 1);
  write_button8(392, 224, "F6", 1);
  write_button8(392, 256, "Esc", 1);
  uhr_zeigen(stunde, minute);
  lies_datum(&wtag_zahl, &act_jahr_zahl, &act_monat_zahl, &act_tag_zahl);
  datum_zeigen();

  for (;;) {
    int code = 0;
    if (InChar(&code) == 1) continue;
    if (code == k_esc) break;
    if (code == k_f5) {
      neu_uhrzeit();
      lies_uhrzeit(&stunde, &minute);
      loeschen(uhr_zl, uhr_sp, 5, color3);
      uhr_zeigen(stunde, minute);
    } else if (code == k_f6) {
      neu_datum();
      lies_datum(&wtag_zahl, &act_jahr_zahl, &act_monat_zahl, &act_tag_zahl);
      loeschen(act_datumzl[0], act_datumsp, 10, color3);
      loeschen(act_datumzl[1], act_datumsp, 2, color3);
      loeschen(act_datumzl[2], act_datumsp, 2, color3);
      loeschen(act_datumzl[3], act_datumsp, 4, color3);
      datum_zeigen();
    }
  }
  VWCLOSE(hilfs_kfg().uhr.nr);
}

void neu_datum() {
  VWOPEN(hilfs_kfg().uhr_eing.nr, hilfs_kfg().uhr_eing.wtxt);
  eing_knoepfe();
  wr_str(13, 45, 79, color0, "Eingabe des Datums");
  wr_str(9, 27, 79, color0, "Tag:");
  wr_str(10, 27, 79, color0, "Monat:");
  wr_str(11, 27, 79, color0, "Jahr:");
  zahl_zeigen(datum[0].tvzl, datum[0].tvsp, act_tag_zahl);
  zahl_zeigen(datum[1].tvzl, datum[1].tvsp, act_monat_zahl);
  zahl_zeigen(datum[2].tvzl, datum[2].tvsp, act_jahr_zahl);
  wr_str(mldg_zl_eing, mldg_sp_eing, 79, color0, "Neues Datum eingeben");
  plat_pause(2000);
  felder_leeren(datum, datum_strlgth, 3);

  int i = 0;
  for (;;) {
    felder_bearbeiten(datum, datum_strlgth, 3, i);
    act_tag_zahl = zahl_wert(datum[0].str);
    act_monat_zahl = zahl_wert(datum[1].str);
    act_jahr_zahl = zahl_wert(datum[2].str);
    if (datum_gueltig()) break;
    falsche_eingabe("Falsches Datum      ", "Neues Datum eingeben", 20);
    felder_leeren(datum, datum_strlgth, 3);
  }
  VWCLOSE(hilfs_kfg().uhr_eing.nr);
  setze_datum(act_jahr_zahl, static_cast<unsigned char>(act_monat_zahl),
              static_cast<unsigned char>(act_tag_zahl));
}

void neu_uhrzeit() {
  static constexpr int lgth[2] = {n_uhr_strlgth, n_uhr_strlgth};
  VWOPEN(hilfs_kfg().uhr_eing.nr, hilfs_kfg().uhr_eing.wtxt);
  eing_knoepfe();
  wr_str(13, 45, 79, color0, "Eingabe der Uhrzeit");
  wr_str(9, 27, 79, color0, "Stunde:");
  wr_str(10, 27, 79, color0, "Minute:");
  lies_uhrzeit(&act_stunde, &act_minute);
  zahl_zeigen(n_uhr[0].tvzl, n_uhr[0].tvsp, act_stunde);
  zahl_zeigen(n_uhr[1].tvzl, n_uhr[1].tvsp, act_minute);
  wr_str(mldg_zl_eing, mldg_sp_eing, 79, color0, "Neue Uhrzeit eingeben");
  plat_pause(2000);
  felder_leeren(n_uhr, lgth, 2);

  int i = 0;
  for (;;) {
    felder_bearbeiten(n_uhr, lgth, 2, i);
    act_stunde = zahl_wert(n_uhr[0].str);
    act_minute = zahl_wert(n_uhr[1].str);
    if (act_stunde >= 0 && act_stunde <= 23 && act_minute >= 0 && act_minute <= 59) break;
    falsche_eingabe("Falsche Uhrzeit       ", "Neue Uhrzeit eingeben", 25);
    felder_leeren(n_uhr, lgth, 2);
  }
  VWCLOSE(hilfs_kfg().uhr_eing.nr);
  setze_uhrzeit(act_stunde, act_minute);
}
