// Codes on labels, printed by korvant-etiketten to PDF, rendered at 300 dpi with
// pdftoppm and read back with zbarimg (QR code, Code 128, EAN-13) and dmtxread
// (DataMatrix): every kind on the 9-pin, 24-pin and laser drivers, each label's code
// with its own address's content on the first and the last label of a sheet; the
// code of the label's companion; the refusals; a driver without graphics.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_util.h"
#include "tests/common/adr_files.h"

namespace {

namespace fs = std::filesystem;
using namespace test_files;

// Zweckform 3475: 3 x 8 labels of 70.051 x 36.026 mm from 4.433 mm down.
constexpr double kB = 70.051, kH = 36.026, kY0 = 4.433;
constexpr int kNx = 3, kNy = 8;

// Address n: short words ending in n, the customer number 12 digits ending in n.
std::vector<std::string> adressen(int anzahl) {
  std::vector<std::string> v;
  for (int n = 1; n <= anzahl; ++n) {
    const std::string s = std::to_string(n);
    char kunde[32];
    std::snprintf(kunde, sizeof kunde, "400638133%03d", n);
    v.push_back(satz({{FIRMA, "Firma" + s},
                      {VORNAME, "Vor" + s},
                      {NAME, "Name" + s},
                      {STRASSE, "Weg" + s},
                      {PLZ, "P" + s},
                      {WOHNORT, "Ort" + s},
                      {KUNDNR, kunde}}));
  }
  return v;
}

fs::path verzeichnis(const std::string& name) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "e2e" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string treiber(const std::string& datei) { return "--treiber '" + std::string(KORVANT_DATA_DIR) + "/" + datei + "'"; }

e2e::ToolRun etiketten(const fs::path& dir, const std::string& args) {
  const fs::path err = dir / "etiketten.err";
  const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_DIRS=/usr/share '" +
                          e2e::bin("korvant-etiketten").string() + "' " + args + " 2>'" + err.string() +
                          "' </dev/null";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, e2e::read_file(err)};
}

