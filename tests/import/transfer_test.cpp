// The transfer: dBASE records appended to the address file with their keys, the
// count written at the end, the field conversion, the limits and the failures.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include "import/imp_dbf.h"
#include "platform/keyboard.h"
#include "imp_fixture.h"

namespace {

using namespace imp_test;

// Runs daten_uebertragen on small files built in the scratch directory and reads the result back
// from disk. A test writes ZIEL.ADR with its key files and QUELLE.DBF, then calls laden, which
// reads both headers into the program's globals, fills zuordnung_v and empties the message log, so
// that what is logged afterwards comes from the transfer. The files must therefore exist before
// laden, and faults or size limits are set after it. The other tests check satz_umsetzen, the
// loading of the address file and the type rule on their own.
class Transfer : public ImpTest {
 protected:
  // Loads ZIEL.ADR and QUELLE.DBF; the mapping from the pairs (target, dBASE field).
  void laden(std::initializer_list<std::pair<int, int>> zuordnung) {
    ASSERT_EQ(load_adr("ZIEL"), 1) << Meldungen::all();
    ASSERT_EQ(load_dbf("QUELLE"), 1) << Meldungen::all();
    // Targets count from 0 but dBASE fields from 1, because 0 in zuordnung_v means that nothing is
    // assigned. Targets not named in the call keep what they had.
    for (const auto& [ziel, feld] : zuordnung) zuordnung_v[ziel] = static_cast<int16_t>(feld);
    Meldungen::clear();
  }
  Bytes adr() const { return slurp(dir() / "ZIEL.ADR"); }
};

// With the status byte a record is 1 + 25 + 20 + 5 + 20 = 71 bytes long; the tests that cut files
// short calculate with this.
const std::vector<Feld> kKunde = {{"FIRMA", 'C', 25}, {"NAME", 'C', 20}, {"PLZ", 'C', 5}, {"ORT", 'C', 20}};

TEST_F(Transfer, DeletedRecordSkippedEntriesAndKeysAppended) {
  const auto alt = adr_records(10);
  write_adr("ZIEL", alt);
  spit(dir() / "QUELLE.DBF", dbf_bytes(kKunde, {satz(kKunde, {"Becker GmbH", "Becker", "50667", "K\x94ln"}),
                                                  satz(kKunde, {"Weg AG", "Weg", "10115", "Berlin"}, true),
                                                  satz(kKunde, {"Huber KG", "Huber", "80802", "M\x81nchen"})}));
  // Taken before the run, to show afterwards that the header kept its other bytes.
  const Bytes vorher = adr();
  laden({{FIRMA, 1}, {NAME, 2}, {PLZ, 3}, {WOHNORT, 4}});
  EXPECT_EQ(daten_uebertragen(), 1);
  EXPECT_TRUE(shown("2 Datens\x84tze \x81" "bernommen")) << Meldungen::all();
  EXPECT_EQ(zeile24(), "");  // the count cleared again

  const Bytes b = adr();
  EXPECT_EQ(get16(b, 799), 12);
  EXPECT_EQ(act_gr_eintrnr, 12);
  // Only the count word of the header changed.
  Bytes kopf(b.begin(), b.begin() + 803), kopf_vorher(vorher.begin(), vorher.begin() + 803);
  // The count is a 16-bit word at offsets 799 and 800. Both bytes are set back to the old ones so
  // that the comparison covers the rest of the header.
  kopf[799] = kopf_vorher[799];
  kopf[800] = kopf_vorher[800];
  EXPECT_EQ(kopf, kopf_vorher);
  const auto recs = records_of(b);
  ASSERT_EQ(recs.size(), 12u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(recs[static_cast<size_t>(i)], alt[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(feld(recs[10], FIRMA), padded("Becker GmbH", FIRMA));
  EXPECT_EQ(feld(recs[10], WOHNORT), padded("K\x94ln", WOHNORT));
  EXPECT_EQ(feld(recs[11], NAME), padded("Huber", NAME));
  EXPECT_EQ(feld(recs[11], PLZ), padded("80802", PLZ));
  // Unmapped targets stay blank.
  for (int f : {ZUSATZ, GRUPPE, STICHWORT, BEMERK}) EXPECT_EQ(feld(recs[11], f), padded("", f)) << f;

  // The key files grew entry by entry, in entry-number order.
  for (int k = 0; k < 4; ++k) {
    const Bytes keys = slurp(dir() / (std::string("ZIEL") + kKeyExt[k]));
    // Ten old and two new entries: the first key file, with 6 bytes an entry, must have 72 bytes.
    // The deleted record leaves no gap.
    ASSERT_EQ(keys.size(), static_cast<size_t>(12 * kKeySize[k])) << k;
    for (int n = 10; n < 12; ++n) {
      const Bytes e = key_of(recs[static_cast<size_t>(n)], k);
      EXPECT_TRUE(std::equal(e.begin(), e.end(), keys.begin() + n * kKeySize[k])) << k << " " << n;
    }
  }
}

// A write that fails or comes short at any point of the transfer (the n-th write, n =
// 1, 2, ... until the transfer passes them all) leaves a header whose count the records
// back, the old records as they were, and a message instead of "OK".
TEST_F(Transfer, AFailingWriteNeverLeavesAHeaderTheRecordsDoNotBack) {
  const auto alt = adr_records(10);
  for (int err : {0, DOSERR_ACCESS}) {
    // The loop ends at the break below, once n is larger than the number of writes in a transfer;
    // 100 is just an upper bound.
    for (long n = 1; n < 100; ++n) {
      SCOPED_TRACE(std::to_string(err) + " #" + std::to_string(n));
      // Both files are built again in each round because the round before may have appended
      // entries or stopped halfway.
      write_adr("ZIEL", alt);
      spit(dir() / "QUELLE.DBF", dbf_bytes(kKunde, {satz(kKunde, {"Becker GmbH", "Becker", "50667", "K\x94ln"}),
                                                      satz(kKunde, {"Huber KG", "Huber", "80802", "M\x81nchen"})}));
      const Bytes vorher = adr();
      laden({{FIRMA, 1}, {NAME, 2}, {PLZ, 3}, {WOHNORT, 4}});
      // Set after laden, so that n counts from the first write of the transfer and not from those
      // that build the files.
      plat_fault_set(PlatFault::write, n, err);
      (void)daten_uebertragen();
      // Asked before the fault is set back in the next line. Setting it back keeps it from hitting
      // the files written for the next round.
      const bool gefeuert = plat_fault_fired() != 0;
      plat_fault_set(PlatFault::write, 0, 0);
      const Bytes b = adr();
      const int anzahl = get16(b, 799);
      // Depending on the write that fails, none, one or both records have been taken. More records
      // than the count says are allowed here, fewer are not.
      EXPECT_TRUE(anzahl >= 10 && anzahl <= 12) << anzahl;
      EXPECT_GE(records_of(b).size(), static_cast<size_t>(anzahl));
      // The ten old records must be unchanged byte for byte, wherever the transfer stopped.
      EXPECT_TRUE(std::equal(vorher.begin() + 803, vorher.end(), b.begin() + 803));
      if (!gefeuert) {
        EXPECT_EQ(anzahl, 12);
        break;
      }
      EXPECT_FALSE(shown("bernommen")) << Meldungen::all();
    }
  }
}

TEST_F(Transfer, CharacterAndNumericFieldsCutPaddedAndAligned) {
  write_adr("ZIEL", adr_records(1));
  const std::vector<Feld> f = {{"LANG", 'C', 30}, {"KURZ", 'C', 10}, {"KONTO", 'N', 8}, {"BLZ", 'N', 12},
                               {"MINUS", 'N', 10}};
  const std::string lang = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 bytes
  // satz aligns numbers to the right, so KONTO arrives as three blanks and 12345, and BLZ as one
  // blank and eleven digits. The leading blanks go before the cut; otherwise BLZ would hold a
  // blank and seven digits.
  spit(dir() / "QUELLE.DBF", dbf_bytes(f, {satz(f, {lang, "Zehn Bytes", "12345", "12345678901", "-1 234.5"})}));
  // One field to two targets is allowed.
  laden({{NAME, 1}, {BRIEFANREDE, 1}, {ZUSATZ, 2}, {KONTO, 3}, {BLZ, 4}, {BEMERK, 5}});
  ASSERT_EQ(daten_uebertragen(), 1);
  const auto recs = records_of(adr());
  ASSERT_EQ(recs.size(), 2u);
  const Record& r = recs[1];
  // The same 30 bytes are cut to 20 for NAME and fit whole into BRIEFANREDE: the width of the
  // target decides, not that of the source.
  EXPECT_EQ(feld(r, NAME), lang.substr(0, 20));
  EXPECT_EQ(feld(r, BRIEFANREDE), lang);
  EXPECT_EQ(feld(r, ZUSATZ), padded("Zehn Bytes", ZUSATZ));
  EXPECT_EQ(feld(r, KONTO), "12345     ");  // three leading blanks dropped
  EXPECT_EQ(feld(r, BLZ), "12345678");      // first 8 of 11 digits
  EXPECT_EQ(feld(r, BEMERK), padded("-1 234.5", BEMERK));  // blanks after the sign stay
}

TEST_F(Transfer, DateLogicalAndUnknownTypesLeaveTheTargetBlank) {
  // The address file starts empty, so the imported entry is record 0.
  write_adr("ZIEL", {});
  const std::vector<Feld> f = {{"SEIT", 'D', 8}, {"AKTIV", 'L', 1}, {"X", 'X', 4}, {"NOTIZ", 'M', 10}};
  spit(dir() / "QUELLE.DBF", dbf_bytes(f, {satz(f, {"19960830", "T", "abcd", "0000000001"})}));
  // The mapping screen never lets these through; the transfer still copies nothing.
  laden({{FIRMA, 1}, {ZUSATZ, 2}, {NAME, 3}, {BEMERK, 4}});
  ASSERT_EQ(daten_uebertragen(), 1);
  const auto recs = records_of(adr());
  ASSERT_EQ(recs.size(), 1u);
  // The entry is appended although none of its fields could be taken; it consists of blanks.
  Record blank;
  blank.fill(' ');
  EXPECT_EQ(recs[0], blank);
}

TEST(SatzUmsetzen, FieldsBeyondTheRecordReadAsBlanks) {
  // The descriptors add up to 1 + 10 + 10 = 21 bytes, the record holds 15 (the
  // loader refuses such a file; the conversion still never reads past the record).
  const dbf_feld felder[2] = {{"NAME", 'C', 10, 0}, {"ORT", 'C', 10, 0}};
  const int16_t lgth[2] = {10, 10};
  // The status byte and NAME take bytes 0 to 10. That leaves bytes 11 to 14 for ORT, which are
  // "Hamb" of "Hamburg".
  const std::string s = std::string(" Meier     Hamburg   ").substr(0, 15);
  const std::vector<uint8_t> satz_v(s.begin(), s.end());
  int16_t zuordnung[19] = {};
  zuordnung[NAME] = 1;
  zuordnung[WOHNORT] = 2;
  Record r;
  r.fill(' ');
  // The length given is that of the bytes really there, 15, not the 21 the fields add up to. The
  // vector is just as long, so reading further would leave it.
  satz_umsetzen(satz_v.data(), 15, felder, lgth, 2, zuordnung, r.data());
  EXPECT_EQ(feld(r, NAME), padded("Meier", NAME));
  EXPECT_EQ(feld(r, WOHNORT), padded("Hamb", WOHNORT));
}

TEST_F(Transfer, FileHoldingFewerRecordsThanItsHeaderSays) {
  write_adr("ZIEL", adr_records(3));
  DbfKopf k;
  k.anzahl = 1000000;
  Bytes b = dbf_bytes(kKunde, {satz(kKunde, {"Eins"}), satz(kKunde, {"Zwei"}), satz(kKunde, {"Drei"})}, k);
  // Takes off the end mark and 30 of the third record's 71 bytes. The 41 left are not enough for
  // an entry.
  b.resize(b.size() - 1 - 30);  // the third record cut short, no end mark
  spit(dir() / "QUELLE.DBF", b);
  laden({{FIRMA, 1}});
  // A source that ends early makes the result 0, even though two records were taken and stay in
  // the address file.
  EXPECT_EQ(daten_uebertragen(), 0);
  // Never a bare "OK": the count of what was taken.
  EXPECT_EQ(Meldungen::all(), "[2 von 1000000 Datens\x84tzen \x81" "bernommen - Datei unvollst\x84ndig]");
  const Bytes a = adr();
  // Three old entries and the two complete new ones; neither the header's million nor the cut
  // record is counted.
  EXPECT_EQ(get16(a, 799), 5);
  const auto recs = records_of(a);
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_EQ(feld(recs[4], FIRMA), padded("Zwei", FIRMA));
}

TEST_F(Transfer, CutInsideTheLastRecordOrHeaderBehindTheEnd) {
  struct Fall {
    const char* was;
    int kopf_lgth;   // 0: as the fields give it
    size_t kuerzen;  // bytes cut off the end
    const char* meldung;
    size_t neu;      // entries appended
  };
  // Cutting 1 + 5 bytes removes the end mark and the last five bytes of the third record. These
  // would be blanks of ORT, yet the record still counts as incomplete.
  const Fall faelle[] = {
      {"last record cut", 0, 1 + 5, "[2 von 3 Datens\x84tzen \x81" "bernommen - Datei unvollst\x84ndig]", 2},
      {"header length behind the end", 8000, 0, "[0 von 3 Datens\x84tzen \x81" "bernommen - Datei unvollst\x84ndig]", 0},
      {"complete", 0, 0, "[3 Datens\x84tze \x81" "bernommen]", 3},
  };
  for (const Fall& f : faelle) {
    write_adr("ZIEL", adr_records(4));
    DbfKopf k;
    if (f.kopf_lgth != 0) k.kopf_lgth = f.kopf_lgth;
    Bytes b = dbf_bytes(kKunde, {satz(kKunde, {"Eins"}), satz(kKunde, {"Zwei"}), satz(kKunde, {"Drei"})}, k);
    // Header, four descriptors and the end mark take 32 + 4 * 32 + 1 = 161 bytes, and the file is
    // cut to 161 + 3 * 71 + 1 = 375. The records should start at 8000, far behind that end, so
    // none is taken.
    if (f.kopf_lgth != 0) b.resize(32 * 4 + 33 + 3 * 71 + 1);  // the records right behind the fields
    b.resize(b.size() - f.kuerzen);
    spit(dir() / "QUELLE.DBF", b);
    laden({{FIRMA, 1}});
    // The result is 1 when all three records came over; a part of them, or none, gives 0.
    EXPECT_EQ(daten_uebertragen(), f.neu == 3 ? 1 : 0) << f.was;
    EXPECT_EQ(Meldungen::all(), f.meldung) << f.was;
    // The address file stays consistent: count, records and keys in step.
    const Bytes a = adr();
    EXPECT_EQ(get16(a, 799), static_cast<int>(4 + f.neu)) << f.was;
    EXPECT_EQ(records_of(a).size(), 4 + f.neu) << f.was;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(slurp(dir() / (std::string("ZIEL") + kKeyExt[i])).size(), (4 + f.neu) * static_cast<size_t>(kKeySize[i]))
          << f.was;
  }
}

TEST_F(Transfer, CodePagesFromTheLanguageDriverOrTheCpgFile) {
  struct Fall {
    const char* was;
    int ldid;
    const char* cpg;  // nullptr: no .cpg file
    std::string name, ort;
    std::string name437, ort437;
    const char* meldung;
  };
  const std::string ok = "[1 Datensatz \x81" "bernommen]";
  // A known .cpg file comes before the language driver, an unknown one leaves the choice to the
  // driver, and with neither the bytes are copied as they are. The message about replaced
  // characters counts fields and stands before the number of records.
  const Fall faelle[] = {
      {"no code page: bytes copied", 0, nullptr, "M\xFCller", "K\xF6ln", "M\xFCller", "K\xF6ln", "[1 Datensatz \x81" "bernommen]"},
      {"language driver 0x57 (1252)", 0x57, nullptr, "M\xFCller", "K\xF6ln \x80", "M\x81ller", "K\x94ln EUR",
       "[In 1 Feld Zeichen ersetzt, die es in Codepage 437 nicht gibt][1 Datensatz \x81" "bernommen]"},
      {"language driver 0x03 (1252)", 0x03, nullptr, "M\xFCller", "K\xF6ln", "M\x81ller", "K\x94ln", "[1 Datensatz \x81" "bernommen]"},
      {"language driver 0x02 (850)", 0x02, nullptr, "M\x81ller", "K\x94ln", "M\x81ller", "K\x94ln", "[1 Datensatz \x81" "bernommen]"},
      {"language driver 0x01 (437)", 0x01, nullptr, "M\x81ller", "K\x94ln", "M\x81ller", "K\x94ln", "[1 Datensatz \x81" "bernommen]"},
      {"language driver 0x64 (852)", 0x64, nullptr, "Erd\x8Bs", "P\x82" "cs", "Erd\x94s", "P\x82" "cs",
       "[In 1 Feld Zeichen ersetzt, die es in Codepage 437 nicht gibt][1 Datensatz \x81" "bernommen]"},
      {".cpg UTF-8 before the language driver", 0x57, "UTF-8", "M\xC3\xBCller", "Szeged \xC5\x91", "M\x81ller",
       "Szeged \x94", "[In 1 Feld Zeichen ersetzt, die es in Codepage 437 nicht gibt][1 Datensatz \x81" "bernommen]"},
      {".cpg 1252", 0, "1252\r\n", "M\xFCller", "K\xF6ln", "M\x81ller", "K\x94ln", "[1 Datensatz \x81" "bernommen]"},
      {".cpg unknown: the language driver", 0x02, "KOI8-R", "M\x81ller", "K\x94ln", "M\x81ller", "K\x94ln", "[1 Datensatz \x81" "bernommen]"},
  };
  for (const Fall& f : faelle) {
    write_adr("ZIEL", {});
    DbfKopf k;
    k.ldid = f.ldid;
    spit(dir() / "QUELLE.DBF", dbf_bytes(kKunde, {satz(kKunde, {"", f.name, "", f.ort})}, k));
    // The file of an earlier case would otherwise still be there and override the language driver
    // of this one.
    fs::remove(dir() / "quelle.cpg");
    if (f.cpg != nullptr) {
      const std::string c = f.cpg;
      spit(dir() / "quelle.cpg", Bytes(c.begin(), c.end()));
    }
    laden({{NAME, 2}, {WOHNORT, 4}});
    EXPECT_EQ(daten_uebertragen(), 1) << f.was;
    EXPECT_EQ(Meldungen::all(), f.meldung) << f.was;
    const auto recs = records_of(adr());
    ASSERT_EQ(recs.size(), 1u) << f.was;
    EXPECT_EQ(feld(recs[0], NAME), padded(f.name437, NAME)) << f.was;
    EXPECT_EQ(feld(recs[0], WOHNORT), padded(f.ort437, WOHNORT)) << f.was;
  }
}

TEST_F(Transfer, NumberOfStarsImportsAsBlank) {
  write_adr("ZIEL", {});
  const std::vector<Feld> f = {{"KONTO", 'N', 10}, {"BLZ", 'N', 8}};
  // Blanks in front of the stars make no difference: "     ***" comes out blank just like a field
  // full of stars.
  spit(dir() / "QUELLE.DBF", dbf_bytes(f, {satz(f, {"**********", "     ***"}), satz(f, {"*12", "1"})}));
  laden({{KONTO, 1}, {BLZ, 2}});
  ASSERT_EQ(daten_uebertragen(), 1);
  const auto recs = records_of(adr());
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(feld(recs[0], KONTO), padded("", KONTO));
  EXPECT_EQ(feld(recs[0], BLZ), padded("", BLZ));
  EXPECT_EQ(feld(recs[1], KONTO), padded("*12", KONTO));  // not only stars: kept
  EXPECT_EQ(feld(recs[1], BLZ), padded("1", BLZ));
}

TEST_F(Transfer, SecondRunAppendsAgain) {
  write_adr("ZIEL", adr_records(2));
  spit(dir() / "QUELLE.DBF", dbf_bytes(kKunde, {satz(kKunde, {"Eins"}), satz(kKunde, {"Zwei"})}));
  laden({{FIRMA, 1}});
  ASSERT_EQ(daten_uebertragen(), 1);
  // The mapping is changed without loading again, so the second run must read zuordnung_v afresh.
  // NAME now gets the first dBASE field, and FIRMA stays blank in the new entries.
  zuordnung_v[FIRMA] = 0;
  zuordnung_v[NAME] = 1;
  // The first run was complete, so this one starts at the first record without asking; no key is
  // waiting for a question.
  ASSERT_EQ(daten_uebertragen(), 1);
  const Bytes a = adr();
  EXPECT_EQ(get16(a, 799), 6);
  const auto recs = records_of(a);
  ASSERT_EQ(recs.size(), 6u);
  EXPECT_EQ(feld(recs[3], FIRMA), padded("Zwei", FIRMA));
  EXPECT_EQ(feld(recs[4], FIRMA), padded("", FIRMA));
  EXPECT_EQ(feld(recs[4], NAME), padded("Eins", NAME));
  EXPECT_EQ(feld(recs[5], NAME), padded("Zwei", NAME));
  // Six entries of 10 bytes each. The keys of both runs are in the file.
  EXPECT_EQ(slurp(dir() / "ZIEL.ID2").size(), 60u);
}

TEST_F(Transfer, FileOneShortOfTheMaximumTakesOneRecord) {
  // The header counts 9999 entries; the records themselves need not be there.
  spit(dir() / "ZIEL.ADR", adr_header(200, 9999));
  for (const char* ext : kKeyExt) spit(dir() / (std::string("ZIEL") + ext), {});
  spit(dir() / "QUELLE.DBF", dbf_bytes(kKunde, {satz(kKunde, {"Eins"}), satz(kKunde, {"Zwei"})}));
  laden({{FIRMA, 1}});
  // Records left out for want of room are reported, but the run still counts as done and gives 1.
  EXPECT_EQ(daten_uebertragen(), 1);
  EXPECT_EQ(Meldungen::all(), "[1 von 2 Datens\x84tzen \x81" "bernommen - 1 ohne Platz (max. 10000)]");
  const Bytes a = adr();
  EXPECT_EQ(get16(a, 799), 10000);
  // The new entry is number 10000 and starts at 803 + 9999 * 412, so the file grows to its full
  // length at once.
  ASSERT_EQ(a.size(), 803u + 10000u * 412u);
  EXPECT_EQ(std::string(a.end() - 412, a.end() - 412 + 4), "Eins");
  // 10000 keys of 6 bytes: the key is placed by the entry's number as well, although the key file
  // was empty before.
  EXPECT_EQ(slurp(dir() / "ZIEL.ID1").size(), 60000u);

  // Full: nothing more goes in, and the run says so.
  Meldungen::clear();
  EXPECT_EQ(daten_uebertragen(), 1);
  EXPECT_EQ(Meldungen::all(), "[0 von 2 Datens\x84tzen \x81" "bernommen - 2 ohne Platz (max. 10000)]");
  EXPECT_EQ(adr().size(), 803u + 10000u * 412u);
}

TEST_F(Transfer, TwelveRecordsIntoAFileOf9995) {
  spit(dir() / "ZIEL.ADR", adr_header(200, 9995));
  for (const char* ext : kKeyExt) spit(dir() / (std::string("ZIEL") + ext), {});
  std::vector<std::string> saetze;
  // Thirteen records with the second one deleted leave twelve to take.
  for (int i = 1; i <= 13; ++i) saetze.push_back(satz(kKunde, {"Neu" + std::to_string(i)}, i == 2));
  spit(dir() / "QUELLE.DBF", dbf_bytes(kKunde, saetze));
  laden({{FIRMA, 1}});
  EXPECT_EQ(daten_uebertragen(), 1);
  // The deleted record counts neither as taken nor as left out.
  EXPECT_EQ(Meldungen::all(), "[5 von 12 Datens\x84tzen \x81" "bernommen - 7 ohne Platz (max. 10000)]");
  const Bytes a = adr();
  EXPECT_EQ(get16(a, 799), 10000);
  // There is room for five: Neu1, Neu3, Neu4, Neu5 and Neu6. The deleted Neu2 uses up no place.
  EXPECT_EQ(std::string(a.end() - 412, a.end() - 412 + 4), "Neu6");
}

TEST_F(Transfer, Version120AcceptedAndLeftAsItIs) {
  write_adr("ZIEL", adr_records(1), 120);
  spit(dir() / "QUELLE.DBF", dbf_bytes(kKunde, {satz(kKunde, {"Neu"})}));
  laden({{FIRMA, 1}});
  ASSERT_EQ(daten_uebertragen(), 1);
  const Bytes a = adr();
  EXPECT_EQ(get16(a, 0), 120);
  EXPECT_EQ(get16(a, 799), 2);
}

TEST_F(Transfer, MissingKeyFileStopsAtTheFirstRecord) {
  write_adr("ZIEL", adr_records(10));
  // Removed before laden, which still succeeds; the missing key file shows when the transfer
  // writes the first entry.
  fs::remove(dir() / "ZIEL.ID3");
  spit(dir() / "QUELLE.DBF", dbf_bytes(kKunde, {satz(kKunde, {"Eins"}), satz(kKunde, {"Zwei"})}));
  laden({{FIRMA, 1}});
  EXPECT_EQ(daten_uebertragen(), 0);
  ASSERT_EQ(Meldungen::log.size(), 3u) << Meldungen::all();
  EXPECT_EQ(Meldungen::log[0], "Datei nicht gefunden");
  EXPECT_EQ(Meldungen::log[1], "Zuwenig Speicherplatz");
  EXPECT_EQ(Meldungen::log[2], "0 Datens\x84tze \x81" "bernommen, Abbruch bei Datensatz 1");
  // The entry is taken back from the files it reached (the record and the keys
  // before the missing file): every file stays in step with the count; nothing is
  // created.
  const Bytes a = adr();
  EXPECT_EQ(get16(a, 799), 10);
  EXPECT_EQ(act_gr_eintrnr, 10);
  EXPECT_EQ(records_of(a).size(), 10u);
  // records_of passes over an incomplete record at the end, so the exact size is needed to show
  // that no part of the entry was left behind.
  EXPECT_EQ(a.size(), 803u + 10u * 412);
  // Still the ten old keys: 10 * 6 bytes here and 10 * 10 in the second key file.
  EXPECT_EQ(slurp(dir() / "ZIEL.ID1").size(), 60u);
  EXPECT_EQ(slurp(dir() / "ZIEL.ID2").size(), 100u);
  EXPECT_FALSE(fs::exists(dir() / "ZIEL.ID3"));
  EXPECT_EQ(slurp(dir() / "ZIEL.ID4").size(), 60u);
}

TEST_F(Transfer, CountAfterAFailedWriteCoversEveryEntryWritten) {
  write_adr("ZIEL", adr_records(10));
  std::vector<std::string> saetze;
  for (int i = 1; i <= 5; ++i) saetze.push_back(satz(kKunde, {"Neu" + std::to_string(i)}));
  spit(dir() / "QUELLE.DBF", dbf_bytes(kKunde, saetze));
  laden({{FIRMA, 1}});
  // The disk takes two more records, the third write fails.
  signal(SIGXFSZ, SIG_IGN);
  // With the signal ignored, a write past the limit fails with an error instead of ending the
  // process. The old limit is kept so that it can be set back.
  rlimit alt{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &alt), 0);
  rlimit neu = alt;
  // Header and twelve records make 803 + 12 * 412 = 5747 bytes, so the address file has room for
  // two more than its ten. The key files are much smaller and stay below the limit.
  neu.rlim_cur = 803 + 12 * 412;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &neu), 0);
  const int r = daten_uebertragen();
  // Set back before any check on the result, so that a failing one cannot leave the limit to the
  // tests that follow.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &alt), 0);
  EXPECT_EQ(r, 0);
  ASSERT_EQ(Meldungen::log.size(), 3u) << Meldungen::all();
  EXPECT_EQ(Meldungen::log[1], "Zuwenig Speicherplatz");
  EXPECT_EQ(Meldungen::log[2], "2 Datens\x84tze \x81" "bernommen, Abbruch bei Datensatz 3");
  const Bytes a = adr();
  EXPECT_EQ(get16(a, 799), 12);
  const auto recs = records_of(a);
  ASSERT_EQ(recs.size(), 12u);
  EXPECT_EQ(a.size(), 803u + 12u * 412);  // the failed third record is taken back
  EXPECT_EQ(feld(recs[11], FIRMA), padded("Neu2", FIRMA));

  // The next run of the same files offers to go on with record 3: yes appends Neu3 to
  // Neu5 once; a run after that one (nothing stopped) starts from the first record.
  Meldungen::clear();
  // The answer is put into the key ring beforehand, because the question comes up inside the call.
  ASSERT_EQ(plat_key_put('j'), 1);
  EXPECT_EQ(daten_uebertragen(), 1);
  auto nach = records_of(adr());
  ASSERT_EQ(nach.size(), 15u);
  // Entries 12, 13 and 14 are Neu3, Neu4 and Neu5: the record that failed is taken again, and the
  // two before it are not doubled.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(feld(nach[12 + size_t(i)], FIRMA), padded("Neu" + std::to_string(i + 3), FIRMA));
  EXPECT_EQ(daten_uebertragen(), 1);
  // 15 entries and all five records once more. No key is waiting, so this run must not ask.
  EXPECT_EQ(records_of(adr()).size(), 20u);
}

TEST_F(Transfer, AfterAStopTheRetryMayStartAgainFromTheFirstRecord) {
  write_adr("ZIEL", adr_records(10));
  spit(dir() / "QUELLE.DBF", dbf_bytes(kKunde, {satz(kKunde, {"Eins"}), satz(kKunde, {"Zwei"}), satz(kKunde, {"Drei"})}));
  laden({{FIRMA, 1}});
  signal(SIGXFSZ, SIG_IGN);
  rlimit alt{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &alt), 0);
  rlimit neu = alt;
  // 803 + 11 * 412 = 5335 bytes: "Eins" fits, "Zwei" does not.
  neu.rlim_cur = 803 + 11 * 412;  // room for one more record
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &neu), 0);
  EXPECT_EQ(daten_uebertragen(), 0);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &alt), 0);
  EXPECT_TRUE(shown("1 Datens\x84tze \x81" "bernommen, Abbruch bei Datensatz 2")) << Meldungen::all();
  // Other keys beep, N starts from the first record again, as the user chose.
  ASSERT_EQ(plat_key_put('x'), 1);
  ASSERT_EQ(plat_key_put('n'), 1);
  EXPECT_EQ(daten_uebertragen(), 1);
  const auto recs = records_of(adr());
  // Ten old entries, the one from the stopped run and three from the new start. That is why "Eins"
  // stands there twice.
  ASSERT_EQ(recs.size(), 14u);
  EXPECT_EQ(feld(recs[10], FIRMA), padded("Eins", FIRMA));
  EXPECT_EQ(feld(recs[11], FIRMA), padded("Eins", FIRMA));
}

