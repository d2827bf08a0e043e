// The first parallel port: status byte and sending one byte, with the backends
// chosen by KORVANT_PRINTER (pdf:DIR, file:PATH, dev:PATH, lp:QUEUE, sim:PATH,
// cups:QUEUE; default pdf:Druckausgabe, the preview printer).
#pragma once
#include <cstdint>

// Status bits as the BIOS printer service reports them.
inline constexpr int PST_TIMEOUT = 0x01;
inline constexpr int PST_IOERROR = 0x08;
inline constexpr int PST_SELECTED = 0x10;
inline constexpr int PST_PAPEROUT = 0x20;
inline constexpr int PST_ACK = 0x40;
inline constexpr int PST_NOTBUSY = 0x80;

void plat_printer_init() noexcept;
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
// Ends the open job (program end).
void plat_printer_finish() noexcept;
// Virtual time (us) the port last took a byte, for the stuck-run check.
int64_t plat_printer_last_byte_us() noexcept;
// Where the port reports what became of a job of the preview printer (pdf:, cups:):
// "Druckauftrag gespeichert: DIR/NAME.pdf", "Druckauftrag an Drucker QUEUE übergeben",
// "Fehler beim Drucken: ...". fn gets the text in code page 437, on the program's
// thread, from plat_printer_poll (never while the port is busy); nullptr: the texts go
// to the standard error output, as they do at the end of the program.
void plat_printer_set_report(void (*fn)(const char* text)) noexcept;
// Jobs since plat_printer_init that could not be completed (a full disk under pdf:,
// lp missing or failing under lp: and cups:); each was reported as "Fehler beim Drucken: ...".
int plat_printer_failed_jobs() noexcept;
