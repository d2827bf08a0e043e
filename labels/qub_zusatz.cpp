// The label companion: reading, writing and the sheet a label prints on.
#include "labels/qub_zusatz.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "labels/qub_disk.h"
#include "platform/dos.h"
#include "screen/input.h"

// Keeps the extra settings of a label as "key = value" lines in a text file beside the label file,
// with the current label's set in one global. The table zusatz_felder serves both directions:
// zusatz_text walks it to write, zusatz_text_lesen looks up keys in it to read. Reading fills a
// local set and moves it into the global only when the whole text was accepted. Loading then
// narrows the text columns to the sheet. Loading, saving, renaming and deleting all derive the
// file's path through zusatz_pfad.
qub_zusatz_daten qub_zusatz;

namespace {

constexpr long kMaxLgth = 1L << 16;  // a companion is a few hundred bytes

// Three decimals per number and one blank between them, so {70, 36} becomes "70.000 36.000";
// anything finer than a thousandth is rounded away on saving.
std::string zahlen_text(const std::vector<double>& v) {
  std::string s;
  char buf[32];
  for (double x : v) {
    std::snprintf(buf, sizeof buf, "%s%.3f", s.empty() ? "" : " ", x);
    s += buf;
  }
  return s;
}

std::string zahl_text(double x) { return zahlen_text({x}); }

// Numbers separated by blanks (decimal point or comma); false when one is none.
bool zahlen_lesen(std::string_view text, std::vector<double>* v, size_t max) {
  v->clear();
  std::string t(text);
  // "52,5 29,7" gives 52.5 and 29.7. A comma is thus never a separator: "70,36" is the single
  // number 70.36.
  for (char& c : t)
    if (c == ',') c = '.';
  const char* p = t.c_str();
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == 0) break;
    char* e = nullptr;
    const double x = std::strtod(p, &e);
    // strtod also accepts "inf" and "nan", hence the finite test. The size is checked before the
    // push, so v never holds more than max numbers; on a refusal it keeps those read so far.
    if (e == p || !std::isfinite(x) || std::fabs(x) > 5000 || v->size() >= max) return false;
    v->push_back(x);
    p = e;
    // A number must end at a blank or at the end of the text, so "12mm" is refused instead of
    // being read as 12.
    if (*p != 0 && *p != ' ' && *p != '\t') return false;
  }
  return !v->empty();
}

}  // namespace

void zusatz_leeren() { qub_zusatz = qub_zusatz_daten{}; }

// Sheet details such as basis_lrand do not count here, since they are written only with mit_bogen.
// zusatz_speichern removes the file when this is true.
bool zusatz_leer() {
  return !qub_zusatz.mit_bogen && !qub_zusatz.leerzeilen_weg && !qub_zusatz.code.da && !qub_zusatz.code2.da &&
         qub_zusatz.andere.empty();
}

