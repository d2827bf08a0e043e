// korvant-adressen dubletten as a user runs it: the demo address file with a dozen
// planted duplicates (spelling variants, abbreviations, initials, a swapped name, a
// firm with and without its legal form) and near misses that must stay apart; the
// groups as a list, as CSV read back by Python's csv, as --nummern for the print
// commands; removal confirmed per group or with --ja, its backup and key files; a
// removal broken by a failing write or rename leaves the file before or after, whole.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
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

using Lauf = e2e::AdressenLauf;

// korvant-adressen in dir with the shell words args, standard input from eingabe.
Lauf adressen(const fs::path& dir, const std::string& args, const std::string& eingabe = "",
              const std::string& env = "") {
  return e2e::adressen(dir, args, env, eingabe);
}

// The planted entries: a duplicate of demo entry nr each (nr 0: a near miss that must
// stay alone), in code page 437.
struct Pflanze {
  int nr;
  std::string satz;
};
const std::vector<Pflanze>& pflanzen() {
  static const std::vector<Pflanze> p = {
      {3, satz({{NAME, "Mueller"}, {VORNAME, "Juergen"}, {STRASSE, "Goethestr. 45"}, {PLZ, "60313"}, {WOHNORT, "Frankfurt am Main"}})},
      {3, satz({{NAME, "M\x81ller"}, {VORNAME, "J."}, {STRASSE, "Goethestrasse 45"}, {PLZ, "60313"}, {WOHNORT, "Frankfurt"}})},
      {1, satz({{FIRMA, "B\x84" "ckerei Hoffmann"}, {NAME, "Hoffmann"}, {VORNAME, "Karl"}, {STRASSE, "Lindenstr. 12"}, {PLZ, "34117"}, {WOHNORT, "Kassel"}})},
      {2, satz({{FIRMA, "Schreinerei Vogt"}, {NAME, "Vogt"}, {VORNAME, "Sabine"}, {STRASSE, "Am M\x81hlbach 3"}, {PLZ, "79098"}, {WOHNORT, "Freiburg"}})},
      {4, satz({{NAME, "Schaefer"}, {VORNAME, "Thomas"}, {STRASSE, "Industriestrasse 88"}, {PLZ, "68219"}, {WOHNORT, "Mannheim"}})},
      {6, satz({{NAME, "Wolfgang"}, {VORNAME, "Kr\x81ger"}, {STRASSE, "Am Ochsenmarkt 1"}, {PLZ, "21335"}, {WOHNORT, "L\x81neburg"}})},
      {10, satz({{FIRMA, "Turnverein Eschwege"}, {NAME, "Becker"}, {VORNAME, "Monika"}, {STRASSE, "Schulstr. 9"}, {PLZ, "37269"}, {WOHNORT, "Eschwege"}})},
      {11, satz({{NAME, "Lehmann"}, {VORNAME, "P."}, {STRASSE, "Gutenbergstr. 30"}, {PLZ, "04103"}, {WOHNORT, "Leipzig"}})},
      {12, satz({{NAME, "FISCHER"}, {VORNAME, "URSULA"}, {STRASSE, "Talstrasse 2"}, {PLZ, "01067"}, {WOHNORT, "Dresden"}})},
      {13, satz({{NAME, "Neumann"}, {VORNAME, "A."}, {STRASSE, "Marktplatz 5"}, {PLZ, "93047"}, {WOHNORT, "Regensburg"}})},
      {15, satz({{NAME, "Zimmermann"}, {VORNAME, "Helga"}, {STRASSE, "Ahorn-Allee 33"}, {PLZ, "14467"}, {WOHNORT, "Potsdam"}})},
      {27, satz({{NAME, "Meier"}, {VORNAME, "Josef"}, {STRASSE, "Wittelsbacherstr. 53"}, {PLZ, "83022"}, {WOHNORT, "Rosenheim"}})},
      // Near misses: another house number, another first name, only the town.
      {0, satz({{NAME, "Huber"}, {VORNAME, "Franz"}, {STRASSE, "Ringstra\xE1" "e 40 a"}, {PLZ, "80331"}, {WOHNORT, "M\x81nchen"}})},
      {0, satz({{NAME, "Hartmann"}, {VORNAME, "Uwe"}, {STRASSE, "Lessingstra\xE1" "e 20"}, {PLZ, "28203"}, {WOHNORT, "Bremen"}})},
      {0, satz({{NAME, "Schmidt"}, {VORNAME, "Erika"}, {STRASSE, "Rosenweg 21"}, {PLZ, "90402"}, {WOHNORT, "N\x81rnberg"}})},
      {0, satz({{NAME, "Wagner"}, {VORNAME, "Petra"}, {STRASSE, "Lindenstra\xE1" "e 12"}, {PLZ, "34117"}, {WOHNORT, "Kassel"}})},
      // A firm on both sides whose name a spreadsheet would take for a formula.
      {0, satz({{FIRMA, "=1+1 Handel GmbH"}, {STRASSE, "Hafenweg 2"}, {PLZ, "20457"}, {WOHNORT, "Hamburg"}})},
      {-1, satz({{FIRMA, "=1+1 Handel"}, {STRASSE, "Hafenweg 2"}, {PLZ, "20457"}, {WOHNORT, "Hamburg"}})},
  };
  return p;
}

