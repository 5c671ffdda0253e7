#!/usr/bin/env bash
# Terminals and locales: with LC_ALL=C the screen is drawn in one byte a
# cell (box pieces and arrows in the terminal's line-drawing set, other code
# page 437 characters as the nearest ASCII) and keeps its columns; with
# C.UTF-8 as before.  Without colours (TERM=vt100, or NO_COLOR set and not
# empty) cells on a background other than black are reverse video and the
# rest plain, so the highlight, the header bars and the browser's rulers
# stay visible; an empty NO_COLOR leaves the colours on.
# usage: terminal_kinds_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

drive="$E2E_DIR/c"
mkdir -p "$drive/SUB"
printf 'one\r\n' >"$drive/A.TXT"
printf 'two\r\n' >"$drive/café.txt"
printf 'three\r\n' >"$drive/SUB/B.TXT"

start() {  # TERM VARIABLE=VALUE...: the list of the drive, settled
  local term="$1"
  shift
  local exports=()
  for e in "$@"; do exports+=(-e "$e"); done
  e2e_start -t "$term" -C "$drive" -e "MRV_DRIVES=C=$drive" "${exports[@]}" -- "$mrv" '*.TXT' /C
  e2e_wait_row 7 "Directory Name" && e2e_wait_settled
}

# LABEL LETTER: every row of the screen is 80 columns wide, and the header's
# last column and the name of row 5 (café, with its é shown as LETTER) stand
# where they belong.
columns_kept() {
  local r row
  for r in $(seq 1 25); do
    row="$(e2e_row "$r")"
    [ "${#row}" -eq 80 ] || e2e_fail "$1: row $r is ${#row} columns: '$row'"
  done
  row="$(e2e_row 3)"
  e2e_check "$1: header" "${row:67:9}" "File Time"
  row="$(e2e_row 5)"
  e2e_check "$1: row 5" "${row:30:12}" "CAF${2}    .TXT"
}

# ---- LC_ALL=C: one byte a cell, box pieces through the line-drawing set
start tmux-256color LC_ALL=C
columns_kept "LC_ALL=C" "e"
e2e_check "LC_ALL=C: only ASCII on the screen" "$(e2e_screen | LC_ALL=C grep -c '[^ -~]')" 0
while read -r col row char rev acs what; do
  e2e_check "LC_ALL=C: $what at $col,$row" "$(e2e_char "$col" "$row") $(e2e_modes "$col" "$row")" "$char $rev $acs"
done <<'EOF2'
1 22 l 0 1 top-left corner of a double box
2 22 q 0 1 its double line
80 22 k 0 1 top-right corner at column 80
1 23 x 0 1 vertical line
2 23 A 0 0 the label, in ASCII
80 24 j 0 1 bottom-right corner
EOF2
e2e_keys F4
if e2e_wait_text "BROWSE Rel. 2.0" && e2e_wait_settled; then
  e2e_check "LC_ALL=C: the end marker" "$(e2e_char 1 4)$(e2e_char 2 4) $(e2e_modes 1 4)" "++ 0 1"
  e2e_keys Escape
  e2e_wait_row 7 "Directory Name"
fi
e2e_keys Escape
e2e_wait_exit 5 >/dev/null

# ---- C.UTF-8: the glyphs themselves
start tmux-256color LC_ALL=C.UTF-8
columns_kept "C.UTF-8" "é"
e2e_check "C.UTF-8: corner and line" "$(e2e_char 1 22)$(e2e_char 2 22)$(e2e_char 80 22) $(e2e_modes 1 22)" "╔═╗ 0 0"
e2e_keys Escape
e2e_wait_exit 5 >/dev/null

# ---- no colours: reverse video for what is not on black
# LABEL EXPECTED-COLOURS: the highlight (row 4), the header bar (row 3), a
# plain row and the title, then the browser's ruler and text.
reverse_for_backgrounds() {
  while read -r col row rev acs what; do
    e2e_check "$1: $what" "$(e2e_modes "$col" "$row")" "$rev $acs"
  done <<'EOF2'
3 4 1 0 highlight
3 3 1 0 header bar
3 7 1 0 lower header bar
3 5 0 0 plain row
30 1 0 0 title
EOF2
  e2e_check "$1: colours of the highlight" "$(e2e_colors 3 4)" "$2"
  e2e_check "$1: colours of a plain row" "$(e2e_colors 3 5 | cut -d' ' -f2)" "d"
  e2e_keys F4
  if e2e_wait_text "BROWSE Rel. 2.0" && e2e_wait_settled; then
    e2e_check "$1: the browser's ruler" "$(e2e_modes 1 2)" "1 0"
    e2e_check "$1: the browser's text" "$(e2e_modes 1 3)" "1 0"
    e2e_check "$1: the browser's title" "$(e2e_modes 1 1)" "0 0"
    e2e_keys Escape
    e2e_wait_row 7 "Directory Name" && e2e_wait_settled
  fi
  e2e_keys Escape
  e2e_wait_exit 5 >/dev/null
}

start vt100
reverse_for_backgrounds "TERM=vt100" "d d 0"
start tmux-256color NO_COLOR=1
reverse_for_backgrounds "NO_COLOR=1" "d d 0"

# An empty NO_COLOR does not count: colours as before.
start tmux-256color NO_COLOR=
e2e_check "NO_COLOR empty: the highlight in colour" "$(e2e_colors 3 4) $(e2e_modes 3 4)" "15 3 0 0 0"
e2e_keys Escape
e2e_wait_exit 5 >/dev/null

e2e_finish terminal_kinds
