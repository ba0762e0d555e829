#!/usr/bin/env bash
# Installs what is missing, builds the program alone, and starts Varnwatch in the
# current directory, where it keeps websites.txt and the item files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --program
exec "$root/build/varnwatch"
