// The end dialog shared by QUB1 and QUB2.
#include "screen/end_dialog.h"

#include "screen/cells.h"
#include "screen/schirm_konfig.h"
#include "screen/windows.h"


// Opens the configured window, words the question by whether the spooler still has output, and
// loops on InChar until J or N. J clears the screen and calls prg_end; N closes the window and
// returns.
void abfr_ende() {
  const SchirmKonfig& k = schirm_kfg();
  VWOPEN(k.ende.nr, k.ende.wtxt);
  write_icon(264, 384, k.ende_icon);
  const int x = 8 * abfr_sp;
  const int y = 16 * abfr_zl - 1;
  // A program without a spooler leaves this pointer null and gets the plain question.
  if (k.spool_aktiv != nullptr && k.spool_aktiv()) {
    out_text8(x, y, color0, "Noch nicht alle Daten an Drucker \x81" "bergeben!");
    out_text8(x, y + 16, color0, "Programm trotzdem beenden ?");
  } else {
    out_text8(x, y, color0, "Programm beenden ?");
  }
  write_button(224, 264, "J", 3);
  write_button(284, 264, "N", 3);
  for (;;) {
    int code = 0;
    int result = InChar(&code);
    if (result == 1 && (code == 'j' || code == 'J')) {
      del_scr(0, 29, 0, 79, color15);
      prg_end();
    }
    if (result == 1 && (code == 'n' || code == 'N')) {
      VWCLOSE(k.ende.nr);
      return;
    }
    // Any other key, Esc included, beeps and the question stays.
    trill();
  }
}
