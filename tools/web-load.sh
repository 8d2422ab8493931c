#!/usr/bin/env bash
# Load test of the web service on loopback with wrk: the host list and a ranking list, each for
# DURATION seconds over CONNECTIONS connections. Prints wrk's requests per second and latency
# percentiles, and fails unless every answer was a 200 without socket errors.
#   tools/web-load.sh [BUILD_DIR] [DURATION] [CONNECTIONS]     (build/release, 10, 64)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
duration=${2:-10}
connections=${3:-64}
command -v wrk >/dev/null || { echo "wrk is missing: tools/install-deps.sh installs it" >&2; exit 2; }
if [ ! -x "$build/bin/trenzel_web" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j "$(nproc)" --target trenzel_web
fi

work=$(mktemp -d)
server=""
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

"$build/bin/trenzel_web" --port 0 --database "$work/ranking.sqlite" --threads 4 >"$work/out" &
server=$!
for _ in $(seq 100); do grep -q '^listening on' "$work/out" 2>/dev/null && break; sleep 0.05; done
port=$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$work/out")
[ -n "$port" ] || { echo "the server did not start" >&2; exit 1; }

# A few hosts and ranked records, so that the lists answer lines.
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
request() { # METHOD PATH [BODY_FILE CONTENT_TYPE]
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  if [ $# -gt 2 ]; then
    printf '%s %s HTTP/1.1\r\nHost: l\r\nConnection: close\r\nContent-Type: %s\r\nContent-Length: %d\r\n\r\n' \
      "$1" "$2" "$4" "$(stat -c %s "$3")" >&3
    cat "$3" >&3
  else
    printf '%s %s HTTP/1.1\r\nHost: l\r\nConnection: close\r\n\r\n' "$1" "$2" >&3
  fi
  head -c 12 <&3 | grep -q ' 200' || { echo "seeding failed: $1 $2" >&2; exit 1; }
  exec 3<&-
}
request GET "/trenzel/r/server/?cmd=add&port=10040&name=load"
for i in $(seq 20); do
  { for v in 104 1 0 1 $((i * 1000)) $i 60 1 5; do le32 "$v"; done; printf 'load1'
    le32 600; head -c 1200 /dev/zero; } | gzip -c >"$work/record.gz"
  { printf -- '--aabbcc\r\nContent-Disposition: form-data; name="data"; filename="%d.dat"\r\n' "$i"
    printf 'Content-Type: application/octet-stream\r\n\r\n'; cat "$work/record.gz"; printf -- '--aabbcc--'
  } >"$work/form"
  request POST /trenzel/r/record/ "$work/form" "multipart/form-data, boundary=aabbcc"
done

failed=0
for path in "/trenzel/r/server/" "/trenzel/r/record/?cmd=list&version=104&mode=1&stage=0"; do
  echo "== GET $path for ${duration}s, $connections connections"
  wrk -t 4 -c "$connections" -d "${duration}s" --latency "http://127.0.0.1:$port$path" | tee "$work/wrk"
  if grep -qE 'Non-2xx|Socket errors' "$work/wrk"; then
    echo "ERRORS on $path" >&2
    failed=1
  else
    echo "errors: 0"
  fi
done
exit $failed
