// The address entry form: which keys save, count, move, refuse or drop an entry,
// as the address file and its key files show afterwards; the group-name and
// keyword lists and their editors; the mask drawn into the address window.
#include "addresses/entry_form.h"

#include <cstdlib>

#include "platform/script.h"
#include "screen/mouse_emu.h"
#include "tests/addresses/adr_fixture.h"

namespace adr_test {
namespace {

enum { ZUSATZ = 1, GRUPPE = 13, STICHW = 14 };
constexpr int kGruppeOff = 254;
constexpr int kNamenOff = 49, kStichwTabOff = 424;  // the two tables in the header

// The windows the form opens, with QUB1's rows and columns, once per process.
void form_fenster() {
  static bool done = false;
  if (done) return;
  done = true;
  test_adr::konfig([](AdrKonfig& k) {
    k.fenster.form.nr = VGR(0, 8, 0, 79, 15, -1);
    k.fenster.hilfe.nr = VGR(1, 14, 5, 74, 3, 0);
    k.fenster.liste.nr = VGR(1, 19, 2, 33, 6, 0);
  });
}

// The text of n cells from (zl, sp) as the screen shows it, trailing blanks cut.
std::string cells_at(int zl, int sp, int n) {
  const std::string all = plat_read_back_text(plat_framebuffer(), chset);
  size_t at = 0;
  for (int r = 0; r < zl; ++r) at = all.find('\n', at) + 1;
  const std::string line = all.substr(at, all.find('\n', at) - at);
  std::string s;
  int col = 0;
  for (size_t i = 0; i < line.size();) {
    size_t len = 1;
    while (i + len < line.size() && (static_cast<unsigned char>(line[i + len]) & 0xC0) == 0x80) ++len;
    if (col >= sp && col < sp + n) s += line.substr(i, len);
    i += len;
    ++col;
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

adr_ch leer() { return rec({}); }

// A record with a field given as raw bytes (zero bytes included).
adr_ch mit_bytes(adr_ch r, int off, const std::string& bytes) {
  std::memcpy(r.data() + off, bytes.data(), bytes.size());
  return r;
}

std::string nmal(const char* item, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(item) + "\n";
  return s;
}

class EntryForm : public AdrTest {
 protected:
  void SetUp() override {
    AdrTest::SetUp();
    form_fenster();
    msk_ptr = adr_ptr1;
    max_feldnr = max_feldnr1;
    act_feldnr = 0;
    ins_flag = 0;
    MAUS_FLAG = 0;
    // The address window behind the form.
    del_scr(10, 27, 0, 79, color3);
  }

  // Writes the file set KUNDEN and loads it; the message log starts empty.
  void datei(const std::vector<adr_ch>& recs, const Kopf& k = {}) {
    write_set("KUNDEN", recs, k);
    ASSERT_EQ(load_nth(), 1) << Meldungen::all();
    Meldungen::clear();
  }

  // Puts the 15 group names and 15 keywords into the header of KUNDEN.ADR and loads it.
  void datei_mit_listen(const std::vector<adr_ch>& recs) {
    write_set("KUNDEN", recs);
    Bytes b = slurp(dir() / "KUNDEN.ADR");
    for (int k = 0; k < 15; ++k) {
      std::string g = mit_zahl("Gruppe ", k + 1), s = mit_zahl("Stichwort ", k + 1);
      g.resize(25, ' ');
      s.resize(25, ' ');
      std::memcpy(b.data() + kNamenOff + 25 * k, g.data(), 25);
      std::memcpy(b.data() + kStichwTabOff + 25 * k, s.data(), 25);
    }
    spit(dir() / "KUNDEN.ADR", b);
    ASSERT_EQ(load_nth(), 1) << Meldungen::all();
    Meldungen::clear();
  }

  // Runs fn with the key script items (one a line).
  template <typename Fn>
  void mit_tasten(const std::string& items, Fn fn) {
    const fs::path p = dir() / "keys.txt";
    std::ofstream(p) << items;
    ::setenv("KORVANT_KEYS", p.c_str(), 1);
    plat_script_init();
    fn();
    ::unsetenv("KORVANT_KEYS");
    plat_script_init();
  }
  int form(const std::string& items) {
    int r = 0;
    mit_tasten(items, [&r] { r = adr_daten_inp(1); });
    return r;
  }

  int header_count() const { return get16(slurp(dir() / "KUNDEN.ADR"), 799); }

  // The address file holds exactly these records after its header, and the key
  // files their keys.
  void expect_datei(const std::vector<adr_ch>& recs) const {
    const std::vector<adr_ch> ist = records_of("KUNDEN.ADR");
    ASSERT_EQ(ist.size(), recs.size());
    for (size_t i = 0; i < recs.size(); ++i)
      EXPECT_EQ(std::string(ist[i].begin(), ist[i].end()), std::string(recs[i].begin(), recs[i].end()))
          << "record " << i + 1;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(slurp(dir() / (std::string("KUNDEN") + kKeyExt[k])), key_bytes(recs, k)) << kKeyExt[k];
  }
};

const adr_ch kAlpha = rec({{FIRMA, "Alpha"}});
const adr_ch kMeier = rec({{NAME, "Meier"}});
const adr_ch kCaesar = rec({{FIRMA, "C\x84sar"}});

// Each case: the records of the file, the keys typed into the form, the records
// and count of the file afterwards, the entry the form ended on, the message shown.
struct Fall {
  const char* was;
  std::vector<adr_ch> vorher;
  std::string tasten;
  std::vector<adr_ch> nachher;
  int count;
  int eintr;
  const char* meldung;  // nullptr: no message at all
};

TEST_F(EntryForm, KeySequencesSaveCountMoveAndRefuseAsTheRulesSay) {
  const std::string zum_namen = "Enter\nEnter\n";
  const Fall faelle[] = {
      {"an empty file opens on a blank entry 1; PgDn saves it and counts it",
       {}, zum_namen + "\"Meier\"\nPgDn\nEsc\n", {kMeier}, 1, 2, nullptr},
      {"PgDn on an empty entry is refused and stays",
       {}, "PgDn\nEsc\n", {}, 0, 1, "Keine Daten eingegeben"},
      {"a field holding only a blank leaves the entry empty",
       {}, "\" \"\nPgDn\nEsc\n", {}, 0, 1, "Keine Daten eingegeben"},
      {"text after a leading blank makes the entry non-empty; the blank is kept",
       {}, zum_namen + "\" Berg\"\nPgDn\nEsc\n", {rec({{NAME, " Berg"}})}, 1, 2, nullptr},
      {"Esc on a blanked existing entry writes a blank record",
       {kAlpha, kMeier}, zum_namen + nmal("Del", 5) + "Esc\n", {kAlpha, leer()}, 2, 2, nullptr},
      {"PgUp on a blanked existing entry keeps what it held",
       {kAlpha, kMeier}, zum_namen + nmal("Del", 5) + "PgUp\nEsc\n", {kAlpha, kMeier}, 2, 1, nullptr},
      {"Home from a blanked existing entry keeps it too",
       {kAlpha, kMeier, kCaesar}, nmal("Del", 5) + "Home\nEsc\n", {kAlpha, kMeier, kCaesar}, 3, 1, nullptr},
      {"End on a new filled entry changes nothing; Esc then saves it",
       {kAlpha, kMeier}, "PgDn\n\"Neu\"\nEnd\nEsc\n", {kAlpha, kMeier, rec({{FIRMA, "Neu"}})}, 3, 3, nullptr},
      {"after End the new entry is still unsaved: blanked again, it is lost",
       {kAlpha, kMeier}, "PgDn\n\"Neu\"\nEnd\n" + nmal("BS", 3) + "Esc\n", {kAlpha, kMeier}, 2, 3, nullptr},
      {"End on an empty new entry drops it and goes to the last",
       {kAlpha, kMeier}, "PgDn\nEnd\nEsc\n", {kAlpha, kMeier}, 2, 2, nullptr},
      {"End on an empty existing entry is refused; Esc then writes it blank",
       {kAlpha, kMeier}, "Home\n" + nmal("Del", 5) + "End\nEsc\n", {leer(), kMeier}, 2, 1,
       "Keine Daten eingegeben"},
      {"End on a changed existing entry saves it and goes to the last",
       {kAlpha, kMeier, kCaesar}, "Home\n\"X\"\nEnd\nEsc\n", {rec({{FIRMA, "Xlpha"}}), kMeier, kCaesar}, 3, 3,
       nullptr},
      {"End on the last entry does nothing",
       {kAlpha, kMeier}, "End\n\"Z\"\nEsc\n", {kAlpha, rec({{FIRMA, "Z"}, {NAME, "Meier"}})}, 2, 2, nullptr},
      {"PgDn loads the existing next entry",
       {kAlpha, kMeier}, "Home\nPgDn\n\"Z\"\nEsc\n", {kAlpha, rec({{FIRMA, "Z"}, {NAME, "Meier"}})}, 2, 2,
       nullptr},
      {"Home from a new filled entry saves and counts it",
       {kAlpha}, "PgDn\n\"N\"\nHome\nEsc\n", {kAlpha, rec({{FIRMA, "N"}})}, 2, 1, nullptr},
      {"PgUp and Home at entry 1 do nothing",
       {kAlpha}, "PgUp\nHome\n\"B\"\nEsc\n", {rec({{FIRMA, "Blpha"}})}, 1, 1, nullptr},
      {"a blank new entry is not saved by Esc",
       {kAlpha}, "PgDn\nEsc\n", {kAlpha}, 1, 2, nullptr},
      {"Up on the first field stays there",
       {}, "Up\n\"Q\"\nEsc\n", {rec({{FIRMA, "Q"}})}, 1, 1, nullptr},
      {"Enter and Down stop at the last field, through both list fields",
       {}, nmal("Enter", 12) + nmal("Down", 8) + "\"Q\"\nEsc\n", {rec({{BEMERK, "Q"}})}, 1, 1, nullptr},
      {"Up goes back from the left column to STICHWORT and BERUF",
       {}, nmal("Enter", 15) + nmal("Up", 3) + "\"Q\"\nEsc\n", {rec({{12, "Q"}})}, 1, 1, nullptr},
      {"characters are stored as typed, umlauts and case unchanged",
       {}, zum_namen + "\"MÜller\"\nEsc\n", {rec({{NAME, "M\x9Aller"}})}, 1, 1, nullptr},
      {"a moved-to field starts at its first cell",
       {}, "\"abc\"\nDown\nUp\n\"X\"\nEsc\n", {rec({{FIRMA, "Xbc"}})}, 1, 1, nullptr},
      {"insert mode shifts the rest of the field right",
       {kAlpha}, "Ins\n\"X\"\nIns\nEsc\n", {rec({{FIRMA, "XAlpha"}})}, 1, 1, nullptr},
      {"picking a group name from a never-saved table copies its zero bytes",
       {}, nmal("Enter", 13) + "a\nEsc\n", {mit_bytes(leer(), kGruppeOff, std::string(25, '\0'))}, 1, 1,
       nullptr},
      {"upper-case letters do not pick",
       {}, nmal("Enter", 13) + "A\nO\nEsc\n", {}, 0, 1, nullptr},
      {"Del in a list field blanks the field",
       {rec({{GRUPPE, "alt"}, {STICHW, "auch alt"}})}, nmal("Enter", 13) + "Del\nEnter\nDel\nEsc\n", {leer()},
       1, 1, nullptr},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    datei(f.vorher);
    EXPECT_EQ(form(f.tasten), 27);
    expect_datei(f.nachher);
    EXPECT_EQ(header_count(), f.count);
    EXPECT_EQ(act_gr_eintrnr, f.count);
    EXPECT_EQ(eintr_nr, f.eintr);
    if (f.meldung != nullptr)
      EXPECT_TRUE(Meldungen::shown(f.meldung)) << Meldungen::all();
    else
      EXPECT_TRUE(Meldungen::log.empty()) << Meldungen::all();
    EXPECT_EQ(MAUS_FLAG, 0);
    ins_flag = 0;
  }
}

// Records saved beyond the count reach the file at once; the header only on leaving.
TEST_F(EntryForm, PagedEntriesReachTheFileBeforeTheHeaderDoes) {
  datei({kAlpha});
  eintr_weiter();  // entry 1 saved as it is, now on a blank entry 2
  EXPECT_EQ(eintr_nr, 2);
  EXPECT_EQ(std::string(adr_str1.begin(), adr_str1.end()), std::string(412, ' '));
  adr_str1 = rec({{FIRMA, "Eins"}});
  eintr_weiter();
  adr_str1 = rec({{FIRMA, "Zwei"}});
  eintr_weiter();
  EXPECT_EQ(eintr_nr, 4);
  EXPECT_EQ(act_gr_eintrnr, 3);
  EXPECT_EQ(header_count(), 1);  // not yet rewritten
  expect_datei({kAlpha, rec({{FIRMA, "Eins"}}), rec({{FIRMA, "Zwei"}})});
  // Back and forth over the saved entries.
  eintr_back();
  EXPECT_EQ(eintr_nr, 3);
  EXPECT_EQ(adr_str1, rec({{FIRMA, "Zwei"}}));
  f_eintrnr();
  EXPECT_EQ(adr_str1, kAlpha);
  l_eintr();
  EXPECT_EQ(eintr_nr, 3);
  EXPECT_EQ(adr_str1, rec({{FIRMA, "Zwei"}}));
  EXPECT_TRUE(Meldungen::log.empty()) << Meldungen::all();
}

TEST_F(EntryForm, PgDnAtTheLastAllowedEntryDoesNothing) {
  Kopf k;
  k.count = 10000;  // no records behind the header: entry 10000 reads as blank
  datei({}, k);
  EXPECT_EQ(form("\"X\"\nPgDn\nEsc\n"), 27);
  EXPECT_EQ(eintr_nr, 10000);
  EXPECT_TRUE(Meldungen::log.empty()) << Meldungen::all();
  const Bytes b = slurp(dir() / "KUNDEN.ADR");
  ASSERT_EQ(b.size(), 803u + 10000u * 412u);
  EXPECT_EQ(b[803 + 9999 * 412], 'X');
  EXPECT_EQ(get16(b, 799), 10000);
  EXPECT_EQ(fs::file_size(dir() / "KUNDEN.ID1"), 60000u);
}

TEST_F(EntryForm, ListFieldsPickTheEntriesOfTheirOwnList) {
  datei_mit_listen({});
  EXPECT_EQ(form(nmal("Enter", 13) + "c\nb\nEnter\no\nEsc\n"), 27);
  std::string g = "Gruppe 2", s = "Stichwort 15";
  g.resize(25, ' ');
  s.resize(25, ' ');
  expect_datei({rec({{GRUPPE, g}, {STICHW, s}})});
}

TEST_F(EntryForm, ListChoiceEndsOnTheFormsKeysAndMarksTheField) {
  datei_mit_listen({kAlpha});
  adr_str1 = kAlpha;
  int taste = 0;
  mit_tasten("x\nS\nEnter\n", [&] {
    taste = gr_stichw_ausw(1, 23, 46, 25, adr_tkeys, reinterpret_cast<char*>(adr_ptr1[GRUPPE].ptr));
  });
  EXPECT_EQ(taste, 13);
  // Closed again: the marker covered in the window's colour, the message row clear.
  EXPECT_TRUE(cells_at(23, 45, 1).empty());
  EXPECT_EQ(plat_get_pixel(8 * 45, 16 * 23 + 8), color3);
  EXPECT_TRUE(cells_at(29, 0, 80).empty());
  EXPECT_EQ(std::string(adr_str1.begin(), adr_str1.end()), std::string(kAlpha.begin(), kAlpha.end()));

}

TEST_F(EntryForm, ListWindowShowsTitleEntriesMarkerAndHelp) {
  datei_mit_listen({});
  // A tick during the wait takes a picture of the screen.
  static std::vector<std::string> bild;
  bild.clear();
  plat_tick_install([] {
    if (!bild.empty()) return;
    for (int zl = 0; zl < 30; ++zl) bild.push_back(cells_at(zl, 0, 80));
  });
  mit_tasten("wait 0.2\nEsc\n", [] {
    gr_stichw_ausw(2, 24, 46, 25, adr_tkeys, reinterpret_cast<char*>(adr_ptr1[STICHW].ptr));
  });
  plat_tick_install(&Meldungen::tick);
  ASSERT_EQ(bild.size(), 30u);
  EXPECT_EQ(bild[2].substr(7), "Stichworte");
  EXPECT_EQ(bild[4].substr(7), "Stichwort 1");
  EXPECT_EQ(bild[18].substr(7), "Stichwort 15");
  EXPECT_EQ(bild[24].substr(45, 1), ">");
  EXPECT_EQ(bild[29], " Auswahl: <A> ... <O>    Feld löschen: <Entf>");
}

// F8 stores every entry blank-padded: a cleared entry as 25 blanks, the NUL bytes
// of a never-saved table as blanks too; the other table stays as it was.
TEST_F(EntryForm, ListEditorsStoreBlankPaddedEntriesOnF8) {
  datei({kAlpha});
  std::memcpy(gr_name_v[0], "Kunden                   ", 25);
  ASSERT_EQ(save_vorsp(), 1);
  mit_tasten(nmal("BS", 6) + "F8\n", [] { new_gr_name(); });
  Bytes b = slurp(dir() / "KUNDEN.ADR");
  EXPECT_EQ(std::string(b.begin() + kNamenOff, b.begin() + kNamenOff + 375), std::string(375, ' '));
  EXPECT_EQ(std::string(b.begin() + kStichwTabOff, b.begin() + kStichwTabOff + 375), std::string(375, '\0'));
  EXPECT_EQ(get16(b, 799), 1);

  // Up before the first entry stays; Enter and Down stop at the last; a full entry
  // keeps all 25 characters.
  mit_tasten("Up\n\"" + std::string(25, 'x') + "\"\nDown\n\"Neu\"\n" + nmal("Enter", 15) + "\"O\"\nF8\n",
             [] { new_stichw(); });
  b = slurp(dir() / "KUNDEN.ADR");
  std::string want(375, ' ');
  want.replace(0, 25, std::string(25, 'x'));
  want.replace(25, 3, "Neu");
  want.replace(14 * 25, 1, "O");
  EXPECT_EQ(std::string(b.begin() + kStichwTabOff, b.begin() + kStichwTabOff + 375), want);
  EXPECT_EQ(std::string(b.begin() + kNamenOff, b.begin() + kNamenOff + 375), std::string(375, ' '));
  EXPECT_TRUE(cells_at(29, 0, 80).empty());
}

TEST_F(EntryForm, EditedListIsWhatTheFieldThenPicks) {
  datei({});
  mit_tasten("Down\n\"Stammkunde\"\nF8\n", [] { new_gr_name(); });
  EXPECT_EQ(form(nmal("Enter", 13) + "b\nEsc\n"), 27);
  std::string g = "Stammkunde";
  g.resize(25, ' ');
  expect_datei({rec({{GRUPPE, g}})});
}

// Alt-E hands the current record to the program's direct label with the screen put
// back afterwards; the label file is restored on leaving only when it was used.
TEST_F(EntryForm, DirectLabelRunsWithTheCurrentRecordAndIsUndoneOnLeaving) {
  static std::vector<std::string> aufrufe;
  aufrufe.clear();
  test_adr::konfig([](AdrKonfig& k) {
    k.etikett = {[] { aufrufe.push_back("merken"); },
                 [] {
                   aufrufe.push_back("direkt " + std::string(adr_str1.begin(), adr_str1.begin() + 5));
                   del_scr(0, 29, 0, 79, color4);  // the label editor draws over everything
                 },
                 [] { aufrufe.push_back("zurueck"); }};
  });
  datei({kAlpha, kMeier});
  EXPECT_EQ(form("Home\nA-E\nEsc\n"), 27);
  EXPECT_EQ(aufrufe, (std::vector<std::string>{"merken", "direkt Alpha", "zurueck"}));
  EXPECT_EQ(cells_at(12, 11, 25), "Alpha");  // the form's screen is back
  EXPECT_EQ(MAUS_FLAG, 0);
  aufrufe.clear();
  EXPECT_EQ(form("Esc\n"), 27);
  EXPECT_EQ(aufrufe, (std::vector<std::string>{"merken"}));
  test_adr::konfig([](AdrKonfig& k) { k.etikett = {nullptr, nullptr, nullptr}; });
  EXPECT_EQ(form("A-E\nEsc\n"), 27);  // without a label editor Alt-E does nothing
  expect_datei({kAlpha, kMeier});
}

TEST_F(EntryForm, MaskDrawsBarsAndTheCharactersOfTheRecord) {
  adr_str1 = rec({{FIRMA, "Alpha"}, {NAME, "M\x81ller"}, {BEMERK, std::string(50, 'b')}});
  act_feldnr = 7;
  setze_felder();
  // Bars only: colour 15 exactly over each field, the window colour around it.
  for (int i = 0; i <= max_feldnr1; ++i) {
    const ptr_ch& f = adr_ptr1[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(f.ptr, adr_str1.data() + kOff[i]);
    EXPECT_EQ(f.anzsp, kWidth[i]);
    EXPECT_EQ(plat_get_pixel(8 * f.sppos, 16 * f.zlpos), color15);
    EXPECT_EQ(plat_get_pixel(8 * (f.sppos + f.anzsp) - 1, 16 * f.zlpos + 15), color15);
    EXPECT_EQ(plat_get_pixel(8 * f.sppos - 1, 16 * f.zlpos + 8), color3);
    EXPECT_EQ(plat_get_pixel(8 * (f.sppos + f.anzsp), 16 * f.zlpos + 8), color3);
  }
  EXPECT_TRUE(cells_at(12, 11, 25).empty());
  EXPECT_EQ(act_feldnr, 7);

  wr_eintr();
  EXPECT_EQ(cells_at(12, 11, 25), "Alpha");
  EXPECT_EQ(cells_at(15, 12, 20), "Müller");
  EXPECT_EQ(cells_at(27, 17, 50), std::string(50, 'b'));
  EXPECT_EQ(cells_at(27, 67, 1), "");  // nothing beyond the field
  EXPECT_EQ(plat_get_pixel(8 * 67, 16 * 27 + 8), color3);
  // The cursor on the first cell of FIRMA.
  EXPECT_EQ(act_feldnr, 0);
  EXPECT_EQ(bszeile, 12);
  EXPECT_EQ(bsspalte, 11);
  EXPECT_EQ(ausw_pos, 0);
  EXPECT_EQ(buf_nr, 0);
  EXPECT_EQ(ausw_max, 24);
}

TEST_F(EntryForm, FormShowsTheNumberBoxOfTheEntryItEndsOn) {
  datei({kAlpha, kMeier});
  EXPECT_EQ(form("PgDn\nEsc\n"), 27);
  // The address window is the caller's; the box and the fields stay drawn in it.
  EXPECT_EQ(cells_at(10, 8, 18), " EINTRAG-NR. 3");
  // The shadow: a lower half block right of the box, upper half blocks under it.
  EXPECT_EQ(plat_get_pixel(8 * 26, 16 * 10), color3);
  EXPECT_EQ(plat_get_pixel(8 * 26, 16 * 10 + 15), color0);
  EXPECT_EQ(plat_get_pixel(8 * 27, 16 * 10 + 15), color3);
  for (int sp = 9; sp < 27; ++sp) {
    EXPECT_EQ(plat_get_pixel(8 * sp, 16 * 11), color0) << sp;       // upper half: black
    EXPECT_EQ(plat_get_pixel(8 * sp, 16 * 11 + 15), color3) << sp;  // lower half: the window
  }
  EXPECT_TRUE(cells_at(15, 12, 20).empty());
  // Back on entry 1 the five number cells are cleared before the new number.
  EXPECT_EQ(form("Home\nEsc\n"), 27);
  EXPECT_EQ(cells_at(10, 8, 18), " EINTRAG-NR. 1");
  EXPECT_EQ(cells_at(12, 11, 25), "Alpha");
  // The top area is the form's own window and is gone again.
  EXPECT_TRUE(cells_at(0, 0, 80).empty());
}

}  // namespace
}  // namespace adr_test
