// Printing a letter with addresses from QUB2's letter screen: the F6 passes, the
// filtered addresses in file or name order, the mouse on the icon bar, a printer that
// fails during a pass. The raw printer bytes are read back page by page.
#include <gtest/gtest.h>

#include "e2e_util.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> demo_dateien() {
  std::vector<fs::path> v;
  for (const char* e : {".ADR", ".ID1", ".ID2", ".ID3", ".ID4"}) v.push_back(fs::path(KORVANT_SAMPLE_DIR) / (std::string("DEMO") + e));
  return v;
}

// The demo file loaded, the letter screen opened with NAME on page 1, line 0.
const std::string anfang = "a\nTab\nEnter\nwait 2\ns\nF8\nc\n";

e2e::Run drucken(const std::string& name, const std::string& keys, const std::string& drucker = "") {
  const fs::path prn = fs::path(KORVANT_TEST_TMP) / "e2e" / (name + ".prn");
  fs::remove(prn);
  return e2e::run(name, anfang + keys, "--printer " + (drucker.empty() ? "file:" : drucker) + prn.string(), "qub2",
                  demo_dateien());
}

// The last line of every page of the printed stream (the pages end with FF).
std::vector<std::string> seiten(const std::string& name) {
  const std::string d = e2e::read_file(fs::path(KORVANT_TEST_TMP) / "e2e" / (name + ".prn"));
  std::vector<std::string> v;
  size_t von = 0;
  for (size_t ff = d.find('\f'); ff != std::string::npos; von = ff + 1, ff = d.find('\f', von)) {
    std::string s = d.substr(von, ff - von);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    const size_t nl = s.rfind('\n');
    v.push_back(nl == std::string::npos ? s : s.substr(nl + 1));
  }
  return v;
}

TEST(Qub2LetterPrint, F6PrintsAllFirstPagesThenOnlyAfterJTheSecondPages) {
  auto r = drucken("q2_f6", "A-2\n\"S2 \"\nF8\nc\nA-D\nF6\na\nEsc\nF3\nF6\nwait 30\nshot gedreht\nx\nEsc\nshot frage\nj\nwait 30\nEsc\nj\nb\nj\n");
  ASSERT_EQ(r.status, 0) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::shot_row(r, "gedreht", 29), " Wenn alle Daten der 1. Seite ausgedruckt sind, dann Taste dr\xC3\xBC" "cken");
  EXPECT_EQ(e2e::shot_row(r, "frage", 29), " Jetzt 2. Seite drucken ? <J>") << "Esc does not leave the question";
  const auto s = seiten("q2_f6");
  ASSERT_EQ(s.size(), 60u);
  EXPECT_EQ(s[0], "Hofmann");
  EXPECT_EQ(s[29], "Jung");
  EXPECT_EQ(s[30], "S2 Hofmann");
  EXPECT_EQ(s[59], "S2 Jung");
}

TEST(Qub2LetterPrint, FilteredAddressesInFileOrderOrSortedByName) {
  // The filter: NAME contains "er". Answered N the addresses come in file order, each
  // once; answered J sorted by name.
  const std::string filter = "A-D\nF9\nDown\nDown\n\"er\"\nF8\n";
  auto n = drucken("q2_f9_n", filter + "n\nF5\nwait 30\nEsc\nj\nb\nj\n");
  ASSERT_EQ(n.status, 0) << e2e::read_file(n.dir / "out.log");
  const std::vector<std::string> dateiordnung = {
      "M\x81ller", "Sch\x84" "fer", "Kr\x81ger", "Weber", "Becker", "Fischer", "Zimmermann",
      "Schr\x94" "der", "Richter", "Wagner", "K\x94hler", "Maier", "Huber"};
  EXPECT_EQ(seiten("q2_f9_n"), dateiordnung);
  auto j = drucken("q2_f9_j", filter + "j\nF5\nwait 30\nEsc\nj\nb\nj\n");
  ASSERT_EQ(j.status, 0);
  auto sortiert = seiten("q2_f9_j");
  ASSERT_EQ(sortiert.size(), dateiordnung.size());
  EXPECT_EQ(sortiert[0], "Becker");
  EXPECT_EQ(sortiert.back(), "Zimmermann");
  EXPECT_TRUE(std::is_permutation(sortiert.begin(), sortiert.end(), dateiordnung.begin()));
}

