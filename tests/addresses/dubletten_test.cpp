// The duplicate finder: the Kölner Phonetik against its published examples and
// against an independent implementation (the npm package cologne-phonetic, run with
// Node) on a few thousand German names and words; the folding of names, streets and
// firms; a table of pairs that must and must not count as one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "addresses/dubletten.h"
#include "platform/cp437.h"

namespace {

namespace fs = std::filesystem;

// Literals here are UTF-8, and each is converted because koelner_phonetik is given code page 437
// text. Müller-Lüdenscheidt shows the rules at work: M gives 6, the double l a single 5, r 7, then
// L 5, d 2, n 6, sch a single 8, and the closing dt a single 2, so 65752682. A vowel counts only
// at the start, as in Heinz, 068, where the H is silent. Text without letters has an empty code.
TEST(KoelnerPhonetik, PublishedExamples) {
  const std::pair<const char*, const char*> faelle[] = {
      {"Müller-Lüdenscheidt", "65752682"}, {"Wikipedia", "3412"}, {"Breschnew", "17863"},
      {"Meier", "67"}, {"Maier", "67"}, {"Mayer", "67"}, {"Meyer", "67"},
      {"Schmidt", "862"}, {"Schmitt", "862"}, {"Müller", "657"}, {"Mueller", "657"},
      {"Becker", "147"}, {"Bäcker", "147"}, {"Christoph", "47823"}, {"Czerny", "876"},
      {"Xaver", "4837"}, {"Sachs", "848"}, {"Heinz", "068"}, {"Weiß", "38"}, {"Dschungel", "8645"},
      {"", ""}, {"- 12 -", ""},
  };
  for (const auto& [name, code] : faelle) EXPECT_EQ(koelner_phonetik(cp437_from_utf8(name)), code) << name;
}

// A few thousand words: the capitalised ones of the German word list and common
// surnames, coded here and by the npm package; every code must agree. The package codes
// a C at the very end as 4 where the published rules say 8 (a C before none of A, H, K,
// O, Q, U, X), so words ending in C are left out.
TEST(KoelnerPhonetik, AgreesWithAnIndependentImplementationOnThousandsOfNames) {
  const fs::path dir = fs::path(KORVANT_TEST_TMP) / "phonetik";
  fs::create_directories(dir);
  // This path serves twice: its presence decides whether npm has to run, and the script written
  // below imports the package from it directly.
  const fs::path paket = dir / "node_modules" / "cologne-phonetic" / "build" / "src" / "index.js";
  if (!fs::exists(paket)) {
    // The prefix keeps the installation in this directory; without it npm may pick a parent
    // directory that already has a package.json or node_modules.
    const std::string cmd = "cd '" + dir.string() +
                            "' && npm install --no-audit --no-fund --prefix . cologne-phonetic@1.1.1 >npm.log 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "npm cannot install cologne-phonetic: " << (dir / "npm.log").string();
  }
  // These names come first, so they are compared whatever the word list holds. The last ones are
  // there for letters whose code depends on their neighbours, such as the C in Czech, Tschechow
  // and Ochs or the X in Axmann.
  std::vector<std::string> woerter = {
      "Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker", "Schulz", "Hoffmann",
      "Schäfer", "Koch", "Bauer", "Richter", "Klein", "Wolf", "Schröder", "Neumann", "Schwarz", "Zimmermann",
      "Braun", "Krüger", "Hofmann", "Hartmann", "Lange", "Schmitt", "Werner", "Schmitz", "Krause", "Meier",
      "Lehmann", "Schmid", "Schulze", "Maier", "Köhler", "Herrmann", "König", "Walter", "Mayer", "Huber",
      "Kaiser", "Fuchs", "Peters", "Lang", "Scholz", "Möller", "Weiß", "Jung", "Hahn", "Schubert", "Vogel",
      "Friedrich", "Keller", "Günther", "Frank", "Berger", "Winkler", "Roth", "Beck", "Lorenz", "Baumann",
      "Franke", "Albrecht", "Schuster", "Simon", "Ludwig", "Böhm", "Winter", "Kraus", "Martin", "Schumacher",
      "Krämer", "Vogt", "Stein", "Jäger", "Otto", "Sommer", "Groß", "Seidel", "Heinrich", "Brandt", "Haas",
      "Schreiber", "Graf", "Schulte", "Dietrich", "Ziegler", "Kuhn", "Kühn", "Pohl", "Engel", "Horn", "Busch",
      "Bergmann", "Thomas", "Voigt", "Sauer", "Arnold", "Wolff", "Pfeiffer", "Xylander", "Quast", "Czech",
      "Chmielewski", "Tschechow", "Pscherer", "Dschihad", "Sachse", "Axmann", "Cox", "Ochs", "Hexe"};
  {
    std::ifstream in("/usr/share/dict/ngerman");
    ASSERT_TRUE(in) << "the German word list /usr/share/dict/ngerman is missing (tools/deps.sh installs wngerman)";
    std::string w;
    // Starts with the fixed names, so a dictionary word that is already among them is not added
    // again.
    std::set<std::string> schon(woerter.begin(), woerter.end());
    // n counts every line read, including the rejected ones, because continue still runs the
    // increment. Taking each seventh line spreads the sample through the alphabet instead of
    // filling the 4000 places from its beginning.
    for (int n = 0; std::getline(in, w) && woerter.size() < 4000; ++n) {
      // The test for an empty line must stand before w[0] and w.back(). A word starting with an
      // umlaut is dropped too: its first UTF-8 byte lies outside A to Z, whether char is signed or
      // not.
      if (n % 7 != 0 || w.empty() || w[0] < 'A' || w[0] > 'Z' || w.back() == 'c' || w.back() == 'C') continue;
      bool gut = true;  // letters only, all in code page 437
      for (char c : cp437_from_utf8(w)) gut = gut && c != '?' && c != '\'' && c != '-';
      // A word enters the set only after passing the letter check; second is false when it was
      // there before.
      if (gut && schon.insert(w).second) woerter.push_back(w);
    }
  }
  // Guards against a short or unusual dictionary that would leave little more than the fixed names
  // to compare.
  ASSERT_GE(woerter.size(), 3000u);
  {
    // The block closes both files before node starts. Without it, text still in the stream buffers
    // would be missing from what node reads.
    std::ofstream liste(dir / "woerter.txt");
    for (const std::string& w : woerter) liste << w << "\n";
    // The ending .mjs makes node treat the script as a module, which its import lines need. It
    // prints one code per word in the order of the list, so line i belongs to woerter[i]; the
    // filter removes the empty piece after the last line break.
    std::ofstream js(dir / "codes.mjs");
    js << "import { colognePhonetic } from '" << paket.string() << "';\n"
       << "import { readFileSync } from 'fs';\n"
       << "for (const w of readFileSync(process.argv[2], 'utf8').split('\\n').filter(Boolean))\n"
       << "  console.log(colognePhonetic(w));\n";
  }
  const std::string cmd = "cd '" + dir.string() + "' && node codes.mjs woerter.txt >codes.txt 2>node.log";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "node failed: " << (dir / "node.log").string();
  std::ifstream codes(dir / "codes.txt");
  std::string code;
  size_t i = 0, anders = 0;
  for (; std::getline(codes, code) && i < woerter.size(); ++i) {
    if (koelner_phonetik(cp437_from_utf8(woerter[i])) != code) {
      ++anders;
      ADD_FAILURE() << woerter[i] << ": " << koelner_phonetik(cp437_from_utf8(woerter[i])) << ", the package " << code;
      // Gives up at the 21st mismatch, so a broken rule does not flood the log with thousands of
      // lines.
      if (anders > 20) break;
    }
  }
  // Catches output that ends early, which the loop alone would accept. After the break above, i is
  // short as well, so this then fails in addition.
  EXPECT_EQ(i, woerter.size());
}

TEST(Dubletten, FoldingOfSpellingsStreetsAndFirms) {
  EXPECT_EQ(dubl_falten(cp437_from_utf8("Müller-Lüdenscheidt")), dubl_falten(cp437_from_utf8("mueller lüdenscheidt")));
  EXPECT_EQ(dubl_falten(cp437_from_utf8("Weiß")), "weiss");
  EXPECT_EQ(dubl_falten(cp437_from_utf8("René Straße 5")), "renestrasse5");
  // Straße, Strasse and Str. all fold to str, and only a number at the end is the house number: in
  // "Straße des 17. Juni 5" the 17 stays in the name and 5 is split off. Leading zeros go, so 045
  // equals 45, and a letter joins its number, so "12 A" becomes 12a.
  const struct {
    const char* text;
    const char* name;
    const char* nummer;
  } s[] = {
      {"Goethestraße 45", "goethestr", "45"},   {"Goethestr. 45", "goethestr", "45"},
      {"Goethestrasse 045", "goethestr", "45"}, {"Goethe-Str. 45", "goethestr", "45"},
      {"Ringstraße 12a", "ringstr", "12a"},     {"Ringstraße 12 A", "ringstr", "12a"},
      {"Berliner Straße 3", "berlinerstr", "3"}, {"Straße des 17. Juni 5", "strdes17juni", "5"},
      {"Am Markt", "ammarkt", ""},             {"", "", ""},
  };
  for (const auto& f : s) {
    const dubl_strasse d = dubl_strasse_falten(cp437_from_utf8(f.text));
    EXPECT_EQ(d.name, f.name) << f.text;
    EXPECT_EQ(d.nummer, f.nummer) << f.text;
  }
  for (const char* firma : {"Huber GmbH", "HUBER", "Huber & Co. KG", "Huber GmbH & Co. KG", "Huber e.V."})
    EXPECT_EQ(dubl_firma_falten(cp437_from_utf8(firma)), "huber") << firma;
  // Only legal forms are removed; a trade such as Bäckerei remains part of the firm's name.
  EXPECT_EQ(dubl_firma_falten(cp437_from_utf8("Bäckerei Hofmann")), "baeckereihofmann");
}

// Leaves nr alone. The pair test does not need it; the grouping test numbers its entries itself.
dubl_eintrag eintrag(const char* firma, const char* name, const char* vorname, const char* strasse, const char* plz,
                     const char* ort) {
  dubl_eintrag e;
  e.firma = cp437_from_utf8(firma);
  e.name = cp437_from_utf8(name);
  e.vorname = cp437_from_utf8(vorname);
  e.strasse = cp437_from_utf8(strasse);
  e.plz = cp437_from_utf8(plz);
  e.ort = cp437_from_utf8(ort);
  return e;
}

TEST(Dubletten, PairsThatAreAndAreNotOne) {
  // The firm comes last here, unlike in eintrag, so that postcode, town and firm can be left out
  // and a row shows just what matters to it.
  const auto m = [](const char* n, const char* v, const char* s, const char* plz = "80331", const char* o = "München",
                    const char* f = "") { return eintrag(f, n, v, s, plz, o); };
  // The row "only the town" in fact shares street, house number and postcode as well; just the
  // names differ. It shows that a common address alone does not make two people one.
  const struct {
    const char* was;
    dubl_eintrag a, b;
    bool eins;
  } faelle[] = {
      {"umlaut spelled out, street abbreviated", m("Müller", "Jürgen", "Goethestraße 45"), m("Mueller", "Juergen", "Goethestr. 45"), true},
      {"capitals", m("Fischer", "Ursula", "Talstraße 2"), m("FISCHER", "URSULA", "Talstrasse 2"), true},
      {"same sound of the name", m("Hofmann", "Karl", "Lindenstr. 12"), m("Hoffmann", "Karl", "Lindenstraße 12"), true},
      {"Meier and Maier", m("Meier", "Josef", "Domplatz 1"), m("Maier", "Josef", "Domplatz 1"), true},
      {"first name as initial", m("Lehmann", "Peter", "Hauptstr. 3"), m("Lehmann", "P.", "Hauptstraße 3"), true},
      {"first and last name swapped", m("Krüger", "Wolfgang", "Am Markt 1"), m("Wolfgang", "Krüger", "Am Markt 1"), true},
      {"hyphen in the street", m("Zimmermann", "Helga", "Ahornallee 33"), m("Zimmermann", "Helga", "Ahorn-Allee 33"), true},
      {"house number with its letter", m("Vogt", "Eva", "Ring 4a"), m("Vogt", "Eva", "Ring 4 A"), true},
      {"firm with and without legal form", eintrag("Huber GmbH", "", "", "Ringstr. 40", "80331", "München"),
       eintrag("HUBER & Co. KG", "", "", "Ringstraße 40", "80331", "München"), true},
      {"another house number", m("Hartmann", "Uwe", "Lessingstraße 18"), m("Hartmann", "Uwe", "Lessingstraße 20"), false},
      {"another letter of the house number", m("Vogt", "Eva", "Ring 4a"), m("Vogt", "Eva", "Ring 4b"), false},
      {"another street", m("Huber", "Franz", "Ringstraße 40"), m("Huber", "Franz", "Bahnhofstraße 40"), false},
      {"another postcode", m("Huber", "Franz", "Ringstraße 40", "80331"), m("Huber", "Franz", "Ringstraße 40", "90402"), false},
      {"two first names", m("Schmidt", "Eva", "Rosenweg 21", "90402", "Nürnberg"),
       m("Schmidt", "Evelyn", "Rosenweg 21", "90402", "Nürnberg"), false},
      {"the two Schmidts of the demo file", m("Schmidt", "Eva", "Rosenweg 21", "90402", "Nürnberg"),
       m("Schmidt", "Evelyn", "Kirchplatz 4", "90403", "Nürnberg"), false},
      {"another initial", m("Lehmann", "Peter", "Hauptstr. 3"), m("Lehmann", "K.", "Hauptstr. 3"), false},
      {"only the town", m("Becker", "Monika", "Schulstr. 9"), m("Wagner", "Heinz", "Schulstr. 9"), false},
      {"different firms at one address", eintrag("Huber GmbH", "", "", "Ringstr. 40", "80331", "München"),
       eintrag("Maier KG", "", "", "Ringstr. 40", "80331", "München"), false},
  };
  for (const auto& f : faelle) {
    std::string grund;
    const int s = dubl_vergleich(f.a, f.b, &grund);
    // A score equal to the threshold already counts as a duplicate.
    EXPECT_EQ(s >= dubl_schwelle_vorgabe, f.eins) << f.was << ": " << s << " " << grund;
    std::string grund2;
    // The score must not depend on the order of the two entries, or the result of a search would
    // change with their order in the file.
    EXPECT_EQ(dubl_vergleich(f.b, f.a, &grund2), s) << f.was << ": both ways alike";
  }
}

TEST(Dubletten, GroupsTheSurestFirstAndNeverJoinsOnlyATown) {
  std::vector<dubl_eintrag> e = {
      eintrag("", "Müller", "Jürgen", "Goethestraße 45", "60313", "Frankfurt"),
      eintrag("", "Schmidt", "Eva", "Rosenweg 21", "90402", "Nürnberg"),
      eintrag("", "Mueller", "J.", "Goethestr. 45", "60313", "Frankfurt"),
      eintrag("", "Schmidt", "Evelyn", "Kirchplatz 4", "90403", "Nürnberg"),
      eintrag("", "Müller", "Jürgen", "Goethestrasse 45", "60313", "Frankfurt"),
      eintrag("", "Schmidt", "Eva", "Rosenweg 21", "90402", "Nürnberg"),
  };
  // Groups report these numbers, which start at 1, not positions in the vector.
  for (size_t i = 0; i < e.size(); ++i) e[i].nr = static_cast<int>(i + 1);
  const std::vector<dubl_gruppe> g = dubl_suchen(e, dubl_schwelle_vorgabe);
  // Must stop the test on a wrong count, since g[0] and g[1] are read next.
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].nummern, (std::vector<int>{1, 3, 5}));
  // The group has 100 although entry 3, with only the initial J., falls out at a threshold of 100
  // below. So the figure is not that of the weakest link in the group.
  EXPECT_EQ(g[0].sicherheit, 100);
  EXPECT_EQ(g[1].nummern, (std::vector<int>{2, 6}));
  // A higher threshold keeps only the surest pairs.
  const std::vector<dubl_gruppe> streng = dubl_suchen(e, 100);
  ASSERT_EQ(streng.size(), 2u);
  // Entries 1 and 5 differ only in Straße and Strasse, which fold alike, so they still reach 100.
  EXPECT_EQ(streng[0].nummern, (std::vector<int>{1, 5}));
}

}  // namespace
