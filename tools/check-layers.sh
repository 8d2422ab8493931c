#!/usr/bin/env bash
# Fails on an include that points up the layers: a source of one folder may include only its own
# folder and the folders below it. The order, lowest first, is DEVELOPERS.md's "Layers" and the
# link order of the libraries in CMakeLists.txt. Tests, fuzz targets and benchmarks may reach
# any layer; the programs' own folders name what they may use.
#   tools/check-layers.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

layers=(vesk sgui config input media world render player content online app)
# Programs: the highest layer each may include.
declare -A program_top=([updater]=vesk [web]=input [tools]=app)

declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
check() {
  local folder=$1 top=$2
  local limit=${rank[$top]}
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/^[^:]*:[0-9]+:#include "([a-z]+)\/.*/\1/' <<<"$line")
    [ -n "${rank[$target]+x}" ] || continue
    if [ "${rank[$target]}" -gt "$limit" ]; then
      echo "$file includes $target/ above $top: ${line#*#include }" >&2
      status=1
    fi
  done < <(grep -rnE '^#include "[a-z]+/' "$folder" --include='*.h' --include='*.cpp' \
             | grep -vE "^$folder/([^:]*/)?(tests|fuzz|bench)/" || true)
}

for layer in "${layers[@]}"; do check "$layer" "$layer"; done
for program in "${!program_top[@]}"; do check "$program" "${program_top[$program]}"; done

if [ $status = 0 ]; then
  echo "layers: every include points down (${layers[*]})"
fi
exit $status
