// The preview printer's PDF and PNG output, measured from outside: pdftotext -bbox
// (poppler-utils) reads the text positions and the pitch back from a rendered PDF,
// pdfinfo the pages, and korvant-druck is run as a user runs it.
#include "platform/printer/interp.h"
#include "platform/printer/render.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Word {
  std::string text;
  double x0, y0, x1, y1;  // points
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

double attr(const std::string& s, size_t at, const char* name) {
  size_t p = s.find(std::string(name) + "=\"", at);
  return p == std::string::npos ? -1 : std::atof(s.c_str() + p + std::string(name).size() + 2);
}

class PrinterPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(KORVANT_TEST_TMP) / "printer_pdf" / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  fs::path render_pdf(int type, const std::string& stream) {
    fs::path pdf = dir_ / "out.pdf";
    PrnPdfWriter w;
    EXPECT_TRUE(w.open(pdf.c_str()));
    PrnInterpreter in(type, [&](PrnPage& p) { EXPECT_TRUE(w.add_page(p)); });
    in.feed(stream);
    in.finish();
    EXPECT_TRUE(w.close());
    return pdf;
  }

  std::vector<Word> words(const fs::path& pdf, double* page_w = nullptr, double* page_h = nullptr) {
    fs::path html = dir_ / "bbox.html";
    std::string cmd = "pdftotext -bbox '" + pdf.string() + "' '" + html.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::string s = slurp(html);
    size_t pg = s.find("<page ");
    if (page_w && pg != std::string::npos) *page_w = attr(s, pg, "width");
    if (page_h && pg != std::string::npos) *page_h = attr(s, pg, "height");
    std::vector<Word> out;
    for (size_t at = s.find("<word "); at != std::string::npos; at = s.find("<word ", at + 1)) {
      size_t t0 = s.find('>', at) + 1;
      out.push_back({s.substr(t0, s.find('<', t0) - t0), attr(s, at, "xMin"), attr(s, at, "yMin"),
                     attr(s, at, "xMax"), attr(s, at, "yMax")});
    }
    // In reading order: lines from the top, words from the left.
    std::sort(out.begin(), out.end(), [](const Word& a, const Word& b) {
      return a.y0 < b.y0 - 1 || (a.y0 < b.y0 + 1 && a.x0 < b.x0);
    });
    return out;
  }

  static int run(const std::string& cmd) {
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  fs::path dir_;
};

const std::string E = "\x1b";

// Every word stands where its print position says and is as wide as its characters
// at their pitch: x and y in points from the top left corner, pitch in points.
TEST_F(PrinterPdf, TextStandsAtItsPrintPositionWithItsPitch) {
  const std::string stream = E + "@" + "Pica" + E + "$" + std::string("\x78\x00", 2) + "zehn" + "\r\n" +  // 120/60
                             E + "M" + "Elite" + E + "$" + std::string("\x3c\x00", 2) + "zwoelf" + "\r\n" +  // 60/60
                             E + "g" + "Fuenfzehn\r\n" + E + "P\x0f" + "Schmal\x12\r\n" + E + "W\x01" + "Breit" +
                             E + "W" + std::string(1, '\0') + "\r\n" + E + "J" + std::string(1, char(90)) + "Vorschub";
  struct Expect {
    const char* text;
    double x, y, pitch;
  } expect[] = {
      {"Pica", 0, 0, 7.2},       {"zehn", 144, 0, 7.2},     {"Elite", 0, 12, 6},  {"zwoelf", 72, 12, 6},
      {"Fuenfzehn", 0, 24, 4.8}, {"Schmal", 0, 36, 4.2},     {"Breit", 0, 48, 14.4},
      {"Vorschub", 0, 96, 7.2},  // one line of 12 pt and a feed of 90/180 inch = 36 pt
  };
  double pw = 0, ph = 0;
  std::vector<Word> ws = words(render_pdf(2, stream), &pw, &ph);
  EXPECT_NEAR(pw, 210 / 25.4 * 72, 0.01);
  EXPECT_NEAR(ph, 297 / 25.4 * 72, 0.01);  // the preview printer's paper: A4 unless told
  ASSERT_EQ(ws.size(), std::size(expect));
  for (size_t i = 0; i < ws.size(); ++i) {
    const Expect& e = expect[i];
    SCOPED_TRACE(e.text);
    EXPECT_EQ(ws[i].text, e.text);
    EXPECT_NEAR(ws[i].x0, e.x, 0.01);
    EXPECT_NEAR(ws[i].y0, e.y, 0.01);
    EXPECT_NEAR(ws[i].x1 - ws[i].x0, e.pitch * double(ws[i].text.size()), 0.01);
  }
}

