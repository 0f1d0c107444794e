#!/bin/sh
# Regenerates the Windows client's icon (the .ico that windres puts into
# morvik.exe and that the notification area shows) from the Linux client's
# own drawing of the mark. Usage: scripts/windows-icon.sh src/ui/win32/morvik.ico
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: $0 FILE.ico}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
g++ -std=c++20 -fPIC -I"$here/src" -o "$work/windows-icon" "$here/scripts/windows-icon.cpp" \
  "$here/src/ui/qt/skin.cpp" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/windows-icon" "$out"
