// korvant-etiketten: prints labels for the addresses of an address file with a label
// file, through the same label print engine as QUB1 (selection, sort, rows, driver
// codes), without the window and without the spooler: the bytes go straight to a PDF
// of the preview printer or to a printer target.
//
//   korvant-etiketten [OPTIONEN] ADRESSDATEI ETIKETTDATEI
//
// Exit status 0 on success, 2 after any error (one line on stderr, no output file).
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "addresses/adr_file.h"
#include "addresses/index_files.h"
#include "addresses/search.h"
#include "labels/qub_direkt.h"
#include "labels/qub_disk.h"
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

namespace {

namespace fs = std::filesystem;

std::string g_tmp;  // temporary PDF to remove after an error

// A count with its noun in the singular or the plural: "1 Etikett", "2 Etiketten".
std::string anzahl(long n, const char* eins, const char* mehrere) {
  return std::to_string(n) + " " + (n == 1 ? eins : mehrere);
}

[[noreturn]] void fehler(const std::string& text) {
  if (!g_tmp.empty()) std::remove(g_tmp.c_str());
  std::fprintf(stderr, "korvant-etiketten: %s\n", text.c_str());
  std::exit(2);
}

// UTF-8 text to code page 437 (ASCII and the German letters); false for anything else.
bool nach_cp437(std::string_view s, std::string& aus) {
  aus.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      aus += static_cast<char>(c);
      continue;
    }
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

// The directory of the program's own data files: build/data next to build/bin, or
// share/korvant/data of the installation.
std::string daten_verz() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  for (const fs::path& p : {exe.parent_path().parent_path() / "data",
                            exe.parent_path().parent_path() / "share" / "korvant" / "data"})
    if (fs::exists(p / "NADEL24.PRN", ec)) return p.string();
  return "";
}

// A host file made reachable for the program's file layer: drive d mapped to its
// directory; returns the DOS path.
std::string dos_pfad(char d, const fs::path& host, std::string& laufwerke) {
  const fs::path abs = fs::absolute(host);
  if (!laufwerke.empty()) laufwerke += ';';
  laufwerke += std::string(1, d) + "=" + abs.parent_path().string();
  return std::string(1, d) + ":\\" + abs.filename().string();
}

struct Ziel {
  // A PDF of the preview printer, a file or device written directly, the printer port
  // (pdf:, cups:, lp: as QUB1 prints).
  enum Art { pdf_datei, datei, port } art = port;
  std::string text;
};

struct PdfSenke {
  PrnPdfWriter pdf;
  PrnInterpreter* drucker = nullptr;
  bool fehlerhaft = false;
};

bool pdf_senke(void* ctx, const uint8_t* d, size_t n) {
  auto* s = static_cast<PdfSenke*>(ctx);
  s->drucker->feed(d, n);
  return !s->fehlerhaft;
}

// file: and dev: take the bytes as the port would send them, in blocks instead of one
// write a byte.
bool datei_senke(void* ctx, const uint8_t* d, size_t n) {
  return std::fwrite(d, 1, n, static_cast<std::FILE*>(ctx)) == n;
}

bool port_senke(void*, const uint8_t* d, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const int st = plat_printer_send(d[i]);
    if ((st & PST_IOERROR) != 0) return false;
  }
  return true;
}

size_t g_bytes = 0;
struct Zaehler {
  druck_senke weiter;
  void* ctx;
};
// The progress line, only on a terminal.
bool g_terminal = false;
long g_gesamt = 0;
int32_t g_lfd_anfang = 0;
bool g_senke_fehler = false;

bool zaehl_senke(void* ctx, const uint8_t* d, size_t n) {
  auto* z = static_cast<Zaehler*>(ctx);
  g_bytes += n;
  if (g_terminal) std::fprintf(stderr, "\rEtiketten: %ld von %ld", static_cast<long>(lfd_nr - g_lfd_anfang), g_gesamt);
  if (!z->weiter(z->ctx, d, n)) {
    g_senke_fehler = true;
    return false;
  }
  return true;
}

