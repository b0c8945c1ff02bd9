#!/usr/bin/env bash
# Starts TAVRI on a display and an accessibility bus of its own and reads its exam screen
# through AT-SPI (read_exam.py), as a screen reader would. Display, buses and program are
# stopped at the end whether the reading succeeds or fails.
#   atspi_exam.sh PROGRAM PROGRAM_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" = "--inside-session" ]; then
    shift
    program=$1 home=$2 work=$3
    pids=()
    # The program, the accessibility bus, and a speech-dispatcher that the speech library
    # may have spawned for the program (its pid file lies in the private runtime folder).
    stop() {
        for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
        wait 2>/dev/null || true
        local speechd="$work/runtime/speech-dispatcher/pid/speech-dispatcher.pid"
        [ -s "$speechd" ] && kill "$(cat "$speechd")" 2>/dev/null || true
    }
    trap stop EXIT
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    pids+=($!)
    for _ in $(seq 50); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.1
    done
    mkdir -p "$work/config" "$work/data" "$work/runtime" "$work/drive"
    chmod 700 "$work/runtime"
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
        SPEECHD_ADDRESS="unix_socket:$work/runtime/speechd.sock" \
        TAVRI_HOME="$home" TAVRI_DRIVES="$work/drive" "$program" &
    pids+=($!)
    /usr/bin/python3 "$here/read_exam.py" "${pids[-1]}"
    exit
fi

program=$(realpath "$1")
home=$(realpath "$2")
work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb non è partito" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
dbus-run-session -- "$0" --inside-session "$program" "$home" "$work"
