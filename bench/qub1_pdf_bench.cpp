// Times QUB1 printing 1,000 labels to the default printer target pdf: with the real
// clock, as a user prints: an address file of 1,000 addresses and the 70 x 36 mm label
// three across (bench_daten.h), "drucken" with all addresses in file order, started
// with F3. The time runs from the shot taken just before F3 (its file's time) to the
// last write of the finished PDF; the shot 1.5 s after F3 must show the message row
// naming the PDF. Target: the PDF complete in under 2 s after the print starts.
// Run by hand: build/bin/qub1_pdf_bench

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_daten.h"
#include "bench_util.h"

namespace {

namespace fs = std::filesystem;

// Milliseconds from the last write of file a to the last write of file b.
double ms_zwischen(const fs::path& a, const fs::path& b) {
  std::error_code ec1, ec2;
  const auto ta = fs::last_write_time(a, ec1), tb = fs::last_write_time(b, ec2);
  if (ec1 || ec2) return -1;
  return std::chrono::duration<double, std::milli>(tb - ta).count();
}

// Line 30 of a shot's text: the message row.
std::string mldg_zeile(const fs::path& txt) {
  std::ifstream in(txt);
  std::string line;
  for (int i = 0; i < 30 && std::getline(in, line); ++i) {
  }
  return line;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / "korvant_qub1_pdf_bench";
  fs::remove_all(dir);
  const fs::path work = dir / "work";
  fs::create_directories(work);
  bench::adressdatei(work, "A1000", 1000);
  bench::etikett(work / "VERSAND.QUB");
  std::ofstream(dir / "keys.txt") << "a\nl\nTab\nEnter\nz\n"   // the address file
                                     "l\nTab\nEnter\nwait 1.5\n"  // the label
                                     "d\nd\na\nEsc\n"            // drucken: all, in file order
                                     "shot start\nF3\nwait 1.5\nshot meldung\nwait 3\n";
  const std::string run = std::string(KORVANT_BIN_DIR) + "/korvant-run";
  const bench::Messung m =
      bench::messen({run, "--work", work.string(), "--init", "--display", "headless", "--clock", "real", "--keys",
                     (dir / "keys.txt").string(), "--shots", (dir / "shots").string(), "qub1"},
                    dir, dir / "qub1.err");
  if (m.status != 99) {
    std::printf("QUB1 endete mit Status %d (erwartet 99: Tastenskript zu Ende)\n", m.status);
    return 1;
  }
  fs::path pdf;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(work / "Druckausgabe", ec))
    if (e.path().extension() == ".pdf") pdf = e.path();
  if (pdf.empty()) {
    std::printf("kein PDF in %s\n", (work / "Druckausgabe").c_str());
    return 1;
  }
  const double ms = ms_zwischen(dir / "shots" / "start.png", pdf);
  const std::string zeile = mldg_zeile(dir / "shots" / "meldung.txt");
  const bool meldung = zeile.find("Druckauftrag gespeichert: Druckausgabe/" + pdf.filename().string()) !=
                       std::string::npos;
  std::printf("1000 Etiketten aus QUB1 nach pdf: %.0f ms vom Druckstart bis zum fertigen PDF (%.1f MB)\n", ms,
              double(fs::file_size(pdf)) / 1e6);
  std::printf("Meldezeile 1,5 s nach dem Start: %s\n", zeile.c_str());
  const bool ok = ms >= 0 && ms < 2000.0 && meldung;
  std::printf("unter 2 s: %s, Meldung mit dem Pfad: %s\n", ms < 2000.0 ? "ja" : "NEIN", meldung ? "ja" : "NEIN");
  std::printf("Dateien in %s\n", dir.c_str());
  return ok ? 0 : 1;
}
