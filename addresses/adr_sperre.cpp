// The address-file lock on the platform's file locks: one lock at a time, counted
// when taken again for the same file, and the refusal in the suite's words.
#include "addresses/adr_sperre.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "addresses/adr_file.h"
#include "platform/dos.h"
#include "platform/file_lock.h"

const char* sperre_programm = "KORVANT";
int sperre_warten_ms = 3000;  // a person waits a moment; the commands refuse at once

namespace {

constexpr int text_lgth = 79;  // cells of a message, without the first column

PlatLock g_sperre;
int g_tiefe = 0;                     // sperre_holen calls not yet given up
int g_art = sperre_lesen;            // art of the lock held
char g_datei[adr_namelgth * 4] = {};  // absolute DOS path of the locked file
char g_text[text_lgth + 1] = {};

// The absolute DOS form of a name; the name itself when it has none.
void voller_name(const char* name, char* out, int size) {
  if (plat_dos_fullpath(name, out, size) == 0) std::snprintf(out, static_cast<size_t>(size), "%s", name);
}

// The last component of a DOS path.
std::string kurzname(const char* p) {
  const char* k = p;
  for (const char* s = p; *s != 0; ++s)
    if (*s == '\\' || *s == '/' || *s == ':') k = s + 1;
  return k;
}

// The refusal, cut to the message row.
void setze_text(const std::string& t) {
  const size_t n = t.size() < sizeof g_text - 1 ? t.size() : sizeof g_text - 1;
  std::memcpy(g_text, t.data(), n);
  g_text[n] = 0;
}

std::string ordner(const std::string& p) { return p.substr(0, p.rfind('/') + 1); }

// The last host component without its extension, upper case.
std::string stamm(const std::string& p) {
  std::string n = p.substr(p.rfind('/') + 1);
  n = n.substr(0, n.rfind('.'));
  for (char& c : n)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return n;
}

// Deliberate: the five files of an address file must be one set. A name that stands
// in the directory in two cases (DEMO.ADR and demo.adr) would have the address file
// taken from one and key files from the other, and a key file that is a link to
// anything but the key file beside the file the address file's name leads to would
// have the key files written elsewhere than the addresses (a shared address file
// reached through a link needs its key files beside it, linked too). Both are
// refused with the names, instead of writing half of the set.
bool namen_pruefen(const char* voll) {
  char name[sizeof g_datei];
  const std::string adr_echt = plat_real_path(voll);
  for (int i = -1; i < anz_index; ++i) {
    std::snprintf(name, sizeof name, "%s", voll);
    set_dat_ext(name, sizeof name, i < 0 ? ".ADR" : index_v[i].ext);
    std::string namen;
    if (plat_case_names(name, &namen) > 1) {
      setze_text("Name in zwei Schreibweisen: " + namen);
      return false;
    }
    if (i < 0 || adr_echt.empty()) continue;
    const std::string echt = plat_real_path(name);
    if (!echt.empty() && (ordner(echt) != ordner(adr_echt) || stamm(echt) != stamm(adr_echt))) {
      setze_text(kurzname(name) + " ist nicht die Indexdatei neben " + kurzname(voll) + ": " + echt);
      return false;
    }
  }
  return true;
}

}  // namespace

// Deliberate: the programs were made for one program at a time on one machine; with
// several programs or desks on one address file, a writer without the lock would
// lose entries (a count written from a stale copy, two appends at the same entry
// number), so every change of the file set is made under its exclusive lock and a
// refused program changes nothing.
int sperre_holen(const char* adr_name, int art) {
  char voll[sizeof g_datei];
  voller_name(adr_name, voll, sizeof voll);
  if (g_tiefe > 0) {
    if (std::strcmp(voll, g_datei) == 0 && (art == sperre_lesen || g_art == sperre_schreiben)) {
      ++g_tiefe;
      return 1;
    }
    setze_text("Adressdatei ist schon gesperrt: " + kurzname(g_datei));
    return 0;
  }
  if (!namen_pruefen(voll)) return 0;
  const int r = plat_lock_take(voll, art == sperre_schreiben ? PLAT_LOCK_EXCLUSIVE : PLAT_LOCK_SHARED,
                               sperre_warten_ms, sperre_programm, &g_sperre);
  if (r == PLAT_LOCK_TAKEN) {
    std::memcpy(g_datei, voll, sizeof g_datei);
    g_art = art;
    g_tiefe = 1;
    g_text[0] = 0;
    return 1;
  }
  if (r == PLAT_LOCK_FAILED) {
    setze_text("Adressdatei kann nicht gesperrt werden: " + kurzname(voll));
    return 0;
  }
  const int h = g_sperre.held_by;
  const char* wer = g_sperre.holder;
  if (h == 2)
    setze_text("Adressdatei wird gerade gelesen: " + kurzname(voll));
  else if (h == 1 && wer[0] != 0)
    setze_text("Adressdatei wird gerade bearbeitet: " + kurzname(voll) + " (" + std::string(wer) + ")");
  else
    setze_text("Adressdatei wird gerade bearbeitet: " + kurzname(voll));
  return 0;
}

void sperre_freigeben() {
  if (g_tiefe <= 0) return;
  if (--g_tiefe > 0) return;
  plat_lock_release(&g_sperre);
  g_datei[0] = 0;
}

int sperre_gehalten(const char* adr_name, int art) {
  if (g_tiefe <= 0) return 0;
  char voll[sizeof g_datei];
  voller_name(adr_name, voll, sizeof voll);
  return std::strcmp(voll, g_datei) == 0 && (art == sperre_lesen || g_art == sperre_schreiben) ? 1 : 0;
}

const char* sperre_text() { return g_text; }
