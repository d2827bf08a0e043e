// The scrolling list chooser of the suite: the names of the files of a directory that
// match a pattern, collected into the work files "N_SPPL1" (names, 13 bytes each),
// "N_SPPL2" (sort keys, the first 6 bytes of each name) and, for a list with
// descriptions, "N_SPPL3" (one description record per name), sorted by the key sort,
// shown a page at a time in slots filled column by column, with a highlight that the
// cursor keys move within the page and Page Down / Page Up page through the list; the
// description of the highlighted name stands on a bar of its own.
//
// Everything that differs between the choosers is a parameter: where the names come
// from (directory, pattern, how many, how a description is read), how a row is drawn
// (slots, colours, the description bar), the page state, and the keys besides the
// list keys. Its users: the file chooser with its path field (datei_ausw), the label
// chooser with descriptions and the group chooser (labels/), the driver chooser
// (printing/), and QUB2's form chooser (descriptions from "N_SPPL3") and its picture
// and icon choosers.
#pragma once
#include <functional>
#include <span>
#include <string>

#include "screen/mouse_emu.h"

// Where the slots of a list are, how its names and their description are drawn, and
// the page state it keeps.
struct ListChooser {
  int anf_zl, anf_sp;  // cell of the first slot
  int zeilen;          // slots of a column
  int abstand;         // cells from one column to the next
  int seite;           // slots of a page
  int loesch_farbe;    // colour of the full blocks that erase a slot (13 cells)
  // The description bar of the highlighted name; beschr_lgth 0: no descriptions.
  int beschr_lgth;              // bytes of a record of "N_SPPL3", NUL included
  int beschr_zl, beschr_sp;     // cell of the bar
  int beschr_zellen;            // cells erased before the description is drawn
  int beschr_ende;              // last column the description may reach
  int beschr_farbe;             // colour of the full blocks that erase the bar
  int* o_index;                 // list index of the first name of the page
  int* u_index;                 // list index of the last name of the page
  int* gr_index;                // list index of the last name; -1: no names
};

// Where the names of a list come from.
struct ListSource {
  std::string verz;             // directory, with its backslash
  std::string muster;           // pattern of the names: "*.QUB"
  int max_namen;                // names collected at most
  int zuviele_ab;               // "Zuviele Dateien" from this count of names on ...
  bool zuviele_nur_bei_mehr;    // ... but only when a further file matched
  bool zeile1_sichern;          // cell row 1 saved around the directory search
  bool leeren_bei_fehler;       // a failed listing erases the slots (empty list)
  // Reads the description of the file at path into a beschr_lgth buffer (the list
  // must have descriptions); its result is not looked at: the record is written anyway.
  int (*beschr_lesen)(const char* pfad, char* beschr);
};

// Results of liste_waehlen besides the key functions' own.
inline constexpr int liste_weiter = -1;  // a key function's answer: the list goes on
inline constexpr int liste_fehler = -2;  // the work files could not be opened

// Collects, sorts and shows the first page; 1 (also for no names: *gr_index is -1),
// 0 after "Fehler beim Suchen der Dateien".
int liste_lesen(const ListChooser& l, const ListSource& q);

// The highlighted name while the list runs.
class ListHighlight {
 public:
  int index() const { return akt_; }          // its list index
  const char* name() const { return name_; }  // its name, NUL-terminated
  void normal();                              // draws it in colour 0 again

 private:
  friend int liste_waehlen(const ListChooser&, const std::function<int(int, ListHighlight&)>&);
  const ListChooser* l_ = nullptr;
  int h_ = -1;
  int akt_ = 0;
  char name_[13] = {};
};

// Runs the list from the first name of the page: Cursor up/down move the highlight
// within the page, Page Down / Page Up show the next / previous page with the
// highlight on its first name; every other control or extended key (characters are
// ignored) goes to taste, whose answer other than liste_weiter ends the list with that
// result. liste_fehler after "Fehler beim Suchen der Dateien" when the work files
// cannot be opened.
int liste_waehlen(const ListChooser& l, const std::function<int(int code, ListHighlight& h)>& taste);

// The list of a file chooser: Enter takes the highlighted name (dname cleared for
// dname_loeschen bytes, then verz and the name, cut to dname_size bytes with the NUL)
// and gives 13; Shift-Tab draws the name back in colour 0 and gives 15 (back to the
// path field); Esc gives 27 with the highlight left drawn. Without its work files the
// list cannot be used: 15 after the message.
int datei_name_ausw(const ListChooser& l, const std::string& verz, char* dname, int dname_loeschen, int dname_size);

// The buttons of the list keys under a list: " Pg_down ", " Pg_up " on pixel row 256,
// " Down ", " Up " on row 288, at pixel columns 40 and 140.
void listen_knoepfe();
// The click zones of the file chooser's buttons (mouse context 4), in the order the
// chooser draws them: Tab, Shift-Tab, Page down, Page up, Down, Up, Enter, Esc.
extern const std::span<const emu_rect> emu_datei_rects;

// Deletes the work files of the lists.
void liste_dateien_loeschen();

// The directory a path names, with a backslash behind it unless it ends with one.
std::string mit_backslash(const char* pfad, int groesse);

// The file chooser with the path field: window chooser_window with the key buttons,
// the start path pfad (pfad_groesse bytes, remembered with the user's edits) edited
// at row 3, column 12; Tab or Enter lists the directory it names (q with its verz
// taken from the path) in the list l, Shift-Tab goes back to the path field. Enter on
// a name clears dname_loeschen bytes of dname and writes the directory, "\" and the
// name into it, cut to dname_size bytes with the NUL. 1 when a file was chosen, 27
// for Esc. The work files are deleted when it closes.
int pfad_auswahl(char* pfad, int pfad_groesse, const ListChooser& l, ListSource q, char* dname, int dname_loeschen,
                 int dname_size);
