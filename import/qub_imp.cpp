// QUB_IMP: the main screen, the two loaders, the structure display, the mapping
// screen and the transfer of dBASE records into the address file.
#include "import/qub_imp.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "addresses/adr_import_io.h"
#include "addresses/adr_sperre.h"
#include "import/imp_text.h"
#include "import/imp_wahl.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/keys.h"

int16_t zuordnung_v[adr_anz_felder] = {};

char dbf_name[adr_namelgth] = {};
int16_t dbf_flag = 0;
dbf_kopf dbf_kopf_v = {};
int dbf_anz_felder = 0;
dbf_feld* dbf_felder_v = nullptr;
int16_t* feld_lgth_v = nullptr;
uint8_t* dbf_satz_v = nullptr;
kodierung dbf_kodierung = kodierung::roh;

namespace {

constexpr const char* txt_titel = "Importiere DBF -Daten in eine Adressen -Datei";
constexpr const char* txt_produkt = "KORVANT (V 2.1)";
constexpr const char* txt_menue1 = "   <A>dressendatei laden   Daten <Z>uordnen";
constexpr const char* txt_menue2 = "   <D>BF -Datei laden   Daten -<S>truktur";
constexpr const char* txt_ende = "<E>nde";

constexpr const char* txt_kein_name = "Kein Dateiname";
constexpr const char* txt_version = "Falsche Versionnummer -> Datei kann nicht geladen werden";
constexpr const char* txt_kein_dbase = "Datei keine DBASE -Datei";
constexpr const char* txt_platz_frei = "Nicht mehr gen\x81gend Speicherplatz frei";
constexpr const char* txt_zuwenig = "Zuwenig Speicherplatz";
constexpr const char* txt_satzlaenge = "Datensatzl\x84nge stimmt nicht mit den Feldern \x81" "berein";
// "3 von 5 Datensätzen übernommen - Datei unvollständig"
constexpr const char* txt_unvollstaendig = "%ld von %ld Datens\x84tzen \x81" "bernommen - Datei unvollst\x84ndig";
// "5 von 12 Datensätzen übernommen - 7 ohne Platz (max. 10000)"
// "In 3 Feldern Zeichen ersetzt, die es in Codepage 437 nicht gibt"
constexpr const char* txt_ersetzt = "In %ld Feldern Zeichen ersetzt, die es in Codepage 437 nicht gibt";
constexpr const char* txt_ersetzt1 = "In 1 Feld Zeichen ersetzt, die es in Codepage 437 nicht gibt";
constexpr const char* txt_voll = "%ld von %ld Datens\x84tzen \x81" "bernommen - %ld ohne Platz (max. %d)";
constexpr const char* txt_keine_db = "Keine Datenbank im Speicher";
constexpr const char* txt_keine_adr = "Keine Adressen -Datenbank im Speicher";
constexpr const char* txt_keine_dbf = "Keine DBF -Datenbank im Speicher";
constexpr const char* txt_taste = "<Taste dr\x81" "cken>";
constexpr const char* txt_uebernommen = "%ld Datens\x84tze \x81" "bernommen";
constexpr const char* txt_uebernommen1 = "1 Datensatz \x81" "bernommen";
constexpr const char* txt_info = "Informationen \x81" "ber die Datensatzstruktur";
constexpr const char* txt_koepfe = "Feldname    Feldtyp         Feldl\x84nge  Dezimalstellen";
constexpr const char* txt_hilfe1 = "<PG_UP> / <PG_DOWN>                    <UP> /<DOWN> /<DEL>";
constexpr const char* txt_hilfe2 = "<CR>: Auswahl des Feldes               <F3>: Daten \x81" "bertragen";

constexpr int err_format = 11;  // "Ungültiges Format": a header that cannot be right
constexpr int ok_ms = 2000;     // how long the count of a finished transfer stays

constexpr uint8_t scan_e = 18;  // scan code of the E key

// The two boxes of the main screen (rows, columns).
constexpr int box_zl1 = 2, box_zl2 = 19;
constexpr int links_sp1 = 1, links_sp2 = 41;    // the dBASE fields
constexpr int rechts_sp1 = 45, rechts_sp2 = 76; // the target fields
constexpr int titel_zl = 3, koepfe_zl = 5;
constexpr int liste_zl = 7, liste_anz = 11;     // list rows 7-17
constexpr int name_breite = 15;                 // cells of a file name in a box title
constexpr int dbf_titel_sp = 15, adr_titel_sp = 54;

// Columns of the lists.
constexpr int l_nr_sp = 3, l_name_sp = 9, l_typ_sp = 22, l_lgth_sp = 35;
constexpr int r_name_sp = 47, r_breite_sp = 65, r_nr_sp = 73;

struct text_zeile {
  int zl, sp;
  const char* text;
};
constexpr text_zeile box_texte[] = {
    // row        column  text
    {titel_zl, 3, "DBF -Datei:"},
    {koepfe_zl, 2, "NR."},
    {koepfe_zl, l_name_sp, "Feldname"},
    {koepfe_zl, l_typ_sp, "Feldtyp"},
    {koepfe_zl, l_lgth_sp, "L\x84nge"},
    {titel_zl, r_name_sp, "Datei:"},
    {koepfe_zl, r_name_sp, "Feldname"},
    {koepfe_zl, r_breite_sp, "L\x84nge"},
    {koepfe_zl, r_nr_sp, "NR."},
};
static_assert(sizeof box_texte / sizeof box_texte[0] == 9);

// The structure display's window and rows.
constexpr int st_zl1 = 4, st_zl2 = 21, st_sp1 = 5, st_sp2 = 73;
constexpr int st_info_zl = 6, st_info_sp = 19, st_koepfe_zl = 8, st_sp = 7;
constexpr int st_erste_zl = 10, st_letzte_zl = 19;  // listing rows; at row 19 a new screen starts
constexpr int st_name_sp = 7, st_typ_sp = 19, st_lgth_sp = 35, st_dez_sp = 46, st_ende_sp = 70;
constexpr int st_taste_breite = 30;

// The mapping screen's help window.
constexpr int hi_zl1 = 19, hi_zl2 = 22, hi_sp1 = 5, hi_sp2 = 69, hi_sp = 7;

uint8_t kopf_v[adr_kopf_lgth];    // the address file's header as read
char dbf_alt_name[adr_namelgth];  // the dBASE file's name, kept while a new one is chosen

void gross(char* s) {
  for (; *s != 0; ++s)
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 'a' + 'A');
}

