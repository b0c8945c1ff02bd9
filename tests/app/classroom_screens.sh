#!/usr/bin/env bash
# The classroom end to end, on screen: real TAVRI programs on virtual displays (Xvfb),
# driven with xdotool as candidates would, against the tests' PostgreSQL server.
#
#   classroom_screens.sh PG_SERVER_SCRIPT SERVER_STATE PROGRAM_FOLDER [REPORT_FOLDER]
#
# Two PCs (each its own settings, data folder and outbox) sign in two candidates, who
# sit an AB exam each: the server holds both exams under the right candidates. A third
# PC signs its candidate in and sits an exam; then, with the server stopped, it is
# started again, the candidate signs in against what the PC kept and sits another
# exam, which waits in the PC's outbox until the server is back and the candidate signs
# in with it again. Last, the
# instructor's `tavri-class report` lists the three with the numbers the server holds.
# The screens are 1024 x 768, the design size, so a control's design position is
# where it is clicked. The class report's page is left in REPORT_FOLDER when given.
set -euo pipefail

pg_server=${1:?usage: classroom_screens.sh PG_SERVER_SCRIPT SERVER_STATE PROGRAM_FOLDER}
state=${2:?}
program=${3:?}
report_folder=${4:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/tavri-aula.XXXXXX")
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    # The server is left running for the fixture's other tests.
    sh "$pg_server" start-server "$state" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The services of this test's own database on the fixture's server.
host=$(sed -n 's/^host=//p' "$state/pg_service.conf")
port=$(sed -n 's/^port=//p' "$state/pg_service.conf")
database=tavri_aula_e2e
export PGSERVICEFILE=$work/pg_service.conf
for entry in "server postgres postgres" "tavri-admin postgres $database" \
             "tavri-istruttore tavri_istruttore $database" "tavri tavri_aula $database"; do
    set -- $entry
    printf '[%s]\nhost=%s\nport=%s\nuser=%s\ndbname=%s\nconnect_timeout=3\n\n' "$1" "$host" "$port" "$2" "$3"
done >"$PGSERVICEFILE"

sql() {
    psql "service=tavri-admin" -XAtq -c "$1"
}

psql "service=server" -XAtq -c "DROP DATABASE IF EXISTS $database" -c "CREATE DATABASE $database" >/dev/null
"$program/tavri-class" --service tavri-admin init >/dev/null
add() {
    echo "$3" >"$work/pin"
    "$program/tavri-class" --service tavri-istruttore add "$1" "$2" --pin-file "$work/pin" >/dev/null
}
add R017 "Rossi Maria" 4821
add B022 "Bianchi Luca" 1357
add V031 "Verdi Anna" 2468

# Waits until a statement run as the administrator gives the expected value.
wait_for_sql() {
    local query=$1 expected=$2 seconds=${3:-60} value=""
    for _ in $(seq "$((seconds * 5))"); do
        value=$(sql "$query" 2>/dev/null || true)
        [ "$value" = "$expected" ] && return 0
        sleep 0.2
    done
    fail "$query gave \"$value\", not \"$expected\""
}

# start_pc N: TAVRI as classroom PC N on a display of its own; sets DISPLAY for xdotool.
start_pc() {
    local pc=$work/pc$1
    mkdir -p "$pc/config/MDS" "$pc/data" "$pc/run"
    chmod 700 "$pc/run"
    printf '[TAVRI2]\nAutoscuola=1\nStampa=1\nScelta=0\nAvanzaQ=0\nAudioAut=0\n' >"$pc/config/MDS/MDS.conf"
    # A PC started again gets a new display: empty the old number first, so that the
    # wait below reads the new one.
    : >"$pc/display"
    Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$pc/display" 2>/dev/null &
    pids+=($!)
    for _ in $(seq 600); do [ -s "$pc/display" ] && break; sleep 0.1; done
    [ -s "$pc/display" ] || fail "Xvfb did not start"
    export DISPLAY=:$(head -n 1 "$pc/display")
    env QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$pc/config" XDG_DATA_HOME="$pc/data" XDG_CACHE_HOME="$pc/cache" XDG_RUNTIME_DIR="$pc/run" \
        TAVRI_HOME="$program" TAVRI_DRIVES="$program/drive" "$program/tavri" >"$pc/log" 2>&1 &
    pc_pid=$!
    pids+=($pc_pid)
    window '^TAVRI$'
    menu_window=$(xdotool search --onlyvisible --name '^TAVRI$' | head -n 1)
}

stop_pc() {
    kill "$pc_pid"
    wait "$pc_pid" 2>/dev/null || true
}

# Waits for a window of that title to be shown.
window() {
    timeout 60 xdotool search --sync --onlyvisible --name "$1" >/dev/null || fail "no window \"$1\" on $DISPLAY"
    sleep 0.5
}

# Waits until no window of that title is shown.
gone() {
    for _ in $(seq 600); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || { sleep 0.5; return 0; }
        sleep 0.1
    done
    fail "the window \"$1\" is still shown on $DISPLAY"
}

# Waits for a message box: a window with the program's title that is not the menu. The
# box is left with the keyboard, as a window manager would give it.
message_box() {
    for _ in $(seq 600); do
        for w in $(xdotool search --onlyvisible --name '^TAVRI$' 2>/dev/null); do
            [ "$w" != "$menu_window" ] && { xdotool windowfocus --sync "$w"; sleep 0.5; return 0; }
        done
        sleep 0.1
    done
    fail "no message box on $DISPLAY"
}

# The corrected review closes with Termina; on a busy machine the correction may not be
# drawn yet when the first click comes.
gone_or_click_termina() {
    for _ in $(seq 20); do
        sleep 1
        xdotool search --onlyvisible --name 'Esame AB' >/dev/null 2>&1 || { sleep 0.5; return 0; }
        click 632 716                               # Termina
    done
    gone 'Esame AB'
}

click() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.5
}

