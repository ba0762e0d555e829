#!/bin/bash
# The figures the pass keeps to, each beside its limit, measured in one run: how much
# longer an unchanged pass takes than its downloads alone, for many small pages and for
# big ones; how few bytes and how little time an unchanged pass takes where the server
# sends validators, against the same pass without them; how fast one page is compared;
# the memory of comparing one 64 MiB page; the items window with 50,000 items; how long
# the main window goes without answering during passes; and the ratios against urlwatch.
#
# Usage: bench/goals.sh [BUILD_DIR]     (default: build)
# Environment: ROUNDS=N rounds of each figure (default 5; at least 5 for the README);
#              URLWATCH=0 leaves out bench/compare_urlwatch.sh.
#
# Each figure is the median of the rounds, with the smallest and the largest beside it as
# the noise. A pass and its downloads alone take turns within a round, in one process, so
# that what the machine does meanwhile falls on both. All traffic goes to 127.0.0.1; all
# files go to a temporary directory.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
build=$(cd "${1:-$here/../build}" && pwd)
rounds=${ROUNDS:-5}
pass_bin=$build/bench/pass_timing
require_built "$build/bench/page_server" "$pass_bin" "$build/bench/compare_benchmark" \
    "$build/bench/compare_memory" "$build/bench/items_window_timing" \
    "$build/bench/window_answer_timing"

start_page_server --lifetime 3600 --ports "$spread_ports"
progress() { echo "  ... $*" >&2; }
rows=()
# Adds a row: WORKLOAD, the figure as "median (min-max)", the goal, and whether it is met.
row() { rows+=("$(printf '%-34s %-26s %-22s %s' "$1" "$2" "$3" "$4")"); }
met() { awk -v v="$1" -v op="$2" -v g="$3" 'BEGIN {
    ok = (op == "<=") ? v <= g : v >= g; print ok ? "yes" : "NO" }'; }

# An unchanged pass beside its downloads alone, over COUNT pages of BYTES.
pass_beside_fetch() {
    local count=$1 bytes=$2 name=$3 goal=$4
    local sites=$work/$name.txt
    list_spread_sites "$sites" "$count" "$bytes" "$name"
    progress "$name: $count pages of $bytes bytes, $rounds rounds"
    "$pass_bin" --beside-fetch --runs "$rounds" <"$sites" >"$work/$name.out" 2>"$work/$name.err"
    if grep -qE ' [1-9][0-9]* failed' "$work/$name.err"; then
        echo "$name: downloads failed:" >&2
        grep -E 'failed' "$work/$name.err" | head -n 5 >&2
    fi
    local median min max
    median=$(awk '/^median_ratio /{print $2}' "$work/$name.out")
    min=$(awk '/^min_ratio /{print $2}' "$work/$name.out")
    max=$(awk '/^max_ratio /{print $2}' "$work/$name.out")
    row "unchanged pass, $count x $((bytes / 1024)) KiB" "${median}x ($min-$max)" \
        "at most ${goal}x downloads" "$(met "$median" "<=" "$goal")"
    awk '/^round /{printf "    round: pass %ss, downloads alone %ss, ratio %s\n", $2, $3, $4}' \
        "$work/$name.out" >"$work/$name.rounds"
}

progress "compare throughput, $rounds repetitions"
"$build/bench/compare_benchmark" --benchmark_filter='BM_InPage' \
    --benchmark_repetitions="$rounds" --benchmark_format=csv 2>/dev/null >"$work/compare.csv"
for kind in Unchanged Changed; do
    speeds=$(awk -F, -v k="BM_InPage${kind}Page\"" '$1 ~ k && $1 !~ /_(mean|median|stddev|cv)"$/ {
        printf "%.0f\n", $6 / 1048576 }' "$work/compare.csv")
    median=$(median <<<"$speeds")
    row "compare throughput, ${kind,,} page" \
        "$median MiB/s ($(sort -n <<<"$speeds" | head -n 1)-$(sort -n <<<"$speeds" | tail -n 1))" \
        "at least 500 MiB/s" "$(met "$median" ">=" 500)"
done

for kind in unchanged changed; do
    progress "one 64 MiB page, $kind, $rounds rounds"
    flag=$([ "$kind" = changed ] && echo --changed || true)
    ratios=$(for _ in $(seq "$rounds"); do
        # shellcheck disable=SC2086
        "$build/bench/compare_memory" $flag 64 | sed -nE 's/.* = ([0-9.]+) x the page.*/\1/p'
    done)
    median=$(median <<<"$ratios")
    row "one 64 MiB page, $kind, peak" \
        "${median}x ($(sort -n <<<"$ratios" | head -n 1)-$(sort -n <<<"$ratios" | tail -n 1))" \
        "at most 2x the page" "$(met "$median" "<=" 2)"
