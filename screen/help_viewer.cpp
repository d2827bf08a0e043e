// The help text viewer.
#include "screen/help_viewer.h"

#include <cstring>

#include "platform/dos.h"
#include "platform/graphics.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/schirm_konfig.h"
#include "screen/startup.h"


namespace {

constexpr int erste_zl = 2;  // cell row of a page's first line

void balken(int y1, int y2, int farbe) {
  plat_set_fill_style(FILL_SOLID, farbe);
  plat_bar(0, y1, 639, y2);
}

// Reads the next line of the file into ziel (htxt_zl_bytes bytes) the way a file
// opened in text mode reads: the carriage returns are dropped. Deliberate: what a
// short last read leaves unfilled becomes blanks rather than the previous page's
// bytes. Returns 0 when the read brought no byte (end of file or read error).
int lies_zeile(int h, uint8_t* ziel) {
  uint8_t roh[htxt_zl_bytes];
  const long n = plat_file_read(h, roh, sizeof roh);
  if (n <= 0) return 0;
  int k = 0;
  for (long i = 0; i < n; ++i)
    if (roh[i] != '\r') ziel[k++] = roh[i];
  std::memset(ziel + k, ' ', static_cast<size_t>(htxt_zl_bytes - k));
  return 1;
}

}  // namespace

void h_text(int txtnr) {
  // The page table names texts 1..htxt_anz only; the page buffer must be there.
  const char* htxt_datname = schirm_kfg().hilfe_datei;
  const auto& htxt_anzseiten = schirm_kfg().hilfe_seiten;
  if (txtnr < 1 || txtnr > htxt_anz || htxt_datname == nullptr || hlptxtptr == nullptr) return;
  long offset = 0;
  for (int i = 1; i < txtnr; ++i) offset += static_cast<long>(htxt_anzseiten[static_cast<size_t>(i)]) * htxt_seite_bytes;
  const int seiten = htxt_anzseiten[static_cast<size_t>(txtnr)];

  const int h = plat_file_open(htxt_datname, DOS_READ);
  if (h < 0) {
    pr_message("Hilfstext nicht gefunden");
    return;
  }
  save_scr();
  Def_Cur(255, 255);
  balken(0, 31, color2);
  balken(32, 431, color15);
  balken(432, 479, color2);

  if (plat_file_seek(h, offset, 0) >= 0) {
    for (int s = 0; s < seiten; ++s) {
      bool voll = true;
      for (int k = 0; k < htxt_seite_zln && voll; ++k)
        voll = lies_zeile(h, hlptxtptr + htxt_zl_bytes * k) == 1;
      if (!voll) break;  // a page the file does not hold completely is not shown
      for (int k = 0; k < htxt_seite_zln; ++k)
        for (int sp = 0; sp < txtstr_lgth; ++sp)
          wr_char(erste_zl + k, sp, hlptxtptr[htxt_zl_bytes * k + sp], color0, 1);
      int code = 0;
      InChar(&code);
      balken(32, 431, color15);
    }
  }
  plat_file_close(h);
  load_scr();
}
