// Whole-file locks between processes, for files that several programs (or several
// desks on a shared drive) change. A lock lives in a small hidden lock file beside
// the file it guards (".NAME.EXT.lck", never listed by the directory search), taken
// with fcntl open-file-description record locks: those hold across processes, on NFS
// and SMB shares too, and vanish with the process, so a crash never leaves a stale
// lock. The lock file is removed by the last holder. While a process holds the
// exclusive lock, its lock file names the holder (program, user, host).
#pragma once
#include "platform/dos.h"

inline constexpr int PLAT_LOCK_SHARED = 0;     // readers: any number at the same time
inline constexpr int PLAT_LOCK_EXCLUSIVE = 1;  // one writer, no reader

// Results of plat_lock_take.
inline constexpr int PLAT_LOCK_TAKEN = 0;
inline constexpr int PLAT_LOCK_BUSY = 1;     // another open file holds a conflicting lock
inline constexpr int PLAT_LOCK_FAILED = -1;  // the lock file could not be made (plat_dos_error)

struct PlatLock {
  int fd = -1;               // host descriptor of the lock file; -1 when none is held
  int mode = PLAT_LOCK_SHARED;
  char path[kSavePath]{};    // host path of the lock file
  // After PLAT_LOCK_BUSY: who holds it, as plat_lock_holder says (1 a writer, named
  // in holder, 2 readers, 0 not known any more).
  int held_by = 0;
  char holder[128]{};
};

// Takes the lock of the file at DOS path dos_path without waiting, or retrying for up
// to wait_ms milliseconds of real time. The exclusive lock writes holder (the
// program's name) with the user and the host into the lock file. A shared lock in a
// directory where no lock file can be made (a read-only share) is taken as held
// without a file, since no writer can change anything there either.
int plat_lock_take(const char* dos_path, int mode, int wait_ms, const char* holder, PlatLock* l) noexcept;
// Gives the lock up; the lock file goes when no other process holds it (safe twice).
void plat_lock_release(PlatLock* l) noexcept;
// Who holds the lock of the file at dos_path: 1 with "program, user@host" in out when
// a writer holds it, 2 (out empty) when only readers hold it, 0 when it is free.
int plat_lock_holder(const char* dos_path, char* out, int out_size) noexcept;
// Gives up every lock this process still holds (the program is ending).
void plat_lock_release_all() noexcept;
