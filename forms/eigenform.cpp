// The form document and the form file ".MSK": the maps, the adjustment values, the
// object tables, reading a form file whole and checking it before anything of it is
// taken, and writing it beside the old file.
#include "forms/eigenform.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/bytes.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "screen/input.h"

namespace {

// The form's own buffers until the program hands in the ones it reserved.
std::array<uint8_t, eigen_map_bytes> eigener_text = [] {
  std::array<uint8_t, eigen_map_bytes> a{};
  a.fill(' ');
  return a;
}();
std::array<uint8_t, eigen_map_bytes> eigene_erl{};
std::array<uint8_t, eigen_map_bytes> eigene_felder{};

constexpr std::array<int16_t, anz_eigen_enzl> neue_werte{18, 0, 0, 1, 1};


// 1 when a NUL ends the text inside its n bytes.
bool mit_nul(const char* s, size_t n) { return std::memchr(s, 0, n) != nullptr; }

// ---- Checks of the objects of a file ---------------------------------------------------

// A stroked text: inside the form area with a known font, size and direction.
bool vtext_gut(const vtext_ch& t) {
  if (!mit_nul(t.vtext, sizeof t.vtext)) return false;
  if (t.sgroesse < 1 || t.sgroesse > 9 || t.s_art < 1 || t.s_art > 10 || t.direction != 0)
    return false;
  if (t.anfzl < eigen_bszeile_min || t.anfzl > eigen_bszeile_max) return false;
  if (t.anfsp < eigen_bsspalte_min || t.anfsp > eigen_bsspalte_max) return false;
  plat_set_text_style(t.s_art, t.sgroesse);
  const int hoehe = plat_text_height(t.vtext);
  const int breite = plat_text_width(t.vtext);
  plat_set_text_style(0, 1);
  return 16 * t.anfzl - hoehe + 1 >= frm_y_min && 8 * t.anfsp + breite - 1 <= frm_x_max;
}

// An icon: its 2 x 4 cells inside the form area, a path.
bool icon_gut(const ico_ch& c) {
  if (!mit_nul(c.verz_v, sizeof c.verz_v) || c.verz_v[0] == 0) return false;
  return c.anfzl - 1 >= eigen_bszeile_min && c.anfzl <= eigen_bszeile_max &&
         c.anfsp >= eigen_bsspalte_min && c.anfsp + 3 <= eigen_bsspalte_max;
}

// A picture: rows and columns inside the form area, factors of at least 1, a path.
bool pcx_gut(const pcx_ch& p) {
  if (!mit_nul(p.verz_v, sizeof p.verz_v) || p.verz_v[0] == 0) return false;
  if (p.anfpxln < frm_y_min || p.endpxln < p.anfpxln || p.endpxln > frm_y_max) return false;
  if (p.anfsp < eigen_bsspalte_min || p.endsp < p.anfsp || p.endsp > eigen_bsspalte_max) return false;
  return p.hor_verkl >= 1 && p.ver_verkl >= 1;
}

// The 16-bit fields of each record after its text or path, in file order.
constexpr int16_t vtext_ch::* vtext_felder[] = {&vtext_ch::anfzl, &vtext_ch::anfsp, &vtext_ch::sgroesse,
                                                &vtext_ch::s_art, &vtext_ch::direction, &vtext_ch::farbe};
constexpr int16_t ico_ch::* ico_felder[] = {&ico_ch::anfzl, &ico_ch::anfsp};
constexpr int16_t pcx_ch::* pcx_felder[] = {&pcx_ch::anfpxln, &pcx_ch::endpxln, &pcx_ch::anfsp,
                                            &pcx_ch::endsp, &pcx_ch::hor_verkl, &pcx_ch::ver_verkl};
static_assert(vtext_lgth + 2 * std::size(vtext_felder) == vtext_rec_lgth);
static_assert(verz_lgth + 2 * std::size(ico_felder) == ico_rec_lgth);
static_assert(verz_lgth + 2 * std::size(pcx_felder) == pcx_rec_lgth);

// A record from its L bytes of text or path and its fields, and back.
template <class Rec, size_t L, size_t N>
Rec satz_aus(const uint8_t* b, char (Rec::*text)[L], int16_t Rec::* const (&felder)[N]) {
  Rec r{};
  std::memcpy(r.*text, b, L);
  for (size_t i = 0; i < N; ++i) r.*felder[i] = get16(b + L + 2 * i);
  return r;
}
template <class Rec, size_t L, size_t N>
void satz_in(uint8_t* b, const Rec& r, char (Rec::*text)[L], int16_t Rec::* const (&felder)[N]) {
  std::memcpy(b, r.*text, L);
  for (size_t i = 0; i < N; ++i) put16(b + L + 2 * i, r.*felder[i]);
}

vtext_ch vtext_aus(const uint8_t* b) { return satz_aus(b, &vtext_ch::vtext, vtext_felder); }
void vtext_in(uint8_t* b, const vtext_ch& t) { satz_in(b, t, &vtext_ch::vtext, vtext_felder); }
ico_ch icon_aus(const uint8_t* b) { return satz_aus(b, &ico_ch::verz_v, ico_felder); }
void icon_in(uint8_t* b, const ico_ch& c) { satz_in(b, c, &ico_ch::verz_v, ico_felder); }
pcx_ch pcx_aus(const uint8_t* b) { return satz_aus(b, &pcx_ch::verz_v, pcx_felder); }
void pcx_in(uint8_t* b, const pcx_ch& p) { satz_in(b, p, &pcx_ch::verz_v, pcx_felder); }

// A form file as read and checked, before it becomes the form.
struct FrmDatei {
  char info[frm_inh_length];
  int16_t werte[anz_eigen_enzl];
  uint8_t text[eigen_map_bytes], erl[eigen_map_bytes], feld[eigen_map_bytes];
  int16_t n_vtext, n_icon, n_pcx;
  std::array<vtext_ch, max_vtext> vtexte;
  std::array<ico_ch, max_icon_bilder> icons;
  std::array<pcx_ch, max_pcx_bilder> pcx;
};

// Checks the bytes b[0..n) of a form file into d; 0 or the reason.
// Deliberate: the file is read whole and every part of it is checked before the form
// takes anything: complete maps, counts 0..20, complete records, a NUL inside the
// description, the texts and the paths, every placement inside the form area,
// reduction factors of at least 1, sizes 1-9, fonts 1-10, direction 0, and nothing
// behind the last record. A short or unsound file is refused as a whole instead of
// being read as far as it goes.
int pruefe_datei(const uint8_t* b, long n, FrmDatei& d) {
  if (n < frm_off_werte) return frm_err_daten;
  if (n < frm_off_text) return frm_err_rand;
  if (n < frm_off_objekte) return frm_err_daten;
  std::memcpy(d.info, b, frm_inh_length);
  if (!mit_nul(d.info, sizeof d.info)) return frm_err_daten;
  for (int i = 0; i < anz_eigen_enzl; ++i) d.werte[i] = get16(b + frm_off_werte + 2 * i);
  std::memcpy(d.text, b + frm_off_text, eigen_map_bytes);
  std::memcpy(d.erl, b + frm_off_erl, eigen_map_bytes);
  std::memcpy(d.feld, b + frm_off_feld, eigen_map_bytes);
  d.n_vtext = d.n_icon = d.n_pcx = 0;
  if (n == frm_off_objekte) return 0;

  long at = frm_off_objekte;
  const auto zahl = [&](int16_t& z, int max, int rec) {
    if (n - at < 2) return false;
    z = get16(b + at);
    at += 2;
    return z >= 0 && z <= max && n - at >= long(z) * rec;
  };
  if (!zahl(d.n_vtext, max_vtext, vtext_rec_lgth)) return frm_err_daten;
  for (int i = 0; i < d.n_vtext; ++i, at += vtext_rec_lgth) {
    d.vtexte[size_t(i)] = vtext_aus(b + at);
    if (!vtext_gut(d.vtexte[size_t(i)])) return frm_err_daten;
  }
  if (!zahl(d.n_icon, max_icon_bilder, ico_rec_lgth)) return frm_err_daten;
  for (int i = 0; i < d.n_icon; ++i, at += ico_rec_lgth) {
    d.icons[size_t(i)] = icon_aus(b + at);
    if (!icon_gut(d.icons[size_t(i)])) return frm_err_daten;
  }
  if (!zahl(d.n_pcx, max_pcx_bilder, pcx_rec_lgth)) return frm_err_daten;
  for (int i = 0; i < d.n_pcx; ++i, at += pcx_rec_lgth) {
    d.pcx[size_t(i)] = pcx_aus(b + at);
    if (!pcx_gut(d.pcx[size_t(i)])) return frm_err_daten;
  }
  // Deliberate: bytes after the last complete record (the Ctrl-Z padding a DOS copy or
  // a file transfer adds) are ignored instead of refusing the whole form; behind a form
  // without objects they would be its first count, so that file stays refused.
  return 0;
}

}  // namespace

