#!/usr/bin/env bash
# The console in a real terminal (tmux): the known screen of the demo shows
# the same characters and colours; every key of the table arrives as its DOS
# key bytes (with TERM tmux-256color and screen); Ctrl-C, SIGINT and SIGTERM
# end the program and leave a usable terminal; progress shows while work runs
# without console calls; a resize redraws; a small terminal is refused; and
# headless input is decoded and ends without hanging.
# usage: console_test.sh PATH-TO-MRV   (the demo comes from MRV_CONSOLE_DEMO)
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
demo="$(realpath "${MRV_CONSOLE_DEMO:-$(dirname "$1")/tests/e2e/mrv_console_demo}")"

check_modes_back() {  # WHAT: the shell's modes after the program ended
  local modes
  modes="$(e2e_stty)"
  for mode in echo icanon isig icrnl ixon; do
    grep -qE "(^| )$mode( |$)" <<<"$modes" || e2e_fail "$1: '$mode' is not back on: $modes"
  done
}

# ---- the known screen
e2e_start -- "$demo" screen
if e2e_wait_text ready; then
  e2e_check "row 1" "$(e2e_row 1)" "MORVAL console demo$(printf '%60s' '')Z"
  while read -r col row expected; do
    e2e_check "character at $col,$row" "$(e2e_char "$col" "$row")" "$expected"
  done <<'EOF'
1 3 ╔
2 3 ═
3 3 ╗
1 4 ║
3 4 ║
1 5 ╚
2 5 ═
3 5 ╝
10 3 →
12 3 é
14 3 ☺
16 3 ←
20 3 █
EOF
  e2e_check "code 0 shows blank" "$(e2e_char 18 3)" " "
  while read -r col row expected; do
    e2e_check "colours at $col,$row" "$(e2e_colors "$col" "$row")" "$expected"
  done <<'EOF'
1 1 15 1 0
80 1 4 3 0
1 3 14 0 0
10 3 7 0 0
1 7 15 0 1
1 9 0 7 0
2 9 1 0 0
4 9 3 0 0
5 9 4 0 0
7 9 6 0 0
8 9 7 0 0
9 9 8 0 0
10 9 9 0 0
12 9 11 0 0
15 9 14 0 0
16 9 15 0 0
2 10 15 1 0
4 10 15 3 0
5 10 15 4 0
7 10 15 6 0
8 10 0 7 0
EOF
  e2e_check "cursor after ready" "$(e2e_cursor)" "6 12"
  e2e_keys x
  e2e_check "exit code" "$(e2e_wait_exit)" 0
  # The alternate screen left; its rows 1 to 12 (the last with a character)
  # written back as plain lines, the shell's cursor below them.
  e2e_check "the alternate screen left" "$(e2e_alternate_on)" 0
  e2e_check "screen given back: row 1" "$(e2e_row 1 | cut -c1-19)" "MORVAL console demo"
  e2e_check "screen given back: row 12" "$(e2e_row 12 | sed 's/ *$//')" "ready"
  e2e_check "screen given back: plain" "$(e2e_colors 1 1)" "d d 0"
  e2e_check "shell's cursor below what was given back" "$(e2e_cursor)" "1 13"
  check_modes_back "screen"
fi

# ---- without an alternate screen (vt100) the screen stays as drawn, and
# the shell's cursor stays where the program's was, below everything drawn
e2e_start -t vt100 -- "$demo" screen
if e2e_wait_text ready; then
  e2e_check "vt100: no alternate screen" "$(e2e_alternate_on)" 0
  e2e_keys x
  e2e_check "vt100: exit code" "$(e2e_wait_exit)" 0
  e2e_check "vt100: screen stays after the end" "$(e2e_row 1 | cut -c1-19)" "MORVAL console demo"
  e2e_check "vt100: shell's cursor where the program's was" "$(e2e_cursor)" "1 14"
fi

# ---- a resize redraws everything: scribble on the terminal behind the
# program's back, then resize.
e2e_start -- "$demo" screen
if e2e_wait_text ready; then
  tty="$(_e2e_tmux display-message -t e2e -p '#{pane_tty}')"
  printf '\033[1;1HSCRIBBLE' >"$tty"
  e2e_wait_text SCRIBBLE
  _e2e_tmux resize-window -t e2e -x 90 -y 30
  e2e_wait_gone SCRIBBLE
  e2e_check "row 1 after resize" "$(e2e_row 1 | cut -c1-19)" "MORVAL console demo"
  e2e_keys x
  e2e_check "exit code after resize" "$(e2e_wait_exit)" 0
fi

