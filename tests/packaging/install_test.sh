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

for tool in desktop-file-validate appstreamcli file dpkg-parsechangelog man; do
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
for key in 'Name[de]' 'GenericName[de]' 'Comment[de]'; do
  check "desktop entry has $key" grep -Fq "$key=" "$desktop"
done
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
for element in name summary p; do
  check "metainfo has a German <$element>" grep -Fq "<$element xml:lang=\"de\">" "$metainfo"
done
check "metainfo launches the desktop entry" \
  grep -Fq "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"
for shot in main-window change-dialog items-window; do
  check "metainfo shows docs/$shot.png over https" \
    grep -Eq "<image>https://[^<]*/$shot\.png</image>" "$metainfo"
done

check "licence installed with the documentation" \
  grep -q "^License: MIT" "$dest/usr/share/doc/varnwatch/copyright"
check "copyright names a year and the holders" \
  grep -Eq "^Copyright: [0-9]{4} The Varnwatch developers$" "$dest/usr/share/doc/varnwatch/copyright"

# Manual pages and the changelog as Debian wants them: gzip at its best compression,
# with no file name or time stamp in the header (flags 0, time 0, extra flags 2), so
# the same sources give the same package.
is_reproducible_gzip() {
  gzip -t "$1" && [ "$(od -An -tx1 -j3 -N6 "$1" | tr -d ' \n')" = 000000000002 ]
}
changelog=$dest/usr/share/doc/varnwatch/changelog.Debian.gz
check "changelog.Debian installed gzipped -9n" is_reproducible_gzip "$changelog"
version=$(gzip -dc "$changelog" | dpkg-parsechangelog -l - -S Version) || version=
check "changelog.Debian parses and names a version" test -n "$version"
# The changelog and the metainfo's releases are written by hand, the manual pages'
# version comes from the build: all must name the same upstream version.
upstream_version=${version%-*}
check "metainfo lists the release $upstream_version" \
  grep -Fq "<release version=\"$upstream_version\"" "$metainfo"
# A manual page's title line: .TH NAME SECTION DATE SOURCE MANUAL, where roff writes
# the hyphen in a name as \-.
title_line() { gzip -dc "$1" | head -n 1 | tr -d '\\'; }
for page in varnwatch varnwatch-launcher; do
  man_page=$dest/usr/share/man/man1/$page.1.gz
  check "$page(1) installed gzipped -9n" is_reproducible_gzip "$man_page"
  title=$(title_line "$man_page")
  check "$page(1) is titled for section 1 of Varnwatch $upstream_version" \
    sh -c 'case $1 in ".TH $2 1 "*"\"Varnwatch $3\""*) ;; *) echo "title: $1"; exit 1 ;; esac' \
    - "$title" "$(echo "$page" | tr a-z A-Z)" "$upstream_version"
done

# Names and file names stay whole at every terminal width: a hyphen inside one would
# read as part of it.
whole_at_every_width() {  # whole_at_every_width PAGE NAME...
  local page=$1 width text name
  shift
  for width in $(seq 40 5 100); do
    text=$(gzip -dc "$page" | MANWIDTH=$width man -l - 2>/dev/null | tr -s ' \n' '  ')
    for name in "$@"; do
      case $text in *"$name"*) ;; *) echo "$name broken at width $width" >&2; return 1 ;; esac
    done
  done
}
check "varnwatch(1) breaks no name or file name" whole_at_every_width \
  "$dest/usr/share/man/man1/varnwatch.1.gz" example.comnews.txt example.com/news \
  websites.txt '$XDG_DATA_HOME/varnwatch'

# Static libraries, headers or test programs have no place in the package.
stray=$(cd "$dest" && find . -type f ! -path './usr/bin/*' ! -path './usr/share/*')
check "nothing installed outside usr/bin and usr/share" test -z "$stray"
[ -z "$stray" ] || echo "$stray" >&2

if [ "$failures" -ne 0 ]; then
  echo "$failures install check(s) failed" >&2
  exit 1
fi
