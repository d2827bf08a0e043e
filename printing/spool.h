// The spool buffer, its hand-over to the tick task and the tick task itself;
// the program-wide Ctrl-Break and critical-error handlers.
#pragma once
#include <atomic>
#include <cstdint>

inline constexpr uint16_t spool_pgraph = 1500;   // buffer size, 16-byte paragraphs
inline constexpr uint16_t spoolbyte_max = 23999;  // highest usable byte count

extern uint8_t* spool_ptr;   // start of the spool buffer (reserved by init)
extern uint8_t* spool_ptr1;  // write position
extern std::atomic<uint16_t> SPOOL_OFF;  // offset of the next byte the tick task sends
extern std::atomic<uint16_t> SP_BYTES;   // bytes still to send
extern std::atomic<int16_t> SPOOL_ST;    // 1 = the tick task owns the buffer
extern std::atomic<int16_t> mldg_flag;   // 1 = paper-out message shown
extern std::atomic<int16_t> spool_letzter_block;  // 1 = the block handed over ends its job

void newint_1c();   // installs the tick task
void altint_1c();   // restores the previous tick handler
void newfunc_1c();  // the tick task
// Hands the bytes written so far (spool_ptr .. spool_ptr1) to the tick task.
void spool_uebergabe();
// The same for the last block of a job: when the tick task has sent it, it tells the
// printer port that the job is complete (a preview job's PDF is written at once).
void spool_uebergabe_ende();
// Waits (busy poll through the platform) until the tick task has sent everything.
void spool_warten();
int break_handler();
int harderror_handler(int errval, int ax, int bp, int si);
