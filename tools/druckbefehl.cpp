// What the printing commands share (see druckbefehl.h).
#include "tools/druckbefehl.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "addresses/adr_file.h"
#include "addresses/adr_sperre.h"
#include "addresses/index_files.h"
#include "addresses/search.h"
#include "import/csv_adressen.h"
#include "import/vcard_adressen.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/printer/interp.h"
#include "platform/printer/render.h"
#include "platform/printer_port.h"
#include "printing/adressdruck.h"
#include "printing/driver.h"
#include "printing/engine.h"
#include "printing/spool.h"
#include "screen/keysort.h"
#include "tools/optionen.h"

namespace befehl {

namespace fs = std::filesystem;

const char* programm = "korvant";
std::string titel;

namespace {

std::string g_tmp;  // the unfinished output file, removed after an error
std::string g_ziel;  // the file g_tmp replaces when complete (a link's target)

// Declared ahead because fehler() needs it, while the body needs Offen and PdfFaden from further
// down.
void pdf_anhalten();

}  // namespace

// Does not return, so the checks below carry on without an else. The drawing thread is stopped
// first: otherwise it could still be writing to the file being removed, or run on while exit()
// destroys the static Offen.
void fehler(const std::string& text) {
  pdf_anhalten();
  if (!g_tmp.empty()) std::remove(g_tmp.c_str());
  std::fprintf(stderr, "%s: %s\n", programm, text.c_str());
  std::exit(2);
}

// Only 1 takes the singular: 1 gives "1 Seite", 0 gives "0 Seiten".
std::string anzahl(long n, const char* eins, const char* mehrere) {
  return std::to_string(n) + " " + (n == 1 ? eins : mehrere);
}

// Converts UTF-8 to CP437, one output byte a character: ü comes as C3 BC and leaves as 81. Only
// ASCII and the eight letters below are known. On false, aus holds just the part converted so far.
bool nach_cp437(std::string_view s, std::string& aus) {
  aus.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      aus += static_cast<char>(c);
      continue;
    }
    // All eight letters have the lead byte C3. Any other lead byte, or a C3 with nothing after it,
    // is refused here before s[++i] could read past the end.
    if (c != 0xC3 || i + 1 >= s.size()) return false;
    const unsigned char d = static_cast<unsigned char>(s[++i]);
    switch (d) {
      case 0xA4: aus += '\x84'; break;  // ä
      case 0xB6: aus += '\x94'; break;  // ö
      case 0xBC: aus += '\x81'; break;  // ü
      case 0x84: aus += '\x8E'; break;  // Ä
      case 0x96: aus += '\x99'; break;  // Ö
      case 0x9C: aus += '\x9A'; break;  // Ü
      case 0x9F: aus += '\xE1'; break;  // ß
      case 0xA9: aus += '\x82'; break;  // é
      default: return false;
    }
  }
  return true;
}

// ---- Address choices -----------------------------------------------------------------------


std::string auswahl_setzen(Adresswahl& w, std::string_view wert) {
  // The setters return an error text, or "" when the value is accepted. This one and the sorting
  // accept anything, as their checks wait for wahl_pruefen, which sees all the options together.
  w.auswahl = wert;
  w.auswahl_gesetzt = true;
  return "";
}

std::string sortierung_setzen(Adresswahl& w, std::string_view wert) {
  w.sortierung = wert;
  w.sort_gesetzt = true;
  return "";
}

// Adds to the list, so the option may be given several times, one condition each.
std::string filter_setzen(Adresswahl& w, std::string_view wert) {
  w.filter.emplace_back(wert);
  return "";
}

// The value is stored even when it is refused; the caller has to act on the returned text.
// filter_eintragen would take anything but "alle" as "eine".
std::string filter_modus_setzen(Adresswahl& w, std::string_view wert) {
  w.filter_modus = wert;
  return wert != "alle" && wert != "eine" ? "--filter-modus erwartet alle oder eine" : "";
}

std::string gross_klein_setzen(Adresswahl& w, std::string_view wert) {
  w.gross_klein_gesetzt = true;
  w.gross_klein_egal = wert == "egal";
  return wert != "egal" && wert != "genau" ? "--filter-gross-klein erwartet genau oder egal" : "";
}

std::string format_setzen(Adresswahl& w, std::string_view wert) {
  w.format = wert;
  return wert != "adr" && wert != "csv" && wert != "vcard" ? "--format erwartet adr, csv oder vcard" : "";
}

std::string privat_setzen(Adresswahl& w, std::string_view) {
  w.privat = true;
  return "";
}

// Only an empty list is refused here. The ranges are checked in nummern_liste, which is given the
// number of addresses.
std::string nummern_setzen(Adresswahl& w, std::string_view wert) {
  w.nummern = wert;
  return wert.empty() ? "--nummern erwartet eine Liste wie 1-20,35,40-" : "";
}

