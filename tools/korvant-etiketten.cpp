// korvant-etiketten: prints labels for the addresses of an address file with a label
// file, through the same label print engine as QUB1 (selection, sort, rows, driver
// codes), without the window and without the spooler: the bytes go straight to a PDF
// of the preview printer or to a printer target.
//
//   korvant-etiketten [OPTIONEN] ADRESSDATEI ETIKETTDATEI
//   korvant-etiketten --bogen NAME [OPTIONEN] ADRESSDATEI [ETIKETTDATEI]
//   korvant-etiketten --boegen [TEXT]
//
// --code ART:INHALT[@X,Y,B,H] (once or twice) puts codes on the label for the run.
// Exit status 0 on success, 1 when no address passes the selection (nothing printed),
// 2 after any error (one line on stderr, no output file).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "addresses/adr_file.h"
#include "addresses/search.h"
#include "labels/bogen.h"
#include "labels/etikett_code.h"
#include "labels/qub_direkt.h"
#include "labels/qub_disk.h"
#include "labels/qub_format.h"
#include "labels/qub_zusatz.h"
#include "platform/printer/interp.h"
#include "printing/adressdruck.h"
#include "printing/driver.h"
#include "printing/engine.h"
#include "screen/keysort.h"
#include "tools/druckbefehl.h"
#include "tools/optionen.h"

