// libFuzzer entry for the readers of the files the programs load: the input becomes the
// file (and for the address file also its key files), the reader loads it as the
// program would, and every result must be a clean refusal or a loaded file; a crash,
// a read past a buffer or undefined behaviour is a finding.
//
// KORVANT_FUZZ_READER names the reader (see kReader below). A longer run by hand:
//   KORVANT_FUZZ_READER=etikett build-fuzz/bin/reader_fuzz -max_total_time=600 \
//       NEUER_KORPUS tests/fuzz/korpus/etikett
// Every crash found becomes a file of tests/fuzz/korpus/NAME, so the suite runs it again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "addresses/adr_file.h"
#include "addresses/index_files.h"
#include "forms/eigenform.h"
#include "forms/grafik.h"
#include "import/csv_adressen.h"
#include "import/qub_imp.h"
#include "labels/bogen.h"
#include "import/vcard_adressen.h"
#include "labels/qub_disk.h"
#include "labels/qub_zusatz.h"
#include "labels/qub_gruppe.h"
#include "letters/brief.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "printing/driver.h"
#include "screen/cells.h"
#include "screen/help_viewer.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/menus.h"
#include "screen/startup.h"
#include "screen/windows.h"
#include "tests/common/etikett_konfig.h"
#include "tests/common/schirm_konfig.h"
#include "tests/common/adr_konfig.h"
#include "tests/common/programm_puffer.h"
#include "utilities/manual_viewer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::string g_dir;  // scratch directory, drive C:

