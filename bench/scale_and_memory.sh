#!/bin/bash
# Passes over thousands of sites and over big pages, and where the cost of durable item
# files goes, on one loopback page server, in one run; prints a table for each.
#
# Usage: bench/scale_and_memory.sh [BUILD_DIR]     (default: build)
# Environment:
#   RUNS=N         runs of each scale figure; the tables show medians (default 3)
#   SCALE="..."    site counts of the scale table (default "1000 5000"; "" skips it)
#   BIG="..."      page counts of the memory table (default "64 128"; "" skips it)
#   BIG_RUNS=N     runs of each big-page figure (default 1: a run of 128 takes minutes)
#
# 1. Scale: COUNT sites of 20 KB at 0 ms. Varnwatch's first pass (every item file new)
#    and second pass (pages unchanged, nothing written), each in a process of its own
#    through the core (bench/pass_timing: the whole program cannot start without a
#    display), against urlwatch's first and second run on the same pages (installed
#    from Debian when missing). Times, time per site, peak resident memory.
# 2. Memory: COUNT pages of 16 MiB, the page server's largest. The first and the second
#    pass, each in a process of its own: peak resident memory against the bytes the pass
#    may have in flight (at most 64 transfers of 16 MiB: 1 GiB), and how many pages the
#    server was asked for (a page that timed out while still coming in is asked again).
#    Then the same downloads alone, each page dropped as it arrives, for comparison.
# 3. Durability: the 1,000-site first pass as built, beside bench/durable_write_timing
#    writing the same number of item files of the same size staged together (as the
#    pass does), one by one with a wait for the disk each, and unsynced.
# All traffic goes to 127.0.0.1; all files go to a temporary directory.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
build=$(cd "${1:-$here/../build}" && pwd)
runs=${RUNS:-3}
scale=${SCALE-1000 5000}
big=${BIG-64 128}
big_runs=${BIG_RUNS:-1}
server_bin=$build/bench/page_server
pass_bin=$build/bench/pass_timing
write_bin=$build/bench/durable_write_timing
require_built "$server_bin" "$pass_bin" "$write_bin"

require_urlwatch

# The sites are spread over the server's ports, as a real list is over hosts.
start_page_server --lifetime 3600 --ports "$spread_ports"

progress() { echo "  ... $*" >&2; }
page_requests() { python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode().strip())' "$base/count"; }

# Runs a command with its output in LOG and prints "SECONDS PEAK_RSS_MB": the wall time
# and the largest resident memory of the command and everything it waited for.
measure() {
    python3 -c '
import resource, subprocess, sys, time
with open(sys.argv[1], "ab") as log:
    start = time.monotonic()
    subprocess.run(sys.argv[2:], stdout=log, stderr=subprocess.STDOUT)
    seconds = time.monotonic() - start
print("%.3f %d" % (seconds, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024))
' "$@"
}

# One pass_timing process over SITES in DIR; appends "SECONDS PEAK_MB WRITTEN FAILED".
ours_pass() {
    local sites=$1 dir=$2 out=$3
    "$pass_bin" --dir "$dir" --runs 0 <"$sites" >"$out.out" 2>"$out.err"
    local summary
    summary=$(grep ' sites, ' "$out.err" | tail -n 1)
    echo "$(awk '/^store /{print $2}' "$out.out") $(awk '/^peak_rss_mb /{print $2}' "$out.out")" \
        "$(sed -E 's/.* ([0-9]+) files written.*/\1/' <<<"$summary")" \
        "$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$summary")"
}

# Lines of a urlwatch report that say NEW, CHANGED or ERROR.
report_count() { grep -cE "^[0-9]+\. $2: " "$1" || true; }

