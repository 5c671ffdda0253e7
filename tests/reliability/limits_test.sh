#!/usr/bin/env bash
# Whole runs under limits of the machine, set for real with ulimit: a
# handle limit the read-ahead workers meet, many threads with few handles,
# one thread with a single handle to spare, and worker threads the host
# will not create.  Each listing is the same set of paths as a run without
# the limit, with exit code 0 and nothing on standard error.  Where not
# even the main thread can open a directory, it is named on standard error
# and the run ends with 99 (the result is incomplete).  Needs prlimit.
# usage: limits_test.sh PATH-TO-MRV
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
reliability_start limits "$1"

# Nested: 20 directories of 14 subdirectories, 3,200 matches in 301
# directories.  Wide: 300 parents, each with a subdirectory, 3,000 matches.
for d in $(seq -w 1 20); do
  for e in $(seq -w 1 14); do
    mkdir -p "$tmp/nested/d$d/e$e"
    for f in $(seq 1 10); do echo x >"$tmp/nested/d$d/e$e/f$f.txt"; done
  done
  for f in $(seq 1 20); do echo x >"$tmp/nested/d$d/g$f.txt"; done
done
for p in $(seq -w 1 300); do
  mkdir -p "$tmp/wide/p$p/sub"
  for f in $(seq 1 9); do echo x >"$tmp/wide/p$p/a$f.txt"; done
  echo x >"$tmp/wide/p$p/sub/b.txt"
done

# The sanitizers reserve terabytes of address space, and check memory
# through a pipe of their own, opened whenever they first meet a type: at a
# handle limit they report faults that are not there.  Their builds run
# the same limits in-process (ReadAhead.OneHandleToSpareLosesNothing).
if grep -q -e __asan_init -e __tsan_init -e __ubsan_handle "$mrv"; then
  echo "SKIP: a sanitizer build cannot run under these limits"
  exit 77
fi

# Run first in each shell that sets a limit: closes every descriptor but
# the three standard ones, which the test runner may have left open.
only_std='for f in /proc/$$/fd/*; do n=${f##*/}; [ "$n" -gt 2 ] && eval "exec $n>&-"; done; '

# TREE THREADS LIMITS: a listing of drive C (the tree) with the limits
# (ulimit options) set in the shell that starts the program; the exit code
# is left in $tmp/rc, the paths sorted in $tmp/out, standard error in
# $tmp/err.
list() {
  local tree="$1" threads="$2" limits="$3"
  (cd "$tmp/$tree" && MRV_THREADS="$threads" MRV_DRIVES="C=$tmp/$tree" \
     bash -c "$only_std ulimit $limits && exec \"\$0\" --list '*.TXT' /C" "$mrv" >"$tmp/raw" 2>"$tmp/err")
  echo $? >"$tmp/rc"
  sort "$tmp/raw" >"$tmp/out"
}

for tree in nested wide; do
  list "$tree" 6 "-n 1024"
  cp "$tmp/out" "$tmp/$tree.expected"
  want=$([ "$tree" = nested ] && echo 3200 || echo 3000)
  [ "$(wc -l <"$tmp/out")" = "$want" ] || fail "$tree: the run without a limit lists $(wc -l <"$tmp/out") paths"
done

# TREE THREADS LIMITS LABEL: the listing under the limits is the whole one.
whole() {
  list "$1" "$2" "$3"
  local label="$4 ($1 tree, MRV_THREADS=$2, ulimit $3)"
  [ "$(cat "$tmp/rc")" = 0 ] || fail "$label: exit code $(cat "$tmp/rc"): $(head -c 300 "$tmp/err")"
  [ -s "$tmp/err" ] && fail "$label: standard error: $(head -c 300 "$tmp/err")"
  cmp -s "$tmp/out" "$tmp/$1.expected" ||
    fail "$label: $(wc -l <"$tmp/out") paths listed, $(comm -13 "$tmp/out" "$tmp/$1.expected" | wc -l) missing"
}

# Each a few times: the workers race for the handles differently each run.
for round in 1 2 3; do
  for tree in nested wide; do
    whole "$tree" 6 "-n 10" "workers meet the handle limit"
    whole "$tree" 256 "-n 64" "256 threads, few handles"
    whole "$tree" 1 "-n 4" "one thread, one handle to spare"
  done
done

# Worker threads need room for their stacks: with a stack limit of about a
# gigabyte (the size of each thread's stack) and an address-space limit of
# 1.5 GB, no worker can be made; with 5 GB, some.
for space in 1500000 5000000; do
  whole nested 6 "-s 1000000 -v $space" "threads the host will not create"
done

# Not even the main thread has a handle: a screen run that asks for its
# pattern gets, while it waits at the prompt, a handle limit as low as the
# handles it holds (prlimit); then the pattern is typed.  It names the
# drive's root on standard error and ends with 99.
mkfifo "$tmp/keys"
exec 9<>"$tmp/keys"
(cd "$tmp/nested" && MRV_DRIVES="C=$tmp/nested" exec bash -c "$only_std exec \"\$0\"" "$mrv" \
   <"$tmp/keys" >/dev/null 2>"$tmp/err" 9<&-) &
pid=$!
deadline=$((SECONDS + 20))
# Until it reads its standard input (read is system call 0), as itself.
until [ "$(readlink "/proc/$pid/exe")" = "$mrv" ] && read -r call fd _ <"/proc/$pid/syscall" &&
      [ "$call $fd" = "0 0x0" ]; do
  [ $SECONDS -lt $deadline ] || break
done
lowest=0
while [ -e "/proc/$pid/fd/$lowest" ]; do lowest=$((lowest + 1)); done
prlimit --pid "$pid" --nofile="$lowest:" || fail "prlimit could not lower the limit"
printf '*.TXT\r' >&9
exec 9>&-
# Bounded: a run still going after 60 s is ended.
(sleep 60 && kill "$pid" 2>/dev/null) &
watchdog=$!
wait "$pid"
code=$?
kill "$watchdog" 2>/dev/null
[ "$code" = 99 ] || fail "screen run with no handle left: exit code $code, expected 99"
grep -qx "mrv: $tmp/nested: Too many open files (not searched)" "$tmp/err" ||
  fail "screen run with no handle left: the root is not named: $(head -c 300 "$tmp/err")"

[ "$failures" = 0 ] && echo "limits: all passed"
exit $((failures > 0))
