// QUB_IMP started headless with key scripts: the main screen, the chooser, the
// structure display, the mapping screen with its type rule, and a whole import of
// the sample customer file into an address file on drive D:.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "../import/imp_files.h"
#include "e2e_util.h"

namespace {

namespace fs = std::filesystem;
using namespace imp_test;

// A fixture directory mapped as drive D: for the runs of one test.
class LaufwerkD {
 public:
  // Starts from an empty directory, so files from an earlier run with the same name cannot leak
  // in. KORVANT_DRIVES has to be set before imp() launches the program, because a child process
  // takes its environment at start; construct this object first in a test.
  explicit LaufwerkD(const std::string& name) : dir_(fs::path(KORVANT_TEST_TMP) / "e2e_imp" / name) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("KORVANT_DRIVES", ("D=" + dir_.string()).c_str(), 1);
  }
  // Clears the mapping so that later tests in the same process do not start with this drive D:.
  // The directory itself stays on disk until the next LaufwerkD of the same name.
  ~LaufwerkD() { unsetenv("KORVANT_DRIVES"); }
  // A copy would unset KORVANT_DRIVES at the end of its own life while the first object still
  // relies on it.
  LaufwerkD(const LaufwerkD&) = delete;
  LaufwerkD& operator=(const LaufwerkD&) = delete;
  const fs::path& dir() const { return dir_; }

  // An address file set base.ADR / .ID1-.ID4 with n records.
  void adr(const std::string& base, int n) const {
    const auto recs = adr_records(n);
    // The record count in the header must match the records appended after it. With n = 1 the file
    // is the 803 header bytes plus one record of 412.
    Bytes b = adr_header(200, n);
    for (const Record& r : recs) b.insert(b.end(), r.begin(), r.end());
    spit(dir_ / (base + ".ADR"), b);
    for (int k = 0; k < 4; ++k) {
      Bytes keys;
      for (const Record& r : recs) {
        // Keys are written in record order, not sorted, so the entry at position i of each index
        // file belongs to record i of the .ADR file.
        const Bytes e = key_of(r, k);
        keys.insert(keys.end(), e.begin(), e.end());
      }
      spit(dir_ / (base + kKeyExt[k]), keys);
    }
  }

 private:
  fs::path dir_;
};

e2e::Run imp(const std::string& name, const std::string& keys) {
  return e2e::run(name, keys, "", "qub_imp", {std::filesystem::path(KORVANT_SAMPLE_DIR) / "KUNDEN.DBF"});
}

std::string row(const e2e::Run& r, const std::string& shot, int zl) { return e2e::shot_row(r, shot, zl); }

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// A name typed into the chooser's name input and Enter (backslashes escaped inside
// the quotes of the key script).
std::string tippe(const std::string& text) {
  // For D:\ZIEL the script line is "D:\\ZIEL" within its quotes, followed by a line with Enter.
  std::string s = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') s += '\\';
    s += c;
  }
  return s + "\"\nEnter\n";
}

TEST(QubImp, MainScreenAndEnd) {
  auto r = imp("imp_main", "shot m\nE\n");
  ASSERT_EQ(r.status, 0) << e2e::read_file(r.dir / "out.log");
  const auto lines = e2e::shot_lines(r, "m");
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_TRUE(contains(lines[0], "Importiere DBF -Daten in eine Adressen -Datei")) << lines[0];
  EXPECT_TRUE(contains(lines[0], "KORVANT (V 2.1)")) << lines[0];
  EXPECT_EQ(e2e::cells(lines[22], 0, 43), "   <A>dressendatei laden   Daten <Z>uordnen");
  EXPECT_EQ(e2e::cells(lines[23], 0, 41), "   <D>BF -Datei laden   Daten -<S>truktur");
  EXPECT_EQ(e2e::cells(lines[23], 68, 6), "<E>nde");
  EXPECT_EQ(e2e::cells(lines[3], 3, 11), "DBF -Datei:");
  EXPECT_EQ(e2e::cells(lines[3], 47, 6), "Datei:");
  EXPECT_EQ(e2e::cells(lines[2], 1, 1), "┌");
  EXPECT_EQ(e2e::cells(lines[19], 76, 1), "┘");
  EXPECT_EQ(e2e::cells(lines[5], 65, 5), "Länge");

  // Lower case ends the program too, and x, Enter and F3 on the main screen neither end it nor
  // keep the following e from doing so.
  for (const char* keys : {"e\n", "x\nEnter\nF3\ne\n"}) {
    auto r2 = imp("imp_end", keys);
    EXPECT_EQ(r2.status, 0) << keys;
  }
}