namespace {

using befehl::fehler;

// The progress line, only on a terminal.
long g_gesamt = 0;
int32_t g_lfd_anfang = 0;

void fortschritt(const uint8_t*, size_t) { std::fprintf(stderr, "\rEtiketten: %ld von %ld", static_cast<long>(lfd_nr - g_lfd_anfang), g_gesamt); }

// The command line as given, each value checked as far as it stands alone.
struct Einstellungen {
  std::string ausgabe = "pdf:Druckausgabe";  // --ausgabe: the printer target
  std::string treiber;                       // --treiber; empty: DRUCK.CNF's or the shipped one
  befehl::Adresswahl wahl;                   // --auswahl, --sortierung, --filter, --nummern
  std::string datum;                         // --datum JJJJ-MM-TT; empty: today
  long startreihe = 1;                       // --startreihe, first label row of the sheet
  long startposition = 0;                    // --startposition, first free label of the sheet; 0 none
  std::string bogen;                         // --bogen, the sheet of the library; empty: the label's
  bool papier_gegeben = false;               // --papier was given
  long lfdnr = 1;                            // --lfd-nr, first <laufende Nummer>
  long kopien = 1;                           // --kopien of each address
  std::vector<std::string> codes;            // --code ART:INHALT[@X,Y,B,H] (up to two) for this run
  PrnPaper papier;                           // --papier, --versatz: the preview printer's paper
};

using Option = optionen::Option<Einstellungen>;
using befehl::Adresswahl;
using befehl::wahl_option;

constexpr Option kOptionen[] = {
    {"--ausgabe", true, befehl::hilfe_ausgabe, optionen::text<Einstellungen, &Einstellungen::ausgabe>},
    {"--treiber", true, befehl::hilfe_treiber, optionen::text<Einstellungen, &Einstellungen::treiber>},
    {"--auswahl", true, befehl::hilfe_auswahl, wahl_option<Einstellungen, befehl::auswahl_setzen>},
    {"--sortierung", true, befehl::hilfe_sortierung, wahl_option<Einstellungen, befehl::sortierung_setzen>},
    {"--startreihe", true,
     "  --startreihe N       erste Etikettenreihe des Bogens, 1 bis 5, auf einem Bogen der\n"
     "                       Bibliothek bis zu seiner letzten Reihe (Vorgabe: 1)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.startreihe = optionen::zahl(w, 1, 99);
       return e.startreihe < 0 ? "--startreihe erwartet eine Reihe ab 1" : "";
     }},
    {"--startposition", true,
     "  --startposition N    erstes freies Etikett eines angebrochenen Bogens, von links\n"
     "                       oben gezählt; weitere Bögen beginnen oben\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.startposition = optionen::zahl(w, 1, 9999);
       return e.startposition < 0 ? "--startposition erwartet eine Zahl ab 1" : "";
     }},
    {"--bogen", true,
     "  --bogen NAME         druckt auf dem Etikettenbogen NAME der Bibliothek (Hersteller und\n"
     "                       Nummer, z. B. \"Zweckform 3475\"); ohne ETIKETTDATEI ein\n"
     "                       Adressetikett (FIRMA, ZUSATZ, VORNAME NAME, STRASSE, PLZ WOHNORT)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.bogen = std::string(w);
       return e.bogen.empty() ? "--bogen erwartet den Namen eines Bogens" : "";
     }},
    {"--code", true,
     "  --code ART:INHALT[@X,Y,B,H]  ein Code auf dem Etikett für diesen Lauf: ART QR,\n"
     "                       DATAMATRIX, CODE128 oder EAN13; INHALT mit Platzhaltern wie\n"
     "                       <KUNDEN-NR.> oder <VCARD> (die ganze Adresse); Platz und Größe\n"
     "                       in mm vom Etikett oben links (Vorgabe: am rechten Rand);\n"
     "                       zweimal für zwei Codes, anstelle der Codes des Etiketts\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.codes.emplace_back(w);
       if (e.codes.size() > 2) return "--code höchstens zweimal";
       return w.empty() ? "--code erwartet ART:INHALT" : "";
     }},
    {"--lfd-nr", true, "  --lfd-nr N           Anfangswert <laufende Nummer>, 0 bis 99999 (Vorgabe: 1)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.lfdnr = optionen::zahl(w, 0, 99999);
       return e.lfdnr < 0 ? "--lfd-nr erwartet eine Zahl von 0 bis 99999" : "";
     }},
    {"--datum", true, "  --datum JJJJ-MM-TT   Datum für <DATUM> (Vorgabe: heute)\n",
     optionen::text<Einstellungen, &Einstellungen::datum>},
    {"--filter", true, befehl::hilfe_filter, wahl_option<Einstellungen, befehl::filter_setzen>},
    {"--filter-modus", true, befehl::hilfe_filter_modus, wahl_option<Einstellungen, befehl::filter_modus_setzen>},
    {"--filter-gross-klein", true, befehl::hilfe_gross_klein, wahl_option<Einstellungen, befehl::gross_klein_setzen>},
    {"--format", true, befehl::hilfe_format, wahl_option<Einstellungen, befehl::format_setzen>},
    {"--privat", false, befehl::hilfe_privat, wahl_option<Einstellungen, befehl::privat_setzen>},
    {"--nummern", true, befehl::hilfe_nummern, wahl_option<Einstellungen, befehl::nummern_setzen>},
    {"--kopien", true, "  --kopien N           jede Adresse N-mal hintereinander (Vorgabe: 1)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.kopien = optionen::zahl(w, 1, gr_eintrnr);
       return e.kopien < 0 ? "--kopien erwartet eine Zahl von 1 bis 10000" : "";
     }},
    {"--papier", true,
     "  --papier A4|Letter|endlos  Papier der Druckvorschau (Vorgabe: KORVANT_PAPIER,\n"
     "                       sonst A4); endlos: jede Seite hält ganze Etikettenreihen\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.papier_gegeben = true;
       return befehl::papier_art(w, e.papier) ? "" : "--papier erwartet A4, Letter oder endlos";
     }},
    {"--versatz", true, befehl::hilfe_versatz,
     [](Einstellungen& e, std::string_view w) -> std::string { return befehl::versatz_setzen(e.papier, w); }},
};
static_assert(sizeof kOptionen / sizeof kOptionen[0] == 19);

