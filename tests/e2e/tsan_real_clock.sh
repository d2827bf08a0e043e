#!/bin/sh
# QUB1 on the real clock, where the tick task runs on its own thread and the spooler
# sends a print job from there while the program's thread goes on, in a build with
# ThreadSanitizer: the key script loads the demo label, prints two copies to a file,
# waits while the tick thread sends, and the run must end without a report. Then
# korvant-etiketten prints the demo labels to a PDF, drawing the pages in its second thread.
# Usage: tsan_real_clock.sh BIN_DIR TMP_DIR SAMPLE_DIR
set -e
BIN="$1"
TMP="$2/tsan_real_clock"
rm -rf "$TMP"
mkdir -p "$TMP/work"
cp "$3/ADRESSE.QUB" "$TMP/work/"
printf 'l\nTab\nEnter\nwait 1\nd\ne\nBS\n2\nF3\nwait 1.5\nshot fertig\n' >"$TMP/keys.txt"
status=0
TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1" \
  "$BIN/korvant-run" --work "$TMP/work" --init --display headless --clock real \
  --printer "file:$TMP/lpt.prn" --keys "$TMP/keys.txt" --shots "$TMP/shots" qub1 >"$TMP/out.log" 2>&1 || status=$?
if grep -q "ThreadSanitizer" "$TMP/out.log"; then cat "$TMP/out.log"; exit 1; fi
[ "$status" -eq 99 ] || { cat "$TMP/out.log"; echo "exit status $status"; exit 1; }
[ -s "$TMP/lpt.prn" ] || { echo "nothing printed"; exit 1; }
cp "$3/DEMO.ADR" "$3/DEMO.ID1" "$3/DEMO.ID2" "$3/DEMO.ID3" "$3/DEMO.ID4" "$TMP/work/"
status=0
(cd "$TMP/work" && TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1" \
  "$BIN/korvant-etiketten" --treiber NADEL24.PRN --sortierung name --ausgabe etiketten.pdf \
  DEMO.ADR ADRESSE.QUB) >"$TMP/etiketten.log" 2>&1 || status=$?
if grep -q "ThreadSanitizer" "$TMP/etiketten.log" || [ "$status" -ne 0 ]; then
  cat "$TMP/etiketten.log"; echo "korvant-etiketten: exit status $status"; exit 1
fi
[ -s "$TMP/work/etiketten.pdf" ] || { echo "korvant-etiketten wrote no PDF"; exit 1; }
echo "real-clock run clean under ThreadSanitizer ($(wc -c <"$TMP/lpt.prn") bytes printed)"
