#!/usr/bin/env bash
# Peak memory (max RSS) of a headless screen run that pages with Enter
# through N matches to the end: the build with paging back against one built
# with -DMRV_BENCH_NO_PAGE_HISTORY=ON, which keeps only the page on view.
# usage: bench/paging/run.sh [RUNS] [N...]   (defaults: 5 runs, 10000 100000)
# MRV=path and MRV_NO_HISTORY=path use builds made elsewhere.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${1:-5}"
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(10000 100000)

work="$(mktemp -d "${TMPDIR:-/tmp}/mrv-bench-paging-XXXXXX")"
trap 'rm -rf "$work"' EXIT

build() {  # DIR FLAGS...: a Release build of mrv alone in DIR
  local dir="$1"
  shift
  cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DMRV_TESTS=OFF "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)" --target mrv >/dev/null
  echo "$dir/mrv"
}
with="${MRV:-$(build "$here/build-bench-paging" -DMRV_BENCH_NO_PAGE_HISTORY=OFF)}"
without="${MRV_NO_HISTORY:-$(build "$here/build-bench-paging-off" -DMRV_BENCH_NO_PAGE_HISTORY=ON)}"

# peak MRV N: "EXIT KIB" of one run, measured by
# tests/reliability/paging_memory.sh (N one-byte files, 1,000 to a
# directory, half with long names; Enter on every page and the final one).
peak() {
  "$here/tests/reliability/paging_memory.sh" "$1" "$2" |
    sed -n 's/^.* exit \([0-9]*\), peak RSS \([0-9]*\) KiB.*$/\1 \2/p'
}

stats() {  # the median, lowest and highest of the numbers on standard input
  sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%d %d %d\n", m, v[1], v[NR] }'
}

echo "| Matches | Build | Runs | Max RSS median (KiB) | lowest - highest | Exit codes |"
echo "|---|---|---|---|---|---|"
for n in "${counts[@]}"; do
  : >"$work/with" && : >"$work/without"
  for ((r = 0; r < runs; r++)); do  # alternated
    for b in with without; do
      read -r code kib < <(peak "${!b}" "$n")
      echo "$kib" >>"$work/$b"
      echo "$code" >>"$work/codes.$b"
    done
  done
  for b in with without; do
    read -r med lo hi < <(stats <"$work/$b")
    label=$([ "$b" = with ] && echo "paging back" || echo "history off")
    echo "| $n | $label | $runs | $med | $lo - $hi | $(sort -u "$work/codes.$b" | tr '\n' ' ')|"
  done
  rm -f "$work/codes.with" "$work/codes.without"
done
