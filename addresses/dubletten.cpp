// Duplicates in an address file: folding, the Kölner Phonetik, the comparison of two
// entries and the grouping within blocks.
#include "addresses/dubletten.h"

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <utility>

#include "addresses/adr_file.h"

namespace {

// The plain letters of a code page 437 character, lower case: "ae" for ä, "ss" for ß,
// "e" for é, the letter or digit itself; "" for anything else. With umlaut_vokal the
// umlauts stay one vowel ("a" for ä), as the phonetic code reads them.
std::string_view buchstaben(uint8_t c, bool umlaut_vokal) {
  static constexpr std::array<const char*, 128> oben = {
      // 0x80..0x8F: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
      "c", "ue", "e", "a", "ae", "a", "a", "c", "e", "e", "e", "i", "i", "i", "ae", "a",
      // 0x90..0x9F: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
      "e", "ae", "ae", "o", "oe", "o", "u", "u", "y", "oe", "ue", "", "", "", "", "f",
      // 0xA0..0xAF: á í ó ú ñ Ñ ...
      "a", "i", "o", "u", "n", "n", "", "", "", "", "", "", "", "", "", "",
      // 0xB0..0xDF: box drawing
      "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
      "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
      "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
      // 0xE0..0xEF: α ß ...
      "", "ss", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
      // 0xF0..0xFF
      "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
  };
  static_assert(oben.size() == 128);
  static constexpr std::array<char, 128> klein = [] {
    std::array<char, 128> t{};
    for (int i = 0; i < 128; ++i) {
      if (i >= 'a' && i <= 'z') t[static_cast<size_t>(i)] = static_cast<char>(i);
      if (i >= 'A' && i <= 'Z') t[static_cast<size_t>(i)] = static_cast<char>(i - 'A' + 'a');
      if (i >= '0' && i <= '9') t[static_cast<size_t>(i)] = static_cast<char>(i);
    }
    return t;
  }();
  static constexpr std::string_view ziffern = "abcdefghijklmnopqrstuvwxyz0123456789";
  if (c < 0x80) {
    const char k = klein[c];
    if (k == 0) return {};
    const size_t at = k >= 'a' ? static_cast<size_t>(k - 'a') : static_cast<size_t>(26 + (k - '0'));
    return ziffern.substr(at, 1);
  }
  std::string_view s = oben[static_cast<size_t>(c - 0x80)];
  if (umlaut_vokal && s.size() == 2 && s[1] == 'e') s = s.substr(0, 1);  // ä as a, not ae
  if (umlaut_vokal && s == "ss") s = "s";
  return s;
}

// The phonetic digit of letter x (upper case) between vor and nach (0 for none);
// empty for H, which has none.
std::string_view code(char vor, char x, char nach, bool erster) {
  const auto in = [](char c, std::string_view menge) { return c != 0 && menge.find(c) != std::string_view::npos; };
  switch (x) {
    case 'A': case 'E': case 'I': case 'J': case 'O': case 'U': case 'Y': return "0";
    case 'H': return "";
    case 'B': return "1";
    case 'P': return nach == 'H' ? "3" : "1";
    case 'D': case 'T': return in(nach, "CSZ") ? "8" : "2";
    case 'F': case 'V': case 'W': return "3";
    case 'G': case 'K': case 'Q': return "4";
    case 'C':
      if (erster) return in(nach, "AHKLOQRUX") ? "4" : "8";
      return in(nach, "AHKOQUX") && !in(vor, "SZ") ? "4" : "8";
    case 'X': return in(vor, "CKQ") ? "8" : "48";
    case 'L': return "5";
    case 'M': case 'N': return "6";
    case 'R': return "7";
    case 'S': case 'Z': return "8";
    default: return "";
  }
}

std::string ohne_blanks_am_ende(const uint8_t* f, int breite) {
  int n = breite;
  while (n > 0 && (f[n - 1] == ' ' || f[n - 1] == 0)) --n;
  return std::string(reinterpret_cast<const char*>(f), static_cast<size_t>(n));
}

// The words of a firm that say only its legal form, folded.
constexpr std::array<std::string_view, 22> rechtsformen = {
    "gmbh", "mbh", "kg", "ag", "ev", "co", "ohg", "gbr", "ug", "kgaa", "se", "eg", "und",
    "haftungsbeschraenkt", "inh", "inhaber", "ltd", "inc", "gmbhcokg", "gmbhco", "cokg", "ek",
};

// An entry made ready for comparing: every fold and code computed once.
struct bereit {
  std::string name, vorname;          // folded
  std::string name_ph, vorname_ph;    // phonetic codes
  dubl_strasse strasse;
  std::string plz, ort;               // folded
  std::string firma, firma_ph;        // folded without the legal form, its code
};

bereit vorbereiten(const dubl_eintrag& e) {
  bereit b;
  b.name = dubl_falten(e.name);
  b.vorname = dubl_falten(e.vorname);
  b.name_ph = koelner_phonetik(e.name);
  b.vorname_ph = koelner_phonetik(e.vorname);
  b.strasse = dubl_strasse_falten(e.strasse);
  b.plz = dubl_falten(e.plz);
  b.ort = dubl_falten(e.ort);
  b.firma = dubl_firma_falten(e.firma);
  b.firma_ph = koelner_phonetik(b.firma);
  return b;
}

void dazu(std::string* grund, std::string_view was) {
  if (!grund->empty()) *grund += ", ";
  *grund += was;
}

// How sure it is that the two entries are one, with the reason.
int vergleichen(const bereit& a, const bereit& b, std::string* grund) {
  grund->clear();
  // The same place: the same postcode, or the same town where a postcode is missing.
  const bool gleiche_plz = !a.plz.empty() && a.plz == b.plz;
  if (!gleiche_plz && !((a.plz.empty() || b.plz.empty()) && !a.ort.empty() && a.ort == b.ort)) return 0;
  // The same street and house number; another street or number is another address.
  const bool strassen = !a.strasse.name.empty() && !b.strasse.name.empty();
  if (strassen && (a.strasse.name != b.strasse.name || a.strasse.nummer != b.strasse.nummer)) return 0;
  const int ort_wert = strassen ? 30 : 5;
  const char* ort_text = strassen ? (gleiche_plz ? "gleiche Stra\xC3\x9F" "e und PLZ" : "gleiche Stra\xC3\x9F" "e und Ort")
                                  : (gleiche_plz ? "gleiche PLZ" : "gleicher Ort");

  const bool namen = !a.name.empty() && !b.name.empty();
  if (namen) {
    int wert = 0;
    if (a.name == b.name) {
      wert = 40;
      dazu(grund, "gleicher Name");
    } else if (!a.name_ph.empty() && a.name_ph == b.name_ph) {
      wert = 32;
      dazu(grund, "gleiche Aussprache des Namens");
    } else if (!a.vorname_ph.empty() && !b.vorname_ph.empty() && a.name_ph == b.vorname_ph &&
               a.vorname_ph == b.name_ph) {
      wert = 55;
      dazu(grund, "Vor- und Nachname vertauscht");
    } else {
      return 0;
    }
    if (wert != 55) {
      const bool initiale_a = a.vorname.size() == 1, initiale_b = b.vorname.size() == 1;
      if (a.vorname.empty() && b.vorname.empty()) {
        wert += 15;
      } else if (a.vorname == b.vorname) {
        wert += 30;
        dazu(grund, "gleicher Vorname");
      } else if (a.vorname.empty() || b.vorname.empty()) {
        wert += 8;
        dazu(grund, "ein Vorname fehlt");
      } else if ((initiale_a || initiale_b) && a.vorname[0] == b.vorname[0]) {
        wert += 15;
        dazu(grund, "Vorname als Initiale");
      } else if (!initiale_a && !initiale_b && a.vorname_ph == b.vorname_ph) {
        wert += 25;
        dazu(grund, "gleiche Aussprache des Vornamens");
      } else {
        return 0;  // two first names: two people
      }
    }
    dazu(grund, ort_text);
    return std::min(100, wert + ort_wert);
  }
  // Firms: the same words without the legal form, or the same sound of them.
  if (a.firma.empty() || b.firma.empty()) return 0;
  int wert = 0;
  if (a.firma == b.firma) {
    wert = 45;
    dazu(grund, "gleiche Firma");
  } else if (!a.firma_ph.empty() && a.firma_ph == b.firma_ph) {
    wert = 35;
    dazu(grund, "gleiche Aussprache der Firma");
  } else {
    return 0;
  }
  // A contact person on one entry only: perhaps the firm and a person of it.
  if (a.name.empty() != b.name.empty()) wert -= 5;
  dazu(grund, ort_text);
  return std::min(100, wert + ort_wert);
}

// Union-find over the entries' places.
struct vereinigung {
  std::vector<size_t> oben;
  explicit vereinigung(size_t n) : oben(n) { std::iota(oben.begin(), oben.end(), size_t{0}); }
  size_t wurzel(size_t i) {
    while (oben[i] != i) i = oben[i] = oben[oben[i]];
    return i;
  }
  void vereinen(size_t a, size_t b) {
    a = wurzel(a);
    b = wurzel(b);
    if (a != b) oben[std::max(a, b)] = std::min(a, b);
  }
};

}  // namespace

