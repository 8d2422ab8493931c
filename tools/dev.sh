#!/usr/bin/env bash
# One entry point for setting up, building, playing and testing.
#   tools/dev.sh play          install what is missing, build release, start the game
#   tools/dev.sh test          install what is missing, build debug, run every test
#   tools/dev.sh build KIND    configure and build one of: release debug asan tsan fuzz bench
#   tools/dev.sh fuzz [SECS]   build the fuzz targets, run each for SECS s (default 60), list runs and exec/s
#   tools/dev.sh bench         build and run every benchmark
#   tools/dev.sh web [PORT]    build release and run the web service on 127.0.0.1:PORT (8080)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# TRENZEL_JOBS caps the build's parallel jobs (other builds may share the machine).
jobs=${TRENZEL_JOBS:-$(nproc 2>/dev/null || echo 2)}

build() {
  local kind=$1 dir="$root/build/$1" args=()
  case $kind in
    release) args=(-DCMAKE_BUILD_TYPE=Release) ;;
    debug)   args=(-DCMAKE_BUILD_TYPE=Debug) ;;
    asan)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRENZEL_SANITIZE=ON) ;;
    tsan)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRENZEL_TSAN=ON) ;;
    fuzz)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRENZEL_FUZZ=ON
                   -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
    bench)   args=(-DCMAKE_BUILD_TYPE=Release -DTRENZEL_BENCHMARKS=ON) ;;
    *) echo "unknown build: $kind" >&2; exit 2 ;;
  esac
  cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

cmd=${1:-}
case $cmd in
  play)
    "$root/tools/install-deps.sh"
    build release
    cd "$root/build/release/bin" && exec ./trenzel ;;
  test)
    "$root/tools/install-deps.sh"
    build debug
    cd "$root/build/debug" && ctest --output-on-failure -j "$jobs" ;;
  build)
    "$root/tools/install-deps.sh"
    build "${2:?which build}" ;;
  fuzz)
    "$root/tools/install-deps.sh"
    build fuzz
    secs=${2:-60}
    summary=()
    for f in "$root"/build/fuzz/fuzz/*; do
      [ -x "$f" ] || continue
      name=$(basename "$f")
      mkdir -p "$root/build/fuzz/corpus/$name" "$root/build/fuzz/artifacts"
      echo "== $name for ${secs}s"
      log=$(mktemp)
      status=0
      "$f" -max_total_time="$secs" -print_final_stats=1 -artifact_prefix="$root/build/fuzz/artifacts/$name-" \
        "$root/build/fuzz/corpus/$name" >"$log" 2>&1 || status=$?
      tail -n 12 "$log"
      # libFuzzer's final stats: executed units and their average rate.
      runs=$(awk '/^stat::number_of_executed_units:/ { print $2 }' "$log")
      rate=$(awk '/^stat::average_exec_per_sec:/ { print $2 }' "$log")
      summary+=("$(printf '%-22s %12s runs %9s exec/s%s' "$name" "${runs:-?}" "${rate:-?}" \
                 "$([ $status -eq 0 ] || echo "  FAILED ($status): $log")")")
      [ $status -eq 0 ] && rm -f "$log"
    done
    echo "== executions in ${secs}s per target"
    printf '%s\n' "${summary[@]}" ;;
  bench)
    "$root/tools/install-deps.sh"
    build bench
    for b in "$root"/build/bench/bench/*; do
      [ -x "$b" ] && "$b"
    done ;;
  web)
    "$root/tools/install-deps.sh"
    dir="$root/build/release"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$dir" -j "$jobs" --target trenzel_web
    mkdir -p "$dir/web-data/updates"
    echo "point the game at it with the line webserver=localhost:${2:-8080} in its config"
    exec "$dir/bin/trenzel_web" --listen 127.0.0.1 --port "${2:-8080}" \
      --database "$dir/web-data/ranking.sqlite" --updates "$dir/web-data/updates" ;;
  *) sed -n '2,9p' "$0"; exit 2 ;;
esac
