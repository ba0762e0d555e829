#!/usr/bin/env bash
# Configures and builds into build/ beside this repository's sources.
#   build.sh               the program, its tests and its install files
#   build.sh --benchmarks  and the benchmarks too, from then on in this build/
#   build.sh --program     the program alone; a build/ that has its tests keeps them
# Debug information is line tables only (-g1): a backtrace keeps every function, file and
# line, and leaving out the descriptions of local variables saves a quarter of the
# compile time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
if [ "${1:-}" = "--program" ]; then
  if [ ! -f "$root/build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$root/build" "${flags[@]}" -DBUILD_TESTING=OFF >/dev/null
  fi
  cmake --build "$root/build" --target varnwatch -j"$(nproc)"
else
  if [ "${1:-}" = "--benchmarks" ]; then flags+=(-DVARNWATCH_BENCHMARKS=ON); fi
  cmake -S "$root" -B "$root/build" "${flags[@]}" -DBUILD_TESTING=ON >/dev/null
  cmake --build "$root/build" -j"$(nproc)"
fi
