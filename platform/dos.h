// DOS services on the host: drives mapped to directories, DOS paths, file handles,
// directory search, free space, child programs of the suite. A failing call returns
// -1 (or 0 where stated) and leaves the DOS error number in plat_dos_error().
#pragma once
#include <cstdint>
#include <string>

// DOS error numbers.
inline constexpr int DOSERR_NOT_FOUND = 2;
inline constexpr int DOSERR_PATH = 3;
inline constexpr int DOSERR_TOO_MANY = 4;
inline constexpr int DOSERR_ACCESS = 5;
inline constexpr int DOSERR_MEMORY = 8;
inline constexpr int DOSERR_OTHER = 13;
// A write that came short (a full disk, the file-size limit), shown as "not enough space".
inline constexpr int DOSERR_DISK_FULL = DOSERR_MEMORY;

// Open modes.
inline constexpr int DOS_READ = 0;
inline constexpr int DOS_WRITE = 1;
inline constexpr int DOS_RDWR = 2;

// Reads KORVANT_DRIVES (default: C: is the start directory); current drive C:, directory root;
// no in-memory files.
void plat_dos_init() noexcept;
int plat_dos_error() noexcept;

// Path translation: the absolute upper-case DOS form ("C:\\DATEN\\KUNDEN.ADR") of a
// path relative to the current drive and directory; 0 when the drive is not mapped.
int plat_dos_fullpath(const char* path, char* out, int out_size) noexcept;
// The host path of a DOS path (components found case-insensitively; a missing last
// component keeps the name as given). Empty when the drive is not mapped.
std::string plat_host_path(const char* dos_path) noexcept;

int plat_file_create(const char* path) noexcept;  // truncates; handle or -1
int plat_file_open(const char* path, int mode) noexcept;
long plat_file_read(int handle, void* buf, unsigned long n) noexcept;   // bytes or -1
// Reads exactly n bytes: 0, or -1 when the read failed (the DOS error in
// plat_dos_error()) or the file ended first (plat_dos_error() is 0 then). What the
// readers of the suite's files use, so that a short file is never taken for a whole one.
int plat_file_read_exact(int handle, void* buf, unsigned long n) noexcept;
long plat_file_write(int handle, const void* buf, unsigned long n) noexcept;
long plat_file_seek(int handle, long offset, int whence) noexcept;  // 0 set, 1 cur, 2 end
long plat_file_length(int handle) noexcept;
// Cuts (or extends) the file to length bytes, as a DOS write of 0 bytes at that
// position does; 0 or -1.
int plat_file_set_length(int handle, long length) noexcept;
int plat_file_close(int handle) noexcept;  // 0 or -1
int plat_file_delete(const char* path) noexcept;  // 0 or -1
// Fails with 5 when the target exists in any case of its name; never replaces.
int plat_file_rename(const char* from, const char* to) noexcept;
// 1 when an ordinary file exists at the DOS path.
int plat_file_exists(const char* path) noexcept;
// A read-only file held in memory under the DOS path (compared without case), for
// data a program reads as a file that is on no disk (an address file built from
// another format): opened for reading like any file, never written, replaced by a
// second call with the same path, dropped by plat_dos_init. 0, or -1 (out of memory).
int plat_mem_file(const char* dos_path, const void* data, unsigned long n) noexcept;

// Safe saving: a file is written beside its target under a scratch name the directory
// search never lists, flushed, and only then put in the target's place, so the
// target holds either its old bytes or the complete new ones.
// A write through the handle that failed or came short makes the commit fail too.
inline constexpr int kSavePath = 1024;  // bytes of a host path kept in PlatSave
struct PlatSave {
  int handle = -1;            // DOS handle of the scratch file; -1 when none is open
  char target[kSavePath]{};   // host path of the target
  char scratch[kSavePath]{};  // host path of the scratch file beside it
};
// Creates the scratch file beside the target; its handle (for plat_file_write) or -1.
int plat_save_open(const char* path, PlatSave* s) noexcept;
// Flushes and closes the scratch file and replaces the target with it; 0, or -1 with
// the target untouched, the scratch file removed and the error in plat_dos_error().
int plat_save_commit(PlatSave* s) noexcept;
// Closes and removes the scratch file; the target stays as it was (safe twice).
void plat_save_abort(PlatSave* s) noexcept;
// Commits n saves as one set: the targets are replaced all or none; 0 or -1 as above
// (every scratch file removed on failure).
int plat_save_commit_set(PlatSave* s, int n) noexcept;
// 1 when the last commit succeeded but could not remove the backup of an old target
// (it is removed at a later save).
int plat_save_warning() noexcept;
// Saving over a file that changed on disk (another size, modification time or file)
// since this program last read or saved it: plat_save_open first asks check with the
// DOS path; an answer of 0 makes it fail with error 5 and leaves the file alone.
// nullptr (the default): no check.
void plat_set_changed_check(int (*check)(const char* dos_path)) noexcept;
// 1 when the last save that failed was declined by that check (the user said N): the
// caller shows no error for it. Reset by the next plat_save_open and the next failure.
int plat_save_declined() noexcept;
// Replaces the file to with the file from in one step (to need not exist); 0 or -1.
int plat_file_replace(const char* from, const char* to) noexcept;

