#!/usr/bin/env bash
# The results list in a real terminal: the layout and colours of a full page,
# the highlight's wrap, ignored keys, the final page of 18 matches, exactly 17
# matches, Enter and Esc with their exit codes, and the bytes a page flip
# sends.
# usage: results_page_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

# DRIVE COUNT: COUNT files D01.TXT ... of 1234 bytes, stamped 17 March 1987
# 12:00, in DATA of the drive's host directory.
make_files() {
  mkdir -p "$1/DATA"
  local i
  for i in $(seq -w 1 "$2"); do
    truncate -s 1234 "$1/DATA/D$i.TXT"
    TZ=UTC touch -t 198703171200 "$1/DATA/D$i.TXT"
  done
}

start_list() {  # DRIVE: mrv '*.TXT' on that drive, screen mode
  e2e_start -C "$1" -e TZ=UTC -e "MRV_DRIVES=C=$1" -- "$mrv" '*.TXT' /C
}

lit() {  # ROW: "yes" when the row's name area is highlighted
  [ "$(e2e_colors 31 "$1")" = "15 3 0" ] && echo yes || echo no
}

moved() {  # TO FROM: the highlight is on row TO and no longer on row FROM
  [ "$(lit "$1")$(lit "$2")" = yesno ]
}

header="  Directory Name              FileName.Ext   File Size   FileDate  File Time    "
row_of() {  # N: the screen text of match D<N>
  printf '  %-28s%-8s.%-3s  %12s %-8s    %-5s      ' 'C:\DATA' "D$1" TXT 1,234 03-17-87 12:00
}

# ---- a full page of the 18 matches
c18="$E2E_DIR/c18"
make_files "$c18" 18
start_list "$c18"
if e2e_wait_row 21 "Directory Name"; then
  e2e_check "title" "$(e2e_row 1)" "$(printf '%19s%s%20s' '' 'MORVAL Rel. 2.1  Disk File Search Utility' '')"
  e2e_check "row 2" "$(e2e_row 2)" "$(printf '%80s' '')"
  e2e_check "header on row 3" "$(e2e_row 3)" "$header"
  e2e_check "header on row 21" "$(e2e_row 21)" "$header"
  e2e_check "row 4" "$(e2e_row 4)" "$(row_of 01)"
  e2e_check "row 20" "$(e2e_row 20)" "$(row_of 17)"
  e2e_check "key labels" "$(e2e_row 23)" "║ALT F1 Erase ║ │ F2  Rename  ││ F3  Copy     ││ F4  Browse   │ ║ CR  Continue ║"
  e2e_check "key bar top" "$(e2e_row 22)" "╔═════════════╗ ┌─────────────┐┌──────────────┐┌──────────────┐ ╔══════════════╗"
  e2e_check "status row" "$(e2e_row 25)" "$(printf '%80s' '')"
  while read -r col row fore back blink what; do
    e2e_check "colours of $what" "$(e2e_colors "$col" "$row")" "$fore $back $blink"
  done <<'EOF'
20 1 11 0 0 title
1 3 0 7 0 header
80 21 0 7 0 header-21
3 4 15 3 0 lit-dir
45 4 15 3 0 lit-size
70 4 15 3 0 lit-time
3 5 7 0 0 plain-dir
58 5 7 0 0 plain-date
1 22 11 0 0 box-1
17 22 15 0 0 box-2
2 23 11 0 0 key-part-ALT
9 23 15 0 0 label-Erase
19 23 11 0 0 key-part-F2
67 23 15 0 0 label-CR
EOF
  e2e_check "cursor hidden" "$(e2e_cursor_shown)" "0"

  e2e_keys Up
  e2e_wait_true "Up on row 4 wraps to row 20" moved 20 4
  e2e_keys Down
  e2e_wait_true "Down on row 20 wraps to row 4" moved 4 20
  # Keys without a use, then Down: once the highlight is on row 5, they were
  # read, and they changed nothing (PageDown taken as Down would give row 6).
  before="$(e2e_screen)"
  e2e_keys x F1 PageDown Down
  e2e_wait_true "Down after the ignored keys" moved 5 4
  e2e_check "ignored keys: rows 6 and 25" "$(lit 6)$(e2e_row 25)" "no$(printf '%80s' '')"
  e2e_check "ignored keys: the text of the screen" "$(e2e_screen)" "$before"

  # Enter: the search goes on, the final page holds the 18th match.
  e2e_keys Enter
  if e2e_wait_row 5 "Directory Name"; then
    e2e_check "final row 4" "$(e2e_row 4)" "$(row_of 18)"
    for r in 6 12 21; do e2e_check "row $r blank" "$(e2e_row "$r")" "$(printf '%80s' '')"; done
    # Up on a page of one row, then F2: the rename field names the file of
    # the highlighted row, so the highlight stayed on row 4.
    e2e_keys Up F2
    e2e_wait_row 23 "Rename file : D18.TXT"
    e2e_check "one row keeps the highlight" "$(lit 4)" "yes"
    e2e_keys Escape
    e2e_wait_row 23 "ALT F1 Erase"
    e2e_keys Enter
    e2e_check "exit code after Enter" "$(e2e_wait_exit)" "0"
    e2e_check "closing banner" "$(e2e_row 1 | cut -c1-11)" "     MORVAL"
  fi
