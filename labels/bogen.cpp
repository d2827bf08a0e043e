// The sheet library: the built-in sheets, the user's sheets file and the templates of
// the shared label template database, read with pugixml.
#include "labels/bogen.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/bytes.h"
#include "platform/cp437.h"
#include "platform/dos.h"

// Gathers label sheets from three sources into one list and answers lookups, searches and position
// questions about it. A load empties the library and the warnings, puts the built-in sheets first,
// parses the user's text line by line, then reads the XML templates against the paper sizes and
// resolves the equiv entries once every template file has been read. Each parser fills a fresh
// bogen and adds it to its list after all checks have passed; a refused entry leaves a text in
// bogen_warnungen instead. The lookups return pointers into the library, so these hold until the
// next load.
std::vector<bogen> bogen_bibliothek;
// Both readers append here and bogen_bibliothek_laden clears it, so a reader called on its own
// adds to what is already there.
std::vector<std::string> bogen_warnungen;

namespace {

// A point is 1/72 inch, so 72 pt give 25.4 mm.
constexpr double mm_je_pt = 25.4 / 72.0;

// A sheet of a regular grid.
bogen raster_bogen(const char* hersteller, const char* nummer, const char* beschreibung, double b, double h, int nx,
                   int ny, double x0, double y0, double dx, double dy) {
  // raster keeps its default of true and innenrand stays 0, which bogen_rand later raises to
  // bogen_innenrand_min.
  bogen s;
  s.hersteller = hersteller;
  s.nummer = nummer;
  s.beschreibung = beschreibung;
  s.papier = "A4";
  s.papier_b = 210;
  s.papier_h = 297;
  s.etikett_b = b;
  s.etikett_h = h;
  // Each place is computed from the start, not by adding up, so rounding errors do not grow: 3
  // columns from 0 with a pitch of 70 give 0, 70 and 140.
  for (int c = 0; c < nx; ++c) s.spalten_x.push_back(x0 + c * dx);
  for (int r = 0; r < ny; ++r) s.reihen_y.push_back(y0 + r * dy);
  s.quelle = "eingebaut";
  return s;
}

// The sheets the three laser formats stand for: 52.5 x 29.7 mm 4 x 10 without margins,
// 70 x 36 mm 3 x 8 with 4.5 mm at the top, 105 x 42.3 mm 2 x 7 with 0.45 mm at the top.
const bogen& eingebaut(int i) {
  // Built on the first call and kept until the program ends, so references to these sheets outlive
  // every reload of the library. The index is not checked here; callers pass 0 to 2.
  static const bogen kBoegen[3] = {
      raster_bogen("KORVANT", "Etikett-1", "Laser-Etiketten 52x30 mm", 52.5, 29.7, 4, 10, 0, 0, 52.5, 29.7),
      raster_bogen("KORVANT", "Etikett-2", "Laser-Etiketten 70x36 mm", 70, 36, 3, 8, 0, 4.5, 70, 36),
      raster_bogen("KORVANT", "Etikett-3", "Laser-Etiketten 105x42 mm", 105, 42.3, 2, 7, 0, 0.45, 105, 42.3),
  };
  return kBoegen[i];
}

// Lower case for ASCII letters alone, independent of the locale. The bytes of a UTF-8 umlaut all
// lie above 127 and pass unchanged, so "Ä" and "ä" stay different in comparisons.
std::string klein(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// A length of the template database: a number with the unit pt (also without one),
// mm, cm, in or pc; false when it is none.
bool laenge(const char* text, double* mm) {
  // A missing or empty text is no length. strtod reports where the number ends, and what follows,
  // after any blanks, must be exactly one known unit: "2.5in" gives 63.5 mm, while "3 km" is
  // refused.
  if (text == nullptr || *text == 0) return false;
  char* ende = nullptr;
  const double v = std::strtod(text, &ende);
  if (ende == text || !std::isfinite(v)) return false;
  while (*ende == ' ') ++ende;
  double faktor = 0;
  if (*ende == 0 || std::strcmp(ende, "pt") == 0)
    faktor = mm_je_pt;
  else if (std::strcmp(ende, "mm") == 0)
    faktor = 1;
  else if (std::strcmp(ende, "cm") == 0)
    faktor = 10;
  else if (std::strcmp(ende, "in") == 0)
    faktor = 25.4;
  else if (std::strcmp(ende, "pc") == 0)
    faktor = 12 * mm_je_pt;
  else
    return false;
  *mm = v * faktor;
  // The bound keeps absurd sizes out of the later arithmetic. *mm has already been written when it
  // fails, so callers must go by the result.
  return std::fabs(*mm) < 10000;
}

// With pflicht false a missing attribute yields vorgabe and counts as success, but one that is
// present and unreadable still fails. An empty node has no attributes, so a missing element ends
// up as a missing mandatory length.
bool laenge_attr(const pugi::xml_node& n, const char* name, double* mm, bool pflicht = true, double vorgabe = 0) {
  const pugi::xml_attribute a = n.attribute(name);
  if (!a) {
    *mm = vorgabe;
    return !pflicht;
  }
  return laenge(a.value(), mm);
}

// Adds v to the sorted list unless a value within 0.01 mm is there.
void einreihen(std::vector<double>& liste, double v) {
  // Columns of different layouts are computed separately and may differ in the last digits;
  // without the tolerance one column would be listed twice and the grid test in vorlage_lesen
  // would fail.
  for (double w : liste)
    if (std::fabs(w - v) < 0.01) return;
  liste.insert(std::upper_bound(liste.begin(), liste.end(), v), v);
}

// Rounds to a tenth and drops a zero decimal, with a German comma: 210 gives "210", 52.5 gives
// "52,5".
std::string zahl_text(double v) {
  char buf[32];
  const double g = std::round(v * 10) / 10;
  if (std::fabs(g - std::round(g)) < 1e-9)
    std::snprintf(buf, sizeof buf, "%.0f", g);
  else
    std::snprintf(buf, sizeof buf, "%.1f", g);
  for (char* p = buf; *p; ++p)
    if (*p == '.') *p = ',';
  return buf;
}

// The label size as searched: "70x36", "52.5x29.7".
std::string groesse_suche(const bogen& b) {
  // zahl_text writes a decimal comma; the points put back here match the search text, whose commas
  // bogen_passt also turns into points.
  std::string s = zahl_text(b.etikett_b) + "x" + zahl_text(b.etikett_h);
  std::replace(s.begin(), s.end(), ',', '.');
  return s;
}

// Ids are compared without regard to ASCII case. The pointer refers into p.liste and is lost when
// that list grows.
const bogen_papier* papier_suchen(const bogen_papiere& p, std::string_view id) {
  for (const bogen_papier& q : p.liste)
    if (klein(q.id) == klein(id)) return &q;
  return nullptr;
}

bogen_papiere standard_papiere() {
  bogen_papiere p;
  // These come first and bogen_papiere_lesen skips ids already present, so their measures win over
  // those of a paper-sizes.xml.
  p.liste.push_back({"A4", "A4", 210, 297});
  p.liste.push_back({"US-Letter", "US Letter", 215.9, 279.4});
  p.liste.push_back({"A5", "A5", 148, 210});
  return p;
}

// One <Template> with a rectangular label; false (and the reason) when it is broken.
bool vorlage_lesen(const pugi::xml_node& t, const bogen_papiere& papiere, bogen& s, std::string* grund) {
  // Maker and number are set before any check, because the caller names the template by them in
  // its warning when this returns false.
  s.hersteller = t.attribute("brand").value();
  s.nummer = t.attribute("part").value();
  s.beschreibung = t.attribute("_description").value();
  if (s.beschreibung.empty()) s.beschreibung = t.attribute("description").value();
  if (s.hersteller.empty() || s.nummer.empty()) {
    *grund = "Hersteller oder Nummer fehlt";
    return false;
  }
  const std::string size = t.attribute("size").value();
  // A known paper gives its size by id; the id "Other" takes width and height from the template
  // itself; anything else refuses the template.
  if (const bogen_papier* p = papier_suchen(papiere, size)) {
    s.papier = p->name;
    s.papier_b = p->b;
    s.papier_h = p->h;
  } else if (size == "Other") {
    if (!laenge_attr(t, "width", &s.papier_b) || !laenge_attr(t, "height", &s.papier_h) || s.papier_b <= 0 ||
        s.papier_h <= 0) {
      *grund = "Papiergröße fehlt";
      return false;
    }
    s.papier = zahl_text(s.papier_b) + "x" + zahl_text(s.papier_h) + " mm";
  } else {
    *grund = "unbekanntes Papier \"" + size + "\"";
    return false;
  }
  const pugi::xml_node r = t.child("Label-rectangle");
  if (!laenge_attr(r, "width", &s.etikett_b) || !laenge_attr(r, "height", &s.etikett_h) || s.etikett_b <= 0 ||
      s.etikett_h <= 0) {
    *grund = "Etikettgröße fehlt";
    return false;
  }
  double rand = 0;
  // No margin element means a margin of 0, but an element without a readable size refuses the
  // template.
  if (const pugi::xml_node m = r.child("Markup-margin")) {
    if (!laenge_attr(m, "size", &rand)) {
      *grund = "Innenrand unlesbar";
      return false;
    }
  }
  // A negative margin would enlarge the text area beyond the label, so it becomes 0.
  s.innenrand = std::max(0.0, rand);
  int etiketten = 0;
  // The places counted so far, kept so that overlapping layouts do not count a label twice; the
  // grid test below needs the number of distinct labels.
  std::vector<std::pair<double, double>> plaetze;
  for (const pugi::xml_node l : r.children("Layout")) {
    // A missing or unreadable count becomes 0 and is refused by the lower bound. The upper bound
    // limits the nested loops below.
    const int nx = l.attribute("nx").as_int(0), ny = l.attribute("ny").as_int(0);
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
    if (nx < 1 || ny < 1 || nx > 200 || ny > 200 || !laenge_attr(l, "x0", &x0, false) ||
        !laenge_attr(l, "y0", &y0, false) || !laenge_attr(l, "dx", &dx, false) || !laenge_attr(l, "dy", &dy, false)) {
      *grund = "Anordnung unlesbar";
      return false;
    }
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const double x = x0 + i * dx, y = y0 + j * dy;
        einreihen(s.spalten_x, x);
        einreihen(s.reihen_y, y);
        bool doppelt = false;
        for (const auto& [px, py] : plaetze)
          if (std::fabs(px - x) < 0.01 && std::fabs(py - y) < 0.01) doppelt = true;
        if (!doppelt) {
          plaetze.emplace_back(x, y);
          ++etiketten;
        }
      }
  }
  if (etiketten == 0) {
    *grund = "keine Anordnung";
    return false;
  }
  // A full grid has a label at every crossing of a column and a row. Two single labels at (0,0)
  // and (50,30) give 2 columns and 2 rows but 2 labels instead of 4, so raster becomes false and
  // bogen_brauchbar refuses the sheet.
  s.raster = static_cast<size_t>(etiketten) == s.spalten_x.size() * s.reihen_y.size();
  return true;
}

// A decimal number of the user's file, with a decimal comma or point.
bool dezimal(std::string_view text, double* wert) {
  std::string t(text);
  // strtod wants the decimal point of the "C" locale, so a typed comma is replaced first.
  std::replace(t.begin(), t.end(), ',', '.');
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return false;
  const size_t e = t.find_last_not_of(' ');
  t = t.substr(a, e - a + 1);
  char* ende = nullptr;
  const double v = std::strtod(t.c_str(), &ende);
  // The whole text must be used up: "12,5" gives 12.5, while "12 mm" and an empty text are
  // refused. *wert is left untouched on failure.
  if (ende == t.c_str() || *ende != 0 || !std::isfinite(v)) return false;
  *wert = v;
  return true;
}

// Two numbers "A x B" or "A B".
bool paar(std::string_view text, double* a, double* b) {
  std::string t(text);
  // With the separators turned into blanks one split serves all spellings: "70 x 36" becomes "70
  // 36", the first number ends at the first blank and dezimal trims the rest. A third number stays
  // in the second part and makes it fail.
  for (char& c : t)
    if (c == 'x' || c == 'X' || c == '*') c = ' ';
  const size_t anf = t.find_first_not_of(' ');
  if (anf == std::string::npos) return false;
  const size_t mitte = t.find(' ', anf);
  if (mitte == std::string::npos) return false;
  return dezimal(std::string_view(t).substr(anf, mitte - anf), a) && dezimal(std::string_view(t).substr(mitte), b);
}

// Whether s is valid UTF-8.
bool utf8_gueltig(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length of the sequence. A lone 0x81, the "ü" of code
    // page 437, has the form of a continuation byte, gets 0 and shows that the text is not UTF-8.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

std::string cp437_utf8(std::string_view s) { return utf8_from_cp437(s); }

}  // namespace

std::string text_getrimmt(std::string_view s) {
  // CR is trimmed too, so lines of a CRLF file cut at the line feed read like those of an LF file.
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return "";
  const size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, e - a + 1));
}

