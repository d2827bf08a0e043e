// The dialogs of the form file: loading through the form chooser, the save dialog,
// the form adjustment and writing its values into the file in place.
#include <cstdio>
#include <cstring>

#include "forms/eigenform.h"
#include "forms/form_konfig.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/dat_name.h"
#include "screen/input.h"
#include "screen/list_chooser.h"
#include "screen/menus.h"
#include "screen/windows.h"

namespace {

constexpr unsigned char block = 219;
constexpr int kat_msk = 3;

void kopiere(char* ziel, size_t n, const char* quelle) { std::snprintf(ziel, n, "%s", quelle); }

void gross(char* s) {
  for (; *s != 0; ++s)
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

// Gives the name the extension ".MSK", replacing any other.
void msk_endung(char* name, size_t n) {
  char* trenn = std::strrchr(name, '\\');
  char* punkt = std::strrchr(trenn != nullptr ? trenn : name, '.');
  if (punkt != nullptr) *punkt = 0;
  if (std::strlen(name) + 4 < n) std::strcat(name, ".MSK");
}

// The adjustment's input cells: row, column.
constexpr int anpsg_zelle[anz_eigen_enzl][2] = {{4, 36}, {5, 36}, {6, 36}, {7, 48}, {8, 40}};

}  // namespace

// The description of a form file: its first 41 bytes.
// Deliberate: a file that cannot be read gives a blank description and still its
// record, so every later description stays with its own name.
int lies_frm_beschr(const char* pfad, char* beschr) {
  std::memset(beschr, 0, frm_inh_length);
  const int h = plat_file_open(pfad, DOS_READ);
  if (h < 0) return 0;
  const int r = plat_file_read_exact(h, beschr, frm_inh_length);
  plat_file_close(h);
  if (r != 0) std::memset(beschr, 0, frm_inh_length);
  beschr[frm_inh_length - 1] = 0;
  return r == 0 ? 1 : 0;
}

int frm_d_ausw() {
  // The file chooser's list with the description of the highlighted form at row 11,
  // column 6.
  static const ListChooser liste = {dat_anfzl, dat_anfsp, dat_endzl - dat_anfzl + 1, 16, gr_name_nr + 1, color3,
                                    frm_inh_length, 11, 6, frm_inh_length, frm_inh_length - 2, color15,
                                    &o_vindex, &u_vindex, &gr_vindex};
  const std::string verz = mit_backslash(pfad_name[kat_msk], sizeof pfad_name[kat_msk]);
  const ListSource quelle = {verz, "*.MSK", max_name_nr + 1, max_name_nr, false, true, true, lies_frm_beschr};
  std::memset(eigen_datname, 0, sizeof eigen_datname);
  const int r = pfad_auswahl(pfad_name[kat_msk], sizeof pfad_name[kat_msk], liste, quelle, eigen_datname,
                             sizeof eigen_datname, sizeof eigen_datname);
  return r == 1 ? 1 : k_esc;
}

int load_eigenform() {
  eigenform_flag = 0;
  kopiere(form_datname2, sizeof form_datname2, eigen_datname);
  std::memset(eigen_datname, 0, sizeof eigen_datname);
  wr_char(mldg_zl, 13, block, color15, 50);
  const int r = frm_d_ausw();
  if (r != 1 || eigen_datname[0] == 0) {
    kopiere(eigen_datname, sizeof eigen_datname, form_datname2);
    if (r == 1) pr_message("Kein Dateiname");
    return 0;
  }
  gross(eigen_datname);
  msk_endung(eigen_datname, sizeof eigen_datname);
  int fehler = 0;
  if (!eigen_lies_datei(eigen_datname, &fehler)) {
    // Deliberate: a file that cannot be opened shows its DOS error text.
    eigen_fehler_zeigen(fehler);
    return 0;
  }
  eigenform_flag = 1;
  return 1;
}

int save_eigenform() {
  kopiere(form_datname2, sizeof form_datname2, eigen_datname);
  char info_alt[frm_inh_length];
  std::memcpy(info_alt, frm_info_txt, sizeof info_alt);
  // Deliberate: Esc, an empty name and "N" to overwriting give back the description
  // as well as the name.
  const auto zurueck = [&]() {
    kopiere(eigen_datname, sizeof eigen_datname, form_datname2);
    std::memcpy(frm_info_txt, info_alt, sizeof info_alt);
    wr_char(mldg_zl, 0, block, color15, 80);
    return 0;
  };
  bool dialog = true;
  if (eigenform_flag != 0 && eigen_datname[0] != 0) {
    wr_char(mldg_zl, 1, block, color15, 79);
    wr_str(mldg_zl, 1, 79, color0, "Neuer Dateiname ? (J/N) ");
    const int neu = ja_nein_taste();
    wr_char(mldg_zl, 1, block, color15, 79);
    if (!neu) dialog = false;
    else eigenform_flag = 1;
  }
  if (dialog) {
    std::memset(eigen_datname, 0, sizeof eigen_datname);
    std::memset(frm_info_txt, 0, sizeof frm_info_txt);
    wr_char(mldg_zl, 13, block, color15, 50);
    wr_str(mldg_zl, 1, 79, color0, "Beschreibung:");
    wr_char(mldg_zl, 15, block, color3, 40);
    constexpr char tkey[] = {k_esc, k_enter, 0};
    string_inp(mldg_zl, 15, frm_info_txt, frm_inh_length - 1, 0, tkey, color3);
    wr_char(mldg_zl, 0, block, color15, 80);
    wr_str(mldg_zl, 1, 79, color0, "Pfad\\Datei:  ");
    char eingabe[datlgth] = {};
    const int t = string_inp(mldg_zl, 13, eingabe, datlgth - 1, 0, tkey, color15);
    if (t == k_esc) return zurueck();
    if (eingabe[0] == 0) {
      pr_message("Kein Dateiname");
      return zurueck();
    }
    gross(eingabe);
    // The path is kept absolute, with its drive.
    if (plat_dos_fullpath(eingabe, eigen_datname, static_cast<int>(sizeof eigen_datname)) == 0)
      kopiere(eigen_datname, sizeof eigen_datname, eingabe);
    msk_endung(eigen_datname, sizeof eigen_datname);
    if (dat_name_pruefen(eigen_datname) == 0) return zurueck();
    if (plat_file_exists(eigen_datname)) {
      trill();
      wr_char(mldg_zl, 0, block, color15, 80);
      wr_str(mldg_zl, 1, 79, color0, "Datei existiert schon. \x9A" "berschreiben ? (J/N)");
      if (!ja_nein_taste()) return zurueck();
    }
  }
  wr_char(mldg_zl, 0, block, color15, 80);
  int fehler = 0;
  if (!eigen_schreib_datei(eigen_datname, &fehler)) {
    eigen_fehler_zeigen(fehler);
    return 0;
  }
  return 1;
}

int save_frm_rzchn() {
  eigen_text_werte();
  const int h = plat_file_open(eigen_datname, DOS_RDWR);
  if (h < 0) {
    pr_message("Fehler beim Abspeichern");
    return 0;
  }
  uint8_t b[2 * anz_eigen_enzl];
  for (int i = 0; i < anz_eigen_enzl; ++i) {
    b[2 * i] = static_cast<uint8_t>(eigen_enzl_v[i] & 0xFF);
    b[2 * i + 1] = static_cast<uint8_t>((eigen_enzl_v[i] >> 8) & 0xFF);
  }
  // Deliberate: the values are rewritten in place, but a write that fails or falls
  // short puts the bytes that stood there back, so the form file is never left half
  // old and half new.
  uint8_t alt[sizeof b];
  const long alt_n = plat_file_seek(h, frm_off_werte, 0) == frm_off_werte ? plat_file_read(h, alt, sizeof alt) : -1;
  int ok = alt_n >= 0 && plat_file_seek(h, frm_off_werte, 0) == frm_off_werte &&
           plat_file_write(h, b, sizeof b) == static_cast<long>(sizeof b);
  if (!ok && alt_n > 0 && plat_file_seek(h, frm_off_werte, 0) == frm_off_werte)
    (void)plat_file_write(h, alt, static_cast<unsigned long>(alt_n));
  if (plat_file_close(h) != 0) ok = 0;
  if (!ok) pr_message("Fehler beim Abspeichern");
  return ok;
}

void eigen_anpsg() {
  VWOPEN(form_kfg().anpsg.nr, form_kfg().anpsg.wtxt);
  write_button8(96, 175, "Up", 1);
  write_button8(136, 175, "Down", 1);
  write_button8(192, 175, "BS", 1);
  write_button8(232, 175, "Entf", 1);
  write_button8(96, 192, "Esc", 1);
  for (int i = 0; i < anz_eigen_enzl; ++i)
    wr_str(anpsg_zelle[i][0], anpsg_zelle[i][1], 79, color0, eigen_frm_v1[i]);
  int i = 0;
  const auto hell = [&]() {
    wr_char(anpsg_zelle[i][0], anpsg_zelle[i][1], block, color15, 2);
    wr_str(anpsg_zelle[i][0], anpsg_zelle[i][1], 79, color0, eigen_frm_v1[i]);
  };
  hell();
  constexpr char tkey[] = {static_cast<char>(k_up), static_cast<char>(k_down), k_esc,
                           static_cast<char>(k_f1), static_cast<char>(k_f2), 0};
  for (;;) {
    const int t = string_inp(anpsg_zelle[i][0], anpsg_zelle[i][1], eigen_frm_v1[i], 2, 2, tkey, color15);
    if (eigen_frm_v1[i][0] == 0) {
      pr_message("Nummer eingeben!");
      continue;
    }
    if (t == k_esc) break;
    if (t == k_up || t == k_down) {
      wr_char(anpsg_zelle[i][0], anpsg_zelle[i][1], block, color6, 2);
      wr_str(anpsg_zelle[i][0], anpsg_zelle[i][1], 79, color0, eigen_frm_v1[i]);
      if (t == k_up) i = i == 0 ? anz_eigen_enzl - 1 : i - 1;
      else i = i == anz_eigen_enzl - 1 ? 0 : i + 1;
      hell();
    }
  }
  save_frm_rzchn();
  VWCLOSE(form_kfg().anpsg.nr);
}
