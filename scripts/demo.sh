#!/usr/bin/env bash
# The client against a demo server on this machine: morvik-server on a free
# loopback port with a demo account, a pick in the first minute and more
# every three minutes, and the daily bulletin whenever the client asks
# (the client asks from 15:00 local time). The application folder is
# out/demo/: the program, its "Stocksoft.ini" (server address, demo
# credentials remembered), "ding.wav", and the journals it writes.
#
# With a display the sign-in dialog and the main window appear there; sign
# in with the button, the window hides to the tray and comes back with each
# pick. Quit with the window's "退出" button or Ctrl-C here.
# Without a display (CI, a server) the same runs under Xvfb: signed in by a
# click, it waits for the first pick and the window's return, saves
# out/demo/screenshot.png and stops.
#
# The client always runs without the right to set this machine's clock; the
# time it asks for is written to out/demo/clock.log instead.
#
# Given a Windows build folder, the same demo runs morvik.exe under Wine from
# out/demo-windows/ (make demo-windows), with a window manager under Xvfb;
# Wine never passes a clock change on, and the time the client asked for is
# read from Wine's refusal in the client's log.
# Usage: scripts/demo.sh [BUILD_DIR [WINDOWS_BUILD_DIR]]   (make demo, make demo-windows)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}" windows_build="${2:-}"
[[ "$build" = /* ]] || build="$root/$build"
demo="$root/out/demo"
[ -z "$windows_build" ] || demo="$root/out/demo-windows"
user=000001
pass=123456

# The demo drives the client as the end-to-end runs do, with their helpers.
source "$root/tests/e2e/lib.sh"
e2e_require setpriv xdotool
if [ -n "$windows_build" ]; then
  source "$root/scripts/windows-lib.sh"
  E2E_CLIENT_KIND=windows
fi
e2e_setup "$build" "$demo"
[ -z "$windows_build" ] || win_begin "$windows_build"
trap 'echo; e2e_log "stopping"; exit 130' INT TERM

headless=yes
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then headless=no; fi

if [ $headless = yes ]; then
  e2e_require Xvfb xwininfo import
  e2e_private_session
  if [ $E2E_CLIENT_KIND = windows ]; then
    e2e_start_display 221
    win_start_window_manager
  else
    e2e_start_display 201
  fi
  command -v trayer >/dev/null && e2e_start_tray
  command -v pulseaudio >/dev/null && command -v pactl >/dev/null && e2e_start_sound
  e2e_log "no display of yours: running under Xvfb on $DISPLAY"
fi

printf '%s\n' "0 600519 贵州茅台 1685.20" "180 000858 五粮液 158.36" "360 600036 招商银行 35.82" \
  "540 601318 中国平安 48.05" "720 000333 美的集团 62.17" "900 600276 恒瑞医药 45.90" >"$demo/picks.txt"
e2e_start_server "$demo/server.log" --port 0 --account "$user:$pass" --picks "$demo/picks.txt" \
  --bulletin "明日仓位建议：三成仓位，逢高减仓，控制风险。" --bulletin-from 00:00
e2e_prepare_app "$demo" "$E2E_SERVER_PORT" "$user" "$pass"
e2e_log "morvik-server on 127.0.0.1:$E2E_SERVER_PORT, account $user / $pass (log: $demo/server.log)"

e2e_start_client "$demo"
e2e_log "client started from $demo"

if [ $headless = no ]; then
  echo "Sign in with the button of the dialog (the demo credentials are filled in)."
  echo "The first pick comes 20 s after the sign-in; the window returns about 10 s later."
  echo "Quit with the window's 退出 button or Ctrl-C here. Server requests:"
  setsid tail -n +2 -f "$demo/server.log" &
  e2e_groups+=($!)
  while kill -0 "$E2E_CLIENT" 2>/dev/null; do sleep 0.5; done
  e2e_log "the client has ended"
  exit 0
fi

# Wine's first start of the program takes longer than the Linux client's.
e2e_wait_for "sign-in dialog" 60 e2e_visible_window "$E2E_DIALOG"
sleep 1
e2e_screenshot "$(e2e_visible_window "$E2E_DIALOG")" "$demo/sign-in.png"
e2e_dialog_sign_in "$(e2e_visible_window "$E2E_DIALOG")"
e2e_wait_for "sign-in" 15 grep -q "^7301 $user ok" "$demo/server.log"
e2e_log "signed in; the window hides to the tray, the first pick comes at the first poll (20 s)"
e2e_wait_for "first pick" 45 grep -q "^7302 $user pick" "$demo/server.log"
e2e_log "$(grep -m1 "^7302 $user pick" "$demo/server.log"): chime, then the window comes back"
e2e_wait_for "the window's return" 30 e2e_visible_window "$E2E_MAIN"
sleep 1
e2e_screenshot "$(e2e_visible_window "$E2E_MAIN")" "$demo/screenshot.png"
echo
echo "Screenshot of the main window with the pick: $demo/screenshot.png"
echo "Pick journal:                               $demo/${user}StockInfo.txt"
if [ $E2E_CLIENT_KIND = windows ]; then
  refusal="$(win_clock_request | sed 's/.*: //')"
  echo "Clock the client asked for (not set):       $(sed -n 's/^7304 [0-9]* time //p' "$demo/server.log" | head -1)" \
    "server time (Wine: ${refusal:-within half a second of the clock here, nothing to change})"
else
  echo "Clock the client asked for (not set):       $(cut -d' ' -f2- "$demo/clock.log" 2>/dev/null) UTC"
fi
echo "Server log:                                 $demo/server.log"
