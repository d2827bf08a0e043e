// A code on a label: its content filled per address (placeholders, the vCard), the
// refusals, its dots (whole dots a module, read back by the scanner programs), and
// its lines in the label's companion.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "addresses/adr_file.h"
#include "labels/etikett_code.h"
#include "labels/qub_edit.h"
#include "labels/qub_zusatz.h"
#include "tests/labels/qub_fixture.h"

namespace qub_test {
namespace {

class EtikettCode : public QubTest {
 protected:
  void SetUp() override {
    QubTest::SetUp();
    adr_str1.fill(' ');
  }
  void TearDown() override {
    zusatz_leeren();
    QubTest::TearDown();
  }
  // A field of the current address (code page 437 bytes).
  static void feld(int f, const std::string& wert) {
    std::memcpy(adr_str1.data() + adr_felder[f].offset, wert.data(),
                std::min<size_t>(wert.size(), static_cast<size_t>(adr_felder[f].anzsp)));
  }
  // The image as a PBM file, each dot s x s pixels, with a white border; what the
  // scanner program reads from it.
  std::string lesen(const punktbild& b, const char* programm, int s = 4) {
    const fs::path pbm = dir() / "code.pbm";
    {
      std::ofstream o(pbm, std::ios::binary);
      const int rand = 20;
      const int w = (b.breite + 2 * rand) * s, h = (b.hoehe + 2 * rand) * s;
      o << "P1\n" << w << " " << h << "\n";
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const int px = x / s - rand, py = y / s - rand;
          const bool sw = px >= 0 && py >= 0 && px < b.breite && py < b.hoehe && b.schwarz(px, py);
          o << (sw ? '1' : '0');
        }
        o << "\n";
      }
    }
    const std::string cmd = std::string(programm) + " '" + pbm.string() + "' 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[512];
      size_t n = 0;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      pclose(p);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    // dmtxread gives the code's bytes, which are ISO 8859-1 without a character set.
    if (std::strncmp(programm, "dmtxread", 8) == 0) {
      std::string u;
      for (char ch : out) {
        const auto z = static_cast<unsigned char>(ch);
        if (z < 0x80) {
          u += ch;
        } else {
          u += static_cast<char>(0xC0 | (z >> 6));
          u += static_cast<char>(0x80 | (z & 0x3F));
        }
      }
      out = u;
    }
    return out;
  }
};

TEST_F(EtikettCode, PlaceholdersFilledPerAddressAndTheVcard) {
  feld(feld_kundnr, "K-4711");
  feld(feld_name, "M\x81ller");  // code page 437 u-umlaut
  feld(feld_vorname, "Anna");
  feld(feld_strasse1, "Hauptstr. 1");
  feld(feld_plz1, "12345");
  feld(feld_wohnort1, "Bonn");
  etikett_code c;
  c.inhalt = "Nr. <KUNDEN-NR.>/<name>/<unbekannt>";
  EXPECT_EQ(code_inhalt(c), "Nr. K-4711/Müller/<unbekannt>");
  c.inhalt = "< NAME             >";
  EXPECT_EQ(code_inhalt(c), "Müller");
  c.inhalt = "<VCARD>";
  EXPECT_EQ(code_inhalt(c),
            "BEGIN:VCARD\nVERSION:3.0\nN:Müller;Anna;;;\nFN:Anna Müller\nADR:;;Hauptstr. 1;Bonn;;12345;\n"
            "END:VCARD");
}

