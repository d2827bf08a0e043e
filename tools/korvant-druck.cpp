// korvant-druck: renders a raw printer file (ESC/P, PCL raster; for example one written
// by the printer target file:) with the preview printer, to one PDF or to PNG pages.
//
//   korvant-druck [--typ 1..5] [--png DPI] [--papier P] [--versatz X,Y] EINGABE AUSGABE
//   korvant-druck --testseite [--bogen NAME] [--png DPI] [--papier P] [--versatz X,Y] AUSGABE|ZIEL
//
// --typ is the printer type of the driver the stream was made for (default 2, a 24-pin
// printer); --png writes AUSGABE-1.png, AUSGABE-2.png, ... at DPI dots per inch instead
// of the PDF AUSGABE; --papier and --versatz are the preview printer's paper (A4,
// Letter, endlos; default KORVANT_PAPIER or A4) and offset in mm (default
// KORVANT_VERSATZ or none); --testseite writes the one-page test page with a
// millimetre grid and the offset in use (with --bogen on the paper of that label sheet
// of the sheet library with the outlines of its labels), into the file AUSGABE, into a
// folder (pdf:DIR, as DIR/Testseite.pdf) or to a queue of the system's print spooler
// (cups:QUEUE, the PDF unscaled on its paper). --help prints the usage on the standard
// output. Exit status 0 on success and for --help, 2 on bad usage and when a file
// cannot be read or written.
#include "labels/bogen.h"
#include "platform/dos.h"
#include "platform/fehlertext.h"
#include "platform/printer/interp.h"
#include "platform/printer/render.h"
#include "platform/printer/spooler.h"
#include "tools/optionen.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Einstellungen {
  int type = prn_type_default;  // printer type of the driver the stream was made for
  long dpi = 0;                 // PNG pages at this resolution; 0: one PDF
  PrnPaper papier;              // the preview printer's paper and offset
  bool testseite = false;       // the test page instead of a printer file
  std::string bogen;            // --bogen: the label sheet the test page outlines
};

std::string papier_setzen(Einstellungen& e, std::string_view wert) {
  if (!prn_paper_kind(std::string(wert).c_str(), &e.papier.kind)) return "--papier erwartet A4, Letter oder endlos";
  return "";
}

std::string versatz_setzen(Einstellungen& e, std::string_view wert) {
  if (!prn_paper_offset(std::string(wert).c_str(), &e.papier.offset_x, &e.papier.offset_y))
    return "--versatz erwartet X,Y in mm, z. B. 1.5,-2 (höchstens 50 mm)";
  return "";
}

std::string testseite_setzen(Einstellungen& e, std::string_view) {
  e.testseite = true;
  return "";
}

std::string bogen_setzen(Einstellungen& e, std::string_view wert) {
  e.bogen = std::string(wert);
  return e.bogen.empty() ? "--bogen erwartet den Namen eines Etikettenbogens" : "";
}

std::string typ_setzen(Einstellungen& e, std::string_view wert) {
  const long t = optionen::zahl(wert, 1, 5);
  if (t < 0) return "--typ erwartet einen Druckertyp von 1 bis 5";
  e.type = int(t);
  return "";
}

std::string png_setzen(Einstellungen& e, std::string_view wert) {
  e.dpi = optionen::zahl(wert, 10, 1200);
  if (e.dpi < 0) return "--png erwartet eine Auflösung von 10 bis 1200 DPI";
  return "";
}

constexpr optionen::Option<Einstellungen> kOptionen[] = {
    {"--typ", true,
     "  --typ N    Druckertyp des Treibers: 1 = 9-Nadel, 2 und 3 = 24-Nadel,\n"
     "             4 und 5 = Laser (Vorgabe: 2)\n",
     typ_setzen},
    {"--png", true,
     "  --png DPI  statt der PDF-Datei PNG-Seiten AUSGABE-1.png, AUSGABE-2.png, ...\n"
     "             mit DPI Punkten je Zoll (10 bis 1200)\n",
     png_setzen},
    {"--papier", true,
     "  --papier P     Papier: A4, Letter oder endlos (Vorgabe: KORVANT_PAPIER, sonst A4)\n",
     papier_setzen},
    {"--versatz", true,
     "  --versatz X,Y  verschiebt alles Gedruckte um X mm nach rechts und Y mm nach unten\n"
     "                 (Vorgabe: KORVANT_VERSATZ, sonst 0,0)\n",
     versatz_setzen},
    {"--testseite", false,
     "  --testseite    statt einer Druckerdatei eine Testseite mit Millimeterraster\n"
     "                 und dem Versatz in Gebrauch: korvant-druck --testseite AUSGABE;\n"
     "                 AUSGABE auch pdf:VERZ (VERZ/Testseite.pdf) oder\n"
     "                 cups:WARTESCHLANGE (an den Drucker)\n",
     testseite_setzen},
    {"--bogen", true,
     "  --bogen NAME   die Testseite auf dem Papier des Etikettenbogens NAME (Hersteller\n"
     "                 und Nummer, z. B. \"Zweckform 3475\") mit den Umrissen seiner Etiketten\n",
     bogen_setzen},
};
static_assert(sizeof kOptionen / sizeof kOptionen[0] == 6);

