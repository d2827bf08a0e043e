// DOS services on the host: path translation and lookup without case, the handle
// table, directory search in directory order, renaming without replacing, the DOS
// error numbers and the free-space cap.
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two mapped drives in a scratch directory: C: = <tmp>/c, D: = <tmp>/d.
class Dos : public ::testing::Test {
 protected:
  // Each test gets its own directory, named after suite and test, so files from one test cannot
  // turn up in another's searches. KORVANT_DRIVES must be set before plat_dos_init, which takes
  // the drive mapping from it; DosDefault at the end shows the mapping that init makes without the
  // variable.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(KORVANT_TEST_TMP) / "dos" / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "c");
    fs::create_directories(dir_ / "d");
    c_ = (dir_ / "c").string();
    std::string drives = "C=" + c_ + ";D=" + (dir_ / "d").string();
    setenv("KORVANT_DRIVES", drives.c_str(), 1);
    plat_dos_init();
  }
  // Clears the variable but leaves the mapping that is already in force. A test that wants the
  // default mapping has to call plat_dos_init again itself.
  void TearDown() override { unsetenv("KORVANT_DRIVES"); }

  // Writes a host file below C:'s directory.
  void put(const std::string& rel, const std::string& content = "x") const {
    fs::path p = fs::path(c_) / rel;
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is closed and its content written out by the end of
    // this statement, before a DOS call looks at it.
    std::ofstream(p, std::ios::binary) << content;
  }
  // Goes straight to the host file, bypassing the DOS layer, so rel needs the exact host spelling.
  // A missing file also reads as "", so an empty result does not prove that the file exists.
  std::string read(const std::string& rel) const {
    std::ifstream in(fs::path(c_) / rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::string full(const char* p) {
    char out[128];
    return plat_dos_fullpath(p, out, sizeof out) ? std::string(out) : std::string("<none>");
  }
  // The names a search lists, in order.
  static std::vector<std::string> find(const char* pattern) {
    std::vector<std::string> names;
    PlatFind f;
    // A result of 0 means that f holds an entry; the first nonzero result ends the list. A failed
    // search therefore gives an empty vector, and the search is closed in that case too.
    for (int r = plat_find_first(pattern, 0, &f); r == 0; r = plat_find_next(&f)) names.push_back(f.name);
    plat_find_close(&f);
    return names;
  }

  fs::path dir_;
  std::string c_;
};

TEST_F(Dos, FullPathIsAbsoluteUpperCaseAndDotDotStopsAtTheRoot) {
  // These cases rely on both drives standing at their root after SetUp. In
  // "c:/daten/./2024/../x.qub" the slashes become backslashes, "." drops out and ".." takes back
  // 2024, which leaves C:\DATEN\X.QUB. An unmapped drive has no full path at all.
  struct Case {
    const char* path;
    const char* full;
  } cases[] = {
      {"daten\\kunden.adr", "C:\\DATEN\\KUNDEN.ADR"},
      {"kunden.adr", "C:\\KUNDEN.ADR"},
      {"c:/daten/./2024/../x.qub", "C:\\DATEN\\X.QUB"},
      {"..\\..\\..\\x.adr", "C:\\X.ADR"},
      {"\\a\\..\\..\\b", "C:\\B"},
      {"d:", "D:\\"},
      {"D:sub\\\\f.txt", "D:\\SUB\\F.TXT"},
      {"", "C:\\"},
      {"E:\\X.ADR", "<none>"},
  };
  for (const Case& c : cases) EXPECT_EQ(full(c.path), c.full) << c.path;

  // Relative paths start at the drive's own current directory.
  put("Daten/2024/f.adr");
  ASSERT_EQ(plat_chdir("DATEN\\2024"), 0);
  EXPECT_EQ(full("kunden.adr"), "C:\\DATEN\\2024\\KUNDEN.ADR");
  // Three steps up from a directory two levels deep: the surplus ".." is absorbed at the root. D:
  // below is unaffected by the chdir on C:.
  EXPECT_EQ(full("..\\..\\..\\k.adr"), "C:\\K.ADR");
  EXPECT_EQ(full("\\k.adr"), "C:\\K.ADR");
  EXPECT_EQ(full("D:k.adr"), "D:\\K.ADR");
}

TEST_F(Dos, HostPathFindsEachComponentWithoutCase) {
  put("Daten/Kunden.adr");
  // Three separate files that differ in case alone, which needs a host file system that tells case
  // apart. Upper-case letters have the lower byte values, so ABC.TXT comes before Abc.Txt and
  // abc.txt when no spelling matches exactly.
  put("abc.txt");
  put("ABC.TXT");
  put("Abc.Txt");
  struct Case {
    const char* dos;
    const char* host;  // below C:'s directory
  } cases[] = {
      {"C:\\DATEN\\KUNDEN.ADR", "/Daten/Kunden.adr"},
      {"daten\\kunden.ADR", "/Daten/Kunden.adr"},
      {"..\\..\\Daten\\kunden.adr", "/Daten/Kunden.adr"},
      {"DATEN\\Neu.Adr", "/Daten/Neu.Adr"},     // a missing name keeps its case
      {"abc.txt", "/abc.txt"},                  // exactly that case first
      {"ABC.TXT", "/ABC.TXT"},
      {"Abc.Txt", "/Abc.Txt"},
      {"aBC.tXT", "/ABC.TXT"},                  // else the first in byte order
  };
  for (const Case& c : cases) EXPECT_EQ(plat_host_path(c.dos), c_ + c.host) << c.dos;
  EXPECT_EQ(plat_host_path("Q:\\X"), "");

  // A new file is created with its name as given.
  int h = plat_file_create("daten\\Brief.Brf");
  ASSERT_GE(h, 0);
  plat_file_close(h);
  EXPECT_TRUE(fs::is_regular_file(fs::path(c_) / "Daten" / "Brief.Brf"));
  EXPECT_EQ(plat_file_exists("DATEN\\BRIEF.BRF"), 1);
  EXPECT_EQ(plat_file_exists("DATEN"), 0);  // a directory is no file
}

TEST_F(Dos, HandlesReadWriteSeekAndCreateTruncates) {
  put("alt.dat", "0123456789");
  int h = plat_file_open("ALT.DAT", DOS_RDWR);
  ASSERT_GE(h, 0);
  EXPECT_EQ(plat_file_length(h), 10);
  // The third argument picks the origin: 0 is the start, 1 the current position, 2 the end.
  // Further down, -2 from the end of 10 bytes gives 8, the two bytes written there replace "89",
  // and the position is then 10.
  EXPECT_EQ(plat_file_seek(h, 4, 0), 4);
  char buf[16] = {};
  EXPECT_EQ(plat_file_read(h, buf, 3), 3);
  EXPECT_EQ(std::string(buf, 3), "456");
  EXPECT_EQ(plat_file_seek(h, -2, 2), 8);
  EXPECT_EQ(plat_file_write(h, "ab", 2), 2);
  EXPECT_EQ(plat_file_seek(h, 0, 1), 10);
  EXPECT_EQ(plat_file_read(h, buf, sizeof buf), 0);  // at the end
  EXPECT_EQ(plat_file_close(h), 0);
  // The first close gave the handle up, so a second one reports failure.
  EXPECT_EQ(plat_file_close(h), -1);
  EXPECT_EQ(read("alt.dat"), "01234567ab");

  h = plat_file_create("alt.dat");
  ASSERT_GE(h, 0);
  EXPECT_EQ(plat_file_length(h), 0);
  plat_file_close(h);
  EXPECT_EQ(read("alt.dat"), "");

  // A handle opened for reading refuses writes; an unknown mode is refused.
  put("ro.dat", "abc");
  h = plat_file_open("ro.dat", DOS_READ);
  ASSERT_GE(h, 0);
  EXPECT_EQ(plat_file_write(h, "z", 1), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_ACCESS);
  plat_file_close(h);
  EXPECT_EQ(plat_file_open("ro.dat", 7), -1);
  EXPECT_EQ(plat_dos_error(), 12);
  EXPECT_EQ(read("ro.dat"), "abc");
}

// An exact read takes all n bytes or fails; a file that ends first is told apart from
// a failing read by the DOS error 0, also right after another call failed.
TEST_F(Dos, ExactReadsTakeAllOrFail) {
  put("satz.dat", "0123456789");
  const int h = plat_file_open("SATZ.DAT", DOS_READ);
  ASSERT_GE(h, 0);
  char buf[16] = {};
  EXPECT_EQ(plat_file_read_exact(h, buf, 4), 0);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(plat_file_read_exact(h, buf, 0), 0);
  EXPECT_EQ(plat_file_read_exact(h, buf, 6), 0);
  EXPECT_EQ(std::string(buf, 6), "456789");
  EXPECT_EQ(plat_file_open("FEHLT.DAT", DOS_READ), -1);  // leaves error 2
  ASSERT_EQ(plat_file_seek(h, 7, 0), 7);
  EXPECT_EQ(plat_file_read_exact(h, buf, 4), -1);  // 3 bytes are left
  EXPECT_EQ(plat_dos_error(), 0);
  plat_file_close(h);
  EXPECT_EQ(plat_file_read_exact(h, buf, 1), -1);  // a closed handle
  EXPECT_NE(plat_dos_error(), 0);
}

// Reads of a file too large to be held whole, in every order the programs use: on
// from the last read, jumping about (records in a sorted order), over the end, and
// after a write through a second handle.
TEST_F(Dos, ReadsOfALargeFileInAnyOrder) {
  std::string inhalt(300000, ' ');
  // Within a block of 251 bytes, 26 neighbouring bytes are all different because 7 and 26 share no
  // factor. The term i / 251 shifts the sequence by one letter per block: offsets 0 and 26 both
  // hold 'A', but offset 260 holds 'B'. Data taken from a wrong offset is thus likely to show up.
  for (size_t i = 0; i < inhalt.size(); ++i) inhalt[i] = static_cast<char>('A' + (i * 7 + i / 251) % 26);
  put("gross.dat", inhalt);
  const int h = plat_file_open("GROSS.DAT", DOS_READ);
  ASSERT_GE(h, 0);
  struct Lesen {
    long pos;
    unsigned long n;
  };
  // The first three reads follow on from each other (0 + 803 = 803, 803 + 412 = 1215); later ones
  // jump forwards and backwards, and 7900 + 412 leads on to 8312 with a longer read.
  const Lesen faelle[] = {{0, 803},       {803, 412},   {1215, 412},  {150000, 412}, {150412, 412}, {8000, 412},
                          {299900, 412},  {7900, 412},  {8312, 4000}, {100, 9000},   {299999, 10},  {300000, 5},
                          {123456, 1},    {123457, 600}};
  for (const Lesen& f : faelle) {
    ASSERT_EQ(plat_file_seek(h, f.pos, 0), f.pos);
    std::string buf(f.n, '\0');
    // A read over the end returns what is left: 412 bytes at 299900 give 100, 10 bytes at 299999
    // give 1, and a read at 300000 gives 0.
    const long erwartet = std::min<long>(long(f.n), long(inhalt.size()) - f.pos);
    ASSERT_EQ(plat_file_read(h, buf.data(), f.n), erwartet) << f.pos;
    EXPECT_EQ(buf.substr(0, size_t(erwartet)), inhalt.substr(size_t(f.pos), size_t(erwartet))) << f.pos;
  }
  const int w = plat_file_open("GROSS.DAT", DOS_RDWR);
  ASSERT_GE(w, 0);
  ASSERT_EQ(plat_file_seek(w, 123457, 0), 123457);
  ASSERT_EQ(plat_file_write(w, "neu", 3), 3);
  plat_file_close(w);
  // The last two reads through h covered 123456 to 124056, so bytes still held from them would
  // show the old text here. Expected are one old byte, "neu" at 123457 to 123459, and the old byte
  // at 123460.
  ASSERT_EQ(plat_file_seek(h, 123456, 0), 123456);
  char buf[5] = {};
  ASSERT_EQ(plat_file_read(h, buf, 5), 5);
  EXPECT_EQ(std::string(buf, 5), inhalt.substr(123456, 1) + "neu" + inhalt.substr(123460, 1));
  plat_file_close(h);
}

// A file held in memory: found without case before the disk, read and sought like a
// file, never written, and nothing of it on the disk.
TEST_F(Dos, MemoryFilesAreReadLikeFilesAndNeverWritten) {
  put("KUNDEN.ADR", "auf der Platte");
  const std::string inhalt = "im Speicher: " + std::string(300000, 'x') + "Ende";
  ASSERT_EQ(plat_mem_file("C:\\KUNDEN.ADR", inhalt.data(), inhalt.size()), 0);
  ASSERT_EQ(plat_mem_file("M:\\NUR.ID1", "123456", 6), 0);  // a drive that is not mapped
  EXPECT_EQ(plat_file_exists("c:\\kunden.adr"), 1);
  EXPECT_EQ(plat_file_exists("M:\\NUR.ID1"), 1);
  EXPECT_EQ(plat_file_exists("M:\\NUR.ID2"), 0);
  const int h = plat_file_open("C:\\Kunden.Adr", DOS_READ);
  ASSERT_GE(h, 0);
  EXPECT_EQ(plat_file_length(h), static_cast<long>(inhalt.size()));
  char b[16] = {};
  EXPECT_EQ(plat_file_read(h, b, 12), 12);
  EXPECT_EQ(std::string(b, 12), "im Speicher:");
  EXPECT_EQ(plat_file_seek(h, -4, 2), static_cast<long>(inhalt.size()) - 4);
  EXPECT_EQ(plat_file_read(h, b, 16), 4);
  EXPECT_EQ(std::string(b, 4), "Ende");
  // Two handles keep their own positions.
  const int h2 = plat_file_open("M:\\NUR.ID1", DOS_READ);
  ASSERT_GE(h2, 0);
  EXPECT_EQ(plat_file_seek(h2, 3, 0), 3);
  EXPECT_EQ(plat_file_read(h2, b, 3), 3);
  EXPECT_EQ(std::string(b, 3), "456");
  EXPECT_LT(plat_file_write(h2, "x", 1), 0);
  EXPECT_EQ(plat_file_close(h2), 0);
  EXPECT_EQ(plat_file_close(h), 0);
  EXPECT_LT(plat_file_open("C:\\KUNDEN.ADR", DOS_RDWR), 0);
  EXPECT_EQ(plat_dos_error(), DOSERR_ACCESS);
  // Replaced by a second call; the disk keeps its own file.
  ASSERT_EQ(plat_mem_file("C:\\KUNDEN.ADR", "neu", 3), 0);
  const int h3 = plat_file_open("C:\\KUNDEN.ADR", DOS_READ);
  EXPECT_EQ(plat_file_length(h3), 3);
  (void)plat_file_close(h3);
  EXPECT_EQ(read("KUNDEN.ADR"), "auf der Platte");
}

TEST_F(Dos, FailuresGiveTheDosErrorNumbers) {
  put("daten/k.adr");
  put("datei.txt");
  fs::create_directories(fs::path(c_) / "leer");
  struct Case {
    const char* path;
    int error;
  } cases[] = {
      {"daten\\fehlt.adr", DOSERR_NOT_FOUND},
      {"fehlt\\k.adr", DOSERR_PATH},
      {"datei.txt\\k.adr", DOSERR_PATH},  // a file where a directory should be
      {"E:\\k.adr", DOSERR_PATH},         // unmapped drive
      {"leer", DOSERR_ACCESS},            // a directory is no file
  };
  // The error number tells which part of the path failed: a missing last name gives
  // DOSERR_NOT_FOUND, a missing or unusable directory before it gives DOSERR_PATH. It is read
  // straight after the failing call, before another call can change it.
  for (const Case& c : cases) {
    EXPECT_EQ(plat_file_open(c.path, DOS_READ), -1) << c.path;
    EXPECT_EQ(plat_dos_error(), c.error) << c.path;
  }
  EXPECT_EQ(plat_file_create("fehlt\\neu.adr"), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_PATH);
  EXPECT_EQ(plat_file_delete("daten\\fehlt.adr"), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_NOT_FOUND);
  EXPECT_EQ(plat_file_delete("daten\\k.adr"), 0);
  EXPECT_FALSE(fs::exists(fs::path(c_) / "daten" / "k.adr"));

  // The handle table runs out with error 4 and is usable again after a close.
  std::vector<int> open;
  int h;
  while ((h = plat_file_open("datei.txt", DOS_READ)) >= 0 && open.size() < 100) open.push_back(h);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_TOO_MANY);
  EXPECT_GE(open.size(), 15u);
  plat_file_close(open.back());
  open.pop_back();
  h = plat_file_open("datei.txt", DOS_READ);
  EXPECT_GE(h, 0);
  open.push_back(h);
  // All handles go back before the next step, since a full table could make the create below fail
  // for the wrong reason.
  for (int x : open) plat_file_close(x);

  if (geteuid() != 0) {  // permissions do not hold for root
    fs::create_directories(fs::path(c_) / "schutz");
    chmod((fs::path(c_) / "schutz").c_str(), 0555);
    EXPECT_EQ(plat_file_create("schutz\\neu.dat"), -1);
    EXPECT_EQ(plat_dos_error(), DOSERR_ACCESS);
    chmod((fs::path(c_) / "schutz").c_str(), 0755);
  }

  struct Map {
    int err, dos;
  } maps[] = {{ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4}, {ENFILE, 4}, {EACCES, 5},
              {EPERM, 5},  {EROFS, 5},   {ENOMEM, 8}, {EIO, 13},   {ENOSPC, 13}};
  // Several host errors share one DOS number, for example EMFILE and ENFILE both become 4, so the
  // translation cannot be reversed.
  for (const Map& m : maps) EXPECT_EQ(plat_dos_error_from_errno(m.err), m.dos) << m.err;
}

