// korvant-adressen: address files in and out on the command line. CSV files (as
// spreadsheets and address programs write them) and vCard files are appended to an
// address file or make a new one, an address file goes out as CSV (exact, or for a
// spreadsheet) or as vCard, and its entries can be looked at as a table.
//
//   korvant-adressen import DATEI.csv|DATEI.vcf ZIEL.ADR [OPTIONEN]
//   korvant-adressen export QUELLE.ADR DATEI.csv|DATEI.vcf [OPTIONEN]
//   korvant-adressen zeigen QUELLE.ADR [OPTIONEN]
//   korvant-adressen dubletten ADRESSDATEI.ADR [OPTIONEN]
//
// Exit status 0 on success, 1 after an import that left values or rows out (each
// reported with its line), 2 after any error (one line on stderr; the address file
// and its four key files stay as they were: they are replaced together, and only
// once all five are complete).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "addresses/adr_file.h"
#include "addresses/adr_sperre.h"
#include "addresses/dubletten.h"
#include "import/csv_adressen.h"
#include "import/vcard_adressen.h"
#include "import/imp_zeichen.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "tools/optionen.h"

namespace {

namespace fs = std::filesystem;

// Passed to lies_ganz as its limit. A larger import file is refused by its length, before a buffer
// is allocated for it.
constexpr long max_csv_bytes = 256L * 1024 * 1024;  // larger files are no address list

// Ends the program through std::exit, which runs no destructors of local objects. A caller that
// has a save open must therefore abort it before calling this, as speichern and befehl_export do.
[[noreturn]] void fehler(const std::string& text) {
  std::fprintf(stderr, "korvant-adressen: %s\n", text.c_str());
  std::exit(2);
}

// The settings of the command line.
struct Einstellungen {
  // Pairs are kept as typed. They are only split at the commas here; matching them to fields and
  // columns is left to csv_import, which sees the head row.
  std::vector<std::string> spalten;  // --spalten: the FELD=SPALTE pairs, in order
  // Zero is not a separator but means "not chosen". The import hands it on unchanged, while
  // befehl_export turns it into ";".
  char trenn = 0;                    // --trennzeichen; 0: detected (import) or ";" (export)
  // Kept apart from kod because UTF-8 is both the default and a possible choice. The import passes
  // the flag on so that a typed utf-8 can be told from the default, and the export needs it to
  // refuse --kodierung beside --vcard.
  bool kod_gesetzt = false;          // --kodierung was given
  kodierung kod = kodierung::utf8;   // --kodierung
  bool neu = false;                  // --neu: make a new address file
  std::string nummern;               // --nummern list; empty: every entry
  // The entry list of zeigen depends on this flag and not on the text, as the option's setter
  // already refuses an empty list.
  bool nummern_gesetzt = false;      // --nummern was given
  std::string felder;                // --felder list or "alle"; empty: the label fields
  bool privat = false;               // --privat: the home address before the business one
  bool tabelle = false;              // --tabelle: the export for a spreadsheet
  bool trenn_gesetzt = false;        // --trennzeichen was given
  bool vcard = false;                // --vcard: the export as vCard 4.0
  std::string format;                // --format csv|vcard of the import; empty: by name and content
  int schwelle = dubl_schwelle_vorgabe;  // --schwelle: how sure a duplicate group must be
  std::string dubl_csv;              // --csv DATEI ("-": standard output); empty: the list
  // Despite the similar option name this has nothing to do with nummern above: there --nummern
  // takes a list as input for zeigen, here it is a plain switch that makes dubletten print such a
  // list.
  bool dubl_nummern = false;         // --nummern (dubletten): the entries to print
  bool entfernen = false;            // --entfernen
  bool ja = false;                   // --ja: every group confirmed
};

using Option = optionen::Option<Einstellungen>;

// Like every setter in the option tables, returns "" when the value is accepted and otherwise the
// text of the refusal. TAB can be typed as the word, as a real tab or as the two characters \t,
// since a real tab is awkward to enter in a shell.
std::string setze_trenn(Einstellungen& e, std::string_view w) {
  e.trenn_gesetzt = true;
  if (w == ";" || w == ",") e.trenn = w[0];
  else if (w == "TAB" || w == "tab" || w == "\t" || w == "\\t") e.trenn = '\t';
  else return "--trennzeichen erwartet ; , oder TAB";
  return "";
}

std::string setze_kod(Einstellungen& e, std::string_view w) {
  // kodierung_name also knows kodierung::roh, which is not offered on the command line, so it is
  // refused here like an unknown name. By then e.kod may already hold it, which does no harm
  // because a refusal ends the program.
  if (!kodierung_name(w, &e.kod) || e.kod == kodierung::roh) return "--kodierung erwartet utf-8, cp1252, cp850 oder cp437";
  e.kod_gesetzt = true;
  return "";
}

// Literals are broken after some hex escapes on purpose. An escape takes in every hex digit that
// follows, so "\xA4" directly before "ftlichen" would swallow the f; closing and reopening the
// quotes ends it. Before letters such as g or s no break is needed.
constexpr Option kImport[] = {
    {"--spalten", true,
     "  --spalten FELD=SPALTE,...  ordnet Spalten (Name aus der Kopfzeile oder Nummer\n"
     "                       ab 1) den Feldern zu; FELD= l\xC3\xA4sst ein Feld leer\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       // Splits at the commas: with "FIRMA=Company,PLZ=4" the first comma is at 13, giving
       // "FIRMA=Company", and the second round starts at 14 and takes "PLZ=4" to the end. The
       // pairs are appended, so a repeated --spalten adds to the earlier ones.
       size_t von = 0;
       for (;;) {
         const size_t komma = w.find(',', von);
         e.spalten.emplace_back(w.substr(von, komma == std::string_view::npos ? std::string_view::npos : komma - von));
         if (komma == std::string_view::npos) return "";
         von = komma + 1;
       }
     }},
    {"--trennzeichen", true, "  --trennzeichen ;|,|TAB  Trennzeichen (Vorgabe: erkannt)\n", setze_trenn},
    {"--kodierung", true,
     "  --kodierung utf-8|cp1252|cp850|cp437  Zeichensatz der CSV-Datei (Vorgabe:\n"
     "                       erkannt: UTF-8, sonst cp1252)\n",
     setze_kod},
    {"--neu", false, "  --neu                ZIEL.ADR neu anlegen (es darf sie noch nicht geben)\n",
     [](Einstellungen& e, std::string_view) -> std::string {
       e.neu = true;
       return "";
     }},
    {"--privat", false,
     "  --privat             die Privatadresse vor der gesch\xC3\xA4" "ftlichen nehmen (Vorgabe: die\n"
     "                       gesch\xC3\xA4" "ftliche, die private nur, wo jene leer ist)\n",
     [](Einstellungen& e, std::string_view) -> std::string {
       e.privat = true;
       return "";
     }},
    {"--format", true,
     "  --format csv|vcard   Art der Datei (Vorgabe: .vcf und Dateien, die mit BEGIN:VCARD\n"
     "                       beginnen, sind vCards, alle anderen CSV)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       // Stored before it is checked. This is harmless since any text but csv or vcard is refused
       // in the next line and the program ends.
       e.format = w;
       return w == "csv" || w == "vcard" ? "" : "--format erwartet csv oder vcard";
     }},
};
// The number has to be raised by hand with every option added to the table; the build stops
// otherwise. The same holds for the other tables below.
static_assert(sizeof kImport / sizeof kImport[0] == 6);

