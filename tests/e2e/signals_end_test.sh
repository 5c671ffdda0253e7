#!/usr/bin/env bash
# Signals from outside whose default ends a process: each one, sent while
# the list waits, ends the program by that very signal (exit status 128+N in
# the shell) with the terminal as the shell left it: echo and line mode
# back, the cursor visible, the keypad out of transmit mode.  A signal the
# program was started with ignored stays ignored.  A file-size limit is a
# failed write: the report run ends with run-time error 101 and keeps the
# lines written before it.
# usage: signals_end_test.sh PATH-TO-MRV
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
mrv="$(realpath "$1")"

drive="$E2E_DIR/c"
mkdir -p "$drive/DATA"
for i in $(seq -w 1 20); do printf 'line of D%s\r\n' "$i" >"$drive/DATA/D$i.TXT"; done

# The list, started from a shell that dumps no core and runs SETUP first.
start_list() {
  e2e_start -C "$drive" -e "MRV_DRIVES=C=$drive" -- bash -c "ulimit -c 0; $1 exec $(printf '%q' "$mrv") '*.TXT' /C"
}

signals=(HUP QUIT ILL TRAP ABRT BUS FPE USR1 SEGV USR2 PIPE ALRM TERM STKFLT XCPU VTALRM PROF IO PWR SYS RTMIN RTMIN+5 RTMAX)
for name in "${signals[@]}"; do
  number="$(kill -l "$name")"
  start_list ""
  e2e_wait_row 21 "Directory Name" || continue
  e2e_check "SIG$name: keypad on while the list is up" "$(_e2e_tmux display-message -t e2e -p '#{keypad_flag}')" 1
  kill -s "$name" "$(e2e_pid)"
  e2e_check "SIG$name: ended by the signal" "$(e2e_wait_exit 5)" "$((128 + number))"
  e2e_check_restored "SIG$name"
done

# Started with SIGHUP ignored (as under nohup): the signal does nothing, the
# list still takes keys.
start_list "trap '' HUP;"
if e2e_wait_row 21 "Directory Name"; then
  kill -s HUP "$(e2e_pid)"
  e2e_keys Escape
  e2e_check "SIGHUP ignored from the start: Esc still ends the list" "$(e2e_wait_exit 5)" 1
fi

# The report under a file-size limit of 8 KiB, with SIGXFSZ at its default:
# run-time error 101, and the file is the first 8 KiB of the full report.
mkdir -p "$drive/MANY"
for i in $(seq -w 1 300); do printf 'x' >"$drive/MANY/F$i.TXT"; done
(cd "$drive" && MRV_DRIVES="C=$drive" "$mrv" '*.TXT' /C /D </dev/null >/dev/null 2>&1)
cp "$drive/MORVAL.OUT" "$E2E_DIR/full.out"
rm "$drive/MORVAL.OUT"
(cd "$drive" && ulimit -f 8 && MRV_DRIVES="C=$drive" "$mrv" '*.TXT' /C /D </dev/null >"$E2E_DIR/limited.txt" 2>&1)
code=$?
e2e_check "file-size limit: exit code" "$code" 101
e2e_check "file-size limit: run-time error 101 reported" "$(grep -c '^Runtime error 101 at ' "$E2E_DIR/limited.txt")" 1
e2e_check "file-size limit: the report holds the lines before the limit" \
  "$(stat -c %s "$drive/MORVAL.OUT") $(cmp -n 8192 "$drive/MORVAL.OUT" "$E2E_DIR/full.out" && echo same)" "8192 same"

e2e_finish signals_end
