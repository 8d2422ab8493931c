#!/usr/bin/env bash
# Records the checked-in replays again and writes the state hashes their replay must give, on
# purpose: run it when a change to the game (new enemies, stages, scoring) changes what the
# replays compute, look at the difference, and commit it with the change that caused it.
#
#   tools/rebless-replays.sh [BUILD_DIR]      (default build/debug)
#
# For every tools/headless/replays/NAME.txt (settings and input words, see
# tools/headless/InputFile.h) the headless runner plays the words as a live game and the game's
# own record writer makes NAME.dat; then the runner replays NAME.dat through the game's replay
# loader and its output, every frame, becomes NAME.expected. The expected file's first line holds
# the runner options that the test (tools/tests/ReplayTest.cpp) plays it with: "--every 1", or
# those of the script's "# replay args: ..." line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/debug}
jobs=$(( $(nproc 2>/dev/null || echo 2) < 8 ? $(nproc 2>/dev/null || echo 2) : 8 ))

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" -j "$jobs" --target trenzel_headless >/dev/null
runner=$build/bin/trenzel_headless

for script in "$root"/tools/headless/replays/*.txt; do
  name=${script%.txt}
  # A long game hashes every 60th frame: a "# replay args: ..." line of its script says so.
  args=$(sed -n 's/^# replay args: //p' "$script" | head -n 1)
  args=${args:-"--every 1"}
  # shellcheck disable=SC2086
  "$runner" --input "$script" --record "$name.dat" $args >/dev/null
  {
    echo "# args: $args"
    # shellcheck disable=SC2086
    "$runner" --replay "$name.dat" $args | grep -v '^time '
  } >"$name.expected"
  echo "$(basename "$name"): $(grep -c '^frame .* hash ' "$name.expected") frames, final: $(grep '^final ' "$name.expected")"
done