// Formats 13 to 15 map to the indices 0 to 2; the range test guards the unchecked index of
// eingebaut.
const bogen* bogen_eingebaut(int auswnr) { return auswnr >= 13 && auswnr <= 15 ? &eingebaut(auswnr - 13) : nullptr; }

bogen_papiere bogen_papiere_lesen(const char* datei) {
  bogen_papiere p = standard_papiere();
  pugi::xml_document doc;
  // Without a readable file the standard sizes remain and no warning is given; templates on other
  // papers are then refused as unknown paper by vorlage_lesen.
  if (!doc.load_file(datei)) return p;
  for (const pugi::xml_node n : doc.child("Glabels-paper-sizes").children("Paper-size")) {
    bogen_papier q;
    q.id = n.attribute("id").value();
    q.name = n.attribute("_name").value();
    if (q.name.empty()) q.name = q.id;
    // The first entry of an id wins, whether it is a standard size or an earlier one of this file.
    if (q.id.empty() || papier_suchen(p, q.id) != nullptr) continue;
    if (!laenge_attr(n, "width", &q.b) || !laenge_attr(n, "height", &q.h) || q.b <= 0 || q.h <= 0) continue;
    p.liste.push_back(q);
  }
  return p;
}

void bogen_xml_lesen(const char* datei, const bogen_papiere& papiere, std::vector<bogen>& liste,
                     std::vector<bogen_equiv>& equiv, std::vector<std::string>& andere) {
  pugi::xml_document doc;
  const pugi::xml_parse_result ok = doc.load_file(datei);
  // The bare file name serves as source and in the warnings, without the directory.
  const std::string name = std::filesystem::path(datei).filename().string();
  if (!ok) {
    bogen_warnungen.push_back(name + ": Vorlagen unlesbar (" + ok.description() + ")");
    return;
  }
  for (const pugi::xml_node t : doc.child("Glabels-templates").children("Template")) {
    // An equiv entry carries just names here. It is resolved after all files are read, since the
    // template it names may stand in a later one.
    if (const pugi::xml_attribute e = t.attribute("equiv")) {
      equiv.push_back({t.attribute("brand").value(), t.attribute("part").value(), e.value(), name});
      continue;
    }
    if (!t.child("Label-rectangle")) {
      // Round labels and CDs are no address labels.
      andere.push_back(klein(std::string(t.attribute("brand").value()) + " " + t.attribute("part").value()));
      continue;
    }
    bogen s;
    std::string grund;
    if (!vorlage_lesen(t, papiere, s, &grund)) {
      bogen_warnungen.push_back(name + ": Vorlage " + s.hersteller + " " + s.nummer + " übersprungen: " + grund);
      continue;
    }
    s.quelle = name;
    liste.push_back(std::move(s));
  }
}

