#!/usr/bin/env bash
# Checks that the program's layers include only downward, and that no file includes
# itself through others:
#   net/ and watch/ include neither the toolkit (<wx/...>) nor ui/ nor app/;
#   ui/ includes nothing of app/;
#   no include circle among the parts of app/, ui/, watch/, net/ and res/, a part being
#   a header with its source (x.h and x.cpp), so that x.cpp including y.h while y.h
#   includes x.h is a circle too.
# Prints each offending include and exits 1; exits 0 when there is none.
#   check-layers.sh [SOURCE_ROOT]   (the checkout this script lies in by default)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

layers=(app ui watch net res)
found=0

# The include lines of the sources of one folder, as "file:line:text".
includes_of() {
  [ -d "$1" ] || return 0
  grep -rnE --include='*.h' --include='*.cpp' --include='*.cpp.in' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$1" || true
}

# Reports the includes of folder $1 that match the pattern $2, as breaking rule $3.
forbid() {
  local offending
  offending=$(includes_of "$1" | grep -E "$2" || true)
  [ -z "$offending" ] && return 0
  found=1
  echo "$3:"
  sed 's/^/  /' <<<"$offending"
}

for core in net watch; do
  forbid "$core" '#[[:space:]]*include[[:space:]]*<wx/' "$core/ includes the toolkit"
  forbid "$core" '#[[:space:]]*include[[:space:]]*"ui/' "$core/ includes ui/"
  forbid "$core" '#[[:space:]]*include[[:space:]]*"app/' "$core/ includes app/"
done
forbid ui '#[[:space:]]*include[[:space:]]*"app/' "ui/ includes app/"

# Every include of one of the program's own files is an edge from the including part to
# the included one; tsort finds a circle among them. Headers generated into the build
# tree are no part of the sources.
edges=$(for layer in "${layers[@]}"; do includes_of "$layer"; done |
  sed -nE 's/^([^:]+):[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1 \2/p' |
  while read -r file included; do
    if [ -f "$included" ]; then echo "$file $included"; fi
  done |
  sed -E 's/\.(h|cpp|cpp\.in)( |$)/\2/g' | awk '$1 != $2' | sort -u)
if [ -n "$edges" ]; then
  if ! circle=$(tsort <<<"$edges" 2>&1 >/dev/null) || [ -n "$circle" ]; then
    found=1
    echo "include circle:"
    grep -v 'input contains a loop' <<<"$circle" | sed 's/^tsort: /  /'
  fi
fi

exit "$found"
