// The entry writer without dialogs: the record at its place in the address file,
// then one key entry in each key file, every file opened and closed again.
#include "addresses/adr_import_io.h"

#include <cstring>

#include "addresses/adr_file.h"
#include "platform/dos.h"

namespace {

// Writes n bytes at offset pos of the file name; 1, or 0 with *fehler.
int schreiben_bei(const char* name, long pos, const uint8_t* daten, long n, int* fehler) {
  const int h = plat_file_open(name, DOS_WRITE);
  if (h < 0) {
    *fehler = plat_dos_error();
    return 0;
  }
  int ok = 1;
  if (plat_file_seek(h, pos, 0) < 0) {
    *fehler = plat_dos_error();
    ok = 0;
  } else {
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

}  // namespace

int adr_eintrag_schreiben(const char* adr_name, const uint8_t* satz, int eintrag_nr, int* fehler,
                          bool* satz_da) {
  *satz_da = false;
  if (eintrag_nr < kl_eintrnr || eintrag_nr > gr_eintrnr) {
    *fehler = 0;
    return 0;
  }
  const long pos = adr_kopf_lgth + static_cast<long>(eintrag_nr - 1) * adr_lgth;
  if (!schreiben_bei(adr_name, pos, satz, adr_lgth, fehler)) return 0;
  *satz_da = true;
  char iname[adr_namelgth];
  for (int i = 0; i < anz_index; ++i) {
    size_t l = 0;
    for (; l + 1 < sizeof iname && adr_name[l] != 0; ++l) iname[l] = adr_name[l];
    iname[l] = 0;
    set_dat_ext(iname, sizeof iname, index_v[i].ext);
    uint8_t key[16];
    index_schluessel(satz, i, key);
    const long kpos = static_cast<long>(eintrag_nr - 1) * index_v[i].groesse;
    if (!schreiben_bei(iname, kpos, key, index_v[i].groesse, fehler)) return 0;
  }
  return 1;
}
