// The direct label: the address filled into a loaded label (placeholders replaced,
// the rest of the line moving left, a frame kept in place), the date text and the
// running number, and the label loaded before the entry form opened coming back
// afterwards.
#include "labels/qub_direkt.h"

#include "addresses/adr_file.h"
#include "platform/clock.h"
#include "tests/labels/qub_fixture.h"

namespace qub_test {
namespace {

// The current address: the given fields, every other one blank.
void adresse(std::initializer_list<std::pair<int, std::string>> felder) {
  adr_str1.fill(' ');
  for (const auto& [nr, wert] : felder) {
    ASSERT_LE(wert.size(), static_cast<size_t>(adr_felder[nr].anzsp));
    std::memcpy(adr_str1.data() + adr_felder[nr].offset, wert.data(), wert.size());
  }
}

void lfdnr_text(const std::string& t) {
  std::memset(lfdnr_v, ' ', sizeof lfdnr_v);
  std::memcpy(lfdnr_v, t.data(), t.size());
}
std::string lfdnr() { return std::string(lfdnr_v, sizeof lfdnr_v); }
std::string datum() { return std::string(datum_inp_v, sizeof datum_inp_v); }

// Every cell of line z up to its last usable column, blanks included.
std::string zellen(int z) {
  return std::string(reinterpret_cast<const char*>(qub_txt_v + z * qub_txtstr_lgth),
                     static_cast<size_t>(qub_grsp_v[z] + 1));
}
std::string bis(const std::string& s, size_t n) {
  std::string r = s;
  r.resize(n, ' ');
  return r;
}

std::string ph(int k) { return qub_feld_name[k].name; }

// The program's date, put back after a test that sets its own.
class Datum {
 public:
  Datum() { plat_get_datetime(&alt_); }
  ~Datum() { plat_set_date(alt_.year, alt_.month, alt_.day); }
  Datum(const Datum&) = delete;
  Datum& operator=(const Datum&) = delete;

