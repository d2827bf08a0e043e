// The sheet library (templates of the template database with their units, layouts,
// equivalents and broken entries; the user's sheets file with its mistakes; no
// database at all), applying a sheet to the label, and the label's companion file
// that loads, saves, moves and disappears with it.
#include <algorithm>

#include "labels/bogen.h"
#include "labels/qub_zusatz.h"
#include "tests/labels/qub_fixture.h"

namespace qub_test {
namespace {

class Bogen : public QubTest {
 protected:
  void TearDown() override {
    zusatz_leeren();
    QubTest::TearDown();
  }
  // A data directory with the template files given (name, text).
  fs::path datenverzeichnis(const std::vector<std::pair<std::string, std::string>>& dateien) {
    const fs::path d = dir() / "daten";
    const fs::path t = d / "libglabels-3.0" / "templates";
    fs::create_directories(t);
    for (const auto& [name, text] : dateien) spit(t / name, Bytes(text.begin(), text.end()));
    return d;
  }
};

const bogen* finden(const char* name) { return bogen_finden(name); }

bool warnung(const std::string& teil) {
  return std::any_of(bogen_warnungen.begin(), bogen_warnungen.end(),
                     [&](const std::string& w) { return w.find(teil) != std::string::npos; });
}

const std::string kPapiere =
    "<?xml version=\"1.0\"?>\n<Glabels-paper-sizes>\n"
    "  <Paper-size id=\"A4\" _name=\"A4\" width=\"210mm\" height=\"297mm\"/>\n"
    "  <Paper-size id=\"US-Letter\" _name=\"US Letter\" width=\"8.5in\" height=\"11in\"/>\n"
    "  <Paper-size id=\"A6\" _name=\"A6\" width=\"105mm\" height=\"148mm\"/>\n"
    "</Glabels-paper-sizes>\n";

const std::string kVorlagen = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Muster" part="100" size="A4" _description="Adressetiketten">
    <Label-rectangle id="0" width="70mm" height="36mm" round="0">
      <Markup-margin size="2mm"/>
      <Layout nx="3" ny="8" x0="0" y0="4.5mm" dx="70mm" dy="36mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Muster" part="200" size="US-Letter" _description="Punkte und Zoll">
    <Label-rectangle id="0" width="2.625in" height="72" round="0">
      <Layout nx="1" ny="10" x0="0.25in" y0="36" dx="0" dy="72"/>
      <Layout nx="1" ny="10" x0="3in" y0="36" dx="0" dy="72"/>
    </Label-rectangle>
  </Template>
  <Template brand="Muster" part="300" size="A6" _description="versetzt">
    <Label-rectangle id="0" width="40mm" height="20mm">
      <Layout nx="1" ny="2" x0="0" y0="0" dx="0" dy="30mm"/>
      <Layout nx="1" ny="1" x0="50mm" y0="10mm" dx="0" dy="0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Muster" part="400" size="Other" width="100mm" height="50mm" _description="eigenes Papier">
    <Label-rectangle id="0" width="90mm" height="40mm">
      <Layout nx="1" ny="1" x0="5mm" y0="5mm" dx="0" dy="0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Muster" part="kaputt" size="A4" _description="leere Angabe">
    <Label-rectangle id="0" width="70mm" height="36mm">
      <Layout nx="3" ny="8" x0="" y0="4.5mm" dx="70mm" dy="36mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Muster" part="furlong" size="A4" _description="fremde Einheit">
    <Label-rectangle id="0" width="2furlong" height="36mm">
      <Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Muster" part="rund" size="A4" _description="rund">
    <Label-round id="0" radius="20mm"><Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/></Label-round>
  </Template>
  <Template brand="Muster" part="100B" equiv="100"/>
  <Template brand="Muster" part="rund2" equiv="rund"/>
  <Template brand="Muster" part="fehlt" equiv="999"/>
</Glabels-templates>
)";

// Units, paper sizes, several layouts forming one grid, labels that form none, the
// equivalents; broken templates and a file that is no XML are skipped with a warning.
TEST_F(Bogen, TemplatesWithTheirUnitsLayoutsAndEquivalents) {
  const fs::path d = datenverzeichnis({{"paper-sizes.xml", kPapiere},
                                       {"muster-templates.xml", kVorlagen},
                                       {"kaputt-templates.xml", "<Glabels-templates><Template brand="}});
  bogen_bibliothek_laden(nullptr, d.c_str());
  const bogen* a = finden("muster 100");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->papier, "A4");
  EXPECT_DOUBLE_EQ(a->etikett_b, 70);
  EXPECT_DOUBLE_EQ(a->innenrand, 2);
  ASSERT_EQ(a->spalten_x.size(), 3u);
  ASSERT_EQ(a->reihen_y.size(), 8u);
  EXPECT_DOUBLE_EQ(a->spalten_x[2], 140);
  EXPECT_NEAR(a->reihen_y[7], 4.5 + 7 * 36, 1e-9);
  EXPECT_TRUE(bogen_brauchbar(*a, nullptr));