// Umlauts of code page 437 come out as text a PDF reader finds.
TEST_F(PrinterPdf, CodePage437TextIsUnicodeInThePdf) {
  std::vector<Word> ws = words(render_pdf(2, "Gr\x81\xe1" "e M\x81nchen \x8e" "rger"));
  ASSERT_EQ(ws.size(), 3u);
  EXPECT_EQ(ws[0].text, "Grüße");
  EXPECT_EQ(ws[1].text, "München");
  EXPECT_EQ(ws[2].text, "Ärger");
}

// Dot images go into the PDF as 1-bit stencil masks without interpolation; a viewer
// at four times the image's resolution shows every dot as its own 4 x 4 block.
TEST_F(PrinterPdf, BitImagesAreExactStencilMasksInThePdf) {
  std::string dots = "\x1b*t75R\x1b*r0A";
  std::vector<std::vector<int>> want;
  for (int r = 0; r < 20; ++r) {
    std::string row;
    std::vector<int> bits;
    for (int byte = 0; byte < 5; ++byte) {
      int v = (r * 37 + byte * 91) & 0xFF;
      row.push_back(char(v));
      for (int i = 7; i >= 0; --i) bits.push_back((v >> i) & 1);
    }
    want.push_back(bits);
    dots += "\x1b*b5W" + row;
  }
  dots += "\x1b*rB";
  fs::path pdf = render_pdf(4, dots);
  std::string bytes = slurp(pdf);
  for (const char* key : {"/ImageMask true", "/Width 40", "/Height 20", "/Interpolate false"})
    EXPECT_NE(bytes.find(key), std::string::npos) << key;

  ASSERT_EQ(run("pdftoppm -r 300 -gray -x 0 -y 0 -W 200 -H 100 '" + pdf.string() + "' '" + (dir_ / "view").string() +
                "'"),
            0);
  std::string pgm = slurp(dir_ / "view-1.pgm");
  ASSERT_EQ(pgm.substr(0, 15), "P5\n200 100\n255\n");
  const std::string px = pgm.substr(15);
  ASSERT_EQ(px.size(), 200u * 100u);
  int diff = 0;
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 48; ++c) {
      bool black = uint8_t(px[size_t(r * 4 + 2) * 200 + size_t(c * 4 + 2)]) < 128;
      bool dot = r < 20 && c < 40 && want[size_t(r)][size_t(c)];
      if (black != dot) ++diff;
    }
  EXPECT_EQ(diff, 0);
}

TEST_F(PrinterPdf, PngPagesHaveThePaperSizeAtTheirResolution) {
  std::vector<PrnPage> pages = prn_layout(4, "x");
  ASSERT_TRUE(prn_write_png(pages[0], 100, (dir_ / "a4.png").c_str()));
  std::string png = slurp(dir_ / "a4.png");
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 827u);   // 210 mm at 100 dpi, rounded up
  EXPECT_EQ(be32(20), 1170u);  // 297 mm
  EXPECT_EQ(int(png[24]), 8);  // 8-bit grey
  EXPECT_EQ(int(png[25]), 0);
}

