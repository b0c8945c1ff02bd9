#!/bin/sh
# The Debian package holds the sound and print modules, and names in Depends the package of every
# file the program loads at run time without linking it (Qt Multimedia and Qt
# TextToSpeech, which only the sound module links, Qt's SQL drivers and speech plug-in,
# Qt's SVG image plug-in, which draws the program's pictures, the GStreamer elements, the fonts, Qt's Italian translations), so that an installation
# without recommendations has them all. The check without network beside
# scripts/check-package.sh, which installs the package into a minimal Debian.
#
#   package_depends.sh BUILD_FOLDER [PACKAGE.deb]
#
# Without a package, one is made from the build with cpack into a scratch folder.
set -eu
. "$(dirname "$0")/package_to_check.sh"
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')
lib=$(dirname "$(ls -d /usr/lib/*/libQt6Core.so.6 | head -n 1)")

status=0
for module in libtavri_sound libtavri_print; do
  if ! dpkg-deb -c "$deb" | grep -qE " \./usr/lib/(.*/)?tavri/$module\.so\$"; then
    echo "$(basename "$deb"): the module $module.so is missing"
    status=1
  fi
done
for file in "$lib/libQt6Multimedia.so.6" "$lib/libQt6TextToSpeech.so.6" "$lib/libQt6PrintSupport.so.6" \
            "$lib/qt6/plugins/sqldrivers/libqsqlite.so" "$lib/qt6/plugins/sqldrivers/libqsqlpsql.so" \
            "$lib/qt6/plugins/texttospeech/libqtexttospeech_speechd.so" \
            "$lib/qt6/plugins/imageformats/libqsvg.so" \
            "$lib/gstreamer-1.0/libgstplayback.so" "$lib/gstreamer-1.0/libgstmpg123.so" \
            "$lib/gstreamer-1.0/libgstwavparse.so" \
            /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf \
            /usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf \
            /usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf \
            /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
            /usr/share/qt6/translations/qtbase_it.qm; do
  package=$(dpkg -S "$file" | head -n 1 | cut -d: -f1)
  if ! echo "$depends" | grep -qx "$package"; then
    echo "$(basename "$deb"): Depends does not name $package, which holds $file"
    status=1
  fi
done
[ $status -eq 0 ] && echo "$(basename "$deb"): holds the modules; Depends names every package the program loads at run time"
exit $status
