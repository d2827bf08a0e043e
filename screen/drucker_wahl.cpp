// The printer choice (see drucker_wahl.h).
#include "screen/drucker_wahl.h"

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "screen/cells.h"
#include "screen/input.h"

#include <string>
#include <vector>

namespace {

// Lets the user pick a printer from a list drawn over the current screen. eintraege builds the
// rows once, then drucker_wahl runs the key loop and has zeichnen repaint the whole box before
// each key. Enter passes the row's ziel to plat_printer_choose. The pixels under the box and the
// message row are saved before the first drawing and put back at the end, so that order must hold.
struct Eintrag {
  std::string ziel;   // the target written into the setting ("pdf:Druckausgabe", "cups:BUERO")
  std::string text;   // the row shown (code page 437)
};

constexpr int kErsteZeile = dwahl_zl + 2;  // cell row of the first entry
constexpr const char* kHilfe = "Drucker w\x84hlen: \x18 \x19 ausw\x84hlen, <CR> \x81""bernehmen, Esc zur\x81""ck";

// Cuts or pads to exactly breite characters, so the name and state columns line up from row to
// row.
std::string zelle(std::string s, size_t breite) {
  if (s.size() > breite) s.resize(breite);
  s.append(breite - s.size(), ' ');
  return s;
}

// The entries: PDF files first, then the spooler's queues by name.
std::vector<Eintrag> eintraege(std::string* fehler) {
  std::vector<Eintrag> e;
  e.push_back({"pdf:Druckausgabe", "PDF-Datei (Ordner Druckausgabe)"});
  std::vector<PlatQueue> queues;
  // When the queues cannot be read, the PDF entry is still returned, so the list is never empty
  // and index 0 stays valid in drucker_wahl.
  if (!plat_printer_queues(queues, fehler)) return e;
  for (const PlatQueue& q : queues) {
    if (q.name.size() > dwahl_ziel_lgth) continue;
    e.push_back({"cups:" + q.name, zelle(q.name, 16) + " " + zelle(q.state, 31) + (q.is_default ? " Standard" : "")});
  }
  return e;
}

void zeichnen(const std::vector<Eintrag>& e, int erster, int markiert, const std::string& in_gebrauch,
              const std::string& fehler) {
  const int x1 = 8 * dwahl_sp, y1 = 16 * dwahl_zl;
  // Four rows beyond the entries: title, blank row, error row and the row for the printer in use.
  // With 10 entries the box covers cell rows 8 to 21 and ends at pixel row 351. drucker_wahl
  // computes the same rectangle for its save, so both must change together.
  const int x2 = 8 * (dwahl_sp + dwahl_breite) - 1, y2 = 16 * (dwahl_zl + dwahl_zeilen + 4) - 1;
  plat_set_fill_style(FILL_SOLID, color15);
  plat_bar(x1, y1, x2, y2);
  plat_set_color(color0);
  plat_rectangle(x1, y1, x2, y2);
  wr_char(dwahl_zl, dwahl_sp, 219, color2, dwahl_breite);  // the title bar
  wr_str(dwahl_zl, dwahl_sp + 2, dwahl_breite - 4, color0, "Drucker w\x84hlen");
  for (int i = 0; i < dwahl_zeilen; ++i) {
    const int n = erster + i;
    if (n >= int(e.size())) break;
    const int zl = kErsteZeile + i;
    const bool hell = n == markiert;
    if (hell) wr_char(zl, dwahl_sp + 1, 219, color0, dwahl_breite - 2);
    // The two blanks take the arrow's width, so all texts start in the same column.
    const std::string zeile = std::string(e[size_t(n)].ziel == in_gebrauch ? "\x10 " : "  ") + e[size_t(n)].text;
    wr_str(zl, dwahl_sp + 2, dwahl_breite - 5, hell ? color15 : color0, zeile.c_str());
  }
  const int unten = kErsteZeile + dwahl_zeilen;
  if (!fehler.empty()) wr_str(unten, dwahl_sp + 2, dwahl_breite - 5, color4, fehler.c_str());
  // The prefix has 13 characters and the target is cut to 46, which makes 59 and fits the 60 that
  // wr_str may draw here.
  wr_str(unten + 1, dwahl_sp + 2, dwahl_breite - 5, color0,
         ("In Gebrauch: " + in_gebrauch.substr(0, size_t(dwahl_breite) - 18)).c_str());
}

}  // namespace

int drucker_wahl() {
  const std::string in_gebrauch = plat_printer_target();
  std::string fehler;
  const std::vector<Eintrag> e = eintraege(&fehler);
  int markiert = 0;
  // A target that is not in the list leaves the highlight on entry 0, the PDF file.
  for (size_t i = 0; i < e.size(); ++i)
    if (e[i].ziel == in_gebrauch) markiert = int(i);
  // What the box covers, and the message row, come back when it closes.
  const int x1 = 8 * dwahl_sp, y1 = 16 * dwahl_zl;
  const int x2 = 8 * (dwahl_sp + dwahl_breite) - 1, y2 = 16 * (dwahl_zl + dwahl_zeilen + 4) - 1;
  std::vector<uint8_t> unter(plat_image_size(x1, y1, x2, y2));
  plat_get_image(x1, y1, x2, y2, unter.data());
  std::vector<uint8_t> zeile(plat_image_size(0, 16 * mldg_zl, 639, 16 * mldg_zl + 15));
  plat_get_image(0, 16 * mldg_zl, 639, 16 * mldg_zl + 15, zeile.data());
  wr_char(mldg_zl, 1, 219, color15, 78);
  wr_str(mldg_zl, 1, 77, color0, kHilfe);
  int erster = 0;
  int ergebnis = 0;
  std::string grund;
  for (bool weiter = true; weiter;) {
    // Scrolls just far enough to keep the highlight visible: with erster 0, moving to entry 10
    // makes erster 1.
    if (markiert < erster) erster = markiert;
    if (markiert >= erster + dwahl_zeilen) erster = markiert - dwahl_zeilen + 1;
    zeichnen(e, erster, markiert, in_gebrauch, fehler);
    int code = 0;
    // Result 1 is a printable character and is ignored; otherwise a letter's code could be taken
    // for a scan code in the switch.
    if (InChar(&code) == 1) continue;
    switch (code) {
      case k_up:
        if (markiert > 0) --markiert;
        break;
      case k_down:
        if (markiert + 1 < int(e.size())) ++markiert;
        break;
      case k_enter:
        if (plat_printer_choose(e[size_t(markiert)].ziel, &grund)) {
          ergebnis = 1;
        } else {
          // A failed choice closes the box as well; ergebnis stays 0 and grund is shown below.
          trill();
        }
        weiter = false;
        break;
      case k_esc:
        weiter = false;
        break;
      default:
        break;
    }
  }
  plat_put_image(x1, y1, unter.data());
  // The outcome for 2 seconds, as the suite's messages stand; then the row as it was.
  if (ergebnis == 1) {
    wr_char(mldg_zl, 1, 219, color15, 78);
    wr_str(mldg_zl, 1, 77, color0, ("Drucker: " + e[size_t(markiert)].ziel + " (gespeichert in DRUCKER.INI)").c_str());
    plat_pause(2000);
  } else if (!grund.empty()) {
    pr_message(grund.c_str());
  }
  // Comes last, since both the success text and pr_message overwrite this row.
  plat_put_image(0, 16 * mldg_zl, zeile.data());
  return ergebnis;
}
