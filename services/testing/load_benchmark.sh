#!/usr/bin/env bash
# Load benchmark of the level server, over HTTP on loopback:
#  1. fills a fresh SQLite store with LEVELS synthetic levels (default 1,000,000);
#  2. measures get_random_levels and get_level_by_id (random ids) with wrk, and
#     nginx serving a static answer of the same size in the same run, and
#     reports requests per second, p99 latency and the ratio to nginx;
#  3. reads the service's resident memory;
#  4. runs a mixed load of 200 connections for LOAD_SECONDS (default 60):
#     reads on 100, writes (a first play of a level by a new player each) on
#     100, and checks there were no errors and no lost writes (the stored
#     plays equal the writes answered);
#  5. prints the machine's load average next to the numbers.
# wrk and nginx come from scripts/benchmark-packages.txt (installed here).
# Usage: services/testing/load_benchmark.sh [LEVELS] [SECONDS per measure]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/listening_port.sh"
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${LEAPGRID_BUILD_DIR:-$root/build}
services=$build/services/app/leapgrid-services
levels=${1:-1000000}
seconds=${2:-10}
load_seconds=${LOAD_SECONDS:-60}
flock /tmp/apt.lock "$root/scripts/install-deps" "$root/scripts/benchmark-packages.txt"
[ -x "$services" ] || { echo "build leapgrid-services first ($services)"; exit 1; }

folder=$(mktemp -d "${TMPDIR:-/tmp}/leapgrid-load-XXXXXX")
service_pid=
nginx_pid=
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT

free_port() {
  while :; do
    local port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
  done
}

echo "== filling $levels levels"
start=$(date +%s)
"$services" level fill "$levels" --data-dir "$folder/data"
echo "   $(($(date +%s) - start)) s"

# Every listener on a free port: the default ports belong to whoever runs the game here.
"$services" serve --quiet --data-dir "$folder/data" --levels-port 0 --stats-port 0 --backend-port 0 --ntp-port 0 2>"$folder/service.log" &
service_pid=$!
port=$(listening_port "$folder/service.log" levels) || { cat "$folder/service.log"; echo "the service did not start"; exit 1; }

mkdir -p "$folder/static"
curl -s "http://127.0.0.1:$port/get_random_levels" >"$folder/static/get_random_levels"
curl -s "http://127.0.0.1:$port/get_level_by_id?id=1" >"$folder/static/get_level_by_id"
# A free port; a start that still loses the race to another program tries again.
for attempt in 1 2 3 4 5; do
  nginx_port=$(free_port)
  cat >"$folder/nginx.conf" <<CONF
worker_processes 4;
pid $folder/nginx.pid;
error_log $folder/nginx.error.log;
events { worker_connections 1024; }
http {
  access_log off;
  default_type text/plain;
  server {
    listen 127.0.0.1:$nginx_port;
    root $folder/static;
    location / { try_files \$uri =404; }
  }
}
CONF
  nginx -p "$folder" -c "$folder/nginx.conf" -g 'daemon off;' 2>>"$folder/nginx.start.log" &
  nginx_pid=$!
  sleep 0.5
  if curl -sf -o /dev/null "http://127.0.0.1:$nginx_port/get_time_missing" || kill -0 "$nginx_pid" 2>/dev/null; then break; fi
  nginx_pid=
done
[ -n "$nginx_pid" ] || { cat "$folder/nginx.start.log"; echo "nginx did not start"; exit 1; }

cat >"$folder/random_id.lua" <<LUA
math.randomseed(os.time())
request = function()
  return wrk.format("GET", "/get_level_by_id?id=" .. math.random(1, $levels))
end
LUA
measure() {  # url [script] -> "requests/s p99"
  local out
  out=$(wrk -t4 -c64 -d"${seconds}s" --latency ${2:+-s "$2"} "$1")
  local rps p99
  rps=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  p99=$(echo "$out" | awk '$1 == "99%" {print $2}')
  echo "$rps $p99"
}

# Other work on the machine moves the numbers; the ratio to nginx less so.
echo "== machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== reads, wrk -t4 -c64 -d${seconds}s"
printf '%-20s %12s %10s %12s %10s %8s\n' endpoint service p99 nginx p99 ratio
for endpoint in get_random_levels get_level_by_id; do
  script=
  [ "$endpoint" = get_level_by_id ] && script=$folder/random_id.lua
  read -r rps p99 < <(measure "http://127.0.0.1:$port/$endpoint" "$script")
  read -r nrps np99 < <(measure "http://127.0.0.1:$nginx_port/$endpoint")
  ratio=$(awk -v a="$rps" -v b="$nrps" 'BEGIN { printf "%.2f", a / b }')
  printf '%-20s %12s %10s %12s %10s %8s\n' "$endpoint" "$rps" "$p99" "$nrps" "$np99" "$ratio"
done

echo "== memory: $(grep VmRSS /proc/$service_pid/status) with $levels levels"

echo "== mixed load: 200 connections for ${load_seconds}s"
cat >"$folder/writes.lua" <<LUA
local counter = 0
local threads = {}
setup = function(thread)
  thread:set("tid", #threads + 1)
  table.insert(threads, thread)
end
request = function()
  counter = counter + 1
  local id = ((counter * 7919) % $levels) + 1
  wrk.headers["Player-Id"] = "load" .. tid .. "x" .. counter
  return wrk.format("GET", "/add_level_play?id=" .. id)
end
done = function(summary, latency, requests)
  local errors = summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.status +
                 summary.errors.timeout
  io.write(string.format("WRITES %d %d\n", summary.requests, errors))
end
LUA
cat >"$folder/reads.lua" <<LUA
done = function(summary, latency, requests)
  local errors = summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.status +
                 summary.errors.timeout
  io.write(string.format("READS %d %d %.1f\n", summary.requests, errors, latency:percentile(99) / 1000))
end
LUA
wrk -t2 -c100 -d"${load_seconds}s" -s "$folder/writes.lua" "http://127.0.0.1:$port/" >"$folder/writes.out" &
writes_pid=$!
wrk -t2 -c100 -d"${load_seconds}s" -s "$folder/reads.lua" "http://127.0.0.1:$port/get_random_levels" >"$folder/reads.out"
wait "$writes_pid"
read -r _ writes write_errors < <(grep '^WRITES' "$folder/writes.out")
read -r _ reads read_errors read_p99 < <(grep '^READS' "$folder/reads.out")
stored=$("$services" counts --data-dir "$folder/data" | awk '$1 == "plays" {print $2}')
echo "   reads $reads (errors $read_errors, p99 ${read_p99} ms), writes $writes (errors $write_errors), plays stored $stored"
status=0
if [ "$read_errors" != 0 ] || [ "$write_errors" != 0 ]; then echo "FAIL: errors under load"; status=1; fi
# A write wrk counted may still have been in flight when it stopped; none may be lost.
if [ "$stored" -lt "$writes" ]; then echo "FAIL: $((writes - stored)) writes lost"; status=1; fi
echo "== memory after the load: $(grep VmRSS /proc/$service_pid/status)"
echo "== machine: load average $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
