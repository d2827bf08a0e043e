// The print commands' address choices at their edges and their address sources: a
// selection or filter that leaves no address prints nothing and ends with status 1;
// the filter compares as QUB1's does, or without case with --filter-gross-klein egal.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "tests/common/adr_files.h"

namespace {

namespace fs = std::filesystem;
using namespace test_files;

const std::string kEtikett = etikett(1, 33, 70, 40, "Test", {"< NAME             >", "< PLZ  > < WOHNORT          >"});

std::vector<std::string> kunden() {
  return {satz({{NAME, "M\x81ller"}, {PLZ, "50667"}, {WOHNORT, "K\x94ln"}}),
          satz({{NAME, "Schulz"}, {PLZ, "50668"}, {WOHNORT, "K\x99LN"}}),
          satz({{NAME, "Meier"}, {PLZ, "24103"}, {WOHNORT, "Kiel"}})};
}

fs::path verzeichnis(const std::string& name) {
  const fs::path d = e2e::fresh_dir(name);
  Dateien dateien = adressdateien(kunden());
  dateien.push_back({"TEST.QUB", kEtikett});
  e2e::write_files(d, dateien);
  return d;
}

// The labels of a run, one "NAME|WOHNORT" a label, read from the raw printer bytes.
int etiketten_zahl(const std::string& bytes, const std::string& wort) {
  int n = 0;
  for (size_t p = bytes.find(wort); p != std::string::npos; p = bytes.find(wort, p + 1)) ++n;
  return n;
}

TEST(DruckAuswahl, NoAddressPassingPrintsNothingWithStatusOne) {
  const fs::path d = verzeichnis("auswahl_leer");
  struct Fall {
    const char* was;
    std::string wahl;
    int status;
    int labels;  // labels holding "Ln" or "ln" (the two Cologne entries) or "Kiel"
  };
  const Fall faelle[] = {
      {"a filter no entry passes", "--filter WOHNORT=Bonn", 1, 0},
      {"a selection no entry passes", "--auswahl B:x", 1, 0},
      {"the filter compares exactly by default", "--filter 'WOHNORT=k\xC3\xB6ln'", 1, 0},
      {"exactly: the one spelled so", "--filter 'WOHNORT=K\xC3\xB6ln'", 0, 1},
      {"without case, umlauts included", "--filter 'WOHNORT=k\xC3\xB6ln' --filter-gross-klein egal", 0, 2},
      {"without case, sorted", "--filter 'WOHNORT=K\xC3\x96LN' --filter-gross-klein egal --sortierung name", 0, 2},
      {"the filter of all conditions", "--filter WOHNORT=Kiel --filter NAME=Schulz --filter-modus alle", 1, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    fs::remove(d / "aus.prn");
    const e2e::ToolRun r = e2e::run_tool(d, "korvant-etiketten",
                                         e2e::nadel24_option + " --ausgabe file:aus.prn " + f.wahl + " KUNDEN.ADR TEST.QUB",
                                         "etiketten.err");
    EXPECT_EQ(r.status, f.status) << r.err;
    if (f.status == 1) {
      EXPECT_EQ(r.err, "korvant-etiketten: Keine Adresse passt zur Auswahl\n");
      EXPECT_FALSE(fs::exists(d / "aus.prn"));
      std::vector<std::string> reste;
      for (const auto& e : fs::directory_iterator(d))
        if (e.path().filename().string().starts_with("aus.prn")) reste.push_back(e.path().filename());
      EXPECT_TRUE(reste.empty());
    } else {
      const std::string b = e2e::read_file(d / "aus.prn");
      EXPECT_EQ(etiketten_zahl(b, "K\x94ln") + etiketten_zahl(b, "K\x99LN"), f.labels) << r.err;
    }
  }
  // The letters: the same refusal, no file.
  const e2e::ToolRun r = e2e::run_tool(d, "korvant-etiketten", "--filter-gross-klein egal KUNDEN.ADR TEST.QUB", "e.err");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--filter-gross-klein geht nur mit --filter"), std::string::npos) << r.err;
}

TEST(DruckAuswahl, LettersForNoAddressPrintNothingWithStatusOne) {
  const fs::path d = verzeichnis("briefe_leer");
  fs::copy_file(fs::path(KORVANT_SAMPLE_DIR) / "EINLADNG.BRF", d / "EINLADNG.BRF");
  e2e::ToolRun r = e2e::run_tool(d, "korvant-briefe",
                                 e2e::nadel24_option + " --ausgabe file:b.prn --filter NAME=Nobody EINLADNG.BRF KUNDEN.ADR",
                                 "briefe.err");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "korvant-briefe: Keine Adresse passt zur Auswahl\n");
  EXPECT_FALSE(fs::exists(d / "b.prn"));
  r = e2e::run_tool(d, "korvant-briefe",
                    e2e::nadel24_option + " --ausgabe file:b.prn --filter NAME=m\xC3\xBCller --filter-gross-klein egal "
                                          "EINLADNG.BRF KUNDEN.ADR",
                    "briefe.err");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("1 Brief,"), std::string::npos) << r.err;
}

// The files of a directory, by name.
std::vector<std::string> namen(const fs::path& d) {
  std::vector<std::string> n;
  for (const auto& e : fs::directory_iterator(d)) n.push_back(e.path().filename().string());
  std::sort(n.begin(), n.end());
  return n;
}

