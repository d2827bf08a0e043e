// A label made in QUB1 from the Format menu, with placeholders, a frame and two
// fonts, saved, and loaded again after QUB1 was ended and started anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "platform/bytes.h"

namespace {

namespace fs = std::filesystem;

// Like e2e::run; a later run of the same test keeps the work directory, so that the
// files of the first run are there.
e2e::Run lauf(const std::string& name, const std::string& lauf_name, const std::string& keys, bool neu) {
  const fs::path basis = fs::path(KORVANT_TEST_TMP) / "e2e" / name;
  if (neu) fs::remove_all(basis);
  fs::remove_all(basis / lauf_name);
  return e2e::launch(basis / lauf_name, basis / "work", keys);
}

std::string zeilen(const e2e::Run& r, const std::string& shot, int von, int bis) {
  std::string s;
  for (int z = von; z <= bis; ++z) s += e2e::shot_row(r, shot, z) + "\n";
  return s;
}

const std::string erster_lauf =
    "f\ne\n"           // Format menu: continuous labels
    "5\n"              // 5¼ Zoll: 70 x 40 mm, 9 lines of 33 columns
    "n\nF1\nEsc\n"     // a single-line frame
    "t\n"
    "Down\nRight\n\"Firma \"\nF8\na\n"  // line 1: text and the FIRMA placeholder
    "Enter\nRight\nF8\nc\n"             // line 2: NAME
    "Enter\nRight\nA-p\n"               // line 3: the date
    "Enter\nRight\n\"Ende\"\n"
    "Esc\n"
    "i\nDown\nF2\nDown\nDown\nDown\nF3\nEsc\n"  // Normal/Fett and Doppeldruck
    "shot vorher\n"
    "s\n\"e2e\"\nEnter\n"
    "shot gespeichert\n"
    "wait 1.5\n"
    "e\nj\n";

const std::string zweiter_lauf =
    "shot start\n"
    "l\nTab\nEnter\n"
    "shot geladen\n"
    "wait 1.5\n"
    "t\nshot editor\nEsc\n"
    "e\nj\n";

std::string datei_erwartet() {
  std::string s;
  append16(s, 200);
  s.append(41, '\0');
  for (int v : {1, 1, 1, 0, 1, 1, 0, 0, 0, 8, 32, 70, 40, 6}) append16(s, v);
  for (int i = 0; i < 9; ++i) append16(s, 32);
  for (int f : {1, 2, 1, 1, 3, 1, 1, 1, 1}) append16(s, f);
  for (int i = 0; i < 9; ++i) append16(s, 33);
  const std::string senk = "\xb3";
  const auto innen = [&](const std::string& t) { return senk + t + std::string(31 - t.size(), ' ') + senk; };
  s += "\xda" + std::string(31, '\xc4') + "\xbf";
  s += innen("Firma < FIRMA                 >");
  s += innen("< NAME             >");
  s += innen("<DATUM   >");
  s += innen("Ende");
  for (int i = 0; i < 3; ++i) s += innen("");
  s += "\xc0" + std::string(31, '\xc4') + "\xd9";
  return s;
}

TEST(Etiketten, MadeSavedAndLoadedAgainAfterARestart) {
  const auto a = lauf("etiketten", "eins", erster_lauf, true);
  ASSERT_EQ(a.status, 0) << e2e::read_file(a.dir / "out.log");
  const fs::path work = a.dir.parent_path() / "work";
  ASSERT_TRUE(fs::exists(work / "E2E.QUB"));
  EXPECT_EQ(e2e::read_file(work / "E2E.QUB"), datei_erwartet());
  EXPECT_EQ(e2e::cells(e2e::shot_row(a, "gespeichert", 29), 1, 2), "OK");
  // Saving leaves a label made from a format unnamed.
  EXPECT_EQ(e2e::cells(e2e::shot_row(a, "gespeichert", 1), 11, 25).find_first_not_of(' '), std::string::npos);

  const auto b = lauf("etiketten", "zwei", zweiter_lauf, false);
  ASSERT_EQ(b.status, 0) << e2e::read_file(b.dir / "out.log");
  EXPECT_EQ(e2e::cells(e2e::shot_row(b, "start", 12), 2, 33).find_first_not_of(' '), std::string::npos)
      << "no label at start";
  const std::string zl1 = e2e::shot_row(b, "geladen", 1);
  EXPECT_EQ(e2e::cells(zl1, 11, 10), "C:\\E2E.QUB");
  EXPECT_EQ(e2e::cells(zl1, 61, 8), "70x40 mm");
  EXPECT_EQ(e2e::cells(e2e::shot_row(b, "geladen", 29), 1, 2), "OK");
  // The label area shows the same label, text and fonts, as before the save.
  EXPECT_EQ(zeilen(b, "geladen", 10, 20), zeilen(a, "vorher", 10, 20));
  EXPECT_EQ(e2e::cells(e2e::shot_row(b, "geladen", 12), 2, 33), "│Firma < FIRMA                 >│");
  EXPECT_EQ(e2e::cells(e2e::shot_row(b, "geladen", 12), 40, 11), "Normal/Fett");
  EXPECT_EQ(e2e::cells(e2e::shot_row(b, "geladen", 15), 40, 11), "Doppeldruck");
  EXPECT_EQ(e2e::cells(e2e::shot_row(b, "editor", 14), 2, 12), "│<DATUM   > ");
  EXPECT_EQ(e2e::cells(e2e::shot_row(b, "editor", 0), 0, 14), " Text eingeben");
}

// A format chosen over a label that holds text (the demo label loaded, Format, Laser,
// 2) asks before it clears the text: N keeps the label as it was, J applies the format.
// Over a label without text the format is applied at once.
TEST(Etiketten, AFormatOverALabelWithTextAsksFirst) {
  const std::string frage = "Der Text des Etiketts wird gel\xC3\xB6scht. Weiter ? (J/N)";
  const std::string laden = "l\nTab\nEnter\nwait 1.5\nshot geladen\n";
  struct Fall {
    const char* name;
    std::string tasten;
    bool fragt, bleibt;  // the question shown; the text still there afterwards
  };
  const std::vector<Fall> faelle = {
      {"nein", laden + "f\nl\n2\nshot frage\nn\nshot danach\n", true, true},
      {"ja", laden + "f\nl\n2\nshot frage\nj\nshot danach\n", true, false},
      {"eigenes_nein", laden + "f\nl\ne\nshot frage\nn\nshot danach\n", true, true},
      {"ohne_text", "f\nl\n2\nshot frage\nshot danach\n", false, false},
  };
  for (const Fall& f : faelle) {
    const auto r = e2e::run_files(std::string("format_frage_") + f.name, f.tasten,
                                  {{"ADRESSE.QUB", e2e::read_file(fs::path(KORVANT_SAMPLE_DIR) / "ADRESSE.QUB")}});
    ASSERT_EQ(r.status, 99) << f.name << e2e::read_file(r.dir / "out.log");
    EXPECT_EQ(e2e::shot_row(r, "frage", 11).find(frage) != std::string::npos, f.fragt) << f.name << ": " << e2e::shot_row(r, "frage", 11);
    if (f.bleibt) EXPECT_EQ(zeilen(r, "danach", 1, 26), zeilen(r, "geladen", 1, 26)) << f.name;
    else EXPECT_EQ(e2e::cells(e2e::shot_row(r, "danach", 1), 61, 8), "70x36 mm") << f.name;
  }
}

}  // namespace
