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
grep -q '"DeviceKey": ""' "$dir/out" || { echo "FAIL: dump shows the device key"; failures=$((failures + 1)); }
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

# A damaged backup is refused before it replaces a good save.
cp "$dir/damaged" "$dir/data/GameData.es3.bac"
expect 1 "restore of a damaged backup" "$tool" --data-dir "$dir/data" restore
grep -q "does not load" "$dir/out" || { echo "FAIL: restore gives no reason"; cat "$dir/out"; failures=$((failures + 1)); }
cmp -s "$save" "$dir/good" || { echo "FAIL: a damaged backup replaced the save"; failures=$((failures + 1)); }
cmp -s "$dir/data/GameData.es3.bac" "$dir/damaged" || { echo "FAIL: the refused backup is gone"; failures=$((failures + 1)); }
rm "$dir/data/GameData.es3.bac"

# A FIFO in the save file's place is refused at once, never waited on.
mkdir "$dir/fifo" && mkfifo "$dir/fifo/GameData.es3"
for command in check dump backup; do
  expect 1 "$command of a FIFO" timeout 20 "$tool" --data-dir "$dir/fifo" "$command"
  grep -q "not a regular file" "$dir/out" || { echo "FAIL: $command of a FIFO: no reason"; cat "$dir/out"; failures=$((failures + 1)); }
done

# Usage errors name what is wrong; an empty folder never means the default one.
expect 1 "empty data folder" env LEAPGRID_DATA_DIR="$dir/default" "$tool" --data-dir "" init
grep -q -- "--data-dir needs a folder" "$dir/out" || { echo "FAIL: empty folder: no reason"; cat "$dir/out"; failures=$((failures + 1)); }
[[ ! -e "$dir/default" ]] || { echo "FAIL: an empty --data-dir used the default folder"; failures=$((failures + 1)); }
expect 1 "unknown command" "$tool" --data-dir "$dir/data" frob
grep -q 'unknown command "frob"' "$dir/out" || { echo "FAIL: unknown command not named"; cat "$dir/out"; failures=$((failures + 1)); }
expect 1 "no command" "$tool" --data-dir "$dir/data"
grep -q "a command is required" "$dir/out" || { echo "FAIL: missing command not reported"; cat "$dir/out"; failures=$((failures + 1)); }
expect 109 "extra word after a command" "$tool" --data-dir "$dir/data" check frob
grep -q "not expected: frob" "$dir/out" || { echo "FAIL: extra word not named"; cat "$dir/out"; failures=$((failures + 1)); }
expect 0 "data folder from the environment" env LEAPGRID_DATA_DIR="$dir/data" "$tool" check
expect 0 "help" "$tool" --help

exit $((failures > 0))
