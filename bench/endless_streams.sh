#!/bin/bash
# One pass over 64 loopback sites whose pages never end, beside 16 ordinary ones: the
# runaway answers must be cut off, the pass's memory must stay bounded, and every
# ordinary site must still be compared.
#
# Usage: bench/endless_streams.sh [BUILD_DIR]     (default: build)
# Prints what the pass saw and its peak resident memory; the goal is under 1.5 GB.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
build=$(cd "${1:-$here/../build}" && pwd)
server_bin=$build/bench/page_server
pass_bin=$build/bench/pass_timing
require_built "$server_bin" "$pass_bin"

# Spread over many ports, as over many hosts, so that all 64 run at once.
start_page_server --lifetime 300 --ports "$spread_ports"

for i in $(seq 64); do
    echo "$(site_base "$i")/endless/runaway$i"
    if [ $((i % 4)) -eq 0 ]; then echo "$(site_base "$i")/page/0/51200/ordinary$i"; fi
done >"$work/sites.txt"

"$pass_bin" --runs 1 <"$work/sites.txt" 2>"$work/pass.log" >"$work/pass.out" || true
cat "$work/pass.log"
cat "$work/pass.out"
rss=$(awk '/^peak_rss_mb/{print $2}' "$work/pass.out")
echo "peak resident memory: ${rss} MB (goal: under 1500 MB); 64 sites should fail, 16 be compared"
