#!/usr/bin/env bash
# Screenshots of morvik.exe under Wine as a Windows subscriber sees it, taken
# like scripts/screenshots.sh takes the Linux client's: Xvfb with a window
# manager and a tray, morvik-server on a free loopback port, the sign-in
# through the dialog with xdotool. Pictures go to out/screenshots/windows/.
# Usage: scripts/windows-screenshots.sh [BUILD_DIR [WINDOWS_BUILD_DIR]]
#   (the Linux build gives morvik-server and the chime file; the Windows
#   build gives morvik.exe and keeps the Wine prefix)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}" windows_build="${2:-build-win}"
[[ "$build" = /* ]] || build="$root/$build"
[[ "$windows_build" = /* ]] || windows_build="$root/$windows_build"
out="${OUT_DIR:-$root/out/screenshots/windows}"
mkdir -p "$out"

source "$root/tests/e2e/lib.sh"
source "$root/scripts/windows-lib.sh"
e2e_require Xvfb xdotool xwininfo import convert setpriv iconv
E2E_BUILD="$(cd "$build" && pwd)"
e2e_workspace "$out/run"
run="$E2E_RUN"
e2e_private_session
win_begin "$windows_build"
e2e_start_display 95
win_start_window_manager
e2e_start_tray

# The client's local time is 16 o'clock (its time zone only; no clock is
# moved), so that the afternoon bulletin is asked for during the run.
e2e_zone_for_hour 16
today="$(TZ=$E2E_ZONE date +%Y-%m-%d)"
printf '%s\n' "0 600519 贵州茅台 1685.20" "0 000858 五粮液 158.36" >"$run/picks.txt"
e2e_start_server "$run/server.log" --port 0 --account "000001:123456:2027-12-31 23:59:59" --picks "$run/picks.txt" \
  --bulletin "明日仓位建议：三成仓位，逢高减仓，控制风险。" --bulletin-from 00:00 \
  --time-offset "$E2E_SERVER_OFFSET"

# The application folder with the journals of earlier picks today and of
# today's bulletin, in GBK, as the Linux screenshots have them.
app="$run/app"
win_prepare_app "$app" "$E2E_SERVER_PORT"
gbk_field() {  # TEXT WIDTH: TEXT in GBK, filled with spaces to WIDTH bytes
  local gbk pad
  gbk="$(printf '%s' "$1" | iconv -f UTF-8 -t GBK)"
  pad=$(($2 - $(printf '%s' "$gbk" | wc -c)))
  printf '%s%*s' "$gbk" $((pad > 0 ? pad : 0)) ''
}
while read -r code name time price; do
  printf '%s*%s*%s*%s\r\n' "$code" "$(gbk_field "$name" 10)" "$(gbk_field "$today $time" 20)" "$price"
done >"$app/000001StockInfo.txt" <<'PICKS'
600036 招商银行 09:35:12 35.82
601318 中国平安 10:12:40 48.05
000001 平安银行 13:05:03 11.27
300750 宁德时代 14:21:58 201.60
PICKS
printf '%s*%s\r\n' "$(gbk_field "$today" 20)" "$(gbk_field "大盘震荡整理，建议半仓操作，不追高。" 0)" \
  >"$app/000001StockDate.txt"

win_start_client "$app" TZ="$E2E_ZONE"

shot() {  # name [window id]: the screen, and the window alone when given
  import -window root "$out/$1-screen.png"
  if [ -n "${2:-}" ]; then
    eval "$(xdotool getwindowgeometry --shell "$2")"
    convert "$out/$1-screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png"
  fi
  echo "screenshots: $out/$1.png"
}

e2e_wait_for "sign-in dialog" 60 e2e_visible_window "$E2E_DIALOG"
dialog="$(e2e_visible_window "$E2E_DIALOG")"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$dialog")"
dx=$X dy=$Y
# A wrong password first: the dialog answers with its message and stays.
xdotool mousemove $((dx + 150)) $((dy + 84)) click 1
xdotool type --delay 60 "000001"
xdotool key Return
xdotool type --delay 60 "654321"
xdotool mousemove $((dx + 79)) $((dy + 190)) click 1
e2e_wait_for "the refusal" 10 e2e_visible_window "错误"
sleep 0.5
shot 01-wrong-password
xdotool key Return
sleep 0.5
e2e_visible_window "错误" >/dev/null && e2e_fail "the message box stayed"
# The boxes were emptied; Enter moves from the user number to the password.
xdotool mousemove $((dx + 150)) $((dy + 84)) click 1
xdotool type --delay 60 "000001"
xdotool key Return
xdotool type --delay 60 "123456"
xdotool key Return
sleep 0.3
shot 02-sign-in "$dialog"
xdotool mousemove $((dx + 79)) $((dy + 190)) click 1

# Signed in: the start-of-day sequence loads the journals and hides the
# window to the notification area.
e2e_wait_for "the window in the tray" 20 e2e_no_visible_window "$E2E_DIALOG"
e2e_wait_for "the tray icon" 20 test -n "$(win_tray_icons)"
sleep 2
shot 03-tray-after-sign-in
convert "$out/03-tray-after-sign-in-screen.png" -gravity SouthEast -crop 120x40+0+0 +repage -scale 300% \
  "$out/03-tray-icon.png"
icons=($(win_tray_icons))
e2e_click "${icons[0]}" 8 8
e2e_wait_for "main window restored from the tray" 10 e2e_visible_window "$E2E_MAIN"
main="$(e2e_visible_window "$E2E_MAIN")"
sleep 1
shot 04-restored-from-tray "$main"
e2e_main_minimise "$main"
e2e_wait_for "the window back in the tray" 10 e2e_no_visible_window "$E2E_MAIN"

# The first poll (20 s after sign-in) brings a pick: the window comes back
# by itself after the chime and TimeShow.
e2e_wait_for "the window's return with the pick" 60 e2e_visible_window "$E2E_MAIN"
sleep 1
shot 05-new-pick "$main"

# The bulletin comes with the first tick of the daily schedule, 60 s in.
e2e_wait_for "the bulletin" 60 grep -q '^7303 000001 bulletin' "$run/server.log"
bulletin_shown() {
  e2e_screenshot "$main" "$run/bulletin-box.png" &&
    [ "$(e2e_text_lines "$run/bulletin-box.png" 670x200+8+329)" -ge 4 ]
}
e2e_wait_for "the bulletin in the box" 30 bulletin_shown
shot 06-bulletin "$main"
echo "screenshots: clock request: $(win_clock_request)"
echo "screenshots: server log:" && cat "$run/server.log"
