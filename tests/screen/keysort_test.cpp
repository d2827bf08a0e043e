// Key comparison with the umlaut order, the key sort that reads its keys from a
// file, and the file-name sort over "N_SPPL2".
#include "screen/keysort.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

#include "screen/input.h"
#include "screen_fixture.h"

namespace {

using namespace screen_test;

// A key of n bytes from a text in code page 437, padded with blanks.
std::vector<uint8_t> key(const std::string& s, size_t n = vergl_vindex1) {
  std::vector<uint8_t> k(n, ' ');
  std::copy_n(s.begin(), std::min(n, s.size()), k.begin());
  return k;
}

int vergl(const std::string& a, const std::string& b) {
  return vergl_strings(key(a).data(), key(b).data(), vergl_vindex1, nullptr, nullptr);
}

struct VerglCase {
  const char* a;
  const char* b;
  int a_b, b_a;  // vergl(a, b) and vergl(b, a)
};

TEST(KeyCompare, OrderOfTheTable) {
  zw_krit_flag = 0;
  const VerglCase cases[] = {
      {"Muller", "M\x81ller", -1, 1},    // u before ü
      {"M\x81ller", "Mzz", -1, 1},       // ü before z
      {"Muller", "Mzz", -1, 1},
      {"Zander", "albers", -1, 1},       // upper case before lower case
      {"8000", "803", -1, 1},            // 0 below 3 at the third byte
      {"8000", "80000", -1, 1},          // the blank below 0 at the fifth
      {"80000", "803", -1, 1},
      {"a", "\x84", -1, 1},              // ä after a ...
      {"\x84", "b", -1, 1},              // ... and before b
      {"A", "\x8E", -1, 1},              // Ä after A ...
      {"\x8E", "B", -1, 1},              // ... and before B
      {"s", "\xE1", -1, 1},              // ß after s, before t
      {"\xE1", "t", -1, 1},
      {"e", "\x82", -1, 1},              // é after e, before f
      {"\x82", "f", -1, 1},
      {"Ost", "\x99st", -1, 1},          // Ö after O, before P
      {"\x99st", "Pst", -1, 1},
      {"Ute", "\x9Ate", -1, 1},          // Ü after U, before V
      {"\x9Ate", "Vte", -1, 1},
      {"{a", "aa", 1, 1},                // above z, no base letter: the first is greater
      {"\x80", "z", 1, 1},               // Ç has no base letter
      {"\xFF", " ", 1, 1},
      {"Meier", "Meier", -1, -1},        // equal keys: never "after"
  };
  for (const VerglCase& c : cases) {
    EXPECT_EQ(vergl(c.a, c.b), c.a_b) << c.a << " / " << c.b;
    EXPECT_EQ(vergl(c.b, c.a), c.b_a) << c.b << " / " << c.a;
  }
}

TEST(KeyCompare, UnsignedBytesAndKeyLength) {
  zw_krit_flag = 0;
  // Only anzsp bytes take part; a signed byte would put 0xE1 below the blank.
  const uint8_t a[] = {'a', 'b', 'X'}, b[] = {'a', 'b', 'A'};
  EXPECT_EQ(vergl_strings(a, b, 2, nullptr, nullptr), -1);
  EXPECT_EQ(vergl_strings(a, b, 3, nullptr, nullptr), 1);
  const uint8_t sz[] = {0xE1}, blank[] = {' '};
  EXPECT_EQ(sort_zw_krit(sz, blank, 1), 1);
  EXPECT_EQ(sort_zw_krit(blank, sz, 1), -1);
  EXPECT_EQ(sort_zw_krit(sz, sz, 1), -1);
}

TEST(KeyCompare, SecondaryKeyDecidesEqualPrimaryKeys) {
  const auto schmidt = key("Schmid");
  const auto anna = key("Anna", vergl_vindex2), bert = key("Bert", vergl_vindex2);
  zw_krit_flag = 1;
  EXPECT_EQ(vergl_strings(schmidt.data(), schmidt.data(), 6, anna.data(), bert.data()), -1);
  EXPECT_EQ(vergl_strings(schmidt.data(), schmidt.data(), 6, bert.data(), anna.data()), 1);
  EXPECT_EQ(vergl_strings(schmidt.data(), schmidt.data(), 6, anna.data(), anna.data()), -1);
  // A different primary key decides alone.
  const auto meier = key("Meier");
  EXPECT_EQ(vergl_strings(schmidt.data(), meier.data(), 6, anna.data(), bert.data()), 1);
  zw_krit_flag = 0;
  EXPECT_EQ(vergl_strings(schmidt.data(), schmidt.data(), 6, bert.data(), anna.data()), -1);
}

// A key file in a scratch drive C:, the entry list, and the sort over it.
class KeySort : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    dir_ = std::make_unique<ScratchDir>("keys");
    liste_.assign(10001, 0xBEEF);
    s_eintrnr_v = liste_.data();
    zw_krit_flag = 0;
  }
  void TearDown() override {
    zw_krit_flag = 0;
    s_eintrnr_v = nullptr;
    dir_.reset();
  }
  // Writes the keys one after the other (entry k at k * its size).
  void write_keys(const std::string& name, const std::vector<std::vector<uint8_t>>& keys) {
    std::vector<uint8_t> bytes;
    for (const auto& k : keys) bytes.insert(bytes.end(), k.begin(), k.end());
    dir_->write(name, bytes);
  }
  // Sorts positions 0..n-1 holding the entries 0..n-1 by the keys in name.
  int sort_file(const std::string& name, int n) {
    const int h = plat_file_open(name.c_str(), DOS_READ);
    EXPECT_GE(h, 0);
    for (int i = 0; i < n; ++i) liste_[size_t(i)] = static_cast<uint16_t>(i);
    const int r = key_sort(key_quelle{h, 0, vergl_vindex1, -1, 0, 0}, 0, n - 1);
    plat_file_close(h);
    return r;
  }
  std::vector<uint16_t> sorted(int n) const { return {liste_.begin(), liste_.begin() + n}; }
  static bool is_permutation_of_0_to(const std::vector<uint16_t>& v) {
    std::vector<uint16_t> s = v;
    std::sort(s.begin(), s.end());
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] != i) return false;
    return true;
  }

  std::unique_ptr<ScratchDir> dir_;
  std::vector<uint16_t> liste_;
};

