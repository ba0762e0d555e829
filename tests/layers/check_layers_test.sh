#!/usr/bin/env bash
# The layer check against a small tree of its own: it passes for includes that go down
# and fails, naming the include, for one planted against each rule and for a circle.
#   check_layers_test.sh CHECK_SCRIPT
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"

# A tree whose every include goes down: app > ui > watch > net, and res beside them.
mkdir app ui watch net res
printf '#pragma once\n#include <string>\n' >net/page.h
printf '#include "net/page.h"\n#include <curl/curl.h>\n' >net/page.cpp
printf '#pragma once\n#include "net/page.h"\n' >watch/pass.h
printf '#include "watch/pass.h"\n' >watch/pass.cpp
printf '#pragma once\n#include <wx/frame.h>\n' >res/icon.h
printf '#pragma once\n#include <wx/dialog.h>\n#include "res/icon.h"\n#include "watch/pass.h"\n' \
  >ui/dialog.h
printf '#include "ui/dialog.h"\n#include "ui/texts.h"\n' >ui/dialog.cpp
printf '#pragma once\n' >ui/texts.h
printf '#pragma once\n#include "ui/dialog.h"\n#include "varnwatch_version.h"\n' >app/frame.h
printf '#include "app/frame.h"\n#include "app/runner.h"\n' >app/frame.cpp
printf '#pragma once\n#include "ui/texts.h"\n' >app/runner.h
printf '#include "app/runner.h"\n#include "watch/pass.h"\n' >app/runner.cpp

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! output=$(bash "$check" "$tree"); then fail "a tree that includes only downward: $output"; fi

# Each planted line must make the check fail and its file (or, for a circle, its part)
# be named in the report; taking it out again must make the check pass.
expect_caught() {
  local file=$1 line=$2 rule=$3 output
  cp "$file" "$file.orig"
  echo "$line" >>"$file"
  if output=$(bash "$check" "$tree"); then
    fail "$file with '$line' passed"
  elif ! grep -qF "$rule" <<<"$output" || ! grep -qF "${file%.*}" <<<"$output"; then
    fail "$file with '$line' is not reported as '$rule': $output"
  fi
  mv "$file.orig" "$file"
  if ! output=$(bash "$check" "$tree"); then fail "after taking out '$line' from $file: $output"; fi
}

expect_caught watch/pass.cpp '#include <wx/string.h>' 'watch/ includes the toolkit'
expect_caught watch/pass.h '  #  include "ui/texts.h"' 'watch/ includes ui/'
expect_caught watch/pass.cpp '#include "app/frame.h"' 'watch/ includes app/'
expect_caught net/page.h '#include <wx/log.h>' 'net/ includes the toolkit'
expect_caught net/page.cpp '#include "ui/dialog.h"' 'net/ includes ui/'
expect_caught net/page.h '#include "app/runner.h"' 'net/ includes app/'
expect_caught ui/dialog.cpp '#include "app/frame.h"' 'ui/ includes app/'

# A circle of two parts of app/ through a source, which no file-by-file reading sees:
# frame.cpp includes runner.h, and now runner.h includes frame.h.
expect_caught app/runner.h '#include "app/frame.h"' 'include circle'

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "the layer check caught every planted include"
