#!/usr/bin/env bash
# The chime player's tests in the ThreadSanitizer build, with a PulseAudio
# server of their own, so that the sounds they start really play while the
# tests seek, reopen and destroy the player.
# Usage: chime_tsan.sh RUN_DIR SOUND_PLAYER_TESTS [GTEST_OPTION...]
# Exit 77 (skipped) where PulseAudio is not installed or cannot start here.
source "$(dirname "$0")/../e2e/lib.sh"

[ $# -ge 2 ] || e2e_fail "usage: $0 RUN_DIR SOUND_PLAYER_TESTS [GTEST_OPTION...]"
run_dir="$1" tests="$2"
shift 2
e2e_workspace "$run_dir"
e2e_private_session
e2e_try_start_sound || {
  echo "SKIP: PulseAudio did not start here"
  cat "$E2E_RUN/pulseaudio.log"
  exit $E2E_SKIP
}
# An idle null sink takes its time (about 2 s) to start a new stream; a
# low-latency stream of silence keeps it awake, so that a sound started by a
# test is playing within milliseconds.
e2e_spawn "$E2E_RUN/silence.log" pacat --playback --format=s16le --rate=8000 --channels=1 --latency-msec=20 \
  --raw /dev/zero
silence_playing() { [ -n "$(pactl list short sink-inputs)" ]; }
e2e_wait_for "a stream of silence" 10 silence_playing
# Any report fails the run.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$tests" "$@"
e2e_log "PASS"