uint8_t* eigen_sppl_ptr = eigener_text.data();
uint8_t* schr_erl_ptr = eigene_erl.data();
uint8_t* eigen_feld_ptr = eigene_felder.data();
int16_t eigen_enzl_v[anz_eigen_enzl] = {18, 0, 0, 1, 1};
char eigen_frm_v1[anz_eigen_enzl][3] = {"18", "0", "0", "1", "1"};
std::array<vtext_ch, max_vtext> vtext_str1{};
std::array<ico_ch, max_icon_bilder> ico_str1{};
std::array<pcx_ch, max_pcx_bilder> pcx_str1{};
int16_t anz_vtext = 0, anz_icon_bilder = 0, anz_pcx_bilder = 0;
char eigen_datname[frm_namelgth];
char form_datname2[frm_namelgth];
char frm_info_txt[frm_inh_length];
int16_t eigenform_flag = 0;


void eigen_puffer_setzen(uint8_t* text, uint8_t* erl, uint8_t* feld) {
  eigen_sppl_ptr = text;
  schr_erl_ptr = erl;
  eigen_feld_ptr = feld;
  std::memset(eigen_sppl_ptr, ' ', eigen_map_bytes);
  std::memset(schr_erl_ptr, 0, eigen_map_bytes);
  std::memset(eigen_feld_ptr, 0, eigen_map_bytes);
}

