// A form letter written, saved, reloaded and printed with the addresses of the demo file
// through QUB2's screens, as a person would, to the preview printer's PDF.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "e2e_util.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> demo_dateien() {
  std::vector<fs::path> v;
  for (const char* e : {".ADR", ".ID1", ".ID2", ".ID3", ".ID4"}) v.push_back(fs::path(KORVANT_SAMPLE_DIR) / (std::string("DEMO") + e));
  return v;
}

// Loads DEMO.ADR, writes five placeholders on page 1 with a bold and an underlined word,
// one on page 2, saves it as brief, leaves, opens an empty letter, loads it again.
const char* brief_skript =
    "a\nTab\nEnter\nwait 2\ns\n"
    "F8\nd\nEnter\nF8\nc\nEnter\nF8\ne\nEnter\nF8\nf\nEnter\nF8\ng\nEnter\nEnter\n"
    "\"Guten Tag, \"\nF7\nf\nRight\n\"wichtig\"\nF7\nf\nEnter\n"
    "F7\nu\nRight\n\"unterstrichen\"\nF7\nu\n"
    "A-2\n\"Seite zwei an \"\nF8\nc\n"
    "F3\n\"brief\"\nEnter\nwait 3\nEsc\n"
    "s\nshot leer\nF2\nTab\nEnter\nwait 3\nshot geladen\n";

TEST(Qub2Letter, WrittenSavedReloadedAndMergedWithEveryAddress) {
  auto r = e2e::run("q2_brief", std::string(brief_skript) + "A-D\nF6\na\nEsc\nF3\nF5\nwait 60\nEsc\nb\nj\n", "",
                    "qub2", demo_dateien());
  ASSERT_EQ(r.status, 0) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::read_file(r.work() / "BRIEF.BRF").substr(0, 39),
            "< VORNAME     >\r\n< NAME             >\r\n");
  const std::string brf = e2e::read_file(r.work() / "BRIEF.BRF");
  EXPECT_NE(brf.find("Guten Tag, \x04wichtig\x04\r\n\x03unterstrichen\x03\r\n"), std::string::npos);
  EXPECT_NE(brf.find("\r\nSeite zwei an < NAME             >"), std::string::npos);
  EXPECT_EQ(brf.substr(brf.size() - 2), " >") << "no line break after the last line";
  // The new letter is empty and unnamed; the loaded one shows its name on row 1.
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "leer", 1), 13, 20), std::string(20, ' '));
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "geladen", 1), 13, 12), "C:\\BRIEF.BRF");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "geladen", 10), 2, 20), "< NAME             >");

  std::vector<fs::path> pdfs;
  for (const auto& e : fs::directory_iterator(r.work() / "Druckausgabe")) pdfs.push_back(e.path());
  ASSERT_EQ(pdfs.size(), 1u);
  const fs::path txt = r.dir / "brief.txt";
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdfs[0].string() + "' '" + txt.string() + "'").c_str()), 0);
  // Every address's letter alike: its five fields, the same two lines, its page 2 with
  // its own name.
  std::istringstream in(e2e::read_file(txt));
  std::vector<std::string> zeilen;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l[0] == '\f') l.erase(0, 1);
    if (!l.empty()) zeilen.push_back(l);
  }
  int briefe = 0;
  for (size_t i = 0; i + 7 < zeilen.size(); ++i) {
    if (zeilen[i + 5] != "Guten Tag, wichtig") continue;
    ++briefe;
    EXPECT_EQ(zeilen[i + 6], " unterstrichen") << i;
    EXPECT_EQ(zeilen[i + 7], "Seite zwei an " + zeilen[i + 1]) << i;
  }
  EXPECT_EQ(briefe, 30);
}

// Leaving the letter screen: Esc over a letter changed since it was opened, loaded or
// saved asks before the letter is abandoned (N goes back to the editor with the letter
// as it was); an unchanged letter is left at once. The save of an unnamed letter shows
// its prompt.
TEST(Qub2Letter, EscOverAChangedLetterAsksAndTheSaveShowsItsPrompt) {
  const std::string frage = " Brief nicht gespeichert - verwerfen? (J/N)";
  const std::string menue = "Serienbrief";
  struct Fall {
    const char* name;
    std::string tasten;  // after "s" (the letter screen); ends with "shot ende"
    int zl, sp;
    std::string soll;    // what row zl shows from column sp in the shot "ende"
  };
  const std::vector<Fall> faelle = {
      {"leer", "Esc\nshot ende\n", 5, 24, menue},
      {"getippt", "\"Hallo\"\nEsc\nshot ende\n", 29, 0, frage},
      {"nein", "\"Hallo\"\nEsc\nn\nshot ende\n", 9, 2, "Hallo"},
      {"nein_dann_ja", "\"Hallo\"\nEsc\nn\nEsc\nj\nshot ende\n", 5, 24, menue},
      // F7 on a placeholder opens nothing; the Esc meant for a menu asks.
      {"f7_auf_platzhalter", "F8\nc\nF7\nEsc\nshot ende\n", 29, 0, frage},
      {"zurueckgetippt", "\"H\"\nBS\nEsc\nshot ende\n", 5, 24, menue},
      {"prompt", "\"Hallo\"\nF3\nshot ende\n", 29, 0, " Pfad\\Datei:"},
      {"gespeichert", "\"Hallo\"\nF3\n\"gruss\"\nEnter\nwait 3\nEsc\nshot ende\n", 5, 24, menue},
      {"nach_speichern_geaendert", "\"Hallo\"\nF3\n\"gruss\"\nEnter\nwait 3\n\"!\"\nEsc\nshot ende\n", 29, 0, frage},
  };
  for (const Fall& f : faelle) {
    auto r = e2e::run(std::string("q2_esc_") + f.name, "s\n" + f.tasten, "", "qub2");
    ASSERT_EQ(r.status, 99) << f.name << e2e::read_file(r.dir / "out.log");
    EXPECT_EQ(e2e::cells(e2e::shot_row(r, "ende", f.zl), f.sp, static_cast<int>(f.soll.size())), f.soll) << f.name;
  }
  // A name with an umlaut: on disk in UTF-8 as the chooser shows it, and loaded again.
  auto r = e2e::run("q2_umlaut", "s\n\"Hallo\"\nF3\n\"\xC3\x84pfel\"\nEnter\nwait 3\nEsc\ns\nF2\nshot liste\nTab\nEnter\nwait 3\nshot geladen\n", "", "qub2");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::read_file(r.work() / "\xC3\x84PFEL.BRF"), "Hallo");
  EXPECT_NE(e2e::read_file(r.shots() / "liste.txt").find("\xC3\x84PFEL.BRF"), std::string::npos);
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "geladen", 1), 13, 12), "C:\\\xC3\x84PFEL.BRF");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "geladen", 9), 2, 5), "Hallo");
}

}  // namespace