std::string koelner_phonetik(std::string_view text) {
  std::string z;  // the letters, upper case, umlauts as their vowel
  z.reserve(text.size());
  for (char c : text) {
    for (char b : buchstaben(static_cast<uint8_t>(c), true))
      if (b >= 'a' && b <= 'z') z += static_cast<char>(b - 'a' + 'A');
  }
  std::string roh;
  for (size_t i = 0; i < z.size(); ++i) {
    const char vor = i > 0 ? z[i - 1] : 0;
    const char nach = i + 1 < z.size() ? z[i + 1] : 0;
    roh += code(vor, z[i], nach, i == 0);
  }
  std::string aus;
  for (size_t i = 0; i < roh.size(); ++i) {
    if (i > 0 && roh[i] == roh[i - 1]) continue;  // repeated codes once
    if (roh[i] == '0' && !aus.empty()) continue;  // zeros only in the first place
    aus += roh[i];
  }
  return aus;
}

std::string dubl_falten(std::string_view text) {
  std::string aus;
  aus.reserve(text.size());
  for (char c : text) aus += buchstaben(static_cast<uint8_t>(c), false);
  return aus;
}

dubl_strasse dubl_strasse_falten(std::string_view text) {
  // The house number: the last run of digits, with a letter right after it (also
  // after one blank) when nothing but separators follows.
  size_t ende = text.size();
  while (ende > 0 && (text[ende - 1] < '0' || text[ende - 1] > '9')) --ende;
  dubl_strasse s;
  std::string_view name = text;
  if (ende > 0) {
    size_t anfang = ende;
    while (anfang > 0 && text[anfang - 1] >= '0' && text[anfang - 1] <= '9') --anfang;
    std::string_view rest = text.substr(ende);
    std::string zusatz = dubl_falten(rest);
    if (zusatz.size() <= 1 && (zusatz.empty() || (zusatz[0] >= 'a' && zusatz[0] <= 'z'))) {
      std::string_view ziffern = text.substr(anfang, ende - anfang);
      while (ziffern.size() > 1 && ziffern[0] == '0') ziffern.remove_prefix(1);
      s.nummer = std::string(ziffern) + zusatz;
      name = text.substr(0, anfang);
    }
  }
  std::string n = dubl_falten(name);
  // "Straße", "Strasse", "Str." are one word.
  for (size_t at = n.find("strasse"); at != std::string::npos; at = n.find("strasse", at + 3)) n.replace(at, 7, "str");
  s.name = n;
  return s;
}

