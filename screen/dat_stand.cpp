// The question before a changed document file is replaced.
#include "screen/dat_stand.h"

#include <cstring>
#include <vector>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "screen/cells.h"
#include "screen/input.h"

namespace {

// Puts a yes/no question in front of document saves. dat_stand_ein registers dat_stand_frage with
// the DOS layer, and dat_stand_frage lets a path without a document extension pass unasked.
constexpr const char* txt_geaendert = "Datei wurde inzwischen ge\x84ndert - \x81" "berschreiben? (J/N)";

// True when the path's last component ends with one of the document extensions.
bool ist_dokument(const char* p) {
  const char* name = p;
  for (const char* s = p; *s != 0; ++s)
    if (*s == '\\' || *s == '/' || *s == ':') name = s + 1;
  // Searching from the last component keeps a dot in a directory name, as in A.QUB\TEXT, from
  // counting as an extension.
  const char* punkt = std::strrchr(name, '.');
  if (punkt == nullptr) return false;
  for (const char* ext : dat_stand_ext) {
    size_t i = 0;
    for (; ext[i] != 0 && punkt[i] != 0; ++i) {
      const char c = punkt[i] >= 'a' && punkt[i] <= 'z' ? static_cast<char>(punkt[i] - 'a' + 'A') : punkt[i];
      if (c != ext[i]) break;
    }
    // Both texts must end together: .qub matches .QUB, while .QU and .QUBX do not.
    if (ext[i] == 0 && punkt[i] == 0) return true;
  }
  return false;
}

}  // namespace

int dat_stand_frage(const char* dos_path) {
  if (dos_path == nullptr || !ist_dokument(dos_path)) return 1;
  // Saved before the question is drawn, because plat_put_image restores the row from this copy.
  std::vector<uint8_t> zeile(plat_image_size(0, 0, 639, 15));
  plat_get_image(0, 16 * mldg_zl, 639, 16 * mldg_zl + 15, zeile.data());
  wr_char(mldg_zl, 0, 219, color15, 80);
  wr_str(mldg_zl, 1, 79, color0, txt_geaendert);
  const int r = ja_nein_taste();
  plat_put_image(0, 16 * mldg_zl, zeile.data());
  return r;
}

void dat_stand_ein() { plat_set_changed_check(dat_stand_frage); }
