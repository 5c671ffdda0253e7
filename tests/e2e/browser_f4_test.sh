#!/usr/bin/env bash
# The browser in a real terminal, opened with F4 from the results list: the
# title, rulers and colours, PgDn to the end marker, PgUp, End, Right and
# Left, Home, a binary file that must not disturb the terminal, and Esc back
# to the list.
# usage: browser_f4_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

drive="$E2E_DIR/c"
mkdir -p "$drive/DATA"
for i in $(seq 1 41); do printf 'line %d\r\n' "$i"; done >"$drive/DATA/NOTES.TXT"
# Every byte value, and escape sequences that would clear or retitle a
# terminal if they reached it as they are.
{
  printf 'bell\a esc\033[2J\033]0;title\a csi\033[31m end\r\n'
  python3 -c 'import sys; sys.stdout.buffer.write(bytes(b for b in range(256) if b not in (10, 13, 26)))'
  printf '\r\nafter\r\n'
} >"$drive/DATA/RAW.BIN"

blank="$(printf '%80s' '')"
ruler1="1234567890...15...20...25...30...35...40...45...50...55...60...65...70...75...80"
ruler2="80..85...90...95..100..105..110..115..120..125..130..135..140..145..150..155.160"
row_of() { printf '%-80s' "$1"; }

e2e_start -C "$drive" -e "MRV_DRIVES=C=$drive" -- "$mrv" '*.*' /C
if e2e_wait_text "Directory Name"; then
  # The list holds both files in the order found: put the bar on NOTES.
  # (The row path keeps the blanks of the name field; the title shows them.)
  notes_row="$(e2e_screen | grep -n 'NOTES' | cut -d: -f1)"
  [ "$notes_row" = 5 ] && e2e_keys Down
  e2e_keys F4
  if e2e_wait_row 1 "BROWSE Rel. 2.0  Browse  C:\\DATA\\NOTES   .TXT"; then
    e2e_check "label" "$(e2e_row 1 | cut -c70-77)" "Page   1"
    e2e_check "ruler row 2" "$(e2e_row 2)" "$ruler1"
    e2e_check "ruler row 24" "$(e2e_row 24)" "$ruler1"
    e2e_check "row 3" "$(e2e_row 3)" "$(row_of 'line 1')"
    e2e_check "row 23" "$(e2e_row 23)" "$(row_of 'line 21')"
    e2e_check "row 25" "$(e2e_row 25)" "$blank"
    e2e_check "title colours" "$(e2e_colors 1 1)" "15 0 0"
    e2e_check "label colours" "$(e2e_colors 70 1)" "7 0 0"
    e2e_check "ruler colours" "$(e2e_colors 1 2)" "15 4 0"
    e2e_check "text colours" "$(e2e_colors 40 3)" "15 1 0"

    e2e_keys PageDown
    if e2e_wait_row 3 "line 22"; then
      e2e_check "PgDn: row 22" "$(e2e_row 22)" "$(row_of 'line 41')"
      e2e_check "PgDn: end marker on row 23" "$(e2e_row 23)" "$(printf '→→%78s' '')"
      e2e_check "PgDn: marker white on black" "$(e2e_colors 1 23)" "15 0 0"
      e2e_check "PgDn: label" "$(e2e_row 1 | cut -c70-77)" "Page   2"
    fi
    e2e_keys PageUp
    e2e_wait_row 3 "line 1 " && e2e_check "PgUp: label" "$(e2e_row 1 | cut -c70-77)" "Page   1"
    e2e_keys End
    if e2e_wait_row 3 "line 21"; then
      e2e_check "End: row 23" "$(e2e_row 23)" "$(row_of 'line 41')"
      e2e_check "End: label" "$(e2e_row 1 | cut -c70-77)" "Page   2"
    fi
    e2e_keys Right
    if e2e_wait_row 2 "80..85"; then
      e2e_check "Right: ruler row 24" "$(e2e_row 24)" "$ruler2"
      e2e_check "Right: band 2 of short lines is empty" "$(e2e_row 3)" "$blank"
    fi
    e2e_keys Left
    e2e_wait_row 2 "1234567890" && e2e_check "Left: row 3 again" "$(e2e_row 3)" "$(row_of 'line 21')"
    e2e_keys Home
    e2e_wait_row 3 "line 1 " && e2e_check "Home: label" "$(e2e_row 1 | cut -c70-77)" "Page   1"

    e2e_keys Escape
    if e2e_wait_text "Directory Name"; then
      e2e_check "back on the list" "$(e2e_row 1 | grep -c 'MORVAL Rel. 2.1')" "1"
    fi
  fi

  # The binary file: shown as glyphs, the screen's frame intact.
  raw_row="$(e2e_screen | grep -n 'RAW' | cut -d: -f1)"
  lit_row="$(e2e_screen | grep -n 'NOTES' | cut -d: -f1)"
  [ -n "$raw_row" ] && [ -n "$lit_row" ] && [ "$raw_row" -gt "$lit_row" ] && e2e_keys Down
  [ -n "$raw_row" ] && [ -n "$lit_row" ] && [ "$raw_row" -lt "$lit_row" ] && e2e_keys Up
  e2e_keys F4
  if e2e_wait_row 1 "C:\\DATA\\RAW     .BIN"; then
    e2e_wait_row 3 "bell"
    # Code 7 rings (no glyph); escape shows as its arrow glyph, so nothing
    # reaches the terminal as a sequence.
    e2e_check "binary: row 3" "$(e2e_row 3 | sed 's/ *$//')" 'bell esc←[2J←]0;title csi←[31m end'
    e2e_check "binary: ruler intact" "$(e2e_row 24)" "$ruler1"
    e2e_check "binary: row 25 blank" "$(e2e_row 25)" "$blank"
    e2e_check "binary: line after it" "$(e2e_row 5)" "$(row_of after)"
    e2e_check "binary: title intact" "$(e2e_row 1 | cut -c1-15)" "BROWSE Rel. 2.0"
    e2e_keys Escape
    e2e_wait_text "Directory Name"
  fi
  e2e_keys Escape
  e2e_check "exit code after Esc on the list" "$(e2e_wait_exit)" "1"
fi

e2e_finish "browser through F4"