TEST_F(KeySort, NoneOrOneEntryReadsNoKey) {
  write_keys("EMPTY.KEY", {});  // any read would come back short and fail
  const int h = plat_file_open("EMPTY.KEY", DOS_READ);
  ASSERT_GE(h, 0);
  const key_quelle q{h, 0, vergl_vindex1, -1, 0, 0};
  const int beeps = plat_beep_count();
  EXPECT_EQ(key_sort(q, 0, -1), 1);
  liste_[5] = 7;
  EXPECT_EQ(key_sort(q, 5, 5), 1);
  EXPECT_EQ(liste_[5], 7);
  EXPECT_EQ(key_sort(q, 1, 0), 1);
  EXPECT_EQ(plat_beep_count(), beeps);  // no message
  plat_file_close(h);
}

TEST_F(KeySort, NamesInTheOrderOfTheComparison) {
  const std::vector<std::string> names = {"Mzz", "albers", "M\x81ller", "Zander", "Muller",
                                          "\x84rger", "Arger", "\x8Erger", "Brand", "8000", "803",
                                          "80000"};
  std::vector<std::vector<uint8_t>> keys;
  for (const auto& n : names) keys.push_back(key(n));
  write_keys("NAMES.KEY", keys);
  ASSERT_EQ(sort_file("NAMES.KEY", int(names.size())), 1);
  std::vector<std::string> got;
  for (uint16_t e : sorted(int(names.size()))) got.push_back(names[e]);
  const std::vector<std::string> want = {"8000", "80000", "803", "Arger", "\x8Erger", "Brand",
                                         "Muller", "M\x81ller", "Mzz", "Zander", "albers",
                                         "\x84rger"};
  EXPECT_EQ(got, want);
}

