#!/usr/bin/env bash
# The speed benchmarks of the report run and of the screen's first page,
# against pruned GNU find, fd (all cores), bfs (one thread) and the plain
# walk (bench/speed/plain_walk.cpp, on one thread and on as many as mrv
# runs and as the machine has cores) doing the same work, and against the
# build of a baseline commit.  Every timed figure is the median over
# alternated blocks (bench/speed/alternate.sh) with its spread, each block
# with the host's load and steal.  Figures go to standard output;
# bench/speed.md records them.
#
# usage: bench/speed/run.sh [-b BLOCKS] [-t TREES] [-p PARTS] [ROUNDS [BASE-COMMIT]]
#   BLOCKS       alternated blocks per comparison (default 5)
#   TREES        the trees, comma-separated: default, large, usr (the
#                system's /usr; default: default,large)
#   PARTS        comma-separated, of: warm two-cores pools memory calls cold
#                first-page same (default all of them)
#   ROUNDS       rounds per block (default 5)
#   BASE-COMMIT  the build compared against (default: where this branch
#                left main, git merge-base HEAD main)
#
# Needs: cmake, g++, python3, bc, GNU find, fdfind (Debian fd-find), bfs,
# strace, tmux, /usr/bin/time, taskset; root for the cold-cache run
# (drop_caches).  A tool that is missing is installed with apt-get when the
# script runs as root, else the script names its package and stops.
# Trees are made once under $TMPDIR (default /tmp) with the shared tree
# maker: the default one (20,000 directories, 200,000 files) and the large
# one (100,000 / 1,000,000).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
blocks=5 tree_names=default,large parts=warm,two-cores,pools,memory,calls,cold,first-page,same
while getopts b:t:p: option; do
  case "$option" in
    b) blocks="$OPTARG" ;;
    t) tree_names="$OPTARG" ;;
    p) parts="$OPTARG" ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
rounds="${1:-5}"
base="${2:-$(git -C "$here" merge-base HEAD main)}"
tmp="${TMPDIR:-/tmp}"
trees="$tmp/mrv-bench"
work="$(mktemp -d "$tmp/mrv-speed-run-XXXXXX")"
trap 'rm -rf "$work"' EXIT
alternate="$here/bench/speed/alternate.sh"
want() { [[ ",$parts," == *",$1,"* ]]; }  # PART: whether it was asked for

# Each tool the runs need, with the Debian package that has it.
for entry in cmake:cmake g++:g++ python3:python3 bc:bc find:findutils fdfind:fd-find bfs:bfs \
  strace:strace tmux:tmux /usr/bin/time:time taskset:util-linux; do
  tool="${entry%%:*}" package="${entry#*:}"
  command -v "$tool" >/dev/null && continue
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    echo "installing $package (for $tool) with apt-get"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$package" >/dev/null
  else
    echo "$tool is missing: install the Debian package $package" >&2
    exit 1
  fi
done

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
g++ -O2 -std=c++20 -pthread -o "$work/plain_walk" "$here/bench/speed/plain_walk.cpp"
cores="$(nproc)"
mrv_threads=$((cores < 8 ? cores : 8))  # the default pool: the cores it may run on, at most 8
echo "mrv: $(git -C "$here" rev-parse --short HEAD), baseline: ${base:0:12}, $cores cores"
echo "fd: $(fdfind --version), bfs: $(bfs --version | head -1), find: $(find --version | head -1)"

. "$here/bench/lib.sh"

# The commands, as text for alternate.sh; the report lands in $work.  fd
# takes the pattern first and the tree as its one path; -H with the
# exclusion of hidden directories gives find's set (hidden files match).
find_cmd() { echo "find $1 -maxdepth 13 \\( -name '.*' -type d -prune \\) -o -iname '*.txt' -size +0 -type f -print"; }
bfs_cmd() { echo "bfs $1 -maxdepth 13 \\( -name '.*' -type d -prune \\) -o -iname '*.txt' -size +0 -type f -print"; }
fd_cmd() { echo "fdfind -H -I -i -t f -S +1b -d 13 -E '.*/' -g '*.txt' $1"; }
walk_cmd() { echo "${wrap:-} $work/plain_walk -t $2 $1"; }  # TREE THREADS
mrv_cmd() {  # BINARY TREE [ENV...]; $wrap (e.g. taskset -c 0,1) goes before the binary
  local bin="$1" tree="$2"
  shift 2
  echo "cd $work && env $* MRV_DRIVES='C=/;D=$tree' ${wrap:-} $bin '*.TXT' /D /D"
}

