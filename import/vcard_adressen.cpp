// vCards in and out: the lines of a file split into cards, a card's lines unfolded
// into properties (RFC 6350 and 2426 content lines, the quoted-printable and
// CHARSET parameters of 2.1), the properties mapped to the address fields; and
// address records written as vCard 4.0.
#include "import/vcard_adressen.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr const char* txt_zeile = "Zeile ";
constexpr const char* txt_nicht = " \xE2\x80\x93 nicht \xC3\xBC" "bernommen";

std::string zahl(long v) { return std::to_string(v); }

char gross(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char klein(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string gross_text(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = gross(c);
  return r;
}

bool gleich_ohne_fall(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (gross(a[i]) != gross(b[i])) return false;
  return true;
}

std::string_view ohne_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The suite's own fields, which no vCard property stands for: written and read back
// under these names.
struct eigenes_feld {
  const char* name;
  int feld;
};
constexpr eigenes_feld eigene_felder[] = {
    // property                 field
    {"X-KORVANT-BRIEFANREDE", feld_brf_anrede},
    {"X-KORVANT-KUNDENNR", feld_kundnr},
    {"X-KORVANT-STICHWORT", feld_stichw},
    {"X-KORVANT-KONTONR", feld_konto},
    {"X-KORVANT-BLZ", feld_blz},
    {"X-KORVANT-BANK", feld_bank},
};
static_assert(sizeof eigene_felder / sizeof eigene_felder[0] == 6);

// Properties that carry nothing for an address entry and are not reported.
constexpr const char* verwaltung[] = {"VERSION", "PRODID", "REV", "UID", "KIND", "SOURCE", "NAME", "PROFILE"};

// One property of a card, as the file holds it.
struct eigenschaft {
  long nr = 0;                      // line of the file where it starts
  std::string name;                 // upper case, without a group ("TEL")
  std::vector<std::string> typen;   // TYPE values, lower case ("work", "fax", "pref")
  bool qp = false;                  // ENCODING=QUOTED-PRINTABLE
  bool binaer = false;              // ENCODING=BASE64 / B
  std::string zeichensatz;          // CHARSET as written
  std::string wert;                 // the raw value
  bool hat(const char* t) const { return std::find(typen.begin(), typen.end(), t) != typen.end(); }
};

// The first ":" outside double quotes; npos when none.
size_t doppelpunkt(std::string_view z) {
  bool quote = false;
  for (size_t i = 0; i < z.size(); ++i) {
    if (z[i] == '"') quote = !quote;
    else if (z[i] == ':' && !quote) return i;
  }
  return std::string_view::npos;
}

// A logical line into its property; false when it has no ":".
bool zerlegen(std::string_view z, long nr, eigenschaft* e) {
  const size_t dp = doppelpunkt(z);
  if (dp == std::string_view::npos) return false;
  e->nr = nr;
  e->wert.assign(z.substr(dp + 1));
  std::string_view kopf = z.substr(0, dp);
  const size_t semi = kopf.find(';');
  std::string_view name = kopf.substr(0, semi);
  const size_t punkt = name.rfind('.');
  if (punkt != std::string_view::npos) name.remove_prefix(punkt + 1);  // "item1.TEL"
  e->name = gross_text(ohne_blanks(name));
  if (semi == std::string_view::npos) return true;
  std::string_view rest = kopf.substr(semi + 1);
  std::vector<std::string> listen;  // the TYPE values as written: lists like "work,voice"
  while (!rest.empty()) {
    // One parameter up to the next ";" outside quotes.
    size_t ende = 0;
    bool quote = false;
    while (ende < rest.size() && (quote || rest[ende] != ';')) {
      if (rest[ende] == '"') quote = !quote;
      ++ende;
    }
    const std::string_view p = rest.substr(0, ende);
    rest = ende < rest.size() ? rest.substr(ende + 1) : std::string_view();
    const size_t gl = p.find('=');
    const std::string schluessel = gross_text(ohne_blanks(p.substr(0, gl)));
    std::string wert(gl == std::string_view::npos ? std::string_view() : p.substr(gl + 1));
    wert.erase(std::remove(wert.begin(), wert.end(), '"'), wert.end());
    if (gl == std::string_view::npos) {
      // 2.1 writes bare parameter values: WORK, FAX, QUOTED-PRINTABLE, ...
      if (schluessel == "QUOTED-PRINTABLE") e->qp = true;
      else if (schluessel == "BASE64") e->binaer = true;
      else if (!schluessel.empty()) listen.push_back(schluessel);
    } else if (schluessel == "TYPE") {
      listen.push_back(wert);
    } else if (schluessel == "ENCODING") {
      const std::string k = gross_text(wert);
      e->qp = e->qp || k == "QUOTED-PRINTABLE";
      e->binaer = e->binaer || k == "BASE64" || k == "B";
    } else if (schluessel == "CHARSET") {
      e->zeichensatz = wert;
    } else if (schluessel == "PREF") {
      listen.push_back("pref");
    }
  }
  // The TYPE values one by one, lower case.
  std::vector<std::string> typen;
  for (const std::string& t : listen) {
    size_t von = 0;
    for (;;) {
      const size_t komma = t.find(',', von);
      std::string eins = t.substr(von, komma == std::string::npos ? std::string::npos : komma - von);
      for (char& c : eins) c = klein(c);
      if (!eins.empty()) typen.push_back(eins);
      if (komma == std::string::npos) break;
      von = komma + 1;
    }
  }
  e->typen = std::move(typen);
  return true;
}

// Whether the head of a logical line (before its ":") names quoted-printable.
bool kopf_qp(std::string_view z) {
  const size_t dp = doppelpunkt(z);
  const std::string k = gross_text(z.substr(0, dp));
  return k.find("QUOTED-PRINTABLE") != std::string::npos;
}

// The properties of one card (the text between its BEGIN and END lines). Folded lines
// are joined (2.1 keeps the blank that starts the next line), quoted-printable soft
// line breaks too. Lines without ":" go to *schlecht with their numbers; a logical
// line longer than vcard_max_zeile makes the result 0 (*lang its line).
int karte_lesen(std::string_view karte, long erste, bool v21, std::vector<eigenschaft>* aus,
                std::vector<long>* schlecht, long* lang) {
  std::string zeile;
  long zeile_nr = 0;
  bool offen = false;
  const auto abschliessen = [&]() {
    if (!offen) return;
    offen = false;
    if (ohne_blanks(zeile).empty()) return;
    eigenschaft e;
    if (zerlegen(zeile, zeile_nr, &e)) aus->push_back(std::move(e));
    else schlecht->push_back(zeile_nr);
  };
  long nr = erste;
  size_t i = 0;
  while (i < karte.size()) {
    size_t ende = karte.find_first_of("\r\n", i);
    if (ende == std::string_view::npos) ende = karte.size();
    const std::string_view l = karte.substr(i, ende - i);
    i = ende;
    if (i < karte.size() && karte[i] == '\r') ++i;
    if (i < karte.size() && karte[i] == '\n') ++i;
    const bool weiter_gefaltet = offen && !l.empty() && (l.front() == ' ' || l.front() == '\t');
    const bool weiter_qp = offen && !zeile.empty() && zeile.back() == '=' && kopf_qp(zeile);
    if (weiter_gefaltet || weiter_qp) {
      // A soft line break of quoted-printable: its "=" goes, the next line is value as
      // it stands; a folded line loses its first blank (2.1 keeps it).
      const std::string_view dazu = weiter_qp || v21 ? l : l.substr(1);
      if (weiter_qp) zeile.pop_back();
      if (zeile.size() + dazu.size() > vcard_max_zeile) {
        *lang = zeile_nr;
        return 0;
      }
      zeile.append(dazu);
    } else {
      abschliessen();
      if (l.size() > vcard_max_zeile) {
        *lang = nr;
        return 0;
      }
      zeile.assign(l);
      zeile_nr = nr;
      offen = true;
    }
    ++nr;
  }
  abschliessen();
  return 1;
}

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Quoted-printable: =XX as the byte XX; an "=" before anything else stays.
std::string qp_lesen(std::string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '=' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      r += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      r += s[i];
    }
  }
  return r;
}

