#!/usr/bin/env bash
# Standard output redirected while the keys come from a terminal: a run that
# draws (the list, the help page, the no-match message) shows its screen on
# the controlling terminal and reads its keys there, and writes nothing to
# standard output; a report run stays headless and quiet.  Standard input
# not a terminal (keys from a script) stays headless too.
# usage: output_redirected_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"
drive="$E2E_DIR/c"
mkdir -p "$drive/SUB"
printf 'one\r\n' >"$drive/D1.TXT"
printf 'two\r\n' >"$drive/SUB/D2.TXT"
out="$E2E_DIR/out.txt"

redirected() {  # ARGS...: mrv with ARGS, its standard output to out.txt
  local args=""
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  rm -f "$out"
  e2e_start -C "$drive" -e "MRV_DRIVES=C=$drive" -- bash -c "exec $(printf '%q' "$mrv")$args >$(printf '%q' "$out")"
}

nothing_on_stdout() { e2e_check "$1: standard output" "$(wc -c <"$out" 2>/dev/null)" 0; }

# ---- the list: drawn on the terminal, keys read from it
redirected 'D*.TXT' /C
if e2e_wait_row 6 "Directory Name" && e2e_wait_settled; then
  e2e_check "list: the highlight on row 4" "$(e2e_colors 3 4)" "15 3 0"
  e2e_keys Down
  e2e_wait_true "list: Down moves the highlight" eval '[ "$(e2e_colors 3 5)" = "15 3 0" ]'
  e2e_keys Escape
  e2e_check "list: Esc" "$(e2e_wait_exit 5)" 1
  nothing_on_stdout "list"
  modes="$(e2e_stty)"
  for mode in echo icanon isig; do
    grep -qE "(^| )$mode( |$)" <<<"$modes" || e2e_fail "list: '$mode' is not back on: $modes"
  done
fi

# ---- the help page and the no-match message: on the terminal too
redirected '?'
e2e_check "help page: exit code" "$(e2e_wait_exit)" 0
e2e_check "help page: on the terminal" "$(e2e_screen | grep -c 'MORVAL Command Format')" 1
nothing_on_stdout "help page"

redirected '*.ZZZ' /C
e2e_check "no match: exit code" "$(e2e_wait_exit)" 0
e2e_check "no match: the message" "$(e2e_row 4 | grep -c 'No suitable files matched')" 1
nothing_on_stdout "no match"

# ---- a report run: headless, the report written, nothing drawn
redirected 'D*.TXT' /C /D
e2e_check "report: exit code" "$(e2e_wait_exit)" 0
e2e_check "report: nothing drawn" "$(e2e_screen | grep -c 'MORVAL')" 0
e2e_check "report: its lines" "$(grep -c 'D[12]      .TXT' "$drive/MORVAL.OUT")" 2
nothing_on_stdout "report"
rm -f "$drive/MORVAL.OUT"

# ---- keys from a script: headless; their end acts as Ctrl-C
e2e_start -C "$drive" -e "MRV_DRIVES=C=$drive" -- bash -c "exec $(printf '%q' "$mrv") 'D*.TXT' /C </dev/null >$(printf '%q' "$out")"
e2e_check "scripted keys: exit code" "$(e2e_wait_exit)" 255
e2e_check "scripted keys: nothing drawn" "$(e2e_screen | grep -c 'MORVAL')" 0

e2e_finish output_redirected
