#!/bin/sh
# Runs one reader's fuzz target for a few seconds: a fresh corpus made of the seed
# files given (valid files of the kind) and the fixed inputs of tests/fuzz/korpus/NAME
# (every crash found so far), which libFuzzer runs first.
# Usage: run_fuzz.sh FUZZER NAME SECONDS WORKDIR SEED...
set -e
fuzzer=$1 name=$2 seconds=$3 work=$4
shift 4
rm -rf "$work"
mkdir -p "$work/korpus" "$work/funde"
# A seed A+B is the files A and B one after the other (a file with the one it names).
n=0
for f in "$@"; do
  n=$((n + 1))
  case "$f" in
    *+*) cat "${f%%+*}" "${f#*+}" > "$work/korpus/seed$n" ;;
    *) [ -f "$f" ] && cp "$f" "$work/korpus/" ;;
  esac
done
# PCX pictures as another program writes them (netpbm), when it is there.
if [ "$name" = pcx ] && command -v ppmtopcx >/dev/null 2>&1; then
  printf 'P1\n12 5\n101010101010\n010101010101\n111111000000\n000000111111\n100000000001\n' |
    ppmtopcx >"$work/korpus/netpbm.pcx" 2>/dev/null || true
fi
fixed="$(dirname "$0")/korpus/$name"
if [ -d "$fixed" ]; then cp "$fixed"/* "$work/korpus/" 2>/dev/null || true; fi
cd "$work"
KORVANT_FUZZ_READER=$name exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -seed=7 \
  -max_len=65536 -artifact_prefix="$work/funde/" "$work/korpus"
