// The label companion: what a label knows beyond its label file, kept in a text file
// beside it ("NAME.QUZ" for "NAME.QUB"), so that the label file itself stays exactly
// as the suite has always written it. It loads and saves with the label.
//
// The companion is a UTF-8 text of lines "key = value"; "#" starts a comment. Keys
// it does not know are kept and written back as they were, so that a later version's
// entries survive a save:
//   bogen = Zweckform 3475             the sheet (maker and number)
//   bogen.beschreibung = Address Labels
//   bogen.papier = A4                  the paper's name
//   bogen.papiergroesse = 210 297      the paper, mm
//   bogen.etikett = 70.05 36.03        the label, mm
//   bogen.innenrand = 0                the markup margin, mm
//   bogen.spalten = 0 70.05 140.1      left edge of every column, mm
//   bogen.reihen = 4.43 40.46 ...      top edge of every row, mm
//   bogen.lrand = 2                    qub_lrand and abst_qub1 when the sheet was
//   bogen.abst1 = 6                    chosen (a change of them moves the labels)
//   leerzeilen = aus | ein             leave out lines whose placeholders are all empty
//   code = QR                          a code on the label (labels/etikett_code.h):
//   code.inhalt = <VCARD>              its kind, its content with placeholders and
//   code.platz = 45 2 24 24            its area on the label (x y width height, mm)
//   code2 = CODE128 ...                a second code, its keys as the first's
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "labels/bogen.h"
#include "labels/etikett_code.h"

inline constexpr const char* qub_zusatz_ext = ".QUZ";  // extension of the companion

struct qub_zusatz_daten {
  bool mit_bogen = false;      // the label stands on a sheet of the library
  bogen blatt;                 // that sheet, with its places as they were stored
  int16_t basis_lrand = 0;     // qub_lrand when the sheet was chosen, mm
  int16_t basis_abst1 = 0;     // abst_qub1 when the sheet was chosen, mm
  bool leerzeilen_weg = false;  // lines whose placeholders are all empty are left out
  etikett_code code;           // the label's code (code.da false: none)
  etikett_code code2;          // and its second code
  std::vector<std::string> andere;  // lines of keys this version does not know
};
// The companion of the label document in memory.
extern qub_zusatz_daten qub_zusatz;

// Back to a label without companion (a new format).
void zusatz_leeren();
// Whether there is anything to store.
bool zusatz_leer();
// The companion as text, and read back from text; false with the German reason (and
// the line) when a known entry cannot be read: the companion is then empty.
std::string zusatz_text();
bool zusatz_text_lesen(std::string_view text, std::string* fehler);
// The companion's DOS path for a label file's path (the extension replaced).
std::string zusatz_pfad(const char* qub_name);
// Loads the companion of the label file qub_name, or clears it when there is none; a
// companion that cannot be read is reported on the message row and dropped.
void zusatz_laden(const char* qub_name);
// Writes the companion of the label file qub_name, or removes a stale one when there
// is nothing to store; 0 with the DOS error in *fehler.
int zusatz_speichern(const char* qub_name, int* fehler);
// Moves or removes the companion along with its label file (rename, delete); what
// fails is left as it was.
void zusatz_umbenennen(const char* alt, const char* neu);
void zusatz_loeschen(const char* qub_name);

// A sheet label's pica columns held to the label's inner width (the own-format rule
// spans the whole label).
void qub_bogen_spalten();

// The sheet the label prints on: the companion's sheet, the sheet a built-in laser
// format stands for, or nullptr (continuous paper and own formats).
const bogen* druck_bogen();