// Test hook: the nth call from now (1 = the next) of one operation fails with DOS
// error err; a write failing with err 0 writes half its bytes, as on a full disk.
// Creates count plat_file_create and the scratch file of plat_save_open, writes
// plat_file_write and the flush of a commit, renames plat_file_rename, plat_file_replace
// and the replacing step of a commit, deletes plat_file_delete and the removal of the
// backups of a set commit. nth 0 turns it off.
// KORVANT_FAULT=create|write|rename|delete:N:E sets it at plat_dos_init.
enum class PlatFault { create, write, rename, remove };
void plat_fault_set(PlatFault op, long nth, int err) noexcept;
// Like plat_fault_set, and every later call of the operation fails as well.
void plat_fault_set_from(PlatFault op, long nth, int err) noexcept;
// 1 once the injected fault has happened.
int plat_fault_fired() noexcept;

// The host names in the directory of dos_path that fold onto its last component
// (its own name in any case), separated by ", " into *names; their number.
int plat_case_names(const char* dos_path, std::string* names) noexcept;
// The host path the DOS path leads to with every link resolved; empty when it does
// not exist.
std::string plat_real_path(const char* dos_path) noexcept;

// Where an output the user named by its host path is written. 1: it exists and is
// no ordinary file (a device, a FIFO, /dev/stdout on a pipe) and is written in place,
// as a device is; 0: it is (or will be) an ordinary file, *target the file to write
// beside and rename onto: the file a link leads to, so the link stays and the file
// behind it gets the output.
int plat_output_target(const char* host_path, std::string* target) noexcept;

// Work files of this process (chooser lists, ...): private to
// the process, in a directory of its own under $XDG_RUNTIME_DIR or the system's
// temporary directory, outside every drive, so two programs in one work directory
// never share one and the user never sees them. name is a bare file name.
int plat_work_create(const char* name) noexcept;           // truncates; handle or -1
int plat_work_open(const char* name, int mode) noexcept;   // handle or -1
int plat_work_delete(const char* name) noexcept;           // 0, or -1 when not there
// Removes every work file and their directory (the program is ending; safe twice).
void plat_work_cleanup() noexcept;

// Directory search over ordinary files whose names fit 8.3, in the byte order of
// the upper-cased names.
struct PlatFind {
  char name[13];        // upper case, "NAME.EXT"
  uint32_t size;        // bytes
  uint16_t date, time;  // DOS packed date and time of the last change
  uint8_t attr;         // 0x20 archive
  int index_;           // position in the listing (private)
  void* list_;          // the listing (private)
};
int plat_find_first(const char* pattern, int attr, PlatFind* f) noexcept;  // 0 found, -1 none
// 1 when a bare file name (no drive or directory) is one the directory search
// lists: upper-cased it fits 8.3 and holds no character DOS forbids in names.
int plat_name_fits_83(const char* name) noexcept;
int plat_find_next(PlatFind* f) noexcept;
void plat_find_close(PlatFind* f) noexcept;  // frees the listing (also safe twice)

int plat_get_drive() noexcept;                 // 0 = A:
int plat_set_drive(int drive) noexcept;        // 0 or -1 when unmapped
// Current directory of a drive (0 = current, 1 = A:) without drive and leading
// backslash, upper case, like DOS: "" at the root, "DATEN\\2024".
int plat_get_curdir(int drive, char* out, int out_size) noexcept;
int plat_chdir(const char* path) noexcept;     // 0 or -1
int plat_mkdir(const char* path) noexcept;
// Free bytes of a drive (0 = current, 1 = A:), capped at 2,147,483,647; -1 unmapped.
long plat_disk_free(int drive) noexcept;

// Maps errno to a DOS error number.
int plat_dos_error_from_errno(int err) noexcept;

// Runs "QUB1.EXE", "QUB2.EXE" or "QUB_IMP.EXE" (the programs beside the running one)
// without arguments and waits; returns its exit status, -1 when it could not start.
// The key script and the clock go on in the child and come back afterwards.
int plat_exec_child(const char* name) noexcept;

// Ctrl-Break / Ctrl-C are ignored from here on.
void plat_ignore_break() noexcept;
