// The form designer.
#include "forms/entwurf.h"

#include <cstring>
#include <iterator>

#include "forms/eigenform.h"
#include "forms/form_konfig.h"
#include "forms/frm_schirm.h"
#include "forms/grafik.h"
#include "forms/grafikdruck.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "printing/spool.h"
#include "screen/cells.h"
#include "screen/help_viewer.h"
#include "screen/input.h"
#include "screen/mouse_emu.h"
#include "screen/windows.h"

namespace entwurf {
// The columns follow the order of r_hor to r_ur, and F2 to F7 select rows 0 to 5. The letters in
// row 4 are overwritten by F6 before that row is selected.
std::array<std::array<uint8_t, 6>, 6> rahmencode = {{
    {196, 179, 218, 191, 192, 217},
    {205, 186, 201, 187, 200, 188},
    {205, 179, 213, 184, 212, 190},
    {196, 186, 214, 183, 211, 189},
    {'A', 'A', 'A', 'A', 'A', 'A'},
    {' ', ' ', ' ', ' ', ' ', ' '},
}};
// The value 6 lies outside rahmencode, so it may stand in r_nr only while write_flag is 0; the two
// are changed together.
int16_t r_nr = 6, write_flag = 0, eckflag = 0;
int16_t s_art = 1, s_groesse = 1;
int16_t frm_zeile = 0, frm_spalte = 0;
}  // namespace entwurf

using namespace entwurf;