# The candidate signs in on the menu.
sign_in() {
    click 936 628                                   # Accedi
    window 'Accesso allievo'
    xdotool type --delay 50 "$1"
    xdotool key Tab
    xdotool type --delay 50 "$2"
    xdotool key Return
    gone 'Accesso allievo'
}

# An AB exam: the first statement answered "Vero", the paper confirmed from the review
# screen, then back to the menu.
sit_exam() {
    click 820 76                                    # Prova d'esame, Patente A e B
    window 'Esame AB$'
    click 574 585                                   # V
    click 714 727                                   # Riepilogo Scheda
    window 'Esame AB: riepilogo'
    click 880 716                                   # Chiudi Esame
    message_box
    xdotool key shift+Tab space                     # OK in the confirmation (Annulla has the focus)
    gone_or_click_termina
}

exams_of() {
    echo "SELECT count(*) FROM tavri.exams e JOIN tavri.candidates c ON c.id = e.candidate_id WHERE c.code = '$1'"
}

# Two PCs, one candidate each.
start_pc 1
sign_in R017 4821
sit_exam
start_pc 2
sign_in B022 1357
sit_exam
wait_for_sql "$(exams_of R017)" 1
wait_for_sql "$(exams_of B022)" 1
wait_for_sql "SELECT count(*) FROM tavri.answers a JOIN tavri.exams e ON e.id = a.exam_id WHERE a.candidate_id <> e.candidate_id" 0

# The third PC: once with the server, then without it.
start_pc 3
sign_in V031 2468
sit_exam
wait_for_sql "$(exams_of V031)" 1
stop_pc
sh "$pg_server" stop-server "$state"
start_pc 3
sign_in V031 2468
sit_exam
sleep 2
sh "$pg_server" start-server "$state"
# Recorded after a sign-in without the server, the exam waits for the candidate to
# sign in with it again, which proves their PIN to the server.
stop_pc
start_pc 3
sign_in V031 2468
wait_for_sql "$(exams_of V031)" 2 90
wait_for_sql "SELECT count(*) FROM tavri.exams" 4

# The instructor's report: one line per candidate, with the server's numbers.
report=$("$program/tavri-class" --service tavri-istruttore report)
echo "$report"
[ "$(echo "$report" | wc -l)" -eq 3 ] || fail "the report lists $(echo "$report" | wc -l) candidates"
for code in R017 B022 V031; do
    expected=$(sql "SELECT count(*) || E'\t' || count(*) FILTER (WHERE passed) FROM tavri.exams e
                    JOIN tavri.candidates c ON c.id = e.candidate_id WHERE c.code = '$code'")
    line=$(echo "$report" | awk -F'\t' -v c="$code" '$1 == c { print $3 "\t" $4 }')
    [ "$line" = "$expected" ] || fail "$code: report \"$line\", server \"$expected\""
done
"$program/tavri-class" --service tavri-istruttore report --html "$work/classe.html"
for name in "Rossi Maria" "Bianchi Luca" "Verdi Anna"; do
    grep -q "$name" "$work/classe.html" || fail "$name is not in the HTML report"
done
[ -z "$report_folder" ] || cp "$work/classe.html" "$report_folder/"
echo "PASS"
