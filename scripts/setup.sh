#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
# Idempotent and quiet when everything is there; uses sudo when not root.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ clang libclang-rt-14-dev make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  # the Windows programs: cross-compiler, GoogleTest's sources, Wine
  g++-mingw-w64-x86-64-posix googletest wine wine64
  # desktop shell
  qt6-base-dev libgl-dev fonts-wqy-zenhei libpulse-dev
  # running the real client in tests and the demo
  xvfb xdotool x11-utils imagemagick trayer pulseaudio pulseaudio-utils faketime util-linux
  procps psmisc
  # the Debian package (make package) and its install test
  dpkg-dev file lintian
  # a window manager that keeps "always on top", for the main window's on-top check
  openbox
  # the Windows release zip
  zip
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
# A fresh font cache spares the client a rescan of the fonts at its start.
command -v fc-cache >/dev/null && fc-cache -s >/dev/null 2>&1 || true