TEST_F(Dos, SearchListsOrdinary83FilesInUpperCaseByteOrder) {
  put("b.adr", "b");
  put("a.adr", "lower");
  put("A.ADR", "exact case");  // folds onto a.adr: one entry, the exact upper-case file
  put("_x.adr");              // '_' sorts after the upper-case letters
  put("a1.adr");
  put("toolongname.adr");     // not 8.3
  put("kurz.adrx");           // extension too long
  put("n1.qub");
  put("N2.QUB");
  put("m.qub");
  put("noext");
  put(".adr");
  put("zwei.pkt.adr");
  fs::create_directories(fs::path(c_) / "dir.adr");  // directories are not listed
  put("sub/in.adr");

  // Names are put in upper case before they are sorted, otherwise "_x.adr" would come before the
  // lower-case names. A.ADR precedes A1.ADR because '.' has a lower byte value than '1'.
  EXPECT_EQ(find("*.ADR"), (std::vector<std::string>{"A.ADR", "A1.ADR", "B.ADR", "_X.ADR"}));
  EXPECT_EQ(find("*.adr"), find("*.ADR"));
  EXPECT_EQ(find("N*.QUB"), (std::vector<std::string>{"N1.QUB", "N2.QUB"}));
  EXPECT_EQ(find("?.QUB"), (std::vector<std::string>{"M.QUB"}));
  // A pattern without a dot matches names without an extension, whereas "*.*" below lists those as
  // well. Neither lists ".adr", which has no base name, nor "zwei.pkt.adr", which has two dots.
  EXPECT_EQ(find("*"), (std::vector<std::string>{"NOEXT"}));
  EXPECT_EQ(find("*.*"), (std::vector<std::string>{"A.ADR", "A1.ADR", "B.ADR", "M.QUB", "N1.QUB", "N2.QUB",
                                                   "NOEXT", "_X.ADR"}));
  EXPECT_EQ(find("SUB\\*.ADR"), (std::vector<std::string>{"IN.ADR"}));
  EXPECT_EQ(find("sub\\"), (std::vector<std::string>{"IN.ADR"}));  // a directory alone lists all

  // The folded entry reports the file a lookup of its name opens.
  PlatFind f;
  ASSERT_EQ(plat_find_first("A.ADR", 0, &f), 0);
  // "exact case" has 10 bytes and "lower" has 5, so the size shows which of the two files stands
  // behind the entry.
  EXPECT_EQ(f.size, 10u);
  EXPECT_EQ(f.attr, 0x20);
  EXPECT_EQ(plat_find_next(&f), -1);
  plat_find_close(&f);
  plat_find_close(&f);  // safe twice

  EXPECT_EQ(plat_find_first("*.XYZ", 0, &f), -1);
  EXPECT_EQ(plat_find_first("fehlt\\*.*", 0, &f), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_PATH);
}