namespace {

// Splits "b:m" into key B and text "m". A stands alone; B to E need the colon as second character.
// For D and E the text may be empty.
Auswahl auswahl_pruefen(const std::string& auswahl) {
  Auswahl a;
  char key = auswahl.empty() ? ' ' : auswahl[0];
  if (key >= 'a' && key <= 'e') key = static_cast<char>(key - 'a' + 'A');
  if (key < 'A' || key > 'E' || (key == 'A' && auswahl.size() != 1) ||
      (key != 'A' && (auswahl.size() < 2 || auswahl[1] != ':')))
    fehler("--auswahl erwartet A, B:x, C:d, D:text oder E:text");
  // Converted before the lengths are checked, so the limits count CP437 characters: "E:Köln" has
  // 4, although its UTF-8 text has 5 bytes.
  if (key != 'A' && !nach_cp437(std::string_view(auswahl).substr(2), a.text))
    fehler("--auswahl: Zeichen, das der Zeichensatz nicht kennt");
  if (key == 'B' && !(a.text.size() == 1 && std::isalpha(static_cast<unsigned char>(a.text[0]))))
    fehler("--auswahl B erwartet einen Buchstaben");
  if (key == 'C' && !(a.text.size() == 1 && a.text[0] >= '0' && a.text[0] <= '9'))
    fehler("--auswahl C erwartet eine Ziffer");
  if (key == 'D' && a.text.size() > 8) fehler("--auswahl D: höchstens 8 Zeichen");
  if (key == 'E' && a.text.size() > 20) fehler("--auswahl E: höchstens 20 Zeichen");
  a.key = key;
  return a;
}

// The result becomes ausw_nr1 in auswahl_einstellen, except 4, which means no sorting there.
int sortier_krit(const std::string& sortierung) {
  if (sortierung == "firma") return 0;
  if (sortierung == "name") return 1;
  if (sortierung == "plz") return 2;
  if (sortierung == "ort") return 3;
  if (sortierung != "keine") fehler("--sortierung erwartet firma, name, plz, ort oder keine");
  return 4;
}

// The filter's texts into its form, as typed there, and its mode.
void filter_eintragen(const Adresswahl& w) {
  f_adr_str1.fill(0);
  for (auto& lg : anz_bschr_sp) lg = 0;
  for (const std::string& bed : w.filter) {
    const size_t gl = bed.find('=');
    if (gl == std::string::npos || gl == 0) fehler("--filter erwartet FELD=TEXT");
    std::string feldname = bed.substr(0, gl);
    for (char& c : feldname) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int f = -1;
    for (int k = 0; k < adr_anz_felder; ++k)
      if (feldname == adr_felder[k].label) f = k;
    if (f < 0) fehler("--filter: unbekanntes Feld " + bed.substr(0, gl));
    std::string wert;
    if (!nach_cp437(std::string_view(bed).substr(gl + 1), wert)) fehler("--filter: Zeichen, das der Zeichensatz nicht kennt");
    if (wert.size() > static_cast<size_t>(f_adr_ptr1[f].anzsp))
      fehler("--filter: höchstens " + std::to_string(f_adr_ptr1[f].anzsp) + " Zeichen für " + feldname);
    std::memset(f_adr_ptr1[f].ptr, 0, static_cast<size_t>(f_adr_ptr1[f].anzsp));
    std::memcpy(f_adr_ptr1[f].ptr, wert.data(), wert.size());
    int lg = static_cast<int>(wert.size());
    while (lg > 0 && (wert[static_cast<size_t>(lg - 1)] == ' ')) --lg;
    anz_bschr_sp[f] = static_cast<int16_t>(lg);
  }
  if (!w.filter.empty()) {
    bool eine = false;
    for (int16_t lg : anz_bschr_sp) eine = eine || lg > 0;
    if (!eine) fehler("--filter: kein Text angegeben");
  }
  bed_flag = w.filter_modus == "alle" ? 1 : 0;
  filter_gross_klein_egal = w.gross_klein_egal ? 1 : 0;
}

}  // namespace

Auswahl wahl_pruefen(const Adresswahl& w, int* krit) {
  const Auswahl a = auswahl_pruefen(w.auswahl);
  *krit = sortier_krit(w.sortierung);
  if ((w.auswahl_gesetzt ? 1 : 0) + (w.filter.empty() ? 0 : 1) + (w.nummern.empty() ? 0 : 1) > 1)
    fehler("--auswahl, --filter und --nummern schließen einander aus");
  if (w.sort_gesetzt && !w.nummern.empty()) fehler("--sortierung geht nicht mit --nummern");
  if (w.gross_klein_gesetzt && w.filter.empty()) fehler("--filter-gross-klein geht nur mit --filter");
  filter_eintragen(w);
  if (w.sort_gesetzt && a.key != 'A') fehler("--sortierung geht nur mit --auswahl A (B bis E sortieren nach Name)");
  return a;
}