namespace {

// Two positive lengths "B H" into b and h; false when they are none.
bool zwei_laengen(const std::string& wert, double* b, double* h) {
  std::vector<double> v;
  // zahlen_lesen refuses a third number but accepts a single one, so the count needs its own test.
  // b and h stay untouched on failure.
  if (!zahlen_lesen(wert, &v, 2) || v.size() != 2 || v[0] <= 0 || v[1] <= 0) return false;
  *b = v[0];
  *h = v[1];
  return true;
}

// A whole number of millimetres of the layout (-999..999).
bool mm_wert(const std::string& wert, int16_t* mm) {
  std::vector<double> v;
  // A successful zahlen_lesen guarantees at least one element, so v[0] exists. "12.0" passes,
  // "4.5" fails the floor comparison, and the range fits int16_t.
  if (!zahlen_lesen(wert, &v, 1) || v[0] < -999 || v[0] > 999 || v[0] != std::floor(v[0])) return false;
  *mm = static_cast<int16_t>(v[0]);
  return true;
}

// One entry of the companion, as it is written and read: its key, whether it belongs
// to a sheet (written only for a label on one; a sheet needs every such entry but the
// description), how its value is written, and how it is read (nullptr, or the reason
// it cannot be read).
struct ZusatzFeld {
  const char* key;
  bool bogen;
  // Demanded on reading only together with bogen. leerzeilen has both flags false: it is written
  // with or without a sheet, and its absence is accepted.
  bool pflicht;
  std::string (*schreiben)(const qub_zusatz_daten& z);
  const char* (*lesen)(qub_zusatz_daten& z, const std::string& wert);
};

// The order here is the order in the written file, and an entry's index is its bit in gelesen.
constexpr ZusatzFeld zusatz_felder[] = {
    {"bogen", true, true, [](const qub_zusatz_daten& z) { return bogen_name(z.blatt); },
     [](qub_zusatz_daten& z, const std::string& w) -> const char* {
       // The name itself is not stored, only that there is one; writing builds it again from
       // blatt. An empty value leaves the sheet off, and the other sheet entries are then not
       // demanded.
       z.mit_bogen = !w.empty();
       return nullptr;
     }},
    {"bogen.hersteller", true, true, [](const qub_zusatz_daten& z) { return z.blatt.hersteller; },
     [](qub_zusatz_daten& z, const std::string& w) -> const char* {
       z.blatt.hersteller = w;
       return w.empty() ? "Hersteller fehlt" : nullptr;
     }},
    {"bogen.nummer", true, true, [](const qub_zusatz_daten& z) { return z.blatt.nummer; },
     [](qub_zusatz_daten& z, const std::string& w) -> const char* {
       z.blatt.nummer = w;
       return w.empty() ? "Nummer fehlt" : nullptr;
     }},
    {"bogen.beschreibung", true, false, [](const qub_zusatz_daten& z) { return z.blatt.beschreibung; },
     [](qub_zusatz_daten& z, const std::string& w) -> const char* {
       z.blatt.beschreibung = w;
       return nullptr;
     }},
    {"bogen.papier", true, true, [](const qub_zusatz_daten& z) { return z.blatt.papier; },
     [](qub_zusatz_daten& z, const std::string& w) -> const char* {
       // May be empty: pflicht asks only that the line is there, not that it has a value.
       z.blatt.papier = w;
       return nullptr;
     }},
    {"bogen.papiergroesse", true, true,
     [](const qub_zusatz_daten& z) { return zahlen_text({z.blatt.papier_b, z.blatt.papier_h}); },
     [](qub_zusatz_daten& z, const std::string& w) -> const char* {
       return zwei_laengen(w, &z.blatt.papier_b, &z.blatt.papier_h) ? nullptr : "Papiergröße unlesbar";
     }},
    {"bogen.etikett", true, true,
     [](const qub_zusatz_daten& z) { return zahlen_text({z.blatt.etikett_b, z.blatt.etikett_h}); },
     [](qub_zusatz_daten& z, const std::string& w) -> const char* {
       return zwei_laengen(w, &z.blatt.etikett_b, &z.blatt.etikett_h) ? nullptr : "Etikettgröße unlesbar";
     }},
    {"bogen.innenrand", true, true, [](const qub_zusatz_daten& z) { return zahl_text(z.blatt.innenrand); },
     [](qub_zusatz_daten& z, const std::string& w) -> const char* {
       std::vector<double> v;
       if (!zahlen_lesen(w, &v, 1) || v[0] < 0) return "Innenrand unlesbar";
       z.blatt.innenrand = v[0];
       return nullptr;
     }},
    {"bogen.spalten", true, true, [](const qub_zusatz_daten& z) { return zahlen_text(z.blatt.spalten_x); },
     [](qub_zusatz_daten& z, const std::string& w) -> const char* {
       // Fills the sheet's vector directly. A partly filled one after an error does no harm,
       // because the caller then drops the whole local set.
       return zahlen_lesen(w, &z.blatt.spalten_x, 99) ? nullptr : "Spalten unlesbar";
     }},
    {"bogen.reihen", true, true, [](const qub_zusatz_daten& z) { return zahlen_text(z.blatt.reihen_y); },
     [](qub_zusatz_daten& z, const std::string& w) -> const char* {
       return zahlen_lesen(w, &z.blatt.reihen_y, 200) ? nullptr : "Reihen unlesbar";
     }},
    {"bogen.lrand", true, true, [](const qub_zusatz_daten& z) { return std::to_string(z.basis_lrand); },
     [](qub_zusatz_daten& z, const std::string& w) -> const char* {
       return mm_wert(w, &z.basis_lrand) ? nullptr : "bogen.lrand unlesbar";
     }},
    {"bogen.abst1", true, true, [](const qub_zusatz_daten& z) { return std::to_string(z.basis_abst1); },
     [](qub_zusatz_daten& z, const std::string& w) -> const char* {
       return mm_wert(w, &z.basis_abst1) ? nullptr : "bogen.abst1 unlesbar";
     }},
    {"leerzeilen", false, false,
     [](const qub_zusatz_daten& z) { return std::string(z.leerzeilen_weg ? "ein" : "aus"); },
     [](qub_zusatz_daten& z, const std::string& w) -> const char* {
       if (w != "ein" && w != "aus") return "leerzeilen: ein oder aus";
       z.leerzeilen_weg = w == "ein";
       return nullptr;
     }},
};
constexpr size_t zusatz_anz = sizeof zusatz_felder / sizeof zusatz_felder[0];
// gelesen has 32 bits, one per entry, so a longer table would need a wider mask. A new entry also
// has to raise the 13.
static_assert(zusatz_anz == 13 && zusatz_anz <= 32);

}  // namespace

