// Compares a capture of a real window (an XWD file as xwd writes it) with the
// headless shot of the same screen (a binary PPM as pngtopnm writes it): the
// window must show every pixel of the shot, scaled by a whole factor, from its
// top-left corner on. Prints the differing cell rows and exits 1 when any pixel
// differs, 2 when a file cannot be read. With --zeiger the mouse pointer, which
// the window draws on top and a shot never holds, may differ: the differing pixels
// may then lie within one box of the pointer's size (11 x 16 screen pixels).
//
//   fenster_vergleich [--zeiger] WINDOW.xwd SHOT.ppm
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> lies(const char* pfad) {
  std::ifstream in(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 32-bit field of the XWD header, which xwd writes most significant byte first.
uint32_t feld(const std::vector<uint8_t>& b, size_t i) {
  const size_t at = 4 * i;
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

struct Bild {
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB a pixel
};

int schiebung(uint32_t maske) {
  int s = 0;
  while (maske != 0 && (maske & 1) == 0) {
    maske >>= 1;
    ++s;
  }
  return s;
}

bool xwd_lesen(const char* pfad, Bild* bild) {
  const std::vector<uint8_t> b = lies(pfad);
  if (b.size() < 100) return false;
  const uint32_t kopf = feld(b, 0), format = feld(b, 2), breite = feld(b, 4), hoehe = feld(b, 5);
  const uint32_t ordnung = feld(b, 7), bpp = feld(b, 11), zeile = feld(b, 12);
  const uint32_t rm = feld(b, 14), gm = feld(b, 15), bm = feld(b, 16), farben = feld(b, 19);
  if (format != 2 || bpp != 32 || breite == 0 || hoehe == 0 || breite > 8192 || hoehe > 8192) return false;
  const size_t daten = size_t(kopf) + size_t(farben) * 12;
  if (zeile < breite * 4 || daten + size_t(zeile) * hoehe > b.size()) return false;
  bild->w = int(breite);
  bild->h = int(hoehe);
  bild->rgb.resize(size_t(breite) * hoehe);
  for (uint32_t y = 0; y < hoehe; ++y)
    for (uint32_t x = 0; x < breite; ++x) {
      const uint8_t* p = b.data() + daten + size_t(y) * zeile + size_t(x) * 4;
      const uint32_t v = ordnung == 0 ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                                      : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
      const uint32_t r = (v & rm) >> schiebung(rm), g = (v & gm) >> schiebung(gm), bl = (v & bm) >> schiebung(bm);
      bild->rgb[size_t(y) * breite + x] = (r & 0xFF) << 16 | (g & 0xFF) << 8 | (bl & 0xFF);
    }
  return true;
}

bool ppm_lesen(const char* pfad, Bild* bild) {
  const std::vector<uint8_t> b = lies(pfad);
  std::string s(b.begin(), b.end());
  std::istringstream in(s);
  std::string magic;
  int maxval = 0;
  in >> magic >> bild->w >> bild->h >> maxval;
  if (magic != "P6" || maxval != 255 || bild->w <= 0 || bild->h <= 0 || bild->w > 8192 || bild->h > 8192) return false;
  const size_t at = size_t(in.tellg()) + 1;
  const size_t n = size_t(bild->w) * size_t(bild->h);
  if (at + 3 * n > b.size()) return false;
  bild->rgb.resize(n);
  for (size_t i = 0; i < n; ++i)
    bild->rgb[i] = uint32_t(b[at + 3 * i]) << 16 | uint32_t(b[at + 3 * i + 1]) << 8 | b[at + 3 * i + 2];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool zeiger = argc > 1 && std::string(argv[1]) == "--zeiger";
  if (zeiger) {
    --argc;
    ++argv;
  }
  if (argc != 3) {
    std::fprintf(stderr, "Aufruf: fenster_vergleich [--zeiger] WINDOW.xwd SHOT.ppm\n");
    return 2;
  }
  constexpr int zelle = 16;  // pixel rows of a cell row
  Bild fenster, shot;
  if (!xwd_lesen(argv[1], &fenster)) {
    std::fprintf(stderr, "fenster_vergleich: %s is no 32-bit XWD capture\n", argv[1]);
    return 2;
  }
  if (!ppm_lesen(argv[2], &shot)) {
    std::fprintf(stderr, "fenster_vergleich: %s is no binary PPM\n", argv[2]);
    return 2;
  }
  const int faktor = fenster.w / shot.w;
  if (faktor < 1 || fenster.w != faktor * shot.w || fenster.h != faktor * shot.h) {
    std::printf("window %dx%d is not the shot %dx%d scaled by a whole factor\n", fenster.w, fenster.h, shot.w, shot.h);
    return 1;
  }
  std::set<int> zeilen;
  long anders = 0;
  int x1 = shot.w, y1 = shot.h, x2 = -1, y2 = -1;  // box of the differing screen pixels
  for (int y = 0; y < fenster.h; ++y)
    for (int x = 0; x < fenster.w; ++x)
      if (fenster.rgb[size_t(y * fenster.w + x)] != shot.rgb[size_t(y / faktor * shot.w + x / faktor)]) {
        ++anders;
        zeilen.insert(y / faktor / zelle);
        x1 = std::min(x1, x / faktor), x2 = std::max(x2, x / faktor);
        y1 = std::min(y1, y / faktor), y2 = std::max(y2, y / faktor);
      }
  if (anders == 0 || (zeiger && x2 - x1 < 11 && y2 - y1 < 16)) {
    std::printf("window (factor %d) shows the shot", faktor);
    if (anders != 0) std::printf(" and the pointer at %d,%d", x1, y1);
    std::printf("\n");
    return 0;
  }
  std::printf("%ld window pixels differ from the shot, in cell rows", anders);
  for (int z : zeilen) std::printf(" %d", z);
  std::printf("\n");
  return 1;
}
