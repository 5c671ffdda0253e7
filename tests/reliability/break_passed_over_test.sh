#!/usr/bin/env bash
# Ctrl-C (SIGINT) while a search passes over entries it does not hand out:
# a directory of 270,000 links to nothing, each taken by *.TXT and each
# looked at (more than one thread looks ahead at, and so passed over by the
# find itself).  The run must end as Ctrl-Break (255) soon after, for one
# thread and for four, within a fifth of an undisturbed run, not go on to
# the end and give "nothing found" (1).  The signal comes at two fifths of
# an undisturbed run; a run too short to aim at is skipped (77).
# usage: break_passed_over_test.sh PATH-TO-MRV
set -uo pipefail
set -m  # the program runs as a job of its own, with SIGINT not ignored
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
reliability_start break-passed "$1"

mkdir -p "$tmp/c/Z"
python3 - "$tmp/c/Z" <<'EOF'
import os, sys
for i in range(270000):
    os.symlink("x", os.path.join(sys.argv[1], "e%06d.txt" % i))
EOF

# THREADS DELAY-MS: a listing, SIGINT after DELAY-MS (none when 0); prints
# the exit code and the milliseconds from the start (or the signal) to the end.
run() {
  local start=$EPOCHREALTIME
  (cd "$tmp/c" && exec env MRV_THREADS="$1" MRV_DRIVES="C=$tmp/c" "$mrv" --list '*.TXT' /C </dev/null >/dev/null 2>&1) &
  local pid=$!
  if [ "$2" -gt 0 ]; then
    sleep "$(printf '0.%03d' "$2")"
    start=$EPOCHREALTIME
    kill -INT "$pid"
  fi
  wait "$pid"
  local code=$?
  echo "$code $(ms_since "$start")"
}

for threads in 1 4; do
  whole="$(run "$threads" 0)"
  ms="${whole#* }"
  if [ "$ms" -lt 300 ] || [ "$ms" -gt 2400 ]; then
    echo "SKIP: $threads threads: an undisturbed run takes $ms ms, too short or too long to aim at"
    exit 77
  fi
  [ "${whole% *}" = 1 ] || fail "$threads threads: undisturbed, exit code ${whole% *}, expected 1"
  for round in 1 2 3; do
    r="$(run "$threads" $((ms * 2 / 5)))"
    echo "$threads threads, round $round: ended with ${r% *}, ${r#* } ms after SIGINT (a whole run $ms ms)"
    [ "${r% *}" = 255 ] || fail "$threads threads, round $round: exit code ${r% *}, expected 255"
    [ "${r#* }" -le $((ms / 5)) ] || fail "$threads threads, round $round: ${r#* } ms after SIGINT, more than $((ms / 5))"
  done
done

[ "$failures" = 0 ] && echo "break while entries are passed over: all passed"
exit $((failures > 0))
