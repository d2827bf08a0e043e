// Browse, mark and delete: the overview list, the mark screens over the entry form
// (mark and delete, mark and print) and the search-and-print screen that collects
// the entries found one by one.
#include "addresses/browse.h"

#include <algorithm>
#include <cstring>

#include "addresses/adr_konfig.h"
#include "addresses/entry_form.h"
#include "addresses/index_files.h"
#include "addresses/search.h"
#include "platform/keys.h"
#include "screen/cells.h"
#include "screen/input.h"
#include "screen/keysort.h"
#include "screen/windows.h"

int16_t adr_liste_anz = 0;
int adr_such_max = gr_eintrnr;

namespace {

constexpr const char* txt_kein_datensatz = "Noch kein Datensatz eingegeben";
constexpr const char* txt_keine_datensaetze = "Keine Datens\x84tze eingegeben";
constexpr const char* txt_noch_keine = "Noch keine Datens\x84tze eingegeben";
constexpr const char* txt_frage_loeschen = "Alle markierten Datens\x84tze l\x94schen? (J/N)";
constexpr const char* txt_frage_drucken = "Alle markierten Datens\x84tze drucken? (J/N)";
constexpr const char* txt_frage_weiter = "Weiteren Datensatz suchen ? (J/N)";
constexpr const char* txt_nichts_loeschen = "Keine Datens\x84tze zum L\x94schen markiert";
constexpr const char* txt_nichts_markiert = "Keine Datens\x84tze markiert";
constexpr const char* txt_del_titel =
    "Datens\x84tze l\x94schen          Markieren/Stornieren         L\x94schen          Hilfe ";
constexpr const char* txt_such_titel = "Adresse suchen";

constexpr unsigned char block = 219;  // the full block that erases a cell
constexpr uint8_t marke = '#';        // mark byte of a marked entry
constexpr int mldg_lgth = 78;         // cells of the message row cleared around questions

int anzahl_eintraege() { return std::clamp<int>(act_gr_eintrnr, 0, gr_eintrnr); }

// ---- The overview ------------------------------------------------------------------

// The page of up to 13 entries from list position anf.
void view_seite(int anf) {
  const int anzahl = anzahl_eintraege();
  for (int i = 0; i < view_anz && anf + i <= anzahl; ++i) {
    const int p = anf + i;
    const int nr = sort_flag == 1 ? s_eintrnr_v[p] : p;
    adr_str1.fill(' ');
    // An entry list that names no entry of the file shows an empty slot.
    if (nr >= kl_eintrnr && nr <= anzahl) (void)load_eintr(nr);
    const int farbe = i % 2 == 0 ? color0 : color7;
    for (const view_feld& v : view_str1) {
      char text[adr_lgth + 1];
      const such_ch& f = adr_ptr0[v.feldnr];
      std::memcpy(text, f.ptr, static_cast<size_t>(f.anzsp));
      text[f.anzsp] = 0;
      wr_str(view_anfzl + 2 * i + v.zl, v.sp, v.anzsp - 1, farbe, text);
    }
  }
}

// ---- The mark screens --------------------------------------------------------------

void marke_zelle() {
  wr_char(mark_zl, mark_sp + 1, block, color15, 1);
  if (d_mark_v[eintr_nr] == marke) wr_char(mark_zl, mark_sp + 1, marke, color0, 1);
}

void marke_zeigen(int klammer_farbe) {
  wr_char(mark_zl, mark_sp, '[', klammer_farbe, 1);
  marke_zelle();
  wr_char(mark_zl, mark_sp + 2, ']', klammer_farbe, 1);
}

void marke_verdecken() { wr_char(mark_zl, mark_sp, block, color3, 3); }

void marken_loeschen() { std::memset(d_mark_v, ' ', d_mark_bytes); }

// Entry nr becomes the current entry: loaded, its number and record drawn.
void gehe_zu(int nr) {
  eintr_nr = static_cast<int16_t>(nr);
  adr_str1.fill(' ');
  (void)load_eintr(nr);
  wr_eintr_nr();
  wr_eintr();
}

// A question in the confirmation window: 1 for J or j, 0 for N or n; other keys
// sound the bell.
int frage(const char* text) {
  VWOPEN(adr_fenster().abfr.nr, adr_fenster().abfr.wtxt);
  wr_str(adr_kfg().abfr_zl, adr_kfg().abfr_sp, 79, color0, text);
  int ja = 0;
  for (;;) {
    int code = 0;
    const int r = InChar(&code);
    if (r == 1 && (code == 'J' || code == 'j')) {
      ja = 1;
      break;
    }
    if (r == 1 && (code == 'N' || code == 'n')) break;
    trill();
  }
  VWCLOSE(adr_fenster().abfr.nr);
  return ja;
}

// The help window of mark and delete, until any key.
void del_hilfe() {
  VWOPEN(adr_fenster().delhilfe.nr, adr_fenster().delhilfe.wtxt);
  struct knopf {
    int unten;
    const char* text;
  };
  constexpr knopf knoepfe[] = {
      {111, "Pg_Down"}, {127, "Pg_Up"}, {143, "Pos1"}, {159, "Ende"},
      {175, "Alt-F"},   {207, "Entf"},  {287, "F8"},   {335, "Esc"},
  };
  for (const knopf& k : knoepfe) write_button8(96, k.unten, k.text, 1);
  int code = 0;
  (void)InChar(&code);
  VWCLOSE(adr_fenster().delhilfe.nr);
}

// How a mark screen differs: the colour of its brackets, whether F1 shows help,
// whether the message row is cleared before a search, its F8 question.
struct mark_art {
  int klammer_farbe;
  bool hilfe;
  bool mldg_vor_suche;
  const char* frage;
};

// The keys of a mark screen until it is left: 1 when F8 was confirmed, 0 after Esc.
int mark_tasten(const mark_art& art) {
  const int anzahl = anzahl_eintraege();
  for (;;) {
    int code = 0;
    if (InChar(&code) == 1) continue;  // ordinary characters do nothing here
    int ziel = eintr_nr;  // the entry to go to, for the moving keys
    switch (code) {
      case k_del:
        d_mark_v[eintr_nr] = d_mark_v[eintr_nr] == marke ? ' ' : marke;
        marke_zelle();
        break;
      case k_home:
        ziel = 1;
        break;
      case k_pgup:
        if (eintr_nr > 1) ziel = eintr_nr - 1;
        break;
      case k_pgdn:
        if (eintr_nr < anzahl) ziel = eintr_nr + 1;
        break;
      case k_end:
        ziel = anzahl;
        break;
      case k_alt_f:
        marke_verdecken();
        if (art.mldg_vor_suche) wr_char(mldg_zl, 0, block, color15, 80);
        (void)suche_daten();
        marke_zeigen(art.klammer_farbe);
        continue;
      case k_f1:
        if (art.hilfe) del_hilfe();
        break;
      case k_f8: {
        const int ja = frage(art.frage);
        wr_char(mldg_zl, 1, block, color15, mldg_lgth);
        if (ja) return 1;
        break;
      }
      case k_esc:
        return 0;
      default:
        break;
    }
    if (ziel != eintr_nr) {
      gehe_zu(ziel);
      marke_zelle();
    }
  }
}

// The marked entries, ascending, into s_eintrnr_v[1..k]; returns k.
int markierte_listen() {
  const int anzahl = anzahl_eintraege();
  int k = 0;
  for (int n = 1; n <= anzahl; ++n)
    if (d_mark_v[n] == marke) s_eintrnr_v[++k] = static_cast<uint16_t>(n);
  return k;
}

// Row 0 of a screen in colour 2 with its text from column 0.
void titel_zeile(const char* text) {
  wr_char(0, 0, block, color2, 80);
  wr_str(0, 0, 79, color0, text);
}

}  // namespace