load() { uptime | sed 's/.*load average: /load /'; }
alt() { "$alternate" -b "$blocks" "$@"; }  # [-c A/B]... ROUNDS NAME=COMMAND...

# The walk on 6 threads, the pool's size until the round's third part,
# stays beside the walk on as many threads as mrv runs (when they differ).
warm_runs() {  # TREE
  local t="$1" six=() sixPair=()
  if [ "$mrv_threads" != 6 ] && [ "$cores" -ge 6 ]; then
    six=("walk-6=$(walk_cmd "$t" 6)")
    sixPair=(-c mrv/walk-6)
  fi
  echo "-- warm, all cores ($(load))"
  alt -c "mrv/walk-$mrv_threads" "${sixPair[@]}" -c "mrv/walk-$cores" -c mrv-threads-1/bfs -c mrv-threads-1/walk-1 \
    -c mrv/fd "$rounds" "find=$(find_cmd "$t")" "fd=$(fd_cmd "$t")" "bfs=$(bfs_cmd "$t")" \
    "walk-1=$(walk_cmd "$t" 1)" "walk-$mrv_threads=$(walk_cmd "$t" "$mrv_threads")" "${six[@]}" \
    "walk-$cores=$(walk_cmd "$t" "$cores")" \
    "mrv=$(mrv_cmd "$mrv" "$t")" "mrv-threads-1=$(mrv_cmd "$mrv" "$t" MRV_THREADS=1)" "baseline=$(mrv_cmd "$old" "$t")"
}

two_core_runs() {  # TREE
  local t="$1"
  echo "-- warm, 2 cores: taskset -c 0,1 ($(load))"
  wrap="taskset -c 0,1"
  alt -c mrv/mrv-threads-1 -c mrv/walk-2 "$rounds" "find=$wrap $(find_cmd "$t")" "fd=$wrap $(fd_cmd "$t")" \
    "walk-2=$(walk_cmd "$t" 2)" "mrv=$(mrv_cmd "$mrv" "$t")" "mrv-threads-1=$(mrv_cmd "$mrv" "$t" MRV_THREADS=1)" \
    "mrv-threads-2=$(mrv_cmd "$mrv" "$t" MRV_THREADS=2)"
  wrap=""
}

pool_runs() {  # TREE
  local t="$1"
  echo "-- pool sizes ($(load))"
  alt "$rounds" "find=$(find_cmd "$t")" "threads-2=$(mrv_cmd "$mrv" "$t" MRV_THREADS=2)" \
    "threads-4=$(mrv_cmd "$mrv" "$t" MRV_THREADS=4)" "threads-6=$(mrv_cmd "$mrv" "$t" MRV_THREADS=6)" \
    "threads-8=$(mrv_cmd "$mrv" "$t" MRV_THREADS=8)" \
    "threads-12=$(mrv_cmd "$mrv" "$t" MRV_THREADS=12)" "threads-15=$(mrv_cmd "$mrv" "$t" MRV_THREADS=15)"
}