namespace {

constexpr unsigned char block = 219;
constexpr int maus_kontext = 6;
enum { r_hor, r_ver, r_ol, r_or, r_ul, r_ur };

// The store is row by row with a stride of eigen_txtstr_lgth. There is no range check, so callers
// keep l within 0 to eigen_strzl_max and c within 0 to eigen_strsp_max. The result is a reference,
// so assigning to it changes the form.
uint8_t& zelle(int l, int c) { return eigen_sppl_ptr[l * eigen_txtstr_lgth + c]; }
// Turns the grid line, counted from 0, into a screen text row; placed objects store such screen
// positions, not grid positions.
int bs_zl() { return eigen_bszeile_min + frm_zeile; }
int bs_sp() { return eigen_bsspalte_min + frm_spalte; }

// The white block goes first to wipe the old character, because a blank drawn alone would not show
// that the cell was emptied.
void zeige_zelle(int l, int c) {
  wr_char(eigen_bszeile_min + l, eigen_bsspalte_min + c, block, color15, 1);
  wr_char(eigen_bszeile_min + l, eigen_bsspalte_min + c, zelle(l, c), color0, 1);
}

// The remainder keeps the number within the two cells that were just cleared; grid column 72
// arrives here as 73.
void zahl_zeigen(int sp, int n) {
  wr_char(1, sp, block, color6, 2);
  char t[4];
  std::snprintf(t, sizeof t, "%d", n % 100);
  wr_str(1, sp, 79, color0, t);
}
void write_zlpos() { zahl_zeigen(57, frm_zeile + 1); }
void write_sppos() { zahl_zeigen(70, frm_spalte + 1); }

void maus_ein() { frm_maus_ein(maus_kontext); }
void maus_aus() { frm_maus_aus(); }

// Only J or N in either case ends the loop, so Esc is no answer here. The question stays on the
// message line, and the caller clears or restores it.
int frage_jn(const char* text, bool piep) {
  wr_char(mldg_zl, 0, block, color15, 80);
  wr_str(mldg_zl, 1, 79, color0, text);
  for (;;) {
    int c = 0;
    const int r = frm_taste(&c);
    if (r == 1 && (c == 'J' || c == 'j')) return 1;
    if (r == 1 && (c == 'N' || c == 'n')) return 0;
    if (piep) trill();
  }
}

// The pen test must come before the table access, because with the pen up r_nr is 6 and rahmencode
// has only rows 0 to 5.
void rahmen_setzen(int l, int c, int art) {
  if (write_flag == 0) return;
  zelle(l, c) = rahmencode[size_t(r_nr)][size_t(art)];
  zeige_zelle(l, c);
}

// The text input on the cursor line; returns the key that ended it.
int eigen_inp() {
  // The cursor is visible only while a key is awaited. It is removed before the key is handled, so
  // no cell is redrawn under it and no returned key leaves it behind.
  for (;;) {
    write_zlpos();
    write_sppos();
    set_cursor(bs_zl(), bs_sp());
    int c = 0;
    const int r = frm_taste(&c);
    del_cursor(bs_zl(), bs_sp());
    if (r == 1 && c != k_bs && c != k_tab && c != k_enter && c != k_esc) {
      // These few codes below 32 are stored as characters; the other control codes leave the
      // function.
      const bool zeichen = c >= 32 || c == 3 || c == 4 || c == 5 || c == 6 || c == 16 || c == 25;
      if (!zeichen) return c;  // Ctrl+letter acts as the extended key of its code
      if (ins_flag == 0) {
        zelle(frm_zeile, frm_spalte) = static_cast<uint8_t>(c);
        zeige_zelle(frm_zeile, frm_spalte);
        // At the last column the cursor stays put, so further typing in overwrite mode replaces
        // that cell again.
        if (frm_spalte < eigen_strsp_max) ++frm_spalte;
      } else if (zelle(frm_zeile, eigen_strsp_max) == ' ' && frm_spalte < eigen_strsp_max) {
        // Inserting is allowed only while the last cell of the line is blank, so the shift pushes
        // no text off the end. With the last column at 72 and the cursor at 70, two bytes move
        // from 70-71 to 71-72. The ranges overlap, hence memmove.
        uint8_t* z = &zelle(frm_zeile, 0);
        std::memmove(z + frm_spalte + 1, z + frm_spalte, size_t(eigen_strsp_max - frm_spalte));
        z[frm_spalte] = static_cast<uint8_t>(c);
        for (int k = frm_spalte; k <= eigen_strsp_max; ++k) zeige_zelle(frm_zeile, k);
        ++frm_spalte;
      } else if (frm_spalte == eigen_strsp_max && zelle(frm_zeile, frm_spalte) == ' ') {
        // In the last column there is nothing to shift, so a blank cell is filled directly and the
        // cursor stays.
        zelle(frm_zeile, frm_spalte) = static_cast<uint8_t>(c);
        zeige_zelle(frm_zeile, frm_spalte);
      } else {
        // The line is full or the last cell is taken: the character is dropped and the text stays
        // unchanged.
        trill();
      }
      continue;
    }
    if (r == 1 && c == k_bs) {
      // Backspace blanks the cell to the left but does not pull up the rest of the line, even in
      // insert mode.
      if (frm_spalte > 0) {
        --frm_spalte;
        zelle(frm_zeile, frm_spalte) = ' ';
        zeige_zelle(frm_zeile, frm_spalte);
      }
      continue;
    }
    if (r == 1 && (c == k_enter || c == k_esc)) return c;
    if (r == 1) continue;  // Tab
    switch (c) {
      case k_del:
        // Del blanks the cell under the cursor; the text to its right keeps its columns, which
        // matters for fields aligned with a printed form.
        zelle(frm_zeile, frm_spalte) = ' ';
        zeige_zelle(frm_zeile, frm_spalte);
        break;
      case k_home: frm_spalte = 0; break;
      case k_end: frm_spalte = eigen_strsp_max; break;
      case k_left: if (frm_spalte > 0) --frm_spalte; break;
      case k_right: if (frm_spalte < eigen_strsp_max) ++frm_spalte; break;
      case k_ins: ins_flag = ins_flag == 0 ? 1 : 0; break;
      // These keys are passed on with the cursor unmoved; creat_eigenform does the move or opens
      // the dialog and then calls again.
      case k_up: case k_down: case k_alt_b: case k_alt_i: case k_alt_p: case k_alt_s:
      case k_alt_d: case k_alt_a: case k_alt_n: case k_f1: case k_f4:
        return c;
      default: break;
    }
  }
}

// Stroked-font text (Alt-S).
void vtext_eingabe() {
  if (anz_vtext >= max_vtext) {
    pr_message("Einbinden eines weiteren Vektor -Text nicht mehr m\x94glich");
    return;
  }
  char text[vtext_lgth] = {};
  wr_char(mldg_zl, 0, block, color15, 80);
  wr_str(mldg_zl, 1, 79, color0, "Text:");
  write_button8(560, 479, "CR", 1);
  wr_str(mldg_zl, 75, 79, color0, "Ende");
  wr_char(mldg_zl, 10, block, color3, 50);
  constexpr char tkey[] = {k_esc, k_enter, 0};
  const int e = string_inp(mldg_zl, 10, text, vtext_lgth - 1, 0, tkey, color3);
  wr_char(mldg_zl, 0, block, color15, 80);
  if (e == k_esc) return;
  maus_aus();
  // Font choice.
  VWOPEN(frm_fenster_nr(26), 26);
  write_button8(136, 303, "Up", 1);
  write_button8(168, 303, "Down", 1);
  write_button8(136, 319, "CR", 1);
  wr_str(19, 22, 79, color0, "Ende");
  const auto muster = [](int font, int groesse, int x, int y, const char* t) {
    plat_set_text_style(font, groesse);
    plat_set_color(color0);
    plat_out_text_xy(x, y, t);
    plat_set_text_style(0, 1);
  };
  const int zl0 = 6;  // row of font 1's marker
  wr_char(zl0 + s_art, 17, '>', color0, 1);
  muster(s_art, 1, 136, 48, "Text");
  for (;;) {
    int c = 0;
    const int r = frm_taste(&c);
    if (r == 0 && c == k_enter) break;
    if (r == 1 && c == k_enter) break;
    if (r == 0 && ((c == k_up && s_art > 1) || (c == k_down && s_art < 10))) {
      wr_char(zl0 + s_art, 17, block, color15, 1);
      s_art = static_cast<int16_t>(s_art + (c == k_up ? -1 : 1));
      wr_char(zl0 + s_art, 17, '>', color0, 1);
      del_scr(3, 5, 16, 32, color15);
      muster(s_art, 1, 136, 48, "Text");
    }
  }
  VWCLOSE(frm_fenster_nr(26));
  // Size choice.
  VWOPEN(frm_fenster_nr(24), 24);
  write_button8(32, 415, "Up", 1);
  write_button8(80, 415, "Down", 1);
  write_button8(32, 431, "CR", 1);
  wr_str(26, 9, 79, color0, "Ende");
  const int zg0 = 9;
  wr_char(zg0 + s_groesse, 22, 'X', color0, 1);
  muster(s_art, s_groesse, 40, 176, "A");
  for (;;) {
    int c = 0;
    const int r = frm_taste(&c);
    if (c == k_enter) break;
    if (r == 0 && ((c == k_up && s_groesse > 1) || (c == k_down && s_groesse < 9))) {
      wr_char(zg0 + s_groesse, 22, block, color15, 1);
      s_groesse = static_cast<int16_t>(s_groesse + (c == k_up ? -1 : 1));
      wr_char(zg0 + s_groesse, 22, 'X', color0, 1);
      del_scr(11, 22, 3, 17, color15);
      muster(s_art, s_groesse, 40, 176, "A");
    }
  }
  VWCLOSE(frm_fenster_nr(24));
  maus_ein();
  vtext_ch t{};
  std::memcpy(t.vtext, text, sizeof t.vtext);
  t.anfzl = static_cast<int16_t>(bs_zl());
  t.anfsp = static_cast<int16_t>(bs_sp());
  t.sgroesse = s_groesse;
  t.s_art = s_art;
  if (16 * t.anfzl - vtext_hoehe(t) + 1 < frm_y_min) {
    pr_message("Schrift zu gro\xE1 f\x81r aktuelle Position");
    return;
  }
  if (8 * t.anfsp + vtext_breite(t) - 1 > frm_x_max) {
    pr_message("Textstring geht \x81" "ber Etikettrand hinaus");
    return;
  }
  vtext_zeichnen(t, color0);
  vtext_str1[size_t(anz_vtext++)] = t;
}

// The file name with extension of a path.
const char* datei_teil(const char* p) {
  // A name without a backslash is returned whole. The result points into p and lives only as long
  // as it does.
  const char* s = std::strrchr(p, '\\');
  return s != nullptr ? s + 1 : p;
}

// Lists objects of one kind and lets the user pick one; the index or -1.
int objekt_waehlen(int art) {
  const int anz = art == 0 ? anz_pcx_bilder : art == 1 ? anz_icon_bilder : anz_vtext;
  const int fenster = art == 2 ? 38 : 34;
  VWOPEN(frm_fenster_nr(fenster), fenster);
  for (int i = 0; i < anz; ++i) {
    const int zl = 4 + i;
    char t[64];
    std::snprintf(t, sizeof t, "(%c)", 'A' + i);
    if (art == 2) {
      const vtext_ch& v = vtext_str1[size_t(i)];
      wr_str(zl, 4, 79, color15, t);
      std::snprintf(t, sizeof t, "%d", v.anfzl - 8 + 1);
      wr_str(zl, 11, 79, color15, t);
      std::snprintf(t, sizeof t, "%d", v.anfsp - 2 + 1);
      wr_str(zl, 19, 79, color15, t);
      wr_str(zl, 27, 75, color15, v.vtext);
    } else {
      const char* pfad = art == 0 ? pcx_str1[size_t(i)].verz_v : ico_str1[size_t(i)].verz_v;
      const int zeile = art == 0 ? pcx_str1[size_t(i)].anfpxln / 16 - 8 + 1 : ico_str1[size_t(i)].anfzl - 8 + 1;
      const int spalte = (art == 0 ? pcx_str1[size_t(i)].anfsp : ico_str1[size_t(i)].anfsp) - 2 + 1;
      wr_str(zl, 13, 79, color15, t);
      wr_str(zl, 19, 49, color15, datei_teil(pfad));
      std::snprintf(t, sizeof t, "%d", zeile);
      wr_str(zl, 35, 79, color15, t);
      std::snprintf(t, sizeof t, "%d", spalte);
      wr_str(zl, 43, 79, color15, t);
    }
  }
  const int lx[3] = {art == 2 ? 96 : 168, art == 2 ? 160 : 216, art == 2 ? 232 : 264};
  char letzter[2] = {static_cast<char>('A' + anz - 1), 0};
  write_button8(lx[0], 431, "A", 1);
  write_button8(lx[1], 431, letzter, 1);
  write_button8(lx[2], 431, "Esc", 1);
  int wahl = -1;
  for (;;) {
    int c = 0;
    const int r = frm_taste(&c);
    if (r == 1 && c == k_esc) break;
    if (r == 1) {
      const int k = (c >= 'a' && c <= 'z') ? c - 'a' : c - 'A';
      if (k >= 0 && k < anz) {
        wahl = k;
        break;
      }
    }
  }
  VWCLOSE(frm_fenster_nr(fenster));
  return wahl;
}

// Erases the chosen object from the screen, then closes the gap in its list. The erasing must come
// first, because it needs the entry that the shift overwrites.
void entfernen(int art) {
  static constexpr const char* leer[3] = {"Noch kein PCX-Bild in Etikett geladen",
                                          "Noch kein Icon in Etikett geladen",
                                          "Noch kein Vektortext eingegeben"};
  const int anz = art == 0 ? anz_pcx_bilder : art == 1 ? anz_icon_bilder : anz_vtext;
  if (anz == 0) {
    pr_message(leer[art]);
    return;
  }
  const int nr = objekt_waehlen(art);
  if (nr < 0) return;
  if (art == 0) {
    del_pcx_grafik(nr, eigen_bsspalte_max);
    // Entries move down one place, so the list stays without gaps. Removing index 1 of 3 moves
    // entry 2 to 1, clears slot 2 and leaves a count of 2.
    for (int i = nr; i + 1 < anz_pcx_bilder; ++i) pcx_str1[size_t(i)] = pcx_str1[size_t(i + 1)];
    pcx_str1[size_t(--anz_pcx_bilder)] = pcx_ch{};
  } else if (art == 1) {
    const ico_ch& c = ico_str1[size_t(nr)];
    plat_set_fill_style(FILL_SOLID, color15);
    // An icon covers 32 by 32 pixels with its bottom on the last pixel line of row anfzl. Row 10
    // and column 5 give the area (40,144)-(71,175).
    plat_bar(8 * c.anfsp, 16 * c.anfzl + 15 - 31, 8 * c.anfsp + 31, 16 * c.anfzl + 15);
    for (int i = nr; i + 1 < anz_icon_bilder; ++i) ico_str1[size_t(i)] = ico_str1[size_t(i + 1)];
    ico_str1[size_t(--anz_icon_bilder)] = ico_ch{};
  } else {
    // Drawing the same text again in the background colour removes exactly its strokes.
    vtext_zeichnen(vtext_str1[size_t(nr)], color15);
    for (int i = nr; i + 1 < anz_vtext; ++i) vtext_str1[size_t(i)] = vtext_str1[size_t(i + 1)];
    vtext_str1[size_t(--anz_vtext)] = vtext_ch{};
  }
}

void entfernen_dialog() {
  maus_aus();
  VWOPEN(frm_fenster_nr(35), 35);
  for (;;) {
    int c = 0;
    const int r = frm_taste(&c);
    if (r == 1 && c == k_esc) {
      VWCLOSE(frm_fenster_nr(35));
      return;
    }
    if (r != 1) continue;
    const int art = (c | 0x20) - 'a';
    if (art >= 0 && art <= 2) {
      VWCLOSE(frm_fenster_nr(35));
      entfernen(art);
      return;
    }
  }
}

// The grid copy: "#" in every cell with column and line numbers, printed.
void raster_drucken() {
  // The '#' signs go to the screen only, not into the text store, so the grid never becomes part
  // of the form.
  for (int l = 0; l <= eigen_strzl_max; ++l)
    for (int c = 0; c <= eigen_strsp_max; ++c)
      wr_char(eigen_bszeile_min + l, eigen_bsspalte_min + c, '#', color0, 1);
  const auto nummer = [](int l, int c, int n) {
    char t[4];
    std::snprintf(t, sizeof t, "%d", n);
    const int w = static_cast<int>(std::strlen(t));
    wr_char(eigen_bszeile_min + l, eigen_bsspalte_min + c, block, color15, w);
    wr_str(eigen_bszeile_min + l, eigen_bsspalte_min + c, 79, color0, t);
  };
  // Column numbers 5, 10, 15 and so on stand in the ninth line. The line numbers below are written
  // only at odd indexes, so the two never share a line.
  for (int c = 4; c <= eigen_strsp_max; c += 5) nummer(8, c, c + 1);
  for (int l = 1; l <= eigen_strzl_max; l += 2) nummer(l, 0, l + 1);
  frm_probedruck();
  // The area is cleared whether or not the print succeeded, so this must run before any form
  // content is drawn.
  frm_flaeche_weiss();
}

void oeffnen_bild() {
  // The nine icons stand in the order of the nine words in the caption, so both have to be changed
  // together.
  static constexpr frm_icon_pos icons[] = {{24, 0}, {88, 6}, {160, 7}, {240, 8}, {320, 9},
                                           {384, 10}, {448, 1}, {520, 4}, {576, 5}};
  frm_bild_oeffnen(icons, int(std::size(icons)),
                   "PCX-Bild  Icon  Vektortext  l\x94schen  zeichnen  Neu  Probedruck  Hilfe  Ende");
}

void schliessen_bild() {
  VWCLOSE(frm_fenster_nr(33));
  load_scr();
}

}  // namespace

