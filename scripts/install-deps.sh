#!/usr/bin/env bash
# Installs the Debian 12 packages that building and running Varnwatch need, and with
# --tests also those its tests and benchmarks need, with --screenshots those that
# scripts/screenshots.sh needs, skipping the ones already there.
# Runs as root, or through sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libwxgtk3.2-dev libgtk-3-dev libcurl4-openssl-dev libidn2-dev libssl-dev libnotify-dev
  xdg-utils librsvg2-common libdtl-dev wx3.2-i18n
)
if [ "${1:-}" = "--screenshots" ]; then
  packages+=(
    xvfb xauth openbox xdotool x11-utils x11-xserver-utils dbus-daemon dbus-bin dunst
    imagemagick python3 locales
  )
fi
if [ "${1:-}" = "--tests" ]; then
  packages+=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev zlib1g-dev
    xvfb xauth libx11-dev openbox xdotool x11-utils dbus-daemon dbus-bin dunst libnotify-bin
    desktop-file-utils appstream dpkg-dev file lintian man-db openssl locales
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The downloads, the toolkit's texts and the screenshots are taken in a German locale, as
# many users run it, and the toolkit's texts are tested in an English one too.
if [ -n "${1:-}" ]; then
  for name in de_DE en_US; do
    locale -a | grep -qix "$name\.utf-\?8" || $sudo localedef -i "$name" -f UTF-8 "$name.UTF-8"
  done
fi
