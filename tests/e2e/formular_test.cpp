// QUB2 forms from the main menu: a form designed with text, fill-in cells, a frame and a
// stroked heading, saved, filled in and printed as a bit image to the preview printer.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/e2e/e2e_util.h"

namespace {

const char* const kEntwurf = R"(
# main menu: e = entwerfen
e
n
"   Rechnung"
Enter
Enter
"  Name: ####################"
Down
Down
Home
F4
F2
Right
Right
Right
Right
Right
Down
Down
Left
Left
Left
Left
Left
Up
Up
Right
Esc
Down
Down
Down
Down
Down
Down
Right
Right
Right
A-s
"Titel"
Enter
Enter
Enter
shot entwurf
A-b
j
"Testformular"
Enter
"test"
Enter
shot gespeichert
f
Enter
shot ausfuellen
"Meier"
A-d
a
Down
Enter
F3
Enter
wait 6
shot gedruckt
Esc
)";

TEST(Formular, DesignedFormIsSavedFilledInAndPrintedAsABitImage) {
  const e2e::Run r = e2e::run("formular_entwurf", kEntwurf, "", "qub2");
  EXPECT_EQ(r.status, 99);
  // The form: the fixed part and one stroked text.
  const std::string msk = e2e::read_file(r.work() / "TEST.MSK");
  ASSERT_EQ(msk.size(), 4212u + 2 + 63 + 2 + 2);
  EXPECT_EQ(msk.substr(0, 12), std::string("Testformular"));
  EXPECT_EQ(msk.substr(51 + 73 * 2 + 2, 5), "Name:");
  EXPECT_EQ(msk[1438 + 73 * 2 + 8], 1) << "the # cells became fill-in cells";
  EXPECT_EQ(msk.substr(51 + 73 * 4, 8), "\xDA\xC4\xC4\xC4\xC4\xBF  ") << "the frame's top line";
  EXPECT_EQ(msk.substr(4214, 5), "Titel");
  // The designer showed the closed frame; the fill-in screen the form with its run.
  const std::string entwurf = e2e::read_file(r.shots() / "entwurf.txt");
  EXPECT_NE(entwurf.find("┌────┐"), std::string::npos) << entwurf;
  EXPECT_NE(entwurf.find("└────┘"), std::string::npos);
  EXPECT_NE(e2e::read_file(r.shots() / "ausfuellen.txt").find("Name:"), std::string::npos);
  // One print job went to the preview printer.
  int pdfs = 0;
  if (std::filesystem::exists(r.work() / "Druckausgabe"))
    for (const auto& e : std::filesystem::directory_iterator(r.work() / "Druckausgabe"))
      pdfs += e.path().extension() == ".pdf" ? 1 : 0;
  EXPECT_EQ(pdfs, 1);
}


// The form of the whole flow: an address file loaded, a form designed with a heading,
// a fill-in run, a PCX logo written by netpbm, a 16-colour icon and a stroked text,
// saved, the NAME placeholder put into the run, printed with the addresses.
const char* const kLogoFormular = R"(# load the address file
a
Enter
Enter
e
n
"   Firma Muster GmbH"
Down
Down
Down
Down
Down
Home
"  An: ####################"
Down
Home
Right
Right
A-p
Enter
Enter
Enter
Enter
Up
Up
Up
Up
Home
End
Left
Left
Left
Left
Left
Left
A-i
Enter
Enter
Down
Down
Down
Down
Down
Down
Down
Down
Down
Home
Right
Right
A-s
"Rechnung"
Enter
Enter
Down
Enter
shot vtext
A-b
j
"Mit Logo"
Enter
"logo"
Enter
f
Down
F8
c
shot fill2
A-d
a
F3
a
# the sort dialog: Esc prints in file order
Esc
wait 8
shot fertig
Esc
)";

// A picture of pixels (palette indices from a shot, 0/1 dots from a PBM page).
struct Raster {
  int w = 0, h = 0;
  std::vector<int> px;
  int at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? -1 : px[size_t(y) * size_t(w) + size_t(x)]; }
};

