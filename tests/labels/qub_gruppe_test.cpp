// Label groups: the bytes of a saved group file, the multiple choice with its
// limits and refusals, the copies editor, the name and description of saving, the
// refusal of malformed group files, and printing a group label by label with the
// wait for the spooler between them.
#include "labels/qub_gruppe.h"

#include "tests/common/key_script.h"
#include "tests/labels/qub_fixture.h"

namespace qub_test {
namespace {

// What the print and wait hooks saw, in order.
std::vector<std::string> ablauf;

// Logs the document name at the moment of the call, so the entry shows which label was in memory
// when printing started, along with the copies handed over.
void drucken_hook(int anz_w) {
  ablauf.push_back("drucken " + std::string(qub_datname1) + " " + std::to_string(anz_w));
}
// Row 29 is read while the wait is still going on. The text is cleared afterwards, so the log is
// the only place where a test can see that it was shown.
void warten_hook() {
  ablauf.push_back("warten " + std::string(qub_datname1) + " [" + row_text(29, color15) + "]");
}

// Adds to the label fixture what the group dialogs need: two more windows, a group without labels
// and hooks that log print and wait calls in ablauf instead of printing. The base set-up runs
// first because it starts the screen and clears the document.
class QubGruppe : public QubTest {
 protected:
  void SetUp() override {
    QubTest::SetUp();
    // The initialiser of a local static runs once per process, so the two windows are set up in
    // the first test and the later tests use the same ones.
    static const bool fenster = [] {
      test_etikett::konfig([](EtikettKonfig& k) {
        k.fenster.gruppe.nr = VGR(2, 21, 20, 52, 6, 0);
        k.fenster.grpausw.nr = VGR(2, 23, 4, 68, 3, 0);
      });
      return true;
    }();
    (void)fenster;
    // The group lives in globals that outlast a test. The copies start at 1, which is why entries
    // no test touches are expected as 1 in the saved files.
    anz_grp_namen = 0;
    for (int16_t& a : anz_qub_v) a = 1;
    std::memset(qub_info_txt, 0, sizeof qub_info_txt);
    test_etikett::konfig([](EtikettKonfig& k) {
      k.gruppe_drucken = drucken_hook;
      k.gruppe_warten = warten_hook;
    });
    ablauf.clear();
  }
  void TearDown() override {
    // The hooks are taken out before the base class cleans up, so tests of other fixtures in the
    // same process do not write to ablauf.
    test_etikett::konfig([](EtikettKonfig& k) {
      k.gruppe_drucken = nullptr;
      k.gruppe_warten = nullptr;
    });
    QubTest::TearDown();
  }

