// The address file: the new-file and load dialogs, record and header writes, the
// compaction, and the refusals of files that cannot be right.
#include "tests/addresses/adr_fixture.h"
#include "tests/common/key_script.h"

namespace adr_test {
namespace {

// These suites add nothing to AdrTest; the separate names only group the tests by the operation
// they exercise.
class NeueDbank : public AdrTest {};
class LoadDbank : public AdrTest {};
class SaveEintr : public AdrTest {};
class DelMEintr : public AdrTest {};
class AdrFile : public AdrTest {};

// The program's field table is held against the test's own offsets and widths, so a moved or
// resized field shows up here. The pointers must aim into adr_str1 itself, because the other tests
// fill that buffer and expect the program to see it.
TEST(AdrLayout, FieldTableAndPointersFollowTheRecordLayout) {
  for (int f = 0; f < adr_anz_felder; ++f) {
    EXPECT_EQ(adr_felder[f].offset, kOff[f]) << f;
    EXPECT_EQ(adr_felder[f].anzsp, kWidth[f]) << f;
    EXPECT_EQ(adr_ptr0[f].ptr, adr_str1.data() + kOff[f]) << f;
    EXPECT_EQ(adr_ptr0[f].anzsp, kWidth[f]) << f;
  }
  EXPECT_STREQ(adr_felder[9].label, "TELEFON-NR.");
  EXPECT_STREQ(adr_felder[16].label, "BANKLEITZAHL");
}

TEST_F(NeueDbank, CreatesTheExactEmptyFileSet) {
  // Keys are queued before the call because the dialog reads them while it runs: j answers its
  // question, neu is the name and Enter closes the field.
  text("jneu");
  keys({kEnter});
  ASSERT_EQ(neue_dbank(), 1) << Meldungen::all();

  // The empty file is the bare 803-byte header: 16-bit words for version 200 and the date at 0 to
  // 6, the record count at 799 and the maximum of 10000 at 801, with zeros between. Records begin
  // at 803.
  Bytes want(803, 0);
  put16(want, 0, 200);
  put16(want, 2, kYear);
  put16(want, 4, kMonth);
  put16(want, 6, kDay);
  put16(want, 799, 0);
  put16(want, 801, 10000);
  EXPECT_EQ(slurp(dir() / "NEU.ADR"), want);
  for (const char* ext : kKeyExt) {
    ASSERT_TRUE(fs::exists(dir() / (std::string("NEU") + ext))) << ext;
    EXPECT_EQ(fs::file_size(dir() / (std::string("NEU") + ext)), 0u) << ext;
  }
  EXPECT_STREQ(grfkname, "C:\\NEU.ADR");
  EXPECT_EQ(dbank_flag, 1);
  EXPECT_EQ(nameflag, 1);
  EXPECT_EQ(act_gr_eintrnr, 0);
  // The current entry is already 1 although the count is 0: the blank record in adr_str1 stands
  // for the first one to be entered.
  EXPECT_EQ(eintr_nr, 1);
  EXPECT_EQ(dat_jahr, kYear);
  EXPECT_EQ(dat_monat, kMonth);
  EXPECT_EQ(dat_tag, kDay);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(adr_str1.data()), 412), std::string(412, ' '));
}

// A typed name becomes the absolute upper-case path with ".ADR", whatever it had.
TEST_F(NeueDbank, StoresTheAbsoluteUpperCasePathWithAdr) {
  fs::create_directories(dir() / "DATEN");
  fs::create_directories(dir() / "ARCHIV.V1");
  struct Fall {
    const char* cwd;    // current directory of C: while typing
    const char* typed;
    const char* stored;
    const char* host;   // the address file on the host, below the scratch directory
  };
  // Relative names resolve against the current directory, so ..\alt typed in \DATEN lands in the
  // root. An extension is replaced, not kept, but a dot in a directory name is no extension:
  // archiv.v1\a becomes ARCHIV.V1\A.ADR.
  const Fall faelle[] = {
      {"\\", "kunden", "C:\\KUNDEN.ADR", "KUNDEN.ADR"},
      {"\\", "liste.txt", "C:\\LISTE.ADR", "LISTE.ADR"},
      {"\\DATEN", "kunden", "C:\\DATEN\\KUNDEN.ADR", "DATEN/KUNDEN.ADR"},
      {"\\DATEN", "..\\alt", "C:\\ALT.ADR", "ALT.ADR"},
      {"\\", "c:\\daten\\x.a", "C:\\DATEN\\X.ADR", "DATEN/X.ADR"},
      {"\\", "archiv.v1\\a", "C:\\ARCHIV.V1\\A.ADR", "ARCHIV.V1/A.ADR"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.typed);
    ASSERT_EQ(plat_chdir(f.cwd), 0);
    keys({key_char('j')});
    text(f.typed);
    keys({kEnter});
    ASSERT_EQ(neue_dbank(), 1) << Meldungen::all();
    EXPECT_STREQ(grfkname, f.stored);
    EXPECT_TRUE(fs::exists(dir() / f.host));
    fs::path id1 = dir() / f.host;
    id1.replace_extension(".ID1");
    EXPECT_TRUE(fs::exists(id1));
    EXPECT_EQ(dbank_flag, 1);
  }
  ASSERT_EQ(plat_chdir("\\"), 0);
}

