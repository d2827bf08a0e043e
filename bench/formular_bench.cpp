// Times QUB2 printing a form for 100, 200 and 400 addresses headless to a PDF: a form
// with a PCX picture over the whole form area, 20 icons and 20 stroked texts and a
// fill-in run holding the NAME placeholder, filled in and printed "mit Adressen" on
// the shipped 24-pin driver. The whole run (start, loading the address file and the
// form, the fill-in screen, the print, the end) is measured through korvant-messen
// with the virtual clock, so the program's pauses cost nothing. Targets: 100
// addresses under 2 s wall and 64 MB peak, the time linear in the addresses.
// Run by hand: build/bin/formular_bench

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_daten.h"
#include "bench_util.h"

namespace {

namespace fs = std::filesystem;

void put16(std::string& b, int v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void text(std::string& b, const std::string& s, size_t n) {
  for (size_t i = 0; i < n; ++i) b += i < s.size() ? s[i] : '\0';
}

// A 1-bit PCX of the form area's size (584 x 304) with a pattern of diagonal stripes.
void pcx(const fs::path& p) {
  const int w = 584, h = 304, bpl = 74;
  std::string b(128, '\0');
  b[0] = 10;
  b[1] = 5;
  b[2] = 1;
  b[3] = 1;
  b[8] = static_cast<char>((w - 1) & 0xFF);
  b[9] = static_cast<char>((w - 1) >> 8);
  b[10] = static_cast<char>((h - 1) & 0xFF);
  b[11] = static_cast<char>((h - 1) >> 8);
  b[65] = 1;
  b[66] = static_cast<char>(bpl);
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < bpl; ++i) {
      uint8_t v = 0;
      for (int k = 0; k < 8; ++k)
        if (((8 * i + k + y) / 6) % 2 == 0) v |= static_cast<uint8_t>(0x80 >> k);
      if (v >= 192) b += static_cast<char>(0xC1);
      b += static_cast<char>(v);
    }
  std::ofstream(p, std::ios::binary) << b;
}

// A 32 x 32 icon of 16 colours in the layout of the Windows icon files.
void icon(const fs::path& p) {
  std::string b(766, '\0');
  for (int r = 0; r < 32; ++r)
    for (int k = 0; k < 16; ++k) b[size_t(126 + 16 * r + k)] = static_cast<char>(((r + k) % 16) << 4 | ((r + k + 1) % 16));
  std::ofstream(p, std::ios::binary) << b;
}

// The form: a heading, "Name:" and a fill-in run with the NAME placeholder, the picture,
// 20 icons along the right half and 20 stroked texts in the ten fonts.
void formular(const fs::path& p) {
  std::string t(1387, ' '), e(1387, '\0'), f(1387, '\0');
  std::memcpy(&t[73 * 0 + 2], "Formular mit Bild", 17);
  std::memcpy(&t[73 * 2 + 2], "Name:", 5);
  std::memcpy(&t[73 * 2 + 8], "< NAME             >", 20);
  for (int c = 8; c < 32; ++c) e[size_t(73 * 2 + c)] = 1;
  std::string b;
  text(b, "Benchmark", 41);
  for (int v : {18, 0, 0, 1, 1}) put16(b, v);
  b += t;
  b += e;
  b += f;
  put16(b, 20);
  for (int i = 0; i < 20; ++i) {
    text(b, "Text " + std::to_string(i + 1), 51);
    for (int v : {10 + (i % 16), 2 + 3 * (i / 16), 1 + i % 2, 1 + i % 10, 0, 0}) put16(b, v);
  }
  put16(b, 20);
  for (int i = 0; i < 20; ++i) {
    text(b, "C:\\BILD.ICO", 80);
    put16(b, 10 + 2 * (i % 8));
    put16(b, 40 + 5 * (i / 8));
  }
  put16(b, 1);
  text(b, "C:\\VOLL.PCX", 80);
  for (int v : {128, 431, 2, 74, 2, 1}) put16(b, v);
  std::ofstream(p, std::ios::binary) << b;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / "korvant_formular_bench";
  const std::string run = std::string(KORVANT_BIN_DIR) + "/korvant-run";
  std::printf("Formular mit PCX-Bild über die ganze Fläche, 20 Icons, 20 Vektortexten; %u Kerne\n",
              std::thread::hardware_concurrency());
  std::printf("%10s %10s %10s %12s %8s\n", "Adressen", "ms", "MB", "ms/Adresse", "Seiten");
  bool ok = true;
  double ms100 = 0;
  for (int n : {100, 200, 400}) {
    const fs::path work = dir / std::to_string(n);
    fs::remove_all(work);
    fs::create_directories(work);
    bench::adressdatei(work, "KUNDEN", n);
    pcx(work / "VOLL.PCX");
    icon(work / "BILD.ICO");
    formular(work / "BILD.MSK");
    std::ofstream(work / "keys.txt") << "a\nTab\nEnter\n"  // the address file
                                        "l\nTab\nEnter\n"  // the form
                                        "f\nA-d\na\nF3\na\nEsc\n"  // mit Adressen, all, in file order
                                        "Esc\n";
    double best = 1e9;
    long kb = 0;
    int seiten = 0;
    for (int wdh = 0; wdh < 3; ++wdh) {
      fs::remove_all(work / "Druckausgabe");
      const bench::Messung m =
          bench::messen({run, "--work", work.string(), "--init", "--display", "headless", "--clock", "virtual",
                         "--keys", (work / "keys.txt").string(), "--shots", (work / "shots").string(), "qub2"},
                        work, work / "qub2.err");
      if (m.status != 99) {
        std::printf("QUB2 endete mit Status %d (erwartet 99)\n", m.status);
        return 1;
      }
      best = std::min(best, m.ms);
      kb = std::max(kb, m.kb);
      seiten = 0;
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(work / "Druckausgabe", ec))
        if (e.path().extension() == ".pdf") {
          const std::string cmd = "pdfinfo " + bench::quote(e.path().string()) + " 2>/dev/null | sed -n 's/^Pages: *//p'";
          if (FILE* pi = popen(cmd.c_str(), "r")) {
            if (std::fscanf(pi, "%d", &seiten) != 1) seiten = -1;
            pclose(pi);
          }
        }
    }
    if (n == 100) ms100 = best;
    std::printf("%10d %10.0f %10.1f %12.2f %8d\n", n, best, static_cast<double>(kb) / 1024.0, best / n, seiten);
    if (seiten != n) ok = false;
    if (n == 100 && (best >= 2000 || kb >= 64 * 1024)) ok = false;
    if (n == 400 && best > 4.0 * ms100 * 1.25) ok = false;  // linear, with a margin for start-up
  }
  std::printf("Ziele (100 Adressen < 2 s, < 64 MB, linear): %s\n", ok ? "erreicht" : "VERFEHLT");
  std::printf("Dateien in %s\n", dir.c_str());
  return ok ? 0 : 1;
}