# ---- keys
key_table() {
  cat <<'EOF'
Up 0 72
Down 0 80
Left 0 75
Right 0 77
PPage 0 73
NPage 0 81
Home 0 71
End 0 79
IC 0 82
DC 0 83
F1 0 59
F2 0 60
F3 0 61
F4 0 62
F5 0 63
F10 0 68
F11 0 133
F12 0 134
S-F1 0 84
S-F10 0 93
C-F1 0 94
C-F10 0 103
M-F1 0 104
M-F2 0 105
M-F10 0 113
BTab 0 15
C-Left 0 115
C-Right 0 116
M-Up 0 152
Enter 13
Escape 27
Tab 9
BSpace 8
M-q 0 16
M-a 0 30
M-m 0 50
M-1 0 120
M-0 0 129
C-@ 0 3
a 97
Z 90
EOF
}

for term in tmux-256color screen; do
  e2e_start -t "$term" -- "$demo" keys
  e2e_wait_text keys || continue
  n=0
  while read -r key expected; do
    n=$((n + 1))
    e2e_keys "$key"
    e2e_wait_row 3 "K$n:" || break
    e2e_check "$term: key $key" "$(e2e_row 3 | sed 's/ *$//')" "K$n: $expected"
  done < <(key_table)
  e2e_keys C-c
  e2e_check "$term: exit code after Ctrl-C" "$(e2e_wait_exit)" 255
  e2e_wait_text "^C"
  check_modes_back "$term Ctrl-C"
done

# ---- signals: SIGINT is Ctrl-Break; SIGTERM and SIGHUP restore and end by
# the same signal (the shell sees 128 + its number)
for case in INT:255 TERM:143 HUP:129; do
  sig="${case%:*}"
  e2e_start -- "$demo" keys
  e2e_wait_text keys || continue
  kill -"$sig" "$(e2e_pid)"
  e2e_check "exit code after SIG$sig" "$(e2e_wait_exit)" "${case#*:}"
  check_modes_back "SIG$sig"
  e2e_check "cursor shown after SIG$sig" "$(e2e_cursor_shown)" 1
done

# ---- a crash (abort) with the cursor hidden still restores the terminal
e2e_start -- "$demo" crash
e2e_check "exit code of the crash" "$(e2e_wait_exit)" 134
# An end by a signal gives the user's screen back with nothing written on it.
e2e_check "the crash left the alternate screen" "$(e2e_alternate_on)" 0
e2e_wait_gone crashing
check_modes_back "crash"
e2e_check "cursor shown after the crash" "$(e2e_cursor_shown)" 1

# ---- work that makes no console call for 4 s still shows its last write,
# though it came right after a frame
e2e_start -- "$demo" progress
if e2e_wait_text "Working 3"; then
  e2e_check "progress shown while working" "$(e2e_exit_code)" ""
fi
e2e_check "progress exit code" "$(e2e_wait_exit)" 0

# ---- a terminal smaller than 80x25
e2e_start -s 80x24 -- "$demo" screen
e2e_check "refused in 80x24" "$(e2e_wait_exit)" 2
e2e_wait_text "mrv: the terminal is 80x24; this needs at least 80x25"
e2e_start -s 80x24 -- "$demo" report
e2e_check "report run in 80x24" "$(e2e_wait_exit)" 0
e2e_wait_text "report headless"

# ---- terminal types: one that cannot draw is refused; one terminfo does
# not know is drawn with the generic ANSI description
e2e_start -e TERM=dumb -- "$demo" screen
e2e_check "refused with TERM=dumb" "$(e2e_wait_exit)" 2
e2e_wait_text "mrv: the terminal type 'dumb' cannot position its cursor"
e2e_start -e TERM=no-such-terminal -- "$demo" screen
if e2e_wait_text ready; then
  e2e_check "unknown type: box drawn" "$(e2e_char 1 3)$(e2e_char 3 5)" "╔╝"
  e2e_keys x
  e2e_check "unknown type: exit code" "$(e2e_wait_exit)" 0
fi

# ---- headless: keys from standard input through the same decoder (Esc in
# front of Alt-F1 is the Esc key, then Alt-F1)
out="$(printf 'a\033[A\033OP\033\033[1;3P\033q\033[99~b\r\nc\n' | timeout 10 "$demo" keys)"
code=$?
e2e_check "headless exit code at the end of input" "$code" 255
e2e_check "headless keys" "$(tr '\n' '|' <<<"$out")" "K1: 97|K2: 0 72|K3: 0 59|K4: 27|K5: 0 104|K6: 0 16|K7: 98|K8: 13|K9: 99|K10: 13|"
timeout 10 "$demo" keys </dev/null >/dev/null
e2e_check "headless with no input" "$?" 255

e2e_finish console
