// The label file: the bytes a saved label has, loading it back, the name, overwrite
// and failure rules of saving, the refusals of files that cannot be a label, the
// chooser's descriptions, deleting and renaming.
#include "tests/labels/qub_fixture.h"

namespace qub_test {
namespace {

class QubDatei : public QubTest {};

// Saves the document through the dialog under the typed name (a document without
// a name: no question before the name).
int speichern_als(const std::string& name) {
  for (char c : name) plat_key_put(key_char(static_cast<uint8_t>(c)));
  plat_key_put(kEnter);
  return save_qub();
}

// A 70 x 40 mm label (33 normal, 41 narrow columns, 9 lines) with the cases the
// file format has to keep: blank lines, a trailing bold mark, a placeholder, a full
// line, a narrow-font line longer than the normal width with a placeholder beyond it.
void beispiel_etikett() {
  qub_auswnr = 1;
  write_qub();
  setze(0, 0, "Firma");
  setze(2, 0, "fett \x04");
  setze(3, 2, qub_feld_name[2].name);
  setze(3, 22, "\x03x");
  setze(5, 0, std::string(33, 'v'));
  qub_schr_art_v[6] = schrift_schmal;
  qub_grsp_v[6] = static_cast<int16_t>(schmal_anzsp - 1);
  setze(6, 20, qub_feld_name[16].name);
  std::strcpy(qub_info_txt, "Beispiel");
  anz_waag_qub_bhn = 2;
  abst_qub1 = 5;
}

Datei beispiel_datei() {
  Datei d;
  d.info = "Beispiel";
  d.waag = 2;
  d.abst1 = 5;
  d.lines = {"Firma", "", "fett \x04", std::string("  ") + qub_feld_name[2].name + "\x03x", "",
             std::string(33, 'v'), std::string(20, ' ') + qub_feld_name[16].name, "", ""};
  d.grsp = {32, 32, 32, 32, 32, 32, 40, 32, 32};
  d.schrift = {1, 1, 1, 1, 1, 1, 5, 1, 1};
  return d;
}

TEST_F(QubDatei, SavedLabelHasExactlyItsHeaderTablesAndStoredLines) {
  beispiel_etikett();
  ASSERT_EQ(speichern_als("etikett"), 1) << Meldungen::all();
  const Bytes b = slurp(dir() / "ETIKETT.QUB");
  const Datei d = beispiel_datei();
  EXPECT_EQ(b, datei_bytes(d));
  long summe = 0;
  for (const std::string& l : d.lines) summe += static_cast<long>(l.size());
  EXPECT_EQ(static_cast<long>(b.size()), 71 + 6 * 9 + summe);
  EXPECT_EQ(get16(b, 71 + 4 * 9 + 2 * 1), 0) << "a blank line is stored with length 0";
  EXPECT_EQ(get16(b, 71 + 4 * 9 + 2 * 2), 6) << "the trailing bold mark counts";
  // Nothing is left beside the label.
  for (const auto& e : fs::directory_iterator(dir())) EXPECT_NE(e.path().extension(), ".$$$");
}

TEST_F(QubDatei, LoadingTheSavedLabelRebuildsTextFontsAndPlaceholders) {
  spit(dir() / "ETIKETT.QUB", datei_bytes(beispiel_datei()));
  ASSERT_EQ(lies_qub_daten("C:\\ETIKETT.QUB"), 1) << Meldungen::all();
  EXPECT_EQ(etikett_flag, 1);
  EXPECT_EQ(qub_nameflag, 1);
  EXPECT_STREQ(qub_datname1, "C:\\ETIKETT.QUB");
  EXPECT_STREQ(qub_info_txt, "Beispiel");
  EXPECT_EQ(qub_str_zeile_max, 8);
  EXPECT_EQ(normal_anzsp, 33);
  EXPECT_EQ(breit_anzsp, 16);
  EXPECT_EQ(schmal_anzsp, 41);
  EXPECT_EQ(pica_anzsp, 23);
  EXPECT_EQ(qub_txtstr_lgth, 41);
  EXPECT_EQ(anz_waag_qub_bhn, 2);
  EXPECT_EQ(abst_qub1, 5);
  EXPECT_EQ(zeile(0), "Firma");
  EXPECT_EQ(zeile(1), "");
  EXPECT_EQ(zeile(2), "fett \x04");
  EXPECT_EQ(zeile(5), std::string(33, 'v'));
  EXPECT_EQ(qub_schr_art_v[6], schrift_schmal);
  EXPECT_EQ(qub_grsp_v[6], 40);
  EXPECT_EQ(felder(3), ".." + std::string(20, '3'));
  // The placeholder of the narrow line beyond the normal width is one again.
  EXPECT_EQ(felder(6), std::string(20, '.') + std::string(10, 'h'));
  // Row 1: the name from column 11, the size from column 61.
  EXPECT_EQ(row_text(1, color6, 11, 35), "C:\\ETIKETT.QUB");
  EXPECT_EQ(row_text(1, color6, 61, 70), "70x40 mm");
}

// Every field of the file has a value of its own, so a field read into or written
// from the wrong place shows; the copy written from the loaded document has the same
// bytes, also while the editor's cursor line has another width.
TEST_F(QubDatei, EveryFieldKeepsItsPlaceFromLoadToSave) {
  const Datei d{.info = "Jedes Feld", .auswnr = 0, .rahmen = 1, .waag = 3, .senk = 7, .abstzl = 2, .abstsp = 4,
                .lrand = 9, .abst1 = 11, .abst2 = 13, .spalte_max = 29, .hor = 64, .ver = 37,
                .lines = {"eins", "zwei zwei", "", "vier"}, .grsp = {29, 36, 14, 25}, .schrift = {1, 5, 4, 7},
                .lgth = {}};
  const Bytes b = datei_bytes(d);
  spit(dir() / "ALLES.QUB", b);
  ASSERT_EQ(lies_qub_daten("C:\\ALLES.QUB"), 1) << Meldungen::all();
  EXPECT_STREQ(qub_dok.info, "Jedes Feld");
  const int16_t kopf[] = {qub_dok.auswnr, qub_dok.rahmen,    qub_dok.waag,       qub_dok.senk,   qub_dok.abstzl,
                          qub_dok.abstsp, qub_dok.lrand,     qub_dok.abst1,      qub_dok.abst2,  qub_dok.zeile_max,
                          qub_dok.spalte_max, qub_dok.hor_mm, qub_dok.ver_mm};
  const int16_t soll[] = {0, 1, 3, 7, 2, 4, 9, 11, 13, 3, 29, 64, 37};
  for (size_t i = 0; i < std::size(soll); ++i) EXPECT_EQ(kopf[i], soll[i]) << "field " << i;
  EXPECT_EQ(qub_grsp_v[1], 36);
  EXPECT_EQ(qub_schr_art_v[3], 7);
  EXPECT_EQ(qub_anz_bschr_sp_v[1], 9);
  qub_str_spalte_max = 5;  // the editor's cursor on a wide-font line
  int fehler = 0;
  ASSERT_EQ(schreib_qub_datei("C:\\KOPIE.QUB", &fehler), 1) << fehler;
  EXPECT_EQ(slurp(dir() / "KOPIE.QUB"), b);
}

TEST_F(QubDatei, UnknownAngleTextLoadsAsPlainTextAndAFrameMarksTheBorder) {
  Datei d;
  d.rahmen = 1;
  d.lines = {"\xda" + std::string(31, '\xc4') + "\xbf",
             "\xb3<NAME> <DATUM   >  <KONTO-NR>  \xb3",
             "\xb3<LFD-NR.    <" + std::string(18, ' ') + "\xb3",
             "\xc0" + std::string(31, '\xc4') + "\xd9"};
  for (const std::string& l : d.lines) ASSERT_EQ(l.size(), 33u);
  spit(dir() / "R.QUB", datei_bytes(d));
  ASSERT_EQ(lies_qub_daten("C:\\R.QUB"), 1) << Meldungen::all();
  // "<NAME>" is no placeholder; "<DATUM   >" and "<KONTO-NR>" are.
  EXPECT_EQ(felder(1), std::string(8, '.') + std::string(10, 'h') + ".." + std::string(10, 'e'));
  EXPECT_EQ(felder(2), "");
  const auto rand = [](int z, int c) { return qub_rahm_v[z * qub_txtstr_lgth + c]; };
  for (int c = 0; c <= 32; ++c) {
    EXPECT_EQ(rand(0, c), 1) << c;
    EXPECT_EQ(rand(3, c), 1) << c;
  }
  for (int z = 1; z <= 2; ++z) {
    EXPECT_EQ(rand(z, 0), 1);
    EXPECT_EQ(rand(z, 32), 1);
    for (int c = 1; c < 32; ++c) EXPECT_EQ(rand(z, c), 0) << z << " " << c;
  }
  EXPECT_EQ(rahmen_flag, 1);
}

TEST_F(QubDatei, OwnFormatSizeAndALongPathOnRowOne) {
  fs::create_directories(dir() / "ETIKETTEN" / "KUNDEN");
  Datei d;
  d.auswnr = 0;
  d.hor = 70;
  d.ver = 36;
  d.spalte_max = 28;
  d.lines = {"a", "", "", "", "", "", ""};
  spit(dir() / "ETIKETTEN" / "KUNDEN" / "EIGEN70.QUB", datei_bytes(d));
  ASSERT_EQ(lies_qub_daten("C:\\ETIKETTEN\\KUNDEN\\EIGEN70.QUB"), 1) << Meldungen::all();
  EXPECT_EQ(row_text(1, color6, 61, 70), "70 x36 mm");
  // 25 characters or more: only the name with its extension.
  EXPECT_EQ(row_text(1, color6, 11, 35), "EIGEN70.QUB");
  EXPECT_EQ(pica_anzsp, 27) << "an own format keeps the 4 pica columns";
  EXPECT_EQ(schmal_anzsp, 41);
}

// Files that cannot be a label are refused: the message, no label, the buffers as
// they were, nothing read beyond them.
TEST_F(QubDatei, FilesThatCannotBeALabelAreRefused) {
  struct Fall {
    const char* was;
    Datei d;
    long kuerzen;  // bytes cut from the end
  };
  const auto mit = [](auto aendern) {
    Datei d;
    d.lines = {"abc", "", "", "", "", "", "", "", ""};
    aendern(d);
    return d;
  };
  const Fall faelle[] = {
      {"21 lines", mit([](Datei& d) { d.zeile_max = 20; }), 0},
      {"18 lines", mit([](Datei& d) { d.zeile_max = 17; }), 0},
      {"negative line count", mit([](Datei& d) { d.zeile_max = -2; }), 0},
      {"format 16", mit([](Datei& d) { d.auswnr = 16; }), 0},
      {"format -1", mit([](Datei& d) { d.auswnr = -1; }), 0},
      {"own format 35 mm wide", mit([](Datei& d) { d.auswnr = 0; d.hor = 35; }), 0},
      {"own format 71 mm high", mit([](Datei& d) { d.auswnr = 0; d.ver = 71; }), 0},
      {"font 0", mit([](Datei& d) { d.schrift = {1, 0}; }), 0},
      {"font 8", mit([](Datei& d) { d.schrift = {8}; }), 0},
      {"column limit at the stride", mit([](Datei& d) { d.grsp = {32, 32, 41}; }), 0},
      {"negative column limit", mit([](Datei& d) { d.grsp = {-1}; }), 0},
      {"normal width beyond the stride", mit([](Datei& d) { d.spalte_max = 41; }), 0},
      {"stored length beyond the line", mit([](Datei& d) { d.lgth = {34}; d.lines[0] = std::string(34, 'x'); }), 0},
      {"stored length far beyond the buffer", mit([](Datei& d) { d.lgth = {30000}; }), 0},
      {"negative stored length", mit([](Datei& d) { d.lgth = {-3}; }), 0},
      {"lines cut short", mit([](Datei&) {}), 2},
      {"header cut short", mit([](Datei&) {}), 40},
  };
  for (const Fall& f : faelle) {
    // A good label first: it stays as it was.
    format(3);
    setze(0, 0, "bleibt");
    Bytes b = datei_bytes(f.d);
    b.resize(b.size() - static_cast<size_t>(f.kuerzen));
    spit(dir() / "F.QUB", b);
    Meldungen::clear();
    EXPECT_EQ(lies_qub_daten("C:\\F.QUB"), 0) << f.was;
    EXPECT_TRUE(Meldungen::shown("Ung\x81ltiges Format")) << f.was << ": " << Meldungen::all();
    EXPECT_EQ(etikett_flag, 0) << f.was;
    EXPECT_EQ(qub_nameflag, 0) << f.was;
    EXPECT_EQ(qub_auswnr, 3) << f.was;
    EXPECT_EQ(zeile(0), "bleibt") << f.was;
  }
  Meldungen::clear();
  EXPECT_EQ(lies_qub_daten("C:\\FEHLT.QUB"), 0);
  EXPECT_TRUE(Meldungen::shown("Datei nicht gefunden")) << Meldungen::all();
}

TEST_F(QubDatei, TypedNameGetsQubAndTheDocumentStaysUnnamed) {
  format(1);
  ASSERT_EQ(speichern_als("test.txt"), 1) << Meldungen::all();
  EXPECT_TRUE(fs::exists(dir() / "TEST.QUB"));
  EXPECT_FALSE(fs::exists(dir() / "TEST.TXT"));
  EXPECT_FALSE(fs::exists(dir() / "test.txt"));
  EXPECT_EQ(qub_nameflag, 0);
  EXPECT_STREQ(qub_datname1, "");
  // The next save asks for a name again: the typed name goes to a new file.
  ASSERT_EQ(speichern_als("A:ZWEI"), 0) << "drive A: is not mapped";
  ASSERT_EQ(speichern_als("zwei.x"), 1) << Meldungen::all();
  EXPECT_TRUE(fs::exists(dir() / "ZWEI.QUB"));
}

TEST_F(QubDatei, OverwritingNeedsJAndTheLoadedFileIsWrittenAfterN) {
  format(1);
  setze(0, 0, "alt");
  ASSERT_EQ(speichern_als("etikett"), 1);
  const Bytes alt = slurp(dir() / "ETIKETT.QUB");

  setze(0, 0, "neu");
  text("etikett");
  keys({kEnter});
  text("n");
  EXPECT_EQ(save_qub(), 0);
  EXPECT_EQ(slurp(dir() / "ETIKETT.QUB"), alt);

  text("etikett");
  keys({kEnter});
  text("xj");  // other keys are ignored
  EXPECT_EQ(save_qub(), 1);
  const Bytes neu = slurp(dir() / "ETIKETT.QUB");
  EXPECT_NE(neu, alt);

  // Loaded, changed and saved with N to "Neuer Dateiname ? (J/N) ": the same file.
  ASSERT_EQ(lies_qub_daten("C:\\ETIKETT.QUB"), 1);
  setze(1, 0, "zwei");
  text("n");
  EXPECT_EQ(save_qub(), 1) << Meldungen::all();
  EXPECT_EQ(zeile(1), "zwei");
  const Bytes b = slurp(dir() / "ETIKETT.QUB");
  EXPECT_EQ(b.size(), neu.size() + 4);
  EXPECT_STREQ(qub_datname1, "C:\\ETIKETT.QUB");
  EXPECT_EQ(qub_nameflag, 1);
  // J: a new name.
  text("j");
  text("kopie");
  keys({kEnter});
  EXPECT_EQ(save_qub(), 1);
  EXPECT_EQ(slurp(dir() / "KOPIE.QUB"), b);
  EXPECT_STREQ(qub_datname1, "C:\\ETIKETT.QUB");
}

TEST_F(QubDatei, FailedSavesReportTheirErrorAndKeepTheOldLabel) {
  format(1);
  setze(0, 0, "alt");
  ASSERT_EQ(speichern_als("etikett"), 1);
  const Bytes alt = slurp(dir() / "ETIKETT.QUB");
  setze(0, 0, "neu");

  // The new file cannot be created, written or put in the old one's place: the old
  // one stays and nothing else is left in the directory.
  for (PlatFault op : {PlatFault::create, PlatFault::write, PlatFault::rename}) {
    SCOPED_TRACE(int(op));
    text("etikett");
    keys({kEnter});
    text("j");
    Meldungen::clear();
    plat_fault_set(op, 1, DOSERR_ACCESS);
    EXPECT_EQ(save_qub(), 0);
    EXPECT_EQ(plat_fault_fired(), 1);
    EXPECT_TRUE(Meldungen::shown("Diskette schreibgesch\x81tzt")) << Meldungen::all();  // error 5
    EXPECT_EQ(slurp(dir() / "ETIKETT.QUB"), alt);
    int dateien = 0;
    for (const auto& e : fs::directory_iterator(dir())) dateien += e.path().filename() != "ETIKETT.QUB";
    EXPECT_EQ(dateien, 0);
  }
  plat_fault_set(PlatFault::create, 0, 0);

  // A directory that does not exist: the file cannot be created.
  Meldungen::clear();
  EXPECT_EQ(speichern_als("FEHLT\\X"), 0);
  EXPECT_TRUE(Meldungen::shown("Pfad nicht gefunden")) << Meldungen::all();

  // Names the chooser could never list write nothing.
  for (const char* name : {"a b", "*", "C:\\"}) {
    SCOPED_TRACE(name);
    Meldungen::clear();
    EXPECT_EQ(speichern_als(name), 0);
    EXPECT_TRUE(Meldungen::shown(std::string(name) == "C:\\" ? "Kein Dateiname" : "Falscher Dateiname"))
        << Meldungen::all();
  }

  // Esc and an empty name write nothing.
  keys({kEsc});
  EXPECT_EQ(save_qub(), 0);
  Meldungen::clear();
  keys({kEnter});
  EXPECT_EQ(save_qub(), 0);
  EXPECT_TRUE(Meldungen::shown("Kein Dateiname")) << Meldungen::all();
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir())) n += e.path().extension() == ".QUB";
  EXPECT_EQ(n, 1);
}