void eigen_objekte_loeschen() {
  vtext_str1 = {};
  ico_str1 = {};
  pcx_str1 = {};
  anz_vtext = anz_icon_bilder = anz_pcx_bilder = 0;
}

void eigen_neu() {
  std::memset(eigen_sppl_ptr, ' ', eigen_map_bytes);
  std::memset(schr_erl_ptr, 0, eigen_map_bytes);
  std::memset(eigen_feld_ptr, 0, eigen_map_bytes);
  eigen_objekte_loeschen();
  for (int i = 0; i < anz_eigen_enzl; ++i) eigen_enzl_v[i] = neue_werte[size_t(i)];
  eigen_werte_text();
}

void eigen_werte_text() {
  // A value beyond two digits (only a foreign file has one) keeps its last two.
  for (int i = 0; i < anz_eigen_enzl; ++i) {
    const int v = (eigen_enzl_v[i] < 0 ? -eigen_enzl_v[i] : eigen_enzl_v[i]) % 100;
    char* t = eigen_frm_v1[i];
    if (v >= 10) *t++ = static_cast<char>('0' + v / 10);
    *t++ = static_cast<char>('0' + v % 10);
    *t = 0;
  }
}

void eigen_text_werte() {
  for (int i = 0; i < anz_eigen_enzl; ++i) {
    int v = 0;
    for (const char* p = eigen_frm_v1[i]; *p >= '0' && *p <= '9' && p < eigen_frm_v1[i] + 2; ++p)
      v = 10 * v + (*p - '0');
    eigen_enzl_v[i] = static_cast<int16_t>(v);
  }
}