TEST_F(PrinterPdf, KorvantDruckRendersARawPrinterFile) {
  const std::string tool = std::string(KORVANT_BIN_DIR) + "/korvant-druck";
  std::ofstream(dir_ / "in.prn", std::ios::binary) << "Seite 1\x0cSeite 2\x0c";
  const std::string in = (dir_ / "in.prn").string();
  EXPECT_EQ(run(tool + " '" + in + "' '" + (dir_ / "out.pdf").string() + "'"), 0);
  EXPECT_EQ(slurp(dir_ / "out.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(run("pdfinfo '" + (dir_ / "out.pdf").string() + "' | grep -q '^Pages: *2$'"), 0);

  EXPECT_EQ(run(tool + " --typ 1 --png 50 '" + in + "' '" + (dir_ / "seite.png").string() + "'"), 0);
  EXPECT_TRUE(fs::exists(dir_ / "seite-1.png"));
  EXPECT_TRUE(fs::exists(dir_ / "seite-2.png"));
  EXPECT_FALSE(fs::exists(dir_ / "seite-3.png"));

  EXPECT_EQ(run(tool + " '" + (dir_ / "fehlt.prn").string() + "' '" + (dir_ / "x.pdf").string() + "' 2>/dev/null"), 2);
}

// A page given to the renderer directly may hold any character, also one no printer
// stream gives (Cyrillic here): its glyph is found all the same.
TEST_F(PrinterPdf, CharactersBeyondThePrintersOnesFindTheirGlyph) {
  PrnPage page;
  page.width = prn_from_mm(210);
  page.height = prn_from_mm(297);
  PrnRun r;
  r.advance = r.width = prn_units_per_inch / 10;
  r.height = 1575;
  r.cell_h = prn_units_per_inch / 6;
  r.text = u"\u0416ar \u00c4rger";
  page.runs.push_back(r);
  const fs::path pdf = dir_ / "out.pdf";
  PrnPdfWriter w;
  ASSERT_TRUE(w.open(pdf.c_str()));
  ASSERT_TRUE(w.add_page(page));
  ASSERT_TRUE(w.close());
  std::vector<Word> ws = words(pdf);
  ASSERT_EQ(ws.size(), 2u);
  EXPECT_EQ(ws[0].text, "\u0416ar");
  EXPECT_EQ(ws[1].text, "\u00c4rger");
}

// The paper of the preview printer: the page size, and an offset that moves the text.
TEST_F(PrinterPdf, KorvantDruckPrintsOnThePaperItIsGiven) {
  const std::string tool = std::string(KORVANT_BIN_DIR) + "/korvant-druck";
  std::ofstream(dir_ / "in.prn", std::ios::binary) << "Text";
  const std::string in = (dir_ / "in.prn").string(), out = (dir_ / "out.pdf").string();
  struct Case {
    const char* optionen;
    double w, h, x, y;  // page size and the word's place, points
  } cases[] = {
      {"", 595.28, 841.89, 0, 0},
      {"--papier Letter", 612, 792, 0, 0},
      {"--papier endlos", 595.28, 864, 0, 0},
      {"--versatz 10,-1.5", 595.28, 841.89, 10 / 25.4 * 72, -1.5 / 25.4 * 72},
      {"--papier=letter --versatz=0,20", 612, 792, 0, 20 / 25.4 * 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.optionen);
    ASSERT_EQ(run(tool + " " + c.optionen + " '" + in + "' '" + out + "'"), 0);
    double w = 0, h = 0;
    std::vector<Word> ws = words(out, &w, &h);
    EXPECT_NEAR(w, c.w, 0.01);
    EXPECT_NEAR(h, c.h, 0.01);
    ASSERT_EQ(ws.size(), 1u);
    EXPECT_NEAR(ws[0].x0, c.x, 0.01);
    EXPECT_NEAR(ws[0].y0, c.y, 0.01);
  }
}

// The test page: one page of the paper, the offset in use named, and the grid moved by
// it: the number of the 50 mm line stands 0.5 mm right of the line, 6 mm from the top.
TEST_F(PrinterPdf, KorvantDruckTestPageShowsTheGridWithTheOffsetInUse) {
  const std::string tool = std::string(KORVANT_BIN_DIR) + "/korvant-druck";
  const std::string out = (dir_ / "test.pdf").string();
  ASSERT_EQ(run("KORVANT_VERSATZ=1.5,-2 " + tool + " --testseite '" + out + "'"), 0);
  double w = 0, h = 0;
  std::vector<Word> ws = words(out, &w, &h);
  EXPECT_NEAR(w, 595.28, 0.01);
  EXPECT_NEAR(h, 841.89, 0.01);
  EXPECT_EQ(run("pdfinfo '" + out + "' | grep -q '^Pages: *1$'"), 0);
  std::string text;
  for (const Word& x : ws) text += x.text + " ";
  EXPECT_NE(text.find("Papier A4 "), std::string::npos) << text;
  EXPECT_NE(text.find("Versatz in Gebrauch: X = 1.5 mm, Y = -2.0 mm "), std::string::npos) << text;
  const double mm = 72 / 25.4;
  bool gefunden = false;
  for (const Word& x : ws) {
    if (x.text != "50" || x.y0 > 10 * mm) continue;  // the number in the top row
    gefunden = true;
    EXPECT_NEAR(x.x0, (50.5 + 1.5) * mm, 0.05);
    EXPECT_NEAR(x.y0, (6 - 2) * mm, 0.05);
  }
  EXPECT_TRUE(gefunden);
  ASSERT_EQ(run(tool + " --testseite --papier Letter --png 20 '" + (dir_ / "t.png").string() + "'"), 0);
  EXPECT_TRUE(fs::exists(dir_ / "t-1.png"));
  EXPECT_FALSE(fs::exists(dir_ / "t-2.png"));
}

// A full disk (the file-size limit stands for it) is a failed write: status 2, not
// killed by the signal, and neither the PDF, its scratch file nor any PNG page stays.
TEST_F(PrinterPdf, KorvantDruckLeavesNoFileWhenTheDiskIsFull) {
  const std::string tool = std::string(KORVANT_BIN_DIR) + "/korvant-druck";
  std::string seiten;
  for (int i = 0; i < 60; ++i) seiten += "Seite " + std::to_string(i) + " mit Text\x0c";
  std::ofstream(dir_ / "in.prn", std::ios::binary) << seiten;
  const std::string in = (dir_ / "in.prn").string();
  fs::create_directories(dir_ / "aus");
  for (const char* art : {"", "--png 150 "}) {
    SCOPED_TRACE(art);
    const std::string cmd = "(ulimit -f 8; '" + tool + "' " + art + "'" + in + "' '" + (dir_ / "aus" / "x.pdf").string() +
                            "') 2>/dev/null";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc)) << "killed by a signal";
    EXPECT_EQ(WEXITSTATUS(rc), 2);
    EXPECT_TRUE(fs::is_empty(dir_ / "aus"));
  }
}

TEST_F(PrinterPdf, KorvantDruckRefusesBadUsageWithStatusTwo) {
  const std::string tool = std::string(KORVANT_BIN_DIR) + "/korvant-druck";
  const std::string err = (dir_ / "err.txt").string();
  const char* bad[] = {"",           "nur-eine",        "a b c",          "--typ 6 a b",       "--typ a b",
                       "--png 5 a b", "--png",          "--farbe a b",    "--papier A5 a b",   "--versatz 1 a b",
                       "--versatz 60,0 a b", "--testseite a b", "--testseite"};
  for (const char* args : bad) {
    EXPECT_EQ(run(tool + " " + args + " 2> '" + err + "'"), 2) << args;
    EXPECT_NE(slurp(dir_ / "err.txt").find("Aufruf: korvant-druck [OPTIONEN] EINGABE AUSGABE"),
              std::string::npos)
        << args;
  }
}

}  // namespace
