#!/usr/bin/env bash
# One alternated run of several commands on the same work: each round runs
# every command once, in turn; prints per command the median wall time, its
# ratio to the first command, and the times of every round.
#
# usage: bench/speed/alternate.sh ROUNDS NAME=COMMAND...
#   (each COMMAND is run with bash -c, its output thrown away)
set -euo pipefail
rounds="$1"
shift
names=() commands=()
for entry in "$@"; do
  names+=("${entry%%=*}")
  commands+=("${entry#*=}")
done
declare -A times
for ((r = 0; r < rounds; r++)); do
  for i in "${!commands[@]}"; do
    start=$(date +%s%N)
    bash -c "${commands[$i]}" >/dev/null 2>&1 </dev/null || true
    end=$(date +%s%N)
    times[$i]+="$(( (end - start) / 1000 )) "
  done
done
median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
first=""
for i in "${!commands[@]}"; do
  m=$(echo "${times[$i]}" | median)
  [ -z "$first" ] && first=$m
  printf '%-14s median %8.3f s  ratio %5.2fx  (%s)\n' "${names[$i]}" "$(echo "$m / 1000000" | bc -l)" \
    "$(echo "$m / $first" | bc -l)" "$(for t in ${times[$i]}; do printf '%.3f ' "$(echo "$t / 1000000" | bc -l)"; done)"
done
