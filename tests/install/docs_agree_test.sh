#!/usr/bin/env bash
# The man page and README against `mrv --help` and the sources: every option
# the usage text names is in both, the man page's synopsis and options name
# no option the usage text lacks; every environment variable the program
# reads is in the man page's ENVIRONMENT and the README (its own MRV_ ones in
# --help too), and every one ENVIRONMENT names is in the README; the
# synopsis has the form without arguments; the man page's release is the one
# --version prints and its date is a date; the page renders without a
# warning and within 80 columns at a width of 80.
# usage: docs_agree_test.sh PATH-TO-MRV PATH-TO-MAN-PAGE PATH-TO-README
set -uo pipefail
mrv="$1" man="$2" readme="$3"
passed=0
failed=0
check() {  # WHAT OK(0/1)
  if [ "$2" = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1"; fi
}

# The dash options of a text, one a line, sorted: --word and -x standing
# alone (after a blank, a comma, a bracket or a bar, or at a line's start).
options_in() {
  grep -oE '(^|[][ ,|({])--?[a-z0-9][a-z0-9-]*' | sed -E 's/^[][ ,|({]//' | sort -u
}

help="$("$mrv" --help)"
check "--help exits 0" $?
# Roff writes a dash as \-; the man page read as text.
man_text="$(sed 's/\\-/-/g' "$man")"
man_options_part="$(printf '%s\n' "$man_text" | sed -n '/^\.SH SYNOPSIS/,/^\.SH DRIVES AND NAMES/p')"

help_options="$(printf '%s\n' "$help" | options_in)"
# Here-strings, not pipes, feed grep -q: with pipefail, a grep that stops at
# its first match can leave the writer of a long text with SIGPIPE.
man_options="$(printf '%s\n' "$man_options_part" | options_in)"
[ -n "$help_options" ]
check "--help names options" $?
for option in $help_options; do
  grep -qxF -- "$option" <<<"$man_options"
  check "man page's options lack $option" $?
  grep -qF -- "\`$option" "$readme" || grep -qF -- " $option" "$readme"
  check "README lacks $option" $?
done
for option in $man_options; do
  grep -qxF -- "$option" <<<"$help_options"
  check "the man page names $option, which --help does not" $?
done
# The variables the program reads: the sources' getenv("NAME") calls, and
# the locale's variables, which it reads by a list of names.
src="$(dirname "$readme")/src"
read_vars="$({
  grep -rhoE 'getenv\("[A-Z_]+"\)' "$src" | sed -E 's/getenv\("(.*)"\)/\1/'
  printf '%s\n' LC_ALL LC_CTYPE LANG
} | sort -u)"
grep -qx MRV_DRIVES <<<"$read_vars"
check "no getenv(\"MRV_DRIVES\") found under $src" $?
man_env="$(printf '%s\n' "$man_text" | sed -n '/^\.SH ENVIRONMENT/,/^\.SH /p' |
  sed -n '/^\.TP/{n;p}' | sed -E 's/^\.[A-Z]+ //' | grep -oE '[A-Z][A-Z_]+' | sort -u)"
for var in $read_vars; do
  grep -qxF "$var" <<<"$man_env"
  check "the man page's ENVIRONMENT lacks $var, which the program reads" $?
done
for var in $man_env; do
  grep -qE "(^|[^A-Z_])$var([^A-Z_]|\$)" "$readme"
  check "README lacks $var, which the man page's ENVIRONMENT names" $?
done
for var in $(printf '%s\n' "$read_vars" "$man_env" | grep '^MRV_' | sort -u); do
  grep -qF "$var" <<<"$help"
  check "--help lacks $var" $?
done

synopsis="$(printf '%s\n' "$man_text" | sed -n '/^\.SH SYNOPSIS/,/^\.SH /p')"
printf '%s\n' "$synopsis" | sed -n 2,3p | tr '\n' ' ' | grep -qE '^\.B mrv \.br '
check "the synopsis does not start with the form without arguments" $?
head -1 "$man" | grep -qE '^\.TH MRV 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}" '
check "man page date is not a date: $(head -1 "$man")" $?

for word in MRV_DRIVES MORVAL.OUT; do
  grep -qF "$word" <<<"$help" && grep -qF "$word" "$man" && grep -qF "$word" "$readme"
  check "$word is not in all three" $?
done

# The README's first command, from the checkout, finds something: run as a
# listing with the same drives and pattern.
first="$(grep -m1 -E '^    .*\./mrv\.sh ' "$readme")"
pattern="$(printf '%s\n' "$first" | grep -oE "'[^']+'" | head -1 | tr -d "'")"
drives="$(printf '%s\n' "$first" | grep -oE 'MRV_DRIVES="[^"]*"' | sed -E 's/^MRV_DRIVES="(.*)"$/\1/')"
checkout="$(cd "$(dirname "$readme")" && pwd)"
[ -n "$pattern" ] && [ -n "$drives" ] &&
  found="$(cd "$checkout" && PWD="$checkout" MRV_DRIVES="$(PWD="$checkout" HOME="$checkout" bash -c "printf '%s' \"$drives\"")" \
    "$mrv" --list "$pattern" </dev/null 2>/dev/null | head -n 3 | wc -l)" && [ "$found" -ge 1 ]
check "the README's first command ($first) finds nothing in the checkout" $?

version="$("$mrv" --version | sed -n 's/^MORVAL (mrv) version //p')"
[ -n "$version" ] && head -1 "$man" | grep -qF "\"MORVAL $version\""
check "man page title carries the version $version: $(head -1 "$man")" $?

# The longest line of a rendering, in characters (the hyphens groff writes
# are three bytes in UTF-8).
widest() { LC_ALL=C.UTF-8 wc -L; }
if command -v groff >/dev/null; then
  warnings="$(groff -man -ww -z "$man" 2>&1)"
  [ -z "$warnings" ]
  check "groff warns: $warnings" $?
  width="$(groff -man -Tutf8 -rLL=80n -P-cbou "$man" 2>/dev/null | widest)"
  [ "${width:-0}" -gt 40 ] && [ "$width" -le 80 ]
  check "groff at 80 columns renders a line of $width" $?
fi
if command -v man >/dev/null; then
  width="$(MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$man" 2>/dev/null | widest)"
  [ "${width:-0}" -gt 40 ] && [ "$width" -le 80 ]
  check "man at MANWIDTH=80 renders a line of $width" $?
fi

echo "documents: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
