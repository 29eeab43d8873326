# Shared by ./test and ./run: build the tree and start the services tests and the app need.
# shellcheck shell=bash
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ORVANTA_BUILD_DIR:-$ROOT/build}

orvanta_build() {
  "$ROOT/scripts/install-packages"
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}

# A private X display (unless ORVANTA_USE_DISPLAY=1 keeps the caller's), a private session bus and an
# unlocked keyring, so window and keychain tests run the same on a desktop and on a bare machine.
orvanta_start_services() {
  ORVANTA_SERVICES_DIR=$(mktemp -d /tmp/orvanta-services.XXXXXX)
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
  eval "$(dbus-launch --sh-syntax)"
  export DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_PID
  export XDG_RUNTIME_DIR="$ORVANTA_SERVICES_DIR/runtime" XDG_DATA_HOME="$ORVANTA_SERVICES_DIR/data"
  mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" && chmod 700 "$XDG_RUNTIME_DIR"
  # An empty password creates and unlocks the login keyring.
  eval "$(printf '\n' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
  eval "$(gnome-keyring-daemon --start --components=secrets 2>/dev/null)" || true
  trap orvanta_stop_services EXIT
}

orvanta_stop_services() {
  [[ -n "${DBUS_SESSION_BUS_PID:-}" ]] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
  pkill -f "gnome-keyring-daemon.*$XDG_RUNTIME_DIR" 2>/dev/null
  [[ -n "${ORVANTA_XVFB_PID:-}" ]] && kill "$ORVANTA_XVFB_PID" 2>/dev/null
  rm -rf "$ORVANTA_SERVICES_DIR"
  return 0
}
