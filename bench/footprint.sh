#!/usr/bin/env bash
# The client's footprint, measured on the real binary against morvik-server
# under Xvfb, side by side with a minimal Qt Widgets window:
#   - start-up: from the process start to the main window hidden in the tray
#     (the sign-in dialog's button clicked by xdotool as soon as it shows,
#     credentials remembered), against the baseline's start to its window on
#     screen; the median of several starts. Both are timed from the moment
#     their process execs the program; the client is started through
#     scripts/morvik-run, whose own cost is shown apart;
#   - resident memory (VmRSS) and CPU time (utime + stime) after some minutes
#     idle, the client in the tray with its polls answered.
# Usage: bench/footprint.sh [--minutes N] [--starts N] [BUILD_DIR]
#   --minutes N  idle minutes (default 10)
#   --starts N   start-ups measured for each program (default 5)
# Targets: start to tray within 1.5 x the baseline's start to first frame;
# idle CPU under 0.1 %; RSS within 20 MB of the baseline.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
minutes=10
starts=5
build="$here/../build"
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes="$2"; shift 2 ;;
    --starts) starts="$2"; shift 2 ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) build="$1"; shift ;;
  esac
done
[[ "$minutes" =~ ^[0-9]+([.][0-9]+)?$ ]] && [[ "$starts" =~ ^[1-9][0-9]*$ ]] || {
  echo "footprint: --minutes takes a number, --starts a whole number above 0" >&2
  exit 2
}
[ -x "$build/bin/minimal_qt_window" ] || { echo "footprint: build minimal_qt_window in $build first" >&2; exit 2; }
idle_seconds="$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')"

# The run's own display, tray, sound sink and server, stopped at exit.
E2E_DEADLINE_SECONDS=$((idle_seconds + 60 * starts + 300))
source "$here/../tests/e2e/lib.sh"
e2e_begin footprint "$build"
run="$E2E_RUN"
e2e_start_display 191
e2e_start_tray
e2e_start_sound

