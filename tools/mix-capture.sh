#!/usr/bin/env bash
# What the mix sounds like in a busy stage: records a live stage 1 game from an input file with
# the headless runner, plays that record in the windowed game with SDL's disk audio driver
# (tools/mixcapture: the game stepped in lockstep with the mixer, so it takes seconds), and prints
# sox's stats of the busiest minute of stage 1 and of a minute of its boss, with a spectrogram
# of each. A full-scale sample shows as "Pk lev dB 0.00" with a "Flat factor" above 0.
#   tools/mix-capture.sh [BUILD_DIR] [INPUT_FILE] [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/debug}
input=${2:-$root/tools/headless/inputs/stage1.txt}
out=${3:-$build/mix-capture}
cmake --build "$build" -j 8 --target trenzel_headless trenzel_mixcapture >/dev/null
mkdir -p "$out"
"$build/bin/trenzel_headless" --stage 1 --input "$input" --record "$out/stage1.dat" --every 100000000 >/dev/null
"$root/tools/with-xvfb.sh" "$build/bin/trenzel_mixcapture" "$out/stage1.dat" "$out/stage1.raw" >"$out/stage1.txt"
grep '^mix peak' "$out/stage1.txt"
# Frames of the game: 3600-7200 holds the most objects of stage 1 (7200 is its busiest frame),
# 14400-18000 the boss's last full minute.
window() {
  local name=$1 from=$2 to=$3 a b
  a=$(awk -v f="$from" '$1 == "frame" && $2 == f { print $4 }' "$out/stage1.txt")
  b=$(awk -v f="$to" '$1 == "frame" && $2 == f { print $4 }' "$out/stage1.txt")
  echo "== $name: game frames $from to $to"
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$out/stage1.raw" -n trim "${a}s" "=${b}s" stats 2>&1 |
    grep -E '^(Pk lev|RMS lev|Flat factor|Pk count|Length)'
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$out/stage1.raw" -n trim "${a}s" "=${b}s" remix 1,2 \
    spectrogram -x 1200 -y 400 -t "$name" -o "$out/$name.png"
  echo "   spectrogram: $out/$name.png"
}
window stage1-busiest 3600 7200
window stage1-boss 14400 18000
