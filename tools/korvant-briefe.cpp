// korvant-briefe: prints a form letter (.BRF) alone or merged with the addresses of an
// address file, through the same letter print engine as QUB2 (placeholders, attribute
// marks, page 1 and 2 per address or all first pages then all second pages), without
// the window and without the spooler: the bytes go straight to a PDF of the preview
// printer or to a printer target.
//
//   korvant-briefe [OPTIONEN] BRIEFDATEI.BRF [ADRESSDATEI.ADR]
//
// Exit status 0 on success, 1 when no address passes the selection (nothing printed),
// 2 after any error (one line on stderr, no output file).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "addresses/adr_file.h"
#include "addresses/search.h"
#include "letters/brief.h"
#include "letters/brief_druck.h"
#include "platform/printer/layout.h"
#include "printing/adressdruck.h"
#include "printing/driver.h"
#include "screen/keysort.h"
#include "tools/druckbefehl.h"
#include "tools/optionen.h"

namespace {

using befehl::fehler;

// The command line as given, each value checked as far as it stands alone.
struct Einstellungen {
  std::string ausgabe = "pdf:Druckausgabe";  // --ausgabe: the printer target
  std::string treiber;                       // --treiber; empty: DRUCK.CNF's or the shipped one
  befehl::Adresswahl wahl;                   // --auswahl, --sortierung, --filter, --nummern
  bool erst1dann2 = false;                   // --seiten erst1dann2: all first pages, then all second
  bool seiten_gesetzt = false;               // --seiten was given
  bool einzelblatt = false;                  // --papier einzelblatt, A4, Letter: the single-sheet length
  PrnPaper papier;                           // --papier, --versatz: the preview printer's paper
};

using Option = optionen::Option<Einstellungen>;
using befehl::wahl_option;

std::string seiten_setzen(Einstellungen& e, std::string_view w) {
  e.seiten_gesetzt = true;
  if (w == "1+2") {
    e.erst1dann2 = false;
  } else if (w == "erst1dann2") {
    e.erst1dann2 = true;
  } else {
    return "--seiten erwartet 1+2 oder erst1dann2";
  }
  return "";
}

// The paper of the print dialog (continuous paper or single sheets, the page length
// sent to the printer) together with the preview printer's paper: endlos is continuous
// paper for both, einzelblatt single sheets on the preview's sheet, A4 and Letter single
// sheets of that size.
std::string papier_setzen(Einstellungen& e, std::string_view w) {
  std::string t(w);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "einzelblatt") {
    e.einzelblatt = true;
    if (e.papier.kind == PrnPaperKind::endlos) (void)befehl::papier_art("A4", e.papier);
    return "";
  }
  if (!befehl::papier_art(w, e.papier)) return "--papier erwartet endlos, einzelblatt, A4 oder Letter";
  e.einzelblatt = e.papier.kind != PrnPaperKind::endlos;
  return "";
}

constexpr Option kOptionen[] = {
    {"--ausgabe", true, befehl::hilfe_ausgabe, optionen::text<Einstellungen, &Einstellungen::ausgabe>},
    {"--treiber", true, befehl::hilfe_treiber, optionen::text<Einstellungen, &Einstellungen::treiber>},
    {"--auswahl", true, befehl::hilfe_auswahl, wahl_option<Einstellungen, befehl::auswahl_setzen>},
    {"--sortierung", true, befehl::hilfe_sortierung, wahl_option<Einstellungen, befehl::sortierung_setzen>},
    {"--filter", true, befehl::hilfe_filter, wahl_option<Einstellungen, befehl::filter_setzen>},
    {"--filter-modus", true, befehl::hilfe_filter_modus, wahl_option<Einstellungen, befehl::filter_modus_setzen>},
    {"--filter-gross-klein", true, befehl::hilfe_gross_klein, wahl_option<Einstellungen, befehl::gross_klein_setzen>},
    {"--format", true, befehl::hilfe_format, wahl_option<Einstellungen, befehl::format_setzen>},
    {"--privat", false, befehl::hilfe_privat, wahl_option<Einstellungen, befehl::privat_setzen>},
    {"--nummern", true, befehl::hilfe_nummern, wahl_option<Einstellungen, befehl::nummern_setzen>},
    {"--seiten", true,
     "  --seiten 1+2|erst1dann2  1+2: Seite 1 und 2 je Adresse (Vorgabe), erst1dann2:\n"
     "                       erst alle ersten Seiten, dann alle zweiten Seiten\n",
     seiten_setzen},
    {"--papier", true,
     "  --papier endlos|einzelblatt|A4|Letter  Endlospapier (Vorgabe; Seitenlänge des\n"
     "                       Treibers für Endlospapier) oder Einzelblätter (Seitenlänge\n"
     "                       für Einzelblatt, in der Druckvorschau A4 oder Letter)\n",
     papier_setzen},
    {"--versatz", true, befehl::hilfe_versatz,
     [](Einstellungen& e, std::string_view w) -> std::string { return befehl::versatz_setzen(e.papier, w); }},
};
static_assert(sizeof kOptionen / sizeof kOptionen[0] == 13);