declare -A result
for count in $scale; do
    sites=$work/scale$count.txt
    list_spread_sites "$sites" "$count" 20480 "n${count}s"
    for run in $(seq "$runs"); do
        progress "$count sites, Varnwatch run $run of $runs"
        dir=$work/ours$count-$run
        ours_pass "$sites" "$dir" "$work/first$count-$run" >>"$work/ours-first$count"
        ours_pass "$sites" "$dir" "$work/second$count-$run" >>"$work/ours-second$count"
        if [ "$count" = 1000 ] && [ "$run" = 1 ]; then
            item_bytes=$(find "$dir" -type f -printf '%s\n' | awk '{s += $1} END {printf "%d", s / NR}')
        fi
        rm -rf "$dir"

        progress "$count sites, urlwatch run $run of $runs"
        uw=$work/urlwatch$count-$run
        mkdir -p "$uw/home"
        printf 'report:\n  stdout:\n    enabled: true\n    color: false\n' >"$uw/config.yaml"
        : >"$uw/hooks.py"
        awk '{printf "---\nurl: \"%s\"\ntimeout: 5\n", $0}' "$sites" >"$uw/urls.yaml"
        args=(--urls "$uw/urls.yaml" --config "$uw/config.yaml" --hooks "$uw/hooks.py"
            --cache "$uw/cache.db")
        HOME=$uw/home measure "$uw/first.log" urlwatch "${args[@]}" >>"$work/uw-first$count"
        HOME=$uw/home measure "$uw/second.log" urlwatch "${args[@]}" >>"$work/uw-second$count"
        echo "$(report_count "$uw/first.log" NEW) $(report_count "$uw/first.log" ERROR)" \
            "$(report_count "$uw/second.log" CHANGED) $(report_count "$uw/second.log" ERROR)" \
            >>"$work/uw-check$count"
        rm -rf "$uw/cache.db"
    done
    for kind in ours-first ours-second uw-first uw-second; do
        result[$kind$count]=$(awk '{print $1}' "$work/$kind$count" | median)
        result[$kind-rss$count]=$(awk '{print $2}' "$work/$kind$count" | median)
    done
done

# Before the big pages: deleting their gigabytes of item files slows the disk's syncs for
# a while after.
files=1000
bytes=${item_bytes:-20480}
progress "durable writes of $files files of $bytes bytes"
"$write_bin" --files "$files" --bytes "$bytes" --runs "$runs" --dir "$work" >"$work/writes.out"

if [ -n "$scale" ]; then
    echo
    echo "1. Scale: sites of 20 KB at 0 ms; medians of $runs runs; per site in ms; peak RSS in MB"
    printf '%-7s %-6s %10s %8s %6s %10s %8s %6s %7s\n' sites pass varnwatch per_site rss \
        urlwatch per_site rss ratio
    for count in $scale; do
        for pass in first second; do
            awk -v c="$count" -v p="$pass" -v a="${result[ours-$pass$count]}" \
                -v ar="${result[ours-$pass-rss$count]}" -v b="${result[uw-$pass$count]}" \
                -v br="${result[uw-$pass-rss$count]}" 'BEGIN {
                printf "%-7s %-6s %9.3fs %8.3f %6d %9.3fs %8.3f %6d %7.2f\n",
                    c, p, a, 1000 * a / c, ar, b, 1000 * b / c, br, a / b }'
        done
    done
    echo "each run (Varnwatch: time, files written, sites failed; urlwatch: time and the NEW and"
    echo "ERROR lines of the first run / time and the CHANGED and ERROR lines of the second):"
    for count in $scale; do
        echo "  $count sites: Varnwatch first pass [$(awk '{printf "%s%ss %s written, %s failed", (NR > 1 ? "; " : ""), $1, $3, $4}' "$work/ours-first$count")]," \
            "second pass [$(awk '{printf "%s%ss %s written, %s failed", (NR > 1 ? "; " : ""), $1, $3, $4}' "$work/ours-second$count")]"
        echo "  $count sites: urlwatch [$(paste -d ' ' "$work/uw-first$count" "$work/uw-second$count" "$work/uw-check$count" | awk '{printf "%s%ss NEW %s ERROR %s / %ss CHANGED %s ERROR %s", (NR > 1 ? "; " : ""), $1, $5, $6, $3, $7, $8}' )]"
    done
    first=${scale%% *}
    last=${scale##* }
    if [ "$first" != "$last" ]; then
        for pass in first second; do
            awk -v p="$pass" -v a="${result[ours-$pass$first]}" -v ac="$first" \
                -v b="${result[ours-$pass$last]}" -v bc="$last" 'BEGIN {
                printf "Varnwatch %s pass, time per site at %d sites / at %d sites: %.2f\n",
                    p, bc, ac, (b / bc) / (a / ac) }'
        done
    fi
