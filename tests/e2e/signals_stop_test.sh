#!/usr/bin/env bash
# Job control: Ctrl-Z, and SIGTSTP, SIGTTIN and SIGTTOU from outside, stop
# the program with the terminal as the shell left it (echo and line mode,
# the cursor visible, the keypad out of transmit mode); `fg` brings back the
# raw modes and the whole screen as it was.  The program runs under a shell
# with job control, which says how its job stopped, waits for a line, then
# brings it back with fg.
# usage: signals_stop_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

drive="$E2E_DIR/c"
mkdir -p "$drive/DATA"
for i in $(seq -w 1 20); do printf 'line of D%s\r\n' "$i" >"$drive/DATA/D$i.TXT"; done
stopped_modes="$E2E_DIR/stopped.stty"

start_under_job_control() {
  local shell_text
  # A shell script with job control leaves SIGTTIN and SIGTTOU ignored in
  # its jobs (an interactive shell puts their defaults back): env does that.
  shell_text="set -m; env --default-signal=TTIN,TTOU $(printf '%q' "$mrv") '*.TXT' /C; echo \"job stopped: \$?\";"
  shell_text+=" stty -a > $(printf '%q' "$stopped_modes"); read -r _; fg; exit \$?"
  rm -f "$stopped_modes"
  e2e_start -C "$drive" -e "MRV_DRIVES=C=$drive" -- bash -c "$shell_text"
}

# The program: the child of the shell with job control.
program_pid() { pgrep -P "$(e2e_pid)" | head -1; }

highlighted() { [ "$(e2e_colors 31 "$1")" = "15 3 0" ]; }

# LABEL STATUS HOW...: stops the list in the way HOW says (a key, or a
# signal name), checks the terminal while stopped and after fg.
stop_case() {
  local label="$1" status="$2" how="$3"
  start_under_job_control
  e2e_wait_row 21 "Directory Name" || return
  local before
  before="$(e2e_screen)"
  if [ "$how" = C-z ]; then e2e_keys C-z; else kill -s "$how" "$(program_pid)"; fi
  e2e_wait_text "job stopped: $status" || return
  _e2e_until 5 test -s "$stopped_modes"
  e2e_check_restored "$label, while stopped" "$(cat "$stopped_modes")"
  e2e_keys Enter  # the shell's read, then fg
  e2e_wait_gone "job stopped" || return
  if ! _e2e_until 5 test "$(e2e_screen)" = "$before"; then
    e2e_fail "$label: the screen after fg is not the one before the stop"
  else
    E2E_PASSED=$((E2E_PASSED + 1))
  fi
  e2e_check "$label: keypad on again" "$(_e2e_tmux display-message -t e2e -p '#{keypad_flag}')" 1
  # Raw again: Down reaches the program at once, without Enter.
  highlighted 4 || e2e_fail "$label: the bar is not on row 4 before Down"
  e2e_keys Down
  if _e2e_until 5 highlighted 5; then E2E_PASSED=$((E2E_PASSED + 1)); else e2e_fail "$label: Down after fg did not move the bar"; fi
  e2e_keys Escape
  e2e_check "$label: Esc after fg ends the list" "$(e2e_wait_exit 5)" 1
}

stop_case "Ctrl-Z" 148 C-z
stop_case "SIGTSTP" 148 TSTP
stop_case "SIGTTIN" 149 TTIN
stop_case "SIGTTOU" 150 TTOU

e2e_finish signals_stop