void bogen_text_lesen(std::string_view text, const char* quelle, std::vector<bogen>& liste) {
  int zeile = 0;
  size_t pos = 0;
  // The comparison includes the end of the text, so a last line without a line feed is read too.
  // After a final line feed this gives one more empty line, which is skipped below.
  while (pos <= text.size()) {
    size_t ende = text.find('\n', pos);
    if (ende == std::string_view::npos) ende = text.size();
    std::string z(text.substr(pos, ende - pos));
    pos = ende + 1;
    ++zeile;
    // A file written in code page 437 (umlauts of a DOS editor) is read as such.
    if (!utf8_gueltig(z)) z = cp437_utf8(z);
    const std::string t = text_getrimmt(z);
    if (t.empty() || t[0] == '#') continue;
    std::vector<std::string> f;
    size_t a = 0;
    // Empty fields are kept, so ";;" still counts and each value stays at its fixed position.
    for (;;) {
      const size_t b = t.find(';', a);
      f.push_back(text_getrimmt(std::string_view(t).substr(a, b == std::string::npos ? std::string::npos : b - a)));
      if (b == std::string::npos) break;
      a = b + 1;
    }
    // The source name has to stand first: the sheet chooser picks the user file's warnings by this
    // prefix.
    const std::string wo = std::string(quelle) + ", Zeile " + std::to_string(zeile) + ": ";
    const auto fehler = [&](const char* was) { bogen_warnungen.push_back(wo + was); };
    if (f.size() < 7 || f.size() > 8) {
      fehler("erwartet 7 oder 8 Angaben mit \";\" getrennt (Hersteller; Nummer; Papier; Etikett B x H; "
             "Spalten x Reihen; Rand links oben; Abstand waagrecht senkrecht; Innenrand)");
      continue;
    }
    bogen s;
    s.hersteller = f[0];
    s.nummer = f[1];
    s.quelle = std::string(quelle) + ", Zeile " + std::to_string(zeile);
    if (s.hersteller.empty() || s.nummer.empty()) {
      fehler("Hersteller oder Nummer fehlt");
      continue;
    }
    const std::string p = klein(f[2]);
    if (p == "a4") {
      s.papier = "A4", s.papier_b = 210, s.papier_h = 297;
    } else if (p == "a5") {
      s.papier = "A5", s.papier_b = 148, s.papier_h = 210;
    } else if (p == "letter" || p == "us-letter" || p == "us letter") {
      // The named papers are tried first; a size such as "100 x 150" is then written into the
      // sheet by paar and checked against the limits.
      s.papier = "US Letter", s.papier_b = 215.9, s.papier_h = 279.4;
    } else if (paar(f[2], &s.papier_b, &s.papier_h) && s.papier_b > 0 && s.papier_h > 0 && s.papier_b <= 1000 &&
               s.papier_h <= 2000) {
      s.papier = zahl_text(s.papier_b) + "x" + zahl_text(s.papier_h) + " mm";
    } else {
      fehler("Papier: A4, A5, Letter oder Breite x Höhe in mm");
      continue;
    }
    double nx = 0, ny = 0, x0 = 0, y0 = 0, dx = 0, dy = 0;
    if (!paar(f[3], &s.etikett_b, &s.etikett_h) || s.etikett_b <= 0 || s.etikett_h <= 0) {
      fehler("Etikett: Breite x Höhe in mm");
      continue;
    }
    // paar reads decimals, so whole numbers are checked here; the loops below cut nx and ny to int
    // and would silently drop a fraction.
    if (!paar(f[4], &nx, &ny) || nx < 1 || ny < 1 || nx > 99 || ny > 99 || nx != std::floor(nx) ||
        ny != std::floor(ny)) {
      fehler("Spalten x Reihen: zwei ganze Zahlen von 1 bis 99");
      continue;
    }
    if (!paar(f[5], &x0, &y0) || x0 < 0 || y0 < 0) {
      fehler("Rand: links und oben in mm");
      continue;
    }
    // The pitch runs from one label's edge to the same edge of the next, so less than the label
    // size would mean overlapping labels. The 0.01 mm allow for rounding.
    if (!paar(f[6], &dx, &dy) || dx < s.etikett_b - 0.01 || dy < s.etikett_h - 0.01) {
      fehler("Abstand: waagrecht und senkrecht in mm, von Etikett zu Etikett, nicht kleiner als das Etikett");
      continue;
    }
    // With seven fields the margin stays 0. An eighth field must hold a number, so a closing ";"
    // after the seventh is refused.
    if (f.size() == 8 && (!dezimal(f[7], &s.innenrand) || s.innenrand < 0)) {
      fehler("Innenrand: eine Zahl in mm");
      continue;
    }
    // The far edge of the last label must lie on the paper: 4 columns of 52.5 mm from 0 end at 3 *
    // 52.5 + 52.5 = 210, just fitting A4.
    if (x0 + (nx - 1) * dx + s.etikett_b > s.papier_b + 0.01 || y0 + (ny - 1) * dy + s.etikett_h > s.papier_h + 0.01) {
      fehler("die Etiketten reichen über das Papier hinaus");
      continue;
    }
    for (int c = 0; c < int(nx); ++c) s.spalten_x.push_back(x0 + c * dx);
    for (int r = 0; r < int(ny); ++r) s.reihen_y.push_back(y0 + r * dy);
    liste.push_back(std::move(s));
  }
}