std::string zusatz_text() {
  const qub_zusatz_daten& z = qub_zusatz;
  std::string s = "# KORVANT Etikett-Zusatz\n";
  for (const ZusatzFeld& f : zusatz_felder) {
    if (f.bogen && !z.mit_bogen) continue;
    const std::string w = f.schreiben(z);
    // Applies to the sheet description alone, the one sheet entry that may be missing when read
    // back.
    if (!f.pflicht && f.bogen && w.empty()) continue;
    s += std::string(f.key) + " = " + w + "\n";
  }
  s += code_zusatz_text(z.code);
  s += code_zusatz_text(z.code2, "code2");
  // Unknown entries go back as trimmed lines at the end. Comment lines of the file that was read
  // are not kept.
  for (const std::string& a : z.andere) s += a + "\n";
  return s;
}

bool zusatz_text_lesen(std::string_view text, std::string* fehler) {
  // Cleared first, so that a refused text leaves no data of the previous label behind.
  zusatz_leeren();
  qub_zusatz_daten z;
  uint32_t gelesen = 0;  // bit i: entry i of zusatz_felder was there
  bool code_da = false, code_inhalt_da = false, code_platz_da = false;
  bool code2_da = false, code2_inhalt_da = false, code2_platz_da = false;
  std::string code_grund;
  int zeile = 0;
  size_t pos = 0;
  // Captures zeile by reference, so the message names the line being read at the time of the call.
  const auto falsch = [&](const std::string& was) {
    *fehler = "Zeile " + std::to_string(zeile) + ": " + was;
    return false;
  };
  while (pos < text.size()) {
    size_t ende = text.find('\n', pos);
    if (ende == std::string_view::npos) ende = text.size();
    const std::string t = text_getrimmt(text.substr(pos, ende - pos));
    // After a last line without a newline this is one past the size, which ends the loop.
    pos = ende + 1;
    ++zeile;
    if (t.empty() || t[0] == '#') continue;
    // The first "=" divides the line; further ones belong to the value, so "a = b=c" gives key "a"
    // and value "b=c".
    const size_t gl = t.find('=');
    if (gl == std::string::npos) return falsch("\"Schlüssel = Wert\" erwartet");
    const std::string key = text_getrimmt(std::string_view(t).substr(0, gl));
    const std::string wert = text_getrimmt(std::string_view(t).substr(gl + 1));
    size_t i = 0;
    while (i < zusatz_anz && key != zusatz_felder[i].key) ++i;
    if (i == zusatz_anz) {
      // The codes of the label (labels/etikett_code.h), else an entry of a later
      // version, kept as it is.
      if (const int c = code_zusatz_lesen(key, wert, &z.code, &code_grund); c != 0) {
        // Nonzero means the key was recognised as a code entry, negative that its value was
        // refused with the reason in code_grund.
        if (c < 0) return falsch(code_grund);
        (key == "code" ? code_da : key == "code.inhalt" ? code_inhalt_da : code_platz_da) = true;
      } else if (const int c2 = code_zusatz_lesen(key, wert, &z.code2, &code_grund, "code2"); c2 != 0) {
        if (c2 < 0) return falsch(code_grund);
        (key == "code2" ? code2_da : key == "code2.inhalt" ? code2_inhalt_da : code2_platz_da) = true;
      } else {
        z.andere.push_back(t);
      }
      continue;
    }
    if (const char* grund = zusatz_felder[i].lesen(z, wert)) return falsch(grund);
    // Set only after the value was accepted. A repeated key is read again, and its last value
    // stays for the simple fields.
    gelesen |= 1u << i;
  }
  // Checked after the loop because the code lines may come in any order; the message therefore
  // carries no line number.
  if (!code_zusatz_fertig(z.code, code_da, code_inhalt_da, code_platz_da, &code_grund) ||
      !code_zusatz_fertig(z.code2, code2_da, code2_inhalt_da, code2_platz_da, &code_grund)) {
    *fehler = code_grund;
    return false;
  }
  if (z.mit_bogen) {
    // With "bogen" given but no "bogen.reihen", bit 9 is clear and the text is refused with that
    // key named.
    for (size_t i = 0; i < zusatz_anz; ++i)
      if (zusatz_felder[i].bogen && zusatz_felder[i].pflicht && (gelesen & (1u << i)) == 0) {
        *fehler = std::string("Angaben des Bogens unvollständig: ") + zusatz_felder[i].key + " fehlt";
        return false;
      }
    z.blatt.quelle = "Etikett-Zusatz";
  }
  qub_zusatz = std::move(z);
  return true;
}

