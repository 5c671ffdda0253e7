#!/usr/bin/env bash
# Report runs of the real binary with MRV_DRIVES and standard input not a
# terminal: the bytes of MORVAL.OUT, the refusal of option B, a report that
# cannot be created, and the plain --help and --version.
# usage: search_report_test.sh PATH-TO-MRV
set -uo pipefail
mrv="$(realpath "$1")"
tmp="$(mktemp -d "${TMPDIR:-/tmp}"/mrv-e2e-search-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkfile() {  # PATH SIZE STAMP(YYYYmmddHHMM)
  mkdir -p "$(dirname "$1")"
  truncate -s "$2" "$1"
  TZ=UTC touch -t "$3" "$1"
}

mkfile "$tmp/c/DOS/COMMAND.COM" 25307 198703171200
mkfile "$tmp/c/READ.ME" 1 200101050703
mkfile "$tmp/c/EMPTY.TXT" 0 200101050703
mkfile "$tmp/c/.hid/SECRET.COM" 5 200101050703
mkdir -p "$tmp/w"

# One run in the report directory w; sets $code.
run() { (cd "$tmp/w" && TZ=UTC MRV_DRIVES="C=$tmp/c;W=$tmp/w" "$mrv" "$@" </dev/null >"$tmp/out" 2>"$tmp/err"); code=$?; }

run '*.*' /C /D
[ "$code" = 0 ] || fail "report run ended with $code"
line='%26s   %-8s.%3s   %12s   %8s  %5s\r\n'
printf "$line$line" 'C:\' READ ME 1 01-05-01 07:03 'C:\DOS' COMMAND COM 25,307 03-17-87 12:00 >"$tmp/expected"
cmp -s "$tmp/expected" "$tmp/w/MORVAL.OUT" || { fail "MORVAL.OUT differs"; od -c "$tmp/w/MORVAL.OUT" | head; }
[ "$(wc -c <"$tmp/w/MORVAL.OUT")" = 152 ] || fail "MORVAL.OUT is not two lines of 74 + CR LF"

for option in /X D /DD; do
  rm -f "$tmp/w/MORVAL.OUT"
  run '*.*' /C "$option"
  [ "$code" = 0 ] || fail "refused option $option ended with $code"
  [ -e "$tmp/w/MORVAL.OUT" ] && fail "refused option $option created MORVAL.OUT"
done

mkdir -p "$tmp/w/MORVAL.OUT"
run '*.*' /C /D
[ "$code" = 5 ] || fail "report that cannot be created ended with $code, not 5"
grep -q '^Runtime error 005 at ' "$tmp/err" || fail "no run-time error report: $(cat "$tmp/err")"
[ "$(sed -n 2p "$tmp/err")" = "mrv: MORVAL.OUT: Is a directory" ] || fail "no reason below the report: $(cat "$tmp/err")"
rmdir "$tmp/w/MORVAL.OUT"

run --help
[ "$code" = 0 ] || fail "--help ended with $code"
grep -q MRV_DRIVES "$tmp/out" || fail "--help does not explain MRV_DRIVES"
grep -q "'\*.TXT'" "$tmp/out" || fail "--help does not show a quoted pattern"
grep -q -- "--list -0 .* | xargs -0 " "$tmp/out" || fail "--help does not show --list with xargs"
grep -q $'\e' "$tmp/out" && fail "--help drew on the terminal"
[ -e "$tmp/w/MORVAL.OUT" ] && fail "--help created MORVAL.OUT"

run --version
[ "$code" = 0 ] || fail "--version ended with $code"
grep -q '^MORVAL (mrv) version 2.1$' "$tmp/out" || fail "--version printed: $(cat "$tmp/out")"

[ "$failures" = 0 ] && echo "search report: all passed"
exit $((failures > 0))
