#!/bin/sh
# The real window under Xvfb on the real clock.
# QUB1: the main menu comes up, a shot is taken, "E" "j" end the program with status 0.
# QUB2: its main menu and letter screen come up, "b" "j" end it.
# QUB_IMP: its first text screen, captured from the window (xwd) while the program
# waits, must be its headless shot pixel for pixel, scaled by the window's factor;
# started directly and from the start menu.
set -e
BIN="$1"
TMP="$2/window_smoke"
VERGLEICH="$3"
rm -rf "$TMP"
mkdir -p "$TMP"

# Runs program $2 in a window on the real clock with the key script $3, its work
# directory, shots and output in directory $1; shows the output and leaves the exit
# status in $status.
im_fenster() {
  mkdir -p "$1"
  printf "$3" >"$1/keys.txt"
  status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BIN/korvant-run" --work "$1/work" --init --display sdl --clock real \
    --keys "$1/keys.txt" --shots "$1/shots" "$2" >"$1/out.log" 2>&1 || status=$?
  cat "$1/out.log"
}

im_fenster "$TMP" qub1 'wait 0.5\nshot m\nE\nshot q\nj\n'
[ "$status" -eq 0 ] || { echo "exit status $status"; exit 1; }
grep -q '^ KORVANT (Version 2.1)' "$TMP/shots/m.txt" || { echo "no title row"; cat "$TMP/shots/m.txt"; exit 1; }
grep -q 'Programm beenden ?' "$TMP/shots/q.txt" || { echo "no end dialog"; exit 1; }
echo "window smoke test passed"

# QUB2: its main menu and the letter screen come up in the window; "b" "j" end it.
Q2="$TMP/qub2"
im_fenster "$Q2" qub2 'wait 0.5\nshot m\ns\nshot brief\nEsc\nb\nj\n'
[ "$status" -eq 0 ] || { echo "qub2: exit status $status"; exit 1; }
grep -q 'Adressendatei laden' "$Q2/shots/m.txt" || { echo "qub2: no main menu"; cat "$Q2/shots/m.txt"; exit 1; }
grep -q '^ Brief/Mitteilung' "$Q2/shots/brief.txt" || { echo "qub2: no letter screen"; exit 1; }
echo "qub2 window smoke test passed"

[ -n "$VERGLEICH" ] || exit 0

# Runs program $2 with the key script $3 in directory $1 in a window; whenever the
# shot named in $4, $5, ... has been written, captures the window named by the word
# before the colon ("qub_imp:text") with xwd and compares it with the shot; the
# start menu's and QUB2's windows show the mouse pointer on top, which the shot never
# holds.
fenster_vergleich() {
  dir="$1"; prog="$2"; keys="$3"; shift 3
  mkdir -p "$dir"
  printf "$keys" >"$dir/keys.txt"
  {
    echo "\"$BIN/korvant-run\" --work \"$dir/work\" --init --display sdl --clock real \\"
    echo "  --keys \"$dir/keys.txt\" --shots \"$dir/shots\" $prog >\"$dir/out.log\" 2>&1 &"
    echo "p=\$!"
    for f in "$@"; do
      win="${f%%:*}"; shot="${f#*:}"
      echo "i=0; while [ ! -f \"$dir/shots/$shot.txt\" ] && [ \$i -lt 100 ]; do sleep 0.05; i=\$((i+1)); done"
      echo "xwd -name $win -silent -nobdrs >\"$dir/$shot.xwd\" || echo \"no capture of $win\""
    done
    echo "wait \$p || echo \"$prog: exit status \$?\""
  } >"$dir/run.sh"
  xvfb-run -a -s "-screen 0 1280x1024x24" sh "$dir/run.sh" >"$dir/run.log" 2>&1 || true
  cat "$dir/out.log" "$dir/run.log"
  [ -s "$dir/run.log" ] && return 1
  for f in "$@"; do
    win="${f%%:*}"; shot="${f#*:}"
    zeiger=""; [ "$win" = qub_imp ] || zeiger=--zeiger
    pngtopnm "$dir/shots/$shot.png" >"$dir/$shot.ppm"
    "$VERGLEICH" $zeiger "$dir/$shot.xwd" "$dir/$shot.ppm" || { echo "window differs from the headless shot $shot"; return 1; }
  done
}

# QUB_IMP's text screen started directly, and from the start menu (whose window is
# compared again after the import has ended).
fenster_vergleich "$TMP/imp" qub_imp 'wait 0.5\nshot text\nwait 0.5\nE\n' qub_imp:text || exit 1
fenster_vergleich "$TMP/start" qubstart \
  'wait 0.3\ni\nwait 0.5\nshot text\nwait 0.5\nE\nwait 0.5\nshot zurueck\nwait 0.5\nb\n' \
  qub_imp:text qubstart:zurueck || exit 1
echo "window text screen test passed"

# QUB2's main menu and letter screen in the window, pixel for pixel as headless.
fenster_vergleich "$TMP/qub2v" qub2 \
  'wait 0.5\nshot menue\nwait 0.5\ns\nwait 0.5\nshot brief\nwait 0.5\nEsc\nb\nj\n' \
  qub2:menue qub2:brief || exit 1
echo "qub2 window picture test passed"