// Shares setze_kod and setze_trenn with the import. Which of these options exclude one another is
// not decided while they are read but in befehl_export, so their order on the command line does
// not matter.
constexpr Option kExport[] = {
    {"--kodierung", true, "  --kodierung utf-8|cp1252|cp850|cp437  Zeichensatz (Vorgabe: utf-8)\n", setze_kod},
    {"--trennzeichen", true, "  --trennzeichen ;|,|TAB  Trennzeichen (Vorgabe: ;)\n", setze_trenn},
    {"--tabelle", false,
     "  --tabelle            f\xC3\xBCr eine Tabellenkalkulation: UTF-8 mit BOM, ;, CRLF, und jeder\n"
     "                       Wert, der mit = + - @ Tab oder CR beginnt, bekommt ein ' davor,\n"
     "                       damit er Text bleibt und keine Formel wird\n",
     [](Einstellungen& e, std::string_view) -> std::string {
       e.tabelle = true;
       return "";
     }},
    {"--vcard", false,
     "  --vcard              als vCard 4.0 (UTF-8, CRLF, Zeilen nach 75 Bytes gefaltet), die\n"
     "                       import wieder zu denselben Eintr\xC3\xA4gen liest\n",
     [](Einstellungen& e, std::string_view) -> std::string {
       e.vcard = true;
       return "";
     }},
};
static_assert(sizeof kExport / sizeof kExport[0] == 4);

constexpr Option kZeigen[] = {
    {"--nummern", true, "  --nummern LISTE      nur diese Eintragsnummern, z. B. 1-20,35,40-\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       e.nummern = w;
       e.nummern_gesetzt = true;
       return w.empty() ? "--nummern erwartet eine Liste wie 1-20,35,40-" : "";
     }},
    {"--felder", true, "  --felder FELD,...|alle  Spalten (Vorgabe: FIRMA,NAME,VORNAME,STRASSE,PLZ,WOHNORT)\n",
     optionen::text<Einstellungen, &Einstellungen::felder>},
};
static_assert(sizeof kZeigen / sizeof kZeigen[0] == 2);

constexpr Option kDubletten[] = {
    {"--schwelle", true,
     "  --schwelle N         wie sicher eine Gruppe sein muss, 1 bis 100 (Vorgabe: 70)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       // Any character that is not a digit sets v to 1000, and as 1000 is above 100 every later
       // character keeps it there. "70" gives 7, then 70; "7x0" gives 7, 1000, 1000 and is
       // refused. The bound also stops long digit strings from overflowing: "1005" reaches 1005
       // and stays outside the range.
       long v = 0;
       for (char c : w) v = (c >= '0' && c <= '9' && v <= 100) ? v * 10 + (c - '0') : 1000;
       if (w.empty() || v < 1 || v > 100) return "--schwelle erwartet eine Zahl von 1 bis 100";
       e.schwelle = static_cast<int>(v);
       return "";
     }},
    {"--csv", true, "  --csv DATEI          die Gruppen als CSV f\xC3\xBCr eine Tabelle (\"-\": Standardausgabe)\n",
     [](Einstellungen& e, std::string_view w) -> std::string {
       // A lone "-" is accepted as a name here. befehl_dubletten tells it apart from a file and
       // sends the CSV to standard output.
       e.dubl_csv = w;
       return w.empty() ? "--csv erwartet einen Dateinamen" : "";
     }},
    {"--nummern", false,
     "  --nummern            die Eintragsnummern ohne die Dubletten (alle au\xC3\x9F" "er dem ersten\n"
     "                       Eintrag jeder Gruppe), f\xC3\xBCr --nummern von korvant-etiketten\n"
     "                       und korvant-briefe\n",
     [](Einstellungen& e, std::string_view) -> std::string {
       e.dubl_nummern = true;
       return "";
     }},
    {"--entfernen", false,
     "  --entfernen          l\xC3\xB6scht nach R\xC3\xBC" "ckfrage (J/N je Gruppe) alle Eintr\xC3\xA4ge einer\n"
     "                       Gruppe au\xC3\x9F" "er dem ersten; die Datei vorher bleibt als NAME.BAK\n",
     [](Einstellungen& e, std::string_view) -> std::string {
       // Only notes the wish. befehl_dubletten then takes the exclusive lock before it reads the
       // file, lists the groups and asks about each one.
       e.entfernen = true;
       return "";
     }},
    {"--ja", false, "  --ja                 mit --entfernen: jede Gruppe ohne R\xC3\xBC" "ckfrage\n",
     [](Einstellungen& e, std::string_view) -> std::string {
       e.ja = true;
       return "";
     }},
};
static_assert(sizeof kDubletten / sizeof kDubletten[0] == 5);

// The three commands: name, file arguments, the refusal when they are missing, options.
struct befehl_def {
  // Compared exactly, case included, with the first argument in lies_aufruf. The same text later
  // selects the function in main, so a new command needs a row here and a branch there.
  const char* name;
  // Both the most and the least: the option reader refuses more files, and lies_aufruf refuses
  // fewer with the text in fehlen. The commands can therefore index dateien without checking its
  // size.
  int dateien;
  const char* fehlen;
  std::span<const Option> optionen;
};
// The spans only point to the option tables above, which live as long as the program. hilfe()
// names these tables again one by one, so a new command has to be added there as well.
constexpr befehl_def befehle[] = {
    // command   files  missing                              options
    {"import", 2, "DATEI.csv und ZIEL.ADR fehlen", kImport},
    {"export", 2, "QUELLE.ADR und DATEI.csv fehlen", kExport},
    {"zeigen", 1, "QUELLE.ADR fehlt", kZeigen},
    {"dubletten", 1, "ADRESSDATEI.ADR fehlt", kDubletten},
};
static_assert(sizeof befehle / sizeof befehle[0] == 4);

