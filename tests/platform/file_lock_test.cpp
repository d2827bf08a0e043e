// Whole-file locks between real processes: a writer shuts out writers and readers
// and is named to them, readers share, a lock dies with its process, a waiting taker
// gets the lock once it is free, and every name of one file (another case, a link)
// meets the same lock. Also the per-process work files and the scratch files of two
// saves of one file at the same time.
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/common/test_dir.h"

namespace fs = std::filesystem;

namespace {

class FileLock : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_scratch::leeres_verzeichnis("file_lock");
    setenv("KORVANT_DRIVES", ("C=" + dir_.string()).c_str(), 1);
    plat_dos_init();
    std::ofstream(dir_ / "KUNDEN.ADR") << "adressen";
  }
  void TearDown() override { unsetenv("KORVANT_DRIVES"); }

  // A second process that takes the lock of path in mode, reports the result through
  // a pipe, then holds it for hold_ms and ends: with release, or as a crash does.
  struct Holder {
    pid_t pid = -1;
    int result = -99;
  };
  static Holder hold(const char* path, int mode, int hold_ms, bool release) {
    int p[2];
    EXPECT_EQ(::pipe(p), 0);
    Holder h;
    h.pid = ::fork();
    if (h.pid == 0) {
      ::close(p[0]);
      PlatLock l;
      const int r = plat_lock_take(path, mode, 0, "QUB1", &l);
      (void)!::write(p[1], &r, sizeof r);
      ::usleep(static_cast<useconds_t>(hold_ms) * 1000);
      if (release) plat_lock_release(&l);
      ::_exit(0);
    }
    ::close(p[1]);
    EXPECT_EQ(::read(p[0], &h.result, sizeof h.result), static_cast<ssize_t>(sizeof h.result));
    ::close(p[0]);
    return h;
  }
  static void end(const Holder& h) {
    int st = 0;
    ::waitpid(h.pid, &st, 0);
  }
  bool lock_file_there() const { return fs::exists(dir_ / ".KUNDEN.ADR.lck"); }

  fs::path dir_;
};

TEST_F(FileLock, AWriterShutsOutOthersAndIsNamedUntilItsProcessEnds) {
  const Holder h = hold("KUNDEN.ADR", PLAT_LOCK_EXCLUSIVE, 400, false);
  ASSERT_EQ(h.result, PLAT_LOCK_TAKEN);
  for (int mode : {PLAT_LOCK_EXCLUSIVE, PLAT_LOCK_SHARED}) {
    PlatLock l;
    EXPECT_EQ(plat_lock_take("KUNDEN.ADR", mode, 0, "QUB_IMP", &l), PLAT_LOCK_BUSY) << mode;
    EXPECT_EQ(l.held_by, 1);
    EXPECT_EQ(std::string(l.holder).rfind("QUB1, ", 0), 0u) << l.holder;
  }
  char wer[128];
  EXPECT_EQ(plat_lock_holder("kunden.adr", wer, sizeof wer), 1);
  EXPECT_EQ(std::string(wer).rfind("QUB1, ", 0), 0u) << wer;
  // The holder ends without giving the lock up, as a crash would: the lock is gone
  // with it, the lock file it left is taken over and removed by the next holder.
  end(h);
  EXPECT_TRUE(lock_file_there());
  PlatLock l;
  ASSERT_EQ(plat_lock_take("KUNDEN.ADR", PLAT_LOCK_EXCLUSIVE, 0, "QUB_IMP", &l), PLAT_LOCK_TAKEN);
  EXPECT_EQ(plat_lock_holder("KUNDEN.ADR", wer, sizeof wer), 1);  // this process now
  EXPECT_EQ(std::string(wer).rfind("QUB_IMP, ", 0), 0u) << wer;
  plat_lock_release(&l);
  EXPECT_FALSE(lock_file_there());
  EXPECT_EQ(plat_lock_holder("KUNDEN.ADR", wer, sizeof wer), 0);
}

TEST_F(FileLock, ReadersShareAndKeepWritersOutUntilTheLastHasGone) {
  const Holder h = hold("KUNDEN.ADR", PLAT_LOCK_SHARED, 300, true);
  ASSERT_EQ(h.result, PLAT_LOCK_TAKEN);
  PlatLock leser;
  ASSERT_EQ(plat_lock_take("KUNDEN.ADR", PLAT_LOCK_SHARED, 0, "x", &leser), PLAT_LOCK_TAKEN);
  // A reader of this process giving up first leaves the lock file to the other.
  plat_lock_release(&leser);
  EXPECT_TRUE(lock_file_there());
  PlatLock l;
  EXPECT_EQ(plat_lock_take("KUNDEN.ADR", PLAT_LOCK_EXCLUSIVE, 0, "x", &l), PLAT_LOCK_BUSY);
  EXPECT_EQ(l.held_by, 2);
  EXPECT_STREQ(l.holder, "");
  // Waiting: the reader is gone within the time given.
  EXPECT_EQ(plat_lock_take("KUNDEN.ADR", PLAT_LOCK_EXCLUSIVE, 3000, "x", &l), PLAT_LOCK_TAKEN);
  end(h);
  plat_lock_release(&l);
  EXPECT_FALSE(lock_file_there());
}

