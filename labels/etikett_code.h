// A code on a label (a label carries up to two): a barcode or matrix code (QR code,
// DataMatrix, Code 128, EAN-13) whose content is a text with the label's placeholders,
// filled in for each address, at a place and size on the label in millimetres. It is
// kept in the label's companion, so the label file stays as it is.
//
// The code is encoded by libzint and drawn into a 1-bit dot matrix at the printer's
// resolution: every module is a whole number of dots wide and high (the same number
// for every module), so that bars never come out unequal.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class code_art : uint8_t { qr, datamatrix, code128, ean13 };

struct code_art_info {
  code_art art;
  const char* name;     // in the companion and on the command line
  const char* anzeige;  // for messages and the dialog
  int ruhezone;         // modules of white kept around the code inside its area
  bool matrix;          // two-dimensional (square modules) or bars
};
inline constexpr code_art_info code_arten[] = {
    {code_art::qr, "QR", "QR-Code", 4, true},
    {code_art::datamatrix, "DATAMATRIX", "DataMatrix", 2, true},
    {code_art::code128, "CODE128", "Code 128", 10, false},
    {code_art::ean13, "EAN13", "EAN-13", 10, false},
};
const code_art_info& code_info(code_art a);
// The kind named by text ("QR", "DataMatrix", "Code128", "Code-128", "EAN13", "EAN-13",
// any case); false when it names none.
bool code_art_lesen(std::string_view text, code_art* art);

struct etikett_code {
  bool da = false;         // the label carries a code
  code_art art = code_art::qr;
  std::string inhalt;      // UTF-8, with placeholders such as "<KUNDEN-NR.>" or "<VCARD>"
  double x = 0, y = 0;     // top left corner from the label's top left corner, mm
  double b = 0, h = 0;     // width and height of its area, mm
};

// The placeholder that stands for the whole address as a vCard.
inline constexpr const char* code_vcard = "<VCARD>";

// The content for the current address (adr_str1, the date and running number of the
// print engine): every placeholder replaced by its value without trailing blanks, in
// UTF-8. A placeholder matches a field's name string ignoring its blanks and case
// ("<NAME>" is "< NAME             >"). Text in "<...>" that names no field stays.
std::string code_inhalt(const etikett_code& c);

// What can be checked without an address: the kind's content rules for a content
// without placeholders, a content at all, and the area inside the label
// (etikett_b x etikett_h mm). False with the German reason.
bool code_pruefen(const etikett_code& c, double etikett_b, double etikett_h, std::string* fehler);

// A dot matrix: one byte a dot (1 black), row by row.
struct punktbild {
  int breite = 0, hoehe = 0;
  std::vector<uint8_t> punkte;
  bool schwarz(int x, int y) const { return punkte[static_cast<size_t>(y) * static_cast<size_t>(breite) + static_cast<size_t>(x)] != 0; }
};

// Encodes text (UTF-8) as code c and draws it at dpi_x x dpi_y dots a inch into an
// image of c's area (white around the code, the code at the area's top left corner
// after its quiet zone). False with the German reason: an EAN-13 content that is not
// 12 or 13 digits (or whose check digit is wrong), a content too long for the kind,
// or a code that does not fit its area with modules of at least one dot.
bool code_zeichnen(const etikett_code& c, std::string_view text, int dpi_x, int dpi_y, punktbild* bild,
                   std::string* fehler);

// The code's companion lines ("code = QR", "code.inhalt = ...", "code.platz = x y b h"),
// empty without a code; and one line read back: 1 known and taken, 0 not a code key,
// -1 known but unreadable (*fehler says why).
// A label carries up to two codes; the second's keys begin with "code2".
std::string code_zusatz_text(const etikett_code& c, const char* schluessel = "code");
int code_zusatz_lesen(const std::string& key, const std::string& wert, etikett_code* c, std::string* fehler,
                      const char* schluessel = "code");
// After all lines: a code entry without its content or place is incomplete.
bool code_zusatz_fertig(const etikett_code& c, bool art_gelesen, bool inhalt_gelesen, bool platz_gelesen,
                        std::string* fehler);

// The label's width and height, mm: its sheet's label, else its format's size.
void code_etikett_masse(double* b, double* h);

// Whether column c of the text line at place zeile (0: the first line) lies (mostly)
// under code k: a line's spalten columns spread over the label's text width, the
// lines 1/6 inch apart from the text's top. The editor shows these cells on grey and
// the print leaves them blank, so that no text is printed over a code.
bool code_zelle(const etikett_code& k, int zeile, int spalten, int c);

// "KIND:CONTENT[@X,Y,W,H]" of the command line; without a place the code takes the
// label's right part (a square of the label's height for matrix codes, the lower
// third for bars). False with the German reason.
bool code_argument_lesen(std::string_view arg, double etikett_b, double etikett_h, etikett_code* c,
                         std::string* fehler);

// Text between UTF-8 (the companion, the messages) and code page 437 (the screen);
// what code page 437 lacks becomes '?'.
std::string code_cp437(std::string_view utf8);
std::string code_utf8(std::string_view cp437);

// The code dialog of the label editor (Alt-B), on the message row: which of the two
// codes (Tab), the kind (Q, D, C, E; K removes the code), the content (F8 inserts a placeholder as in the text), the
// place and size in mm. A code that cannot print on the label is refused with its
// reason and edited again; Esc leaves the code as it was.
void code_dialog();