TEST_F(KeySort, TenThousandRandomKeysComeOutInOrder) {
  // Blanks, digits, letters, and in every column the special letters whose byte
  // order agrees with their letters (two different special letters with
  // disagreeing byte order, such as ä and ö, compare by byte, so they are kept
  // apart: each of the nine special letters gets its own columns).
  const std::string normal = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const std::string special[vergl_vindex1] = {"\x82\x8A", "\x8E\x81", "\x99\x84",
                                              "\x9A\x94", "\xE1",     "\x84\x99"};
  std::mt19937 rng(4711);
  std::vector<std::vector<uint8_t>> keys;
  for (int e = 0; e < 10000; ++e) {
    std::vector<uint8_t> k(vergl_vindex1);
    for (int c = 0; c < vergl_vindex1; ++c) {
      // Few different first bytes, so that the later columns decide often, and ties.
      const std::string alphabet = normal + special[c];
      const size_t n = c == 0 ? 6 : alphabet.size();
      const size_t pick = rng() % (n + special[c].size());
      k[size_t(c)] = static_cast<uint8_t>(pick < n ? alphabet[pick] : special[c][pick - n]);
    }
    keys.push_back(k);
  }
  write_keys("RANDOM.KEY", keys);
  ASSERT_EQ(sort_file("RANDOM.KEY", 10000), 1);
  const std::vector<uint16_t> order = sorted(10000);
  ASSERT_TRUE(is_permutation_of_0_to(order));
  for (size_t i = 1; i < order.size(); ++i) {
    ASSERT_EQ(vergl_strings(keys[order[i - 1]].data(), keys[order[i]].data(), vergl_vindex1, nullptr,
                            nullptr),
              -1)
        << "position " << i;
  }
}

TEST_F(KeySort, AnyBytesEndInAPermutation) {
  // Bytes above z without a base letter make either key the greater; the sort
  // still ends and loses no entry.
  std::mt19937 rng(99);
  std::vector<std::vector<uint8_t>> keys;
  for (int e = 0; e < 3000; ++e) {
    std::vector<uint8_t> k(vergl_vindex1);
    for (auto& b : k) b = static_cast<uint8_t>(rng() % 4 == 0 ? 0x7B + rng() % 0x85 : 'a' + rng() % 3);
    keys.push_back(k);
  }
  write_keys("WILD.KEY", keys);
  ASSERT_EQ(sort_file("WILD.KEY", 3000), 1);
  EXPECT_TRUE(is_permutation_of_0_to(sorted(3000)));
}

TEST_F(KeySort, SortedAndReverseInputAndAllEqual) {
  const int n = 2000;
  for (int variant = 0; variant < 3; ++variant) {
    std::vector<std::vector<uint8_t>> keys;
    for (int e = 0; e < n; ++e) {
      const int v = variant == 0 ? e : variant == 1 ? n - e : 7;
      char text[8];
      std::snprintf(text, sizeof text, "%06d", v);
      keys.push_back(key(text));
    }
    write_keys("ORDER.KEY", keys);
    ASSERT_EQ(sort_file("ORDER.KEY", n), 1) << variant;
    const std::vector<uint16_t> order = sorted(n);
    ASSERT_TRUE(is_permutation_of_0_to(order)) << variant;
    for (int i = 0; variant < 2 && i < n; ++i)
      EXPECT_EQ(order[size_t(i)], variant == 0 ? i : n - 1 - i) << variant;
  }
}

