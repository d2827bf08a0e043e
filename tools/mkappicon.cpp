// mkappicon: the suite's icon for the desktop's menu, drawn from one of its own 32x32
// icons (an icon file as mkicons writes it, e.g. QUBSTART's icon3).
//
//   mkappicon ICONFILE N NAME OUTDIR
//
// writes into OUTDIR the hicolor theme's files
//   SIZExSIZE/apps/NAME.png   for SIZE 16, 24, 32, 48, 64, 128 and 256 (RGBA)
//   scalable/apps/NAME.svg    the same 32x32 pixels as squares
// The icon's ground (the pixels of the corner colour that reach the border) becomes
// transparent, so the picture stands on whatever the menu shows behind it. Sizes that are
// not a multiple of 32 are resampled by area: every output pixel is the coverage-weighted
// mean of the source pixels under it (alpha premultiplied), so 16 px is the 2x2 mean and
// 64 px and more stay crisp squares.
//
// Errors go to stderr with exit status 1; every file is written under a temporary name
// first, so a failed run leaves no half-written icon.
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kSize = 32;
constexpr size_t kIconBytes = 4 + kSize * kSize;  // width, height (16-bit LE each), pixels
constexpr std::array<int, 7> kSizes = {16, 24, 32, 48, 64, 128, 256};

// The standard 16-colour VGA palette of the screens.
constexpr std::array<std::array<uint8_t, 3>, 16> kPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

constexpr int kTransparent = -1;

// The icon's pixels as palette indices, kTransparent for the ground.
using Pixels = std::array<int, kSize * kSize>;

bool read_icon(const char* file, long n, Pixels& px) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && !in) {
    std::fprintf(stderr, "%s: cannot read\n", file);
    return false;
  }
  const size_t at = static_cast<size_t>(n) * kIconBytes;
  if (n < 0 || d.size() < at + kIconBytes) {
    std::fprintf(stderr, "%s: has no icon %ld\n", file, n);
    return false;
  }
  if (d[at] != kSize || d[at + 1] != 0 || d[at + 2] != kSize || d[at + 3] != 0) {
    std::fprintf(stderr, "%s: icon %ld is not 32x32\n", file, n);
    return false;
  }
  for (size_t i = 0; i < px.size(); ++i) {
    const uint8_t v = d[at + 4 + i];
    if (v > 15) {
      std::fprintf(stderr, "%s: icon %ld has colour %u\n", file, n, v);
      return false;
    }
    px[i] = v;
  }
  // The ground: the corner's colour, flooded from every border pixel of that colour.
  const int ground = px[0];
  std::vector<int> todo;
  auto push = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    int& p = px[static_cast<size_t>(y * kSize + x)];
    if (p != ground) return;
    p = kTransparent;
    todo.push_back(y * kSize + x);
  };
  for (int i = 0; i < kSize; ++i) {
    push(i, 0);
    push(i, kSize - 1);
    push(0, i);
    push(kSize - 1, i);
  }
  while (!todo.empty()) {
    const int p = todo.back();
    todo.pop_back();
    push(p % kSize - 1, p / kSize);
    push(p % kSize + 1, p / kSize);
    push(p % kSize, p / kSize - 1);
    push(p % kSize, p / kSize + 1);
  }
  return true;
}

// The icon at size s x s as RGBA rows, resampled by area.
std::vector<uint8_t> scaled(const Pixels& px, int s) {
  std::vector<uint8_t> out(static_cast<size_t>(s) * static_cast<size_t>(s) * 4);
  for (int oy = 0; oy < s; ++oy) {
    for (int ox = 0; ox < s; ++ox) {
      // The output pixel covers [ox, ox+1) * 32/s of the source, in source units.
      const double x0 = ox * double(kSize) / s, x1 = (ox + 1) * double(kSize) / s;
      const double y0 = oy * double(kSize) / s, y1 = (oy + 1) * double(kSize) / s;
      std::array<double, 4> sum{};
      double area = 0;
      for (int sy = static_cast<int>(y0); sy < kSize && sy < y1; ++sy) {
        const double h = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
        for (int sx = static_cast<int>(x0); sx < kSize && sx < x1; ++sx) {
          const double w = (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0)) * h;
          if (w <= 0) continue;
          area += w;
          const int v = px[static_cast<size_t>(sy * kSize + sx)];
          if (v == kTransparent) continue;
          for (size_t c = 0; c < 3; ++c) sum[c] += w * kPalette[static_cast<size_t>(v)][c];
          sum[3] += w;
        }
      }
      uint8_t* o = &out[(static_cast<size_t>(oy) * static_cast<size_t>(s) + static_cast<size_t>(ox)) * 4];
      if (sum[3] > 0) {
        for (size_t c = 0; c < 3; ++c) o[c] = static_cast<uint8_t>(sum[c] / sum[3] + 0.5);
        o[3] = static_cast<uint8_t>(255.0 * sum[3] / area + 0.5);
      }
    }
  }
  return out;
}

// Writes data to path under a temporary name first; false (reported) when it fails.
bool commit(const fs::path& tmp, const fs::path& path) {
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    std::fprintf(stderr, "%s: cannot write: %s\n", path.c_str(), ec.message().c_str());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool write_png(const fs::path& path, const std::vector<uint8_t>& rgba, int s) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(s);
  image.height = static_cast<png_uint_32>(s);
  image.format = PNG_FORMAT_RGBA;
  const fs::path tmp = path.string() + ".tmp";
  const int ok = png_image_write_to_file(&image, tmp.c_str(), 0, rgba.data(), s * 4, nullptr);
  png_image_free(&image);
  if (!ok) {
    std::fprintf(stderr, "%s: cannot write\n", tmp.c_str());
    std::error_code ec;
    fs::remove(tmp, ec);
    return false;
  }
  return commit(tmp, path);
}

// The pixels as squares of a 32x32 view box, one rectangle for each run of one colour in a row.
std::string svg(const Pixels& px) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 32 32\" "
      "shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize;) {
      const int v = px[static_cast<size_t>(y * kSize + x)];
      int e = x + 1;
      while (e < kSize && px[static_cast<size_t>(y * kSize + e)] == v) ++e;
      if (v != kTransparent) {
        const auto& c = kPalette[static_cast<size_t>(v)];
        char rect[96];
        std::snprintf(rect, sizeof rect, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%02x%02x%02x\"/>\n",
                      x, y, e - x, c[0], c[1], c[2]);
        s += rect;
      }
      x = e;
    }
  }
  return s + "</svg>\n";
}

bool write_text(const fs::path& path, const std::string& text) {
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      std::fprintf(stderr, "%s: cannot write\n", tmp.c_str());
      return false;
    }
  }
  return commit(tmp, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: mkappicon ICONFILE N NAME OUTDIR\n");
    return 1;
  }
  char* end = nullptr;
  const long n = std::strtol(argv[2], &end, 10);
  if (end == argv[2] || *end != 0) {
    std::fprintf(stderr, "mkappicon: icon number expected, not %s\n", argv[2]);
    return 1;
  }
  Pixels px{};
  if (!read_icon(argv[1], n, px)) return 1;
  const std::string name = argv[3];
  const fs::path out = argv[4];
  std::error_code ec;
  for (int s : kSizes) {
    const fs::path dir = out / (std::to_string(s) + "x" + std::to_string(s)) / "apps";
    fs::create_directories(dir, ec);
    if (!write_png(dir / (name + ".png"), scaled(px, s), s)) return 1;
  }
  fs::create_directories(out / "scalable" / "apps", ec);
  return write_text(out / "scalable" / "apps" / (name + ".svg"), svg(px)) ? 0 : 1;
}
