#!/bin/sh
# The desktop's menu entry and the AppStream data as built: both validators accept
# them, the entry is German, in the office menu, starts the launcher with the suite's
# icon, and the metadata's screenshot is the shot of the start menu. The users' guide
# shows pictures this build has made, and every one of them.
#   menue.sh BUILD_DIR APP_ID SOURCE_DIR
BUILD="$1"
APP_ID="$2"
SOURCE="$3"
status=0
fail() {
  echo "FAIL: $*"
  status=1
}
DESKTOP="$BUILD/paket/$APP_ID.desktop"
META="$BUILD/paket/$APP_ID.metainfo.xml"
out="$(desktop-file-validate "$DESKTOP" 2>&1)" || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate meldet: $out"
appstreamcli validate --no-net "$META" >"$BUILD/testtmp/appstream.log" 2>&1 ||
  { cat "$BUILD/testtmp/appstream.log"; fail "appstreamcli validate"; }
for line in 'Name[de]=KORVANT' 'Categories=Office;' 'Exec=korvant' 'Icon=korvant' 'Type=Application'; do
  grep -q -x -F "$line" "$DESKTOP" || fail "dem Menüeintrag fehlt $line"
done
grep -q '^Comment\[de\]=.*Etiketten' "$DESKTOP" || fail "dem Menüeintrag fehlt der deutsche Kommentar"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$META" || fail "die AppStream-Daten nennen den Menüeintrag nicht"
grep -q '<image>.*/screenshots/startmenue.png</image>' "$META" || fail "die AppStream-Daten zeigen das Startmenü nicht"
# The screenshot is the start menu (its buttons' captions are in the shot's text).
grep -q "Hauptprogramm" "$BUILD/docs/bilder/startmenue.txt" || fail "das Bild startmenue zeigt nicht das Startmenü"
for s in 16 24 32 48 64 128 256; do
  [ -s "$BUILD/icons/hicolor/${s}x${s}/apps/korvant.png" ] || fail "das Icon ${s}x${s} fehlt"
done
# The icon stands on the menu's own ground: its corner is transparent, its middle opaque.
alpha="$(pngtopam -alpha "$BUILD/icons/hicolor/256x256/apps/korvant.png" | python3 -c '
import sys
d = sys.stdin.buffer.read()
head = d.split(b"\n", 3)
w, h = map(int, head[1].split())
px = head[3]
print(px[0], px[(h // 2) * w + w // 2])')"
[ "$alpha" = "0 255" ] || fail "das Icon ist an der Ecke nicht durchsichtig oder in der Mitte nicht deckend: $alpha"
python3 -c 'import sys, xml.dom.minidom as m; d = m.parse(sys.argv[1]); sys.exit(0 if d.documentElement.getElementsByTagName("rect") else 1)' \
  "$BUILD/icons/hicolor/scalable/apps/korvant.svg" || fail "das SVG-Icon ist kein Bild"
refs="$(grep -o '](../build/docs/bilder/[a-z_]*\.png)' "$SOURCE/docs/Anleitung.md" | sed 's|^](../build/docs/||; s/)$//')"
[ -n "$refs" ] || fail "die Anleitung zeigt keine Bilder"
for b in $refs; do
  [ -s "$BUILD/docs/$b" ] || fail "die Anleitung zeigt $b, das der Bau nicht gemacht hat"
done
for b in "$BUILD"/docs/bilder/*.png; do
  echo "$refs" | grep -q -x -F "bilder/$(basename "$b")" || fail "die Anleitung zeigt das Bild $(basename "$b") nicht"
done
exit $status