// The first lines of the help.
constexpr const char* kAufruf =
    "Aufruf: korvant-etiketten [OPTIONEN] ADRESSDATEI ETIKETTDATEI\n"
    "  Druckt Etiketten mit den Adressen der ADRESSDATEI (.ADR, oder .csv und .vcf\n"
    "  wie ein Kontakte-Export, \"-\" f\xC3\xBCr die Standardeingabe) auf dem Etikett\n"
    "  der ETIKETTDATEI (.QUB), wie die Funktion \"drucken\" in QUB1. Status 1: keine\n"
    "  Adresse passt zur Auswahl, oder Werte der CSV- oder vCard-Datei wurden nicht\n"
    "  \xC3\xBC" "bernommen (gemeldet).\n"
    "       korvant-etiketten --boegen [TEXT]\n"
    "  Zeigt die Etikettenbögen der Bibliothek, die zu TEXT passen (Hersteller,\n"
    "  Nummer oder Größe, z. B. \"Zweckform\", \"3475\", \"70x36\").\n";

// The settings and the two file names of the command line.
Einstellungen lies_aufruf(int argc, char** argv, const char* dateien[2]) {
  Einstellungen e;
  const std::vector<const char*> d = befehl::aufruf_lesen<Einstellungen>(argc, argv, kOptionen, e, 2, kAufruf);
  if (d.empty() || (d.size() != 2 && e.bogen.empty())) fehler("ADRESSDATEI und ETIKETTDATEI fehlen");
  dateien[0] = d[0];
  dateien[1] = d.size() == 2 ? d[1] : nullptr;
  return e;
}

// The library with the user's sheets of the current directory; its warnings on stderr.
// alle: also the warnings about the template database (else only those about the
// user's own file).
void bibliothek_laden(std::string& laufwerke, bool alle) {
  const std::string eigene = befehl::dos_pfad('C', bogen_eigene_datei, laufwerke);
  befehl::schichten_einrichten(laufwerke);
  bogen_bibliothek_laden(eigene.c_str());
  for (const std::string& w : bogen_warnungen)
    if (alle || w.rfind(bogen_eigene_datei, 0) == 0) std::fprintf(stderr, "korvant-etiketten: Warnung: %s\n", w.c_str());
}

