#!/usr/bin/env bash
# Builds of mrv against each other on one tree: the report run of each, in
# turn, ROUNDS times in each of BLOCKS blocks (bench/speed/alternate.sh);
# prints per build the median over the blocks with its spread, and its
# ratio to the first build.  For telling apart two steps whose difference
# is smaller than the machine's noise.
#
# usage: bench/speed/builds.sh [-b BLOCKS] TREE ROUNDS MRV...
set -euo pipefail
blocks=1
if [ "${1:-}" = -b ]; then
  blocks="$2"
  shift 2
fi
tree="$1" rounds="$2"
shift 2
work="$(mktemp -d "${TMPDIR:-/tmp}/mrv-builds-XXXXXX")"
trap 'rm -rf "$work"' EXIT
runs=()
for bin in "$@"; do
  runs+=("$bin=cd $work && MRV_DRIVES='C=/;D=$tree' $(realpath "$bin") '*.TXT' /D /D")
done
"$(dirname "${BASH_SOURCE[0]}")/alternate.sh" -b "$blocks" "$rounds" "${runs[@]}"