TEST_F(EtikettCode, RefusalsWithTheirReasons) {
  const std::string lang(1500, 'A');
  const struct {
    code_art art;
    std::string inhalt;
    double x, y, b, h;
    const char* grund;
  } faelle[] = {
      {code_art::ean13, "12345", 1, 1, 40, 15, "12 oder 13 Ziffern"},
      {code_art::ean13, "40063813339X", 1, 1, 40, 15, "12 oder 13 Ziffern"},
      {code_art::ean13, "4006381333932", 1, 1, 40, 15, "Prüfziffer"},
      {code_art::qr, std::string(8000, '7'), 1, 1, 30, 30, "zu lang"},
      {code_art::datamatrix, std::string(4000, 'x'), 1, 1, 30, 30, "zu lang"},
      {code_art::code128, "", 1, 1, 40, 10, "ohne Inhalt"},
      {code_art::qr, "x", 50, 10, 30, 30, "größer als das Etikett"},
      {code_art::qr, "x", 0, 0, 0, 30, "ohne Breite"},
  };
  for (const auto& f : faelle) {
    etikett_code c;
    c.da = true, c.art = f.art, c.inhalt = f.inhalt, c.x = f.x, c.y = f.y, c.b = f.b, c.h = f.h;
    std::string fehler;
    EXPECT_FALSE(code_pruefen(c, 70, 36, &fehler)) << f.grund;
    EXPECT_NE(fehler.find(f.grund), std::string::npos) << f.grund << ": " << fehler;
  }
  // A content the kind holds, but not in the area at the printer's resolution.
  etikett_code c;
  c.da = true, c.art = code_art::qr, c.inhalt = lang, c.b = c.h = 10;
  std::string fehler;
  EXPECT_TRUE(code_pruefen(c, 70, 36, &fehler)) << fehler;
  punktbild bild;
  EXPECT_FALSE(code_zeichnen(c, lang, 180, 180, &bild, &fehler));
  EXPECT_NE(fehler.find("passt nicht in sein Feld"), std::string::npos) << fehler;
}

// Each kind at the resolutions of the three drivers (9-pin 120 x 72, 24-pin 180,
// laser 150 dpi): every module is the same whole number of dots, and the scanner
// programs read the content back.
TEST_F(EtikettCode, DotsReadBackByTheScannerAtEveryResolution) {
  const struct {
    code_art art;
    const char* inhalt;
    double b, h;
    const char* programm;
    const char* gelesen;
  } faelle[] = {
      {code_art::qr, "BEGIN:VCARD\nN:Müller;Anna\nEND:VCARD", 30, 30, "zbarimg -q --raw", nullptr},
      {code_art::datamatrix, "K-4711 Müller", 20, 20, "dmtxread", nullptr},
      {code_art::code128, "K-4711", 45, 12, "zbarimg -q --raw", nullptr},
      {code_art::ean13, "400638133393", 45, 15, "zbarimg -q --raw", "4006381333931"},
  };
  const int dpi[][2] = {{120, 72}, {180, 180}, {150, 150}};
  for (const auto& f : faelle)
    for (const auto& d : dpi) {
      SCOPED_TRACE(std::string(code_info(f.art).name) + " " + std::to_string(d[0]) + "x" + std::to_string(d[1]));
      etikett_code c;
      c.da = true, c.art = f.art, c.inhalt = f.inhalt, c.b = f.b, c.h = f.h;
      punktbild bild;
      std::string fehler;
      ASSERT_TRUE(code_zeichnen(c, f.inhalt, d[0], d[1], &bild, &fehler)) << fehler;
      EXPECT_EQ(bild.breite, static_cast<int>(f.b * d[0] / 25.4));
      EXPECT_EQ(bild.hoehe, static_cast<int>(f.h * d[1] / 25.4));
      // Runs of dots along the middle row are whole multiples of the narrowest run.
      int oben = bild.hoehe, unten = 0;
      for (int yy = 0; yy < bild.hoehe; ++yy)
        for (int x = 0; x < bild.breite; ++x)
          if (bild.schwarz(x, yy)) oben = std::min(oben, yy), unten = std::max(unten, yy);
      const int y = (oben + unten) / 2;
      std::vector<int> laeufe;
      for (int x = 0, n = 0; x <= bild.breite; ++x) {
        if (x < bild.breite && x > 0 && bild.schwarz(x, y) == bild.schwarz(x - 1, y)) {
          ++n;
          continue;
        }
        if (x > 0) laeufe.push_back(n + 1);
        n = 0;
      }
      ASSERT_GT(laeufe.size(), 4u);
      const int modul = *std::min_element(laeufe.begin() + 1, laeufe.end() - 1);
      for (size_t i = 1; i + 1 < laeufe.size(); ++i) EXPECT_EQ(laeufe[i] % modul, 0) << i;
      // The scanner needs square pixels: a non-square resolution is stretched back.
      punktbild quadrat = bild;
      if (d[0] != d[1]) {
        quadrat.hoehe = bild.hoehe * d[0] / d[1];
        quadrat.punkte.assign(static_cast<size_t>(quadrat.breite * quadrat.hoehe), 0);
        for (int yy = 0; yy < quadrat.hoehe; ++yy)
          for (int x = 0; x < quadrat.breite; ++x)
            quadrat.punkte[static_cast<size_t>(yy * quadrat.breite + x)] = bild.schwarz(x, yy * d[1] / d[0]) ? 1 : 0;
      }
      EXPECT_EQ(lesen(quadrat, f.programm), f.gelesen != nullptr ? f.gelesen : f.inhalt);
    }
}

