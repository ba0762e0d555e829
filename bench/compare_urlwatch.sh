#!/bin/bash
# Times Varnwatch's search pass and urlwatch on the same loopback page server and the
# same sites, in one run, and prints a table with the ratio of the two.
#
# Usage: bench/compare_urlwatch.sh [BUILD_DIR]     (default: build)
# Environment: RUNS=N comparing runs per program and workload (default 3);
#              BEFORE=1 adds a column with one pass downloading site after site.
#
# Both programs first run once to store what they watch; only the runs after that,
# which compare, are timed, and the table shows their median. urlwatch runs from
# its own temporary config, cache and job list, reporting to stdout only; it is
# installed from Debian when missing. All traffic goes to 127.0.0.1.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
build=$(cd "${1:-$here/../build}" && pwd)
runs=${RUNS:-3}
server_bin=$build/bench/page_server
pass_bin=$build/bench/pass_timing
require_built "$server_bin" "$pass_bin"

require_urlwatch

# Dead sites are held for 8 s, longer than either program's 5 s timeout. The sites are
# spread over the server's ports as a real list is over hosts, except for the one-host
# workload.
start_page_server --lifetime 900 --hold 8 --ports "$spread_ports"

now() { date +%s.%N; }

# Lists the sites of workload NAME in $work/NAME.txt: COUNT pages of BYTES after DELAY
# ms, except that the sites at the positions in DEAD (1-based) never answer. Site i is
# on port i of the server's ports, or all on its first port when ONE_HOST is set.
make_sites() {
    local name=$1 count=$2 delay=$3 bytes=$4 dead=${5:-}
    local host
    for i in $(seq "$count"); do
        host=$(site_base "$i")
        [ -n "${ONE_HOST:-}" ] && host=$base
        if [[ " $dead " == *" $i "* ]]; then
            echo "$host/dead/$name$i"
        else
            echo "$host/page/$delay/$bytes/$name$i"
        fi
    done >"$work/$name.txt"
}

ours() {
    local name=$1
    "$pass_bin" --runs "$runs" <"$work/$name.txt" 2>"$work/$name.ours.log" | awk '/^median/{print $2}'
}

theirs() {
    local name=$1 dir=$work/urlwatch-$name
    mkdir -p "$dir/home"
    printf 'report:\n  stdout:\n    enabled: true\n    color: false\n' >"$dir/config.yaml"
    : >"$dir/hooks.py"
    : >"$dir/urls.yaml"
    while read -r url; do
        printf -- '---\nurl: "%s"\ntimeout: 5\n' "$url" >>"$dir/urls.yaml"
    done <"$work/$name.txt"
    local args=(--urls "$dir/urls.yaml" --config "$dir/config.yaml" --hooks "$dir/hooks.py"
        --cache "$dir/cache.db")
    HOME=$dir/home urlwatch "${args[@]}" >"$dir/store.log" 2>&1 || true
    for _ in $(seq "$runs"); do
        local start end
        start=$(now)
        HOME=$dir/home urlwatch "${args[@]}" >>"$dir/compare.log" 2>&1 || true
        end=$(now)
        awk -v s="$start" -v e="$end" 'BEGIN {printf "%.3f\n", e - s}'
    done | median
}

single() {
    local name=$1
    head -n 1 "$work/$name.txt" | "$pass_bin" --single --runs "$runs" | awk '/^median/{print $2}'
}

# The pass with one download at a time: one comparing run, as it is slow.
before() {
    local name=$1
    "$pass_bin" --sequential --runs 1 <"$work/$name.txt" 2>/dev/null | awk '/^median/{print $2}'
}

make_sites slow 50 500 51200
make_sites fast 50 0 51200
make_sites dead 10 0 51200 "2 5 9"
ONE_HOST=1 make_sites onehost 50 500 51200

header=$(printf '%-32s %10s %10s %8s' workload varnwatch urlwatch ratio)
[ -n "${BEFORE:-}" ] && header+=$(printf ' %12s' "sequential")
echo "$header"
for workload in "slow:50 sites x 500 ms x 50 KB" "fast:50 sites x 0 ms x 50 KB" \
    "dead:10 sites, 3 never answer" "onehost:50 x 500 ms x 50 KB, one host"; do
    name=${workload%%:*}
    label=${workload#*:}
    a=$(ours "$name")
    b=$(theirs "$name")
    line=$(awk -v l="$label" -v a="$a" -v b="$b" 'BEGIN {printf "%-32s %9.3fs %9.3fs %8.2f", l, a, b, a / b}')
    [ -n "${BEFORE:-}" ] && line+=$(printf ' %11.3fs' "$(before "$name")")
    echo "$line"
    [ "$name" = slow ] && slow_pass=$a
done
# What the timed runs saw, so that a broken setup does not pass for a fast one.
echo
for name in slow fast dead onehost; do
    errors=$(grep -c '^ERROR: ' "$work/urlwatch-$name/compare.log" || true)
    echo "$name: last Varnwatch pass:$(grep ' sites, ' "$work/$name.ours.log" | tail -n 1);" \
        "urlwatch errors in $runs runs: $errors"
done
reference=$(single slow)
awk -v r="$reference" -v p="$slow_pass" 'BEGIN {
    printf "\none 500 ms download alone: %.3fs; the 50 x 500 ms pass takes %.2f times that\n", r, p / r }'
