#!/bin/sh
# The real window under Xvfb on the real clock.
# QUB1: the main menu comes up, a shot is taken, "E" "j" end the program with status 0.
# QUB2: its main menu and letter screen come up, "b" "j" end it.
# QUB_IMP: its first text screen, captured from the window (xwd) while the program
# waits, must be its headless shot pixel for pixel, scaled by the window's factor.
set -e
BIN="$1"
TMP="$2/window_smoke"
VERGLEICH="$3"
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

# QUB2: its main menu and the letter screen come up in the window; "b" "j" end it.
Q2="$TMP/qub2"
mkdir -p "$Q2"
printf 'wait 0.5\nshot m\ns\nshot brief\nEsc\nb\nj\n' >"$Q2/keys.txt"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$BIN/korvant-run" --work "$Q2/work" --init --display sdl --clock real \
  --keys "$Q2/keys.txt" --shots "$Q2/shots" qub2 >"$Q2/out.log" 2>&1 || status=$?
cat "$Q2/out.log"
[ "$status" -eq 0 ] || { echo "qub2: exit status $status"; exit 1; }
grep -q 'Adressendatei laden' "$Q2/shots/m.txt" || { echo "qub2: no main menu"; cat "$Q2/shots/m.txt"; exit 1; }
grep -q '^ Brief/Mitteilung' "$Q2/shots/brief.txt" || { echo "qub2: no letter screen"; exit 1; }
echo "qub2 window smoke test passed"

[ -n "$VERGLEICH" ] || exit 0
IMP="$TMP/imp"
mkdir -p "$IMP"
# The shot is taken while the program waits; the capture follows it during the
# second wait, then "E" ends the import.
printf 'wait 0.5\nshot text\nwait 1\nE\n' >"$IMP/keys.txt"
cat >"$IMP/run.sh" <<EOS
"$BIN/korvant-run" --work "$IMP/work" --init --display sdl --clock real \
  --keys "$IMP/keys.txt" --shots "$IMP/shots" qub_imp >"$IMP/out.log" 2>&1 &
i=0
while [ ! -f "$IMP/shots/text.txt" ] && [ \$i -lt 100 ]; do sleep 0.05; i=\$((i+1)); done
xwd -name qub_imp -silent -nobdrs >"$IMP/fenster.xwd" || echo "no window capture"
wait \$! || echo "qub_imp: exit status \$?"
EOS
xvfb-run -a -s "-screen 0 1280x1024x24" sh "$IMP/run.sh" >"$IMP/run.log" 2>&1 || true
cat "$IMP/out.log" "$IMP/run.log"
[ -s "$IMP/run.log" ] && exit 1
pngtopnm "$IMP/shots/text.png" >"$IMP/text.ppm"
"$VERGLEICH" "$IMP/fenster.xwd" "$IMP/text.ppm" || { echo "QUB_IMP's window differs from its headless shot"; exit 1; }
echo "window text screen test passed"
