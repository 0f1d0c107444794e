#!/usr/bin/env bash
# One morning in the life of the client, end to end: sign-in through the
# dialog with the password remembered, the start of the day (hidden to the
# tray, clock set from the server), the first pick (request frame, journal
# line, chime, window back with the row), the tray icon, the server going
# away (status label, polling over for good), and a restart the same day
# (dialog prefilled, the day's pick shown again).
# Usage: sign_in_and_pick.sh BUILD_DIR [WINDOWS_BUILD_DIR]
#   (with a Windows build, the client is its morvik.exe under Wine)
source "$(dirname "$0")/lib.sh"

e2e_begin sign_in_and_pick "${1:?usage: $0 BUILD_DIR [WINDOWS_BUILD_DIR]}" "${2:-}"
run="$E2E_RUN"
app="$run/app"
user=000001
pass=123456

# The client's local time is kept in the morning (its time zone only), so
# that the afternoon bulletin schedule stays silent; the server's clock
# (UTC+8) is moved to the same wall time, so that its pick times are the
# client's today.
e2e_zone_for_hour 10
zone=$E2E_ZONE
server_offset=$E2E_SERVER_OFFSET

e2e_start_display 171
e2e_start_tray
e2e_start_sound

printf '%s\n' "0 600519 贵州茅台 1685.20" >"$run/picks.txt"
e2e_start_server "$run/server.log" --port 0 --account "$user:$pass:2030-06-30 23:59:59" --picks "$run/picks.txt" \
  --time-offset "$server_offset"
server_port=$E2E_SERVER_PORT
e2e_start_tap "$run/frames.log" "$server_port"
tap_port=$E2E_TAP_PORT
e2e_prepare_app "$app" "$tap_port"
e2e_start_recording "$run/sink.raw"

