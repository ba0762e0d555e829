#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; the window tests run on a
# private Xvfb when no display is set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --tests
"$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure -j"$(nproc)"

# The core tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVARNWATCH_SANITIZE=ON \
  -DVARNWATCH_DEBIAN_HARDENING=OFF >/dev/null
cmake --build "$root/build-asan" --target scan_tests core_tests -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" -L core --output-on-failure -j"$(nproc)"