// The absolute form of a path (current drive and directory inserted where missing).
void absoluter_pfad(char* name) {
  char voll[adr_namelgth];
  if (plat_dos_fullpath(name, voll, sizeof voll)) std::memcpy(name, voll, sizeof voll);
}

// The base name of a path with the extension ext in the 15 cells of a box title.
void name_zeigen(int sp, const char* pfad, const char* ext) {
  size_t a = 0;
  for (size_t i = 0; pfad[i] != 0; ++i)
    if (pfad[i] == '\\' || pfad[i] == '/' || pfad[i] == ':') a = i + 1;
  char b[adr_namelgth + 8];
  size_t l = 0;
  for (size_t i = a; pfad[i] != 0 && pfad[i] != '.' && l < adr_namelgth; ++i) b[l++] = pfad[i];
  b[l] = 0;
  std::strcat(b, ext);
  tx_feld(titel_zl, sp, name_breite, attr_normal, b);
}

// A separator line across a box.
void trennlinie(int zl, int sp1, int sp2) {
  tx_char(zl, sp1, 195, attr_normal, 1);
  tx_char(zl, sp1 + 1, 196, attr_normal, sp2 - sp1 - 1);
  tx_char(zl, sp2, 180, attr_normal, 1);
}

// The end of the program: text mode set anew, the cursor back, exit.
[[noreturn]] void programm_ende(int status) {
  plat_text_mode(true);
  tx_cursor(0, 0);
  plat_exit(status);
}

void dbf_puffer_frei() {
  delete[] dbf_felder_v;
  delete[] feld_lgth_v;
  delete[] dbf_satz_v;
  dbf_felder_v = nullptr;
  feld_lgth_v = nullptr;
  dbf_satz_v = nullptr;
  dbf_anz_felder = 0;
}