void bogen_bibliothek_laden(const char* eigene, const char* datenverzeichnisse) {
  // From here on pointers and indices into the old library are no longer valid.
  bogen_bibliothek.clear();
  bogen_warnungen.clear();
  for (int i = 0; i < 3; ++i) bogen_bibliothek.push_back(eingebaut(i));

  if (eigene != nullptr) {
    const int h = plat_file_open(eigene, DOS_READ);
    if (h >= 0) {
      // The file is a person's list of a few sheets: a megabyte is far more than enough.
      constexpr long kMax = 1L << 20;
      const long n = plat_file_length(h);
      std::string text;
      if (n > 0 && n <= kMax) {
        text.resize(static_cast<size_t>(n));
        // A short read drops the text, so half a file is never parsed as if it were the whole
        // list.
        if (plat_file_read(h, text.data(), static_cast<unsigned long>(n)) != n) text.clear();
      } else if (n > kMax) {
        bogen_warnungen.push_back(std::string(bogen_eigene_datei) + ": zu groß, nicht gelesen");
      }
      plat_file_close(h);
      bogen_text_lesen(text, bogen_eigene_datei, bogen_bibliothek);
    }
  }

  // A list passed in, even an empty one, replaces the environment; nullptr asks for XDG_DATA_DIRS,
  // where an empty value counts as unset.
  std::string dirs = datenverzeichnisse != nullptr ? datenverzeichnisse : "";
  if (datenverzeichnisse == nullptr) {
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    dirs = xdg != nullptr && *xdg != 0 ? xdg : "/usr/local/share:/usr/share";
  }
  std::vector<bogen> vorlagen;
  std::vector<bogen_equiv> equiv;
  std::vector<std::string> andere;
  size_t a = 0;
  bool gefunden = false;
  // The first data directory that has a template folder is used and the later ones are not looked
  // at, so the same templates are not loaded twice from two installations.
  while (a <= dirs.size() && !gefunden) {
    size_t b = dirs.find(':', a);
    if (b == std::string::npos) b = dirs.size();
    const std::filesystem::path vz = std::filesystem::path(dirs.substr(a, b - a)) / "libglabels-3.0" / "templates";
    a = b + 1;
    std::error_code ec;
    if (vz.empty() || !std::filesystem::is_directory(vz, ec)) continue;
    gefunden = true;
    const bogen_papiere papiere = bogen_papiere_lesen((vz / "paper-sizes.xml").c_str());
    std::vector<std::filesystem::path> dateien;
    for (const auto& e : std::filesystem::directory_iterator(vz, ec)) {
      const std::string n = e.path().filename().string();
      // The ending has 14 characters and something must stand before it; paper-sizes.xml in the
      // same folder does not match.
      if (n.size() > 14 && n.compare(n.size() - 14, 14, "-templates.xml") == 0) dateien.push_back(e.path());
    }
    // A directory is listed in no particular order; sorting makes the result and the order of the
    // warnings the same on each run.
    std::sort(dateien.begin(), dateien.end());
    for (const auto& d : dateien) bogen_xml_lesen(d.c_str(), papiere, vorlagen, equiv, andere);
  }
  // An entry that names another template of its maker is that template under its number.
  std::vector<bogen> kopien;
  // The copies wait in kopien until the loop ends, so an entry is matched against full templates
  // alone and not against another equiv entry. If several templates match, the last one read is
  // taken.
  for (const bogen_equiv& e : equiv) {
    const bogen* v = nullptr;
    for (const bogen& s : vorlagen)
      if (klein(s.hersteller) == klein(e.hersteller) && klein(s.nummer) == klein(e.vorlage)) v = &s;
    // An entry that copies a round label or a CD is passed over without a warning. The key must be
    // built just as bogen_xml_lesen builds it: maker, blank, number, in lower case.
    if (v == nullptr && std::find(andere.begin(), andere.end(), klein(e.hersteller + " " + e.vorlage)) != andere.end())
      continue;
    if (v == nullptr) {
      bogen_warnungen.push_back(e.quelle + ": Vorlage " + e.hersteller + " " + e.nummer + " übersprungen: " +
                                e.vorlage + " nicht gefunden");
      continue;
    }
    bogen k = *v;
    k.nummer = e.nummer;
    k.quelle = e.quelle;
    kopien.push_back(std::move(k));
  }
  for (bogen& k : kopien) vorlagen.push_back(std::move(k));
  // Numbers are compared as text, so "L10" comes before "L9". Sheets of the same name keep their
  // reading order.
  std::stable_sort(vorlagen.begin(), vorlagen.end(), [](const bogen& x, const bogen& y) {
    const std::string hx = klein(x.hersteller), hy = klein(y.hersteller);
    if (hx != hy) return hx < hy;
    return klein(x.nummer) < klein(y.nummer);
  });
  // Appended after sorting, so the built-in and the user's sheets keep their place at the front.
  for (bogen& v : vorlagen) bogen_bibliothek.push_back(std::move(v));
}

