#!/usr/bin/env bash
# Paging back in a real terminal: three pages of matches, PgUp to page 2
# (drawn as it was handed over), an erase and a rename there, away to page 1
# and back (both still shown), F5 with the host file of a row, End to the
# final page with its blank tail, Enter to the end.
# usage: results_paging_back_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

c="$E2E_DIR/c"
mkdir -p "$c/DATA"
for i in $(seq -w 1 39); do printf 'file %s\r\n' "$i" >"$c/DATA/D$i.TXT"; done
present() { [ -e "$c/DATA/$1" ] && echo yes || echo no; }
lit() {  # ROW: "yes" when the row's name area is highlighted
  [ "$(e2e_colors 31 "$1")" = "15 3 0" ] && echo yes || echo no
}
is_lit() { [ "$(lit "$1")" = yes ]; }
# The text and the colours of every cell.
screen_cells() { _e2e_tmux capture-pane -t e2e -p -e -N 2>/dev/null; }

e2e_start -C "$c" -e "MRV_DRIVES=C=$c" -- "$mrv" '*.TXT' /C
if e2e_wait_row 20 "D17" && e2e_wait_row 21 "Directory Name"; then
  e2e_keys Enter
  e2e_wait_row 20 "D34"
  e2e_wait_settled
  page2="$(screen_cells)"
  e2e_keys Enter
  e2e_wait_row 9 "Directory Name"
  e2e_wait_settled
  page3="$(screen_cells)"

  # PgUp: page 2 whole, as it was handed over.
  e2e_keys PageUp
  e2e_wait_row 20 "D34"
  e2e_wait_settled
  e2e_check "page 2 brought back as handed over" "$(screen_cells)" "$page2"

  # Erase D20 on row 6, rename D21 on row 7.
  e2e_keys Down Down M-F1
  e2e_wait_row 6 "*Erased*"
  e2e_check "Alt-F1 on page 2 erased D20" "$(present D20.TXT)$(present D19.TXT)" "noyes"
  e2e_keys F2
  e2e_wait_row 23 "Rename file : D21.TXT"
  e2e_type "NEW21.TXT"
  e2e_keys Enter
  e2e_wait_row 7 "NEW21"
  e2e_check "F2 on page 2 renamed D21" "$(present D21.TXT)$(present NEW21.TXT)" "noyes"

  # Home, then PgDn: page 2 again with the erase and the rename.
  e2e_keys Home
  e2e_wait_row 4 "D01"
  e2e_check "Home: row 4 lit" "$(lit 4)" "yes"
  e2e_keys PageDown
  e2e_wait_row 4 "D18"
  e2e_check "page 2 keeps the erase" "$(e2e_row 6 | cut -c31-65)" "D20     .TXT             9 *Erased*"
  e2e_check "page 2 keeps the rename" "$(e2e_row 7 | cut -c31-42)" "NEW21   .TXT"
  e2e_check "page 2 row 8" "$(e2e_row 8 | cut -c31-42)" "D22     .TXT"

  # F5 on the renamed row: its host file on row 25; the next key clears it.
  e2e_keys Down Down Down F5
  e2e_wait_row 25 "DATA/NEW21.TXT"
  e2e_check "F5 shows the host file" "$(e2e_row 25 | sed 's/ *$//')" "$c/DATA/NEW21.TXT"
  e2e_keys Up
  e2e_wait_true "Up after F5" is_lit 6
  e2e_wait_gone "DATA/NEW21.TXT"

  # End: the final page, blank tail and all; Up wraps to its last row.
  e2e_keys End
  e2e_wait_row 9 "Directory Name"
  e2e_wait_settled
  e2e_check "final page brought back as handed over" "$(screen_cells)" "$page3"
  e2e_keys Up
  e2e_wait_true "Up wraps to the final page's last row" is_lit 8
  e2e_keys Enter
  e2e_check "exit code after Enter on the final page" "$(e2e_wait_exit)" "0"
fi

e2e_finish "results paging back"