// The demo records (from the sample DEMO.ADR), then the planted ones.
std::vector<std::string> demo_saetze() {
  const std::string adr = e2e::read_file(fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ADR");
  const int anzahl = get16(reinterpret_cast<const uint8_t*>(adr.data()) + 799);
  std::vector<std::string> s;
  for (int n = 0; n < anzahl; ++n) s.push_back(adr.substr(803 + static_cast<size_t>(n) * satz_lgth, satz_lgth));
  return s;
}

fs::path mit_dateien(const std::string& name, const std::vector<std::string>& saetze) {
  const fs::path d = e2e::fresh_dir("dubletten_" + name) / "work";
  e2e::write_files(d, adressdateien(saetze, -1, 200, "KUNDEN"));
  return d;
}

std::vector<std::string> gepflanzt() {
  std::vector<std::string> s = demo_saetze();
  for (const Pflanze& p : pflanzen()) s.push_back(p.satz);
  return s;
}

// The groups the planted entries must give: {demo number, planted numbers...}.
std::vector<std::vector<int>> erwartete_gruppen() {
  const int demo = static_cast<int>(demo_saetze().size());
  std::vector<std::vector<int>> g;
  for (size_t i = 0; i < pflanzen().size(); ++i) {
    const int nr = demo + 1 + static_cast<int>(i);
    const int zu = pflanzen()[i].nr;
    if (zu == 0) continue;
    if (zu < 0) {
      g.push_back({nr - 1, nr});
      continue;
    }
    auto it = std::find_if(g.begin(), g.end(), [zu](const std::vector<int>& x) { return x.front() == zu; });
    if (it == g.end()) g.push_back({zu, nr});
    else it->push_back(nr);
  }
  std::sort(g.begin(), g.end());
  return g;
}

// The entry numbers of the list's groups, sorted.
std::vector<std::vector<int>> gruppen_der_liste(const std::string& aus) {
  std::vector<std::vector<int>> g;
  size_t at = 0;
  while (at < aus.size()) {
    const size_t ende = aus.find('\n', at);
    const std::string z = aus.substr(at, ende == std::string::npos ? std::string::npos : ende - at);
    at = ende == std::string::npos ? aus.size() : ende + 1;
    if (z.rfind("Gruppe ", 0) == 0) g.emplace_back();
    else if (!g.empty() && z.size() > 6 && z[5] >= '0' && z[5] <= '9') g.back().push_back(std::stoi(z.substr(0, 6)));
  }
  std::sort(g.begin(), g.end());
  return g;
}

// The key files of the address file in dir agree with its records.
void schluessel_passen(const fs::path& dir) {
  const std::string adr = e2e::read_file(dir / "KUNDEN.ADR");
  ASSERT_GE(adr.size(), 803u);
  const int anzahl = get16(reinterpret_cast<const uint8_t*>(adr.data()) + 799);
  ASSERT_EQ(adr.size(), 803u + static_cast<size_t>(anzahl) * satz_lgth);
  std::string id[4];
  for (int n = 0; n < anzahl; ++n) schluessel_anhaengen(adr.substr(803 + static_cast<size_t>(n) * satz_lgth, satz_lgth), id);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(e2e::read_file(dir / (std::string("KUNDEN") + kKeyExt[k])), id[k]) << kKeyExt[k];
}

TEST(Dubletten, TheDemoFileHasNone) {
  const fs::path d = mit_dateien("demo", demo_saetze());
  const Lauf l = adressen(d, "dubletten KUNDEN.ADR");
  EXPECT_EQ(l.status, 0) << l.fehler;
  EXPECT_EQ(l.aus, "0 Gruppen, 0 Eintr\xC3\xA4ge\n");
}

TEST(Dubletten, EveryPlantedDuplicateIsFoundAndNothingElse) {
  const fs::path d = mit_dateien("gepflanzt", gepflanzt());
  const std::string vorher = e2e::read_file(d / "KUNDEN.ADR");
  const Lauf l = adressen(d, "dubletten KUNDEN.ADR");
  ASSERT_EQ(l.status, 0) << l.fehler;
  EXPECT_EQ(gruppen_der_liste(l.aus), erwartete_gruppen()) << l.aus;
  EXPECT_NE(l.aus.find("Gruppe 1, sicher zu 100 %: gleicher Name, gleicher Vorname, gleiche Stra\xC3\x9F" "e und PLZ\n"),
            std::string::npos) << l.aus;
  EXPECT_NE(l.aus.find("gleiche Aussprache des Namens"), std::string::npos);
  EXPECT_NE(l.aus.find("Vor- und Nachname vertauscht"), std::string::npos);
  EXPECT_NE(l.aus.find("  M\xC3\xBCller, J.; Goethestrasse 45; 60313 Frankfurt\n"), std::string::npos) << l.aus;
  size_t eintraege = 0;
  for (const auto& g : erwartete_gruppen()) eintraege += g.size();
  EXPECT_NE(l.aus.find("\n" + std::to_string(erwartete_gruppen().size()) + " Gruppen, " + std::to_string(eintraege) +
                       " Eintr\xC3\xA4ge\n"),
            std::string::npos) << l.aus;
  EXPECT_EQ(e2e::read_file(d / "KUNDEN.ADR"), vorher) << "looking changes nothing";

  // A stricter threshold leaves out the less certain groups.
  const Lauf streng = adressen(d, "dubletten KUNDEN.ADR --schwelle 100");
  EXPECT_LT(gruppen_der_liste(streng.aus).size(), erwartete_gruppen().size());
  EXPECT_EQ(adressen(d, "dubletten KUNDEN.ADR --schwelle 0").status, 2);
}

TEST(Dubletten, NummernAreTheEntriesToPrint) {
  const fs::path d = mit_dateien("nummern", gepflanzt());
  const Lauf l = adressen(d, "dubletten KUNDEN.ADR --nummern");
  ASSERT_EQ(l.status, 0) << l.fehler;
  std::vector<int> weg;
  for (const auto& g : erwartete_gruppen()) weg.insert(weg.end(), g.begin() + 1, g.end());
  std::sort(weg.begin(), weg.end());
  // Every entry but the later ones of each group, as ranges.
  const int alle = static_cast<int>(gepflanzt().size());
  std::string soll;
  for (int n = 1; n <= alle;) {
    if (std::binary_search(weg.begin(), weg.end(), n)) {
      ++n;
      continue;
    }
    int bis = n;
    while (bis < alle && !std::binary_search(weg.begin(), weg.end(), bis + 1)) ++bis;
    soll += (soll.empty() ? "" : ",") + std::to_string(n) + (bis == n ? "" : bis == alle ? "-" : "-" + std::to_string(bis));
    n = bis + 1;
  }
  EXPECT_EQ(l.aus, soll + "\n");
  // The print command takes it as it is.
  fs::copy_file(fs::path(KORVANT_SAMPLE_DIR) / "ADRESSE.QUB", d / "ADRESSE.QUB");
  const std::string cmd = "cd '" + d.string() + "' && '" + e2e::bin("korvant-etiketten").string() + "' --nummern '" + soll +
                          "' --ausgabe file:etiketten.prn KUNDEN.ADR ADRESSE.QUB >/dev/null 2>druck.txt";
  const int rc = std::system(cmd.c_str());
  EXPECT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 0) << e2e::read_file(d / "druck.txt");
}