TEST_F(Transfer, DbfFileGoneBeforeTheRun) {
  write_adr("ZIEL", adr_records(1));
  spit(dir() / "QUELLE.DBF", dbf_bytes(kKunde, {satz(kKunde, {"Eins"})}));
  laden({{FIRMA, 1}});
  // The header was read by laden, but the transfer needs the file itself again and finds it gone.
  fs::remove(dir() / "QUELLE.DBF");
  EXPECT_EQ(daten_uebertragen(), 0);
  EXPECT_TRUE(shown("Datei nicht gefunden")) << Meldungen::all();
  EXPECT_EQ(get16(adr(), 799), 1);
}

// ---- Loading the address file -------------------------------------------------------

class AdrLaden : public ImpTest {};

TEST_F(AdrLaden, VersionsAndCounts) {
  struct Fall {
    int version, count;
    bool ok;
    const char* meldung;
  };
  // 120 is accepted and 119 is not; a count may be as high as the maximum of 10000 but not above
  // it. The -1 is written as the word 0xFFFF and must be refused as well.
  const Fall faelle[] = {
      {119, 0, false, "Falsche Versionnummer -> Datei kann nicht geladen werden"},
      {120, 0, true, nullptr},
      {200, 10000, true, nullptr},
      {200, 10001, false, "Ung\x81ltiges Format"},
      {200, -1, false, "Ung\x81ltiges Format"},
  };
  for (const Fall& f : faelle) {
    spit(dir() / "A.ADR", adr_header(f.version, f.count));
    Meldungen::clear();
    EXPECT_EQ(load_adr("a"), f.ok ? 1 : 0) << f.version << " " << f.count;
    // The refused counts follow a case that loaded, so the flag must fall back to 0: a file that
    // opens but has a bad header does not leave the earlier one loaded.
    EXPECT_EQ(dbank_flag, f.ok ? 1 : 0) << f.version << " " << f.count;
    if (f.ok) {
      EXPECT_EQ(act_gr_eintrnr, f.count);
      EXPECT_STREQ(grfkname, "C:\\A.ADR");
    } else {
      EXPECT_TRUE(shown(f.meldung)) << f.version << " " << f.count << Meldungen::all();
    }
  }
}

