#!/usr/bin/env bash
# A terminal type whose name holds escape sequences (a terminfo entry that
# cannot position the cursor, filed under that name): the refusal names it
# with its control codes shown as \xNN, so the pane's title and colours stay
# as they were.
# usage: hostile_term_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

name="$(printf 'x\033]2;PWNED\007\033[41m')"
entry="$(find /usr/share/terminfo /lib/terminfo -name dumb 2>/dev/null | head -1)"
[ -n "$entry" ] || { e2e_fail "no terminfo entry 'dumb' to file under the name"; e2e_finish hostile_term; }
mkdir -p "$E2E_DIR/terminfo/x"
cp "$entry" "$E2E_DIR/terminfo/x/$name"

e2e_start -e "TERMINFO=$E2E_DIR/terminfo" -e "TERM_TO_USE=$name" -- \
  bash -c "TERM=\"\$TERM_TO_USE\" exec $(printf '%q' "$mrv") '*.TXT'"
e2e_check "refused: exit code" "$(e2e_wait_exit)" 2
e2e_wait_text "mrv: the terminal type 'x\\x1B]2;PWNED\\x07\\x1B[41m' cannot position its cursor"
e2e_check "pane title not set by the name" "$(_e2e_tmux display-message -t e2e -p '#{pane_title}' | grep -c PWNED)" 0
e2e_check "colours unchanged after the name" "$(e2e_colors 1 2)" "d d 0"

e2e_finish hostile_term
