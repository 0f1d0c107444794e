#!/usr/bin/env bash
# The client as a Linux subscriber gets it: the Debian package of this build,
# installed with apt-get; an ordinary user starts `morvik` under Xvfb with a
# tray; the launcher prepares the user's folder; with the server's address
# and remembered credentials in the user's settings, the sign-in works and a
# pick arrives into the user's journal; then apt-get purge leaves nothing of
# the package but the user's own folder.
#
# It changes the machine it runs on (a package, a user), so it runs only as
# root and refuses a machine where morvik is installed already; it removes
# both at its end, whatever happens. CI runs it on a throw-away machine.
# Usage: install_and_purge.sh BUILD_DIR
# shellcheck disable=SC2034 # read by lib.sh
E2E_DEADLINE_SECONDS=170 # well inside the CTest time-out
source "$(dirname "$0")/../e2e/lib.sh"

[ "$(id -u)" -eq 0 ] || {
  echo "SKIP: installs a package and adds a user, which needs root"
  exit "$E2E_SKIP"
}
e2e_require apt-get dpkg-query cpack lintian useradd userdel flock trayer
e2e_begin package_install "${1:?usage: $0 BUILD_DIR}"
run="$E2E_RUN"
subscriber=000001
pass=123456

# Only one run at a time on this machine, whoever starts it.
exec 8>/run/lock/morvik-package-test.lock
flock -w 120 8 || e2e_fail "another install test holds /run/lock/morvik-package-test.lock"
if dpkg-query -W -f='${Status}' morvik 2>/dev/null | grep -qv "not-installed"; then
  e2e_fail "morvik is installed on this machine already; this test installs and purges it, so it runs only without"
fi

user="mvkpkg$$"
home=""
installed=no
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=120 "$@" >>"$run/apt.log" 2>&1
}

# The user's processes go first, then the package and the user; then the
# harness stops the rest and reports.
package_cleanup() {
  [ -n "${E2E_CLIENT:-}" ] && e2e_stop "$E2E_CLIENT"
  if [ $installed = yes ]; then apt_get purge morvik || echo "could not purge morvik: see $run/apt.log" >&2; fi
  if [ -n "$home" ]; then
    local _
    for _ in $(seq 30); do pgrep -u "$user" >/dev/null || break; sleep 0.1; done
    if pgrep -u "$user" >/dev/null; then
      echo "processes of $user are still running; $user is left on this machine:" >&2
      pgrep -a -u "$user" >&2
    else
      userdel --remove "$user" 2>>"$run/apt.log" || echo "could not remove the user $user" >&2
    fi
  fi
}
package_exit() {
  local status=$?
  set +e
  package_cleanup
  # The harness's clean-up stops the rest and takes the run's status from $?.
  (exit "$status")
  e2e_cleanup
}
trap package_exit EXIT

# --- The package ------------------------------------------------------------
cpack --config "$E2E_BUILD/CPackConfig.cmake" -B "$run/cpack" -D CPACK_OUTPUT_FILE_PREFIX="$run" >"$run/cpack.log" 2>&1 ||
  e2e_fail "cpack failed"
deb="$(ls "$run"/morvik_*_amd64.deb)"
e2e_log "built $(basename "$deb") ($(stat -c %s "$deb") bytes)"
lintian --fail-on error,warning "$deb" >"$run/lintian.log" 2>&1 || e2e_fail "lintian: $(grep -E '^[EW]:' "$run/lintian.log")"

installed=yes
(cd "$run" && apt_get install "./$(basename "$deb")") || e2e_fail "apt-get install failed"
dpkg-query -L morvik | sort >"$run/package-paths.txt"
e2e_log "installed: $(dpkg-query -W -f='${Version}, ${Installed-Size} KiB' morvik)"

useradd --create-home --user-group --shell /bin/sh "$user" || e2e_fail "could not add the user $user"
home="$(getent passwd "$user" | cut -d: -f6)"
folder="$home/.local/share/morvik"
install -d -o "$user" -g "$user" -m 700 "$home/.runtime"

e2e_start_display 181
e2e_start_tray
printf '%s\n' "0 600519 贵州茅台 1685.20" >"$run/picks.txt"
e2e_start_server "$run/server.log" --port 0 --account "$subscriber:$pass" --picks "$run/picks.txt"

# morvik as the user starts it from the menu, without the right to set the
# clock, in a session of the user's own: a UTF-8 locale (the window titles are
# Chinese), no sound server (the chime stays silent) and no message bus (none
# is started for the user, so nothing of theirs outlives the client).
start_as_user() {
  E2E_CLIENT_LOG="$run/client-$1.log"
  e2e_spawn "$E2E_CLIENT_LOG" "$E2E_ROOT/scripts/morvik-run" setpriv --reuid="$user" --regid="$user" \
    --init-groups --reset-env env DISPLAY="$DISPLAY" LANG=C.UTF-8 XDG_RUNTIME_DIR="$home/.runtime" \
    PULSE_SERVER=unix:/nonexistent DBUS_SESSION_BUS_ADDRESS="unix:path=$home/.runtime/no-bus" morvik
  E2E_CLIENT=$E2E_PID
}

