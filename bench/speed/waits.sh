#!/usr/bin/env bash
# The main thread's waits for the workers on a busy host: the report run of
# the default tree with the default pool against MRV_THREADS=1 (and
# against a baseline build when given), with a CPU-bound loop on every core
# besides whatever else the host runs.  Per command: the median wall time
# and CPU time (perf's task-clock, every thread) with their spread over
# alternated rounds, and the sched_yield and futex calls per directory.
#
# usage: bench/speed/waits.sh [ROUNDS [BASELINE-MRV [BUSY-LOOPS]]]
#   ROUNDS        alternated rounds (default 11)
#   BASELINE-MRV  a second binary to run with the default pool (optional)
#   BUSY-LOOPS    CPU-bound loops started for the runs (default: the cores)
#
# Needs: perf with the syscalls tracepoints (root), python3 and the shared
# tree maker for the default tree (made once under $TMPDIR/mrv-bench).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rounds="${1:-11}"
baseline="${2:-}"
loops="${3:-$(nproc)}"
tmp="${TMPDIR:-/tmp}"
trees="$tmp/mrv-bench"
work="$(mktemp -d "$tmp/mrv-waits-XXXXXX")"
hogs=()
cleanup() {
  for pid in "${hogs[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
. "$here/bench/lib.sh"

cmake -S "$here" -B "$here/build-speed-release" -DCMAKE_BUILD_TYPE=Release -DMRV_TESTS=OFF >/dev/null
cmake --build "$here/build-speed-release" --target mrv -j"$(nproc)" >/dev/null
mrv="$here/build-speed-release/mrv"
echo "default: $(make_tree default)"
tree="$(cd "$trees/default" && pwd -P)"
dirs=$(grep -o 'dirs=[0-9]*' "$trees/default.summary" | cut -d= -f2)

# NAME BINARY [ENV...]: one run; appends "wall cpu yields futexes" to $work/NAME.
run() {
  local name="$1" bin="$2"
  shift 2
  local start end stats
  start=$(date +%s%N)
  stats=$(cd "$work" && env "$@" MRV_DRIVES="C=/;D=$tree" perf stat -x, \
            -e task-clock,syscalls:sys_enter_sched_yield,syscalls:sys_enter_futex \
            -- "$bin" '*.TXT' /D /D 2>&1 >/dev/null </dev/null)
  end=$(date +%s%N)
  echo "$(( (end - start) / 1000 )) $(echo "$stats" | awk -F, '
    $3 == "task-clock" { cpu = $1 } $3 ~ /sched_yield/ { y = $1 } $3 ~ /futex/ { f = $1 }
    END { printf "%d %d %d", cpu * 1000, y, f }')" >>"$work/$name"
}

# median and spread of column COLUMN of file NAME, scaled by 1/DIVISOR.
figure() {
  local name="$1" column="$2" divisor="$3"
  awk -v c="$column" -v d="$divisor" '{ print $c / d }' "$work/$name" | sort -g |
    awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                              printf "%.3f (%.3f-%.3f)", m, v[1], v[NR] }'
}

(cd "$work" && MRV_DRIVES="C=/;D=$tree" "$mrv" '*.TXT' /D /D </dev/null)  # warm the cache
for ((i = 0; i < loops; i++)); do
  bash -c 'while :; do :; done' &
  hogs+=("$!")
done
echo "$loops busy loops started; $(uptime | sed 's/.*load average: /load /')"
names=(default threads-1)
[ -n "$baseline" ] && names+=(baseline)
for ((r = 0; r < rounds; r++)); do
  run default "$mrv"
  run threads-1 "$mrv" MRV_THREADS=1
  [ -n "$baseline" ] && run baseline "$baseline"
done
echo "after the runs: $(uptime | sed 's/.*load average: /load /')"
echo "$rounds rounds, $dirs directories; medians (min-max)"
for name in "${names[@]}"; do
  printf '%-10s wall %s s  cpu %s s  sched_yield/dir %s  futex/dir %s\n' "$name" \
    "$(figure "$name" 1 1000000)" "$(figure "$name" 2 1000000)" "$(figure "$name" 3 "$dirs")" "$(figure "$name" 4 "$dirs")"
done
