// The entry writer without dialogs: the record at its place in the address file,
// then one key entry in each key file, every file opened and closed again.
#include "addresses/adr_import_io.h"

#include <cstdio>
#include <cstring>

#include "addresses/adr_file.h"
#include "platform/dos.h"

namespace {

// One place written: the file, where, and what stood there before (bytes and the
// file's length), so that a later failure can take the write back.
struct Alt {
  char name[adr_namelgth];
  long pos = 0;
  long laenge = -1;  // the file's length before; -1: nothing written
  long alt_n = 0;    // old bytes read (fewer at the end of the file)
  uint8_t alt[adr_lgth];
};

// Writes n bytes at offset pos of the file name, after noting in a what stood there;
// 1, or 0 with *fehler.
int schreiben_bei(const char* name, long pos, const uint8_t* daten, long n, int* fehler, Alt* a) {
  const int h = plat_file_open(name, DOS_RDWR);
  if (h < 0) {
    *fehler = plat_dos_error();
    return 0;
  }
  std::snprintf(a->name, sizeof a->name, "%s", name);
  a->pos = pos;
  int ok = 1;
  const long laenge = plat_file_length(h);
  if (laenge < 0 || plat_file_seek(h, pos, 0) < 0 ||
      (a->alt_n = plat_file_read(h, a->alt, static_cast<unsigned long>(n))) < 0 || plat_file_seek(h, pos, 0) < 0) {
    *fehler = plat_dos_error();
    ok = 0;
  } else {
    a->laenge = laenge;
    const long r = plat_file_write(h, daten, static_cast<unsigned long>(n));
    if (r < 0) {
      *fehler = plat_dos_error();
      ok = 0;
    } else if (r < n) {
      *fehler = adr_io_kurz;
      ok = 0;
    }
  }
  if (plat_file_close(h) != 0 && ok) {
    *fehler = plat_dos_error();
    ok = 0;
  }
  return ok;
}

// Puts back what stood at the place before and the file's old length, as far as the
// system lets it.
void zuruecknehmen(const Alt& a) {
  if (a.laenge < 0) return;
  const int h = plat_file_open(a.name, DOS_RDWR);
  if (h < 0) return;
  if (a.alt_n > 0 && plat_file_seek(h, a.pos, 0) >= 0) (void)plat_file_write(h, a.alt, static_cast<unsigned long>(a.alt_n));
  if (plat_file_length(h) > a.laenge) (void)plat_file_set_length(h, a.laenge);
  (void)plat_file_close(h);
}

}  // namespace

int adr_eintrag_schreiben(const char* adr_name, const uint8_t* satz, int eintrag_nr, int* fehler,
                          bool* satz_da) {
  *satz_da = false;
  if (eintrag_nr < kl_eintrnr || eintrag_nr > gr_eintrnr) {
    *fehler = 0;
    return 0;
  }
  // Deliberate: a write that fails part-way (the record, or one of its keys) takes
  // back every place already written, the record included, and a file extended by it
  // gets its old length again: the address file and its key files stay in step, and
  // no entry is left behind the count.
  static Alt alt[1 + anz_index];
  for (Alt& a : alt) a.laenge = -1;
  const auto zurueck = [&](int n) {
    for (int i = n - 1; i >= 0; --i) zuruecknehmen(alt[i]);
    return 0;
  };
  const long pos = adr_kopf_lgth + static_cast<long>(eintrag_nr - 1) * adr_lgth;
  if (!schreiben_bei(adr_name, pos, satz, adr_lgth, fehler, &alt[0])) return zurueck(1);
  char iname[adr_namelgth];
  for (int i = 0; i < anz_index; ++i) {
    size_t l = 0;
    for (; l + 1 < sizeof iname && adr_name[l] != 0; ++l) iname[l] = adr_name[l];
    iname[l] = 0;
    set_dat_ext(iname, sizeof iname, index_v[i].ext);
    uint8_t key[16];
    index_schluessel(satz, i, key);
    const long kpos = static_cast<long>(eintrag_nr - 1) * index_v[i].groesse;
    if (!schreiben_bei(iname, kpos, key, index_v[i].groesse, fehler, &alt[1 + i])) return zurueck(2 + i);
  }
  *satz_da = true;
  return 1;
}