// The first lines of the help.
constexpr const char* kAufruf =
    "Aufruf: korvant-briefe [OPTIONEN] BRIEFDATEI.BRF [ADRESSDATEI.ADR]\n"
    "  Druckt den Serienbrief der BRIEFDATEI allein oder für die Adressen der\n"
    "  ADRESSDATEI (.ADR, oder .csv und .vcf wie ein Kontakte-Export, \"-\" für die\n"
    "  Standardeingabe), wie der Brief-Druck in QUB2. Status 1: keine Adresse passt\n"
    "  zur Auswahl, oder Werte der CSV- oder vCard-Datei wurden nicht übernommen.\n";

// The settings and the one or two file names of the command line.
Einstellungen lies_aufruf(int argc, char** argv, const char* dateien[2]) {
  Einstellungen e;
  const std::vector<const char*> d = befehl::aufruf_lesen<Einstellungen>(argc, argv, kOptionen, e, 2, kAufruf);
  if (d.empty()) fehler("BRIEFDATEI fehlt");
  dateien[0] = d[0];
  dateien[1] = d.size() > 1 ? d[1] : nullptr;
  return e;
}

// The letter file: readable, and named .BRF as QUB2 wants it.
void brief_pruefen(const char* datei) {
  FILE* f = std::fopen(datei, "rb");
  if (f == nullptr) fehler(std::string(datei) + " kann nicht gelesen werden");
  std::fclose(f);
  std::string name(datei);
  const size_t punkt = name.rfind('.');
  std::string ext = punkt == std::string::npos || name.find('/', punkt) != std::string::npos ? "" : name.substr(punkt);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ext != ".BRF") fehler(std::string(datei) + ": Falsches Dateiformat (kein .BRF)");
}

// The letter loaded into the letter buffers as QUB2 loads it; it must fit the letter
// whole and must not be empty.
void brief_laden(const char* datei, const std::string& brf_dos) {
  static uint8_t text[brf_bytes], marken[brf_bytes];
  brf_spplatz = text;
  feld_eintr_v = marken;
  int dos_fehler = 0;
  long verworfen = 0;
  if (brf_datei_laden(brf_dos.c_str(), &dos_fehler, &verworfen) != 1)
    fehler(std::string(datei) + " kann nicht gelesen werden (DOS-Fehler " + std::to_string(dos_fehler) + ")");
  if (verworfen > 0)
    fehler(std::string(datei) + ": passt nicht in einen Brief (" + befehl::anzahl(verworfen, "Byte", "Bytes") +
           " außerhalb von 2 Seiten zu 61 Zeilen mit 76 Zeichen)");
  brf_seiten_umfang();
  if (l_bschr_brfzl[0] < 0 && l_bschr_brfzl[1] < 0) fehler(std::string(datei) + ": Keine Daten zum Drucken");
}

// The print kind and its addresses: 1 the letter alone, 2 the selection of the drucken
// dialog, 3 the entries of --nummern (as marked entries), 5 the filter.
int druck_art(const Einstellungen& e, const befehl::Auswahl& a, int krit, const char* adr_datei) {
  if (adr_datei == nullptr) return brf_allein;
  (void)befehl::auswahl_einstellen(a, krit, adr_datei);
  if (!e.wahl.nummern.empty()) {
    const std::vector<uint16_t> liste = befehl::nummern_liste(e.wahl.nummern, act_gr_eintrnr);
    if (liste.size() > static_cast<size_t>(gr_eintrnr)) fehler("--nummern: mehr als 10000 Briefe in einer Liste");
    for (size_t i = 0; i < liste.size(); ++i) s_eintrnr_v[i + 1] = liste[i];
    brf_anz_adr = static_cast<int16_t>(liste.size());
    return brf_markiert;
  }
  return e.wahl.filter.empty() ? brf_auswahl : brf_filter;
}

