#!/bin/sh
# korvant [VERZEICHNIS] - starts the KORVANT start menu in a work directory
# (default ~/KORVANT). A new work directory gets the data files and the demo files.
set -e
BIN="$(cd "$(dirname "$0")" && pwd)"
WORK="${1:-$HOME/KORVANT}"
SAMPLE=""
for d in "$BIN/../sample" "$BIN/../share/korvant/sample"; do
  [ -d "$d" ] && { SAMPLE="$d"; break; }
done
if [ ! -d "$WORK" ]; then
  mkdir -p "$WORK"
  [ -n "$SAMPLE" ] && cp -p "$SAMPLE"/* "$WORK"/ 2>/dev/null || true
fi
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$KORVANT_DISPLAY" ]; then
  echo "Kein Bildschirm (DISPLAY) gefunden. Ohne Fenster laufen die Programme mit einer Tastenfolge:"
  echo "  $BIN/korvant-run --work \"$WORK\" --init --display headless --keys TASTEN.txt --shots BILDER qubstart"
  exit 1
fi
exec "$BIN/korvant-run" --work "$WORK" --init qubstart