std::string ausgabe(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// What the scanner program reads in label (column c, row r) of page 1, at 300 dpi.
std::string lesen(const fs::path& pdf, int c, int r, const std::string& programm) {
  const auto px = [](double mm) { return std::to_string(static_cast<int>(mm / 25.4 * 300)); };
  const fs::path png = pdf.parent_path() / "etikett";
  const std::string cut = "pdftoppm -r 300 -f 1 -l 1 -singlefile -png -x " + px(c * kB) + " -y " + px(kY0 + r * kH) +
                          " -W " + px(kB) + " -H " + px(kH) + " '" + pdf.string() + "' '" + png.string() + "'";
  if (std::system(cut.c_str()) != 0) return "(pdftoppm)";
  return ausgabe(programm + " '" + png.string() + ".png' 2>/dev/null");
}

struct Art {
  const char* code;       // the --code argument
  const char* programm;   // the scanner program
  std::string (*erwartet)(int n);
};

std::string kundennr(int n) {
  char k[32];
  std::snprintf(k, sizeof k, "400638133%03d", n);
  return k;
}

// The customer number with its EAN-13 check digit, as the scanner gives it.
std::string ean13(int n) {
  const std::string k = kundennr(n);
  int s = 0;
  for (size_t i = 0; i < 12; ++i) s += (k[i] - '0') * (i % 2 ? 3 : 1);
  return k + std::to_string((10 - s % 10) % 10);
}

// Every kind on every driver: the first and the last label of the first sheet.
TEST(CodeDruck, EveryKindOnEveryDriverReadsBackItsOwnAddress) {
  const Art arten[] = {
      {"QR:Q<KUNDEN-NR.>/<NAME>@40,1.5,22,19", "zbarimg -q --raw",
       [](int n) { return "Q" + kundennr(n) + "/Name" + std::to_string(n); }},
      {"DATAMATRIX:D<KUNDEN-NR.>@42,1.5,18,18", "dmtxread", [](int n) { return "D" + kundennr(n); }},
      {"CODE128:<KUNDEN-NR.>@28,11,34,10", "zbarimg -q --raw", [](int n) { return kundennr(n); }},
      {"EAN13:<KUNDEN-NR.>@28,11,34,10", "zbarimg -q --raw", ean13},
  };
  // The codes of the right column end within 203 mm, the 8 inches of the 24-pin band.
  const char* treiber_dateien[] = {"NADEL9.PRN", "NADEL24.PRN", "LASER.PRN"};
  const fs::path dir = verzeichnis("code_arten");
  e2e::write_files(dir, adressdateien(adressen(kNx * kNy)));
  for (const Art& a : arten)
    for (const char* t : treiber_dateien) {
      SCOPED_TRACE(std::string(a.code) + " " + t);
      const auto l =
          etiketten(dir, treiber(t) + " --bogen 'Zweckform 3475' --code '" + a.code + "' --ausgabe aus.pdf KUNDEN.ADR");
      ASSERT_EQ(l.status, 0) << l.err;
      EXPECT_EQ(l.err.find("ausgelassen"), std::string::npos) << l.err;
      EXPECT_EQ(lesen(dir / "aus.pdf", 0, 0, a.programm), a.erwartet(1));
      EXPECT_EQ(lesen(dir / "aus.pdf", kNx - 1, kNy - 1, a.programm), a.erwartet(kNx * kNy));
    }
}

// The code stored in the label's companion prints without --code; a QR code with the
// whole address as a vCard; two codes on a label.
TEST(CodeDruck, CompanionCodeAndTheVcard) {
  const fs::path dir = verzeichnis("code_zusatz");
  auto dateien = adressdateien(adressen(kNx * kNy));
  dateien.emplace_back("ADR.QUB", etikett(EtikettFormat{0, 30, 70, 36}, "Mit Code",
                                          {"< FIRMA                 >", "< NAME             >",
                                           "< STRASSE          >", "< PLZ  > < WOHNORT          >", "", "", ""}));
  e2e::write_files(dir, dateien);
  e2e::write_files(dir, {{"ADR.QUZ", "code = QR\ncode.inhalt = <VCARD>\ncode.platz = 44 1.5 25 15.5\n"}});
  auto l = etiketten(dir, treiber("LASER.PRN") + " --bogen 'Zweckform 3475' --ausgabe aus.pdf KUNDEN.ADR ADR.QUB");
  ASSERT_EQ(l.status, 0) << l.err;
  const std::string v = lesen(dir / "aus.pdf", 0, 0, "zbarimg -q --raw");
  EXPECT_EQ(v,
            "BEGIN:VCARD\nVERSION:3.0\nN:Name1;Vor1;;;\nFN:Vor1 Name1\nORG:Firma1\nADR:;;Weg1;Ort1;;P1;\nEND:VCARD");
  EXPECT_NE(lesen(dir / "aus.pdf", kNx - 1, kNy - 1, "zbarimg -q --raw").find("N:Name24;Vor24"), std::string::npos);

  // Two codes on each label, the QR code with the address and the customer number as
  // Code 128 below the lines, on the three drivers (the vCard takes its whole area on
  // the 9-pin printer's 72 dots down).
  e2e::write_files(dir, {{"ADR.QUZ", "code = QR\ncode.inhalt = <VCARD>\ncode.platz = 38 1.5 24 16.5\n"
                                     "code2 = CODE128\ncode2.inhalt = <KUNDEN-NR.>\ncode2.platz = 2 19 38 11\n"}});
  for (const char* t : {"NADEL9.PRN", "NADEL24.PRN", "LASER.PRN"}) {
    SCOPED_TRACE(t);
    l = etiketten(dir, treiber(t) + " --bogen 'Zweckform 3475' --ausgabe aus.pdf KUNDEN.ADR ADR.QUB");
    ASSERT_EQ(l.status, 0) << l.err;
    EXPECT_EQ(l.err.find("ausgelassen"), std::string::npos) << l.err;
    for (int n : {1, kNx * kNy}) {
      const std::string s = lesen(dir / "aus.pdf", (n - 1) % kNx, (n - 1) / kNx, "zbarimg -q --raw");
      const std::string nr = std::to_string(n);
      EXPECT_NE(s.find("N:Name" + nr + ";Vor" + nr + ";;;\n"), std::string::npos) << s;
      EXPECT_NE(s.find(kundennr(n)), std::string::npos) << s;
    }
  }
}

// Text that would run under a code is left out there, as the editor shows those cells
// on grey: long firm names on the standard address label still leave every QR code
// readable, and the text beside the code prints.
TEST(CodeDruck, TextUnderACodeIsLeftBlank) {
  const fs::path dir = verzeichnis("code_frei");
  std::vector<std::string> v = adressen(kNx * kNy);
  for (std::string& r : v) r.replace(FIRMA, 25, "Schreinerei und Glaserei ");
  e2e::write_files(dir, adressdateien(v));
  const auto l = etiketten(dir, treiber("LASER.PRN") + " --bogen 'Zweckform 3475' --code 'QR:<KUNDEN-NR.>@40,1.5,22,19'"
                                " --ausgabe aus.pdf KUNDEN.ADR");
  ASSERT_EQ(l.status, 0) << l.err;
  for (int n : {1, 2, kNx * kNy})
    EXPECT_EQ(lesen(dir / "aus.pdf", (n - 1) % kNx, (n - 1) / kNx, "zbarimg -q --raw"), kundennr(n)) << n;
  const std::string text = ausgabe("pdftotext -f 1 -l 1 -layout '" + (dir / "aus.pdf").string() + "' -");
  EXPECT_NE(text.find("Schreinerei und"), std::string::npos) << text;
  EXPECT_EQ(text.find("Glaserei"), std::string::npos) << text;
}

// Refused before the job (status 2, no PDF): a content EAN-13 cannot hold, a code
// larger than its label, an unknown kind. Left out with a note while the labels print:
// an address whose value does not fit the kind, a code that does not fit its area at
// the printer's resolution, and every code on a driver without graphics.
TEST(CodeDruck, RefusalsAndCodesLeftOut) {
  const fs::path dir = verzeichnis("code_refus");
  auto saetze = adressen(3);
  saetze[1].replace(KUNDNR, 12, "K-2         ");
  e2e::write_files(dir, adressdateien(saetze));
  const struct {
    const char* code;
    const char* grund;
  } vorher[] = {
      {"EAN13:12345", "EAN-13 braucht 12 oder 13 Ziffern"},
      {"QR:x@50,2,30,30", "größer als das Etikett"},
      {"PDF417:x", "Codeart unbekannt"},
      {"CODE128:", "ohne Inhalt"},
  };
  for (const auto& f : vorher) {
    SCOPED_TRACE(f.code);
    fs::remove(dir / "aus.pdf");
    const auto l = etiketten(dir, treiber("NADEL24.PRN") + " --bogen 'Zweckform 3475' --code '" + f.code +
                                      "' --ausgabe aus.pdf KUNDEN.ADR");
    EXPECT_EQ(l.status, 2);
    EXPECT_NE(l.err.find(f.grund), std::string::npos) << l.err;
    EXPECT_FALSE(fs::exists(dir / "aus.pdf"));
  }

  // Address 2's customer number is no EAN-13: its label prints without the code.
  auto l = etiketten(dir, treiber("LASER.PRN") +
                              " --bogen 'Zweckform 3475' --code 'EAN13:<KUNDEN-NR.>@28,11,34,10' --ausgabe aus.pdf KUNDEN.ADR");
  ASSERT_EQ(l.status, 0) << l.err;
  EXPECT_NE(l.err.find("Code ausgelassen: EAN-13 braucht 12 oder 13 Ziffern: \"K-2\""), std::string::npos) << l.err;
  EXPECT_EQ(lesen(dir / "aus.pdf", 0, 0, "zbarimg -q --raw"), ean13(1));
  EXPECT_EQ(lesen(dir / "aus.pdf", 1, 0, "zbarimg -q --raw"), "");
  EXPECT_NE(ausgabe("pdftotext '" + (dir / "aus.pdf").string() + "' -"). find("Name2"), std::string::npos);

  // A vCard in a 9 x 9 mm area needs modules smaller than a dot of the 9-pin printer.
  l = etiketten(dir, treiber("NADEL9.PRN") + " --bogen 'Zweckform 3475' --code 'QR:<VCARD>@50,2,9,9' --ausgabe aus.pdf KUNDEN.ADR");
  ASSERT_EQ(l.status, 0) << l.err;
  EXPECT_NE(l.err.find("QR-Code passt nicht in sein Feld"), std::string::npos) << l.err;

  // The right column's code beyond the 8 inches of a 24-pin band; a code reaching below
  // the label's last line (7 lines on the standard label of this sheet, 29.6 mm).
  const struct {
    const char* code;
    const char* hinweis;
  } nachher[] = {
      {"QR:<NAME>@46,1.5,22,19", "Code liegt außerhalb der Grafikbreite: Code ausgelassen"},
      {"QR:<NAME>@40,14,20,20", "Code reicht unter die letzte Zeile: Code ausgelassen"},
      {"QR:<NAME>@40,0.5,20,20", "Code beginnt über der ersten Zeile: Code ausgelassen"},
  };
  for (const auto& f : nachher) {
    SCOPED_TRACE(f.code);
    l = etiketten(dir, treiber("NADEL24.PRN") + " --bogen 'Zweckform 3475' --code '" + f.code +
                           "' --ausgabe aus.pdf KUNDEN.ADR");
    ASSERT_EQ(l.status, 0) << l.err;
    EXPECT_NE(l.err.find(f.hinweis), std::string::npos) << l.err;
  }

  // A driver without graphics functions.
  const fs::path quelle = dir / "ohne.txt";
  e2e::write_files(dir, {{"ohne.txt", "beschreibung \"Nur Text\"\ntyp 2\n0 ESC '@'\n192 ESC '2'\n"}});
  ASSERT_EQ(std::system(("'" + e2e::bin("mkprn").string() + "' '" + quelle.string() + "' '" +
                         (dir / "OHNE.PRN").string() + "'")
                            .c_str()),
            0);
  l = etiketten(dir, "--treiber OHNE.PRN --bogen 'Zweckform 3475' --code 'QR:<NAME>' --ausgabe aus.pdf KUNDEN.ADR");
  ASSERT_EQ(l.status, 0) << l.err;
  EXPECT_NE(l.err.find("Drucker kann keine Grafik drucken: Code ausgelassen"), std::string::npos) << l.err;
  EXPECT_NE(ausgabe("pdftotext '" + (dir / "aus.pdf").string() + "' -").find("Name3"), std::string::npos);
}

}  // namespace