done

progress "items window, 50,000 items, $rounds rounds"
display=()
[ -n "${DISPLAY:-}" ] || display=(xvfb-run -a)
"${display[@]}" "$build/bench/items_window_timing" --runs "$rounds" 50000 >"$work/items.out" 2>&1
opening=$(sed -nE 's/^median 50000 items: .* answers ([0-9.]+) s.*/\1/p' "$work/items.out")
closing=$(sed -nE 's/^median 50000 items: .* closed ([0-9.]+) s.*/\1/p' "$work/items.out")
row "items window, 50,000 items" "close ${closing}s, open ${opening}s" \
    "closing no slower" "$(met "$closing" "<=" "$opening")"

# An unchanged pass asked only for what changed, against the same pass downloading every
# page in full, over 1,000 sites of 20 KiB.
progress "unchanged pass with validators and without, 1000 pages of 20480 bytes, $rounds rounds"
ROUNDS=$rounds COUNT=1000 BYTES=20480 "$here/conditional_pass.sh" "$build" \
    >"$work/validated.out" 2>"$work/validated.err"
value() { awk -v k="$1" '$1 == k {print $2}' "$work/validated.out"; }
row "unchanged pass, validators, bytes" \
    "$(awk -v r="$(value bytes_ratio)" 'BEGIN { printf "%.1f%%", r * 100 }') ($(value bytes_validated) / $(value bytes_full))" \
    "at most 5% of full pass" "$(met "$(value bytes_ratio)" "<=" 0.05)"
row "unchanged pass, validators, time" \
    "$(value median_ratio)x ($(value min_ratio)-$(value max_ratio))" \
    "at most 1x full pass" "$(met "$(value median_ratio)" "<=" 1)"
awk '/^round /{printf "    round: with validators %ss, full %ss, ratio %s\n", $2, $3, $4}' \
    "$work/validated.out" >"$work/validated.rounds"

# The passes last, so that the figures above are not taken right after a gigabyte of pages
# and item files went through the machine.
pass_beside_fetch 1000 20480 small1000 1.1
pass_beside_fetch 5000 20480 small5000 1.1
pass_beside_fetch 64 16777216 big64 1.5

# How long the window goes without answering during an unchanged pass started with F5:
# the largest gap of a 5 ms probe on its main loop, beside the idle window's.
window_answer() {
    local count=$1 bytes=$2 name=$3
    local sites=$work/$name.txt
    list_spread_sites "$sites" "$count" "$bytes" "$name"
    progress "window answer during a pass: $count pages of $bytes bytes, $rounds rounds"
    "${display[@]}" "$build/bench/window_answer_timing" --runs "$rounds" <"$sites" \
        >"$work/$name.out" 2>"$work/$name.err"
    local gaps median
    gaps=$(awk '$1 == "pass" {print $2}' "$work/$name.out")
    median=$(awk '/^median_pass_ms /{print $2}' "$work/$name.out")
    row "largest main-loop gap, $count x $((bytes / 1024)) KiB" \
        "$median ms ($(sort -n <<<"$gaps" | head -n 1)-$(sort -n <<<"$gaps" | tail -n 1))" \
        "at most 50 ms" "$(met "$median" "<=" 50)"
    if [ "$name" = window1000 ]; then
        gaps=$(awk '$1 == "idle" {print $2}' "$work/$name.out")
        row "largest main-loop gap, idle window" \
            "$(awk '/^median_idle_ms /{print $2}' "$work/$name.out") ms ($(sort -n <<<"$gaps" | head -n 1)-$(sort -n <<<"$gaps" | tail -n 1))" \
            "(beside the passes)" "-"
    fi
    awk '$1 == "pass" {printf "    round: largest gap %s ms, pass %ss\n", $2, $3}' \
        "$work/$name.out" >"$work/$name.rounds"
}
window_answer 1000 20480 window1000
window_answer 64 16777216 window64

echo
echo "Goals: medians of $rounds rounds, (smallest-largest)"
printf '%-34s %-26s %-22s %s\n' workload measured goal met
printf '%s\n' "${rows[@]}"
for name in validated small1000 small5000 big64 window1000 window64; do
    echo "  $name:"
    cat "$work/$name.rounds"
done

if [ "${URLWATCH:-1}" != 0 ]; then
    echo
    echo "Against urlwatch (goal: ratios no worse than before):"
    RUNS=$rounds "$here/compare_urlwatch.sh" "$build"
fi
