// The sheet library: label sheets by maker and product number with the exact places of
// their labels. It reads the rectangular templates of the label template database that
// the label programs of the system share (libglabels-3.0/templates/*.xml in the system
// data directories, with their paper sizes), the user's own sheets from one text file
// of the work directory, and keeps the three sheets of the built-in laser formats, so
// that these work without the database.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One sheet. All lengths in mm, places from the paper's top left corner.
struct bogen {
  std::string hersteller;    // maker ("Zweckform"), UTF-8
  std::string nummer;        // product number ("3475"), UTF-8
  std::string beschreibung;  // the maker's description, UTF-8
  std::string papier;        // paper name ("A4", "US Letter", "210x297 mm")
  double papier_b = 0, papier_h = 0;    // paper width and height, mm
  double etikett_b = 0, etikett_h = 0;  // label width and height, mm
  double innenrand = 0;                 // the template's markup margin, mm
  std::vector<double> spalten_x;        // left edge of each label column, mm
  std::vector<double> reihen_y;         // top edge of each label row, mm
  bool raster = true;  // the labels stand in one grid of columns and rows
  std::string quelle;  // where it came from (file, line), for messages
};

// The inner margin a label gets at least, mm.
inline constexpr double bogen_innenrand_min = 1.5;
// The file of the user's own sheets in the work directory.
inline constexpr const char* bogen_eigene_datei = "BOEGEN.TXT";

// The library: the sheets read by the last bogen_bibliothek_laden, built-in ones first,
// then the user's, then those of the template database (sorted by maker and number).
extern std::vector<bogen> bogen_bibliothek;
// The warnings of that reading (a broken template, a mistake in the user's file), one
// line each in German, UTF-8.
extern std::vector<std::string> bogen_warnungen;

// The three sheets of the built-in laser formats 13, 14, 15 (qub_auswnr); nullptr for
// any other format.
const bogen* bogen_eingebaut(int auswnr);

// Reads the library: the built-in sheets, the user's sheets from eigene (a DOS path;
// nullptr or a missing file: none) and the templates found under the data directories
// (dirs separated by ':'; nullptr: XDG_DATA_DIRS, else /usr/local/share:/usr/share).
// Never fails; what cannot be read is skipped with a warning.
void bogen_bibliothek_laden(const char* eigene, const char* datenverzeichnisse = nullptr);

// Reads one template file (a host path) into liste; broken templates are skipped with
// a warning. Entries that name another template by equiv= go into equiv, the names of
// templates of other shapes (round labels, CDs) into andere.
struct bogen_equiv {
  std::string hersteller, nummer, vorlage;  // the entry and the number it copies
  std::string quelle;
};
struct bogen_papier {
  std::string id, name;  // "A4", "US-Letter"; the name shown ("US Letter")
  double b = 0, h = 0;   // mm
};
struct bogen_papiere {
  std::vector<bogen_papier> liste;
};
// The paper sizes of a paper-sizes.xml (a host path), after A4, US-Letter and A5.
bogen_papiere bogen_papiere_lesen(const char* datei);
void bogen_xml_lesen(const char* datei, const bogen_papiere& papiere, std::vector<bogen>& liste,
                     std::vector<bogen_equiv>& equiv, std::vector<std::string>& andere);
// Reads the user's sheet text (the file's bytes, UTF-8 or code page 437) into liste.
void bogen_text_lesen(std::string_view text, const char* quelle, std::vector<bogen>& liste);

// The name of a sheet as the user types it: "Zweckform 3475".
std::string bogen_name(const bogen& b);
// The sheet named (maker and number, any case, blanks between them); nullptr if none.
const bogen* bogen_finden(std::string_view name);
// Whether the sheet matches a search text: every word of it is found in the maker,
// the number, the description or the size ("70x36", "3x8"), without regard to case.
bool bogen_passt(const bogen& b, std::string_view suchtext);
// One line of a listing: maker and number, label size, columns x rows, paper.
std::string bogen_zeile(const bogen& b);

// Whether a label document can hold the sheet's labels; otherwise the German reason.
bool bogen_brauchbar(const bogen& b, std::string* grund);
// Where column c / row r of the sheet lies (left edge / top edge, mm); beyond the
// sheet's last column or row the last pitch goes on.
double bogen_spalte_x(const bogen& b, int c);
double bogen_reihe_y(const bogen& b, int r);
// The inner margin the text keeps: the markup margin, at least bogen_innenrand_min.
double bogen_rand(const bogen& b);
// A line of a text file without blanks, tabs and CR around it (the user's sheets file,
// the label companion).
std::string text_getrimmt(std::string_view s);