// The help is one printf format with four %s places, filled in the order import, export, zeigen,
// dubletten; the arguments must keep that order. A percent sign added to this text would have to
// be doubled.
[[noreturn]] void hilfe() {
  std::printf(
      "Aufruf: korvant-adressen import DATEI.csv|DATEI.vcf ZIEL.ADR [OPTIONEN]\n"
      "        korvant-adressen export QUELLE.ADR DATEI.csv|DATEI.vcf [OPTIONEN]\n"
      "        korvant-adressen zeigen QUELLE.ADR [OPTIONEN]\n"
      "        korvant-adressen dubletten ADRESSDATEI.ADR [OPTIONEN]\n"
      "\n"
      "import  h\xC3\xA4ngt die Zeilen einer CSV-Datei oder die Karten einer vCard-Datei (2.1,\n"
      "        3.0, 4.0) an die Adressdatei ZIEL.ADR an (oder legt sie mit --neu an).\n"
      "        Die Exporte von Outlook, Google Kontakte, Thunderbird und\n"
      "        Tabellenkalkulationen werden ohne --spalten zugeordnet; wo es eine\n"
      "        gesch\xC3\xA4" "ftliche und eine private Adresse gibt, gilt die gesch\xC3\xA4" "ftliche.\n"
      "        Was nicht \xC3\xBC" "bernommen werden kann, wird mit der Zeile gemeldet (Status 1).\n"
      "        In einer CSV-Datei nennt die erste Zeile die Spalten: FIRMA, NAME, VORNAME,\n"
      "        STRASSE, PLZ, WOHNORT ... oder die \xC3\xBC" "blichen Namen wie Firma/Company,\n"
      "        Nachname/Last Name, Vorname/First Name, Stra\xC3\x9F" "e/Street, PLZ/Zip, Ort/City,\n"
      "        Telefon/Phone. Andere Spalten (E-Mail ...) werden genannt und nicht\n"
      "        \xC3\xBC" "bernommen. Zu lange Angaben werden auf die Feldbreite gek\xC3\xBCrzt und\n"
      "        gemeldet, Zeichen, die der Zeichensatz nicht kennt, durch die n\xC3\xA4" "chsten\n"
      "        ersetzt (\xC5\x91 -> \xC3\xB6, \xE2\x82\xAC -> EUR). Die Adressdatei und ihre vier Indexdateien\n"
      "        werden erst ersetzt, wenn alles fertig ist.\n"
      "%s\n"
      "export  schreibt alle Eintr\xC3\xA4ge mit ihren 19 Feldern unter den Feldnamen als\n"
      "        CSV (DATEI.csv \"-\": auf die Standardausgabe). Ohne --tabelle steht jeder\n"
      "        Wert genau so in der Datei wie in der Adressdatei (f\xC3\xBCr den Weg zur\xC3\xBC" "ck\n"
      "        mit import); eine Tabellenkalkulation nimmt dann Werte wie =SUMME(1) als\n"
      "        Formel: f\xC3\xBCr sie --tabelle.\n"
      "%s\n"
      "zeigen  zeigt die Eintr\xC3\xA4ge als Tabelle.\n"
      "%s\n"
      "dubletten  listet die Gruppen von Eintr\xC3\xA4gen, die wohl dieselbe Person oder Firma\n"
      "        sind (gleiche Aussprache des Namens, gleiche Stra\xC3\x9F" "e und PLZ ...), die\n"
      "        sichersten zuerst.\n"
      "%s\n"
      "  --help               diese Hilfe\n"
      "  --version            die Version\n"
      "Beispiel: korvant-adressen import kunden.csv KUNDEN.ADR --neu\n",
      optionen::hilfe_zeilen<Einstellungen>(kImport).c_str(), optionen::hilfe_zeilen<Einstellungen>(kExport).c_str(),
      optionen::hilfe_zeilen<Einstellungen>(kZeigen).c_str(), optionen::hilfe_zeilen<Einstellungen>(kDubletten).c_str());
  std::exit(0);
}

// The checked command line: befehl is one of the names in befehle, and dateien holds exactly the
// number of files this command asks for. The values in e are checked singly; how they go together
// is checked by the commands themselves.
struct aufruf {
  std::string befehl;
  std::vector<std::string> dateien;
  Einstellungen e;
};

aufruf lies_aufruf(int argc, char** argv) {
  aufruf a;
  // Help and version are answered before a command is looked for, so that --help works in its
  // place. After a command, --help reaches hilfe() through the option reader instead.
  if (argc >= 2) {
    const std::string_view b = argv[1];
    if (b == "-h" || b == "--help" || b == "--hilfe") hilfe();
    if (b == "--version") optionen::version_zeigen();
  }
  // Has to come before argv[1] is copied into a string: without arguments argv[1] is a null
  // pointer.
  if (argc < 2) fehler("Befehl fehlt: import, export, zeigen oder dubletten (--help zeigt die Hilfe)");
  a.befehl = argv[1];
  const befehl_def* def = nullptr;
  for (const befehl_def& d : befehle)
    if (a.befehl == d.name) def = &d;
  if (def == nullptr) fehler("unbekannter Befehl " + a.befehl + " (import, export, zeigen oder dubletten)");
  // The command's own arguments: the command stands where the option reader expects
  // the program's name.
  const optionen::Befund b =
      optionen::lies_optionen<Einstellungen>(argc - 1, argv + 1, def->optionen, a.e, {.max_dateien = def->dateien});
  if (b.art == optionen::Befund::hilfe) hilfe();
  // An option unknown to this command may belong to another one. Looking through all tables gives
  // the more helpful refusal: "export --neu" says that --neu does not go with export. Only when no
  // table has it does the general text further down apply.
  if (b.art == optionen::Befund::unbekannt) {
    for (const befehl_def& d : befehle)
      if (optionen::finde(d.optionen, b.name) != nullptr) fehler("Option " + b.name + " geht nicht mit " + a.befehl);
  }
  if (b.art == optionen::Befund::zu_viele) fehler("zu viele Dateien f\xC3\xBCr " + a.befehl);
  if (b.art != optionen::Befund::gut) fehler(optionen::fehlertext(b));
  if (static_cast<int>(b.dateien.size()) < def->dateien) fehler(def->fehlen);
  for (const char* d : b.dateien) a.dateien.emplace_back(d);
  return a;
}

// Turns the DOS error codes into the words shown after a file name. Codes without a text of their
// own, such as DOSERR_OTHER from a short read or DOSERR_DISK_FULL from a short write, come out as
// their number.
std::string dos_fehler(int e) {
  switch (e) {
    case DOSERR_NOT_FOUND: return "Datei nicht gefunden";
    case DOSERR_PATH: return "Pfad nicht gefunden";
    case DOSERR_TOO_MANY: return "zu viele offene Dateien";
    case DOSERR_ACCESS: return "Zugriff verweigert";
    case DOSERR_MEMORY: return "nicht genug Speicherplatz";
    default: return "DOS-Fehler " + std::to_string(e);
  }
}

// The files of one run are reached through the program's DOS layer: each directory
// named becomes a drive, so that the safe saves of the layer replace the files.
struct laufwerke {
  // Collects the drives as "D=/verz1;E=/verz2". All calls of pfad must come before start, which
  // hands the finished text to the DOS layer; a path made later would name a drive that is not in
  // it.
  std::string env;
  char naechstes = 'D';
  // The DOS path of a host file.
  std::string pfad(const std::string& host) {
    // Made absolute first, so that a bare file name also gets a directory to map.
    const fs::path abs = fs::absolute(host);
    // Each call uses up a letter, even when two files share a directory. D to Z gives room for 23
    // files; a run here needs two at most.
    if (naechstes > 'Z') fehler("zu viele Verzeichnisse");
    if (!env.empty()) env += ';';
    env += std::string(1, naechstes) + "=" + abs.parent_path().string();
    // The letter moves on only here, after the mapping above has used it. "/daten/kunden.csv" as
    // the first file adds "D=/daten" and returns "D:\kunden.csv"; the next file gets E.
    return std::string(1, naechstes++) + ":\\" + abs.filename().string();
  }
  void start() {
    ::setenv("KORVANT_DRIVES", env.c_str(), 1);
    // The environment variable is set before these two calls, since the layer has to find the
    // drives when it starts.
    plat_clock_init();
    plat_dos_init();
  }
};

// The name of an address file: ".ADR" added when it has no extension; another
// extension is refused, as QUB1 only lists ".ADR" files.
std::string adr_name(const std::string& n) {
  // "KUNDEN" becomes "KUNDEN.ADR", "kunden.adr" stays as typed and "KUNDEN.TXT" is refused.
  // Callers may thus rely on a name ending in four characters that spell .ADR in some case;
  // befehl_dubletten cuts them off to form the .BAK name.
  const fs::path p(n);
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (p.filename().empty()) fehler(n + ": kein Dateiname");
  if (ext.empty()) return n + ".ADR";
  if (ext != ".ADR") fehler(n + ": eine Adressdatei endet auf .ADR");
  return n;
}

