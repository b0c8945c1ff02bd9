#!/bin/sh
# lintian on the Debian package: no error and no warning. lintian reads the package
# alone and needs no network. scripts/check-package.sh runs it too.
#
#   package_lintian.sh BUILD_FOLDER [PACKAGE.deb]
#
# Without a package, one is made from the build with cpack into a scratch folder.
set -eu
command -v lintian >/dev/null || { echo "lintian is missing: scripts/setup.sh installs it"; exit 1; }
. "$(dirname "$0")/package_to_check.sh"
# lintian as root says so on every run; the tests of a container often run as root.
if lintian --allow-root --fail-on error,warning --display-level '>=warning' "$deb"; then
  echo "$(basename "$deb"): lintian finds no error and no warning"
else
  echo "$(basename "$deb"): lintian finds the problems above"
  exit 1
fi