constexpr const char* kAufruf =
    "Aufruf: korvant-druck [OPTIONEN] EINGABE AUSGABE\n"
    "        korvant-druck --testseite [OPTIONEN] AUSGABE\n"
    "  Rendert eine Druckerdatei (ESC/P, PCL-Raster) als PDF-Datei AUSGABE.\n";

// --help: the usage text on the standard output, status 0.
[[noreturn]] void hilfe() {
  std::printf("%s%s%s", kAufruf, optionen::hilfe_zeilen<Einstellungen>(kOptionen).c_str(),
              "  -h, --help diese Hilfe\n"
              "  --version  die Version\n");
  std::exit(0);
}

// A mistake on the command line: the reason and the usage text on stderr, status 2.
[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr, "korvant-druck: %s\n%s%s", why.c_str(), kAufruf,
               optionen::hilfe_zeilen<Einstellungen>(kOptionen).c_str());
  std::exit(2);
}

// The settings and the two file names of the command line; refuses bad usage.
Einstellungen lies_aufruf(int argc, char** argv, const char* files[2]) {
  Einstellungen e;
  // The settings of the environment first; the options given override them.
  if (const char* p = std::getenv("KORVANT_PAPIER"); p && *p && !prn_paper_kind(p, &e.papier.kind))
    usage(std::string("KORVANT_PAPIER=") + p + ": erwartet A4, Letter oder endlos");
  if (const char* v = std::getenv("KORVANT_VERSATZ");
      v && *v && !prn_paper_offset(v, &e.papier.offset_x, &e.papier.offset_y))
    usage(std::string("KORVANT_VERSATZ=") + v + ": erwartet X,Y in mm");
  const optionen::Befund b =
      optionen::lies_optionen<Einstellungen>(argc, argv, kOptionen, e, {.max_dateien = 2, .kurze_optionen = true});
  // Every refusal comes with the usage text; an unknown option is named as given.
  if (b.art == optionen::Befund::hilfe) hilfe();
  if (b.art == optionen::Befund::unbekannt) usage("unbekannte Option " + b.argument);
  if (b.art == optionen::Befund::ohne_wert) usage("Option ohne Wert");
  if (b.art != optionen::Befund::gut) usage(optionen::fehlertext(b));
  if (!e.bogen.empty() && !e.testseite) usage("--bogen nur mit --testseite");
  if (e.testseite) {
    if (b.dateien.size() != 1) usage("--testseite nimmt nur AUSGABE");
    files[0] = nullptr;
    files[1] = b.dateien[0];
    return e;
  }
  if (b.dateien.size() != 2) usage("EINGABE und AUSGABE fehlen");
  files[0] = b.dateien[0];
  files[1] = b.dateien[1];
  return e;
}

// Feeds the printer file through the preview printer into the PDF or the PNG pages;
// the exit status.
int rendern(Einstellungen e, const char* const files[2]) {
  const long dpi = e.dpi;
  // The label sheet: its paper and the outlines of its labels.
  std::vector<PrnRect> umrisse;
  if (!e.bogen.empty()) {
    bogen_bibliothek_laden(nullptr);
    std::ifstream eigene(bogen_eigene_datei, std::ios::binary);
    if (eigene) {
      std::stringstream ss;
      ss << eigene.rdbuf();
      bogen_text_lesen(ss.str(), bogen_eigene_datei, bogen_bibliothek);
    }
    const bogen* b = bogen_finden(e.bogen);
    if (b == nullptr) {
      std::fprintf(stderr, "korvant-druck: Bogen \"%s\" nicht in der Bibliothek\n", e.bogen.c_str());
      return 2;
    }
    e.papier.sheet_w = prn_from_mm(b->papier_b);
    e.papier.sheet_h = prn_from_mm(b->papier_h);
    for (double y : b->reihen_y)
      for (double x : b->spalten_x)
        umrisse.push_back({prn_from_mm(x), prn_from_mm(y), prn_from_mm(b->etikett_b), prn_from_mm(b->etikett_h)});
  }
  FILE* in = e.testseite ? nullptr : std::fopen(files[0], "rb");
  if (!in && !e.testseite) {
    std::fprintf(stderr, "korvant-druck: %s kann nicht gelesen werden: %s\n", files[0],
                 plat_fehlertext(errno).c_str());
    return 2;
  }

  bool ok = true;
  bool pdf_failed = false;
  int pages = 0;
  PrnPdfWriter pdf;
  std::string png_base = files[1];
  // The PDF is written beside its name and takes it only when complete; PNG pages
  // already written go again when a later one fails. No half output stays behind.
  // Deliberate: an output that is no ordinary file (a device, a FIFO, /dev/stdout) is
  // written where it stands; a rename would replace it by a file.
  std::string ziel;
  const bool vor_ort = plat_output_target(files[1], &ziel) == 1;
  const std::string tmp = vor_ort ? ziel : ziel + ".tmp" + std::to_string(::getpid());
  std::vector<std::string> written;
  if (dpi > 0) {
    if (png_base.size() > 4 && png_base.compare(png_base.size() - 4, 4, ".png") == 0) png_base.resize(png_base.size() - 4);
  } else if (!pdf.open(tmp.c_str())) {
    std::fprintf(stderr, "korvant-druck: %s kann nicht angelegt werden: %s\n", files[1],
                 plat_fehlertext(errno).c_str());
    if (!vor_ort) std::remove(tmp.c_str());
    if (in) std::fclose(in);
    return 2;
  }

  auto seite = [&](PrnPage& page) {
    ++pages;
    if (!ok || pdf_failed) return;
    if (dpi > 0) {
      std::string name = png_base + "-" + std::to_string(pages) + ".png";
      written.push_back(name);
      if (!prn_write_png(page, double(dpi), name.c_str())) {
        std::fprintf(stderr, "korvant-druck: %s kann nicht geschrieben werden\n", name.c_str());
        ok = false;
      }
    } else if (!pdf.add_page(page)) {
      pdf_failed = true;
    }
  };
  if (e.testseite) {
    PrnPage page = prn_test_page(e.papier, umrisse);
    seite(page);
  } else {
    PrnInterpreter printer(e.type, seite, e.papier);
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
  }
  if (dpi == 0) {
    if (!pdf.close() || pdf_failed || !ok || (!vor_ort && std::rename(tmp.c_str(), ziel.c_str()) != 0)) {
      if (ok) std::fprintf(stderr, "korvant-druck: %s kann nicht geschrieben werden\n", files[1]);
      if (!vor_ort) std::remove(tmp.c_str());
      ok = false;
    }
  } else if (!ok) {
    for (const std::string& name : written) std::remove(name.c_str());
  }
  return ok ? 0 : 2;
}

