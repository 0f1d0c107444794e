#!/usr/bin/env bash
# Records the chime through a PulseAudio null sink and checks when its starts
# are heard: the client's chime five times at one-second steps, and a sound
# that still plays at the next start not started again.
# Usage: chime_check.sh RUN_DIR CHIME_PROBE MORVIK_DING CHIME_ONSETS
# Exit 77 (skipped) where PulseAudio is not installed or cannot start here.
source "$(dirname "$0")/../e2e/lib.sh"

[ $# -eq 4 ] || e2e_fail "usage: $0 RUN_DIR CHIME_PROBE MORVIK_DING CHIME_ONSETS"
probe="$2" ding="$3" onsets="$4"
e2e_require pacat parec
e2e_workspace "$1"
e2e_private_session
e2e_try_start_sound || {
  echo "SKIP: PulseAudio did not start here"
  cat "$E2E_RUN/pulseaudio.log"
  exit $E2E_SKIP
}
# Silence keeps the sink running, so that the recording keeps real time.
e2e_spawn "$E2E_RUN/silence.log" pacat --playback --format=s16le --rate=8000 --channels=1 --raw /dev/zero

# le32 N: N as four little-endian bytes.
le32() {
  # shellcheck disable=SC2059
  printf "$(printf '\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"
}

# The client's chime (0.35 s), and a sound longer than the one-second steps:
# the chime's samples four times over in one file (1.4 s).
"$ding" "$E2E_RUN/short.wav"
[ "$(head -c 40 "$E2E_RUN/short.wav" | tail -c 4)" = data ] || e2e_fail "morvik-ding's file has another layout"
samples=$(($(stat -c %s "$E2E_RUN/short.wav") - 44))
{
  head -c 4 "$E2E_RUN/short.wav"
  le32 $((36 + 4 * samples))
  head -c 40 "$E2E_RUN/short.wav" | tail -c +9
  le32 $((4 * samples))
  for _ in 1 2 3 4; do tail -c +45 "$E2E_RUN/short.wav"; done
} >"$E2E_RUN/long.wav"

recorded_more_than() { [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -gt "$2" ]; }

# chime NAME EXPECTED STEP: plays NAME.wav as the chime while recording the
# sink, and checks the onsets heard: EXPECTED of them, STEP seconds apart.
chime() {
  local name="$1" expected="$2" step="$3" folder="$E2E_RUN/$1"
  mkdir -p "$folder"
  cp "$E2E_RUN/$name.wav" "$folder/ding.wav"
  e2e_start_recording "$E2E_RUN/$name.raw"
  # Start the chime once the recording runs.
  e2e_wait_for "recording of the sink" 10 recorded_more_than "$E2E_RUN/$name.raw" 20000
  (cd "$folder" && "$probe")
  sleep 0.5
  e2e_stop "$E2E_RECORDER"
  local verdict=0
  "$onsets" $E2E_RATE 1 "$E2E_RUN/$name.raw" --expect "$expected" "$step" 0.2 >"$E2E_RUN/$name.onsets" ||
    verdict=$?
  e2e_log "the $name sound heard at $(grep -E '^[0-9.]+$' "$E2E_RUN/$name.onsets" | tr '\n' ' ')s"
  [ $verdict -eq 0 ] || e2e_fail "the $name sound: $(tail -n 1 "$E2E_RUN/$name.onsets")"
}

# Shorter than the one-second steps: heard five times, each from its start.
chime short 5 1.0
# Still playing at the next start, which lets it play on: heard at 1, 3, 5 s.
chime long 3 2.0
e2e_log "PASS"
