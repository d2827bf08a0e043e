// Pictures, icons and stroked texts of a form: reading PCX and icon files, drawing
// them in the form area, and the dialogs that place them.
#include "forms/grafik.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "forms/form_konfig.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/menus.h"
#include "screen/windows.h"

// Draws PCX pictures, icons and stroked texts into the form area and runs the dialogs that place
// pictures and icons. A dialog picks a file, draws it and stores its path, cell position and, for
// pictures, two reduction factors in a table; no pixels are kept, so redrawing and erasing read
// the file again through the same walk. The picture header and size below are shared state:
// reading a header fills them, and the reduction dialog takes the size from them, so the header
// must be read and checked before that dialog opens.
uint8_t pcx_kopf[pcx_kopf_lgth];
int anz_x_pixel = 0, anz_y_pixel = 0;

namespace {

constexpr unsigned char block = 219;
constexpr int kat_pcx = 4, kat_ico = 5;  // file categories of the chooser


// An open file read in blocks; closed when the reader goes out of scope.
class Leser {
 public:
  explicit Leser(const char* pfad) : h_(plat_file_open(pfad, DOS_READ)) {}
  ~Leser() {
    if (h_ >= 0) plat_file_close(h_);
  }
  Leser(const Leser&) = delete;
  Leser& operator=(const Leser&) = delete;
  bool offen() const { return h_ >= 0; }
  // Exactly n bytes into buf; false at the end of the file or on an error.
  // What the block holds comes first, the rest straight from the file.
  bool lies(uint8_t* buf, int n) {
    if (n < 0) return false;
    const int vorrat = n < end_ - pos_ ? n : end_ - pos_;
    std::memcpy(buf, buf_.data() + pos_, static_cast<size_t>(vorrat));
    pos_ += vorrat;
    return plat_file_read_exact(h_, buf + vorrat, static_cast<unsigned long>(n - vorrat)) == 0;
  }
  // The next byte, or -1 at the end of the file or on an error.
  int byte() {
    if (pos_ == end_) {
      const long r = plat_file_read(h_, buf_.data(), buf_.size());
      if (r <= 0) return -1;
      pos_ = 0;
      end_ = static_cast<int>(r);
    }
    return buf_[size_t(pos_++)];
  }
  bool ueberspringen(long n) {
    const long rest = end_ - pos_;
    if (n <= rest) {
      pos_ += static_cast<int>(n);
      return true;
    }
    const long ziel = plat_file_seek(h_, 0, 1) + (n - rest);
    pos_ = end_ = 0;
    return plat_file_seek(h_, ziel, 0) == ziel;
  }

 private:
  int h_;
  std::array<uint8_t, 4096> buf_{};
  // The unread bytes are buf_[pos_] up to but not including buf_[end_]; equal values mean the
  // buffer is used up.
  int pos_ = 0, end_ = 0;
};

// Shows the path of a missing file on the message row for one second.
void pfad_zeigen(const char* pfad) {
  pr_message("Datei nicht gefunden");
  wr_str(mldg_zl, 1, 79, color0, pfad);
  plat_pause(1000);
  wr_char(mldg_zl, 1, block, color15, 79);
}

// Deliberate: the stored factors are read as the reduction the dialog offers: the
// horizontal value i + 1 shows every i-th pixel of a line (pixels i - 1, 2i - 1, ...),
// the vertical value i every i-th scan line (the i-th first). Placing, redrawing,
// erasing and the sizes of the dialog all go through this one reading, so what is
// erased is exactly what was drawn.
bool pixel_gezeigt(int p, int hor) { return hor <= 2 || p % (hor - 1) == hor - 2; }
bool zeile_gezeigt(int l, int ver) { return ver <= 1 || l % ver == ver - 1; }

// Upper-cases the chooser's path and gives it the extension ext (".PCX", ".ICO").
// Deliberate: the path is kept as long as the record holds (79 characters) and a
// longer one is refused, never cut.
bool pfad_fertig(const char* ein, const char* ext, char* aus) {
  char p[dname_lgth + 8];
  std::snprintf(p, sizeof p, "%s", ein);
  for (char* c = p; *c != 0; ++c)
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  // The dot is searched only behind the last backslash, so a dot in a directory name is not
  // mistaken for the start of an extension.
  char* trenn = std::strrchr(p, '\\');
  char* punkt = std::strrchr(trenn != nullptr ? trenn : p, '.');
  if (punkt != nullptr) *punkt = 0;
  // Tested before anything is written, so aus stays untouched on refusal; the -1 leaves room for
  // the terminating zero.
  if (std::strlen(p) + std::strlen(ext) > static_cast<size_t>(verz_lgth - 1)) return false;
  const size_t n = std::strlen(p), e = std::strlen(ext);
  std::memcpy(aus, p, n);
  std::memcpy(aus + n, ext, e + 1);
  return true;
}

}  // namespace

