#!/bin/sh
# Installs the Debian packages the build and the tests need, when any is missing.
set -e
PKGS="cmake g++ make pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev unifont hershey-fonts-data console-setup-linux xvfb xauth x11-apps libcairo2-dev fonts-dejavu-core poppler-utils netpbm imagemagick clang libclang-rt-dev python3 gdal-bin shapelib bsdutils glabels-data libpugixml-dev libzint-dev zbar-tools dmtx-utils"
missing=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