 private:
  PlatDateTime alt_{};
};

class QubDirekt : public QubTest {
 protected:
  void SetUp() override {
    QubTest::SetUp();
    adr_str1.fill(' ');
    lfd_nr = 1;
    lfdnr_setzen();
    std::memcpy(datum_inp_v, "5.3.1995  ", sizeof datum_inp_v);
  }
};

// One line of the 70 x 40 mm format (33 normal columns) filled with an address.
TEST_F(QubDirekt, PlaceholdersAreReplacedByTheirValuesAndTheRestMovesLeft) {
  struct Fall {
    const char* was;
    std::string zeile;
    std::initializer_list<std::pair<int, std::string>> felder;
    std::string erwartet;
    int schrift = schrift_normal;
  };
  const Fall faelle[] = {
      {"an empty FIRMA removes its placeholder, the text behind it moves left",
       "Fa " + ph(0) + " Ende", {}, "Fa  Ende"},
      {"a value with trailing blanks gives only its text", ph(5) + " " + ph(3) + "!",
       {{feld_plz1, "80331"}, {feld_vorname, "Josef"}}, "80331 Josef!"},
      {"a full value takes the whole placeholder", ph(5) + ph(6),
       {{feld_plz1, "12345678"}, {feld_wohnort1, "M\x81nchen"}}, "12345678M\x81nchen"},
      {"leading blanks of a value stay", "[" + ph(0) + "]", {{feld_firma, "  Abc"}}, "[  Abc]"},
      {"date and running number", ph(16) + "/" + ph(17), {}, "5.3.1995/7"},
      {"the same placeholder twice side by side", ph(16) + ph(16), {}, "5.3.19955.3.1995"},
      {"marks stay around a value", "\x04" + ph(2) + "\x04\x03x\x03", {{feld_name, "Huber"}},
       "\x04Huber\x04\x03x\x03"},
      {"a \"<\" that starts no placeholder is plain text", "<abc> " + ph(14), {{feld_blz, "700"}}, "<abc> 700"},
      {"a line without placeholders stays", "nur Text", {}, "nur Text"},
      {"a narrow line is filled beyond the normal width", "." + ph(15),
       {{feld_bank, "Sparkasse"}}, ".Sparkasse", schrift_schmal},
  };
  for (const Fall& f : faelle) {
    format(1);
    if (f.schrift == schrift_schmal) {
      qub_schr_art_v[2] = schrift_schmal;
      qub_grsp_v[2] = static_cast<int16_t>(schmal_anzsp - 1);
    }
    ASSERT_LE(f.zeile.size(), static_cast<size_t>(qub_grsp_v[2] + 1)) << f.was;
    setze(2, 0, f.zeile);
    setze(3, 0, "darunter");
    qub_felder_suchen();
    adresse(f.felder);
    lfdnr_text("7");
    qub_direkt_fuellen();
    // The whole line up to its last usable column: the text, then blanks.
    EXPECT_EQ(zellen(2), bis(f.erwartet, static_cast<size_t>(qub_grsp_v[2] + 1))) << f.was;
    EXPECT_EQ(zeile(3), "darunter") << f.was;
    for (int i = 0; i < qub_puffer_bytes; ++i) ASSERT_EQ(qub_feld_v[i], 0) << f.was << ": field map cell " << i;
  }
}

TEST_F(QubDirekt, AFramedLabelKeepsItsFrameColumnAndItsFirstAndLastLine) {
  format(1);
  qub_rahmen_setzen(0);
  const std::string oben = zellen(0), unten = zellen(8);
  setze(1, 1, ph(2) + " Ende");
  setze(2, 1, ph(14) + ph(6));
  setze(3, 1, ph(16));
  qub_felder_suchen();
  adresse({{feld_name, "Huber"}, {feld_wohnort1, "Kiel"}});
  qub_direkt_fuellen();
  const std::string senk = "\xb3";
  const auto innen = [&](const std::string& t) { return senk + bis(t, 31) + senk; };
  EXPECT_EQ(zellen(0), oben);
  EXPECT_EQ(zellen(1), innen("Huber Ende"));
  EXPECT_EQ(zellen(2), innen("Kiel"));
  EXPECT_EQ(zellen(3), innen("5.3.1995"));
  EXPECT_EQ(zellen(4), innen(""));
  EXPECT_EQ(zellen(8), unten);
  EXPECT_EQ(rahmen_flag, 1);
  EXPECT_EQ(qub_rahm_v[1 * qub_txtstr_lgth + 32], 1) << "the frame map stays";
}

TEST_F(QubDirekt, DateTextRunningNumberTextAndItsNumber) {
  {
    Datum d;
    struct Tag {
      int jahr, monat, tag;
      const char* text;
    };
    for (const Tag& t : {Tag{1995, 3, 5, "5.3.1995  "}, Tag{2026, 12, 22, "22.12.2026"},
                         Tag{2000, 1, 31, "31.1.2000 "}, Tag{2009, 10, 1, "1.10.2009 "}}) {
      ASSERT_EQ(plat_set_date(t.jahr, t.monat, t.tag), 1);
      datum_in_v();
      EXPECT_EQ(datum(), t.text);
    }
  }
  struct Nr {
    int32_t lfd;
    const char* text;
  };
  for (const Nr& n : {Nr{1, "1         "}, Nr{99999, "99999     "}, Nr{100000, "100000    "},
                      Nr{2147483647, "2147483647"}}) {
    lfd_nr = n.lfd;
    lfdnr_setzen();
    EXPECT_EQ(lfdnr(), n.text);
    EXPECT_EQ(lfdnr_zahl(), n.lfd);
  }
  struct Zahl {
    const char* text;
    int64_t zahl;
  };
  for (const Zahl& z : {Zahl{"", 0}, Zahl{"  17", 17}, Zahl{"-5", -5}, Zahl{"12ab", 12}, Zahl{"abc", 0},
                        Zahl{"9999999999", 9999999999}}) {
    lfdnr_text(z.text);
    EXPECT_EQ(lfdnr_zahl(), z.zahl) << z.text;
  }
}

// A running-number text outside 1..99999 becomes "1" when the direct label starts,
// also when no label is chosen then; lfd_nr is not touched.
TEST_F(QubDirekt, RunningNumberOutsideItsRangeStartsAgainAtOne) {
  struct Fall {
    const char* vorher;
    const char* nachher;
  };
  const Fall faelle[] = {
      {"0", "1         "},     {"100000", "1         "}, {"-5", "1         "},    {"", "1         "},
      {"abc", "1         "},   {"1", "1         "},      {"99999", "99999     "}, {"42", "42        "},
      {"  17", "  17      "},
  };
  for (const Fall& f : faelle) {
    lfd_nr = 500;
    lfdnr_text(f.vorher);
    keys({kEsc});  // the label chooser: nothing chosen
    qub_direkt();
    EXPECT_EQ(lfdnr(), f.nachher) << f.vorher;
    EXPECT_EQ(lfd_nr, 500);
    EXPECT_EQ(etikett_flag, 0);
  }
}

// Label B with the address placeholders, as a file.
Datei etikett_b() {
  Datei d;
  d.info = "Brief";
  d.lines = {"An " + ph(0), ph(3), ph(2), ph(4), ph(5) + " " + ph(6), "Nr. " + ph(17), "", "", ""};
  return d;
}
Datei etikett_a() {
  Datei d;
  d.info = "Anders";
  d.auswnr = 3;
  d.spalte_max = 41;
  d.hor = 89;
  d.ver = 35;
  d.lines = {"Etikett A", "", "", "", "", "", "", ""};
  return d;
}

// The direct label on screen: rows 0 and 1 of its own, label B filled with the
// current address in the editor; the file of B stays as it was.
TEST_F(QubDirekt, ChosenLabelIsShownFilledAndItsFileStaysUnchanged) {
  spit(dir() / "A.QUB", datei_bytes(etikett_a()));
  spit(dir() / "B.QUB", datei_bytes(etikett_b()));
  const Bytes b_vorher = slurp(dir() / "B.QUB");
  adresse({{feld_firma, "B\x84" "ckerei Huber"}, {feld_vorname, "Josef"}, {feld_name, "Huber"},
           {feld_strasse1, "Hauptstr. 5"}, {feld_plz1, "80331"}, {feld_wohnort1, "M\x81nchen"}});
  lfdnr_text("12");

  // The chooser: the second file, B; in the editor a character typed over a cell
  // that was part of a placeholder, then Esc.
  keys({kEnter, kDown, kEnter, kRight, kRight, kRight, key_char('X'), kEsc});
  qub_direkt();
  std::vector<std::string> im_editor;
  for (int z = 11; z <= 16; ++z) im_editor.push_back(row_text(z, color15, 2, 34));

  EXPECT_EQ(row_text(0, color2, 0, 30), "Text eingeben");
  EXPECT_EQ(row_text(1, color6, 0, 10), "Etikett:");
  EXPECT_EQ(row_text(1, color6, 11, 35), "C:\\B.QUB");
  EXPECT_EQ(row_text(1, color6, 43, 59), "Etiketen-Gr\x94sse:");
  EXPECT_EQ(row_text(1, color6, 61, 70), "70x40 mm");
  for (int z = 6; z <= 8; ++z) EXPECT_EQ(row_text(z, color15, 0, 79), "") << z << ": rows 0..8 are cleared";
  EXPECT_EQ(im_editor[0], "An X\x84" "ckerei Huber");
  EXPECT_EQ(im_editor[1], "Josef");
  EXPECT_EQ(im_editor[2], "Huber");
  EXPECT_EQ(im_editor[3], "Hauptstr. 5");
  EXPECT_EQ(im_editor[4], "80331 M\x81nchen");
  EXPECT_EQ(im_editor[5], "Nr. 12");

  // The document is the filled label B; its file is unchanged.
  EXPECT_EQ(etikett_flag, 1);
  EXPECT_STREQ(qub_datname1, "C:\\B.QUB");
  EXPECT_EQ(zeile(0), "An X\x84" "ckerei Huber");
  EXPECT_EQ(felder(0), "") << "no placeholders left";
  EXPECT_EQ(slurp(dir() / "B.QUB"), b_vorher);
}

// The entry form's steps around the direct label: on leaving, the label loaded
// before is the document again.
TEST_F(QubDirekt, TheLabelLoadedBeforeComesBackAfterwards) {
  spit(dir() / "A.QUB", datei_bytes(etikett_a()));
  spit(dir() / "B.QUB", datei_bytes(etikett_b()));
  Bytes kaputt = datei_bytes(etikett_b());
  kaputt.resize(60);
  spit(dir() / "C.QUB", kaputt);
  adresse({{feld_name, "Huber"}});

  // Label A loaded: B is used, afterwards A is the document again.
  ASSERT_EQ(lies_qub_daten("C:\\A.QUB"), 1);
  qub_direkt_merken();
  keys({kEnter, kDown, kEnter, kEsc});
  qub_direkt();
  EXPECT_STREQ(qub_datname1, "C:\\B.QUB");
  qub_direkt_zurueck();
  EXPECT_STREQ(qub_datname1, "C:\\A.QUB");
  EXPECT_EQ(qub_nameflag, 1);
  EXPECT_EQ(etikett_flag, 1);
  EXPECT_EQ(qub_auswnr, 3);
  EXPECT_EQ(zeile(0), "Etikett A");
  EXPECT_STREQ(qub_info_txt, "Anders");
  EXPECT_EQ(row_text(1, color6, 11, 35), "C:\\A.QUB");
  EXPECT_EQ(row_text(11, color15, 2, 43), "Etikett A");

  // Esc in the chooser leaves the document alone, and nothing is loaded afterwards:
  // a change not yet saved stays.
  setze(1, 0, "neu");
  qub_direkt_merken();
  keys({kEsc});
  qub_direkt();
  qub_direkt_zurueck();
  EXPECT_EQ(zeile(1), "neu");
  EXPECT_STREQ(qub_datname1, "C:\\A.QUB");

  // A file that cannot be read: the message, no editor; afterwards A again.
  qub_direkt_merken();
  Meldungen::clear();
  keys({kEnter, kDown, kDown, kEnter});
  qub_direkt();
  EXPECT_TRUE(Meldungen::shown("Ung\x81ltiges Format")) << Meldungen::all();
  EXPECT_EQ(etikett_flag, 0);
  qub_direkt_zurueck();
  EXPECT_EQ(etikett_flag, 1);
  EXPECT_STREQ(qub_datname1, "C:\\A.QUB");
  EXPECT_EQ(zeile(1), "") << "loaded again from its file";

  // No label before: the flags say so again afterwards.
  etikett_flag = 0;
  qub_nameflag = 0;
  std::memset(qub_datname1, 0, sizeof qub_datname1);
  qub_direkt_merken();
  keys({kEnter, kDown, kEnter, kEsc});
  qub_direkt();
  EXPECT_EQ(etikett_flag, 1);
  qub_direkt_zurueck();
  EXPECT_EQ(etikett_flag, 0);
  EXPECT_EQ(qub_nameflag, 0);
  EXPECT_STREQ(qub_datname1, "");

  // A label from a format has no file: its flags come back, nothing is loaded.
  format(1);
  qub_direkt_merken();
  keys({kEnter, kDown, kEnter, kEsc});
  qub_direkt();
  qub_direkt_zurueck();
  EXPECT_EQ(etikett_flag, 1);
  EXPECT_EQ(qub_nameflag, 0);
  EXPECT_STREQ(qub_datname1, "");
}

}  // namespace
}  // namespace qub_test
