#!/usr/bin/env bash
# Load test of the web service on loopback with wrk, and the speed of its record verification.
#   tools/web-load.sh [BUILD_DIR] [DURATION] [CONNECTIONS]     (build/release, 10, 64)
#
# 1. Makes the pilot's whole stage 1 record (trenzel_headless --bot, "normal", seed 1218) and
#    replays it with trenzel_verify a few times: records per second of one verifier process.
# 2. Starts trenzel_web (two verifier workers), seeds the host list and the "light" stage 1
#    ranking with honest records (the pilot's on "light"), and runs wrk on the host list and a ranking list for DURATION seconds over
#    CONNECTIONS connections: once with verification idle, once while four clients keep uploading
#    whole stage 1 records (so both workers replay all the time). Prints wrk's requests per second
#    and latency percentiles for both, and the uploads per second the service verified meanwhile.
# Fails unless every answer of wrk was a 200 without socket errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
duration=${2:-10}
connections=${3:-64}
command -v wrk >/dev/null || { echo "wrk is missing: tools/install-deps.sh installs it" >&2; exit 2; }
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target trenzel_web trenzel_verify trenzel_headless >/dev/null

work=$(mktemp -d)
server=""
cleanup() {
  touch "$work/stop"
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s.%N; }

# 1. One verifier process per record, as the service runs them.
"$build/bin/trenzel_headless" --bot --stage 1 --seed 1218 --every 1000000 --record "$work/pilot.dat" >/dev/null
# The same on "light", for the ranking that wrk lists: the uploads meanwhile do not change it.
printf 'seed 1218\nmode 0\nstage 1\nplayer load\n' >"$work/light.txt"
"$build/bin/trenzel_headless" --bot --input "$work/light.txt" --every 1000000 --record "$work/light.dat" >/dev/null
runs=5
start=$(now)
for _ in $(seq $runs); do "$build/bin/trenzel_verify" "$work/pilot.dat" >"$work/verdict"; done
end=$(now)
frames=$(sed -n 's/^replayed frames \([0-9]*\) .*/\1/p' "$work/verdict")
echo "== verification of a whole stage 1 record ($frames frames), one process each, $runs runs"
awk -v s="$start" -v e="$end" -v n=$runs -v f="$frames" \
  'BEGIN { t = (e - s) / n; printf "seconds per record %.3f  records per second %.2f  steps per second %.0f\n", t, 1 / t, f / t }'

"$build/bin/trenzel_web" --port 0 --database "$work/ranking.sqlite" --threads 4 --verify-workers 2 \
  --verify-per-client 8 >"$work/out" &
server=$!
for _ in $(seq 100); do grep -q '^listening on' "$work/out" 2>/dev/null && break; sleep 0.05; done
port=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$work/out")
[ -n "$port" ] || { echo "the server did not start" >&2; exit 1; }

# The status code of one request (its answer is left in $work/answer.PID).
request() { # METHOD PATH [BODY_FILE CONTENT_TYPE]
  local answer="$work/answer.$BASHPID"
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  if [ $# -gt 2 ]; then
    printf '%s %s HTTP/1.1\r\nHost: l\r\nConnection: close\r\nContent-Type: %s\r\nContent-Length: %d\r\n\r\n' \
      "$1" "$2" "$4" "$(stat -c %s "$3")" >&3
    cat "$3" >&3
  else
    printf '%s %s HTTP/1.1\r\nHost: l\r\nConnection: close\r\n\r\n' "$1" "$2" >&3
  fi
  cat <&3 >"$answer"
  exec 3<&-
  head -c 12 "$answer" | cut -c 10-12
}
# A record as the game's client uploads it. The same record may be uploaded any number of times:
# each upload is replayed and stored.
form() { # RECORD FILE
  { printf -- '--aabbcc\r\nContent-Disposition: form-data; name="data"; filename="1.dat"\r\n'
    printf 'Content-Type: application/octet-stream\r\n\r\n'; cat "$1"; printf -- '--aabbcc--'
  } >"$2"
}

[ "$(request GET "/trenzel/r/server/?cmd=add&port=10040&name=load")" = 200 ] || { echo "seeding failed" >&2; exit 1; }
form "$work/light.dat" "$work/light.form"
form "$work/pilot.dat" "$work/pilot.form"
seeders=()
for i in 1 2 3 4; do
  request POST /trenzel/r/record/ "$work/light.form" "multipart/form-data, boundary=aabbcc" >"$work/seed$i" &
  seeders+=($!)
done
wait "${seeders[@]}"
for i in 1 2 3 4; do [ "$(cat "$work/seed$i")" = 200 ] || { echo "seeding the ranking failed" >&2; exit 1; }; done

list="/trenzel/r/record/?cmd=list&version=104&mode=0&stage=1"
failed=0
summary=""
load() { # PHASE
  for path in "/trenzel/r/server/" "$list"; do
    echo "== $1: GET $path for ${duration}s, $connections connections"
    wrk -t 4 -c "$connections" -d "${duration}s" --latency "http://127.0.0.1:$port$path" | tee "$work/wrk"
    if grep -qE 'Non-2xx|Socket errors' "$work/wrk"; then
      echo "ERRORS on $path" >&2
      failed=1
    else
      echo "errors: 0"
    fi
    summary+=$(printf '%-22s %-8s %s' "$1" "$([ "$path" = "$list" ] && echo ranking || echo hosts)" \
      "$(sed -n 's/^Requests\/sec: *//p' "$work/wrk")")$'\n'
  done
}

load "verification idle"

# Four clients upload whole stage 1 records back to back while wrk runs again.
uploaders=()
for u in 1 2 3 4; do
  (
    while [ ! -e "$work/stop" ]; do
      code=$(request POST /trenzel/r/record/ "$work/pilot.form" "multipart/form-data, boundary=aabbcc")
      if [ "$code" = 200 ]; then
        echo >>"$work/accepted$u"
      elif [ "$code" = 503 ] || [ "$code" = 429 ]; then
        sleep 0.2
      fi
    done
    exit 0
  ) &
  uploaders+=($!)
done
sleep 2
accepted() { cat "$work"/accepted* 2>/dev/null | wc -l || true; }
before=$(accepted)
start=$(now)
load "verification busy"
end=$(now)
after=$(accepted)
touch "$work/stop"
wait "${uploaders[@]}" || true

echo "== requests per second"
printf '%s' "$summary"
awk -v s="$start" -v e="$end" -v n=$((after - before)) \
  'BEGIN { printf "uploads verified and ranked during the busy phase: %d, %.2f per second (2 workers)\n", n, n / (e - s) }'
exit $failed