TEST_F(EtikettCode, CompanionLinesReadBackAndALabelWithoutCodeWritesNone) {
  const std::string ohne = zusatz_text();
  EXPECT_EQ(ohne.find("code"), std::string::npos);
  qub_zusatz.code.da = true;
  qub_zusatz.code.art = code_art::code128;
  qub_zusatz.code.inhalt = "<KUNDEN-NR.>";
  qub_zusatz.code.x = 30, qub_zusatz.code.y = 24.5, qub_zusatz.code.b = 38, qub_zusatz.code.h = 10;
  EXPECT_FALSE(zusatz_leer());
  const std::string text = zusatz_text();
  EXPECT_NE(text.find("code = CODE128\ncode.inhalt = <KUNDEN-NR.>\ncode.platz = 30.000 24.500 38.000 10.000\n"),
            std::string::npos)
      << text;
  std::string fehler;
  ASSERT_TRUE(zusatz_text_lesen(text, &fehler)) << fehler;
  EXPECT_EQ(zusatz_text(), text);
  EXPECT_TRUE(qub_zusatz.code.da);
  EXPECT_EQ(qub_zusatz.code.art, code_art::code128);
  EXPECT_FALSE(qub_zusatz.code2.da);
  // The second code after the first.
  qub_zusatz.code2 = qub_zusatz.code;
  qub_zusatz.code2.art = code_art::qr;
  qub_zusatz.code2.inhalt = "<VCARD>";
  const std::string zwei = zusatz_text();
  EXPECT_NE(zwei.find(text.substr(text.find("code = "))), std::string::npos);
  EXPECT_NE(zwei.find("code2 = QR\ncode2.inhalt = <VCARD>\ncode2.platz = 30.000 24.500 38.000 10.000\n"),
            std::string::npos)
      << zwei;
  ASSERT_TRUE(zusatz_text_lesen(zwei, &fehler)) << fehler;
  EXPECT_EQ(zusatz_text(), zwei);

  const struct {
    const char* text;
    const char* fehler;
  } falsch[] = {
      {"code = PDF-Vierzehn\n", "Zeile 1: Codeart unbekannt"},
      {"code = QR\ncode.platz = 1 2 3\n", "Zeile 2: code.platz"},
      {"code = QR\ncode.platz = 1 2 3 4\n", "Angaben des Codes unvollständig"},
      {"code.inhalt = x\n", "Angaben des Codes unvollständig"},
      {"code2 = QR\ncode2.inhalt = x\n", "Angaben des Codes unvollständig"},
      {"code2 = EAN8\n", "Zeile 1: Codeart unbekannt"},
  };
  for (const auto& f : falsch) {
    EXPECT_FALSE(zusatz_text_lesen(f.text, &fehler)) << f.text;
    EXPECT_NE(fehler.find(f.fehler), std::string::npos) << f.text << ": " << fehler;
    EXPECT_TRUE(zusatz_leer()) << f.text;
  }
}

