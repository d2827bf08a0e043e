#!/bin/sh
# Sets up everything on a fresh machine, builds, and runs all tests: once in the normal
# build and once with AddressSanitizer and UndefinedBehaviorSanitizer, both with warnings
# as errors. Then clang builds every program and tool with the readers' fuzz targets
# (all libraries instrumented for libFuzzer, with ASan and UBSan) and runs each reader a
# few seconds, and a ThreadSanitizer build runs QUB1 on the real clock, where the tick
# task has its own thread. Last it builds the benchmarks in the Release configuration exactly as
# bench/README.md says, so the documented commands keep working.
set -e
cd "$(dirname "$0")/.."
sh tools/deps.sh test
JOBS="$(nproc)"

# Runs the tests of build directory $1 (further arguments go to ctest). A run fails
# when a test failed, was skipped or did not run, or when no test was found: a test
# that vanishes (a tool missing, a test disabled) fails the run like a failing one.
run_tests() {
  dir="$1"
  shift
  (cd "$dir" && ctest --output-on-failure --no-tests=error -O ctest.log "$@") || exit 1
  if grep -E '\*\*\*(Skipped|Not Run)|tests did not run' "$dir/ctest.log"; then
    echo "tests were skipped or did not run in $dir" >&2
    exit 1
  fi
}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANT_WERROR=ON -DKORVANT_TESTS=ON -DKORVANT_DOCS=ON >/dev/null
cmake --build build -j"$JOBS"
run_tests build -j"$JOBS"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKORVANT_SANITIZE=ON -DKORVANT_WERROR=ON >/dev/null
cmake --build build-asan -j"$JOBS"
(export ASAN_OPTIONS=detect_leaks=0; run_tests build-asan -j"$JOBS")
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANT_FUZZ=ON \
  -DKORVANT_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$JOBS" --target reader_fuzz printer_fuzz qub1 qub2 qubstart qub_imp korvant-run korvant-etiketten korvant-briefe \
  korvant-druck korvant-adressen
run_tests build-fuzz -j"$JOBS" -L fuzz
cmake -S . -B build-tsan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANT_TSAN=ON \
  -DKORVANT_WERROR=ON >/dev/null
cmake --build build-tsan -j"$JOBS" --target qub1 korvant-run korvant-etiketten korvant_data
run_tests build-tsan -L tsan
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-rel -j"$JOBS" --target bench