// The pieces of s between unescaped separators trenn.
std::vector<std::string_view> teilen(std::string_view s, char trenn) {
  std::vector<std::string_view> teile;
  size_t von = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
      continue;
    }
    if (s[i] == trenn) {
      teile.push_back(s.substr(von, i - von));
      von = i + 1;
    }
  }
  teile.push_back(s.substr(von));
  return teile;
}

// Escapes resolved: \n and \N a line break, \x the character x.
std::string entschaerfen(std::string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      ++i;
      r += s[i] == 'n' || s[i] == 'N' ? '\n' : s[i];
    } else {
      r += s[i];
    }
  }
  return r;
}

// The components of a property's value: split at ";" when struktur, each component's
// list values (split at ",") joined by verbinden when given; quoted-printable decoded,
// escapes resolved. Bytes in the property's code page.
std::vector<std::string> werte(const eigenschaft& e, bool struktur, const char* verbinden) {
  std::vector<std::string> r;
  for (std::string_view teil : struktur ? teilen(e.wert, ';') : std::vector<std::string_view>{e.wert}) {
    std::string t;
    const std::vector<std::string_view> liste = verbinden != nullptr ? teilen(teil, ',') : std::vector<std::string_view>{teil};
    for (std::string_view w : liste) {
      const std::string eins = entschaerfen(e.qp ? std::string_view(qp_lesen(w)) : w);
      if (eins.empty()) continue;
      if (!t.empty()) t += verbinden;
      t += eins;
    }
    r.push_back(std::move(t));
  }
  return r;
}

