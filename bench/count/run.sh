#!/usr/bin/env bash
# Benchmark of the scan's progress count: the same report run with the count
# shown and without it, alternated.
#
# usage: bench/count/run.sh [RUNS]   (default 15 runs each)
#        MRV=path/to/mrv bench/count/run.sh [RUNS]   (that binary instead)
#
# Builds mrv (Release) in build-count-release, makes under $TMPDIR/mrv-bench
# (default /tmp) the default tree (20,000 directories, 200,000 files) and a
# wide one (100,000 directories, no files: the scan is all there is), then
# for each tree alternates, warm cache, in a temporary directory on C:
#   MRV_DRIVES="C=/;D=TREE" mrv '*.ZZZ' /D /D </dev/null >/dev/null 2>PTY
#       (nothing drawn, standard error a terminal: the count is shown there)
#   the same with 2>/dev/null (the count is not shown)
# and prints for each the median wall time, the lowest and highest, the
# quartiles, and the ratio of the medians.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
runs="${1:-15}"
. "$here/bench/lib.sh"
mrv="$(release_mrv "$here/build-count-release")"

# 250 x 400 empty directories below the root.
wide_tree() {
  python3 -c '
import os, sys
for i in range(250):
    for j in range(400):
        os.makedirs(f"{sys.argv[1]}/d{i}/e{j}")
' "$1"
}

work="$(mktemp -d "${TMPDIR:-/tmp}"/mrv-bench-count-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# TREE RUNS: alternated runs with and without the count, one line each
# "with SECONDS" / "without SECONDS", and what the pty got in the last run.
alternate() {
  (cd "$work" && MRV_DRIVES="C=/;D=$1" python3 - "$mrv" "$2" <<'PY'
import os, pty, subprocess, sys, time
mrv, runs = sys.argv[1], int(sys.argv[2])
args = [mrv, "*.ZZZ", "/D", "/D"]
def once(with_count):
    master = slave = None
    if with_count:
        master, slave = pty.openpty()
        os.set_blocking(master, False)
    err = slave if with_count else subprocess.DEVNULL
    start = time.monotonic()
    subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err, check=True)
    took = time.monotonic() - start
    got = b""
    if with_count:
        os.close(slave)
        try:
            while True:
                chunk = os.read(master, 65536)
                if not chunk:
                    break
                got += chunk
        except OSError:
            pass
        os.close(master)
    return took, got
once(True); once(False)  # warm the cache
last = b""
for i in range(runs):
    for with_count in ((True, False) if i % 2 == 0 else (False, True)):
        took, got = once(with_count)
        print(("with" if with_count else "without"), f"{took:.4f}")
        if got:
            last = got
print("pty", repr(last[-120:]))
PY
  )
}

stats() {  # numbers on standard input: median, lowest, highest, quartiles
  sort -n | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    q1 = v[int((NR + 3) / 4)]; q3 = v[int((3 * NR + 1) / 4)]
    printf "median %.3f s  (lowest %.3f, q1 %.3f, q3 %.3f, highest %.3f)\n", m, v[1], q1, q3, v[NR] }'
}

bench_tree() {  # NAME
  local out
  out="$(alternate "$trees/$1" "$runs")"
  local with without
  with="$(awk '$1 == "with" { print $2 }' <<<"$out")"
  without="$(awk '$1 == "without" { print $2 }' <<<"$out")"
  echo "== $1: $runs runs each, alternated"
  echo "  count shown:     $(stats <<<"$with")"
  echo "  count not shown: $(stats <<<"$without")"
  local mw mo
  mw="$(median <<<"$with")"
  mo="$(median <<<"$without")"
  echo "  ratio of the medians (shown / not shown): $(echo "scale=3; $mw / $mo" | bc -l)"
  echo "  last bytes on the pty: $(grep '^pty' <<<"$out" | cut -c5-)"
}

echo "default tree: $(make_tree default)"
make_once wide100k wide_tree
echo "wide tree: 100,000 directories, no files"
bench_tree default
bench_tree wide100k