std::string zusatz_pfad(const char* qub_name) {
  std::string p(qub_name);
  const size_t schnitt = p.find_last_of("\\:/");
  const size_t punkt = p.rfind('.');
  // Only a dot behind the last separator starts an extension: "C:\A.B\TEST" keeps its directory
  // whole, while "C:\A.B\TEST.QUB" loses ".QUB".
  if (punkt != std::string::npos && (schnitt == std::string::npos || punkt > schnitt)) p.resize(punkt);
  return p + qub_zusatz_ext;
}

void zusatz_laden(const char* qub_name) {
  zusatz_leeren();
  const std::string pfad = zusatz_pfad(qub_name);
  const int h = plat_file_open(pfad.c_str(), DOS_READ);
  // A label without a companion is normal: the set stays empty and no message appears.
  if (h < 0) return;
  const long n = plat_file_length(h);
  std::string text;
  // The length is checked before the buffer is sized. An empty file passes and gives an empty set.
  bool ok = n >= 0 && n <= kMaxLgth;
  if (ok && n > 0) {
    text.resize(static_cast<size_t>(n));
    ok = plat_file_read(h, text.data(), static_cast<unsigned long>(n)) == n;
  }
  plat_file_close(h);
  std::string fehler;
  if (!ok || !zusatz_text_lesen(text, &fehler)) {
    zusatz_leeren();
    // The label itself is loaded; it prints with the geometry of its label file.
    pr_message("Etikett-Zusatz fehlerhaft: Bogen nicht geladen");
  }
  qub_bogen_spalten();
}

int zusatz_speichern(const char* qub_name, int* fehler) {
  const std::string pfad = zusatz_pfad(qub_name);
  if (zusatz_leer()) {
    // With nothing to keep, an existing file is deleted, or the next load would bring the old
    // settings back. No file at all counts as success.
    if (plat_file_exists(pfad.c_str()) && plat_file_delete(pfad.c_str()) != 0) {
      *fehler = plat_dos_error();
      return 0;
    }
    return 1;
  }
  const std::string text = zusatz_text();
  PlatSave s;
  if (plat_save_open(pfad.c_str(), &s) < 0) {
    *fehler = plat_dos_error();
    return 0;
  }
  const long w = plat_file_write(s.handle, text.data(), static_cast<unsigned long>(text.size()));
  // A short write without an error code is reported as a full disk. The code is fetched before the
  // save is aborted.
  if (w != static_cast<long>(text.size())) {
    *fehler = w < 0 ? plat_dos_error() : DOSERR_DISK_FULL;
    plat_save_abort(&s);
    return 0;
  }
  if (plat_save_commit(&s) != 0) {
    *fehler = plat_dos_error();
    return 0;
  }
  return 1;
}

void zusatz_umbenennen(const char* alt, const char* neu) {
  const std::string a = zusatz_pfad(alt), n = zusatz_pfad(neu);
  // The result is dropped, so the caller does not learn of a failed rename.
  if (plat_file_exists(a.c_str())) (void)plat_file_rename(a.c_str(), n.c_str());
}

void zusatz_loeschen(const char* qub_name) {
  const std::string p = zusatz_pfad(qub_name);
  if (plat_file_exists(p.c_str())) (void)plat_file_delete(p.c_str());
}

const bogen* druck_bogen() {
  // The label's own sheet takes precedence over the built-in one. The pointer leads into the
  // global, whose contents change with the next load.
  if (qub_zusatz.mit_bogen) return &qub_zusatz.blatt;
  // Deliberate: the three laser formats print on the sheets they are whole-millimetre
  // roundings of (52.5 x 29.7 mm 4 x 10, 70 x 36 mm 3 x 8 from 4.5 mm down, 105 x
  // 42.3 mm 2 x 7), each row fed to its exact place: their feeds of text lines plus
  // whole millimetres gave no row pitch of the sheet (36.55 mm for 36 mm), so the
  // rows drifted off their labels towards the bottom. Their label files stay as they are.
  return bogen_eingebaut(qub_auswnr);
}

void qub_bogen_spalten() {
  if (!qub_zusatz.mit_bogen) return;
  const bogen& b = qub_zusatz.blatt;
  const double innen = b.etikett_b - 2 * bogen_rand(b);
  // A column is 2.54 mm wide, ten to the inch. A 70 mm label with a 2 mm edge leaves 66 mm, so 25
  // columns. The small addition keeps an exact multiple such as 50.8 mm from rounding down to 19,
  // and at least one column remains.
  const auto spalten = static_cast<int16_t>(std::max(1.0, std::floor(innen / 2.54 + 1e-9)));
  // Only ever lowers the value: with room for 25 columns, 30 becomes 25 and 20 stays.
  if (pica_anzsp > spalten) pica_anzsp = spalten;
}