std::string bogen_name(const bogen& b) { return b.hersteller + " " + b.nummer; }

const bogen* bogen_finden(std::string_view name) {
  // Blanks between the words do not count.
  const auto ohne_blanks = [](std::string_view s) {
    std::string r;
    for (char c : s)
      if (c != ' ' && c != '\t') r.push_back(c);
    return klein(r);
  };
  // Removing all blanks lets "zweckform3475" find "Zweckform 3475". On equal names the first sheet
  // wins, so a user's sheet comes before a database template.
  const std::string gesucht = ohne_blanks(name);
  for (const bogen& b : bogen_bibliothek)
    if (ohne_blanks(bogen_name(b)) == gesucht) return &b;
  return nullptr;
}

bool bogen_passt(const bogen& b, std::string_view suchtext) {
  // The size as typed: exact ("52.5x29.7") and in whole millimetres ("70x36" for
  // 70.05 x 36.03 mm).
  const std::string ganz = std::to_string(std::lround(b.etikett_b)) + "x" + std::to_string(std::lround(b.etikett_h));
  // All searchable text in one string; for the second built-in sheet it ends in "a4 70x36 70x36
  // 3x8", the exact size, the rounded size and columns x rows.
  const std::string heu = klein(bogen_name(b) + " " + b.beschreibung + " " + b.papier) + " " + groesse_suche(b) + " " +
                          ganz + " " +
                          std::to_string(b.spalten_x.size()) + "x" + std::to_string(b.reihen_y.size());
  std::string t = klein(suchtext);
  std::replace(t.begin(), t.end(), ',', '.');
  size_t a = 0;
  while (a < t.size()) {
    // Words are matched as parts of the text and all must occur, in any order. An empty search
    // text has no words and matches every sheet, which gives the chooser its full list at the
    // start.
    const size_t e = std::min(t.find(' ', a), t.size());
    std::string wort = t.substr(a, e - a);
    a = e + 1;
    if (wort.empty()) continue;
    // "70 x 36" is typed with blanks too: the size is found without them.
    if (heu.find(wort) == std::string::npos) return false;
  }
  return true;
}

