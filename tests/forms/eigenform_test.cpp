// The form file: the bytes of a form with and without objects, loading them back, a
// failed save that keeps the old file, and the refusals of short or unsound files.
#include "tests/forms/forms_fixture.h"

#include <functional>

#include "tests/common/key_script.h"

namespace frm_test {
namespace {

class EigenDatei : public FrmTest {};

// One map holds 19 lines of 73 cells, 1387 bytes, and the cell of line l, column c lies at 73 * l
// + c. The form has three such maps of equal shape: text, fill-in cells and placeholder marks.
constexpr int kMap = eigen_map_bytes;

// The fixed part of a form file as the layout gives it.
Bytes fester_teil(const std::string& info, std::initializer_list<int> werte, const Bytes& text,
                  const Bytes& erl, const Bytes& feld) {
  Bytes b;
  // The description takes a fixed 41 bytes whatever its text, so the five values start at byte 41
  // and the first map at byte 51.
  put_text(b, info, frm_inh_length);
  for (int w : werte) append16(b, w);
  b.insert(b.end(), text.begin(), text.end());
  b.insert(b.end(), erl.begin(), erl.end());
  b.insert(b.end(), feld.begin(), feld.end());
  return b;
}
// A text record is 63 bytes: 51 for the text, then six 16-bit values. Line, column, size and font
// thus sit at offsets 51, 53, 55 and 57, which the entries in kaputte() patch by number; the last
// two values stay 0 here.
void vtext_rec(Bytes& b, const std::string& t, int zl, int sp, int gr, int art) {
  put_text(b, t, vtext_lgth);
  for (int v : {zl, sp, gr, art, 0, 0}) append16(b, v);
}
// 80 bytes of path and two 16-bit values, 84 in all, with the line at offset 80 and the column at
// 82.
void icon_rec(Bytes& b, const std::string& p, int zl, int sp) {
  put_text(b, p, verz_lgth);
  append16(b, zl);
  append16(b, sp);
}
// 80 bytes of path and six 16-bit values, 92 in all. The order is first and last pixel line, first
// and last column, horizontal and vertical factor, at offsets 80 to 90.
void pcx_rec(Bytes& b, const std::string& p, std::initializer_list<int> v) {
  put_text(b, p, verz_lgth);
  for (int x : v) append16(b, x);
}

// A form with a heading, a fill-in run holding a NAME placeholder and the adjustment.
void beispiel_form() {
  std::memcpy(eigen_sppl_ptr + 73 * 1 + 3, "Rechnung", 8);
  std::memcpy(eigen_sppl_ptr + 73 * 4 + 10, "< NAME             >", 20);
  // The run is 25 cells long and the placeholder 20, so five free fill-in cells remain behind it.
  // The two maps therefore differ, and a mix-up of them would show in the bytes.
  std::memset(schr_erl_ptr + 73 * 4 + 10, 1, 25);
  // A mark is the index in brf_felder plus one: NAME is entry 2, so its cells hold 3, and 0 stays
  // free for "no placeholder".
  std::memset(eigen_feld_ptr + 73 * 4 + 10, 3, 20);
  std::strcpy(frm_info_txt, "Rechnung mit Logo");
  // Only values 1 and 4 are set, as text; the file holds them as 16-bit numbers. The other three
  // keep what the fixture's fresh form gives them.
  std::strcpy(eigen_frm_v1[1], "5");
  std::strcpy(eigen_frm_v1[4], "2");
}
// Builds the expected bytes in buffers of its own instead of reading the form in memory, so an
// error of the writer cannot slip into the expectation. It has to change together with
// beispiel_form().
Bytes beispiel_bytes() {
  Bytes text(kMap, ' '), erl(kMap, 0), feld(kMap, 0);
  std::memcpy(text.data() + 73 + 3, "Rechnung", 8);
  std::memcpy(text.data() + 73 * 4 + 10, "< NAME             >", 20);
  std::memset(erl.data() + 73 * 4 + 10, 1, 25);
  std::memset(feld.data() + 73 * 4 + 10, 3, 20);
  // 5 and 2 are the values beispiel_form() sets; 18, 0 and 1 are those it leaves alone.
  return fester_teil("Rechnung mit Logo", {18, 5, 0, 1, 2}, text, erl, feld);
}

TEST_F(EigenDatei, FormWithoutObjectsIsExactlyTheFixedPart) {
  beispiel_form();
  int f = 0;
  ASSERT_EQ(eigen_schreib_datei("C:\\RECHNUNG.MSK", &f), 1) << f;
  const Bytes b = slurp(dir() / "RECHNUNG.MSK");
  // 41 + 5 * 2 + 3 * 1387 = 4212. No object counts follow when the form has no objects.
  EXPECT_EQ(b.size(), 4212u);
  EXPECT_EQ(b, beispiel_bytes());
}

TEST_F(EigenDatei, ObjectsFollowWithTheirCountsAndLoadBack) {
  beispiel_form();
  vtext_str1[0] = vtext_ch{"Titel", 10, 4, 2, 3, 0, 0};
  ico_ch ic{};
  std::strcpy(ic.verz_v, "C:\\BILDER\\LOGO.ICO");
  ic.anfzl = 12;
  ic.anfsp = 60;
  ico_str1[0] = ic;
  ico_str1[1] = ic;
  ico_str1[1].anfzl = 26;
  pcx_ch p{};
  std::strcpy(p.verz_v, "C:\\BILDER\\FIRMA.PCX");
  p.anfpxln = 144;
  p.endpxln = 200;
  p.anfsp = 3;
  p.endsp = 20;
  p.hor_verkl = 3;
  p.ver_verkl = 2;
  pcx_str1[0] = p;
  // The tables are filled directly here, so the counts must be set by hand to match them.
  anz_vtext = 1;
  anz_icon_bilder = 2;
  anz_pcx_bilder = 1;
  int f = 0;
  ASSERT_EQ(eigen_schreib_datei("C:\\RECHNUNG.MSK", &f), 1) << f;
  Bytes soll = beispiel_bytes();
  // Each kind of object is preceded by its own 16-bit count, in the order texts, icons, pictures.
  append16(soll, 1);
  vtext_rec(soll, "Titel", 10, 4, 2, 3);
  append16(soll, 2);
  icon_rec(soll, "C:\\BILDER\\LOGO.ICO", 12, 60);
  icon_rec(soll, "C:\\BILDER\\LOGO.ICO", 26, 60);
  append16(soll, 1);
  pcx_rec(soll, "C:\\BILDER\\FIRMA.PCX", {144, 200, 3, 20, 3, 2});
  const Bytes b = slurp(dir() / "RECHNUNG.MSK");
  EXPECT_EQ(b.size(), 4212u + 2 + 63 + 2 + 2 * 84 + 2 + 92);
  EXPECT_EQ(b, soll);

  // Empties the form in memory first; otherwise the checks below could pass on what was left from
  // before the save.
  eigen_neu();
  ASSERT_EQ(eigen_lies_datei("C:\\RECHNUNG.MSK", &f), 1) << f;
  EXPECT_EQ(anz_vtext, 1);
  EXPECT_EQ(anz_icon_bilder, 2);
  EXPECT_EQ(anz_pcx_bilder, 1);
  EXPECT_STREQ(vtext_str1[0].vtext, "Titel");
  EXPECT_EQ(vtext_str1[0].s_art, 3);
  EXPECT_EQ(ico_str1[1].anfzl, 26);
  EXPECT_EQ(pcx_str1[0].hor_verkl, 3);
  EXPECT_STREQ(frm_info_txt, "Rechnung mit Logo");
  EXPECT_STREQ(eigen_frm_v1[1], "5");
  EXPECT_EQ(eigen_feld_ptr[73 * 4 + 10], 3);
  EXPECT_EQ(0, std::memcmp(eigen_sppl_ptr + 73 + 3, "Rechnung", 8));

  // Saved again without objects, the file is the fixed part only.
  eigen_objekte_loeschen();
  // The new file is shorter than the one it replaces, 4212 bytes against 4541, so a tail left from
  // the old file would show.
  ASSERT_EQ(eigen_schreib_datei("C:\\RECHNUNG.MSK", &f), 1) << f;
  EXPECT_EQ(slurp(dir() / "RECHNUNG.MSK"), beispiel_bytes());
}

TEST_F(EigenDatei, OneStrokedTextGivesTheSizeOfThreeCountsAndOneRecord) {
  vtext_str1[0] = vtext_ch{"A", 12, 2, 1, 1, 0, 0};
  anz_vtext = 1;
  int f = 0;
  ASSERT_EQ(eigen_schreib_datei("C:\\EINS.MSK", &f), 1);
  // 4212 + 2 + 63 + 2 + 2 = 4281: once there is one object, the kinds without any still write
  // their count of 0.
  EXPECT_EQ(slurp(dir() / "EINS.MSK").size(), 4281u);
}

TEST_F(EigenDatei, FailedWriteKeepsTheOldFileWhole) {
  beispiel_form();
  int f = 0;
  ASSERT_EQ(eigen_schreib_datei("C:\\RECHNUNG.MSK", &f), 1);
  const Bytes alt = slurp(dir() / "RECHNUNG.MSK");
  // With another description the new bytes differ from the old ones, so a file that was replaced
  // after all cannot pass for the old one.
  std::strcpy(frm_info_txt, "anders");
  plat_fault_set(PlatFault::write, 1, 0);  // half the bytes: a full disk
  EXPECT_EQ(eigen_schreib_datei("C:\\RECHNUNG.MSK", &f), 0);
  EXPECT_EQ(f, frm_err_platz);
  // A count of 0 disarms the fault; each fault is cleared before the next so that only one step
  // fails per save.
  plat_fault_set(PlatFault::write, 0, 0);
  plat_fault_set(PlatFault::rename, 1, DOSERR_ACCESS);  // the replacing step fails
  EXPECT_EQ(eigen_schreib_datei("C:\\RECHNUNG.MSK", &f), 0);
  EXPECT_EQ(f, frm_err_schreib);
  plat_fault_set(PlatFault::rename, 0, 0);
  EXPECT_EQ(slurp(dir() / "RECHNUNG.MSK"), alt);
  int dateien = 0;
  for (const auto& e : fs::directory_iterator(dir())) dateien += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(dateien, 1) << "no scratch file is left beside the form";
}

// Malformed files: each is refused with its reason and leaves the form in memory as it was.
struct Kaputt {
  const char* name;
  // Gets a fresh copy of the sound file and damages it in one place.
  std::function<void(Bytes&)> mach;
  int fehler;
};

// Exactly one object of each kind, so that every record lies at a fixed offset; another object or
// a changed order would shift the constants below.
Bytes mit_objekten() {
  Bytes b = beispiel_bytes();
  append16(b, 1);
  vtext_rec(b, "Titel", 10, 4, 2, 3);
  append16(b, 1);
  icon_rec(b, "C:\\LOGO.ICO", 12, 60);
  append16(b, 1);
  pcx_rec(b, "C:\\FIRMA.PCX", {144, 200, 3, 20, 3, 2});
  return b;
}
// Each constant points at a record's first byte, just behind its count: 4212 + 2 = 4214, then 4279
// and 4365. The count itself is thus at the constant minus 2.
constexpr size_t kVtext = 4214, kIcon = kVtext + 63 + 2, kPcx = kIcon + 84 + 2;
// Writes low byte first, as the file holds its numbers. Negative values come out in two's
// complement: -1 becomes FF FF.
void setze16(Bytes& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// The cuts fall into different parts: 45 bytes end after two of the five values, which gives the
// only frm_err_rand, 3000 inside the third map, 4213 in the middle of a count. The other entries
// keep the length and break one value, such as a last pixel line of 140 above the first, 144.
const std::vector<Kaputt>& kaputte() {
  static const std::vector<Kaputt> k = {
      {"leer", [](Bytes& b) { b.clear(); }, frm_err_daten},
      {"nur Beschreibung", [](Bytes& b) { b.resize(45); }, frm_err_rand},
      {"Karte halb", [](Bytes& b) { b.resize(3000); }, frm_err_daten},
      {"Zaehler halb", [](Bytes& b) { b.resize(4213); }, frm_err_daten},
      {"Beschreibung ohne NUL", [](Bytes& b) { std::memset(b.data(), 'x', 41); }, frm_err_daten},
      {"Satz halb", [](Bytes& b) { b.resize(kPcx + 50); }, frm_err_daten},
      {"Zaehler 21", [](Bytes& b) { setze16(b, 4212, 21); }, frm_err_daten},
      {"Zaehler negativ", [](Bytes& b) { setze16(b, kIcon - 2, -1); }, frm_err_daten},
      {"Text ohne NUL", [](Bytes& b) { std::memset(b.data() + kVtext, 'y', 51); }, frm_err_daten},
      {"Text Groesse 10", [](Bytes& b) { setze16(b, kVtext + 55, 10); }, frm_err_daten},
      {"Text Schrift 0", [](Bytes& b) { setze16(b, kVtext + 57, 0); }, frm_err_daten},
      {"Text Richtung 1", [](Bytes& b) { setze16(b, kVtext + 59, 1); }, frm_err_daten},
      {"Text auf Zeile 0", [](Bytes& b) { setze16(b, kVtext + 51, 8); }, frm_err_daten},
      {"Text rechts hinaus", [](Bytes& b) { setze16(b, kVtext + 53, 74); }, frm_err_daten},
      {"Icon oben hinaus", [](Bytes& b) { setze16(b, kIcon + 80, 8); }, frm_err_daten},
      {"Icon rechts hinaus", [](Bytes& b) { setze16(b, kIcon + 82, 72); }, frm_err_daten},
      {"Icon ohne Pfad", [](Bytes& b) { b[kIcon] = 0; }, frm_err_daten},
      {"Icon Pfad ohne NUL", [](Bytes& b) { std::memset(b.data() + kIcon, 'P', 80); }, frm_err_daten},
      {"Bild unter der Flaeche", [](Bytes& b) { setze16(b, kPcx + 82, 432); }, frm_err_daten},
      {"Bild umgekehrt", [](Bytes& b) { setze16(b, kPcx + 82, 140); }, frm_err_daten},
      {"Bild Spalte 75", [](Bytes& b) { setze16(b, kPcx + 86, 75); }, frm_err_daten},
      {"Bild Faktor 0", [](Bytes& b) { setze16(b, kPcx + 88, 0); }, frm_err_daten},
      {"Bild Faktor negativ", [](Bytes& b) { setze16(b, kPcx + 90, -3); }, frm_err_daten},
      // Padding behind a form without objects is read as its count of texts.
      {"ohne Objekte mit Ctrl-Z dahinter", [](Bytes& b) { b.resize(4212); b.resize(4212 + 23, 0x1A); }, frm_err_daten},
  };
  return k;
}

TEST_F(EigenDatei, ShortOrUnsoundFilesAreRefusedWholeAndTheFormStays) {
  const Bytes gut = mit_objekten();
  spit(dir() / "GUT.MSK", gut);
  int f = 0;
  // The undamaged file must load; only then is a refusal below due to the one change made to it.
  ASSERT_EQ(eigen_lies_datei("C:\\GUT.MSK", &f), 1) << f;
  for (const Kaputt& k : kaputte()) {
    SCOPED_TRACE(k.name);
    // Drops the objects of the good file loaded above, so the sum of the counts checked below
    // starts at 0.
    eigen_neu();
    std::strcpy(frm_info_txt, "vorher");
    Bytes b = gut;
    k.mach(b);
    spit(dir() / "KAPUTT.MSK", b);
    EXPECT_EQ(eigen_lies_datei("C:\\KAPUTT.MSK", &f), 0);
    EXPECT_EQ(f, k.fehler);
    EXPECT_STREQ(frm_info_txt, "vorher");
    EXPECT_EQ(anz_vtext + anz_icon_bilder + anz_pcx_bilder, 0);
    // This cell would hold the "R" of "Rechnung" if the loader had copied the text map before it
    // found the fault.
    EXPECT_EQ(eigen_sppl_ptr[73 + 3], ' ');
  }
}

// Bytes after the last complete record (Ctrl-Z padding of a DOS copy, zeros of a file
// transfer) are ignored: the form loads as without them.
TEST_F(EigenDatei, PaddingAfterTheLastRecordIsIgnored) {
  const Bytes gut = mit_objekten();
  int f = 0;
  for (const uint8_t fuell : {uint8_t{0x1A}, uint8_t{0}}) {
    SCOPED_TRACE(int(fuell));
    eigen_neu();
    Bytes b = gut;
    // 23 bytes are less than any record and come after all three counts, so nothing in the file
    // announces them.
    b.resize(b.size() + 23, fuell);
    spit(dir() / "VOLL.MSK", b);
    ASSERT_EQ(eigen_lies_datei("C:\\VOLL.MSK", &f), 1) << f;
    EXPECT_GT(anz_vtext + anz_icon_bilder + anz_pcx_bilder, 0);
    // Saved again it is the form without the padding, byte for byte.
    ASSERT_EQ(eigen_schreib_datei("C:\\WIEDER.MSK", &f), 1) << f;
    EXPECT_TRUE(slurp(dir() / "WIEDER.MSK") == gut);
  }
}

TEST_F(EigenDatei, AFileThatCannotBeOpenedGivesTheDosError) {
  int f = 0;
  EXPECT_EQ(eigen_lies_datei("C:\\FEHLT.MSK", &f), 0);
  // The error of the failed open is passed on as it is, not turned into one of the frm_err codes.
  EXPECT_EQ(f, DOSERR_NOT_FOUND);
}

}  // namespace
}  // namespace frm_test

namespace frm_test {
namespace {

// The save dialog passes the name through the suite's file-name check: a name the
// chooser could never list again is refused before anything is written, and the name
// and description in memory stay as they were.
TEST_F(EigenDatei, SaveDialogRefusesNamesTheChooserWouldNotList) {
  struct Fall {
    const char* name;
    const char* meldung;
  };
  std::strcpy(eigen_datname, "C:\\ALT.MSK");
  std::strcpy(frm_info_txt, "alt");
  // Two kinds of refusal: nothing remains as a name, as with the empty input or a bare path, or
  // the name itself is not allowed, such as one with a blank, a wildcard or twelve characters
  // where DOS takes eight.
  for (const Fall f : {Fall{"", "Kein Dateiname"}, Fall{"a b", "Falscher Dateiname"},
                       Fall{"zu*", "Falscher Dateiname"}, Fall{"viel_zu_lang", "Falscher Dateiname"},
                       Fall{"C:\\\\", "Kein Dateiname"}}) {
    SCOPED_TRACE(f.name);
    Meldungen::clear();
    {
      // The dialog asks for the description first, then the name. "neu" has therefore been typed
      // by the time the name is refused, and the old "alt" must still stand.
      test_script::Skript s(dir(), std::string("\"neu\"\nEnter\n\"") + f.name + "\"\nEnter");
      EXPECT_EQ(save_eigenform(), 0);
      // All keys must be used up, which shows that the dialog got as far as the name and did not
      // give up earlier.
      EXPECT_TRUE(s.verbraucht());
    }
    EXPECT_TRUE(Meldungen::shown(f.meldung)) << Meldungen::all();
    EXPECT_STREQ(eigen_datname, "C:\\ALT.MSK");
    EXPECT_STREQ(frm_info_txt, "alt");
  }
  for (const auto& e : fs::directory_iterator(dir()))
    EXPECT_NE(e.path().extension(), ".MSK") << e.path();
}

}  // namespace
}  // namespace frm_test
