#!/usr/bin/env bash
# The 8× replay pace in the windowed game: records a live stage 1 game from an input file with
# the headless runner, then plays that record in the real application under Xvfb at 8 steps per
# update and prints the time per update with its draw (the pace holds while that stays under a
# 60th of a second) and the headless verifier's pace on the same record.
#   tools/replay-pace.sh [INPUT_FILE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
input=${1:-$root/tools/headless/inputs/stage1.txt}
"$root/tools/dev.sh" build bench >/dev/null
bin=$root/build/bench/bin
record=$(mktemp --suffix=.dat)
trap 'rm -f "$record"' EXIT
"$bin/trenzel_headless" --input "$input" --record "$record" --every 100000000 >/dev/null
echo "== record of $input: $(stat -c %s "$record") bytes"
echo "== headless verifier (every frame hashed twice, 1 collision thread)"
"$bin/trenzel_headless" --replay "$record" --verify --every 100000000 | grep -E "^(final|verify|time)"
echo "== windowed replay at 8 steps per update"
# On a virtual machine the host may take processor time from us: the steal counter of
# /proc/stat (hundredths of a second, all processors) says how much, to judge the figures by.
steal() { awk '/^cpu /{print $9}' /proc/stat 2>/dev/null || echo 0; }
before=$(steal)
TRENZEL_PACE_RECORD=$record "$root/tools/with-xvfb.sh" "$root/build/bench/bench/ReplayPaceBench" 2>&1 | grep -aE '^(EightTimes|Benchmark|-----)'
echo "== processor time taken by the host meanwhile (steal): $(( ($(steal) - before) / 100 )) s"
