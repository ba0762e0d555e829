#!/usr/bin/env bash
# Runs a command with a desktop notification server of its own: a private session bus,
# dunst on the current display, and dbus-monitor writing every Notify call it sees to
# the file named by $VARNWATCH_NOTIFICATION_LOG. Run it under with-display.sh.
set -u
dir=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$dir"
}
trap cleanup EXIT

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$dir/address" 2>"$dir/bus.log" &
pids+=($!)
for _ in $(seq 200); do
  [ -s "$dir/address" ] && break
  sleep 0.05
done
if [ ! -s "$dir/address" ]; then
  echo "the session bus did not start:" >&2
  cat "$dir/bus.log" >&2
  exit 1
fi
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/address")

export VARNWATCH_NOTIFICATION_LOG="$dir/notifications"
dbus-monitor --address "$DBUS_SESSION_BUS_ADDRESS" \
  "interface='org.freedesktop.Notifications',member='Notify'" >"$VARNWATCH_NOTIFICATION_LOG" 2>&1 &
pids+=($!)
dunst >"$dir/dunst.log" 2>&1 &
pids+=($!)
# The server is there once it owns its name on the bus.
for _ in $(seq 200); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
    grep -q "boolean true" && break
  sleep 0.05
done
"$@"
