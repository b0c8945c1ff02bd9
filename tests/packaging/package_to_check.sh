# Sourced by the checks of the Debian package, called as CHECK.sh BUILD_FOLDER [PACKAGE.deb]:
# sets deb to the package named, or else to one made from the build with cpack into a
# scratch folder ($scratch, removed when the check ends).
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ $# -ge 2 ]; then
  deb=$2
else
  (cd "$1" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
  deb=$(ls "$scratch"/tavri_*.deb)
fi
