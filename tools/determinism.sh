#!/usr/bin/env bash
# Builds the headless runner in the debug and the release build and checks that both compute the
# same frames: every state hash of a few games, with 1 and 8 collision threads, must agree. The
# rock fields run STEPS steps; the stage 1 game plays its whole input file, from the first scene
# to the game's end at the ship's third death, and runs on without a ship (as only the runner
# does) through the boss to the stage result and the stage's end; the pilot's live game clears
# stage 1 and beats the boss, through its death sequence and the stage result's bonus; stage 2
# is the pilot's checked-in game (both scenes, the corridor, the boss, its result) and a live
# game of the pilot on another seed; stage 3 is the pilot's checked-in game (the four scenes and
# the boss's clock running out in its cell arena); stage 4 is the pilot's checked-in game (the
# machine hall's three scenes, the turtles' shaft, the boss scene and the result); stage 5 is
# the pilot's checked-in game (the falling blocks, the weak iterators, the boss scene with its
# hall, the result) and a live game of the pilot on another seed; and the pilot's checked-in
# whole game, stages 1 to 5 in a row and the ending.
#   tools/determinism.sh [STEPS]     (default 2000 steps per rock field)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
steps=${1:-2000}
jobs=$(( $(nproc 2>/dev/null || echo 2) < 8 ? $(nproc 2>/dev/null || echo 2) : 8 ))

for kind in debug release; do
  build_type=$([ "$kind" = debug ] && echo Debug || echo Release)
  cmake -S "$root" -B "$root/build/$kind" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
  cmake --build "$root/build/$kind" -j "$jobs" --target trenzel_headless
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
games=(
  "--rocks --steps $steps --seed 1 --population 400"
  "--rocks --steps $steps --seed 99 --population 800 --input $root/tools/headless/inputs/short.txt"
  "--steps 21700 --input $root/tools/headless/inputs/stage1.txt"
  "--bot --stage 1 --seed 1218"
  "--steps 15300 --input $root/tools/headless/replays/stage2.txt"
  "--bot --stage 2 --seed 4"
  "--steps 28900 --input $root/tools/headless/replays/stage3.txt"
  "--steps 26700 --input $root/tools/headless/replays/stage4.txt"
  "--steps 19500 --input $root/tools/headless/replays/stage5.txt"
  "--bot --stage 5 --seed 2"
  "--steps 110500 --input $root/tools/headless/replays/game.txt"
)
status=0
for game in "${games[@]}"; do
  reference=""
  for kind in debug release; do
    for threads in 1 8; do
      file="$out/$kind-$threads"
      # shellcheck disable=SC2086
      "$root/build/$kind/bin/trenzel_headless" --every 10 --threads "$threads" $game \
        | grep -v '^time ' >"$file"
      if [ -z "$reference" ]; then
        reference=$file
      elif ! cmp -s "$reference" "$file"; then
        echo "DIFFERENT: $game, $kind build with $threads threads:" >&2
        diff "$reference" "$file" | head -n 5 >&2
        status=1
      fi
    done
  done
  echo "$game: $(grep -c ' hash ' "$reference") hashes, debug and release, 1 and 8 threads: $([ $status = 0 ] && echo same || echo DIFFERENT)"
  grep -E '^frame [0-9]+ (result|end|stage|game over)' "$reference" | sed 's/^/  /' || true
done
exit $status