TEST(Qub2LetterPrint, IconsOfTheLetterScreenAreKeys) {
  // "Hilfe" opens the key overview, "Ende" leaves the letter screen.
  auto r = e2e::run("q2_maus", "s\nclick 410 50\nshot hilfe\nx\nclick 460 50\nshot menue\n", "", "qub2");
  ASSERT_EQ(r.status, 99);
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "hilfe", 0), 12, 26), "Tastenbelegung Serienbrief");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "menue", 5), 24, 11), "Serienbrief");
}

TEST(Qub2LetterPrint, EveryIconZoneFromEdgeToEdgeAndNothingBetween) {
  // Each hot zone clicked at both of its edges opens what its key opens (F3 asks for
  // the name of the unnamed letter: "m" and the x typed there save it); a click just
  // beside a zone leaves the letter screen as it was.
  struct Zone {
    int x1, x2;
    int zl, sp;
    const char* text;  // what the key shows ("" for F3: the file M<x>.BRF)
    int zellen;        // its length in cells
    const char* zu;    // the keys that close it again
  };
  const Zone zonen[] = {
      {16, 48, 2, 6, "Datei ausw\xC3\xA4hlen", 15, "Esc\n"},
      {80, 112, 0, 0, "", 0, "Enter\nwait 3\n"},
      {152, 184, 3, 22, "Brief drucken", 13, "Esc\n"},
      {240, 272, 1, 22, "Feldname einsetzen", 18, "Esc\n"},
      {320, 352, 2, 22, "Schriftart", 10, "Esc\n"},
      {400, 432, 0, 12, "Tastenbelegung Serienbrief", 26, "x\n"},
      {448, 480, 5, 24, "Serienbrief", 11, "s\n\"x\"\n"},
  };
  std::string keys = "s\n\"x\"\nshot basis\n";
  int n = 0;
  for (const Zone& z : zonen)
    for (int x : {z.x1, z.x2}) {
      keys += "click " + std::to_string(x) + " 60\nshot t" + std::to_string(n++) + "\n";
      if (z.text[0] == 0) keys += "\"m" + std::to_string(x) + "\"\n";
      keys += z.zu;
      // The "x" typed again after "Ende" is saved, so that the next "Ende" leaves the
      // letter without asking.
      if (z.x1 == 448) keys += "F3\n\"e" + std::to_string(x) + "\"\nEnter\nwait 3\n";
    }
  std::vector<int> daneben;
  for (size_t i = 0; i < std::size(zonen); ++i) {
    daneben.push_back(zonen[i].x2 + 1);
    if (i > 0) daneben.push_back(zonen[i].x1 - 1);
  }
  for (size_t i = 0; i < daneben.size(); ++i)
    keys += "click " + std::to_string(daneben[i]) + " 60\nshot d" + std::to_string(i) + "\n";
  auto r = e2e::run("q2_maus_zonen", keys, "", "qub2");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  n = 0;
  for (const Zone& z : zonen)
    for (int x : {z.x1, z.x2}) {
      const std::string shot = "t" + std::to_string(n++);
      if (z.text[0] == 0) {
        EXPECT_TRUE(fs::exists(r.work() / ("M" + std::to_string(x) + ".BRF"))) << "x " << x;
      } else {
        EXPECT_EQ(e2e::cells(e2e::shot_row(r, shot, z.zl), z.sp, z.zellen), z.text) << "x " << x;
      }
    }
  const auto basis = e2e::shot_lines(r, "basis");
  for (size_t i = 0; i < daneben.size(); ++i)
    EXPECT_EQ(e2e::shot_lines(r, "d" + std::to_string(i)), basis) << "x " << daneben[i];
}

