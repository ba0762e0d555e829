#!/usr/bin/env bash
# Runs a window test binary on the current display, or on a private Xvfb when there is
# none. Xvfb picks its own free display number (-displayfd), so tests running side by
# side never race for one.
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
export NO_AT_BRIDGE=1
dir=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$dir/display")"
"$@"
