#!/bin/sh
# Sets up everything on a fresh machine, builds, and starts the suite's start menu in a
# window. The work directory (data files, demo files, printer output) is ./work unless
# KORVANT_WORK says otherwise.
set -e
cd "$(dirname "$0")/.."
sh tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
exec sh build/bin/korvant "${KORVANT_WORK:-$PWD/work}"
