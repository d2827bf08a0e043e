// The command line of the korvant-* programs: a table of options, one row each with
// its name, whether it takes a value, its lines of the help text and the function
// that takes its value into the program's settings. A program declares its table,
// calls lies_optionen and reports what went wrong in its own words; a new option is
// one more row (and its help lines appear in the help text by themselves).
//
//   --name WERT and --name=WERT give a value; -h, --help and --hilfe ask for the help;
//   --version prints the program's name and version and ends the program;
//   everything else is a file argument (with kurze_optionen, "-x" is an unknown option).
#pragma once

#include "korvant_version.h"

#include <errno.h>

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace optionen {

// --version: the program's name and the suite's version on the standard output, status 0.
[[noreturn]] inline void version_zeigen() {
  std::printf("%s (KORVANT) %s\n", program_invocation_short_name, KORVANT_VERSION);
  std::exit(0);
}

// One option of a program whose settings are E.
template <class E>
struct Option {
  std::string_view name;  // with the two dashes: "--ausgabe"
  bool mit_wert;          // takes a value; false: a switch
  const char* hilfe;      // its lines of the help text, each ending with a newline
  // Takes the value (empty for a switch) into the settings; returns "" when it is
  // good, else the refusal as the program prints it.
  std::string (*setzen)(E& e, std::string_view wert);
};

// What reading the command line found; the reading stops at the first fault.
struct Befund {
  enum Art {
    gut,         // every option taken, dateien holds the file arguments
    hilfe,       // -h, --help or --hilfe
    unbekannt,   // an option not in the table: name, argument
    ohne_wert,   // the last argument is an option that wants a value: name
    mit_wert,    // a switch given as --name=WERT: name
    zu_viele,    // more file arguments than the program takes
    abgelehnt,   // the option's function refused the value: text
  } art = gut;
  std::string name;      // the option's name, without "=WERT"
  std::string argument;  // the whole argument as given
  std::string text;      // the refusal of abgelehnt
  std::vector<const char*> dateien;
};

struct Regeln {
  int max_dateien;              // file arguments at most
  bool kurze_optionen = false;  // "-x" is an option (unknown unless -h), not a file
};

// The row named name, or nullptr.
template <class E>
const Option<E>* finde(std::span<const Option<E>> tabelle, std::string_view name) {
  for (const Option<E>& o : tabelle)
    if (o.name == name) return &o;
  return nullptr;
}

// The setting function of an option whose value is kept as text in the member Feld.
template <class E, std::string E::*Feld>
std::string text(E& e, std::string_view wert) {
  e.*Feld = wert;
  return "";
}

// Reads argv[1..argc-1] into e through the table, in order.
template <class E>
Befund lies_optionen(int argc, char** argv, std::span<const Option<E>> tabelle, E& e, const Regeln& regeln) {
  Befund b;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "-h" || a == "--help" || a == "--hilfe") {
      b.art = Befund::hilfe;
      return b;
    }
    if (a == "--version") version_zeigen();
    const bool ist_option = a.starts_with("--") || (regeln.kurze_optionen && a.size() > 1 && a[0] == '-');
    if (!ist_option) {
      if (static_cast<int>(b.dateien.size()) == regeln.max_dateien) {
        b.art = Befund::zu_viele;
        return b;
      }
      b.dateien.push_back(argv[i]);
      continue;
    }
    std::string_view name = a, wert;
    const size_t gleich = a.starts_with("--") ? a.find('=') : std::string_view::npos;
    if (gleich != std::string_view::npos) {
      name = a.substr(0, gleich);
      wert = a.substr(gleich + 1);
    }
    b.name = std::string(name);
    b.argument = std::string(a);
    const Option<E>* o = finde(tabelle, name);
    if (o == nullptr) {
      b.art = Befund::unbekannt;
      return b;
    }
    if (!o->mit_wert && gleich != std::string_view::npos) {
      b.art = Befund::mit_wert;
      return b;
    }
    if (o->mit_wert && gleich == std::string_view::npos) {
      if (i + 1 >= argc) {
        b.art = Befund::ohne_wert;
        return b;
      }
      wert = argv[++i];
    }
    b.text = o->setzen(e, wert);
    if (!b.text.empty()) {
      b.art = Befund::abgelehnt;
      return b;
    }
  }
  b.name.clear();
  b.argument.clear();
  return b;
}

// The one-line refusal of a Befund other than gut and hilfe, in the words the
// programs share.
inline std::string fehlertext(const Befund& b) {
  switch (b.art) {
    case Befund::unbekannt: return "unbekannte Option " + b.name;
    case Befund::ohne_wert: return "Option " + b.name + " ohne Wert";
    case Befund::mit_wert: return "Option " + b.name + " ohne Wert erwartet";
    case Befund::zu_viele: return "zu viele Dateien";
    case Befund::abgelehnt: return b.text;
    case Befund::gut:
    case Befund::hilfe: break;
  }
  return "";
}

// The help lines of every row, in the order of the table.
template <class E>
std::string hilfe_zeilen(std::span<const Option<E>> tabelle) {
  std::string s;
  for (const Option<E>& o : tabelle) s += o.hilfe;
  return s;
}

// A whole number of at most nine digits in [lo, hi], or -1.
inline long zahl(std::string_view s, long lo, long hi) {
  if (s.empty() || s.size() > 9) return -1;
  long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v >= lo && v <= hi ? v : -1;
}

}  // namespace optionen