// Picks the first name of the chooser's list.
void erster_name() { plat_key_put(kEnter), plat_key_put(kEnter); }

TEST_F(QubDatei, RenamingKeepsDirectoryAndExtensionAndRefusesAnExistingName) {
  format(1);
  ASSERT_EQ(speichern_als("alt"), 1);
  const Bytes inhalt = slurp(dir() / "ALT.QUB");
  erster_name();
  text("neu.txt");
  keys({kEnter});
  EXPECT_EQ(new_datei_name(), 1) << Meldungen::all();
  EXPECT_TRUE(Meldungen::shown("OK")) << Meldungen::all();
  EXPECT_FALSE(fs::exists(dir() / "ALT.QUB"));
  EXPECT_EQ(slurp(dir() / "NEU.QUB"), inhalt);

  // Onto an existing name (in any case): "Fehler!", both files unchanged.
  fs::rename(dir() / "NEU.QUB", dir() / "ALT.QUB");
  spit(dir() / "neu.qub", {1, 2, 3});
  erster_name();  // ALT.QUB comes first
  text("NEU");
  keys({kEnter});
  Meldungen::clear();
  EXPECT_EQ(new_datei_name(), 0);
  EXPECT_TRUE(Meldungen::shown("Fehler!")) << Meldungen::all();
  EXPECT_FALSE(Meldungen::shown("OK"));
  EXPECT_EQ(slurp(dir() / "ALT.QUB"), inhalt);
  EXPECT_EQ(slurp(dir() / "neu.qub"), (Bytes{1, 2, 3}));

  // A new name the chooser could never list is refused.
  erster_name();
  text("n u");
  keys({kEnter});
  Meldungen::clear();
  EXPECT_EQ(new_datei_name(), 0);
  EXPECT_TRUE(Meldungen::shown("Falscher Dateiname")) << Meldungen::all();
  EXPECT_EQ(slurp(dir() / "ALT.QUB"), inhalt);

  // Esc in the name field renames nothing.
  erster_name();
  keys({kEsc});
  EXPECT_EQ(new_datei_name(), 0);
  EXPECT_TRUE(fs::exists(dir() / "ALT.QUB"));
}

