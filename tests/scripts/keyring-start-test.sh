#!/usr/bin/env bash
# The tests' keyring comes up as our own even where the session bus can start the system's
# keyring daemon. Our daemon is made slow to take its bus name, so a readiness check that called
# the secret service before then would have the bus start the system's daemon in its place.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib.sh"

ORVANTA_SERVICES_DIR=$(mktemp -d /tmp/orvanta-keyring-test.XXXXXX)
trap orvanta_stop_services EXIT
mkdir -p "$ORVANTA_SERVICES_DIR/bin"
real_daemon=$(command -v gnome-keyring-daemon)
cat >"$ORVANTA_SERVICES_DIR/bin/gnome-keyring-daemon" <<SLOW
#!/bin/sh
sleep 0.5
exec "$real_daemon" "\$@"
SLOW
chmod +x "$ORVANTA_SERVICES_DIR/bin/gnome-keyring-daemon"

orvanta_start_session_bus
PATH="$ORVANTA_SERVICES_DIR/bin:$PATH" orvanta_start_keyring

# Fails (rather than prompting) when the keyring serving the bus is not the unlocked one.
problem=$(orvanta_keyring_problem) || { echo "keyring: $problem" >&2; exit 1; }
printf 'secret' | timeout 10 secret-tool store --label=orvanta-keyring-test service orvanta-keyring-test account a
[[ $(timeout 10 secret-tool lookup service orvanta-keyring-test account a) == secret ]]
echo "the keyring is ours, unlocked, and keeps a password"