// The dBASE buffers for anz fields and a record of satz_lgth bytes; the program
// ends when memory runs out.
void dbf_puffer_holen(int anz, int satz_lgth) {
  dbf_puffer_frei();
  dbf_felder_v = new (std::nothrow) dbf_feld[static_cast<size_t>(anz)];
  feld_lgth_v = new (std::nothrow) int16_t[static_cast<size_t>(anz)];
  dbf_satz_v = new (std::nothrow) uint8_t[static_cast<size_t>(satz_lgth)];
  if (dbf_felder_v == nullptr || feld_lgth_v == nullptr || dbf_satz_v == nullptr) {
    tx_message(txt_platz_frei);
    programm_ende(1);
  }
}

// One row of the dBASE list: field i (0-based) at row zl.
void dbf_zeile(int zl, int i) {
  tx_char(zl, links_sp1 + 1, ' ', attr_normal, links_sp2 - links_sp1 - 1);
  if (i < 0 || i >= dbf_anz_felder) return;
  char nr[16];
  std::snprintf(nr, sizeof nr, "%2d", i + 1);  // right-aligned in two cells
  tx_str(zl, l_nr_sp, attr_normal, nr);
  tx_str(zl, l_name_sp, attr_normal, dbf_felder_v[i].name);
  tx_str(zl, l_typ_sp, attr_normal, dbf_typ_name(dbf_felder_v[i].typ));
  tx_zahl(zl, l_lgth_sp, 3, attr_normal, dbf_felder_v[i].lgth);
}

// The number cell of target k at row zl: the assigned field or blanks.
void ziel_nr(int zl, int k) {
  if (zuordnung_v[k] != 0) {
    tx_zahl(zl, r_nr_sp, 3, attr_normal, zuordnung_v[k]);
  } else {
    tx_char(zl, r_nr_sp, ' ', attr_normal, 3);
  }
}

// One row of the target list: target k (0-based) at row zl.
void ziel_zeile(int zl, int k) {
  tx_char(zl, rechts_sp1 + 1, ' ', attr_normal, rechts_sp2 - rechts_sp1 - 1);
  if (k < 0 || k >= adr_anz_felder) return;
  tx_str(zl, r_name_sp, attr_normal, ziel_v[k].name);
  tx_zahl(zl, r_breite_sp, 3, attr_normal, ziel_v[k].breite);
  ziel_nr(zl, k);
}

// A list cursor: the ">" over the left border of its box, or the border again.
void cursor_zeigen(int sp, int zl, bool an) { tx_char(zl, sp, an ? '>' : 179, attr_normal, 1); }

// Moves a list cursor one entry on (schritt 1) or back (-1) among anz entries,
// scrolling the list when it leaves the rows shown; true when it moved.
bool cursor_bewegen(int* pos, int* anf, int anz, int schritt) {
  const int neu = *pos + schritt;
  if (neu < 0 || neu >= anz) return false;
  *pos = neu;
  if (neu < *anf) *anf = neu;
  if (neu >= *anf + liste_anz) *anf = neu - liste_anz + 1;
  return true;
}

}  // namespace

void haupt_bild() {
  for (int zl = 0; zl < tx_zeilen; ++zl) tx_char(zl, 0, ' ', zl == 0 ? attr_titel : attr_normal, tx_spalten);
  tx_str(0, 1, attr_titel, txt_titel);
  tx_str(0, 79 - static_cast<int>(std::strlen(txt_produkt)), attr_titel, txt_produkt);
  for (int sp1 : {links_sp1, rechts_sp1}) {
    const int sp2 = sp1 == links_sp1 ? links_sp2 : rechts_sp2;
    tx_rahmen(box_zl1, box_zl2, sp1, sp2, attr_normal, rahmen_einfach);
    trennlinie(titel_zl + 1, sp1, sp2);
    trennlinie(koepfe_zl + 1, sp1, sp2);
  }
  for (const text_zeile& t : box_texte) tx_str(t.zl, t.sp, attr_normal, t.text);
  tx_feld(22, 0, tx_spalten, attr_titel, txt_menue1);
  tx_feld(23, 0, tx_spalten, attr_titel, txt_menue2);
  tx_str(23, 68, attr_titel, txt_ende);
  tx_cursor_aus();
}

void dbf_liste_zeigen(int anf) {
  for (int i = 0; i < liste_anz; ++i) dbf_zeile(liste_zl + i, anf + i);
}

void ziel_liste_zeigen(int anf) {
  for (int i = 0; i < liste_anz; ++i) ziel_zeile(liste_zl + i, anf + i);
}

