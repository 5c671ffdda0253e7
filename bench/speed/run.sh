#!/usr/bin/env bash
# The speed benchmarks of the report run and of the screen's first page,
# against pruned GNU find, fd (all cores) and bfs doing the same work, and
# against the build of a baseline commit.  Figures go to standard output;
# bench/speed.md records them.
#
# usage: bench/speed/run.sh [ROUNDS [BASE-COMMIT]]
#   ROUNDS       alternated rounds per comparison (default 9)
#   BASE-COMMIT  the build compared against (default: where this branch
#                left main, git merge-base HEAD main)
#
# Needs: cmake, python3, GNU find, fdfind (Debian fd-find), bfs, strace,
# tmux, /usr/bin/time, taskset; root for the cold-cache run (drop_caches).
# Trees are made once under $TMPDIR (default /tmp) with the shared tree
# maker: the default one (20,000 directories, 200,000 files) and the large
# one (100,000 / 1,000,000).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rounds="${1:-9}"
base="${2:-$(git -C "$here" merge-base HEAD main)}"
tmp="${TMPDIR:-/tmp}"
trees="$tmp/mrv-bench"
work="$(mktemp -d "$tmp/mrv-speed-run-XXXXXX")"
trap 'rm -rf "$work"' EXIT
alternate="$here/bench/speed/alternate.sh"

echo "== build"
cmake -S "$here" -B "$here/build-speed-release" -DCMAKE_BUILD_TYPE=Release -DMRV_TESTS=OFF >/dev/null
cmake --build "$here/build-speed-release" --target mrv -j"$(nproc)" >/dev/null
mrv="$here/build-speed-release/mrv"
basedir="$tmp/mrv-speed-base-${base:0:12}"
if [ ! -x "$basedir/build/mrv" ]; then
  rm -rf "$basedir" && mkdir -p "$basedir/src"
  git -C "$here" archive "$base" | tar -x -C "$basedir/src"
  cmake -S "$basedir/src" -B "$basedir/build" -DCMAKE_BUILD_TYPE=Release -DMRV_TESTS=OFF >/dev/null
  cmake --build "$basedir/build" --target mrv -j"$(nproc)" >/dev/null
fi
old="$basedir/build/mrv"
g++ -O2 -std=c++20 -o "$work/plain_walk" "$here/bench/speed/plain_walk.cpp"
echo "mrv: $(git -C "$here" rev-parse --short HEAD), baseline: ${base:0:12}, $(nproc) cores"

. "$here/bench/lib.sh"

# The commands, as text for alternate.sh; the report lands in $work.
find_cmd() { echo "find $1 -maxdepth 13 \\( -name '.*' -type d -prune \\) -o -iname '*.txt' -size +0 -type f -print"; }
bfs_cmd() { echo "bfs $1 -maxdepth 13 \\( -name '.*' -type d -prune \\) -o -iname '*.txt' -size +0 -type f -print"; }
fd_cmd() { echo "fdfind -I -i -t f -g '*.txt' -S +1b -d 13 . $1"; }
mrv_cmd() {  # BINARY TREE [ENV...]; $wrap (e.g. taskset -c 0,1) goes before the binary
  local bin="$1" tree="$2"
  shift 2
  echo "cd $work && env $* MRV_DRIVES='C=/;D=$tree' ${wrap:-} $bin '*.TXT' /D /D"
}

load() { uptime | sed 's/.*load average: /load /'; }

# One alternated run, then the share of the CPU time the virtual machine's
# host took meanwhile (steal, of the time the machine's CPUs ran or waited
# to run): a thread waits for the host with its clock running, so a shared
# host lengthens the runs with many threads most.
alt() {
  local u n s i w q sq st rest
  read -r _ u n s i w q sq st rest </proc/stat
  local before=("$u" "$n" "$s" "$q" "$sq" "$st")
  "$alternate" "$@"
  read -r _ u n s i w q sq st rest </proc/stat
  local busy=$(( u - before[0] + n - before[1] + s - before[2] + q - before[3] + sq - before[4] ))
  local stolen=$(( st - before[5] ))
  echo "   (steal: $(( 100 * stolen / (busy + stolen + 1) )) % of the CPU time)"
}