namespace {

// In QUB1: an EAN-13 content of three digits refused in the label editor's code
// dialog (Alt-B) and left out; then a QR code of "Q" and the customer number (F8 M) at
// the place proposed; the key help lists the dialog; the demo addresses printed on
// "Zweckform 3475" read back, and the code saved in the label's companion.
TEST(CodeDruck, SetInQub1PrintedAndSaved) {
  const std::vector<fs::path> demo = {
      fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ADR", fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID1",
      fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID2", fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID3",
      fs::path(KORVANT_SAMPLE_DIR) / "DEMO.ID4"};
  const auto r = e2e::run("code_qub1",
                          "a\nl\nTab\nEnter\nz\n"                                  // DEMO.ADR
                          "f\nl\nb\n\"zweckform 3475\"\nEnter\n"                   // the sheet
                          "t\nF8\nc\nEnter\nF8\ng\n"                               // <NAME>, <WOHNORT>
                          "A-b\ne\n\"123\"\nEnter\nEnter\nEsc\n"                   // refused
                          "A-b\nq\nshot inhalt\n\"Q\"\nF8\nm\nshot feld\nEnter\nshot platz\nEnter\nshot bereich\n"
                          "F1\nshot hilfe\nEsc\nEsc\n"
                          "s\n\"CODE\"\nEnter\nwait 1\n"
                          "d\nd\na\nEsc\nF3\nwait 1\n",
                          "", "qub1", demo);
  ASSERT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  EXPECT_NE(e2e::shot_row(r, "inhalt", 29).find("Inhalt:"), std::string::npos) << e2e::shot_row(r, "inhalt", 29);
  EXPECT_NE(e2e::shot_row(r, "feld", 29).find("Q<KUNDEN-NR.>"), std::string::npos) << e2e::shot_row(r, "feld", 29);
  EXPECT_NE(e2e::shot_row(r, "platz", 29).find("35.0 1.5 25.0 25.0"), std::string::npos)
      << e2e::shot_row(r, "platz", 29);
  EXPECT_NE(e2e::shot_row(r, "hilfe", 12).find("Code auf dem Etikett"), std::string::npos)
      << e2e::shot_row(r, "hilfe", 12);
  const std::string zusatz = e2e::read_file(r.work() / "CODE.QUZ");
  EXPECT_NE(zusatz.find("code = QR\ncode.inhalt = Q<KUNDEN-NR.>\ncode.platz = 35.000 1.500 25.000 25.000\n"),
            std::string::npos)
      << zusatz;
  std::vector<fs::path> pdfs;
  for (const auto& e : fs::directory_iterator(r.work() / "Druckausgabe")) pdfs.push_back(e.path());
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(lesen(pdfs[0], 0, 0, "zbarimg -q --raw"), "QK-1001");
  EXPECT_EQ(lesen(pdfs[0], 1, 0, "zbarimg -q --raw"), "QK-1002");
}

}  // namespace