Raster shot_lesen(const std::filesystem::path& p) {
  static constexpr std::array<uint32_t, 16> palette = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  Raster b;
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, p.c_str())) return b;
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
  const bool ok = png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr) != 0;
  png_image_free(&img);
  if (!ok) return b;
  b.w = int(img.width);
  b.h = int(img.height);
  b.px.assign(size_t(b.w * b.h), -1);
  for (size_t i = 0; i < b.px.size(); ++i) {
    const uint32_t c = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    for (size_t k = 0; k < palette.size(); ++k)
      if (palette[k] == c) b.px[i] = int(k);
  }
  return b;
}

// A binary PBM page of pdftoppm -mono (1 = black).
Raster pbm_lesen(const std::filesystem::path& p) {
  Raster b;
  std::ifstream f(p, std::ios::binary);
  std::string magic;
  f >> magic >> b.w >> b.h;
  f.get();
  if (magic != "P4") return b;
  const int stride = (b.w + 7) / 8;
  std::vector<uint8_t> row(static_cast<size_t>(stride), 0);
  b.px.assign(size_t(b.w * b.h), 0);
  for (int y = 0; y < b.h; ++y) {
    f.read(reinterpret_cast<char*>(row.data()), stride);
    for (int x = 0; x < b.w; ++x) b.px[size_t(y * b.w + x)] = (row[size_t(x / 8)] >> (7 - x % 8)) & 1;
  }
  return b;
}

// The colour patterns: a pixel of colour t prints dot (g, r) when pattern t's byte r mod 8
// has bit 7 - g mod 8.
constexpr std::array<std::array<uint8_t, 8>, 16> kMuster = {{
    {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, {0xfc, 0x7e, 0x3f, 0x9f, 0xcf, 0xe7, 0xf3, 0xf9},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0xf0, 0x00, 0x0f, 0x00, 0xf0, 0x00, 0x0f, 0x00}, {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},
    {0xc0, 0x60, 0x30, 0x18, 0x0c, 0x06, 0x03, 0x81}, {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}, {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22},
    {0xc3, 0xe7, 0x7e, 0x3c, 0x3c, 0x7e, 0xe7, 0xc3}, {0x3c, 0x66, 0xc3, 0x99, 0x3c, 0x66, 0xc3, 0x99},
    {0xf0, 0xf0, 0x0f, 0x0f, 0xf0, 0xf0, 0x0f, 0x0f}, {0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc, 0xcc},
    {0x80, 0x08, 0x80, 0x08, 0x80, 0x08, 0x80, 0x08}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
}};

struct Treiber {
  const char* name;
  int dpi_x, dpi_y;
};

class FormularDruck : public ::testing::TestWithParam<Treiber> {};

