#!/bin/sh
# Sets up everything on a fresh machine, builds, and starts the suite in a window.
# The work directory (data files, printer output) is ./work unless KORVANT_WORK says otherwise.
set -e
cd "$(dirname "$0")/.."
sh tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
WORK="${KORVANT_WORK:-$PWD/work}"
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
  echo "Kein Bildschirm (DISPLAY) gefunden. Ohne Fenster läuft das Programm so:"
  echo "  build/bin/korvant-run --work \"$WORK\" --init --display headless --keys TASTEN.txt --shots BILDER qub1"
  exit 1
fi
exec build/bin/korvant-run --work "$WORK" --init --display sdl qub1
