#!/usr/bin/env bash
# Runs a window test binary on the current display, or on a private Xvfb when there is none.
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1600x1200x24" "$@"
