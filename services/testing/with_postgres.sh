#!/usr/bin/env bash
# Runs each given program against a throw-away PostgreSQL server: initdb into
# a temporary folder, start it on a free loopback port as an unprivileged
# account (the package's "postgres" user when run as root, since initdb
# refuses root), export LEAPGRID_TEST_POSTGRES_URL, run the programs, stop
# the server and remove the folder. Exits 77 (CTest's "skipped") with a
# message when Debian's PostgreSQL server binaries are not installed.
set -euo pipefail

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
  echo "with_postgres: PostgreSQL server binaries not found under /usr/lib/postgresql/*/bin; skipping"
  exit 77
fi

as_server=()
if [ "$(id -u)" = 0 ]; then
  if ! id postgres >/dev/null 2>&1; then
    echo "with_postgres: running as root and there is no postgres account to run the server; skipping"
    exit 77
  fi
  as_server=(runuser -u postgres --)
fi

folder=$(mktemp -d "${TMPDIR:-/tmp}/leapgrid-postgres-XXXXXX")
[ "$(id -u)" = 0 ] && chown postgres: "$folder"
cleanup() {
  "${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap cleanup EXIT

"${as_server[@]}" "$bin/initdb" -D "$folder/data" -U postgres --auth=trust -E UTF8 --no-sync >"$folder/initdb.log" 2>&1 ||
  { cat "$folder/initdb.log"; exit 1; }

# A port nobody answers on; a start that still loses the race tries another.
started=
for attempt in 1 2 3 4 5 6 7 8; do
  port=$((20000 + RANDOM % 40000))
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then continue; fi
  if "${as_server[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
      -o "-p $port -k $folder -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null; then
    started=1
    break
  fi
done
if [ -z "$started" ]; then
  cat "$folder/server.log" 2>/dev/null || true
  echo "with_postgres: the server did not start"
  exit 1
fi

export LEAPGRID_TEST_POSTGRES_URL="postgresql://postgres@127.0.0.1:$port/postgres"
status=0
for program in "$@"; do
  echo "== $program on PostgreSQL (port $port)"
  "$program" || status=1
done
exit $status
