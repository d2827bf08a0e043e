// A code on a label: its content per address, its checks, its dots (libzint) and its
// companion lines.
#include "labels/etikett_code.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "labels/qub_direkt.h"
#include "labels/qub_disk.h"
#include "labels/qub_zusatz.h"
#include "platform/bytes.h"
#include "platform/cp437.h"

namespace {

// Only ASCII letters change; the bytes of a UTF-8 umlaut pass through as they are.
char gross(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A name without blanks, '-' and '_' in capitals: "Code-128" and "code128" are one.
std::string schluessel(std::string_view s, bool ohne_striche) {
  // Kind names are compared with ohne_striche true, placeholders with false, so a hyphen counts in
  // "<KUNDEN-NR.>" but not in "EAN-13".
  std::string r;
  for (char c : s)
    if (c != ' ' && c != '\t' && !(ohne_striche && (c == '-' || c == '_'))) r += gross(c);
  return r;
}

void utf8_dazu(std::string* s, uint32_t u) {
  char b[4];
  // The result of utf8_encode is the number of bytes written, so b needs no terminator and four
  // bytes hold the longest sequence.
  s->append(b, static_cast<size_t>(utf8_encode(u, b)));
}

// The value of placeholder k in UTF-8, trailing blanks removed.
std::string feld_utf8(int k) {
  const uint8_t* w = nullptr;
  const int n = qub_feld_wert(k, &w);
  std::string s;
  // w[i] is unsigned, so codes from 128 up index the table directly; with n = 0 the pointer is not
  // read.
  for (int i = 0; i < n; ++i) utf8_dazu(&s, cp437_unicode[w[i]]);
  return s;
}

// vCard text values escape backslash, comma and semicolon.
std::string vcard_wert(const std::string& s) {
  std::string r;
  for (char c : s) {
    // Working byte by byte is sound in UTF-8, since no byte of a multi-byte character equals one
    // of these three. "Huber, Sohn" becomes "Huber\, Sohn".
    if (c == '\\' || c == ',' || c == ';') r += '\\';
    r += c;
  }
  return r;
}

std::string vcard() {
  const std::string firma = feld_utf8(0), name = feld_utf8(2), vorname = feld_utf8(3);
  std::string v = "BEGIN:VCARD\nVERSION:3.0\n";
  v += "N:" + vcard_wert(name) + ";" + vcard_wert(vorname) + ";;;\n";
  // vCard 3.0 requires FN, so the company stands in when both names are empty. The blank is set
  // only between two names that are both there.
  std::string fn = vorname;
  if (!fn.empty() && !name.empty()) fn += " ";
  fn += name;
  if (fn.empty()) fn = firma;
  v += "FN:" + vcard_wert(fn) + "\n";
  if (!firma.empty()) v += "ORG:" + vcard_wert(firma) + "\n";
  // The places of ADR are fixed: post box, address addition, street, town, region, postcode,
  // country. The unused ones keep their semicolons, otherwise the later values would slip into the
  // wrong place.
  v += "ADR:;" + vcard_wert(feld_utf8(1)) + ";" + vcard_wert(feld_utf8(4)) + ";" + vcard_wert(feld_utf8(6)) +
       ";;" + vcard_wert(feld_utf8(5)) + ";\n";
  if (const std::string t = feld_utf8(9); !t.empty()) v += "TEL;TYPE=VOICE:" + vcard_wert(t) + "\n";
  if (const std::string t = feld_utf8(10); !t.empty()) v += "TEL;TYPE=FAX:" + vcard_wert(t) + "\n";
  v += "END:VCARD";
  return v;
}

// The placeholder the text at p ("<...>") names: a field's index, -2 the vCard, -1 none.
int platzhalter(std::string_view text, size_t p, size_t* laenge) {
  // The first '>' ends the name. In "<b <NAME>" the text from the first '<' matches nothing, and
  // the callers go on to find "<NAME>" at the second.
  const size_t e = text.find('>', p);
  if (e == std::string_view::npos) return -1;
  *laenge = e - p + 1;
  // The key keeps its angle brackets, as code_vcard and the field name strings have them too.
  const std::string k = schluessel(text.substr(p, e - p + 1), false);
  if (k == code_vcard) return -2;
  for (int i = 0; i <= qub_max_feldnr; ++i)
    if (schluessel(qub_feld_name[i].name, false) == k) return i;
  return -1;
}

bool hat_platzhalter(std::string_view text) {
  for (size_t p = text.find('<'); p != std::string_view::npos; p = text.find('<', p + 1)) {
    size_t n = 0;
    // Compared with -1 and not with < 0, because the vCard's -2 is a placeholder as well.
    if (platzhalter(text, p, &n) != -1) return true;
  }
  return false;
}

int zint_art(code_art a) {
  switch (a) {
    case code_art::qr: return BARCODE_QRCODE;
    case code_art::datamatrix: return BARCODE_DATAMATRIX;
    case code_art::code128: return BARCODE_CODE128;
    // EANX picks the EAN form by the number of digits; kodieren lets only 12 or 13 through, so the
    // result is EAN-13.
    case code_art::ean13: return BARCODE_EANX;
  }
  return BARCODE_QRCODE;
}

constexpr int qr_maske = 2;  // 0..7

bool modul(const zint_symbol& s, int zeile, int spalte) {
  // libzint packs eight modules into a byte, lowest bit first: column 10 is bit 2 of byte 1.
  return ((s.encoded_data[zeile][spalte >> 3] >> (spalte & 7)) & 1) != 0;
}

std::string zahl(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", x);
  return buf;
}

// Four numbers separated by blanks or commas; false when they are not.
bool vier_zahlen(std::string_view text, double v[4]) {
  // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
  std::string t(text);
  const char* p = t.c_str();
  for (int i = 0; i < 4; ++i) {
    while (*p == ' ' || *p == '\t' || (i > 0 && *p == ',')) ++p;
    char* e = nullptr;
    v[i] = std::strtod(p, &e);
    // strtod also accepts "nan" and "inf". A NaN has to stop here, since the range comparisons of
    // the callers would all be false for it and let it pass.
    if (e == p || !std::isfinite(v[i]) || std::fabs(v[i]) > 5000) return false;
    p = e;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return *p == 0;
}

// Lets unique_ptr release the symbol through libzint on every way out, the error returns of
// kodieren included.
struct zint_frei {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

const code_art_info& code_info(code_art a) {
  for (const code_art_info& i : code_arten)
    if (i.art == a) return i;
  // A value outside the table gets the QR entry, so callers may use the reference without a check.
  return code_arten[0];
}

bool code_art_lesen(std::string_view text, code_art* art) {
  // The table's names must be in capitals without blanks, '-' or '_', or this key could never
  // equal them.
  const std::string k = schluessel(text, true);
  for (const code_art_info& i : code_arten)
    if (k == i.name) {
      *art = i.art;
      return true;
    }
  // The display name "QR-Code" reduces to QRCODE, which differs from the table's "QR".
  if (k == "QRCODE") {
    *art = code_art::qr;
    return true;
  }
  return false;
}

std::string code_inhalt(const etikett_code& c) {
  std::string r;
  const std::string_view t = c.inhalt;
  size_t p = 0;
  while (p < t.size()) {
    size_t n = 0;
    const int k = t[p] == '<' ? platzhalter(t, p, &n) : -1;
    if (k == -1) {
      // One byte is copied and the search resumes right behind it, so an unknown "<...>" stays in
      // full. Inserted values are not searched again: a '<' in an address stays text.
      r += t[p++];
      continue;
    }
    r += k == -2 ? vcard() : feld_utf8(k);
    p += n;
  }
  return r;
}

namespace {
// Encodes text as kind art; nullptr with the German reason.
std::unique_ptr<zint_symbol, zint_frei> kodieren(code_art art, std::string_view text, std::string* fehler) {
  const code_art_info& info = code_info(art);
  // Tested here too, because a content made of placeholders can turn out empty for a single
  // address.
  if (text.empty()) {
    *fehler = std::string(info.anzeige) + " ohne Inhalt";
    return nullptr;
  }
  if (art == code_art::ean13) {
    const bool ziffern = std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!ziffern || (text.size() != 12 && text.size() != 13)) {
      *fehler = "EAN-13 braucht 12 oder 13 Ziffern: \"" + std::string(text) + "\"";
      return nullptr;
    }
  }
  std::unique_ptr<zint_symbol, zint_frei> s(ZBarcode_Create());
  if (!s) {
    *fehler = "Kein Speicher f\xC3\xBCr den Code";
    return nullptr;
  }
  s->symbology = zint_art(art);
  s->input_mode = UNICODE_MODE;
  // A QR code says that its bytes are UTF-8 (ECI 26), so that phones show umlauts as
  // they are instead of guessing a character set; plain ASCII needs no such mark. The
  // other kinds hold ISO 8859-1, their readers' default.
  const bool ascii = std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  if (art == code_art::qr && !ascii) s->eci = 26;
  // A QR code takes a fixed mask pattern: readers accept every one, and choosing the
  // best of the eight by their penalty is most of the encoding time, too long for
  // thousands of labels.
  if (art == code_art::qr) s->option_3 = (qr_maske + 1) << 8;
  const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<int>(text.size()));
  // Codes below ZINT_ERROR are warnings, with a usable symbol. For EAN-13 digits and length were
  // checked above, so a failure is put down to the check digit.
  if (rc >= ZINT_ERROR || s->width <= 0 || s->rows <= 0) {
    if (rc == ZINT_ERROR_TOO_LONG)
      *fehler = "Inhalt zu lang f\xC3\xBCr " + std::string(info.anzeige);
    else if (art == code_art::ean13)
      *fehler = "EAN-13: Pr\xC3\xBC" "fziffer falsch: \"" + std::string(text) + "\"";
    else
      *fehler = std::string(info.anzeige) + " kann diesen Inhalt nicht darstellen";
    return nullptr;
  }
  return s;
}
}  // namespace

bool code_pruefen(const etikett_code& c, double etikett_b, double etikett_h, std::string* fehler) {
  const char* art = code_info(c.art).anzeige;
  if (c.inhalt.empty()) {
    *fehler = std::string(art) + " ohne Inhalt";
    return false;
  }
  if (c.b <= 0 || c.h <= 0) {
    *fehler = "Codefeld ohne Breite oder H\xC3\xB6he";
    return false;
  }
  // Takes up the rounding of sizes stored with three decimals: on a 70 mm label a right edge at
  // 70.004 passes, one at 70.01 does not.
  constexpr double toleranz = 0.005;
  if (c.x < 0 || c.y < 0 || c.x + c.b > etikett_b + toleranz || c.y + c.h > etikett_h + toleranz) {
    *fehler = std::string(art) + " gr\xC3\xB6\xC3\x9F" "er als das Etikett (" + zahl(etikett_b) + " x " +
              zahl(etikett_h) + " mm)";
    return false;
  }
  if (!hat_platzhalter(c.inhalt)) {
    // A fixed content is checked by encoding it once; its size is checked at print
    // time for the printer's resolution.
    if (!kodieren(c.art, c.inhalt, fehler)) return false;
  }
  return true;
}

bool code_zeichnen(const etikett_code& c, std::string_view text, int dpi_x, int dpi_y, punktbild* bild,
                   std::string* fehler) {
  const code_art_info& info = code_info(c.art);
  *bild = punktbild{};
  const auto s = kodieren(c.art, text, fehler);
  if (!s) return false;
  // Of a bar code only row 0 is read; the height of its bars comes from the area.
  const int spalten = s->width, zeilen = info.matrix ? s->rows : 1;
  // The area in whole dots; every module the same whole number of dots.
  const int feld_b = static_cast<int>(std::floor(c.b * dpi_x / 25.4 + 1e-6));
  // The 1e-6 keeps a product just below a whole number from losing a dot: 25.4 mm at 300 dpi must
  // give 300, not 299.
  const int feld_h = static_cast<int>(std::floor(c.h * dpi_y / 25.4 + 1e-6));
  const int rz = info.ruhezone;
  int modul_x = 0, modul_y = 0, balken_h = 0;
  if (info.matrix) {
    // The largest modules that fit, each as near to square as the two resolutions
    // allow (on 120 x 72 dpi 2 x 1, 3 x 2, 5 x 3 dots ...).
    for (int y = 1; y <= feld_h; ++y) {
      const int x = std::max(1, static_cast<int>(std::lround(static_cast<double>(y) * dpi_x / dpi_y)));
      // x and y never shrink as the loop runs, so the first size too large ends it. A QR code of
      // 25 modules takes 33 with its quiet zone; in 295 x 295 dots it gets 8 x 8 (264), as 9 would
      // need 297.
      if ((spalten + 2 * rz) * x > feld_b || (zeilen + 2 * rz) * y > feld_h) break;
      modul_x = x, modul_y = y;
    }
  } else {
    // Rounded down: 95 modules and 20 of quiet zone in 413 dots give 3 dots each. An area too
    // narrow gives 0 and ends in the error below.
    modul_x = feld_b / (spalten + 2 * rz);
    // Bars a module's width of white above and below within the area.
    modul_y = 1;
    balken_h = feld_h - 2 * std::max(1, static_cast<int>(std::lround(static_cast<double>(modul_x) * dpi_y / dpi_x)));
    // dpi_y * 5 / 254 is 0.5 mm in dots, 5 at 300 dpi. Setting modul_x to 0 leads into the common
    // "does not fit" error.
    if (balken_h < std::max(1, dpi_y * 5 / 254)) modul_x = 0;  // bars lower than 0.5 mm read nowhere
  }
  if (modul_x < 1 || modul_y < 1) {
    *fehler = std::string(info.anzeige) + " passt nicht in sein Feld (" + zahl(c.b) + " x " + zahl(c.h) +
              " mm): Feld vergr\xC3\xB6\xC3\x9F" "ern oder Inhalt k\xC3\xBCrzen";
    return false;
  }
  bild->breite = std::max(feld_b, 1);
  bild->hoehe = std::max(feld_h, 1);
  // The image covers the whole area and starts white, so the quiet zone needs no drawing; dots
  // left over by the rounding stay white at the right and, for matrix codes, below.
  bild->punkte.assign(static_cast<size_t>(bild->breite) * static_cast<size_t>(bild->hoehe), 0);
  const int x0 = rz * modul_x;
  const int y0 = info.matrix ? rz * modul_y : (feld_h - balken_h) / 2;
  for (int z = 0; z < zeilen; ++z)
    for (int sp = 0; sp < spalten; ++sp) {
      if (!modul(*s, info.matrix ? z : 0, sp)) continue;
      const int h = info.matrix ? modul_y : balken_h;
      const int ya = info.matrix ? y0 + z * modul_y : y0;
      for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < modul_x; ++dx) {
          const int px = x0 + sp * modul_x + dx, py = ya + dy;
          if (px < bild->breite && py < bild->hoehe)
            bild->punkte[static_cast<size_t>(py) * static_cast<size_t>(bild->breite) + static_cast<size_t>(px)] = 1;
        }
    }
  return true;
}

std::string code_zusatz_text(const etikett_code& c, const char* schluessel) {
  if (!c.da) return "";
  const std::string k = schluessel;
  std::string s = k + " = " + code_info(c.art).name + "\n";
  s += k + ".inhalt = " + c.inhalt + "\n";
  s += k + ".platz = " + zahl(c.x) + " " + zahl(c.y) + " " + zahl(c.b) + " " + zahl(c.h) + "\n";
  return s;
}

int code_zusatz_lesen(const std::string& key, const std::string& wert, etikett_code* c, std::string* fehler,
                      const char* schluessel) {
  const std::string k = schluessel;
  if (key == k) {
    if (!code_art_lesen(wert, &c->art)) {
      *fehler = "Codeart unbekannt: " + wert;
      return -1;
    }
    // Only the line with the kind switches the code on; content and place alone leave da as it
    // was.
    c->da = true;
    return 1;
  }
  if (key == k + ".inhalt") {
    c->inhalt = wert;
    return 1;
  }
  if (key == k + ".platz") {
    double v[4];
    // A position of 0 is allowed, a size of 0 is not. Whether the area lies within the label is
    // not tested here, as its size is not known.
    if (!vier_zahlen(wert, v) || v[2] <= 0 || v[3] <= 0 || v[0] < 0 || v[1] < 0) {
      *fehler = k + ".platz: X Y Breite H\xC3\xB6he in mm erwartet";
      return -1;
    }
    c->x = v[0], c->y = v[1], c->b = v[2], c->h = v[3];
    return 1;
  }
  return 0;
}

bool code_zusatz_fertig(const etikett_code& c, bool art_gelesen, bool inhalt_gelesen, bool platz_gelesen,
                        std::string* fehler) {
  // None of the three lines means a label without a code, which is complete.
  if (!art_gelesen && !inhalt_gelesen && !platz_gelesen) return true;
  if (!art_gelesen || !inhalt_gelesen || !platz_gelesen || c.inhalt.empty()) {
    *fehler = "Angaben des Codes unvollst\xC3\xA4ndig";
    return false;
  }
  return true;
}

bool code_argument_lesen(std::string_view arg, double etikett_b, double etikett_h, etikett_code* c,
                         std::string* fehler) {
  // Only the first colon separates, so the content may hold more: "QR:tel:123" has the content
  // "tel:123".
  const size_t dp = arg.find(':');
  if (dp == std::string_view::npos) {
    *fehler = "--code ART:INHALT[@X,Y,B,H] erwartet";
    return false;
  }
  // Everything is gathered in n and moved to *c after the last check, so a refused argument leaves
  // *c unchanged.
  etikett_code n;
  if (!code_art_lesen(arg.substr(0, dp), &n.art)) {
    *fehler = "Codeart unbekannt: " + std::string(arg.substr(0, dp)) + " (QR, DATAMATRIX, CODE128, EAN13)";
    return false;
  }
  std::string_view rest = arg.substr(dp + 1);
  const size_t at = rest.rfind('@');
  double v[4];
  // The last '@' starts a place only if four numbers follow; otherwise it belongs to the content,
  // as in "QR:a@b".
  if (at != std::string_view::npos && vier_zahlen(rest.substr(at + 1), v)) {
    n.x = v[0], n.y = v[1], n.b = v[2], n.h = v[3];
    rest = rest.substr(0, at);
  } else if (code_info(n.art).matrix) {
    // On a 70 x 36 mm label the square is 35 mm wide, at X 35, Y 0.
    n.h = n.b = std::min(etikett_h, etikett_b / 2);
    n.x = etikett_b - n.b, n.y = 0;
  } else {
    // On the same 70 x 36 label bars get 35 x 12 mm at X 35, Y 24.
    n.b = etikett_b / 2, n.h = etikett_h / 3;
    n.x = etikett_b - n.b, n.y = etikett_h - n.h;
  }
  n.inhalt = std::string(rest);
  n.da = true;
  if (!code_pruefen(n, etikett_b, etikett_h, fehler)) return false;
  *c = std::move(n);
  return true;
}

void code_etikett_masse(double* b, double* h) {
  if (const bogen* blatt = druck_bogen()) {
    *b = blatt->etikett_b, *h = blatt->etikett_h;
    return;
  }
  *b = qub_anz_hor_mm, *h = qub_anz_ver_mm;
}

bool code_zelle(const etikett_code& k, int zeile, int spalten, int c) {
  // A line without columns would divide by zero below.
  if (!k.da || spalten <= 0) return false;
  const bogen* blatt = druck_bogen();
  const double rand = blatt != nullptr ? bogen_rand(*blatt) : 0.0;
  double b = 0, h = 0;
  code_etikett_masse(&b, &h);
  const double spalte = (b - 2 * rand) / spalten;
  // The centre of the cell decides. With 35 columns on 70 mm and no margin, column 17 has its
  // centre at 35 mm and lies under a code starting there; column 16, at 33 mm, does not.
  const double x = rand + (c + 0.5) * spalte, y = rand + (zeile + 0.5) * 25.4 / 6;
  return x >= k.x && x < k.x + k.b && y >= k.y && y < k.y + k.h;
}

std::string code_cp437(std::string_view text) { return cp437_from_utf8(text); }

std::string code_utf8(std::string_view cp437) { return utf8_from_cp437(cp437); }
