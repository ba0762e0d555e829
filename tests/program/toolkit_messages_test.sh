#!/usr/bin/env bash
# Runs the real program on a private Xvfb and fails when the toolkit printed a warning
# or a critical on stderr. Each run works in a fresh directory; the runs under the
# window manager end with the user's own steps (Alt+F4, the items window's button), so
# that everything the toolkit reports up to the program's exit is seen:
#   - a bare start without a window manager (ended with SIGTERM once its window is up);
#   - a start under openbox, whose _NET_FRAME_EXTENTS handshake changes how the main
#     window is first laid out;
#   - a start under openbox that shows the change dialog and an error box, then the main
#     window and the items window opened through the keyboard.
# Every wait polls for a window with a generous time-out; nothing sleeps and hopes.
#
#   toolkit_messages_test.sh PROGRAM
set -euo pipefail

program=${1:?usage: toolkit_messages_test.sh PROGRAM}
program=$(cd "$(dirname "$program")" && pwd -P)/$(basename "$program")
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/varnwatch-toolkit-test.XXXXXX")
xvfb="" wm="" app=""
stop() { [ -z "$1" ] || { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }; }
trap 'stop "$app"; stop "$wm"; stop "$xvfb"; rm -rf "$work"' EXIT

readonly timeout_s=60
failures=0
fail() {
  echo "not ok - $*" >&2
  failures=$((failures + 1))
}

# Waits until a window whose title matches the pattern exists (or is gone, with
# "gone"); prints its id.
wait_window() {  # wait_window PATTERN [gone]
  local end=$((SECONDS + timeout_s)) id
  while [ $SECONDS -lt $end ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    if [ "${2:-}" = gone ]; then
      [ -z "$id" ] && return 0
    elif [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$app" 2>/dev/null || { echo "program ended early" >&2; return 1; }
    sleep 0.1
  done
  echo "timed out waiting for window '$1' ${2:-}" >&2
  return 1
}

# Makes the window the active one; the wait is bounded, as a window manager may refuse.
activate() {  # activate ID
  timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
}

# Closes the window as the user would, through the window manager (Alt+F4).
close_window() {  # close_window ID PATTERN
  activate "$1"
  xdotool key --clearmodifiers alt+F4
  wait_window "$2" gone
}

# Presses the items window's button, which spans the bottom of the window.
press_items_button() {  # press_items_button ID
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --window "$1" $((WIDTH / 2)) $((HEIGHT - 20)) click 1
}

wait_exit() {
  local end=$((SECONDS + timeout_s))
  while kill -0 "$app" 2>/dev/null; do
    [ $SECONDS -lt $end ] || { echo "program did not exit" >&2; return 1; }
    sleep 0.1
  done
  local rc=0
  wait "$app" || rc=$?
  app=""
  return "$rc"
}

# Starts the program in its own directory with a browser stand-in first on PATH. The
# toolkit asks GIO for a handler before it runs xdg-open, so the data directories it
# searches hold what the toolkit itself needs (MIME database, icons, settings schemas)
# and no applications.
start_program() {  # start_program DIR
  mkdir -p "$work/bin" "$work/data" "$work/data-home"
  printf '#!/bin/sh\nexit 0\n' >"$work/bin/xdg-open"
  chmod 755 "$work/bin/xdg-open"
  local part
  for part in mime icons glib-2.0; do
    [ -e "/usr/share/$part" ] && ln -sfn "/usr/share/$part" "$work/data/$part"
  done
  (cd "$1" && exec env PATH="$work/bin:$PATH" XDG_DATA_DIRS="$work/data" \
    XDG_DATA_HOME="$work/data-home" NO_AT_BRIDGE=1 "$program" >"$1/stdout" 2>"$1/stderr") &
  app=$!
}

# Fails when stderr holds anything the toolkit libraries report as a warning or worse.
check_stderr() {  # check_stderr NAME DIR
  if grep -Eq '(Gtk|Gdk|GLib|GLib-GObject|GLib-GIO|Pango|GdkPixbuf|Atk)-(WARNING|CRITICAL|ERROR)|\*\*\* BUG \*\*\*' "$2/stderr"; then
    fail "$1: the toolkit reported on stderr:"
    sed 's/^/    /' "$2/stderr" >&2
  else
    echo "ok - $1: no toolkit warnings"
  fi
}

# -noreset: every xdotool call is a short-lived client, and a server that resets when
# its last client leaves refuses the next connection for a moment.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 600); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

# 1. A bare start: no window manager, so no close command; the window is up, and the
#    toolkit has laid it out, once it is visible.
run=$work/bare
mkdir "$run"
start_program "$run"
if wait_window '^Varnwatch - 1\.0\.0$' >/dev/null; then
  stop "$app"
  app=""
  check_stderr "bare start" "$run"
else
  fail "bare start: the main window did not appear"
  sed "s/^/    /" "$run/stderr" >&2
fi

export XDG_CONFIG_HOME=$work/config  # openbox with its default configuration
openbox >"$work/openbox.log" 2>&1 &
wm=$!
end=$((SECONDS + timeout_s))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  [ $SECONDS -lt $end ] || { echo "openbox did not start:" >&2; cat "$work/openbox.log" >&2; exit 1; }
  sleep 0.1
done

# 2. A start with an empty directory under the window manager, closed by the user.
run=$work/start
mkdir "$run"
start_program "$run"
if main=$(wait_window '^Varnwatch - 1\.0\.0$') && close_window "$main" '^Varnwatch - 1\.0\.0$' &&
  wait_exit; then
  check_stderr "start under a window manager" "$run"
else
  fail "start under a window manager: did not run and close as expected"
fi

# 3. The first pass finds a change (the change dialog) and a page that cannot be read
#    (the error box); then the items window of the first site.
run=$work/dialogs
mkdir "$run"
changed="file://$run/page.html"
printf '<p>new text</p>' >"$run/page.html"
printf '%s\n%s\n' "$changed" "file://$run/missing.html" >"$run/websites.txt"
printf '1old text\n' >"$run/${changed//\//}.txt"
start_program "$run"
steps_done=false
if dialog=$(wait_window '^Varn$') && close_window "$dialog" '^Varn$' &&
  box=$(wait_window '^Varnwatch$') && close_window "$box" '^Varnwatch$' &&
  main=$(wait_window '^Varnwatch - 1\.0\.0$'); then
  # The URL field has the focus; the items button is three Tab stops on.
  activate "$main"
  xdotool key --delay 150 Tab Tab Tab space
  if items=$(wait_window '^Varnwatch - Items$') && press_items_button "$items" &&
    wait_window '^Varnwatch - Items$' gone &&
    close_window "$main" '^Varnwatch - 1\.0\.0$' && wait_exit; then
    steps_done=true
  fi
fi
if $steps_done; then
  check_stderr "change dialog, error box and items window" "$run"
else
  fail "change dialog, error box and items window: did not run and close as expected"
  sed 's/^/    /' "$run/stderr" >&2
fi

[ "$failures" -eq 0 ]