// The letters a job of kind flag prints: the addresses that load and pass its test, in
// the order the engine walks them.
long briefe_zaehlen(int flag) {
  if (flag == brf_allein) return 1;
  int n = flag == brf_markiert ? brf_anz_adr : act_gr_eintrnr;
  const bool aus_liste = flag == brf_markiert || drck_sort_flag == 1;
  long briefe = 0;
  for (int i = 1; i <= n; ++i) {
    const int r = aus_liste ? s_eintrnr_v[i] : i;
    adr_str1.fill(' ');
    if (load_eintr(r) != 1) continue;
    if (flag == brf_auswahl && check_dsatz() != 1) continue;
    if (flag == brf_filter && check_filter() != 1) continue;
    ++briefe;
  }
  return briefe;
}

// The progress line: pages (form feeds) written of the pages of the job.
long g_seiten_fertig = 0, g_seiten_gesamt = 0;

void fortschritt(const uint8_t* d, size_t n) {
  for (size_t i = 0; i < n; ++i) g_seiten_fertig += d[i] == 12 ? 1 : 0;
  std::fprintf(stderr, "\rBriefe: Seite %ld von %ld", g_seiten_fertig, g_seiten_gesamt);
}

}  // namespace

int main(int argc, char** argv) {
  befehl::programm = "korvant-briefe";
  const char* dateien[2] = {nullptr, nullptr};
  const Einstellungen e = lies_aufruf(argc, argv, dateien);
  const char* brf_datei = dateien[0];
  const char* adr_datei = dateien[1];

  // Everything the command line says is checked before anything is loaded.
  int krit = 4;
  const befehl::Auswahl auswahl = befehl::wahl_pruefen(e.wahl, &krit);
  if (adr_datei == nullptr && e.wahl.benutzt())
    fehler("--auswahl, --sortierung, --filter und --nummern brauchen eine ADRESSDATEI");
  if (adr_datei == nullptr && e.seiten_gesetzt) fehler("--seiten braucht eine ADRESSDATEI");
  const befehl::Ziel ziel = befehl::ziel_bestimmen(e.ausgabe);
  brief_pruefen(brf_datei);
  if (adr_datei != nullptr) befehl::adressdatei_pruefen(adr_datei, e.wahl);
  const std::string treiber = befehl::treiber_finden(e.treiber);

  befehl::titel = std::string("korvant-briefe – Brief ") + std::filesystem::path(brf_datei).filename().string();
  // The layers without a window, drives mapped to the directories of the files.
  std::string laufwerke;
  const std::string brf_dos = befehl::dos_pfad('E', brf_datei, laufwerke);
  const std::string trb_dos = befehl::dos_pfad('F', treiber, laufwerke);
  const std::string adr_dos = adr_datei != nullptr ? befehl::dos_pfad('D', adr_datei, laufwerke) : "";
  befehl::schichten_einrichten(laufwerke);
  befehl::treiber_laden(trb_dos, treiber);
  brief_laden(brf_datei, brf_dos);
  if (adr_datei != nullptr) befehl::adressdatei_laden(adr_datei, adr_dos);
  const int flag = druck_art(e, auswahl, krit, adr_datei);
  drck3_flag = e.einzelblatt ? 0 : 1;
  dina4_s_laenge = e.einzelblatt ? brf_laenge_einzel() : brf_laenge_endl();

  // The letters and pages of the job.
  const long briefe = briefe_zaehlen(flag);
  const long seite1 = l_bschr_brfzl[0] >= 0 ? 1 : 0, seite2 = l_bschr_brfzl[1] >= 0 ? 1 : 0;
  const long seiten = e.erst1dann2 ? briefe * (1 + seite2) : briefe * (seite1 + seite2);
  g_seiten_gesamt = seiten;
  if (adr_datei != nullptr && briefe == 0) befehl::keine_adresse();

  befehl::ziel_oeffnen(ziel, drucker_typ, e.papier, fortschritt);
  if (e.erst1dann2) {
    if (brf_drck::write_spool2(flag) == 1) (void)brf_drck::write_spool3(flag);
  } else {
    (void)brf_drck::write_spool1(flag);
  }
  const int pdf_seiten = befehl::ziel_schliessen(ziel);
  const std::string briefe_text = befehl::anzahl(briefe, "Brief", "Briefe");
  if (ziel.art == befehl::Ziel::pdf_datei)
    std::fprintf(stderr, "%s, %s\n", briefe_text.c_str(), befehl::ziel_meldung(ziel, pdf_seiten).c_str());
  else
    std::fprintf(stderr, "%s, %s, %s\n", briefe_text.c_str(), befehl::anzahl(seiten, "Seite", "Seiten").c_str(),
                 befehl::ziel_meldung(ziel, 0).c_str());
  return befehl::schluss_status();
}
