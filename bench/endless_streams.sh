#!/bin/bash
# One pass over 64 loopback sites whose pages never end, beside 16 ordinary ones: the
# runaway answers must be cut off, the pass's memory must stay bounded, and every
# ordinary site must still be compared.
#
# Usage: bench/endless_streams.sh [BUILD_DIR]     (default: build)
# Prints what the pass saw and its peak resident memory; the goal is under 1.5 GB.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
server_bin=$build/bench/page_server
pass_bin=$build/bench/pass_timing
for program in "$server_bin" "$pass_bin"; do
    [ -x "$program" ] || { echo "missing $program: build the project first" >&2; exit 1; }
done

work=$(mktemp -d)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

"$server_bin" --lifetime 300 >"$work/server.out" &
server_pid=$!
for _ in $(seq 50); do
    grep -q '^port ' "$work/server.out" 2>/dev/null && break
    sleep 0.1
done
port=$(awk '/^port /{print $2}' "$work/server.out")
[ -n "$port" ] || { echo "page server did not start" >&2; exit 1; }

for i in $(seq 64); do
    echo "http://127.0.0.1:$port/endless/runaway$i"
    if [ $((i % 4)) -eq 0 ]; then echo "http://127.0.0.1:$port/page/0/51200/ordinary$i"; fi
done >"$work/sites.txt"

"$pass_bin" --runs 1 <"$work/sites.txt" 2>"$work/pass.log" >"$work/pass.out" || true
cat "$work/pass.log"
cat "$work/pass.out"
rss=$(awk '/^peak_rss_mb/{print $2}' "$work/pass.out")
echo "peak resident memory: ${rss} MB (goal: under 1500 MB); 64 sites should fail, 16 be compared"
