// Key comparison with the umlaut order of the suite, and the quicksort that orders
// an entry list by keys it reads from an open file one comparison at a time, so
// that no key array is ever held in memory.
#include "screen/keysort.h"

#include "platform/dos.h"
#include "screen/cells.h"
#include "screen/input.h"

#include <cstring>

int zw_krit_flag = 0;
uint16_t* s_eintrnr_v = nullptr;

namespace {

constexpr int kein_basis = -1;  // a byte without a base letter

const char txt_lade_fehler[] = "Fehler beim Laden der Daten";
const char txt_nicht_gefunden[] = "Datei nicht gefunden";
const char txt_n_sppl2[] = "N_SPPL2";

// The letter a special letter sorts behind: the umlauts, the two accented e and
// the sharp s of code page 437.
int basis_buchstabe(uint8_t b) {
  switch (b) {
    case 0x84: return 'a';  // ä
    case 0x94: return 'o';  // ö
    case 0x81: return 'u';  // ü
    case 0x8E: return 'A';  // Ä
    case 0x99: return 'O';  // Ö
    case 0x9A: return 'U';  // Ü
    case 0x82: return 'e';  // é
    case 0x8A: return 'e';  // è
    case 0xE1: return 's';  // ß
    default: return kein_basis;
  }
}

// The order of two different bytes x (first key) and y (second key): 1 when the
// first key sorts after the second, -1 otherwise. A special letter is compared
// through its base letter; a byte above 'z' without one makes the first key the
// greater, whichever of the two bytes it is.
int vergl_byte(uint8_t x, uint8_t y) {
  if (x > y) {
    if (x <= 0x7A) return 1;
    const int bx = basis_buchstabe(x);
    if (bx == kein_basis) return 1;
    return y > bx ? -1 : 1;
  }
  if (y <= 0x7A) return -1;
  const int by = basis_buchstabe(y);
  if (by == kein_basis) return 1;
  return x <= by ? -1 : 1;
}

// One key of an entry as the sort holds it: the primary key and, while the
// secondary key decides ties, the secondary key.
struct sort_key {
  uint8_t k1[vergl_vindex1];
  uint8_t k2[vergl_vindex2];
};

// Reads up to n bytes at offset into buf; false when the seek or the read fails.
// A key file shorter than the list is no error. Deliberate: the bytes it lacks read
// as blanks; keeping what the buffer held before gave a missing entry the key of
// whichever entry was read last, so one entry compared differently each time and
// the quicksort fell to its quadratic worst case (minutes for 10000 entries).
bool lies_bytes(int handle, long offset, uint8_t* buf, unsigned long n) {
  if (plat_file_seek(handle, offset, 0) != offset) return false;
  const long r = plat_file_read(handle, buf, n);
  if (r >= 0 && static_cast<unsigned long>(r) < n) std::memset(buf + r, ' ', n - static_cast<unsigned long>(r));
  return r >= 0;
}

// Reads the key of entry k; false after "Fehler beim Laden der Daten".
bool lies_key(const key_quelle& q, uint16_t k, sort_key& key) {
  const long off1 = q.base + static_cast<long>(k) * q.step;
  bool ok;
  if (!zw_krit_flag) {
    ok = lies_bytes(q.handle, off1, key.k1, vergl_vindex1);
  } else {
    const long off2 = q.base2 + static_cast<long>(k) * q.step2;
    if (q.handle2 == q.handle && off2 == off1 + vergl_vindex1) {
      // The secondary key directly behind the primary one (".ID2"): one read.
      uint8_t both[vergl_vindex1 + vergl_vindex2];
      std::memcpy(both, key.k1, vergl_vindex1);
      std::memcpy(both + vergl_vindex1, key.k2, vergl_vindex2);
      ok = lies_bytes(q.handle, off1, both, sizeof both);
      if (ok) {
        std::memcpy(key.k1, both, vergl_vindex1);
        std::memcpy(key.k2, both + vergl_vindex1, vergl_vindex2);
      }
    } else {
      ok = lies_bytes(q.handle, off1, key.k1, vergl_vindex1) && q.handle2 >= 0 &&
           lies_bytes(q.handle2, off2, key.k2, vergl_vindex2);
    }
  }
  if (!ok) pr_message(txt_lade_fehler);
  return ok;
}

// 1 when key a sorts after key b.
bool sortiert_nach(const sort_key& a, const sort_key& b) {
  return vergl_strings(a.k1, b.k1, vergl_vindex1, a.k2, b.k2) == 1;
}

constexpr int stapel_max = 50;  // pending ranges, used from index 1

}  // namespace

