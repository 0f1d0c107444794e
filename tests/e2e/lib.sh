# shellcheck shell=bash
# What the end-to-end runs, the demo, the screenshots and the chime check
# share: a display, a tray and a sound sink of their own, morvik-server, an
# application folder, the client started through scripts/morvik-run, and
# xdotool/ImageMagick helpers to drive and look at it. Every process is
# started in a process group of its own and stopped at exit, on success,
# failure or interruption alike.
#
# An end-to-end run sources this file, calls e2e_begin NAME BUILD_DIR
# [WINDOWS_BUILD_DIR] and then the steps; the scripts start with e2e_setup
# BUILD_DIR RUN_DIR, or e2e_workspace RUN_DIR when they need none of the
# build's programs.
#
# The client under test is the Linux one of BUILD_DIR, or morvik.exe of
# WINDOWS_BUILD_DIR under Wine (E2E_CLIENT_KIND linux or windows). The steps
# that differ between the two (the application folder, the start and stop,
# the tray icon, how a clock request is seen) go through the e2e_ functions
# below, which ask scripts/windows-lib.sh for the Windows client.
# Exit codes: 0 passed, 1 failed, 77 a tool the run needs is not installed.

set -euo pipefail

E2E_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
readonly E2E_SKIP=77
# Well inside the CTest time-out, so that the run's own clean-up still runs.
E2E_DEADLINE_SECONDS=${E2E_DEADLINE_SECONDS:-270}

E2E_CLIENT_KIND=linux
e2e_groups=()   # process group ids, in start order
e2e_watchdog=""
e2e_started=$SECONDS

e2e_log() { printf '[%3ds] %s\n' $((SECONDS - e2e_started)) "$*"; }

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

e2e_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
      exit $E2E_SKIP
    }
  done
}

# e2e_begin NAME BUILD_DIR [WINDOWS_BUILD_DIR]: checks the tools and
# binaries, makes the run's folder (kept after the run for a look at its logs
# and screenshots, in the Windows build for morvik.exe), and a private
# session: runtime folder, home, sound server address.
e2e_begin() {
  local name="$1"
  e2e_require Xvfb xdotool xwininfo import convert identify compare setpriv iconv od
  if [ -n "${3:-}" ]; then
    E2E_CLIENT_KIND=windows
    e2e_require openbox
    source "$E2E_ROOT/scripts/windows-lib.sh"
    e2e_setup "$2" "$(cd "$3" && pwd)/tests/e2e/runs/$name"
    e2e_private_session
    # A prefix of its own: the tests' prefix keeps a wineserver without a
    # display, and Wine's tray belongs to the display of a server's first
    # program.
    win_begin "$3" "$(cd "$3" && pwd)/wine-e2e"
    e2e_log "the client: morvik.exe under Wine"
  else
    e2e_setup "$2" "$(cd "$2" && pwd)/tests/e2e/runs/$name"
    e2e_private_session
  fi
  # A run that hangs still ends, and cleans up, before CTest gives up on it.
  setsid bash -c 'sleep "$1" && echo "FAIL: no end after $1 s" >&2 && kill -TERM "$2"' watchdog \
    "$E2E_DEADLINE_SECONDS" $$ </dev/null &
  e2e_watchdog=$!
  e2e_log "run folder $E2E_RUN"
}

# e2e_setup BUILD_DIR RUN_DIR: the binaries to run, then e2e_workspace.
e2e_setup() {
  E2E_BUILD="$(cd "$1" && pwd)"
  local binary client=bin/morvik
  [ $E2E_CLIENT_KIND = linux ] || client=""
  for binary in $client bin/morvik-server bin/morvik-ding bin/morvik-encode tests/e2e/frame-tap \
    tests/e2e/chime-onsets lib/libmorvik_clock_shim.so; do
    [ -e "$E2E_BUILD/$binary" ] || e2e_fail "$E2E_BUILD/$binary is missing: build first"
  done
  export MORVIK_CLOCK_SHIM="$E2E_BUILD/lib/libmorvik_clock_shim.so"
  e2e_workspace "$2"
}

