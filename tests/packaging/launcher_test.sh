#!/usr/bin/env bash
# Checks the menu launcher: it picks the data directory from XDG_DATA_HOME or HOME,
# creates it 0700 on first start, leaves an existing one as it is, and starts the
# program inside it. A stand-in program that prints its working directory takes the
# real one's place, through VARNWATCH_PROGRAM.
#
#   launcher_test.sh LAUNCHER
set -euo pipefail

launcher=${1:?usage: launcher_test.sh LAUNCHER}
launcher=$(cd "$(dirname "$launcher")" && pwd -P)/$(basename "$launcher")
work=$(mktemp -d "${TMPDIR:-/tmp}/varnwatch-launcher-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd -P)  # the stand-in reports physical paths

stand_in=$work/stand-in
cat >"$stand_in" <<'STAND_IN'
#!/bin/sh
pwd -P
[ $# -eq 0 ] || echo "arguments: $*"
exit "${STAND_IN_STATUS:-0}"
STAND_IN
chmod 755 "$stand_in"

failures=0
pass() { echo "ok - $*"; }
fail() {
  echo "not ok - $*" >&2
  failures=$((failures + 1))
}
expect() {  # expect DESCRIPTION ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then
    pass "$1"
  else
    fail "$1: got '$2', expected '$3'"
  fi
}
mode_of() { stat -c %a "$1"; }

# Runs the launcher from $work/cwd with only the environment given, under umask $UMASK;
# sets out (stdout and stderr) and rc.
UMASK=022
launch() {
  rc=0
  out=$(cd "$work/cwd" && umask "$UMASK" &&
    env -i PATH="$PATH" VARNWATCH_PROGRAM="$stand_in" "$@" sh "$launcher" 2>&1) || rc=$?
}
mkdir "$work/cwd"

# First start with XDG_DATA_HOME set: the directory and its missing parents are made.
launch XDG_DATA_HOME="$work/xdg/data" HOME="$work/unused-home"
expect "XDG_DATA_HOME: exit status" "$rc" 0
expect "XDG_DATA_HOME: program runs in \$XDG_DATA_HOME/varnwatch" "$out" "$work/xdg/data/varnwatch"
expect "XDG_DATA_HOME: directory created 0700" "$(mode_of "$work/xdg/data/varnwatch")" 700
expect "XDG_DATA_HOME: missing parent created 0700" "$(mode_of "$work/xdg/data")" 700
expect "XDG_DATA_HOME: HOME left untouched" "$(ls -A "$work" | grep -c unused-home || true)" 0

# Second start: the same directory again, nothing changes.
launch XDG_DATA_HOME="$work/xdg/data" HOME="$work/unused-home"
expect "second start: same directory" "$out" "$work/xdg/data/varnwatch"

# XDG_DATA_HOME unset: ~/.local/share/varnwatch.
mkdir -p "$work/home1"
launch HOME="$work/home1"
expect "default: exit status" "$rc" 0
expect "default: program runs in ~/.local/share/varnwatch" "$out" "$work/home1/.local/share/varnwatch"
expect "default: directory created 0700" "$(mode_of "$work/home1/.local/share/varnwatch")" 700

# Empty or relative XDG_DATA_HOME is not usable and falls back to HOME.
mkdir -p "$work/home2" "$work/home3"
launch XDG_DATA_HOME= HOME="$work/home2"
expect "empty XDG_DATA_HOME: falls back to HOME" "$out" "$work/home2/.local/share/varnwatch"
launch XDG_DATA_HOME=relative/data HOME="$work/home3"
expect "relative XDG_DATA_HOME: falls back to HOME" "$out" "$work/home3/.local/share/varnwatch"
expect "relative XDG_DATA_HOME: nothing made in the working directory" "$(ls -A "$work/cwd")" ""

# A loose umask still gives a private directory.
UMASK=000
launch XDG_DATA_HOME="$work/loose"
UMASK=022
expect "umask 000: directory created 0700" "$(mode_of "$work/loose/varnwatch")" 700

# An existing directory is used as it is: mode and contents left alone.
mkdir -p "$work/existing/varnwatch"
chmod 755 "$work/existing/varnwatch"
printf 'https://example.org/\n' >"$work/existing/varnwatch/websites.txt"
launch XDG_DATA_HOME="$work/existing"
expect "existing directory: program runs there" "$out" "$work/existing/varnwatch"
expect "existing directory: mode left alone" "$(mode_of "$work/existing/varnwatch")" 755
expect "existing directory: files left alone" \
  "$(cat "$work/existing/varnwatch/websites.txt")" "https://example.org/"

# Paths with spaces.
launch XDG_DATA_HOME="$work/with space"
expect "path with a space" "$out" "$work/with space/varnwatch"

# The program takes no arguments, and its exit status is the launcher's.
rc=0
out=$(cd "$work/cwd" && env -i PATH="$PATH" VARNWATCH_PROGRAM="$stand_in" \
  XDG_DATA_HOME="$work/xdg/data" STAND_IN_STATUS=3 sh "$launcher" one two 2>&1) || rc=$?
expect "arguments are not passed on" "$out" "$work/xdg/data/varnwatch"
expect "program's exit status passed back" "$rc" 3

# Failures say why and do not start the program.
printf 'not a directory\n' >"$work/file-in-the-way"
mkdir -p "$work/blocked"
ln -s "$work/file-in-the-way" "$work/blocked/varnwatch"
launch XDG_DATA_HOME="$work/blocked"
expect "data path is a file: fails" "$([ "$rc" -ne 0 ] && echo failed)" failed
expect "data path is a file: program not started" \
  "$(printf '%s\n' "$out" | grep -c "^$work" || true)" 0
expect "data path is a file: says why" \
  "$(printf '%s\n' "$out" | grep -c "cannot create $work/blocked/varnwatch" || true)" 1

launch XDG_DATA_HOME="$work/xdg/data" VARNWATCH_PROGRAM="$work/no-such-program"
expect "missing program: exit status 127" "$rc" 127
expect "missing program: says why" \
  "$(printf '%s\n' "$out" | grep -c "no-such-program is not an executable program" || true)" 1

launch
expect "neither XDG_DATA_HOME nor HOME: fails" "$rc" 1
expect "neither XDG_DATA_HOME nor HOME: says why" \
  "$(printf '%s\n' "$out" | grep -c "cannot choose a data directory" || true)" 1

if [ "$failures" -ne 0 ]; then
  echo "$failures launcher check(s) failed" >&2
  exit 1
fi