fi

if [ -n "$big" ]; then
    echo
    echo "2. Memory: pages of 16 MiB (all must arrive); the first pass (every item file new) and the"
    echo "   second (pages unchanged), each in a process of its own"
    printf '%-6s %-4s %-7s %9s %9s %7s %8s %10s %6s\n' pages run pass seconds requests failed \
        peak_mb in_flight ratio
    for count in $big; do
        sites=$work/big$count.txt
        list_spread_sites "$sites" "$count" 16777216 "big${count}p"
        in_flight=$((count < 64 ? count * 16 : 64 * 16))
        for run in $(seq "$big_runs"); do
            dir=$work/big$count-$run
            for pass in first second; do
                progress "$count pages of 16 MiB, run $run of $big_runs, $pass pass"
                before=$(page_requests)
                read -r seconds peak written failed < <(ours_pass "$sites" "$dir" "$dir-$pass")
                requests=$(($(page_requests) - before))
                awk -v c="$count" -v r="$run" -v p="$pass" -v s="$seconds" -v q="$requests" \
                    -v f="$failed" -v k="$peak" -v m="$in_flight" 'BEGIN {
                    printf "%-6s %-4s %-7s %8.3fs %9s %7s %8s %10s %6.2f\n", c, r, p, s, q, f, k, m, k / m }'
                if [ "$failed" != 0 ]; then
                    echo "    not every page arrived; the first that did not:"
                    grep '    failed: ' "$dir-$pass.err" | head -n 3 || true
                fi
                if [ "$pass" = first ] && [ "$written" != "$count" ]; then
                    echo "    only $written item files written"
                fi
            done
            rm -rf "$dir"

            progress "$count pages of 16 MiB, run $run of $big_runs, downloads alone"
            before=$(page_requests)
            "$pass_bin" --fetch-only --runs 1 <"$sites" >"$dir-fetch.out" 2>"$dir-fetch.err"
            requests=$(($(page_requests) - before))
            failed=$(sed -nE 's/.* ([0-9]+) failed.*/\1/p' "$dir-fetch.err")
            awk -v c="$count" -v r="$run" -v q="$requests" -v f="$failed" -v m="$in_flight" '
                /^fetch /{s = $2} /^peak_rss_mb /{k = $2}
                END {printf "%-6s %-4s %-7s %8.3fs %9s %7s %8s %10s %6.2f\n", c, r, "fetch", s, q, f, k, m, k / m}' \
                "$dir-fetch.out"
        done
    done
    echo "(fetch: the same downloads with each page dropped as it arrives, nothing compared;"
    echo " requests: pages the server was asked for, more than the page count when pages came"
    echo " twice; in_flight: MiB of pages that the transfers running at once may hold, at most"
    echo " 64 x 16 MiB. Goal: ratio of peak memory to it at most 1.5)"
fi

echo
echo "3. Durability: $files item files of $bytes bytes, all new; medians of $runs runs"
pass=${result[ours-first1000]:-}
awk -v pass="$pass" -v n="$files" '
    /^median /{t[$2] = $3}
    END {
        printf "%-48s %9s %9s\n", "", "seconds", "ms/file"
        if (pass != "") printf "%-48s %8.3fs %9.3f\n", "first pass over 1,000 sites, as built", pass, 1000 * pass / n
        printf "%-48s %8.3fs %9.3f\n", "files staged, one commit (as the pass writes)", t["staged"], 1000 * t["staged"] / n
        printf "%-48s %8.3fs %9.3f\n", "files one by one, each made durable", t["one_by_one"], 1000 * t["one_by_one"] / n
        printf "%-48s %8.3fs %9.3f\n", "files written without waiting for the disk", t["unsynced"], 1000 * t["unsynced"] / n
        if (pass != "") printf "%-48s %8.3fs %9.3f\n", "first pass if it wrote one by one (estimate)", pass - t["staged"] + t["one_by_one"], 1000 * (pass - t["staged"] + t["one_by_one"]) / n
    }' "$work/writes.out"
