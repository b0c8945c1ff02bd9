#!/usr/bin/env bash
# Checks the Debian package: lintian finds no error and no warning in it, and it brings
# everything the program needs. It builds the package (or takes the one named), runs
# lintian on it (tests/packaging/package_lintian.sh), installs it into a minimal Debian 12 made with
# `debootstrap --variant=minbase`, once with what it depends on alone
# (apt-get --no-install-recommends) and once with its recommendations as well, and in
# each runs packaging/check-installed.sh: every program and every Qt plug-in it loads
# finds its libraries, the program starts for a new user and its results history opens
# (Qt's SQLite driver).
#
#   scripts/check-package.sh [build/tavri_VERSION-REVISION_ARCH.deb]
#
# Needs root, debootstrap (installed when missing) and a Debian mirror: DEBIAN_MIRROR,
# or else the first Debian mirror of this machine's apt sources. It takes some minutes
# and about 2 GB under build/package-check; the minimal system is kept there for the next
# run (remove the folder to make it afresh).
set -euo pipefail
cd "$(dirname "$0")/.."

[ "$(id -u)" -eq 0 ] || { echo "check-package: run as root (debootstrap and chroot need it)" >&2; exit 2; }
if ! command -v debootstrap >/dev/null || ! command -v lintian >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap lintian
fi

if [ $# -gt 0 ]; then
  deb=$(realpath "$1")
else
  scripts/package.sh >/dev/null
  deb=$(ls -t build/tavri_*.deb | head -n 1)
fi
[ -f "$deb" ] || { echo "check-package: no package $deb" >&2; exit 2; }

echo "== lintian"
sh tests/packaging/package_lintian.sh build "$deb" || { echo "check-package: lintian finds problems" >&2; exit 1; }

mirror=${DEBIAN_MIRROR:-$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 2>/dev/null |
                          grep -v -- '-security' | head -n 1)}
[ -n "$mirror" ] || { echo "check-package: no Debian mirror known; set DEBIAN_MIRROR" >&2; exit 2; }

work=$PWD/build/package-check
base=$work/bookworm-minbase
mkdir -p "$work"
if [ ! -f "$base/.complete" ]; then
  rm -rf "$base"
  echo "== minimal Debian 12 from $mirror"
  if ! debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -n 5 "$work/debootstrap.log" >&2
    echo "check-package: debootstrap failed (is $mirror reachable?); log in $work/debootstrap.log" >&2
    exit 1
  fi
  # Services of the packages installed stay stopped inside the chroot.
  printf '#!/bin/sh\nexit 101\n' >"$base/usr/sbin/policy-rc.d"
  chmod 755 "$base/usr/sbin/policy-rc.d"
  touch "$base/.complete"
fi

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  mounted=()
}
trap unmount_all EXIT

# check_with LABEL APT-OPTIONS...: a fresh copy of the minimal system, the package
# installed into it, and the checks run there.
check_with() {
  local label=$1; shift
  local root=$work/$label
  echo "== $label: apt-get install${*:+ $*} $(basename "$deb")"
  rm -rf "$root"
  cp -a "$base" "$root"
  for fs in proc sys dev dev/pts; do
    mount --bind "/$fs" "$root/$fs"
    mounted+=("$root/$fs")
  done
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  cp "$deb" "$root/tmp/tavri.deb"
  cp packaging/check-installed.sh "$root/tmp/check-installed.sh"
  local result=0
  chroot "$root" apt-get update -qq >"$work/$label.log" 2>&1 &&
    chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$@" /tmp/tavri.deb >>"$work/$label.log" 2>&1 ||
    { tail -n 15 "$work/$label.log"; echo "check-package: the package did not install ($label); log in $work/$label.log"; result=1; }
  if [ $result -eq 0 ]; then
    chroot "$root" sh /tmp/check-installed.sh || result=1
  fi
  unmount_all
  [ $result -eq 0 ] && rm -rf "$root"
  return $result
}

failed=0
check_with without-recommends --no-install-recommends || failed=1
check_with with-recommends || failed=1
if [ $failed -eq 0 ]; then
  echo "check-package: $(basename "$deb") installs and runs with and without its recommendations"
else
  echo "check-package: problems found (the failed system is kept under $work)" >&2
fi
exit $failed
