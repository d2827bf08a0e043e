// dBASE files made by other programs: GDAL's ogr2ogr (code pages by ".cpg" file and by
// language-driver byte, years since 1900, "*" for an empty number) and shapelib's
// dbfcreate/dbfadd, imported and compared field by field; the same files cut short or
// with a header that counts more records than they hold.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>

#include "imp_fixture.h"
#include "import/imp_dbf.h"

namespace {

using namespace imp_test;

int shell(const fs::path& dir, const std::string& cmd) {
  const std::string c = "cd '" + dir.string() + "' && " + cmd + " >tool.log 2>&1";
  const int rc = std::system(c.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

class Schreiber : public ImpTest {
 protected:
  // ZIEL.ADR with two entries; QUELLE.DBF loaded; FIRMA, NAME, WOHNORT, KONTO-NR.
  // mapped to the dBASE fields 1-4.
  void importieren(const char* was) {
    write_adr("ZIEL", adr_records(2));
    ASSERT_EQ(load_adr("ZIEL"), 1) << was << Meldungen::all();
    ASSERT_EQ(load_dbf("QUELLE"), 1) << was << Meldungen::all();
    zuordnung_v[FIRMA] = 1;
    zuordnung_v[NAME] = 2;
    zuordnung_v[WOHNORT] = 3;
    zuordnung_v[KONTO] = 4;
    Meldungen::clear();
  }
  std::string tool_log() const {
    const Bytes b = slurp(dir() / "tool.log");
    return std::string(b.begin(), b.end());
  }
  std::vector<Record> neue() const {
    auto r = records_of(slurp(dir() / "ZIEL.ADR"));
    return std::vector<Record>(r.begin() + 2, r.end());
  }
};

// Two customers as UTF-8 CSV with the field types for ogr2ogr.
void gdal_quelle(const fs::path& dir, const std::string& zweite_firma, const std::string& zweiter_ort) {
  spit(dir / "in.csv", [&] {
    const std::string s = "FIRMA,NAME,ORT,KONTO\n\"M\xC3\xBCller & S\xC3\xB6hne\",M\xC3\xBCller,K\xC3\xB6ln,12345\n\"" +
                          zweite_firma + "\",Wei\xC3\x9F," + zweiter_ort + ",\n";
    return Bytes(s.begin(), s.end());
  }());
  const std::string t = "\"String(25)\",\"String(20)\",\"String(20)\",\"Integer(10)\"\n";
  spit(dir / "in.csvt", Bytes(t.begin(), t.end()));
}

TEST_F(Schreiber, GdalOgr2ogrInEveryCodePage) {
  struct Fall {
    const char* encoding;  // -lco ENCODING=
    int ldid;              // what GDAL writes at offset 29
    const char* cpg;       // the ".cpg" GDAL leaves, nullptr none
    std::string firma2, ort2;          // second record, UTF-8 as given to GDAL
    std::string firma2_437, ort2_437;  // as the address file holds them
    const char* meldung;
  };
  const std::string ersetzt1 = "[In 1 Feld Zeichen ersetzt, die es in Codepage 437 nicht gibt][2 Datens\x84tze \x81" "bernommen]";
  const Fall faelle[] = {
      {"UTF-8", 0, "UTF-8", "Caf\xC3\xA9 Erd\xC5\x91s", "Gy\xC5\x91r \xE2\x82\xAC", "Caf\x82 Erd\x94s", "Gy\x94r EUR",
       "[In 2 Feldern Zeichen ersetzt, die es in Codepage 437 nicht gibt][2 Datens\x84tze \x81" "bernommen]"},
      {"CP1252", 0, "CP1252", "Caf\xC3\xA9 \xC3\x85s", "N\xC3\xAEmes", "Caf\x82 \x8Fs", "N\x8Cmes", "[2 Datens\x84tze \x81" "bernommen]"},
      {"CP850", 0, "CP850", "Caf\xC3\xA9 \xC3\x85s", "N\xC3\xAEmes \xC3\x98", "Caf\x82 \x8Fs", "N\x8Cmes O", ersetzt1.c_str()},
      {"CP437", 0, "CP437", "Caf\xC3\xA9 \xC3\x85s", "N\xC3\xAEmes", "Caf\x82 \x8Fs", "N\x8Cmes", "[2 Datens\x84tze \x81" "bernommen]"},
      {"LDID/87", 0x57, nullptr, "Caf\xC3\xA9 \xC3\x85s", "N\xC3\xAEmes", "Caf\x82 \x8Fs", "N\x8Cmes", "[2 Datens\x84tze \x81" "bernommen]"},
      {"LDID/2", 0x02, nullptr, "Caf\xC3\xA9 \xC3\x85s", "N\xC3\xAEmes", "Caf\x82 \x8Fs", "N\x8Cmes", "[2 Datens\x84tze \x81" "bernommen]"},
      {"LDID/1", 0x01, nullptr, "Caf\xC3\xA9 \xC3\x85s", "N\xC3\xAEmes", "Caf\x82 \x8Fs", "N\x8Cmes", "[2 Datens\x84tze \x81" "bernommen]"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.encoding);
    for (const char* ext : {"QUELLE.dbf", "QUELLE.cpg"}) fs::remove(dir() / ext);
    gdal_quelle(dir(), f.firma2, f.ort2);
    ASSERT_EQ(shell(dir(), std::string("ogr2ogr -f 'ESRI Shapefile' QUELLE.dbf in.csv -lco ENCODING=") + f.encoding), 0)
        << tool_log();
    const Bytes dbf = slurp(dir() / "QUELLE.dbf");
    ASSERT_GE(dbf.size(), 32u);
    EXPECT_GE(dbf[1], 100);  // the year since 1900 as GDAL writes it
    EXPECT_EQ(dbf[29], f.ldid);
    EXPECT_EQ(fs::exists(dir() / "QUELLE.cpg"), f.cpg != nullptr);
    importieren(f.encoding);
    EXPECT_EQ(daten_uebertragen(), 1);
    EXPECT_EQ(Meldungen::all(), f.meldung);
    const auto r = neue();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(feld(r[0], FIRMA), padded("M\x81ller & S\x94hne", FIRMA));
    EXPECT_EQ(feld(r[0], NAME), padded("M\x81ller", NAME));
    EXPECT_EQ(feld(r[0], WOHNORT), padded("K\x94ln", WOHNORT));
    EXPECT_EQ(feld(r[0], KONTO), padded("12345", KONTO));
    EXPECT_EQ(feld(r[1], FIRMA), padded(f.firma2_437, FIRMA));
    EXPECT_EQ(feld(r[1], NAME), padded("Wei\xE1", NAME));
    EXPECT_EQ(feld(r[1], WOHNORT), padded(f.ort2_437, WOHNORT));
    EXPECT_EQ(feld(r[1], KONTO), padded("", KONTO));  // GDAL's "**********"
  }
}

TEST_F(Schreiber, GdalWithoutCodePageCopiesTheBytes) {
  gdal_quelle(dir(), "Caf\xC3\xA9", "Berlin");
  ASSERT_EQ(shell(dir(), "ogr2ogr -f 'ESRI Shapefile' QUELLE.dbf in.csv -lco ENCODING="), 0) << tool_log();
  importieren("no code page");
  EXPECT_EQ(daten_uebertragen(), 1);
  EXPECT_EQ(Meldungen::all(), "[2 Datens\x84tze \x81" "bernommen]");
  const auto r = neue();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(feld(r[0], NAME), padded("M\xC3\xBCller", NAME));  // raw UTF-8, as before
  EXPECT_EQ(feld(r[1], FIRMA), padded("Caf\xC3\xA9", FIRMA));
}

TEST_F(Schreiber, ShapelibDbfcreateAndDbfadd) {
  // shapelib marks its files as 1252 (language driver 0x57) and stores the bytes it is
  // given: 1252 bytes here, UTF-8 bytes with a ".cpg" beside them as GIS programs add.
  struct Fall {
    const char* was;
    std::string name, ort;
    const char* cpg;
  };
  const Fall faelle[] = {
      {"1252 bytes", "M\xFCller", "K\xF6ln", nullptr},
      {"UTF-8 bytes and .cpg", "M\xC3\xBCller", "K\xC3\xB6ln", "UTF-8"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    for (const char* ext : {"QUELLE.dbf", "QUELLE.cpg"}) fs::remove(dir() / ext);
    ASSERT_EQ(shell(dir(), "dbfcreate QUELLE.dbf -s FIRMA 30 -s NAME 20 -s ORT 20 -n KONTO 10 0 && "
                           "dbfadd QUELLE.dbf 'Gro\xC3\x9Fhandel' '" + f.name + "' '" + f.ort + "' 12345 && "
                           "dbfadd QUELLE.dbf '' Meier '' ''"),
              0)
        << tool_log();
    if (f.cpg != nullptr) spit(dir() / "QUELLE.cpg", Bytes(f.cpg, f.cpg + std::strlen(f.cpg)));
    const Bytes dbf = slurp(dir() / "QUELLE.dbf");
    ASSERT_GE(dbf.size(), 32u);
    EXPECT_EQ(dbf[29], 0x57);
    importieren(f.was);
    EXPECT_EQ(daten_uebertragen(), 1);
    const auto r = neue();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(feld(r[0], NAME), padded("M\x81ller", NAME));
    EXPECT_EQ(feld(r[0], WOHNORT), padded("K\x94ln", WOHNORT));
    EXPECT_EQ(feld(r[0], KONTO), padded("12345", KONTO));
    EXPECT_EQ(feld(r[1], NAME), padded("Meier", NAME));
    EXPECT_EQ(feld(r[1], WOHNORT), padded("", WOHNORT));
    EXPECT_EQ(feld(r[1], KONTO), padded("", KONTO));  // shapelib's NULL number: stars
  }
}

TEST_F(Schreiber, GdalFileCutShortOrCountingMore) {
  gdal_quelle(dir(), "Zwei", "Kiel");
  ASSERT_EQ(shell(dir(), "ogr2ogr -f 'ESRI Shapefile' GANZ.dbf in.csv -lco ENCODING=UTF-8"), 0) << tool_log();
  const Bytes ganz = slurp(dir() / "GANZ.dbf");
  struct Fall {
    const char* was;
    Bytes dbf;
    const char* meldung;
    size_t neu;
  };
  Bytes kurz = ganz;
  kurz.resize(kurz.size() - 10);  // inside the last record
  Bytes mehr = ganz;
  mehr[4] = 5;  // the header counts five records
  const Fall faelle[] = {
      {"cut inside the last record", kurz, "[1 von 2 Datens\x84tzen \x81" "bernommen - Datei unvollst\x84ndig]", 1},
      {"header counts more", mehr, "[2 von 5 Datens\x84tzen \x81" "bernommen - Datei unvollst\x84ndig]", 2},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    spit(dir() / "QUELLE.dbf", f.dbf);
    importieren(f.was);
    EXPECT_EQ(daten_uebertragen(), 0);
    EXPECT_EQ(Meldungen::all(), f.meldung);
    const Bytes a = slurp(dir() / "ZIEL.ADR");
    EXPECT_EQ(get16(a, 799), static_cast<int>(2 + f.neu));
    EXPECT_EQ(records_of(a).size(), 2 + f.neu);
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(slurp(dir() / (std::string("ZIEL") + kKeyExt[k])).size(), (2 + f.neu) * static_cast<size_t>(kKeySize[k]));
  }
}

}  // namespace