# e2e_workspace RUN_DIR: a fresh RUN_DIR for the logs, a runtime folder and
# the clean-up at exit.
e2e_workspace() {
  E2E_RUN="$1"
  rm -rf "$E2E_RUN"
  mkdir -p "$E2E_RUN"
  E2E_RUNTIME="$(mktemp -d /tmp/morvik-e2e.XXXXXX)"
  trap e2e_cleanup EXIT
  trap 'e2e_log "interrupted"; exit 1' INT TERM
}

# Runtime folder and home of our own, so that nothing of the person's or the
# machine's desktop session (sound server, settings) is used or changed.
e2e_private_session() {
  export XDG_RUNTIME_DIR="$E2E_RUNTIME/runtime" HOME="$E2E_RUNTIME/home"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$HOME"
  unset PULSE_SERVER
}

# e2e_spawn LOG COMMAND...: starts COMMAND (in the folder E2E_CWD, if set)
# as the leader of a new process group; E2E_PID is its pid, which is also the
# group id.
e2e_spawn() {
  local log="$1"
  shift
  (cd "${E2E_CWD:-.}" && exec setsid "$@") >"$log" 2>&1 </dev/null &
  E2E_PID=$!
  e2e_groups+=("$E2E_PID")
}

e2e_group_alive() { kill -0 -- "-$1" 2>/dev/null; }

# Stops a process group: TERM, then KILL when it lingers.
e2e_stop() {
  local group="$1" i
  kill -TERM -- "-$group" 2>/dev/null || true
  for i in $(seq 50); do
    e2e_group_alive "$group" || break
    sleep 0.1
  done
  kill -KILL -- "-$group" 2>/dev/null || true
  wait "$group" 2>/dev/null || true
  # libfaketime's shared clock state, which it removes only at a normal exit.
  rm -f "/dev/shm/faketime_shm_$group" "/dev/shm/sem.faketime_sem_$group"
}