int adr_datei_laden() {
  tx_save_zl24();
  std::memcpy(datname, grfkname, sizeof datname);
  grfkname[0] = 0;
  const int r = datei_auswahl(&adr_wahl, grfkname, sizeof grfkname);
  if (r != 1) {
    std::memcpy(grfkname, datname, sizeof grfkname);
    tx_load_zl24();
    return r;
  }
  if (grfkname[0] == 0) {
    tx_message(txt_kein_name);
    std::memcpy(grfkname, datname, sizeof grfkname);
    tx_load_zl24();
    return 0;
  }
  return adr_kopf_laden();
}

int adr_kopf_laden() {
  gross(grfkname);
  set_dat_ext(grfkname, sizeof grfkname, ".ADR");
  const int h = plat_file_open(grfkname, DOS_READ);
  if (h < 0) {
    tx_error(plat_dos_error());
    std::memcpy(grfkname, datname, sizeof grfkname);
    tx_load_zl24();
    return 0;
  }
  // From here on the address file loaded before counts as gone.
  dbank_flag = 0;
  const auto fehler = [h](int code) {
    (void)plat_file_close(h);
    tx_error(code);
    tx_load_zl24();
    return 0;
  };
  long r = plat_file_read(h, kopf_v, 2);
  if (r < 0) return fehler(plat_dos_error());
  if (r < 2) return fehler(err_format);
  const int16_t version = get16(kopf_v);
  if (version < imp_min_v_nummer) {
    (void)plat_file_close(h);
    tx_message(txt_version);
    tx_load_zl24();
    return 0;
  }
  r = plat_file_read(h, kopf_v + 2, adr_kopf_lgth - 2);
  if (r < 0) return fehler(plat_dos_error());
  if (r < adr_kopf_lgth - 2) return fehler(err_format);
  const int16_t anzahl = get16(kopf_v + 799);
  // Deliberate: the next entry is written at count + 1, so a count outside
  // 0..10000 would put a record into the header or beyond the last entry number;
  // such a header is refused like one that cannot be read.
  if (anzahl < 0 || anzahl > gr_eintrnr) return fehler(err_format);
  adr_str1.fill(' ');
  r = plat_file_read(h, adr_str1.data(), adr_lgth);
  if (r < 0) return fehler(plat_dos_error());
  (void)plat_file_close(h);

  adr_kopf_uebernehmen(kopf_v, anzahl, get16(kopf_v + 801));
  eintr_nr = 1;
  dbank_flag = 1;
  nameflag = 1;
  absoluter_pfad(grfkname);
  name_zeigen(adr_titel_sp, grfkname, ".ADR");
  ziel_liste_zeigen(0);
  tx_load_zl24();
  return 1;
}

int dbf_datei_laden() {
  tx_save_zl24();
  std::memcpy(dbf_alt_name, dbf_name, sizeof dbf_alt_name);
  dbf_name[0] = 0;
  const int r = datei_auswahl(&dbf_wahl, dbf_name, sizeof dbf_name);
  if (r != 1) {
    std::memcpy(dbf_name, dbf_alt_name, sizeof dbf_name);
    tx_load_zl24();
    return r;
  }
  if (dbf_name[0] == 0) {
    tx_message(txt_kein_name);
    std::memcpy(dbf_name, dbf_alt_name, sizeof dbf_name);
    tx_load_zl24();
    return 0;
  }
  return dbf_kopf_laden();
}