// A name with characters beyond ASCII: on the host the UTF-8 form of what the program
// shows, its umlauts in upper case; a lookup folds them as DOS does; a host name in
// UTF-8 is seen in code page 437, one that is no UTF-8 byte for byte, one with a
// character the code page lacks not at all; 8.3 counts characters.
TEST_F(Dos, NamesBeyondAsciiAreUtf8OnTheHost) {
  PlatSave s;
  ASSERT_GE(plat_save_open("\x8EPFEL.BRF", &s), 0);
  ASSERT_EQ(plat_file_write(s.handle, "a", 1), 1);
  ASSERT_EQ(plat_save_commit(&s), 0);
  EXPECT_EQ(read("\xC3\x84PFEL.BRF"), "a");
  const int h = plat_file_create("gr\x81n.brf");  // typed in lower case
  ASSERT_GE(h, 0);
  plat_file_close(h);
  EXPECT_TRUE(fs::exists(fs::path(c_) / "gr\xC3\x9Cn.brf"));
  EXPECT_EQ(plat_file_exists("\x84PFEL.BRF"), 1);  // ä folds onto Ä
  EXPECT_EQ(plat_file_exists("GR\x9AN.BRF"), 1);
  put("\xC3\xB6l.brf");                 // "öl.brf" of another program
  put("\x99" "ALT.BRF");                 // raw code page 437 byte of an older file
  put("\xE2\x82\xAC" "URO.BRF");           // "€URO.BRF": no € in code page 437
  put("\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84.BRF");  // 8 characters, 16 bytes
  EXPECT_EQ(find("*.BRF"), (std::vector<std::string>{"GR\x9AN.BRF", "\x8EPFEL.BRF", "\x8E\x8E\x8E\x8E\x8E\x8E\x8E\x8E.BRF",
                                                     "\x99" "ALT.BRF", "\x99L.BRF"}));
  EXPECT_EQ(plat_file_exists("\x94L.BRF"), 1);
  const int o = plat_file_open("\x99" "ALT.BRF", DOS_READ);
  EXPECT_GE(o, 0);
  plat_file_close(o);
  EXPECT_EQ(full("\x84pfel.brf"), "C:\\\x8EPFEL.BRF");
}

