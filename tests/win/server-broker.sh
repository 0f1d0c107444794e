#!/usr/bin/env bash
# Starts and stops the morvik-server broker for a run of the Windows tests
# (the CTest fixture around every test that needs the server).
# Usage: server-broker.sh start BROKER SERVER PORT_FILE
#        server-broker.sh stop PORT_FILE
set -euo pipefail
case "$1" in
  start)
    broker="$2" server="$3" port_file="$4"
    "$0" stop "$port_file"  # one broker per build folder
    # A process group of its own: the stop ends the broker with every
    # server it started, and nothing else.
    setsid "$broker" "$server" "$port_file" </dev/null >/dev/null 2>&1 &
    echo $! >"$port_file.pid"
    for _ in $(seq 100); do
      [ -s "$port_file" ] && exit 0
      sleep 0.1
    done
    echo "server-broker: no port after 10 s" >&2
    exit 1
    ;;
  stop)
    port_file="$2"
    if [ -s "$port_file.pid" ]; then
      kill -TERM -- "-$(cat "$port_file.pid")" 2>/dev/null || true
    fi
    rm -f "$port_file" "$port_file.pid"
    ;;
esac
