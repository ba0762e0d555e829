#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Varnwatch need,
# skipping the ones already there. Runs as root, or through sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libwxgtk3.2-dev libgtk-3-dev libcurl4-openssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth xdg-utils librsvg2-common libx11-dev
)
if [ "${1:-}" = "--tests" ]; then
  packages+=(desktop-file-utils appstream dpkg-dev file zlib1g-dev lintian openbox xdotool
    x11-utils)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