// The command line as given, each value checked as far as it stands alone.
struct Einstellungen {
  std::string ausgabe = "pdf:Druckausgabe";  // --ausgabe: the printer target
  std::string treiber;                       // --treiber; empty: DRUCK.CNF's or the shipped one
  std::string auswahl = "A";                 // --auswahl as typed
  bool auswahl_gesetzt = false;              // --auswahl was given
  std::string sortierung = "keine";          // --sortierung as typed
  bool sort_gesetzt = false;                 // --sortierung was given
  std::string datum;                         // --datum JJJJ-MM-TT; empty: today
  long startreihe = 1;                       // --startreihe, first label row of the sheet
  long lfdnr = 1;                            // --lfd-nr, first <laufende Nummer>
  long kopien = 1;                           // --kopien of each address
  std::string nummern;                       // --nummern list; empty: the whole file
  std::string filter_modus = "eine";         // --filter-modus alle|eine
  std::vector<std::string> filter;           // --filter FELD=TEXT conditions
  PrnPaper papier;                           // --papier, --versatz: the preview printer's paper
  std::string papier_text, versatz_text;     // as given (for the printer port)
};

using Option = optionen::Option<Einstellungen>;

constexpr Option kOptionen[] = {
    {"--ausgabe", true,
     "  --ausgabe ZIEL       DATEI.pdf, file:PFAD, pdf:VERZ, cups:WARTESCHLANGE,\n"
     "                       lp:WARTESCHLANGE, dev:PFAD (Vorgabe: pdf:Druckausgabe)\n",
     optionen::text<Einstellungen, &Einstellungen::ausgabe>},
    {"--treiber", true,
     "  --treiber DATEI.PRN  Druckertreiber (Vorgabe: der in DRUCK.CNF genannte,\n"
     "                       sonst der mitgelieferte 24-Nadel-Treiber)\n",
     optionen::text<Einstellungen, &Einstellungen::treiber>},
    {"--auswahl", true,
     "  --auswahl A|B:x|C:d|D:text|E:text\n"
     "                       A alle Adressen, B Name beginnt mit dem Buchstaben x,\n"
     "                       C PLZ beginnt mit der Ziffer d, D PLZ enthält text\n"
     "                       nicht, E Wohnort enthält text nicht (Vorgabe: A)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.auswahl = w;
       e.auswahl_gesetzt = true;
       return "";
     }},
    {"--sortierung", true, "  --sortierung firma|name|plz|ort|keine  Reihenfolge (Vorgabe: keine)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.sortierung = w;
       e.sort_gesetzt = true;
       return "";
     }},
    {"--startreihe", true, "  --startreihe N       erste Etikettenreihe des Bogens, 1 bis 5 (Vorgabe: 1)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.startreihe = optionen::zahl(w, 1, 5);
       return e.startreihe < 0 ? "--startreihe erwartet eine Reihe von 1 bis 5" : "";
     }},
    {"--lfd-nr", true, "  --lfd-nr N           Anfangswert <laufende Nummer>, 0 bis 99999 (Vorgabe: 1)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.lfdnr = optionen::zahl(w, 0, 99999);
       return e.lfdnr < 0 ? "--lfd-nr erwartet eine Zahl von 0 bis 99999" : "";
     }},
    {"--datum", true, "  --datum JJJJ-MM-TT   Datum für <DATUM> (Vorgabe: heute)\n",
     optionen::text<Einstellungen, &Einstellungen::datum>},
    {"--filter", true,
     "  --filter FELD=TEXT   nur Adressen, deren FELD den TEXT enthält (mehrfach\n"
     "                       möglich; FELD wie in der Adressdatei: FIRMA, NAME, PLZ, ...)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.filter.emplace_back(w);
       return "";
     }},
    {"--filter-modus", true,
     "  --filter-modus alle|eine  alle Bedingungen oder nur eine muss erfüllt sein\n"
     "                       (Vorgabe: eine)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.filter_modus = w;
       return w != "alle" && w != "eine" ? "--filter-modus erwartet alle oder eine" : "";
     }},
    {"--nummern", true,
     "  --nummern LISTE      nur diese Eintragsnummern in dieser Reihenfolge,\n"
     "                       z. B. 1-20,35,40-\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.nummern = w;
       return w.empty() ? "--nummern erwartet eine Liste wie 1-20,35,40-" : "";
     }},
    {"--kopien", true, "  --kopien N           jede Adresse N-mal hintereinander (Vorgabe: 1)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.kopien = optionen::zahl(w, 1, gr_eintrnr);
       return e.kopien < 0 ? "--kopien erwartet eine Zahl von 1 bis 10000" : "";
     }},
    {"--papier", true,
     "  --papier A4|Letter|endlos  Papier der Druckvorschau (Vorgabe: KORVANT_PAPIER,\n"
     "                       sonst A4); endlos: jede Seite hält ganze Etikettenreihen\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.papier_text = w;
       return prn_paper_kind(e.papier_text.c_str(), &e.papier.kind) ? "" : "--papier erwartet A4, Letter oder endlos";
     }},
    {"--versatz", true,
     "  --versatz X,Y        verschiebt alles Gedruckte um X mm nach rechts und Y mm\n"
     "                       nach unten (Vorgabe: KORVANT_VERSATZ, sonst 0,0)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.versatz_text = w;
       return prn_paper_offset(e.versatz_text.c_str(), &e.papier.offset_x, &e.papier.offset_y)
                  ? ""
                  : "--versatz erwartet X,Y in mm, z. B. 1.5,-2 (höchstens 50 mm)";
     }},
};
static_assert(sizeof kOptionen / sizeof kOptionen[0] == 13);

