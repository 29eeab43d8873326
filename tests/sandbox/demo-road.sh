#!/usr/bin/env bash
# The whole road once in a real WebKitGTK window: the sandbox program's stand-ins, and the demo
# (the app itself) tapping and typing through the X server from the page to the sped-up game
# clock. Needs the display, session bus and keyring that ./test starts.
set -uo pipefail
sandbox=$1 demo=$2
work=$(mktemp -d /tmp/orvanta-demo-road.XXXXXX)
"$sandbox" --env "$work/sandbox.env" >"$work/sandbox.log" 2>&1 &
sandbox_pid=$!
trap 'kill "$sandbox_pid" 2>/dev/null; wait "$sandbox_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do
  [[ -s "$work/sandbox.env" ]] && break
  sleep 0.1
done
[[ -s "$work/sandbox.env" ]] || { echo "the sandbox did not start"; cat "$work/sandbox.log"; exit 1; }
set -a
# shellcheck disable=SC1091
source "$work/sandbox.env"
set +a
export ORVANTA_DATA_DIR="$work/data" NO_AT_BRIDGE=1
timeout 180 "$demo" --screenshots "$work/pictures" >"$work/demo.log" 2>&1
status=$?
grep -E '^(demo:|  )' "$work/demo.log"
for step in "page shown" "login window" "logged in" "assistant ball" "assistant panel" "messages" \
            "role reported" "pay centre" "paid" "speed panel" "speed on"; do
  grep -q "^  $step (" "$work/demo.log" || { echo "not reached: $step (status $status)"; exit 1; }
done
exit "$status"
