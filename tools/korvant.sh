#!/bin/sh
# korvant - starts the KORVANT start menu in a work directory (default ~/KORVANT).
# A new or empty work directory gets the data files and the demo files first.
BIN="$(cd "$(dirname "$0")" && pwd)"

aufruf() {
  echo "Aufruf: korvant [--einrichten] [VERZEICHNIS]"
  echo "        korvant [VERZEICHNIS] --drucker [NAME]"
}

hilfe() {
  aufruf
  cat <<'TEXT'
  Startet das Startmenü QUBSTART im Fenster, im Arbeitsverzeichnis VERZEICHNIS
  (Vorgabe: ~/KORVANT). Ein neues oder leeres Arbeitsverzeichnis bekommt zuerst die
  Datendateien und die Demodateien (DEMO.ADR, ADRESSE.QUB, ABSENDER.QUB, EINLADNG.BRF,
  ANMELD.MSK, KUNDEN.DBF).

  --einrichten   richtet das Arbeitsverzeichnis nur ein und startet nichts
  --drucker      zeigt die Drucker zur Wahl: PDF-Datei und die Warteschlangen des
                 Drucksystems (CUPS), die Standard-Warteschlange markiert, und den
                 eingestellten Drucker
  --drucker NAME druckt von nun an auf NAME (eine Warteschlange, PDF-Datei oder
                 ein Ziel wie cups:BUERO); gespeichert in DRUCKER.INI des
                 Arbeitsverzeichnisses. In QUB1 wählt Treiber, F8 den Drucker, in
                 QUB2 F8 im Hauptmenü.
  -h, --help     diese Hilfe
  --version      die Version

  Ohne Bildschirm (DISPLAY) laufen die Programme mit einer Tastenfolge, siehe
  korvant-run --help.

  Die Druckvorschau (Drucker pdf:, cups:) druckt auf das Papier KORVANT_PAPIER
  (A4, Letter oder endlos; Vorgabe A4) und verschiebt alles um KORVANT_VERSATZ
  (X,Y in mm, z. B. KORVANT_VERSATZ=1.5,-2); eine Testseite zum Nachmessen schreibt
  korvant-druck --testseite test.pdf.
TEXT
}

fehler() {
  echo "korvant: $1" >&2
  aufruf >&2
  exit 2
}

EINRICHTEN=0
DRUCKER=0
DRUCKER_NAME=""
WORK=""
verzeichnis() {
  [ -z "$WORK" ] || fehler "nur ein Verzeichnis, nicht auch $1"
  WORK="$1"
}
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) hilfe; exit 0 ;;
    --version) echo "korvant (KORVANT) @PROJECT_VERSION@"; exit 0 ;;
    --einrichten) EINRICHTEN=1 ;;
    --drucker)
      DRUCKER=1
      case "${2-}" in
        ""|-*) ;;
        *) DRUCKER_NAME="$2"; shift ;;
      esac
      ;;
    --) shift; for a in "$@"; do verzeichnis "$a"; done; break ;;
    -*) fehler "unbekannte Option $1" ;;
    *) verzeichnis "$1" ;;
  esac
  shift
done
[ -n "$WORK" ] || WORK="$HOME/KORVANT"

SAMPLE=""
for d in "$BIN/../sample" "$BIN/../share/korvant/sample"; do
  [ -d "$d" ] && { SAMPLE="$d"; break; }
done
if [ -e "$WORK" ] && [ ! -d "$WORK" ]; then
  echo "korvant: $WORK ist kein Verzeichnis" >&2
  exit 2
fi
# The demo files go into a directory that is new or still empty, never over a user's files.
if [ ! -d "$WORK" ] || [ -z "$(ls -A "$WORK" 2>/dev/null)" ]; then
  mkdir -p "$WORK" 2>/dev/null || { echo "korvant: $WORK kann nicht angelegt werden" >&2; exit 2; }
  if [ -n "$SAMPLE" ]; then
    cp -p "$SAMPLE"/* "$WORK"/ 2>/dev/null || { echo "korvant: die Demodateien können nicht nach $WORK kopiert werden" >&2; exit 2; }
  fi
fi
"$BIN/korvant-run" --work "$WORK" --init || exit 2
if [ "$DRUCKER" -eq 1 ]; then
  if [ -n "$DRUCKER_NAME" ]; then
    exec "$BIN/korvant-run" --work "$WORK" --drucker "$DRUCKER_NAME"
  fi
  exec "$BIN/korvant-run" --work "$WORK" --drucker
fi
[ "$EINRICHTEN" -eq 1 ] && { echo "Arbeitsverzeichnis eingerichtet: $WORK"; exit 0; }

if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$KORVANT_DISPLAY" ]; then
  {
    echo "korvant: kein Bildschirm (DISPLAY) gefunden, das Startmenü kann nicht im Fenster starten."
    echo "Ohne Fenster laufen die Programme mit einer Tastenfolge (ein Eintrag je Zeile, siehe korvant-run --help):"
    echo "  $BIN/korvant-run --work \"$WORK\" --display headless --keys TASTEN.txt --shots BILDER qubstart"
  } >&2
  exit 2
fi
exec "$BIN/korvant-run" --work "$WORK" qubstart