// Puts a choice checked by wahl_pruefen into the globals of the printing code. Returns the sorting
// really used, which differs from krit for B to E.
int auswahl_einstellen(const Auswahl& a, int krit, const char* adr_datei) {
  ausw_key = a.key;
  // Stays 0 for an unsorted job and becomes 1 only after sortiere_daten has succeeded.
  drck_sort_flag = 0;
  if (a.key == 'B' || a.key == 'C')
    adressdruck::code = static_cast<char>(a.key == 'B' ? std::toupper(static_cast<unsigned char>(a.text[0])) : a.text[0]);
  if (a.key == 'D') std::snprintf(plz_v, sizeof plz_v, "%s", a.text.c_str());
  if (a.key == 'E') std::snprintf(wohnort_v, sizeof wohnort_v, "%s", a.text.c_str());
  if (a.key != 'A') krit = 1;
  if (krit != 4) {
    // Set before the call, as sortiere_daten gets no argument that names the order.
    ausw_nr1 = krit;
    if (sortiere_daten() == 0) fehler(std::string(adr_datei) + ": die Schlüsseldateien können nicht gelesen werden");
    drck_sort_flag = 1;
  }
  return krit;
}

long passende_zaehlen(bool filter) {
  long n = 0;
  const int anzahl = act_gr_eintrnr;
  for (int i = 1; i <= anzahl; ++i) {
    adr_str1.fill(' ');
    if (load_eintr(i) != 1) continue;
    n += (filter ? check_filter() : check_dsatz()) == 1 ? 1 : 0;
  }
  return n;
}

void keine_adresse() {
  pdf_anhalten();
  if (!g_tmp.empty()) std::remove(g_tmp.c_str());
  std::fprintf(stderr, "%s: Keine Adresse passt zur Auswahl\n", programm);
  std::exit(1);
}

// Expands the ranges in the order given and keeps duplicates: "1-3,7,9-" with 10 addresses gives
// 1, 2, 3, 7, 9, 10. A comma at the end is accepted, since nothing is left to parse after it.
std::vector<uint16_t> nummern_liste(const std::string& nummern, int anzahl) {
  std::vector<uint16_t> liste;
  std::string_view rest = nummern;
  while (!rest.empty()) {
    const size_t komma = rest.find(',');
    const std::string_view teil = rest.substr(0, komma);
    rest = komma == std::string_view::npos ? std::string_view() : rest.substr(komma + 1);
    // Without a dash von and bis are equal. A dash at the end runs to the last address, so "40-"
    // in a file of 30 gives bis 30, below von, and is refused as a range.
    const size_t strich = teil.find('-');
    const long von = optionen::zahl(teil.substr(0, strich), 1, gr_eintrnr);
    const long bis = strich == std::string_view::npos ? von
                     : strich + 1 == teil.size()       ? anzahl
                                                        : optionen::zahl(teil.substr(strich + 1), 1, gr_eintrnr);
    if (von < 0 || bis < 0 || bis < von) fehler("--nummern: ungültiger Bereich " + std::string(teil));
    if (bis > anzahl) fehler("--nummern: die Datei hat nur " + std::to_string(anzahl) + " Adressen");
    for (long n = von; n <= bis; ++n) {
      // Repeated ranges could make the list grow without limit. It stops at gr_eintrnr + 1
      // entries; the break leaves only this range, so later ones are still checked but add
      // nothing.
      if (liste.size() > static_cast<size_t>(gr_eintrnr)) break;
      liste.push_back(static_cast<uint16_t>(n));
    }
  }
  return liste;
}

// ---- Files and layers ------------------------------------------------------------------

namespace {

// The first adr_kopf_lgth bytes of the address file.
void kopf_lesen(const char* adr_datei, unsigned char (&kopf)[adr_kopf_lgth]) {
  // The array comes by reference, so sizeof kopf below is the whole header and not the size of a
  // pointer.
  FILE* f = std::fopen(adr_datei, "rb");
  if (f == nullptr) fehler(std::string(adr_datei) + " kann nicht gelesen werden");
  const size_t n = std::fread(kopf, 1, sizeof kopf, f);
  std::fclose(f);
  if (n < adr_kopf_lgth) fehler(std::string(adr_datei) + ": keine Adressdatei");
}

// The directory of the program's own data files: build/data next to build/bin, or
// share/korvant/data of the installation.
std::string daten_verz() {
  // Goes up twice from the program file: /x/build/bin/prog leads to /x/build/data. A directory
  // counts only when NADEL24.PRN is in it; "" means none was found.
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  for (const fs::path& p : {exe.parent_path().parent_path() / "data",
                            exe.parent_path().parent_path() / "share" / "korvant" / "data"})
    if (fs::exists(p / "NADEL24.PRN", ec)) return p.string();
  return "";
}

}  // namespace