std::string wert_text(const eigenschaft& e) {
  const std::string q = e.qp ? qp_lesen(e.wert) : e.wert;
  return entschaerfen(q);
}

// The rank of a typed property for the choice of one: the address in front (business,
// or home with privat) first, then one of neither kind, then the other kind; within
// each a preferred one first, then the file's order.
int rang(const eigenschaft& e, bool privat) {
  const bool arbeit = e.hat("work"), heim = e.hat("home");
  const bool vorn = privat ? heim : arbeit, hinten = privat ? arbeit : heim;
  const int art = vorn ? 0 : hinten ? 4 : 2;
  return art + (e.hat("pref") ? 0 : 1);
}

// The best of the properties for which passt holds; nullptr when none.
template <class F>
const eigenschaft* waehlen(const std::vector<eigenschaft>& es, bool privat, F passt) {
  const eigenschaft* beste = nullptr;
  for (const eigenschaft& e : es)
    if (passt(e) && (beste == nullptr || rang(e, privat) < rang(*beste, privat))) beste = &e;
  return beste;
}

// One card into a record. Returns false when it held no value for any field.
bool karte_bauen(const std::vector<eigenschaft>& es, kodierung datei_kod, bool privat, csv_ergebnis* e,
                 std::vector<std::string>* fremde, adr_ch* satz) {
  satz->fill(' ');
  bool etwas = false;
  const auto kod_von = [datei_kod](const eigenschaft& p) {
    kodierung k = datei_kod;
    if (!p.zeichensatz.empty() && !kodierung_name(p.zeichensatz, &k)) k = datei_kod;
    if (k == kodierung::roh) k = datei_kod;
    return k;
  };
  const auto setzen = [&](int f, const std::string& wert, const eigenschaft& p) {
    if (csv_feld_setzen(satz, f, wert, kod_von(p), p.nr, e)) etwas = true;
  };
  const auto erste = [&es](const char* name) -> const eigenschaft* {
    for (const eigenschaft& p : es)
      if (p.name == name && !p.binaer) return &p;
    return nullptr;
  };
  const auto leer_feld = [satz](int f) {
    const uint8_t* p = satz->data() + adr_felder[f].offset;
    return std::all_of(p, p + adr_felder[f].anzsp, [](uint8_t c) { return c == ' '; });
  };
  const eigenschaft* org = erste("ORG");
  std::vector<std::string> org_teile;
  if (org != nullptr) {
    org_teile = werte(*org, true, nullptr);
    if (!org_teile.empty()) setzen(feld_firma, org_teile[0], *org);
    std::string abteilung;
    for (size_t i = 1; i < org_teile.size(); ++i)
      if (!org_teile[i].empty()) abteilung += (abteilung.empty() ? "" : ", ") + org_teile[i];
    setzen(feld_zusatz, abteilung, *org);
  }
  if (const eigenschaft* n = erste("N")) {
    const std::vector<std::string> t = werte(*n, true, " ");
    if (!t.empty()) setzen(feld_name, t[0], *n);
    std::string vorname = t.size() > 1 ? t[1] : "";
    if (t.size() > 2 && !t[2].empty()) vorname += (vorname.empty() ? "" : " ") + t[2];
    setzen(feld_vorname, vorname, *n);
    if (t.size() > 3) setzen(feld_anrede, t[3], *n);
  } else if (const eigenschaft* fn = erste("FN")) {
    // A card without N names its person (or firm) in FN only.
    const std::string name = wert_text(*fn);
    if (org_teile.empty() || name != org_teile[0]) setzen(feld_name, name, *fn);
  }
  const eigenschaft* adr = waehlen(es, privat, [](const eigenschaft& p) {
    if (p.name != "ADR" || p.binaer) return false;
    for (const std::string& t : werte(p, true, " "))
      if (!ohne_blanks(t).empty()) return true;
    return false;
  });
  if (adr != nullptr) {
    // post office box; extended address; street; locality; region; postal code; country
    std::vector<std::string> t = werte(*adr, true, " ");
    t.resize(7);
    std::string strasse = t[2].empty() ? t[1] : t[2];
    if (strasse.empty() && !t[0].empty()) strasse = "Postfach " + t[0];
    setzen(feld_strasse1, strasse, *adr);
    setzen(feld_plz1, t[5], *adr);
    setzen(feld_wohnort1, t[3], *adr);
  }
  const auto tel = [&](bool fax) {
    return waehlen(es, privat, [fax](const eigenschaft& p) {
      return p.name == "TEL" && !p.binaer && p.hat("fax") == fax && !ohne_blanks(p.wert).empty();
    });
  };
  if (const eigenschaft* t = tel(false)) {
    std::string nummer = wert_text(*t);
    if (nummer.starts_with("tel:")) nummer.erase(0, 4);
    setzen(feld_telefon, nummer, *t);
  }
  if (const eigenschaft* t = tel(true)) {
    std::string nummer = wert_text(*t);
    if (nummer.starts_with("tel:")) nummer.erase(0, 4);
    setzen(feld_telefax, nummer, *t);
  }
  if (const eigenschaft* t = erste("TITLE")) setzen(feld_beruf, wert_text(*t), *t);
  if (leer_feld(feld_beruf))
    if (const eigenschaft* t = erste("ROLE")) setzen(feld_beruf, wert_text(*t), *t);
  if (const eigenschaft* t = erste("CATEGORIES")) {
    const std::vector<std::string> g = werte(*t, false, ",");
    setzen(feld_gruppe, g.empty() ? std::string() : g[0], *t);
  }
  if (const eigenschaft* t = erste("NOTE")) setzen(feld_bemerk, wert_text(*t), *t);
  if (leer_feld(feld_bemerk)) {
    // The e-mail address has no field of its own: it is kept where nothing else is.
    const eigenschaft* m = waehlen(es, privat, [](const eigenschaft& p) { return p.name == "EMAIL" && !p.wert.empty(); });
    if (m != nullptr) setzen(feld_bemerk, wert_text(*m), *m);
  }
  for (const eigenes_feld& ef : eigene_felder)
    if (const eigenschaft* t = erste(ef.name)) setzen(ef.feld, wert_text(*t), *t);

  // What was not used, by name, once each.
  static constexpr const char* benutzt[] = {"N", "FN", "ORG", "ADR", "TEL", "TITLE", "ROLE", "CATEGORIES", "NOTE", "EMAIL"};
  for (const eigenschaft& p : es) {
    bool bekannt = std::find_if(std::begin(benutzt), std::end(benutzt), [&p](const char* b) { return p.name == b; }) !=
                       std::end(benutzt) ||
                   std::find_if(std::begin(verwaltung), std::end(verwaltung), [&p](const char* b) { return p.name == b; }) !=
                       std::end(verwaltung);
    for (const eigenes_feld& ef : eigene_felder) bekannt = bekannt || p.name == ef.name;
    if ((!bekannt || p.binaer) && std::find(fremde->begin(), fremde->end(), p.name) == fremde->end() && fremde->size() < 100)
      fremde->push_back(p.name);
  }
  return etwas;
}

