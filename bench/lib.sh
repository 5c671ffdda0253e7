# Pieces the benchmark scripts share.  Source it after setting `here` (the
# project root) and `trees` (where the trees are kept; $TMPDIR/mrv-bench,
# or /tmp/mrv-bench, when not set).
: "${trees:=${TMPDIR:-/tmp}/mrv-bench}"

# make_tree NAME ARGS...: the tree of make-tree.py with these arguments under
# $trees/NAME, made once; prints its summary.
make_tree() {
  local name="$1"
  shift
  if [ ! -f "$trees/$name.done" ]; then
    mkdir -p "$trees"
    rm -rf "${trees:?}/$name"
    python3 "$here/../shared/bench/make-tree.py" "$trees/$name" "$@" >"$trees/$name.summary"
    touch "$trees/$name.done"
  fi
  cat "$trees/$name.summary"
}

# seconds COMMAND...: wall seconds of one run, output discarded.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

# median: the median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# release_mrv BUILD-DIR: prints the mrv to time: $MRV when set (another
# build, to compare with), else a Release build of this checkout in
# BUILD-DIR, made now.  Needs `here`.
release_mrv() {
  if [ -n "${MRV:-}" ]; then
    echo "$MRV"
    return
  fi
  cmake -S "$here" -B "$1" -DCMAKE_BUILD_TYPE=Release -DMRV_TESTS=OFF >/dev/null
  cmake --build "$1" --target mrv -j"$(nproc)" >/dev/null
  echo "$1/mrv"
}

# make_once NAME COMMAND...: runs COMMAND with the path $trees/NAME as its
# last argument, once: later calls find it made.
make_once() {
  local name="$1"
  shift
  [ -f "$trees/$name.done" ] && return
  mkdir -p "$trees"
  rm -rf "${trees:?}/$name"
  "$@" "$trees/$name"
  touch "$trees/$name.done"
}
