# Shared by the benchmark scripts: sourced, never run. Each script sets `build` first.

# Fails unless every program given is built.
require_built() {
    local program
    for program in "$@"; do
        [ -x "$program" ] || {
            echo "missing $program: build the benchmarks first (scripts/build.sh --benchmarks)" >&2
            exit 1
        }
    done
}

# Installs urlwatch from Debian when it is missing (as root only).
require_urlwatch() {
    command -v urlwatch >/dev/null && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "urlwatch is missing: apt-get install -y urlwatch (as root)" >&2
        exit 1
    fi
    apt-get install -y urlwatch >/dev/null
}

# Makes a temporary directory `work` and starts bench/page_server on 127.0.0.1 with the
# options given; sets `port` and `base` (its first port) and `ports` (all of them, when
# started with --ports). Both go when the script exits.
start_page_server() {
    work=$(mktemp -d)
    server_pid=
    trap stop_page_server EXIT
    "$build/bench/page_server" "$@" >"$work/server.out" &
    server_pid=$!
    for _ in $(seq 50); do
        grep -q '^port ' "$work/server.out" 2>/dev/null && break
        sleep 0.1
    done
    port=$(awk '/^port /{print $2}' "$work/server.out")
    [ -n "$port" ] || { echo "page server did not start" >&2; exit 1; }
    base=http://127.0.0.1:$port
    read -r -a ports <<<"$(sed -n 's/^ports //p' "$work/server.out")"
}

# The address of site number I (from 1) of a list spread over the server's ports, one
# after the other, as a real list is spread over hosts: "http://127.0.0.1:PORT".
site_base() {
    echo "http://127.0.0.1:${ports[$((($1 - 1) % ${#ports[@]}))]}"
}

# How many ports a benchmark spreads its sites over: one a site for a list of fifty, and
# far more than a pass's 64 transfers fill at six connections each.
spread_ports=50

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

# Lists COUNT sites of BYTES bytes at 0 ms, named PREFIX1, PREFIX2, ..., in FILE; site i
# is on port i of the server's ports.
list_spread_sites() {
    local file=$1 count=$2 bytes=$3 prefix=$4
    seq "$count" | awk -v ports="${ports[*]}" -v p="/page/0/$bytes/$prefix" '
        BEGIN { n = split(ports, port, " ") }
        { print "http://127.0.0.1:" port[($1 - 1) % n + 1] p $1 }' >"$file"
}

stop_page_server() {
    if [ -n "${server_pid:-}" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