// The PDF of each driver carries the screen's dots: 1.5 dot columns a pixel, a dot row a
// screen row, at the driver's resolution. The fill-in run's line differs by address and
// is left out; everything else (text, the frame of the logo, icon, stroked text) is
// compared dot for dot on the first page.
TEST_P(FormularDruck, PagesCarryTheDotsOfTheScreen) {
  ASSERT_EQ(std::system("command -v ppmtopcx >/dev/null && command -v pamtowinicon >/dev/null"), 0)
      << "netpbm missing (tools/deps.sh installs it)";
  const Treiber t = GetParam();
  const auto dir = e2e::fresh_dir(std::string("formular_logo_") + t.name);
  const auto work = dir / "work";
  for (const char* f : {"DEMO.ADR", "DEMO.ID1", "DEMO.ID2", "DEMO.ID3", "DEMO.ID4"})
    std::filesystem::copy_file(std::filesystem::path(KORVANT_SAMPLE_DIR) / f, work / f);
  {
    std::ofstream pbm(dir / "logo.pbm");
    pbm << "P1\n120 48\n";
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 120; ++x)
        pbm << (((x / 8 + y / 8) % 2 == 0 || x < 2 || y < 2 || x >= 118 || y >= 46) ? '1' : '0');
      pbm << "\n";
    }
    std::ofstream ppm(dir / "icon.ppm");
    ppm << "P3\n32 32\n255\n";
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const int i = (x / 2 + y) % 16;
        ppm << i * 16 << " " << (i * 40) % 256 << " " << 255 - i * 16 << "\n";
      }
  }
  const std::string d = "'" + dir.string() + "'", w = "'" + work.string() + "'";
  ASSERT_EQ(std::system(("ppmtopcx " + d + "/logo.pbm > " + w + "/LOGO.PCX 2>/dev/null").c_str()), 0);
  ASSERT_EQ(std::system(("pamtowinicon " + d + "/icon.ppm > " + w + "/BILD.ICO 2>/dev/null").c_str()), 0);
  {
    std::string cnf(9, '\0');
    std::memcpy(cnf.data(), t.name, std::strlen(t.name));
    std::ofstream(work / "DRUCK.CNF", std::ios::binary) << cnf;
  }
  const e2e::Run r = e2e::launch(dir, work, kLogoFormular, "", "qub2");
  EXPECT_EQ(r.status, 99);
  EXPECT_NE(e2e::read_file(r.shots() / "fertig.txt").find("PFAD/DATEI: C:\\LOGO.MSK"), std::string::npos);
  // The form file: three objects, the paths absolute.
  const std::string msk = e2e::read_file(work / "LOGO.MSK");
  ASSERT_EQ(msk.size(), 4212u + 2 + 63 + 2 + 84 + 2 + 92);
  EXPECT_EQ(msk.substr(4214 + 63 + 2, 12), std::string("C:\\BILD.ICO", 12)) << "icon path";
  EXPECT_EQ(msk.substr(4214 + 63 + 2 + 84 + 2, 12), std::string("C:\\LOGO.PCX", 12)) << "picture path";

  std::vector<std::filesystem::path> pdfs;
  if (std::filesystem::exists(work / "Druckausgabe"))
    for (const auto& e : std::filesystem::directory_iterator(work / "Druckausgabe")) pdfs.push_back(e.path());
  ASSERT_EQ(pdfs.size(), 1u);
  const std::string seiten = "'" + (dir / "seite").string() + "'";
  ASSERT_EQ(std::system(("pdfinfo '" + pdfs[0].string() + "' | grep -q '^Pages: *30$'").c_str()), 0)
      << "one page per address of the demo file";
  // Rendered at four pixels a dot and read at the dots' centres, so the edges of the
  // page's images do not matter.
  constexpr int f = 4;
  ASSERT_EQ(std::system(("pdftoppm -mono -aa no -aaVector no -rx " + std::to_string(f * t.dpi_x) + " -ry " +
                         std::to_string(f * t.dpi_y) + " -x 0 -y 0 -W " + std::to_string(f * t.dpi_x * 8) +
                         " -H " + std::to_string(f * t.dpi_y * 5) + " -f 1 -l 1 '" + pdfs[0].string() + "' " +
                         seiten)
                            .c_str()),
            0);
  Raster seite;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".pbm" && e.path().filename().string().rfind("seite", 0) == 0) seite = pbm_lesen(e.path());
  ASSERT_GT(seite.w, 0);
  const Raster bs = shot_lesen(r.shots() / "fertig.png");
  ASSERT_EQ(bs.w, 640);

  // The dots the screen gives, the fill-in line (pixel rows 208-223) left out. Dot row
  // r shows screen row r * 10 / ver: one a row on the 9-pin printer, 1.5 dot rows a
  // screen row on the others, so the printed form keeps the screen's proportions.
  const int ver = t.dpi_x == t.dpi_y ? 15 : 10;
  const int dotzeilen = 304 * ver / 10;
  const auto quelle = [&](int zeile) { return zeile * 10 / ver; };
  const auto soll = [&](int g, int zeile) {
    const int farbe = bs.at(16 + 2 * g / 3, 128 + quelle(zeile));
    return farbe >= 0 && (kMuster[size_t(farbe)][size_t(zeile % 8)] & (0x80 >> (g % 8))) != 0;
  };
  const auto verglichen = [&](int zeile) { return quelle(zeile) < 208 - 128 || quelle(zeile) > 223 - 128; };
  // Align the first black dot of both: the page's dot grid starts at the nearest
  // multiple of f to the first black pixel.
  int sg = -1, sr = -1, px = -1, py = -1;
  for (int zeile = 0; zeile < dotzeilen && sr < 0; ++zeile)
    for (int g = 0; g < 874; ++g)
      if (soll(g, zeile)) {
        sg = g;
        sr = zeile;
        break;
      }
  for (int y = 0; y < seite.h && py < 0; ++y)
    for (int x = 0; x < seite.w; ++x)
      if (seite.at(x, y) == 1) {
        px = x;
        py = y;
        break;
      }
  ASSERT_GE(sr, 0);
  ASSERT_GE(py, 0);
  // The first black pixel of the row may come from a later dot of it; take the
  // leftmost black pixel of that pixel row's dot row.
  for (int x = 0; x < seite.w; ++x)
    if (seite.at(x, py + f / 2) == 1) {
      px = x;
      break;
    }
  const int ox = (px + f / 2) / f - sg, oy = (py + f / 2) / f - sr;
  int falsch = 0;
  for (int zeile = 0; zeile < dotzeilen; ++zeile) {
    if (!verglichen(zeile)) continue;
    for (int g = 0; g < 874; ++g)
      if ((seite.at(f * (ox + g) + f / 2, f * (oy + zeile) + f / 2) == 1) != soll(g, zeile)) ++falsch;
  }
  EXPECT_EQ(falsch, 0) << "dots that differ from the screen";
  // The proportions: what is black on the page, measured in inches, is as wide to high
  // as what is not white in the form area of the screen (24-pin and laser; the 9-pin
  // printer's 1/120 by 1/72 inch dots stay as they were).
  int sx0 = 640, sx1 = -1, sy0 = 480, sy1 = -1, px0 = seite.w, px1 = -1, py0 = seite.h, py1 = -1;
  for (int y = 128; y <= 431; ++y)
    for (int x = 16; x <= 599; ++x)
      if (bs.at(x, y) != 15 && bs.at(x, y) != 3) sx0 = std::min(sx0, x), sx1 = std::max(sx1, x), sy0 = std::min(sy0, y), sy1 = std::max(sy1, y);
  for (int y = 0; y < seite.h; ++y)
    for (int x = 0; x < seite.w; ++x)
      if (seite.at(x, y) == 1) px0 = std::min(px0, x), px1 = std::max(px1, x), py0 = std::min(py0, y), py1 = std::max(py1, y);
  ASSERT_GT(sx1, sx0);
  ASSERT_GT(px1, px0);
  const double bildschirm = double(sx1 - sx0 + 1) / double(sy1 - sy0 + 1);
  const double papier = (double(px1 - px0 + 1) / t.dpi_x) / (double(py1 - py0 + 1) / t.dpi_y);
  if (ver == 15) {
    EXPECT_NEAR(papier / bildschirm, 1.0, 0.03) << papier << " on paper, " << bildschirm << " on the screen";
  }
}

