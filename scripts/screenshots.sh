#!/usr/bin/env bash
# Takes again the pictures of docs/screenshots that the README, the guides and the
# AppStream description show, from the build's demo installation, each on a virtual
# display (Xvfb) of a fixed size, driven with xdotool as a user would, with fresh settings
# and history and the paper draw fixed by TAVRI_DRAW_SEED. Run it whenever a screen
# changes, after scripts/build.sh.
#
#   scripts/screenshots.sh [-b BUILD_FOLDER] [-o OUT_FOLDER] [NAME...]
#
# NAME is a picture's name without ".png" (menu, esame, ...); without names every picture
# below is taken. Not taken here yet: the classroom's (aula-*, class-report), which need
# the school's server, and those that need altered data (cornice-argomenti-scuola, a
# school's own topic list; incroci-tentativo-concluso; limiti-messaggio and
# limiti-categoria-esclusa, a faulty speed-limit category).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
out=docs/screenshots
while getopts "b:o:" option; do
    case $option in
        b) build=$OPTARG ;;
        o) out=$OPTARG ;;
        *) echo "usage: $0 [-b BUILD_FOLDER] [-o OUT_FOLDER] [NAME...]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
program=$(realpath "$build/program")
[ -x "$program/tavri" ] || { echo "$0: no program in $program: run scripts/build.sh first" >&2; exit 1; }
mkdir -p "$out"
out=$(realpath "$out")
for tool in Xvfb xdotool import; do
    command -v $tool >/dev/null || { echo "$0: $tool is missing (packages xvfb, xdotool, imagemagick)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tavri-screenshots.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

names=("$@")
chosen() {
    [ ${#names[@]} -eq 0 ] && return 0
    local n
    for n in "${names[@]}"; do [ "$n" = "$1" ] && return 0; done
    return 1
}

# Waits until a window whose title matches $2 is on display $1 (a loaded machine may take
# a while to start the program or open a screen).
wait_window() {
    local display=$1 title=$2 tries=0
    until DISPLAY=$display xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -lt 600 ] || { echo "$0: no window '$title' on $display" >&2; return 1; }
        sleep 0.1
    done
}

# The point of the screen where the design's point X Y (on 1024 x 768) is drawn, scaled
# and centred as the program does on a screen of SIZE.
on_screen() {
    local width=${1%x*} height=${1#*x}
    awk -v w="$width" -v h="$height" -v x="$2" -v y="$3" 'BEGIN {
        f = w / 1024 < h / 768 ? w / 1024 : h / 768
        printf "%d %d\n", int((w - 1024 * f) / 2) + x * f, y * f }'
}

# shot NAME SIZE STEP...: starts the program on a display of SIZE, runs each STEP, and
# saves the screen as NAME.png. A step is an xdotool command ("key F1", "mousemove 820 76
# click 1"), "click X Y" at a point of the design, "window TITLE", which waits for that
# window, or "sleep SECONDS".
attempt() {
    local name=$1 size=$2
    shift 2
    local home="$work/$name"
    mkdir -p "$home/config" "$home/data" "$home/cache"
    mkdir -m 700 "$home/run"
    # Xvfb picks a free display and writes its number, so no other display is taken.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$home/display" >/dev/null 2>&1 &
    local xvfb=$!
    pids+=("$xvfb")
    local tries=0
    until [ -s "$home/display" ]; do
        tries=$((tries + 1)); [ $tries -lt 300 ] || { echo "$0: Xvfb did not start" >&2; return 1; }
        sleep 0.1
    done
    local display=":$(head -n 1 "$home/display")"
    DISPLAY=$display XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
        XDG_RUNTIME_DIR=$home/run TAVRI_HOME=$program TAVRI_DRIVES=$program/drive TAVRI_DRAW_SEED=20 \
        "$program/tavri" >"$home/output" 2>&1 &
    local tavri=$!
    pids+=("$tavri")
    if ! wait_window "$display" '^TAVRI$'; then
        cat "$home/output" >&2
        kill "$tavri" "$xvfb" 2>/dev/null || true
        rm -rf "$home"
        return 1
    fi
    # The menu paints and warms up its fonts and screens before it takes keys.
    sleep 3
    local step
    for step in "$@"; do
        case $step in
            sleep\ *) sleep "${step#sleep }" ;;
            click\ *) DISPLAY=$display xdotool mousemove $(on_screen "$size" ${step#click }) click 1 ;;
            window\ *) wait_window "$display" "${step#window }" || { kill "$tavri" "$xvfb"; rm -rf "$home"; return 1; } ;;
            *) DISPLAY=$display xdotool $step ;;
        esac
        sleep 1.5
    done
    sleep 1
    DISPLAY=$display import -window root "$out/$name.png"
    kill "$tavri" "$xvfb" 2>/dev/null || true
    wait "$tavri" "$xvfb" 2>/dev/null || true
    echo "$out/$name.png ($size)"
}

# A program too slow to start on a busy machine is given two more tries.
shot() {
    chosen "$1" || return 0
    local try
    for try in 1 2 3; do
        attempt "$@" && return 0
        echo "$0: $1: try $try failed" >&2
    done
    return 1
}

# The main menu's buttons at the design size (1024 x 768), and the way into each screen.
exam_ab="click 820 76"
practice_ab="click 820 140"
crossings="click 820 204"
limits="click 820 268"
history="key ctrl+h"

shot menu 1024x768
shot esame 1024x768 "$exam_ab" "window Esame" "key v" "key Right" "key f" "key Right" "key v" "key Home"
# C asks to confirm the answers, Cancel first: Shift+Tab reaches OK.
shot riepilogo 1024x768 "$exam_ab" "window Esame" "key v" "key Right" "key f" "key Right" "key v" "key r" \
    "window riepilogo" "key c" "key shift+Tab" "key space" "sleep 2"
shot impostazioni 1024x768 "key ctrl+p"

for size in 1024x768 1920x1080; do
    shot "aiuto-esame-$size" "$size" "$exam_ab" "window Esame" "key F1"
    shot "aiuto-riepilogo-$size" "$size" "$exam_ab" "window Esame" "key r" "window riepilogo" "key F1"
    shot "aiuto-scheda-$size" "$size" "$practice_ab" "window Esercitazione" "key Tab" "key Return" "key F1"
done

shot cornice-menu 1024x768 "key Tab"
shot cornice-esame 1024x768 "$exam_ab" "window Esame" "key Tab"
shot cornice-riepilogo 1024x768 "$exam_ab" "window Esame" "key r" "window riepilogo" "key Tab"
shot cornice-argomenti 1024x768 "$practice_ab" "window Esercitazione" "key Tab" "key Down"
shot cornice-scheda 1024x768 "$practice_ab" "window Esercitazione" "key Tab" "key Return" "key Tab"
shot cornice-incroci 1024x768 "$crossings" "window Incroci" "key Tab"
shot cornice-limiti 1024x768 "$limits" "window Limiti" "key Tab"
shot cornice-storico 1024x768 "$history" "window Storico" "key Tab"
