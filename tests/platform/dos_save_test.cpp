// Safe saving in the DOS layer: a save replaces its target only when every byte is
// written and flushed, a set of saves replaces all its targets or none, and the
// fault hook fails exactly the chosen create, write, rename or delete.
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets its own empty host directory mounted as drive C, so the tests can drive the DOS
// layer by DOS names and check the result by host names. The helpers put, read and names bypass
// the DOS layer, so a scratch file it hides from its own search still shows up.
class DosSave : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(KORVANT_TEST_TMP) / "dos_save" / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The mapping must be in the environment before plat_dos_init runs.
    setenv("KORVANT_DRIVES", ("C=" + dir_.string()).c_str(), 1);
    plat_dos_init();
  }
  void TearDown() override {
    // Fault state outlives a test: one that was armed but never reached would otherwise hit a call
    // in the next test. An nth of 0 matches no call and so disarms the hook.
    plat_fault_set(PlatFault::create, 0, 0);
    unsetenv("KORVANT_DRIVES");
  }
  void put(const std::string& rel, const std::string& content) const {
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the DOS layer looks at it.
    std::ofstream(dir_ / rel, std::ios::binary) << content;
  }
  std::string read(const std::string& rel) const {
    // A missing file reads as an empty string, so checks of existence go through names().
    std::ifstream in(dir_ / rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Every host name in the directory, scratch files included.
  std::vector<std::string> names() const {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(dir_)) r.push_back(e.path().filename().string());
    // Directory iteration has no defined order; sorting makes the list comparable with a literal.
    std::sort(r.begin(), r.end());
    return r;
  }
  // Saves text to path in two writes; the commit's result.
  static int save(const char* path, const std::string& text) {
    // The write results are ignored on purpose: a failed or short write has to be remembered by
    // the save and make the commit return -1. A failed open gives -1 too, so callers tell the
    // cases apart by plat_dos_error().
    PlatSave s;
    if (plat_save_open(path, &s) < 0) return -1;
    size_t half = text.size() / 2;
    plat_file_write(s.handle, text.data(), half);
    plat_file_write(s.handle, text.data() + half, text.size() - half);
    return plat_save_commit(&s);
  }

  fs::path dir_;
};

TEST_F(DosSave, TheTargetChangesOnlyAtTheCommitAndTheScratchIsNeverListed) {
  put("Kunden.adr", "alt");
  PlatSave s;
  ASSERT_GE(plat_save_open("KUNDEN.ADR", &s), 0);
  ASSERT_EQ(plat_file_write(s.handle, "neu und l\x84nger", 14), 14);
  EXPECT_EQ(read("Kunden.adr"), "alt");
  PlatFind f;
  int found = 0;
  // The search runs while the save is still open, when the scratch file may lie beside the target.
  for (int r = plat_find_first("*.*", 0, &f); r == 0; r = plat_find_next(&f)) ++found;
  plat_find_close(&f);
  EXPECT_EQ(found, 1);  // only the target
  ASSERT_EQ(plat_save_commit(&s), 0);
  EXPECT_EQ(read("Kunden.adr"), "neu und l\x84nger");  // the host name keeps its case
  EXPECT_EQ(names(), std::vector<std::string>{"Kunden.adr"});
  EXPECT_EQ(s.handle, -1);
}

TEST_F(DosSave, AbortKeepsTheTargetAndANewFileNeverAppears) {
  put("A.QUB", "alt");
  PlatSave s;
  ASSERT_GE(plat_save_open("a.qub", &s), 0);
  plat_file_write(s.handle, "x", 1);
  plat_save_abort(&s);
  plat_save_abort(&s);  // twice is harmless
  ASSERT_GE(plat_save_open("NEU.QUB", &s), 0);
  plat_save_abort(&s);
  EXPECT_EQ(names(), std::vector<std::string>{"A.QUB"});
  EXPECT_EQ(read("A.QUB"), "alt");
}

