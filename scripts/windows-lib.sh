# shellcheck shell=bash
# What the Windows scripts (demo, screenshots) add to the end-to-end helpers
# of tests/e2e/lib.sh: a Wine prefix in the Windows build folder with a
# Chinese font, the application folder of morvik.exe, and morvik.exe run
# under Wine through scripts/morvik-run, which drops the right to set the
# clock for Wine and for every process it starts. Source tests/e2e/lib.sh
# first, then this file, then call win_begin.
#
# Wine never passes a clock change on to this machine; the clock request the
# client makes shows up in the client's log as Wine's refusal
# ("NtSetSystemTime not allowed: difference N ms", WINEDEBUG=err+sync).

# win_begin WINDOWS_BUILD_DIR [PREFIX]: the prefix (made once, kept in the
# build folder; one prefix per display at a time, since Wine's desktop and
# tray belong to the display of the first program of a prefix's server), and
# a clean-up at exit that stops that server before the run's other processes.
# The default prefix is not the Windows tests' (wine-prefix): those keep a
# server without a display, and each kind of prefix would make the other anew.
win_begin() {
  e2e_require wine wineserver wineboot setpriv
  WIN_BUILD="$(cd "$1" && pwd)"
  [ -f "$WIN_BUILD/bin/morvik.exe" ] || e2e_fail "$WIN_BUILD/bin/morvik.exe is missing: make windows-build first"
  E2E_CLIENT_KIND=windows
  export WINEPREFIX="${2:-$WIN_BUILD/wine-desktop}" WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEDEBUG="${WINEDEBUG:--all}"
  trap win_cleanup EXIT
  win_make_prefix
}

win_cleanup() {
  local status=$?
  # Everything Wine started, on our display, ends with the wineserver.
  "$E2E_ROOT/scripts/morvik-run" wineserver -k >/dev/null 2>&1 || true
  (exit "$status")
  e2e_cleanup
}

# win_wine COMMAND...: a Wine program without the right to set the clock.
win_wine() { "$E2E_ROOT/scripts/morvik-run" "$@"; }

# The prefix, once: wineboot, then the fonts. Windows' "宋体" is WenQuanYi
# Zen Hei here, and the faces the system falls back to link to it for
# Chinese, as a Chinese Windows links its Latin faces to SimSun.
win_make_prefix() {
  local stamp="$WINEPREFIX/.morvik-fonts"
  [ -f "$stamp" ] && return 0
  e2e_log "making the Wine prefix $WINEPREFIX (once)"
  rm -rf "$WINEPREFIX"
  win_wine wineboot -i >"$E2E_RUN/wineboot.log" 2>&1 || e2e_fail "wineboot failed (see $E2E_RUN/wineboot.log)"
  local face link="wqy-zenhei.ttc,WenQuanYi Zen Hei"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
    for face in 宋体 SimSun "MS Shell Dlg" "MS Shell Dlg 2"; do
      printf '"%s"="WenQuanYi Zen Hei"\r\n' "$face"
    done
    printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
    for face in Tahoma Arial "Courier New" "Microsoft Sans Serif" "DejaVu Sans" "DejaVu Sans Mono" \
      "Nimbus Sans" "Nimbus Mono PS" "Liberation Sans" "Liberation Mono"; do
      # REG_MULTI_SZ: the UTF-16 bytes of the entry, two NULs at the end.
      printf '"%s"=hex(7):%s,00,00,00,00\r\n' "$face" \
        "$(printf '%s' "$link" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//;s/,$//')"
    done
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$E2E_RUN/fonts.reg"
  win_wine wine regedit /S "$(winepath_of "$E2E_RUN/fonts.reg")" >>"$E2E_RUN/wineboot.log" 2>&1 ||
    e2e_fail "the font settings could not be written"
  win_wine wineserver -w
  touch "$stamp"
}

# The Windows path of a file of this machine (drive Z: is the root).
winepath_of() { printf 'Z:%s' "${1//\//\\}"; }

# win_prepare_app DIR PORT [USER PASS]: morvik.exe, its settings file
# (remembering USER and PASS when given) and the chime file.
win_prepare_app() { e2e_prepare_app "$@"; }

# win_start_client DIR [VAR=VALUE...]: morvik.exe from its folder (so that
# "ding.wav" is found by its bare name), its output in E2E_CLIENT_LOG.
win_start_client() {
  local app="$1"
  shift
  E2E_CLIENT_LOG="$E2E_RUN/client-${#e2e_groups[@]}.log"
  E2E_CWD="$app" e2e_spawn "$E2E_CLIENT_LOG" "$E2E_ROOT/scripts/morvik-run" \
    env WINEDEBUG=err+sync "$@" wine morvik.exe
  E2E_CLIENT=$E2E_PID
}

# The clock requests of the run's clients, from Wine's refusals in their logs.
win_clock_requests() { grep -h 'NtSetSystemTime not allowed' "$E2E_RUN"/client-*.log 2>/dev/null; }
win_clock_request() { win_clock_requests | head -1; }

# The client's notification-area icon: Wine's tray window, embedded in the
# tray panel.
win_tray_icons() {
  xwininfo -tree -id "$E2E_PANEL" | awk '/"explorer.exe"/ && $NF ~ /^\+/ {print $1}'
}

# A window manager: Wine's windows are placed, raised and given the focus
# as on a desktop.
win_start_window_manager() {
  command -v openbox >/dev/null || return 0
  e2e_spawn "$E2E_RUN/openbox.log" openbox --sm-disable
  sleep 0.5
}
