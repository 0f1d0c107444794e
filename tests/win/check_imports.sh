#!/usr/bin/env bash
# Checks that every Windows program of the build imports only Windows' own
# DLLs (those of the Wine prefix's system32): everything else is linked in
# statically, so the programs run from a bare folder.
# Usage: check_imports.sh OBJDUMP WINEPREFIX FOLDER... (the .exe files in them)
set -euo pipefail
objdump="$1" system32="$2/drive_c/windows/system32"
shift 2
[ -d "$system32" ] || { echo "no Wine prefix at $system32" >&2; exit 1; }
status=0 checked=0
while read -r program; do
  checked=$((checked + 1))
  while read -r dll; do
    if [ -z "$(find "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ]; then
      echo "$(basename "$program") imports $dll, which is no Windows DLL" >&2
      status=1
    fi
  done < <("$objdump" -p "$program" | awk '/DLL Name:/ {print $3}')
done < <(find "$@" -maxdepth 1 -name '*.exe' 2>/dev/null)
[ "$checked" -gt 0 ] || { echo "no Windows programs in $*" >&2; exit 1; }
exit $status
