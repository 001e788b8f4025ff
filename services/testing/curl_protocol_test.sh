#!/usr/bin/env bash
# The level server's wire form checked with plain curl, gzip and base64:
# bodies are Base64 of gzip, form-escaped; answers are the type digit and
# payload, gzipped and in Base64.
# Usage: curl_protocol_test.sh <leapgrid-services> <content folder>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/listening_port.sh"
services=$1
content=$2
folder=$(mktemp -d "${TMPDIR:-/tmp}/leapgrid-curl-XXXXXX")
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$folder"
}
trap cleanup EXIT

# Every listener on a free port: other test runs may hold the usual ones.
"$services" serve --data-dir "$folder" --levels-port 0 --backend-port 0 --stats-port 0 --ntp-port 0 \
  --content-dir "$content" 2>"$folder/log" &
pid=$!
port=$(listening_port "$folder/log" levels) || { cat "$folder/log"; echo "the service did not start"; exit 1; }
url="http://127.0.0.1:$port"

pack() { gzip -c | base64 -w0 | sed 's/+/%2b/g; s#/#%2f#g; s/=/%3d/g'; }
unpack() { base64 -d | gunzip; }
get() { curl -sS "$url/$1" | unpack; }
post() { pack | curl -sS -H 'Content-Type: text/json;charset=utf-8' -H "Player-Id: $2" --data-binary @- "$url/$1" | unpack; }
failures=0
expect() {  # name, answer, expected prefix
  case "$2" in
    "$3"*) echo "ok   $1" ;;
    *) echo "FAIL $1: got '$2', expected it to start with '$3'"; failures=$((failures + 1)) ;;
  esac
}

level=$(sed -n 's/.*"levelStr": *"\([^"]*\)".*/\1/p' "$content/levels/test/hazards.json")
record=$(sed -n 's/.*"record": *"\([^"]*\)".*/\1/p' "$content/levels/test/hazards.json")
upload="{\"Id\":0,\"Title\":\"curl\",\"LevelStr\":\"$level\",\"Creator\":\"Ann\",\"CreatorId\":\"ann\",\"Record\":\"$record\"}"

expect "get_time" "$(get get_time)" "0"
expect "empty random list" "$(get get_random_levels)" "0[]"
expect "set_level" "$(printf '%s' "$upload" | post set_level ann)" '0{"Id":1,"Title":"curl"'
expect "the same level again" "$(printf '%s' "$upload" | post set_level ann)" "2LevelStr Repeated"
expect "a forged creator" "$(printf '%s' "$upload" | post set_level bob)" "2Creator Id Verify Failed"
expect "get_level_by_id" "$(get 'get_level_by_id?id=1')" '0{"Id":1,'
expect "a missing level" "$(get 'get_level_by_id?id=2')" "1"
expect "add_like_new" "$(printf '["1","1"]' | post add_like_new bob)" "0"
expect "the like counted" "$(get 'get_level_by_id?id=1')" '0{"Id":1,"Title":"curl","LevelStr"'
expect "the like in the ranking" "$(get get_rank_level_3)" '0[{"Id":1,'
expect "presence" "$(printf '{"Id":"bob"}' | post add_player_online_new bob)" "01"
expect "not gzip" "$(printf 'bm90IGd6aXA%%3d' | curl -sS --data-binary @- "$url/set_level" | unpack)" "2Bad Gzip"
status=$(curl -s -o /dev/null -w '%{http_code}' "$url/no_such_endpoint")
expect "unknown endpoint status" "$status" "404"
expect "unknown endpoint" "$(curl -sS "$url/no_such_endpoint" | unpack)" "2Unknown Endpoint"
kill -0 "$pid" || { echo "FAIL the service died"; exit 1; }
[ "$failures" = 0 ]
