// The form fill-in screen: text typed into the fill-in cells, address-field
// placeholders, saving the filled form, and printing it as a bit image, alone or once
// per address.
#pragma once
#include <cstdint>

inline constexpr int anz_tabsp = 8;  // tab width, cells

// Print kinds: 4 every address of the selection or single copies, 5 the found
// addresses, 6 the filtered addresses.
inline constexpr int frm_kind_auswahl = 4, frm_kind_gesucht = 5, frm_kind_filter = 6;

extern int16_t frm_mit_adressen;  // 1 "mit Adressen", 0 "Einzeldruck"
extern int16_t frm_anz_adr;       // addresses found for kind 5
extern int16_t l_rnd_off, zln_off, leer_zln, qub_pro_blatt;  // the adjustment taken for printing

// The fill-in screen (main-menu entry "ausfüllen/drucken").
void ausf_eigenform();

// The fill-in's operations; the letter editor and QUB1's label printing have functions
// of the same names, so these live in the fill-in's namespace.
namespace ausfuellen {
// Rebuilds the field map from the placeholders in the fill-in cells.
void eigen_felder_suchen();
// Deletes at the cursor cell (grid line l, column c) inside its fill-in run; returns
// the column the cursor goes to, -1 when the cell is no fill-in cell.
int del_zchn(int l, int c);
// Where Tab (vor) or Shift-Tab takes the cursor from (l, c): the first cell of the next
// (previous) run of the line, else the next (previous) multiple of the tab width.
int tab_spalte(int l, int c, bool vor);
// Inserts placeholder k at (l, c); 1 when it was put in.
int platzhalter_setzen(int l, int c, int k);
// Takes the adjustment values for printing.
void ausw_rnd_zchn();
// The print run of a kind; copies for "Einzeldruck" (0 counts as 1). 1 when complete.
int write_spool2(int kind, int kopien);
}  // namespace ausfuellen