// Counts with the same test the walk uses, so both agree: 10 pixels with hor = 4 give 3 (pixels 2,
// 5 and 8).
int pcx_gezeigt_hor(int n, int hor) {
  int z = 0;
  for (int p = 0; p < n; ++p) z += pixel_gezeigt(p, hor) ? 1 : 0;
  return z;
}
int pcx_gezeigt_ver(int n, int ver) {
  int z = 0;
  for (int l = 0; l < n; ++l) z += zeile_gezeigt(l, ver) ? 1 : 0;
  return z;
}

// Deliberate: only pictures of 1 bit per pixel in one plane are read, with
// xmin <= xmax and ymin <= ymax, at most pcx_max_pixel in each direction, and at
// least as many bytes per line as the width needs; anything else is refused as
// unreadable instead of being decoded as if it were such a picture.
int pcx_kopf_pruefen() {
  const int xmin = getu16(pcx_kopf + 4), ymin = getu16(pcx_kopf + 6);
  const int xmax = getu16(pcx_kopf + 8), ymax = getu16(pcx_kopf + 10);
  const int bpl = getu16(pcx_kopf + 66);
  if (pcx_kopf[3] != 1 || pcx_kopf[65] != 1) return 0;
  if (xmax < xmin || ymax < ymin) return 0;
  anz_x_pixel = xmax - xmin + 1;
  anz_y_pixel = ymax - ymin + 1;
  if (anz_x_pixel > pcx_max_pixel || anz_y_pixel > pcx_max_pixel) return 0;
  return bpl >= (anz_x_pixel + 7) / 8 ? 1 : 0;
}

int pcx_lauf(const char* pfad, int x0, int y0, int x_max, int y_max, int hor, int ver,
             int modus, int* fehler) {
  *fehler = 0;
  Leser f(pfad);
  if (!f.offen()) {
    *fehler = plat_dos_error();
    return 0;
  }
  if (!f.lies(pcx_kopf, pcx_kopf_lgth) || !pcx_kopf_pruefen()) {
    *fehler = frm_err_daten;
    return 0;
  }
  // Deliberate: nothing is drawn outside the form area, whatever the limits say.
  x_max = std::min(x_max, frm_x_max);
  y_max = std::min(y_max, frm_y_max);
  const int bpl = getu16(pcx_kopf + 66);
  static std::array<uint8_t, 65536> zeile;  // one scan line (bpl < 65536)
  int lauf = 0, wert = 0;  // the rest of a run and its byte
  int y = y0;
  for (int l = 0; l < anz_y_pixel && y <= y_max; ++l) {
    int i = 0;
    while (i < bpl) {
      if (lauf == 0) {
        int c = f.byte();
        if (c < 0) break;
        if (c >= 192) {
          lauf = c - 192;
          wert = f.byte();
          if (wert < 0) break;
          if (lauf == 0) continue;  // a run of none stands for nothing
        } else {
          lauf = 1;
          wert = c;
        }
      }
      zeile[size_t(i++)] = static_cast<uint8_t>(wert);
      --lauf;
    }
    if (i < bpl) {
      *fehler = frm_err_daten;  // the data ended inside this line
      return 0;
    }
    if (!zeile_gezeigt(l, ver)) continue;
    if (y >= frm_y_min) {
      int x = x0;
      for (int p = 0; p < anz_x_pixel && x <= x_max; ++p) {
        if (!pixel_gezeigt(p, hor)) continue;
        const bool bit = (zeile[size_t(p >> 3)] & (0x80 >> (p & 7))) != 0;
        if (x >= frm_x_min) {
          if (modus == pcx_zeichnen) plat_put_pixel(x, y, bit ? color15 : color0);
          else plat_put_pixel(x, y, color15);
        }
        ++x;
      }
    }
    ++y;
  }
  return 1;
}