int dbf_kopf_laden() {
  gross(dbf_name);
  set_dat_ext(dbf_name, sizeof dbf_name, ".DBF");
  dbf_flag = 0;
  const int h = plat_file_open(dbf_name, DOS_READ);
  if (h < 0) {
    tx_error(plat_dos_error());
    tx_load_zl24();
    return 0;
  }
  const auto aufgeben = [h](const char* text, int code) {
    (void)plat_file_close(h);
    if (text != nullptr) {
      tx_message(text);
    } else {
      tx_error(code);
    }
    tx_load_zl24();
    return 0;
  };
  uint8_t b[dbf_kopf_lgth];
  long r = plat_file_read(h, b, sizeof b);
  if (r < 0) return aufgeben(nullptr, plat_dos_error());
  dbf_kopf k{};
  if (r < dbf_kopf_lgth || !dbf_kopf_pruefen(b, &k)) return aufgeben(txt_kein_dbase, 0);

  const int anz = dbf_felder_zahl(k.kopf_lgth);
  dbf_puffer_holen(anz, k.satz_lgth);
  int gelesen = 0;
  for (; gelesen < anz; ++gelesen) {
    uint8_t f[dbf_feld_lgth];
    r = plat_file_read(h, f, sizeof f);
    if (r < 0) return aufgeben(nullptr, plat_dos_error());
    // Deliberate: the header length may promise more descriptors than the file
    // holds; the list ends at the end marker or where the file ends, so that no
    // descriptor is made of bytes that were never read.
    if (r < dbf_feld_lgth || f[0] == dbf_feld_ende) break;
    dbf_feld_lesen(f, &dbf_felder_v[gelesen]);
    feld_lgth_v[gelesen] = dbf_felder_v[gelesen].lgth;
  }
  // Deliberate: a file without a single descriptor is no dBASE file.
  if (gelesen == 0) return aufgeben(txt_kein_dbase, 0);
  // Deliberate: fields that do not fill the record exactly would be taken from the
  // wrong bytes of every record; such a file is refused before anything is written.
  if (!dbf_satz_passt(dbf_felder_v, gelesen, k.satz_lgth)) return aufgeben(txt_satzlaenge, 0);
  (void)plat_file_close(h);

  dbf_kopf_v = k;
  dbf_kodierung = dbf_kodierung_finden(dbf_name, k.ldid);
  dbf_anz_felder = gelesen;
  dbf_flag = 1;
  absoluter_pfad(dbf_name);
  name_zeigen(dbf_titel_sp, dbf_name, ".DBF");
  dbf_liste_zeigen(0);
  tx_load_zl24();
  return 1;
}

kodierung dbf_kodierung_finden(const char* dbf_pfad, uint8_t ldid) {
  char cpg[adr_namelgth];
  std::snprintf(cpg, sizeof cpg, "%s", dbf_pfad);
  set_dat_ext(cpg, sizeof cpg, ".CPG");
  const int h = plat_file_open(cpg, DOS_READ);
  if (h >= 0) {
    char text[64];
    const long r = plat_file_read(h, text, sizeof text - 1);
    (void)plat_file_close(h);
    if (r > 0) {
      const kodierung k = kodierung_cpg(std::string_view(text, static_cast<size_t>(r)));
      if (k != kodierung::roh) return k;
    }
  }
  return kodierung_ldid(ldid);
}

int dbf_struktur() {
  tx_fenster_auf(st_zl1, st_zl2, st_sp1, st_sp2, attr_normal);
  tx_str(st_info_zl, st_info_sp, attr_normal, txt_info);
  tx_str(st_koepfe_zl, st_sp, attr_normal, txt_koepfe);
  int zl = st_erste_zl;
  int code = 0;
  for (int i = 0; i < dbf_anz_felder; ++i) {
    const dbf_feld& f = dbf_felder_v[i];
    tx_str(zl, st_name_sp, attr_normal, f.name);
    tx_str(zl, st_typ_sp, attr_normal, dbf_typ_name(f.typ));
    tx_zahl(zl, st_lgth_sp, 3, attr_normal, f.lgth);
    tx_zahl(zl, st_dez_sp, 3, attr_normal, f.dez);
    ++zl;
    if (zl == st_letzte_zl) {
      tx_str(mldg_zeile, 1, attr_normal, txt_taste);
      (void)tx_inchar(&code);
      tx_char(mldg_zeile, 1, ' ', attr_normal, st_taste_breite);
      for (int z = st_erste_zl; z <= st_letzte_zl; ++z)
        tx_char(z, st_sp, ' ', attr_normal, st_ende_sp - st_sp + 1);
      zl = st_erste_zl;
    }
  }
  (void)tx_inchar(&code);
  tx_fenster_zu();
  return 1;
}

