// The suite's words for a system error (an errno value), for the messages of the
// programs and the command-line tools, which speak German throughout. Errors the
// table does not name are given as "Systemfehler N".
#pragma once
#include <cerrno>
#include <cstdio>
#include <string>

inline std::string plat_fehlertext(int err) {
  switch (err) {
    case 0: return "kein Fehler";
    case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
    case ENOTDIR: return "ein Teil des Pfades ist kein Verzeichnis";
    case EISDIR: return "ist ein Verzeichnis";
    case EACCES:
    case EPERM: return "Zugriff verweigert";
    case EEXIST: return "existiert schon";
    case ENOSPC: return "kein Platz mehr auf dem Laufwerk";
    case EDQUOT: return "Speicherkontingent erschöpft";
    case EROFS: return "Laufwerk ist schreibgeschützt";
    case ENAMETOOLONG: return "Name zu lang";
    case EMFILE:
    case ENFILE: return "zu viele offene Dateien";
    case ENOMEM: return "nicht genügend Speicher";
    case EIO: return "Ein-/Ausgabefehler";
    case ENOEXEC: return "kein ausführbares Programm";
    case ENOTEMPTY: return "Verzeichnis ist nicht leer";
    case EBUSY: return "Gerät ist belegt";
    case ENXIO:
    case ENODEV: return "Gerät nicht vorhanden";
    case ELOOP: return "zu viele symbolische Verweise";
    case EINVAL: return "ungültiges Argument";
    default: break;
  }
  char s[32];
  std::snprintf(s, sizeof s, "Systemfehler %d", err);
  return s;
}