// The test page to a printer target: pdf:DIR as DIR/Testseite.pdf, cups:QUEUE handed
// to the spooler. lp:, file: and dev: take printer bytes, and the test page is a PDF:
// they are refused with the target that works. -1: no printer target, else the status.
int testseite_ziel(const Einstellungen& e, const std::string& ziel) {
  const size_t doppelpunkt = ziel.find(':');
  const std::string art = doppelpunkt == std::string::npos ? "" : ziel.substr(0, doppelpunkt + 1);
  const std::string rest = doppelpunkt == std::string::npos ? "" : ziel.substr(doppelpunkt + 1);
  if (art != "pdf:" && art != "cups:" && art != "lp:" && art != "file:" && art != "dev:") return -1;
  if (rest.empty()) usage(ziel + ": Name fehlt");
  if (art == "lp:" || art == "file:" || art == "dev:")
    usage("--testseite " + ziel + ": die Testseite ist ein PDF; cups:WARTESCHLANGE, pdf:VERZ oder DATEI.pdf verwenden");
  if (e.dpi > 0) usage("--png geht nicht mit " + ziel);
  if (art == "pdf:") {
    std::error_code ec;
    std::filesystem::create_directories(rest, ec);
    const std::string datei = (std::filesystem::path(rest) / "Testseite.pdf").string();
    const char* files[2] = {nullptr, datei.c_str()};
    const int rc = rendern(e, files);
    if (rc == 0) std::fprintf(stderr, "Testseite gespeichert: %s\n", datei.c_str());
    return rc;
  }
  // cups: the page drawn into a scratch file, then handed to the spooler.
  const char* tmp = std::getenv("TMPDIR");
  std::string datei = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvant-testseite-" + std::to_string(::getpid()) + ".pdf";
  const char* files[2] = {nullptr, datei.c_str()};
  if (rendern(e, files) != 0) return 2;
  std::string grund = prn_spooler_refusal(rest, false);
  int auftrag = 0;
  if (grund.empty()) {
    const char* media = e.papier.kind == PrnPaperKind::letter ? "Letter" : "A4";
    auftrag = prn_spooler_submit_file(rest, "korvant-druck \u2013 Testseite", PrnJobFormat::pdf, datei.c_str(),
                                      {{"media", media}, {"print-scaling", "none"}}, &grund);
    if (auftrag <= 0) grund = "Drucker " + rest + ": " + grund;
  }
  std::remove(datei.c_str());
  if (auftrag <= 0) {
    std::fprintf(stderr, "korvant-druck: %s\n", grund.c_str());
    return 2;
  }
  std::fprintf(stderr, "Testseite an %s, Druckauftrag %s-%d angenommen\n", ziel.c_str(), rest.c_str(), auftrag);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit makes a write fail instead of killing the program, so the
  // failure is reported and the half output removed.
  std::signal(SIGXFSZ, SIG_IGN);
  const char* files[2] = {nullptr, nullptr};
  const Einstellungen e = lies_aufruf(argc, argv, files);
  if (e.testseite)
    if (const int rc = testseite_ziel(e, files[1]); rc >= 0) return rc;
  return rendern(e, files);
}
