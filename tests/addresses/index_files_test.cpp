// Key files and sorting: the rebuild, single keys, the record sort by each key file
// and the sort dialog.
#include "tests/addresses/adr_fixture.h"

#include <algorithm>
#include <set>

namespace adr_test {
namespace {

class IndexFiles : public AdrTest {};
class Sortieren : public AdrTest {};

// s_eintrnr_v[1..n] holds every entry number once, and neighbours are in key order.
void expect_sorted(const std::vector<adr_ch>& recs, int k) {
  const int n = static_cast<int>(recs.size());
  std::set<int> seen;
  for (int i = 1; i <= n; ++i) seen.insert(s_eintrnr_v[i]);
  ASSERT_EQ(static_cast<int>(seen.size()), n);
  ASSERT_EQ(*seen.begin(), 1);
  ASSERT_EQ(*seen.rbegin(), n);
  zw_krit_flag = k == 1 ? 1 : 0;
  for (int i = 1; i < n; ++i) {
    const Bytes a = key_of(recs[s_eintrnr_v[i] - 1], k);
    const Bytes b = key_of(recs[s_eintrnr_v[i + 1] - 1], k);
    ASSERT_EQ(vergl_strings(a.data(), b.data(), 6, a.data() + 6, b.data() + 6), -1)
        << "key file " << k << ", positions " << i << " and " << i + 1 << ": "
        << std::string(a.begin(), a.end()) << " / " << std::string(b.begin(), b.end());
  }
  zw_krit_flag = 0;
}

// Position of the first entry with this key in the sorted list.
int position(const std::vector<adr_ch>& recs, int k, const Bytes& key) {
  for (int i = 1; i <= static_cast<int>(recs.size()); ++i)
    if (key_of(recs[s_eintrnr_v[i] - 1], k) == key) return i;
  return -1;
}

TEST_F(IndexFiles, RebuildWritesTheKeysOfEveryRecord) {
  const std::vector<adr_ch> recs = german(150);
  write_set("K", recs);
  for (const char* ext : kKeyExt) spit(dir() / (std::string("K") + ext), Bytes(2000, 'x'));  // stale
  ASSERT_EQ(load_nth(), 1);
  ASSERT_EQ(new_index_datei(grfkname), 1) << Meldungen::all();
  for (int k = 0; k < 4; ++k) EXPECT_EQ(slurp(dir() / (std::string("K") + kKeyExt[k])), key_bytes(recs, k)) << k;
  EXPECT_TRUE(Meldungen::shown("OK")) << Meldungen::all();
}

TEST_F(IndexFiles, RebuildOfAnEmptyFileGivesFourEmptyFiles) {
  write_set("LEER", {});
  for (const char* ext : kKeyExt) spit(dir() / (std::string("LEER") + ext), Bytes(12, 'x'));
  ASSERT_EQ(load_nth(), 1);
  ASSERT_EQ(new_index_datei(grfkname), 1);
  for (const char* ext : kKeyExt) EXPECT_EQ(fs::file_size(dir() / (std::string("LEER") + ext)), 0u) << ext;
  EXPECT_TRUE(Meldungen::shown("OK")) << Meldungen::all();
}

TEST_F(IndexFiles, RebuildGivesBlankKeysForRecordsBeyondTheEnd) {
  const std::vector<adr_ch> recs = german(3);
  Kopf k;
  k.count = 5;
  write_set("K", recs, k);
  ASSERT_EQ(load_nth(), 1);
  ASSERT_EQ(new_index_datei(grfkname), 1);
  const std::vector<adr_ch> alle = {recs[0], recs[1], recs[2], rec({}), rec({})};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(slurp(dir() / (std::string("K") + kKeyExt[i])), key_bytes(alle, i)) << i;
}

TEST_F(IndexFiles, KeyFileThatCannotBeCreatedStopsTheRebuild) {
  write_set("K", german(4));
  ASSERT_EQ(load_nth(), 1);
  fs::remove(dir() / "K.ID3");
  fs::create_directory(dir() / "K.ID3");
  EXPECT_EQ(new_index_datei(grfkname), 0);
  EXPECT_TRUE(Meldungen::shown("Index-Datei konnte nicht angelegt werden")) << Meldungen::all();
  EXPECT_FALSE(Meldungen::shown("OK"));
}

TEST_F(IndexFiles, LiesSortReadsPrimaryAndSecondaryKeys) {
  const std::vector<adr_ch> recs = {rec({{NAME, "Schmidt"}, {VORNAME, "Hans"}}), rec({{NAME, "M\x81ller"}, {VORNAME, "Ute"}})};
  write_set("K", recs);
  ASSERT_EQ(load_nth(), 1);
  ausw_nr1 = 1;
  ASSERT_EQ(oeffne_sort(), 1);
  uint8_t k1[6], k2[4];
  ASSERT_EQ(lies_sort(2, k1, k2), 1);
  EXPECT_EQ(Bytes(k1, k1 + 6), (Bytes{'M', 0x81, 'l', 'l', 'e', 'r'}));
  EXPECT_EQ(Bytes(k2, k2 + 4), (Bytes{'U', 't', 'e', ' '}));
  ASSERT_EQ(lies_sort(3, k1, k2), 1);  // beyond the end: the buffers keep their bytes
  EXPECT_EQ(Bytes(k1, k1 + 6), (Bytes{'M', 0x81, 'l', 'l', 'e', 'r'}));
  ASSERT_EQ(lies_sort(1, k1, k2), 1);
  EXPECT_EQ(Bytes(k2, k2 + 4), (Bytes{'H', 'a', 'n', 's'}));
  schliesse_sort();

  fs::remove(dir() / "K.ID3");
  ausw_nr1 = 2;
  EXPECT_EQ(oeffne_sort(), 0);
  EXPECT_TRUE(Meldungen::shown("Fehler beim Daten lesen")) << Meldungen::all();
}

TEST_F(Sortieren, EachKeyFileOrdersTheEntries) {
  std::vector<adr_ch> recs = german(400, 3);
  // The cases the order is known for.
  recs.push_back(rec({{NAME, "Zander"}, {VORNAME, "Karl"}}));
  recs.push_back(rec({{NAME, "albers"}, {VORNAME, "Karl"}}));
  recs.push_back(rec({{NAME, "Muller"}, {VORNAME, "Karl"}}));
  recs.push_back(rec({{NAME, "M\x81ller"}, {VORNAME, "Karl"}}));
  recs.push_back(rec({{NAME, "Mzz"}, {VORNAME, "Karl"}}));
  recs.push_back(rec({{NAME, "PLZ"}, {PLZ, "8000"}}));
  recs.push_back(rec({{NAME, "Schmidt"}, {VORNAME, "Zacharias"}}));
  recs.push_back(rec({{NAME, "Schmidt"}, {VORNAME, "Anton"}}));
  recs.push_back(rec({{NAME, "Schmidt"}, {VORNAME, "Ludwig"}}));
  write_set("K", recs);
  ASSERT_EQ(load_nth(), 1);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    ausw_nr1 = k;
    ASSERT_NE(sortiere_daten(), 0) << Meldungen::all();
    expect_sorted(recs, k);
    EXPECT_EQ(zw_krit_flag, 0);
  }