// Blank cells are skipped so that pictures beneath them stay visible. For the same reason this
// does not wipe a character that has since been deleted.
void wr_eigen_text() {
  for (int l = 0; l <= eigen_strzl_max; ++l)
    for (int c = 0; c <= eigen_strsp_max; ++c)
      if (zelle(l, c) != ' ') wr_char(eigen_bszeile_min + l, eigen_bsspalte_min + c, zelle(l, c), color0, 1);
}

// The text comes last so that its characters lie on top of pictures, icons and stroked texts.
void entwurf::wr_sppl_scr() {
  load_pcx_bilder(eigen_bsspalte_max);
  load_icon_bilder();
  vtexte_zeichnen();
  wr_eigen_text();
}

int frm_probedruck() {
  // Deliberate: the test and grid prints wait for the spooler's earlier job like every
  // other print, so two streams never mix at the port.
  if (SPOOL_ST.load() == 1) {
    pr_message("Drucker ist besch\x84" "ftigt");
    return 0;
  }
  wr_str(mldg_zl, 1, 79, color0, "Bei der Arbeit...");
  const int ok = printmetafile(frm_x_min, frm_y_min, frm_x_max, frm_y_max, frm_hor_faktor, frm_ver_faktor(), 0) &&
                 prn_senden(12);
  // The copy is a job of its own: the port is told it is complete.
  plat_printer_job_end();
  wr_char(mldg_zl, 0, block, color15, 80);
  return ok;
}

