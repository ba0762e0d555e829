#!/bin/bash
# An unchanged pass over sites whose server sends validators, so that each page is asked
# for only if it changed and comes back "not modified", against the same pass over the
# same pages from a server that sends none, so that each comes down in full and is
# compared, as every hourly pass did before: the bytes each pass moves, heads and bodies
# both ways as the page server counts them, and how long each takes, in turns.
#
# Usage: bench/conditional_pass.sh [BUILD_DIR]     (default: build)
# Environment: ROUNDS=N timed rounds (default 5), COUNT sites (default 1000), BYTES a page
#              (default 20480).
#
# Prints "bytes_validated N", "bytes_full N", "bytes_ratio R" (of one pass each), then a
# line per round, "round VALIDATED_SECONDS FULL_SECONDS RATIO", and "median_ratio",
# "min_ratio", "max_ratio", "median_validated" and "median_full". All traffic goes to
# 127.0.0.1; all files go to a temporary directory.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
build=$(cd "${1:-$here/../build}" && pwd)
rounds=${ROUNDS:-5}
count=${COUNT:-1000}
bytes=${BYTES:-20480}
pass_bin=$build/bench/pass_timing
require_built "$build/bench/page_server" "$pass_bin"

start_page_server --lifetime 3600 --ports "$spread_ports"

# "SENT RECEIVED" as the page server has counted them so far.
server_bytes() {
    local answer
    exec 3<>"/dev/tcp/127.0.0.1/$port"
    printf 'GET /bytes HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n' >&3
    answer=$(tail -n 1 <&3)
    exec 3<&-
    awk '{print $2, $4}' <<<"$answer"
}

# One pass of pass_timing over the list KIND.txt in the folder KIND, which keeps its item
# files and validators from one pass to the next; prints the pass's seconds. Stops the
# benchmark when a site failed, or when an unchanged pass wrote a file.
pass_over() {
    local kind=$1 expect_written=${2:-}
    "$pass_bin" --runs 0 --dir "$work/$kind" <"$work/$kind.txt" >"$work/$kind.out" \
        2>"$work/$kind.err"
    if grep -qE ' [1-9][0-9]* failed' "$work/$kind.err"; then
        echo "$kind: downloads failed:" >&2
        grep -E 'failed' "$work/$kind.err" | head -n 5 >&2
        exit 1
    fi
    if [ -n "$expect_written" ] && ! grep -q " $expect_written files written" "$work/$kind.err"; then
        echo "$kind: an unchanged pass wrote files:" >&2
        cat "$work/$kind.err" >&2
        exit 1
    fi
    awk '/^store /{print $2}' "$work/$kind.out"
}

seq "$count" | awk -v ports="${ports[*]}" -v b="$bytes" '
    BEGIN { n = split(ports, port, " ") }
    { base = "http://127.0.0.1:" port[($1 - 1) % n + 1]
      print base "/validated/0/" b "/v" $1 >"'"$work"'/validated.txt"
      print base "/page/0/" b "/p" $1 >"'"$work"'/full.txt" }'

echo "  ... storing $count sites of $bytes bytes, with validators and without" >&2
pass_over validated >/dev/null
pass_over full >/dev/null

# The bytes of one unchanged pass of each kind.
read -r sent0 received0 < <(server_bytes)
pass_over validated 0 >/dev/null
read -r sent1 received1 < <(server_bytes)
pass_over full 0 >/dev/null
read -r sent2 received2 < <(server_bytes)
validated=$((sent1 - sent0 + received1 - received0))
full=$((sent2 - sent1 + received2 - received1))
echo "bytes_validated $validated"
echo "bytes_full $full"
awk -v v="$validated" -v f="$full" 'BEGIN { printf "bytes_ratio %.4f\n", v / f }'

echo "  ... $rounds rounds of one unchanged pass of each kind, in turns" >&2
ratios=() times_validated=() times_full=()
for round in $(seq "$rounds"); do
    # Taking turns at going first spreads whatever the machine does meanwhile.
    if [ $((round % 2)) -eq 1 ]; then
        t_validated=$(pass_over validated 0)
        t_full=$(pass_over full 0)
    else
        t_full=$(pass_over full 0)
        t_validated=$(pass_over validated 0)
    fi
    ratio=$(awk -v v="$t_validated" -v f="$t_full" 'BEGIN { printf "%.3f", v / f }')
    echo "round $t_validated $t_full $ratio"
    ratios+=("$ratio") times_validated+=("$t_validated") times_full+=("$t_full")
done
echo "median_ratio $(printf '%s\n' "${ratios[@]}" | median)"
echo "min_ratio $(printf '%s\n' "${ratios[@]}" | sort -n | head -n 1)"
echo "max_ratio $(printf '%s\n' "${ratios[@]}" | sort -n | tail -n 1)"
echo "median_validated $(printf '%s\n' "${times_validated[@]}" | median)"
echo "median_full $(printf '%s\n' "${times_full[@]}" | median)"
