// The dBASE reader: the header checks, the field descriptors, the field list and
// the files whose header promises more than they hold.
#include <gtest/gtest.h>

#include "import/imp_dbf.h"
#include "imp_fixture.h"

namespace {

using namespace imp_test;

// One record of these two fields takes 1 + 10 + 5 = 16 bytes with its status byte, and the header
// length computed for them is 32 * 2 + 33 = 97.
const std::vector<Feld> kZwei = {{"NAME", 'C', 10}, {"PLZ", 'N', 5}};

// One header to check: was names the case in a failure message, ok is the verdict expected for
// kopf.
struct KopfFall {
  const char* was;
  DbfKopf kopf;
  bool ok;
};

// Starts from the valid default header and lets f change it, so a refusal can only come from the
// value the case sets. A lambda passed here must capture nothing, or it does not convert to the
// function pointer.
DbfKopf mit(void (*f)(DbfKopf&)) {
  DbfKopf k;
  f(k);
  return k;
}

// Most cases sit on both sides of a limit: header length 65 to 8193 (1 to 255 fields), record
// length 2 to 4000, the flags 0 or 1. The version counts by its lowest three bits, so 0x83 and
// 0x0B pass as 3 while 0x30 gives 0. The lengths and the count are signed: 0x8041, 0xFFFF and
// 0x80000000 read as negative numbers.
const KopfFall kKopfFaelle[] = {
    {"dBASE III", {}, true},
    {"dBASE III with memo 0x83", mit([](DbfKopf& k) { k.version = 0x83; }), true},
    {"version 0x04", mit([](DbfKopf& k) { k.version = 0x04; }), false},
    {"version 0x30", mit([](DbfKopf& k) { k.version = 0x30; }), false},
    {"version 0x0B (modulo 8 is 3)", mit([](DbfKopf& k) { k.version = 0x0B; }), true},
    {"year 99", mit([](DbfKopf& k) { k.jahr = 99; }), true},
    {"year 100 (2000)", mit([](DbfKopf& k) { k.jahr = 100; }), true},
    {"year 126 (2026, as GDAL writes it)", mit([](DbfKopf& k) { k.jahr = 126; }), true},
    {"year 255", mit([](DbfKopf& k) { k.jahr = 255; }), true},
    {"year 0", mit([](DbfKopf& k) { k.jahr = 0; }), true},
    {"month 0", mit([](DbfKopf& k) { k.monat = 0; }), false},
    {"month 12", mit([](DbfKopf& k) { k.monat = 12; }), true},
    {"month 13", mit([](DbfKopf& k) { k.monat = 13; }), false},
    {"day 0", mit([](DbfKopf& k) { k.tag = 0; }), false},
    {"day 31", mit([](DbfKopf& k) { k.tag = 31; }), true},
    {"day 32", mit([](DbfKopf& k) { k.tag = 32; }), false},
    {"count 0", mit([](DbfKopf& k) { k.anzahl = 0; }), true},
    {"count -1", mit([](DbfKopf& k) { k.anzahl = -1; }), false},
    {"count 0x80000000", mit([](DbfKopf& k) { k.anzahl = 0x80000000L; }), false},
    {"header length 64", mit([](DbfKopf& k) { k.kopf_lgth = 64; }), false},
    {"header length 65", mit([](DbfKopf& k) { k.kopf_lgth = 65; }), true},
    {"header length 97", mit([](DbfKopf& k) { k.kopf_lgth = 97; }), true},
    {"header length 8193", mit([](DbfKopf& k) { k.kopf_lgth = 8193; }), true},
    {"header length 8194", mit([](DbfKopf& k) { k.kopf_lgth = 8194; }), false},
    {"header length negative", mit([](DbfKopf& k) { k.kopf_lgth = 0x8041; }), false},
    {"record length 1", mit([](DbfKopf& k) { k.satz_lgth = 1; }), false},
    {"record length 2", mit([](DbfKopf& k) { k.satz_lgth = 2; }), true},
    {"record length 4000", mit([](DbfKopf& k) { k.satz_lgth = 4000; }), true},
    {"record length 4001", mit([](DbfKopf& k) { k.satz_lgth = 4001; }), false},
    {"record length negative", mit([](DbfKopf& k) { k.satz_lgth = 0xFFFF; }), false},
    {"transaction flag 1", mit([](DbfKopf& k) { k.transaktion = 1; }), true},
    {"transaction flag 2", mit([](DbfKopf& k) { k.transaktion = 2; }), false},
    {"encryption flag 1", mit([](DbfKopf& k) { k.verschluesselt = 1; }), true},
    {"encryption flag 2", mit([](DbfKopf& k) { k.verschluesselt = 2; }), false},
    {"index flag 1", mit([](DbfKopf& k) { k.mdx = 1; }), true},
    {"index flag 0x80", mit([](DbfKopf& k) { k.mdx = 0x80; }), false},
};

TEST(DbfKopf, EveryCheckOfTheHeader) {
  for (const KopfFall& f : kKopfFaelle) {
    // Only the 32 header bytes exist here, without descriptors. That is why header length 65 or
    // record length 2 can pass although the values computed for two fields would be 97 and 16;
    // comparing with the descriptors is left to loading.
    const Bytes b = dbf_header(f.kopf, 2, 15, 0);
    dbf_kopf k{};
    EXPECT_EQ(dbf_kopf_pruefen(b.data(), &k), f.ok ? 1 : 0) << f.was;
  }
}

// The expected counts follow (length - 33) / 32 in whole numbers: 96 gives 63 / 32 = 1, and 97
// gives 64 / 32 = 2.
TEST(DbfKopf, FieldCountFromTheHeaderLength) {
  EXPECT_EQ(dbf_felder_zahl(65), 1);
  EXPECT_EQ(dbf_felder_zahl(96), 1);
  EXPECT_EQ(dbf_felder_zahl(97), 2);
  EXPECT_EQ(dbf_felder_zahl(8193), 255);
}

TEST(DbfKopf, ReadsItsFieldsLittleEndian) {
  DbfKopf kk;
  // Every byte within a value differs, so a swapped order would show. The values also have to stay
  // inside the limits of the check: 0x0141 is 321 = 32 * 9 + 33, and 0x0F10 is 3856, below 4000.
  kk.anzahl = 0x01020304;
  kk.kopf_lgth = 0x0141;
  kk.satz_lgth = 0x0F10;
  const Bytes b = dbf_header(kk, 9, 0, 0);
  dbf_kopf k{};
  ASSERT_EQ(dbf_kopf_pruefen(b.data(), &k), 1);
  EXPECT_EQ(k.anz_saetze, 0x01020304);
  EXPECT_EQ(k.kopf_lgth, 0x0141);
  EXPECT_EQ(k.satz_lgth, 0x0F10);
}

TEST(DbfFeld, TypeNames) {
  // The lookup is case-sensitive: 'C' is a known type, 'c' is not.
  const std::pair<char, const char*> namen[] = {
      {'C', "Zeichen"}, {'N', "Numerisch"}, {'D', "Datum"}, {'L', "Logisch"},
      {'F', "Gleitkomma"}, {'M', "Memo"}, {'X', "unbekannt"}, {'c', "unbekannt"}};
  for (const auto& [typ, name] : namen) EXPECT_STREQ(dbf_typ_name(static_cast<uint8_t>(typ)), name) << typ;
}

TEST(DbfFeld, DescriptorNameTypeLengthDecimals) {
  // The filler 0xEE makes a read from a wrong offset visible. A name of 11 bytes has no closing
  // zero in the descriptor, so the name in dbf_feld needs room for 12. Length 200 would turn
  // negative if it were read as a signed byte.
  Bytes d(32, 0xEE);
  std::memcpy(d.data(), "ABCDEFGHIJK", 11);  // all 11 name bytes used
  d[11] = 'N';
  d[16] = 200;
  d[17] = 3;
  dbf_feld f{};
  dbf_feld_lesen(d.data(), &f);
  EXPECT_STREQ(f.name, "ABCDEFGHIJK");
  EXPECT_EQ(f.typ, 'N');
  EXPECT_EQ(f.lgth, 200);
  EXPECT_EQ(f.dez, 3);
}

// ---- Loading a file ------------------------------------------------------------------

class DbfLaden : public ImpTest {};

TEST_F(DbfLaden, AcceptedFileShowsItsFieldList) {
  // The file is asked for as "kunden": loading has to add the extension, convert to capitals and
  // put the drive in front.
  spit(dir() / "KUNDEN.DBF", dbf_bytes(kZwei, {}));
  ASSERT_EQ(load_dbf("kunden"), 1) << Meldungen::all();
  EXPECT_EQ(dbf_flag, 1);
  EXPECT_STREQ(dbf_name, "C:\\KUNDEN.DBF");
  EXPECT_EQ(dbf_anz_felder, 2);
  EXPECT_STREQ(dbf_felder_v[1].name, "PLZ");
  EXPECT_EQ(feld_lgth_v[0], 10);
  // The buffer holds 80 cells a row, so a cell is at row * 80 + column. The file name stands on
  // row 3 from column 15, and the second field of the list on row 8.
  const PlatTextCell* t = plat_text_buffer();
  std::string titel, zeile8;
  for (int sp = 15; sp < 30; ++sp) titel += static_cast<char>(t[3 * 80 + sp].ch);
  for (int sp = 0; sp < 41; ++sp) zeile8 += static_cast<char>(t[8 * 80 + sp].ch);
  EXPECT_EQ(titel, "KUNDEN.DBF     ");
  EXPECT_EQ(zeile8.substr(3, 2), " 2");
  EXPECT_EQ(zeile8.substr(9, 3), "PLZ");
  EXPECT_EQ(zeile8.substr(22, 9), "Numerisch");
  EXPECT_EQ(zeile8.substr(35, 1), "5");
}

TEST_F(DbfLaden, RefusedHeadersAndWhatStaysLoaded) {
  spit(dir() / "GUT.DBF", dbf_bytes(kZwei, {}));
  DbfKopf k;
  k.version = 0x30;
  spit(dir() / "FOX.DBF", dbf_bytes(kZwei, {}, k));
  spit(dir() / "KURZ.DBF", Bytes(20, 0x03));
  // A good file is loaded first so that dbf_flag is 1; otherwise the 0 after FOX would prove
  // nothing.
  ASSERT_EQ(load_dbf("GUT.DBF"), 1);
  for (const char* name : {"FOX", "KURZ"}) {
    Meldungen::clear();
    EXPECT_EQ(load_dbf(name), 0) << name;
    EXPECT_TRUE(shown("Datei keine DBASE -Datei")) << name << Meldungen::all();
    // From the opening on no dBASE file counts as loaded.
    EXPECT_EQ(dbf_flag, 0) << name;
  }
  // A file that is not there gets a message of its own, different from the one for a file that is
  // no dBASE file.
  Meldungen::clear();
  EXPECT_EQ(load_dbf("FEHLT"), 0);
  EXPECT_TRUE(shown("Datei nicht gefunden")) << Meldungen::all();
}

TEST_F(DbfLaden, HeaderPromisingMoreDescriptorsThanTheEndMarkAllows) {
  // The header length stands for 5 fields, the list ends after 2.
  DbfKopf k;
  // This gives 193 instead of 97. The bytes between the end mark and 193 are zeros and the record
  // starts at 193. The record length still comes from the two real fields, so it matches.
  k.kopf_lgth = 32 * 5 + 33;
  spit(dir() / "MEHR.DBF", dbf_bytes(kZwei, {satz(kZwei, {"Meier", "12345"})}, k));
  ASSERT_EQ(load_dbf("MEHR"), 1) << Meldungen::all();
  EXPECT_EQ(dbf_anz_felder, 2);
}

TEST_F(DbfLaden, FileEndingInsideTheDescriptors) {
  // Header length for 255 fields; the file ends inside the third descriptor.
  DbfKopf k;
  k.kopf_lgth = 8193;
  const std::vector<Feld> drei = {{"A", 'C', 1}, {"B", 'C', 2}, {"C", 'C', 3}};
  Bytes b = dbf_bytes(drei, {}, k);
  // The cut leaves 106 bytes: the header, two whole descriptors and 10 bytes of the third. The two
  // fields give 1 + 1 + 2 = 4 bytes, not 7.
  b.resize(32 + 2 * 32 + 10);
  spit(dir() / "ABGEBR.DBF", b);
  // Two descriptors remain, and they no longer fill the record of 7 bytes.
  EXPECT_EQ(load_dbf("ABGEBR"), 0);
  // The literal is split after \x81 because the b and e that follow would otherwise be taken as
  // further hex digits.
  EXPECT_TRUE(shown("Datensatzl\x84nge stimmt nicht mit den Feldern \x81" "berein")) << Meldungen::all();
  EXPECT_EQ(dbf_flag, 0);

  // Not even one descriptor: no dBASE file.
  b.resize(32 + 20);
  spit(dir() / "LEER.DBF", b);
  EXPECT_EQ(load_dbf("LEER"), 0);
  EXPECT_TRUE(shown("Datei keine DBASE -Datei")) << Meldungen::all();
  EXPECT_EQ(dbf_flag, 0);
}

TEST_F(DbfLaden, RecordLengthMustMatchTheDescriptors) {
  // 1 + 10 + 5 = 16 bytes a record; the header says otherwise.
  for (int lgth : {15, 17, 2}) {
    DbfKopf k;
    // All three values lie within 2 to 4000 and pass the header check, so the refusal has to come
    // from the comparison with the descriptors.
    k.satz_lgth = lgth;
    spit(dir() / "FALSCH.DBF", dbf_bytes(kZwei, {satz(kZwei, {"Meier", "12345"})}, k));
    Meldungen::clear();
    EXPECT_EQ(load_dbf("FALSCH"), 0) << lgth;
    EXPECT_TRUE(shown("Datensatzl\x84nge stimmt nicht mit den Feldern \x81" "berein")) << lgth << Meldungen::all();
    EXPECT_EQ(dbf_flag, 0) << lgth;
  }
}

TEST_F(DbfLaden, The255FieldsOfTheLongestHeader) {
  std::vector<Feld> felder;
  // The header length becomes 32 * 255 + 33 = 8193, the highest value the header check accepts;
  // the record takes 256 bytes.
  for (int i = 0; i < 255; ++i) felder.push_back({"F" + std::to_string(i + 1), 'C', 1});
  spit(dir() / "BREIT.DBF", dbf_bytes(felder, {}));
  ASSERT_EQ(load_dbf("BREIT"), 1) << Meldungen::all();
  EXPECT_EQ(dbf_anz_felder, 255);
  EXPECT_STREQ(dbf_felder_v[254].name, "F255");
}

TEST_F(DbfLaden, TheSampleFileOfTheWorkDirectory) {
  fs::copy_file(fs::path(KORVANT_SAMPLE_DIR) / "KUNDEN.DBF", dir() / "KUNDEN.DBF");
  ASSERT_EQ(load_dbf("KUNDEN.DBF"), 1) << Meldungen::all();
  EXPECT_EQ(dbf_kopf_v.version, 0x03);
  EXPECT_EQ(dbf_kopf_v.anz_saetze, 13);
  ASSERT_EQ(dbf_anz_felder, 11);
  // The sum starts at 1 for the status byte in front of the fields of each record.
  int summe = 1;
  for (int i = 0; i < dbf_anz_felder; ++i) summe += dbf_felder_v[i].lgth;
  EXPECT_EQ(summe, dbf_kopf_v.satz_lgth);
  EXPECT_EQ(dbf_kopf_v.kopf_lgth, 32 * 11 + 33);
  // Header, 13 records and one end-of-file byte must make up the whole file, so a truncated or
  // padded sample shows here.
  EXPECT_EQ(fs::file_size(dir() / "KUNDEN.DBF"),
            static_cast<uintmax_t>(dbf_kopf_v.kopf_lgth + 13 * dbf_kopf_v.satz_lgth + 1));
}

}  // namespace
