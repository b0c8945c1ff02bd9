#!/usr/bin/env bash
# Builds everything and makes the Debian package build/tavri_<version>-<revision>_<architecture>.deb
# (the revision is that of the latest entry of packaging/changelog).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
(cd build && cpack -G DEB)
ls build/tavri_*.deb
