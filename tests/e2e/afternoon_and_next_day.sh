#!/usr/bin/env bash
# The afternoon and the next morning, end to end, on the client's own faked
# clock (libfaketime in the client only; the machine's clock is untouched):
# at 15:00 a pick and then the day's bulletin arrive (journal lines, the two
# lines in the bulletin box, the window back after each); a start on the next
# day purges the day-old pick but keeps the bulletin until 15:00.
# Usage: afternoon_and_next_day.sh BUILD_DIR [WINDOWS_BUILD_DIR]
#   (with a Windows build, the client is its morvik.exe under Wine)
source "$(dirname "$0")/lib.sh"

e2e_begin afternoon_and_next_day "${1:?usage: $0 BUILD_DIR [WINDOWS_BUILD_DIR]}" "${2:-}"
run="$E2E_RUN"
app="$run/app"
user=000001
pass=123456
e2e_require faketime

today="$(date -u +%Y-%m-%d)"
tomorrow="$(date -u -d "$today + 1 day" +%Y-%m-%d)"
afternoon="$today 15:00:30"
# The server's clock (UTC+8) shows the client's faked wall time, so that its
# pick time and bulletin date are the client's today.
server_offset=$(($(e2e_epoch_utc "$afternoon") - $(date -u +%s) - 8 * 3600))

e2e_start_display 181
e2e_start_tray
e2e_start_sound

printf '%s\n' "0 600036 招商银行 35.82" >"$run/picks.txt"
bulletin="明日仓位建议：三成仓位。"
e2e_start_server "$run/server.log" --port 0 --account "$user:$pass:2030-06-30 23:59:59" --picks "$run/picks.txt" \
  --bulletin "$bulletin" --bulletin-from 15:00 --time-offset "$server_offset"
# Remembered credentials, as morvik-encode prepares them: no typing.
e2e_prepare_app "$app" "$E2E_SERVER_PORT" "$user" "$pass"

# --- The afternoon ----------------------------------------------------------
e2e_start_client "$app" TZ=UTC "FAKETIME=@$afternoon"
e2e_wait_for "sign-in dialog" 20 e2e_visible_window "$E2E_DIALOG"
dialog="$(e2e_visible_window "$E2E_DIALOG")"
sleep 0.5
e2e_dialog_sign_in "$dialog"
e2e_wait_for "sign-in with the remembered credentials" 10 grep -q "^7301 $user ok" "$run/server.log"
e2e_wait_for "tray icon after the start of the day" 10 e2e_has_tray_icon
grep -q "^TempDate=$today 23:59:59" "$app/Stocksoft.ini" || e2e_fail "TempDate is not the faked day"
# On the faked clock (for the Linux client both preloads at once) the
# request is still seen, made from the faked local minutes and seconds.
e2e_check_clock_request "$run/server.log" "$user" 0 5
e2e_log "signed in at $afternoon (client clock); clock request: $E2E_CLOCK_ASKED"

e2e_wait_for "pick delivered" 35 grep -q "^7302 $user pick 600036" "$run/server.log"
e2e_wait_for "main window back after the pick" 25 e2e_visible_window "$E2E_MAIN"
main="$(e2e_visible_window "$E2E_MAIN")"
e2e_log "pick arrived, window back"
# Back to the tray, so that the bulletin's own return can be seen.
e2e_main_minimise "$main"
e2e_wait_for "main window minimised" 10 e2e_no_visible_window "$E2E_MAIN"

e2e_wait_for "bulletin delivered at the first schedule tick" 50 grep -q "^7303 $user bulletin" "$run/server.log"
e2e_log "bulletin delivered"
grep -q "^7303 $user none" "$run/server.log" && e2e_fail "a bulletin request before the one that was answered"
date_journal="$app/${user}StockDate.txt"
e2e_wait_for "bulletin journal" 5 test -s "$date_journal"
bulletin_hex="$(e2e_gbk_hex "$bulletin")"
# date (20 bytes) * text (200 bytes) CR LF
[[ "$(od -An -v -tx1 "$date_journal" | tr -d ' \n')" =~ ^$(e2e_gbk_hex "$today")(20){10}2a${bulletin_hex}(20){$((200 - ${#bulletin_hex} / 2))}0d0a$ ]] ||
  e2e_fail "unexpected bulletin journal: $(od -c "$date_journal")"
e2e_wait_for "main window back after the bulletin" 25 e2e_visible_window "$E2E_MAIN"
main="$(e2e_visible_window "$E2E_MAIN")"
sleep 0.5
e2e_screenshot "$main" "$run/main-afternoon.png"
lines="$(e2e_text_lines "$run/main-afternoon.png" 670x200+8+329)"
[ "$lines" -eq 2 ] || e2e_fail "the bulletin box shows $lines lines, not the date and the text"
[ "$(e2e_pixel "$run/main-afternoon.png" 370 156)" = C55752 ] || e2e_fail "the afternoon's pick row is not shown"
[ "$(wc -l <"$app/${user}StockInfo.txt")" -eq 1 ] || e2e_fail "not one line in the pick journal"
e2e_log "bulletin in its journal and in the box, window back"

# --- The next morning ---------------------------------------------------------
e2e_stop_client
e2e_start_client "$app" TZ=UTC "FAKETIME=@$tomorrow 10:00:00"
e2e_wait_for "sign-in dialog the next day" 20 e2e_visible_window "$E2E_DIALOG"
dialog="$(e2e_visible_window "$E2E_DIALOG")"
sleep 0.5
e2e_dialog_sign_in "$dialog"
e2e_wait_for "second sign-in" 10 test "$(grep -c "^7301 $user ok" "$run/server.log")" -ge 2
e2e_wait_for "main window hidden to the tray the next day" 10 e2e_has_tray_icon
[ -e "$app/${user}StockInfo.txt" ] && [ ! -s "$app/${user}StockInfo.txt" ] ||
  e2e_fail "yesterday's pick is still in the journal: $(cat "$app/${user}StockInfo.txt")"
[ "$(wc -l <"$date_journal")" -eq 1 ] || e2e_fail "yesterday's bulletin was purged before 15:00"
e2e_restore_from_tray "the next day"
main="$E2E_RESTORED"
sleep 0.5
e2e_screenshot "$main" "$run/main-next-day.png"
[ "$(e2e_pixel "$run/main-next-day.png" 370 156)" = FFFFFF ] || e2e_fail "yesterday's pick is shown the next day"
[ "$(e2e_pixel "$run/main-next-day.png" 215 130)" = FFFFFF ] || e2e_fail "no heading row the next day"
lines="$(e2e_text_lines "$run/main-next-day.png" 670x200+8+329)"
[ "$lines" -eq 2 ] || e2e_fail "the next day the bulletin box shows $lines lines, not yesterday's bulletin"
e2e_log "the next day: no pick, yesterday's bulletin kept"
e2e_log "PASS"
