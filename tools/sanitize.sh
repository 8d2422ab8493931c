#!/usr/bin/env bash
# The whole test suite under the sanitizers, in one command: builds build/asan (AddressSanitizer
# with UndefinedBehaviorSanitizer) and build/tsan (ThreadSanitizer) and runs every test in each.
# Clean means no test failed and no sanitizer reported anything (a report fails its test). The
# TSan build's tests run Mesa's llvmpipe without its threads, so a race report means our code.
#   tools/sanitize.sh [asan|tsan]...     both when none is named
# TRENZEL_JOBS caps the build's jobs (default 8), TRENZEL_TEST_JOBS ctest's (default 6).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kinds=("$@")
[ ${#kinds[@]} -eq 0 ] && kinds=(asan tsan)
export TRENZEL_JOBS=${TRENZEL_JOBS:-8}
test_jobs=${TRENZEL_TEST_JOBS:-6}
failed=()
for kind in "${kinds[@]}"; do
  case $kind in
    asan|tsan) ;;
    *) echo "unknown build: $kind (asan or tsan)" >&2; exit 2 ;;
  esac
  echo "== building $kind"
  "$root/tools/dev.sh" build "$kind"
  echo "== testing $kind"
  if ! (cd "$root/build/$kind" && ctest -j "$test_jobs" --output-on-failure); then
    failed+=("$kind")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "== not clean: ${failed[*]}"
  exit 1
fi
echo "== clean: ${kinds[*]}"