fi

# ---- exactly 17 matches: Enter on the full page ends the run, no empty page
c17="$E2E_DIR/c17"
make_files "$c17" 17
start_list "$c17"
if e2e_wait_row 21 "Directory Name"; then
  e2e_keys Enter
  e2e_check "exit code after the only full page" "$(e2e_wait_exit)" "0"
  e2e_check "banner, no page" "$(e2e_row 1 | cut -c1-11)$(e2e_row 4 | tr -d ' ')" "     MORVAL"
fi

# ---- Esc ends the run with exit code 1
start_list "$c18"
if e2e_wait_row 21 "Directory Name"; then
  e2e_keys Down Escape
  e2e_check "exit code after Esc" "$(e2e_wait_exit)" "1"
  e2e_check "banner after Esc" "$(e2e_row 1 | cut -c1-11)" "     MORVAL"
  e2e_check "banner given back as a plain line" "$(e2e_colors 6 1)" "d d 0"
fi

# ---- the bytes of a page flip: Enter on a full page, the next 17 drawn.
# The second page differs from the first in every field, so every row is
# sent again: each name, size and directory of the new page stands whole in
# what was sent, and the flip costs no more than the 4 KB bench/pageflip.md
# allows.  The figure is printed for bench/pageflip.md.
flip="$E2E_DIR/flip"
mkdir -p "$flip/A" "$flip/B/LONGER/DIRNAME"
for i in $(seq -w 1 17); do
  truncate -s 1 "$flip/A/A$i.TXT"
  TZ=UTC touch -t 198703171200 "$flip/A/A$i.TXT"
  truncate -s 123456789 "$flip/B/LONGER/DIRNAME/ZZZZZZ$i.TXT"
  TZ=UTC touch -t 200101050703 "$flip/B/LONGER/DIRNAME/ZZZZZZ$i.TXT"
done
flip_sent() {  # the recording holds every field that changed on the new page
  local i
  for i in $(seq -w 1 17); do [ "$(e2e_count_in "$E2E_DIR/flip.bytes" "ZZZZZZ$i")" = 1 ] || return 1; done
  [ "$(e2e_count_in "$E2E_DIR/flip.bytes" "123,456,789")" = 17 ] &&
    [ "$(e2e_count_in "$E2E_DIR/flip.bytes" 'B\LONGER\DIRNAME')" = 17 ]
}
start_list "$flip"
# The first page is whole on the screen (its key bar's last row drawn) before
# the recording starts, so none of its bytes count.
if e2e_wait_row 21 "Directory Name" && e2e_wait_row 20 "A17" && e2e_wait_row 24 "╚═════════════╝"; then
  e2e_record "$E2E_DIR/flip.bytes"
  e2e_keys Enter
  e2e_wait_row 20 "ZZZZZZ17"
  e2e_wait_true "the new page's fields sent to the terminal" flip_sent
  e2e_record_stop
  bytes="$(wc -c <"$E2E_DIR/flip.bytes")"
  echo "page flip: $bytes bytes sent to the terminal"
  [ "$bytes" -le 4096 ] || e2e_fail "the page flip sent $bytes bytes, more than 4096"
  e2e_keys Escape
  e2e_wait_exit >/dev/null
fi

e2e_finish "results page"
