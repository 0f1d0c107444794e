#!/usr/bin/env bash
# Screenshots of the real client as a subscriber sees it: under Xvfb, with a
# tray, against morvik-server on a free loopback port, signed in through the
# sign-in dialog with xdotool. Pictures go to out/screenshots/.
# Usage: scripts/screenshots.sh   (BUILD_DIR=build-ui to take another build)
# Needs: Xvfb, xdotool, ImageMagick (import, convert), iconv; trayer and
# PulseAudio when installed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
[[ "$build" = /* ]] || build="$root/$build"
out="${OUT_DIR:-$root/out/screenshots}"
mkdir -p "$out"

# The harness is the end-to-end runs': display, tray, sound sink, server,
# application folder, the client, and every process group stopped at exit.
# The logs and the application folder stay in $out/run.
source "$root/tests/e2e/lib.sh"
e2e_require Xvfb xdotool xwininfo import convert setpriv iconv
e2e_setup "$build" "$out/run"
run="$E2E_RUN"
e2e_private_session
e2e_start_display 90
command -v trayer >/dev/null && e2e_start_tray
command -v pulseaudio >/dev/null && command -v pactl >/dev/null && e2e_start_sound

# The client's local time is moved (TZ only, never the machine's clock) to
# 16 o'clock, so that the afternoon bulletin is asked for during the run;
# the server's clock shows the same wall time, so that its day is the
# client's today.
e2e_zone_for_hour 16
today="$(TZ=$E2E_ZONE date +%Y-%m-%d)"

# The server: one account, one pick due at the first poll, a bulletin.
printf '%s\n' "0 600519 贵州茅台 1685.20" "0 000858 五粮液 158.36" >"$run/picks.txt"
e2e_start_server "$run/server.log" --port 0 --account "000001:123456:2027-12-31 23:59:59" --picks "$run/picks.txt" \
  --bulletin "明日仓位建议：三成仓位，逢高减仓，控制风险。" --bulletin-from 00:00 \
  --time-offset "$E2E_SERVER_OFFSET"

# The application folder: the program, its settings file, the chime and the
# journals of earlier picks today and of today's bulletin, in GBK.
app="$run/app"
e2e_prepare_app "$app" "$E2E_SERVER_PORT"
# gbk_field TEXT WIDTH: TEXT in GBK, filled with spaces to WIDTH bytes.
gbk_field() {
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

e2e_start_client "$app" TZ="$E2E_ZONE"

shot() {  # name [window id]: the screen, and the window alone when given
  import -window root "$out/$1-screen.png"
  if [ -n "${2:-}" ]; then
    eval "$(xdotool getwindowgeometry --shell "$2")"
    convert "$out/$1-screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$1.png"
  fi
  echo "screenshots: $out/$1.png"
}

dialog="$(timeout 20 xdotool search --sync --onlyvisible --name '用户登陆' | head -1)"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$dialog")"
dx=$X dy=$Y
# A wrong password first: the dialog answers with its message and stays.
xdotool type --delay 60 "000001"
xdotool key Return
xdotool type --delay 60 "654321"
xdotool mousemove $((dx + 79)) $((dy + 190)) click 1
timeout 10 xdotool search --sync --onlyvisible --name '^错误$' >/dev/null
sleep 0.5
shot 01-wrong-password
xdotool key Return
sleep 0.5
xdotool search --onlyvisible --name '^错误$' >/dev/null 2>&1 && { echo "screenshots: the message box stayed" >&2; exit 1; }
# The boxes were emptied; the focus is back in the user number.
xdotool mousemove $((dx + 150)) $((dy + 84)) click 1
xdotool type --delay 60 "000001"
xdotool key Return
xdotool type --delay 60 "123456"
xdotool key Return
sleep 0.3
shot 02-sign-in "$dialog"
xdotool mousemove $((dx + 79)) $((dy + 190)) click 1

main="$(timeout 20 xdotool search --sync --name 'Morvik智能选股器' | head -1)"
# Signed in: the start-of-day sequence loads the journals and hides the
# window to the notification area.
sleep 2
shot 03-tray-after-sign-in
convert "$out/03-tray-after-sign-in-screen.png" -gravity SouthEast -crop 120x40+0+0 +repage -scale 300% \
  "$out/03-tray-icon.png"
# The icon is a small window of the client's, embedded in the tray: the
# centre of it, from the window tree ("... ("morvik" ...)  22x26+0+0  +1001+741").
icon="$(xwininfo -root -tree | awk '/\("morvik" / && $NF ~ /^\+/ {
  split($(NF-1), size, /[x+]/); split(substr($NF, 2), at, /\+/)
  if (size[1] < 64) { print at[1] + int(size[1] / 2), at[2] + int(size[2] / 2); exit } }')"
if [ -n "$icon" ]; then
  # shellcheck disable=SC2086
  xdotool mousemove $icon click 1
  sleep 1
  shot 04-restored-from-tray "$main"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + 664)) $((Y + 18)) click 1  # the minimise button
  sleep 1
fi

# The first poll (20 s after sign-in) brings a pick: the window comes back
# by itself after the chime and TimeShow.
for _ in $(seq 40); do
  xdotool search --onlyvisible --name 'Morvik智能选股器' >/dev/null 2>&1 && break
  sleep 1
done
sleep 1
shot 05-new-pick "$main"

# The bulletin comes with the first tick of the daily schedule, 60 s in;
# the box shows it once the chime has ended: four lines with the morning's.
for _ in $(seq 60); do
  grep -q '^7303 000001 bulletin' "$run/server.log" && break
  sleep 1
done
bulletin_shown() {
  e2e_screenshot "$main" "$run/bulletin-box.png" &&
    [ "$(e2e_text_lines "$run/bulletin-box.png" 670x200+8+329)" -ge 4 ]
}
e2e_wait_for "the bulletin in the box" 20 bulletin_shown
shot 06-bulletin "$main"
echo "screenshots: server log:" && cat "$run/server.log"
if [ -s "$E2E_CLIENT_LOG" ]; then echo "screenshots: client output:" && cat "$E2E_CLIENT_LOG"; fi