TEST(Dubletten, CsvOpensInASpreadsheetWithEveryValueAsText) {
  const fs::path d = mit_dateien("csv", gepflanzt());
  const Lauf l = adressen(d, "dubletten KUNDEN.ADR --csv gruppen.csv");
  ASSERT_EQ(l.status, 0) << l.fehler;
  std::ofstream(d / "lesen.py") << R"(import csv
with open('gruppen.csv', newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, dialect='excel', delimiter=';'))
assert rows[0] == ['Gruppe', 'Sicherheit', 'Grund', 'Nr.', 'Firma', 'Name', 'Vorname', 'Straße', 'PLZ', 'Ort'], rows[0]
for r in rows[1:]:
    assert len(r) == 10, r
    for cell in r:
        assert not cell or cell[0] not in '=+-@\t\r', r
firmen = [r[4] for r in rows[1:]]
assert "'=1+1 Handel GmbH" in firmen and "'=1+1 Handel" in firmen, firmen
assert any(r[5] == 'Müller' and r[6] == 'Jürgen' for r in rows), rows
print(len(rows) - 1)
)";
  const std::string cmd = "cd '" + d.string() + "' && python3 lesen.py >py.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << e2e::read_file(d / "py.txt");
  size_t eintraege = 0;
  for (const auto& g : erwartete_gruppen()) eintraege += g.size();
  EXPECT_EQ(e2e::read_file(d / "py.txt"), std::to_string(eintraege) + "\n");
  const std::string bytes = e2e::read_file(d / "gruppen.csv");
  EXPECT_EQ(bytes.rfind("\xEF\xBB\xBFGruppe;", 0), 0u);
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
}

