#!/usr/bin/env bash
# In a real terminal: the lines on standard error come after the screen is
# left and leave what it drew as it was: a drive not in MRV_DRIVES after the
# no-match message, the file and the host's reason below a run-time error
# report.  A listing in the terminal draws nothing but its paths, and
# nothing at all with its output redirected.
# usage: end_notes_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"
c="$E2E_DIR/c"
mkdir -p "$c/sub"
printf 'x' >"$c/sub/ONE.TXT"
nomatch="No suitable files matched your search parameters"
note="mrv: drive X: is not in MRV_DRIVES (C=$c)"

e2e_start -C "$c" -e "MRV_DRIVES=C=$c" -- "$mrv" '*.ZZZ' /CX
if e2e_wait_text "$nomatch"; then
  e2e_check "exit code" "$(e2e_wait_exit)" 0
  e2e_check "the message's row" "$(e2e_row 4 | cut -c1-48)" "$nomatch"
  e2e_check "the banner kept" "$(e2e_row 1 | cut -c6-20)" "MORVAL Rel. 2.1"
  e2e_check "the note on a line of its own below" "$(e2e_row 5 | sed 's/ *$//')" "$note"
  [ "$(e2e_screen | grep -c 'mrv: drive')" = 1 ] || e2e_fail "the drive is not named once"
fi

mkdir "$c/MORVAL.OUT"
e2e_start -C "$c" -e "MRV_DRIVES=C=$c" -- "$mrv" '*.TXT' /C /D
if e2e_wait_text "Runtime error 005 at "; then
  e2e_check "exit code" "$(e2e_wait_exit)" 5
  row="$(e2e_screen | grep -n '^Runtime error 005 at ' | cut -d: -f1)"
  e2e_check "the reason below the report" "$(e2e_row $((row + 1)) | sed 's/ *$//')" "mrv: MORVAL.OUT: Is a directory"
fi
rmdir "$c/MORVAL.OUT"

e2e_start -C "$c" -e "MRV_DRIVES=C=$c" -- "$mrv" --list '*.TXT' /C
e2e_check "listing's exit code" "$(e2e_wait_exit)" 0
e2e_check "the path on row 1" "$(e2e_row 1 | sed 's/ *$//')" "$c/sub/ONE.TXT"
e2e_check "nothing else on the screen" "$(e2e_screen | sed '1d; s/ *$//' | tr -d '\n')" ""
# Standard output redirected, the keys at the terminal: still nothing drawn.
e2e_start -C "$c" -e "MRV_DRIVES=C=$c" -- bash -c "$(printf '%q' "$mrv") --list '*.TXT' /C > $(printf '%q' "$E2E_DIR/listed")"
e2e_check "redirected listing's exit code" "$(e2e_wait_exit)" 0
e2e_check "the path in the file" "$(cat "$E2E_DIR/listed")" "$c/sub/ONE.TXT"
e2e_check "nothing on the terminal" "$(e2e_screen | sed 's/ *$//' | tr -d '\n')" ""
e2e_finish end_notes
