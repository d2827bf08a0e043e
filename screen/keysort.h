// Key comparison with the suite's umlaut order and the key sort that reads every key
// from an open file when it compares it.
#pragma once
#include <cstdint>

inline constexpr int vergl_vindex1 = 6;  // primary key length, bytes
inline constexpr int vergl_vindex2 = 4;  // secondary key length, bytes

extern int zw_krit_flag;  // 1: equal primary keys are decided by the secondary key
extern uint16_t* s_eintrnr_v;  // entry list the sorts permute (reserved at start-up)

int vergl_strings(const uint8_t* ptr1, const uint8_t* ptr2, int anzsp, const uint8_t* ptr3,
                  const uint8_t* ptr4);
int sort_zw_krit(const uint8_t* ptr1, const uint8_t* ptr2, int anzsp);

// Where the key sort reads the keys: the open file handle of the primary keys and
// the byte offset of entry k's key (offset = k * step + base), the same for the
// secondary key when zw_krit_flag is set.
struct key_quelle {
  int handle;      // primary key file
  long base, step; // offset of entry k's primary key: base + k * step
  int handle2;     // secondary key file (zw_krit_flag), -1 = none
  long base2, step2;
};
// Orders the positions lo..hi of s_eintrnr_v by the keys of the entries they hold;
// 1, or 0 after "Fehler beim Laden der Daten" when a key cannot be read.
int key_sort(const key_quelle& q, int lo, int hi);
// Sorts the chooser entries 0..anz_dnamen-1 by the keys in "N_SPPL2".
int sortiere_dateien(int anz_dnamen);
