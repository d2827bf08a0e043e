// korvant-druck: renders a raw printer file (ESC/P, PCL raster; for example one written
// by the printer target file:) with the preview printer, to one PDF or to PNG pages.
//
//   korvant-druck [--typ 1..5] [--png DPI] EINGABE AUSGABE
//
// --typ is the printer type of the driver the stream was made for (default 2, a 24-pin
// printer); --png writes AUSGABE-1.png, AUSGABE-2.png, ... at DPI dots per inch instead
// of the PDF AUSGABE. Exit status 0 on success, 1 when a file cannot be read or
// written, 2 on bad usage.
#include "platform/printer/interp.h"
#include "platform/printer/render.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void usage(const char* why) {
  if (why) std::fprintf(stderr, "korvant-druck: %s\n", why);
  std::fprintf(stderr,
               "Aufruf: korvant-druck [--typ 1..5] [--png DPI] EINGABE AUSGABE\n"
               "  Rendert eine Druckerdatei (ESC/P, PCL-Raster) als PDF-Datei AUSGABE.\n"
               "  --typ N    Druckertyp des Treibers: 1 = 9-Nadel, 2 und 3 = 24-Nadel,\n"
               "             4 und 5 = Laser (Vorgabe: 2)\n"
               "  --png DPI  statt der PDF-Datei PNG-Seiten AUSGABE-1.png, AUSGABE-2.png, ...\n"
               "             mit DPI Punkten je Zoll (10 bis 1200)\n");
  std::exit(2);
}

// A whole number in [lo, hi], or -1.
long number(std::string_view s, long lo, long hi) {
  if (s.empty() || s.size() > 9) return -1;
  long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v >= lo && v <= hi ? v : -1;
}

}  // namespace

int main(int argc, char** argv) {
  int type = prn_type_default;
  long dpi = 0;
  const char* files[2] = {nullptr, nullptr};
  int nfiles = 0;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    std::string_view value;
    bool takes_value = false;
    std::string_view name = a;
    if (a.starts_with("--") && a.find('=') != std::string_view::npos) {
      name = a.substr(0, a.find('='));
      value = a.substr(a.find('=') + 1);
      takes_value = true;
    }
    if (name == "--typ" || name == "--png") {
      if (!takes_value) {
        if (i + 1 >= argc) usage("Option ohne Wert");
        value = argv[++i];
      }
      if (name == "--typ") {
        long t = number(value, 1, 5);
        if (t < 0) usage("--typ erwartet einen Druckertyp von 1 bis 5");
        type = int(t);
      } else {
        dpi = number(value, 10, 1200);
        if (dpi < 0) usage("--png erwartet eine Auflösung von 10 bis 1200 DPI");
      }
    } else if (a == "-h" || a == "--help" || a == "--hilfe") {
      usage(nullptr);
    } else if (a.starts_with("-") && a.size() > 1) {
      std::string msg = "unbekannte Option " + std::string(a);
      usage(msg.c_str());
    } else {
      if (nfiles == 2) usage("zu viele Dateien");
      files[nfiles++] = argv[i];
    }
  }
  if (nfiles != 2) usage("EINGABE und AUSGABE fehlen");

  FILE* in = std::fopen(files[0], "rb");
  if (!in) {
    std::fprintf(stderr, "korvant-druck: %s kann nicht gelesen werden: %s\n", files[0], std::strerror(errno));
    return 1;
  }

  bool ok = true;
  bool pdf_failed = false;
  int pages = 0;
  PrnPdfWriter pdf;
  std::string png_base = files[1];
  if (dpi > 0) {
    if (png_base.size() > 4 && png_base.compare(png_base.size() - 4, 4, ".png") == 0) png_base.resize(png_base.size() - 4);
  } else if (!pdf.open(files[1])) {
    std::fprintf(stderr, "korvant-druck: %s kann nicht angelegt werden: %s\n", files[1], std::strerror(errno));
    std::fclose(in);
    return 1;
  }

  PrnInterpreter printer(type, [&](PrnPage& page) {
    ++pages;
    if (!ok || pdf_failed) return;
    if (dpi > 0) {
      std::string name = png_base + "-" + std::to_string(pages) + ".png";
      if (!prn_write_png(page, double(dpi), name.c_str())) {
        std::fprintf(stderr, "korvant-druck: %s kann nicht geschrieben werden\n", name.c_str());
        ok = false;
      }
    } else if (!pdf.add_page(page)) {
      pdf_failed = true;
    }
  });
  static unsigned char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) printer.feed(buf, n);
  bool read_error = std::ferror(in);
  std::fclose(in);
  printer.finish();
  if (read_error) {
    std::fprintf(stderr, "korvant-druck: Fehler beim Lesen von %s\n", files[0]);
    ok = false;
  }
  if (dpi == 0 && (!pdf.close() || pdf_failed)) {
    std::fprintf(stderr, "korvant-druck: %s kann nicht geschrieben werden\n", files[1]);
    ok = false;
  }
  return ok ? 0 : 1;
}
