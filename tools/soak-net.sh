#!/usr/bin/env bash
# Network soak: four headless machines on the loopback (a host and three joiners, each its own
# process) play one game at delay 7 (or D) for ten minutes of game time, 60 steps per second as a real
# game runs. Checks that every machine computed the same frames (zero desyncs) and prints the
# relay latency of each machine's words (median and 99th percentile), the number of frames
# that waited in sync, and the extra traffic of the state lines (each machine's state hash every
# 60 frames, which every machine compares with its own: a machine that notices a difference
# prints a "desync" line and fails).
#   tools/soak-net.sh [--runner PATH] [--delay D] [STEPS]   (default 36000 steps at delay 7;
#                                                builds the release runner unless PATH is given)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runner=""
delay=7
while [ $# -gt 1 ]; do
  case $1 in
    --runner) runner=$2; shift 2 ;;
    --delay) delay=$2; shift 2 ;;
    *) break ;;
  esac
done
steps=${1:-36000}
if [ -z "$runner" ]; then
  jobs=$(( $(nproc 2>/dev/null || echo 2) < 8 ? $(nproc 2>/dev/null || echo 2) : 8 ))
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build/release" -j "$jobs" --target trenzel_headless
  runner="$root/build/release/bin/trenzel_headless"
fi

out=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$out"
}
trap cleanup EXIT

# Ten minutes of game time take ten minutes; the waits only bound a machine that hangs.
# The rock field: a game that lasts as long as the soak, whatever the random words do.
common=(--rocks --steps "$steps" --every 1 --delay "$delay" --pace --wait 120)
"$runner" "${common[@]}" --host 4 --port-file "$out/port" --random-input 1 --name host \
  >"$out/m0.out" 2>"$out/m0.err" &
pids+=($!)
for i in 1 2 3; do
  "$runner" "${common[@]}" --join "@$out/port" --random-input $((i + 1)) --name "joiner$i" \
    >"$out/m$i.out" 2>"$out/m$i.err" &
  pids+=($!)
done

status=0
for i in 0 1 2 3; do
  if ! wait "${pids[$i]}"; then
    echo "machine $i failed:" >&2
    grep '^desync ' "$out/m$i.out" >&2 || true
    tail -n 5 "$out/m$i.err" >&2
    status=1
  fi
done
pids=()
[ $status = 0 ] || exit 1

# The state lines (frames, hashes, events, the final line) must agree on every machine.
for i in 0 1 2 3; do
  grep -E '^(frame|final) ' "$out/m$i.out" >"$out/m$i.state"
done
hashes=$(grep -c ' hash ' "$out/m0.state")
desyncs=0
for i in 1 2 3; do
  if ! cmp -s "$out/m0.state" "$out/m$i.state"; then
    desyncs=$((desyncs + 1))
    echo "machine $i differs from the host:" >&2
    diff "$out/m0.state" "$out/m$i.state" | head -n 5 >&2
  fi
done
if ! grep -q "^final frame $steps " "$out/m0.state"; then
  echo "the game did not run its $steps steps:" >&2
  tail -n 3 "$out/m0.state" >&2
  status=1
fi

echo "soak: 4 machines, $steps steps at delay $delay, $hashes state hashes each, desyncs: $desyncs"
for i in 0 1 2 3; do
  # time net latency-ms median M p99 P max X samples N sync-waits W
  #   received lines L bytes B input-lines IL bytes IB state-lines SL bytes SB
  awk -v m="$i" '/^time net /{printf "machine %s: relay latency median %s ms, p99 %s ms (max %s, %s words); frames that waited in sync: %s\n", m, $5, $7, $9, $11, $13;
    printf "machine %s: received %s lines (%s bytes), of them %s input lines (%s bytes) and %s state lines (%s bytes: %.1f%% of all, %.1f%% of the input lines)\n", m, $16, $18, $20, $22, $24, $26, ($18 > 0 ? 100 * $26 / $18 : 0), ($22 > 0 ? 100 * $26 / $22 : 0)}' "$out/m$i.out"
done
[ $desyncs = 0 ] && [ $status = 0 ]