  const bogen* b = finden("Muster  200");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->papier, "US Letter");
  EXPECT_NEAR(b->papier_h, 279.4, 1e-9);
  EXPECT_NEAR(b->etikett_b, 66.675, 1e-9);
  EXPECT_NEAR(b->etikett_h, 25.4, 1e-9);
  ASSERT_EQ(b->spalten_x.size(), 2u);  // two layouts side by side: one grid of 2 x 10
  EXPECT_NEAR(b->spalten_x[1], 76.2, 1e-9);
  EXPECT_EQ(b->reihen_y.size(), 10u);
  EXPECT_TRUE(b->raster);

  const bogen* c = finden("Muster 300");
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->raster);
  std::string grund;
  EXPECT_FALSE(bogen_brauchbar(*c, &grund));
  EXPECT_NE(grund.find("Spalten und Reihen"), std::string::npos) << grund;
  EXPECT_NE(finden("Muster 400"), nullptr);
  EXPECT_EQ(finden("Muster 400")->papier, "100x50 mm");

  const bogen* e = finden("Muster 100B");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->spalten_x, a->spalten_x);
  EXPECT_EQ(finden("Muster kaputt"), nullptr);
  EXPECT_EQ(finden("Muster furlong"), nullptr);
  EXPECT_EQ(finden("Muster rund"), nullptr);
  EXPECT_EQ(finden("Muster rund2"), nullptr);
  EXPECT_TRUE(warnung("Muster kaputt übersprungen")) << testing::PrintToString(bogen_warnungen);
  EXPECT_TRUE(warnung("Muster furlong übersprungen"));
  EXPECT_TRUE(warnung("Muster fehlt übersprungen: 999 nicht gefunden"));
  EXPECT_TRUE(warnung("kaputt-templates.xml: Vorlagen unlesbar"));
  EXPECT_FALSE(warnung("rund"));  // round labels are no address labels: left out quietly
  // The built-in sheets come first.
  ASSERT_GE(bogen_bibliothek.size(), 3u);
  EXPECT_EQ(bogen_name(bogen_bibliothek[1]), "KORVANT Etikett-2");

  // What the chooser's search text finds.
  const struct {
    const char* text;
    const char* name;
    bool passt;
  } suche[] = {
      {"100", "Muster 100", true},       {"70x36", "Muster 100", true},  {"MUSTER", "Muster 200", true},
      {"66.7x25.4", "Muster 200", true}, {"67x25", "Muster 200", true},  {"2x10", "Muster 200", true},
      {"letter", "Muster 200", true},    {"70x36", "Muster 200", false}, {"muster 999", "Muster 100", false},
  };
  for (const auto& s : suche) EXPECT_EQ(bogen_passt(*finden(s.name), s.text), s.passt) << s.text << " " << s.name;
}

// Without the template database the built-in sheets are there and nothing else.
TEST_F(Bogen, WithoutTheTemplateDatabaseTheBuiltInSheetsRemain) {
  bogen_bibliothek_laden(nullptr, (dir() / "nichts").c_str());
  ASSERT_EQ(bogen_bibliothek.size(), 3u);
  EXPECT_TRUE(bogen_warnungen.empty());
  for (int n = 13; n <= 15; ++n) {
    const bogen* b = bogen_eingebaut(n);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(bogen_brauchbar(*b, nullptr)) << n;
    EXPECT_LE(bogen_reihe_y(*b, int(b->reihen_y.size()) - 1) + b->etikett_h, 297 + 1e-9) << n;
  }
  EXPECT_EQ(bogen_eingebaut(12), nullptr);
  EXPECT_DOUBLE_EQ(bogen_eingebaut(14)->reihen_y[0], 4.5);
}

