#!/usr/bin/env bash
# Configures and builds into build/ beside this repository's sources.
#   build.sh            everything: the program, its tests, benchmarks and install files
#   build.sh --program  the program alone; a build/ that has its tests keeps them
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--program" ]; then
  if [ ! -f "$root/build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
      >/dev/null
  fi
  cmake --build "$root/build" --target varnwatch -j"$(nproc)"
else
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    >/dev/null
  cmake --build "$root/build" -j"$(nproc)"
fi