TEST_F(NeueDbank, RefusalsLeaveNothingLoaded) {
  // This file makes the name "da" a duplicate; its three bytes are compared at the end to show
  // that the refusal did not overwrite it.
  spit(dir() / "DA.ADR", Bytes{1, 2, 3});
  struct Fall {
    const char* typed;  // nullptr: Esc in the name field
    const char* message;
  };
  const Fall faelle[] = {
      {nullptr, nullptr},
      {"", "Kein Dateiname"},
      {"da", "Datei exisitiert schon"},
      {"q:\\neu", "Laufwerk-Fehler"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.typed ? f.typed : "Esc");
    // The state of a loaded file is set up again for each case, so the zeros expected below must
    // come from this call and not from the case before.
    dbank_flag = 1;
    nameflag = 1;
    std::strcpy(grfkname, "C:\\ALT.ADR");
    act_gr_eintrnr = 7;
    Meldungen::clear();
    // The x must be skipped, while the capital J counts as yes just like the small one.
    keys({key_char('x'), key_char('J')});  // other keys are ignored
    if (f.typed) {
      text(f.typed);
      keys({kEnter});
    } else {
      keys({kEsc});
    }
    // Once the question is answered with yes, the old file is given up: even Esc in the name field
    // clears the flags and the count.
    EXPECT_EQ(neue_dbank(), 0);
    EXPECT_EQ(dbank_flag, 0);
    EXPECT_EQ(nameflag, 0);
    EXPECT_EQ(act_gr_eintrnr, 0);
    if (f.message) {
      EXPECT_TRUE(Meldungen::shown(f.message)) << Meldungen::all();
    }
  }
  EXPECT_EQ(slurp(dir() / "DA.ADR"), (Bytes{1, 2, 3}));
  // The name typed for the absent drive Q: must not end up on C: instead.
  EXPECT_FALSE(fs::exists(dir() / "NEU.ADR"));
}

// Names the directory search would not list are refused before anything is
// written: "laden" could never offer such a file again.
TEST_F(NeueDbank, RefusesNamesTheChooserCouldNeverList) {
  fs::create_directories(dir() / "DATEN");
  // The key scripts lie beside the scratch directory, which must stay empty.
  const fs::path skripte = dir().string() + "_skript";
  fs::create_directories(skripte);
  struct Fall {
    const char* typed;
    const char* message;
  };
  // The first group breaks the DOS 8.3 rules: neunzehn9 has nine characters where eight are
  // allowed, and the others hold blanks, wildcards or forbidden signs, in the directory part too.
  // In the second group nothing is left as a base name once drive, directory and extension are
  // taken off.
  const Fall faelle[] = {
      {"C:\\abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefgh", "Falscher Dateiname"},
      {"neunzehn9", "Falscher Dateiname"},
      {"a b", "Falscher Dateiname"},
      {" kunden", "Falscher Dateiname"},
      {"*", "Falscher Dateiname"},
      {"kun?en", "Falscher Dateiname"},
      {"daten\\*", "Falscher Dateiname"},
      {"*\\neu", "Falscher Dateiname"},
      {"a;b", "Falscher Dateiname"},
      {"a+b", "Falscher Dateiname"},
      {"a\"b", "Falscher Dateiname"},
      {"C:\\", "Kein Dateiname"},
      {"C:", "Kein Dateiname"},
      {"daten\\", "Kein Dateiname"},
      {".adr", "Kein Dateiname"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.typed);
    Meldungen::clear();
    std::string getippt;
    for (const char* c = f.typed; *c; ++c) {
      // Inside a quoted script line a backslash and a quote need a backslash in front, so a"b is
      // written as a\"b and daten\* as daten\\*.
      if (*c == '\\' || *c == '"') getippt += '\\';
      getippt += *c;
    }
    {
      test_script::Skript skript(skripte, "j\n\"" + getippt + "\"\nEnter");
      EXPECT_EQ(neue_dbank(), 0);
      // All keys must be used up; leftovers would mean that the dialog gave up before it had read
      // the whole name and the Enter.
      EXPECT_TRUE(test_script::Skript::verbraucht());
    }
    EXPECT_TRUE(Meldungen::shown(f.message)) << Meldungen::all();
    EXPECT_EQ(dbank_flag, 0);
    EXPECT_EQ(nameflag, 0);
    EXPECT_STREQ(grfkname, "");
    // Nothing was written anywhere.
    size_t dateien = 0;
    // Only regular files count, since the DATEN directory made above is there in every case.
    for (const auto& e : fs::recursive_directory_iterator(dir()))
      if (e.is_regular_file()) ++dateien;
    EXPECT_EQ(dateien, 0u);
  }

  // A good name still creates the file, and the directory search lists it.
  {
    // After both levels of escaping the typed name is daten\kunden_1, whose base name has exactly
    // eight characters, the longest that is accepted.
    test_script::Skript skript(skripte, "j\n\"daten\\\\kunden_1\"\nEnter");
    ASSERT_EQ(neue_dbank(), 1) << Meldungen::all();
    EXPECT_TRUE(test_script::Skript::verbraucht());
  }
  EXPECT_STREQ(grfkname, "C:\\DATEN\\KUNDEN_1.ADR");
  PlatFind gefunden;
  ASSERT_EQ(plat_find_first("C:\\DATEN\\*.ADR", 0, &gefunden), 0);
  EXPECT_STREQ(gefunden.name, "KUNDEN_1.ADR");
  plat_find_close(&gefunden);
}

