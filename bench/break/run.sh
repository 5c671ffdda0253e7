#!/usr/bin/env bash
# How long Ctrl-Break (SIGINT) takes to end a run in the middle of long work:
# a report run over one directory of ENTRIES files, the browser reading a
# line of a terabyte (F4 on a sparse file), the browser's End counting the
# lines of one, and a copy of one.  The screen runs are headless, their keys
# piped in.  Prints, per case and delay, the milliseconds from the signal to
# the end and the exit code (255 is Ctrl-Break; "killed": not ended within
# 10 s of the signal).
#   bench/break/run.sh PATH-TO-MRV [ENTRIES] [DELAYS...]
# ENTRIES defaults to 1100000 (making them takes about a minute), the delays
# (seconds from the last key to the signal) to 0.2 0.5 0.9.
set -euo pipefail
mrv="$(realpath "$1")"
entries="${2:-1100000}"
shift $(($# < 2 ? $# : 2))
delays=("$@")
[ ${#delays[@]} -gt 0 ] || delays=(0.2 0.5 0.9)

work="$(mktemp -d "${TMPDIR:-/tmp}/mrv-break-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/big" "$work/c/DATA"
python3 - "$work/big" "$entries" <<'EOF'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    os.close(os.open(os.path.join(root, "%07d.T" % i), os.O_CREAT | os.O_WRONLY, 0o644))
EOF
truncate -s 1T "$work/c/DATA/HUGE.TXT"
for i in $(seq 1 30); do printf 'line %s\r\n' "$i"; done >"$work/c/DATA/LINES.TXT"
truncate -s 1T "$work/c/DATA/LINES.TXT"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# CASE DELAY KEYS DIR ARGS...: starts mrv in DIR with KEYS on its standard
# input (kept open; a "|" in KEYS is a pause of 0.2 s, as a field drops what
# was typed before it opened), sends SIGINT DELAY seconds after the keys, prints the time from
# the signal to the end.
measure() {
  local name="$1" delay="$2" keys="$3" dir="$4"
  shift 4
  rm -f "$dir/MORVAL.OUT" "$dir/DATA/COPY.TXT" "$work/keys"
  mkfifo "$work/keys"
  (cd "$dir" && MRV_DRIVES="C=$dir" exec "$mrv" "$@" <"$work/keys" >/dev/null 2>&1) &
  local pid=$!
  exec 3>"$work/keys"
  local part first=1
  IFS='|' read -ra parts <<<"$keys"
  for part in "${parts[@]}"; do
    [ $first = 1 ] || sleep 0.2
    first=0
    printf "$part" >&3
  done
  sleep "$delay"
  local sent ended code=0
  sent="$(now_ms)"
  kill -INT "$pid" 2>/dev/null || true
  # A run that does not end within 10 s is stopped, and shown as such.
  local limit=$((sent + 10000))
  while kill -0 "$pid" 2>/dev/null && [ "$(now_ms)" -lt "$limit" ]; do sleep 0.001; done
  ended="$(now_ms)"
  kill -KILL "$pid" 2>/dev/null && code=killed
  if [ "$code" = killed ]; then wait "$pid" 2>/dev/null || true; else wait "$pid" || code=$?; fi
  exec 3>&-
  local copied=""
  [ -f "$dir/DATA/COPY.TXT" ] && copied="  (copied $(stat -c %s "$dir/DATA/COPY.TXT") bytes)"
  printf '%-36s %5s s  %6d ms  exit %s%s\n' "$name" "$delay" $((ended - sent)) "$code" "$copied"
}

echo "entries: $entries"
for delay in "${delays[@]}"; do
  measure "report, one directory of $entries" "$delay" "" "$work" '*.T' /C /D
  measure "F4 on a terabyte line" "$delay" '\033OS' "$work/c" '*.TXT' /C
  measure "End on 30 lines and a terabyte" "$delay" '\033[B\033OS|\033[F' "$work/c" '*.TXT' /C
  measure "copy of a terabyte" "$delay" '\033OR|COPY.TXT\r' "$work/c" '*.TXT' /C
done
