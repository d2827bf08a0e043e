#!/bin/sh
# QUB1 in a real SDL window under Xvfb on the real clock: the main menu comes up, a shot is
# taken, "E" "j" end the program with status 0.
set -e
BIN="$1"
TMP="$2/window_smoke"
rm -rf "$TMP"
mkdir -p "$TMP"
printf 'wait 0.5\nshot m\nE\nshot q\nj\n' >"$TMP/keys.txt"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$BIN/korvant-run" --work "$TMP/work" --init --display sdl --clock real \
  --keys "$TMP/keys.txt" --shots "$TMP/shots" qub1 >"$TMP/out.log" 2>&1 || status=$?
cat "$TMP/out.log"
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
grep -q '^ KORVANT (Version 2.1)' "$TMP/shots/m.txt" || { echo "no title row"; cat "$TMP/shots/m.txt"; exit 1; }
grep -q 'Programm beenden ?' "$TMP/shots/q.txt" || { echo "no end dialog"; exit 1; }
echo "window smoke test passed"