int daten_zuordnen() {
  std::memset(zuordnung_v, 0, sizeof zuordnung_v);
  int dbf_pos = 0, dbf_anf = 0;    // the dBASE cursor: field and first row shown
  int ziel_pos = 0, ziel_anf = 0;  // the target cursor
  dbf_liste_zeigen(dbf_anf);
  ziel_liste_zeigen(ziel_anf);
  tx_fenster_auf(hi_zl1, hi_zl2, hi_sp1, hi_sp2, attr_normal);
  tx_str(hi_zl1 + 1, hi_sp, attr_normal, txt_hilfe1);
  tx_str(hi_zl1 + 2, hi_sp, attr_normal, txt_hilfe2);

  const auto cursor = [&](bool an) {
    cursor_zeigen(links_sp1, liste_zl + dbf_pos - dbf_anf, an);
    cursor_zeigen(rechts_sp1, liste_zl + ziel_pos - ziel_anf, an);
  };
  // Moves a cursor; the list is drawn again when it scrolled.
  const auto bewegen = [&](bool ziel, int schritt) {
    int* pos = ziel ? &ziel_pos : &dbf_pos;
    int* anf = ziel ? &ziel_anf : &dbf_anf;
    const int alt_anf = *anf;
    cursor(false);
    if (cursor_bewegen(pos, anf, ziel ? adr_anz_felder : dbf_anz_felder, schritt) && *anf != alt_anf) {
      if (ziel) {
        ziel_liste_zeigen(*anf);
      } else {
        dbf_liste_zeigen(*anf);
      }
    }
  };

  int ergebnis = 0;
  for (bool fertig = false; !fertig;) {
    cursor(true);
    int code = 0;
    if (tx_inchar(&code) == 1) continue;
    switch (code) {
      case k_up:
        bewegen(true, -1);
        break;
      case k_down:
        bewegen(true, 1);
        break;
      case k_pgup:
        bewegen(false, -1);
        break;
      case k_pgdn:
        bewegen(false, 1);
        break;
      case 13: {
        const char* nein = zuordnung_fehler(dbf_felder_v[dbf_pos].typ, ziel_v[ziel_pos].typ);
        if (nein != nullptr) {
          tx_message(nein);
          break;
        }
        zuordnung_v[ziel_pos] = static_cast<int16_t>(dbf_pos + 1);
        ziel_nr(liste_zl + ziel_pos - ziel_anf, ziel_pos);
        bewegen(true, 1);
        break;
      }
      case k_del:
        zuordnung_v[ziel_pos] = 0;
        ziel_nr(liste_zl + ziel_pos - ziel_anf, ziel_pos);
        break;
      case k_f3:
        cursor(false);
        ergebnis = daten_uebertragen();
        fertig = true;
        break;
      case 27:
        cursor(false);
        fertig = true;
        break;
      default:
        break;
    }
  }
  tx_fenster_zu();
  return ergebnis;
}

namespace {

// Where a transfer stopped on a failed write: the files of that run and the dBASE
// record that could not be written, so that the next run of the same files can go
// on from there instead of appending the records before it a second time.
struct Abbruch {
  char dbf[sizeof dbf_name] = {};
  char adr[adr_namelgth] = {};
  int64_t satz = 0;  // dBASE record to go on with; 0: no stopped run
  int anzahl = 0;    // the address file's count the stopped run left
};
Abbruch g_abbruch;

constexpr const char* txt_abgebrochen = "%ld Datens\x84tze \x81" "bernommen, Abbruch bei Datensatz %ld";
constexpr const char* txt_fortsetzen = "Ab Datensatz %ld fortsetzen? (J/N)";

// The dBASE record the run starts with: 1, or where the last run of the same files
// stopped when the user says so (and the address file is as that run left it).
int64_t erster_satz() {
  if (g_abbruch.satz <= 1 || std::strcmp(g_abbruch.dbf, dbf_name) != 0 || std::strcmp(g_abbruch.adr, grfkname) != 0 ||
      g_abbruch.anzahl != act_gr_eintrnr)
    return 1;
  char text[128];
  std::snprintf(text, sizeof text, txt_fortsetzen, static_cast<long>(g_abbruch.satz));
  text[mldg_breite] = 0;
  tx_char(mldg_zeile, 1, ' ', attr_normal, mldg_breite);
  tx_str(mldg_zeile, 1, attr_normal, text);
  int64_t ab = 1;
  for (;;) {
    int code = 0;
    if (tx_inchar(&code) != 1) continue;
    if (code == 'j' || code == 'J') {
      ab = g_abbruch.satz;
      break;
    }
    if (code == 'n' || code == 'N') break;
    plat_beep();
  }
  tx_char(mldg_zeile, 1, ' ', attr_normal, mldg_breite);
  return ab;
}

}  // namespace

