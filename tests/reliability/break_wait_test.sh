#!/usr/bin/env bash
# Ctrl-C (SIGINT) while the main thread waits for a worker that reads a
# directory of 400,000 entries: the run ends with 255 within 100 ms of the
# signal, not when the read is over (half a second and more).  The signal
# is sent once the main thread is seen asleep in a wait (futex) while the
# huge directory is open, three looks in a row.  A run without the signal
# shows how long the read goes on from that point: it must be long enough
# to tell the two apart, else the test is skipped (77).
# usage: break_wait_test.sh PATH-TO-MRV
set -uo pipefail
set -m  # the program runs as a job of its own, with SIGINT not ignored
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
reliability_start break-wait "$1"
bound_ms=100

# A holds 2,000 small directories the workers read ahead while the main
# thread takes them in turn; Z, after it, holds 400,000 entries (links:
# the quickest to make, and the scan reads their names only).
mkdir -p "$tmp/c/A" "$tmp/c/Z"
python3 - "$tmp/c" <<'EOF'
import os, sys
root = sys.argv[1]
for i in range(2000):
    os.mkdir(os.path.join(root, "A", "d%04d" % i))
for i in range(400000):
    os.symlink("x", os.path.join(root, "Z", "entry_with_a_long_name_%06d" % i))
EOF

# True while the main thread sleeps in futex and the process holds Z open.
waits_for_z() {
  local call _ fd
  read -r call _ <"/proc/$1/task/$1/syscall" 2>/dev/null || return 1
  [ "$call" = 202 ] || return 1
  for fd in /proc/"$1"/fd/*; do [ "$(readlink "$fd")" = "$tmp/c/Z" ] && return 0; done
  return 1
}

# SIGNAL: starts a listing with three threads and waits (20 s at most) until
# the main thread is seen waiting for Z three looks in a row; then sends
# SIGNAL (none: sends nothing) and prints the exit code and the
# milliseconds from then to the end, or "unseen" when the wait never came.
run() {
  (cd "$tmp/c" && exec env MRV_THREADS=3 MRV_DRIVES="C=$tmp/c" "$mrv" --list X.TXT /C </dev/null >/dev/null 2>&1) &
  local pid=$! seen=0 deadline=$((SECONDS + 20))
  while [ "$seen" -lt 3 ] && [ $SECONDS -lt $deadline ] && kill -0 "$pid" 2>/dev/null; do
    if waits_for_z "$pid"; then seen=$((seen + 1)); else seen=0; fi
  done
  local from=$EPOCHREALTIME
  [ "$seen" -ge 3 ] && [ "$1" != none ] && kill -"$1" "$pid"
  wait "$pid"
  local code=$?
  [ "$seen" -ge 3 ] && echo "$code $(ms_since "$from")" || echo unseen
}

# The main thread may happen to read Z itself (no worker took it first):
# a few tries each.
try() { local r; for _ in 1 2 3 4 5; do r="$(run "$1")"; [ "$r" != unseen ] && break; done; echo "$r"; }

undisturbed="$(try none)"
[ "$undisturbed" = unseen ] && { fail "the main thread was never seen waiting for the huge read"; exit 1; }
rest="${undisturbed#* }"
if [ "$rest" -lt $((2 * bound_ms)) ]; then
  echo "SKIP: the read goes on only $rest ms after the wait is seen: too short to tell"
  exit 77
fi

for round in 1 2 3; do
  r="$(try INT)"
  [ "$r" = unseen ] && { fail "round $round: the main thread was never seen waiting"; continue; }
  code="${r% *}" ms="${r#* }"
  echo "round $round: ended with $code, $ms ms after SIGINT (the read alone goes on $rest ms)"
  [ "$code" = 255 ] || fail "round $round: exit code $code, expected 255"
  [ "$ms" -le $bound_ms ] || fail "round $round: $ms ms from SIGINT to the end, more than $bound_ms"
done

[ "$failures" = 0 ] && echo "break during a worker's read: all passed"
exit $((failures > 0))
