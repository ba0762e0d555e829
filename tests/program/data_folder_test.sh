#!/usr/bin/env bash
# Runs the real program on a private Xvfb under openbox and checks how it shares its
# data folder:
#   - a second start in the same folder shows no second main window and touches no file;
#     the first program's window comes forward, or (when it cannot be asked) the second
#     start says why it ends; the first program's list is intact when it closes;
#   - a program killed with SIGKILL does not stop the next start, and that start removes
#     the temporaries killed writes left, beside the folder's files and beside the
#     target of a linked item file;
#   - a folder whose lock file cannot be made is told and left alone;
#   - a FIFO or a link to /dev/zero in place of websites.txt does not keep the program
#     from starting, under a memory limit far below what reading /dev/zero would take.
# Every wait polls for a window or a process with a generous time-out.
#
#   data_folder_test.sh PROGRAM
set -euo pipefail

program=${1:?usage: data_folder_test.sh PROGRAM}
program=$(cd "$(dirname "$program")" && pwd -P)/$(basename "$program")
for tool in Xvfb openbox xdotool xprop prlimit; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/varnwatch-folder-test.XXXXXX")
xvfb="" wm="" first="" second=""
stop() { [ -z "$1" ] || { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }; }
trap 'stop "$second"; stop "$first"; stop "$wm"; stop "$xvfb"; rm -rf "$work"' EXIT

readonly timeout_s=60
readonly main_title='^Varnwatch - 1\.0\.0$'
failures=0
fail() {
  echo "not ok - $*" >&2
  failures=$((failures + 1))
}
ok() { echo "ok - $*"; }

# Ids of the visible windows whose title matches.
windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null || true; }

# Waits until PID shows a window whose title matches; prints its id.
wait_window() {  # wait_window PATTERN PID
  local end=$((SECONDS + timeout_s)) id
  while [ $SECONDS -lt $end ]; do
    id=$(xdotool search --all --onlyvisible --pid "$2" --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$2" 2>/dev/null || { echo "program ended early" >&2; return 1; }
    sleep 0.1
  done
  echo "timed out waiting for window '$1'" >&2
  return 1
}

wait_gone() {  # wait_gone PATTERN
  local end=$((SECONDS + timeout_s))
  while [ -n "$(windows "$1")" ]; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}

# Waits until PID has ended; fails after the time-out. Its exit status goes to $status.
wait_exit() {  # wait_exit PID
  local end=$((SECONDS + timeout_s))
  while kill -0 "$1" 2>/dev/null; do
    [ $SECONDS -lt $end ] || { echo "program did not end" >&2; return 1; }
    sleep 0.1
  done
  status=0
  wait "$1" 2>/dev/null || status=$?
}

# A second start that handed over ends successfully (a crash would also leave one
# window and touch nothing).
handed_over() {  # handed_over PID
  wait_exit "$1" && [ "$status" -eq 0 ] || { echo "second start ended with status ${status:-?}" >&2; return 1; }
}

# Closes a window as the user would, through the window manager.
close_window() {  # close_window ID PATTERN
  timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers alt+F4
  wait_gone "$2"
}

# Answers a message box with Return.
confirm_box() {  # confirm_box ID PATTERN
  timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers Return
  wait_gone "$2"
}

# Starts the program in DIR; its output goes beside DIR, so that DIR holds only what the
# program itself makes. Prints nothing; the pid is in $started.
start_in() {  # start_in DIR NAME [prefix command...]
  local dir=$1 name=$2
  shift 2
  (cd "$dir" && exec env NO_AT_BRIDGE=1 "$@" "$program" >"$work/$name.out" 2>"$work/$name.err") &
  started=$!
}

# Every entry of DIR with its inode, size and modification time: any write shows.
snapshot() { (cd "$1" && find . -printf '%p %y %i %s %T@\n' | sort); }

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 600); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
export XDG_CONFIG_HOME=$work/config  # openbox with its default configuration
openbox >"$work/openbox.log" 2>&1 &
wm=$!
end=$((SECONDS + timeout_s))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  [ $SECONDS -lt $end ] || { echo "openbox did not start:" >&2; cat "$work/openbox.log" >&2; exit 1; }
  sleep 0.1
done

# A folder whose one site is a local page: the first pass stores its items and asks
# nothing.
folder=$work/data
mkdir "$folder"
site="file://$work/page.html"
printf '<p>eins</p><p>zwei</p>' >"$work/page.html"
printf '%s\n' "$site" >"$folder/websites.txt"
list_before=$(cat "$folder/websites.txt")

# 1. Two starts in one folder.
start_in "$folder" first
first=$started
if main=$(wait_window "$main_title" "$first"); then
  before=$(snapshot "$folder")
  start_in "$folder" second
  second=$started
  if handed_over "$second"; then
    second=""
    [ "$(windows "$main_title" | wc -l)" -eq 1 ] && ok "second start: one main window" ||
      fail "second start: more than one main window"
    [ -z "$(windows '^Varnwatch$')" ] && ok "second start: the first program came forward, no box" ||
      fail "second start: showed a box although the first program could come forward"
    [ "$(snapshot "$folder")" = "$before" ] && ok "second start: no file touched" ||
      fail "second start: files changed: $(diff <(echo "$before") <(snapshot "$folder") || true)"
  else
    fail "second start: did not hand over and end"
  fi

  # 2. The first program cannot be asked (its socket is gone): the second start says
  #    why it ends, and still touches nothing.
  rm -f "$folder/.varnwatch.socket"
  before=$(snapshot "$folder")
  start_in "$folder" second
  second=$started
  if box=$(wait_window '^Varnwatch$' "$second") && confirm_box "$box" '^Varnwatch$' &&
    handed_over "$second"; then
    second=""
    [ "$(windows "$main_title" | wc -l)" -eq 1 ] && ok "unasked second start: one main window" ||
      fail "unasked second start: more than one main window"
    [ "$(snapshot "$folder")" = "$before" ] && ok "unasked second start: no file touched" ||
      fail "unasked second start: files changed"
  else
    fail "unasked second start: no box, or it did not end"
    sed 's/^/    /' "$work/second.err" >&2
  fi

  if close_window "$main" "$main_title" && wait_exit "$first"; then
    first=""
    [ "$(cat "$folder/websites.txt")" = "$list_before" ] && ok "the first program's list is intact" ||
      fail "the list changed: $(cat "$folder/websites.txt")"
  else
    fail "the first program did not close"
  fi
