// The form letter: two pages of 61 lines of 76 cells in a text buffer and a field-mark
// buffer of the same shape, the twelve print-attribute marks, the sixteen field
// placeholders, the view state the editor and the printer share, and the letter file
// ".BRF" with its save and load dialogs.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "addresses/adr_file.h"

// ---- Geometry -------------------------------------------------------------------------

inline constexpr int brf_anz_zeilen = 122;   // lines of a letter (both pages)
inline constexpr int brf_txtstr_lgth = 76;   // cells of a line = line stride of both buffers
inline constexpr uint32_t brf_bytes = brf_anz_zeilen * brf_txtstr_lgth;  // 9272 bytes a buffer
inline constexpr std::array<int, 2> brf_ostrzl_v{0, 61};   // first buffer line of page 1, 2
inline constexpr std::array<int, 2> brf_ustrzl_v{60, 121}; // last buffer line of page 1, 2
inline constexpr int brf_str_spalte_min = 0;  // first text column
inline constexpr int brf_spalte_max = 75;     // last text column
inline constexpr int brf_bszeile_min = 9, brf_bszeile_max = 26;    // text window rows
inline constexpr int brf_bsspalte_min = 2, brf_bsspalte_max = 77;  // text window columns
inline constexpr int brf_max_feldnr = 15;     // last field number (16 fields)
inline constexpr int brf_datlgth = 35;        // cells of the letter's name on row 1
inline constexpr int brf_name_zl = 1, brf_name_sp = 13;  // cell of the letter's name
inline constexpr int brf_name_lgth = 80;      // bytes of a name buffer

// ---- Print-attribute marks ---------------------------------------------------------------

// One mark: its byte in the text, the letter shown for it, the attribute menu's text.
struct brf_marke {
  uint8_t byte;
  char zeichen;
  const char* text;  // code page 437
};
inline constexpr int brf_anz_marken = 12;
inline constexpr std::array<brf_marke, brf_anz_marken> brf_marken{{
    // byte letter menu text
    {7, 'D', "Doppeldruck ein/aus"},
    {8, 'L', "LQ/NLQ ein/aus"},
    {4, 'F', "Fettschrift ein/aus"},
    {16, 'R', "Umriss/Schattendruck ein/aus"},
    {3, 'U', "Unterstreichen ein/aus"},
    {21, 'H', "Hochgestellt ein/aus"},
    {22, 'T', "Tiefgestellt ein/aus"},
    {6, 'B', "Breitschrift ein/aus"},
    {18, 'P', "Doppelt hoch/breit ein/aus"},
    {19, 'E', "Elite ein/aus"},
    {20, 'M', "Mikrodruck ein/aus"},
    {5, 'S', "Schmalschrift ein/aus"},
}};
static_assert(brf_marken.size() == 12);
// The index of mark byte b in brf_marken, -1 when b is no mark.
int brf_marke_nr(uint8_t b);

// ---- Field placeholders ----------------------------------------------------------------

// One field: its placeholder text (exactly as wide as the field) and the field of the
// address record it stands for.
struct brf_feld {
  const char* name;  // brf_feld_name
  int16_t feldnr;    // adr_felder index
};
inline constexpr std::array<brf_feld, brf_max_feldnr + 1> brf_felder{{
    // k  placeholder                                   field
    {"< FIRMA                 >", feld_firma},
    {"< ZUSATZ                     >", feld_zusatz},
    {"< NAME             >", feld_name},
    {"< VORNAME     >", feld_vorname},
    {"< STRASSE          >", feld_strasse1},
    {"< PLZ  >", feld_plz1},
    {"< WOHNORT          >", feld_wohnort1},
    {"< ANREDE         >", feld_anrede},
    {"< BRIEFANREDE                >", feld_brf_anrede},
    {"< TELEFON        >", feld_telefon},
    {"< TELEFAX        >", feld_telefax},
    {"<KUNDEN-NR.>", feld_kundnr},
    {"< BERUF            >", feld_beruf},
    {"<KONTO-NR>", feld_konto},
    {"< BLZ  >", feld_blz},
    {"< BANK                                 >", feld_bank},
}};
static_assert(brf_felder.size() == 16);
static_assert([] {
  for (const brf_feld& f : brf_felder)
    if (static_cast<int>(std::char_traits<char>::length(f.name)) != adr_felder[f.feldnr].anzsp)
      return false;
  return true;
}(), "every placeholder is as wide as its field");
// Width of field k's placeholder (cells).
int brf_feld_breite(int k);

