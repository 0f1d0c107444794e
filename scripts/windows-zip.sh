#!/usr/bin/env bash
# The release zip for Windows subscribers: a folder Morvik holding
# morvik.exe, the chime "ding.wav", a "Stocksoft.ini" to edit and a short
# read-me in Chinese and English.
# Usage: scripts/windows-zip.sh BUILD_DIR WINDOWS_BUILD_DIR ZIP   (make windows)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1" windows_build="$2" zip_file="$3"
[[ "$zip_file" = /* ]] || zip_file="$root/$zip_file"
exe="$windows_build/bin/morvik.exe"
[ -f "$exe" ] || { echo "windows-zip: $exe is missing" >&2; exit 1; }
[ -x "$build/bin/morvik-ding" ] || { echo "windows-zip: $build/bin/morvik-ding is missing" >&2; exit 1; }

# Only Windows' own DLLs, and small.
imports="$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]')"
for dll in $imports; do
  case "$dll" in
    kernel32.dll | user32.dll | gdi32.dll | shell32.dll | comctl32.dll | winmm.dll | ws2_32.dll | msvcrt.dll | \
      advapi32.dll) ;;
    *) echo "windows-zip: morvik.exe imports $dll, which Windows does not have" >&2; exit 1 ;;
  esac
done
size=$(stat -c %s "$exe")
[ "$size" -lt $((2 * 1024 * 1024)) ] || { echo "windows-zip: morvik.exe is $size bytes, over 2 MB" >&2; exit 1; }

stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
folder="$stage/Morvik"
mkdir -p "$folder"
cp "$exe" "$folder/morvik.exe"
"$build/bin/morvik-ding" "$folder/ding.wav"
printf '[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=1898\r\n' >"$folder/Stocksoft.ini"
# UTF-8 with a byte-order mark and CR LF, so that Notepad shows it right on
# any Windows.
{
  printf '\xEF\xBB\xBF'
  sed 's/$/\r/' "$root/src/ui/win32/README-windows.txt"
} >"$folder/README.txt"

mkdir -p "$(dirname "$zip_file")"
rm -f "$zip_file"
(cd "$stage" && zip -q -X -r "$zip_file" Morvik)
echo "windows-zip: $zip_file ($(stat -c %s "$zip_file") bytes; morvik.exe $size bytes)"