TEST_F(KeySort, SecondaryKeyFromTheSameOrASecondFile) {
  // Entries 1..4 as in a ".ID2" file: 6 name bytes, 4 first-name bytes.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"Schmid", "Karl"}, {"Schmid", "Anna"}, {"Meier", "Zoe"}, {"Schmid", "Bert"}};
  std::vector<std::vector<uint8_t>> both, primary, secondary;
  for (const auto& [n, v] : names) {
    auto k = key(n);
    const auto k2 = key(v, vergl_vindex2);
    primary.push_back(k);
    secondary.push_back(k2);
    k.insert(k.end(), k2.begin(), k2.end());
    both.push_back(k);
  }
  write_keys("NAMES.ID2", both);
  write_keys("NAMES.P", primary);
  write_keys("NAMES.S", secondary);
  const std::vector<uint16_t> want = {3, 2, 4, 1};  // Meier, Schmid Anna, Bert, Karl

  zw_krit_flag = 1;
  int h = plat_file_open("NAMES.ID2", DOS_READ);
  for (int i = 1; i <= 4; ++i) liste_[size_t(i)] = static_cast<uint16_t>(i);
  EXPECT_EQ(key_sort(key_quelle{h, -10, 10, h, -4, 10}, 1, 4), 1);
  plat_file_close(h);
  EXPECT_EQ(std::vector<uint16_t>(liste_.begin() + 1, liste_.begin() + 5), want);

  h = plat_file_open("NAMES.P", DOS_READ);
  const int h2 = plat_file_open("NAMES.S", DOS_READ);
  for (int i = 1; i <= 4; ++i) liste_[size_t(i)] = static_cast<uint16_t>(i);
  EXPECT_EQ(key_sort(key_quelle{h, -6, 6, h2, -4, 4}, 1, 4), 1);
  plat_file_close(h);
  plat_file_close(h2);
  EXPECT_EQ(std::vector<uint16_t>(liste_.begin() + 1, liste_.begin() + 5), want);
}

TEST_F(KeySort, ShortKeyFileIsNoError) {
  std::vector<std::vector<uint8_t>> keys;
  for (const char* n : {"Otto", "Anna", "Emil"}) keys.push_back(key(n));
  write_keys("SHORT.KEY", keys);  // three keys for a list of five entries
  const int beeps = plat_beep_count();
  EXPECT_EQ(sort_file("SHORT.KEY", 5), 1);
  EXPECT_EQ(plat_beep_count(), beeps);
  EXPECT_TRUE(is_permutation_of_0_to(sorted(5)));
}

TEST_F(KeySort, FailingReadEndsTheSortWithTheMessage) {
  std::vector<uint16_t> list = {0, 1, 2, 3};
  for (size_t i = 0; i < list.size(); ++i) liste_[i] = list[i];
  const std::vector<uint8_t> before = snap();
  MessageCatcher catcher;
  EXPECT_EQ(key_sort(key_quelle{-1, 0, vergl_vindex1, -1, 0, 0}, 0, 3), 0);  // no open file
  EXPECT_TRUE(caught_message(before, "Fehler beim Laden der Daten"));
  EXPECT_TRUE(is_permutation_of_0_to(sorted(4)));
}

TEST_F(KeySort, FileNamesSortedByTheirKeysInNSppl2) {
  std::vector<std::vector<uint8_t>> keys;
  for (const char* n : {"ZANDER", "ALBERS", "MEIER.", "B.ADR", "ALBERT"}) keys.push_back(key(n));
  // The chooser's work file of this process.
  const int h = plat_work_create("N_SPPL2");
  ASSERT_GE(h, 0);
  for (const auto& k : keys) ASSERT_EQ(plat_file_write(h, k.data(), k.size()), static_cast<long>(k.size()));
  ASSERT_EQ(plat_file_close(h), 0);
  // The message row had something on it: 40 cells from column 1 are cleared.
  del_scr(mldg_zl, mldg_zl, 0, 79, color0);
  zw_krit_flag = 1;  // switched off by the file-name sort
  EXPECT_EQ(sortiere_dateien(5), 1);
  EXPECT_EQ(zw_krit_flag, 0);
  EXPECT_EQ(sorted(5), (std::vector<uint16_t>{1, 4, 3, 2, 0}));
  EXPECT_TRUE(area_is(0, 464, 7, 479, color0));
  EXPECT_TRUE(area_is(8, 464, 8 * 41 - 1, 479, color15));
  EXPECT_TRUE(area_is(8 * 41, 464, 639, 479, color0));
  // The file is closed again: it can be deleted; it never was in the work directory.
  EXPECT_EQ(plat_file_exists("N_SPPL2"), 0);
  EXPECT_EQ(plat_work_delete("N_SPPL2"), 0);
}

TEST_F(KeySort, FileNameSortWithoutNSppl2) {
  const std::vector<uint8_t> before = snap();
  MessageCatcher catcher;
  EXPECT_EQ(sortiere_dateien(3), 0);
  EXPECT_TRUE(caught_message(before, "Datei nicht gefunden"));
}

}  // namespace