INSTANTIATE_TEST_SUITE_P(Drucker, FormularDruck,
                         ::testing::Values(Treiber{"NADEL9", 120, 72}, Treiber{"NADEL24", 180, 180},
                                           Treiber{"LASER", 150, 150}),
                         [](const auto& i) { return std::string(i.param.name); });

// A form file: a heading and, when fehlt is set, a picture whose file is missing (each
// drawing of the form then pauses on "Datei nicht gefunden" and its path).
std::string form_datei(bool fehlt) {
  std::string b(41, '\0');
  std::memcpy(b.data(), "Kurz", 4);
  for (int v : {18, 0, 0, 1, 1}) {
    b += static_cast<char>(v);
    b += '\0';
  }
  std::string t(1387, ' ');
  std::memcpy(&t[3], "Lieferschein", 12);
  b += t + std::string(1387, '\0') + std::string(1387, '\0');
  if (fehlt) {
    b += std::string("\0\0\0\0\x01\0", 6);
    std::string rec = "C:\\FEHLT.PCX";
    rec.resize(80, '\0');
    for (int v : {300, 340, 10, 20, 2, 1}) {
      rec += static_cast<char>(v & 0xFF);
      rec += static_cast<char>(v >> 8);
    }
    b += rec;
  }
  return b;
}

e2e::Run form_lauf(const std::string& name, const std::string& keys, bool fehlt) {
  const auto dir = e2e::fresh_dir(name);
  std::ofstream(dir / "work" / "KURZ.MSK", std::ios::binary) << form_datei(fehlt);
  return e2e::launch(dir, dir / "work", keys, "--printer sim:" + (dir / "lpt.prn").string(), "qub2");
}

// Loading through the chooser, the fill-in screen, "Einzeldruck" with two copies.
const std::string kZweiKopien = "l\nTab\nEnter\nf\nA-d\na\nDown\nEnter\nF3\nBS\n\"2\"\nEnter\n";

