# Shared by ./test and ./run: build the tree and start the services tests and the app need.
# shellcheck shell=bash
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ORVANTA_BUILD_DIR:-$ROOT/build}

# ORVANTA_CMAKE_ARGS adds configure options (a sanitizer build); ORVANTA_BUILD_TARGETS builds
# only those targets.
# A warning fails the build (ORVANTA_WERROR=OFF keeps it a warning), so a new one cannot land. It
# is given on every configure, so a build folder made before turns it on too, and ./run and ./test
# build the same objects and share them.
orvanta_build() {
  "$ROOT/scripts/install-packages"
  # shellcheck disable=SC2086
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANTA_WERROR="${ORVANTA_WERROR:-ON}" ${ORVANTA_CMAKE_ARGS:-} >/dev/null
  # shellcheck disable=SC2086
  cmake --build "$BUILD_DIR" --parallel "${ORVANTA_JOBS:-$(nproc)}" ${ORVANTA_BUILD_TARGETS:+--target $ORVANTA_BUILD_TARGETS}
}

# A private X display (unless ORVANTA_USE_DISPLAY=1 keeps the caller's), a private session bus and an
# unlocked keyring, so window and keychain tests run the same on a desktop and on a bare machine.
orvanta_start_services() {
  ORVANTA_SERVICES_DIR=$(mktemp -d /tmp/orvanta-services.XXXXXX)
  trap orvanta_stop_services EXIT
  if [[ "${ORVANTA_USE_DISPLAY:-0}" != 1 || -z "${DISPLAY:-}" ]]; then
    local n
    for n in $(seq 90 140); do
      [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$ORVANTA_SERVICES_DIR/xvfb.log" 2>&1 &
      ORVANTA_XVFB_PID=$!
      export DISPLAY=":$n"
      break
    done
    local i
    for i in $(seq 1 50); do [[ -e /tmp/.X11-unix/X${DISPLAY#:} ]] && break; sleep 0.1; done
  fi
  orvanta_start_session_bus || return 1
  # Without a keyring only the keychain tests fail (and say why); everything else still runs.
  orvanta_start_keyring || true
}

# A session bus of our own, so tests never touch (or depend on) the desktop's.
orvanta_start_session_bus() {
  export XDG_RUNTIME_DIR="$ORVANTA_SERVICES_DIR/runtime" XDG_DATA_HOME="$ORVANTA_SERVICES_DIR/data"
  mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" && chmod 700 "$XDG_RUNTIME_DIR"
  local address_file="$ORVANTA_SERVICES_DIR/bus-address"
  # Services the bus starts write to its output: that goes to its log, not the terminal.
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" \
    --print-address=3 3>"$address_file" >"$ORVANTA_SERVICES_DIR/dbus.log" 2>&1 &
  ORVANTA_DBUS_PID=$!
  local i
  for i in $(seq 1 100); do
    [[ -s "$address_file" ]] && break
    sleep 0.05
  done
  if [[ ! -s "$address_file" ]]; then
    echo "orvanta: the session bus did not start:" >&2
    cat "$ORVANTA_SERVICES_DIR/dbus.log" >&2
    return 1
  fi
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
  export DBUS_SESSION_BUS_ADDRESS
}

# gnome-keyring's secret service with an unlocked default "login" keyring: --unlock reads the
# keyring password from standard input, and an empty one creates the keyring unlocked (it lives
# in the throwaway XDG_DATA_HOME). ORVANTA_KEYRING=1 tells the keychain tests that a keyring was
# promised, so they fail rather than skip when it is missing.
# Readiness is asked of the bus (does the secret service's name have an owner?), never of the
# secret service itself: a call to that name before our daemon owns it makes the bus activate
# the system's keyring daemon, which has no unlocked default keyring and leaves ours out.
orvanta_start_keyring() {
  export ORVANTA_KEYRING=1
  printf '\n' | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"$ORVANTA_SERVICES_DIR/keyring.log" 2>&1 &
  ORVANTA_KEYRING_PID=$!
  local i problem="it did not take the bus name org.freedesktop.secrets in time"
  for i in $(seq 1 200); do
    if ! kill -0 "$ORVANTA_KEYRING_PID" 2>/dev/null; then
      problem="gnome-keyring-daemon ended"
      break
    fi
    if orvanta_bus_call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
      string:org.freedesktop.secrets | grep -q 'boolean true'; then
      problem=$(orvanta_keyring_problem) && return 0
      break
    fi
    sleep 0.05
  done
  echo "orvanta: the keyring did not come up ($problem); keychain tests will fail:" >&2
  cat "$ORVANTA_SERVICES_DIR/keyring.log" >&2
  return 1
}

orvanta_bus_call() {
  local destination=$1 path=$2 method=$3
  shift 3
  dbus-send --session --print-reply --dest="$destination" "$path" "$method" "$@" 2>/dev/null
}

# Prints what is wrong with the secret service now on the bus and fails, or succeeds quietly when
# it is our daemon with a default keyring that is unlocked.
orvanta_keyring_problem() {
  local owner collection
  owner=$(orvanta_bus_call org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets | awk '/uint32/ { print $2 }')
  if [[ "$owner" != "$ORVANTA_KEYRING_PID" ]]; then
    echo "another secret service (process ${owner:-unknown}) owns the bus name"
    return 1
  fi
  collection=$(orvanta_bus_call org.freedesktop.secrets /org/freedesktop/secrets \
    org.freedesktop.Secret.Service.ReadAlias string:default | grep -o '"/org/freedesktop/secrets/collection/[^"]*"' | tr -d '"')
  if [[ -z "$collection" ]]; then
    echo "it has no default keyring"
    return 1
  fi
  if orvanta_bus_call org.freedesktop.secrets "$collection" org.freedesktop.DBus.Properties.Get \
    string:org.freedesktop.Secret.Collection string:Locked | grep -q 'boolean true'; then
    echo "its default keyring is locked"
    return 1
  fi
  return 0
}

# Ends what orvanta_start_services started, by process id.
orvanta_stop_services() {
  local pid
  for pid in "${ORVANTA_KEYRING_PID:-}" "${ORVANTA_DBUS_PID:-}" "${ORVANTA_XVFB_PID:-}"; do
    [[ -n "$pid" ]] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [[ -n "${ORVANTA_SERVICES_DIR:-}" ]] && rm -rf "$ORVANTA_SERVICES_DIR"
  return 0
}
