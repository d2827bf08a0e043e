// The spool buffer, its hand-over to the tick task, the tick task that feeds the
// printer in the background, and the program-wide Ctrl-Break and critical-error handlers.
#include "printing/spool.h"

#include "platform/clock.h"
#include "platform/printer_port.h"
#include "screen/cells.h"

uint8_t* spool_ptr = nullptr;
uint8_t* spool_ptr1 = nullptr;
std::atomic<uint16_t> SPOOL_OFF{0};
std::atomic<uint16_t> SP_BYTES{0};
std::atomic<int16_t> SPOOL_ST{0};
std::atomic<int16_t> mldg_flag{0};
std::atomic<int16_t> spool_letzter_block{0};

namespace {

PlatTickFn _oldfunc = nullptr;  // tick handler installed before ours

constexpr int bytes_per_tick = 20;   // at most this many bytes leave the buffer a tick
constexpr int busy_polls = 10;       // status reads waiting for "not busy" before a tick's first byte
constexpr int mldg_pause_ms = 2000;  // how long a spooler message stays on the message row
constexpr int mldg_cells = 30;       // cells cleared after a spooler message
constexpr int mldg_vorher_cells = 70;  // cells cleared before it, as for every message
constexpr int harderror_fail = 2;    // what a failing DOS call gives back after a critical error

// Time-out, I/O error or off line, and the paper is not the reason.
bool drucker_fehler(int st) {
  bool gestoert = (st & (PST_TIMEOUT | PST_IOERROR)) != 0 || (st & PST_SELECTED) == 0;
  return gestoert && (st & PST_PAPEROUT) == 0;
}

bool kein_papier(int st) { return (st & PST_PAPEROUT) != 0; }

// Shows a spooler message on the message row long enough to be read, then clears it.
void spool_mldg(const char* text) {
  // Deliberate: the cells are cleared before the text is drawn, as the program's own
  // messages do; the font is drawn transparently, so over a help line the message
  // would be an illegible overlap.
  wr_char(29, 1, 219, color15, mldg_vorher_cells);
  wr_str(29, 1, 79, color0, text);
  // Deliberate: the fixed busy delay of 40001 x 201 empty loop iterations is a timed
  // pause of 2 seconds, so the message stays readable on any machine.
  plat_pause(mldg_pause_ms);
  wr_char(29, 1, 219, color15, mldg_cells);
}

// The printer failed while sending: the rest of the buffer is dropped.
void druck_abbruch() {
  spool_mldg("Druck abgebrochen");
  SPOOL_ST = 0;
}

// The printer is out of paper: the message once, the buffer stays owned.
void papier_mldg() {
  if (mldg_flag != 1) {
    spool_mldg("Drucker hat kein Papier mehr");
    mldg_flag = 1;
  }
}

}  // namespace

void newint_1c() { _oldfunc = plat_tick_install(newfunc_1c); }

void altint_1c() { plat_tick_install(_oldfunc); }

void newfunc_1c() {
  if (SPOOL_ST == 0) return;

  int st = plat_printer_status();
  if (drucker_fehler(st)) {
    druck_abbruch();
    return;
  }
  if (kein_papier(st)) {
    papier_mldg();
    return;
  }

  // Deliberate: behind a target without a cable (a PDF, a file, the system's spooler)
  // the whole owned block goes out in one tick; the 20 bytes a tick model the
  // parallel cable and stay for devices and the simulated printer. The same loop,
  // status checks and messages either way.
  const int grenze = plat_printer_has_cable() ? bytes_per_tick : int(SP_BYTES);
  for (int n = 0; n < grenze; ++n) {
    mldg_flag = 0;
    if (n == 0) {
      int polls = 0;
      while (polls < busy_polls && (plat_printer_status() & PST_NOTBUSY) == 0) ++polls;
      if (polls == busy_polls) return;  // still busy: next tick
    }
    uint16_t off = SPOOL_OFF;
    if (spool_ptr == nullptr || off >= spool_pgraph * 16u) {  // never read past the buffer
      SPOOL_ST = 0;
      return;
    }
    st = plat_printer_send(spool_ptr[off]);
    if (drucker_fehler(st)) {
      druck_abbruch();
      return;
    }
    if (kein_papier(st)) {  // the same byte goes out again once there is paper
      papier_mldg();
      return;
    }
    SPOOL_OFF = uint16_t(off + 1);
    if (--SP_BYTES == 0) {
      // The job's last block is out: the port writes the job now.
      if (spool_letzter_block == 1) {
        spool_letzter_block = 0;
        plat_printer_job_end();
      }
      SPOOL_ST = 0;
      return;
    }
  }
}

namespace {
// The hand-over: the words the tick task sends from, SPOOL_ST last. ende: the block
// is the last of its job.
void uebergabe(bool ende) {
  spool_letzter_block = ende ? 1 : 0;
  SPOOL_OFF = 0;
  SP_BYTES = uint16_t(spool_ptr1 - spool_ptr);
  // Deliberate: an empty buffer is not handed over; the tick task would otherwise send
  // a byte and count the remaining bytes down from 65535.
  if (SP_BYTES == 0) {
    spool_letzter_block = 0;
    if (ende) plat_printer_job_end();  // nothing left to send: the job is complete
    return;
  }
  SPOOL_ST = 1;
}
}  // namespace

void spool_uebergabe() { uebergabe(false); }

void spool_uebergabe_ende() { uebergabe(true); }

void spool_warten() {
  while (SPOOL_ST != 0) plat_idle();
}

// Ctrl-Break and Ctrl-C: always "continue".
int break_handler() { return 1; }

// Critical device errors: no prompt; the failing call returns to the program as failed.
int harderror_handler(int, int, int, int) { return harderror_fail; }