// The corner is chosen when the direction changes, and it is set in the cell being left. With set
// 0, moving right to (5,10) and then down turns (5,10) into 191, puts 179 into (6,10) and sets
// eckflag to 3. Reversing direction sets no corner. At the edge the function returns before
// anything changes.
void rahmen_schritt(int scan) {
  const int l = frm_zeile, c = frm_spalte;
  switch (scan) {
    case k_right:
      if (c >= eigen_strsp_max) return;
      if (eckflag == 3) rahmen_setzen(l, c, r_ul);
      if (eckflag == 4) rahmen_setzen(l, c, r_ol);
      ++frm_spalte;
      rahmen_setzen(l, frm_spalte, r_hor);
      // The direction is recorded with the pen up as well, so the first turn after lowering the
      // pen can already produce a corner.
      eckflag = 2;
      return;
    case k_left:
      if (c <= 0) return;
      if (eckflag == 3) rahmen_setzen(l, c, r_ur);
      if (eckflag == 4) rahmen_setzen(l, c, r_or);
      --frm_spalte;
      rahmen_setzen(l, frm_spalte, r_hor);
      eckflag = 1;
      return;
    case k_down:
      if (l >= eigen_strzl_max) return;
      if (eckflag == 1) rahmen_setzen(l, c, r_ol);
      if (eckflag == 2) rahmen_setzen(l, c, r_or);
      ++frm_zeile;
      rahmen_setzen(frm_zeile, c, r_ver);
      eckflag = 3;
      return;
    case k_up:
      if (l <= 0) return;
      if (eckflag == 1) rahmen_setzen(l, c, r_ul);
      if (eckflag == 2) rahmen_setzen(l, c, r_ur);
      --frm_zeile;
      rahmen_setzen(frm_zeile, c, r_ver);
      eckflag = 4;
      return;
    default: return;
  }
}