[[noreturn]] void hilfe() {
  std::printf("%s%s%s",
              "Aufruf: korvant-etiketten [OPTIONEN] ADRESSDATEI ETIKETTDATEI\n"
              "  Druckt Etiketten mit den Adressen der ADRESSDATEI (.ADR) auf dem Etikett\n"
              "  der ETIKETTDATEI (.QUB), wie die Funktion \"drucken\" in QUB1.\n",
              optionen::hilfe_zeilen<Einstellungen>(kOptionen).c_str(),
              "  --auswahl, --filter und --nummern schließen einander aus; --sortierung geht\n"
              "  mit --auswahl A und mit --filter.\n"
              "  --help               diese Hilfe\n");
  std::exit(0);
}

// The settings and the two file names of the command line.
Einstellungen lies_aufruf(int argc, char** argv, const char* dateien[2]) {
  Einstellungen e;
  // The paper of the environment first; the options given override it.
  if (const char* p = std::getenv("KORVANT_PAPIER"); p && *p) {
    e.papier_text = p;
    if (!prn_paper_kind(p, &e.papier.kind)) fehler(std::string("KORVANT_PAPIER=") + p + ": erwartet A4, Letter oder endlos");
  }
  if (const char* v = std::getenv("KORVANT_VERSATZ"); v && *v) {
    e.versatz_text = v;
    if (!prn_paper_offset(v, &e.papier.offset_x, &e.papier.offset_y))
      fehler(std::string("KORVANT_VERSATZ=") + v + ": erwartet X,Y in mm");
  }
  const optionen::Befund b = optionen::lies_optionen<Einstellungen>(argc, argv, kOptionen, e, {.max_dateien = 2});
  if (b.art == optionen::Befund::hilfe) hilfe();
  if (b.art != optionen::Befund::gut) fehler(optionen::fehlertext(b));
  if (b.dateien.size() != 2) fehler("ADRESSDATEI und ETIKETTDATEI fehlen");
  dateien[0] = b.dateien[0];
  dateien[1] = b.dateien[1];
  return e;
}

// The selection of the drucken dialog: the key A to E and its text in code page 437.
struct Auswahl {
  char key = 'A';
  std::string text;
};