// Labels and letters straight from a contacts export: the same bytes as from the
// address file korvant-adressen imports from it, from the file, from standard input
// and from a vCard; no file is written beside the output.
TEST(DruckQuelle, LabelsAndLettersStraightFromCsvAndVcard) {
  const fs::path d = e2e::fresh_dir("quelle_csv");
  const fs::path kontakte = fs::path(KORVANT_SOURCE_DIR) / "tests" / "e2e" / "kontakte";
  fs::copy_file(kontakte / "outlook_de.csv", d / "kontakte.csv");
  fs::copy_file(kontakte / "karten21.vcf", d / "karten.vcf");
  fs::copy_file(fs::path(KORVANT_SAMPLE_DIR) / "EINLADNG.BRF", d / "EINLADNG.BRF");
  e2e::write_files(d, {{"TEST.QUB", kEtikett}});
  const auto adressen = [&d](const std::string& args) {
    return e2e::run_tool(d, "korvant-adressen", args, "adressen.err");
  };
  ASSERT_EQ(adressen("import kontakte.csv KONTAKTE.ADR --neu").status, 0);
  ASSERT_EQ(adressen("import karten.vcf KARTEN.ADR --neu").status, 0);
  const std::string t = e2e::nadel24_option + " --ausgabe file:";
  struct Fall {
    const char* was;
    std::string befehl, args_adr, args_quelle;
    std::string eingabe;  // file on standard input, or ""
  };
  const Fall faelle[] = {
      {"labels from the CSV", "korvant-etiketten", "--sortierung name KONTAKTE.ADR TEST.QUB",
       "--sortierung name kontakte.csv TEST.QUB", ""},
      {"labels from standard input", "korvant-etiketten", "--sortierung plz KONTAKTE.ADR TEST.QUB",
       "--sortierung plz --format csv - TEST.QUB", "kontakte.csv"},
      {"labels with a filter, without case", "korvant-etiketten",
       "--filter 'WOHNORT=k\xC3\xB6ln' --filter-gross-klein egal KONTAKTE.ADR TEST.QUB",
       "--filter 'WOHNORT=k\xC3\xB6ln' --filter-gross-klein egal kontakte.csv TEST.QUB", ""},
      {"labels from a vCard", "korvant-etiketten", "KARTEN.ADR TEST.QUB", "karten.vcf TEST.QUB", ""},
      {"labels from a vCard on standard input", "korvant-etiketten", "--sortierung ort KARTEN.ADR TEST.QUB",
       "--sortierung ort - TEST.QUB", "karten.vcf"},
      {"letters from the CSV", "korvant-briefe", "EINLADNG.BRF KONTAKTE.ADR", "EINLADNG.BRF kontakte.csv", ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    fs::remove(d / "a.prn");
    fs::remove(d / "b.prn");
    e2e::ToolRun r = e2e::run_tool(d, f.befehl, t + "a.prn " + f.args_adr, "a.err");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> vorher = namen(d);
    const std::string eingabe = f.eingabe.empty() ? "" : " <'" + (d / f.eingabe).string() + "'";
    const std::string cmd = "cd '" + d.string() + "' && '" + e2e::bin(f.befehl).string() + "' " + t + "b.prn " +
                            f.args_quelle + " 2>b.err" + (eingabe.empty() ? " </dev/null" : eingabe);
    const int rc = std::system(cmd.c_str());
    ASSERT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 0) << e2e::read_file(d / "b.err");
    const std::string a = e2e::read_file(d / "a.prn");
    EXPECT_GT(a.size(), 100u);
    EXPECT_EQ(e2e::read_file(d / "b.prn"), a);
    // Nothing but the output (and the error file the test names) is new.
    std::vector<std::string> nachher = namen(d);
    std::vector<std::string> erwartet = vorher;
    erwartet.push_back("b.prn");
    if (std::find(erwartet.begin(), erwartet.end(), "b.err") == erwartet.end()) erwartet.push_back("b.err");
    std::sort(erwartet.begin(), erwartet.end());
    EXPECT_EQ(nachher, erwartet);
  }
  // A source that does not map: the importer's refusal, status 2, no output.
  e2e::write_files(d, {{"namen.csv", "Vorname;E-Mail\nEva;eva@example.de\n"}});
  e2e::ToolRun r = e2e::run_tool(d, "korvant-etiketten", t + "c.prn namen.csv TEST.QUB", "c.err");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("korvant-etiketten: namen.csv: keine Spalte f\xC3\xBCr STRASSE, PLZ oder WOHNORT"), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(d / "c.prn"));
  // A row left out is reported and gives status 1 after the labels are printed.
  e2e::write_files(d, {{"rest.csv", "Name;Ort\nMeier;Kiel\nSchulz;Bonn;x\n"}});
  r = e2e::run_tool(d, "korvant-etiketten", t + "c.prn rest.csv TEST.QUB", "c.err");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Zeile 3: 1 Wert mehr als Spalten"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("2 Etiketten"), std::string::npos) << r.err;
  // An address file cannot come from standard input.
  r = e2e::run_tool(d, "korvant-etiketten", t + "c.prn --format adr - TEST.QUB", "c.err");
  EXPECT_EQ(r.status, 2);
}

}  // namespace