namespace {

// An address source read from another format: the address file and its key files
// as they would be on disk, held here until the file layer takes them.
struct Speicherquelle {
  bool aktiv = false;
  std::string adr;                 // header and records
  std::string schluessel[anz_index];
  long ausgelassen = 0;            // rows or values the import left out
};
Speicherquelle g_quelle;

constexpr long max_quelle_bytes = 256L * 1024 * 1024;  // larger files are no address list

// The bytes of a file or of standard input ("-"), bounded.
std::string quelle_lesen(const char* datei) {
  const bool eingabe = std::string_view(datei) == "-";
  FILE* f = eingabe ? stdin : std::fopen(datei, "rb");
  if (f == nullptr) fehler(std::string(datei) + " kann nicht gelesen werden");
  std::string daten;
  char puffer[65536];
  for (;;) {
    const size_t n = std::fread(puffer, 1, sizeof puffer, f);
    if (n == 0) break;
    if (static_cast<long>(daten.size() + n) > max_quelle_bytes) {
      if (!eingabe) std::fclose(f);
      fehler(std::string(eingabe ? "die Standardeingabe" : datei) + ": zu gro\xC3\x9F f\xC3\xBCr eine Adressliste");
    }
    daten.append(puffer, n);
  }
  const bool fehlerhaft = std::ferror(f) != 0;
  if (!eingabe) std::fclose(f);
  if (fehlerhaft) fehler(std::string(datei) + " kann nicht gelesen werden");
  return daten;
}

// The kind of the address source: adr, csv or vcard.
std::string quelle_art(const char* datei, const std::string& format) {
  if (!format.empty()) return format;
  if (std::string_view(datei) == "-") return "";  // decided by the content
  std::string ext = fs::path(datei).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".csv" || ext == ".txt" || ext == ".tsv") return "csv";
  if (ext == ".vcf" || ext == ".vcard") return "vcard";
  return "adr";
}

// A CSV or vCard source into g_quelle; its reports on stderr as the import gives them.
void speicherquelle_bauen(const char* datei, const std::string& art, const Adresswahl& w) {
  const std::string daten = quelle_lesen(datei);
  const std::string name = std::string_view(datei) == "-" ? "die Standardeingabe" : datei;
  const bool vcard = art == "vcard" || (art.empty() && vcard_erkennen(daten));
  csv_vorgaben v;
  v.privat = w.privat;
  csv_ergebnis e;
  std::string text;
  if (!(vcard ? vcard_import(daten, v, &e, &text) : csv_import(daten, v, &e, &text))) fehler(name + ": " + text);
  for (const std::string& h : e.hinweise) std::fprintf(stderr, "%s\n", h.c_str());
  if (!e.nicht_uebernommen.empty()) {
    std::string l;
    for (const std::string& n : e.nicht_uebernommen) l += (l.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "nicht \xC3\xBC" "bernommen: %s\n", l.c_str());
  }
  if (e.saetze.empty()) fehler(name + ": keine Adressen");
  if (e.saetze.size() > static_cast<size_t>(gr_eintrnr))
    fehler(name + ": mehr als " + std::to_string(gr_eintrnr) + " Adressen");
  // The address file as korvant-adressen import --neu would write it.
  std::string kopf(adr_kopf_lgth, '\0');
  auto* k = reinterpret_cast<uint8_t*>(kopf.data());
  put16(k, act_v_nummer);
  put16(k + 799, static_cast<int>(e.saetze.size()));
  put16(k + 801, gr_eintrnr);
  g_quelle.adr = kopf;
  g_quelle.adr.reserve(kopf.size() + e.saetze.size() * adr_lgth);
  for (int i = 0; i < anz_index; ++i) g_quelle.schluessel[i].resize(e.saetze.size() * static_cast<size_t>(index_v[i].groesse));
  for (size_t n = 0; n < e.saetze.size(); ++n) {
    g_quelle.adr.append(reinterpret_cast<const char*>(e.saetze[n].data()), adr_lgth);
    for (int i = 0; i < anz_index; ++i)
      index_schluessel(e.saetze[n].data(), i,
                       reinterpret_cast<uint8_t*>(g_quelle.schluessel[i].data()) + n * static_cast<size_t>(index_v[i].groesse));
  }
  g_quelle.ausgelassen = e.ausgelassen;
  g_quelle.aktiv = true;
}

}  // namespace

