#!/bin/sh
# Keys from the keyboard itself in the real window under Xvfb: while the key script
# waits, xdotool types into the window, and what the program made of the keys is read
# from its shots, from the window captured with xwd and from its beeps.
#
# The X servers here take no new keyboard layout (setxkbmap and xmodmap leave the keymap
# as it is), so the layouts' letters are covered by the translation table's own tests;
# this test holds the window's path: Alt-letters as key words, text that code page 437
# lacks as its nearest character or a beep.
set -e
BIN="$1"
TMP="$2/window_keys"
VERGLEICH="$3"
rm -rf "$TMP"
mkdir -p "$TMP"
command -v xdotool >/dev/null || { echo "xdotool fehlt (tools/deps.sh installiert es)"; exit 1; }

# The same screen headless: QUB1 with the key script $2 in directory $1.
ohne_fenster() {
  mkdir -p "$1"
  sh "$BIN/korvant" --einrichten "$1/work" >/dev/null
  printf "$2" >"$1/keys.txt"
  "$BIN/korvant-run" --work "$1/work" --init --display headless --keys "$1/keys.txt" --shots "$1/shots" qub1 \
    >"$1/out.log" 2>&1 || true
}

# QUB1 in a window on the real clock with the key script $2 in directory $1; every
# further argument "SHOT|ARGS" runs "xdotool ARGS" once the shot SHOT is written (the
# beeps until then are counted into $1/SHOT.beeps), and "SHOT|xwd" captures the window
# then as $1/SHOT.xwd.
im_fenster() {
  dir="$1"; keys="$2"; shift 2
  mkdir -p "$dir"
  sh "$BIN/korvant" --einrichten "$dir/work" >/dev/null
  printf "$keys" >"$dir/keys.txt"
  {
    echo "KORVANT_BEEP_LOG=\"$dir/beeps\" \"$BIN/korvant-run\" --work \"$dir/work\" --init --display sdl \\"
    echo "  --clock real --keys \"$dir/keys.txt\" --shots \"$dir/shots\" qub1 >\"$dir/out.log\" 2>&1 &"
    echo "p=\$!"
    for a in "$@"; do
      shot="${a%%|*}"; was="${a#*|}"
      echo "i=0; while [ ! -f \"$dir/shots/$shot.txt\" ] && [ \$i -lt 200 ]; do sleep 0.05; i=\$((i+1)); done"
      if [ "$was" = xwd ]; then
        echo "xwd -name qub1 -silent -nobdrs >\"$dir/$shot.xwd\" || echo \"no capture of $shot\""
      else
        echo "cat \"$dir/beeps\" 2>/dev/null | wc -l >\"$dir/$shot.beeps\""
        echo "xdotool search --sync --name '^qub1\$' windowfocus --sync"
        printf 'xdotool %s\n' "$was"
      fi
    done
    echo "wait \$p || true"
  } >"$dir/run.sh"
  LANG=C.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24" sh "$dir/run.sh" >"$dir/run.log" 2>&1 || true
  cat "$dir/out.log" "$dir/run.log"
}

fehler() { echo "$1"; shift; for f in "$@"; do echo "--- $f"; cat "$f" 2>/dev/null || true; done; exit 1; }

# Alt+Z in the label text opens the font choice, exactly the screen the script's A-z
# brings headless; Alt+Y means nothing there and leaves the editor as it was.
laden='l\nTab\nEnter\nwait 1.5\nt\nwait 0.3\nshot editor\n'
ohne_fenster "$TMP/alt_z_kopf" "${laden}A-z\nshot schrift\n"
grep -q 'Schriftart der Etikett-Zeilen' "$TMP/alt_z_kopf/shots/schrift.txt" ||
  fehler "headless: A-z opens no font choice" "$TMP/alt_z_kopf/shots/schrift.txt"
im_fenster "$TMP/alt_z" "wait 0.5\n${laden}wait 3\nshot schrift\nwait 0.5\nEsc\n" 'editor|key alt+z' 'schrift|xwd'
grep -q 'Schriftart der Etikett-Zeilen' "$TMP/alt_z/shots/schrift.txt" ||
  fehler "window: Alt+Z opens no font choice" "$TMP/alt_z/shots/schrift.txt"
pngtopnm "$TMP/alt_z_kopf/shots/schrift.png" >"$TMP/alt_z/kopf.ppm"
"$VERGLEICH" --zeiger "$TMP/alt_z/schrift.xwd" "$TMP/alt_z/kopf.ppm" ||
  fehler "the window's font choice differs from the headless shot"
im_fenster "$TMP/alt_y" "wait 0.5\n${laden}wait 3\nshot danach\nwait 0.5\nEsc\n" 'editor|key alt+y'
cmp -s "$TMP/alt_y/shots/editor.txt" "$TMP/alt_y/shots/danach.txt" ||
  fehler "window: Alt+Y changed the label editor" "$TMP/alt_y/shots/danach.txt"
echo "window Alt keys test passed"

# Text into the first field of a new address: "Łódź" enters as "Lódz" without a beep,
# "€" beeps once and leaves the field as it was.
form='a\nr\nj\n"adressen"\nEnter\nwait 0.3\nshot form\n'
im_fenster "$TMP/text" "wait 0.5\n${form}wait 3\nshot eins\nwait 3\nshot zwei\nwait 0.5\n" \
  "form|type --delay 300 'Łódź'" "eins|type --delay 300 '€'"
grep -q 'Lódz' "$TMP/text/shots/eins.txt" || fehler "window: Łódź did not enter as Lódz" "$TMP/text/shots/eins.txt"
[ "$(cat "$TMP/text/eins.beeps")" -eq 0 ] || fehler "window: Łódź beeped" "$TMP/text/beeps"
cmp -s "$TMP/text/shots/eins.png" "$TMP/text/shots/zwei.png" || fehler "window: € changed the field" "$TMP/text/shots/zwei.txt"
[ "$(wc -l <"$TMP/text/beeps")" -eq 1 ] || fehler "window: € did not beep once" "$TMP/text/beeps"
echo "window typed text test passed"
