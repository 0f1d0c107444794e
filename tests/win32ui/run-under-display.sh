#!/usr/bin/env bash
# Runs the Win32 shell's test program under Wine on an Xvfb display of its
# own: its windows need a display, which the console tests' Wine does not
# have. The Wine prefix is the shell tests' own, with the Chinese font.
# Usage: run-under-display.sh TEST_PROGRAM.exe [GTEST_ARGS...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift
build_win="$(dirname "$(dirname "$program")")"

source "$here/../e2e/lib.sh"
source "$here/../../scripts/windows-lib.sh"
e2e_require Xvfb xdotool
e2e_workspace "$build_win/tests/win32ui-run"
e2e_private_session
win_begin "$build_win" "$build_win/wine-prefix-ui"
e2e_start_display 240
cd "$E2E_RUN"
win_wine wine "$program" "$@"