TEST(Formular, PrinterFailingBetweenFormsIsReportedOnceAndNothingIsSentTwice) {
  const e2e::Run eins = form_lauf("formular_eine_kopie", "l\nTab\nEnter\nf\nA-d\na\nDown\nEnter\nF3\nEnter\nwait 8\n", true);
  const e2e::Run zwei = form_lauf("formular_zwei_kopien", kZweiKopien + "wait 12\n", true);
  const std::string b1 = e2e::read_file(eins.dir / "lpt.prn"), b2 = e2e::read_file(zwei.dir / "lpt.prn");
  ASSERT_GT(b1.size(), 10000u);
  // The job start goes once; each copy is the same bytes again.
  ASSERT_GT(b2.size(), b1.size());
  const size_t start = b1.size() - (b2.size() - b1.size());
  EXPECT_TRUE(b2.substr(0, b1.size()) == b1);
  EXPECT_TRUE(b2.substr(b1.size()) == b1.substr(start));

  // The second copy's drawing pauses on the missing picture: the printer fails there.
  const e2e::Run fehler = form_lauf("formular_drucker_fehler", kZweiKopien + "wait 4\nprinter error\nwait 2.5\nshot abbruch\nwait 3\nshot danach\n", true);
  EXPECT_NE(e2e::read_file(fehler.shots() / "abbruch.txt").find("Druck abgebrochen"), std::string::npos);
  EXPECT_EQ(e2e::read_file(fehler.shots() / "danach.txt").find("Druck abgebrochen"), std::string::npos) << "once";
  // The first copy whole; of the second only the CR the printer took before it failed.
  EXPECT_TRUE(e2e::read_file(fehler.dir / "lpt.prn") == b1 + "\r");

  // Out of paper there: the message, Enter when paper is in, the same byte again.
  const e2e::Run papier = form_lauf("formular_papier", kZweiKopien + "wait 4\nprinter paperout\nwait 2.5\nshot papier\nprinter ready\nEnter\nwait 10\n", true);
  EXPECT_NE(e2e::read_file(papier.shots() / "papier.txt").find("Drucker hat kein Papier mehr"), std::string::npos);
  EXPECT_TRUE(e2e::read_file(papier.dir / "lpt.prn") == b2) << "every byte once";
}

// A form job after a job broken off inside its image (the graphics line spacing still in
// force): the job sets the 1/6-inch spacing before its page length, so its pages are 72
// lines of 1/6 inch, 12 inches, in the preview on continuous paper (its first copy
// still ends the broken job's page; the second shows the job's own length).
TEST(Formular, AJobAfterOneBrokenInsideAnImageKeepsItsPageLength) {
  const e2e::Run r = form_lauf("formular_seitenlaenge", kZweiKopien + "wait 12\n", false);
  const std::string job = e2e::read_file(r.dir / "lpt.prn");
  // The broken job: this job up to the start of its fifth band.
  size_t band = 0;
  for (int i = 0; i < 5; ++i) band = job.find("\x1B*\x27", band + 1);
  ASSERT_NE(band, std::string::npos);
  std::ofstream(r.dir / "zwei.prn", std::ios::binary) << job.substr(0, band) << job;
  std::ofstream(r.dir / "einer.prn", std::ios::binary) << job;
  for (const char* datei : {"einer", "zwei"}) {
    const std::string pdf = std::string(datei) + ".pdf";
    const e2e::ToolRun t = e2e::run_tool(r.dir, "korvant-druck", "--typ 2 --papier endlos " + std::string(datei) + ".prn " + pdf, "druck.err");
    ASSERT_EQ(t.status, 0) << t.err;
    const std::string info = (r.dir / "info.txt").string();
    ASSERT_EQ(std::system(("pdfinfo -f 1 -l 9 '" + (r.dir / pdf).string() + "' | grep '^Page .*size:' | tail -1 >'" + info + "'").c_str()), 0);
    EXPECT_NE(e2e::read_file(info).find(" x 864 pts"), std::string::npos) << datei << ": " << e2e::read_file(info);
  }
}