TEST_F(DosSave, EveryFailingStepLeavesTheTargetAndRemovesTheScratch) {
  // The write count covers both halves from save() and then the flush, so nth 1 and 2 are data and
  // 3 is the flush. An err of 0 asks for a short write instead of an error, which must surface as
  // a full disk.
  struct Case {
    PlatFault op;
    long nth;
    int err;
    int expect_err;
  } cases[] = {
      {PlatFault::create, 1, DOSERR_ACCESS, DOSERR_ACCESS},      // the scratch file
      {PlatFault::write, 1, DOSERR_OTHER, DOSERR_OTHER},         // the first write
      {PlatFault::write, 2, 0, DOSERR_DISK_FULL},                // the second comes short
      {PlatFault::write, 3, DOSERR_ACCESS, DOSERR_ACCESS},       // the flush
      {PlatFault::rename, 1, DOSERR_ACCESS, DOSERR_ACCESS},      // the replace
  };
  for (const Case& c : cases) {
    // One target exists and the other is new; after a failure the new one must be absent and the
    // old one unchanged, hence the same expected listing for both.
    for (const char* target : {"ALT.PRN", "NEU.PRN"}) {
      SCOPED_TRACE(std::string(target) + " fault " + std::to_string(int(c.op)) + "/" + std::to_string(c.nth));
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      put("ALT.PRN", "509 Bytes Treiber");
      plat_fault_set(c.op, c.nth, c.err);
      EXPECT_EQ(save(target, "der neue Treiber"), -1);
      EXPECT_EQ(plat_dos_error(), c.expect_err);
      // Proves that the -1 came from the planned fault and not from some other failure.
      EXPECT_EQ(plat_fault_fired(), 1);
      EXPECT_EQ(names(), std::vector<std::string>{"ALT.PRN"});
      EXPECT_EQ(read("ALT.PRN"), "509 Bytes Treiber");
    }
  }
  plat_fault_set(PlatFault::write, 4, DOSERR_ACCESS);  // beyond the last step: no fault
  EXPECT_EQ(save("ALT.PRN", "der neue Treiber"), 0);
  EXPECT_EQ(plat_fault_fired(), 0);
  EXPECT_EQ(read("ALT.PRN"), "der neue Treiber");
}

TEST_F(DosSave, SavingOverADirectoryOrAReadOnlyFileIsRefused) {
  fs::create_directories(dir_ / "SUB");
  put("RO.CNF", "alt");
  fs::permissions(dir_ / "RO.CNF", fs::perms::owner_read);
  PlatSave s;
  EXPECT_EQ(plat_save_open("SUB", &s), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_ACCESS);
  if (::geteuid() != 0) {  // root may write anything
    EXPECT_EQ(plat_save_open("RO.CNF", &s), -1);
    EXPECT_EQ(plat_dos_error(), DOSERR_ACCESS);
  }
  EXPECT_EQ(plat_save_open("FEHLT\\X.CNF", &s), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_PATH);
  // The refused open leaves the handle at -1, which makes the abort that follows harmless.
  EXPECT_EQ(s.handle, -1);
  plat_save_abort(&s);
  fs::permissions(dir_ / "RO.CNF", fs::perms::owner_all);
}

TEST_F(DosSave, TheReplacedFileKeepsThePermissionsOfTheOld) {
  put("X.ADR", "alt");
  fs::permissions(dir_ / "X.ADR", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(save("X.ADR", "neu"), 0);
  // The mask limits the comparison to the read, write and execute bits.
  EXPECT_EQ(fs::status(dir_ / "X.ADR").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A key-file set: four files rebuilt beside and replaced together.
TEST_F(DosSave, ASetReplacesAllOfItsTargetsOrNone) {
  const char* files[] = {"K.ID1", "K.ID2", "K.ID3", "K.ID4"};
  auto reset = [&] {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* f : files) put(f, std::string("alt ") + f);
    // With K.ID4 missing, a rollback has to delete a new file as well as bring back three old
    // ones.
    fs::remove(dir_ / "K.ID4");  // one target is new
  };
  auto save_set = [&] {
    PlatSave s[4];
    for (int i = 0; i < 4; ++i) {
      if (plat_save_open(files[i], &s[i]) < 0) {
        // Only the saves opened before the failing one are aborted; the failed open left nothing
        // to clean up.
        for (int j = 0; j < i; ++j) plat_save_abort(&s[j]);
        return -1;
      }
      std::string text = std::string("neu ") + files[i];
      plat_file_write(s[i].handle, text.data(), text.size());
    }
    return plat_save_commit_set(s, 4);
  };
  // Creates 1-4 are the scratch files and 5-7 keep the three existing targets; K.ID4 has no old
  // file to keep. Writes 1-4 are the data, one per file, and the flushes follow, so 6 is a flush.
  // Rename 4 is the hardest case, since targets already replaced must be put back.
  struct Case {
    PlatFault op;
    long nth;
  } cases[] = {
      {PlatFault::create, 1}, {PlatFault::create, 4},  // scratch files
      {PlatFault::create, 5}, {PlatFault::create, 7},  // keeping the old files
      {PlatFault::write, 2},  {PlatFault::write, 6},   // a write, a flush
      {PlatFault::rename, 1}, {PlatFault::rename, 3}, {PlatFault::rename, 4},
  };
  const std::vector<std::string> old_names = {"K.ID1", "K.ID2", "K.ID3"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.op)) + "/" + std::to_string(c.nth));
    reset();
    plat_fault_set(c.op, c.nth, DOSERR_ACCESS);
    EXPECT_EQ(save_set(), -1);
    EXPECT_EQ(plat_fault_fired(), 1);
    EXPECT_EQ(plat_dos_error(), DOSERR_ACCESS);
    // Neither scratch files, kept copies nor the new K.ID4 may remain.
    EXPECT_EQ(names(), old_names);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(read(files[i]), std::string("alt ") + files[i]);
  }
  reset();
  plat_fault_set(PlatFault::create, 0, 0);
  ASSERT_EQ(save_set(), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"K.ID1", "K.ID2", "K.ID3", "K.ID4"}));
  for (const char* f : files) EXPECT_EQ(read(f), std::string("neu ") + f);
}

