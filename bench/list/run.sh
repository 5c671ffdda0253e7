#!/usr/bin/env bash
# Benchmark of a host path listing against a report run of the same search.
#
# usage: bench/list/run.sh [RUNS]   (default 7 runs per tree)
#        MRV=path/to/mrv bench/list/run.sh [RUNS]   (that binary instead)
#
# Builds mrv (Release) in build-list-release, makes under $TMPDIR/mrv-bench (default /tmp) the
# default tree (20,000 directories, 200,000 files) and a flat one (one
# directory of 50,000 matching files, where each match's host path is asked
# for right after the matches before it in the same directory), then for
# each tree alternates, warm cache:
#   MRV_DRIVES="C=/;D=TREE" mrv '*.TXT' /D /D       (in a temporary directory on C)
#   MRV_DRIVES="C=/;D=TREE" mrv --list '*.TXT' /D > /dev/null
# and prints the median wall times, their ratio and the peak memory of each.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${1:-7}"
build="$here/build-list-release"
trees="${TMPDIR:-/tmp}/mrv-bench"

. "$here/bench/lib.sh"
mrv="$(release_mrv "$build")"

make_flat() {
  if [ ! -f "$trees/flat50k.done" ]; then
    rm -rf "${trees:?}/flat50k"
    mkdir -p "$trees/flat50k/many"
    (cd "$trees/flat50k/many" && seq 1 50000 | sed 's/^/match number /; s/$/.txt/' |
      xargs -d '\n' sh -c 'for f; do printf x >"$f"; done' sh)
    touch "$trees/flat50k.done"
  fi
}

work="$(mktemp -d "${TMPDIR:-/tmp}"/mrv-bench-list-XXXXXX)"
trap 'rm -rf "$work"' EXIT

run_report() { (cd "$work" && MRV_DRIVES="C=/;D=$1" "$mrv" '*.TXT' /D /D </dev/null); }
run_list() { (cd "$work" && MRV_DRIVES="C=/;D=$1" "$mrv" --list '*.TXT' /D </dev/null); }

max_rss() {  # COMMAND...: peak memory in KB
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
}

bench_tree() {  # NAME
  local tree="$trees/$1" report_times=() list_times=()
  run_report "$tree"
  run_list "$tree" >/dev/null  # warm the cache
  for _ in $(seq "$runs"); do
    report_times+=("$(seconds run_report "$tree")")
    list_times+=("$(seconds run_list "$tree")")
  done
  local r l paths report_rss list_rss
  r=$(printf '%s\n' "${report_times[@]}" | median)
  l=$(printf '%s\n' "${list_times[@]}" | median)
  paths=$(run_list "$tree" | wc -l)
  report_rss=$(cd "$work" && MRV_DRIVES="C=/;D=$tree" max_rss "$mrv" '*.TXT' /D /D)
  list_rss=$(cd "$work" && MRV_DRIVES="C=/;D=$tree" max_rss "$mrv" --list '*.TXT' /D)
  printf '%s: %d paths; report median %.3f s, list median %.3f s, ratio %.2fx; max RSS report %d KB, list %d KB (%d runs each)\n' \
    "$1" "$paths" "$r" "$l" "$(echo "$l / $r" | bc -l)" "$report_rss" "$list_rss" "$runs"
  echo "  report: ${report_times[*]}"
  echo "  list:   ${list_times[*]}"
}

make_tree default >/dev/null
make_flat
bench_tree default
bench_tree flat50k