// --boegen [TEXT]: the matching sheets, one a line; status 0.
[[noreturn]] void boegen_zeigen(const char* text) {
  std::string laufwerke;
  bibliothek_laden(laufwerke, true);
  int n = 0;
  for (const bogen& b : bogen_bibliothek) {
    if (text != nullptr && !bogen_passt(b, text)) continue;
    std::string grund;
    std::printf("%s%s\n", bogen_zeile(b).c_str(), bogen_brauchbar(b, &grund) ? "" : ("; nicht verwendbar: " + grund).c_str());
    ++n;
  }
  if (n == 0) std::fprintf(stderr, "korvant-etiketten: kein Bogen passt zu \"%s\"\n", text != nullptr ? text : "");
  std::fflush(stdout);
  std::exit(0);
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

// The label file readable; its refusal is one line.
void etikett_pruefen(const char* datei) {
  FILE* f = std::fopen(datei, "rb");
  if (f == nullptr) fehler(std::string(datei) + " kann nicht gelesen werden");
  std::fclose(f);
}

// The program's layers without a window (drives mapped to the directories of the
// files), the driver and the label loaded; returns the DOS path of the address file.
std::string umgebung_einrichten(const char* const dateien[2], const std::string& treiber, const std::string& bogen_name) {
  std::string laufwerke;
  const std::string adr_dos = befehl::dos_pfad('D', dateien[0], laufwerke);
  const std::string qub_dos = dateien[1] != nullptr ? befehl::dos_pfad('E', dateien[1], laufwerke) : "";
  const std::string trb_dos = befehl::dos_pfad('F', treiber, laufwerke);
  if (!bogen_name.empty())
    bibliothek_laden(laufwerke, false);
  else
    befehl::schichten_einrichten(laufwerke);
  befehl::treiber_laden(trb_dos, treiber);
  const bogen* blatt = nullptr;
  if (!bogen_name.empty()) {
    blatt = bogen_finden(bogen_name);
    if (blatt == nullptr) fehler("Bogen \"" + bogen_name + "\" nicht in der Bibliothek (korvant-etiketten --boegen zeigt sie)");
  }
  std::string grund;
  if (dateien[1] != nullptr) {
    if (lies_qub_daten(qub_dos.c_str()) != 1) fehler(std::string(dateien[1]) + ": Etikettdatei kann nicht geladen werden");
    if (blatt != nullptr && !qub_auf_bogen(*blatt, &grund))
      fehler(std::string(dateien[1]) + " passt nicht auf " + bogen_name + ": " + grund);
  } else if (!write_qub_bogen(*blatt, &grund) || !qub_standard_etikett(&grund)) {
    fehler(bogen_name + ": " + grund);
  }
  if (l_bschr_strzl() == -1) fehler("Keine Daten zum Drucken");
  return adr_dos;
}

// Notes about codes left out, on stderr.
void code_hinweis(const char* text) { std::fprintf(stderr, "korvant-etiketten: %s\n", text); }

// The codes of --code replace the label's for this run; a label's code that cannot
// print on its label is refused before the job.
void code_einrichten(const std::vector<std::string>& args) {
  code_meldung = code_hinweis;
  double b = 0, h = 0;
  code_etikett_masse(&b, &h);
  std::string grund;
  if (!args.empty()) {
    qub_zusatz.code = qub_zusatz.code2 = etikett_code{};
    etikett_code* ziel[2] = {&qub_zusatz.code, &qub_zusatz.code2};
    for (size_t i = 0; i < args.size() && i < 2; ++i)
      if (!code_argument_lesen(args[i], b, h, ziel[i], &grund)) fehler("--code: " + grund);
    return;
  }
  for (const etikett_code* c : {&qub_zusatz.code, &qub_zusatz.code2})
    if (c->da && !code_pruefen(*c, b, h, &grund)) fehler("Code des Etiketts: " + grund);
}

// The dialog's settings: selection, sort (by name for B to E), first row, running
// number and date; returns the sort criterion in force.
int druck_einstellen(const Einstellungen& e, const befehl::Auswahl& a, int krit, const Datum& d, const char* adr_datei) {
  krit = befehl::auswahl_einstellen(a, krit, adr_datei);
  // Rows of a sheet of the library, five on the others (the dialog's boxes).
  const bogen* blatt = druck_bogen();
  const long reihen = blatt != nullptr ? std::max<long>(1, anz_senk_qub_bhn) : 5;
  if (e.startreihe > reihen)
    fehler("--startreihe erwartet eine Reihe von 1 bis " + std::to_string(reihen));
  qub_bahn_nr = static_cast<int16_t>(e.startreihe);
  if (e.startposition > 0) {
    const long spalten = std::max<int16_t>(1, anz_waag_qub_bhn);
    const long reihe = (e.startposition - 1) / spalten + 1;
    if (e.startreihe != 1) fehler("--startreihe und --startposition schließen einander aus");
    if (anz_senk_qub_bhn > 0 && reihe > std::min(reihen, static_cast<long>(anz_senk_qub_bhn)))
      fehler("--startposition erwartet ein Etikett von 1 bis " + std::to_string(spalten * std::min(reihen, static_cast<long>(anz_senk_qub_bhn))));
    if (anz_senk_qub_bhn == 0 && reihe > 5) fehler("--startposition erwartet ein Etikett der Reihen 1 bis 5");
    qub_bahn_nr = static_cast<int16_t>(reihe);
    qub_erste_spalte = static_cast<int16_t>((e.startposition - 1) % spalten + 1);
    qub_folge_bahn = 1;
  }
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
  const Adresswahl& w = e.wahl;
  if (!w.nummern.empty()) {
    listen_job = true;
    liste = befehl::nummern_liste(w.nummern, anzahl);
  } else if (e.kopien > 1 || (!w.filter.empty() && krit != 4)) {
    listen_job = true;
    for (int i = 1; i <= anzahl; ++i) {
      const int r = drck_sort_flag == 1 ? s_eintrnr_v[i] : i;
      adr_str1.fill(' ');
      (void)load_eintr(r);
      if (w.filter.empty() ? check_dsatz() == 1 : check_filter() == 1) liste.push_back(static_cast<uint16_t>(r));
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
int drucken(const Einstellungen& e, const befehl::Ziel& ziel, int krit) {
  // The job reads every entry and writes none: the address file stays open for it.
  (void)adr_lesen_anfang();
  const bool listen_job = job_eintraege(e, krit);
  // A selection or filter that leaves no address prints nothing and says so.
  const bool auswahl = ausw_key != 'A' || !e.wahl.filter.empty();
  if ((listen_job ? g_gesamt : auswahl ? befehl::passende_zaehlen(!e.wahl.filter.empty()) : act_gr_eintrnr) == 0)
    befehl::keine_adresse();
  // The preview's paper is the sheet's, unless --papier says otherwise.
  PrnPaper papier = e.papier;
  if (const bogen* blatt = druck_bogen(); blatt != nullptr && !e.papier_gegeben) {
    papier.sheet_w = prn_from_mm(blatt->papier_b);
    papier.sheet_h = prn_from_mm(blatt->papier_h);
  }
  befehl::ziel_oeffnen(ziel, drucker_typ, papier, fortschritt);
  if (PrnInterpreter* drucker = befehl::ziel_drucker()) {
    // On continuous paper the pages hold whole label rows (the port is told the same
    // by the job's start).
    int64_t erste = 0, abstand = 0;
    etikett_reihen(&erste, &abstand);
    drucker->label_rows(erste, abstand);
  }
  const int32_t lfd_anfang = lfd_nr;
  g_lfd_anfang = lfd_anfang;
  if (listen_job)
    write_spool3(static_cast<int>(g_gesamt));
  else if (!e.wahl.filter.empty())
    write_spool3(-1);
  else
    write_spool1();
  job_ende();
  adr_lesen_ende();
  const int seiten = befehl::ziel_schliessen(ziel);
  const long etiketten = lfd_nr - lfd_anfang;
  std::fprintf(stderr, "%s, %s\n", befehl::anzahl(etiketten, "Etikett", "Etiketten").c_str(),
               befehl::ziel_meldung(ziel, seiten).c_str());
  return befehl::schluss_status();
}

}  // namespace

int main(int argc, char** argv) {
  befehl::programm = "korvant-etiketten";
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--boegen") boegen_zeigen(i + 1 < argc ? argv[i + 1] : nullptr);
    if (a.rfind("--boegen=", 0) == 0) boegen_zeigen(argv[i] + 9);
  }
  const char* dateien[2] = {nullptr, nullptr};
  const Einstellungen e = lies_aufruf(argc, argv, dateien);

  // Everything the command line says is checked before anything is loaded.
  int krit = 4;
  const befehl::Auswahl auswahl = befehl::wahl_pruefen(e.wahl, &krit);
  const Datum datum = datum_pruefen(e.datum);
  const befehl::Ziel ziel = befehl::ziel_bestimmen(e.ausgabe);
  befehl::adressdatei_pruefen(dateien[0], e.wahl);
  if (dateien[1] != nullptr) etikett_pruefen(dateien[1]);
  const std::string treiber = befehl::treiber_finden(e.treiber);

  befehl::titel = std::string("korvant-etiketten – Etiketten ") + std::filesystem::path(dateien[0]).filename().string();
  const std::string adr_dos = umgebung_einrichten(dateien, treiber, e.bogen);
  code_einrichten(e.codes);
  befehl::adressdatei_laden(dateien[0], adr_dos);
  const int krit_druck = druck_einstellen(e, auswahl, krit, datum, dateien[0]);
  return drucken(e, ziel, krit_druck);
}
