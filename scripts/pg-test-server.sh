#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests and benchmarks:
#   pg-test-server.sh start DIR   makes a new cluster in DIR and starts it
#   pg-test-server.sh stop DIR    stops it and removes DIR
# The server listens only on a Unix socket in DIR (no TCP port), and with
# VANTREL_PG_TCP_PORT=N on 127.0.0.1:N too, for test programs that cannot
# reach a Unix socket (the Windows ones under Wine). The superuser
# is "vantrel" (trusted on the socket); role "analyst" logs in with the
# password "analyst-secret", so that the password path can be tested. The
# tests work in database "vantrel_tests", each in a schema of its own.
# The server never runs as root: as root, the cluster belongs to the system
# user "postgres" (made by the postgresql package), or to "nobody".
set -euo pipefail

action=${1:-}
dir=${2:-}
[ -n "$action" ] && [ -n "$dir" ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }
case "$dir" in /*) ;; *) echo "DIR must be an absolute path" >&2; exit 2 ;; esac

bindir=
for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then bindir=$candidate; break; fi
done
if [ -z "$bindir" ] && command -v initdb >/dev/null && command -v pg_ctl >/dev/null; then
  bindir=$(dirname "$(command -v initdb)")
fi
[ -n "$bindir" ] || { echo "PostgreSQL server programs (initdb, pg_ctl) not found; run scripts/deps.sh" >&2; exit 1; }

owner=
if [ "$(id -u)" -eq 0 ]; then
  if id postgres >/dev/null 2>&1; then owner=postgres; else owner=nobody; fi
fi

as_owner() {
  if [ -n "$owner" ]; then
    # A login-less system user: runuser needs no password and no shell of its own.
    runuser -u "$owner" -- "$@"
  else
    "$@"
  fi
}

data=$dir/data

stop_cluster() {
  if [ -f "$data/postmaster.pid" ]; then
    as_owner "$bindir/pg_ctl" -D "$data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
  fi
}

case "$action" in
start)
  # A cluster left over by an interrupted run goes first.
  stop_cluster
  rm -rf "$dir"
  mkdir -p "$dir"
  [ -n "$owner" ] && chown "$owner" "$dir"
  chmod 700 "$dir"
  as_owner "$bindir/initdb" -D "$data" -N -U vantrel --auth=trust --encoding=UTF8 \
    --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  cat >"$data/pg_hba.conf" <<'EOF'
local all analyst scram-sha-256
local all all trust
EOF
  port=${VANTREL_PG_TCP_PORT:-}
  if [ -n "$port" ]; then
    # The same rules over TCP, from this machine only.
    printf 'host all analyst 127.0.0.1/32 scram-sha-256\nhost all all 127.0.0.1/32 trust\n' \
      >>"$data/pg_hba.conf"
    options="-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir"
  else
    options="-c listen_addresses= -c unix_socket_directories=$dir"
  fi
  # The tests' data is thrown away; the benchmarks (VANTREL_PG_DURABLE=1) keep
  # a server's usual durability.
  [ "${VANTREL_PG_DURABLE:-0}" = 1 ] || options+=" -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
  as_owner "$bindir/pg_ctl" -D "$data" -l "$dir/server.log" -w -t 60 -o "$options" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  # Only the socket's folder needs to be reachable by the tests.
  chmod 711 "$dir"
  as_owner "$bindir/psql" -h "$dir" ${port:+-p "$port"} -U vantrel -d postgres -v ON_ERROR_STOP=1 -q \
    -c "CREATE ROLE analyst LOGIN CREATEDB PASSWORD 'analyst-secret'" \
    -c "CREATE DATABASE vantrel_tests" -c "GRANT ALL ON DATABASE vantrel_tests TO analyst" >/dev/null 2>&1 ||
    { echo "could not create the test role" >&2; cat "$dir/server.log" >&2; exit 1; }
  echo "PostgreSQL test server on socket folder $dir${port:+ and 127.0.0.1:$port}"
  ;;
stop)
  stop_cluster
  rm -rf "$dir"
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