int daten_uebertragen() {
  // The transfer holds the address file's lock and appends behind the count the
  // header has now: another program may have added entries since it was loaded.
  const SperreHalter sperre(grfkname, sperre_schreiben);
  if (!sperre.ok()) {
    tx_message(sperre_text());
    return 0;
  }
  if (!anzahl_lesen()) return 0;
  const int h = plat_file_open(dbf_name, DOS_READ);
  if (h < 0) {
    tx_error(plat_dos_error());
    return 0;
  }
  if (plat_file_seek(h, dbf_kopf_v.kopf_lgth, 0) < 0) {
    tx_error(plat_dos_error());
    (void)plat_file_close(h);
    return 0;
  }
  for (int i = 0; i < dbf_anz_felder; ++i) feld_lgth_v[i] = dbf_felder_v[i].lgth;
  const int satz_lgth = dbf_kopf_v.satz_lgth;
  int n = act_gr_eintrnr + 1;
  long uebernommen = 0;    // entries written in this run
  long ohne_platz = 0;     // valid records behind the 10,000th entry
  long geaendert = 0;      // fields with characters code page 437 lacks
  bool unvollstaendig = false;
  // Deliberate: a run of the same files after one that stopped on a failed write
  // offers to go on with the record that failed, so the records taken before are not
  // appended twice unasked.
  const int64_t erster = erster_satz();
  if (erster > 1 && plat_file_seek(h, dbf_kopf_v.kopf_lgth + static_cast<long>(erster - 1) * satz_lgth, 0) < 0) {
    tx_error(plat_dos_error());
    (void)plat_file_close(h);
    return 0;
  }
  g_abbruch.satz = 0;
  for (int64_t j = erster; j <= dbf_kopf_v.anz_saetze; ++j) {
    const long r = plat_file_read(h, dbf_satz_v, static_cast<unsigned long>(satz_lgth));
    if (r < 0) {
      tx_error(plat_dos_error());
      (void)plat_file_close(h);
      return 0;
    }
    // A file that holds fewer records than its header says ends here.
    if (r < satz_lgth) {
      unvollstaendig = true;
      break;
    }
    adr_str1.fill(' ');
    if (dbf_satz_v[0] != dbf_gueltig) continue;  // a deleted record
    // Deliberate: the records that no longer fit behind entry 10,000 are counted, so
    // that the user learns how many were left out instead of a bare "OK".
    if (n > gr_eintrnr) {
      ++ohne_platz;
      continue;
    }
    satz_umsetzen(dbf_satz_v, satz_lgth, dbf_felder_v, feld_lgth_v, dbf_anz_felder, zuordnung_v,
                  adr_str1.data(), dbf_kodierung, &geaendert);
    int fehler = 0;
    bool satz_da = false;
    if (!adr_eintrag_schreiben(grfkname, adr_str1.data(), n, &fehler, &satz_da)) {
      if (fehler == adr_io_kurz) {
        tx_message(txt_platz_frei);
      } else {
        tx_error(fehler);
      }
      tx_message(txt_zuwenig);
      (void)plat_file_close(h);
      // Deliberate: the count written covers every entry written completely before
      // the failure (the failed one is not counted), so that no finished entry is
      // left behind the count.
      (void)anzahl_speichern();
      // Deliberate: how many were taken and where the run stopped, for the retry.
      char text[128];
      std::snprintf(text, sizeof text, txt_abgebrochen, uebernommen, static_cast<long>(j));
      text[mldg_breite] = 0;
      tx_message(text);
      std::snprintf(g_abbruch.dbf, sizeof g_abbruch.dbf, "%s", dbf_name);
      std::snprintf(g_abbruch.adr, sizeof g_abbruch.adr, "%s", grfkname);
      g_abbruch.satz = j;
      g_abbruch.anzahl = act_gr_eintrnr;
      return 0;
    }
    ++act_gr_eintrnr;
    ++n;
    ++uebernommen;
  }
  (void)plat_file_close(h);
  // Deliberate: a count that could not be written is reported (by anzahl_speichern)
  // and the transfer ends without "OK".
  if (!anzahl_speichern()) return 0;
  char text[128];  // cut to the message row's cells before it is shown
  if (geaendert > 0) {
    std::snprintf(text, sizeof text, geaendert == 1 ? txt_ersetzt1 : txt_ersetzt, geaendert);
    text[mldg_breite] = 0;
    tx_message(text);
  }
  if (unvollstaendig) {
    // Deliberate: a file cut short (or whose header length points behind its end)
    // says how many of the records its header counts were taken, never "OK".
    std::snprintf(text, sizeof text, txt_unvollstaendig, uebernommen, static_cast<long>(dbf_kopf_v.anz_saetze));
    text[mldg_breite] = 0;
    tx_message(text);
    return 0;
  }
  if (ohne_platz > 0) {
    std::snprintf(text, sizeof text, txt_voll, uebernommen, uebernommen + ohne_platz, ohne_platz,
                  static_cast<int>(gr_eintrnr));
    text[mldg_breite] = 0;
    tx_message(text);
    return 1;
  }
  // Deliberate: a finished transfer ends with the count it took instead of a bare
  // "OK", so that the user sees at once whether the records arrived (0 for a file of
  // deleted records only).
  std::snprintf(text, sizeof text, uebernommen == 1 ? txt_uebernommen1 : txt_uebernommen, uebernommen);
  tx_str(mldg_zeile, 1, attr_normal, text);
  plat_pause(ok_ms);
  tx_char(mldg_zeile, 1, ' ', attr_normal, static_cast<int>(std::strlen(text)));
  return 1;
}

