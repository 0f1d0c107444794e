#!/usr/bin/env bash
# Records the chime through a PulseAudio null sink and checks that it is
# heard five times at one-second steps. Usage: chime_check.sh CHIME_PROBE
# Exit 77 (skipped) where PulseAudio cannot be started here.
set -euo pipefail
probe="$1"
for tool in pulseaudio pactl parec pacat python3; do
  command -v "$tool" >/dev/null || { echo "chime_check: $tool missing, skipped"; exit 77; }
done

work="$(mktemp -d /tmp/morvik-chime.XXXXXX)"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$work/run" PULSE_SERVER="unix:$work/run/pulse/native"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
  -L "module-null-sink sink_name=morvik_null" -L module-native-protocol-unix >"$work/pulse.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "chime_check: PulseAudio did not start, skipped"; cat "$work/pulse.log"; exit 77; }

# chime SECONDS EXPECTED_ONSETS: records the chime of a ding that long and
# checks the onsets heard: count, and one second between consecutive ones
# for a short ding, two for one that still plays at the next start.
chime() {
  local seconds="$1" expected="$2" step="$3"
  rm -f rec.raw
  python3 - "$seconds" <<'PY'
import math, struct, sys, wave
rate = 44100
n = int(rate * float(sys.argv[1]))
with wave.open("ding.wav", "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(rate)
    w.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 880 * i / rate)
                                                  * math.exp(-3 * i / n))) for i in range(n)))
PY
  parec --device=morvik_null.monitor --format=s16le --rate=8000 --channels=1 --raw --latency-msec=20 >rec.raw &
  local recorder=$!
  # Start the chime once the recording runs.
  for _ in $(seq 100); do [ "$(stat -c %s rec.raw)" -gt 4000 ] && break; sleep 0.05; done
  "$probe"
  sleep 0.5
  kill "$recorder"
  wait "$recorder" 2>/dev/null || true
  python3 - "$seconds" "$expected" "$step" <<'PY'
import struct, sys
seconds, expected, step = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
data = open("rec.raw", "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data)
rate, window = 8000, 80
onsets, loud = [], False
for at in range(0, len(samples) - window, window):
    peak = max(abs(s) for s in samples[at:at + window])
    if peak > 2000 and not loud:
        onsets.append(at / rate)
        loud = True
    elif peak < 200:
        loud = False
steps = [round(b - a, 2) for a, b in zip(onsets, onsets[1:])]
print("chime_check: a %s s ding heard at" % seconds, onsets, "steps", steps)
ok = len(onsets) == expected and all(abs(s - step) <= 0.2 for s in steps)
sys.exit(0 if ok else 1)
PY
}

cd "$work"
# Silence keeps the sink running, so that the recording keeps real time.
pacat --playback --format=s16le --rate=8000 --channels=1 --raw /dev/zero &
pids+=($!)
# Shorter than the one-second steps: heard five times, each from its start.
chime 0.3 5 1.0
# Still playing at the next start, which lets it play on: heard at 1, 3, 5 s.
chime 1.5 3 2.0
