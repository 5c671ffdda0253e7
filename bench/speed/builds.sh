#!/usr/bin/env bash
# Builds of mrv against each other on one tree: the report run of each, in
# turn, ROUNDS times; prints per build the median, the lowest and the first
# quartile of the wall times (seconds).  For telling apart two steps whose
# difference is smaller than the machine's noise.
#
# usage: bench/speed/builds.sh TREE ROUNDS MRV...
set -euo pipefail
tree="$1" rounds="$2"
shift 2
work="$(mktemp -d "${TMPDIR:-/tmp}/mrv-builds-XXXXXX")"
trap 'rm -rf "$work"' EXIT
declare -A times
for ((r = 0; r < rounds; r++)); do
  for bin in "$@"; do
    start=$(date +%s%N)
    (cd "$work" && MRV_DRIVES="C=/;D=$tree" "$bin" '*.TXT' /D /D </dev/null >/dev/null 2>&1) || true
    end=$(date +%s%N)
    times[$bin]+="$(( (end - start) / 1000 )) "
  done
done
for bin in "$@"; do
  echo "${times[$bin]}" | tr ' ' '\n' | grep -v '^$' | sort -n |
    awk -v bin="$bin" '{ v[NR] = $1 } END { printf "%-40s median %.4f  lowest %.4f  first quartile %.4f\n", bin, v[int((NR + 1) / 2)] / 1e6, v[1] / 1e6, v[int(NR / 4) + 1] / 1e6 }'
done