# The client's wall clock in the morning (its time zone only): the afternoon
# bulletin would bring the window back, and idle means in the tray.
utc_hour=$((10#$(date -u +%H)))
shift_hours=$(((10 - utc_hour + 24) % 24))
[ $shift_hours -le 14 ] || shift_hours=$((shift_hours - 24))
if [ $shift_hours -lt 0 ]; then zone="Etc/GMT+$((-shift_hours))"; else zone="Etc/GMT-$shift_hours"; fi
e2e_start_server "$run/server.log" --port 0 --account "000001:123456:2030-06-30 23:59:59"
app="$run/app"
e2e_prepare_app "$app" "$E2E_SERVER_PORT" 000001 123456

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# A command that writes the time in ms to the file given first, then becomes
# the rest (same process): the time is the program's own start.
exec_stamped=(bash -c 'echo $((${EPOCHREALTIME/./} / 1000)) >"$0"; exec "$@"')
# The stamp written by exec_stamped, once it is there.
stamp_ms() {
  until [ -s "$1" ]; do sleep 0.01; done
  cat "$1"
}
# Polls every 10 ms, so that the detection adds little to what it measures.
wait_until() {
  local deadline=$((SECONDS + 30))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || e2e_fail "timed out waiting for: $*"
    sleep 0.01
  done
}
tray_and_hidden() { e2e_has_tray_icon && e2e_no_visible_window "$E2E_MAIN"; }

# Sets START_MS (to the tray), DIALOG_MS (to the sign-in dialog on screen),
# CLICK_MS (to the click on its sign-in button done), all from the client's
# own start, OWN_MS, the part of START_MS that is the client's: all but the
# time xdotool took to click, and WRAPPER_MS, the time from starting
# scripts/morvik-run (as e2e_start_client does) to the client's start.
client_start() {
  rm -f "$app"/*.txt "$run/client.stamp"
  local spawned
  spawned=$(now_ms)
  E2E_CLIENT_LOG="$run/client-${#e2e_groups[@]}.log"
  E2E_CWD="$app" e2e_spawn "$E2E_CLIENT_LOG" "$E2E_ROOT/scripts/morvik-run" --record-clock "$run/clock.log" \
    env TZ="$zone" "${exec_stamped[@]}" "$run/client.stamp" ./morvik
  E2E_CLIENT=$E2E_PID
  local dialog="" dialog_at click_at begin
  until dialog="$(e2e_visible_window "$E2E_DIALOG")"; do sleep 0.01; done
  dialog_at=$(now_ms)
  e2e_dialog_sign_in "$dialog"
  click_at=$(now_ms)
  wait_until tray_and_hidden
  begin="$(stamp_ms "$run/client.stamp")"
  START_MS=$(($(now_ms) - begin))
  DIALOG_MS=$((dialog_at - begin))
  CLICK_MS=$((click_at - begin))
  OWN_MS=$((START_MS - (CLICK_MS - DIALOG_MS)))
  WRAPPER_MS=$((begin - spawned))
}
# Sets START_MS (to the window on screen, from its own start) and BASELINE (its pid).
baseline_start() {
  rm -f "$run/baseline.stamp"
  e2e_spawn "$run/baseline.log" "${exec_stamped[@]}" "$run/baseline.stamp" "$build/bin/minimal_qt_window"
  BASELINE=$E2E_PID
  wait_until e2e_visible_window "Minimal Qt window"
  local shown
  shown=$(now_ms)
  START_MS=$((shown - $(stamp_ms "$run/baseline.stamp")))
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# CPU time in clock ticks and resident memory in kB of a process.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
ticks_per_second="$(getconf CLK_TCK)"

e2e_log "measuring $starts start-ups of each"
client_times=() own_times=() dialog_times=() after_click_times=() baseline_times=() wrapper_times=()
for i in $(seq "$starts"); do
  client_start
  client_times+=("$START_MS")
  own_times+=("$OWN_MS")
  dialog_times+=("$DIALOG_MS")
  after_click_times+=($((START_MS - CLICK_MS)))
  wrapper_times+=("$WRAPPER_MS")
  [ "$i" -eq "$starts" ] || e2e_stop_client
  baseline_start
  baseline_times+=("$START_MS")
  [ "$i" -eq "$starts" ] || e2e_stop "$BASELINE"
done
e2e_log "client to tray: ${client_times[*]} ms; baseline to window: ${baseline_times[*]} ms"

# Both stay: the client in the tray polling every 20 s, the baseline shown.
sleep 5
polls_before="$(grep -c '^7302 ' "$run/server.log" || true)"
client_ticks="$(cpu_ticks "$E2E_CLIENT")"
baseline_ticks="$(cpu_ticks "$BASELINE")"
idle_begin=$(now_ms)
e2e_log "idle for $minutes min"
for ((left = idle_seconds; left > 0; left -= 60)); do
  sleep $((left < 60 ? left : 60))
  kill -0 "$E2E_CLIENT" 2>/dev/null || e2e_fail "the client ended while idle"
done
idle_ms=$(($(now_ms) - idle_begin))
client_idle_ticks=$(($(cpu_ticks "$E2E_CLIENT") - client_ticks))
baseline_idle_ticks=$(($(cpu_ticks "$BASELINE") - baseline_ticks))
client_rss="$(rss_kb "$E2E_CLIENT")"
baseline_rss="$(rss_kb "$BASELINE")"
client_total_ticks="$(cpu_ticks "$E2E_CLIENT")"
baseline_total_ticks="$(cpu_ticks "$BASELINE")"
polls=$(($(grep -c '^7302 ' "$run/server.log" || true) - polls_before))
e2e_no_visible_window "$E2E_MAIN" || e2e_fail "the client's window came back while idle"

client_start_ms="$(median "${client_times[@]}")"
own_ms="$(median "${own_times[@]}")"
dialog_ms="$(median "${dialog_times[@]}")"
after_click_ms="$(median "${after_click_times[@]}")"
baseline_start_ms="$(median "${baseline_times[@]}")"
wrapper_ms="$(median "${wrapper_times[@]}")"
awk -v cw="$wrapper_ms" -v cs="$client_start_ms" -v co="$own_ms" -v cd="$dialog_ms" -v cc="$after_click_ms" -v bs="$baseline_start_ms" \
  -v cr="$client_rss" -v br="$baseline_rss" -v ci="$client_idle_ticks" -v bi="$baseline_idle_ticks" \
  -v ct="$client_total_ticks" -v bt="$baseline_total_ticks" -v hz="$ticks_per_second" -v ms="$idle_ms" \
  -v minutes="$minutes" -v polls="$polls" -v starts="$starts" '
function verdict(ok) { return ok ? "met" : "MISSED" }
BEGIN {
  cpu_c = ci / hz / (ms / 1000) * 100; cpu_b = bi / hz / (ms / 1000) * 100
  ratio = co / bs; extra = (cr - br) / 1024
  printf "\nFootprint of the client against a minimal Qt Widgets window (median of %d starts, %s min idle, %d polls answered)\n\n", starts, minutes, polls
  printf "%-34s %12s %12s   %s\n", "", "client", "baseline", "target"
  printf "%-34s %9d ms %9d ms   %.2f x the baseline, at most 1.50: %s\n", "start to tray / to first frame", co, bs, ratio, verdict(ratio <= 1.5)
  printf "%-34s %9d ms %12s\n", "  of which: start to sign-in dialog", cd, "-"
  printf "%-34s %9d ms %12s\n", "  of which: sign-in click to tray", cc, "-"
  printf "%-34s %9d ms %12s\n", "  with xdotool clicking, as driven", cs, "-"
  printf "%-34s %9d ms %12s\n", "before it: scripts/morvik-run", cw, "-"
  printf "%-34s %9.1f MB %9.1f MB   %+.1f MB, at most +20 MB: %s\n", "resident memory (VmRSS) at the end", cr / 1024, br / 1024, extra, verdict(extra <= 20)
  printf "%-34s %10.3f %% %10.3f %%   under 0.1 %%: %s\n", "CPU while idle (utime + stime)", cpu_c, cpu_b, verdict(cpu_c < 0.1)
  printf "%-34s %10.2f s %10.2f s\n", "CPU time since the start", ct / hz, bt / hz
}' | tee "$run/footprint.txt"
e2e_log "figures in $run/footprint.txt"