// A whole file through the DOS layer; false when it cannot be opened.
bool lies_ganz(const std::string& dos, std::string* inhalt, long max, int* err) {
  // Sets *err only on failure: a DOS error code, or -1 when the file is longer than max. Callers
  // use the sign to tell "too large" from an error of the file layer, so -1 must not be passed to
  // dos_fehler.
  const int h = plat_file_open(dos.c_str(), DOS_READ);
  if (h < 0) {
    *err = plat_dos_error();
    return false;
  }
  const long l = plat_file_length(h);
  // The length is checked before the resize, so a huge file costs no memory. The handle is closed
  // on this path too.
  if (l < 0 || l > max) {
    (void)plat_file_close(h);
    *err = l < 0 ? plat_dos_error() : -1;
    return false;
  }
  inhalt->resize(static_cast<size_t>(l));
  // An empty file is a success with an empty text; the read is skipped for it.
  const long r = l == 0 ? 0 : plat_file_read(h, inhalt->data(), static_cast<unsigned long>(l));
  (void)plat_file_close(h);
  // Fewer bytes than the length promised count as a failure, so no caller works on a text with an
  // unread tail of zero bytes.
  if (r != l) {
    *err = r < 0 ? plat_dos_error() : DOSERR_OTHER;
    return false;
  }
  return true;
}

// An address file in memory: its header and its count records.
struct adr_bild {
  // Kept as raw bytes and written back as read apart from the count, so header fields this program
  // does not know survive an import or a removal.
  std::string kopf;     // adr_kopf_lgth bytes
  std::string saetze;   // count * adr_lgth bytes
  // Has to agree with the size of saetze and with the count stored in kopf at byte 799. Whoever
  // adds or drops records updates all three before calling speichern, which checks none of them.
  int anzahl = 0;
};

// Every command gets its address file here. Whatever does not look like one ends the program, so
// callers receive a count from 0 to gr_eintrnr and exactly that many records.
adr_bild lies_adr(const std::string& name, const std::string& dos) {
  // Read under the shared lock, so no entry is half written while it is read.
  const SperreHalter sperre(dos.c_str(), sperre_lesen);
  if (!sperre.ok()) fehler(sperre_text());
  std::string b;
  int err = 0;
  // The limit allows about twice the largest regular file, so some surplus at the end is accepted.
  // Beyond it lies_ganz reports -1, shown as "keine Adressdatei".
  if (!lies_ganz(dos, &b, adr_kopf_lgth + static_cast<long>(gr_eintrnr + 1) * adr_lgth * 2, &err))
    fehler(name + (err == DOSERR_NOT_FOUND ? " gibt es nicht" : ": " + (err < 0 ? std::string("keine Adressdatei") : dos_fehler(err))));
  // Must stand before the get16 calls, which read up to byte 800 of the header and would run past
  // the end of a shorter file.
  if (b.size() < static_cast<size_t>(adr_kopf_lgth)) fehler(name + ": keine Adressdatei");
  const auto* k = reinterpret_cast<const uint8_t*>(b.data());
  const int version = get16(k);
  const int anzahl = get16(k + 799);
  if (version < 120) fehler(name + ": falsche Versionsnummer " + std::to_string(version));
  if (anzahl < 0 || anzahl > gr_eintrnr) fehler(name + ": keine Adressdatei (Anzahl " + std::to_string(anzahl) + ")");
  // The size the count asks for. A shorter file is refused; bytes after the last counted record
  // are tolerated but not taken over, so they are gone once the file is written again.
  const size_t soll = static_cast<size_t>(adr_kopf_lgth) + static_cast<size_t>(anzahl) * adr_lgth;
  if (b.size() < soll) fehler(name + ": weniger Adressen in der Datei als angegeben");
  adr_bild a;
  a.kopf = b.substr(0, adr_kopf_lgth);
  a.saetze = b.substr(adr_kopf_lgth, soll - adr_kopf_lgth);
  a.anzahl = anzahl;
  return a;
}

// The header of a new address file, as QUB1 creates one: version 200, today's date,
// zero bytes, count 0, maximum 10000.
std::string neuer_kopf() {
  // Filled with zeros, which already makes the count at byte 799 zero. befehl_import puts the real
  // count there after appending its records.
  std::string k(adr_kopf_lgth, '\0');
  PlatDateTime dt{};
  plat_get_datetime(&dt);
  auto* p = reinterpret_cast<uint8_t*>(k.data());
  put16(p, act_v_nummer);
  put16(p + 2, dt.year);
  put16(p + 4, dt.month);
  put16(p + 6, dt.day);
  // The largest number of entries stands directly behind the two bytes of the count.
  put16(p + 801, gr_eintrnr);
  return k;
}

// Writes the address file and its four key files beside their targets and replaces
// all five together; nothing is replaced when any of them fails.
void speichern(const std::string& name, const std::string& dos, const adr_bild& a) {
  // All five contents are built in memory before a file is opened: index 0 is the address file, 1
  // to anz_index the key files. That is why index_v is addressed with i - 1 further down.
  std::string inhalt[1 + anz_index];
  inhalt[0] = a.kopf + a.saetze;
  for (int i = 0; i < anz_index; ++i) {
    std::string& s = inhalt[1 + i];
    // A key file is the keys in the order of the records, each index_v[i].groesse bytes wide. The
    // key of record n starts at n * groesse, with n counted from 0, so the keys are made anew
    // whenever a record is added or moves.
    s.resize(static_cast<size_t>(a.anzahl) * static_cast<size_t>(index_v[i].groesse));
    for (int n = 0; n < a.anzahl; ++n)
      index_schluessel(reinterpret_cast<const uint8_t*>(a.saetze.data()) + static_cast<size_t>(n) * adr_lgth, i,
                       reinterpret_cast<uint8_t*>(s.data()) + static_cast<size_t>(n) * static_cast<size_t>(index_v[i].groesse));
  }
  PlatSave s[1 + anz_index];
  int offen = 0;
  // Drops the saves opened so far and then ends the program. offen limits the loop to entries of s
  // that plat_save_open has filled.
  const auto abbruch = [&](const std::string& text) {
    for (int j = 0; j < offen; ++j) plat_save_abort(&s[j]);
    fehler(text);
  };
  for (int i = 0; i < 1 + anz_index; ++i) {
    char pfad[adr_namelgth * 4];
    std::snprintf(pfad, sizeof pfad, "%s", dos.c_str());
    // The key files share the address file's name and differ only in the extension. The path is
    // copied afresh in each round, so each extension replaces .ADR and not the one before.
    if (i > 0) set_dat_ext(pfad, sizeof pfad, index_v[i - 1].ext);
    if (plat_save_open(pfad, &s[i]) < 0)
      abbruch(name + " kann nicht geschrieben werden: " + dos_fehler(plat_dos_error()));
    // Counted as soon as the open has succeeded and before the write, so that a failed write also
    // aborts the file it was writing to.
    ++offen;
    const long n = static_cast<long>(inhalt[i].size());
    if (n > 0 && plat_file_write(s[i].handle, inhalt[i].data(), static_cast<unsigned long>(n)) != n)
      abbruch(name + " kann nicht geschrieben werden: " + dos_fehler(DOSERR_DISK_FULL));
  }
  // The first moment at which a target changes. Every file has been written in full by now, and
  // the set is handed over in one call to be replaced together.
  if (plat_save_commit_set(s, 1 + anz_index) != 0)
    fehler(name + " kann nicht geschrieben werden: " + dos_fehler(plat_dos_error()));
}

// Only 1 takes the singular, so a count of zero reads "0 Gruppen".
std::string mehrzahl(long n, const char* eins, const char* viele) {
  return std::to_string(n) + " " + (n == 1 ? eins : viele);
}

// Whether the file to import is a vCard file: as --format says, else by its name
// (.vcf) or its first line.
bool ist_vcard(const std::string& name, std::string_view daten, const std::string& format) {
  // --format wins over name and content: "--format csv" reads even a .vcf file as CSV. Without it
  // the content is looked at only when the extension is neither .vcf nor .vcard.
  if (!format.empty()) return format == "vcard";
  std::string ext = fs::path(name).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".vcf" || ext == ".vcard" || vcard_erkennen(daten);
}