memory_runs() {  # TREE
  local t="$1"
  echo "-- peak memory (maximum resident set size)"
  for entry in "mrv=" "mrv-threads-1=MRV_THREADS=1" "baseline=OLD"; do
    local name="${entry%%=*}" envs="${entry#*=}" bin="$mrv"
    if [ "$envs" = OLD ]; then bin="$old" envs=""; fi
    local kb
    kb=$( (cd "$work" && env $envs MRV_DRIVES="C=/;D=$t" /usr/bin/time -v "$bin" '*.TXT' /D /D </dev/null) 2>&1 >/dev/null |
      awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
    printf '%-14s %6.1f MB\n' "$name" "$(echo "$kb / 1024" | bc -l)"
  done
}

# The system calls of one run of each (strace -f -c), per directory read:
# the calls on files and directories, and the waits of the threads
# (sched_yield, futex) besides them.
call_counts() {  # TREE
  local t="$1" dirs
  echo "-- system calls (strace -f -c), per directory read"
  dirs=$(find "$t" -maxdepth 13 \( -name '.*' -type d -prune \) -o -type d -print | awk -F/ -v base="$(echo "$t" | tr -cd / | wc -c)" 'NF - 1 - base <= 12' | wc -l)
  for entry in "mrv=" "mrv-threads-1=MRV_THREADS=1" "walk-1=1" "walk-$mrv_threads=$mrv_threads"; do
    local name="${entry%%=*}" arg="${entry#*=}" out="$work/strace.${entry%%=*}"
    if [[ "$name" == mrv* ]]; then
      (cd "$work" && env $arg MRV_DRIVES="C=/;D=$t" strace -f -c -o "$out" "$mrv" '*.TXT' /D /D </dev/null >/dev/null)
    else
      strace -f -c -o "$out" "$work/plain_walk" -t "$arg" "$t" >/dev/null
    fi
    awk -v name="$name" -v dirs="$dirs" '
      $NF ~ /^(openat2|openat|getdents64|close|newfstatat|fstat|statx)$/ { n[$NF] = $4; files += $4 }
      $NF ~ /^(sched_yield|futex)$/ { n[$NF] = $4; waits += $4 }
      END { printf "%-14s %d directories: ", name, dirs;
            split("openat2 openat getdents64 close newfstatat fstat statx sched_yield futex", order, " ");
            for (i = 1; i <= 9; i++) if (order[i] in n) printf "%s %d  ", order[i], n[order[i]];
            printf " = %.2f per directory (%.2f on files, %.2f waits)\n", (files + waits) / dirs, files / dirs, waits / dirs }' "$out"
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

# same_matches TREE: the matches of every command that is timed against
# the report run, which must all be the report's lines: a comparison of
# different work is no comparison, so the script stops there.  On /usr the
# report and the plain walk also list the links to regular files, which
# find, bfs and fd (-type f) leave out: there the counts are only shown.
same_matches() {
  local t="$1" counts
  counts="find $(bash -c "$(find_cmd "$t")" | wc -l) fd $(bash -c "$(fd_cmd "$t")" | wc -l)"
  counts+=" bfs $(bash -c "$(bfs_cmd "$t")" | wc -l) walk-1 $("$work/plain_walk" "$t")"
  counts+=" walk-$cores $("$work/plain_walk" -t "$cores" "$t")"
  local lines
  lines=$(wc -l <"$work/MORVAL.OUT")
  echo "matches: $counts, MORVAL.OUT $lines lines"
  [ "$t" = /usr ] && return
  set -- $counts
  while [ $# -gt 0 ]; do
    if [ "$2" != "$lines" ]; then
      echo "$1 found $2 matches, the report has $lines lines: not the same work" >&2
      exit 1
    fi
    shift 2
  done
}

for name in ${tree_names//,/ }; do
  case "$name" in
    default) echo "default: $(make_tree default)" ;;
    large) echo "large: $(make_tree large --dirs 100000 --files 1000000)" ;;
    usr) echo "usr: the system's /usr" ;;
    *) echo "no tree named $name" >&2 && exit 2 ;;
  esac
done
for name in ${tree_names//,/ }; do
  t=/usr
  [ "$name" = usr ] || t="$(cd "$trees/$name" && pwd -P)"  # find and bfs do not enter a root that is a link
  echo "== $name tree"
  (cd "$work" && MRV_DRIVES="C=/;D=$t" "$mrv" '*.TXT' /D /D </dev/null)
  find "$t" >/dev/null  # warm the cache
  same_matches "$t"
  if want warm; then warm_runs "$t"; fi
  if want two-cores; then two_core_runs "$t"; fi
  if want pools; then pool_runs "$t"; fi
  if want memory; then memory_runs "$t"; fi
  if want calls; then call_counts "$t"; fi
done
if want cold; then
  echo "== default tree, cold"
  cold_run "$(cd "$trees/default" && pwd -P)"
fi
if want first-page; then
  echo "== first page of screen mode (tmux 80x25), default tree"
  "$here/bench/speed/first_page.sh" -b "$blocks" "$mrv" "$(cd "$trees/default" && pwd -P)" "$rounds" "$old"
fi
if want same; then
  echo "== MORVAL.OUT against the baseline"
  for name in ${tree_names//,/ }; do
    [ "$name" = usr ] && continue  # (its own line below)
    for pattern in '*.TXT' '*.*' 'A*.?'; do
      python3 "$here/bench/search/crosscheck.py" --same "$old" "$mrv" "$(cd "$trees/$name" && pwd -P)" "$pattern"
    done
  done
  python3 "$here/bench/search/crosscheck.py" --same "$old" "$mrv" /usr '*.H'
fi