void eigen_randzchn() {
  VWOPEN(frm_fenster_nr(21), 21);
  static constexpr int bx[] = {80, 144, 208, 272, 328, 448, 520};
  static constexpr const char* btext[] = {"F2", "F3", "F4", "F5", "F6", "F7", "F8"};
  for (int i = 0; i < 7; ++i) write_button8(bx[i], 463, btext[i], 1);
  write_button8(328, 479, "Esc", 1);
  wr_char(mldg_zl, 58, block, color6, 10);
  r_nr = 6;
  write_flag = 0;
  eckflag = 0;
  for (;;) {
    set_cursor(bs_zl(), bs_sp());
    int c = 0;
    const int r = frm_taste(&c);
    del_cursor(bs_zl(), bs_sp());
    if (r == 1 && c == k_esc) break;
    if (r == 1 && c == k_enter) {
      if (frm_zeile < eigen_strzl_max) {
        ++frm_zeile;
        frm_spalte = 0;
      }
      continue;
    }
    if (r == 1) {
      trill();
      continue;
    }
    int set = -1;
    switch (c) {
      case k_f2: set = 0; break;
      case k_f3: set = 1; break;
      case k_f4: set = 2; break;
      case k_f5: set = 3; break;
      case k_f7: set = 5; break;
      case k_f6: {
        save_zl1();
        s_scrinh();
        wr_str(mldg_zl, 1, 79, color0, "Zeichen eingeben:   ");
        wr_char(mldg_zl, 19, block, color15, 1);
        int z = 0;
        while (frm_taste(&z) != 1 || z < 32) {
        }
        rahmencode[4].fill(static_cast<uint8_t>(z));
        wr_char(mldg_zl, 19, static_cast<unsigned char>(z), color0, 1);
        plat_pause(1000);
        p_scrinh();
        set = 4;
        break;
      }
      case k_f8:
        r_nr = 6;
        write_flag = 0;
        continue;
      case k_home: frm_spalte = 0; continue;
      case k_end: frm_spalte = eigen_strsp_max; continue;
      case k_left: case k_right: case k_up: case k_down:
        rahmen_schritt(c);
        continue;
      default:
        trill();
        continue;
    }
    r_nr = static_cast<int16_t>(set);
    write_flag = 1;
    rahmen_setzen(frm_zeile, frm_spalte, r_hor);
  }
  VWCLOSE(frm_fenster_nr(21));
}