int sort_zw_krit(const uint8_t* ptr1, const uint8_t* ptr2, int anzsp) {
  for (int i = 0; i < anzsp; ++i)
    if (ptr1[i] != ptr2[i]) return vergl_byte(ptr1[i], ptr2[i]);
  return -1;
}

int vergl_strings(const uint8_t* ptr1, const uint8_t* ptr2, int anzsp, const uint8_t* ptr3,
                  const uint8_t* ptr4) {
  for (int i = 0; i < anzsp; ++i)
    if (ptr1[i] != ptr2[i]) return vergl_byte(ptr1[i], ptr2[i]);
  if (zw_krit_flag && ptr3 != nullptr && ptr4 != nullptr)
    return sort_zw_krit(ptr3, ptr4, vergl_vindex2) == 1 ? 1 : -1;
  return -1;
}

int key_sort(const key_quelle& q, int lo, int hi) {
  if (s_eintrnr_v == nullptr) return lo < hi ? 0 : 1;
  int lx[stapel_max + 1];
  int rx[stapel_max + 1];
  int sp = 1;
  lx[sp] = lo;
  rx[sp] = hi;
  sort_key pivot{};
  sort_key key{};
  while (sp > 0) {
    int l = lx[sp];
    int r = rx[sp];
    --sp;
    while (l < r) {
      if (!lies_key(q, s_eintrnr_v[(l + r) / 2], pivot)) return 0;
      int i = l;
      int j = r;
      while (i <= j) {
        // Each scan stops at the latest at the entry the other one left behind
        // (or at the pivot's own entry), whatever the order of the bytes, so the
        // scans stay inside the range; the bounds only guard the entry list
        // against a key file that changed while it was being sorted.
        for (;;) {
          if (!lies_key(q, s_eintrnr_v[i], key)) return 0;
          if (i >= r || !sortiert_nach(pivot, key)) break;
          ++i;
        }
        for (;;) {
          if (!lies_key(q, s_eintrnr_v[j], key)) return 0;
          if (j <= l || !sortiert_nach(key, pivot)) break;
          --j;
        }
        if (i <= j) {
          const uint16_t t = s_eintrnr_v[i];
          s_eintrnr_v[i] = s_eintrnr_v[j];
          s_eintrnr_v[j] = t;
          ++i;
          --j;
        }
      }
      // Deliberate: the larger part waits on the stack and the sort goes on with
      // the smaller one, so fewer than 17 ranges are ever pending and the two
      // 50-entry stacks cannot overflow; the order that comes out is the same
      // either way, since the parts are sorted independently.
      const bool rechts_groesser = r - i > j - l;
      const int wl = rechts_groesser ? i : l;
      const int wr = rechts_groesser ? r : j;
      if (wl < wr) {
        if (sp >= stapel_max) return 0;  // cannot happen, see above
        ++sp;
        lx[sp] = wl;
        rx[sp] = wr;
      }
      if (rechts_groesser)
        r = j;
      else
        l = i;
    }
  }
  return 1;
}

int sortiere_dateien(int anz_dnamen) {
  const int h = plat_work_open(txt_n_sppl2, DOS_READ);
  if (h < 0) {
    pr_message(txt_nicht_gefunden);
    return 0;
  }
  int ergebnis = 1;
  if (s_eintrnr_v != nullptr) {
    for (int i = 0; i < anz_dnamen; ++i) s_eintrnr_v[i] = static_cast<uint16_t>(i);
    zw_krit_flag = 0;
    const key_quelle q{h, 0, vergl_vindex1, -1, 0, 0};
    ergebnis = key_sort(q, 0, anz_dnamen - 1);
  } else if (anz_dnamen > 0) {
    ergebnis = 0;  // no entry list reserved: the names stay unsorted
  }
  wr_char(mldg_zl, 1, 219, color15, 40);
  plat_file_close(h);
  return ergebnis;
}
