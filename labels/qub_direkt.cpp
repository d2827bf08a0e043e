// The direct label, the date text and the running number of the placeholders.
#include "labels/qub_direkt.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "addresses/adr_file.h"
#include "labels/qub_disk.h"
#include "labels/qub_edit.h"
#include "platform/graphics.h"
#include "screen/cells.h"

int32_t lfd_nr = 1;
char lfdnr_v[lfdnr_lgth] = {'1', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
char datum_inp_v[datum_lgth] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

namespace {

constexpr const char* txt_etikett = "Etikett:";
constexpr const char* txt_groesse = "Etiketen-Gr\x94sse:";

// The label file loaded when the entry form opened.
struct GemerktesEtikett {
  char name[qub_namelgth];
  int16_t nameflag;
  int etikett_flag;
};
GemerktesEtikett gemerkt{};
// Set when a direct label replaced the document since the form opened.
bool ersetzt = false;

// A text of up to n bytes into a field of n bytes: from its first byte, blanks after it.
void text_in_feld(char* feld, int n, const char* text) {
  const size_t lgth = std::strlen(text);
  const size_t k = lgth < static_cast<size_t>(n) ? lgth : static_cast<size_t>(n);
  std::memset(feld, ' ', static_cast<size_t>(n));
  std::memcpy(feld, text, k);
}

// Cells 0..ende-1 of line z rebuilt: plain cells copied, each placeholder replaced by
// its value, blanks behind the end of the text.
void zeile_fuellen(int z, int ende) {
  uint8_t* txt = qub_txt_v + z * qub_txtstr_lgth;
  const uint8_t* feld = qub_feld_v + z * qub_txtstr_lgth;
  std::array<uint8_t, qub_puffer_bytes> neu;
  int w = 0;
  int c = 0;
  while (c < ende) {
    const int f = feld[c];
    if (f == 0 || f > qub_max_feldnr + 1) {
      neu[static_cast<size_t>(w++)] = txt[c++];
      continue;
    }
    const uint8_t* wert = nullptr;
    const int n = qub_feld_wert(f - 1, &wert);
    for (int i = 0; i < n && w < ende; ++i) neu[static_cast<size_t>(w++)] = wert[i];
    // Behind the placeholder: its width, or where the field map says it ends.
    const int breite = qub_feld_name[f - 1].anzsp;
    for (int i = 0; i < breite && c < ende && feld[c] == f; ++i) ++c;
  }
  std::memcpy(txt, neu.data(), static_cast<size_t>(w));
  std::memset(txt + w, ' ', static_cast<size_t>(ende - w));
}

}  // namespace

void datum_in_v() {
  int wtag = 0, jahr = 0, monat = 0, tag = 0;
  lies_datum(&wtag, &jahr, &monat, &tag);
  char text[40];
  std::snprintf(text, sizeof text, "%d.%d.%d", tag, monat, jahr);
  text_in_feld(datum_inp_v, datum_lgth, text);
}

void lfdnr_setzen() {
  // Set before every label line of a print job: the digits without printf.
  char text[16];
  const auto r = std::to_chars(text, text + sizeof text - 1, static_cast<long>(lfd_nr));
  *r.ptr = '\0';
  text_in_feld(lfdnr_v, lfdnr_lgth, text);
}

int64_t lfdnr_zahl() {
  int i = 0;
  while (i < lfdnr_lgth && (lfdnr_v[i] == ' ' || (lfdnr_v[i] >= '\t' && lfdnr_v[i] <= '\r'))) ++i;
  bool minus = false;
  if (i < lfdnr_lgth && (lfdnr_v[i] == '-' || lfdnr_v[i] == '+')) minus = lfdnr_v[i++] == '-';
  int64_t zahl = 0;  // at most ten digits: no overflow
  for (; i < lfdnr_lgth && lfdnr_v[i] >= '0' && lfdnr_v[i] <= '9'; ++i) zahl = zahl * 10 + (lfdnr_v[i] - '0');
  return minus ? -zahl : zahl;
}

int qub_feld_wert(int k, const uint8_t** wert) {
  static constexpr uint8_t leer[1] = {' '};
  *wert = leer;
  if (k < 0 || k > qub_max_feldnr) return 0;
  const qub_feld& f = qub_feld_name[k];
  if (f.quelle == qub_quelle_datum)
    *wert = reinterpret_cast<const uint8_t*>(datum_inp_v);
  else if (f.quelle == qub_quelle_lfdnr)
    *wert = reinterpret_cast<const uint8_t*>(lfdnr_v);
  else
    *wert = adr_str1.data() + adr_felder[f.quelle].offset;
  int n = f.anzsp;
  while (n > 0 && (*wert)[n - 1] == ' ') --n;
  return n;
}

void qub_direkt_fuellen() {
  const int L = qub_str_zeile_max + 1;
  for (int z = 0; z < L; ++z) {
    int ende = qub_grsp_v[z] + 1;
    if (ende > qub_txtstr_lgth) ende = qub_txtstr_lgth;
    if (rahmen_flag == 1) {
      if (z == 0 || z == L - 1) continue;
      // The right frame character stays in its column.
      if (normal_anzsp - 1 < ende) ende = normal_anzsp - 1;
    }
    if (ende > 0) zeile_fuellen(z, ende);
  }
  std::memset(qub_feld_v, 0, qub_puffer_bytes);
}

void qub_direkt() {
  del_scr(0, 8, 0, 79, color15);
  qub_text_titel();
  plat_set_fill_style(FILL_SOLID, color6);
  plat_bar(0, 16, 639, 31);
  wr_str(1, 1, 79, color0, txt_etikett);
  wr_str(1, 43, 79, color0, txt_groesse);

  datum_in_v();
  const int64_t n = lfdnr_zahl();
  if (n < lfdnr_min || n > lfdnr_max) text_in_feld(lfdnr_v, lfdnr_lgth, "1");

  const int gewaehlt = load_qub();
  if (gewaehlt == 1) ersetzt = true;
  if (gewaehlt != 1 || etikett_flag != 1) return;

  qub_direkt_fuellen();
  qub_wr_daten(0, qub_str_zeile_max, qub_l_strsp, qub_r_strsp, qub_bszeile_min, qub_bsspalte_min);
  daten_inp();
}

void qub_direkt_merken() {
  std::memcpy(gemerkt.name, qub_datname1, sizeof gemerkt.name);
  gemerkt.name[qub_namelgth - 1] = 0;
  gemerkt.nameflag = qub_nameflag;
  gemerkt.etikett_flag = etikett_flag;
  ersetzt = false;
}

void qub_direkt_zurueck() {
  // Deliberate: only when a direct label really replaced the document (a label file
  // was chosen); after Esc in the chooser the document is still the one from before,
  // and loading its file again would only throw away unsaved changes.
  if (!ersetzt) return;
  ersetzt = false;
  std::memcpy(qub_datname1, gemerkt.name, sizeof qub_datname1);
  qub_nameflag = gemerkt.nameflag;
  etikett_flag = gemerkt.etikett_flag;
  if (gemerkt.nameflag == 1 && gemerkt.name[0] != 0) {
    char name[qub_namelgth];
    std::memcpy(name, gemerkt.name, sizeof name);
    lies_qub_daten(name);
  }
}
