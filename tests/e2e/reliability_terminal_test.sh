#!/usr/bin/env bash
# The terminal under the program: a resize while the list or the browser is
# on screen redraws it whole, and file names and file content that hold
# escape sequences show as glyphs and change nothing in the terminal (its
# title, size, screen mode and colours stay as they were).
# usage: reliability_terminal_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

drive="$E2E_DIR/c"
mkdir -p "$drive/DATA"
for i in $(seq -w 1 20); do printf 'line of D%s\r\n' "$i" >"$drive/DATA/D$i.TXT"; done
# A directory and a file whose names, and a file whose content, would
# retitle, recolour, resize, clear or reset a terminal that took them as
# they are.
hostile=$'\e]2;NAMED\a\e[31m\e[8;10;40t'
odd="$E2E_DIR/h"
mkdir -p "$odd/$hostile"
{
  printf '\e]2;PWNED\a\e]0;PWNED\a\e[41m\e[8;12;40t\e[?1049h\e[?25l\e[2J text after\r\n'
  printf '\ec\e[?5h second line\r\n'
} >"$odd/$hostile/$hostile.TXT"

tmux_state() { _e2e_tmux display-message -t e2e -p '#{pane_title}|#{window_width}x#{window_height}|#{alternate_on}'; }

same_screen() { [ "$(e2e_screen)" = "$1" ]; }

# FILE TEXT...: FILE holds each TEXT (a frame's pieces, as sent).
recorded() {
  local file="$1" text
  shift
  for text in "$@"; do [ "$(e2e_count_in "$file" "$text")" -ge 1 ] || return 1; done
}

# LABEL TEXT...: shrinks the terminal to 40x12, which cuts what it shows:
# the program draws its whole frame again there (from a cleared screen, each
# TEXT of it sent); back at 80x25 it must draw every row again.
resize_redraws() {
  local label="$1" before after
  shift
  before="$(e2e_screen)"
  local small="$E2E_DIR/small.$label.bytes"
  e2e_record "$small"
  _e2e_tmux resize-window -t e2e -x 40 -y 12
  e2e_wait_true "$label: the whole frame sent again at 40x12" recorded "$small" $'\e[H\e[J' "$@"
  e2e_record_stop
  _e2e_tmux resize-window -t e2e -x 80 -y 25
  _e2e_until 5 same_screen "$before"
  after="$(e2e_screen)"
  e2e_check "$label: whole screen after the resize" "$after" "$before"
}

e2e_start -C "$drive" -e "MRV_DRIVES=C=$drive" -- "$mrv" 'D*.TXT' /C
if e2e_wait_row 21 "Directory Name"; then
  resize_redraws "list" "MORVAL Rel. 2.1  Disk File Search Utility" "D01     .TXT" "D17     .TXT" "Erase"
  e2e_keys F4
  if e2e_wait_text "BROWSE Rel. 2.0"; then
    resize_redraws "browser" "BROWSE Rel. 2.0" "line of D01"
    e2e_keys Escape
    e2e_wait_row 21 "Directory Name"
  fi
  e2e_keys Escape
  e2e_wait_exit 5 >/dev/null
fi

# Text printed after the program ends shows whether it left colours behind.
e2e_start -C "$odd" -e "MRV_DRIVES=C=$odd" -- bash -c "$(printf '%q' "$mrv") '*.*' /C; printf AFTER"
if e2e_wait_row 4 ".TXT"; then
  state="$(tmux_state)"
  e2e_check "the alternate screen while it runs" "${state##*|}" 1
  e2e_check "the hostile directory is listed by its alias" "$(e2e_row 4 | grep -c '~1')" 1
  e2e_keys F4
  if e2e_wait_text "BROWSE Rel. 2.0"; then
    text="$(e2e_row 3)"
    e2e_check "escape shown as its glyph" "${text:0:9}" "←]2;PWNED"
    e2e_check "text after the escapes" "$(e2e_row 3 | grep -c 'text after')" 1
    e2e_check "colours of the text row" "$(e2e_colors 40 3)" "15 1 0"
    e2e_check "second line" "$(e2e_row 4 | grep -c 'second line')" 1
    e2e_check "title, size and screen while browsing" "$(tmux_state)" "$state"
    e2e_keys Escape
    e2e_wait_row 3 "Directory Name"
  fi
  e2e_keys Escape
  e2e_wait_exit 5 >/dev/null
  e2e_check "title, size and screen after the end" "$(tmux_state)" "${state%|*}|0"
  after_row="$(e2e_screen | grep -n AFTER | cut -d: -f1)"
  after_col="$(e2e_row "${after_row:-1}" | grep -bo AFTER | cut -d: -f1)"
  e2e_check "colours of what follows the program" "$(e2e_colors $((${after_col:-0} + 1)) "${after_row:-1}")" "d d 0"
fi

e2e_finish reliability_terminal