Auswahl auswahl_pruefen(const std::string& auswahl) {
  Auswahl a;
  char key = auswahl.empty() ? ' ' : auswahl[0];
  if (key >= 'a' && key <= 'e') key = static_cast<char>(key - 'a' + 'A');
  if (key < 'A' || key > 'E' || (key == 'A' && auswahl.size() != 1) || (key != 'A' && (auswahl.size() < 2 || auswahl[1] != ':')))
    fehler("--auswahl erwartet A, B:x, C:d, D:text oder E:text");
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

// The sort criterion of --sortierung: 0 firm, 1 name, 2 postcode, 3 town, 4 none.
int sortier_krit(const std::string& sortierung) {
  if (sortierung == "firma") return 0;
  if (sortierung == "name") return 1;
  if (sortierung == "plz") return 2;
  if (sortierung == "ort") return 3;
  if (sortierung != "keine") fehler("--sortierung erwartet firma, name, plz, ort oder keine");
  return 4;
}

// The filter's texts into its form, as typed there, and its mode.
void filter_setzen(const Einstellungen& e) {
  f_adr_str1.fill(0);
  for (auto& lg : anz_bschr_sp) lg = 0;
  for (const std::string& bed : e.filter) {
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
  if (!e.filter.empty()) {
    bool eine = false;
    for (int16_t lg : anz_bschr_sp) eine = eine || lg > 0;
    if (!eine) fehler("--filter: kein Text angegeben");
  }
  bed_flag = e.filter_modus == "alle" ? 1 : 0;
}

struct Datum {
  int jahr = 0, monat = 0, tag = 0;  // all 0: today
};

Datum datum_pruefen(const std::string& datum) {
  Datum d;
  if (datum.empty()) return d;
  if (datum.size() != 10 || datum[4] != '-' || datum[7] != '-' ||
      (d.jahr = int(optionen::zahl(datum.substr(0, 4), 1900, 2099))) < 0 ||
      (d.monat = int(optionen::zahl(datum.substr(5, 2), 1, 12))) < 0 ||
      (d.tag = int(optionen::zahl(datum.substr(8, 2), 1, 31))) < 0)
    fehler("--datum erwartet ein Datum JJJJ-MM-TT");
  static constexpr int tage[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool schalt = (d.jahr % 4 == 0 && d.jahr % 100 != 0) || d.jahr % 400 == 0;
  if (d.tag > tage[d.monat - 1] || (d.monat == 2 && d.tag == 29 && !schalt))
    fehler("--datum: den " + std::to_string(d.tag) + "." + std::to_string(d.monat) + "." + std::to_string(d.jahr) +
           " gibt es nicht");
  return d;
}

// What --ausgabe names; file: and dev: are told apart once the drives are set.
Ziel ziel_bestimmen(const std::string& ausgabe) {
  Ziel ziel;
  ziel.text = ausgabe;
  if (ausgabe.size() > 4 && ausgabe.compare(ausgabe.size() - 4, 4, ".pdf") == 0 && ausgabe.find(':') == std::string::npos)
    ziel.art = Ziel::pdf_datei;
  else if (!(ausgabe.starts_with("file:") || ausgabe.starts_with("pdf:") || ausgabe.starts_with("cups:") ||
             ausgabe.starts_with("lp:") || ausgabe.starts_with("dev:")))
    fehler("--ausgabe erwartet DATEI.pdf, file:, pdf:, cups:, lp: oder dev:");
  return ziel;
}

// The first adr_kopf_lgth bytes of the address file.
void kopf_lesen(const char* adr_datei, unsigned char (&kopf)[adr_kopf_lgth]) {
  FILE* f = std::fopen(adr_datei, "rb");
  if (f == nullptr) fehler(std::string(adr_datei) + " kann nicht gelesen werden");
  const size_t n = std::fread(kopf, 1, sizeof kopf, f);
  std::fclose(f);
  if (n < adr_kopf_lgth) fehler(std::string(adr_datei) + ": keine Adressdatei");
}

// The two files, checked here so that every refusal is one line.
void dateien_pruefen(const char* const dateien[2]) {
  std::error_code ec;
  for (int i = 0; i < 2; ++i) {
    FILE* f = std::fopen(dateien[i], "rb");
    if (f == nullptr) fehler(std::string(dateien[i]) + " kann nicht gelesen werden");
    std::fclose(f);
  }
  unsigned char kopf[adr_kopf_lgth];
  kopf_lesen(dateien[0], kopf);
  const int version = getu16(kopf);
  const int anzahl = get16(kopf + 799);
  const int maximum = get16(kopf + 801);
  if (version < min_v_nummer) fehler(std::string(dateien[0]) + ": falsche Versionsnummer");
  if (anzahl < 0 || anzahl > gr_eintrnr || anzahl > maximum) fehler(std::string(dateien[0]) + ": keine Adressdatei");
  const auto groesse = fs::file_size(dateien[0], ec);
  if (ec || groesse < static_cast<uintmax_t>(adr_kopf_lgth) + static_cast<uintmax_t>(anzahl) * adr_lgth)
    fehler(std::string(dateien[0]) + ": weniger Adressen in der Datei als angegeben");
}

// The driver file: --treiber, else the one DRUCK.CNF of the current directory names,
// else the shipped 24-pin driver.
std::string treiber_finden(std::string treiber) {
  std::error_code ec;
  if (treiber.empty()) {
    if (FILE* f = std::fopen("DRUCK.CNF", "rb")) {
      char name[trb_file_lgth + 1] = {};
      const size_t n = std::fread(name, 1, trb_file_lgth, f);
      std::fclose(f);
      name[n] = 0;
      std::string s(name);
      while (!s.empty() && (s.back() == ' ' || s.back() == 0)) s.pop_back();
      if (!s.empty() && fs::exists(s + ".PRN", ec)) treiber = s + ".PRN";
    }
    if (treiber.empty()) {
      const std::string d = daten_verz();
      if (d.empty()) fehler("der mitgelieferte 24-Nadel-Treiber NADEL24.PRN fehlt");
      treiber = d + "/NADEL24.PRN";
    }
  }
  if (FILE* f = std::fopen(treiber.c_str(), "rb"))
    std::fclose(f);
  else
    fehler(treiber + " kann nicht gelesen werden");
  return treiber;
}

// The program's layers without a window (headless screen, virtual clock, drives mapped
// to the directories of the files), the driver and the label loaded; returns the DOS
// path of the address file.
std::string umgebung_einrichten(const char* const dateien[2], const std::string& treiber, Ziel& ziel) {
  ::setenv("KORVANT_DISPLAY", "headless", 1);
  ::setenv("KORVANT_CLOCK", "virtual", 1);
  std::string laufwerke;
  const std::string adr_dos = dos_pfad('D', dateien[0], laufwerke);
  const std::string qub_dos = dos_pfad('E', dateien[1], laufwerke);
  const std::string trb_dos = dos_pfad('F', treiber, laufwerke);
  ::setenv("KORVANT_DRIVES", laufwerke.c_str(), 1);
  const std::string& ausgabe = ziel.text;
  if (ausgabe.starts_with("file:") || ausgabe.starts_with("dev:")) {
    ziel.art = Ziel::datei;
    if (ausgabe.size() == (ausgabe[0] == 'f' ? 5u : 4u)) fehler("--ausgabe: Pfad fehlt");
  }
  if (ziel.art == Ziel::port) ::setenv("KORVANT_PRINTER", ausgabe.c_str(), 1);
  plat_clock_init();
  plat_gfx_init();
  plat_dos_init();
  // The buffers QUB1 reserves at start-up that the jobs use: the entry list (entry
  // numbers 1..10000 as indices) and the marks.
  static uint16_t eintraege[gr_eintrnr + 1];
  static uint8_t marken[d_mark_bytes];
  std::memset(marken, ' ', sizeof marken);
  s_eintrnr_v = eintraege;
  d_mark_v = marken;

  if (lies_treiber_datei(trb_dos.c_str()) != 1) fehler(treiber + ": kein gültiger Druckertreiber");
  if (lies_qub_daten(qub_dos.c_str()) != 1) fehler(std::string(dateien[1]) + ": Etikettdatei kann nicht geladen werden");
  if (l_bschr_strzl() == -1) fehler("Keine Daten zum Drucken");
  return adr_dos;
}

// The address file as load_dbank leaves it.
void adressdatei_laden(const char* adr_datei, const std::string& adr_dos) {
  std::snprintf(grfkname, sizeof grfkname, "%s", adr_dos.c_str());
  for (char* p = grfkname; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  unsigned char kopf[adr_kopf_lgth];
  kopf_lesen(adr_datei, kopf);
  dat_v_nummer = get16(kopf);
  act_gr_eintrnr = get16(kopf + 799);
  d_gr_eintrnr = get16(kopf + 801);
  std::memcpy(datname, grfkname, sizeof datname);
  dbank_flag = 1;
  nameflag = 1;
  eintr_nr = 1;
}

// The dialog's settings: selection, sort (by name for B to E), first row, running
// number and date; returns the sort criterion in force.
int druck_einstellen(const Einstellungen& e, const Auswahl& a, int krit, const Datum& d, const char* adr_datei) {
  ausw_key = a.key;
  drck_sort_flag = 0;
  if (a.key == 'B' || a.key == 'C')
    adressdruck::code = static_cast<char>(a.key == 'B' ? std::toupper(static_cast<unsigned char>(a.text[0])) : a.text[0]);
  if (a.key == 'D') std::snprintf(plz_v, sizeof plz_v, "%s", a.text.c_str());
  if (a.key == 'E') std::snprintf(wohnort_v, sizeof wohnort_v, "%s", a.text.c_str());
  if (a.key != 'A') krit = 1;
  if (krit != 4) {
    ausw_nr1 = krit;
    if (sortiere_daten() == 0) fehler(std::string(adr_datei) + ": die Schlüsseldateien können nicht gelesen werden");
    drck_sort_flag = 1;
  }

  qub_bahn_nr = static_cast<int16_t>(e.startreihe);
  lfd_nr = static_cast<int32_t>(e.lfdnr);
  datum_in_v();
  if (!e.datum.empty()) {
    char t[40];
    std::snprintf(t, sizeof t, "%d.%d.%d", d.tag, d.monat, d.jahr);
    std::memset(datum_inp_v, ' ', datum_lgth);
    std::memcpy(datum_inp_v, t, std::min<size_t>(std::strlen(t), datum_lgth));
  }
  return krit;
}

// The entries of the job: QUB1's own jobs as they stand (the whole file with the
// selection, the filter in file order), a list (numbers, copies, the filter in the
// sorted order) through the list job, whose entries go into s_eintrnr_v. Returns
// whether it is a list job; g_gesamt is the count of labels.
bool job_eintraege(const Einstellungen& e, int krit) {
  std::vector<uint16_t> liste;
  bool listen_job = false;
  const int anzahl = act_gr_eintrnr;
  if (!e.nummern.empty()) {
    listen_job = true;
    std::string_view rest = e.nummern;
    while (!rest.empty()) {
      const size_t komma = rest.find(',');
      const std::string_view teil = rest.substr(0, komma);
      rest = komma == std::string_view::npos ? std::string_view() : rest.substr(komma + 1);
      const size_t strich = teil.find('-');
      long von = optionen::zahl(teil.substr(0, strich), 1, gr_eintrnr);
      long bis = strich == std::string_view::npos ? von
                 : strich + 1 == teil.size()       ? anzahl
                                                    : optionen::zahl(teil.substr(strich + 1), 1, gr_eintrnr);
      if (von < 0 || bis < 0 || bis < von) fehler("--nummern: ungültiger Bereich " + std::string(teil));
      if (bis > anzahl) fehler("--nummern: die Datei hat nur " + std::to_string(anzahl) + " Adressen");
      for (long n = von; n <= bis; ++n) {
        if (liste.size() > static_cast<size_t>(gr_eintrnr)) break;
        liste.push_back(static_cast<uint16_t>(n));
      }
    }
  } else if (e.kopien > 1 || (!e.filter.empty() && krit != 4)) {
    listen_job = true;
    for (int i = 1; i <= anzahl; ++i) {
      const int r = drck_sort_flag == 1 ? s_eintrnr_v[i] : i;
      adr_str1.fill(' ');
      (void)load_eintr(r);
      if (e.filter.empty() ? check_dsatz() == 1 : check_filter() == 1) liste.push_back(static_cast<uint16_t>(r));
    }
  }
  if (listen_job) {
    std::vector<uint16_t> mit_kopien;
    for (uint16_t n : liste)
      for (long k = 0; k < e.kopien && mit_kopien.size() <= static_cast<size_t>(gr_eintrnr); ++k) mit_kopien.push_back(n);
    if (mit_kopien.size() > static_cast<size_t>(gr_eintrnr)) fehler("mehr als 10000 Etiketten in einer Liste");
    for (size_t i = 0; i < mit_kopien.size(); ++i) s_eintrnr_v[i + 1] = mit_kopien[i];
    g_gesamt = static_cast<long>(mit_kopien.size());
  } else {
    g_gesamt = anzahl;
  }
  return listen_job;
}

// Prints the job to the target; a file or PDF appears only complete. The exit status.
int drucken(const Einstellungen& e, const Ziel& ziel, int krit) {
  const std::string& ausgabe = e.ausgabe;
  g_terminal = ::isatty(2) == 1;
  static uint8_t puffer[spool_pgraph * 16u];
  spool_ptr = spool_ptr1 = puffer;

  PdfSenke pdf;
  int seiten = 0;
  PrnInterpreter drucker(
      drucker_typ,
      [&](PrnPage& page) {
        ++seiten;
        if (!pdf.fehlerhaft && !pdf.pdf.add_page(page)) pdf.fehlerhaft = true;
      },
      e.papier);
  {
    // On continuous paper the pages hold whole label rows (the port is told the same
    // by the job's start).
    int64_t erste = 0, abstand = 0;
    etikett_reihen(&erste, &abstand);
    drucker.label_rows(erste, abstand);
  }
  Zaehler z{port_senke, nullptr};
  std::FILE* datei = nullptr;
  const bool geraet = ausgabe.starts_with("dev:");
  const std::string datei_pfad = ausgabe.substr(geraet ? 4 : 5);
  if (ziel.art == Ziel::datei) {
    // A file appears only complete; a device is written as it stands.
    if (!geraet) g_tmp = datei_pfad + ".tmp" + std::to_string(::getpid());
    datei = std::fopen(geraet ? datei_pfad.c_str() : g_tmp.c_str(), "wb");
    if (datei == nullptr) {
      g_tmp.clear();
      fehler(datei_pfad + " kann nicht angelegt werden");
    }
    z = Zaehler{datei_senke, datei};
  } else if (ziel.art == Ziel::pdf_datei) {
    g_tmp = ausgabe + ".tmp" + std::to_string(::getpid());
    if (!pdf.pdf.open(g_tmp.c_str())) {
      g_tmp.clear();
      fehler(ausgabe + " kann nicht angelegt werden");
    }
    pdf.drucker = &drucker;
    z = Zaehler{pdf_senke, &pdf};
  } else {
    if (!e.papier_text.empty()) ::setenv("KORVANT_PAPIER", e.papier_text.c_str(), 1);
    if (!e.versatz_text.empty()) ::setenv("KORVANT_VERSATZ", e.versatz_text.c_str(), 1);
    plat_printer_set_type(drucker_typ);
    plat_printer_init();
  }
  const int32_t lfd_anfang = lfd_nr;
  g_lfd_anfang = lfd_anfang;
  const bool listen_job = job_eintraege(e, krit);

  setze_druck_senke(zaehl_senke, &z);
  if (listen_job)
    write_spool3(static_cast<int>(g_gesamt));
  else if (!e.filter.empty())
    write_spool3(-1);
  else
    write_spool1();
  job_ende();
  if (g_terminal) std::fprintf(stderr, "\n");
  if (g_senke_fehler && ziel.art == Ziel::port) {
    plat_printer_finish();  // the failed job's reason on stderr; a job that failed leaves no file
    fehler("Fehler beim Drucken: " + ausgabe);
  }
  if (g_senke_fehler && ziel.art == Ziel::datei) fehler(datei_pfad + " kann nicht geschrieben werden");
  setze_druck_senke(nullptr, nullptr);
  const long etiketten = lfd_nr - lfd_anfang;

  if (ziel.art == Ziel::datei) {
    const bool ok = std::fflush(datei) == 0 && !std::ferror(datei);
    if (std::fclose(datei) != 0 || !ok) fehler(datei_pfad + " kann nicht geschrieben werden");
    if (!geraet && std::rename(g_tmp.c_str(), datei_pfad.c_str()) != 0) fehler(datei_pfad + " kann nicht geschrieben werden");
    g_tmp.clear();
    std::fprintf(stderr, "%s, %s: %s\n", anzahl(etiketten, "Etikett", "Etiketten").c_str(),
                 anzahl(long(g_bytes), "Byte", "Bytes").c_str(), datei_pfad.c_str());
  } else if (ziel.art == Ziel::pdf_datei) {
    drucker.finish();
    if (!pdf.pdf.close() || pdf.fehlerhaft) fehler(ausgabe + " kann nicht geschrieben werden");
    if (std::rename(g_tmp.c_str(), ausgabe.c_str()) != 0) fehler(ausgabe + " kann nicht geschrieben werden");
    g_tmp.clear();
    std::fprintf(stderr, "%s, %s: %s\n", anzahl(etiketten, "Etikett", "Etiketten").c_str(),
                 anzahl(seiten, "Seite", "Seiten").c_str(), ausgabe.c_str());
  } else {
    plat_printer_job_end();  // the job is complete: written now, reported below
    plat_printer_finish();
    // A job the target did not complete (a full disk under pdf:, lp failing or
    // missing) was reported above and is no success.
    if (plat_printer_failed_jobs() > 0) fehler("Fehler beim Drucken: " + ausgabe);
    std::fprintf(stderr, "%s, %s an %s\n", anzahl(etiketten, "Etikett", "Etiketten").c_str(),
                 anzahl(long(g_bytes), "Byte", "Bytes").c_str(), ausgabe.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* dateien[2] = {nullptr, nullptr};
  const Einstellungen e = lies_aufruf(argc, argv, dateien);

  // Everything the command line says is checked before anything is loaded.
  const Auswahl auswahl = auswahl_pruefen(e.auswahl);
  const int krit = sortier_krit(e.sortierung);
  if ((e.auswahl_gesetzt ? 1 : 0) + (e.filter.empty() ? 0 : 1) + (e.nummern.empty() ? 0 : 1) > 1)
    fehler("--auswahl, --filter und --nummern schließen einander aus");
  if (e.sort_gesetzt && !e.nummern.empty()) fehler("--sortierung geht nicht mit --nummern");
  filter_setzen(e);
  if (e.sort_gesetzt && auswahl.key != 'A') fehler("--sortierung geht nur mit --auswahl A (B bis E sortieren nach Name)");
  const Datum datum = datum_pruefen(e.datum);
  Ziel ziel = ziel_bestimmen(e.ausgabe);
  dateien_pruefen(dateien);
  const std::string treiber = treiber_finden(e.treiber);

  const std::string adr_dos = umgebung_einrichten(dateien, treiber, ziel);
  adressdatei_laden(dateien[0], adr_dos);
  const int krit_druck = druck_einstellen(e, auswahl, krit, datum, dateien[0]);
  return drucken(e, ziel, krit_druck);
}
