#!/usr/bin/env bash
# Host path listings of the real binary: the paths printed lead to the files
# (aliases, case twins, names that are not UTF-8, a line end in a name), as
# lines and NUL-ended for xargs; a path holding a line end left out of the
# lines; names in the printable form on a terminal (a pty), as bytes to a
# pipe; the exit codes; bad usage and --help among the options; no report
# file; the note on standard error for a drive not in MRV_DRIVES; the end of
# a pipe.
# usage: list_test.sh PATH-TO-MRV
set -uo pipefail
mrv="$(realpath "$1")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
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

# One a line: the same paths, a line end after each, but for the one whose
# name holds a line end: it is named on standard error and the exit code
# says the result is incomplete.
run -l '*.TXT' /C
[ "$code" = 99 ] || fail "-l with a line end in a name ended with $code, not 99"
for path in "${listed[@]}"; do [[ $path == *$'\n'* ]] || printf '%s\n' "$path"; done | cmp -s - "$tmp/out" ||
  fail "-l does not print the -0 paths but the one with a line end, one a line: $(cat "$tmp/out")"
[ "$(cat "$tmp/err")" = "mrv: $tmp/c/sub/two\\x0Alines.txt: left out: the path holds a line end (-0 lists it)" ] ||
  fail "-l named on standard error: $(cat "$tmp/err")"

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
# A first word that looks like an option and is none: one line, exit 2.
check_code 2 --bogus
[ "$(cat "$tmp/err")" = "mrv: unknown option '--bogus' (see mrv --help)" ] || fail "mrv --bogus said: $(cat "$tmp/err")"
[ -s "$tmp/out" ] && fail "mrv --bogus printed on standard output: $(cat "$tmp/out")"
# --help and --version wherever they stand.
"$mrv" --help >"$tmp/usage"
for words in "--list --help" "--list *.TXT /C -h" "*.TXT /C --help"; do
  read -r -a argv <<<"$words"
  check_code 0 "${argv[@]}"
  cmp -s "$tmp/usage" "$tmp/out" || fail "mrv $words did not print the usage: $(head -3 "$tmp/out")"
done
check_code 0 --list '*.TXT' --version
grep -qE '^MORVAL \(mrv\) version ' "$tmp/out" || fail "mrv --list '*.TXT' --version printed: $(cat "$tmp/out")"
[ -e "$tmp/w/MORVAL.OUT" ] && fail "a listing created MORVAL.OUT"

# A drive not in the table: named on standard error, the others still listed.
run --list 'TOP.TXT' /CQ
[ "$code" = 0 ] || fail "a listing with a drive not in the table ended with $code"
[ "$(cat "$tmp/out")" = "$tmp/c/TOP.TXT" ] || fail "listed: $(cat "$tmp/out")"
[ "$(cat "$tmp/err")" = "mrv: drive Q: is not in MRV_DRIVES (C=$tmp/c;W=$tmp/w)" ] || fail "stderr: $(cat "$tmp/err")"

# On a terminal (a pty), names are shown in the printable form: one holding
# ESC ]2;... cannot retitle the window, one holding ESC [?25l cannot hide the
# cursor; to a pipe the same run prints the bytes.
mkdir -p "$tmp/t"
printf 'x' >"$tmp/t/"$'\e]2;owned\a.txt'
printf 'x' >"$tmp/t/"$'\e[?25l.txt'
for ends in "" "-0"; do
  (cd "$tmp/w" && MRV_DRIVES="C=$tmp/t;W=$tmp/w" python3 "$here/pty_run.py" "$mrv" --list $ends '*.TXT' /C \
    >"$tmp/out" 2>"$tmp/err")
  code=$?
  [ "$code" = 0 ] || fail "a listing $ends on a pty ended with $code: $(cat "$tmp/err")"
  grep -q $'\e' "$tmp/out" && fail "a listing $ends on a pty sent ESC: $(od -c "$tmp/out" | head -5)"
  for shown in '\x1B]2;owned\x07.txt' '\x1B[?25l.txt'; do
    grep -qF "$tmp/t/$shown" "$tmp/out" || fail "a listing $ends on a pty did not show $shown: $(cat -v "$tmp/out")"
  done
done
(cd "$tmp/w" && MRV_DRIVES="C=$tmp/t;W=$tmp/w" "$mrv" --list '*.TXT' /C </dev/null 2>"$tmp/err" | cat >"$tmp/out")
printf '%s\n' "$tmp/t/"$'\e[?25l.txt' "$tmp/t/"$'\e]2;owned\a.txt' | sort | cmp -s - <(sort "$tmp/out") ||
  fail "a listing to a pipe did not print the bytes: $(cat -v "$tmp/out")"

# The reader goes away early: the run ends quietly, as pipes do.
for n in $(seq 1 3000); do printf 'x' >"$tmp/c/sub/F$n.DAT"; done
(cd "$tmp/w" && MRV_DRIVES="C=$tmp/c;W=$tmp/w" "$mrv" --list '*.DAT' /C 2>"$tmp/err" </dev/null | head -n 1 >"$tmp/out")
[ "$(wc -l <"$tmp/out")" = 1 ] || fail "head got $(wc -l <"$tmp/out") lines"
grep -q 'Runtime error' "$tmp/err" && fail "a closed pipe gave: $(cat "$tmp/err")"

[ "$failures" = 0 ] && echo "list: all passed"
exit $((failures > 0))