// The reduction dialog shows for a choice the cells the reduced picture covers, the
// same before and after the choice was moved: a picture 100 pixels wide and 40 high
// covers 13 columns at choice 1, 7 at choice 2; 3 rows at choice 1.
TEST(Formular, TheReductionDialogShowsTheSameSizeForTheSameChoice) {
  const auto dir = e2e::fresh_dir("formular_verkleinerung");
  {
    std::ofstream pbm(dir / "bild.pbm");
    pbm << "P1\n100 40\n";
    for (int y = 0; y < 40; ++y) pbm << std::string(100, y % 2 ? '1' : '0') << "\n";
  }
  ASSERT_EQ(std::system(("ppmtopcx '" + (dir / "bild.pbm").string() + "' > '" + (dir / "work" / "BILD.PCX").string() +
                         "' 2>/dev/null").c_str()), 0);
  const e2e::Run r = e2e::launch(dir, dir / "work",
                                 "e\nn\nDown\nA-p\nTab\nEnter\nshot x1\nRight\nshot x2\nLeft\nshot x1b\nEnter\n"
                                 "shot y1\nRight\nLeft\nshot y1b\nEnter\n",
                                 "", "qub2");
  EXPECT_EQ(r.status, 99) << e2e::read_file(r.dir / "out.log");
  const auto zahl = [&](const char* shot) { return e2e::cells(e2e::shot_row(r, shot, 5), 28, 3); };
  EXPECT_EQ(zahl("x1"), "13 ");
  EXPECT_EQ(zahl("x2"), "7  ");
  EXPECT_EQ(zahl("x1b"), "13 ");
  EXPECT_EQ(zahl("y1"), "3  ");
  EXPECT_EQ(zahl("y1b"), "3  ");
}

TEST(Formular, EscInTheChooserOfLadenLeavesNoUsableForm) {
  const e2e::Run r = form_lauf("formular_laden_esc", "l\nTab\nshot liste\nEnter\nshot geladen\nl\nEsc\nk\nshot korr\n", false);
  // The chooser shows the highlighted form's description at row 11, column 6.
  std::istringstream liste(e2e::read_file(r.shots() / "liste.txt"));
  std::string zeile;
  for (int i = 0; i <= 11; ++i) std::getline(liste, zeile);
  // Cells 0-4 are the pattern behind the window (read as "·"), the description from cell 6.
  EXPECT_EQ(zeile.rfind("\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7 Kurz ", 0), 0u) << zeile;
  EXPECT_NE(e2e::read_file(r.shots() / "geladen.txt").find("OK"), std::string::npos);
  EXPECT_NE(e2e::read_file(r.shots() / "korr.txt").find("Kein Etikett im Speicher"), std::string::npos);
}

// A design whose save did not happen (Esc at the name, no name, N to overwriting, a name
// the suite refuses; in a new design and in the correction of a loaded form) stays in
// memory: "ausfüllen/drucken" opens it, and it can be saved from there.
TEST(Formular, ADesignStaysInMemoryAfterASaveThatDidNotHappen) {
  struct Fall {
    const char* name;
    std::string entwurf;  // the design and its end (Alt-B, J) up to the save dialog
    std::string sichern;  // the refused save
    std::string neu;      // what F3 in the fill-in screen asks before the description
  };
  const std::string neu = "e\nn\n\"Hallo\"\nA-b\nj\n";
  const std::vector<Fall> faelle = {
      {"esc", neu, "Enter\nEsc\n", ""},
      {"kein_name", neu, "Enter\nEnter\nwait 3\n", ""},
      {"nicht_ueberschreiben", neu, "Enter\n\"kurz\"\nEnter\nn\n", ""},
      {"falscher_name", neu, "Enter\n\"anmeldung2026\"\nEnter\nwait 3\n", ""},
      {"korrigieren_esc", "l\nTab\nEnter\nwait 2\nk\nn\nA-b\nj\n", "j\nEnter\nEsc\n", "j\n"},
  };
  for (const Fall& f : faelle) {
    const std::string name = std::string("formular_bleibt_") + f.name;
    const e2e::Run r = form_lauf(name, f.entwurf + f.sichern + "f\nshot ausf\nF3\n" + f.neu + "Enter\n\"neu\"\nEnter\nwait 2\n", false);
    EXPECT_EQ(e2e::shot_row(r, "ausf", 0).rfind(" Etikett ausf\xC3\xBCllen", 0), 0u) << f.name << ": " << e2e::shot_row(r, "ausf", 0);
    ASSERT_TRUE(std::filesystem::exists(r.work() / "NEU.MSK")) << f.name;
    const std::string msk = e2e::read_file(r.work() / "NEU.MSK");
    const bool hallo = f.entwurf == neu;
    EXPECT_EQ(msk.substr(51, 5), hallo ? "Hallo" : "   Li") << f.name;
    EXPECT_EQ(e2e::read_file(r.work() / "KURZ.MSK"), form_datei(false)) << f.name;
  }
}