// Reads and converts the whole source first, then locks the target, appends in memory and saves. A
// source that is refused therefore never touches the address file, and the lock is not held while
// a large CSV file is parsed.
int befehl_import(const aufruf& a) {
  const std::string csv = a.dateien[0];
  const std::string ziel = adr_name(a.dateien[1]);
  csv_vorgaben v;
  v.trenn = a.e.trenn;
  v.kod = a.e.kod;
  v.kod_gesetzt = a.e.kod_gesetzt;
  v.spalten = a.e.spalten;
  v.privat = a.e.privat;
  // Checked only for a new file. An existing one with a longer name can still be appended to.
  if (a.e.neu && !plat_name_fits_83(fs::path(ziel).filename().string().c_str()))
    fehler(fs::path(ziel).filename().string() + ": QUB1 zeigt nur Namen wie KUNDEN.ADR (8 Zeichen, Punkt, ADR)");

  laufwerke lw;
  const std::string csv_dos = lw.pfad(csv);
  const std::string ziel_dos = lw.pfad(ziel);
  lw.start();

  std::string daten;
  int err = 0;
  if (!lies_ganz(csv_dos, &daten, max_csv_bytes, &err))
    fehler(csv + (err == DOSERR_NOT_FOUND ? " gibt es nicht" : err < 0 ? ": zu gro\xC3\x9F f\xC3\xBCr eine Adressliste" : " kann nicht gelesen werden: " + dos_fehler(err)));
  csv_ergebnis e;
  std::string text;
  const bool vcard = ist_vcard(csv, daten, a.e.format);
  // Can only be decided now, as it may take the file's content to tell that it is a vCard file.
  // Both options describe CSV columns and would otherwise be ignored without a word.
  if (vcard && (!a.e.spalten.empty() || a.e.trenn_gesetzt))
    fehler(csv + ": --spalten und --trennzeichen gehen nicht mit einer vCard-Datei");
  if (!(vcard ? vcard_import(daten, v, &e, &text) : csv_import(daten, v, &e, &text))) fehler(csv + ": " + text);
  // The reports are printed before the refusal, since they may explain why no entry was left.
  // Nothing has been locked or written at this point.
  if (e.saetze.empty()) {
    for (const std::string& h : e.hinweise) std::fprintf(stderr, "%s\n", h.c_str());
    fehler(csv + (vcard ? ": keine Adressen in den Karten" : ": keine Adressen unter der Kopfzeile"));
  }

  // The whole import runs under the exclusive lock: the count is read and written
  // under it, so no other program's entries are lost.
  if (sperre_holen(ziel_dos.c_str(), sperre_schreiben) != 1) fehler(sperre_text());
  // Whether the target exists is asked only after the lock is held, so another program that
  // respects the lock cannot create it between the question and the save. For a new file
  // adr.anzahl stays 0.
  adr_bild adr;
  if (a.e.neu) {
    if (plat_file_exists(ziel_dos.c_str())) fehler(ziel + " gibt es schon (ohne --neu werden die Adressen angeh\xC3\xA4ngt)");
    adr.kopf = neuer_kopf();
  } else {
    if (!plat_file_exists(ziel_dos.c_str())) fehler(ziel + " gibt es nicht (--neu legt sie an)");
    adr = lies_adr(ziel, ziel_dos);
  }
  const long neu = static_cast<long>(e.saetze.size());
  // All or nothing: with a maximum of 10000, a file of 9990 entries takes 10 more, while 11 are
  // refused as a whole instead of filling it up.
  if (adr.anzahl + neu > gr_eintrnr)
    fehler(ziel + ": " + mehrzahl(adr.anzahl, "Adresse", "Adressen") + " und " + std::to_string(neu) +
           " neue sind mehr als " + std::to_string(gr_eintrnr) + "; nichts \xC3\xBC" "bernommen");
  // Each record has to be exactly adr_lgth bytes. One of another size would shift all those after
  // it, as records are found by their position alone.
  for (const adr_ch& s : e.saetze) adr.saetze.append(reinterpret_cast<const char*>(s.data()), s.size());
  // Taken before the count grows, for the closing message: 12 entries and 3 new ones give
  // "Einträge 13-15".
  const int erste = adr.anzahl + 1;
  adr.anzahl += static_cast<int>(neu);
  put16(reinterpret_cast<uint8_t*>(adr.kopf.data()) + 799, adr.anzahl);
  // The reports follow only after this call, so "übernommen" is not printed for an import that
  // could not be saved.
  speichern(ziel, ziel_dos, adr);

  for (const std::string& h : e.hinweise) std::fprintf(stderr, "%s\n", h.c_str());
  if (!e.nicht_uebernommen.empty()) {
    std::string l;
    for (const std::string& n : e.nicht_uebernommen) l += (l.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "nicht \xC3\xBC" "bernommen: %s\n", l.c_str());
  }
  std::string zusammen = mehrzahl(neu, "Adresse", "Adressen") + " \xC3\xBC" "bernommen in " + ziel + " (Eintr" +
                         (neu == 1 ? "ag " + std::to_string(erste) : "\xC3\xA4ge " + std::to_string(erste) + "-" + std::to_string(adr.anzahl)) +
                         ")";
  if (e.gekuerzt > 0) zusammen += ", " + mehrzahl(e.gekuerzt, "Feld", "Felder") + " gek\xC3\xBCrzt";
  if (e.geaendert > 0) zusammen += ", " + mehrzahl(e.geaendert, "Feld", "Felder") + " mit ersetzten Zeichen";
  if (e.leer > 0) zusammen += ", " + mehrzahl(e.leer, "leere Zeile", "leere Zeilen") + " ausgelassen";
  if (e.ausgelassen > 0) zusammen += ", " + mehrzahl(e.ausgelassen, "Zeile", "Zeilen") + " nicht vollst\xC3\xA4ndig \xC3\xBC" "bernommen";
  // Names the character set and separator from the result e and not from the options, so the user
  // sees what was used when they were detected.
  zusammen += std::string("; ") + kodierung_text(e.kod) +
              (vcard ? std::string(", vCard") : ", Trennzeichen " + (e.trenn == '\t' ? std::string("TAB") : std::string(1, e.trenn)));
  std::fprintf(stderr, "%s\n", zusammen.c_str());
  // Something of the file is not in the address file: the caller learns it from the
  // status, not only from the lines above.
  return e.ausgelassen > 0 ? 1 : 0;
}

// True when the host paths a and b name the same file: the same existing file, or
// the same name (in any case, as the DOS names are) in the same directory.
bool gleiche_datei(const fs::path& a, const fs::path& b) {
  std::error_code f;
  // Finds the same file behind different paths or links, but needs both to exist. When the target
  // is still to be made it yields false, and the comparison of name and directory below decides.
  if (fs::equivalent(a, b, f)) return true;
  const auto gross = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  const auto verz = [&f](const fs::path& p) {
    const fs::path v = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    // weakly_canonical resolves links and ".." as far as the directory exists and accepts a
    // missing rest, so "a/../KUNDEN.ADR" and "KUNDEN.ADR" come out in the same directory.
    return fs::weakly_canonical(fs::absolute(v, f), f);
  };
  return gross(a.filename().string()) == gross(b.filename().string()) && verz(a) == verz(b);
}

