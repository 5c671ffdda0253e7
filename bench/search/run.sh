#!/usr/bin/env bash
# Benchmark of a report run against GNU find doing the same work.
#
# usage: bench/search/run.sh [RUNS]   (default 7 runs per tree)
#
# Builds mrv (Release) in build-search-release, makes the default tree
# (20,000 directories, 200,000 files) and the large one (100,000 / 1,000,000)
# under $TMPDIR/mrv-bench (default /tmp) once, then for each tree alternates, warm cache:
#   MRV_DRIVES="C=/;D=TREE" mrv '*.TXT' /D /D     (in a temporary directory on C)
#   find TREE -maxdepth 13 \( -name '.*' -type d -prune \) -o -iname '*.txt' -size +0 -type f -print
# and prints the median wall times, their ratio and the peak memory of mrv.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${1:-7}"
build="$here/build-search-release"
trees="${TMPDIR:-/tmp}/mrv-bench"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMRV_TESTS=OFF >/dev/null
cmake --build "$build" --target mrv >/dev/null
mrv="$build/mrv"

. "$here/bench/lib.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}"/mrv-bench-run-XXXXXX)"
trap 'rm -rf "$work"' EXIT

run_mrv() { (cd "$work" && MRV_DRIVES="C=/;D=$1" "$mrv" '*.TXT' /D /D </dev/null); }
run_find() { find "$1" -maxdepth 13 \( -name '.*' -type d -prune \) -o -iname '*.txt' -size +0 -type f -print; }

bench_tree() {  # NAME
  local tree="$trees/$1" mrv_times=() find_times=()
  run_mrv "$tree"
  run_find "$tree" >/dev/null  # warm the cache
  for _ in $(seq "$runs"); do
    mrv_times+=("$(seconds run_mrv "$tree")")
    find_times+=("$(seconds run_find "$tree")")
  done
  local m f
  m=$(printf '%s\n' "${mrv_times[@]}" | median)
  f=$(printf '%s\n' "${find_times[@]}" | median)
  local lines
  lines=$(tr -cd '\n' <"$work/MORVAL.OUT" | wc -c)
  local rss
  rss=$( (cd "$work" && MRV_DRIVES="C=/;D=$tree" /usr/bin/time -v "$mrv" '*.TXT' /D /D </dev/null) 2>&1 >/dev/null |
    awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
  printf '%s: %d report lines; mrv median %.3f s, find median %.3f s, ratio %.2fx; mrv max RSS %d KB (%d runs each)\n' \
    "$1" "$lines" "$m" "$f" "$(echo "$m / $f" | bc -l)" "$rss" "$runs"
  echo "  mrv:  ${mrv_times[*]}"
  echo "  find: ${find_times[*]}"
}

make_tree default
make_tree large --dirs 100000 --files 1000000
bench_tree default
bench_tree large