std::string bogen_zeile(const bogen& b) {
  // The chooser splits this line at "; " into its four screen columns, so the separator and the
  // order of the parts must stay.
  return bogen_name(b) + "; " + zahl_text(b.etikett_b) + " x " + zahl_text(b.etikett_h) + " mm; " +
         std::to_string(b.spalten_x.size()) + " x " + std::to_string(b.reihen_y.size()) + "; " + b.papier;
}

bool bogen_brauchbar(const bogen& b, std::string* grund) {
  const double rand = bogen_rand(b);
  const auto nein = [&](const std::string& g) {
    if (grund != nullptr) *grund = g;
    return false;
  };
  if (!b.raster) return nein("Etiketten nicht in Spalten und Reihen angeordnet");
  // The 0.05 mm let sizes pass that miss a limit by the rounding of converted units, such as 35.98
  // mm for 36.
  if (b.etikett_b < 36 - 0.05 || b.etikett_b > 150 + 0.05 || b.etikett_h < 10 - 0.05 || b.etikett_h > 70 + 0.05)
    return nein("Etikett " + zahl_text(b.etikett_b) + " x " + zahl_text(b.etikett_h) +
                " mm ausserhalb der erlaubten Grenzen (36 x 10 bis 150 x 70 mm)");
  // One line of text needs 25.4 / 6, about 4.23 mm, between the margins: a label 10 mm high with
  // margins of 3 mm leaves 4 mm and is refused.
  if (b.etikett_h - 2 * rand < 25.4 / 6) return nein("Etikett zu niedrig für eine Zeile");
  if (b.spalten_x.size() > 99) return nein("mehr als 99 Etiketten nebeneinander");
  return true;
}

