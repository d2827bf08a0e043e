// Search, overview and delete of QUB1 driven headless from the address entry form:
// the search window and its hits, the form of the search over all fields, the
// overview pages in sorted order, and marked entries deleted from the address file
// and its key files, checked byte for byte; the screens as a person sees them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e_util.h"
#include "tests/common/adr_files.h"

namespace {

namespace fs = std::filesystem;
using namespace test_files;

// The address file KUNDEN.ADR with its four key files.
Dateien dateien(const std::vector<std::string>& saetze) { return adressdateien(saetze); }

std::string row(const e2e::Run& r, const std::string& shot, int zl) { return e2e::shot_row(r, shot, zl); }
std::string at(const e2e::Run& r, const std::string& shot, int zl, int sp, int n) {
  std::string s = e2e::cells(row(r, shot, zl), sp, n);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Adressen menu, "laden/eingeben", the only address file: the form opens on the
// last entry.
const std::string formular = "a\nd\nTab\nEnter\n";

const std::vector<std::string> kunden = {
    satz({{FIRMA, "B\x84" "ckerei M\x81ller"}, {NAME, "M\x81ller"}, {VORNAME, "Hans"}, {STRASSE, "Haupt Str. 5"},
          {PLZ, "80331"}, {WOHNORT, "M\x81nchen"}}),
    satz({{NAME, "M\x9aLLER"}, {VORNAME, "Anna"}, {PLZ, "10115"}, {WOHNORT, "Berlin"}}),
    satz({{NAME, "Hoffmann"}, {VORNAME, "Jan"}, {STRASSE, "Hauptstr. 1"}, {WOHNORT, "Hamburg"}}),
    satz({{NAME, "Schmidt"}, {VORNAME, "Evelyn"}, {WOHNORT, "K\x94ln"}}),
    satz({{NAME, "Schmidt"}, {VORNAME, "Eva-Maria"}, {WOHNORT, "K\x94ln"}}),
    satz({{FIRMA, "Autohaus Zander"}, {NAME, "Zander"}, {VORNAME, "Uwe"}, {WOHNORT, "Kiel"}}),
};

TEST(AddressSearch, FieldSearchAndAllFieldsFromTheForm) {
  const std::string keys = formular + "shot form\n"
      // NAME/VORNAME: Mül finds Müller only; going on finds nothing more.
      "A-f\nshot menue\nDown\nF8\n\"Mül\"\nshot eingabe\nF8\nF8\nshot treffer\nj\nshot nicht\n"
      "wait 3\nshot zurueck\n"
      // Schmidt / Eva skips Evelyn.
      "A-f\nDown\nF8\n\"Schmidt\"\nF8\n\"Eva\"\nF8\nshot eva\nn\nshot eva_form\n"
      // mann is beyond the key: the field search does not find it, ALLE FELDER does.
      "A-f\nDown\nF8\n\"mann\"\nF8\nF8\nshot mann\n"
      "A-f\nUp\nF8\nshot alle\nEnter\nEnter\n\"mann\"\nF1\nshot alle_hilfe\nx\nF5\nshot alle_f5\nF8\n"
      "shot alle_treffer\nN\nshot alle_form\n"
      "Esc\nz\n";
  auto r = e2e::run_files("adr_search_form", keys, dateien(kunden));
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");

  EXPECT_EQ(at(r, "form", 10, 8, 18), " EINTRAG-NR. 6");
  // The search window with its criteria, FIRMA chosen.
  EXPECT_EQ(at(r, "menue", 1, 22, 20), "Adressen suchen");
  EXPECT_EQ(at(r, "menue", 4, 22, 17), "FIRMA           X");
  EXPECT_EQ(at(r, "menue", 5, 22, 17), "NAME/VORNAME");
  EXPECT_EQ(at(r, "menue", 8, 22, 17), "ALLE FELDER");
  EXPECT_EQ(at(r, "menue", 12, 57, 6), "Suchen");
  EXPECT_TRUE(e2e::has_run(r, "menue", "F8"));
  EXPECT_EQ(at(r, "eingabe", 10, 22, 20), "NAME:       Mül");
  EXPECT_EQ(at(r, "eingabe", 11, 22, 20), "VORNAME:");
  // The hit in the form and the question.
  EXPECT_EQ(at(r, "treffer", 10, 8, 18), " EINTRAG-NR. 1");
  EXPECT_EQ(at(r, "treffer", 15, 12, 20), "Müller");
  EXPECT_EQ(at(r, "treffer", 29, 1, 30), "Weitersuchen ? (J/N)");
  EXPECT_EQ(at(r, "nicht", 29, 1, 30), "Datensatz nicht gefunden");
  EXPECT_EQ(at(r, "zurueck", 10, 8, 18), " EINTRAG-NR. 6");
  EXPECT_EQ(at(r, "zurueck", 15, 12, 20), "Zander");
  EXPECT_EQ(at(r, "eva", 16, 12, 15), "Eva-Maria");
  EXPECT_EQ(at(r, "eva_form", 10, 8, 18), " EINTRAG-NR. 5");
  EXPECT_EQ(at(r, "eva_form", 29, 1, 30), "");
  EXPECT_EQ(at(r, "mann", 29, 1, 30), "Datensatz nicht gefunden");

  // The form of the search over all fields: captions beside their bars.
  EXPECT_EQ(at(r, "alle", 0, 0, 80), " Suchdaten eingeben" + std::string(23, ' ') + "·····Ende         ·····Hilfe");
  EXPECT_EQ(at(r, "alle", 5, 2, 10), "Firma");
  EXPECT_EQ(at(r, "alle", 8, 2, 10), "Name");
  EXPECT_EQ(at(r, "alle", 9, 37, 12), "Briefanrede");
  EXPECT_EQ(at(r, "alle", 21, 2, 12), "Bemerkung");
  EXPECT_EQ(at(r, "alle", 28, 8, 40), "Nur eine Bedingung muss erfüllt sein");
  EXPECT_EQ(at(r, "alle_hilfe", 1, 22, 20), "Hilfe zum Suchen");
  EXPECT_EQ(at(r, "alle_hilfe", 8, 14, 4), "mann");
  EXPECT_EQ(at(r, "alle_f5", 28, 8, 40), "Alle Bedingungen müssen erfüllt sein");
  EXPECT_EQ(at(r, "alle_treffer", 10, 8, 18), " EINTRAG-NR. 3");
  EXPECT_EQ(at(r, "alle_treffer", 15, 12, 20), "Hoffmann");
  EXPECT_EQ(at(r, "alle_form", 10, 8, 18), " EINTRAG-NR. 3");
  // Nothing was written but the unchanged entries.
  for (const auto& [file, bytes] : dateien(kunden)) EXPECT_EQ(e2e::read_file(r.work() / file), bytes) << file;
}

TEST(AddressSearch, OverviewInSortedOrderWithTwoPages) {
  std::vector<std::string> viele;
  for (int i = 0; i < 14; ++i) {
    const std::string n = std::string(1, static_cast<char>('N' - i)) + "name" + std::to_string(i + 1);
    viele.push_back(satz({{FIRMA, "Firma " + std::to_string(i + 1)}, {NAME, n}, {VORNAME, "Vor"},
                          {STRASSE, "Weg " + std::to_string(i + 1)}, {WOHNORT, "Ort"}}));
  }
  const std::string keys = formular +
      // Alt-V, NAME/VORNAME: the names run backwards through the alphabet.
      "A-v\nDown\nF8\nshot seite1\nPgDn\nshot seite2\nPgDn\nPgUp\nshot seite1b\nEsc\nshot form\n"
      "A-v\nUp\nUp\nF8\nshot unsortiert\nEsc\nEsc\nz\n";
  auto r = e2e::run_files("adr_overview", keys, dateien(viele));
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");

  EXPECT_EQ(at(r, "seite1", 0, 1, 30), "Adressen -Überblick");
  EXPECT_EQ(at(r, "seite1", 1, 1, 78), "Firma / Name         Vorname         Straße               Wohnort");
  EXPECT_EQ(at(r, "seite1", 2, 1, 25), "Firma 14");
  EXPECT_EQ(at(r, "seite1", 3, 1, 78), "Aname14              Vor             Weg 14               Ort");
  EXPECT_EQ(at(r, "seite1", 5, 1, 20), "Bname13");
  EXPECT_EQ(at(r, "seite1", 26, 1, 25), "Firma 2");
  EXPECT_EQ(at(r, "seite1", 27, 1, 20), "Mname2");
  EXPECT_EQ(at(r, "seite1", 28, 11, 40), "weiter   ········zurück    ······Ende");
  EXPECT_EQ(at(r, "seite2", 2, 1, 25), "Firma 1");
  EXPECT_EQ(at(r, "seite2", 3, 1, 20), "Nname1");
  EXPECT_EQ(at(r, "seite2", 4, 1, 20), "");
  EXPECT_EQ(e2e::read_file(r.shots() / "seite1.txt"), e2e::read_file(r.shots() / "seite1b.txt"));
  EXPECT_EQ(at(r, "unsortiert", 2, 1, 25), "Firma 1");
  EXPECT_EQ(at(r, "unsortiert", 27, 1, 20), "Bname13");
}

TEST(AddressSearch, MarkedEntriesDeletedFromTheFiles) {
  const std::string keys = formular +
      "A-l\nshot start\nPgDn\nDel\nshot zwei\nPgDn\nPgDn\nPgDn\nDel\nF1\nshot hilfe\nx\nF8\nshot frage\nj\n"
      "wait 2\nshot form\nEsc\nz\n";
  auto r = e2e::run_files("adr_delete", keys, dateien(kunden));
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");

  const std::vector<std::string> rest = {kunden[0], kunden[2], kunden[3], kunden[5]};
  for (const auto& [file, bytes] : dateien(rest)) EXPECT_EQ(e2e::read_file(r.work() / file), bytes) << file;

  EXPECT_EQ(at(r, "start", 0, 0, 80),
            "Datensätze löschen  ······· Markieren/Stornieren    ·····Löschen     ·····Hilfe");
  EXPECT_EQ(at(r, "start", 10, 8, 25), " EINTRAG-NR. 1    ▄   [ ]");
  EXPECT_EQ(at(r, "zwei", 10, 8, 25), " EINTRAG-NR. 2    ▄   [#]");
  EXPECT_EQ(at(r, "zwei", 15, 12, 20), "MÜLLER");
  EXPECT_EQ(at(r, "hilfe", 4, 12, 30), "Hilfe zum Löschen");
  EXPECT_EQ(at(r, "hilfe", 17, 23, 20), "Markierte löschen");
  EXPECT_NE(row(r, "frage", 11).find("Alle markierten Datensätze löschen? (J/N)"), std::string::npos);
  // Back in the form on the last entry, the old row 0 back.
  EXPECT_EQ(at(r, "form", 0, 0, 17), "Adressen eingeben");
  EXPECT_EQ(at(r, "form", 10, 8, 25), " EINTRAG-NR. 4    ▄");
  EXPECT_EQ(at(r, "form", 15, 12, 20), "Zander");
}

// The drucken menu's marking, searching and filtering screens over the address form,
// with a label made from the first continuous format; back in the menu afterwards.
TEST(AddressSearch, PrintMenuScreensCollectTheirEntries) {
  const std::string keys =
      "a\nl\nTab\nEnter\nz\nf\ne\nEnter\nd\n"
      // Each print call shows "Keine Daten zum Drucken" for 2 s (the label is empty).
      "m\nshot mark\nDel\nEnd\nDel\nshot mark6\nF8\nshot frage\nj\nwait 3\nshot menue\n"
      "s\nshot such\nDown\nF8\n\"Zander\"\nF8\nF8\nn\nshot weiter\nn\nwait 3\nshot menue2\n"
      "f\nshot filter\nEnter\nEnter\n\"mann\"\nF8\nwait 3\nshot menue3\n";
  auto r = e2e::run_files("adr_print_menu", keys, dateien(kunden));
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");

  EXPECT_EQ(at(r, "mark", 0, 0, 80), " ·······Markieren/Stornieren      ·····Drucken    ········ Datensatz suchen");
  EXPECT_EQ(at(r, "mark", 10, 8, 25), " EINTRAG-NR. 1    ▄   [ ]");
  EXPECT_EQ(at(r, "mark", 12, 11, 25), "Bäckerei Müller");
  EXPECT_EQ(at(r, "mark6", 10, 8, 25), " EINTRAG-NR. 6    ▄   [#]");
  EXPECT_NE(row(r, "frage", 11).find("Alle markierten Datensätze drucken? (J/N)"), std::string::npos);
  EXPECT_EQ(at(r, "menue", 0, 1, 21), "KORVANT (Version 2.1)");
  EXPECT_EQ(at(r, "menue", 29, 0, 80), " Adressen markieren und auf Etiketten drucken");

  EXPECT_EQ(at(r, "such", 0, 0, 80), "Adresse suchen");
  EXPECT_EQ(at(r, "such", 1, 22, 20), "Adressen suchen");
  EXPECT_NE(row(r, "weiter", 11).find("Weiteren Datensatz suchen ? (J/N)"), std::string::npos);
  EXPECT_EQ(at(r, "weiter", 20, 12, 20), "Kiel");  // the hit, below the question
  EXPECT_EQ(at(r, "menue2", 0, 1, 21), "KORVANT (Version 2.1)");

  EXPECT_EQ(at(r, "filter", 0, 0, 80),
            " Filterdaten eingeben   ·····/·······   ······ Abbrechen   ····· Ende/Filtern");
  EXPECT_EQ(at(r, "menue3", 29, 0, 80), " Adressen filtern und auf Etikett drucken");
  for (const auto& [file, bytes] : dateien(kunden)) EXPECT_EQ(e2e::read_file(r.work() / file), bytes) << file;
}

}  // namespace