// The user's file: a line with a mistake is reported with its line number and left
// out, the others are read (decimal comma, Letter, own paper, a file of code page 437).
TEST_F(Bogen, UserSheetsFileWithMistakesReportedByLine) {
  const std::string text =
      "# eigene Bögen\n"
      "\n"
      "Büro; Eigen-1; A4; 70 x 37; 3 x 8; 0 0,5; 70 37\n"
      "Büro; Eigen-2; Letter; 66,7x25,4; 3x10; 4 12,7; 70,6 25,4; 2\n"
      "Büro; ohne Papier; B7; 70 x 37; 3 x 8; 0 0; 70 37\n"
      "Büro; zu viele; A4; 70 x 37; 3 x 9; 0 0; 70 37\n"
      "Büro; halbe Spalte; A4; 70 x 37; 2,5 x 8; 0 0; 70 37\n"
      "Büro; eng; A4; 70 x 37; 3 x 8; 0 0; 60 37\n"
      "Büro; kurz; A4; 70 x 37\n"
      "; ohne Hersteller; A4; 70 x 37; 3 x 8; 0 0; 70 37\n"
      "Büro; Eigen-3; 100 x 150; 90 x 40; 1 x 3; 5 5; 90 45; 1,5\n";
  std::string cp437 = "B\x81ro; Eigen-4; A4; 105 x 42,3; 2 x 7; 0 0; 105 42,3\n";
  spit(dir() / "BOEGEN.TXT", Bytes(text.begin(), text.end()));
  {
    Bytes b = slurp(dir() / "BOEGEN.TXT");
    b.insert(b.end(), cp437.begin(), cp437.end());
    spit(dir() / "BOEGEN.TXT", b);
  }
  bogen_bibliothek_laden(bogen_eigene_datei, (dir() / "nichts").c_str());
  EXPECT_EQ(bogen_bibliothek.size(), 3u + 4u);
  const bogen* e1 = finden("Büro Eigen-1");
  ASSERT_NE(e1, nullptr);
  EXPECT_DOUBLE_EQ(e1->reihen_y[1], 37.5);
  const bogen* e2 = finden("büro eigen-2");
  ASSERT_NE(e2, nullptr);
  EXPECT_EQ(e2->papier, "US Letter");
  EXPECT_DOUBLE_EQ(e2->innenrand, 2);
  EXPECT_NEAR(e2->spalten_x[2], 4 + 2 * 70.6, 1e-9);
  ASSERT_NE(finden("Büro Eigen-3"), nullptr);
  EXPECT_EQ(finden("Büro Eigen-3")->papier, "100x150 mm");
  ASSERT_NE(finden("Büro Eigen-4"), nullptr);  // read as code page 437
  const char* fehler[] = {"Zeile 5: Papier", "Zeile 6: die Etiketten reichen über das Papier hinaus",
                          "Zeile 7: Spalten x Reihen", "Zeile 8: Abstand", "Zeile 9: erwartet 7 oder 8 Angaben",
                          "Zeile 10: Hersteller oder Nummer fehlt"};
  for (const char* f : fehler) EXPECT_TRUE(warnung(std::string("BOEGEN.TXT, ") + f)) << f;
  EXPECT_EQ(bogen_warnungen.size(), std::size(fehler)) << testing::PrintToString(bogen_warnungen);
}

// A sheet applied as a format: lines and columns within the inner margin, the label
// file with the values rounded, the companion beside it; loading brings the sheet
// back; a new format drops it and the next save removes the companion.
TEST_F(Bogen, SheetAppliedSavedLoadedAndDroppedWithItsCompanion) {
  bogen_bibliothek_laden(nullptr, (dir() / "nichts").c_str());
  bogen b = *bogen_eingebaut(14);
  b.hersteller = "Muster";
  b.nummer = "3475";
  b.etikett_b = 70.05;
  b.etikett_h = 36.03;
  b.reihen_y = {4.43, 40.46, 76.49, 112.52, 148.55, 184.58, 220.61, 256.64};
  b.spalten_x = {0, 70.05, 140.1};
  ASSERT_TRUE(write_qub_bogen(b, nullptr));
  // 67.05 x 33.03 mm inside: 7 lines of 31 normal columns; 70 x 36 mm in the file.
  EXPECT_EQ(qub_str_zeile_max, 6);
  EXPECT_EQ(normal_anzsp, 31);
  EXPECT_EQ(qub_auswnr, 0);
  EXPECT_EQ(pica_anzsp, 26);
  EXPECT_EQ(row_text(1, color6, 61, 70), "70 x36 mm");
  setze(0, 0, qub_feld_name[2].name);
  int fehler = 0;
  ASSERT_EQ(schreib_qub_datei("C:\\BOGEN.QUB", &fehler), 1) << fehler;
  const Bytes q = slurp(dir() / "BOGEN.QUB");
  // across, down, row gap, column gap, left margin, first feed, feed before row 2,
  // width, height: whole millimetres.
  const int erwartet[] = {3, 8, 6, 0, 2, 6, 42};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(get16(q, 47 + 2 * size_t(i)), erwartet[i]) << i;
  EXPECT_EQ(get16(q, 65), 70);
  EXPECT_EQ(get16(q, 67), 36);
  ASSERT_TRUE(fs::exists(dir() / "BOGEN.QUZ"));

  zusatz_leeren();
  qub_auswnr = 1;
  write_qub();
  ASSERT_EQ(lies_qub_daten("C:\\BOGEN.QUB"), 1);
  ASSERT_TRUE(qub_zusatz.mit_bogen);
  EXPECT_EQ(bogen_name(qub_zusatz.blatt), "Muster 3475");
  EXPECT_NEAR(qub_zusatz.blatt.reihen_y[7], 256.64, 1e-9);
  EXPECT_EQ(qub_zusatz.basis_lrand, 2);
  EXPECT_EQ(druck_bogen(), &qub_zusatz.blatt);
  EXPECT_EQ(pica_anzsp, 26);

  // Rename and delete take the companion along.
  std::strcpy(qub_datname2, "C:\\BOGEN.QUB");
  zusatz_umbenennen("C:\\BOGEN.QUB", "C:\\NEU.QUB");
  EXPECT_TRUE(fs::exists(dir() / "NEU.QUZ"));
  EXPECT_FALSE(fs::exists(dir() / "BOGEN.QUZ"));
  zusatz_loeschen("C:\\NEU.QUB");
  EXPECT_FALSE(fs::exists(dir() / "NEU.QUZ"));

  ASSERT_EQ(schreib_qub_datei("C:\\BOGEN.QUB", &fehler), 1);
  ASSERT_TRUE(fs::exists(dir() / "BOGEN.QUZ"));
  format(14);
  EXPECT_FALSE(qub_zusatz.mit_bogen);
  EXPECT_EQ(druck_bogen(), bogen_eingebaut(14));
  ASSERT_EQ(schreib_qub_datei("C:\\BOGEN.QUB", &fehler), 1);
  EXPECT_FALSE(fs::exists(dir() / "BOGEN.QUZ"));

  // A label a document cannot hold is refused and nothing changes.
  bogen klein = b;
  klein.etikett_b = 25;
  std::string grund;
  EXPECT_FALSE(write_qub_bogen(klein, &grund));
  EXPECT_NE(grund.find("ausserhalb der erlaubten Grenzen"), std::string::npos) << grund;
  EXPECT_EQ(qub_auswnr, 14);
}

