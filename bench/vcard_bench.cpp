// Times korvant-adressen importing vCard files, the whole process: 1,000 and 10,000
// cards it makes itself (fixed seed; vCard 3.0 in UTF-8 with umlauts, a business and
// a home address, telephone and fax by type, a note folded over several lines, an
// e-mail address and a photo-less property the import leaves out) into a new address
// file with its four key files; and the export of that file as vCard 4.0. Reports
// the wall time (best of five) and the peak memory of the process for each.
// Target: 10,000 cards imported in under 200 ms.
// Run by hand: build/bin/vcard_bench

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_util.h"

namespace {

namespace fs = std::filesystem;

unsigned naechste(unsigned* x) {
  *x = *x * 1103515245u + 12345u;
  return (*x >> 8) & 0xFFFFFF;
}

template <size_t N>
const char* eins(const char* const (&v)[N], unsigned* x) {
  return v[naechste(x) % N];
}

// A vCard file of n cards, folded at 75 octets as writers do.
void vcf_datei(const fs::path& p, int n) {
  static const char* const namen[] = {"M\xC3\xBCller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer",
                                      "Sch\xC3\xA4" "fer", "Koch", "Schr\xC3\xB6" "der", "Kr\xC3\xBCger"};
  static const char* const vornamen[] = {"Hans", "J\xC3\xBCrgen", "Peter", "Ursula", "Monika", "Zo\xC3\xAB"};
  static const char* const orte[] = {"Berlin;;10115", "Hamburg;;20095", "M\xC3\xBCnchen;;80331", "K\xC3\xB6ln;;50667"};
  static const char* const strassen[] = {"Hauptstra\xC3\x9F" "e", "Bahnhofstra\xC3\x9F" "e", "Gartenweg", "Am M\xC3\xBChlbach"};
  std::string s;
  unsigned x = 4711;
  for (int i = 0; i < n; ++i) {
    const std::string name = eins(namen, &x), vorname = eins(vornamen, &x);
    s += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    s += "N:" + name + ";" + vorname + ";;Herr;\r\n";
    s += "FN:" + vorname + " " + name + "\r\n";
    if (naechste(&x) % 3 == 0) s += "ORG:" + name + " & S\xC3\xB6hne GmbH;Einkauf\r\n";
    s += "ADR;TYPE=HOME:;;Gartenweg " + std::to_string(1 + naechste(&x) % 90) + ";" + eins(orte, &x) + ";Deutschland\r\n";
    s += "ADR;TYPE=WORK:;;" + std::string(eins(strassen, &x)) + " " + std::to_string(1 + naechste(&x) % 120) + ";" +
         eins(orte, &x) + ";Deutschland\r\n";
    s += "TEL;TYPE=WORK,VOICE:0221 " + std::to_string(100000 + naechste(&x) % 900000) + "\r\n";
    s += "TEL;TYPE=WORK,FAX:0221 " + std::to_string(100000 + naechste(&x) % 900000) + "\r\n";
    s += "EMAIL;TYPE=INTERNET:post" + std::to_string(i) + "@example.de\r\n";
    s += "NOTE:Kunde seit " + std::to_string(1990 + naechste(&x) % 35) +
         "\\, Rabatt 3 %\\; bitte immer \xC3\xBC" "ber den Au\xC3\x9F" "endienst bestellen lasse\r\n n und die Rechnung an die Zen"
         "trale schicken\r\n";
    s += "BDAY:1970-01-01\r\nEND:VCARD\r\n";
  }
  std::ofstream(p, std::ios::binary) << s;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / "korvant_vcard_bench";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::printf("%8s %8s %10s %10s\n", "Karten", "", "Zeit ms", "Peak MB");
  bool ok = true;
  for (int n : {1000, 10000}) {
    std::string stamm = "V";
    stamm += std::to_string(n);
    const std::string vcf = stamm + ".vcf", adr = stamm + ".ADR";
    vcf_datei(dir / vcf, n);
    std::vector<fs::path> satz;
    for (const char* e : {".ADR", ".ID1", ".ID2", ".ID3", ".ID4"}) satz.push_back(dir / (stamm + e));
    const bench::Messung imp = bench::adressen_bester(dir, {"import", vcf, adr, "--neu"}, satz);
    const bench::Messung exp = bench::adressen_bester(dir, {"export", adr, "aus.vcf", "--vcard"}, {dir / "aus.vcf"});
    if (imp.status != 0 || exp.status != 0) {
      std::printf("korvant-adressen endete mit Status %d / %d (%s)\n", imp.status, exp.status,
                  (dir / "letzte_zeilen.txt").c_str());
      return 1;
    }
    std::printf("%8d %8s %10.1f %10.1f\n", n, "import", imp.ms, static_cast<double>(imp.kb) / 1024.0);
    std::printf("%8d %8s %10.1f %10.1f\n", n, "export", exp.ms, static_cast<double>(exp.kb) / 1024.0);
    if (n == 10000) ok = imp.ms < 200.0;
  }
  std::printf("10000 Karten Import unter 200 ms: %s\n", ok ? "ja" : "NEIN");
  std::printf("Dateien in %s\n", dir.c_str());
  return ok ? 0 : 1;
}
