#!/usr/bin/env bash
# The Windows client's footprint under Wine, measured like bench/footprint.sh
# measures the Linux one, side by side with a minimal Win32 window
# (bench/minimal_win32_window.cpp) in the same run:
#   - start-up: from the start of the Wine program to the main window hidden
#     in the tray (the sign-in button clicked by xdotool as soon as the
#     dialog shows, credentials remembered), against the baseline's start to
#     its window on screen; the median of several starts. One wineserver is
#     kept running for the run, so neither pays for Wine's own start;
#   - resident memory (VmRSS) and CPU time (utime + stime) of the program's
#     process after some minutes idle, the client in the tray with its polls
#     answered.
# Usage: bench/footprint-windows.sh [--minutes N] [--starts N] [BUILD_DIR [WINDOWS_BUILD_DIR]]
# Targets: start to tray within 1.5 x the baseline's start to first frame;
# idle CPU under 0.1 %.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
minutes=2
starts=3
builds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes="$2"; shift 2 ;;
    --starts) starts="$2"; shift 2 ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) builds+=("$1"); shift ;;
  esac
done
build="${builds[0]:-$here/../build}" windows_build="${builds[1]:-$here/../build-win}"
[ -f "$windows_build/bin/minimal_win32_window.exe" ] ||
  { echo "footprint-windows: build minimal_win32_window in $windows_build first" >&2; exit 2; }
idle_seconds="$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')"

source "$here/../tests/e2e/lib.sh"
source "$here/../scripts/windows-lib.sh"
E2E_BUILD="$(cd "$build" && pwd)"
e2e_workspace "$(cd "$windows_build" && pwd)/bench/footprint-windows"
run="$E2E_RUN"
e2e_private_session
win_begin "$windows_build"
e2e_start_display 251
win_start_window_manager
e2e_start_tray
# One wineserver for the whole run, started on this display.
win_wine wineserver -p >/dev/null 2>&1 || true

# The client's wall clock in the morning (its time zone only): the afternoon
# bulletin would bring the window back, and idle means in the tray.
e2e_zone_for_hour 10
e2e_start_server "$run/server.log" --port 0 --account "000001:123456:2030-06-30 23:59:59"
app="$run/app"
win_prepare_app "$app" "$E2E_SERVER_PORT" 000001 123456
cp "$windows_build/bin/minimal_win32_window.exe" "$app/"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
wait_until() {
  local deadline=$((SECONDS + 60))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || e2e_fail "timed out waiting for: $*"
    sleep 0.01
  done
}
tray_and_hidden() { [ -n "$(win_tray_icons)" ] && e2e_no_visible_window "$E2E_MAIN"; }
# The Windows program's own process: the one Wine runs it in.
program_pid() { pgrep -g "$1" -f "$2" | head -1; }