warm_runs() {  # TREE
  local t="$1"
  echo "-- warm, all cores ($(load))"
  alt "$rounds" "find=$(find_cmd "$t")" "fd=$(fd_cmd "$t")" "bfs=$(bfs_cmd "$t")" \
    "mrv=$(mrv_cmd "$mrv" "$t")" "mrv-threads-1=$(mrv_cmd "$mrv" "$t" MRV_THREADS=1)" "baseline=$(mrv_cmd "$old" "$t")"
  echo "-- warm, 2 cores: taskset -c 0,1 ($(load))"
  wrap="taskset -c 0,1"
  alt "$rounds" "find=$wrap $(find_cmd "$t")" "fd=$wrap $(fd_cmd "$t")" \
    "mrv=$(mrv_cmd "$mrv" "$t")" "mrv-threads-1=$(mrv_cmd "$mrv" "$t" MRV_THREADS=1)" \
    "mrv-threads-2=$(mrv_cmd "$mrv" "$t" MRV_THREADS=2)"
  wrap=""
  echo "-- pool sizes ($(load))"
  alt "$rounds" "find=$(find_cmd "$t")" "threads-2=$(mrv_cmd "$mrv" "$t" MRV_THREADS=2)" \
    "threads-4=$(mrv_cmd "$mrv" "$t" MRV_THREADS=4)" "threads-6=$(mrv_cmd "$mrv" "$t" MRV_THREADS=6)" \
    "threads-8=$(mrv_cmd "$mrv" "$t" MRV_THREADS=8)" \
    "threads-12=$(mrv_cmd "$mrv" "$t" MRV_THREADS=12)" "threads-15=$(mrv_cmd "$mrv" "$t" MRV_THREADS=15)"
  echo "-- peak memory (maximum resident set size)"
  for entry in "mrv=" "mrv-threads-1=MRV_THREADS=1" "baseline=OLD"; do
    local name="${entry%%=*}" envs="${entry#*=}" bin="$mrv"
    if [ "$envs" = OLD ]; then bin="$old" envs=""; fi
    local kb
    kb=$( (cd "$work" && env $envs MRV_DRIVES="C=/;D=$t" /usr/bin/time -v "$bin" '*.TXT' /D /D </dev/null) 2>&1 >/dev/null |
      awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
    printf '%-14s %6.1f MB\n' "$name" "$(echo "$kb / 1024" | bc -l)"
  done
  echo "-- system calls (strace -f -c), per directory read"
  local dirs
  dirs=$(find "$t" -maxdepth 13 \( -name '.*' -type d -prune \) -o -type d -print | awk -F/ -v base="$(echo "$t" | tr -cd / | wc -c)" 'NF - 1 - base <= 12' | wc -l)
  for entry in "mrv=$mrv" "plain-walk=$work/plain_walk"; do
    local name="${entry%%=*}" bin="${entry#*=}" out="$work/strace.$name"
    if [ "$name" = mrv ]; then
      (cd "$work" && MRV_DRIVES="C=/;D=$t" strace -f -c -o "$out" "$bin" '*.TXT' /D /D </dev/null >/dev/null)
    else
      strace -f -c -o "$out" "$bin" "$t" >/dev/null
    fi
    awk -v name="$name" -v dirs="$dirs" '
      $NF ~ /^(openat2|openat|getdents64|close|newfstatat|fstat|statx)$/ { n[$NF] = $4; all += $4 }
      END { printf "%-12s %d directories: ", name, dirs;
            for (k in n) printf "%s %d  ", k, n[k];
            printf " = %.2f per directory\n", all / dirs }' "$out"
  done
}

cold_run() {  # TREE
  local t="$1" cold=$((rounds < 5 ? rounds : 5))
  [ -w /proc/sys/vm/drop_caches ] || { echo "-- cold cache: skipped (not root)"; return; }
  echo "-- cold cache, caches dropped before every run ($(load))"
  local drop="sync; echo 3 > /proc/sys/vm/drop_caches;"
  alt "$cold" "find=$drop $(find_cmd "$t")" "fd=$drop $(fd_cmd "$t")" "bfs=$drop $(bfs_cmd "$t")" \
    "mrv=$drop $(mrv_cmd "$mrv" "$t")" "mrv-threads-1=$drop $(mrv_cmd "$mrv" "$t" MRV_THREADS=1)"
}

echo "default: $(make_tree default)"
echo "large: $(make_tree large --dirs 100000 --files 1000000)"
for name in default large; do
  t="$(cd "$trees/$name" && pwd -P)"  # find and bfs do not enter a root that is a link
  echo "== $name tree"
  (cd "$work" && MRV_DRIVES="C=/;D=$t" "$mrv" '*.TXT' /D /D </dev/null)
  find "$t" >/dev/null  # warm the cache
  warm_runs "$t"
done
echo "== default tree, cold"
cold_run "$(cd "$trees/default" && pwd -P)"
echo "== first page of screen mode (tmux 80x25), default tree"
"$here/bench/speed/first_page.sh" "$mrv" "$(cd "$trees/default" && pwd -P)" "$rounds" "$old"
echo "== MORVAL.OUT against the baseline"
for name in default large; do
  for pattern in '*.TXT' '*.*' 'A*.?'; do
    python3 "$here/bench/search/crosscheck.py" --same "$old" "$mrv" "$(cd "$trees/$name" && pwd -P)" "$pattern"
  done
done
python3 "$here/bench/search/crosscheck.py" --same "$old" "$mrv" /usr '*.H'
