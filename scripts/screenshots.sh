#!/usr/bin/env bash
# Screenshots of the real client as a subscriber sees it: under Xvfb, with a
# tray, against morvik-server on a free loopback port, signed in through the
# sign-in dialog with xdotool. Pictures go to out/screenshots/.
# Usage: scripts/screenshots.sh   (BUILD_DIR=build-ui to take another build)
# Needs: Xvfb, xdotool, ImageMagick (import, convert), trayer (optional).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
[[ "$build" = /* ]] || build="$root/$build"
out="${OUT_DIR:-$root/out/screenshots}"
mkdir -p "$out"
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (scripts/setup.sh)" >&2; exit 2; }
done
[ -x "$build/bin/morvik" ] && [ -x "$build/bin/morvik-server" ] || {
  echo "screenshots: build morvik and morvik-server in $build first" >&2
  exit 2
}

work="$(mktemp -d /tmp/morvik-shots.XXXXXX)"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

if command -v trayer >/dev/null; then
  trayer --edge bottom --align right --widthtype pixel --width 60 --heighttype pixel --height 28 \
    --transparent false --tint 0x303030 --SetDockType true >"$work/trayer.log" 2>&1 &
  pids+=($!)
  sleep 1
fi

# The client's local time is moved (TZ only, never the machine's clock) to
# 16 o'clock, so that the afternoon bulletin is asked for during the run.
utc_hour=$((10#$(date -u +%H)))
offset=$(((16 - utc_hour + 24) % 24))
if [ "$offset" -gt 14 ]; then tz="Etc/GMT+$((24 - offset))"; else tz="Etc/GMT-$offset"; fi
today="$(TZ=$tz date +%Y-%m-%d)"

# The server: one account, one pick due at the first poll, a bulletin.
printf '%s\n' "0 600519 贵州茅台 1685.20" "0 000858 五粮液 158.36" >"$work/picks.txt"
"$build/bin/morvik-server" --port 0 --account "000001:123456:2027-12-31 23:59:59" --picks "$work/picks.txt" \
  --bulletin "明日仓位建议：三成仓位，逢高减仓，控制风险。" --bulletin-from 00:00 \
  --time-offset $((offset * 3600 - 8 * 3600)) >"$work/server.log" 2>&1 &
pids+=($!)
port=""
for _ in $(seq 50); do
  port="$(sed -n 's/^morvik-server listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$work/server.log")"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "screenshots: the server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

# The application folder: the program, its settings file and the journals
# of earlier picks today and of yesterday's bulletin.
app="$work/app"
mkdir -p "$app"
cp "$build/bin/morvik" "$app/"
printf '[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=%s\r\n' "$port" >"$app/Stocksoft.ini"
python3 - "$app" "$today" <<'PY'
import sys
app, today = sys.argv[1], sys.argv[2]
def field(text, width):
    data = text.encode("gbk")
    return data + b" " * (width - len(data))
picks = [("600036", "招商银行", "09:35:12", "35.82"), ("601318", "中国平安", "10:12:40", "48.05"),
         ("000001", "平安银行", "13:05:03", "11.27"), ("300750", "宁德时代", "14:21:58", "201.60")]
with open(app + "/000001StockInfo.txt", "wb") as f:
    for code, name, time, price in picks:
        f.write(field(code, 6) + b"*" + field(name, 10) + b"*" + field(today + " " + time, 20) + b"*"
                + price.encode() + b"\r\n")
with open(app + "/000001StockDate.txt", "wb") as f:
    f.write(field(today, 20) + b"*" + "大盘震荡整理，建议半仓操作，不追高。".encode("gbk") + b"\r\n")
PY

# The client, always without the right to set the clock.
(cd "$app" && TZ="$tz" exec "$root/scripts/morvik-run" "$app/morvik" >"$work/client.log" 2>&1) &
pids+=($!)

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
box="$(timeout 10 xdotool search --sync --onlyvisible --name '^错误$' | head -1)"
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

# The bulletin comes with the first tick of the daily schedule, 60 s in.
for _ in $(seq 60); do
  grep -q '^7303 000001 bulletin' "$work/server.log" && break
  sleep 1
done
sleep 2
shot 06-bulletin "$main"
echo "screenshots: server log:" && cat "$work/server.log"
if [ -s "$work/client.log" ]; then echo "screenshots: client output:" && cat "$work/client.log"; fi