TEST_F(Dos, SearchReportsTheDosTimeStamp) {
  put("zeit.dat", "12345");
  struct tm t = {};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 15;
  t.tm_hour = 13;
  t.tm_min = 45;
  t.tm_sec = 31;
  // Leaves it to mktime to decide whether summer time applies. mktime reads the fields as local
  // time, so the search has to report local time for the values below to match.
  t.tm_isdst = -1;
  struct utimbuf ut;
  ut.actime = ut.modtime = mktime(&t);
  ASSERT_EQ(utime((fs::path(c_) / "zeit.dat").c_str(), &ut), 0);
  PlatFind f;
  ASSERT_EQ(plat_find_first("ZEIT.DAT", 0, &f), 0);
  EXPECT_EQ(f.size, 5u);
  // Year since 1980, month from 1 and day share one word: 2024 gives 44, and tm_mon 2, counted
  // from 0, is month 3. The time word halves the seconds, so 31 becomes 15 and the odd second is
  // lost.
  EXPECT_EQ(f.date, (44 << 9) | (3 << 5) | 15);
  EXPECT_EQ(f.time, (13 << 11) | (45 << 5) | 15);  // seconds in steps of two
  plat_find_close(&f);
}

TEST_F(Dos, RenameNeverReplacesATargetInAnyCase) {
  put("alt.adr", "alt");
  put("Ziel.adr", "ziel");
  // The host has no file spelled ZIEL.ADR, so a plain host rename would go through. The refusal
  // depends on looking the target up without case, which is also why alt.adr cannot be renamed to
  // ALT.ADR.
  EXPECT_EQ(plat_file_rename("ALT.ADR", "ZIEL.ADR"), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_ACCESS);
  EXPECT_EQ(plat_file_rename("alt.adr", "ALT.ADR"), -1);  // itself under another case
  EXPECT_EQ(plat_dos_error(), DOSERR_ACCESS);
  EXPECT_EQ(read("alt.adr"), "alt");
  EXPECT_EQ(read("Ziel.adr"), "ziel");

  EXPECT_EQ(plat_file_rename("fehlt.adr", "neu.adr"), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_NOT_FOUND);
  EXPECT_EQ(plat_file_rename("alt.adr", "fehlt\\neu.adr"), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_PATH);

  put("sub/x");
  // A rename can also move a file to another directory: SUB resolves to the existing sub, and the
  // new name keeps its case as given.
  EXPECT_EQ(plat_file_rename("ALT.ADR", "SUB\\Neu.Adr"), 0);
  EXPECT_EQ(read("sub/Neu.Adr"), "alt");
  EXPECT_FALSE(fs::exists(fs::path(c_) / "alt.adr"));
}