std::string dubl_firma_falten(std::string_view text) {
  std::string aus, wort;
  const auto wort_fertig = [&] {
    if (!wort.empty() && std::find(rechtsformen.begin(), rechtsformen.end(), wort) == rechtsformen.end()) aus += wort;
    wort.clear();
  };
  for (char c : text) {
    const auto u = static_cast<uint8_t>(c);
    if (u == ' ' || u == '&' || u == ',' || u == '/' || u == '-' || u == '+') {
      wort_fertig();
    } else {
      wort += buchstaben(u, false);  // "e.V." is one word "ev", "Co." is "co"
    }
  }
  wort_fertig();
  return aus;
}

dubl_eintrag dubl_eintrag_aus(const uint8_t* satz, int nr) {
  const auto feld = [satz](int f) { return ohne_blanks_am_ende(satz + adr_felder[f].offset, adr_felder[f].anzsp); };
  dubl_eintrag e;
  e.nr = nr;
  e.firma = feld(feld_firma);
  e.name = feld(feld_name);
  e.vorname = feld(feld_vorname);
  e.strasse = feld(feld_strasse1);
  e.plz = feld(feld_plz1);
  e.ort = feld(feld_wohnort1);
  return e;
}

int dubl_vergleich(const dubl_eintrag& a, const dubl_eintrag& b, std::string* grund) {
  return vergleichen(vorbereiten(a), vorbereiten(b), grund);
}

