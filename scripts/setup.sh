#!/usr/bin/env bash
# Installs every Debian package the build, the demo data, the tests and the Debian
# package (dpkg-shlibdeps, from build-essential's dpkg-dev; help2man for the manual pages; lintian
# to check the package) need. The classroom's end-to-end
# test drives the program on Xvfb with xdotool, and bench_screens through XTest and
# XDamage. The class report's
# tests open its page in headless Chromium and read its PDF with poppler's pdftotext.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-image-formats-plugins qt6-translations-l10n
  qt6-speech-dev qt6-speech-speechd-plugin qt6-declarative-dev
  speech-dispatcher speech-dispatcher-espeak-ng libspeechd-dev
  libqt6sql6-sqlite libsqlite3-dev libqt6sql6-psql postgresql
  gstreamer1.0-plugins-good gstreamer1.0-plugins-base gstreamer1.0-plugins-ugly
  fonts-liberation fonts-liberation2 fonts-comic-neue fonts-dejavu-core
  xvfb xauth xdotool libxtst-dev libxdamage-dev
  at-spi2-core python3-pyatspi dbus-daemon dbus-bin
  espeak-ng lame sox
  libbenchmark-dev
  desktop-file-utils appstream help2man lintian
  chromium poppler-utils
  clang libclang-rt-dev llvm
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