TEST(Qub2LetterPrint, APrinterThatFailsDuringTheFirstPassEndsTheWholePrint) {
  auto r = drucken("q2_abbruch",
                   "A-2\n\"S2\"\nA-D\nF6\na\nEsc\nF3\nF6\nprinter offline\nwait 20\nEsc\nj\nshot danach\nb\nj\n", "sim:");
  ASSERT_EQ(r.status, 0) << e2e::read_file(r.dir / "out.log");
  // No question for the second pages: Esc went to the letter screen, which it left.
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "danach", 5), 24, 11), "Serienbrief");
  const auto s = seiten("q2_abbruch");
  EXPECT_LT(s.size(), 30u);
  for (const auto& z : s) EXPECT_EQ(z.find("S2"), std::string::npos) << z;
}

// An address file whose header counts more addresses than it holds (the demo file cut
// off inside its last record) is refused before anything is printed, as korvant-briefe
// refuses it: no letter to an empty address.
TEST(Qub2LetterPrint, AnAddressFileShorterThanItsCountIsRefused) {
  const fs::path d = fs::path(KORVANT_TEST_TMP) / "e2e" / "q2_kurz_daten";
  fs::remove_all(d);
  fs::create_directories(d);
  std::vector<fs::path> dateien;
  for (const fs::path& p : demo_dateien()) {
    fs::copy_file(p, d / p.filename());
    dateien.push_back(d / p.filename());
  }
  fs::resize_file(d / "DEMO.ADR", fs::file_size(d / "DEMO.ADR") - 100);
  for (const std::string taste : {"F6", "F9\nDown\nDown\n\"er\"\nF8\nn"}) {
    const fs::path prn = fs::path(KORVANT_TEST_TMP) / "e2e" / "q2_kurz.prn";
    fs::remove(prn);
    auto r = e2e::run("q2_kurz", anfang + "A-D\n" + taste + "\nshot kurz\nwait 3\nEsc\nj\nb\nj\n",
                      "--printer file:" + prn.string(), "qub2", dateien);
    ASSERT_EQ(r.status, 0) << taste << e2e::read_file(r.dir / "out.log");
    EXPECT_EQ(e2e::shot_row(r, "kurz", 29).rfind(" Adressendatei unvollst\xC3\xA4ndig: weniger Adressen als angegeben", 0), 0u)
        << taste << ": " << e2e::shot_row(r, "kurz", 29);
    EXPECT_TRUE(!fs::exists(prn) || fs::file_size(prn) == 0) << taste;
  }
}