  ausw_nr1 = 2;  // PLZ as text: 8000 before 803, and before 80000
  ASSERT_NE(sortiere_daten(), 0);
  const int p8000 = position(recs, 2, Bytes{'8', '0', '0', '0', ' ', ' '});
  const int p803 = position(recs, 2, Bytes{'8', '0', '3', ' ', ' ', ' '});
  const int p80000 = position(recs, 2, Bytes{'8', '0', '0', '0', '0', ' '});
  ASSERT_GT(p8000, 0);
  ASSERT_GT(p803, 0);
  ASSERT_GT(p80000, 0);
  EXPECT_LT(p8000, p80000);
  EXPECT_LT(p80000, p803);

  ausw_nr1 = 1;  // equal names: the first four letters of the first name decide
  ASSERT_NE(sortiere_daten(), 0);
  const size_t n = recs.size();
  const int anton = position(recs, 1, key_of(recs[n - 2], 1));
  const int ludwig = position(recs, 1, key_of(recs[n - 1], 1));
  const int zacharias = position(recs, 1, key_of(recs[n - 3], 1));
  EXPECT_LT(anton, ludwig);
  EXPECT_LT(ludwig, zacharias);
  // Muller, Müller, Mzz; Zander before albers.
  const int muller = position(recs, 1, key_of(recs[n - 7], 1));
  const int mueller = position(recs, 1, key_of(recs[n - 6], 1));
  const int mzz = position(recs, 1, key_of(recs[n - 5], 1));
  EXPECT_LT(muller, mueller);
  EXPECT_LT(mueller, mzz);
  EXPECT_LT(position(recs, 1, key_of(recs[n - 9], 1)), position(recs, 1, key_of(recs[n - 8], 1)));
}

TEST_F(Sortieren, FullFileOfTenThousandSortsByEveryKey) {
  const std::vector<adr_ch> recs = german(10000, 11);
  write_set("VOLL", recs);
  ASSERT_EQ(load_nth(), 1);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    ausw_nr1 = k;
    ASSERT_NE(sortiere_daten(), 0) << Meldungen::all();
    expect_sorted(recs, k);
  }
  ASSERT_EQ(new_index_datei(grfkname), 1);
  EXPECT_TRUE(slurp(dir() / "VOLL.ID2") == key_bytes(recs, 1));
}

TEST_F(Sortieren, NoneOrOneEntrySortAndUnsortedNeedsNoKeyFile) {
  write_set("EINS", {rec({{NAME, "Allein"}})});
  ASSERT_EQ(load_nth(), 1);
  ausw_nr1 = 0;
  EXPECT_NE(sortiere_daten(), 0);
  EXPECT_EQ(s_eintrnr_v[1], 1);
  act_gr_eintrnr = 0;
  EXPECT_NE(sortiere_daten(), 0);

  act_gr_eintrnr = 1;
  for (const char* ext : kKeyExt) fs::remove(dir() / (std::string("EINS") + ext));
  ausw_nr1 = 3;
  EXPECT_EQ(sortiere_daten(), 0);
  EXPECT_TRUE(Meldungen::shown("Fehler beim Daten lesen")) << Meldungen::all();
  ausw_nr1 = sort_unsortiert;
  EXPECT_NE(sortiere_daten(), 0);
}