TEST(Formular, AdjustmentChangesOnlyItsBytesInTheFile) {
  const e2e::Run r = form_lauf("formular_anpassung", "l\nTab\nEnter\np\nshot anpassung\nDown\n\"5\"\nEsc\n", false);
  const std::string vorher = form_datei(false), nachher = e2e::read_file(r.work() / "KURZ.MSK");
  ASSERT_EQ(nachher.size(), vorher.size());
  EXPECT_EQ(nachher.substr(43, 2), std::string("\x05\x00", 2));
  EXPECT_EQ(nachher.substr(0, 43) + nachher.substr(45), vorher.substr(0, 43) + vorher.substr(45));
}

TEST(Formular, StrokedTextOnLineZeroIsRefusedAndCtrlDStoresItsByte) {
  const e2e::Run r = e2e::run("formular_zeile0",
                              "e\nn\nA-s\n\"Kopf\"\nEnter\nEnter\nEnter\nshot zu_gross\nC-d\nA-b\nj\n\"\"\nEnter\n\"ctrl\"\nEnter\n",
                              "", "qub2");
  EXPECT_NE(e2e::read_file(r.shots() / "zu_gross.txt").find("Schrift zu gro\xC3\x9F f\xC3\xBCr aktuelle Position"),
            std::string::npos);
  const std::string msk = e2e::read_file(r.work() / "CTRL.MSK");
  ASSERT_EQ(msk.size(), 4212u) << "the refused text is not kept";
  EXPECT_EQ(msk[51], 4);
}

// The icons of the designer and of the fill-in screen answer the mouse as their keys.
TEST(Formular, IconBarsAnswerTheMouse) {
  const e2e::Run r = form_lauf("formular_maus",
                               "e\nn\nclick 40 50\nshot pcx\nEsc\nclick 590 50\nshot ende\nj\n\"\"\nEnter\n\"maus\"\nEnter\n"
                               "f\nclick 296 50\nshot drucken\n",
                               false);
  EXPECT_NE(e2e::read_file(r.shots() / "pcx.txt").find("Datei ausw\xC3\xA4hlen"), std::string::npos);
  EXPECT_NE(e2e::read_file(r.shots() / "ende.txt").find("'Etikett erstellen' beenden ? (J/N)"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(r.work() / "MAUS.MSK"));
  EXPECT_NE(e2e::read_file(r.shots() / "drucken.txt").find("A) Drucken"), std::string::npos);
}

// "B" and "C" in the print window: the search (FIRMA beginning with "Sport", one
// address collected) and the filter (NAME beginning with M: Müller and Maier) pick the
// forms printed, each with its own bit image of 19 bands (304 rows as 456 dot rows on
// the 24-pin printer).
TEST(Formular, SearchedAndFilteredPrintsGiveOneFormPerAddress) {
  struct Fall {
    const char* name;
    std::string tasten;
    size_t formulare;
  };
  for (const Fall& f : {Fall{"gesucht", "b\nF8\n\"Sport\"\nF8\nn\nn\n", 1},
                        Fall{"gefiltert", "c\nEnter\nEnter\n\"M\"\nF8\n", 2}}) {
    SCOPED_TRACE(f.name);
    const auto dir = e2e::fresh_dir(std::string("formular_") + f.name);
    for (const char* d : {"DEMO.ADR", "DEMO.ID1", "DEMO.ID2", "DEMO.ID3", "DEMO.ID4"})
      std::filesystem::copy_file(std::filesystem::path(KORVANT_SAMPLE_DIR) / d, dir / "work" / d);
    std::ofstream(dir / "work" / "KURZ.MSK", std::ios::binary) << form_datei(false);
    const e2e::Run r = e2e::launch(dir, dir / "work", "a\nTab\nEnter\nl\nTab\nEnter\nf\nA-d\n" + f.tasten + "wait 5\n",
                                   "--printer file:" + (dir / "lpt.prn").string(), "qub2");
    EXPECT_EQ(r.status, 99);
    const std::string b = e2e::read_file(dir / "lpt.prn");
    size_t baender = 0;
    for (size_t i = b.find("\x1B*'j\x03"); i != std::string::npos; i = b.find("\x1B*'j\x03", i + 1)) ++baender;
    EXPECT_EQ(baender, f.formulare * 19);
  }
}

}  // namespace

