#!/usr/bin/env bash
# Peak memory (max RSS) of a headless screen run that pages with Enter
# through N matches, then on the final page goes Home, End and ends with
# Enter: the build with paging back against one built with
# -DMRV_BENCH_NO_PAGE_HISTORY=ON, which keeps only the page on view.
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

# N files of one byte, 1,000 to a directory, half of them with long names
# (aliases), as tests/reliability/paging_memory.sh makes them.
make_files() {
  python3 - "$1" "$2" <<'PY'
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    d = os.path.join(root, "D%04d" % (i // 1000))
    if i % 1000 == 0:
        os.makedirs(d, exist_ok=True)
    name = ("F%06d.TXT" % i) if i % 2 else ("file number %06d of many.txt" % i)
    with open(os.path.join(d, name), "wb") as f:
        f.write(b"x")
PY
}

# peak MRV DRIVE N: "EXIT KIB" of one run
peak() {
  python3 - "$1" "$2" "$3" <<'PY'
import os, resource, subprocess, sys
mrv, drive, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
pages = n // 17
# Enter through every full page; on the final page Home, End, Enter.
keys = b"\r" * pages + b"\x1b[1~" + b"\x1b[4~" + b"\r"
env = dict(os.environ, MRV_DRIVES="C=" + drive)
run = subprocess.run([mrv, "*.TXT", "/C"], input=keys, cwd=drive, env=env,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(run.returncode, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
}

stats() {  # the median, lowest and highest of the numbers on standard input
  sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%d %d %d\n", m, v[1], v[NR] }'
}

echo "| Matches | Build | Runs | Max RSS median (KiB) | lowest - highest | Exit codes |"
echo "|---|---|---|---|---|---|"
for n in "${counts[@]}"; do
  rm -rf "$work/c"
  mkdir -p "$work/c"
  make_files "$work/c" "$n"
  : >"$work/with" && : >"$work/without" && : >"$work/codes"
  for ((r = 0; r < runs; r++)); do  # alternated
    read -r code kib < <(peak "$with" "$work/c" "$n"); echo "$kib" >>"$work/with"; echo "$code" >>"$work/codes.with"
    read -r code kib < <(peak "$without" "$work/c" "$n"); echo "$kib" >>"$work/without"; echo "$code" >>"$work/codes.without"
  done
  for b in with without; do
    read -r med lo hi < <(stats <"$work/$b")
    label=$([ "$b" = with ] && echo "paging back" || echo "history off")
    echo "| $n | $label | $runs | $med | $lo - $hi | $(sort -u "$work/codes.$b" | tr '\n' ' ')|"
  done
  rm -f "$work/codes.with" "$work/codes.without"
done