// ---- The letter in memory --------------------------------------------------------------

// The two buffers, reserved once at start-up (brf_bytes each): text (a byte below 30 is
// a print-attribute mark) and field marks (0 text, k+1 the placeholder of field k).
extern uint8_t* brf_spplatz;
extern uint8_t* feld_eintr_v;

// Name and view state.
extern char brf_datname1[brf_name_lgth];  // full path of the letter file, NUL-terminated
extern char brf_datname2[brf_name_lgth];  // its backup during the file dialogs
extern int brf_nameflag;                  // 1 once the letter was loaded from a file
extern int brf_str_zeile_min, brf_str_zeile_max;  // buffer lines of the page being edited
extern int brf_str_spalte_max;            // last text column (75)
extern int brf_str_zeile, brf_str_spalte; // cursor line and column in the buffer
extern int brf_bszeile, brf_bsspalte;     // cursor cell on the screen
extern uint8_t* brf_ptr;                  // start of the cursor line in the text buffer
extern int brf_o_strzl, brf_u_strzl;      // first and last buffer line shown
extern int brf_ausw_nr;                   // last chosen field (ausw_nr), 0-15

// The cell (line l, column c) of the text buffer and of the field-mark buffer.
inline uint8_t& brf_zelle(int l, int c) { return brf_spplatz[l * brf_txtstr_lgth + c]; }
inline uint8_t& brf_marke_zelle(int l, int c) { return feld_eintr_v[l * brf_txtstr_lgth + c]; }

// An empty letter: all text cells blank, all field marks 0.
void brf_leeren();
// Takes the letter as it is now as the state last loaded or saved.
void brf_stand_merken();
// 1 when the letter differs from the state last loaded or saved (or opened empty).
int brf_geaendert();
// The cells of line l a file holds: up to the last one that is neither blank nor NUL.
int brf_zeile_lgth(int l);
// The last non-empty line from bis down to von, -1 when all are empty.
int brf_letzte_zeile(int von, int bis);

// ---- The letter file -------------------------------------------------------------------

// The bytes of the letter's file: lines 0..L (L the last non-empty line) separated by
// CR LF, none after the last; empty when the letter is empty.
std::string brf_datei_inhalt();

// Reading a letter file piece by piece, as text: CR bytes are dropped, a Ctrl-Z ends
// the data, an LF starts the next line. What does not fit the letter (a line longer
// than 76 cells, lines after the 122nd) is dropped and counted.
struct brf_leser {
  int zeile = 0, spalte = 0;  // where the next byte goes
  bool ende = false;          // a Ctrl-Z was read
  long verworfen = 0;         // bytes that did not fit
};
void brf_lesen(brf_leser& z, const uint8_t* daten, size_t n);
// Marks every placeholder of the letter whose text matches one of the sixteen exactly.
void brf_platzhalter_scan();
// The file at DOS path pfad into the letter (cleared first), placeholders marked; no
// dialog and no screen. 1 on success; 0 with the DOS error in *fehler when the file
// cannot be opened or read (a read error leaves the letter partly loaded). *verworfen
// gets the number of bytes that did not fit.
int brf_datei_laden(const char* pfad, int* fehler, long* verworfen);

// ---- Dialogs ---------------------------------------------------------------------------

// Save (F3) and load (F2) of the letter screen.
void save_brf();
void load_brf();
// The letter's name on row 1 of the letter screen (35 cells from column 13).
void brf_name_zeigen();
