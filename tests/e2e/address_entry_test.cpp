// The address entry form of QUB1 driven headless: a new address file, its group
// names and keywords typed through the Adressen menu, three addresses typed and
// paged through the form by keys and mouse, and the address and key files checked
// byte for byte; the form's screen, its help and its list windows as a person sees
// them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "e2e_util.h"
#include "tests/common/adr_files.h"

namespace {

namespace fs = std::filesystem;
using namespace test_files;

std::string row(const e2e::Run& r, const std::string& shot, int zl) { return e2e::shot_row(r, shot, zl); }
std::string at(const e2e::Run& r, const std::string& shot, int zl, int sp, int n) {
  std::string s = e2e::cells(row(r, shot, zl), sp, n);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A list of 15 entries of 25 bytes, blank-padded, the given ones first.
std::string liste(const std::vector<std::string>& eintraege) {
  std::string s;
  for (int k = 0; k < 15; ++k) {
    std::string e = k < static_cast<int>(eintraege.size()) ? eintraege[static_cast<size_t>(k)] : "";
    e.resize(25, ' ');
    s += e;
  }
  return s;
}

std::string key(const std::string& rec, int off, int n) { return rec.substr(static_cast<size_t>(off), static_cast<size_t>(n)); }

// Creates ADRESSEN.ADR through the Adressen menu; the form opens on entry 1 and is
// left at once with the Ende icon.
const std::string neue_datei = "a\nr\nj\n\"adressen\"\nEnter\nshot leer\nclick 370 50\n";

TEST(AddressEntry, ThreeAddressesTypedThroughTheFormReachTheFilesByteForByte) {
  const std::string keys = neue_datei +
      // Group names and keywords through the menu's list editors.
      "g\n\"Kunde\"\nDown\n\"Lieferant\"\nshot gruppen\nF8\n"
      "s\nDown\nDown\n\"Brezen\"\nF8\n"
      // The form again: still on the blank entry 1.
      "e\nshot form\n"
      // Address 1, every field; GRUPPE and STICHWORT picked from the lists.
      "\"Bäckerei Huber\"\nEnter\n\"Filiale Nord\"\nEnter\n\"Huber\"\nEnter\n\"Josef\"\nEnter\n"
      "\"Hauptstraße 5\"\nEnter\n\"80331\"\nEnter\n\"München\"\nEnter\n\"Herrn\"\nEnter\n"
      "\"Sehr geehrter Herr Huber,\"\nEnter\n\"089 123456\"\nEnter\n\"089 123457\"\nEnter\n"
      "\"K-1001\"\nEnter\n\"Bäckermeister\"\nEnter\nshot gruppe\na\nEnter\nc\nEnter\n"
      "\"1234567890\"\nEnter\n\"70150000\"\nEnter\n\"Stadtsparkasse München\"\nEnter\n"
      "\"liefert Brezen\"\nshot eins\n"
      // "Eintrag weiter" by mouse.
      "click 500 40\nshot zwei\n"
      // Address 2: name and first name only, PgDn by key.
      "Enter\nEnter\n\"Schmidt\"\nEnter\n\"Eva-Maria\"\nPgDn\n"
      // Address 3 with a typing error corrected after paging back and forth.
      "\"Müller & Söhne GmbH\"\nEnter\nEnter\n\"Müler\"\nEnter\nEnter\nEnter\n\"10115\"\nEnter\n"
      "\"Berlin\"\nEnter\nEnter\nEnter\nEnter\nEnter\nEnter\nEnter\nb\n"
      "click 500 70\nshot erster\nclick 500 85\nshot letzter\n"
      "Enter\nEnter\nRight\nRight\nIns\nl\nIns\n"
      // "Ende" icon: saves entry 3 and the header.
      "click 370 50\nshot menue\nz\n";
  auto r = e2e::run("adr_entry_three", keys);
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");

  const std::string s1 = satz({{FIRMA, "B\x84" "ckerei Huber"}, {ZUSATZ, "Filiale Nord"}, {NAME, "Huber"},
                               {VORNAME, "Josef"}, {STRASSE, "Hauptstra\xE1" "e 5"}, {PLZ, "80331"},
                               {WOHNORT, "M\x81nchen"}, {ANREDE, "Herrn"},
                               {BRIEFANREDE, "Sehr geehrter Herr Huber,"}, {TELEFON, "089 123456"},
                               {TELEFAX, "089 123457"}, {KUNDNR, "K-1001"}, {BERUF, "B\x84" "ckermeister"},
                               {GRUPPE, "Kunde"}, {STICHW, "Brezen"}, {KONTO, "1234567890"},
                               {BLZ, "70150000"}, {BANK, "Stadtsparkasse M\x81nchen"},
                               {BEMERK, "liefert Brezen"}});
  const std::string s2 = satz({{NAME, "Schmidt"}, {VORNAME, "Eva-Maria"}});
  const std::string s3 = satz({{FIRMA, "M\x81ller & S\x94hne GmbH"}, {NAME, "M\x81ller"}, {PLZ, "10115"},
                               {WOHNORT, "Berlin"}, {GRUPPE, "Lieferant"}});

  std::string adr;
  append16(adr, 200);
  append16(adr, 2026);
  append16(adr, 12);
  append16(adr, 22);
  adr.append(41, '\0');
  adr += liste({"Kunde", "Lieferant"});
  adr += liste({"", "", "Brezen"});
  append16(adr, 3);
  append16(adr, 10000);
  adr += s1 + s2 + s3;
  const std::string ist = e2e::read_file(r.work() / "ADRESSEN.ADR");
  ASSERT_EQ(ist.size(), adr.size());
  EXPECT_EQ(ist.substr(0, 803), adr.substr(0, 803)) << "header";
  EXPECT_EQ(ist.substr(803, 412), s1);
  EXPECT_EQ(ist.substr(803 + 412, 412), s2);
  EXPECT_EQ(ist.substr(803 + 824, 412), s3);

  std::string id1, id2, id3, id4;
  for (const std::string* s : {&s1, &s2, &s3}) {
    id1 += key(*s, FIRMA, 6);
    id2 += key(*s, NAME, 6) + key(*s, VORNAME, 4);
    id3 += key(*s, PLZ, 6);
    id4 += key(*s, WOHNORT, 6);
  }
  EXPECT_EQ(e2e::read_file(r.work() / "ADRESSEN.ID1"), id1);
  EXPECT_EQ(e2e::read_file(r.work() / "ADRESSEN.ID2"), id2);
  EXPECT_EQ(e2e::read_file(r.work() / "ADRESSEN.ID3"), id3);
  EXPECT_EQ(e2e::read_file(r.work() / "ADRESSEN.ID4"), id4);

  // What the screen showed on the way.
  EXPECT_EQ(at(r, "gruppen", 2, 7, 25), "Gruppennamen eingeben");
  EXPECT_EQ(at(r, "gruppen", 4, 7, 25), "Kunde");
  EXPECT_EQ(at(r, "gruppen", 5, 7, 25), "Lieferant");
  EXPECT_EQ(at(r, "gruppen", 29, 7, 20), "Ende/Abspeichern");
  EXPECT_TRUE(e2e::has_run(r, "gruppen", "F8"));
  EXPECT_EQ(at(r, "form", 10, 8, 18), " EINTRAG-NR. 1") << row(r, "form", 10);
  EXPECT_EQ(at(r, "eins", 12, 11, 25), "Bäckerei Huber");
  EXPECT_EQ(at(r, "eins", 16, 48, 30), "Sehr geehrter Herr Huber,");
  EXPECT_EQ(at(r, "eins", 20, 47, 12), "K-1001");
  EXPECT_EQ(at(r, "eins", 23, 46, 25), "Kunde");
  EXPECT_EQ(at(r, "eins", 24, 46, 25), "Brezen");
  EXPECT_EQ(at(r, "eins", 24, 17, 10), "1234567890");
  EXPECT_EQ(at(r, "eins", 27, 17, 50), "liefert Brezen");
  EXPECT_EQ(at(r, "gruppe", 23, 45, 1), ">");
  EXPECT_EQ(at(r, "gruppe", 2, 7, 25), "Gruppenname");
  EXPECT_EQ(at(r, "gruppe", 5, 7, 25), "Lieferant");
  EXPECT_EQ(at(r, "gruppe", 29, 0, 80), " Auswahl: <A> ... <O>    Feld löschen: <Entf>");
  EXPECT_EQ(at(r, "eins", 23, 45, 1), "");  // marker gone, list closed
  EXPECT_EQ(at(r, "eins", 29, 0, 80), "");
  EXPECT_EQ(at(r, "zwei", 10, 8, 18), " EINTRAG-NR. 2");
  EXPECT_EQ(at(r, "zwei", 12, 11, 25), "");
  EXPECT_EQ(at(r, "erster", 10, 8, 18), " EINTRAG-NR. 1");
  EXPECT_EQ(at(r, "erster", 15, 12, 20), "Huber");
  EXPECT_EQ(at(r, "letzter", 10, 8, 18), " EINTRAG-NR. 3");
  EXPECT_EQ(at(r, "letzter", 15, 12, 20), "Müler");
  // Back in the Adressen menu on the entry that opened the form.
  EXPECT_EQ(at(r, "menue", 5, 22, 8), "eingeben");
}

TEST(AddressEntry, FormScreenHelpAndEscRules) {
  const std::string keys = neue_datei +
      "e\n\"Alpha\"\nPgDn\n\"Beta\"\nPgDn\nshot form\n"
      "F1\nshot hilfe\nx\nshot zurueck\n"
      // Entry 2 blanked and left with PgUp keeps Beta; blanked and left with Esc
      // becomes a blank record.
      "End\nPgUp\nPgDn\nDel\nDel\nDel\nDel\nPgUp\nshot eins\nPgDn\nDel\nDel\nDel\nDel\nEsc\nz\n";
  auto r = e2e::run("adr_entry_screen", keys);
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");

  // The top area: title row, file name, icon captions and the four buttons.
  EXPECT_EQ(at(r, "leer", 0, 0, 17), "Adressen eingeben");
  EXPECT_EQ(at(r, "leer", 0, 72, 5), "Hilfe");
  EXPECT_EQ(at(r, "leer", 1, 0, 10), "Datenbank:");
  EXPECT_EQ(at(r, "leer", 1, 11, 50), "C:\\ADRESSEN.ADR");
  const std::vector<std::string> runs = e2e::shot_runs(r, "leer");
  for (const char* want : {"5 546 F1", "85 8 Etikett", "85 80 suchen", "85 144 Überblick", "85 232 löschen",
                           "85 304 Hilfe", "85 360 Ende", "38 490 Eintrag weiter", "54 490 Eintrag zurück",
                           "70 490 Erster Eintrag", "86 490 Letzter Eintrag"}) {
    bool found = false;
    for (const std::string& l : runs) found = found || l == want;
    EXPECT_TRUE(found) << want;
  }
  // The entry-number box and the captions beside the fields.
  EXPECT_EQ(at(r, "leer", 10, 8, 18), " EINTRAG-NR. 1");
  EXPECT_EQ(at(r, "leer", 11, 9, 18), "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀");
  EXPECT_EQ(at(r, "leer", 12, 2, 9), "Firma");
  EXPECT_EQ(at(r, "leer", 15, 2, 10), "Name");
  EXPECT_EQ(at(r, "leer", 23, 36, 9), "Gruppe");
  EXPECT_EQ(at(r, "leer", 27, 2, 15), "Bemerkung");
  EXPECT_EQ(at(r, "form", 10, 8, 18), " EINTRAG-NR. 3");

  // The help window: the buttons and what they do.
  for (const char* want : {"53 66 Pg_Down", "69 66 Pg_Up", "85 66 Pos1", "101 66 Ende", "69 330 Alt-F",
                           "85 330 Alt-V", "101 330 Alt-L", "117 330 Alt-E", "133 130 Einfg", "133 202 Entf",
                           "149 202 BS", "165 202 Cursortasten", "149 330 Esc"}) {
    bool found = false;
    for (const std::string& l : e2e::shot_runs(r, "hilfe")) found = found || l == want;
    EXPECT_TRUE(found) << want;
  }
  EXPECT_EQ(at(r, "hilfe", 3, 18, 20), "Eintrag weiter");
  EXPECT_EQ(at(r, "hilfe", 4, 49, 25), "Adressen suchen");
  EXPECT_EQ(at(r, "hilfe", 9, 46, 20), "Eingabe beenden");
  EXPECT_EQ(e2e::read_file(r.shots() / "form.png"), e2e::read_file(r.shots() / "zurueck.png"));

  EXPECT_EQ(at(r, "eins", 10, 8, 18), " EINTRAG-NR. 1");
  const std::string adr = e2e::read_file(r.work() / "ADRESSEN.ADR");
  ASSERT_EQ(adr.size(), 803u + 2 * 412u);
  EXPECT_EQ(adr.substr(803, 412), satz({{FIRMA, "Alpha"}}));
  EXPECT_EQ(adr.substr(803 + 412, 412), satz({}));
  EXPECT_EQ(static_cast<uint8_t>(adr[799]), 2);
  EXPECT_EQ(e2e::read_file(r.work() / "ADRESSEN.ID1"), "Alpha       ");
}

}  // namespace
