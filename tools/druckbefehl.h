// What the printing commands (korvant-etiketten, korvant-briefe) share: the one-line
// refusal with status 2, the address choices of the command line (--auswahl,
// --sortierung, --filter, --filter-modus, --nummern) with their checks and their setting
// into the address layer, the address file's header check, the driver file, the
// program's layers without a window, and the printer target of --ausgabe (a PDF of the
// preview printer, file:, dev:, or the printer port for pdf:, cups:, lp:) with the byte
// sink of the print engine, a temporary name renamed when complete, and the counts of
// the last line.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/layout.h"
#include "tools/optionen.h"

class PrnInterpreter;

namespace befehl {

// ---- Refusals ----------------------------------------------------------------------------

// The program's name at the start of every refusal ("korvant-etiketten").
extern const char* programm;
// The title of a job handed to the system's print spooler ("korvant-etiketten –
// Etiketten DEMO.ADR"); empty: the program's name.
extern std::string titel;
// One line "PROGRAMM: text" on stderr, the unfinished output removed, status 2.
[[noreturn]] void fehler(const std::string& text);
// A count with its noun in the singular or the plural: "1 Etikett", "2 Etiketten".
std::string anzahl(long n, const char* eins, const char* mehrere);
// UTF-8 text to code page 437 (ASCII and the German letters); false for anything else.
bool nach_cp437(std::string_view s, std::string& aus);

// ---- Address choices -----------------------------------------------------------------------

// The address choices as given on the command line.
struct Adresswahl {
  std::string auswahl = "A";          // --auswahl as typed
  bool auswahl_gesetzt = false;       // --auswahl was given
  std::string sortierung = "keine";   // --sortierung as typed
  bool sort_gesetzt = false;          // --sortierung was given
  std::string nummern;                // --nummern list; empty: the whole file
  std::string filter_modus = "eine";  // --filter-modus alle|eine
  std::vector<std::string> filter;    // --filter FELD=TEXT conditions
  bool gross_klein_egal = false;      // --filter-gross-klein egal
  bool gross_klein_gesetzt = false;   // --filter-gross-klein was given
  std::string format;                 // --format adr|csv|vcard of the address source; empty: by its name
  bool privat = false;                // --privat: a contact's home address first
  bool benutzt() const { return auswahl_gesetzt || sort_gesetzt || !nummern.empty() || !filter.empty(); }
};

// The help lines of the options and their setting functions, for the option tables of
// programs whose settings E hold an Adresswahl named wahl.
inline constexpr const char* hilfe_auswahl =
    "  --auswahl A|B:x|C:d|D:text|E:text\n"
    "                       A alle Adressen, B Name beginnt mit dem Buchstaben x,\n"
    "                       C PLZ beginnt mit der Ziffer d, D PLZ enthält text\n"
    "                       nicht, E Wohnort enthält text nicht (Vorgabe: A)\n";
inline constexpr const char* hilfe_sortierung =
    "  --sortierung firma|name|plz|ort|keine  Reihenfolge (Vorgabe: keine)\n";
inline constexpr const char* hilfe_filter =
    "  --filter FELD=TEXT   nur Adressen, deren FELD den TEXT enthält (mehrfach\n"
    "                       möglich; FELD wie in der Adressdatei: FIRMA, NAME, PLZ, ...)\n";
inline constexpr const char* hilfe_filter_modus =
    "  --filter-modus alle|eine  alle Bedingungen oder nur eine muss erfüllt sein\n"
    "                       (Vorgabe: eine)\n";
inline constexpr const char* hilfe_gross_klein =
    "  --filter-gross-klein genau|egal  genau: Gro\xC3\x9F- und Kleinbuchstaben wie im Filter\n"
    "                       von QUB1 unterschieden (Vorgabe); egal: nicht unterschieden,\n"
    "                       auch bei Umlauten (k\xC3\xB6ln findet K\xC3\xB6ln)\n";
inline constexpr const char* hilfe_format =
    "  --format adr|csv|vcard  Art der Adressen (Vorgabe: nach der Endung; .csv und .vcf\n"
    "                       werden wie von korvant-adressen import gelesen, ohne eine\n"
    "                       Datei zu schreiben; \"-\": von der Standardeingabe)\n";
inline constexpr const char* hilfe_privat =
    "  --privat             bei Kontakten aus CSV oder vCard die Privatadresse zuerst\n";
inline constexpr const char* hilfe_nummern =
    "  --nummern LISTE      nur diese Eintragsnummern in dieser Reihenfolge,\n"
    "                       z. B. 1-20,35,40-\n";
std::string auswahl_setzen(Adresswahl& w, std::string_view wert);
std::string sortierung_setzen(Adresswahl& w, std::string_view wert);
std::string filter_setzen(Adresswahl& w, std::string_view wert);
std::string filter_modus_setzen(Adresswahl& w, std::string_view wert);
std::string nummern_setzen(Adresswahl& w, std::string_view wert);
std::string gross_klein_setzen(Adresswahl& w, std::string_view wert);
std::string format_setzen(Adresswahl& w, std::string_view wert);
std::string privat_setzen(Adresswahl& w, std::string_view wert);
template <class E, std::string (*F)(Adresswahl&, std::string_view)>
std::string wahl_option(E& e, std::string_view wert) {
  return F(e.wahl, wert);
}

// The selection of the drucken dialog: the key A to E and its text in code page 437.
struct Auswahl {
  char key = 'A';
  std::string text;
};
// The choices checked as far as they stand alone and together (--auswahl, --filter and
// --nummern exclude one another; --sortierung goes with A and the filter); the filter's
// texts go into the filter form. Returns the selection; *krit the sort criterion
// (0 firm, 1 name, 2 postcode, 3 town, 4 none).
Auswahl wahl_pruefen(const Adresswahl& w, int* krit);
// The dialog's selection and sort in the address layer (B to E sort by name): ausw_key,
// its text, drck_sort_flag and the sorted list. Returns the criterion in force.
int auswahl_einstellen(const Auswahl& a, int krit, const char* adr_datei);
// How many entries the job prints: those of the selection A to E or those that pass
// the filter (the whole loaded file walked once). With none, the job is not started:
// "Keine Adresse passt zur Auswahl" on stderr and status 1, no output written.
long passende_zaehlen(bool filter);
[[noreturn]] void keine_adresse();
// The entry numbers of --nummern in their order (a range "40-" runs to the last entry
// of the file of anzahl entries).
std::vector<uint16_t> nummern_liste(const std::string& nummern, int anzahl);

// ---- Files and layers ------------------------------------------------------------------

// The address source checked: an address file's header (readable, version, counts,
// length); a CSV or vCard file (by w.format, else by its name: .csv, .txt, .vcf; "-"
// standard input) read and mapped as korvant-adressen import does, with its reports
// on stderr, into an address file held in memory.
void adressdatei_pruefen(const char* adr_datei, const Adresswahl& w = {});
// The address file as load_dbank leaves it, at DOS path adr_dos; a source held in
// memory is given the program's file layer there (the file and its key files), so
// that the jobs read it as a file.
void adressdatei_laden(const char* adr_datei, const std::string& adr_dos);
// The exit status of a job that ran to its end: 1 when the address source left values
// out (reported), 0 otherwise.
int schluss_status();
// The driver file: the one given, else the one DRUCK.CNF of the current directory names,
// else the shipped 24-pin driver.
std::string treiber_finden(std::string treiber);
// A host file made reachable for the program's file layer: drive d mapped to its
// directory (appended to laufwerke); returns the DOS path.
std::string dos_pfad(char d, const std::filesystem::path& host, std::string& laufwerke);
// The program's layers without a window: headless screen, virtual clock, the drives of
// laufwerke, the DOS layer, the entry list and marks QUB1 and QUB2 reserve at start-up;
// the printer port set up for a port target.
void schichten_einrichten(const std::string& laufwerke);
// The driver file at DOS path trb_dos loaded (treiber: its host name for the refusal).
void treiber_laden(const std::string& trb_dos, const std::string& treiber);

// ---- The preview printer's paper ------------------------------------------------------------

inline constexpr const char* hilfe_versatz =
    "  --versatz X,Y        verschiebt alles Gedruckte um X mm nach rechts und Y mm\n"
    "                       nach unten (Vorgabe: KORVANT_VERSATZ, sonst 0,0)\n";
// "A4", "Letter", "endlos" (any case) into paper; false for anything else.
bool papier_art(std::string_view text, PrnPaper& papier);
// --versatz X,Y into paper; "" or the refusal.
std::string versatz_setzen(PrnPaper& papier, std::string_view wert);
// The paper of KORVANT_PAPIER and KORVANT_VERSATZ (refused when unreadable).
void papier_aus_umgebung(PrnPaper& papier);

// ---- The printer target ------------------------------------------------------------------

inline constexpr const char* hilfe_ausgabe =
    "  --ausgabe ZIEL       DATEI.pdf, file:PFAD, pdf:VERZ, cups:WARTESCHLANGE,\n"
    "                       lp:WARTESCHLANGE, dev:PFAD (Vorgabe: pdf:Druckausgabe)\n";
// What --ausgabe names.
struct Ziel {
  enum Art { pdf_datei, datei, geraet, port } art = port;
  std::string text;  // as given
  std::string pfad;  // the file or device of datei, geraet, pdf_datei
};
// Checked before anything is loaded.
Ziel ziel_bestimmen(const std::string& ausgabe);

// The job's target opened (a file under a temporary name; the port with the paper in
// the environment for pdf: and cups:), the print engine's byte sink set to it. On a
// terminal, fortschritt is called with every block.
void ziel_oeffnen(const Ziel& ziel, int drucker_typ, const PrnPaper& papier, void (*fortschritt)(const uint8_t* daten, size_t n) = nullptr);
// The preview printer of a PDF target (nullptr for the others), to tell it about the job.
PrnInterpreter* ziel_drucker();
// Bytes given to the target so far.
size_t ziel_bytes();
// The job complete: the sink removed, the file renamed into place, the port's job ended;
// every failure refused. Returns the pages of a PDF target (0 for the others).
int ziel_schliessen(const Ziel& ziel);
// The end of the last line: "SEITEN Seiten: ZIEL" for a PDF, "BYTES Bytes: DATEI" for a
// file, "BYTES Bytes an ZIEL" for the port, with ", Druckauftrag QUEUE-N angenommen"
// when the system's spooler took the job.
std::string ziel_meldung(const Ziel& ziel, int seiten);

// ---- The command line ------------------------------------------------------------------------

inline constexpr const char* hilfe_treiber =
    "  --treiber DATEI.PRN  Druckertreiber (Vorgabe: der in DRUCK.CNF genannte,\n"
    "                       sonst der mitgelieferte 24-Nadel-Treiber)\n";
// The last lines of the help: how the address choices go together, and --help.
inline constexpr const char* hilfe_schluss =
    "  --auswahl, --filter und --nummern schließen einander aus; --sortierung geht\n"
    "  mit --auswahl A und mit --filter.\n"
    "  --help               diese Hilfe\n"
    "  --version            die Version\n";

// The command line read through tabelle into e (settings E holding the preview printer's
// paper as papier): the paper of the environment first, the options given override it.
// --help prints aufruf, the options' help lines and hilfe_schluss and ends with status 0;
// a fault is refused. Returns the file arguments, at most max_dateien.
template <class E>
std::vector<const char*> aufruf_lesen(int argc, char** argv, std::span<const optionen::Option<E>> tabelle, E& e,
                                      int max_dateien, const char* aufruf) {
  papier_aus_umgebung(e.papier);
  const optionen::Befund b = optionen::lies_optionen<E>(argc, argv, tabelle, e, {.max_dateien = max_dateien});
  if (b.art == optionen::Befund::hilfe) {
    std::printf("%s%s%s", aufruf, optionen::hilfe_zeilen<E>(tabelle).c_str(), hilfe_schluss);
    std::exit(0);
  }
  if (b.art != optionen::Befund::gut) fehler(optionen::fehlertext(b));
  return b.dateien;
}

}  // namespace befehl