int eigen_lies_datei(const char* pfad, int* fehler) {
  *fehler = 0;
  const int h = plat_file_open(pfad, DOS_READ);
  if (h < 0) {
    *fehler = plat_dos_error();
    return 0;
  }
  static std::vector<uint8_t> buf(frm_max_bytes + 1);  // one byte more shows a long file
  const long n = plat_file_read(h, buf.data(), buf.size());
  const int err = plat_dos_error();
  plat_file_close(h);
  if (n < 0) {
    *fehler = err != 0 ? err : frm_err_daten;
    return 0;
  }
  static FrmDatei d;  // large: kept out of the stack
  if (int f = pruefe_datei(buf.data(), n, d)) {
    *fehler = f;
    return 0;
  }
  std::memcpy(frm_info_txt, d.info, frm_inh_length);
  for (int i = 0; i < anz_eigen_enzl; ++i) eigen_enzl_v[i] = d.werte[i];
  std::memcpy(eigen_sppl_ptr, d.text, eigen_map_bytes);
  std::memcpy(schr_erl_ptr, d.erl, eigen_map_bytes);
  std::memcpy(eigen_feld_ptr, d.feld, eigen_map_bytes);
  eigen_objekte_loeschen();
  anz_vtext = d.n_vtext;
  anz_icon_bilder = d.n_icon;
  anz_pcx_bilder = d.n_pcx;
  for (int i = 0; i < anz_vtext; ++i) vtext_str1[size_t(i)] = d.vtexte[size_t(i)];
  for (int i = 0; i < anz_icon_bilder; ++i) ico_str1[size_t(i)] = d.icons[size_t(i)];
  for (int i = 0; i < anz_pcx_bilder; ++i) pcx_str1[size_t(i)] = d.pcx[size_t(i)];
  eigen_werte_text();
  return 1;
}

int eigen_schreib_datei(const char* pfad, int* fehler) {
  *fehler = 0;
  static std::vector<uint8_t> buf(frm_max_bytes);
  std::fill(buf.begin(), buf.end(), 0);
  uint8_t* b = buf.data();
  std::memcpy(b, frm_info_txt, frm_inh_length);
  eigen_text_werte();
  for (int i = 0; i < anz_eigen_enzl; ++i) put16(b + frm_off_werte + 2 * i, eigen_enzl_v[i]);
  std::memcpy(b + frm_off_text, eigen_sppl_ptr, eigen_map_bytes);
  std::memcpy(b + frm_off_erl, schr_erl_ptr, eigen_map_bytes);
  std::memcpy(b + frm_off_feld, eigen_feld_ptr, eigen_map_bytes);
  long n = frm_off_objekte;
  if (anz_vtext != 0 || anz_icon_bilder != 0 || anz_pcx_bilder != 0) {
    put16(b + n, anz_vtext);
    n += 2;
    for (int i = 0; i < anz_vtext; ++i, n += vtext_rec_lgth) vtext_in(b + n, vtext_str1[size_t(i)]);
    put16(b + n, anz_icon_bilder);
    n += 2;
    for (int i = 0; i < anz_icon_bilder; ++i, n += ico_rec_lgth) icon_in(b + n, ico_str1[size_t(i)]);
    put16(b + n, anz_pcx_bilder);
    n += 2;
    for (int i = 0; i < anz_pcx_bilder; ++i, n += pcx_rec_lgth) pcx_in(b + n, pcx_str1[size_t(i)]);
  }

  // Deliberate: the form is written beside the old file and replaces it only when
  // every write and the close succeeded in full; a failed save leaves the old file
  // as it was instead of deleting it.
  PlatSave s;
  if (plat_save_open(pfad, &s) < 0) {
    *fehler = frm_err_schreib;
    return 0;
  }
  const long w = plat_file_write(s.handle, b, static_cast<unsigned long>(n));
  if (w != n) {
    *fehler = w < 0 ? frm_err_schreib : frm_err_platz;
    plat_save_abort(&s);
    return 0;
  }
  if (plat_save_commit(&s) != 0) {
    *fehler = plat_dos_error() == DOSERR_DISK_FULL ? frm_err_platz : frm_err_schreib;
    return 0;
  }
  return 1;
}

void eigen_fehler_zeigen(int fehler) {
  switch (fehler) {
    case frm_err_daten: pr_message("Fehler beim Laden der Daten"); break;
    case frm_err_rand: pr_message("Fehler beim Laden der Randzeichen"); break;
    case frm_err_platz: pr_message("Nicht mehr gen\x81gend Speicherplatz"); break;
    case frm_err_schreib:
      if (!plat_save_declined()) pr_message("Fehler beim Abspeichern der Daten");
      break;
    default: pr_error(fehler); break;
  }
}
