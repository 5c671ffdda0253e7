#!/usr/bin/env bash
# The shell's prompt after the program, by every kind of end, with and
# without an alternate screen.  "AFTER", printed by the shell once the
# program has ended, shows where the prompt would go.
# With one (tmux-256color): the user's screen comes back (here the empty
# screen the pane started with) and what the program left is written from
# the top as plain lines: the banner, the no-match message, the option-B
# refusal, the help page's rows, or "^C" alone; AFTER starts the line below.
# Without one (vt100): the screen stays as drawn; a run that ends with the
# cursor past column 1 (the no-match message) gets a line end, one that ends
# at column 1 below everything drawn (the option-B refusal, the help page,
# Esc on the list) gets none, so nothing scrolls; Ctrl-C in the browser
# while it counts lines puts AFTER below the last row drawn, not over the
# ruler on row 24.
# usage: shell_prompt_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"
drive="$E2E_DIR/c"
mkdir -p "$drive"
printf 'one\r\n' >"$drive/A.TXT"
for i in $(seq 1 30); do printf 'line %s\r\n' "$i"; done >"$drive/LINES.TXT"
truncate -s 1T "$drive/LINES.TXT"  # 30 lines, then a terabyte of zeros

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# PID TICKS: PID has used 10 ticks of processor time since TICKS.
busy_since() { [ $(($(cpu_ticks "$1") - $2)) -ge 10 ]; }

then_after() {  # TERM ARGS...: mrv with ARGS, then AFTER from the shell
  local term="$1" args=""
  shift
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  e2e_start -t "$term" -C "$drive" -e "MRV_DRIVES=C=$drive" -- bash -c "$(printf '%q' "$mrv")$args; printf AFTER"
}

trimmed_row() { e2e_row "$1" | sed 's/ *$//'; }

# LABEL ROW: AFTER at column 1 of ROW, alone on its line, and no row below
# it holds anything.
after_on_row() {
  e2e_check "$1: the prompt's line" "$(trimmed_row "$2")" "AFTER"
  local row
  for row in $(seq $(($2 + 1)) 25); do
    [ -z "$(trimmed_row "$row")" ] || e2e_fail "$1: row $row below the prompt is not empty: '$(trimmed_row "$row")'"
  done
}

banner_on_row_1() { e2e_check "$1: the banner on row 1" "$(e2e_row 1 | grep -c 'MORVAL Rel. 2.1')" 1; }

# TERM NO-MATCH-ROW REFUSED-ROW HELP-ROW ESC-ROW BROWSER-BREAK-ROW: where
# AFTER goes for each end.
while read -r term no_match refused help esc brk; do
  then_after "$term" '*.ZZZ' /C
  if e2e_wait_text AFTER; then
    e2e_check "$term, no match: the message" "$(trimmed_row 4)" "No suitable files matched your search parameters"
    after_on_row "$term, no match" "$no_match"
    banner_on_row_1 "$term, no match"
  fi

  then_after "$term" '*.TXT' /C /X
  if e2e_wait_text AFTER; then
    e2e_check "$term, option B refused: the message" "$(trimmed_row 3 | grep -c 'Valid option is')" 1
    after_on_row "$term, option B refused" "$refused"
    banner_on_row_1 "$term, option B refused"
  fi

  then_after "$term" '?'
  if e2e_wait_text AFTER; then
    e2e_check "$term, help page: its last line of text" "$(e2e_screen | grep -c '^    FILE NAMES : All DOS')" 1
    e2e_check "$term, help page: the prompt's line" "$(e2e_row "$help" | cut -c1-5)" "AFTER"
  fi

  then_after "$term" '*.TXT' /C
  if e2e_wait_row 4 "A       .TXT"; then
    e2e_keys Escape
    if e2e_wait_text AFTER; then
      after_on_row "$term, Esc on the list" "$esc"
      banner_on_row_1 "$term, Esc on the list"
    fi
  fi

  # End in the browser on 30 lines and a terabyte: Ctrl-C while it counts
  # the lines, with the cursor inside the page.
  then_after "$term" 'LINES.TXT' /C
  if e2e_wait_row 4 "LINES" && e2e_wait_settled; then
    e2e_keys F4
    if e2e_wait_text "BROWSE Rel. 2.0" && e2e_wait_settled; then
      # The program is the child of the shell that prints AFTER.
      read -r pid _ <"/proc/$(e2e_pid)/task/$(e2e_pid)/children"
      ticks="$(cpu_ticks "$pid")"
      e2e_keys End
      if e2e_wait_true "$term: End at work" busy_since "$pid" "$ticks"; then
        e2e_keys C-c
        if e2e_wait_text AFTER; then
          after_on_row "$term, Ctrl-C in the browser" "$brk"
        fi
      fi
    fi
  fi
done <<'ENDS'
tmux-256color 5 4 21 2 2
vt100 5 24 24 24 25
ENDS

e2e_finish shell_prompt