TEST_F(QubDatei, DeletingAsksAndSaysOkOnlyWhenTheFileIsGone) {
  format(1);
  ASSERT_EQ(speichern_als("weg"), 1);
  erster_name();
  text("xn");
  EXPECT_EQ(del_ausw_datei(), 0);
  EXPECT_TRUE(fs::exists(dir() / "WEG.QUB"));
  erster_name();
  text("J");
  Meldungen::clear();
  EXPECT_EQ(del_ausw_datei(), 1);
  EXPECT_FALSE(fs::exists(dir() / "WEG.QUB"));
  EXPECT_TRUE(Meldungen::shown("OK")) << Meldungen::all();
  // Esc in the chooser: nothing.
  keys({kEsc});
  EXPECT_EQ(del_ausw_datei(), 0);
}

TEST_F(QubDatei, ChooserShowsTheDescriptionOfTheHighlightedFile) {
  Datei a;
  a.info = "Erste Beschreibung";
  a.lines = {"a"};
  spit(dir() / "A.QUB", datei_bytes(a));
  Datei b = a;
  b.info = "Zweite";
  spit(dir() / "B.QUB", datei_bytes(b));
  spit(dir() / "C.QUB", {200, 0, 'k'});  // too short for a description
  spit(dir() / "D.GRP", datei_bytes(a));

  // The description at row 11, column 6 follows the highlight.
  ASSERT_EQ(qub_disk::lies_dat(), 1);
  EXPECT_TRUE(Meldungen::shown("Fehler beim Daten laden")) << Meldungen::all();
  EXPECT_EQ(row_text(5, color3, 6, 18), "A.QUB");
  EXPECT_EQ(row_text(7, color3, 6, 18), "C.QUB");
  char name[qub_namelgth];
  keys({kEsc});
  EXPECT_EQ(qub_disk::name_ausw(name), 27);
  EXPECT_EQ(row_text(11, color15, 6, 45), "Erste Beschreibung");
  keys({kDown, kEsc});
  EXPECT_EQ(qub_disk::name_ausw(name), 27);
  EXPECT_EQ(row_text(11, color15, 6, 45), "Zweite");
  keys({kDown, kDown, kEnter});
  EXPECT_EQ(qub_disk::name_ausw(name), 13);
  EXPECT_EQ(row_text(11, color15, 6, 45), "");
  EXPECT_STREQ(name, "C:\\C.QUB");

  // The group listing shows only ".GRP" files.
  ext_flag = 1;
  ASSERT_EQ(qub_disk::lies_dat(), 1);
  EXPECT_EQ(row_text(5, color3, 6, 18), "D.GRP");
  EXPECT_EQ(row_text(6, color3, 6, 18), "");
  ext_flag = 0;

  // Through the chooser: Enter loads the highlighted file; the scratch files are
  // gone afterwards, and Esc keeps the previous name.
  keys({kEnter, kDown, kEnter});
  ASSERT_EQ(load_qub(), 1);
  EXPECT_STREQ(qub_info_txt, "Zweite");
  EXPECT_FALSE(fs::exists(dir() / "N_SPPL3"));
  keys({kEsc});
  EXPECT_EQ(load_qub(), 0);
  EXPECT_STREQ(qub_datname1, "C:\\B.QUB");
  EXPECT_EQ(etikett_flag, 1);
}

}  // namespace
}  // namespace qub_test