// The companion's text: what it stores comes back, keys of a later version survive a
// load and a save, and a companion with a mistake is dropped with a message while the
// label itself loads.
TEST_F(Bogen, CompanionTextKeepsUnknownKeysAndRefusesMistakes) {
  qub_zusatz.mit_bogen = true;
  qub_zusatz.blatt = *bogen_eingebaut(13);
  qub_zusatz.basis_lrand = 2;
  qub_zusatz.basis_abst1 = -1;
  qub_zusatz.leerzeilen_weg = true;
  qub_zusatz.andere = {"strichcode = EAN13 4006381333931"};
  const std::string text = zusatz_text();
  std::string fehler;
  ASSERT_TRUE(zusatz_text_lesen(text, &fehler)) << fehler;
  EXPECT_EQ(zusatz_text(), text);
  EXPECT_EQ(qub_zusatz.blatt.reihen_y.size(), 10u);
  EXPECT_EQ(qub_zusatz.basis_abst1, -1);
  ASSERT_EQ(qub_zusatz.andere.size(), 1u);

  const struct {
    const char* text;
    const char* fehler;
  } falsch[] = {
      {"leerzeilen = vielleicht\n", "Zeile 1: leerzeilen"},
      {"bogen = X 1\nbogen.etikett = 70\n", "Zeile 2: Etikettgröße"},
      {"# nur ein Name\nbogen = X 1\n", "unvollständig"},
      {"kein Gleichheitszeichen\n", "Zeile 1:"},
      {"bogen.spalten = 1 2 zwei\n", "Zeile 1: Spalten"},
  };
  for (const auto& f : falsch) {
    EXPECT_FALSE(zusatz_text_lesen(f.text, &fehler)) << f.text;
    EXPECT_NE(fehler.find(f.fehler), std::string::npos) << f.text << ": " << fehler;
    EXPECT_TRUE(zusatz_leer()) << f.text;
  }

  Datei d;
  d.auswnr = 0;
  d.lines = {"Text"};
  spit(dir() / "E.QUB", datei_bytes(d));
  const std::string kaputt = "bogen = X 1\nbogen.reihen = viele\n";
  spit(dir() / "E.QUZ", Bytes(kaputt.begin(), kaputt.end()));
  ASSERT_EQ(lies_qub_daten("C:\\E.QUB"), 1);
  EXPECT_TRUE(zusatz_leer());
  EXPECT_EQ(druck_bogen(), nullptr);
  EXPECT_TRUE(Meldungen::shown("Etikett-Zusatz fehlerhaft: Bogen nicht geladen")) << Meldungen::all();
}

}  // namespace
}  // namespace qub_test
