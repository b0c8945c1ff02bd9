#!/bin/sh
# The program reaches its menu without its sounds: neither the program nor any library it
# links needs Qt Multimedia, Qt TextToSpeech or PulseAudio, and a start that plays
# nothing loads neither the sound module nor those libraries (the dynamic linker's log
# of the files it opens).
#
#   start_without_sound.sh PROGRAM_FOLDER
set -u
folder=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sound='libtavri_sound|libQt6Multimedia|libQt6TextToSpeech|libpulse'

status=0
linked=$(ldd "$folder/tavri" | grep -E "$sound")
if [ -n "$linked" ]; then
  echo "tavri links the sound libraries:"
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
loaded=$(cat "$scratch"/ld.* 2>/dev/null | grep -oE "file=[^ ]*($sound)[^ ]*" | sort -u)
if [ -n "$loaded" ]; then
  echo "the start loaded:"
  echo "$loaded"
  status=1
fi
[ $status -eq 0 ] && echo "tavri starts to its menu without loading a sound library"
exit $status