TEST_F(Dos, DrivesAndCurrentDirectories) {
  put("daten/2024/x");
  char cur[64];
  // Drive numbers are counted in two ways. plat_get_drive and plat_set_drive count from A: = 0, so
  // C: is 2 and D: is 3; plat_get_curdir takes 0 for the current drive and otherwise counts from
  // A: = 1, so C: is 3.
  EXPECT_EQ(plat_get_drive(), 2);
  ASSERT_EQ(plat_get_curdir(0, cur, sizeof cur), 0);
  EXPECT_STREQ(cur, "");
  ASSERT_EQ(plat_chdir("daten\\2024"), 0);
  ASSERT_EQ(plat_get_curdir(3, cur, sizeof cur), 0);
  // The directory comes back in upper case, without the drive or a leading backslash, so the root
  // is the empty string.
  EXPECT_STREQ(cur, "DATEN\\2024");
  EXPECT_EQ(plat_chdir("fehlt"), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_PATH);
  EXPECT_EQ(plat_chdir("x"), -1);  // a file

  EXPECT_EQ(plat_set_drive(3), 0);
  EXPECT_EQ(full("k.adr"), "D:\\K.ADR");
  ASSERT_EQ(plat_get_curdir(0, cur, sizeof cur), 0);
  EXPECT_STREQ(cur, "");
  ASSERT_EQ(plat_get_curdir(3, cur, sizeof cur), 0);  // C: keeps its own
  EXPECT_STREQ(cur, "DATEN\\2024");
  // E: is not mapped; the refused change leaves D: current.
  EXPECT_EQ(plat_set_drive(4), -1);
  EXPECT_EQ(plat_get_drive(), 3);
  EXPECT_EQ(plat_get_curdir(5, cur, sizeof cur), -1);

  // The drive is spelled out because D: is current by now. The second attempt is refused because
  // NEU finds the existing Neu.
  EXPECT_EQ(plat_mkdir("C:\\Neu"), 0);
  EXPECT_TRUE(fs::is_directory(fs::path(c_) / "Neu"));
  EXPECT_EQ(plat_mkdir("C:\\NEU"), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_ACCESS);
}

