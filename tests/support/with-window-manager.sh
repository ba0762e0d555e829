#!/usr/bin/env bash
# Runs a window test binary on a private Xvfb with a window manager (openbox), for tests
# of keyboard focus and window activation, which only a window manager decides. Each
# run gets a display of its own, whether or not one is set, so that tests run side by
# side and nobody's desktop takes part: Xvfb picks a free display number (-displayfd).
# The binary starts once the window manager announces itself on the root window
# (_NET_SUPPORTING_WM_CHECK). An X server started elsewhere at the same moment can still
# take the number Xvfb chose; then the display is unusable, and the start is repeated.
export NO_AT_BRIDGE=1
dir=$(mktemp -d)
xvfb="" wm=""
stop_servers() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  xvfb="" wm=""
}
trap 'stop_servers; rm -rf "$dir"' EXIT

# Polls `condition` every 50 ms for up to 10 s, giving up early when process $1 ends.
wait_for() {
  local process=$1
  shift
  for _ in $(seq 200); do
    "$@" && return 0
    kill -0 "$process" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

has_display_number() { [ -s "$dir/display" ]; }
window_manager_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

start_servers() {
  rm -f "$dir/display"
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$dir/display" \
    2>"$dir/xvfb.log" &
  xvfb=$!
  wait_for "$xvfb" has_display_number || return 1
  export DISPLAY=":$(head -n 1 "$dir/display")"
  # The user's own openbox settings stay out of the tests.
  XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" XDG_DATA_HOME="$dir/data" \
    openbox --sm-disable >"$dir/openbox.log" 2>&1 &
  wm=$!
  wait_for "$wm" window_manager_ready
}

for attempt in 1 2 3; do
  start_servers && break
  echo "no display with a window manager (attempt $attempt):" >&2
  cat "$dir/xvfb.log" "$dir/openbox.log" >&2 2>/dev/null
  stop_servers
  [ "$attempt" -eq 3 ] && exit 1
done

"$@"