namespace {

// The small buttons of a shot's 8x8 runs as [left, right] pixel spans per bottom row:
// a button's label starts 10 pixels right of its left edge and its face is two cells
// wider than the label.
std::map<int, std::vector<std::pair<int, int>>> knoepfe(const e2e::Run& r, const std::string& shot) {
  static const std::set<std::string> beschriftung = {"Up", "Down", "CR", "BS", "Entf", "Esc", "F1", "F2",
                                                     "F3", "F4", "F5", "F6", "F7", "F8"};
  std::map<int, std::vector<std::pair<int, int>>> k;
  for (const std::string& l : e2e::shot_runs(r, shot)) {
    std::istringstream in(l);
    int y = 0, x = 0;
    std::string text;
    in >> y >> x >> text;
    if (beschriftung.count(text) == 0) continue;
    const int links = x - 10;
    k[y].push_back({links, links + 8 * (int(text.size()) + 2)});
  }
  return k;
}

}  // namespace

// The buttons of the form screens stand at their left edges with their labels only: no
// button covers another (neighbours may share their edge) or the caption beside it.
TEST(Formular, ButtonsLeaveTheirNeighboursAndCaptionsWhole) {
  const e2e::Run r = form_lauf("formular_knoepfe",
                               "l\nTab\nEnter\np\nshot anpassung\nEsc\n"
                               "f\nshot ausfuellen\nA-d\na\nshot drck3\nEsc\nEsc\n"
                               "k\nn\nshot entwurf\nF4\nshot rahmen\nEsc\n"
                               "A-s\n\"x\"\nEnter\nshot schrift\nEnter\nshot groesse\nEnter\nEsc\nj\n",
                               false);
  EXPECT_EQ(r.status, 99);
  struct Zeile {
    const char* shot;
    int row, col;
    std::string text;
  };
  for (const Zeile& z : {Zeile{"anpassung", 11, 18, "Speichern und Ende"}, Zeile{"ausfuellen", 0, 71, "Hilfe"},
                         Zeile{"drck3", 11, 38, "Auswahl"}, Zeile{"drck3", 13, 28, "Drucken"},
                         Zeile{"entwurf", 0, 71, "Hilfe"}, Zeile{"rahmen", 28, 46, "eigenes"},
                         Zeile{"rahmen", 28, 70, "Stift hoch"}, Zeile{"rahmen", 29, 47, "Ende"},
                         Zeile{"schrift", 19, 22, "Ende"}, Zeile{"groesse", 26, 9, "Ende"}}) {
    const std::string zeile = e2e::shot_row(r, z.shot, z.row);
    EXPECT_EQ(e2e::cells(zeile, z.col, int(z.text.size())), z.text) << z.shot << ": " << zeile;
  }
  for (const char* shot : {"anpassung", "ausfuellen", "drck3", "entwurf", "rahmen", "schrift", "groesse"})
    for (auto& [y, spannen] : knoepfe(r, shot)) {
      std::sort(spannen.begin(), spannen.end());
      for (size_t i = 1; i < spannen.size(); ++i)
        EXPECT_LE(spannen[i - 1].second, spannen[i].first) << shot << " y " << y;
    }
}

// The grid copy and the test copy of the designer are print jobs of their own: the
// preview printer writes each one's PDF as soon as its last byte is sent. The first,
// printed without any printer chosen, also says how to choose one.
TEST(Formular, GridAndTestCopiesAreWrittenAtOnce) {
  const e2e::Run r = e2e::run("formular_probedruck", "e\nj\nshot raster\nn\n\"Probe\"\nA-d\nshot probe\n", "", "qub2");
  EXPECT_EQ(r.status, 99);
  EXPECT_NE(e2e::shot_row(r, "raster", 29).find(", Drucker w\u00e4hlen: Hauptmen\u00fc F8"), std::string::npos)
      << e2e::shot_row(r, "raster", 29);
  EXPECT_NE(e2e::shot_row(r, "probe", 29).find("Druckauftrag gespeichert"), std::string::npos)
      << e2e::shot_row(r, "probe", 29);
  int pdfs = 0;
  for (const auto& e : std::filesystem::directory_iterator(r.work() / "Druckausgabe"))
    pdfs += e.path().extension() == ".pdf" ? 1 : 0;
  EXPECT_EQ(pdfs, 2);
}