void schreiben(const char* name, const uint8_t* data, size_t size) {
  const std::string p = g_dir + "/" + name;
  std::FILE* f = std::fopen(p.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// The key ring emptied, with a key wait so the messages' pauses count as waiting.
void tasten_leeren() {
  PlatKeyRing* r = plat_key_ring();
  r->head = r->tail = 30;
  plat_key_put(0);
  plat_key_wait();
}

void etikett(const uint8_t* d, size_t n) {
  schreiben("ETIKETT.QUB", d, n);
  (void)lies_qub_daten("C:\\ETIKETT.QUB");
}

void gruppe(const uint8_t* d, size_t n) {
  schreiben("GRUPPE.GRP", d, n);
  int offen = 0;
  (void)grp_lesen("C:\\GRUPPE.GRP", &offen);
}

void treiber(const uint8_t* d, size_t n) {
  schreiben("NADEL24.PRN", d, n);
  (void)lies_treiber_datei("C:\\NADEL24.PRN");
}

// DRUCK.CNF is the first 9 bytes; the rest is the driver it names when that is NADEL24.
void druck_cnf(const uint8_t* d, size_t n) {
  const size_t k = n < 9 ? n : 9;
  schreiben("DRUCK.CNF", d, k);
  schreiben("NADEL24.PRN", d + k, n - k);
  (void)load_anf_treiber();
}

// The address file through QUB1's loader (the chooser picks it), its key files (the
// input from four offsets on) through the sort of every criterion, and the records.
void adressen(const uint8_t* d, size_t n) {
  schreiben("KUNDEN.ADR", d, n);
  for (int k = 0; k < anz_index; ++k) {
    const size_t von = n ? (size_t(k) * 997u) % n : 0;
    const std::string name = std::string("KUNDEN") + index_v[k].ext;
    schreiben(name.c_str(), d + von, n - von);
  }
  tasten_leeren();
  plat_key_put(key_enter);  // the path as it stands: list the files
  plat_key_put(key_enter);  // the first (only) one
  if (load_dbank() != 1) return;
  // Sorting thousands of entries takes seconds in this build; the order of large
  // files is the benchmarks' and the tests' business, the fuzzer keeps to small ones.
  if (act_gr_eintrnr > 300) return;
  for (int k = 0; k < sort_unsortiert; ++k) {
    ausw_nr1 = k;
    (void)sortiere_daten();
  }
  for (int i = 1; i <= act_gr_eintrnr && i <= 3; ++i) (void)load_eintr(i);
  (void)new_index_datei(grfkname);
}

void dbase(const uint8_t* d, size_t n) {
  schreiben("KUNDEN.DBF", d, n);
  std::strcpy(dbf_name, "C:\\KUNDEN.DBF");
  (void)dbf_kopf_laden();
}

void fenstertext(const uint8_t* d, size_t n) {
  schreiben("WINDAT.WD1", d, n);
  (void)lies_fenstertext("WINDAT.WD1");
}

void icons(const uint8_t* d, size_t n) {
  schreiben("ICON1", d, n);
  (void)load_all_icons("icon1");
}

void handbuch(const uint8_t* d, size_t n) {
  schreiben(handb_datname, d, n);
  (void)load_handb_txt();
}

void brief(const uint8_t* d, size_t n) {
  schreiben("BRIEF.BRF", d, n);
  int fehler = 0;
  long verworfen = 0;
  (void)brf_datei_laden("C:\\BRIEF.BRF", &fehler, &verworfen);
}

void formular(const uint8_t* d, size_t n) {
  schreiben("FORM.FRM", d, n);
  int fehler = 0;
  (void)eigen_lies_datei("C:\\FORM.FRM", &fehler);
}

// The help file: both texts, a key for every page.
void hilfe(const uint8_t* d, size_t n) {
  schreiben("QUB1.HLP", d, n);
  test_schirm::konfig([](SchirmKonfig& k) {
    k.hilfe_datei = "qub1.hlp";
    k.hilfe_seiten = {0, 3, 2};
  });
  for (int t = 1; t <= 2; ++t) {
    tasten_leeren();
    for (int k = 0; k < schirm_kfg().hilfe_seiten[static_cast<size_t>(t)]; ++k) plat_key_put(key_char('x'));
    h_text(t);
  }
}

// QUB_IMP's loader of the target address file's header.
void imp_adressen(const uint8_t* d, size_t n) {
  schreiben("ZIEL.ADR", d, n);
  std::strcpy(grfkname, "C:\\ZIEL.ADR");
  (void)adr_kopf_laden();
}

void pcx(const uint8_t* d, size_t n) {
  schreiben("BILD.PCX", d, n);
  int fehler = 0;
  (void)pcx_lauf("C:\\BILD.PCX", 8, 16, 639, 479, 2, 1, pcx_zeichnen, &fehler);
  (void)pcx_lauf("C:\\BILD.PCX", 8, 16, 300, 200, 5, 3, pcx_loeschen, &fehler);
}

void icon(const uint8_t* d, size_t n) {
  schreiben("BILD.ICO", d, n);
  int fehler = 0;
  (void)icon_zeichnen("C:\\BILD.ICO", 400, 16, &fehler);
}

// korvant-adressen's CSV reader: detected separator and code page, and once with each
// separator given.
void csv(const uint8_t* d, size_t n) {
  const std::string_view text(reinterpret_cast<const char*>(d), n);
  for (char trenn : {char(0), ';', ','}) {
    csv_vorgaben v;
    v.trenn = trenn;
    csv_ergebnis e;
    std::string fehler;
    (void)csv_import(text, v, &e, &fehler);
  }
}

// The label's companion: read, and written again when it was read.
void zusatz(const uint8_t* d, size_t n) {
  std::string fehler;
  if (zusatz_text_lesen(std::string_view(reinterpret_cast<const char*>(d), n), &fehler)) (void)zusatz_text();
  zusatz_leeren();
}

// The user's sheets file, and the same bytes as a file of the template database.
void boegen(const uint8_t* d, size_t n) {
  std::vector<bogen> liste;
  bogen_text_lesen(std::string_view(reinterpret_cast<const char*>(d), n), bogen_eigene_datei, liste);
  schreiben("fuzz-templates.xml", d, n);
  std::vector<bogen_equiv> equiv;
  std::vector<std::string> andere;
  bogen_xml_lesen((g_dir + "/fuzz-templates.xml").c_str(), bogen_papiere{}, liste, equiv, andere);
  for (const bogen& b : liste) {
    (void)bogen_brauchbar(b, nullptr);
    (void)bogen_zeile(b);
  }
  bogen_warnungen.clear();
}

// korvant-adressen's vCard reader: the cards with the business and with the home
// address in front, and the export of what it built read again.
void vcard(const uint8_t* d, size_t n) {
  const std::string_view text(reinterpret_cast<const char*>(d), n);
  for (bool privat : {false, true}) {
    csv_vorgaben v;
    v.privat = privat;
    csv_ergebnis e;
    std::string fehler;
    if (vcard_import(text, v, &e, &fehler) != 1 || e.saetze.empty()) continue;
    std::string aus;
    vcard_export(e.saetze.front().data(), 1, &aus);
    csv_ergebnis wieder;
    if (vcard_import(aus, csv_vorgaben{}, &wieder, &fehler) != 1) std::abort();
  }
}

struct Leser {
  std::string_view name;
  void (*lesen)(const uint8_t*, size_t);
};
constexpr Leser kReader[] = {
    {"etikett", etikett},   {"gruppe", gruppe},   {"treiber", treiber},         {"druck_cnf", druck_cnf},
    {"adressen", adressen}, {"dbase", dbase},     {"fenstertext", fenstertext}, {"icons", icons},
    {"handbuch", handbuch}, {"brief", brief},     {"formular", formular},       {"hilfe", hilfe},
    {"imp_adressen", imp_adressen}, {"pcx", pcx}, {"icon", icon}, {"csv", csv},
    {"vcard", vcard},       {"zusatz", zusatz},     {"boegen", boegen},
};
static_assert(sizeof kReader / sizeof kReader[0] == 19);

void (*g_lesen)(const uint8_t*, size_t) = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* name = std::getenv("KORVANT_FUZZ_READER");
  for (const Leser& l : kReader)
    if (name && l.name == name) g_lesen = l.lesen;
  if (!g_lesen) {
    std::fprintf(stderr, "KORVANT_FUZZ_READER: etikett, gruppe, treiber, druck_cnf, adressen, dbase, "
                         "fenstertext, icons, handbuch, brief, formular, hilfe, imp_adressen, pcx, icon, csv, vcard, zusatz, boegen\n");
    std::exit(2);
  }
  char tmpl[] = "/tmp/korvant-fuzz-XXXXXX";
  if (!::mkdtemp(tmpl)) std::abort();
  g_dir = tmpl;
  ::setenv("KORVANT_DISPLAY", "headless", 1);
  ::setenv("KORVANT_CLOCK", "virtual", 1);
  ::setenv("KORVANT_DATE", "2024-03-15T10:30", 1);
  ::setenv("KORVANT_DRIVES", ("C=" + g_dir).c_str(), 1);
  if (::chdir(g_dir.c_str()) != 0) std::abort();
  plat_clock_init();
  plat_gfx_init();
  plat_dos_init();
  for (int g = 0; g < 256; ++g) std::memcpy(chset + 16 * g, plat_font8x16_builtin_glyph(static_cast<uint8_t>(g)), 16);
  h_memory();
  W_MEM();
  test_schirm::konfig([](SchirmKonfig& k) { k.datei.nr = VGR(2, 21, 4, 68, 3, 0); });
  test_adr::konfig([](AdrKonfig& k) { k.fenster.abfr.nr = VGR(10, 17, 10, 65, 7, 0); });
  test_etikett::konfig([](EtikettKonfig& k) { k.fenster.abfr.nr = VGR(10, 17, 10, 65, 7, 0); });
  test_puffer::programm_puffer();
  handb_sppl = new uint8_t[handb_abschn_bytes];
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tasten_leeren();
  g_lesen(data, size);
  return 0;
}