TEST(Dubletten, RemovalKeepsTheFirstOfEachConfirmedGroupWithABackup) {
  const fs::path d = mit_dateien("entfernen", gepflanzt());
  const std::string vorher = e2e::read_file(d / "KUNDEN.ADR");
  const auto gruppen = erwartete_gruppen();
  // Nothing without confirmation: no answers are no.
  Lauf l = adressen(d, "dubletten KUNDEN.ADR --entfernen");
  EXPECT_EQ(l.status, 0) << l.fehler;
  EXPECT_EQ(e2e::read_file(d / "KUNDEN.ADR"), vorher);
  EXPECT_FALSE(fs::exists(d / "KUNDEN.BAK"));
  // "j" for the first group, "n" for the rest.
  l = adressen(d, "dubletten KUNDEN.ADR --entfernen", "j\n" + std::string(20, 'n'));
  ASSERT_EQ(l.status, 0) << l.fehler;
  EXPECT_EQ(e2e::read_file(d / "KUNDEN.BAK"), vorher);
  EXPECT_NE(l.fehler.find("KUNDEN.BAK"), std::string::npos) << l.fehler;
  schluessel_passen(d);
  const std::string nach_eins = e2e::read_file(d / "KUNDEN.ADR");
  EXPECT_EQ(get16(reinterpret_cast<const uint8_t*>(nach_eins.data()) + 799),
            static_cast<int>(gepflanzt().size()) - 1);
  // --ja for all: one entry of each group stays, and none is found again.
  l = adressen(d, "dubletten KUNDEN.ADR --entfernen --ja");
  ASSERT_EQ(l.status, 0) << l.fehler;
  schluessel_passen(d);
  long weg = 0;
  for (const auto& g : gruppen) weg += static_cast<long>(g.size()) - 1;
  const std::string nach = e2e::read_file(d / "KUNDEN.ADR");
  EXPECT_EQ(get16(reinterpret_cast<const uint8_t*>(nach.data()) + 799), static_cast<int>(gepflanzt().size() - static_cast<size_t>(weg)));
  EXPECT_EQ(adressen(d, "dubletten KUNDEN.ADR").aus, "0 Gruppen, 0 Eintr\xC3\xA4ge\n");
  // The first entry of every group is still there, in its place among the others.
  EXPECT_EQ(nach.substr(803, 2 * satz_lgth), vorher.substr(803, 2 * satz_lgth));
  EXPECT_EQ(adressen(d, "dubletten KUNDEN.ADR --ja").status, 2);
}

TEST(Dubletten, ABrokenRemovalLeavesTheFileBeforeOrAfterWhole) {
  const fs::path ref = mit_dateien("fehler_ref", gepflanzt());
  const std::string vorher = e2e::read_file(ref / "KUNDEN.ADR");
  ASSERT_EQ(adressen(ref, "dubletten KUNDEN.ADR --entfernen --ja").status, 0);
  const std::string nachher = e2e::read_file(ref / "KUNDEN.ADR");
  int gefeuert = 0;
  for (const char* op : {"write", "rename", "create"}) {
    for (int n = 1; n <= 8; ++n) {
      const fs::path d = mit_dateien(std::string("fehler_") + op + std::to_string(n), gepflanzt());
      const std::string fault = std::string("KORVANT_FAULT=") + op + ":" + std::to_string(n) + ":" + (std::string(op) == "write" ? "0" : "5");
      const Lauf l = adressen(d, "dubletten KUNDEN.ADR --entfernen --ja", "", fault);
      const std::string jetzt = e2e::read_file(d / "KUNDEN.ADR");
      SCOPED_TRACE(fault + " " + l.fehler);
      EXPECT_TRUE(jetzt == vorher || jetzt == nachher);
      schluessel_passen(d);
      if (l.status != 0) {
        ++gefeuert;
        EXPECT_EQ(l.status, 2);
        EXPECT_EQ(jetzt, vorher) << "a failed removal changes nothing";
      }
      for (const auto& e : fs::directory_iterator(d))
        EXPECT_NE(e.path().filename().string()[0], '.') << "scratch file left: " << e.path();
    }
  }
  EXPECT_GT(gefeuert, 5) << "the faults must hit the removal";
}

}  // namespace