// Checks the target and the options before any file is opened, builds the whole export in memory
// and writes it in one piece. Messages go to stderr throughout, so that with "-" standard output
// carries nothing but the data.
int befehl_export(const aufruf& a) {
  const std::string quelle = a.dateien[0];
  const std::string csv = a.dateien[1];
  // Deliberate: the CSV file may not be the address file or one of its key files,
  // which the export would otherwise replace by text.
  if (csv != "-") {
    fs::path teil(quelle);
    bool gleich = gleiche_datei(csv, teil);
    // replace_extension changes teil itself. That works across the rounds because each one
    // replaces the extension left by the round before, and the address file's own name was
    // compared above the loop.
    for (int i = 0; i < anz_index && !gleich; ++i) gleich = gleiche_datei(csv, teil.replace_extension(index_v[i].ext));
    if (gleich) fehler(csv + ": geh\xC3\xB6rt zur Adressdatei " + quelle + "; bitte einen anderen Namen f\xC3\xBCr die CSV-Datei");
  }
  if (a.e.vcard && (a.e.tabelle || a.e.kod_gesetzt || a.e.trenn_gesetzt))
    fehler("--vcard schreibt immer UTF-8; --tabelle, --kodierung und --trennzeichen gehen nicht damit");
  // Options that only repeat what --tabelle does anyway, utf-8 and ";", are let through; those
  // that contradict it are refused.
  if (a.e.tabelle && ((a.e.kod_gesetzt && a.e.kod != kodierung::utf8) || (a.e.trenn_gesetzt && a.e.trenn != ';')))
    fehler("--tabelle schreibt immer UTF-8 mit BOM und das Trennzeichen ;");
  const kodierung kod = a.e.kod;
  const char trenn = a.e.trenn != 0 ? a.e.trenn : ';';
  laufwerke lw;
  const std::string quelle_dos = lw.pfad(quelle);
  const bool stdout_ziel = csv == "-";
  // Standard output gets no drive; otherwise "-" would be mapped as a file of that name.
  const std::string csv_dos = stdout_ziel ? std::string() : lw.pfad(csv);
  lw.start();
  const adr_bild adr = lies_adr(quelle, quelle_dos);
  std::string text;
  // Only an estimate of 200 bytes an entry to save reallocations; the text grows beyond it when
  // needed.
  text.reserve(static_cast<size_t>(adr.anzahl) * 200 + 256);
  if (a.e.tabelle) text = "\xEF\xBB\xBF";  // the byte-order mark tells a spreadsheet the file is UTF-8
  long geaendert = 0;
  if (a.e.vcard)
    vcard_export(reinterpret_cast<const uint8_t*>(adr.saetze.data()), static_cast<size_t>(adr.anzahl), &text);
  else
    geaendert = csv_export(reinterpret_cast<const uint8_t*>(adr.saetze.data()), static_cast<size_t>(adr.anzahl), trenn,
                           kod, &text, a.e.tabelle);
  // For a pipe or a redirected file an error may show only when the buffer is emptied, so the
  // flush is checked as well as the write.
  if (stdout_ziel) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
      fehler("die Standardausgabe kann nicht geschrieben werden");
  } else {
    PlatSave s;
    if (plat_save_open(csv_dos.c_str(), &s) < 0)
      fehler(csv + " kann nicht angelegt werden: " + dos_fehler(plat_dos_error()));
    if (plat_file_write(s.handle, text.data(), static_cast<unsigned long>(text.size())) != static_cast<long>(text.size())) {
      // Has to come before fehler, which does not return. The target is replaced only by the
      // commit below, so a short write leaves an existing file as it was.
      plat_save_abort(&s);
      fehler(csv + " kann nicht geschrieben werden: " + dos_fehler(DOSERR_DISK_FULL));
    }
    if (plat_save_commit(&s) != 0) fehler(csv + " kann nicht geschrieben werden: " + dos_fehler(plat_dos_error()));
  }
  if (geaendert > 0)
    std::fprintf(stderr, "%s mit Zeichen, die %s nicht kennt (ersetzt)\n", mehrzahl(geaendert, "Feld", "Felder").c_str(),
                 kodierung_text(kod));
  if (a.e.vcard)
    std::fprintf(stderr, "%s nach %s (vCard 4.0, UTF-8)\n", mehrzahl(adr.anzahl, "Adresse", "Adressen").c_str(),
                 stdout_ziel ? "der Standardausgabe" : csv.c_str());
  else
    std::fprintf(stderr, "%s nach %s (%s, Trennzeichen %s)\n", mehrzahl(adr.anzahl, "Adresse", "Adressen").c_str(),
                 stdout_ziel ? "der Standardausgabe" : csv.c_str(), kodierung_text(kod),
                 trenn == '\t' ? "TAB" : std::string(1, trenn).c_str());
  return 0;
}