e2e_cleanup() {
  local status=$? i left=()
  trap - EXIT INT TERM
  for ((i = ${#e2e_groups[@]} - 1; i >= 0; i--)); do e2e_stop "${e2e_groups[i]}"; done
  for i in "${e2e_groups[@]}"; do e2e_group_alive "$i" && left+=("$i"); done
  [ -n "$e2e_watchdog" ] && e2e_stop "$e2e_watchdog"
  [ -n "${E2E_RUNTIME:-}" ] && rm -rf "$E2E_RUNTIME"
  if [ ${#left[@]} -gt 0 ]; then
    echo "FAIL: process groups still running after the stop: ${left[*]}" >&2
    ps -o pid,pgid,args -g "$(
      IFS=,
      echo "${left[*]}"
    )" >&2 || true
    status=1
  fi
  if [ "$status" -ne 0 ] && [ "$status" -ne $E2E_SKIP ] && [ "$status" -ne 130 ]; then
    local log
    for log in "$E2E_RUN"/*.log; do
      [ -s "$log" ] || continue
      echo "---- $(basename "$log") (last lines)" >&2
      tail -n 15 "$log" | cut -c1-160 >&2
    done
    echo "The run's files are in $E2E_RUN" >&2
  fi
  exit "$status"
}

# e2e_wait_for WHAT SECONDS COMMAND...: polls COMMAND until it succeeds.
e2e_wait_for() {
  local what="$1" seconds="$2"
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || e2e_fail "no $what within $seconds s"
    sleep 0.2
  done
}

# The display: Xvfb on the first free number from BASE.
e2e_start_display() {
  local number="$1" _
  for _ in $(seq 20); do
    if [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ]; then
      e2e_spawn "$E2E_RUN/xvfb.log" Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset
      export DISPLAY=":$number"
      local i
      for i in $(seq 50); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && {
          e2e_log "display $DISPLAY"
          # Wine's windows are placed, raised and given the focus by a
          # window manager, as on a desktop.
          [ $E2E_CLIENT_KIND = linux ] || win_start_window_manager
          return 0
        }
        kill -0 "$E2E_PID" 2>/dev/null || break
        sleep 0.1
      done
      e2e_stop "$E2E_PID"
    fi
    number=$((number + 1))
  done
  e2e_fail "no X display could be started"
}

# A notification area at the bottom right (trayer), so the client's icon has
# somewhere to go.
e2e_start_tray() {
  e2e_require trayer
  e2e_spawn "$E2E_RUN/trayer.log" trayer --edge bottom --align right --widthtype pixel --width 60 \
    --heighttype pixel --height 28 --transparent false --tint 0x303030 --SetDockType true
  e2e_wait_for "tray panel" 10 xdotool search --name '^panel$'
  E2E_PANEL="$(xdotool search --name '^panel$' | head -1)"
}

# A PulseAudio server of our own with one null sink, which the client plays
# into and whose monitor a test can record.
E2E_SINK=e2e_chime
E2E_RATE=44100
e2e_start_sound() {
  e2e_try_start_sound || e2e_fail "no PulseAudio server within 15 s"
}

# The same, but returns 1 when the server does not come up (a machine where
# PulseAudio cannot run), for callers that go on or skip without sound.
e2e_try_start_sound() {
  e2e_require pulseaudio pactl
  e2e_spawn "$E2E_RUN/pulseaudio.log" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --log-target=stderr -L "module-null-sink sink_name=$E2E_SINK rate=$E2E_RATE channels=1 norewinds=1" \
    -L "module-native-protocol-unix auth-anonymous=1"
  local deadline=$((SECONDS + 15))
  until pactl info >/dev/null 2>&1; do
    if [ $SECONDS -ge $deadline ] || ! e2e_group_alive "$E2E_PID"; then
      e2e_stop "$E2E_PID"
      return 1
    fi
    sleep 0.2
  done
  pactl set-default-sink "$E2E_SINK"
}

# e2e_start_recording FILE: raw 16-bit mono samples of what the sink plays.
e2e_start_recording() {
  e2e_require parec
  e2e_spawn "$E2E_RUN/parec.log" parec --device="$E2E_SINK.monitor" --format=s16le --rate=$E2E_RATE \
    --channels=1 --latency-msec=20 "$1"
  E2E_RECORDER=$E2E_PID
}

# e2e_zone_for_hour HOUR: a time zone in which it is HOUR o'clock now, for
# the client's TZ (the machine's clock is never moved), and the server's
# --time-offset that shows the same wall time on its clock (UTC+8): sets
# E2E_ZONE and E2E_SERVER_OFFSET. The zones run from UTC-12 to UTC+14
# ("Etc/GMT-N" is UTC+N), so the shift from UTC is signed.
e2e_zone_for_hour() {
  local hours=$((($1 - 10#$(date -u +%H) + 24) % 24))
  [ $hours -le 14 ] || hours=$((hours - 24))
  if [ $hours -lt 0 ]; then E2E_ZONE="Etc/GMT+$((-hours))"; else E2E_ZONE="Etc/GMT-$hours"; fi
  E2E_ZONE_OFFSET=$((hours * 3600))
  E2E_SERVER_OFFSET=$((E2E_ZONE_OFFSET - 8 * 3600))
}

# e2e_start_server LOG ARGS...: morvik-server on loopback; E2E_SERVER_PORT
# is its port (pass --port N to take a given one, 0 otherwise).
e2e_start_server() {
  local log="$1"
  shift
  e2e_spawn "$log" "$E2E_BUILD/bin/morvik-server" "$@"
  E2E_SERVER=$E2E_PID
  e2e_wait_for "server start" 10 grep -q '^morvik-server listening on' "$log"
  E2E_SERVER_PORT="$(sed -n 's/^morvik-server listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$log" | head -1)"
}

# e2e_start_tap LOG TARGET_PORT [LISTEN_PORT]: the relay that records the
# request bytes; E2E_TAP_PORT is where the client should connect.
e2e_start_tap() {
  local log="$1" target="$2" listen="${3:-0}"
  e2e_spawn "$log.out" "$E2E_BUILD/tests/e2e/frame-tap" --target "$target" --log "$log" --listen "$listen"
  E2E_TAP=$E2E_PID
  e2e_wait_for "frame tap" 10 grep -q '^frame-tap listening on' "$log.out"
  E2E_TAP_PORT="$(sed -n 's/^frame-tap listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$log.out" | head -1)"
}

# e2e_prepare_app DIR PORT [USER PASS]: the program, its settings file
# (remembering USER and PASS when given) and the chime file.
e2e_prepare_app() {
  local app="$1" port="$2"
  mkdir -p "$app"
  if [ $E2E_CLIENT_KIND = windows ]; then
    cp "$WIN_BUILD/bin/morvik.exe" "$app/"
  else
    cp "$E2E_BUILD/bin/morvik" "$app/"
  fi
  "$E2E_BUILD/bin/morvik-ding" "$app/ding.wav"
  printf '[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=%s\r\n' "$port" >"$app/Stocksoft.ini"
  if [ $# -ge 4 ]; then
    printf '[OperatorInfo]\r\nOperId=%s\r\nOperPass=%s\r\n' "$("$E2E_BUILD/bin/morvik-encode" "$3")" \
      "$("$E2E_BUILD/bin/morvik-encode" "$4")" >>"$app/Stocksoft.ini"
  fi
}

# e2e_start_client DIR [VAR=VALUE...]: the client, from its folder, through
# the wrapper without the right to set the clock and with the clock requests
# recorded in $E2E_RUN/clock.log (for morvik.exe: in Wine's refusals, see
# e2e_check_clock_request). FAKETIME=... among the variables runs it on a
# faked clock (libfaketime, preloaded after the recorder; under Wine the
# wineserver the client starts runs on the same faked clock).
e2e_start_client() {
  local app="$1"
  shift
  local environment=("$@") faked=no variable
  for variable in "${environment[@]}"; do [[ "$variable" == FAKETIME=* ]] && faked=yes; done
  if [ $faked = yes ]; then
    e2e_require faketime
    local library
    library="$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -1)"
    [ -n "$library" ] || {
      echo "SKIP: libfaketime.so.1 not found"
      exit $E2E_SKIP
    }
    # The timers run on the real monotonic clock; only the wall clock is faked.
    environment+=(FAKETIME_DONT_FAKE_MONOTONIC=1)
    if [ $E2E_CLIENT_KIND = windows ]; then
      # Files keep their real times: Wine compares the prefix's with its own
      # and would otherwise update the prefix at every start.
      environment+=("LD_PRELOAD=$library" NO_FAKE_STAT=1)
    else
      environment+=("LD_PRELOAD=$MORVIK_CLOCK_SHIM:$library")
    fi
  fi
  if [ $E2E_CLIENT_KIND = windows ]; then
    win_start_client "$app" "${environment[@]}"
    return
  fi
  E2E_CLIENT_LOG="$E2E_RUN/client-${#e2e_groups[@]}.log"
  E2E_CWD="$app" e2e_spawn "$E2E_CLIENT_LOG" "$E2E_ROOT/scripts/morvik-run" --record-clock "$E2E_RUN/clock.log" \
    env "${environment[@]}" ./morvik
  E2E_CLIENT=$E2E_PID
}

# e2e_check_clock_request SERVER_LOG USER ZONE_OFFSET TOLERANCE: the client
# asked once to set the clock to the time of its 7304 exchange: the server's
# date and hour (UTC+8) with its own minutes and seconds, less 8 h, within
# TOLERANCE seconds. ZONE_OFFSET is the client's offset from UTC in seconds,
# whole hours, with its wall time showing the server's. E2E_CLOCK_ASKED says
# what was asked, for the log.
e2e_check_clock_request() {
  local server_log="$1" user="$2" zone_offset="$3" tolerance="$4" server_time
  e2e_wait_for "7304 exchange in $server_log" 10 grep -q "^7304 $user time " "$server_log"
  server_time="$(sed -n "s/^7304 $user time //p" "$server_log" | head -1)"
  if [ $E2E_CLIENT_KIND = windows ]; then
    # Wine refuses and says by how much the time asked for differs from the
    # client's clock: by its zone's offset from UTC+8, as the wall times
    # agree. Wine says nothing for less than half a second.
    local expected=$((zone_offset - 8 * 3600)) difference
    if [ $expected -eq 0 ]; then
      e2e_log "SKIP the clock request check: in a zone of UTC+8 the request is within a second of the" \
        "client's clock, which Wine lets pass without a word"
      E2E_CLOCK_ASKED="within a second of the clock (server time $server_time)"
      return 0
    fi
    e2e_wait_for "Wine's refusal of the clock request" 10 win_clock_request
    [ "$(win_clock_requests | wc -l)" -eq 1 ] || e2e_fail "the clock was set more than once: $(win_clock_requests)"
    difference="$(win_clock_request | sed -n 's/.*difference \(-\?[0-9]*\) ms.*/\1/p')"
    [ -n "$difference" ] || e2e_fail "no difference in Wine's refusal: $(win_clock_request)"
    awk -v d="$difference" -v e="$expected" -v t="$tolerance" 'BEGIN { exit !(d / 1000 - e <= t && e - d / 1000 <= t) }' ||
      e2e_fail "clock request $difference ms from the client's clock, not ${expected} s; the server said $server_time"
    E2E_CLOCK_ASKED="$difference ms from the client's clock (server time $server_time, UTC+8)"
    return 0
  fi
  e2e_wait_for "clock request" 10 test -s "$E2E_RUN/clock.log"
  local asked difference
  asked="$(awk '{print $2 " " $3}' "$E2E_RUN/clock.log" | head -1)"
  difference=$(($(e2e_epoch_utc "${asked%.*}") - ($(e2e_epoch_utc "$server_time") - 8 * 3600)))
  [ ${difference#-} -le "$tolerance" ] ||
    e2e_fail "clock set to $asked UTC; the server said $server_time (UTC+8): $difference s apart"
  [ "$(wc -l <"$E2E_RUN/clock.log")" -eq 1 ] || e2e_fail "the clock was set more than once: $(cat "$E2E_RUN/clock.log")"
  E2E_CLOCK_ASKED="$asked UTC (server time $server_time, UTC+8)"
}

e2e_stop_client() {
  e2e_stop "$E2E_CLIENT"
}

# The id of the visible top-level window with exactly this name, if any.
e2e_visible_window() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    echo "$id"
    return 0
  done
  return 1
}
e2e_no_visible_window() { ! e2e_visible_window "$1"; }

readonly E2E_DIALOG="用户登陆"
readonly E2E_MAIN="Morvik智能选股器"

# The client's windows in the tray panel (its notification-area icons).
e2e_tray_icons() {
  if [ $E2E_CLIENT_KIND = windows ]; then
    win_tray_icons
  else
    xwininfo -tree -id "$E2E_PANEL" | awk '/"Morvik/ {print $1}'
  fi
}
e2e_has_tray_icon() { [ -n "$(e2e_tray_icons)" ]; }

# e2e_restore_from_tray WHEN: a left click on the client's tray icon, then
# waits for the main window; E2E_RESTORED is its window id.
e2e_restore_from_tray() {
  local icons
  icons=($(e2e_tray_icons))
  e2e_click "${icons[0]}" 8 8
  e2e_wait_for "main window restored $1" 10 e2e_visible_window "$E2E_MAIN"
  E2E_RESTORED="$(e2e_visible_window "$E2E_MAIN")"
}

# e2e_click WINDOW X Y: a left click at a point of a window.
e2e_click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Fills a box of the sign-in dialog: click into it, clear it, type.
e2e_type_into() {
  local dialog="$1" x="$2" y="$3" text="$4"
  e2e_click "$dialog" "$x" "$y"
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 40 "$text"
}

# The sign-in dialog (337 x 230): boxes, check box and buttons where the
# dialog's layout puts them.
e2e_dialog_type_name() { e2e_type_into "$1" 150 84 "$2"; }
e2e_dialog_type_pass() { e2e_type_into "$1" 150 118 "$2"; }
e2e_dialog_toggle_save() { e2e_click "$1" 58 152; }
e2e_dialog_sign_in() { e2e_click "$1" 79 190; }

# The main window (689 x 622): the minimise button.
e2e_main_minimise() { e2e_click "$1" 664 18; }

e2e_screenshot() { import -window "$1" "$2"; }

# e2e_pixel FILE X Y: the colour at a point as RRGGBB.
e2e_pixel() { convert "$1" -format "%[hex:u.p{$2,$3}]" info:; }

# e2e_text_lines FILE WIDTHxHEIGHT+X+Y: the number of separate bands of rows
# that hold bright (text) pixels in that region, i.e. the lines of text.
e2e_text_lines() {
  convert "$1" -crop "$2" +repage -colorspace Gray -threshold 75% -scale "1x$(cut -dx -f2 <<<"${2%%+*}")!" \
    -depth 8 txt:- | awk -F'[(),]+' 'NR > 1 { lit = ($3 > 0); if (lit && !was) bands++; was = lit }
    END { print bands + 0 }'
}

# e2e_ink FILE WIDTHxHEIGHT+X+Y: the share of non-black pixels in a region, 0-1.
e2e_ink() {
  convert "$1" -crop "$2" +repage -colorspace Gray -threshold 10% -format '%[fx:mean]' info:
}

# e2e_distinct_glyphs FILE WIDTHxHEIGHT+X+Y COUNT: whether the bright text of
# a region, a line of COUNT Chinese characters, cut into COUNT equal pieces
# shows COUNT different glyphs: a font without the characters draws the
# same empty box for each.
e2e_distinct_glyphs() {
  local file="$1" region="$2" count="$3" text="$E2E_RUN/glyphs.png" width height i j differing
  convert "$file" -crop "$region" +repage -colorspace Gray -threshold 75% -trim +repage "$text"
  read -r width height < <(identify -format '%w %h' "$text")
  for ((i = 0; i < count; i++)); do
    convert "$text" -crop "$((width / count))x$height+$((i * width / count))+0" +repage "$E2E_RUN/glyph-$i.png"
  done
  for ((i = 0; i < count; i++)); do
    for ((j = i + 1; j < count; j++)); do
      differing="$(compare -metric AE "$E2E_RUN/glyph-$i.png" "$E2E_RUN/glyph-$j.png" null: 2>&1 || true)"
      differing="${differing%%[!0-9]*}"
      # Two glyphs differ in a tenth of their pixels at least.
      [ $((${differing:-0} * 10 * count)) -ge $((width * height)) ] || return 1
    done
  done
}

# Hexadecimal bytes of a text given in UTF-8, as the client sends it (GBK).
e2e_gbk_hex() { printf '%s' "$1" | iconv -f UTF-8 -t GBK | od -An -v -tx1 | tr -d ' \n'; }

# The request frame as sent: the text, then NUL bytes up to 300.
e2e_frame_hex() {
  local text_hex
  text_hex="$(printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n')"
  printf '%s' "$text_hex"
  printf '00%.0s' $(seq $((300 - ${#text_hex} / 2)))
}

# Seconds since 1970 of a date-time text read as UTC.
e2e_epoch_utc() { date -u -d "$1" +%s; }
