#!/usr/bin/env bash
# Installs what is missing, builds once into build/ and runs every test; the window tests
# run on a private Xvfb when no display is set.
#   test.sh        the program, its tests and its install files, built once
#   test.sh --all  then the core tests again, built with AddressSanitizer and
#                  UndefinedBehaviorSanitizer (build-asan/) and with ThreadSanitizer
#                  (build-tsan/), and the compare's tests with the plain steps that
#                  processors without SSE2 run (build-plain/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
case "${1:-}" in
  "") all=false ;;
  --all) all=true ;;
  *)
    echo "usage: scripts/test.sh [--all]" >&2
    exit 2
    ;;
esac

"$root/scripts/install-deps.sh" --tests
"$root/scripts/build.sh"
# Twice as many tests at once as there are processors: the window tests spend most of
# their time waiting for windows, servers and the window manager.
ctest --test-dir "$root/build" --output-on-failure -j"$((2 * $(nproc)))"
$all || exit 0

# Configures DIR with the given options and builds TARGETS there (the core tests unless
# told), unoptimised, with line tables for the sanitizers' reports.
build_core_tests() {
  local dir=$1
  shift
  cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DVARNWATCH_DEBIAN_HARDENING=OFF "$@" >/dev/null
  cmake --build "$root/$dir" --target ${TARGETS:-scan_tests compare_tests core_tests} \
    -j"$(nproc)"
}

# Memory and undefined-behaviour faults fail the test that reaches them.
build_core_tests build-asan -DVARNWATCH_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" -L core --output-on-failure -j"$(nproc)"

# Races of the pass's compare worker and the test servers' threads. The tests labelled
# "timing" time real transfers against limits that the sanitizer's slowdown breaks.
build_core_tests build-tsan -DVARNWATCH_SANITIZE_THREAD=ON
TSAN_OPTIONS="suppressions=$root/tests/tsan.supp" \
  ctest --test-dir "$root/build-tsan" -L core -LE timing --output-on-failure -j"$(nproc)"

# The plain steps of the compare, which every processor without SSE2 runs (arm64, ppc64el,
# s390x), held against the step-by-step model here too, with the sanitizers watching.
TARGETS="scan_tests compare_tests" build_core_tests build-plain -DVARNWATCH_SANITIZE=ON \
  -DVARNWATCH_VECTOR_COMPARE=OFF
if grep -q VARNWATCH_VECTOR_COMPARE "$root/build-plain/compile_commands.json"; then
  echo "build-plain/ was built with the vector steps" >&2
  exit 1
fi
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-plain" -L compare --output-on-failure -j"$(nproc)"