TEST_F(NeueDbank, AnsweringNoKeepsTheLoadedFileAndClosesTheWindow) {
  dbank_flag = 1;
  nameflag = 1;
  std::strcpy(grfkname, "C:\\ALT.ADR");
  const uint8_t* fb = plat_framebuffer();
  // A cell row is 16 pixel rows high, so pixel rows 160 to 287 are the text rows 10 to 17. The
  // copy is taken before the dialog opens and must match again once its window has closed.
  const Bytes vorher(fb + 160 * SCREEN_W, fb + 288 * SCREEN_W);  // rows 10-17
  // Answering no returns 0 like a refusal but leaves the loaded file in place; only a yes gives it
  // up.
  keys({key_char('n')});
  EXPECT_EQ(neue_dbank(), 0);
  EXPECT_EQ(dbank_flag, 1);
  EXPECT_STREQ(grfkname, "C:\\ALT.ADR");
  EXPECT_EQ(Bytes(fb + 160 * SCREEN_W, fb + 288 * SCREEN_W), vorher);
}

TEST_F(SaveEintr, RecordBeyondTheCountExtendsFileAndKeysHeaderWaits) {
  text("jneu");
  keys({kEnter});
  ASSERT_EQ(neue_dbank(), 1);
  // Raw bytes: umlauts stay code page 437, case stays as typed.
  const adr_ch r1 = rec({{FIRMA, "M\x81ller & S\x94hne"}, {NAME, "M\x81ller"}, {VORNAME, "J\x81rgen"},
                         {PLZ, "80331"}, {WOHNORT, "m\x81nchen"}});
  // save_eintr takes the record from adr_str1, so the buffer is filled first. With a count of 0
  // the number passed is 1, one past the end, which appends.
  adr_str1 = r1;
  ASSERT_EQ(save_eintr(act_gr_eintrnr + 1), 1) << Meldungen::all();
  EXPECT_EQ(fs::file_size(dir() / "NEU.ADR"), 803u + 412u);
  // Each key is a fixed-width cut of the record: six bytes of the firm, six of the name plus four
  // of the first name, six of the postcode and six of the town. Short fields are padded with
  // blanks, so 80331 gets one, and Jürgen is cut to Jürg.
  EXPECT_EQ(slurp(dir() / "NEU.ID1"), (Bytes{'M', 0x81, 'l', 'l', 'e', 'r'}));
  EXPECT_EQ(slurp(dir() / "NEU.ID2"), (Bytes{'M', 0x81, 'l', 'l', 'e', 'r', 'J', 0x81, 'r', 'g'}));
  EXPECT_EQ(slurp(dir() / "NEU.ID3"), (Bytes{'8', '0', '3', '3', '1', ' '}));
  EXPECT_EQ(slurp(dir() / "NEU.ID4"), (Bytes{'m', 0x81, 'n', 'c', 'h', 'e'}));
  EXPECT_EQ(get16(slurp(dir() / "NEU.ADR"), 799), 0);  // the header follows with save_vorsp

  // The count is raised here by hand, so that the next save has number 2 and appends again instead
  // of overwriting record 1.
  act_gr_eintrnr = 1;
  const adr_ch r2 = rec({{NAME, "van der Berg"}, {VORNAME, "Ute"}, {PLZ, "8000"}, {WOHNORT, "Au"}});
  adr_str1 = r2;
  ASSERT_EQ(save_eintr(act_gr_eintrnr + 1), 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(slurp(dir() / (std::string("NEU") + kKeyExt[k])), key_bytes({r1, r2}, k)) << k;
  act_gr_eintrnr = 2;
  // save_vorsp writes the header with the count now in act_gr_eintrnr; until then the file holds
  // two records under a header that says 0.
  ASSERT_EQ(save_vorsp(), 1);
  Kopf kopf;
  kopf.jahr = kYear;
  kopf.monat = kMonth;
  kopf.tag = kDay;
  EXPECT_EQ(slurp(dir() / "NEU.ADR"), adr_bytes({r1, r2}, kopf));

  // Overwriting record 1 in place changes its bytes and keys only.
  adr_str1 = rec({{FIRMA, "Abc"}, {NAME, "Zander"}});
  ASSERT_EQ(save_eintr(1), 1);
  EXPECT_EQ(records_of("NEU.ADR").size(), 2u);
  // Two keys of six bytes: Abc padded with three blanks, then six blanks for record 2, which has
  // no firm.
  EXPECT_EQ(slurp(dir() / "NEU.ID1"), (Bytes{'A', 'b', 'c', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
}

TEST_F(SaveEintr, MissingKeyFileFailsWithTheDosTextBeforeAnythingIsWritten) {
  write_set("A", {rec({{NAME, "Alt"}})});
  ASSERT_EQ(load_nth(), 1);
  const Bytes adr = slurp(dir() / "A.ADR");
  const Bytes id2 = slurp(dir() / "A.ID2");
  // The third of the four key files goes missing after loading. A save that wrote file by file
  // would have changed A.ADR or A.ID2 before noticing, so all files have to be opened before the
  // first write.
  fs::remove(dir() / "A.ID3");
  adr_str1 = rec({{NAME, "Neu"}});
  EXPECT_EQ(save_eintr(1), 0);
  EXPECT_TRUE(Meldungen::shown("Datei nicht gefunden")) << Meldungen::all();
  EXPECT_EQ(slurp(dir() / "A.ADR"), adr);  // record and keys stay consistent
  EXPECT_EQ(slurp(dir() / "A.ID2"), id2);
}

// A key file write that fails takes the record and the keys before it back; when the
// disk stays broken and the record cannot be put back, the message says which file no
// longer matches and that the key files must be rebuilt.
TEST_F(SaveEintr, FailedKeyWriteIsTakenBackOrNamesTheFileToRebuild) {
  struct Fall {
    bool bleibt;          // every write after the failing one fails too
    const char* hinweis;  // the message naming the file, nullptr: none
  };
  for (const Fall& f : {Fall{false, nullptr}, Fall{true, "A.ADR passt nicht mehr - bitte Indexdateien neu erstellen"}}) {
    SCOPED_TRACE(f.bleibt);
    write_set("A", {rec({{NAME, "Alt"}})});
    ASSERT_EQ(load_nth(), 1);
    Meldungen::clear();
    const Bytes adr = slurp(dir() / "A.ADR");
    const Bytes id1 = slurp(dir() / "A.ID1");
    adr_str1 = rec({{NAME, "Neu"}});
    // Write 1 is the record, 2 the key of .ID1, 3 the key of .ID2.
    if (f.bleibt)
      plat_fault_set_from(PlatFault::write, 3, DOSERR_ACCESS);
    else
      plat_fault_set(PlatFault::write, 3, DOSERR_ACCESS);
    EXPECT_EQ(save_eintr(1), 0);
    plat_fault_set(PlatFault::write, 0, 0);
    EXPECT_TRUE(Meldungen::shown("Diskette schreibgesch\x81tzt")) << Meldungen::all();  // the text of error 5
    if (f.hinweis == nullptr) {
      EXPECT_EQ(slurp(dir() / "A.ADR"), adr);
      EXPECT_EQ(slurp(dir() / "A.ID1"), id1);
      EXPECT_FALSE(Meldungen::shown("bitte Indexdateien neu erstellen")) << Meldungen::all();
    } else {
      EXPECT_TRUE(Meldungen::shown(f.hinweis)) << Meldungen::all();
    }
  }
}

// A failing record access never switches the program to a file loaded before.
TEST_F(AdrFile, FailingAccessKeepsTheLoadedName) {
  write_set("A", {rec({{NAME, "Anna"}})});
  write_set("B", {rec({{NAME, "Bert"}})});
  ASSERT_EQ(load_nth(0), 1);
  ASSERT_STREQ(grfkname, "C:\\A.ADR");
  ASSERT_EQ(load_nth(1), 1);
  ASSERT_STREQ(grfkname, "C:\\B.ADR");

  // With its first key file gone, the save into B must fail, and the name must stay on B instead
  // of falling back to A, which was loaded earlier.
  fs::remove(dir() / "B.ID1");
  adr_str1 = rec({{NAME, "Berta"}});
  EXPECT_EQ(save_eintr(1), 0);
  EXPECT_STREQ(grfkname, "C:\\B.ADR");
  adr_str1 = rec({{NAME, "Bruno"}});
  // Any file under the missing name lets the save go through again; this test compares only the
  // records, not the keys.
  fs::copy_file(dir() / "B.ID2", dir() / "B.ID1");
  EXPECT_EQ(save_eintr(1), 1);
  // A is unchanged and B holds Bruno, so the failed and the repeated save both stayed away from
  // the file loaded first.
  EXPECT_EQ(records_of("A.ADR")[0], rec({{NAME, "Anna"}}));
  EXPECT_EQ(records_of("B.ADR")[0], rec({{NAME, "Bruno"}}));

  // Cancelling the chooser keeps the loaded file.
  keys({kEsc});
  EXPECT_EQ(load_dbank(), 0);
  EXPECT_STREQ(grfkname, "C:\\B.ADR");
  EXPECT_EQ(dbank_flag, 1);
}

TEST_F(LoadDbank, VersionBelow130IsRefusedAnd130LoadsAndIsRewrittenAs200) {
  const std::vector<adr_ch> recs = {rec({{NAME, "Erster"}}), rec({{NAME, "Zweiter"}})};
  Kopf alt;
  // 129 is the highest version still refused; 130 below is the lowest that loads.
  alt.version = 129;
  write_set("ALT", recs, alt);
  // The selection and menu values, like zw_krit_flag further down, are set to something other than
  // their start values so that the reset by the successful load can be seen.
  ausw_nr1 = 3;
  s_menue1 = '4';
  EXPECT_EQ(load_nth(), 0);
  EXPECT_TRUE(Meldungen::shown("Falsche Versionnummer -> Datei kann nicht geladen werden")) << Meldungen::all();
  EXPECT_EQ(dbank_flag, 0);
  EXPECT_EQ(nameflag, 0);
  // With ALT.ADR removed, V130 is the only address file left for the next load_nth to choose.
  fs::remove(dir() / "ALT.ADR");

  Kopf k130;
  k130.version = 130;
  // Non-zero values in these two header bytes show that rewriting the header carries them over;
  // only the version may change, from 130 to 200.
  k130.inh_byte = 0xA5;
  k130.name_byte = 'g';
  write_set("V130", recs, k130);
  zw_krit_flag = 1;
  ASSERT_EQ(load_nth(), 1) << Meldungen::all();
  EXPECT_EQ(dat_v_nummer, 130);
  EXPECT_EQ(dbank_flag, 1);
  EXPECT_EQ(nameflag, 1);
  EXPECT_EQ(act_gr_eintrnr, 2);
  EXPECT_EQ(eintr_nr, 1);
  EXPECT_EQ(adr_str1, recs[0]);
  EXPECT_EQ(ausw_nr1, 0);
  EXPECT_EQ(s_menue1, '1');
  EXPECT_EQ(zw_krit_flag, 0);
  EXPECT_STREQ(grfkname, "C:\\V130.ADR");

  ASSERT_EQ(save_vorsp(), 1);
  Kopf k200 = k130;
  k200.version = 200;
  EXPECT_EQ(slurp(dir() / "V130.ADR"), adr_bytes(recs, k200));
}

// Counts that cannot be right are refused before anything relies on them.
TEST_F(LoadDbank, CountOutsideTheLimitsIsRefused) {
  struct Fall {
    int count, maximum;
    size_t cut;  // bytes of the file kept, 0 = all
  };
  // The counts are negative, one above the maximum, the smallest 16-bit value, and above the
  // file's own maximum of 50. The last case has a valid count, but the file is cut at 500 bytes,
  // inside the 803-byte header and before the count at 799.
  const Fall faelle[] = {{-1, 10000, 0}, {10001, 10000, 0}, {-32768, 10000, 0}, {60, 50, 0}, {1, 10000, 500}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.count);
    Kopf k;
    k.count = f.count;
    k.maximum = f.maximum;
    Bytes b = adr_bytes({rec({{NAME, "Irgendwer"}})}, k);
    if (f.cut) b.resize(f.cut);
    spit(dir() / "BAD.ADR", b);
    Meldungen::clear();
    // A count left over from an earlier file must be cleared by the refusal as well.
    act_gr_eintrnr = 5;
    EXPECT_EQ(load_nth(), 0);
    EXPECT_TRUE(Meldungen::shown("Ung\x81ltiges Format")) << Meldungen::all();
    EXPECT_EQ(dbank_flag, 0);
    EXPECT_EQ(nameflag, 0);
    EXPECT_EQ(act_gr_eintrnr, 0);
  }
}

TEST_F(LoadDbank, EmptyFileGivesABlankRecordAndEntryOne) {
  write_set("LEER", {});
  // Leftovers of an earlier record: loading a file without records has to blank the buffer and set
  // the entry back to 1.
  adr_str1 = rec({{NAME, "Vorher"}});
  eintr_nr = 9;
  ASSERT_EQ(load_nth(), 1);
  EXPECT_EQ(adr_str1, rec({}));
  EXPECT_EQ(eintr_nr, 1);
  EXPECT_EQ(act_gr_eintrnr, 0);
}

// A record the file does not hold whole (beyond its end, or cut off inside) is a failed
// load that leaves the record buffer as it was, and says nothing.
TEST_F(AdrFile, LoadEintrOfARecordNotHeldWholeFailsAndLeavesTheRecord) {
  const std::vector<adr_ch> recs = german(3);
  write_set("K", recs);
  ASSERT_EQ(load_nth(), 1);
  ASSERT_EQ(load_eintr(3), 1);
  EXPECT_EQ(adr_str1, recs[2]);
  EXPECT_EQ(load_eintr(4), 0);
  EXPECT_EQ(adr_satz_fehlt, 1);
  EXPECT_EQ(adr_str1, recs[2]);
  EXPECT_EQ(load_eintr(2), 1);
  EXPECT_EQ(adr_satz_fehlt, 0);
  EXPECT_EQ(adr_str1, recs[1]);
  EXPECT_EQ(adr_datei_vollstaendig(), 1);
  // The third record cut off after 200 bytes, the header still counting 3.
  fs::resize_file(dir() / "K.ADR", 803 + 2 * 412 + 200);
  EXPECT_EQ(load_eintr(3), 0);
  EXPECT_EQ(adr_str1, recs[1]);
  EXPECT_EQ(adr_datei_vollstaendig(), 0);
  EXPECT_EQ(Meldungen::all(), "");
}

// Through the handle held for a job: records in a jumping order (a file larger than
// the DOS layer holds whole), one past the end, and a record rewritten meanwhile.
TEST_F(AdrFile, LoadEintrThroughTheJobsHandle) {
  const std::vector<adr_ch> recs = german(1000, 3);
  write_set("K", recs);
  ASSERT_EQ(load_nth(), 1);
  ASSERT_EQ(adr_lesen_anfang(), 1);
  for (int n : {17, 18, 999, 1, 500, 501, 502, 2, 1000, 250}) {
    ASSERT_EQ(load_eintr(n), 1) << n;
    EXPECT_EQ(adr_str1, recs[static_cast<size_t>(n - 1)]) << n;
  }
  EXPECT_EQ(load_eintr(1001), 0);
  EXPECT_EQ(adr_str1, recs[249]);
  adr_str1 = recs[0];
  ASSERT_EQ(save_eintr(501), 1) << Meldungen::all();
  ASSERT_EQ(load_eintr(501), 1);
  EXPECT_EQ(adr_str1, recs[0]);
  adr_lesen_ende();
  adr_lesen_ende();
  ASSERT_EQ(load_eintr(1000), 1);
  EXPECT_EQ(adr_str1, recs[999]);
}

TEST_F(DelMEintr, RemovingTwoAndFiveOfSixRenumbersAndRewritesTheKeys) {
  std::vector<adr_ch> recs;
  for (int i = 1; i <= 6; ++i)
    recs.push_back(rec({{FIRMA, mit_zahl("Firma", i)}, {NAME, mit_zahl("Name", 7 - i)},
                        {VORNAME, mit_zahl("V", i)}, {PLZ, std::to_string(10000 * i)},
                        {WOHNORT, mit_zahl("Ort", i)}}));
  Kopf k;
  k.inh_byte = 7;
  k.name_byte = 'x';
  write_set("SECHS", recs, k);
  ASSERT_EQ(load_nth(), 1);
  // The list of entries to delete starts at index 1, in ascending order, and del_m_eintr gets its
  // length.
  s_eintrnr_v[1] = 2;
  s_eintrnr_v[2] = 5;
  ASSERT_EQ(del_m_eintr(2), 1) << Meldungen::all();

  const std::vector<adr_ch> rest = {recs[0], recs[2], recs[3], recs[5]};
  Kopf k200 = k;
  EXPECT_EQ(slurp(dir() / "SECHS.ADR"), adr_bytes(rest, k200));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(slurp(dir() / (std::string("SECHS") + kKeyExt[i])), key_bytes(rest, i)) << i;
  EXPECT_EQ(act_gr_eintrnr, 4);
  EXPECT_FALSE(fs::exists(dir() / "dummy"));
  EXPECT_TRUE(Meldungen::shown("OK")) << Meldungen::all();
  // Old record 4 has moved up to number 3, since only record 2 before it was removed.
  ASSERT_EQ(load_eintr(3), 1);
  EXPECT_EQ(adr_str1, recs[3]);
}

TEST_F(DelMEintr, FailureBeforeTheReplaceLeavesTheOldFileAsItWas) {
  const std::vector<adr_ch> recs = german(12);
  write_set("KUNDEN", recs);
  ASSERT_EQ(load_nth(), 1);
  const Bytes adr = slurp(dir() / "KUNDEN.ADR");
  const Bytes id2 = slurp(dir() / "KUNDEN.ID2");
  s_eintrnr_v[1] = 1;
  s_eintrnr_v[2] = 12;
  // Makes the first file creation fail with an access error. The check of plat_fault_fired below
  // proves that the call failed for this reason and no other.
  plat_fault_set(PlatFault::create, 1, DOSERR_ACCESS);  // the new file cannot be created
  EXPECT_EQ(del_m_eintr(2), 0);
  EXPECT_EQ(plat_fault_fired(), 1);
  EXPECT_TRUE(Meldungen::shown("Fehler beim Abspeichern")) << Meldungen::all();
  EXPECT_EQ(slurp(dir() / "KUNDEN.ADR"), adr);
  EXPECT_EQ(slurp(dir() / "KUNDEN.ID2"), id2);
  EXPECT_EQ(act_gr_eintrnr, 12);
  EXPECT_EQ(dbank_flag, 1);
  int dateien = 0;
  // Each entry whose name without extension is not KUNDEN adds one, so a half-written work file
  // left behind would be noticed.
  for (const auto& e : fs::directory_iterator(dir())) dateien += e.path().stem() != "KUNDEN";
  EXPECT_EQ(dateien, 0);
}

// A second host file whose name differs only in case does not stand in the way: the
// compacted file takes the place of the one that was loaded.
TEST_F(DelMEintr, BlockedRenameStillLeavesTheCompactedFileUnderTheOldName) {
  const std::vector<adr_ch> recs = german(5);
  write_set("KUNDEN", recs);
  spit(dir() / "kunden.adr", Bytes(803, 0));  // a stale copy in lower case
  ASSERT_EQ(load_nth(), 1);
  ASSERT_STREQ(grfkname, "C:\\KUNDEN.ADR");
  s_eintrnr_v[1] = 3;
  ASSERT_EQ(del_m_eintr(1), 1) << Meldungen::all();

  const std::vector<adr_ch> rest = {recs[0], recs[1], recs[3], recs[4]};
  // Two host files now match one DOS name, so the file is read through the DOS layer, as the
  // program would find it. The buffer has room for all five records, 2863 bytes; a proper
  // compaction gives 2451.
  const int h = plat_file_open("C:\\KUNDEN.ADR", DOS_READ);
  ASSERT_GE(h, 0);
  Bytes b(803 + 5 * 412, 0);
  const long n = plat_file_read(h, b.data(), b.size());
  plat_file_close(h);
  ASSERT_GE(n, 0);
  b.resize(static_cast<size_t>(n));
  EXPECT_EQ(b, adr_bytes(rest));
  EXPECT_FALSE(fs::exists(dir() / "dummy"));
  EXPECT_EQ(act_gr_eintrnr, 4);
  EXPECT_EQ(slurp(dir() / "KUNDEN.ID4"), key_bytes(rest, 3));
  ASSERT_EQ(load_eintr(4), 1);
  EXPECT_EQ(adr_str1, recs[4]);
}

// A header count written ahead of its records: the missing records come out blank,
// nothing is read past a buffer.
TEST_F(DelMEintr, CountBeyondTheRecordsPresentGivesBlankRecords) {
  const std::vector<adr_ch> recs = german(5);
  Kopf k;
  // The header claims eight records, the file has five. Without 2 and 7, the old records 1, 3, 4,
  // 5, 6 and 8 remain; 6 and 8 have no bytes in the file and become blanks.
  k.count = 8;
  write_set("KURZ", recs, k);
  ASSERT_EQ(load_nth(), 1);
  ASSERT_EQ(act_gr_eintrnr, 8);
  s_eintrnr_v[1] = 2;
  s_eintrnr_v[2] = 7;
  ASSERT_EQ(del_m_eintr(2), 1);
  const std::vector<adr_ch> rest = {recs[0], recs[2], recs[3], recs[4], rec({}), rec({})};
  EXPECT_EQ(slurp(dir() / "KURZ.ADR"), adr_bytes(rest));
  EXPECT_EQ(slurp(dir() / "KURZ.ID1"), key_bytes(rest, 0));
  EXPECT_EQ(act_gr_eintrnr, 6);
}

// The largest file: 10000 records load, every tenth goes, the rest keep their order.
TEST_F(DelMEintr, FullFileOfTenThousand) {
  std::vector<adr_ch> recs = german(10000, 7);
  write_set("VOLL", recs);
  ASSERT_EQ(load_nth(), 1) << Meldungen::all();
  ASSERT_EQ(act_gr_eintrnr, 10000);
  ASSERT_EQ(load_eintr(10000), 1);
  EXPECT_EQ(adr_str1, recs[9999]);
  for (int j = 1; j <= 1000; ++j) s_eintrnr_v[j] = static_cast<uint16_t>(10 * j);
  ASSERT_EQ(del_m_eintr(1000), 1) << Meldungen::all();
  std::vector<adr_ch> rest;
  for (int i = 1; i <= 10000; ++i)
    if (i % 10 != 0) rest.push_back(recs[size_t(i - 1)]);
  EXPECT_EQ(act_gr_eintrnr, 9000);
  EXPECT_TRUE(slurp(dir() / "VOLL.ADR") == adr_bytes(rest));
  EXPECT_TRUE(slurp(dir() / "VOLL.ID2") == key_bytes(rest, 1));

  // All 10000 listed: the file keeps only its header.
  act_gr_eintrnr = 9000;
  for (int j = 1; j <= 9000; ++j) s_eintrnr_v[j] = static_cast<uint16_t>(j);
  ASSERT_EQ(del_m_eintr(9000), 1);
  EXPECT_EQ(fs::file_size(dir() / "VOLL.ADR"), 803u);
  EXPECT_EQ(fs::file_size(dir() / "VOLL.ID1"), 0u);
}

TEST_F(AdrFile, WriteAdrnameShowsTheNameOrOnlyItsBaseName) {
  struct Fall {
    std::string name, shown;
  };
  // This path is 60 characters long, but the name field is 50 columns wide, so only KUNDEN.ADR is
  // expected on the screen.
  std::string lang = "C:\\";
  lang += std::string(40, 'D');
  lang += "\\UNTER\\KUNDEN.ADR";
  ASSERT_GE(lang.size(), 51u);
  const Fall faelle[] = {{"C:\\DATEN\\KUNDEN.ADR", "C:\\DATEN\\KUNDEN.ADR"}, {lang, "KUNDEN.ADR"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    wr_str(1, 0, 79, color0, std::string(80, 'W').c_str());  // old text everywhere
    std::strcpy(grfkname, f.name.c_str());
    write_adrname();
    const std::string row = row_text(1, color6);
    // Columns 0-10 keep the old text (not on colour 6), columns 11-60 show the name.
    EXPECT_EQ(row.substr(11, 50).substr(0, f.shown.size()), f.shown) << row;
    // The rest of the field must be blanked over the old W: 31 columns after the 19-character
    // path, 40 after the bare file name.
    EXPECT_EQ(row.substr(11 + f.shown.size(), 50 - f.shown.size()), std::string(50 - f.shown.size(), ' '));
  }
}

TEST_F(AdrFile, DiskfreeOfAMappedAndAnAbsentDrive) {
  // -5 cannot be a real amount of free space, so it shows whether the call wrote a result. Drives
  // count from 0 for A, making 2 drive C and 25 drive Z; the failing call must leave the value
  // untouched.
  int32_t frei = -5;
  EXPECT_EQ(diskfree(&frei, 2), 0);
  EXPECT_GT(frei, 0);
  frei = -5;
  EXPECT_EQ(diskfree(&frei, 25), -1);
  EXPECT_EQ(frei, -5);
}

}  // namespace
}  // namespace adr_test
