// Every save path under injected faults: for each path and each kind of failing call
// (create, write with an error, write that comes short as on a full disk, rename,
// delete) the n-th such call fails, n = 1, 2, ... until the save no longer reaches it.
// After each run every file of the path holds its old bytes or its complete new ones
// (the files that belong together all one or all the other), no scratch file is left,
// and a save that did not complete has shown a message and never "OK".
//
// A new save path joins the table in save_paths(): how its files look before, what it
// is asked to save, and the files it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "addresses/adr_file.h"
#include "addresses/index_files.h"
#include "forms/eigenform.h"
#include "labels/qub_disk.h"
#include "labels/qub_format.h"
#include "labels/qub_gruppe.h"
#include "letters/brief.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "printing/driver.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/menus.h"
#include "screen/startup.h"
#include "screen/windows.h"
#include "tests/common/etikett_konfig.h"
#include "tests/common/schirm_konfig.h"
#include "tests/common/adr_konfig.h"
#include "tests/common/programm_puffer.h"
#include "tests/common/screen_text.h"

namespace {

namespace fs = std::filesystem;
using test_screen::Meldungen;

// The directory's files by name (scratch files included), with their bytes.
using Stand = std::map<std::string, std::string>;

fs::path g_dir;

Stand stand() {
  Stand s;
  for (const auto& e : fs::directory_iterator(g_dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    s[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return s;
}

void spit(const std::string& name, const std::string& bytes) {
  std::ofstream(g_dir / name, std::ios::binary) << bytes;
}

void keys(std::initializer_list<uint16_t> ks) {
  for (uint16_t k : ks) plat_key_put(k);
}
void text(const std::string& s) {
  for (char c : s) plat_key_put(key_char(static_cast<uint8_t>(c)));
}

// An address record of blanks with name and first name.
std::string satz(const std::string& name, const std::string& vorname) {
  std::string r(adr_lgth, ' ');
  r.replace(55, name.size(), name);
  r.replace(75, vorname.size(), vorname);
  return r;
}

// Address file KUNDEN with three records and its key files, loaded.
void kunden_laden() {
  std::string kopf(adr_kopf_lgth, '\0');
  kopf[0] = char(200);
  kopf[2] = char(2024 & 0xFF), kopf[3] = char(2024 >> 8), kopf[4] = 3, kopf[6] = 15;
  kopf[799] = 3;
  kopf[801] = char(10000 & 0xFF), kopf[802] = char(10000 >> 8);
  const std::string saetze[] = {satz("Albers", "Anna"), satz("Berger", "Bert"), satz("Conrad", "Carl")};
  std::string adr = kopf, keys_[4];
  for (const std::string& s : saetze) {
    adr += s;
    for (int k = 0; k < anz_index; ++k) {
      uint8_t key[10];
      index_schluessel(reinterpret_cast<const uint8_t*>(s.data()), k, key);
      keys_[k].append(reinterpret_cast<const char*>(key), size_t(index_v[k].groesse));
    }
  }
  spit("KUNDEN.ADR", adr);
  for (int k = 0; k < anz_index; ++k) spit(std::string("KUNDEN") + index_v[k].ext, keys_[k]);
  std::strcpy(grfkname, "C:\\KUNDEN.ADR");
  std::strcpy(datname, grfkname);
  nameflag = 1;
  dbank_flag = 1;
  act_gr_eintrnr = 3;
  dat_jahr = 2024, dat_monat = 3, dat_tag = 15;
  std::memset(datei_inh, 0, sizeof datei_inh);
  std::memset(gr_name_v, 0, sizeof gr_name_v);
  std::memset(stichw_v, 0, sizeof stichw_v);
}

// A letter of two lines in the editor; old is written as BRIEF.BRF first.
void brief_vorher() {
  brf_leeren();
  std::memcpy(&brf_zelle(0, 0), "Alter Brief", 11);
  std::strcpy(brf_datname1, "C:\\BRIEF.BRF");
  brf_nameflag = 0;
  text("BRIEF");
  keys({key_enter});
  save_brf();
  brf_leeren();
  std::memcpy(&brf_zelle(0, 0), "Neuer Brief", 11);
  std::memcpy(&brf_zelle(1, 0), "<NAME>", 6);
  brf_nameflag = 0;
}

// A form with text in its first row; the old one is written as FORM.MSK first.
void form_vorher() {
  eigen_neu();
  eigenform_flag = 0;
  std::memcpy(eigen_sppl_ptr, "Altes Formular", 14);
  std::memset(eigen_datname, 0, sizeof eigen_datname);
  text("Alt");
  keys({key_enter});
  text("FORM");
  keys({key_enter});
  ASSERT_EQ(save_eigenform(), 1);
  std::memcpy(eigen_sppl_ptr, "Neues Formular", 14);
  eigenform_flag = 0;
}

const std::vector<std::string> kKunden = {"KUNDEN.ADR", "KUNDEN.ID1", "KUNDEN.ID2", "KUNDEN.ID3", "KUNDEN.ID4"};

struct Pfad {
  const char* name;
  std::function<void()> vorher;        // the files before and the program's state
  std::function<void()> speichern;     // the save, as the user starts it (keys queued)
  std::vector<std::string> dateien;    // the files it writes
  bool zusammen;                       // the files change all together or not at all
};

std::vector<Pfad> save_paths() {
  return {
      {"Adresse speichern (Satz und Schlüssel)",
       [] { kunden_laden(); },
       [] {
         std::memcpy(adr_str1.data(), satz("Neumann", "Nina").data(), adr_lgth);
         (void)save_eintr(2);
       },
       kKunden, true},
      {"Adresse anhängen", [] { kunden_laden(); },
       [] {
         std::memcpy(adr_str1.data(), satz("Dreher", "Dora").data(), adr_lgth);
         (void)save_eintr(4);
       },
       kKunden, true},
      {"Dateikopf speichern", [] { kunden_laden(); },
       [] {
         std::memcpy(gr_name_v[0], "Kunden    ", 10);
         act_gr_eintrnr = 2;
         (void)save_vorsp();
       },
       {"KUNDEN.ADR"}, true},
      {"Indexdateien neu erstellen",
       [] {
         kunden_laden();
         for (int k = 0; k < anz_index; ++k) spit(std::string("KUNDEN") + index_v[k].ext, "veraltet");
       },
       [] { (void)new_index_datei(grfkname); }, kKunden, true},
      {"Adressen löschen (verdichten)", [] { kunden_laden(); },
       [] {
         s_eintrnr_v[1] = 2;
         (void)del_m_eintr(1);
       },
       kKunden, true},
      {"Neue Adressdatei", [] {},
       [] {
         text("j");
         text("NEU");
         keys({key_enter});
         (void)neue_dbank();
       },
       {"NEU.ADR", "NEU.ID1", "NEU.ID2", "NEU.ID3", "NEU.ID4"}, true},
      {"Etikett speichern",
       [] {
         qub_auswnr = 1;
         write_qub();
         std::memcpy(qub_txt_v, "alt", 3);
         int fehler = 0;
         ASSERT_EQ(schreib_qub_datei("C:\\ETIKETT.QUB", &fehler), 1);
         std::memcpy(qub_txt_v, "neu", 3);
         qub_nameflag = 0;
       },
       [] {
         text("ETIKETT");
         keys({key_enter});
         text("j");  // replace the existing file
         (void)save_qub();
       },
       {"ETIKETT.QUB"}, true},
      {"Gruppe speichern",
       [] {
         anz_grp_namen = 1;
         grp_slot_setzen(0, "C:\\A.QUB");
         ASSERT_EQ(grp_schreiben("C:\\GRUPPE.GRP"), 1);
         anz_grp_namen = 2;
         grp_slot_setzen(1, "C:\\B.QUB");
       },
       [] {
         text("GRUPPE");
         keys({key_enter, key_enter});  // name, description
         text("j");
         (void)save_qub_gruppe();
       },
       {"GRUPPE.GRP"}, true},
      {"Treiber und DRUCK.CNF speichern",
       [] {
         std::memset(trb_info_txt, 0, sizeof trb_info_txt);
         std::strcpy(trb_info_txt, "Alter Treiber");
         drucker_typ = 2;
         for (int i = 0; i < anz_st_bytes; ++i) drck_st_zchn[i] = int16_t(i % 7 == 6 ? 1000 : 27 + i % 7);
         for (int i = 0; i < anz_zln_bytes; ++i) drck_zln_zchn[i] = int16_t(60 + i);
         codes_in_text();  // the editor's cells as the table stands
         ASSERT_EQ(schreib_treiber_datei("NADEL24.PRN"), 1);
         spit("DRUCK.CNF", std::string("ALT\0\0\0\0\0\0", 9));
         std::strcpy(treiber_file, "NADEL24");
         std::memset(trb_info_txt, 0, sizeof trb_info_txt);
         std::strcpy(trb_info_txt, "Neuer Treiber");
       },
       [] {
         keys({key_ext(k_f3)});  // the description as it stands
         (void)save_treiber(1);
       },
       {"NADEL24.PRN", "DRUCK.CNF"}, false},
      {"Brief speichern (QUB2)", [] { brief_vorher(); },
       [] {
         text("BRIEF");
         keys({key_enter});
         text("j");  // replace the existing file
         save_brf();
       },
       {"BRIEF.BRF"}, true},
      {"Formular speichern (QUB2)", [] { form_vorher(); },
       [] {
         text("Neu");
         keys({key_enter});
         text("FORM");
         keys({key_enter});
         text("j");  // replace the existing file
         (void)save_eigenform();
       },
       {"FORM.MSK"}, true},
      {"Randzeichen des Formulars speichern (QUB2)",
       [] {
         form_vorher();
         std::strcpy(eigen_datname, "C:\\FORM.MSK");
         for (int i = 0; i < anz_eigen_enzl; ++i) std::snprintf(eigen_frm_v1[i], 3, "%d", 10 + i);
       },
       [] { (void)save_frm_rzchn(); },
       {"FORM.MSK"}, true},
  };
}

struct Fehlerart {
  PlatFault op;
  int err;  // 0 with write: the write comes short
  const char* name;
};
constexpr Fehlerart kArten[] = {
    {PlatFault::create, DOSERR_ACCESS, "create"}, {PlatFault::write, DOSERR_OTHER, "write"},
    {PlatFault::write, 0, "write kurz"},          {PlatFault::rename, DOSERR_ACCESS, "rename"},
    {PlatFault::remove, DOSERR_ACCESS, "delete"},
};
static_assert(sizeof kArten / sizeof kArten[0] == 5);

class SaveFaults : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_screen::bildschirm_starten("2024-03-15T10:30");
    test_adr::konfig([](AdrKonfig& k) { k.fenster.abfr.nr = VGR(10, 17, 10, 65, 7, 0); });
    test_etikett::konfig([](EtikettKonfig& k) { k.fenster.abfr.nr = VGR(10, 17, 10, 65, 7, 0); });
    test_schirm::konfig([](SchirmKonfig& k) { k.datei.nr = VGR(2, 21, 4, 68, 3, 0); });
    test_puffer::programm_puffer();
    plat_tick_install(&Meldungen::tick);
    g_dir = fs::path(KORVANT_TEST_TMP) / "save_faults";
    fs::create_directories(g_dir);
    fs::current_path(g_dir);
  }

  // A fresh directory as drive C:, the files and state before the save.
  static void anfangen(const Pfad& p) {
    fs::remove_all(g_dir);
    fs::create_directories(g_dir);
    setenv("KORVANT_DRIVES", ("C=" + g_dir.string()).c_str(), 1);
    plat_dos_init();
    PlatKeyRing* r = plat_key_ring();
    r->head = r->tail = 30;
    plat_key_put(0);
    plat_key_wait();  // a key wait: the pauses of the messages are no stuck run
    plat_set_fill_style(FILL_SOLID, color15);
    plat_bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    p.vorher();
    Meldungen::clear();
  }
};

TEST_F(SaveFaults, EverySavePathKeepsTheOldFilesOrWritesTheNewOnesAndSaysSo) {
  for (const Pfad& p : save_paths()) {
    SCOPED_TRACE(p.name);
    anfangen(p);
    const Stand alt = stand();
    p.speichern();
    const Stand neu = stand();
    ASSERT_NE(alt, neu) << "the save without a fault changes nothing";

    for (const Fehlerart& a : kArten) {
      for (long n = 1; n < 400; ++n) {
        SCOPED_TRACE(std::string(a.name) + " #" + std::to_string(n));
        anfangen(p);
        plat_fault_set(a.op, n, a.err);
        p.speichern();
        const bool gefeuert = plat_fault_fired() != 0;
        plat_fault_set(a.op, 0, 0);
        const Stand jetzt = stand();
        // No file but the path's own and those that were there.
        for (const auto& [name, bytes] : jetzt) {
          // The backup of a complete set save whose removal failed stays until the
          // next save, and the save says so with a warning.
          if (name[0] == '.' && name.ends_with(".old") && !alt.count(name)) {
            EXPECT_NE(Meldungen::all().find("Warnung: alte Sicherungskopie"), std::string::npos) << name;
            continue;
          }
          EXPECT_TRUE(alt.count(name) || neu.count(name)) << "left behind: " << name;
        }
        int als_neu = 0, als_alt = 0;
        for (const std::string& d : p.dateien) {
          const std::string* ist = jetzt.count(d) ? &jetzt.at(d) : nullptr;
          const std::string* war = alt.count(d) ? &alt.at(d) : nullptr;
          const std::string* soll = neu.count(d) ? &neu.at(d) : nullptr;
          const bool wie_neu = (ist && soll && *ist == *soll) || (!ist && !soll);
          const bool wie_alt = (ist && war && *ist == *war) || (!ist && !war);
          EXPECT_TRUE(wie_neu || wie_alt) << d << " is damaged";
          als_neu += wie_neu && !wie_alt;
          als_alt += wie_alt && !wie_neu;
        }
        if (p.zusammen) {
          EXPECT_TRUE(als_neu == 0 || als_alt == 0) << "the files disagree";
        }
        if (als_alt > 0) {
          EXPECT_FALSE(Meldungen::all().empty()) << "a failed save says nothing";
          EXPECT_FALSE(Meldungen::shown("OK")) << Meldungen::all();
        }
        if (!gefeuert) {
          EXPECT_EQ(als_alt, 0) << "the save without a fault";
          break;
        }
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

}  // namespace