TEST_F(EtikettCode, CommandLineArgument) {
  etikett_code c;
  std::string fehler;
  ASSERT_TRUE(code_argument_lesen("code-128:<KUNDEN-NR.>@30,24,38,10", 70, 36, &c, &fehler)) << fehler;
  EXPECT_EQ(c.art, code_art::code128);
  EXPECT_EQ(c.inhalt, "<KUNDEN-NR.>");
  EXPECT_DOUBLE_EQ(c.y, 24);
  EXPECT_DOUBLE_EQ(c.h, 10);
  // Without a place a matrix code takes a square at the label's right edge; an "@"
  // that is no place belongs to the content.
  ASSERT_TRUE(code_argument_lesen("qr:info@example.org", 70, 36, &c, &fehler)) << fehler;
  EXPECT_EQ(c.inhalt, "info@example.org");
  EXPECT_DOUBLE_EQ(c.x, 35);
  EXPECT_DOUBLE_EQ(c.b, 35);
  EXPECT_FALSE(code_argument_lesen("aztec:x", 70, 36, &c, &fehler));
  EXPECT_NE(fehler.find("Codeart unbekannt"), std::string::npos);
  EXPECT_FALSE(code_argument_lesen("QR", 70, 36, &c, &fehler));
  EXPECT_FALSE(code_argument_lesen("EAN13:<KUNDEN-NR.>@60,0,20,10", 70, 36, &c, &fehler));
  EXPECT_NE(fehler.find("größer als das Etikett"), std::string::npos) << fehler;
}

// The editor's code dialog (Alt-B): an EAN-13 of three digits refused with its
// reason and nothing stored; a QR code at the proposed place (the label's right half),
// whose cells stand on grey in the label's area; the second code after Tab; K removes
// the first again.
TEST_F(EtikettCode, EditorDialogRefusesStoresShowsAndRemoves) {
  format(1);  // 70 x 40 mm, continuous
  {
    KeyScript k(dir(), "A-b\ne\n\"123\"\nEnter\nEnter\nEsc\nEsc\n");
    daten_inp();
  }
  EXPECT_FALSE(qub_zusatz.code.da);
  EXPECT_NE(Meldungen::all().find("EAN-13 braucht 12 oder 13 Ziffern"), std::string::npos) << Meldungen::all();
  {
    KeyScript k(dir(), "A-b\nq\n\"X\"\nEnter\nEnter\nEsc\n");
    daten_inp();
  }
  ASSERT_TRUE(qub_zusatz.code.da);
  EXPECT_EQ(qub_zusatz.code.art, code_art::qr);
  EXPECT_EQ(qub_zusatz.code.inhalt, "X");
  EXPECT_DOUBLE_EQ(qub_zusatz.code.x, 35);
  EXPECT_DOUBLE_EQ(qub_zusatz.code.y, 0);
  EXPECT_DOUBLE_EQ(qub_zusatz.code.b, 25);
  // A cell's colour in the label area (line z, column c; the area from screen cell
  // 11, 2).
  const auto farbe = [](int z, int c) { return plat_get_pixel(8 * (2 + c) + 1, 16 * (11 + z) + 1); };
  EXPECT_EQ(farbe(0, 20), color7);
  EXPECT_EQ(farbe(5, 20), color7);
  EXPECT_EQ(farbe(0, 10), color15);
  // Tab: the second code, a Code 128 of the customer number (F8 M) below the first.
  {
    KeyScript k(dir(), "A-b\nTab\nc\nF8\nm\nEnter\nEnter\nEsc\n");
    daten_inp();
  }
  ASSERT_TRUE(qub_zusatz.code2.da);
  EXPECT_EQ(qub_zusatz.code2.art, code_art::code128);
  EXPECT_EQ(qub_zusatz.code2.inhalt, "<KUNDEN-NR.>");
  EXPECT_EQ(qub_zusatz.code.inhalt, "X");
  EXPECT_EQ(farbe(8, 20), color7);  // the bars' area at the bottom of the text lines
  {
    KeyScript k(dir(), "A-b\nk\nEsc\n");
    daten_inp();
  }
  EXPECT_FALSE(qub_zusatz.code.da);
  EXPECT_TRUE(qub_zusatz.code2.da);
  EXPECT_EQ(farbe(0, 20), color15);
}

}  // namespace
}  // namespace qub_test
