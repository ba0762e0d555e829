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

# And once more with ThreadSanitizer, for the pass's compare worker. The batch's own tests
# are left out: the batch runs on one thread, and its tests time real transfers against
# time-outs and size limits that the sanitizer's slowdown breaks. The passes and their
# compares run here with real downloads all the same.
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DVARNWATCH_SANITIZE_THREAD=ON \
  -DVARNWATCH_DEBIAN_HARDENING=OFF >/dev/null
cmake --build "$root/build-tsan" --target scan_tests core_tests -j"$(nproc)"
TSAN_OPTIONS="suppressions=$root/tests/tsan.supp" \
  ctest --test-dir "$root/build-tsan" -L core --output-on-failure -j"$(nproc)" \
  -E '^PageBatchTest\.'