double bogen_rand(const bogen& b) { return std::max(b.innenrand, bogen_innenrand_min); }

double bogen_spalte_x(const bogen& b, int c) {
  const int n = static_cast<int>(b.spalten_x.size());
  if (n == 0) return 0;
  // A negative column is taken as the first; a sheet without columns gave 0 above.
  if (c < n) return b.spalten_x[static_cast<size_t>(std::max(c, 0))];
  // The pitch is the distance of the last two columns, or the label width if there is one column.
  // For columns at 0, 70 and 140, column 3 lies at 140 + 70 = 210.
  const double d = n > 1 ? b.spalten_x[static_cast<size_t>(n - 1)] - b.spalten_x[static_cast<size_t>(n - 2)] : b.etikett_b;
  return b.spalten_x[static_cast<size_t>(n - 1)] + (c - n + 1) * d;
}

double bogen_reihe_y(const bogen& b, int r) {
  const int n = static_cast<int>(b.reihen_y.size());
  if (n == 0) return 0;
  if (r < n) return b.reihen_y[static_cast<size_t>(std::max(r, 0))];
  // As for the columns, with the label height for a single row: 8 rows from 4.5 with a pitch of 36
  // end at 256.5, so row 8 lies at 292.5.
  const double d = n > 1 ? b.reihen_y[static_cast<size_t>(n - 1)] - b.reihen_y[static_cast<size_t>(n - 2)] : b.etikett_h;
  return b.reihen_y[static_cast<size_t>(n - 1)] + (r - n + 1) * d;
}