int icon_zeichnen(const char* pfad, int y_unten, int x, int* fehler) {
  *fehler = 0;
  Leser f(pfad);
  if (!f.offen()) {
    *fehler = plat_dos_error();
    return 0;
  }
  // Deliberate: a file shorter than its bitmap and mask is refused.
  std::array<uint8_t, ico_min_lgth> b{};
  if (!f.lies(b.data(), ico_min_lgth)) {
    *fehler = frm_err_daten;
    return 0;
  }
  const auto setzen = [](int px, int py, int farbe) {
    if (px >= frm_x_min && px <= frm_x_max && py >= frm_y_min && py <= frm_y_max)
      plat_put_pixel(px, py, farbe);
  };
  // The mask goes first and paints all 32 x 32 pixels white or black; the colours then go on top.
  // In the other order the mask would wipe them out.
  for (int r = 0; r < 32; ++r)
    for (int i = 0; i < 32; ++i) {
      const bool gesetzt = (b[size_t(ico_maske_off + 4 * r + i / 8)] & (0x80 >> (i % 8))) != 0;
      setzen(x + i, y_unten - r, gesetzt ? color15 : color0);
    }
  for (int r = 0; r < 32; ++r)
    for (int k = 0; k < 16; ++k) {
      // One byte holds two pixels, the high half on the left. A zero byte leaves both as the mask
      // pass set them.
      const uint8_t v = b[size_t(ico_bitmap_off + 16 * r + k)];
      if (v == 0) continue;
      setzen(x + 2 * k, y_unten - r, v >> 4);
      setzen(x + 2 * k + 1, y_unten - r, v & 0x0F);
    }
  return 1;
}

int vtext_hoehe(const vtext_ch& t) {
  // The text style is global to the graphics library, so it is set before measuring and put back
  // to 0, 1 afterwards for other text output.
  plat_set_text_style(t.s_art, t.sgroesse);
  const int h = plat_text_height(t.vtext);
  plat_set_text_style(0, 1);
  return h;
}
int vtext_breite(const vtext_ch& t) {
  plat_set_text_style(t.s_art, t.sgroesse);
  const int w = plat_text_width(t.vtext);
  plat_set_text_style(0, 1);
  return w;
}
void vtext_zeichnen(const vtext_ch& t, int farbe) {
  plat_set_text_style(t.s_art, t.sgroesse);
  const int h = plat_text_height(t.vtext);
  const int alt = plat_get_color();
  plat_set_color(farbe);
  // Passes a y that lies h - 1 rows above pixel row 16 * anfzl: for anfzl = 5 and h = 20 that is
  // 61, with 80 as the last of the 20 rows.
  plat_out_text_xy(8 * t.anfsp, 16 * t.anfzl - h + 1, t.vtext);
  plat_set_color(alt);
  plat_set_text_style(0, 1);
}

