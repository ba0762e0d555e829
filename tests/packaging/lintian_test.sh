#!/usr/bin/env bash
# Builds the Debian package from an already-built build directory, into a temporary
# folder, and runs lintian on it. Any error or warning fails the test, and then
# lintian's whole output is shown; informational tags are shown but allowed. Also
# checks that the changelog's version is the package's.
#
#   lintian_test.sh BUILD_DIR [CPACK]
set -euo pipefail

build=${1:?usage: lintian_test.sh BUILD_DIR [CPACK]}
cpack=${2:-cpack}
build=$(cd "$build" && pwd)

for tool in lintian dpkg-deb dpkg-shlibdeps dpkg-parsechangelog; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing; scripts/install-deps.sh --tests installs it" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/varnwatch-lintian-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

# cpack stages and writes the package under -B; run from the folder too, so nothing
# lands in the build or source tree.
if ! (cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") \
  >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "not ok - cpack failed" >&2
  exit 1
fi
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  cat "$work/cpack.log" >&2
  echo "not ok - cpack made no single .deb: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
echo "ok - cpack built $(basename "$deb")"

# lintian does not compare the changelog with the package: a version bumped in one
# place only would pass it unnoticed.
package_version=$(dpkg-deb --field "$deb" Version)
changelog_version=$(dpkg-deb --fsys-tarfile "$deb" |
  tar -xO ./usr/share/doc/varnwatch/changelog.Debian.gz | gzip -dc |
  dpkg-parsechangelog -l - -S Version)
if [ "$changelog_version" != "$package_version" ]; then
  echo "not ok - changelog.Debian.gz is at version '$changelog_version'," \
    "the package at '$package_version'" >&2
  exit 1
fi
echo "ok - changelog's version is the package's, $package_version"

# Tags go to standard output; lintian's own complaints (it warns when run as root, as
# CI does) go to standard error and are shown only on failure. lintian exits with 2
# when it finds an error or a warning and with another status when it cannot run.
status=0
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" \
  >"$work/tags" 2>"$work/lintian.err" || status=$?
if [ "$status" -ne 0 ] || grep -Eq '^[EW]: ' "$work/tags"; then
  cat "$work/tags" "$work/lintian.err" >&2
  echo "not ok - lintian (exit status $status) reports errors or warnings, or failed" >&2
  exit 1
fi
cat "$work/tags"
echo "ok - lintian reports no errors or warnings"