// Key files shorter than the count (out of step) never make the sort read or
// write beyond its buffers; the list stays within the entry numbers.
TEST_F(Sortieren, KeyFilesShorterThanTheCount) {
  const std::vector<adr_ch> recs = german(40);
  Kopf k;
  k.count = 60;
  write_set("K", recs, k);
  ASSERT_EQ(load_nth(), 1);
  ausw_nr1 = 1;
  (void)sortiere_daten();
  for (int i = 1; i <= 60; ++i) {
    EXPECT_GE(s_eintrnr_v[i], 1);
    EXPECT_LE(s_eintrnr_v[i], 60);
  }
  EXPECT_EQ(s_eintrnr_v[61], 0);
}

// Entries beyond the end of a short key file sort as blank keys, before every
// entry that has a key, and the entries with keys keep their order.
TEST_F(Sortieren, EntriesBeyondAShortKeyFileSortAsBlankKeys) {
  const std::vector<adr_ch> recs = german(40);
  Kopf k;
  k.count = 200;
  write_set("K", recs, k);
  ASSERT_EQ(load_nth(), 1);
  ausw_nr1 = 2;  // PLZ, no secondary key
  ASSERT_EQ(sortiere_daten(), 1);
  std::vector<int> ohne, mit;
  for (int i = 1; i <= 200; ++i) (s_eintrnr_v[i] > 40 ? ohne : mit).push_back(s_eintrnr_v[i]);
  ASSERT_EQ(ohne.size(), 160u);
  for (int i = 1; i <= 160; ++i) EXPECT_GT(s_eintrnr_v[i], 40) << i;
  for (size_t i = 1; i < mit.size(); ++i) {
    const std::string a(reinterpret_cast<const char*>(recs[size_t(mit[i - 1] - 1)].data()) + kOff[PLZ], 6);
    const std::string b(reinterpret_cast<const char*>(recs[size_t(mit[i] - 1)].data()) + kOff[PLZ], 6);
    EXPECT_LE(a, b) << i;
  }
}

// The sort dialog: the keys, what it returns and which criterion it leaves.
TEST_F(Sortieren, DialogChoosesSortsOrCancels) {
  const std::vector<adr_ch> recs = german(60, 5);
  write_set("K", recs);
  ASSERT_EQ(load_nth(), 1);
  struct Fall {
    std::vector<uint16_t> keys;
    int result, ausw;
    char menue;
  };
  const Fall faelle[] = {
      {{kF8}, 1, 0, '1'},
      {{kDown, kF8}, 1, 1, '2'},
      {{kDown, kDown, kDown, kDown, kDown, kF8}, 1, 0, '1'},  // down from the last to the first
      {{kUp, kF8}, 1, 4, '5'},                                // up from the first to the last
      {{kF1, key_char('x'), kEnter, key_char('a'), kDown, kDown, kF8}, 1, 2, '3'},
      {{kDown, kEsc}, 27, 1, '2'},
  };
  const Bytes vorher = [] {
    const uint8_t* fb = plat_framebuffer();
    return Bytes(fb, fb + SCREEN_W * SCREEN_H);
  }();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::PrintToString(f.keys));
    s_menue1 = '1';
    for (int i = 1; i <= 60; ++i) s_eintrnr_v[i] = 0;
    for (uint16_t key : f.keys) keys({key});
    EXPECT_EQ(sort_dbank(), f.result);
    EXPECT_EQ(ausw_nr1, f.ausw);
    EXPECT_EQ(s_menue1, f.menue);
    if (f.result == 1 && f.ausw != sort_unsortiert) {
      expect_sorted(recs, f.ausw);
    } else {
      EXPECT_EQ(s_eintrnr_v[1], 0);  // nothing sorted
    }
    const uint8_t* fb = plat_framebuffer();
    // The window is gone again (the message row may differ).
    EXPECT_TRUE(std::equal(fb, fb + SCREEN_W * 464, vorher.begin()));
  }

  // UNSORTIERT reads no key file at all.
  for (const char* ext : kKeyExt) fs::remove(dir() / (std::string("K") + ext));
  s_menue1 = '5';
  keys({kF8});
  EXPECT_EQ(sort_dbank(), 1);
  EXPECT_EQ(ausw_nr1, sort_unsortiert);
  EXPECT_FALSE(Meldungen::shown("Fehler beim Daten lesen"));
  // Another criterion without its key file fails.
  s_menue1 = '1';
  keys({kF8});
  EXPECT_EQ(sort_dbank(), 27);
  EXPECT_TRUE(Meldungen::shown("Fehler beim Daten lesen")) << Meldungen::all();
}

}  // namespace
}  // namespace adr_test
