#!/usr/bin/env bash
# The serial part of a report run: the CPU time of the main thread (which
# takes each listing the workers made ready and writes the report), against
# the whole run's wall time and CPU time, sampled with perf on task-clock;
# then the main thread's busiest functions.
#
# usage: bench/speed/serial.sh MRV TREE [THREADS]
set -euo pipefail
mrv="$(realpath "$1")"
tree="$2"
threads="${3:-}"
work="$(mktemp -d "${TMPDIR:-/tmp}/mrv-serial-XXXXXX")"
trap 'rm -rf "$work"' EXIT
freq=10000
run() { (cd "$work" && env ${threads:+MRV_THREADS=$threads} MRV_DRIVES="C=/;D=$tree" "$@" </dev/null >/dev/null 2>&1); }
run "$mrv" '*.TXT' /D /D
start=$(date +%s%N)
run "$mrv" '*.TXT' /D /D
end=$(date +%s%N)
run perf record -q -e task-clock -F "$freq" -s -o "$work/perf.data" "$mrv" '*.TXT' /D /D
perf report -i "$work/perf.data" --sort pid --stdio -n -g none 2>/dev/null | awk -v freq="$freq" -v wall="$(( (end - start) / 1000 ))" '
  /^ +[0-9.]+%/ { n = $2; split($3, id, ":"); total += n; if (main == "" || id[1] + 0 < mainId) { main = n; mainId = id[1] + 0 } ; threads++ }
  END { printf "threads %d, wall %.3f s (a run without perf), CPU %.3f s in all, main thread %.3f s (%.0f%% of the wall time)\n",
               threads, wall / 1e6, total / freq, main / freq, 100 * (main / freq) / (wall / 1e6) }'
main=$(perf report -i "$work/perf.data" --sort pid --stdio -g none 2>/dev/null | awk '/^ +[0-9.]+%/ { split($2, id, ":"); print id[1] }' | sort -n | head -1)
echo "main thread's functions (self time, share of the main thread):"
perf report -i "$work/perf.data" --tid="$main" --sort sym --stdio -g none --percentage relative 2>/dev/null |
  awk '/^ +[0-9.]+%/ { print "  " $0; if (++n == 15) exit }'
