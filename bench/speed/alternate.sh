#!/usr/bin/env bash
# Alternated runs of several commands on the same work, in blocks: each
# round of a block runs every command once, in turn (the first command of
# the round moves on by one each round, so no command always follows the
# same one); each block prints the host's load before it (load averages,
# /proc/loadavg) and the share of the CPU time the virtual machine's host
# took during it (steal).  At the end, per command: the median over the
# blocks of each block's median wall time, with the lowest and highest
# block median and the quartiles of all its runs; and its ratio to the
# first command (per block, its median over the first's median), as the
# median over the blocks with the lowest and highest block's ratio.
#
# Then, for each -c A/B, A's ratio to B in the same way.
#
# usage: bench/speed/alternate.sh [-b BLOCKS] [-c NAME/NAME]... ROUNDS NAME=COMMAND...
#   BLOCKS  blocks (default 1); ROUNDS  rounds per block
#   (each COMMAND is run with bash -c, its output thrown away)
set -euo pipefail
blocks=1 pairs=""
while getopts b:c: option; do
  case "$option" in
    b) blocks="$OPTARG" ;;
    c) pairs+="$OPTARG " ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
rounds="$1"
shift
names=() commands=()
for entry in "$@"; do
  names+=("${entry%%=*}")
  commands+=("${entry#*=}")
done
n=${#commands[@]}
raw="$(mktemp "${TMPDIR:-/tmp}/mrv-alternate-XXXXXX")"
trap 'rm -f "$raw"' EXIT

. "$(dirname "${BASH_SOURCE[0]}")/blocks.sh"

for ((b = 1; b <= blocks; b++)); do
  block_begin
  for ((r = 0; r < rounds; r++)); do
    for ((k = 0; k < n; k++)); do
      i=$(((r + k) % n))
      start=$(date +%s%N)
      bash -c "${commands[$i]}" >/dev/null 2>&1 </dev/null || true
      end=$(date +%s%N)
      echo "$b $i $(((end - start) / 1000))" >>"$raw"
    done
  done
  block_end "$b"
done
block_summary "$raw" "$blocks" "$pairs" "${names[@]}"