// The printer taken off line before the end of a job that never filled the buffer (the
// second pages after turning the stack; every letter while the F5/F6 question waits):
// the rest is not sent, and the message row says so. What went out is the start of the
// stream a ready printer gets.
TEST(Qub2LetterPrint, APrinterOffLineAtTheEndOfASmallJobIsReported) {
  struct Fall {
    const char* name;
    std::string vorher, nachher;  // the keys before and after the printer goes off line
    size_t gesendet;              // bytes out before it went off line (0: none)
    std::string bereit_weiter = "";  // what a ready printer's job asks for further
  };
  const std::string f6 = "A-2\n\"S2\"\nA-D\nF6\na\nEsc\nF3\n";
  const std::vector<Fall> faelle = {
      {"q2_aus_seite2", f6 + "F6\nwait 30\nx\n", "j\n", 1},
      {"q2_aus_frage_f5", f6, "F5\n", 0},
      {"q2_aus_frage_f6", f6, "F6\n", 0, "wait 30\nx\nj\n"},
  };
  const std::string ende = "shot ende\nwait 30\nEsc\nj\nb\nj\n";
  for (const Fall& f : faelle) {
    auto bereit = drucken(std::string(f.name) + "_bereit", f.vorher + f.nachher + f.bereit_weiter + ende, "sim:");
    ASSERT_EQ(bereit.status, 0) << f.name << e2e::read_file(bereit.dir / "out.log");
    auto aus = drucken(f.name, f.vorher + "printer offline\n" + f.nachher + ende, "sim:");
    ASSERT_EQ(aus.status, 0) << f.name << e2e::read_file(aus.dir / "out.log");
    // Said by the letter print, or by the spooler when it was handed the job (F6's
    // first pages).
    const std::string meldung = e2e::shot_row(aus, "ende", 29);
    EXPECT_EQ(meldung.rfind(" Druck abgebrochen", 0), 0u) << f.name << ": " << meldung;
    if (f.gesendet > 0) {
      EXPECT_EQ(meldung, " Druck abgebrochen: Drucker nicht eingeschaltet oder offline") << f.name;
    }
    const fs::path prn = fs::path(KORVANT_TEST_TMP) / "e2e";
    const std::string voll = e2e::read_file(prn / (std::string(f.name) + "_bereit.prn"));
    const std::string teil = fs::exists(prn / (std::string(f.name) + ".prn")) ? e2e::read_file(prn / (std::string(f.name) + ".prn")) : "";
    ASSERT_GT(voll.size(), 500u) << f.name;
    EXPECT_LT(teil.size(), voll.size()) << f.name;
    EXPECT_EQ(teil, voll.substr(0, teil.size())) << f.name;
    EXPECT_EQ(teil.empty(), f.gesendet == 0) << f.name;
  }
}

TEST(Qub2LetterPrint, MarkedAddressesOnly) {
  // Entries 2 and 5 marked in the mark screen, confirmed with F8 and J.
  auto r = drucken("q2_f7", "A-D\nF7\nPgDn\nDel\nPgDn\nPgDn\nPgDn\nDel\nF8\nj\nF5\nwait 10\nEsc\nj\nb\nj\n");
  ASSERT_EQ(r.status, 0) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(seiten("q2_f7"), (std::vector<std::string>{"Vogt", "Blumenthal"}));
}

TEST(Qub2LetterPrint, FoundAddressesAndTheTopRowBack) {
  // Search by NAME for "Vogt", stop at the hit, collect no further one.
  auto r = drucken("q2_f8", "A-D\nF8\nshot suche\nDown\nF8\n\"Vogt\"\nF8\nF8\nn\nn\nshot zurueck\nF5\nwait 10\nEsc\nj\nb\nj\n");
  ASSERT_EQ(r.status, 0) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::shot_row(r, "suche", 0).rfind("Adresse suchen", 0), 0u);
  EXPECT_EQ(e2e::shot_row(r, "zurueck", 0).rfind(" Brief/Mitteilung", 0), 0u) << "the top row is restored";
  EXPECT_EQ(seiten("q2_f8"), (std::vector<std::string>{"Vogt"}));
}

TEST(Qub2LetterPrint, PaperDialogTogglesAndEscStops) {
  auto r = drucken("q2_papier", "A-D\nF6\na\nEsc\nshot endlos\nEnter\nshot einzel\nEnter\nshot wieder\nEsc\nshot zurueck\nEsc\nj\nb\nj\n");
  ASSERT_EQ(r.status, 0) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "endlos", 6), 12, 20), "Papier: ENDLOSPAPIER");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "einzel", 6), 20, 19), "DIN A4 -EINZELBLATT");
  EXPECT_EQ(e2e::cells(e2e::shot_row(r, "wieder", 6), 20, 19), "ENDLOSPAPIER       ");
  EXPECT_EQ(e2e::shot_row(r, "zurueck", 0).rfind(" Brief/Mitteilung", 0), 0u);
  EXPECT_TRUE(seiten("q2_papier").empty()) << "Esc prints nothing";
}

}  // namespace
