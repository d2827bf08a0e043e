// The print commands' address choices at their edges and their address sources: a
// selection or filter that leaves no address prints nothing and ends with status 1;
// the filter compares as QUB1's does, or without case with --filter-gross-klein egal.
#include <gtest/gtest.h>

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

}  // namespace