// Returns -1 for anything that is not one to six digits. The length limit keeps the value below
// 1000000, so it cannot overflow, and the callers' test "von < 1" catches the -1 and the 0
// together.
long zahl(std::string_view s) {
  if (s.empty() || s.size() > 6) return -1;
  long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Code points of a UTF-8 text: its width in cells (every code page 437 character is
// one).
size_t breite(const std::string& s) {
  // Skips UTF-8 continuation bytes, whose top bits are 10: "Köln" has five bytes, the second of
  // the ö is not counted, and the width is 4. std::string::size would pad columns with umlauts too
  // little.
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Settles the columns, then the entry numbers, and only then builds the table, because the column
// widths need every cell. Unknown field names are refused before the address file is read; the
// numbers need its count and come after it.
int befehl_zeigen(const aufruf& a) {
  const std::string quelle = a.dateien[0];
  std::vector<int> felder;
  if (!a.e.felder.empty()) {
    const std::string& w = a.e.felder;
    if (w == "alle") {
      for (int f = 0; f < adr_anz_felder; ++f) felder.push_back(f);
    } else {
      size_t von = 0;
      for (;;) {
        const size_t komma = w.find(',', von);
        const std::string n = w.substr(von, komma == std::string::npos ? std::string::npos : komma - von);
        std::string n437;
        (void)nach_437(kodierung::utf8, reinterpret_cast<const uint8_t*>(n.data()), n.size(), &n437);
        // Takes the name in code page 437, hence the conversion before it. The order typed is the
        // order of the columns, and a field named twice gets two columns.
        const int f = csv_feld_nummer(n437);
        if (f < 0) fehler("--felder: unbekanntes Feld \"" + n + "\"");
        felder.push_back(f);
        if (komma == std::string::npos) break;
        von = komma + 1;
      }
    }
  } else {
    felder = {feld_firma, feld_name, feld_vorname, feld_strasse1, feld_plz1, feld_wohnort1};
  }
  laufwerke lw;
  const std::string dos = lw.pfad(quelle);
  lw.start();
  const adr_bild adr = lies_adr(quelle, dos);
  std::vector<int> nummern;
  if (a.e.nummern_gesetzt) {
    std::string_view rest = a.e.nummern;
    while (!rest.empty()) {
      const size_t komma = rest.find(',');
      // Takes one part and moves rest behind its comma. An empty part, as in "1,,3", gives von =
      // -1 below and is refused, whereas a comma at the very end leaves rest empty and ends the
      // loop.
      const std::string_view teil = rest.substr(0, komma);
      rest = komma == std::string_view::npos ? std::string_view() : rest.substr(komma + 1);
      const size_t strich = teil.find('-');
      const long von = zahl(teil.substr(0, strich));
      // Three forms: "35" makes bis equal to von, "40-" runs to the last entry, "1-20" reads both
      // ends. With 30 entries "40-" yields bis = 30 below von = 40 and is refused as an invalid
      // range. A broken second number gives -1 and fails the same test.
      const long bis = strich == std::string_view::npos ? von
                       : strich + 1 == teil.size()       ? adr.anzahl
                                                          : zahl(teil.substr(strich + 1));
      if (von < 1 || bis < von) fehler("--nummern: ung\xC3\xBCltiger Bereich " + std::string(teil));
      if (bis > adr.anzahl) fehler("--nummern: " + quelle + " hat nur " + mehrzahl(adr.anzahl, "Adresse", "Adressen"));
      // Numbers stay in the order typed and may repeat. The size test bounds the list when ranges
      // overlap: it stops at gr_eintrnr + 1 numbers, and what follows is dropped.
      for (long n = von; n <= bis && nummern.size() <= static_cast<size_t>(gr_eintrnr); ++n) nummern.push_back(static_cast<int>(n));
    }
  } else {
    for (int n = 1; n <= adr.anzahl; ++n) nummern.push_back(n);
  }
  // The cells: the head row, then one row an entry; each column as wide as its
  // widest cell.
  std::vector<std::vector<std::string>> zeilen;
  // The number column is always there and comes first, so cell i of a row belongs to felder[i -
  // 1]. The head row goes through the same width calculation as the entries.
  std::vector<std::string> kopf = {"NR."};
  for (int f : felder) kopf.emplace_back(adr_felder[f].label);
  zeilen.push_back(kopf);
  for (int n : nummern) {
    // Entry numbers count from 1, records in memory from 0.
    const auto* satz = reinterpret_cast<const uint8_t*>(adr.saetze.data()) + static_cast<size_t>(n - 1) * adr_lgth;
    std::vector<std::string> z = {std::to_string(n)};
    for (int f : felder) z.push_back(csv_anzeige(satz + adr_felder[f].offset, adr_felder[f].anzsp));
    zeilen.push_back(std::move(z));
  }
  std::vector<size_t> w(kopf.size(), 0);
  for (const auto& z : zeilen)
    for (size_t i = 0; i < z.size(); ++i) w[i] = std::max(w[i], breite(z[i]));
  std::string aus;
  for (const auto& z : zeilen) {
    std::string l;
    // Two spaces part the columns. The padding never goes negative, since w[i] is the largest
    // width of column i including this cell.
    for (size_t i = 0; i < z.size(); ++i) {
      if (i == 0) {
        l += std::string(w[0] - breite(z[0]), ' ') + z[0];  // numbers right-aligned
      } else {
        l += "  " + z[i] + std::string(w[i] - breite(z[i]), ' ');
      }
    }
    while (!l.empty() && l.back() == ' ') l.pop_back();
    aus += l + "\n";
  }
  if (std::fwrite(aus.data(), 1, aus.size(), stdout) != aus.size() || std::fflush(stdout) != 0)
    fehler("die Standardausgabe kann nicht geschrieben werden");
  return 0;
}

// The entry numbers 1..anzahl without those in weg, as --nummern takes them: "1-16,18-".
std::string nummern_ohne(int anzahl, const std::vector<int>& weg) {
  // Indexed by the entry number itself, so place 0 stays unused.
  std::vector<bool> raus(static_cast<size_t>(anzahl) + 2, false);
  for (int n : weg) raus[static_cast<size_t>(n)] = true;
  std::string aus;
  for (int n = 1; n <= anzahl;) {
    if (raus[static_cast<size_t>(n)]) {
      ++n;
      continue;
    }
    // Extends the run from n as long as the next entry is kept. With 20 entries and 17 left out,
    // the first run ends at 16 and gives "1-16"; n moves to 17, which is skipped, and the run from
    // 18 reaches the end.
    int bis = n;
    while (bis + 1 <= anzahl && !raus[static_cast<size_t>(bis + 1)]) ++bis;
    if (!aus.empty()) aus += ',';
    aus += std::to_string(n);
    // A run of more than one entry that reaches the end is written open, "18-" in place of
    // "18-20". A single last entry stays a plain number: 5 entries without 2 and 4 give "1,3,5".
    if (bis == anzahl && bis > n) aus += "-";
    else if (bis > n) aus += "-" + std::to_string(bis);
    n = bis + 1;
  }
  return aus;
}

// Finds the groups once and then serves one of three outputs. --nummern prints its list and
// returns before --csv and --entfernen are looked at; the CSV and the plain list go on to the
// removal when --entfernen is set.
int befehl_dubletten(const aufruf& a) {
  const std::string quelle = adr_name(a.dateien[0]);
  if (a.e.ja && !a.e.entfernen) fehler("--ja geht nur mit --entfernen");
  laufwerke lw;
  const std::string dos = lw.pfad(quelle);
  const bool csv_datei = !a.e.dubl_csv.empty() && a.e.dubl_csv != "-";
  const std::string csv_dos = csv_datei ? lw.pfad(a.e.dubl_csv) : std::string();
  lw.start();
  // Removing runs under the exclusive lock from the reading on: the entries compared
  // are the entries deleted, and no other program writes in between.
  if (a.e.entfernen && sperre_holen(dos.c_str(), sperre_schreiben) != 1) fehler(sperre_text());
  adr_bild adr = lies_adr(quelle, dos);
  const auto* saetze = reinterpret_cast<const uint8_t*>(adr.saetze.data());
  // Reads through a pointer into adr.saetze, as feld below does. Both are valid only while that
  // string is unchanged, so the removal builds the new records in a separate string and assigns it
  // after the last call.
  const auto satz = [saetze](int nr) { return saetze + static_cast<size_t>(nr - 1) * adr_lgth; };
  std::vector<dubl_eintrag> eintraege;
  eintraege.reserve(static_cast<size_t>(adr.anzahl));
  for (int n = 1; n <= adr.anzahl; ++n) eintraege.push_back(dubl_eintrag_aus(satz(n), n));
  const std::vector<dubl_gruppe> gruppen = dubl_suchen(eintraege, a.e.schwelle);
  const auto feld = [&](int nr, int f) { return csv_anzeige(satz(nr) + adr_felder[f].offset, adr_felder[f].anzsp); };
  long in_gruppen = 0;
  std::vector<int> weg;  // all but the first entry of every group
  for (const dubl_gruppe& g : gruppen) {
    in_gruppen += static_cast<long>(g.nummern.size());
    // Relies on each group having at least one entry. The first number is the one that stays, in
    // the list for --nummern as well as in the removal.
    weg.insert(weg.end(), g.nummern.begin() + 1, g.nummern.end());
  }
  const std::string summe = mehrzahl(static_cast<long>(gruppen.size()), "Gruppe", "Gruppen") + ", " +
                            mehrzahl(in_gruppen, "Eintrag", "Eintr\xC3\xA4ge");

  if (a.e.dubl_nummern) {
    // Standard output holds the list alone, ready to be passed to another command's --nummern; the
    // numbers left out and the totals go to stderr.
    std::printf("%s\n", nummern_ohne(adr.anzahl, weg).c_str());
    std::string w;
    for (int n : weg) w += (w.empty() ? "" : ",") + std::to_string(n);
    std::fprintf(stderr, "ohne die Dubletten %s (%s)\n", w.empty() ? "-" : w.c_str(), summe.c_str());
    return 0;
  }
  if (!a.e.dubl_csv.empty()) {
    // For a spreadsheet: UTF-8 with BOM, ";", CRLF, every value kept as text.
    std::string t = "\xEF\xBB\xBF";
    csv_zeile_schreiben({"Gruppe", "Sicherheit", "Grund", "Nr.", "Firma", "Name", "Vorname", "Stra\xC3\x9F" "e", "PLZ", "Ort"},
                        ';', &t);
    for (size_t k = 0; k < gruppen.size(); ++k) {
      for (int n : gruppen[k].nummern) {
        std::vector<std::string> z = {std::to_string(k + 1), std::to_string(gruppen[k].sicherheit), gruppen[k].grund,
                                      std::to_string(n)};
        for (int f : {feld_firma, feld_name, feld_vorname, feld_strasse1, feld_plz1, feld_wohnort1})
          z.push_back(csv_als_text(feld(n, f)));
        csv_zeile_schreiben(z, ';', &t);
      }
    }
    if (!csv_datei) {
      if (std::fwrite(t.data(), 1, t.size(), stdout) != t.size() || std::fflush(stdout) != 0)
        fehler("die Standardausgabe kann nicht geschrieben werden");
    } else {
      PlatSave sv;
      if (plat_save_open(csv_dos.c_str(), &sv) < 0) fehler(a.e.dubl_csv + " kann nicht angelegt werden: " + dos_fehler(plat_dos_error()));
      if (plat_file_write(sv.handle, t.data(), static_cast<unsigned long>(t.size())) != static_cast<long>(t.size())) {
        plat_save_abort(&sv);
        fehler(a.e.dubl_csv + " kann nicht geschrieben werden: " + dos_fehler(DOSERR_DISK_FULL));
      }
      if (plat_save_commit(&sv) != 0) fehler(a.e.dubl_csv + " kann nicht geschrieben werden: " + dos_fehler(plat_dos_error()));
    }
    std::fprintf(stderr, "%s\n", summe.c_str());
    if (!a.e.entfernen) return 0;
  } else {
    std::string t;
    for (size_t k = 0; k < gruppen.size(); ++k) {
      t += "Gruppe " + std::to_string(k + 1) + ", sicher zu " + std::to_string(gruppen[k].sicherheit) + " %: " + gruppen[k].grund + "\n";
      for (int n : gruppen[k].nummern) {
        // Puts together what there is: name, first name and firm give "Name, Vorname (Firma)", a
        // firm alone stands without brackets, and a missing name leaves no stray comma.
        std::string person = feld(n, feld_name);
        const std::string vorname = feld(n, feld_vorname), firma = feld(n, feld_firma);
        if (!vorname.empty()) person += (person.empty() ? "" : ", ") + vorname;
        if (!firma.empty()) person = person.empty() ? firma : person + " (" + firma + ")";
        char nr[16];
        std::snprintf(nr, sizeof nr, "%6d", n);
        t += std::string(nr) + "  " + person + "; " + feld(n, feld_strasse1) + "; " + feld(n, feld_plz1) + " " +
             feld(n, feld_wohnort1) + "\n";
      }
    }
    t += summe + "\n";
    if (std::fwrite(t.data(), 1, t.size(), stdout) != t.size() || std::fflush(stdout) != 0)
      fehler("die Standardausgabe kann nicht geschrieben werden");
    if (!a.e.entfernen) return 0;
  }

  // Removing: every group the user confirms keeps its first entry.
  std::vector<bool> raus(static_cast<size_t>(adr.anzahl) + 1, false);
  // Counts the numbers marked, and the new entry count is derived from it. The two agree only as
  // long as no entry stands in two groups.
  long entfernt = 0;
  for (size_t k = 0; k < gruppen.size(); ++k) {
    bool ja = a.e.ja;
    if (!ja) {
      std::fprintf(stdout, "Gruppe %zu: Eintr\xC3\xA4ge", k + 1);
      for (size_t i = 1; i < gruppen[k].nummern.size(); ++i) std::fprintf(stdout, " %d", gruppen[k].nummern[i]);
      std::fprintf(stdout, " l\xC3\xB6schen, %d behalten? (J/N) ", gruppen[k].nummern.front());
      std::fflush(stdout);
      char zeile[64];
      // Only an answer starting with j or J deletes. An empty line, any other letter and the end
      // of the input all keep the group, so a run without a terminal removes nothing unless --ja
      // is given.
      ja = std::fgets(zeile, sizeof zeile, stdin) != nullptr && (zeile[0] == 'j' || zeile[0] == 'J');
    }
    if (!ja) continue;
    for (size_t i = 1; i < gruppen[k].nummern.size(); ++i) {
      raus[static_cast<size_t>(gruppen[k].nummern[i])] = true;
      ++entfernt;
    }
  }
  // Returns before the backup is written, so a run in which every group was declined leaves an
  // earlier .BAK file alone.
  if (entfernt == 0) {
    std::fprintf(stderr, "nichts gel\xC3\xB6scht\n");
    return 0;
  }
  // The file as it was goes to NAME.BAK first; only then are the five files replaced
  // together, so the address file is always whole: before or after.
  std::string bak_dos = dos;
  // Replaces the last four characters, which adr_name has made sure are the extension:
  // "KUNDEN.ADR" becomes "KUNDEN.BAK". The DOS path is the one to write to, bak below the name for
  // the messages.
  bak_dos.replace(bak_dos.size() - 4, 4, ".BAK");
  const std::string bak = quelle.substr(0, quelle.size() - 4) + ".BAK";
  {
    // Put together from the header and records as read, so it must come before either is changed
    // further down. The key files are not backed up; they can be derived from the records.
    const std::string alt = adr.kopf + adr.saetze;
    PlatSave sv;
    if (plat_save_open(bak_dos.c_str(), &sv) < 0) fehler(bak + " kann nicht angelegt werden: " + dos_fehler(plat_dos_error()) + "; nichts gel\xC3\xB6scht");
    if (plat_file_write(sv.handle, alt.data(), static_cast<unsigned long>(alt.size())) != static_cast<long>(alt.size())) {
      plat_save_abort(&sv);
      fehler(bak + " kann nicht geschrieben werden: " + dos_fehler(DOSERR_DISK_FULL) + "; nichts gel\xC3\xB6scht");
    }
    // Any failure up to here ends the program with the address file untouched, which is why these
    // refusals can add that nothing was deleted.
    if (plat_save_commit(&sv) != 0) fehler(bak + " kann nicht geschrieben werden: " + dos_fehler(plat_dos_error()) + "; nichts gel\xC3\xB6scht");
  }
  // The records kept move up, so entries behind a deleted one get lower numbers: without 17, the
  // former 18 becomes 17. Lists of numbers noted before no longer fit afterwards.
  std::string neu;
  neu.reserve(adr.saetze.size());
  for (int n = 1; n <= adr.anzahl; ++n)
    if (!raus[static_cast<size_t>(n)]) neu.append(reinterpret_cast<const char*>(satz(n)), adr_lgth);
  adr.saetze = std::move(neu);
  adr.anzahl -= static_cast<int>(entfernt);
  // The count in the header has to follow the records, or lies_adr would refuse the file as
  // holding fewer addresses than stated. speichern then makes the keys anew for the new positions.
  put16(reinterpret_cast<uint8_t*>(adr.kopf.data()) + 799, adr.anzahl);
  speichern(quelle, dos, adr);
  std::fprintf(stderr, "%s gel\xC3\xB6scht, %s bleiben in %s; die Datei vorher: %s\n",
               mehrzahl(entfernt, "Eintrag", "Eintr\xC3\xA4ge").c_str(), std::to_string(adr.anzahl).c_str(), quelle.c_str(),
               bak.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const aufruf a = lies_aufruf(argc, argv);
  // Both settings of the lock module are made before a command runs, as each command takes its
  // locks on its own.
  sperre_programm = "korvant-adressen";
  sperre_warten_ms = 0;
  if (a.befehl == "import") return befehl_import(a);
  if (a.befehl == "export") return befehl_export(a);
  if (a.befehl == "dubletten") return befehl_dubletten(a);
  // No test is needed for zeigen: lies_aufruf has already refused every name that is not in the
  // table.
  return befehl_zeigen(a);
}
