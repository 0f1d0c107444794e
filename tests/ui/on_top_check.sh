#!/usr/bin/env bash
# Under a window manager that keeps layers (openbox), the main window must be
# "always on top" again after every restore from the tray, above an ordinary
# window that took the focus while it was away.
# Usage: on_top_check.sh RUN_DIR ON_TOP_PROBE
# Exit 77 (skipped) where Xvfb, openbox or the X tools are not installed.
source "$(dirname "$0")/../e2e/lib.sh"

[ $# -eq 2 ] || e2e_fail "usage: $0 RUN_DIR ON_TOP_PROBE"
probe="$2"
e2e_require Xvfb openbox xdotool xprop
e2e_workspace "$1"
e2e_private_session
e2e_start_display 140
e2e_spawn "$E2E_RUN/openbox.log" openbox
e2e_wait_for "window manager" 10 xprop -root _NET_SUPPORTING_WM_CHECK
e2e_spawn "$E2E_RUN/probe.log" env QT_QPA_PLATFORM=xcb "$probe"
probe_log="$E2E_RUN/probe.log"

e2e_wait_for "main window" 10 grep -q '^shown$' "$probe_log"
main="$(xdotool search --sync --name "^$E2E_MAIN\$" | head -1)"
e2e_wait_for "restore" 10 grep -q '^restored$' "$probe_log"
ordinary="$(xdotool search --name '^ordinary$' | head -1)"
sleep 0.5

state="$(xprop -id "$main" _NET_WM_STATE)"
e2e_log "after the restore: $state"
[[ "$state" == *_NET_WM_STATE_ABOVE* ]] || e2e_fail "the restored main window is not on top: $state"
# Bottom to top: the main window must come after the ordinary one.
stacking="$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')"
order="$(for id in $stacking; do printf '%d\n' "$id"; done | grep -nxE "$main|$ordinary" | cut -d: -f2 | tr '\n' ' ')"
[ "$order" = "$ordinary $main " ] || e2e_fail "stacking bottom to top is '$order', main window $main"
e2e_log "PASS"