void view_daten() {
  const int anzahl = anzahl_eintraege();
  if (anzahl < 1) {
    pr_message(txt_kein_datensatz);
    return;
  }
  VWOPEN(adr_fenster().view.nr, adr_fenster().view.wtxt);
  write_button8(8, 463, "Pg_down", 1);
  write_button8(160, 463, "Pg_up", 1);
  write_button8(304, 463, "Esc", 1);
  wr_str(28, 11, 79, color0, "weiter");
  wr_str(28, 28, 79, color0, "zur\x81" "ck");
  wr_str(28, 44, 79, color0, "Ende");
  int anf = 1;
  view_seite(anf);
  for (;;) {
    int code = 0;
    if (InChar(&code) == 1) continue;
    if (code == k_esc) break;
    int neu = anf;
    if (code == k_pgdn && anf + view_anz <= anzahl) neu = anf + view_anz;
    if (code == k_pgup && anf > 1) neu = anf - view_anz;
    if (neu == anf) continue;
    anf = neu;
    del_scr(view_anfzl, view_anfzl + 2 * view_anz - 1, 0, 79, color15);
    view_seite(anf);
  }
  adr_str1.fill(' ');
  VWCLOSE(adr_fenster().view.nr);
}

void dat_del() {
  if (anzahl_eintraege() < 1) {
    pr_message(txt_keine_datensaetze);
    return;
  }
  save_zl0();
  titel_zeile(txt_del_titel);
  write_button8(160, 15, "Entf", 1);
  write_button8(416, 15, "F8", 1);
  write_button8(552, 15, "F1", 1);

  marken_loeschen();
  gehe_zu(1);
  marke_zeigen(color0);
  if (mark_tasten(mark_art{color0, true, false, txt_frage_loeschen}) == 1) {
    const int k = markierte_listen();
    if (k == 0) {
      pr_message(txt_nichts_loeschen);
    } else if (del_m_eintr(k)) {
      // Deliberate: the header is rewritten only after a compaction that succeeded;
      // after a failed one the old file stands as it was (or has gone to "dummy"),
      // and a rewrite would only add a second error message.
      (void)save_vorsp();
    }
  }

  marke_verdecken();
  act_feldnr = 0;
  adr_str1.fill(' ');
  const int anzahl = anzahl_eintraege();
  eintr_nr = static_cast<int16_t>(anzahl > 0 ? anzahl : 1);
  if (anzahl > 0) (void)load_eintr(eintr_nr);
  wr_eintr_nr();
  wr_eintr();
  load_zl0();
}