// The physical lines of a text: start offsets and lengths, CRLF, LF or CR ended.
struct zeile_ort {
  size_t von, laenge;
};

bool ist(std::string_view zeile, const char* text) { return gleich_ohne_fall(ohne_blanks(zeile), text); }

// Text to vCard 4.0 escapes: \ \n \, \;.
std::string maskieren(std::string_view s) {
  std::string r;
  for (char c : s) {
    if (c == '\\' || c == ',' || c == ';') r += '\\';
    if (c == '\n') {
      r += "\\n";
      continue;
    }
    r += c;
  }
  return r;
}

// One content line, folded after every vcard_falt_breite octets (a continuation
// starting with a blank), never inside a UTF-8 sequence, ended by CRLF.
void falten(std::string_view zeile, std::string* aus) {
  size_t platz = vcard_falt_breite;
  while (zeile.size() > platz) {
    size_t schnitt = platz;
    while (schnitt > 1 && (static_cast<uint8_t>(zeile[schnitt]) & 0xC0) == 0x80) --schnitt;
    aus->append(zeile.substr(0, schnitt));
    aus->append("\r\n ");
    zeile.remove_prefix(schnitt);
    platz = vcard_falt_breite - 1;
  }
  aus->append(zeile);
  aus->append("\r\n");
}

}  // namespace