TEST_F(AdrLaden, HeaderCutShortIsAReadError) {
  Bytes b = adr_header(200, 0);
  // The header has 803 bytes; at 500 the file ends before the count at 799.
  b.resize(500);
  spit(dir() / "A.ADR", b);
  EXPECT_EQ(load_adr("A"), 0);
  EXPECT_TRUE(shown("Ung\x81ltiges Format")) << Meldungen::all();
  EXPECT_EQ(dbank_flag, 0);
}

TEST_F(AdrLaden, FileThatCannotBeOpenedKeepsTheLoadedOne) {
  write_adr("ZIEL", adr_records(4));
  ASSERT_EQ(load_adr("ZIEL"), 1);
  // load_adr writes the new name over grfkname before the loader runs. The old name is therefore
  // put into datname, and after the failed load grfkname must hold it again.
  std::strcpy(datname, grfkname);
  EXPECT_EQ(load_adr("NICHTDA"), 0);
  EXPECT_TRUE(shown("Datei nicht gefunden")) << Meldungen::all();
  // Unlike a bad header, a file that cannot be opened leaves the flag, the name and the count of
  // the loaded file as they were.
  EXPECT_EQ(dbank_flag, 1);
  EXPECT_STREQ(grfkname, "C:\\ZIEL.ADR");
  EXPECT_EQ(act_gr_eintrnr, 4);
}

