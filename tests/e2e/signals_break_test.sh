#!/usr/bin/env bash
# Ctrl-C during long work ends the run as Ctrl-Break does anywhere else
# (exit code 255, "^C", the terminal restored), without waiting for the work
# to finish: the browser reading a line of a terabyte (F4 on a sparse file),
# the browser's End counting the lines of one, and a copy of one.  The
# program must be seen working before Ctrl-C is typed, so the key cannot be
# taken at a key wait.
# usage: signals_break_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

drive="$E2E_DIR/c"
mkdir -p "$drive/DATA"
truncate -s 1T "$drive/DATA/HUGE.TXT"  # one line of a terabyte of zeros
for i in $(seq 1 30); do printf 'line %s\r\n' "$i"; done >"$drive/DATA/LINES.TXT"
truncate -s 1T "$drive/DATA/LINES.TXT"  # 30 lines, then the terabyte

# The list, under a file-size limit of 1 GiB: a copy that Ctrl-C does not
# stop fails there instead of filling the disk.
start_list() {
  e2e_start -C "$drive" -e "MRV_DRIVES=C=$drive" -- bash -c "ulimit -f 1048576; exec $(printf '%q' "$mrv") '*.TXT' /C"
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# PID TICKS: true once PID has used 20 ticks (0.2 s) of processor time since TICKS.
busy_since() { [ $(($(cpu_ticks "$1") - $2)) -ge 20 ]; }
# Waits until the program works (not at a key wait), for LABEL.
wait_busy() {
  local pid start
  pid="$(e2e_pid)"
  start="$(cpu_ticks "$pid")"
  _e2e_until 5 busy_since "$pid" "$start" || { e2e_fail "$1: the program did not start working"; return 1; }
}

check_break_end() {
  e2e_keys C-c
  e2e_check "$1: exit code" "$(e2e_wait_exit 5)" 255
  e2e_wait_text "^C" 1
  e2e_check_restored "$1"
}

# F4 on the terabyte line: the browser reads its first line.
start_list
if e2e_wait_row 4 "HUGE" && e2e_wait_text "F4  Browse"; then
  e2e_keys F4
  wait_busy "F4 on a terabyte line" && check_break_end "F4 on a terabyte line"
fi

# End in the browser on 30 lines and a terabyte: it counts the lines.
start_list
if e2e_wait_row 5 "LINES" && e2e_wait_text "F4  Browse"; then
  e2e_keys Down F4
  if e2e_wait_text "line 17"; then
    e2e_keys End
    wait_busy "End in the browser" && check_break_end "End in the browser"
  fi
fi

# A copy of the terabyte file: Ctrl-C once the target has begun to grow.
start_list
if e2e_wait_text "F4  Browse"; then
  e2e_keys F3
  e2e_wait_text "To :" || true
  e2e_type "COPY.TXT"
  e2e_keys Enter
  if _e2e_until 10 test -s "$drive/DATA/COPY.TXT"; then
    check_break_end "a copy of a terabyte"
    size="$(stat -c %s "$drive/DATA/COPY.TXT")"
    e2e_check "a copy of a terabyte: stopped short of the size limit" "$([ "$size" -lt 1073741824 ] && echo yes)" yes
  else
    e2e_fail "the copy did not start"
  fi
  rm -f "$drive/DATA/COPY.TXT"
fi

e2e_finish signals_break
