#!/usr/bin/env bash
# Installs a build the way the Debian package does (prefix /usr) into a temporary
# DESTDIR and checks that every file is where desktops and software centres look for
# it, and that the freedesktop validators accept the menu entry and the metadata.
#
#   install_test.sh BUILD_DIR [CMAKE]
set -euo pipefail

build=${1:?usage: install_test.sh BUILD_DIR [CMAKE]}
cmake=${2:-cmake}
app_id=io.github.varnwatch.Varnwatch

for tool in desktop-file-validate appstreamcli file; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing; scripts/install-deps.sh --tests installs it" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/varnwatch-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
dest=$work/dest

if ! DESTDIR=$dest "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "not ok - cmake --install failed" >&2
  exit 1
fi

failures=0
pass() { echo "ok - $*"; }
fail() {
  echo "not ok - $*" >&2
  failures=$((failures + 1))
}
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    pass "$what"
  else
    cat "$work/out" >&2
    fail "$what"
  fi
}

program=$dest/usr/bin/varnwatch
launcher=$dest/usr/bin/varnwatch-launcher
desktop=$dest/usr/share/applications/$app_id.desktop
metainfo=$dest/usr/share/metainfo/$app_id.metainfo.xml
icons=$dest/usr/share/icons/hicolor

check "program installed in bin" test -x "$program"
check "program is an executable file" sh -c 'file -b "$1" | grep -q "^ELF .*executable"' - "$program"
check "launcher installed in bin" test -x "$launcher"
check "launcher is valid sh" sh -n "$launcher"
# The launcher must start the program where the package puts it, not where it was built.
check "launcher starts /usr/bin/varnwatch" \
  grep -Fxq "program=\${VARNWATCH_PROGRAM:-'/usr/bin/varnwatch'}" "$launcher"

check "desktop entry installed" test -f "$desktop"
# desktop-file-validate exits 0 on warnings; those count as failures here too.
check "desktop-file-validate accepts the desktop entry" \
  sh -c 'desktop-file-validate "$1" >"$2" 2>&1; rc=$?; cat "$2"; [ $rc -eq 0 ] &&
         ! grep -Eq "(error|warning):" "$2"' - "$desktop" "$work/validate.log"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
check "desktop entry runs the launcher" test "$exec_line" = /usr/bin/varnwatch-launcher
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
check "desktop entry names the icon by the application id" test "$icon_name" = "$app_id"

check "48x48 icon installed" test -f "$icons/48x48/apps/$app_id.png"
for png in "$icons"/*/apps/"$app_id".png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  check "$size icon is a ${size/x/ x } PNG with alpha" \
    sh -c 'file -b "$1" | grep -q "^PNG image data, $2, 8-bit/color RGBA"' - "$png" "${size/x/ x }"
done
check "scalable icon installed" \
  sh -c 'file -b "$1" | grep -q "SVG"' - "$icons/scalable/apps/$app_id.svg"

check "metainfo installed" test -f "$metainfo"
check "appstreamcli accepts the metainfo" appstreamcli validate --no-net "$metainfo"
# validate-tree also checks the metainfo against the installed desktop entry.
check "appstreamcli accepts the installed tree" appstreamcli validate-tree --no-net "$dest"
check "metainfo launches the desktop entry" \
  grep -Fq "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"
for shot in main-window change-dialog items-window; do
  check "metainfo shows docs/$shot.png over https" \
    grep -Eq "<image>https://[^<]*/$shot\.png</image>" "$metainfo"
done

check "licence installed with the documentation" \
  grep -q "^License: MIT" "$dest/usr/share/doc/varnwatch/copyright"

# Static libraries, headers or test programs have no place in the package.
stray=$(cd "$dest" && find . -type f ! -path './usr/bin/*' ! -path './usr/share/*')
check "nothing installed outside usr/bin and usr/share" test -z "$stray"
[ -z "$stray" ] || echo "$stray" >&2

if [ "$failures" -ne 0 ]; then
  echo "$failures install check(s) failed" >&2
  exit 1
fi
