#!/bin/sh
# A throw-away PostgreSQL server for the tests of the school's server.
#
#   pg_server.sh start STATE         initdb in a new temporary folder and start the server
#   pg_server.sh stop STATE          stop it and remove its folder (also after a failed run)
#   pg_server.sh stop-server STATE   stop it, keeping its data (the fault tests)
#   pg_server.sh start-server STATE  start it again on the same data and socket (if stopped)
#
# STATE is a folder of the build (one per build folder, so two builds test at once
# without meeting): it records where the cluster lives and holds pg_service.conf with
# the service "tavri-test-admin" (the superuser "postgres" on database "postgres").
# The server listens on a Unix socket in its own folder only, never on the network.
# initdb and pg_ctl refuse to run as root: as root they run as the user "postgres".
set -eu

command=${1:?usage: pg_server.sh start|stop|stop-server|start-server STATE}
state=${2:?usage: pg_server.sh start|stop|stop-server|start-server STATE}
mkdir -p "$state"
state=$(cd "$state" && pwd)

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bindir/pg_ctl" ] || { echo "pg_server.sh: PostgreSQL is not installed (/usr/lib/postgresql/*/bin)" >&2; exit 1; }

as_server_user() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

server_start() {
    cluster=$1
    port=$(cat "$cluster/port")
    if as_server_user "$bindir/pg_ctl" status -D "$cluster/data" >/dev/null 2>&1; then
        return 0
    fi
    as_server_user "$bindir/pg_ctl" start -w -t 180 -D "$cluster/data" -l "$cluster/server.log" \
        -o "-k $cluster -p $port -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=120" \
        >/dev/null || { cat "$cluster/server.log" >&2; exit 1; }
}

server_stop() {
    cluster=$1
    if [ -f "$cluster/data/postmaster.pid" ]; then
        as_server_user "$bindir/pg_ctl" stop -w -t 180 -m fast -D "$cluster/data" >/dev/null || true
    fi
}

recorded_cluster() {
    if [ -f "$state/cluster" ]; then cat "$state/cluster"; fi
}

case "$command" in
start)
    old=$(recorded_cluster)
    if [ -n "$old" ] && [ -d "$old" ]; then
        server_stop "$old"
        rm -rf "$old"
    fi
    cluster=$(mktemp -d "${TMPDIR:-/tmp}/tavri-pg.XXXXXX")
    chmod 755 "$cluster"
    echo "$cluster" >"$state/cluster"
    # The socket's name holds the port: any port will do in a folder of our own, but
    # take one that nothing else on the machine uses either.
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' >"$cluster/port"
    mkdir "$cluster/data"
    if [ "$(id -u)" -eq 0 ]; then chown -R postgres "$cluster"; fi
    as_server_user "$bindir/initdb" -D "$cluster/data" -U postgres -A trust -E UTF8 --locale=C --no-sync >/dev/null
    server_start "$cluster"
    cat >"$state/pg_service.conf" <<EOF
[tavri-test-admin]
host=$cluster
port=$(cat "$cluster/port")
user=postgres
dbname=postgres
EOF
    ;;
stop)
    cluster=$(recorded_cluster)
    if [ -n "$cluster" ]; then
        server_stop "$cluster"
        rm -rf "$cluster"
    fi
    rm -f "$state/cluster" "$state/pg_service.conf"
    ;;
stop-server)
    server_stop "$(recorded_cluster)"
    ;;
start-server)
    server_start "$(recorded_cluster)"
    ;;
*)
    echo "pg_server.sh: unknown command $command" >&2
    exit 2
    ;;
esac