int load_pcx_bilder(int bsspalte_max) {
  for (int i = 0; i < anz_pcx_bilder; ++i) {
    const pcx_ch& p = pcx_str1[size_t(i)];
    int fehler = 0;
    if (!pcx_lauf(p.verz_v, 8 * p.anfsp, p.anfpxln, 8 * (bsspalte_max + 1) - 1, p.endpxln,
                  p.hor_verkl, p.ver_verkl, pcx_zeichnen, &fehler)) {
      // A file that cannot be opened is reported and skipped, while unreadable data ends the
      // redraw and leaves the later pictures undrawn.
      if (fehler != frm_err_daten) {
        pfad_zeigen(p.verz_v);
        continue;
      }
      pr_message("Fehler beim Laden der Daten");
      return 0;
    }
  }
  return 1;
}

void load_icon_bilder() {
  for (int i = 0; i < anz_icon_bilder; ++i) {
    const ico_ch& c = ico_str1[size_t(i)];
    int fehler = 0;
    // Unlike with pictures, a failure here never stops the loop. The bottom edge is the last pixel
    // row of the cell: cell row 4 gives 79.
    if (!icon_zeichnen(c.verz_v, 16 * c.anfzl + 15, 8 * c.anfsp, &fehler)) {
      if (fehler == frm_err_daten) pr_message("Fehler beim Laden der Daten");
      else pfad_zeigen(c.verz_v);
    }
  }
}

void vtexte_zeichnen() {
  for (int i = 0; i < anz_vtext; ++i) vtext_zeichnen(vtext_str1[size_t(i)], color0);
}

void del_pcx_grafik(int nr, int bsspalte_max) {
  if (nr < 0 || nr >= anz_pcx_bilder) return;
  const pcx_ch& p = pcx_str1[size_t(nr)];
  int fehler = 0;
  // Uses the same position, limits and factors as the redraw, so it reaches the same pixels. It
  // needs the file to be readable still, and it leaves the table entry in place.
  if (!pcx_lauf(p.verz_v, 8 * p.anfsp, p.anfpxln, 8 * (bsspalte_max + 1) - 1, p.endpxln,
                p.hor_verkl, p.ver_verkl, pcx_loeschen, &fehler)) {
    if (fehler == frm_err_daten) pr_message("Fehler beim Laden der Daten");
    else pfad_zeigen(p.verz_v);
  }
}

int verkleinerung(int richtung) {
  VWOPEN(form_kfg().verkl.nr, form_kfg().verkl.wtxt);
  const bool hor = richtung == 1;
  wr_str(1, 13, 79, color0, hor ? "x-Richtung" : "y-Richtung");
  wr_str(5, 12, 79, color0, hor ? "Anzahl Spalten:" : "Anzahl Zeilen:");
  write_button8(92, 111, "CR", 1);
  wr_str(6, 17, 79, color0, "Ende");
  int i = 1;
  // Deliberate: the size shown is the cells the reduced picture covers (its shown
  // pixels, a started cell counted), the same for a choice before and after the
  // choice was moved, instead of a count that grew by one at the first move.
  const auto groesse = [&]() {
    wr_char(5, 28, block, color15, 3);
    const int n = hor ? (pcx_gezeigt_hor(anz_x_pixel, i + 1) + 7) / 8 : (pcx_gezeigt_ver(anz_y_pixel, i) + 15) / 16;
    char t[8];
    std::snprintf(t, sizeof t, "%d", n % 1000);
    wr_str(5, 28, 79, color0, t);
  };
  wr_char(2, 14, 'X', color0, 1);
  groesse();
  for (;;) {
    int c = 0;
    const int r = InChar(&c);
    if (r == 0 && (c == k_left || c == k_right)) {
      const int neu = c == k_left ? i - 1 : i + 1;
      if (neu < 1 || neu > 6) continue;
      wr_char(2, 14 + 5 * (i - 1), block, color15, 1);
      i = neu;
      wr_char(2, 14 + 5 * (i - 1), 'X', color0, 1);
      groesse();
    } else if (r == 0 && c == k_enter) {
      break;
    }
  }
  VWCLOSE(form_kfg().verkl.nr);
  return hor ? i + 1 : i;
}