void adressdatei_pruefen(const char* adr_datei, const Adresswahl& w) {
  const std::string art = quelle_art(adr_datei, w.format);
  if (art != "adr") {
    speicherquelle_bauen(adr_datei, art, w);
    return;
  }
  if (std::string_view(adr_datei) == "-") fehler("eine Adressdatei (.ADR) kann nicht von der Standardeingabe kommen");
  std::error_code ec;
  unsigned char kopf[adr_kopf_lgth];
  kopf_lesen(adr_datei, kopf);
  const int version = getu16(kopf);
  const int anzahl = get16(kopf + 799);
  const int maximum = get16(kopf + 801);
  if (version < min_v_nummer) fehler(std::string(adr_datei) + ": falsche Versionsnummer");
  if (anzahl < 0 || anzahl > gr_eintrnr || anzahl > maximum) fehler(std::string(adr_datei) + ": keine Adressdatei");
  const auto groesse = fs::file_size(adr_datei, ec);
  if (ec || groesse < static_cast<uintmax_t>(adr_kopf_lgth) + static_cast<uintmax_t>(anzahl) * adr_lgth)
    fehler(std::string(adr_datei) + ": weniger Adressen in der Datei als angegeben");
}

void adressdatei_laden(const char* adr_datei, const std::string& adr_dos) {
  std::snprintf(grfkname, sizeof grfkname, "%s", adr_dos.c_str());
  for (char* p = grfkname; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  // The job reads the file under the shared lock until the command ends, so no
  // program changes it meanwhile; the header is read again under the lock. A source
  // read from CSV or vCard is in memory already and has no file to share.
  if (!g_quelle.aktiv) {
    sperre_programm = programm;
    sperre_warten_ms = 0;
    if (sperre_holen(grfkname, sperre_lesen) != 1) fehler(sperre_text());
    adressdatei_pruefen(adr_datei);
  }
  unsigned char kopf[adr_kopf_lgth];
  if (g_quelle.aktiv) {
    // The source read from CSV or vCard: the file and its key files in memory under
    // the address file's name, so that the jobs read them as from disk.
    set_dat_ext(grfkname, sizeof grfkname, ".ADR");
    char name[sizeof grfkname];
    for (int i = 0; i <= anz_index; ++i) {
      std::memcpy(name, grfkname, sizeof name);
      if (i > 0) set_dat_ext(name, sizeof name, index_v[i - 1].ext);
      const std::string& b = i == 0 ? g_quelle.adr : g_quelle.schluessel[i - 1];
      if (plat_mem_file(name, b.data(), static_cast<unsigned long>(b.size())) != 0)
        fehler(std::string(adr_datei) + ": nicht genug Speicher f\xC3\xBCr die Adressen");
    }
    std::memcpy(kopf, g_quelle.adr.data(), sizeof kopf);
  } else {
    kopf_lesen(adr_datei, kopf);
  }
  dat_v_nummer = get16(kopf);
  act_gr_eintrnr = get16(kopf + 799);
  d_gr_eintrnr = get16(kopf + 801);
  std::memcpy(datname, grfkname, sizeof datname);
  dbank_flag = 1;
  nameflag = 1;
  eintr_nr = 1;
}

int schluss_status() { return g_quelle.ausgelassen > 0 ? 1 : 0; }

// A driver given by name is used or reported, never replaced. Without one, the driver named in
// DRUCK.CNF in the current directory is tried, then the supplied NADEL24.PRN.
std::string treiber_finden(std::string treiber) {
  std::error_code ec;
  if (treiber.empty()) {
    if (FILE* f = std::fopen("DRUCK.CNF", "rb")) {
      // One byte more than is read, so the name is terminated even when the file fills it
      // completely.
      char name[trb_file_lgth + 1] = {};
      const size_t n = std::fread(name, 1, trb_file_lgth, f);
      std::fclose(f);
      name[n] = 0;
      std::string s(name);
      while (!s.empty() && (s.back() == ' ' || s.back() == 0)) s.pop_back();
      // A name whose .PRN file is missing is passed over without a message, and the supplied
      // driver is used.
      if (!s.empty() && fs::exists(s + ".PRN", ec)) treiber = s + ".PRN";
    }
    if (treiber.empty()) {
      const std::string d = daten_verz();
      if (d.empty()) fehler("der mitgelieferte 24-Nadel-Treiber NADEL24.PRN fehlt");
      treiber = d + "/NADEL24.PRN";
    }
  }
  // Opened rather than only looked up, so a file without read permission is reported here too.
  if (FILE* f = std::fopen(treiber.c_str(), "rb"))
    std::fclose(f);
  else
    fehler(treiber + " kann nicht gelesen werden");
  return treiber;
}

// Maps the host directory to drive d: 'C' and /data/kunden.adr add "C=/data" to laufwerke and
// return "C:\kunden.adr". Entries are joined by ';'. A letter already in the list is not noticed,
// so the caller has to use a new one each time.
std::string dos_pfad(char d, const fs::path& host, std::string& laufwerke) {
  const fs::path abs = fs::absolute(host);
  if (!laufwerke.empty()) laufwerke += ';';
  laufwerke += std::string(1, d) + "=" + abs.parent_path().string();
  return std::string(1, d) + ":\\" + abs.filename().string();
}

// The drive list is handed on through the environment, so each dos_pfad call has to come before
// this one. The variables are set before the layers start.
void schichten_einrichten(const std::string& laufwerke) {
  ::setenv("KORVANT_DISPLAY", "headless", 1);
  ::setenv("KORVANT_CLOCK", "virtual", 1);
  ::setenv("KORVANT_DRIVES", laufwerke.c_str(), 1);
  plat_clock_init();
  plat_gfx_init();
  plat_dos_init();
  // The buffers the programs reserve at start-up that the jobs use: the entry list
  // (entry numbers 1..10000 as indices) and the marks.
  static uint16_t eintraege[gr_eintrnr + 1];
  // Static like the entry list, because the global pointers set below keep pointing here after the
  // return.
  static uint8_t marken[d_mark_bytes];
  std::memset(marken, ' ', sizeof marken);
  s_eintrnr_v = eintraege;
  d_mark_v = marken;
}

// Loads through the DOS path, which needs the drives of schichten_einrichten, but names the host
// path in the error, as the user knows it.
void treiber_laden(const std::string& trb_dos, const std::string& treiber) {
  if (treiber_uebernehmen(trb_dos.c_str()) != 1) fehler(treiber + ": kein gültiger Druckertreiber");
}

// ---- The preview printer's paper ------------------------------------------------------------


namespace {
// Filled only with texts that were parsed successfully. They stay empty when nothing was given,
// and ziel_oeffnen then leaves the environment as it is.
std::string g_papier_text, g_versatz_text;  // as given, for the printer port
}  // namespace

bool papier_art(std::string_view text, PrnPaper& papier) {
  const std::string t(text);
  if (!prn_paper_kind(t.c_str(), &papier.kind)) return false;
  g_papier_text = t;
  return true;
}

std::string versatz_setzen(PrnPaper& papier, std::string_view wert) {
  const std::string t(wert);
  if (!prn_paper_offset(t.c_str(), &papier.offset_x, &papier.offset_y))
    return "--versatz erwartet X,Y in mm, z. B. 1.5,-2 (höchstens 50 mm)";
  g_versatz_text = t;
  return "";
}

// Uses the same functions as the options, so these values reach the printer port too. Whichever is
// set last wins. An empty variable counts as not set.
void papier_aus_umgebung(PrnPaper& papier) {
  if (const char* p = std::getenv("KORVANT_PAPIER"); p && *p && !papier_art(p, papier))
    fehler(std::string("KORVANT_PAPIER=") + p + ": erwartet A4, Letter oder endlos");
  if (const char* v = std::getenv("KORVANT_VERSATZ"); v && *v && !versatz_setzen(papier, v).empty())
    fehler(std::string("KORVANT_VERSATZ=") + v + ": erwartet X,Y in mm");
}

// ---- The printer target ------------------------------------------------------------------


Ziel ziel_bestimmen(const std::string& ausgabe) {
  Ziel ziel;
  ziel.text = ausgabe;
  // A PDF file by its extension in any case ("x.pdf", "X.PDF").
  if (ausgabe.size() > 4 && ::strcasecmp(ausgabe.c_str() + ausgabe.size() - 4, ".pdf") == 0 &&
      ausgabe.find(':') == std::string::npos) {
    ziel.art = Ziel::pdf_datei;
    ziel.pfad = ausgabe;
  } else if (ausgabe.starts_with("file:") || ausgabe.starts_with("dev:")) {
    ziel.art = ausgabe[0] == 'f' ? Ziel::datei : Ziel::geraet;
    ziel.pfad = ausgabe.substr(ausgabe[0] == 'f' ? 5 : 4);
    if (ziel.pfad.empty()) fehler("--ausgabe: Pfad fehlt");
  } else if (!(ausgabe.starts_with("pdf:") || ausgabe.starts_with("cups:") || ausgabe.starts_with("lp:"))) {
    fehler("--ausgabe erwartet DATEI.pdf, file:, pdf:, cups:, lp: oder dev:");
  }
  return ziel;
}

namespace {

// The pages of a PDF target are drawn and written by a second thread while the
// first one builds and interprets the stream on: they go over in the order they end,
// at most kVorrat waiting, so the memory stays flat. The drawing is the same as in
// one thread (one writer, the pages in order).
class PdfFaden {
 public:
  // pdf must already be open, and from here until ende() it belongs to the thread alone.
  explicit PdfFaden(PrnPdfWriter& pdf) : pdf_(pdf), faden_([this] { lauf(); }) {}
  PdfFaden(const PdfFaden&) = delete;
  PdfFaden& operator=(const PdfFaden&) = delete;
  ~PdfFaden() { ende(); }

  // Takes the page (moved from) once there is room.
  void seite(PrnPage& page) {
    // Blocks while kVorrat pages wait, which slows the interpreter down to the speed of the
    // drawing. Not to be called after ende(), as nobody would empty the queue.
    std::unique_lock<std::mutex> lk(m_);
    frei_.wait(lk, [this] { return warten_.size() < kVorrat; });
    warten_.push_back(std::move(page));
    da_.notify_one();
  }
  // A page could not be written.
  bool fehler() const { return fehler_.load(std::memory_order_relaxed); }
  // Every page written; the thread ended.
  void ende() {
    {
      // Set under the lock, so the thread cannot miss the end between testing its condition and
      // going to sleep. A second call finds nothing to join, which lets ziel_schliessen, fehler()
      // and the destructor all call it.
      std::lock_guard<std::mutex> lk(m_);
      schluss_ = true;
    }
    da_.notify_one();
    if (faden_.joinable()) faden_.join();
  }

 private:
  static constexpr size_t kVorrat = 4;

  void lauf() {
    for (;;) {
      PrnPage page;
      {
        std::unique_lock<std::mutex> lk(m_);
        da_.wait(lk, [this] { return !warten_.empty() || schluss_; });
        // Ends only with an empty queue: pages still waiting when schluss_ is set are written
        // first.
        if (warten_.empty()) return;
        page = std::move(warten_.front());
        warten_.pop_front();
      }
      // Told before the drawing and outside the lock, so the first thread can put in the next page
      // meanwhile.
      frei_.notify_one();
      // After a failure the pages are still taken out but no longer drawn. If the thread stopped
      // instead, seite() would wait forever on a full queue.
      if (!fehler() && !pdf_.add_page(page)) fehler_.store(true, std::memory_order_relaxed);
    }
  }

  PrnPdfWriter& pdf_;
  std::mutex m_;
  // da_ reports a page or the end to the thread, frei_ reports room to seite().
  std::condition_variable da_, frei_;
  std::deque<PrnPage> warten_;
  bool schluss_ = false;
  std::atomic<bool> fehler_{false};
  std::thread faden_;  // last: starts when everything above is made
};

// The open target.
struct Offen {
  // The order matters: members are destroyed from the last to the first, so the interpreter goes
  // before the thread it feeds, and the thread before the writer it uses.
  PrnPdfWriter pdf;
  std::unique_ptr<PdfFaden> faden;          // PDF targets: draws the pages
  std::unique_ptr<PrnInterpreter> drucker;  // PDF targets
  // Counted when a page is handed to the thread, not when it is written.
  int seiten = 0;
  std::FILE* datei = nullptr;  // file: and dev:
  size_t bytes = 0;
  // Stays set once a block has failed, so ziel_schliessen sees it even if later blocks succeed.
  bool senke_fehler = false;
  void (*fortschritt)(const uint8_t* daten, size_t n) = nullptr;
};
// Null until ziel_oeffnen. The sink and the page callback find the open target through it.
Offen* g_offen = nullptr;

// Receives the finished printer stream block by block. What is set in Offen decides the way:
// interpreter, file, or else the printer port.
bool senke(void*, const uint8_t* d, size_t n) {
  Offen& o = *g_offen;
  o.bytes += n;
  bool ok = true;
  if (o.drucker) {
    o.drucker->feed(d, n);
    // The pages are drawn in the background, so a write error shows up only at a later block, or
    // in ziel_schliessen for the last pages.
    ok = !o.faden->fehler();
  } else if (o.datei != nullptr) {
    // file: and dev: take the bytes as the port would send them, in blocks instead of
    // one write a byte.
    ok = std::fwrite(d, 1, n, o.datei) == n;
  } else {
    for (size_t i = 0; i < n && ok; ++i) ok = (plat_printer_send(d[i]) & PST_IOERROR) == 0;
  }
  if (o.fortschritt != nullptr) o.fortschritt(d, n);
  if (!ok) o.senke_fehler = true;
  return ok;
}

void pdf_anhalten() {
  if (g_offen != nullptr && g_offen->faden) g_offen->faden->ende();
}

}  // namespace

void ziel_oeffnen(const Ziel& ziel, int drucker_typ, const PrnPaper& papier, void (*fortschritt)(const uint8_t* daten, size_t n)) {
  static Offen offen;
  g_offen = &offen;
  offen.fortschritt = ::isatty(2) == 1 ? fortschritt : nullptr;
  // Deliberate: an output that exists and is no ordinary file (a device, a FIFO,
  // /dev/stdout) is written where it stands, as dev: writes; only a file is written
  // beside its name and renamed, which would replace the device by a file.
  const bool vor_ort = plat_output_target(ziel.pfad.c_str(), &g_ziel) == 1;
  if (ziel.art == Ziel::datei || ziel.art == Ziel::geraet) {
    // A file appears only complete; a device is written as it stands.
    if (ziel.art == Ziel::datei && !vor_ort) g_tmp = g_ziel + ".tmp" + std::to_string(::getpid());
    offen.datei = std::fopen(g_tmp.empty() ? ziel.pfad.c_str() : g_tmp.c_str(), "wb");
    if (offen.datei == nullptr) {
      g_tmp.clear();
      fehler(ziel.pfad + " kann nicht angelegt werden");
    }
  } else if (ziel.art == Ziel::pdf_datei) {
    if (!vor_ort) g_tmp = g_ziel + ".tmp" + std::to_string(::getpid());
    if (!offen.pdf.open(g_tmp.empty() ? ziel.pfad.c_str() : g_tmp.c_str())) {
      g_tmp.clear();
      fehler(ziel.pfad + " kann nicht angelegt werden");
    }
    offen.faden = std::make_unique<PdfFaden>(offen.pdf);
    offen.drucker = std::make_unique<PrnInterpreter>(
        drucker_typ,
        [](PrnPage& page) {
          ++g_offen->seiten;
          g_offen->faden->seite(page);
        },
        papier);
  } else {
    ::setenv("KORVANT_PRINTER", ziel.text.c_str(), 1);
    if (!g_papier_text.empty()) ::setenv("KORVANT_PAPIER", g_papier_text.c_str(), 1);
    if (!g_versatz_text.empty()) ::setenv("KORVANT_VERSATZ", g_versatz_text.c_str(), 1);
    plat_printer_set_type(drucker_typ);
    plat_printer_init();
    plat_printer_set_title(titel.empty() ? programm : titel.c_str());
  }
  static uint8_t puffer[spool_pgraph * 16u];
  spool_ptr = spool_ptr1 = puffer;
  setze_druck_senke(senke, nullptr);
}

// Null for targets other than a PDF file, so callers have to test it.
PrnInterpreter* ziel_drucker() { return g_offen != nullptr ? g_offen->drucker.get() : nullptr; }

size_t ziel_bytes() { return g_offen != nullptr ? g_offen->bytes : 0; }

int ziel_schliessen(const Ziel& ziel) {
  Offen& o = *g_offen;
  if (o.fortschritt != nullptr) std::fprintf(stderr, "\n");
  setze_druck_senke(nullptr, nullptr);
  if (ziel.art == Ziel::port) {
    if (!o.senke_fehler) plat_printer_job_end();  // the job is complete: written now
    plat_printer_finish();  // a failed job's reason on stderr; a job that failed leaves no file
    // A job the target did not complete (a full disk under pdf:, lp failing or
    // missing) was reported there and is no success.
    if (o.senke_fehler || plat_printer_failed_jobs() > 0) fehler("Fehler beim Drucken: " + ziel.text);
    return 0;
  }
  if (ziel.art == Ziel::datei || ziel.art == Ziel::geraet) {
    const bool ok = !o.senke_fehler && std::fflush(o.datei) == 0 && !std::ferror(o.datei);
    if (std::fclose(o.datei) != 0 || !ok) fehler(ziel.pfad + " kann nicht geschrieben werden");
    if (ziel.art == Ziel::datei && !g_tmp.empty() && std::rename(g_tmp.c_str(), g_ziel.c_str()) != 0)
      fehler(ziel.pfad + " kann nicht geschrieben werden");
    g_tmp.clear();
    return 0;
  }
  o.drucker->finish();
  o.faden->ende();
  if (o.senke_fehler || !o.pdf.close() || o.faden->fehler()) fehler(ziel.pfad + " kann nicht geschrieben werden");
  if (!g_tmp.empty() && std::rename(g_tmp.c_str(), g_ziel.c_str()) != 0)
    fehler(ziel.pfad + " kann nicht geschrieben werden");
  g_tmp.clear();
  return o.seiten;
}

std::string ziel_meldung(const Ziel& ziel, int seiten) {
  if (ziel.art == Ziel::pdf_datei) return anzahl(seiten, "Seite", "Seiten") + ": " + ziel.pfad;
  const std::string bytes = anzahl(static_cast<long>(ziel_bytes()), "Byte", "Bytes");
  if (ziel.art == Ziel::port) {
    // The spooler's number of the job, as its queue shows it (BUERO-12).
    const int auftrag = plat_printer_last_job();
    const size_t doppelpunkt = ziel.text.find(':');
    if (auftrag > 0)
      return bytes + " an " + ziel.text + ", Druckauftrag " + ziel.text.substr(doppelpunkt + 1) + "-" +
             std::to_string(auftrag) + " angenommen";
    return bytes + " an " + ziel.text;
  }
  return bytes + ": " + ziel.pfad;
}

}  // namespace befehl