# --- First start: the user's folder ------------------------------------------
start_as_user 1
e2e_wait_for "sign-in dialog at the first start" 20 e2e_visible_window "$E2E_DIALOG"
[ "$(stat -c '%U %a' "$folder")" = "$user 700" ] || e2e_fail "$folder: $(stat -c '%U %a' "$folder")"
[ "$(readlink "$folder/morvik")" = /usr/lib/morvik/morvik ] || e2e_fail "$folder/morvik: $(ls -l "$folder")"
cmp -s "$folder/ding.wav" /usr/share/morvik/ding.wav || e2e_fail "no chime in $folder"
[ "$(stat -c '%U %a' "$folder/Stocksoft.ini")" = "$user 600" ] ||
  e2e_fail "Stocksoft.ini: $(stat -c '%U %a' "$folder/Stocksoft.ini")"
grep -q "^ServerPort=1898" "$folder/Stocksoft.ini" || e2e_fail "the template was not copied: $(cat "$folder/Stocksoft.ini")"
# The start-up writes the day into the settings file of its own folder.
e2e_wait_for "TempDate in the user's settings" 5 grep -q "^TempDate=$(date +%Y-%m-%d) 23:59:59" "$folder/Stocksoft.ini"
# The installed program, started through the user's link from the user's
# folder, asked for Qt's X11 platform.
[ "$(readlink "/proc/$E2E_CLIENT/exe")" = /usr/lib/morvik/morvik ] || e2e_fail "the client is not the installed program"
[ "$(readlink "/proc/$E2E_CLIENT/cwd")" = "$folder" ] || e2e_fail "the client runs in $(readlink "/proc/$E2E_CLIENT/cwd")"
tr '\0' '\n' <"/proc/$E2E_CLIENT/environ" | grep -qx QT_QPA_PLATFORM=xcb || e2e_fail "Qt was not asked for xcb"
e2e_stop "$E2E_CLIENT"
e2e_log "first start: $folder prepared, the client keeps its settings there"

# --- Second start: the user's own settings, sign-in and a pick ----------------
printf '[ServerIp]\r\nip_address=127.0.0.1\r\nServerPort=%s\r\n[OperatorInfo]\r\nOperId=%s\r\nOperPass=%s\r\n' \
  "$E2E_SERVER_PORT" "$("$E2E_BUILD/bin/morvik-encode" "$subscriber")" "$("$E2E_BUILD/bin/morvik-encode" "$pass")" \
  >"$folder/Stocksoft.ini"
start_as_user 2
e2e_wait_for "sign-in dialog at the second start" 20 e2e_visible_window "$E2E_DIALOG"
grep -q "^ServerPort=$E2E_SERVER_PORT" "$folder/Stocksoft.ini" || e2e_fail "the user's settings were replaced"
e2e_dialog_sign_in "$(e2e_visible_window "$E2E_DIALOG")"
e2e_wait_for "sign-in" 15 grep -q "^7301 $subscriber ok" "$run/server.log"
e2e_wait_for "icon in the tray" 10 e2e_has_tray_icon
e2e_wait_for "pick" 40 grep -q "^7302 $subscriber pick 600519" "$run/server.log"
e2e_wait_for "journal line" 10 grep -q "^600519" "$folder/${subscriber}StockInfo.txt"
[ "$(stat -c %U "$folder/${subscriber}StockInfo.txt")" = "$user" ] || e2e_fail "the journal is not the user's"
e2e_stop "$E2E_CLIENT"
e2e_log "signed in, the pick is in $folder/${subscriber}StockInfo.txt"

# --- Purge: only the user's folder is left ---------------------------------------
apt_get purge morvik || e2e_fail "apt-get purge failed"
installed=no
dpkg-query -W -f='${Status}' morvik 2>/dev/null | grep -qv "not-installed" && e2e_fail "morvik is still known to dpkg"
left=()
while read -r path; do
  if [ -f "$path" ] || [ -L "$path" ]; then left+=("$path"); fi
done <"$run/package-paths.txt"
for path in /usr/lib/morvik /usr/share/morvik /usr/share/doc/morvik; do [ -e "$path" ] && left+=("$path"); done
[ ${#left[@]} -eq 0 ] || e2e_fail "left after the purge: ${left[*]}"
[ -s "$folder/${subscriber}StockInfo.txt" ] || e2e_fail "the purge took the user's journal"
e2e_log "purged: nothing of the package is left, the user's folder is kept"
