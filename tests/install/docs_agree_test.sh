#!/usr/bin/env bash
# The man page and README against `mrv --help`: every option the usage text
# names is in both, the man page's synopsis and options name no option the
# usage text lacks, the man page's release is the one --version prints, and
# the page renders without a warning.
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
[ -n "$help_options" ]
check "--help names options" $?
for option in $help_options; do
  printf '%s\n' "$man_options_part" | options_in | grep -qxF -- "$option"
  check "man page's options lack $option" $?
  grep -qF -- "\`$option" "$readme" || grep -qF -- " $option" "$readme"
  check "README lacks $option" $?
done
for option in $(printf '%s\n' "$man_options_part" | options_in); do
  printf '%s\n' "$help_options" | grep -qxF -- "$option"
  check "the man page names $option, which --help does not" $?
done
for word in MRV_DRIVES MORVAL.OUT; do
  printf '%s\n' "$help" | grep -qF "$word" && grep -qF "$word" "$man" && grep -qF "$word" "$readme"
  check "$word is not in all three" $?
done

version="$("$mrv" --version | sed -n 's/^MORVAL (mrv) version //p')"
[ -n "$version" ] && head -1 "$man" | grep -qF "\"MORVAL $version\""
check "man page title carries the version $version: $(head -1 "$man")" $?

if command -v groff >/dev/null; then
  warnings="$(groff -man -ww -z "$man" 2>&1)"
  [ -z "$warnings" ]
  check "groff warns: $warnings" $?
fi

echo "documents: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