TEST_F(AdrLaden, NameAndTargetListOnTheScreen) {
  write_adr("ZIEL", adr_records(4));
  // The name is put into capitals and its extension replaced by ADR, whatever was typed.
  ASSERT_EQ(load_adr("ziel.xyz"), 1);
  EXPECT_STREQ(grfkname, "C:\\ZIEL.ADR");
  const PlatTextCell* t = plat_text_buffer();
  // Reads n characters from row zl and column sp; the text screen has 80 cells a row.
  const auto text = [t](int zl, int sp, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(t[zl * 80 + sp + i].ch);
    return s;
  };
  EXPECT_EQ(text(3, 54, 15), "ZIEL.ADR       ");
  // The target list starts on row 7 with one target a row, so row 17 below shows the target with
  // index 10.
  EXPECT_EQ(text(7, 47, 12), "FIRMA       ");
  EXPECT_EQ(text(7, 65, 2), "25");
  EXPECT_EQ(text(17, 47, 12), "TELEFAX     ");  // the 11th of 19 targets
}

// ---- The mapping rule -------------------------------------------------------------------

TEST(Zuordnung, TypeRule) {
  const char* const kein = "Datenfeld zuordnen nicht m\x94glich";
  const char* const datum = "Nur Datumfeld zuordnen m\x94glich";
  const char* const logisch = "Nur logisches Feld zuordnen m\x94glich";
  struct Fall {
    char dbf, ziel;
    const char* meldung;
  };
  // nullptr means that the assignment is allowed. Character and numeric fields go either way, F
  // and M are refused, and the unknown type X passes this rule although the transfer copies
  // nothing from it.
  const Fall faelle[] = {
      {'C', 'C', nullptr}, {'C', 'N', nullptr}, {'N', 'C', nullptr}, {'N', 'N', nullptr},
      {'X', 'C', nullptr}, {'F', 'C', kein},    {'F', 'N', kein},    {'M', 'C', kein},
      {'D', 'C', datum},   {'D', 'N', datum},   {'D', 'D', nullptr}, {'L', 'C', logisch},
      {'L', 'N', logisch}, {'L', 'L', nullptr},
  };
  for (const Fall& f : faelle) {
    const char* m = zuordnung_fehler(static_cast<uint8_t>(f.dbf), f.ziel);
    if (f.meldung == nullptr) {
      EXPECT_EQ(m, nullptr) << f.dbf << f.ziel;
    } else {
      EXPECT_STREQ(m, f.meldung) << f.dbf << f.ziel;
    }
  }
  // No target is a date or logical field: such fields cannot be assigned at all.
  for (const ziel_feld& z : ziel_v) {
    // Goes through the program's own target table, so a target added later with type D or L would
    // fail here.
    EXPECT_NE(zuordnung_fehler('D', z.typ), nullptr) << z.name;
    EXPECT_NE(zuordnung_fehler('L', z.typ), nullptr) << z.name;
  }
}

}  // namespace
