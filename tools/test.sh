#!/bin/sh
# Sets up everything on a fresh machine, builds, and runs all tests: once in the normal
# build and once with AddressSanitizer and UndefinedBehaviorSanitizer, both with warnings
# as errors. Last it builds the benchmarks in the Release configuration exactly as
# bench/README.md says, so the documented commands keep working.
set -e
cd "$(dirname "$0")/.."
sh tools/deps.sh
JOBS="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANT_WERROR=ON >/dev/null
cmake --build build -j"$JOBS"
(cd build && ctest --output-on-failure -j"$JOBS")
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVANT_SANITIZE=ON -DKORVANT_WERROR=ON >/dev/null
cmake --build build-asan -j"$JOBS"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$JOBS")
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-rel -j"$JOBS" --target bench