int anzahl_lesen() {
  const int h = plat_file_open(grfkname, DOS_READ);
  if (h < 0) {
    tx_error(plat_dos_error());
    return 0;
  }
  uint8_t b[2];
  const long r = plat_file_seek(h, 799, 0) < 0 ? -1 : plat_file_read(h, b, sizeof b);
  const int fehler = r < 0 ? plat_dos_error() : err_format;
  (void)plat_file_close(h);
  const int16_t anzahl = r == static_cast<long>(sizeof b) ? get16(b) : -1;
  if (anzahl < 0 || anzahl > gr_eintrnr) {
    tx_error(fehler);
    return 0;
  }
  act_gr_eintrnr = anzahl;
  return 1;
}

int anzahl_speichern() {
  const int h = plat_file_open(grfkname, DOS_RDWR);
  if (h < 0) {
    tx_error(plat_dos_error());
    return 0;
  }
  uint8_t b[2];
  put16(b, act_gr_eintrnr);
  int ok = 1;
  uint8_t alt[2];
  long gelesen = -1;
  if (plat_file_seek(h, 799, 0) < 0 || (gelesen = plat_file_read(h, alt, sizeof alt)) != static_cast<long>(sizeof alt) ||
      plat_file_seek(h, 799, 0) < 0) {
    tx_error(gelesen >= 0 && gelesen < static_cast<long>(sizeof alt) ? DOSERR_OTHER : plat_dos_error());
    ok = 0;
  } else {
    const long r = plat_file_write(h, b, sizeof b);
    if (r != static_cast<long>(sizeof b)) {
      // Deliberate: a count written only half is put back to the old one, so the
      // header never names a count the records do not back.
      const int fehler = r < 0 ? plat_dos_error() : DOSERR_OTHER;
      if (plat_file_seek(h, 799, 0) >= 0) (void)plat_file_write(h, alt, sizeof alt);
      tx_error(fehler);
      ok = 0;
    }
  }
  if (plat_file_close(h) != 0 && ok) {
    tx_error(plat_dos_error());
    ok = 0;
  }
  return ok;
}

void qub_imp_main() {
  plat_text_mode(true);
  plat_set_close_key(key_char('e', scan_e));
  haupt_bild();
  for (;;) {
    int code = 0;
    if (tx_inchar(&code) != 1) continue;
    switch (code) {
      case 'A':
      case 'a':
        (void)adr_datei_laden();
        break;
      case 'D':
      case 'd':
        (void)dbf_datei_laden();
        break;
      case 'S':
      case 's':
        if (dbf_flag != 1) {
          tx_message(txt_keine_db);
        } else {
          (void)dbf_struktur();
        }
        break;
      case 'Z':
      case 'z':
        if (dbank_flag != 1) {
          tx_message(txt_keine_adr);
        } else if (dbf_flag != 1) {
          tx_message(txt_keine_dbf);
        } else {
          (void)daten_zuordnen();
        }
        break;
      case 'E':
      case 'e':
        programm_ende(0);
      default:
        break;
    }
  }
}
