#!/bin/sh
# Installs the Debian packages that are missing: "sh tools/deps.sh" those the build and the
# programs need (tools/start.sh), "sh tools/deps.sh test" those and the ones the tests,
# the fuzz targets and the package checks need on top (tools/test.sh).
set -e
# Building the programs and their data files, and running them.
PKGS="cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev unifont hershey-fonts-data console-setup-linux libcairo2-dev fonts-dejavu-core libcups2-dev libpugixml-dev glabels-data libzint-dev"
# The tests on top: test framework, virtual display, picture and PDF tools, clang for the
# fuzz targets, the reference tools the tests compare with, the package and its checks.
TEST_PKGS="libgtest-dev xvfb xauth x11-apps poppler-utils netpbm imagemagick clang libclang-rt-dev python3 gdal-bin shapelib bsdutils dpkg-dev fakeroot lintian desktop-file-utils appstream man-db scdoc xdotool wngerman cups python3-vobject zbar-tools dmtx-utils"
case "${1:-}" in
  "") ;;
  test) PKGS="$PKGS $TEST_PKGS" ;;
  *) echo "Aufruf: sh tools/deps.sh [test]" >&2; exit 2 ;;
esac
missing=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
# Node and npm run an independent phonetic code in the tests; the machine may bring its own.
if [ "${1:-}" = test ] && ! command -v npm >/dev/null 2>&1; then missing="$missing nodejs npm"; fi
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
