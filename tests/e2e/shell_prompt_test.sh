#!/usr/bin/env bash
# The shell's prompt after the program: a run that ends with the cursor
# past column 1 (the no-match message) gets a line end, so what the shell
# writes next starts a line of its own; a run that ends at column 1 (the
# option-B refusal, the help page, Esc on the list) gets none, so nothing
# scrolls.  "AFTER", printed by the shell once the program has ended, shows
# where the prompt would go.
# usage: shell_prompt_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"
drive="$E2E_DIR/c"
mkdir -p "$drive"
printf 'one\r\n' >"$drive/A.TXT"

then_after() {  # ARGS...: mrv with ARGS, then AFTER from the shell
  local args=""
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  e2e_start -C "$drive" -e "MRV_DRIVES=C=$drive" -- bash -c "$(printf '%q' "$mrv")$args; printf AFTER"
}

then_after '*.ZZZ' /C
if e2e_wait_text AFTER; then
  e2e_check "no match: the message" "$(e2e_row 4 | sed 's/ *$//')" "No suitable files matched your search parameters"
  e2e_check "no match: the prompt's line" "$(e2e_row 5 | sed 's/ *$//')" "AFTER"
  e2e_check "no match: nothing scrolled" "$(e2e_row 1 | grep -c 'MORVAL Rel. 2.1')" 1
fi

# LABEL ARGS...: the program ends at column 1 of row 24, and AFTER starts
# there; rows 1 and 25 show nothing scrolled.
at_column_one() {
  local label="$1"
  shift
  then_after "$@"
  if e2e_wait_text AFTER; then
    e2e_check "$label: the prompt's line" "$(e2e_row 24 | sed 's/ *$//')" "AFTER"
    e2e_check "$label: row 25 empty" "$(e2e_row 25 | sed 's/ *$//')" ""
    e2e_check "$label: row 1" "$(e2e_row 1 | grep -c 'MORVAL Rel. 2.1')" 1
  fi
}
at_column_one "option B refused" '*.TXT' /C /X

then_after '?'
if e2e_wait_text AFTER; then
  e2e_check "help page: the prompt's line" "$(e2e_row 24 | cut -c1-5)" "AFTER"
  e2e_check "help page: the sheet still starts on row 2" "$(e2e_colors 4 2 | cut -d' ' -f2)" 7
fi

then_after '*.TXT' /C
if e2e_wait_row 4 "A       .TXT"; then
  e2e_keys Escape
  if e2e_wait_text AFTER; then
    e2e_check "Esc on the list: the prompt's line" "$(e2e_row 24 | sed 's/ *$//')" "AFTER"
    e2e_check "Esc on the list: the banner on row 1" "$(e2e_row 1 | grep -c 'MORVAL Rel. 2.1')" 1
  fi
fi

e2e_finish shell_prompt