  // A label file NAME.QUB in the label directory with the description info.
  void etikett(const std::string& name, const std::string& info) {
    Datei d;
    d.info = info;
    d.lines = {"Zeile von " + name};
    spit(dir() / (name + ".QUB"), datei_bytes(d));
  }
};

// The bytes a group file of these paths and copies has.
Bytes gruppe_bytes(const std::string& info, const std::vector<std::string>& pfade, std::array<int, 10> anz) {
  // Layout: version (2 bytes), description (41), number of labels (2), one 51-byte slot per label,
  // then ten 16-bit copies. The count therefore sits at offset 43 and the first slot at 45. Only
  // the used slots are stored but all ten copies are, so n labels give 65 + 51 * n bytes.
  Bytes b;
  append16(b, 200);
  std::string i = info;
  i.resize(41, '\0');
  b.insert(b.end(), i.begin(), i.end());
  append16(b, static_cast<int>(pfade.size()));
  for (std::string p : pfade) {
    // Pads the path with NULs to the slot width; at most 50 characters leave room for the closing
    // NUL.
    p.resize(51, '\0');
    b.insert(b.end(), p.begin(), p.end());
  }
  for (int a : anz) append16(b, a);
  return b;
}

TEST_F(QubGruppe, ThreeLabelGroupIsWrittenWithItsPathsCopiesAndDescription) {
  etikett("ADRESSE", "erstes");
  etikett("BRIEF", "zweites");
  etikett("PAKET", "drittes");
  {
    // Names sorted: ADRESSE, BRIEF, PAKET. Take PAKET, ADRESSE and BRIEF; copies
    // 3, empty (0) and 1 followed by 2 (12); name and description.
    test_script::Skript s(dir(),
                          "Down\nDown\nEnter\nUp\nUp\nEnter\nDown\nshot wahl\nEnter\nF8\n"
                          "BS\n\"3\"\nDown\nBS\nDown\n\"2\"\nshot kopien\nF8\n"
                          "\"gruppe1\"\nEnter\n\"Drei Etiketten\"\nEnter");
    new_qub_gruppe();
    EXPECT_TRUE(test_script::Skript::verbraucht());
    // The picture is taken before the third Enter, with BRIEF highlighted but not yet taken, hence
    // 2.
    EXPECT_EQ(s.row("wahl", 21).find("Anzahl ausgew\xC3\xA4hlter Dateien: 2"), 6u) << s.row("wahl", 21);
    EXPECT_NE(s.row("kopien", 7).find("PAKET"), std::string::npos) << s.row("kopien", 7);
    EXPECT_NE(s.row("kopien", 8).find("ADRESSE"), std::string::npos);
    // The 2 was typed without a backspace first, so it follows the preset 1 and makes 12.
    EXPECT_NE(s.row("kopien", 9).find("BRIEF           12"), std::string::npos) << s.row("kopien", 9);
  }
  const Bytes b = slurp(dir() / "GRUPPE1.GRP");
  // 2 + 41 + 2 + 3 * 51 + 10 * 2 = 218.
  EXPECT_EQ(b.size(), 218u);
  // The slots follow the order of choosing, not the sorted order of the list, and the copies
  // belong to them by index: PAKET 3, ADRESSE 0, BRIEF 12.
  EXPECT_EQ(b, gruppe_bytes("Drei Etiketten", {"C:\\PAKET.QUB", "C:\\ADRESSE.QUB", "C:\\BRIEF.QUB"},
                            {3, 0, 12, 1, 1, 1, 1, 1, 1, 1}));
  // The group's description replaced the label's.
  EXPECT_STREQ(qub_info_txt, "Drei Etiketten");
  EXPECT_EQ(Meldungen::all(), "");
}

TEST_F(QubGruppe, TenthFileEndsTheChoiceAndTheSameFileMayBeTakenAgain) {
  etikett("A", "");
  etikett("B", "");
  {
    // Five times A, then five times B. There is no F8 at the end: the tenth file has to close the
    // chooser by itself.
    test_script::Skript s(dir(), "Enter\nEnter\nEnter\nEnter\nEnter\nDown\nEnter\nEnter\nEnter\nEnter\nEnter");
    char dname[qub_namelgth] = {};
    EXPECT_EQ(grp_d_ausw(dname), 66);
    EXPECT_TRUE(test_script::Skript::verbraucht()) << "the tenth Enter ends at once";
    EXPECT_STREQ(dname, "C:\\B.QUB");
  }
  ASSERT_EQ(anz_grp_namen, 10);
  for (int i = 0; i < 10; ++i) EXPECT_STREQ(grp_slot(i), i < 5 ? "C:\\A.QUB" : "C:\\B.QUB") << i;
}

TEST_F(QubGruppe, ChooserWithoutLabelFilesLeavesAsEscDoes) {
  {
    test_script::Skript s(dir(), "");
    new_qub_gruppe();
    EXPECT_TRUE(test_script::Skript::verbraucht()) << "no key is read, no name asked for";
  }
  EXPECT_TRUE(Meldungen::shown("Keine Etikett -Datei gefunden")) << Meldungen::all();
  for (const auto& e : fs::directory_iterator(dir()))
    EXPECT_NE(e.path().extension(), ".GRP") << "no group file is written";
}

TEST_F(QubGruppe, EscInTheChooserCreatesNothing) {
  etikett("A", "");
  // One label is already taken when Esc comes, so leaving has to drop a choice that is not empty.
  test_script::Skript s(dir(), "Enter\nEsc");
  new_qub_gruppe();
  EXPECT_TRUE(test_script::Skript::verbraucht()) << "neither copies nor a name are asked for";
}

TEST_F(QubGruppe, PathThatDoesNotFitTheSlotIsRefused) {
  // 48 characters of directory: with "A.QUB" the path would need 54 bytes.
  const fs::path tief = dir() / "AAAAAAAA" / "BBBBBBBB" / "CCCCCCCC" / "DDDDDDDD" / "EEEEEEEE";
  fs::create_directories(tief);
  Datei d;
  d.lines = {"x"};
  spit(tief / "A.QUB", datei_bytes(d));
  // Points the label directory straight at the deep one, so the chooser lists A.QUB from there.
  std::strcpy(pfad_name[0], "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE");
  {
    // The refused Enter leaves the chooser open, so Esc is still needed to get out; 27 is its
    // result.
    test_script::Skript s(dir(), "Enter\nEsc");
    char dname[qub_namelgth] = {};
    EXPECT_EQ(grp_d_ausw(dname), 27);
    EXPECT_TRUE(test_script::Skript::verbraucht());
  }
  EXPECT_EQ(anz_grp_namen, 0);
  EXPECT_TRUE(Meldungen::shown("Pfad zu lang")) << Meldungen::all();

  // The slot takes 50 characters and its NUL, never 51.
  const std::string p50(50, 'P'), p51(51, 'Q');
  EXPECT_EQ(grp_slot_setzen(0, p50.c_str()), 1);
  EXPECT_EQ(grp_slot(0), p50);
  // The other letter makes a partly copied path show up in the next check.
  EXPECT_EQ(grp_slot_setzen(0, p51.c_str()), 0);
  EXPECT_EQ(grp_slot(0), p50) << "a refused path leaves the slot as it was";
  EXPECT_EQ(grp_slot_setzen(10, "X"), 0) << "there are ten slots";
}

TEST_F(QubGruppe, NameWithDriveAndExtensionIsSavedInTheLabelDirectoryAndEscStillSaves) {
  anz_grp_namen = 1;
  grp_slot_setzen(0, "C:\\A.QUB");
  // Longer than the text typed below, so any rest of it behind "Gruppe X" would show in the file's
  // bytes.
  std::strcpy(qub_info_txt, "Beschreibung des Etiketts");
  {
    // Esc comes in the description field, after the name was accepted. There it ends the input and
    // keeps the typed text; it does not cancel the save.
    test_script::Skript s(dir(), "\"a:gr.x\"\nEnter\n\"Gruppe X\"\nshot info\nEsc");
    EXPECT_EQ(save_qub_gruppe(), 1) << Meldungen::all();
    EXPECT_TRUE(test_script::Skript::verbraucht());
    EXPECT_EQ(s.row("info", 29).substr(0, 18), " Info-Text: Gruppe") << s.row("info", 29);
  }
  EXPECT_EQ(slurp(dir() / "GR.GRP"), gruppe_bytes("Gruppe X", {"C:\\A.QUB"}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_FALSE(fs::exists(dir() / "GR.X"));
  EXPECT_STREQ(qub_info_txt, "Gruppe X");
}

TEST_F(QubGruppe, SavingOverAnExistingGroupNeedsJ) {
  spit(dir() / "ALT.GRP", {1, 2, 3});
  {
    // The second Enter leaves the description empty; the overwrite question comes after it,
    // ignores x and takes n.
    test_script::Skript s(dir(), "\"alt\"\nEnter\nEnter\nx\nn");
    EXPECT_EQ(save_qub_gruppe(), 0);
    EXPECT_TRUE(test_script::Skript::verbraucht());
  }
  EXPECT_EQ(slurp(dir() / "ALT.GRP"), (Bytes{1, 2, 3}));
  {
    test_script::Skript s(dir(), "\"alt\"\nEnter\nEnter\nJ");
    EXPECT_EQ(save_qub_gruppe(), 1);
    EXPECT_TRUE(test_script::Skript::verbraucht());
  }
  // A group without labels: 65 + 51 * 0 bytes.
  EXPECT_EQ(slurp(dir() / "ALT.GRP").size(), 65u);
  {
    test_script::Skript s(dir(), "Enter");
    EXPECT_EQ(save_qub_gruppe(), 0);
    EXPECT_TRUE(test_script::Skript::verbraucht());
  }
  EXPECT_TRUE(Meldungen::shown("Kein Dateiname")) << Meldungen::all();
  // A name the chooser could never list is refused before the description.
  Meldungen::clear();
  {
    test_script::Skript s(dir(), "\"a b\"\nEnter");
    EXPECT_EQ(save_qub_gruppe(), 0);
    EXPECT_TRUE(test_script::Skript::verbraucht());
  }
  EXPECT_TRUE(Meldungen::shown("Falscher Dateiname")) << Meldungen::all();
  EXPECT_FALSE(fs::exists(dir() / "A B.GRP"));
}

TEST_F(QubGruppe, F8WithoutAFileSavesAnEmptyGroupThatPrintsNothing) {
  etikett("A", "");
  {
    // The copies editor still offers the field of row 7.
    test_script::Skript s(dir(), "F8\nBS\n\"5\"\nDown\nUp\nF8\n\"leer\"\nEnter\nEnter");
    new_qub_gruppe();
    EXPECT_TRUE(test_script::Skript::verbraucht());
  }
  // The 5 typed in the first field is stored although the label count is 0.
  EXPECT_EQ(slurp(dir() / "LEER.GRP"), gruppe_bytes("", {}, {5, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  {
    test_script::Skript s(dir(), "Enter");
    drck_qub_gruppe();
    EXPECT_TRUE(test_script::Skript::verbraucht());
  }
  EXPECT_EQ(anz_grp_namen, 0);
  EXPECT_TRUE(ablauf.empty());
  EXPECT_EQ(etikett_flag, 0) << "no label was loaded";
}

TEST_F(QubGruppe, GroupPrintsEachLabelWithItsCopiesAndWaitsForTheSpoolerBetween) {
  etikett("A", "");
  etikett("B", "");
  // A twice, a missing label, then B; a group called DRUCK.
  spit(dir() / "DRUCK.GRP", gruppe_bytes("Gruppe", {"C:\\A.QUB", "C:\\A.QUB", "C:\\FEHLT.QUB", "C:\\B.QUB"},
                                         {2, 0, 7, 4, 1, 1, 1, 1, 1, 1}));
  {
    test_script::Skript s(dir(), "shot liste\nEnter");
    drck_qub_gruppe();
    EXPECT_TRUE(test_script::Skript::verbraucht());
    EXPECT_NE(s.row("liste", 5).find("DRUCK.GRP"), std::string::npos) << s.row("liste", 5);
    EXPECT_NE(s.row("liste", 11).find("Gruppe"), std::string::npos) << s.row("liste", 11);
  }
  // Copies of 0 still reach the print hook. The missing label's 7 does not, and its wait logs
  // A.QUB because the failed load left the previous document name in place. A wait also follows
  // the last label.
  const std::vector<std::string> erwartet = {
      "drucken C:\\A.QUB 2", "warten C:\\A.QUB [Moment bitte...]",
      "drucken C:\\A.QUB 0", "warten C:\\A.QUB [Moment bitte...]",
      // The missing label shows its error and is skipped; the wait still comes.
      "warten C:\\A.QUB [Moment bitte...]",
      "drucken C:\\B.QUB 4", "warten C:\\B.QUB [Moment bitte...]",
  };
  EXPECT_EQ(ablauf, erwartet);
  EXPECT_TRUE(Meldungen::shown("Datei nicht gefunden")) << Meldungen::all();
  EXPECT_EQ(row_text(29, color15), "") << "the wait's text is cleared";
  EXPECT_STREQ(qub_datname1, "C:\\B.QUB") << "the last label stays the document";
  EXPECT_EQ(etikett_flag, 1);
  EXPECT_NE(row_text(1, color6, 11, 35).find("B.QUB"), std::string::npos) << row_text(1, color6, 11, 35);
  EXPECT_EQ(ext_flag, 0) << "the label chooser lists labels again";
}

TEST_F(QubGruppe, MalformedGroupFilesAreRefused) {
  etikett("A", "");
  const Bytes gut = gruppe_bytes("x", {"C:\\A.QUB", "C:\\A.QUB"}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  struct Fall {
    const char* was;
    Bytes b;
  };
  std::vector<Fall> faelle;
  {
    Bytes b = gut;
    // Low byte of the count; the value is one more than there are slots.
    b[43] = 11;
    faelle.push_back({"count 11", b});
  }
  {
    Bytes b = gut;
    // Both bytes 0xFF read as a signed 16-bit -1, which a check against the upper limit alone
    // would let through.
    b[43] = 0xFF;
    b[44] = 0xFF;
    faelle.push_back({"count -1", b});
  }
  {
    Bytes b = gut;
    b.push_back(0);
    faelle.push_back({"one byte too many", b});
  }
  {
    Bytes b = gut;
    b.pop_back();
    faelle.push_back({"one byte short", b});
  }
  {
    Bytes b = gut;
    // Fills the second slot completely. Count and file length still agree, so only the missing NUL
    // can give this file away.
    std::memset(b.data() + 45 + 51, 'Z', 51);
    faelle.push_back({"a slot without NUL", b});
  }
  faelle.push_back({"shorter than the header", Bytes(30, 0)});
  {
    // 11 slots and their copies: a file as long as an 11-label group would be.
    Bytes b = gruppe_bytes("x", std::vector<std::string>(11, "C:\\A.QUB"), {});
    // 65 + 11 * 51 = 626 bytes, the right length for its count, so the limit of ten has to refuse
    // it.
    faelle.push_back({"eleven labels", b});
  }
  for (const Fall& f : faelle) {
    spit(dir() / "G.GRP", f.b);
    // A count no file here contains, so a refused load that changed the group would show.
    anz_grp_namen = 3;
    Meldungen::clear();
    test_script::Skript s(dir(), "Enter");
    EXPECT_EQ(load_qub_gruppe(), 0) << f.was;
    EXPECT_TRUE(test_script::Skript::verbraucht()) << f.was;
    EXPECT_TRUE(Meldungen::shown("Fehler beim Daten laden")) << f.was << Meldungen::all();
    EXPECT_EQ(anz_grp_namen, 3) << f.was << ": the group in memory is kept";
  }
  // The unchanged bytes load the same way, so the refusals above come from the changes made to
  // them.
  spit(dir() / "G.GRP", gut);
  test_script::Skript s(dir(), "Enter");
  EXPECT_EQ(load_qub_gruppe(), 1);
  EXPECT_EQ(anz_grp_namen, 2);
}

TEST_F(QubGruppe, NoGroupFileShowsItsMessage) {
  // A label file is present, so the message has to come from the search for groups, not from an
  // empty directory.
  etikett("A", "");
  {
    test_script::Skript s(dir(), "");
    drck_qub_gruppe();
    EXPECT_TRUE(test_script::Skript::verbraucht());
  }
  EXPECT_TRUE(Meldungen::shown("Keine Gruppendatei gefunden")) << Meldungen::all();
  EXPECT_TRUE(ablauf.empty());
  // Listing groups sets ext_flag; it has to be back at 0 even when none was found, or the label
  // chooser would go on looking for ".GRP" files.
  EXPECT_EQ(ext_flag, 0);
}

}  // namespace
}  // namespace qub_test
