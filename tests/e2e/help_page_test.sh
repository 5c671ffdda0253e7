#!/usr/bin/env bash
# The help page in a real terminal: 'mrv ?' draws the sheet with its shadow
# and lines in their colours and ends with 0 at once.  Without an alternate
# screen (linux) it leaves the page on the screen with the cursor at column 1
# of row 24; with one (tmux) the sheet's rows come back below the command as
# plain lines, so the text stays readable.
# usage: help_page_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"
mkdir -p "$E2E_DIR/c"

e2e_start -t linux -C "$E2E_DIR/c" -e "MRV_DRIVES=C=$E2E_DIR/c" -- "$mrv" '?' /C /D
e2e_check "exit code" "$(e2e_wait_exit)" 0
# The 49-character identification line centred in 70 columns from column 4.
e2e_check "row 3" "$(e2e_row 3 | cut -c4-72)" \
  "$(printf '%10s' '')MORVAL Version 2.1 - (C) Copyright MORVAL Authors$(printf '%10s' '')"
e2e_check "row 5" "$(e2e_row 5 | cut -c9-70)" "MORVAL Command Format = MRV FileName.Ext /OPTION(A) /OPTION(B)"
e2e_check "row 19" "$(e2e_row 19 | cut -c5-73)" "             a [\\D] will direct the output to the MORVAL.OUT file in "
e2e_check "row 22" "$(e2e_row 22 | cut -c5-61)" "FILE NAMES : All DOS supported file globals are accepted."
# "FORE BACK BLINK": blue screen, light grey sheet, black shadow, black and red text.
while read -r col row expected; do
  e2e_check "colours at $col,$row" "$(e2e_colors "$col" "$row" | cut -d' ' -f2)" "$expected"
done <<'CELLS'
1 1 1
80 25 1
4 2 7
75 23 7
6 24 0
77 24 0
76 3 0
5 24 1
CELLS
e2e_check "identification colours" "$(e2e_colors 14 3)" "0 7 0"
e2e_check "format line colours" "$(e2e_colors 9 5)" "4 7 0"
e2e_check "cursor after the end" "$(e2e_cursor)" "1 24"
[ -e "$E2E_DIR/c/MORVAL.OUT" ] && e2e_fail "the help page created MORVAL.OUT"

# With the alternate screen: rows 3 (the identification line) to 22 (the
# last with text) from the top of the shell's screen, blank rows kept.
e2e_start -C "$E2E_DIR/c" -e "MRV_DRIVES=C=$E2E_DIR/c" -- "$mrv" '?'
e2e_check "given back: exit code" "$(e2e_wait_exit)" 0
e2e_check "given back: the alternate screen left" "$(e2e_alternate_on)" 0
e2e_check "given back: identification" "$(e2e_row 1 | sed 's/ *$//')" \
  "$(printf '%13s' '')MORVAL Version 2.1 - (C) Copyright MORVAL Authors"
e2e_check "given back: format" "$(e2e_row 3 | sed 's/ *$//')" \
  "        MORVAL Command Format = MRV FileName.Ext /OPTION(A) /OPTION(B)"
e2e_check "given back: last" "$(e2e_row 20 | sed 's/ *$//')" "    FILE NAMES : All DOS supported file globals are accepted."
e2e_check "given back: plain" "$(e2e_colors 14 1)" "d d 0"
e2e_check "given back: the prompt's line" "$(e2e_cursor)" "1 21"
e2e_finish help_page