# --- Sign-in through the dialog -------------------------------------------
e2e_start_client "$app" TZ="$zone"
e2e_wait_for "sign-in dialog" 20 e2e_visible_window "$E2E_DIALOG"
dialog="$(e2e_visible_window "$E2E_DIALOG")"
e2e_dialog_type_name "$dialog" "$user"
e2e_dialog_type_pass "$dialog" "$pass"
e2e_dialog_toggle_save "$dialog"
e2e_screenshot "$dialog" "$run/dialog-typed.png"
e2e_dialog_sign_in "$dialog"
e2e_wait_for "sign-in request" 10 grep -q "^7301 $user ok" "$run/server.log"
e2e_log "signed in"
# The wrapper took the right to set the clock away (bit 25, CAP_SYS_TIME).
for set in CapEff CapBnd; do
  bits="$(awk -v set="$set:" '$1 == set { print $2 }' "/proc/$E2E_CLIENT/status")"
  [ $(((16#$bits >> 25) & 1)) -eq 0 ] || e2e_fail "the client holds CAP_SYS_TIME ($set $bits)"
done

signed_in=$SECONDS
e2e_wait_for "icon in the tray after the start of the day" 10 e2e_has_tray_icon
e2e_wait_for "main window hidden to the tray" 10 e2e_no_visible_window "$E2E_MAIN"
e2e_no_visible_window "$E2E_DIALOG" || e2e_fail "the sign-in dialog is still shown"

grep -q "^OperId=$("$E2E_BUILD/bin/morvik-encode" "$user")"$'\r'"\?\$" "$app/Stocksoft.ini" ||
  e2e_fail "OperId does not remember $user: $(cat "$app/Stocksoft.ini")"
grep -q "^OperPass=$("$E2E_BUILD/bin/morvik-encode" "$pass")"$'\r'"\?\$" "$app/Stocksoft.ini" ||
  e2e_fail "OperPass does not remember the password"
grep -q "^TempDate=$(TZ=$zone date +%Y-%m-%d) 23:59:59" "$app/Stocksoft.ini" || e2e_fail "no TempDate written"
# The relay writes a frame when its connection has closed.
e2e_wait_for "300-byte sign-in frame in $run/frames.log" 5 \
  grep -qx "300 $(e2e_frame_hex "7301$user${pass}016")" "$run/frames.log"
e2e_log "remembered credentials and sign-in frame checked"

# --- The clock: server date and hour, local minutes and seconds, minus 8 h --
# Server and client read the same clock here, so their minutes and seconds
# agree but for the moments between the reading and the reply.
e2e_check_clock_request "$run/server.log" "$user" "$E2E_ZONE_OFFSET" 3
e2e_wait_for "300-byte time request frame in $run/frames.log" 5 \
  grep -qx "300 $(e2e_frame_hex "7304$user${pass}016")" "$run/frames.log"
e2e_log "clock request: $E2E_CLOCK_ASKED"

# --- The first pick ---------------------------------------------------------
e2e_wait_for "pick delivered at the first poll" 35 grep -q "^7302 $user pick 600519" "$run/server.log"
picked=$SECONDS
e2e_log "pick delivered $((picked - signed_in)) s after the sign-in"
# The connection stays open through the chime: the frame comes after it,
# when TimeShow has just been switched on.
e2e_wait_for "300-byte pick request frame in $run/frames.log" 15 \
  grep -qx "300 $(e2e_frame_hex "7302$user${pass}016")" "$run/frames.log"
chimed=$(date +%s.%N)

journal="$app/${user}StockInfo.txt"
e2e_wait_for "pick journal" 5 test -s "$journal"
journal_hex="$(od -An -v -tx1 "$journal" | tr -d ' \n')"
name_hex="$(e2e_gbk_hex "贵州茅台")"
# code * name (10 bytes) * time (20 bytes) * price (30 bytes) CR LF
[[ "$journal_hex" =~ ^$(e2e_gbk_hex "600519*")${name_hex}(20){$((10 - ${#name_hex} / 2))}2a(3[0-9]|2d|20|3a){20}2a$(e2e_gbk_hex "1685.20")(20)*0d0a$ ]] ||
  e2e_fail "unexpected pick journal: $(od -c "$journal")"
journal_time="$(cut -c19-38 "$journal" | head -1)"
[[ "$journal_time" == "$(TZ=$zone date +%Y-%m-%d) "* ]] || e2e_fail "pick time $journal_time is not today"
e2e_log "journal line checked"

e2e_wait_for "main window back after the pick" 25 e2e_visible_window "$E2E_MAIN"
back=$SECONDS
shown_again=$(date +%s.%N)
e2e_log "window back $((back - picked)) s after the pick"
# Five seconds of chime, then five of TimeShow.
[ $((back - picked)) -ge 8 ] || e2e_fail "the window came back after $((back - picked)) s, before the chime and TimeShow"
# TimeShow's own 5000 ms, from the end of the chime; each end is seen by a
# poll, which can only shorten the measure by a poll's step.
time_show="$(awk -v from="$chimed" -v to="$shown_again" 'BEGIN { printf "%.2f", to - from }')"
e2e_log "TimeShow brought the window back $time_show s after the chime"
awk -v t="$time_show" 'BEGIN { exit !(t >= 4.6 && t <= 8) }' ||
  e2e_fail "TimeShow brought the window back $time_show s after the chime, not 5 s"
main="$(e2e_visible_window "$E2E_MAIN")"
sleep 0.5
e2e_screenshot "$main" "$run/main-with-pick.png"
[ "$(e2e_pixel "$run/main-with-pick.png" 370 156)" = C55752 ] || e2e_fail "the pick cell is not #C55752"
[ "$(e2e_pixel "$run/main-with-pick.png" 215 130)" = FFFFFF ] || e2e_fail "the heading cell is not white"
[ "$(e2e_pixel "$run/main-with-pick.png" 370 176)" = FFFFFF ] || e2e_fail "a second row where only one pick came"
e2e_distinct_glyphs "$run/main-with-pick.png" 96x18+111+147 4 ||
  e2e_fail "the name cell does not show four different characters (a font without Chinese?)"
e2e_log "pick row on screen"

# --- The chime: five starts, one second apart --------------------------------
e2e_stop "$E2E_RECORDER"
"$E2E_BUILD/tests/e2e/chime-onsets" $E2E_RATE 1 "$run/sink.raw" >"$run/onsets.txt"
onsets=($(tail -n +2 "$run/onsets.txt"))
# Five starts, each 0.8 to 1.4 s after the one before.
"$E2E_BUILD/tests/e2e/chime-onsets" $E2E_RATE 1 "$run/sink.raw" --expect 5 1.1 0.3 >/dev/null ||
  e2e_fail "the chime did not start five times a second apart: $(tr '\n' ' ' <"$run/onsets.txt")"
e2e_log "chime started at ${onsets[*]} s of the recording"

# --- The tray: minimise, then a left click on the icon -------------------------
e2e_main_minimise "$main"
e2e_wait_for "main window minimised" 10 e2e_no_visible_window "$E2E_MAIN"
icons=($(e2e_tray_icons))
[ ${#icons[@]} -eq 1 ] || e2e_fail "${#icons[@]} tray icons after the second minimise"
e2e_restore_from_tray "by the tray icon"
main="$E2E_RESTORED"
e2e_log "tray icon minimise and restore checked"

# --- The server goes away -------------------------------------------------------
e2e_screenshot "$main" "$run/main-before-failure.png"
[ "$(e2e_ink "$run/main-before-failure.png" 300x15+7+599)" = 0 ] || e2e_fail "the status label is not empty at first"
e2e_stop "$E2E_TAP"
e2e_stop "$E2E_SERVER"
e2e_log "server stopped"
label_shown() {
  e2e_screenshot "$main" "$run/main-after-failure.png" &&
    awk -v ink="$(e2e_ink "$run/main-after-failure.png" 300x15+7+599)" 'BEGIN { exit !(ink > 0.05) }'
}
e2e_wait_for "connection failure on the status label" 30 label_shown
failed=$SECONDS
e2e_log "status label shows the failure"
# The label is the failure text, drawn white on black as the window draws it.
convert "$run/main-after-failure.png" -crop 300x15+7+599 +repage "$run/status-label.png"

# The server is reachable again on the same port: no request comes any more.
e2e_start_server "$run/server-again.log" --port "$server_port" --account "$user:$pass:2030-06-30 23:59:59"
e2e_start_tap "$run/frames-again.log" "$server_port" "$tap_port"
sleep $((25 - (SECONDS - failed) > 0 ? 25 - (SECONDS - failed) : 0))
[ ! -s "$run/frames-again.log" ] || e2e_fail "requests after the failure: $(cut -c1-60 "$run/frames-again.log")"
e2e_log "no request in the 25 s after the failure"

# --- A restart the same day -------------------------------------------------------
e2e_stop_client
e2e_start_recording "$run/sink-restart.raw"
e2e_start_client "$app" TZ="$zone"
e2e_wait_for "sign-in dialog at the restart" 20 e2e_visible_window "$E2E_DIALOG"
dialog="$(e2e_visible_window "$E2E_DIALOG")"
sleep 0.5
e2e_screenshot "$dialog" "$run/dialog-prefilled.png"
# Dark characters in the white user number box, stars in the password box.
name_ink="$(convert "$run/dialog-prefilled.png" -crop 115x19+105+75 +repage -colorspace Gray -threshold 50% \
  -negate -format '%[fx:mean]' info:)"
pass_ink="$(convert "$run/dialog-prefilled.png" -crop 115x19+105+109 +repage -colorspace Gray -threshold 50% \
  -negate -format '%[fx:mean]' info:)"
awk -v a="$name_ink" -v b="$pass_ink" 'BEGIN { exit !(a > 0.02 && b > 0.01) }' ||
  e2e_fail "the dialog is not prefilled (ink $name_ink, $pass_ink)"
e2e_dialog_sign_in "$dialog"
e2e_wait_for "sign-in with the remembered credentials" 10 grep -q "^7301 $user ok" "$run/server-again.log"
e2e_wait_for "main window hidden to the tray at the restart" 10 e2e_no_visible_window "$E2E_MAIN"
e2e_wait_for "tray icon at the restart" 10 e2e_has_tray_icon
e2e_restore_from_tray "at the restart"
main="$E2E_RESTORED"
sleep 0.5
e2e_screenshot "$main" "$run/main-restarted.png"
[ "$(e2e_pixel "$run/main-restarted.png" 370 156)" = C55752 ] || e2e_fail "the day's pick is not shown after the restart"
[ "$(e2e_pixel "$run/main-restarted.png" 370 176)" = FFFFFF ] || e2e_fail "more rows than the day's one pick"
[ "$(wc -l <"$journal")" -eq 1 ] || e2e_fail "the purge changed the day's journal: $(cat "$journal")"
e2e_log "restart the same day shows the day's pick"
e2e_log "PASS"
