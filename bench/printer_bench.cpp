// Times the preview printer on the stream of 10,000 address labels of 70 x 36 mm, three
// across and eight rows a sheet (417 sheets), that this benchmark makes itself the way
// the label print engine writes it: per text line of a label row an ESC $ position and
// the font sequences before each label's text, CR LF at the 1/6 inch line spacing,
// ESC J feeds between the label rows and a form feed after each sheet.
// Measured: the whole stream laid out and written to one PDF (target under 0.8 s and
// under 64 MB peak memory, the peak the same for a tenth of the labels: pages are
// written out as they end), and one sheet as a 300 dpi PNG (target under 0.3 s).
// Run by hand: build/bin/printer_bench [DIR] (files go to DIR, default /tmp).
#include "platform/printer/interp.h"
#include "platform/printer/render.h"


#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

using clk = std::chrono::steady_clock;

double ms_since(clk::time_point t0) { return std::chrono::duration<double, std::milli>(clk::now() - t0).count(); }

long peak_kb() { return bench::peak_kb_self(); }

const std::string ESC = "\x1b";

std::string two(int n) { return std::string(1, char(n & 0xFF)) + std::string(1, char(n >> 8)); }

// The seven lines of label i (code page 437), each as wide as the label's 28 columns.
std::vector<std::string> label_lines(int i) {
  static const char* const namen[] = {"M\x81ller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer",
                                      "Wagner",    "Becker",  "Sch\x84" "fer", "Koch",  "Bauer", "Richter",
                                      "Klein",     "Wolf",    "Schr\x94" "der", "Neumann", "Gro\xe1", "B\x94hm"};
  static const char* const vornamen[] = {"Hans",  "J\x81rgen", "Peter",  "Klaus", "Ursula", "Monika",
                                         "Petra", "Sabine",    "J\x94rg", "Uwe",  "Erika",  "Karin"};
  static const char* const orte[] = {"10115 Berlin", "20095 Hamburg", "80331 M\x81nchen", "50667 K\x94ln",
                                     "60311 Frankfurt am Main", "70173 Stuttgart", "90402 N\x81rnberg"};
  static const char* const strassen[] = {"Hauptstra\xe1" "e", "Bahnhofstra\xe1" "e", "Gartenweg", "Schulstra\xe1" "e",
                                         "Am Markt", "Lindenallee", "Birkenweg"};
  auto pad = [](std::string s) {
    s.resize(28, ' ');
    return s;
  };
  std::vector<std::string> l;
  l.push_back(pad(i % 3 == 0 ? "Firma " + std::string(namen[(i / 3) % 18]) + " GmbH" : ""));
  l.push_back(pad(i % 2 ? "Herrn" : "Frau"));
  l.push_back(pad(std::string(vornamen[i % 12]) + " " + namen[i % 18]));
  l.push_back(pad(std::string(strassen[i % 7]) + " " + std::to_string(1 + i % 97)));
  l.push_back(pad(""));
  l.push_back(pad(orte[i % 7]));
  l.push_back(pad("Kd.-Nr. " + std::to_string(100000 + i)));
  return l;
}

// The label job as the print engine writes it for a 24-pin printer.
std::string label_stream(int count) {
  const int across = 3, rows = 8, lines = 7;
  const double hor_mm = 70, ver_mm = 36, lrand = 0, top_mm = 4.5;
  auto feed = [](double mm) {
    std::string s;
    for (int n = int(mm / 25.4 * 180); n > 0; n -= 255) s += ESC + "J" + std::string(1, char(n > 255 ? 255 : n));
    return s;
  };
  const std::string font = ESC + "P" + ESC + "M" + ESC + "F" + ESC + "-" + std::string(1, '\0') + ESC + "H";
  std::string s = ESC + "@" + font + ESC + "l" + std::string(1, '\1') + ESC + "Q" + std::string(1, char(160)) + ESC +
                  "t" + std::string(1, '\1') + ESC + "C" + std::string(1, char(72));
  int label = 0;
  while (label < count) {
    s += feed(top_mm);
    for (int r = 0; r < rows && label < count; ++r) {
      std::vector<std::vector<std::string>> row;
      for (int c = 0; c < across && label + c < count; ++c) row.push_back(label_lines(label + c));
      for (int ln = 0; ln < lines; ++ln) {
        for (size_t c = 0; c < row.size(); ++c) {
          int pos = int((double(c) * hor_mm + lrand) * 60 / 25.4);
          s += ESC + "$" + two(pos) + font + row[c][size_t(ln)];
        }
        s += "\r\n";
      }
      label += int(row.size());
      s += feed(ver_mm - lines * 25.4 / 6);
    }
    s += "\x0c";
  }
  return s;
}

struct Result {
  double ms;
  int pages;
  long peak_kb;
};

Result render(const std::string& stream, const std::string& path) {
  clk::time_point t0 = clk::now();
  PrnPdfWriter pdf;
  if (!pdf.open(path.c_str())) {
    std::fprintf(stderr, "printer_bench: %s cannot be written\n", path.c_str());
    return {0, 0, 0};
  }
  PrnInterpreter printer(2, [&](PrnPage& page) { pdf.add_page(page); });
  printer.feed(stream);
  printer.finish();
  pdf.close();
  return {ms_since(t0), printer.pages_out(), peak_kb()};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "/tmp";
  const std::string small = label_stream(1000), full = label_stream(10000);
  std::printf("label stream: %zu bytes for 10000 labels\n", full.size());

  // A first small run loads the fonts and sets the memory mark a job needs.
  Result a = render(small, dir + "/printer_bench_1000.pdf");
  Result b = render(full, dir + "/printer_bench_10000.pdf");
  std::printf("1000 labels:  %4d pages  %7.1f ms  peak %6.1f MB\n", a.pages, a.ms, double(a.peak_kb) / 1024);
  std::printf("10000 labels: %4d pages  %7.1f ms  peak %6.1f MB   (targets: 417 pages, < 800 ms, < 64 MB)\n",
              b.pages, b.ms, double(b.peak_kb) / 1024);
  std::printf("memory growth from 1000 to 10000 labels: %.1f MB\n", double(b.peak_kb - a.peak_kb) / 1024);

  std::vector<PrnPage> sheet = prn_layout(2, label_stream(24));
  clk::time_point t0 = clk::now();
  bool ok = !sheet.empty() && prn_write_png(sheet[0], 300, (dir + "/printer_bench_page.png").c_str());
  std::printf("one sheet as a 300 dpi PNG: %.1f ms%s   (target: < 300 ms)\n", ms_since(t0), ok ? "" : " FAILED");
  bool met = b.pages == 417 && b.ms < 800 && b.peak_kb < 64 * 1024 && ok;
  std::printf("%s\n", met ? "all targets met" : "TARGETS MISSED");
  return met ? 0 : 1;
}
