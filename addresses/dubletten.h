// Duplicates in an address file: entries that are probably the same person or
// company, found by comparing folded spellings (ä/ae, ß/ss, "Str."/"Straße", house
// numbers as numbers), names by the Kölner Phonetik and firms by their words without
// the legal form. Entries are compared within blocks (the same sound of the name, the
// same firm) and never every pair, so a file of 10,000 entries is checked at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The Kölner Phonetik of a code page 437 text: each letter coded by its neighbours,
// repeated codes collapsed, the zeros after the first place dropped ("Müller-
// Lüdenscheidt" -> "65752682"); characters that are no letters end nothing and count
// for nothing. Empty for a text without letters.
std::string koelner_phonetik(std::string_view text);

// A code page 437 text folded for comparing: lower case, ä ö ü as ae oe ue, ß as ss,
// accents dropped, everything but letters and digits left out ("Müller-Lüdenscheidt"
// and "mueller lüdenscheidt" fold alike).
std::string dubl_falten(std::string_view text);

// A street folded: the name with "Straße", "Strasse", "Str." and "str" as one word
// "str", and the house number as a number with its letter ("Goethestr. 045 a" ->
// {"goethestr", "45a"}).
struct dubl_strasse {
  std::string name;
  std::string nummer;
};
dubl_strasse dubl_strasse_falten(std::string_view text);

// A firm folded to its words without the legal form (GmbH, KG, AG, e.V., & Co. ...):
// "Huber & Co. KG" and "HUBER KG" are both "huber".
std::string dubl_firma_falten(std::string_view text);

// The fields of one entry that the comparison looks at (code page 437, trailing blanks
// dropped) and its entry number.
struct dubl_eintrag {
  int nr = 0;
  std::string firma, name, vorname, strasse, plz, ort;
};
// The entry of record bytes (adr_lgth of them).
dubl_eintrag dubl_eintrag_aus(const uint8_t* satz, int nr);

// A group of entries that are probably one: how sure (0..100), why, the entries in
// order of their numbers.
struct dubl_gruppe {
  int sicherheit = 0;
  std::string grund;  // "gleiche Aussprache des Namens, gleiche Straße und PLZ" (UTF-8)
  std::vector<int> nummern;
};

// The standard for a pair to count as the same: sure at least this much.
inline constexpr int dubl_schwelle_vorgabe = 70;

// How sure it is that a and b are the same (0: not at all) and the reason in words.
int dubl_vergleich(const dubl_eintrag& a, const dubl_eintrag& b, std::string* grund);

// The groups of the entries, the surest first (then by their first entry number).
// A group's certainty and reason are those of its surest pair.
std::vector<dubl_gruppe> dubl_suchen(const std::vector<dubl_eintrag>& eintraege, int schwelle);
