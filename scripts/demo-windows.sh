#!/usr/bin/env bash
# The Windows client against a demo server on this machine, like
# scripts/demo.sh for the Linux one: morvik-server on a free loopback port
# with a demo account, a pick in the first minute and more every three
# minutes, and morvik.exe under Wine from its own application folder
# out/demo-windows/ (the program, "Stocksoft.ini" with the server address
# and the demo credentials remembered, "ding.wav", and the journals it
# writes).
#
# With a display the sign-in dialog and the main window appear there; sign
# in with the button, the window hides to the tray and comes back with each
# pick. Quit with the window's "退出" button or Ctrl-C here.
# Without a display the same runs under Xvfb with a window manager and a
# tray: signed in by a click, it waits for the first pick and the window's
# return, saves out/demo-windows/screenshot.png and stops.
#
# Wine runs without the right to set this machine's clock (and Wine never
# passes a clock change on); the time the client asked for is read from
# Wine's refusal in the client's log.
# Usage: scripts/demo-windows.sh [BUILD_DIR [WINDOWS_BUILD_DIR]]   (make demo-windows)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}" windows_build="${2:-build-win}"
[[ "$build" = /* ]] || build="$root/$build"
[[ "$windows_build" = /* ]] || windows_build="$root/$windows_build"
demo="$root/out/demo-windows"
user=000001
pass=123456

source "$root/tests/e2e/lib.sh"
source "$root/scripts/windows-lib.sh"
e2e_require setpriv xdotool
E2E_BUILD="$(cd "$build" && pwd)"
for binary in morvik-server morvik-ding morvik-encode; do
  [ -x "$E2E_BUILD/bin/$binary" ] || e2e_fail "$E2E_BUILD/bin/$binary is missing: build first"
done
e2e_workspace "$demo/run"
win_begin "$windows_build"
trap 'echo; e2e_log "stopping"; exit 130' INT TERM

headless=yes
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then headless=no; fi
if [ $headless = yes ]; then
  e2e_require Xvfb xwininfo import
  e2e_private_session
  e2e_start_display 221
  win_start_window_manager
  command -v trayer >/dev/null && e2e_start_tray
  e2e_log "no display of yours: running under Xvfb on $DISPLAY"
fi

printf '%s\n' "0 600519 贵州茅台 1685.20" "180 000858 五粮液 158.36" "360 600036 招商银行 35.82" \
  "540 601318 中国平安 48.05" "720 000333 美的集团 62.17" "900 600276 恒瑞医药 45.90" >"$demo/run/picks.txt"
e2e_start_server "$demo/run/server.log" --port 0 --account "$user:$pass" --picks "$demo/run/picks.txt" \
  --bulletin "明日仓位建议：三成仓位，逢高减仓，控制风险。" --bulletin-from 00:00
rm -f "$demo"/*StockInfo.txt "$demo"/*StockDate.txt
win_prepare_app "$demo" "$E2E_SERVER_PORT" "$user" "$pass"
e2e_log "morvik-server on 127.0.0.1:$E2E_SERVER_PORT, account $user / $pass (log: $demo/run/server.log)"

win_start_client "$demo"
e2e_log "morvik.exe started under Wine from $demo"

if [ $headless = no ]; then
  echo "Sign in with the button of the dialog (the demo credentials are filled in)."
  echo "The first pick comes 20 s after the sign-in; the window returns about 10 s later."
  echo "Quit with the window's 退出 button or Ctrl-C here. Server requests:"
  setsid tail -n +2 -f "$demo/run/server.log" &
  e2e_groups+=($!)
  while kill -0 "$E2E_CLIENT" 2>/dev/null; do sleep 0.5; done
  e2e_log "the client has ended"
  exit 0
fi

e2e_wait_for "sign-in dialog" 60 e2e_visible_window "$E2E_DIALOG"
sleep 1
e2e_screenshot "$(e2e_visible_window "$E2E_DIALOG")" "$demo/sign-in.png"
e2e_dialog_sign_in "$(e2e_visible_window "$E2E_DIALOG")"
e2e_wait_for "sign-in" 15 grep -q "^7301 $user ok" "$demo/run/server.log"
e2e_log "signed in; the window hides to the tray, the first pick comes at the first poll (20 s)"
e2e_wait_for "first pick" 45 grep -q "^7302 $user pick" "$demo/run/server.log"
e2e_log "$(grep -m1 "^7302 $user pick" "$demo/run/server.log"): chime, then the window comes back"
e2e_wait_for "the window's return" 30 e2e_visible_window "$E2E_MAIN"
sleep 1
e2e_screenshot "$(e2e_visible_window "$E2E_MAIN")" "$demo/screenshot.png"
echo
echo "Screenshot of the main window with the pick: $demo/screenshot.png"
echo "Pick journal:                               $demo/${user}StockInfo.txt"
refusal="$(win_clock_request | sed 's/.*: //')"
echo "Clock the client asked for (not set):       $(sed -n 's/^7304 [0-9]* time //p' "$demo/run/server.log" | head -1)" \
  "server time (Wine: ${refusal:-within half a second of the clock here, nothing to change})"
echo "Server log:                                 $demo/run/server.log"