int load_pcx_bild(int zeile, int spalte, int bszeile_max, int bsspalte_max) {
  char wahl[dname_lgth] = {};
  if (datei_ausw(wahl, kat_pcx) == k_esc) return 0;
  if (wahl[0] == 0) {
    pr_message("Kein Dateiname");
    return 0;
  }
  pcx_ch p{};
  if (!pfad_fertig(wahl, ".PCX", p.verz_v)) {
    pr_message("Pfad zu lang");
    return 0;
  }
  {
    Leser f(p.verz_v);
    if (!f.offen()) {
      pr_message("Datei nicht gefunden");
      return 0;
    }
    if (!f.lies(pcx_kopf, pcx_kopf_lgth) || !pcx_kopf_pruefen()) {
      pr_message("Fehler beim Laden der Daten");
      return 0;
    }
  }
  const int xmin = getu16(pcx_kopf + 4), ymin = getu16(pcx_kopf + 6);
  const int xmax = getu16(pcx_kopf + 8), ymax = getu16(pcx_kopf + 10);
  const int h = verkleinerung(1);
  const int v = verkleinerung(2);
  const int y_max = 16 * (bszeile_max + 1) - 1;
  int fehler = 0;
  if (!pcx_lauf(p.verz_v, 8 * spalte, 16 * zeile, 8 * (bsspalte_max + 1) - 1, y_max, h, v,
                pcx_zeichnen, &fehler)) {
    pr_message("Fehler beim Laden der Daten");
    return 0;
  }
  if (anz_pcx_bilder >= max_pcx_bilder) return 0;
  p.anfpxln = static_cast<int16_t>(16 * zeile);
  p.endpxln = static_cast<int16_t>(std::min(y_max, 16 * zeile + ymax - ymin));
  p.anfsp = static_cast<int16_t>(spalte);
  p.endsp = static_cast<int16_t>(std::min(bsspalte_max, spalte + (xmax - xmin) / 8));
  p.hor_verkl = static_cast<int16_t>(h);
  p.ver_verkl = static_cast<int16_t>(v);
  pcx_str1[size_t(anz_pcx_bilder++)] = p;
  return 1;
}

int load_icon(int zeile, int spalte, int bszeile_min, int bsspalte_max) {
  // The icon covers cell rows zeile - 1 and zeile and columns spalte to spalte + 3, all of which
  // must lie inside the form.
  if (zeile - 1 < bszeile_min || spalte + 3 > bsspalte_max) {
    // The literal is split because the b of "ber" is a hex digit and would otherwise be read as
    // part of the escape.
    pr_message("Icon geht \x81" "ber Formulargrenzen hinaus");
    return 0;
  }
  char wahl[dname_lgth] = {};
  if (datei_ausw(wahl, kat_ico) == k_esc) return 0;
  if (wahl[0] == 0) {
    pr_message("Kein Dateiname");
    return 0;
  }
  ico_ch c{};
  if (!pfad_fertig(wahl, ".ICO", c.verz_v)) {
    pr_message("Pfad zu lang");
    return 0;
  }
  int fehler = 0;
  if (!icon_zeichnen(c.verz_v, 16 * zeile + 15, 8 * spalte, &fehler)) {
    pr_message(fehler == frm_err_daten ? "Fehler beim Laden der Daten" : "Datei nicht gefunden");
    return 0;
  }
  if (anz_icon_bilder >= max_icon_bilder) return 0;
  c.anfzl = static_cast<int16_t>(zeile);
  c.anfsp = static_cast<int16_t>(spalte);
  ico_str1[size_t(anz_icon_bilder++)] = c;
  return 1;
}
