#!/usr/bin/env bash
# A private speech-dispatcher for the tests of the desktop's speech.
#
#   speechd.sh start DIR   starts it in DIR (emptied first) and waits for its socket,
#                          DIR/run/speech-dispatcher/speechd.sock
#   speechd.sh stop DIR    stops it by the pid in DIR/speechd.pid
#
# It has its own configuration, runtime folder and logs (DIR/logs, level 5: the texts it
# is given are in speech-dispatcher.log), the espeak-ng module, and plays through libao's
# null driver, which needs no sound card; so it runs on a machine without sound.
set -euo pipefail

command=${1:?start or stop}
dir=${2:?folder}

stop() {
  [ -f "$dir/speechd.pid" ] || return 0
  local pid
  pid=$(cat "$dir/speechd.pid")
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

case "$command" in
start)
  stop
  rm -rf "$dir"
  mkdir -p "$dir/config/modules" "$dir/logs" "$dir/home" "$dir/run"
  chmod 700 "$dir/run"
  cat >"$dir/config/speechd.conf" <<'EOF'
LogLevel 5
DefaultModule espeak-ng
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
EOF
  cp /etc/speech-dispatcher/modules/espeak-ng.conf "$dir/config/modules/"
  echo "default_driver=null" >"$dir/home/.libao"
  HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" speech-dispatcher -d -t 0 -l 5 \
    -C "$dir/config" -L "$dir/logs" -P "$dir/speechd.pid" 2>"$dir/logs/start.log"
  for _ in $(seq 300); do
    [ -S "$dir/run/speech-dispatcher/speechd.sock" ] && [ -s "$dir/speechd.pid" ] && exit 0
    sleep 0.1
  done
  echo "speech-dispatcher did not start; see $dir/logs" >&2
  stop
  exit 1
  ;;
stop)
  stop
  ;;
*)
  echo "usage: speechd.sh start|stop DIR" >&2
  exit 2
  ;;
esac