# Sets START_MS (to the tray), DIALOG_MS and CLICK_MS (to the dialog on
# screen and to the click done), all from the start.
client_start() {
  rm -f "$app"/*.txt
  local begin dialog="" dialog_at click_at
  begin=$(now_ms)
  win_start_client "$app" TZ="$E2E_ZONE"
  until dialog="$(e2e_visible_window "$E2E_DIALOG")"; do sleep 0.01; done
  dialog_at=$(now_ms)
  e2e_dialog_sign_in "$dialog"
  click_at=$(now_ms)
  wait_until tray_and_hidden
  START_MS=$(($(now_ms) - begin))
  DIALOG_MS=$((dialog_at - begin))
  CLICK_MS=$((click_at - begin))
}
baseline_start() {
  local begin
  begin=$(now_ms)
  E2E_CWD="$app" e2e_spawn "$run/baseline.log" "$E2E_ROOT/scripts/morvik-run" wine minimal_win32_window.exe
  BASELINE=$E2E_PID
  wait_until e2e_visible_window "Minimal Win32 window"
  START_MS=$(($(now_ms) - begin))
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
ticks_per_second="$(getconf CLK_TCK)"

e2e_log "measuring $starts start-ups of each"
client_times=() own_times=() dialog_times=() baseline_times=()
for i in $(seq "$starts"); do
  client_start
  client_times+=("$START_MS")
  own_times+=($((START_MS - (CLICK_MS - DIALOG_MS))))
  dialog_times+=("$DIALOG_MS")
  [ "$i" -eq "$starts" ] || e2e_stop_client
  baseline_start
  baseline_times+=("$START_MS")
  [ "$i" -eq "$starts" ] || e2e_stop "$BASELINE"
done
e2e_log "client to tray: ${client_times[*]} ms; baseline to window: ${baseline_times[*]} ms"

client_pid="$(program_pid "$E2E_CLIENT" 'morvik\.exe')"
baseline_pid="$(program_pid "$BASELINE" 'minimal_win32_window\.exe')"
[ -n "$client_pid" ] && [ -n "$baseline_pid" ] || e2e_fail "the programs' processes were not found"
sleep 5
polls_before="$(grep -c '^7302 ' "$run/server.log" || true)"
client_ticks="$(cpu_ticks "$client_pid")"
baseline_ticks="$(cpu_ticks "$baseline_pid")"
idle_begin=$(now_ms)
e2e_log "idle for $minutes min"
sleep "$idle_seconds"
idle_ms=$(($(now_ms) - idle_begin))
client_idle_ticks=$(($(cpu_ticks "$client_pid") - client_ticks))
baseline_idle_ticks=$(($(cpu_ticks "$baseline_pid") - baseline_ticks))
client_rss="$(rss_kb "$client_pid")"
baseline_rss="$(rss_kb "$baseline_pid")"
polls=$(($(grep -c '^7302 ' "$run/server.log" || true) - polls_before))
e2e_no_visible_window "$E2E_MAIN" || e2e_fail "the client's window came back while idle"

awk -v cd="$(median "${dialog_times[@]}")" -v cs="$(median "${client_times[@]}")" -v co="$(median "${own_times[@]}")" \
  -v bs="$(median "${baseline_times[@]}")" -v cr="$client_rss" -v br="$baseline_rss" -v ci="$client_idle_ticks" \
  -v bi="$baseline_idle_ticks" -v hz="$ticks_per_second" -v ms="$idle_ms" -v minutes="$minutes" \
  -v polls="$polls" -v starts="$starts" -v size="$(stat -c %s "$app/morvik.exe")" '
function verdict(ok) { return ok ? "met" : "MISSED" }
BEGIN {
  cpu_c = ci / hz / (ms / 1000) * 100; cpu_b = bi / hz / (ms / 1000) * 100
  ratio = co / bs
  printf "\nFootprint of morvik.exe under Wine against a minimal Win32 window (median of %d starts, %s min idle, %d polls answered)\n\n", starts, minutes, polls
  printf "%-34s %12s %12s   %s\n", "", "client", "baseline", "target"
  printf "%-34s %9d ms %9d ms   %.2f x the baseline, at most 1.50: %s\n", "start to tray / to first frame", co, bs, ratio, verdict(ratio <= 1.5)
  printf "%-34s %9d ms %12s\n", "  of which: start to sign-in dialog", cd, "-"
  printf "%-34s %9d ms %12s\n", "  with xdotool clicking, as driven", cs, "-"
  printf "%-34s %9.1f MB %9.1f MB\n", "resident memory (VmRSS) at the end", cr / 1024, br / 1024
  printf "%-34s %10.3f %% %10.3f %%   under 0.1 %%: %s\n", "CPU while idle (utime + stime)", cpu_c, cpu_b, verdict(cpu_c < 0.1)
  printf "%-34s %9.2f MB %12s   under 2 MB: %s\n", "morvik.exe", size / 1048576, "-", verdict(size < 2097152)
}' | tee "$run/footprint.txt"
e2e_log "figures in $run/footprint.txt"
