#!/bin/sh
# Sets up everything on a fresh machine, builds, and starts the suite's start menu in a
# window. Only what the programs need is installed and built: the programs and their data
# files, not the tests, benchmarks, fuzz targets, man pages or menu entry (tools/test.sh). The work directory (data files, demo files, printer output) is ./work unless
# KORVANT_WORK says otherwise. Without a display it sets up the work directory, says how
# to run the programs headless, and ends with status 0: there is nothing more to do.
set -e
cd "$(dirname "$0")/.."
sh tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANT_TESTS=OFF -DKORVANT_DOCS=OFF >/dev/null
cmake --build build -j"$(nproc)"
WORK="${KORVANT_WORK:-$PWD/work}"
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$KORVANT_DISPLAY" ]; then
  sh build/bin/korvant --einrichten "$WORK"
  echo "Kein Bildschirm (DISPLAY) gefunden: das Startmenü startet nicht im Fenster."
  echo "Ohne Fenster laufen die Programme mit einer Tastenfolge, einer Textdatei mit einem"
  echo "Eintrag je Zeile (\"Text\", Enter, F1, A-x, wait 2, shot NAME, ...; korvant-run --help):"
  echo "  build/bin/korvant-run --work \"$WORK\" --display headless --keys TASTEN.txt --shots BILDER qubstart"
  exit 0
fi
exec sh build/bin/korvant "$WORK"