TEST_F(Dos, FreeSpaceIsCappedAt2GB) {
  struct statvfs sv;
  ASSERT_EQ(statvfs(c_.c_str(), &sv), 0);
  // Widened before the multiplication so that the product cannot overflow a narrower type. The
  // cap, 2147483647, is the largest signed 32-bit value.
  unsigned long long bytes = static_cast<unsigned long long>(sv.f_bavail) * sv.f_frsize;
  long expect = bytes > 2147483647ULL ? 2147483647L : long(bytes);
  // Drives are numbered as for plat_get_curdir: 0 is the current drive, 3 is C:, and 5 is the
  // unmapped E:, which gives -1.
  EXPECT_EQ(plat_disk_free(0), expect);
  EXPECT_EQ(plat_disk_free(3), expect);
  EXPECT_GE(plat_disk_free(0), 0);
  EXPECT_LE(plat_disk_free(0), 2147483647L);
  EXPECT_EQ(plat_disk_free(5), -1);
}

// Runs without the fixture, so no scratch drives are set up. With the variable gone, init maps C:
// to the process's working directory and leaves D: unmapped, so a path on D: has an empty host
// path.
TEST(DosDefault, DriveCIsTheStartDirectory) {
  unsetenv("KORVANT_DRIVES");
  plat_dos_init();
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(plat_host_path("C:\\"), cwd);
  EXPECT_EQ(plat_host_path("d:\\x"), "");
  EXPECT_EQ(plat_get_drive(), 2);
}

}  // namespace
