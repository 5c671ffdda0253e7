#!/usr/bin/env bash
# How a run ends from outside: Ctrl-C on the list, in the browser and in the
# rename field (exit 255 and "^C"), SIGINT, SIGTERM, SIGHUP when the terminal goes
# away, and the end of standard input without a terminal.  Each ends within
# a few seconds and leaves the terminal in its normal modes: echo and line
# mode back, the cursor visible.
# usage: reliability_signals_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

drive="$E2E_DIR/c"
mkdir -p "$drive/DATA"
for i in $(seq -w 1 20); do printf 'line of D%s\r\n' "$i" >"$drive/DATA/D$i.TXT"; done

start_list() { e2e_start -C "$drive" -e "MRV_DRIVES=C=$drive" -- "$@"; }

# The pid of the program: the child of the pane's shell.
program_pid() {
  local shell
  shell="$(_e2e_tmux display-message -t e2e -p '#{pane_pid}')"
  pgrep -P "$shell" | head -1
}

# LABEL KEYS...: the list on screen, optionally KEYS to open something,
# then Ctrl-C.
ctrl_c_case() {
  local label="$1" wait_for="$2"
  shift 2
  start_list "$mrv" '*.TXT' /C
  e2e_wait_row 21 "Directory Name" || return
  if [ $# -gt 0 ]; then
    e2e_keys "$@"
    e2e_wait_text "$wait_for" || return
  fi
  e2e_keys C-c
  e2e_check "$label: exit code" "$(e2e_wait_exit 5)" 255
  e2e_wait_text "^C" 1
  e2e_check_restored "$label"
}

ctrl_c_case "Ctrl-C on the list" ""
ctrl_c_case "Ctrl-C in the browser" "BROWSE Rel. 2.0" F4
ctrl_c_case "Ctrl-C in the rename field" "Rename file :" F2

# SIGTERM while the list waits for a key, and while the copy field is up
# (the cursor then is a visible block).
for keys in "" F3; do
  start_list "$mrv" '*.TXT' /C
  e2e_wait_row 21 "Directory Name" || continue
  if [ -n "$keys" ]; then e2e_keys "$keys"; e2e_wait_text "Copy File :" || continue; fi
  pid="$(program_pid)"
  kill -TERM "$pid"
  e2e_check "SIGTERM ${keys:+in $keys }: ended by the signal" "$(e2e_wait_exit 5)" 143
  e2e_check_restored "SIGTERM ${keys}"
done

# SIGINT from outside (what the terminal sends for Ctrl-C too): Ctrl-Break.
start_list "$mrv" '*.TXT' /C
if e2e_wait_row 21 "Directory Name"; then
  kill -INT "$(program_pid)"
  e2e_check "SIGINT: exit code" "$(e2e_wait_exit 5)" 255
  e2e_wait_text "^C" 1
  e2e_check_restored "SIGINT"
fi

# SIGHUP: the terminal goes away under the program.
start_list "$mrv" '*.TXT' /C
if e2e_wait_row 21 "Directory Name"; then
  pid="$(program_pid)"
  _e2e_tmux kill-pane -t e2e
  gone=no
  _e2e_until 5 e2e_gone "$pid" && gone=yes
  e2e_check "SIGHUP: the program ended within 5 s" "$gone" yes
fi

# No terminal on standard input, which has ended: the run ends as on
# Ctrl-Break, at once, without touching the terminal's modes.
for args in "'*.TXT' /C" ""; do
  e2e_start -C "$drive" -e "MRV_DRIVES=C=$drive" -- bash -c "exec $(printf '%q' "$mrv") $args </dev/null"
  e2e_check "end of input (${args:-prompt}): exit code" "$(e2e_wait_exit 5)" 255
  e2e_check_restored "end of input (${args:-prompt})"
done

e2e_finish reliability_signals
