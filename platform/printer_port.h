// The first parallel port: status byte and sending one byte, with the backends
// chosen by KORVANT_PRINTER or else by the setting file DRUCKER.INI of the start
// directory (pdf:DIR, file:PATH, dev:PATH, lp:QUEUE, sim:PATH, cups:QUEUE; default
// pdf:Druckausgabe, the preview printer).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Status bits as the BIOS printer service reports them.
inline constexpr int PST_TIMEOUT = 0x01;
inline constexpr int PST_IOERROR = 0x08;
inline constexpr int PST_SELECTED = 0x10;
inline constexpr int PST_PAPEROUT = 0x20;
inline constexpr int PST_ACK = 0x40;
inline constexpr int PST_NOTBUSY = 0x80;

void plat_printer_init() noexcept;
// The target in use, e.g. "pdf:Druckausgabe", "cups:BUERO".
std::string plat_printer_target() noexcept;
// The user's choice of printer: written into the setting file of the start directory
// (paper and offset kept) and in force from the next job on. False with *error
// (German) when the target is unknown or the file cannot be written.
bool plat_printer_choose(const std::string& target, std::string* error) noexcept;
// A queue of the system's print spooler, for the choice: its name, its state in words
// (code page 437: "bereit", "angehalten", ...) and whether it is the default.
struct PlatQueue {
  std::string name;
  std::string state;
  bool is_default = false;
};
// The spooler's queues by name; false with *error (code page 437) when it cannot be reached.
bool plat_printer_queues(std::vector<PlatQueue>& out, std::string* error) noexcept;
// The title the spooler shows for the jobs from now on (UTF-8), e.g.
// "QUB1 – Etiketten DEMO.ADR"; nullptr or "": "KORVANT".
void plat_printer_set_title(const char* utf8) noexcept;
// How to choose a printer (UTF-8), added to the report of the first PDF of a program
// that was given no printer at all (no KORVANT_PRINTER, no setting).
void plat_printer_set_hint(const char* utf8) noexcept;
// The number the spooler gave the last job handed to it (cups:, lp:), 0 for none.
int plat_printer_last_job() noexcept;
int plat_printer_status() noexcept;
// Sends one byte; returns the status after the send.
int plat_printer_send(uint8_t byte) noexcept;
// Printer type 1-5 of the driver in use (default 2); a job is read with the type in
// force at its first byte.
void plat_printer_set_type(int type) noexcept;
// The preview printer's paper and offset (pdf:, cups:), read by plat_printer_init from
// KORVANT_PAPIER (A4, Letter or endlos; default A4) and KORVANT_VERSATZ ("X,Y" in mm,
// default 0,0). A value that cannot be read is reported on the standard error output
// and the default holds.
// Label rows on continuous paper for the next preview job: the first row's top below
// the top of the form and the pitch of the rows, 1/10800 inch. The job's PDF pages then
// hold whole rows. Sheets ignore it.
inline constexpr int64_t PRN_ZEILEN_EINHEIT = 10800;  // units of the label row hint a inch
void plat_printer_label_rows(int64_t first, int64_t pitch) noexcept;
// The paper of the next preview job when it is a label sheet: sheets of width x height
// (1/10800 inch) instead of the configured paper, the offset kept; 0, 0: the configured.
void plat_printer_sheet(int64_t width, int64_t height) noexcept;
// The simulated printer's state from the key script: ready|busy|paperout|offline|error.
// Returns 0 for an unknown state.
int plat_printer_sim_state(const char* state) noexcept;
// False when no cable stands behind the port (pdf:, cups:, file:, lp:): the bytes may
// leave the spooler as fast as they come; dev: and sim: have one.
bool plat_printer_has_cable() noexcept;
// The program has sent the last byte of a job: the job ends now (a preview job's PDF is
// written and reported) instead of after 5 s without a byte.
void plat_printer_job_end() noexcept;
// Called on every wait with the program's clock: ends a job after 5 s without a byte.
void plat_printer_poll() noexcept;
// plat_printer_poll, then the oldest waiting report handed to the report hook; true
// when one was. Called by a key wait, once: a report stands until the key.
bool plat_printer_report() noexcept;
// Ends the open job (program end).
void plat_printer_finish() noexcept;
// Virtual time (us) the port last took a byte, for the stuck-run check.
int64_t plat_printer_last_byte_us() noexcept;
// Where the port reports what became of a job: "Druckauftrag gespeichert: DIR/NAME.pdf",
// "Druckauftrag an QUEUE gesendet (Auftrag N)", and failures (failed true): "Fehler
// beim Drucken: ...", "Drucker QUEUE nicht gefunden; PDF: Druckausgabe/NAME.pdf".
// fn gets the text in code page 437, on the program's thread, from a key wait (never
// while the port is busy); nullptr: the texts go to the standard error output, as
// they do at the end of the program.
void plat_printer_set_report(void (*fn)(const char* text, bool failed)) noexcept;
// Jobs since plat_printer_init that could not be completed (a full disk under pdf:,
// the spooler not taking a job under lp: and cups:); each was reported as failed.
int plat_printer_failed_jobs() noexcept;
