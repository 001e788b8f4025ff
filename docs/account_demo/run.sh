#!/usr/bin/env bash
# Two installations move a save through the local backend, in the game's
# screenshot mode (no display needed): A attaches an address and a password,
# renames itself and is uploaded automatically; B switches to A's account,
# gets the save and quits; started again, B is A's player.
#   docs/account_demo/run.sh [OUT-DIR]     (after scripts/build; pictures in OUT-DIR)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${LEAPGRID_BUILD_DIR:-$here/../../build}
out=$(mkdir -p "${1:-/tmp/leapgrid-account-demo}" && cd "${1:-/tmp/leapgrid-account-demo}" && pwd)
rm -rf "$out/services" "$out/a" "$out/b"
services=$build/services/app/leapgrid-services
"$services" serve --data-dir "$out/services" --levels-port 0 --backend-port 0 --stats-port 0 --ntp-port 0 \
  2> "$out/services.log" &
pid=$!
trap 'kill $pid' EXIT
port() { grep -o "$1 listening on http://127.0.0.1:[0-9]*" "$out/services.log" | grep -o '[0-9]*$'; }
for _ in $(seq 50); do [ -n "$(port backend)" ] && [ -n "$(port levels)" ] && break; sleep 0.1; done
export LEAPGRID_BACKEND_URL=http://127.0.0.1:$(port backend) LEAPGRID_LEVEL_SERVER_URL=http://127.0.0.1:$(port levels)
export SDL_VIDEODRIVER=offscreen
run() { "$build/app/leapgrid" --language en --data-dir "$out/$1" --screenshot "$out/$2.png" --frames "$3" \
          --input "$here/$2.txt" > "$out/$2.log" 2>&1; }
run a attach 640
# Uploads every 5 s from A's next start on (the remote setting is read once a run).
"$services" title-data set OverrideGameData '{"uploadDataTime": 5}' --data-dir "$out/services" > /dev/null
run a rename 600
run a upload 880
run b switch 680
run b account 380
echo "pictures in $out: attach.png rename.png upload.png switch.png account.png"
