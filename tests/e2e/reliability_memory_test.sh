#!/usr/bin/env bash
# Whole runs of the real binary, for the leak check of sanitizer builds
# (which runs when the program ends): a full report run, a screen run paged
# to its end with Enter, and one ended by the end of its input.  Each must
# end with its own exit code and no LeakSanitizer report.  In a build
# without the sanitizer the runs and their exit codes are still checked.
# usage: reliability_memory_test.sh PATH-TO-MRV
set -uo pipefail
mrv="$(realpath "$1")"
tmp="$(mktemp -d "${TMPDIR:-/tmp}"/mrv-e2e-memory-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# 60 directories of 50 matches each, a few of them with long names.
for d in $(seq 1 60); do
  mkdir -p "$tmp/c/dir $d with a long name/SUB"
  for f in $(seq 1 50); do truncate -s "$f" "$tmp/c/dir $d with a long name/file number $f.txt"; done
  truncate -s 1 "$tmp/c/dir $d with a long name/SUB/X.TXT"
done
mkdir -p "$tmp/w"

# EXPECTED-CODE LABEL INPUT ARGS...: one run headless, keys from INPUT.
run() {
  local expected="$1" label="$2" input="$3"
  shift 3
  (cd "$tmp/w" && ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=1" MRV_DRIVES="C=$tmp/c;W=$tmp/w" \
     "$mrv" "$@" <"$input" >"$tmp/out" 2>"$tmp/err")
  local code=$?
  [ "$code" = "$expected" ] || fail "$label ended with $code, expected $expected: $(head -c 400 "$tmp/err")"
  grep -q LeakSanitizer "$tmp/err" && fail "$label: $(grep -A12 LeakSanitizer "$tmp/err")"
  return 0
}

run 0 "report run" /dev/null '*.TXT' /C /D
[ "$(wc -l <"$tmp/w/MORVAL.OUT")" = 3060 ] || fail "the report holds $(wc -l <"$tmp/w/MORVAL.OUT") lines, not 3060"

# 3060 matches are 180 full pages: Enter on each ends the run with 0.
yes '' | head -n 400 >"$tmp/enters"
run 0 "screen run paged to the end" "$tmp/enters" '*.TXT' /C
head -n 20 "$tmp/enters" >"$tmp/few"
run 255 "screen run whose input ends" "$tmp/few" '*.TXT' /C

[ "$failures" = 0 ] && echo "reliability memory: all passed"
exit $((failures > 0))
