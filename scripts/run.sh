#!/usr/bin/env bash
# Installs what is missing, builds the program alone, and starts Varnwatch as the menu
# entry does: through the launcher, in the data folder $XDG_DATA_HOME/varnwatch
# (~/.local/share/varnwatch), where it keeps websites.txt and the item files. To use
# another folder, start build/varnwatch from inside it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --program
exec "$root/build/varnwatch-launcher"