TEST_F(FileLock, EveryNameOfOneFileMeetsTheSameLock) {
  fs::create_directories(dir_ / "geteilt");
  std::ofstream(dir_ / "geteilt" / "ADR.ADR") << "x";
  fs::create_symlink(dir_ / "geteilt" / "ADR.ADR", dir_ / "LINK.ADR");
  struct Fall {
    const char* gesperrt;
    const char* versucht;
  };
  for (const Fall& f : {Fall{"KUNDEN.ADR", "kunden.adr"}, Fall{"C:\\KUNDEN.ADR", "C:\\.\\Kunden.Adr"},
                        Fall{"LINK.ADR", "GETEILT\\ADR.ADR"}, Fall{"geteilt\\adr.adr", "link.adr"}}) {
    const Holder h = hold(f.gesperrt, PLAT_LOCK_EXCLUSIVE, 200, true);
    ASSERT_EQ(h.result, PLAT_LOCK_TAKEN) << f.gesperrt;
    PlatLock l;
    EXPECT_EQ(plat_lock_take(f.versucht, PLAT_LOCK_SHARED, 0, "x", &l), PLAT_LOCK_BUSY) << f.versucht;
    end(h);
  }
  // The lock of the linked file lies beside the file the link leads to.
  const Holder h = hold("LINK.ADR", PLAT_LOCK_EXCLUSIVE, 200, true);
  EXPECT_TRUE(fs::exists(dir_ / "geteilt" / ".ADR.ADR.lck"));
  EXPECT_FALSE(fs::exists(dir_ / ".LINK.ADR.lck"));
  end(h);
  EXPECT_FALSE(fs::exists(dir_ / "geteilt" / ".ADR.ADR.lck"));
}

TEST_F(FileLock, WorkFilesStayOutOfTheDrivesAndGoAtTheEnd) {
  const int h = plat_work_create("N_SPPL1");
  ASSERT_GE(h, 0);
  ASSERT_EQ(plat_file_write(h, "ABC", 3), 3);
  ASSERT_EQ(plat_file_close(h), 0);
  EXPECT_EQ(plat_file_exists("N_SPPL1"), 0);
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().filename() != "KUNDEN.ADR") ADD_FAILURE() << e.path();
  const int r = plat_work_open("N_SPPL1", DOS_READ);
  char buf[4] = {};
  ASSERT_GE(r, 0);
  EXPECT_EQ(plat_file_read(r, buf, 3), 3);
  EXPECT_STREQ(buf, "ABC");
  plat_file_close(r);
  for (const char* bad : {"", "..", "a/b", "..\\x"}) EXPECT_LT(plat_work_create(bad), 0) << bad;
  plat_work_cleanup();
  EXPECT_LT(plat_work_open("N_SPPL1", DOS_READ), 0);
}

TEST_F(FileLock, TwoSavesOfOneFileAtOnceHaveScratchFilesOfTheirOwn) {
  PlatSave a, b;
  ASSERT_GE(plat_save_open("KUNDEN.ADR", &a), 0);
  ASSERT_GE(plat_save_open("kunden.adr", &b), 0);
  EXPECT_STRNE(a.scratch, b.scratch);
  ASSERT_EQ(plat_file_write(a.handle, "erste", 5), 5);
  ASSERT_EQ(plat_file_write(b.handle, "zweite", 6), 6);
  ASSERT_EQ(plat_save_commit(&a), 0);
  EXPECT_EQ(plat_file_exists("KUNDEN.ADR"), 1);
  ASSERT_EQ(plat_save_commit(&b), 0);
  std::ifstream in(dir_ / "KUNDEN.ADR");
  std::string s;
  in >> s;
  EXPECT_EQ(s, "zweite");  // whole, never a mix of the two
  std::vector<std::string> namen;
  for (const auto& e : fs::directory_iterator(dir_)) namen.push_back(e.path().filename().string());
  EXPECT_EQ(namen, std::vector<std::string>{"KUNDEN.ADR"});
}

}  // namespace
