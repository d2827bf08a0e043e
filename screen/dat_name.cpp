// The file-name check shared by every dialog that creates or names a file.
#include "screen/dat_name.h"

#include <cstring>

#include "platform/dos.h"
#include "screen/input.h"

const char* dat_name_fehler(const char* pfad) {
  if (pfad == nullptr) return txt_dat_kein_name;
  // Wildcards make a pattern, not a name, wherever they stand in the path.
  if (std::strpbrk(pfad, "*?") != nullptr) return txt_dat_falscher_name;
  const char* name = pfad;
  for (const char* p = pfad; *p != 0; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  // "C:\\", "DATEN\\" and "C:\\.ADR" (a bare directory with the extension forced
  // onto it) name no file.
  if (name[0] == 0 || name[0] == '.') return txt_dat_kein_name;
  return plat_name_fits_83(name) ? nullptr : txt_dat_falscher_name;
}

int dat_name_pruefen(const char* pfad) {
  const char* fehler = dat_name_fehler(pfad);
  if (fehler == nullptr) return 1;
  pr_message(fehler);
  return 0;
}