// The backup of an old target that cannot be removed after a complete set save: the
// save is a success with a warning, and the hidden file goes at the next save.
TEST_F(DosSave, ABackupLeftBySetSaveIsRemovedAtTheNextSave) {
  put("DEMO.ADR", "alt adr");
  put("DEMO.ID1", "alt id1");
  auto save_set = [&] {
    PlatSave s[2];
    const char* files[] = {"DEMO.ADR", "DEMO.ID1"};
    for (int i = 0; i < 2; ++i) {
      if (plat_save_open(files[i], &s[i]) < 0) return -1;
      plat_file_write(s[i].handle, "neu", 3);
    }
    return plat_save_commit_set(s, 2);
  };
  plat_fault_set(PlatFault::remove, 1, DOSERR_ACCESS);
  ASSERT_EQ(save_set(), 0);
  EXPECT_EQ(plat_save_warning(), 1);
  EXPECT_EQ(names(), (std::vector<std::string>{".DEMO.ADR.old", "DEMO.ADR", "DEMO.ID1"}));
  EXPECT_EQ(read("DEMO.ADR"), "neu");
  // The next save, of another file, removes it; the warning is gone.
  ASSERT_EQ(save("BRIEF.BRF", "text"), 0);
  EXPECT_EQ(plat_save_warning(), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"BRIEF.BRF", "DEMO.ADR", "DEMO.ID1"}));
  // Left again, and a later set save of the same target removes it too.
  plat_fault_set(PlatFault::remove, 2, DOSERR_ACCESS);
  ASSERT_EQ(save_set(), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{".DEMO.ID1.old", "BRIEF.BRF", "DEMO.ADR", "DEMO.ID1"}));
  ASSERT_EQ(save_set(), 0);
  EXPECT_EQ(plat_save_warning(), 0);
  EXPECT_EQ(names(), (std::vector<std::string>{"BRIEF.BRF", "DEMO.ADR", "DEMO.ID1"}));
}

TEST_F(DosSave, ReplaceTakesTheTargetsPlaceInOneStep) {
  put("KUNDEN.$$$", "verdichtet");
  put("kunden.adr", "alt");
  ASSERT_EQ(plat_file_replace("KUNDEN.$$$", "KUNDEN.ADR"), 0);
  // The replaced file keeps the target's host spelling, not the spelling passed in the call.
  EXPECT_EQ(names(), std::vector<std::string>{"kunden.adr"});
  EXPECT_EQ(read("kunden.adr"), "verdichtet");
  ASSERT_EQ(plat_file_replace("kunden.adr", "NEU.ADR"), 0);  // to need not exist
  EXPECT_EQ(names(), std::vector<std::string>{"NEU.ADR"});
  EXPECT_EQ(plat_file_replace("FEHLT.$$$", "NEU.ADR"), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_NOT_FOUND);
  plat_fault_set(PlatFault::rename, 1, DOSERR_ACCESS);
  EXPECT_EQ(plat_file_replace("NEU.ADR", "X.ADR"), -1);
  // A failed rename leaves the source under its old name and creates no target.
  EXPECT_EQ(names(), std::vector<std::string>{"NEU.ADR"});
}

TEST_F(DosSave, TheHookFailsExactlyTheNthCallOfItsOperation) {
  put("A", "a");
  plat_fault_set(PlatFault::create, 2, DOSERR_TOO_MANY);
  int h = plat_file_create("B");
  EXPECT_GE(h, 0);
  EXPECT_EQ(plat_fault_fired(), 0);
  EXPECT_EQ(plat_file_rename("A", "C"), 0);  // other operations do not count
  EXPECT_EQ(plat_file_create("D"), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_TOO_MANY);
  EXPECT_EQ(plat_fault_fired(), 1);
  // Handles 0-4 are the DOS standard handles, so the first one for a file is 5.
  EXPECT_GE(plat_file_create("D"), 5);  // once only
  plat_fault_set(PlatFault::write, 1, 0);
  EXPECT_EQ(plat_file_write(h, "12345678", 8), 4);  // a full disk: half of it
  plat_fault_set(PlatFault::remove, 1, DOSERR_ACCESS);
  EXPECT_EQ(plat_file_delete("C"), -1);
  // Succeeds only because the failed delete before it left the file in place.
  EXPECT_EQ(plat_file_delete("C"), 0);

  // The variable holds operation, call number and error code: the second rename fails with code 3,
  // checked below as DOSERR_PATH. It is read in plat_dos_init and unset right after, so that the
  // next test's init does not arm it again.
  setenv("KORVANT_FAULT", "rename:2:3", 1);
  plat_dos_init();
  unsetenv("KORVANT_FAULT");
  EXPECT_EQ(plat_file_rename("B", "E"), 0);
  EXPECT_EQ(plat_file_rename("E", "F"), -1);
  EXPECT_EQ(plat_dos_error(), DOSERR_PATH);
}

}  // namespace
