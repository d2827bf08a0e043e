#!/bin/sh
# The Debian package: CPack builds it from this build, lintian finds no error, it holds
# every program, man page, the menu entry, the icons and the AppStream data, and
# unpacked into a scratch root (dpkg-deb -x) its korvant sets up a work directory and
# its korvant-etiketten prints, both with the data found beside their own prefix.
#   paket.sh BUILD_DIR SCRATCH_DIR VERSION APP_ID
BUILD="$1"
T="$2"
VERSION="$3"
APP_ID="$4"
status=0
fail() {
  echo "FAIL: $*"
  status=1
}
rm -rf "$T"
mkdir -p "$T" || exit 1
(cd "$T" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" >cpack.log 2>&1) || { cat "$T/cpack.log"; echo "FAIL: cpack"; exit 1; }
DEB="$T/korvant_${VERSION}-1_$(dpkg --print-architecture).deb"
[ -f "$DEB" ] || { ls "$T"; echo "FAIL: kein Paket $DEB"; exit 1; }

# lintian: no error (warnings and notes are reported, not fatal).
lintian --fail-on error "$DEB" 2>"$T/lintian.err" >"$T/lintian.log" || { cat "$T/lintian.log" "$T/lintian.err"; fail "lintian meldet Fehler"; }

# What the package holds.
dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|' >"$T/inhalt" || fail "dpkg-deb -c"
expect() {
  grep -q -x -F "$1" "$T/inhalt" || fail "das Paket enthält $1 nicht"
}
for p in korvant korvant-run korvant-etiketten korvant-briefe korvant-druck korvant-adressen qub1 qub2 qubstart qub_imp; do
  expect "/usr/bin/$p"
  expect "/usr/share/man/man1/$p.1.gz"
  expect "/usr/share/man/de/man1/$p.1.gz"
done
for s in 16 24 32 48 64 128 256; do
  expect "/usr/share/icons/hicolor/${s}x${s}/apps/korvant.png"
done
expect /usr/share/icons/hicolor/scalable/apps/korvant.svg
expect "/usr/share/applications/$APP_ID.desktop"
expect "/usr/share/metainfo/$APP_ID.metainfo.xml"
expect /usr/share/doc/korvant/copyright
expect /usr/share/doc/korvant/changelog.Debian.gz
expect /usr/share/doc/korvant/Anleitung.md
# Every picture the guide shows is beside it.
for b in $(grep -o '](bilder/[a-z_]*\.png)' "$BUILD/docs/Anleitung.md" | sed 's/^](//; s/)$//'); do
  expect "/usr/share/doc/korvant/$b"
done
grep -q '](bilder/startmenue.png)' "$BUILD/docs/Anleitung.md" || fail "die Anleitung im Paket zeigt das Startmenü nicht"
expect /usr/share/korvant/data/SSATZ17.SFT
expect /usr/share/korvant/sample/DEMO.ADR
# Nothing outside /usr: no configuration, nothing in a user's home.
grep -v -e '^/$' -e '^/usr/' "$T/inhalt" | grep . && fail "das Paket legt Dateien außerhalb von /usr ab"

# The control data: the shared libraries' packages from dpkg-shlibdeps and the fonts.
depends="$(dpkg-deb -f "$DEB" Depends)"
for d in libc6 libsdl2 libcairo2 libpng16 libcups2 libpugixml fonts-dejavu-core glabels-data; do
  echo "$depends" | grep -q "$d" || fail "Depends nennt $d nicht: $depends"
done

# Unpacked into a scratch root: the programs find their data beside their prefix.
ROOT="$T/wurzel"
dpkg-deb -x "$DEB" "$ROOT" || fail "dpkg-deb -x"
zcat "$ROOT/usr/share/doc/korvant/changelog.Debian.gz" | head -1 | grep -q "^korvant ($VERSION-1) " ||
  fail "der oberste Eintrag des changelog ist nicht die Version $VERSION-1"
for s in 16 24 32 48 64 128 256; do
  size="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' \
          "$ROOT/usr/share/icons/hicolor/${s}x${s}/apps/korvant.png")"
  [ "$size" = "${s}x${s}" ] || fail "das Icon ${s}x${s} ist $size groß"
done
WORK="$T/arbeit"
env -u DISPLAY -u WAYLAND_DISPLAY PATH=/usr/bin:/bin "$ROOT/usr/bin/korvant" --einrichten "$WORK" >"$T/einrichten.log" 2>&1 ||
  { cat "$T/einrichten.log"; fail "korvant --einrichten"; }
for f in SSATZ17.SFT WINDAT.WD1 NADEL24.PRN DRUCK.CNF DEMO.ADR ADRESSE.QUB EINLADNG.BRF; do
  [ -f "$WORK/$f" ] || fail "korvant --einrichten: $f fehlt im Arbeitsverzeichnis"
done
cmp -s "$WORK/SSATZ17.SFT" "$ROOT/usr/share/korvant/data/SSATZ17.SFT" || fail "SSATZ17.SFT ist nicht die des Pakets"
# korvant-etiketten in a directory with nothing but the address file and the label:
# the 24-pin driver comes from the package's share/korvant/data.
E="$T/etiketten"
mkdir -p "$E" && cp "$ROOT"/usr/share/korvant/sample/DEMO.* "$ROOT/usr/share/korvant/sample/ADRESSE.QUB" "$E"/
(cd "$E" && env -u DISPLAY -u WAYLAND_DISPLAY PATH=/usr/bin:/bin "$ROOT/usr/bin/korvant-etiketten" --sortierung plz \
   --ausgabe etiketten.pdf DEMO.ADR ADRESSE.QUB >"$T/etiketten.log" 2>&1) || { cat "$T/etiketten.log"; fail "korvant-etiketten"; }
head -c 5 "$E/etiketten.pdf" 2>/dev/null | grep -q "%PDF-" || fail "korvant-etiketten hat kein PDF geschrieben"
grep -q "Etiketten" "$T/etiketten.log" || fail "korvant-etiketten zählt die Etiketten nicht: $(cat "$T/etiketten.log")"
exit $status