int creat_eigenform(int mode) {
  oeffnen_bild();
  wr_char(mldg_zl, 0, block, color15, 80);
  if (frage_jn("Raster auf Probeformular drucken ? (J/N)", false)) raster_drucken();
  wr_char(mldg_zl, 0, block, color15, 80);
  wr_str(1, 50, 79, color0, "Zeile:      Spalte:   ");
  if (mode == 1) {
    eigenform_flag = 0;
    // A new design has no file yet: its first save asks for a name, never writes it
    // over the form that was in memory before.
    std::memset(eigen_datname, 0, sizeof eigen_datname);
    wr_str(0, 0, 79, color0, "Eigenes Etikett entwerfen");
    eigen_neu();
  } else {
    wr_str(0, 0, 79, color0, " Etikett korrigieren");
    load_pcx_bilder(eigen_bsspalte_max);
    load_icon_bilder();
    vtexte_zeichnen();
    for (int i = 0; i < eigen_map_bytes; ++i)
      if (schr_erl_ptr[i] == 1) eigen_sppl_ptr[i] = '#';
    wr_eigen_text();
  }
  s_groesse = 1;
  frm_zeile = frm_spalte = 0;
  ins_flag = 0;
  write_zlpos();
  write_sppos();
  std::memset(schr_erl_ptr, 0, eigen_map_bytes);
  std::memset(eigen_feld_ptr, 0, eigen_map_bytes);
  frm_maus_start(maus_kontext);
  for (;;) {
    const int k = eigen_inp();
    switch (k) {
      case k_enter:
        if (frm_zeile < eigen_strzl_max) {
          ++frm_zeile;
          frm_spalte = 0;
        }
        break;
      case k_up: if (frm_zeile > 0) --frm_zeile; break;
      case k_down: if (frm_zeile < eigen_strzl_max) ++frm_zeile; break;
      case k_alt_i:
        if (anz_icon_bilder >= max_icon_bilder) {
          pr_message("Einbinden eines weiteren Icons nicht mehr m\x94glich");
          break;
        }
        maus_aus();
        load_icon(bs_zl(), bs_sp(), eigen_bszeile_min, eigen_bsspalte_max);
        maus_ein();
        break;
      case k_alt_p:
        if (anz_pcx_bilder >= max_pcx_bilder) {
          pr_message("Einbinden eines weiteren PCX-Bildes nicht mehr m\x94glich");
          break;
        }
        maus_aus();
        load_pcx_bild(bs_zl(), bs_sp(), eigen_bszeile_max, eigen_bsspalte_max);
        maus_ein();
        break;
      case k_alt_s: vtext_eingabe(); break;
      case k_alt_a: entfernen_dialog(); maus_ein(); break;
      case k_alt_d: frm_probedruck(); break;
      case k_alt_n: wr_sppl_scr(); break;
      case k_f1: maus_aus(); h_text(1); maus_ein(); break;
      case k_f4: eigen_randzchn(); maus_ein(); break;
      case k_alt_b: {
        s_scrinh();
        const int ja = frage_jn("'Etikett erstellen' beenden ? (J/N)", true);
        p_scrinh();
        if (!ja) break;
        maus_aus();
        MAUS_FLAG = 0;
        for (int i = 0; i < eigen_map_bytes; ++i)
          if (eigen_sppl_ptr[i] == '#') {
            schr_erl_ptr[i] = 1;
            eigen_sppl_ptr[i] = ' ';
          }
        // Deliberate: the design stays in memory whether or not the save happened (N to
        // overwriting, Esc, no name, a refused name, a failed write), so it can be saved
        // again; only Esc in the designer or the next load or design discards it.
        (void)save_eigenform();
        eigenform_flag = 1;
        schliessen_bild();
        return 1;
      }
      case k_esc: {
        s_scrinh();
        const int ja = frage_jn("Eingabe abbrechen ? (J/N)", true);
        p_scrinh();
        if (!ja) break;
        maus_aus();
        MAUS_FLAG = 0;
        schliessen_bild();
        eigenform_flag = 0;
        return 0;
      }
      default: break;
    }
  }
}