std::vector<dubl_gruppe> dubl_suchen(const std::vector<dubl_eintrag>& eintraege, int schwelle) {
  std::vector<bereit> b;
  b.reserve(eintraege.size());
  for (const dubl_eintrag& e : eintraege) b.push_back(vorbereiten(e));
  // The blocks: the sound of the name (also of the first name, so that a swapped pair
  // meets), and the firm; only entries of one block are compared.
  std::map<std::string, std::vector<size_t>> bloecke;
  for (size_t i = 0; i < b.size(); ++i) {
    if (!b[i].name_ph.empty()) bloecke["N" + b[i].name_ph].push_back(i);
    if (!b[i].vorname_ph.empty()) bloecke["N" + b[i].vorname_ph].push_back(i);
    if (!b[i].firma_ph.empty()) bloecke["F" + b[i].firma_ph].push_back(i);
  }
  vereinigung v(b.size());
  std::vector<std::pair<int, std::string>> best(b.size(), {0, std::string()});  // surest pair, at its first entry
  std::string grund;
  for (const auto& [schluessel, glieder] : bloecke) {
    for (size_t x = 0; x < glieder.size(); ++x) {
      for (size_t y = x + 1; y < glieder.size(); ++y) {
        const size_t i = glieder[x], j = glieder[y];
        if (i == j) continue;
        const int s = vergleichen(b[i], b[j], &grund);
        if (s < schwelle || s == 0) continue;
        v.vereinen(i, j);
        const size_t erster = std::min(i, j);
        if (s > best[erster].first) best[erster] = {s, grund};
      }
    }
  }
  std::map<size_t, dubl_gruppe> gruppen;
  for (size_t i = 0; i < b.size(); ++i) {
    const size_t w = v.wurzel(i);
    dubl_gruppe& g = gruppen[w];
    g.nummern.push_back(eintraege[i].nr);
    if (best[i].first > g.sicherheit) {
      g.sicherheit = best[i].first;
      g.grund = best[i].second;
    }
  }
  std::vector<dubl_gruppe> aus;
  for (auto& [w, g] : gruppen) {
    if (g.nummern.size() < 2) continue;
    std::sort(g.nummern.begin(), g.nummern.end());
    aus.push_back(std::move(g));
  }
  std::stable_sort(aus.begin(), aus.end(), [](const dubl_gruppe& x, const dubl_gruppe& y) {
    if (x.sicherheit != y.sicherheit) return x.sicherheit > y.sicherheit;
    return x.nummern.front() < y.nummern.front();
  });
  return aus;
}