bool vcard_erkennen(std::string_view daten) {
  if (daten.substr(0, 3) == "\xEF\xBB\xBF") daten.remove_prefix(3);
  const size_t anfang = daten.find_first_not_of(" \t\r\n");
  if (anfang == std::string_view::npos) return false;
  daten.remove_prefix(anfang);
  const std::string_view zeile = daten.substr(0, daten.find_first_of("\r\n"));
  return ist(zeile, "BEGIN:VCARD");
}

int vcard_import(std::string_view daten, const csv_vorgaben& v, csv_ergebnis* e, std::string* fehler) {
  *e = csv_ergebnis{};
  std::fill(std::begin(e->spalte_v), std::end(e->spalte_v), -1);
  std::fill(std::begin(e->ersatz_v), std::end(e->ersatz_v), -1);
  if (!csv_text_pruefen(&daten, v, &e->kod, fehler)) return 0;
  if (!vcard_erkennen(daten)) {
    *fehler = "keine vCard-Datei (die erste Zeile ist nicht BEGIN:VCARD)";
    return 0;
  }
  std::vector<zeile_ort> zeilen;
  for (size_t i = 0; i < daten.size();) {
    size_t ende = daten.find_first_of("\r\n", i);
    if (ende == std::string_view::npos) ende = daten.size();
    zeilen.push_back({i, ende - i});
    i = ende;
    if (i < daten.size() && daten[i] == '\r') ++i;
    if (i < daten.size() && daten[i] == '\n') ++i;
  }
  const auto text = [&](size_t z) { return daten.substr(zeilen[z].von, zeilen[z].laenge); };
  const auto bereich = [](long a, long b) { return a == b ? txt_zeile + zahl(a) : "Zeilen " + zahl(a) + "-" + zahl(b); };
  std::vector<eigenschaft> es;
  std::vector<long> schlecht;
  long aussen_von = 0, aussen_bis = 0;  // a run of lines outside any card
  const auto aussen_melden = [&]() {
    if (aussen_von == 0) return;
    ++e->ausgelassen;
    e->hinweise.push_back(bereich(aussen_von, aussen_bis) + ": au\xC3\x9F" "erhalb einer Karte" + txt_nicht);
    aussen_von = 0;
  };
  size_t z = 0;
  while (z < zeilen.size()) {
    const std::string_view l = text(z);
    if (!ist(l, "BEGIN:VCARD")) {
      if (!ohne_blanks(l).empty() && l != "\x1A") {
        if (aussen_von == 0) aussen_von = static_cast<long>(z) + 1;
        aussen_bis = static_cast<long>(z) + 1;
      }
      ++z;
      continue;
    }
    aussen_melden();
    // The card: its lines up to END:VCARD; another BEGIN or the end of the file
    // before it leaves the card unfinished.
    const size_t anfang = z;
    size_t ende = z + 1;
    bool v21 = false;
    while (ende < zeilen.size() && !ist(text(ende), "END:VCARD") && !ist(text(ende), "BEGIN:VCARD")) {
      v21 = v21 || ist(text(ende), "VERSION:2.1");
      ++ende;
    }
    const long von_nr = static_cast<long>(anfang) + 1;
    if (ende >= zeilen.size() || !ist(text(ende), "END:VCARD")) {
      ++e->ausgelassen;
      e->hinweise.push_back(bereich(von_nr, static_cast<long>(ende)) + ": Karte ohne END:VCARD" + txt_nicht);
      z = ende;
      continue;
    }
    z = ende + 1;
    const size_t inhalt_von = anfang + 1 < ende ? zeilen[anfang + 1].von : zeilen[ende].von;
    const std::string_view karte = daten.substr(inhalt_von, zeilen[ende].von - inhalt_von);
    es.clear();
    schlecht.clear();
    long lang = 0;
    if (!karte_lesen(karte, von_nr + 1, v21, &es, &schlecht, &lang)) {
      ++e->ausgelassen;
      e->hinweise.push_back(bereich(von_nr, static_cast<long>(ende) + 1) + ": Zeile " + zahl(lang) + " ist l\xC3\xA4nger als " +
                            zahl(static_cast<long>(vcard_max_zeile)) + " Zeichen, Karte" + txt_nicht);
      continue;
    }
    for (long s : schlecht) {
      ++e->ausgelassen;
      e->hinweise.push_back(txt_zeile + zahl(s) + ": keine vCard-Zeile (ohne Doppelpunkt)" + txt_nicht);
    }
    adr_ch satz;
    if (!karte_bauen(es, e->kod, v.privat, e, &e->nicht_uebernommen, &satz)) {
      ++e->leer;
      continue;
    }
    e->saetze.push_back(satz);
  }
  aussen_melden();
  return 1;
}