void dat_mark_drck() {
  setze_felder();
  eintr_box();
  adr_str1.fill(' ');
  if (anzahl_eintraege() < 1) {
    pr_message(txt_noch_keine);
    return;
  }
  gehe_zu(1);
  save_zl0();
  wr_char(0, 0, block, color2, 80);
  write_button8(8, 15, "Entf", 1);
  wr_str(0, 8, 79, color0, "Markieren/Stornieren");
  write_button8(272, 15, "F8", 1);
  wr_str(0, 39, 79, color0, "Drucken");
  write_button8(400, 15, "Alt-F", 1);
  wr_str(0, 59, 79, color0, "Datensatz suchen");

  marken_loeschen();
  marke_zeigen(color15);
  if (mark_tasten(mark_art{color15, false, true, txt_frage_drucken}) == 1) {
    const int k = markierte_listen();
    adr_liste_anz = static_cast<int16_t>(k);
    // The label printing with addresses prints the entries of s_eintrnr_v[1..k].
    if (k == 0)
      pr_message(txt_nichts_markiert);
    else if (adr_kfg().liste_drucken != nullptr)
      adr_kfg().liste_drucken(k);
  }

  marke_verdecken();
  act_feldnr = 0;
  adr_str1.fill(' ');
  load_zl0();
}

int dat_such_drck(int flag) {
  setze_felder();
  eintr_box();
  const int anzahl = anzahl_eintraege();
  if (anzahl < 1) {
    pr_message(txt_keine_datensaetze);
    return 0;
  }
  eintr_nr = static_cast<int16_t>(anzahl);
  adr_str1.fill(' ');
  (void)load_eintr(eintr_nr);
  char titel[81];
  std::memset(titel, ' ', 80);
  titel[80] = 0;
  std::memcpy(titel, txt_such_titel, std::strlen(txt_such_titel));
  titel_zeile(titel);
  wr_eintr_nr();
  wr_eintr();

  int k = 0;
  for (;;) {
    if (suche_daten() == 1) s_eintrnr_v[++k] = static_cast<uint16_t>(eintr_nr);
    // Deliberate: the list holds gr_eintrnr entries; when it is full the collecting
    // ends as if the user had declined to search on, so that no hit is ever written
    // past its end.
    if (k >= std::min<int>(adr_such_max, gr_eintrnr)) break;
    wr_char(mldg_zl, 1, block, color15, mldg_lgth);
    if (!frage(txt_frage_weiter)) break;
  }
  adr_liste_anz = static_cast<int16_t>(k);
  if (k == 0) return 0;
  // Unless flag is 2, the label printing with addresses prints the k entries.
  if (flag != 2 && adr_kfg().liste_drucken != nullptr) adr_kfg().liste_drucken(k);
  return 1;
}
