// The dBASE generator mkdbf: the bytes it writes from a small source, and the
// sources it refuses.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "imp_files.h"

namespace {

using namespace imp_test;

// The result of one run: the exit code, or -1 if the program did not end normally, the bytes of
// the output file and the text from standard error.
struct Lauf {
  int status;
  Bytes datei;
  std::string fehler;
};

// Each name gets its own directory, emptied first, so that an OUT.DBF from an earlier run cannot
// pass for the result of this one.
Lauf mkdbf(const std::string& name, const std::string& quelle) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "mkdbf" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The stream is a temporary and closes at the end of the statement, so the source is on disk
  // before the command starts.
  std::ofstream(dir / "q.txt") << quelle;
  const std::string cmd = std::string(KORVANT_BIN_DIR) + "/mkdbf '" + (dir / "q.txt").string() + "' '" +
                          (dir / "OUT.DBF").string() + "' 2>'" + (dir / "err.txt").string() + "'";
  const int rc = std::system(cmd.c_str());
  std::ifstream e(dir / "err.txt");
  std::string fehler((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(dir / "OUT.DBF"), fehler};
}

TEST(Mkdbf, WritesHeaderDescriptorsAndRecords) {
  // The version is read as hexadecimal, the extra blank before the first value is dropped and the
  // UTF-8 umlaut becomes the code page 437 byte 0x81. The date equals the defaults of DbfKopf, so
  // only the version is set below.
  const Lauf l = mkdbf("ok",
                       "# a comment\n"
                       "version 83\n"
                       "datum 96 11 04\n"
                       "feld NAME C 6\n"
                       "feld BETRAG N 5 2\n"
                       "satz  Kühn | 1.50\n"
                       "geloescht Alt|7\n");
  ASSERT_EQ(l.status, 0) << l.fehler;
  const std::vector<Feld> f = {{"NAME", 'C', 6}, {"BETRAG", 'N', 5, 2}};
  DbfKopf k;
  k.version = 0x83;
  EXPECT_EQ(l.datei, dbf_bytes(f, {satz(f, {"K\x81hn", "1.50"}), satz(f, {"Alt", "7"}, true)}, k));
}

TEST(Mkdbf, RefusesBadSources) {
  // Errors tied to a source line begin with its number; a source without fields has no such line.
  // ELFZEICHEN1 has 11 characters and is refused as too long.
  const struct {
    const char* quelle;
    const char* meldung;
  } faelle[] = {
      {"feld NAME C 3\nsatz Meier\n", ":2: value \"Meier\" longer than field NAME"},
      {"feld A C 3\nfeld B C 3\nsatz x\n", ":3: too few values"},
      {"feld A C 3\nsatz x|y\n", ":2: too many values"},
      {"satz x\n", ":1: a record before any field"},
      {"feld A C 3\nsatz x\nfeld B C 1\n", ":3: a field after the first record"},
      {"feld ELFZEICHEN1 C 3\n", ":1: feld takes"},
      {"feld A C 0\n", ":1: feld takes"},
      {"datum 96 13 01\n", ":1: datum takes"},
      {"# nothing\n", "no fields"},
  };
  int i = 0;
  for (const auto& f : faelle) {
    const Lauf l = mkdbf("bad" + std::to_string(i++), f.quelle);
    EXPECT_EQ(l.status, 1) << f.quelle;
    EXPECT_NE(l.fehler.find(f.meldung), std::string::npos) << f.quelle << " -> " << l.fehler;
    // A refused source must not leave part of a dBASE file behind, even when the error comes after
    // valid lines.
    EXPECT_TRUE(l.datei.empty()) << f.quelle;
  }
}

}  // namespace
