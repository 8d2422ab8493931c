#!/usr/bin/env bash
# Writes the words the scripted pilot presses in a game as an input file for the headless
# runner, so that a whole stage can be checked in and replayed without the pilot: the file plays
# the same frames as the pilot's live game, since the game is a function of its settings and words.
#
#   tools/pilot-input.sh STAGE SEED [MODE] [RUNNER]   (writes the file to standard output)
#
# The pilot flies until the game ends (the stage's end, or its last ship lost).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
stage=$1
seed=$2
mode=${3:-1}
runner=${4:-$root/build/debug/bin/trenzel_headless}

echo "# The scripted pilot's game: stage $stage, seed $seed, mode $mode (tools/pilot-input.sh)."
echo "seed $seed"
echo "mode $mode"
echo "stage $stage"
echo
echo "player pilot"
"$runner" --bot --stage "$stage" --seed "$seed" --mode "$mode" --trace-words --every 100000000 |
  awk '$1 == "step" && $3 == "words" {
         w = $4
         if (n > 0 && w == last) { n++; next }
         if (n > 0) printf "0x%04x %d\n", last, n
         last = w; n = 1
       }
       END { if (n > 0) printf "0x%04x %d\n", last, n }'
