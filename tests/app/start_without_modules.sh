#!/bin/sh
# The program reaches its menu without its modules: neither the program nor any library it
# links needs Qt Multimedia, Qt TextToSpeech, PulseAudio or Qt Print Support, and a start
# that plays and prints nothing loads neither the sound and print modules nor those
# libraries (the dynamic linker's log of the files it opens).
#
#   start_without_modules.sh PROGRAM_FOLDER
set -u
folder=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
modules='libtavri_sound|libtavri_print|libQt6Multimedia|libQt6TextToSpeech|libpulse|libQt6PrintSupport'

status=0
linked=$(ldd "$folder/tavri" | grep -E "$modules")
if [ -n "$linked" ]; then
  echo "tavri links the modules' libraries:"
  echo "$linked"
  status=1
fi

mkdir -m 700 "$scratch/run" "$scratch/config"
if ! XDG_RUNTIME_DIR="$scratch/run" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" TAVRI_HOME="$folder" \
     TAVRI_DRIVES="$folder/drive" TAVRI_CLOSE_WHEN_READY=1 QT_QPA_PLATFORM=offscreen \
     LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/ld" timeout 120 "$folder/tavri"; then
  echo "tavri did not start and close by itself"
  status=1
fi
if ! ls "$scratch"/ld.* >/dev/null 2>&1; then
  echo "the dynamic linker wrote no log"
  status=1
fi
loaded=$(cat "$scratch"/ld.* 2>/dev/null | grep -oE "file=[^ ]*($modules)[^ ]*" | sort -u)
if [ -n "$loaded" ]; then
  echo "the start loaded:"
  echo "$loaded"
  status=1
fi
[ $status -eq 0 ] && echo "tavri starts to its menu without loading a library of its modules"
exit $status