TEST(QubImp, RefusalsWithoutLoadedFiles) {
  LaufwerkD d("refusals");
  d.adr("ZIEL", 2);
  // The order of the Z steps matters: with nothing loaded the address file is the one reported
  // missing, and only once ZIEL is loaded does z get as far as the missing DBF file. The name is
  // typed without its extension and ZIEL.ADR is found.
  auto r = imp("imp_refusals", "S\nshot s\nZ\nshot z\nA\n" + tippe("D:\\ZIEL") + "z\nshot zd\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::cells(row(r, "s", 24), 1, 27), "Keine Datenbank im Speicher");
  EXPECT_EQ(e2e::cells(row(r, "z", 24), 1, 37), "Keine Adressen -Datenbank im Speicher");
  EXPECT_EQ(e2e::cells(row(r, "zd", 24), 1, 32), "Keine DBF -Datenbank im Speicher");
  EXPECT_EQ(e2e::cells(row(r, "zd", 3), 54, 8), "ZIEL.ADR");
  // No key follows the shot zd, so the message has to leave row 24 by itself before the closing
  // shot "end".
  EXPECT_EQ(row(r, "end", 24).find("Keine"), std::string::npos);
}

TEST(QubImp, ChooserLoadsTheSampleFileFromTheGrid) {
  // Tab moves from the name input to the path and then to the grid, where Enter takes the first
  // file. The second D is left with Esc, the third confirms a name input that is still empty.
  auto r = imp("imp_chooser", "shot vor\nD\nshot c\nTab\nTab\nEnter\nshot d\nD\nEsc\nshot esc\nd\nEnter\nshot leer\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::cells(row(r, "c", 3), 6, 11), "PFAD/DATEI:");
  EXPECT_EQ(e2e::cells(row(r, "c", 5), 6, 9), "PFAD: C:\\");
  EXPECT_EQ(e2e::cells(row(r, "c", 7), 6, 10), "KUNDEN.DBF");
  EXPECT_TRUE(contains(row(r, "c", 13), "<Tab>: Auswahlpunkt weiter  <Tab_back>: Auswahlpunkt zurück"));
  EXPECT_TRUE(contains(row(r, "c", 14), "<Pg_Down>: Abschnitt weiter  (bei Dateien)"));
  EXPECT_TRUE(contains(row(r, "c", 15), "<CR>: Beenden/Datei ausgewählt     <Esc>: Abbrechen"));

  // The sample file's 11 fields in the left list.
  EXPECT_EQ(e2e::cells(row(r, "d", 3), 15, 10), "KUNDEN.DBF");
  EXPECT_EQ(e2e::cells(row(r, "d", 7), 3, 30), " 1    KUNDNR       Numerisch  ");
  EXPECT_EQ(e2e::cells(row(r, "d", 8), 9, 5), "FIRMA");
  EXPECT_EQ(e2e::cells(row(r, "d", 8), 35, 2), "30");
  // Field n stands on row 6 + n, so field 11 fills row 17, the last row of the list.
  EXPECT_EQ(e2e::cells(row(r, "d", 17), 3, 2), "11");
  EXPECT_EQ(e2e::cells(row(r, "d", 17), 22, 5), "Datum");

  // Esc in the chooser: the screen as it was.
  EXPECT_EQ(e2e::read_file(r.shots() / "d.txt"), e2e::read_file(r.shots() / "esc.txt"));
  // Enter on an empty name.
  EXPECT_EQ(e2e::cells(row(r, "leer", 24), 1, 14), "Kein Dateiname");
}

TEST(QubImp, ChooserGridColumnsAndPages) {
  // The numbers have two digits so that order by name equals order by number, and 25 files are
  // five more than one page of the grid holds.
  LaufwerkD d("grid");
  for (int i = 1; i <= 25; ++i) {
    char n[16];
    std::snprintf(n, sizeof n, "A%02d", i);
    d.adr(n, i);
  }
  // Path D:, the grid: down over the bottom of the first column and back up.
  const std::string pfad = "A\nTab\nBS\nBS\nBS\n\"D:\"\nEnter\nshot g1\n";
  // The three BS in pfad delete "C:\" before D: is typed. Five times Down from A01 leads past A05,
  // the bottom of column one, to A06 at the top of column two; Up returns to A05, which Enter
  // loads.
  auto r = imp("imp_grid", pfad + "Down\nDown\nDown\nDown\nDown\nshot g1b\nUp\nEnter\nshot g2\n" +
                               "A\nTab\nEnter\nPgDn\nshot g3\nDown\nEnter\nshot g4\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  // 4 columns of 5 names, down the columns.
  EXPECT_EQ(e2e::cells(row(r, "g1", 7), 6, 5), "A01.A");
  // Name number i (from 0) stands on row 7 + i % 5 at column 6 + 16 * (i / 5). A20 has i = 19,
  // hence row 11 and column 54.
  EXPECT_EQ(e2e::cells(row(r, "g1", 11), 6, 5), "A05.A");
  EXPECT_EQ(e2e::cells(row(r, "g1", 7), 22, 5), "A06.A");
  EXPECT_EQ(e2e::cells(row(r, "g1", 11), 54, 5), "A20.A");
  EXPECT_EQ(e2e::cells(row(r, "g1b", 7), 22, 5), "A06.A");
  EXPECT_EQ(e2e::cells(row(r, "g2", 3), 54, 7), "A05.ADR");
  // The path stays for the next choice; PgDn shows names 21-25.
  EXPECT_EQ(e2e::cells(row(r, "g3", 5), 12, 3), "D: ");
  EXPECT_EQ(e2e::cells(row(r, "g3", 7), 6, 7), "A21.ADR");
  EXPECT_EQ(e2e::cells(row(r, "g3", 11), 6, 7), "A25.ADR");
  // Page two fills only the first column; the place where A06 stood must be blanked, or a name
  // from page one would remain visible.
  EXPECT_EQ(e2e::cells(row(r, "g3", 7), 22, 7), "       ");
  EXPECT_EQ(e2e::cells(row(r, "g4", 3), 54, 7), "A22.ADR");
}

TEST(QubImp, StructureOf20FieldsInScreensOf9And9And2) {
  LaufwerkD d("struktur");
  std::vector<Feld> felder;
  // Type, length and decimals all follow from the field number, so a row that shows the wrong
  // field is noticed. Field 10, for example, is numeric with length 10 and 1 decimal. The file has
  // no records, which the structure display does not need.
  for (int i = 1; i <= 20; ++i) felder.push_back({"FELD" + std::to_string(i), i % 2 ? 'C' : 'N', i, i % 3});
  spit(d.dir() / "BREIT.DBF", dbf_bytes(felder, {}));
  auto r = imp("imp_struktur", "D\n" + tippe("D:\\BREIT") + "S\nshot s1\nx\nshot s2\nx\nshot s3\nx\nshot s4\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_TRUE(contains(row(r, "s1", 6), "Informationen über die Datensatzstruktur"));
  EXPECT_EQ(e2e::cells(row(r, "s1", 8), 7, 53), "Feldname    Feldtyp         Feldlänge  Dezimalstellen");
  // First field number, number of fields and whether the key prompt is expected, for each screen.
  // The last screen shows no prompt, yet the script still sends a key to close it.
  const struct {
    const char* shot;
    int erstes, anz;
    bool taste;
  } screens[] = {{"s1", 1, 9, true}, {"s2", 10, 9, true}, {"s3", 19, 2, false}};
  for (const auto& s : screens) {
    for (int i = 0; i < 9; ++i) {
      const std::string z = row(r, s.shot, 10 + i);
      if (i < s.anz) {
        const int nr = s.erstes + i;
        // The name is padded to 12 cells: FELD9 takes 7 blanks, FELD10 takes 6. Comparing the
        // blanks as well catches remains of a longer name from the screen before.
        EXPECT_EQ(e2e::cells(z, 7, 12), "FELD" + std::to_string(nr) + std::string(nr < 10 ? 7 : 6, ' ')) << s.shot;
        EXPECT_EQ(e2e::cells(z, 19, 9), nr % 2 ? "Zeichen  " : "Numerisch") << s.shot;
        EXPECT_EQ(e2e::cells(z, 35, 3), std::to_string(nr) + (nr < 10 ? "  " : " ")) << s.shot;
        EXPECT_EQ(e2e::cells(z, 46, 1), std::to_string(nr % 3)) << s.shot;
      } else {
        // On the third screen only rows 10 and 11 are in use; rows 12 to 18 must have lost the
        // fields of the second screen.
        EXPECT_EQ(e2e::cells(z, 7, 20), std::string(20, ' ')) << s.shot << " row " << 10 + i;
      }
    }
    // Comparing the result with s.taste checks both ways: the prompt must be there on the first
    // two screens and absent on the last.
    EXPECT_EQ(e2e::cells(row(r, s.shot, 24), 1, 15) == "<Taste drücken>", s.taste) << s.shot;
  }
  // The window closed: the main screen with the field list again.
  EXPECT_EQ(e2e::cells(row(r, "s4", 7), 9, 5), "FELD1");
  EXPECT_FALSE(contains(row(r, "s4", 6), "Informationen"));
}

TEST(QubImp, MappingTypeRuleAndCursors) {
  LaufwerkD d("mapping");
  d.adr("ZIEL", 1);
  const std::vector<Feld> felder = {{"TEXT", 'C', 10}, {"DATUM", 'D', 8}, {"JANEIN", 'L', 1},
                                    {"BETRAG", 'F', 12}, {"NOTIZ", 'M', 10}, {"X", 'X', 2}};
  spit(d.dir() / "TYPEN.DBF", dbf_bytes(felder, {}));
  const std::string laden = "A\n" + tippe("D:\\ZIEL") + "D\n" + tippe("D:\\TYPEN") + "Z\nshot z0\n";
  // PgDn moves the cursor in the dBASE list, Up and Down the one in the target list. An accepted
  // Enter also moves the target cursor one row down, a refused one leaves it. After TEXT has gone
  // to rows 7 and 8, the four refused fields therefore all meet NAME on row 9, and X is the first
  // to land there.
  auto r = imp("imp_mapping", laden +
                                  "Enter\nEnter\nshot zwei\n"  // TEXT to FIRMA and ZUSATZ
                                  "PgDn\nEnter\nshot d\n"      // DATUM
                                  "PgDn\nEnter\nshot l\n"      // JANEIN
                                  "PgDn\nEnter\nshot f\n"      // BETRAG
                                  "PgDn\nEnter\nshot m\n"      // NOTIZ
                                  "PgDn\nEnter\nshot x\n"      // an unknown type goes anywhere
                                  "Up\nDel\nshot del\n"
                                  "Esc\nshot aus\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_TRUE(contains(row(r, "z0", 20), "<PG_UP> / <PG_DOWN>                    <UP> /<DOWN> /<DEL>"));
  EXPECT_TRUE(contains(row(r, "z0", 21), "<CR>: Auswahl des Feldes               <F3>: Daten übertragen"));
  // Column 1 holds the cursor of the dBASE list, column 45 that of the target list. Both are drawn
  // over the frame line, so a cursor that has left a row must give back the "│".
  EXPECT_EQ(e2e::cells(row(r, "z0", 7), 1, 1), ">");
  EXPECT_EQ(e2e::cells(row(r, "z0", 7), 45, 1), ">");
  // One dBASE field to two targets; the cursor moved on to NAME.
  EXPECT_EQ(e2e::cells(row(r, "zwei", 7), 73, 3), "1  ");
  EXPECT_EQ(e2e::cells(row(r, "zwei", 8), 73, 3), "1  ");
  EXPECT_EQ(e2e::cells(row(r, "zwei", 9), 45, 1), ">");
  EXPECT_EQ(e2e::cells(row(r, "zwei", 7), 45, 1), "│");
  EXPECT_EQ(e2e::cells(row(r, "d", 24), 1, 30), "Nur Datumfeld zuordnen möglich");
  EXPECT_EQ(e2e::cells(row(r, "d", 8), 1, 1), ">");
  EXPECT_EQ(e2e::cells(row(r, "l", 24), 1, 35), "Nur logisches Feld zuordnen möglich");
  EXPECT_EQ(e2e::cells(row(r, "f", 24), 1, 32), "Datenfeld zuordnen nicht möglich");
  EXPECT_EQ(e2e::cells(row(r, "m", 24), 1, 32), "Datenfeld zuordnen nicht möglich");
  // Refused: NAME is still free; the unknown type is taken.
  EXPECT_EQ(e2e::cells(row(r, "m", 9), 73, 3), "   ");
  EXPECT_EQ(e2e::cells(row(r, "x", 9), 73, 3), "6  ");
  EXPECT_EQ(e2e::cells(row(r, "x", 10), 45, 1), ">");
  // Up to NAME, Del clears it.
  EXPECT_EQ(e2e::cells(row(r, "del", 9), 73, 3), "   ");
  EXPECT_EQ(e2e::cells(row(r, "del", 9), 45, 1), ">");
  // Esc: cursors and help window gone, the menu rows back; nothing written.
  EXPECT_EQ(e2e::cells(row(r, "aus", 9), 45, 1), "│");
  EXPECT_EQ(e2e::cells(row(r, "aus", 8), 1, 1), "│");
  EXPECT_EQ(e2e::cells(row(r, "aus", 22), 0, 25), "   <A>dressendatei laden ");
  // The record count is a 16-bit value at offset 799 of the header. Count and size are both
  // unchanged, so leaving with Esc imported nothing even though fields had been assigned.
  EXPECT_EQ(get16(slurp(d.dir() / "ZIEL.ADR"), 799), 1);
  EXPECT_EQ(slurp(d.dir() / "ZIEL.ADR").size(), 803u + 412u);
}

TEST(QubImp, MappingListsScroll) {
  LaufwerkD d("scroll");
  d.adr("ZIEL", 0);
  std::vector<Feld> felder;
  for (int i = 1; i <= 14; ++i) felder.push_back({"F" + std::to_string(i), 'C', 5});
  spit(d.dir() / "VIELE.DBF", dbf_bytes(felder, {}));
  std::string keys = "A\n" + tippe("D:\\ZIEL") + "D\n" + tippe("D:\\VIELE") + "Z\n";
  // Twelve steps lead from item 1 to item 13 in both lists. Eleven rows are visible, 7 to 17, so
  // each list has to move by two and item 3 comes to the top: NAME and F3.
  for (int i = 0; i < 12; ++i) keys += "Down\nPgDn\n";
  // Enter assigns F13 to BERUF and moves on by one; the eight Downs are more than the list has
  // left, so the cursor has to stop at its end.
  keys += "shot unten\nEnter\nDown\nDown\nDown\nDown\nDown\nDown\nDown\nDown\nshot bem\n";
  for (int i = 0; i < 18; ++i) keys += "Up\n";
  keys += "shot oben\n";
  for (int i = 0; i < 12; ++i) keys += "Down\n";
  keys += "shot wieder\n";
  auto r = imp("imp_scroll", keys);
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  // Target 13 (BERUF) and field 13 on the last row, the lists moved by two.
  EXPECT_EQ(e2e::cells(row(r, "unten", 7), 47, 4), "NAME");
  EXPECT_EQ(e2e::cells(row(r, "unten", 17), 47, 5), "BERUF");
  EXPECT_EQ(e2e::cells(row(r, "unten", 17), 45, 1), ">");
  EXPECT_EQ(e2e::cells(row(r, "unten", 7), 9, 2), "F3");
  EXPECT_EQ(e2e::cells(row(r, "unten", 17), 9, 3), "F13");
  EXPECT_EQ(e2e::cells(row(r, "unten", 17), 1, 1), ">");
  // The cursor stops on BEMERKUNG.
  EXPECT_EQ(e2e::cells(row(r, "bem", 17), 47, 9), "BEMERKUNG");
  EXPECT_EQ(e2e::cells(row(r, "bem", 17), 45, 1), ">");
  // Back to the top, then down again: the entering row comes with its number.
  EXPECT_EQ(e2e::cells(row(r, "oben", 7), 47, 5), "FIRMA");
  EXPECT_EQ(e2e::cells(row(r, "oben", 7), 45, 1), ">");
  EXPECT_EQ(e2e::cells(row(r, "oben", 17), 47, 7), "TELEFAX");
  EXPECT_EQ(e2e::cells(row(r, "wieder", 17), 47, 5), "BERUF");
  // The assignment made before scrolling must be drawn again when BERUF enters at the bottom, not
  // just its name.
  EXPECT_EQ(e2e::cells(row(r, "wieder", 17), 73, 3), "13 ");
  EXPECT_EQ(e2e::cells(row(r, "wieder", 17), 45, 1), ">");
}

TEST(QubImp, ImportOfTheSampleCustomers) {
  LaufwerkD d("import");
  // Ten records exist beforehand, so the imported ones begin at index 10 and an import that
  // overwrites instead of appending would show.
  d.adr("ZIEL", 10);
  // Sample fields: 1 KUNDNR, 2 FIRMA, 3 ANREDE, 4 NAME, 5 VORNAME, 6 STRASSE, 7 PLZ,
  // 8 ORT, 9 TELEFON, 10 UMSATZ, 11 SEIT.
  std::string keys = "A\n" + tippe("D:\\ZIEL.ADR") + "D\n" + tippe("kunden") + "Z\n";
  keys += "PgDn\nEnter\n";                         // FIRMA <- FIRMA
  keys += "Down\nPgDn\nPgDn\nEnter\n";             // NAME <- NAME
  keys += "PgDn\nEnter\nPgDn\nEnter\nPgDn\nEnter\nPgDn\nEnter\n";  // VORNAME STRASSE PLZ WOHNORT
  // The dBASE cursor goes back from field 8 to field 3, while the target cursor already stands on
  // ANREDE after WOHNORT. The following Down skips BRIEFANREDE, and six PgDn lead from field 3 to
  // field 9.
  keys += "PgUp\nPgUp\nPgUp\nPgUp\nPgUp\nEnter\n";  // ANREDE <- ANREDE
  keys += "Down\n";
  for (int i = 0; i < 6; ++i) keys += "PgDn\n";
  keys += "Enter\nDown\n";                          // TELEFON-NR. <- TELEFON
  // From field 9 back to field 1, with the target cursor on KUNDEN-NR. after the Down over
  // TELEFAX.
  for (int i = 0; i < 8; ++i) keys += "PgUp\n";
  keys += "Enter\nshot map\nF3\nshot ok\n";  // KUNDEN-NR. <- KUNDNR
  auto r = imp("imp_import", keys);
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  // The target list moved by two rows: NAME first, KUNDEN-NR. next to last.
  EXPECT_EQ(e2e::cells(row(r, "map", 7), 47, 4), "NAME");
  EXPECT_EQ(e2e::cells(row(r, "map", 7), 73, 3), "4  ");
  EXPECT_EQ(e2e::cells(row(r, "map", 16), 73, 3), "1  ");
  EXPECT_EQ(e2e::cells(row(r, "map", 17), 45, 1), ">");
  // The literal is split because the b of "bernommen" is a hex digit and would otherwise be read
  // as part of the escape \xBC.
  EXPECT_EQ(e2e::cells(row(r, "ok", 24), 1, 24), "12 Datens\xC3\xA4tze \xC3\xBC" "bernommen");
  EXPECT_FALSE(contains(row(r, "end", 24), "bernommen"));

  const Bytes a = slurp(d.dir() / "ZIEL.ADR");
  EXPECT_EQ(get16(a, 799), 22);  // 12 valid customers, one deleted
  const auto recs = records_of(a);
  ASSERT_EQ(recs.size(), 22u);
  const Record& becker = recs[10];
  EXPECT_EQ(feld(becker, FIRMA), padded("Autohaus Becker GmbH", FIRMA));
  EXPECT_EQ(feld(becker, NAME), padded("Becker", NAME));
  EXPECT_EQ(feld(becker, VORNAME), padded("Thomas", VORNAME));
  // The address file holds codepage 437: 0xE1 is ß and 0x94 in Köln is ö. The split literal keeps
  // the e out of the escape.
  EXPECT_EQ(feld(becker, 4), padded("Industriestra\xE1" "e 12", 4));
  EXPECT_EQ(feld(becker, PLZ), padded("50667", PLZ));
  EXPECT_EQ(feld(becker, WOHNORT), padded("K\x94ln", WOHNORT));
  EXPECT_EQ(feld(becker, 7), padded("Herr", 7));
  EXPECT_EQ(feld(becker, 9), padded("0221 4711 08", 9));
  EXPECT_EQ(feld(becker, 11), padded("10001", 11));
  // Targets without an assignment must be filled with blanks over their full width.
  for (int f : {ZUSATZ, BRIEFANREDE, GRUPPE, STICHWORT, KONTO, BLZ, BEMERK}) EXPECT_EQ(feld(becker, f), padded("", f));
  // The deleted Krüger record is left out: 10007 follows 10005.
  EXPECT_EQ(feld(recs[14], 11), padded("10005", 11));
  EXPECT_EQ(feld(recs[15], 11), padded("10007", 11));
  EXPECT_EQ(feld(recs[21], FIRMA), padded("Blumen Koch", FIRMA));
  // The index file has to grow with the records: 22 keys of 10 bytes each.
  EXPECT_EQ(slurp(d.dir() / "ZIEL.ID2").size(), 220u);
}

TEST(QubImp, GdalFileInUtf8WithItsUmlauts) {
  LaufwerkD d("gdal");
  d.adr("ZIEL", 3);
  // The é and the ü exist in codepage 437, the ő (C5 91) does not, so exactly one field needs a
  // replacement.
  spit(d.dir() / "in.csv", [] {
    const std::string s = "FIRMA,NAME,ORT\n\"Caf\xC3\xA9 Erd\xC5\x91s\",M\xC3\xBCller,K\xC3\xB6ln\n";
    return Bytes(s.begin(), s.end());
  }());
  // Needs ogr2ogr on the PATH. Its output goes to ogr.log, which the assertion prints if the
  // conversion fails.
  const std::string c = "cd '" + d.dir().string() + "' && ogr2ogr -f 'ESRI Shapefile' GDAL.dbf in.csv " +
                        "-lco ENCODING=UTF-8 >ogr.log 2>&1";
  ASSERT_EQ(std::system(c.c_str()), 0) << e2e::read_file(d.dir() / "ogr.log");
  std::string keys = "A\n" + tippe("D:\\ZIEL.ADR") + "D\n" + tippe("D:\\GDAL") + "Z\n";
  keys += "Enter\n";                          // FIRMA <- FIRMA
  keys += "Down\nPgDn\nEnter\n";              // NAME <- NAME
  keys += "Down\nDown\nDown\nPgDn\nEnter\n";  // WOHNORT <- ORT
  // Two messages follow each other on row 24: first the note about replaced characters, then the
  // count. The wait lets the second take the place of the first.
  keys += "F3\nshot ersetzt\nwait 2.5\nshot ok\n";
  auto r = imp("imp_gdal", keys);
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::cells(row(r, "ersetzt", 24), 1, 61), "In 1 Feld Zeichen ersetzt, die es in Codepage 437 nicht gibt");
  EXPECT_EQ(e2e::cells(row(r, "ok", 24), 1, 22), "1 Datensatz \xC3\xBC" "bernommen");
  const auto recs = records_of(slurp(d.dir() / "ZIEL.ADR"));
  ASSERT_EQ(recs.size(), 4u);
  // Index 3 is the first record after the three existing ones. The ő arrives as ö (0x94), é as
  // 0x82.
  EXPECT_EQ(feld(recs[3], FIRMA), padded("Caf\x82 Erd\x94s", FIRMA));
  EXPECT_EQ(feld(recs[3], NAME), padded("M\x81ller", NAME));
  EXPECT_EQ(feld(recs[3], WOHNORT), padded("K\x94ln", WOHNORT));
}

TEST(QubImp, AddressFileVersionsAndBadHeaders) {
  LaufwerkD d("versions");
  // 119 and 120 lie on either side of the oldest version accepted. ZUVIEL.ADR has an accepted
  // version, so its refusal can only come from the record count of 10001.
  spit(d.dir() / "ALT.ADR", adr_header(119, 0));
  spit(d.dir() / "V120.ADR", adr_header(120, 0));
  spit(d.dir() / "ZUVIEL.ADR", adr_header(200, 10001));
  DbfKopf k;
  k.version = 0x04;
  spit(d.dir() / "DB4.DBF", dbf_bytes({{"A", 'C', 1}}, {}, k));
  // Each refusal must lead back to the main screen, otherwise the next A or D would not open the
  // chooser. FEHLT is deliberately never created.
  auto r = imp("imp_versions", "A\n" + tippe("D:\\ALT") + "shot alt\nA\n" + tippe("D:\\ZUVIEL") +
                                   "shot zuviel\nA\n" + tippe("D:\\V120") + "shot v120\nD\n" + tippe("D:\\DB4") +
                                   "shot db4\nA\n" + tippe("D:\\FEHLT") + "shot fehlt\n");
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_EQ(e2e::cells(row(r, "alt", 24), 1, 56), "Falsche Versionnummer -> Datei kann nicht geladen werden");
  EXPECT_EQ(e2e::cells(row(r, "zuviel", 24), 1, 17), "Ungültiges Format");
  EXPECT_EQ(e2e::cells(row(r, "v120", 3), 54, 8), "V120.ADR");
  EXPECT_EQ(e2e::cells(row(r, "db4", 24), 1, 24), "Datei keine DBASE -Datei");
  EXPECT_EQ(e2e::cells(row(r, "fehlt", 24), 1, 20), "Datei nicht gefunden");
}

}  // namespace
