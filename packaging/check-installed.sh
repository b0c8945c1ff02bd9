#!/bin/sh
# Run inside a system where the tavri package has just been installed (by
# scripts/check-package.sh): checks that every program of the package, its sound module,
# every Qt plug-in and GStreamer element the program loads find their libraries, that the
# fonts and Qt's Italian translations are there, that the program starts for a new user
# and that the results history opens. Prints each problem; exits 1 when there is one.
set -u
problems=0
problem() { echo "PROBLEMA: $*"; problems=$((problems + 1)); }

# libraries FILE: FILE exists and each library it needs is found.
libraries() {
  if [ ! -f "$1" ]; then
    problem "manca $1"
    return
  fi
  missing=$(ldd "$1" 2>&1 | grep 'not found')
  [ -z "$missing" ] || problem "$1 non trova: $(echo "$missing" | awk '{print $1}' | tr '\n' ' ')"
}

for program in /usr/bin/tavri /usr/bin/tavri-*; do
  libraries "$program"
done
# The sound and print modules, which the program loads on its first sound and print.
for name in libtavri_sound.so libtavri_print.so; do
  module=$(ls /usr/lib/tavri/$name /usr/lib/*/tavri/$name 2>/dev/null | head -n 1)
  libraries "${module:-/usr/lib/tavri/$name}"
done

lib=$(dirname "$(ls -d /usr/lib/*/libQt6Core.so.6 | head -n 1)")
# The window on X11 and offscreen, the history (SQLite) and the school's server
# (PostgreSQL), the sounds, the desktop's voice, the pictures and printing.
for plugin in platforms/libqxcb.so platforms/libqoffscreen.so xcbglintegrations/libqxcb-glx-integration.so \
              sqldrivers/libqsqlite.so sqldrivers/libqsqlpsql.so multimedia/libgstreamermediaplugin.so \
              texttospeech/libqtexttospeech_speechd.so imageformats/libqgif.so imageformats/libqjpeg.so \
              imageformats/libqsvg.so iconengines/libqsvgicon.so printsupport/libcupsprintersupport.so; do
  libraries "$lib/qt6/plugins/$plugin"
done
# What Qt's GStreamer player builds its pipeline from for an MP3 and a WAV file.
for element in coreelements playback typefindfunctions audioconvert audioresample volume autodetect \
               audioparsers mpg123 wavparse; do
  libraries "$lib/gstreamer-1.0/libgst$element.so"
done

for file in /usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf \
            /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf \
            /usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf \
            /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
            /usr/share/qt6/translations/qtbase_it.qm; do
  [ -f "$file" ] || problem "manca $file"
done

# A new user's first start: the program folder is prepared, the banks load, and the
# menu closes as soon as it is usable. A message box (a missing bank, a folder that
# cannot be made) would wait for an answer, so the start runs with a time limit.
home=$(mktemp -d)
mkdir -m 700 "$home/run"
if ! HOME=$home XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=offscreen TAVRI_CLOSE_WHEN_READY=1 \
     timeout 120 /usr/bin/tavri >"$home/output" 2>&1; then
  problem "tavri non si avvia e chiude da solo: $(tail -n 5 "$home/output")"
fi
# The results history through Qt's SQLite driver: an empty file is an empty database.
: >"$home/storico.sqlite"
if ! tavri-history --db "$home/storico.sqlite" >"$home/output" 2>&1; then
  problem "lo storico non si apre (driver SQLite di Qt): $(cat "$home/output")"
fi
rm -rf "$home"

if [ $problems -eq 0 ]; then
  echo "Pacchetto installato: nessun problema."
  exit 0
fi
echo "$problems problemi trovati."
exit 1