else
  fail "first start: the main window did not appear"
  sed 's/^/    /' "$work/first.err" >&2
fi
stop "$first"
stop "$second"
first="" second=""

# 3. A killed program leaves its lock file, its socket and temporaries; the next start
#    runs, removes the temporaries here and beside a linked item file's target, and
#    answers a second start again.
item_file=${site//\//}.txt
mkdir "$work/elsewhere"
mv "$folder/$item_file" "$work/elsewhere/items.txt"
ln -s "$work/elsewhere/items.txt" "$folder/$item_file"
start_in "$folder" killed
first=$started
if wait_window "$main_title" "$first" >/dev/null; then
  kill -KILL "$first"
  wait "$first" 2>/dev/null || true
  first=""
  printf '1half\n' >"$folder/.varnwatch-abc123"
  printf '1half\n' >"$work/elsewhere/.varnwatch-Zz9999"
  start_in "$folder" next
  first=$started
  if main=$(wait_window "$main_title" "$first"); then
    ok "a killed program does not stop the next start"
    [ ! -e "$folder/.varnwatch-abc123" ] && [ ! -e "$work/elsewhere/.varnwatch-Zz9999" ] &&
      ok "the next start removed every leftover temporary" ||
      fail "leftover temporaries remain: $(ls -A "$folder" "$work/elsewhere")"
    [ -L "$folder/$item_file" ] || fail "the linked item file is no longer a link"
    start_in "$folder" second
    second=$started
    if handed_over "$second" && [ -z "$(windows '^Varnwatch$')" ]; then
      second=""
      ok "after a kill, a second start brings the new program forward"
    else
      fail "after a kill, the second start was not answered"
    fi
    close_window "$main" "$main_title" && wait_exit "$first" && first="" ||
      fail "the next start did not close"
  else
    fail "a killed program stopped the next start"
    sed 's/^/    /' "$work/next.err" >&2
  fi
else
  fail "the program to be killed did not start"
fi
stop "$first"
stop "$second"
first="" second=""

# 4. A folder whose lock file cannot be made: the start says why and ends, with no
#    main window and no file written.
dir=$work/unlockable
mkdir -p "$dir/.varnwatch.lock"
printf 'http://127.0.0.1:9/\n' >"$dir/websites.txt"
before=$(snapshot "$dir")
start_in "$dir" unlockable
first=$started
if box=$(wait_window '^Varnwatch$' "$first") &&
  icon=$(xprop -id "$box" _NET_WM_ICON 2>/dev/null || true) &&
  confirm_box "$box" '^Varnwatch$' && wait_exit "$first"; then
  first=""
  # The box comes before the main window does, and carries the program icon all the same.
  grep -q 'Icon (44 x 44)' <<<"$icon" && ok "unlockable folder: the box carries the program icon" ||
    fail "unlockable folder: the box has no program icon"
  [ "$status" -ne 0 ] && ok "unlockable folder: told, and ended with a failure status" ||
    fail "unlockable folder: ended with status 0"
  [ "$(snapshot "$dir")" = "$before" ] && ok "unlockable folder: no file touched" ||
    fail "unlockable folder: files changed"
else
  fail "unlockable folder: no box, or it did not end"
fi
stop "$first"
stop "$second"
first="" second=""

# 5. Special files in place of websites.txt, with far less memory than reading
#    /dev/zero would take: the program starts, tells (an error box) and leaves the file.
limit=$((1536 * 1024 * 1024))
for special in fifo zero; do
  dir=$work/special-$special
  mkdir "$dir"
  if [ "$special" = fifo ]; then mkfifo "$dir/websites.txt"; else ln -s /dev/zero "$dir/websites.txt"; fi
  start_in "$dir" "$special" prlimit --as=$limit --
  first=$started
  if main=$(wait_window "$main_title" "$first"); then
    ok "websites.txt as $special: the program starts"
    # The program's own error box comes up over the window, titled with its name, not
    # the toolkit's "Varnwatch Error".
    if box=$(wait_window '^Varnwatch$' "$first"); then
      confirm_box "$box" '^Varnwatch$' || true
      [ -z "$(windows '^Varnwatch Error$')" ] || fail "websites.txt as $special: the toolkit's box"
    else
      fail "websites.txt as $special: no error shown"
    fi
    close_window "$main" "$main_title" && wait_exit "$first" && first="" ||
      fail "websites.txt as $special: did not close"
    { [ "$special" = fifo ] && [ -p "$dir/websites.txt" ]; } ||
      { [ "$special" = zero ] && [ "$(readlink "$dir/websites.txt")" = /dev/zero ]; } ||
      fail "websites.txt as $special: was replaced"
  else
    fail "websites.txt as $special: the program did not start"
    sed 's/^/    /' "$work/$special.err" >&2
  fi
  stop "$first"
  stop "$second"
  first="" second=""
done

[ "$failures" -eq 0 ]
