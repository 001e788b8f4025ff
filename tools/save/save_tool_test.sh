#!/usr/bin/env bash
# Drives leapgrid-save through every command on a throw-away data folder.
set -u
tool="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failures=0

expect() {  # expect <exit code> <description> <command...>
  local want="$1" what="$2"
  shift 2
  "$@" >"$dir/out" 2>&1
  local got=$?
  if [[ "$got" != "$want" ]]; then
    echo "FAIL: $what: exit $got, wanted $want"; cat "$dir/out"; failures=$((failures + 1))
  fi
}

save="$dir/data/GameData.es3"
expect 1 "check without a file" "$tool" --data-dir "$dir/data" check
expect 0 "init" "$tool" --data-dir "$dir/data" init
expect 1 "init refuses to replace" "$tool" --data-dir "$dir/data" init
expect 0 "check" "$tool" --data-dir "$dir/data" check
expect 0 "dump" "$tool" --data-dir "$dir/data" dump
grep -q '"playerName": "Player_' "$dir/out" || { echo "FAIL: dump lacks the player"; failures=$((failures + 1)); }
grep -q '"password": ""' "$dir/out" || { echo "FAIL: dump shows the mail password"; failures=$((failures + 1)); }
expect 1 "restore without a backup" "$tool" --data-dir "$dir/data" restore
expect 0 "backup" "$tool" --data-dir "$dir/data" backup
cp "$save" "$dir/good"
printf 'damage' | dd of="$save" bs=1 seek=60 conv=notrunc status=none
cp "$save" "$dir/damaged"
expect 1 "check of a damaged file" "$tool" --data-dir "$dir/data" check
grep -q "damaged" "$dir/out" || { echo "FAIL: check gives no reason"; cat "$dir/out"; failures=$((failures + 1)); }
cmp -s "$save" "$dir/damaged" || { echo "FAIL: check changed the damaged file"; failures=$((failures + 1)); }
expect 0 "restore" "$tool" --data-dir "$dir/data" restore
cmp -s "$save" "$dir/good" || { echo "FAIL: restore did not bring back the backup"; failures=$((failures + 1)); }
expect 0 "data folder from the environment" env LEAPGRID_DATA_DIR="$dir/data" "$tool" check
expect 0 "help" "$tool" --help

exit $((failures > 0))
