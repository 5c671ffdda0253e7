#!/usr/bin/env bash
# Host path listings of the real binary: the paths printed lead to the files
# (aliases, case twins, names that are not UTF-8, a line end in a name), as
# lines and NUL-ended for xargs; the exit codes; no report file; the note on
# standard error for a drive not in MRV_DRIVES; the end of a pipe.
# usage: list_test.sh PATH-TO-MRV
set -uo pipefail
mrv="$(realpath "$1")"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/mrv-e2e-list-XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Each file holds its own name, so a path that leads elsewhere shows.
names=("README.TXT" "readme.txt" "My Long Name.txt" $'caf\xe9.txt' $'two\nlines.txt' "x.tar.txt")
mkdir -p "$tmp/c/sub" "$tmp/c/.hid" "$tmp/w"
for name in "${names[@]}"; do printf '%s' "$name" >"$tmp/c/sub/$name"; done
printf 'x' >"$tmp/c/.hid/IN.TXT"  # a hidden directory is not entered
: >"$tmp/c/EMPTY.TXT"             # size 0: never a match
printf 'x' >"$tmp/c/TOP.TXT"

# One run in w; sets $code, leaves standard output in $tmp/out and standard
# error in $tmp/err.
run() { (cd "$tmp/w" && MRV_DRIVES="C=$tmp/c;W=$tmp/w" "$mrv" "$@" </dev/null >"$tmp/out" 2>"$tmp/err"); code=$?; }

run --list -0 '*.TXT' /C
[ "$code" = 0 ] || fail "a listing with matches ended with $code"
[ -s "$tmp/err" ] && fail "standard error of a clean listing: $(cat "$tmp/err")"
[ -e "$tmp/w/MORVAL.OUT" ] && fail "a listing created MORVAL.OUT"
grep -q $'\e' "$tmp/out" && fail "a listing drew on the terminal"
# What xargs gets: every file once, each path leading to the file of its name.
xargs -0 -n1 sh -c 'printf "%s\0" "$(basename "$1")"; cat "$1"; printf "\0"' sh <"$tmp/out" >"$tmp/pairs"
mapfile -d '' -t pairs <"$tmp/pairs"
[ "${#pairs[@]}" = $((2 * (${#names[@]} + 1))) ] || fail "xargs got $((${#pairs[@]} / 2)) files, not $((${#names[@]} + 1))"
for ((i = 0; i + 1 < ${#pairs[@]}; i += 2)); do
  [ "${pairs[i]}" = TOP.TXT ] && continue
  [ "${pairs[i]}" = "${pairs[i + 1]}" ] || fail "the path of '${pairs[i]}' leads to a file holding '${pairs[i + 1]}'"
done
mapfile -d '' -t listed <"$tmp/out"
[ "${listed[0]:-}" = "$tmp/c/TOP.TXT" ] || fail "the root's match is not first: ${listed[0]:-none}"
printf '%s\n' "${listed[@]}" | grep -q '\.hid' && fail "a hidden directory was entered"
printf '%s\n' "${listed[@]}" | grep -q EMPTY && fail "a file of size 0 was listed"

# One a line: the same paths, a line end after each (the name with a line
# end in it spans two lines, which is why -0 is there).
run -l '*.TXT' /C
[ "$code" = 0 ] || fail "-l ended with $code"
printf '%s\n' "${listed[@]}" | cmp -s - "$tmp/out" || fail "-l does not print the -0 paths one a line"

# Exit codes.
check_code() {  # EXPECTED ARGS...
  local expected="$1"
  shift
  run "$@"
  [ "$code" = "$expected" ] || fail "mrv $* ended with $code, not $expected"
}
check_code 1 --list '*.ZZZ' /C
[ -s "$tmp/out" ] && fail "a listing without matches printed: $(cat "$tmp/out")"
check_code 0 --list "TOP.*" /C
check_code 2 --list
grep -q '^mrv: --list needs a pattern' "$tmp/err" || fail "no usage message: $(cat "$tmp/err")"
check_code 2 --list '*.TXT' /C /D
check_code 2 -0 '*.TXT'
check_code 2 --list --bogus '*.TXT'
[ -s "$tmp/out" ] && fail "bad usage printed on standard output"
[ -e "$tmp/w/MORVAL.OUT" ] && fail "a listing created MORVAL.OUT"

# A drive not in the table: named on standard error, the others still listed.
run --list 'TOP.TXT' /CQ
[ "$code" = 0 ] || fail "a listing with a drive not in the table ended with $code"
[ "$(cat "$tmp/out")" = "$tmp/c/TOP.TXT" ] || fail "listed: $(cat "$tmp/out")"
[ "$(cat "$tmp/err")" = "mrv: drive Q: is not in MRV_DRIVES (C=$tmp/c;W=$tmp/w)" ] || fail "stderr: $(cat "$tmp/err")"

# The reader goes away early: the run ends quietly, as pipes do.
for n in $(seq 1 3000); do printf 'x' >"$tmp/c/sub/F$n.DAT"; done
(cd "$tmp/w" && MRV_DRIVES="C=$tmp/c;W=$tmp/w" "$mrv" --list '*.DAT' /C 2>"$tmp/err" </dev/null | head -n 1 >"$tmp/out")
[ "$(wc -l <"$tmp/out")" = 1 ] || fail "head got $(wc -l <"$tmp/out") lines"
grep -q 'Runtime error' "$tmp/err" && fail "a closed pipe gave: $(cat "$tmp/err")"

[ "$failures" = 0 ] && echo "list: all passed"
exit $((failures > 0))