void vcard_export(const uint8_t* saetze, size_t anz, std::string* aus) {
  for (size_t n = 0; n < anz; ++n) {
    const uint8_t* satz = saetze + n * adr_lgth;
    std::array<std::string, adr_anz_felder> f;
    for (int i = 0; i < adr_anz_felder; ++i)
      f[static_cast<size_t>(i)] = csv_anzeige(satz + adr_felder[i].offset, adr_felder[i].anzsp);
    const auto w = [&f](int i) -> const std::string& { return f[static_cast<size_t>(i)]; };
    const auto m = [&w](int i) { return maskieren(w(i)); };
    std::string fn = w(feld_vorname);
    if (!w(feld_name).empty()) fn += (fn.empty() ? "" : " ") + w(feld_name);
    if (fn.empty()) fn = w(feld_firma);
    aus->append("BEGIN:VCARD\r\nVERSION:4.0\r\n");
    falten("FN:" + maskieren(fn), aus);
    falten("N:" + m(feld_name) + ";" + m(feld_vorname) + ";;" + m(feld_anrede) + ";", aus);
    if (!w(feld_firma).empty() || !w(feld_zusatz).empty())
      falten("ORG:" + m(feld_firma) + (w(feld_zusatz).empty() ? "" : ";" + m(feld_zusatz)), aus);
    if (!w(feld_beruf).empty()) falten("TITLE:" + m(feld_beruf), aus);
    if (!w(feld_strasse1).empty() || !w(feld_plz1).empty() || !w(feld_wohnort1).empty())
      falten("ADR;TYPE=work:;;" + m(feld_strasse1) + ";" + m(feld_wohnort1) + ";;" + m(feld_plz1) + ";", aus);
    if (!w(feld_telefon).empty()) falten("TEL;VALUE=text;TYPE=work,voice:" + m(feld_telefon), aus);
    if (!w(feld_telefax).empty()) falten("TEL;VALUE=text;TYPE=work,fax:" + m(feld_telefax), aus);
    if (!w(feld_gruppe).empty()) falten("CATEGORIES:" + m(feld_gruppe), aus);
    if (!w(feld_bemerk).empty()) falten("NOTE:" + m(feld_bemerk), aus);
    for (const eigenes_feld& ef : eigene_felder)
      if (!w(ef.feld).empty()) falten(std::string(ef.name) + ":" + m(ef.feld), aus);
    aus->append("END:VCARD\r\n");
  }
}
